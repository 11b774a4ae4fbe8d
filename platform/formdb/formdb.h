// Read-only access to the report-form database: one connection and one
// recordset per query, over SQLite. Failures are thrown as formdb::Error,
// which carries a code and a message text that the caller shows.
#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "framework/cstring.h"

struct sqlite3;
struct sqlite3_stmt;

namespace formdb {

// Codes of our own failures; every other code is an SQLite result code.
enum ErrorCode : int {
    kErrNotOpen = -1,        // no open connection, or the recordset is closed
    kErrNoField = -2,        // the query has no column of that name
    kErrNoRow = -3,          // a field was read at the end of the rows
    kErrNotQuery = -4,       // the text is not one read-only statement
    kErrBadParameter = -5,   // a parameter count that does not fit the text
};

class Error : public std::exception {
public:
    Error(int code, CString message) : m_nCode(code), m_strMessage(std::move(message)) {}
    int Code() const { return m_nCode; }
    // The text shown to the user (Chinese, with the engine's own text).
    const CString& Message() const { return m_strMessage; }
    const char* what() const noexcept override { return m_strMessage.c_str(); }

private:
    int m_nCode;
    CString m_strMessage;
};

// One value handed to a query for a "?" placeholder. Outside text always
// travels this way and never inside the SQL text.
class Param {
public:
    enum Kind { kNull, kInt, kDouble, kText };
    Param() = default;
    Param(int v) : m_kind(kInt), m_int(v) {}
    Param(int64_t v) : m_kind(kInt), m_int(v) {}
    Param(double v) : m_kind(kDouble), m_double(v) {}
    Param(const char* v) : m_kind(v ? kText : kNull), m_text(v ? v : "") {}
    Param(const std::string& v) : m_kind(kText), m_text(v) {}

    Kind kind() const { return m_kind; }
    int64_t intValue() const { return m_int; }
    double doubleValue() const { return m_double; }
    const std::string& textValue() const { return m_text; }

private:
    Kind m_kind = kNull;
    int64_t m_int = 0;
    double m_double = 0.0;
    std::string m_text;
};

class Connection {
public:
    enum State { kStateClosed = 0, kStateOpen = 1 };

    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing database file read-only; a missing file, a file that
    // is not a database, or an unreadable one throws and leaves the
    // connection closed. Nothing is ever created on disk. An open connection
    // is closed first.
    void Open(const CString& path);
    void Close();
    State GetState() const { return m_db ? kStateOpen : kStateClosed; }
    bool IsOpen() const { return m_db != nullptr; }
    const CString& Path() const { return m_strPath; }

    sqlite3* Handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    CString m_strPath;
};

// Forward-only rows of one query. Columns are found by name, ignoring case.
class Recordset {
public:
    Recordset() = default;
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Runs one read-only statement with "?" placeholders bound in order and
    // moves to the first row. A single-table SELECT without ORDER BY returns
    // its rows in the order they were stored (see StorageOrderSql).
    void Open(Connection& connection, const CString& sql, const std::vector<Param>& params = {});
    void Close();
    bool IsOpen() const { return m_stmt != nullptr; }

    bool IsEOF() const { return m_bEOF; }
    void MoveNext();

    int GetFieldCount() const;
    CString GetFieldName(int index) const;
    bool HasField(const char* name) const;

    // Readings of the current row's column `name`:
    //  IsNull   - the stored value is NULL;
    //  GetText  - NULL gives "", numbers their decimal text, text unchanged (UTF-8);
    //  GetInt   - NULL gives 0; text is read as a number; clamped to 32 bits;
    //  GetFlag  - NULL gives false; any nonzero value is true;
    //  GetDouble- NULL gives 0.0; text is read as a number in the C locale.
    bool IsNull(const char* name) const;
    CString GetText(const char* name) const;
    int32_t GetInt(const char* name) const;
    bool GetFlag(const char* name) const;
    double GetDouble(const char* name) const;

private:
    int Column(const char* name) const;
    void Step();

    sqlite3_stmt* m_stmt = nullptr;
    sqlite3* m_db = nullptr;
    bool m_bEOF = true;
    std::map<std::string, int> m_columns;  // upper-case name -> first index
};

// The SQL actually run for `sql`: a single-table SELECT without ORDER BY,
// GROUP BY, LIMIT, joins, compound parts or sub-queries gets
// " ORDER BY rowid", so its rows come in the order they were inserted.
// Any other text is returned unchanged.
std::string StorageOrderSql(const std::string& sql);

}  // namespace formdb
