// Build tool: writes the report-form database from its SQL text.
//   ew_formdb_build OUT.db FILE.sql...
// The files run in order inside one transaction into OUT.db.tmp, which
// replaces OUT.db only when everything succeeded, so a failed build never
// leaves a half-written database beside the program.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

int LineOf(const std::string& text, size_t offset) {
    int line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// Runs every statement of one file; reports the line of a failing one.
bool RunFile(sqlite3* db, const std::string& path) {
    std::string text;
    if (!ReadFile(path, text)) {
        std::fprintf(stderr, "%s: cannot read the file\n", path.c_str());
        return false;
    }
    const char* begin = text.c_str();
    const char* p = begin;
    while (*p) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        size_t at = size_t(p - begin);
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' ||
                                    text[at] == '\t'))
            ++at;
        int rc = sqlite3_prepare_v2(db, p, -1, &stmt, &tail);
        if (rc == SQLITE_OK && stmt) {
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK) {
            std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), LineOf(text, at), sqlite3_errmsg(db));
            return false;
        }
        if (!tail || tail == p) break;
        p = tail;
    }
    return true;
}

// The readers rely on the stored order of rows: no index may exist and
// every table must be a rowid table.
bool CheckStorage(sqlite3* db) {
    bool ok = true;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='index'", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::fprintf(stderr, "index %s is not allowed in the form database\n",
                     reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        ok = false;
    }
    sqlite3_finalize(stmt);
    sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_list WHERE schema='main' AND type='table' "
                           "AND wr<>0", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::fprintf(stderr, "table %s must be a rowid table\n",
                     reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        ok = false;
    }
    sqlite3_finalize(stmt);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT.db FILE.sql...\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path out = argv[1];
    const fs::path tmp = out.string() + ".tmp";
    std::error_code ec;
    fs::remove(tmp, ec);

    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    if (!ok) std::fprintf(stderr, "%s: %s\n", tmp.c_str(), db ? sqlite3_errmsg(db) : "cannot open");
    ok = ok && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (int i = 2; ok && i < argc; ++i) ok = RunFile(db, argv[i]);
    if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", tmp.c_str(), sqlite3_errmsg(db));
        ok = false;
    }
    ok = ok && CheckStorage(db);
    if (sqlite3_close(db) != SQLITE_OK) ok = false;

    if (ok) {
        fs::rename(tmp, out, ec);
        if (ec) {
            std::fprintf(stderr, "%s: %s\n", out.c_str(), ec.message().c_str());
            ok = false;
        }
    }
    if (!ok) {
        fs::remove(tmp, ec);
        return 1;
    }
    return 0;
}
