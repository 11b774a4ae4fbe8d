// Helpers of the form-reader tests: small databases made from SQL text on
// the tables of the shipped schema, the message boxes captured, and rows
// of the form table with every required column given.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/format.h"
#include "framework/msgbox.h"
#include "sheets/paperconnect.h"
#include "sheets_support.h"

inline std::string SchemaSql() { return ReadBytes(std::filesystem::path(EW_SOURCE_DIR) / "resources/forms/schema.sql"); }

// A database file written from sql (the shipped schema first unless told).
inline std::string MakeDb(const std::string& name, const std::string& sql, bool schema = true) {
    const std::filesystem::path path = TempDir("reader_" + name) / "forms.db";
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const std::string all = (schema ? SchemaSql() : std::string()) + sql;
    EXPECT_EQ(sqlite3_exec(db, all.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    return path.string();
}

// A form row of kind lb with report number id: margins 100 to 400, the
// table columns of kind 1 given unless told otherwise.
inline std::string Pk(int xh, int bblb, int lb, int id, const std::string& name = "表") {
    return fmt_c::Format(
        "INSERT INTO PK (XH, BBLB, LB, MC, ID, ZBJ, YBJ, SBJ, XBJ, FX, CS, YYLB, SPJJ, SZJJ, LS, GDHS, GDWS, "
        "BXK, TXK, WXK, NXK, BTZG, BWZG, NRZG, KB, BH, HX, ZX, HFX, FLX, ZDTZL, FLS, ZXLK) VALUES "
        "(%d, %d, %d, '%s', %d, 100, 200, 300, 400, 2, 0, 7, 11, 22, 3, 2, 1, 31, 32, 33, 34, -9, -8, -7, "
        "0, 0, 0, 0, 0, 0, 1, 2, 350);\n",
        xh, bblb, lb, name.c_str(), id);
}

// Captures message boxes while it lives.
class MessageLog {
public:
    MessageLog() {
        m_old = SetMessageBoxHandler([this](const CString& text, UINT) {
            m_texts.push_back(text);
            return 1;   // IDOK
        });
    }
    ~MessageLog() { SetMessageBoxHandler(m_old); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;
    const std::vector<CString>& Texts() const { return m_texts; }
    size_t Count() const { return m_texts.size(); }
    void Clear() { m_texts.clear(); }
private:
    std::vector<CString> m_texts;
    MessageBoxHandler m_old;
};

// A reader connected to path; the test fails when it is not.
inline void Connect(CPaperConnect& reader, const std::string& path) {
    CString scratch;
    ASSERT_TRUE(reader.InitData(path, scratch));
}

template <class T>
T* SheetAt(CObList& list, int i) {
    return dynamic_cast<T*>(list.GetAt(i));
}
