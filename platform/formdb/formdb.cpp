/*
 * Reads the report-form database through SQLite and turns failures into thrown Error objects. A
 * Connection holds the read-only handle; a Recordset prepares one statement on it, binds the
 * parameters, maps column names to indexes and steps to the first row. Callers then test IsEOF,
 * read fields by name and call MoveNext. The value getters go through Column, which refuses a
 * closed recordset, an unknown name or a position past the last row before SQLite is asked.
 */
#include "formdb/formdb.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "framework/format.h"

namespace formdb {
namespace {

std::string Upper(const char* s) {
    std::string u(s ? s : "");
    // The cast matters for UTF-8 names: toupper is undefined for negative values other than EOF,
    // which bytes from 0x80 up can be as plain char.
    for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

int32_t Clamp32(double v) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    // The limits are tested first because casting a double outside the int32_t range is undefined.
    // 3e9 gives 2147483647, and -3.9 gives -3.
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return int32_t(v);  // toward zero
}

int32_t Clamp32(sqlite3_int64 v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// Only blanks, semicolons and comments may follow the one statement.
bool OnlyTrailer(const char* p) {
    // Works on the text SQLite left unparsed: after "SELECT 1" a tail of "; -- note" passes, while
    // "; SELECT 2" stops at the S and is refused.
    while (p && *p) {
        if (std::isspace(static_cast<unsigned char>(*p)) || *p == ';') { ++p; continue; }
        if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n') ++p;
            continue;
        }
        if (p[0] == '/' && p[1] == '*') {
            const char* e = std::strstr(p + 2, "*/");
            if (!e) return false;
            p = e + 2;
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace

// ---- Connection ----

Connection::~Connection() { Close(); }

void Connection::Open(const CString& path) {
    // Closing first means that a failure further down leaves the connection closed, not on the
    // previous file.
    Close();
    if (path.IsEmpty()) throw Error(SQLITE_CANTOPEN, "无法打开报表数据库：未给出文件名");

    // An absolute path is never taken for a URI or for SQLite's temporary
    // and in-memory databases.
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(path.c_str()), ec);
    std::string file = ec ? std::string(path) : full.string();

    sqlite3* db = nullptr;
    // Read-only mode makes a missing file an error instead of creating it. NOMUTEX leaves out the
    // connection's own lock, so two threads must not use the handle at the same time.
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        // Expressions stored in the file's schema, such as those of views, may then call only
        // functions registered as innocuous.
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        // Opening is lazy: read the schema now so that a file that is not a
        // database fails here and not at the first query.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        // A failed open usually still gives a handle, which holds the error text and must be
        // closed. The text is therefore copied before sqlite3_close; without a handle only the
        // result code is left to describe.
        CString engine = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        int code = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close(db);
        CString msg;
        msg.Format("无法打开报表数据库“%s”：%s", path.c_str(), engine.c_str());
        throw Error(code, msg);
    }
    m_db = db;
    m_strPath = path;
}

void Connection::Close() {
    if (m_db) {
        // Statements still open keep the handle alive until they finish.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

// ---- Recordset ----

Recordset::~Recordset() { Close(); }

void Recordset::Close() {
    if (m_stmt) sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_db = nullptr;
    m_bEOF = true;
    m_columns.clear();
}

void Recordset::Open(Connection& connection, const CString& sql, const std::vector<Param>& params) {
    Close();
    if (!connection.IsOpen()) throw Error(kErrNotOpen, "数据库查询失败：报表数据库未连接");
    sqlite3* db = connection.Handle();

    // Kept in a local variable because `tail` points into this text and is still read after the
    // prepare call.
    std::string text = StorageOrderSql(sql);
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db, text.c_str(), int(text.size()), &stmt, &tail);
    if (rc != SQLITE_OK) {
        CString msg = CString("数据库查询失败：") + sqlite3_errmsg(db);
        throw Error(sqlite3_extended_errcode(db), msg);
    }
    // The statement is not yet a member here, so Close would not find it and each refusal has to
    // finalize it itself.
    auto refuse = [&](int code, const char* why) {
        sqlite3_finalize(stmt);
        throw Error(code, CString("数据库查询失败：") + why);
    };
    // Text of nothing but blanks or comments prepares without error and yields no statement.
    if (!stmt) refuse(kErrNotQuery, "查询语句为空");
    if (!OnlyTrailer(tail)) refuse(kErrNotQuery, "只能执行一条查询语句");
    if (!sqlite3_stmt_readonly(stmt)) refuse(kErrNotQuery, "报表数据库只能读取");
    if (int(params.size()) != sqlite3_bind_parameter_count(stmt))
        refuse(kErrBadParameter, "查询参数的个数不符");

    for (size_t i = 0; i < params.size(); ++i) {
        const Param& p = params[i];
        // SQLite numbers placeholders from 1, so params[0] goes to placeholder 1.
        int at = int(i) + 1;
        switch (p.kind()) {
        case Param::kNull: rc = sqlite3_bind_null(stmt, at); break;
        case Param::kInt: rc = sqlite3_bind_int64(stmt, at, p.intValue()); break;
        case Param::kDouble: rc = sqlite3_bind_double(stmt, at, p.doubleValue()); break;
        case Param::kText:
            // SQLITE_TRANSIENT makes SQLite copy the text, since the caller's parameters may be
            // gone before later rows are stepped.
            rc = sqlite3_bind_text(stmt, at, p.textValue().data(), int(p.textValue().size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        if (rc != SQLITE_OK) refuse(rc, sqlite3_errmsg(db));
    }

    m_stmt = stmt;
    m_db = db;
    int n = sqlite3_column_count(stmt);
    // emplace keeps an existing entry, so when two columns share a name the first one is read.
    for (int i = 0; i < n; ++i) m_columns.emplace(Upper(sqlite3_column_name(stmt, i)), i);
    // Step works on the members, so they are set before it. If it throws, the recordset stays open
    // but at its end.
    Step();
}

void Recordset::Step() {
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_bEOF = false;
        return;
    }
    // Set before the error test, so that after a failed step field reads are refused as well.
    m_bEOF = true;
    if (rc != SQLITE_DONE) {
        CString msg = CString("数据库读取失败：") + sqlite3_errmsg(m_db);
        throw Error(sqlite3_extended_errcode(m_db), msg);
    }
}

void Recordset::MoveNext() {
    if (!m_stmt) throw Error(kErrNotOpen, "数据库读取失败：查询未打开");
    // Stepping a finished statement again would make SQLite restart it, and the rows would come
    // round a second time.
    if (m_bEOF) throw Error(kErrNoRow, "数据库读取失败：已到记录末尾");
    Step();
}

int Recordset::GetFieldCount() const { return m_stmt ? sqlite3_column_count(m_stmt) : 0; }

CString Recordset::GetFieldName(int index) const {
    if (!m_stmt || index < 0 || index >= sqlite3_column_count(m_stmt)) return CString();
    return CString(sqlite3_column_name(m_stmt, index));
}

bool Recordset::HasField(const char* name) const {
    return m_columns.count(Upper(name)) != 0;
}

int Recordset::Column(const char* name) const {
    if (!m_stmt) throw Error(kErrNotOpen, "数据库读取失败：查询未打开");
    auto it = m_columns.find(Upper(name));
    // The name is checked before the end of rows, so a misspelled column is reported even when the
    // query returned nothing.
    if (it == m_columns.end()) {
        CString msg;
        msg.Format("数据库读取失败：没有字段“%s”", name ? name : "");
        throw Error(kErrNoField, msg);
    }
    if (m_bEOF) throw Error(kErrNoRow, "数据库读取失败：已到记录末尾");
    return it->second;
}

bool Recordset::IsNull(const char* name) const {
    return sqlite3_column_type(m_stmt, Column(name)) == SQLITE_NULL;
}

CString Recordset::GetText(const char* name) const {
    int c = Column(name);
    switch (sqlite3_column_type(m_stmt, c)) {
    case SQLITE_NULL: return CString();
    case SQLITE_INTEGER: return CString(std::to_string(sqlite3_column_int64(m_stmt, c)));
    case SQLITE_FLOAT: return CString(fmt_c::ShortestText(sqlite3_column_double(m_stmt, c)));
    default: {
        // The text is fetched before its byte count, so that the count belongs to the UTF-8 form.
        const unsigned char* p = sqlite3_column_text(m_stmt, c);
        int n = sqlite3_column_bytes(m_stmt, c);
        return p ? CString(reinterpret_cast<const char*>(p), size_t(n)) : CString();
    }
    }
}

int32_t Recordset::GetInt(const char* name) const {
    int c = Column(name);
    switch (sqlite3_column_type(m_stmt, c)) {
    case SQLITE_INTEGER: return Clamp32(sqlite3_column_int64(m_stmt, c));
    case SQLITE_FLOAT: return Clamp32(sqlite3_column_double(m_stmt, c));
    case SQLITE_TEXT: return Clamp32(fmt_c::ParseDouble(GetText(name).c_str()));
    default: return 0;
    }
}

bool Recordset::GetFlag(const char* name) const {
    int c = Column(name);
    switch (sqlite3_column_type(m_stmt, c)) {
    case SQLITE_INTEGER: return sqlite3_column_int64(m_stmt, c) != 0;
    // Tested as a double and not through GetInt, which would cut 0.5 to 0 and make it false.
    case SQLITE_FLOAT: return sqlite3_column_double(m_stmt, c) != 0.0;
    case SQLITE_TEXT: return fmt_c::ParseDouble(GetText(name).c_str()) != 0.0;
    default: return false;
    }
}

double Recordset::GetDouble(const char* name) const {
    int c = Column(name);
    switch (sqlite3_column_type(m_stmt, c)) {
    case SQLITE_INTEGER: return double(sqlite3_column_int64(m_stmt, c));
    case SQLITE_FLOAT: return sqlite3_column_double(m_stmt, c);
    case SQLITE_TEXT: return fmt_c::ParseDouble(GetText(name).c_str());
    default: return 0.0;
    }
}

}  // namespace formdb
