// The connection and recordset layer over SQLite.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "formdb/formdb.h"

namespace fs = std::filesystem;
using formdb::Connection;
using formdb::Error;
using formdb::Recordset;

namespace {

// A scratch folder with a database written through SQLite directly.
class LayerTest : public ::testing::Test {
protected:
    // The folder name holds the run's seed and the test's name, so tests do not share files. It is
    // emptied first in case an earlier run left something behind.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("formdb_layer_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Only a path so far: the file appears with the first Exec, and the test for failed
        // opening counts on its absence.
        db_ = (dir_ / "t.db").string();
    }
    // Locals of the test body are destroyed before this runs, so its connections are gone when the
    // folder is removed.
    void TearDown() override { fs::remove_all(dir_); }

    // Writes through a separate SQLite handle, because the layer under test refuses to write. A
    // failed ASSERT here returns only from this helper, not from the calling test.
    void Exec(const std::string& sql) {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(db_.c_str(), &h), SQLITE_OK);
        char* err = nullptr;
        int rc = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err);
        std::string msg = err ? err : "";
        // The message has been copied and the handle is closed before the result is checked, so a
        // failing statement leaves nothing open.
        sqlite3_free(err);
        sqlite3_close(h);
        ASSERT_EQ(rc, SQLITE_OK) << msg;
    }

    // Runs a query and returns one field of each row as text, in the order delivered. Errors from
    // Open are not caught and reach the test.
    std::vector<std::string> Column(Connection& c, const std::string& sql, const char* field,
                                    const std::vector<formdb::Param>& params = {}) {
        std::vector<std::string> out;
        Recordset rs;
        rs.Open(c, sql, params);
        for (; !rs.IsEOF(); rs.MoveNext()) out.push_back(rs.GetText(field));
        rs.Close();
        return out;
    }

    fs::path dir_;
    std::string db_;
};

TEST_F(LayerTest, OpeningFailsWithoutCreatingAFile) {
    Connection c;
    const fs::path missing = dir_ / "missing.db";
    // Caught by hand rather than with EXPECT_THROW, because the message and the code are examined
    // too.
    try {
        c.Open(missing.string());
        FAIL() << "opening a missing file succeeded";
    } catch (const Error& e) {
        EXPECT_NE(e.Message().find("无法打开报表数据库"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("missing.db"), std::string::npos) << e.Message();
        EXPECT_NE(e.Code(), 0);
    }
    // A plain sqlite3_open would create the missing file, so its absence has to be checked.
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(c.GetState(), Connection::kStateClosed);

    // Neither a text file, a folder nor an empty name is taken for a database.
    {
        std::ofstream(dir_ / "notes.db") << "这不是数据库\n";
    }
    for (const std::string& p : {(dir_ / "notes.db").string(), dir_.string(), std::string()}) {
        // SQLite alone would not refuse all of these: it reads a file's header only on first use,
        // and it takes an empty name for a temporary database. Opening has to detect both cases
        // itself.
        EXPECT_THROW(c.Open(p), Error) << p;
        EXPECT_FALSE(c.IsOpen()) << p;
    }
    EXPECT_EQ(fs::file_size(dir_ / "notes.db"), std::string("这不是数据库\n").size());
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(dir_)) left.push_back(e.path().filename().string());
    // Refused opens must leave neither a new database nor a side file in the folder.
    EXPECT_EQ(left, std::vector<std::string>{"notes.db"});
}

TEST_F(LayerTest, ConnectionIsReadOnlyAndReopens) {
    Exec("CREATE TABLE T (K INTEGER); INSERT INTO T VALUES (1);");
    // Taken before the connection opens, to show at the end that nothing was written.
    const auto size = fs::file_size(db_);
    Connection c;
    c.Open(db_);
    EXPECT_EQ(c.GetState(), Connection::kStateOpen);
    Recordset rs;
    // Each statement is valid SQL, so the error has to come from the layer's rule that only
    // queries are accepted, not from SQLite's parser.
    for (const char* sql : {"INSERT INTO T VALUES (2)", "DELETE FROM T", "CREATE TABLE U (X)"}) {
        try {
            rs.Open(c, sql);
            FAIL() << sql;
        } catch (const Error& e) {
            EXPECT_EQ(e.Code(), formdb::kErrNotQuery) << sql;
        }
    }
    EXPECT_EQ(Column(c, "SELECT * FROM T", "K"), std::vector<std::string>{"1"});
    c.Close();
    EXPECT_EQ(c.GetState(), Connection::kStateClosed);
    // The recordset itself is still usable; it is the closed connection that makes this throw.
    EXPECT_THROW(rs.Open(c, "SELECT * FROM T"), Error);
    c.Open(db_);
    c.Open(db_);  // a second open closes the first
    // The lower-case name is deliberate: field names are matched without regard to case.
    EXPECT_EQ(Column(c, "SELECT * FROM T", "k"), std::vector<std::string>{"1"});
    EXPECT_EQ(fs::file_size(db_), size);
    // SQLite keeps its rollback journal under this name beside the database while it writes.
    EXPECT_FALSE(fs::exists(db_ + "-journal"));
}

// Reads the same ten rows through each getter and compares them with tables indexed by row,
// covering NULL, numbers, texts that hold numbers and values beyond 32 bits. Afterwards it checks
// the errors at the end of the rows, for an unknown field and after Close.
TEST_F(LayerTest, FieldReadings) {
    // X is declared without a type, so SQLite keeps each value as inserted: integer, real, text or
    // NULL. MC is TEXT and would turn numbers into strings.
    Exec("CREATE TABLE V (N INTEGER, MC TEXT, X);"
         "INSERT INTO V VALUES (1, NULL, NULL), (2, '施工单位', 42), (3, '', 0), (4, '12abc', -7),"
         "(5, ' 3.75', 2.5), (6, 'x', -2.5), (7, '0', 5000000000), (8, '-0.0', -5000000000),"
         "(9, 'A''B', 0.001), (10, 'abc', 'TRUE');");
    struct Want {
        bool null;
        const char* text;
        // Fractions are cut toward zero, so -2.5 gives -2, and values out of range stop at the
        // limits: 5000000000 gives 2147483647.
        int32_t i;
        // Follows the numeric value before it is cut to an integer: 0.001 is true although its
        // integer reading is 0.
        bool flag;
        double d;
    };
    const Want x[] = {
        {true, "", 0, false, 0.0},
        {false, "42", 42, true, 42.0},
        {false, "0", 0, false, 0.0},
        {false, "-7", -7, true, -7.0},
        {false, "2.5", 2, true, 2.5},
        {false, "-2.5", -2, true, -2.5},
        {false, "5000000000", std::numeric_limits<int32_t>::max(), true, 5e9},
        {false, "-5000000000", std::numeric_limits<int32_t>::min(), true, -5e9},
        {false, "0.001", 0, true, 0.001},
        {false, "TRUE", 0, false, 0.0},  // a text that holds no number
    };
    const char* mcText[] = {"", "施工单位", "", "12abc", " 3.75", "x", "0", "-0.0", "A'B", "abc"};
    // The leading number of a text counts, after any blanks: "12abc" gives 12 and " 3.75" gives 3,
    // while a text that starts with no number gives 0.
    const int32_t mcInt[] = {0, 0, 0, 12, 3, 0, 0, 0, 0, 0};
    const bool mcFlag[] = {false, false, false, true, true, false, false, false, false, false};

    Connection c;
    c.Open(db_);
    Recordset rs;
    rs.Open(c, "SELECT * FROM V");
    ASSERT_EQ(rs.GetFieldCount(), 3);
    EXPECT_EQ(rs.GetFieldName(1), "MC");
    EXPECT_TRUE(rs.HasField("mc"));
    EXPECT_FALSE(rs.HasField("MC2"));
    int row = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++row) {
        // Protects the expectation arrays, and ends the test if the end of the rows is never
        // reached.
        ASSERT_LT(row, 10);
        SCOPED_TRACE(row + 1);
        EXPECT_EQ(rs.GetInt("N"), row + 1);
        // A NULL also reads as empty text and as 0, so only IsNull can tell it from a stored
        // value.
        EXPECT_EQ(rs.IsNull("X"), x[row].null);
        EXPECT_EQ(rs.GetText("X"), x[row].text);
        EXPECT_EQ(rs.GetInt("X"), x[row].i);
        EXPECT_EQ(rs.GetFlag("x"), x[row].flag);
        EXPECT_DOUBLE_EQ(rs.GetDouble("X"), x[row].d);
        EXPECT_EQ(rs.GetText("MC"), mcText[row]);
        EXPECT_EQ(rs.GetInt("MC"), mcInt[row]);
        EXPECT_EQ(rs.GetFlag("MC"), mcFlag[row]);
    }
    EXPECT_EQ(row, 10);

    // At the end, and for a column the query does not have.
    try {
        rs.GetText("MC");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), formdb::kErrNoRow);
    }
    // Moving on from the end is an error as well; the recordset does not quietly stay there.
    EXPECT_THROW(rs.MoveNext(), Error);
    // Reopened so that there is a current row again; the error below can then only be about the
    // field.
    rs.Open(c, "SELECT * FROM V");
    try {
        rs.GetInt("BID");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), formdb::kErrNoField);
        EXPECT_NE(e.Message().find("BID"), std::string::npos);
    }
    rs.Close();
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_THROW(rs.GetInt("N"), Error);
}

// Rows come back in the order they were written, even where SQLite would
// otherwise answer from an index or in reverse.
TEST_F(LayerTest, RowsInStoredOrderWithoutOrderBy) {
    // The BID 7 rows are stored with ID 3, 1, 2, so stored order differs both from the index order
    // 1, 2, 3 and from the reverse 2, 1, 3.
    Exec("CREATE TABLE PL (BID INTEGER, ID INTEGER, KD INTEGER);"
         "INSERT INTO PL VALUES (7, 3, 300), (9, 1, 900), (7, 1, 100), (7, 2, 200), (9, 0, 0);"
         "CREATE INDEX PL_ID ON PL (ID);");
    Connection c;
    c.Open(db_);
    const std::vector<std::string> stored = {"3", "1", "2"};

    // Raw SQLite answers this from the index in key order: the layer must not.
    {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(c.Handle(), "SELECT ID FROM PL WHERE ID > 0 AND BID = 7", -1,
                                     &st, nullptr), SQLITE_OK);
        std::vector<std::string> raw;
        while (sqlite3_step(st) == SQLITE_ROW)
            raw.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        // Guards the fixture: if SQLite scanned the table here, the check through the layer would
        // pass without proving anything.
        EXPECT_EQ(raw, (std::vector<std::string>{"1", "2", "3"})) << "fixture lost its index order";
    }
    EXPECT_EQ(Column(c, "SELECT * FROM PL WHERE ID > 0 AND BID = 7", "ID"), stored);

    ASSERT_EQ(sqlite3_exec(c.Handle(), "PRAGMA reverse_unordered_selects = ON", nullptr, nullptr,
                           nullptr), SQLITE_OK);
    EXPECT_EQ(Column(c, "SELECT * FROM\tPL WHERE BID=7", "ID"), stored);
    // Lower case, a trailing semicolon and a bound value must not keep the order from being added.
    EXPECT_EQ(Column(c, "select * from PL where BID = ?;", "ID", {7}), stored);
    EXPECT_EQ(Column(c, "SELECT * FROM PL", "KD"),
              (std::vector<std::string>{"300", "900", "100", "200", "0"}));
    // An explicit order is the caller's.
    EXPECT_EQ(Column(c, "SELECT * FROM PL WHERE BID=7 ORDER BY ID", "ID"),
              (std::vector<std::string>{"1", "2", "3"}));
}

// Works on strings alone, so no database is needed. The order is added only where one plain table
// is read: aliases, joins, subqueries, grouping and LIMIT leave the text as it was, and so does an
// unterminated string, which SQLite can then report itself.
TEST(StorageOrderSql, RewritesOnlyPlainSingleTableSelects) {
    const std::string o = " ORDER BY rowid";
    struct Case {
        const char* in;
        // Either the input with the order appended or the input unchanged. A trailing semicolon or
        // comment is cut off first, as text added after "-- note" would be part of the comment.
        std::string out;
    } cases[] = {
        {"SELECT * FROM\tPK", std::string("SELECT * FROM\tPK") + o},
        {"SELECT * FROM PL WHERE BID=2001", std::string("SELECT * FROM PL WHERE BID=2001") + o},
        {"select * from PT where BID = ? ; ", std::string("select * from PT where BID = ?") + o},
        {"SELECT * FROM PF WHERE MC='ORDER BY' -- note", std::string("SELECT * FROM PF WHERE MC='ORDER BY'") + o},
        {"SELECT * FROM \"P K\"", std::string("SELECT * FROM \"P K\"") + o},
        {"SELECT * FROM main.PD WHERE (LX=0)", std::string("SELECT * FROM main.PD WHERE (LX=0)") + o},
        {"SELECT * FROM PK ORDER BY XH", "SELECT * FROM PK ORDER BY XH"},
        {"SELECT * FROM PK p WHERE p.ID=1", "SELECT * FROM PK p WHERE p.ID=1"},
        {"SELECT * FROM PK, PL", "SELECT * FROM PK, PL"},
        {"SELECT * FROM PK JOIN PL ON PK.ID=PL.BID", "SELECT * FROM PK JOIN PL ON PK.ID=PL.BID"},
        {"SELECT * FROM PK UNION SELECT * FROM PK", "SELECT * FROM PK UNION SELECT * FROM PK"},
        {"SELECT * FROM PK WHERE ID IN (SELECT BID FROM PL)", "SELECT * FROM PK WHERE ID IN (SELECT BID FROM PL)"},
        {"SELECT * FROM (SELECT * FROM PK)", "SELECT * FROM (SELECT * FROM PK)"},
        {"SELECT LB, count(*) FROM PK GROUP BY LB", "SELECT LB, count(*) FROM PK GROUP BY LB"},
        {"SELECT * FROM PK LIMIT 3", "SELECT * FROM PK LIMIT 3"},
        {"SELECT 1", "SELECT 1"},
        {"PRAGMA table_info(PK)", "PRAGMA table_info(PK)"},
        {"SELECT * FROM PK WHERE MC='unterminated", "SELECT * FROM PK WHERE MC='unterminated"},
    };
    for (const Case& c : cases) EXPECT_EQ(formdb::StorageOrderSql(c.in), c.out) << c.in;
}

TEST_F(LayerTest, TextParametersAreNeverPartOfTheSql) {
    // Doubled quotes are SQL escapes, so the stored name is O'Brien. Of its three rows one has XZ
    // 0, which leaves a and d.
    Exec("CREATE TABLE FHK (FHLB TEXT, XZ INTEGER, FH TEXT);"
         "INSERT INTO FHK VALUES ('O''Brien', 1, 'a'), ('O', 1, 'b'), ('O''Brien', 0, 'c'),"
         "('O''Brien', 1, 'd'), ('希腊', 1, 'α');");
    Connection c;
    c.Open(db_);
    const char* sql = "SELECT * FROM FHK WHERE FHLB=? AND XZ=1";
    EXPECT_EQ(Column(c, sql, "FH", {"O'Brien"}), (std::vector<std::string>{"a", "d"}));
    EXPECT_EQ(Column(c, sql, "FH", {"希腊"}), std::vector<std::string>{"α"});
    // As a bound value this is just a name no row has; pasted into the SQL it would change the
    // condition.
    EXPECT_TRUE(Column(c, sql, "FH", {"' OR '1'='1"}).empty());
    EXPECT_TRUE(Column(c, sql, "FH", {"O'Brien'; DROP TABLE FHK; --"}).empty());
    EXPECT_EQ(Column(c, "SELECT * FROM FHK WHERE XZ=?", "FH", {0}), std::vector<std::string>{"c"});
    // All five rows are still there after the value that contained DROP TABLE.
    EXPECT_EQ(Column(c, "SELECT count(*) AS N FROM FHK", "N"), std::vector<std::string>{"5"});
}

// Errors found by SQLite keep its code and wording, while those the layer detects itself, such as
// a second statement, an empty query or a wrong number of parameters, have their own codes and
// Chinese texts.
TEST_F(LayerTest, QueryErrorsCarryCodeAndText) {
    Exec("CREATE TABLE PK (ID INTEGER);");
    Connection c;
    c.Open(db_);
    Recordset rs;
    struct Case {
        const char* sql;
        std::vector<formdb::Param> params;
        int code;
        // Only a part of the message; the common prefix is checked separately in the loop.
        const char* text;
    } cases[] = {
        {"SELECT * FROM\tPF", {}, SQLITE_ERROR, "no such table: PF"},
        {"SELEC * FROM PK", {}, SQLITE_ERROR, "syntax error"},
        {"SELECT NOPE FROM PK", {}, SQLITE_ERROR, "no such column: NOPE"},
        {"SELECT * FROM PK; SELECT * FROM PK", {}, formdb::kErrNotQuery, "一条"},
        {"   ", {}, formdb::kErrNotQuery, "为空"},
        {"SELECT * FROM PK WHERE ID=?", {}, formdb::kErrBadParameter, "参数"},
        {"SELECT * FROM PK", {1}, formdb::kErrBadParameter, "参数"},
    };
    for (const Case& k : cases) {
        try {
            rs.Open(c, k.sql, k.params);
            FAIL() << k.sql;
        } catch (const Error& e) {
            EXPECT_EQ(e.Code(), k.code) << k.sql;
            EXPECT_NE(e.Message().find("数据库查询失败"), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(k.text), std::string::npos) << e.Message();
            EXPECT_STREQ(e.what(), e.Message().c_str());
        }
        // A failed Open leaves the recordset closed, and the next case then reuses it.
        EXPECT_FALSE(rs.IsOpen());
    }
    Connection closed;
    try {
        rs.Open(closed, "SELECT * FROM PK");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), formdb::kErrNotOpen);
    }
    // The recordset is usable again after failures.
    rs.Open(c, "SELECT * FROM PK");
    // PK has no rows, so a successful query stands at the end at once; that is not an error.
    EXPECT_TRUE(rs.IsEOF());
}

}  // namespace
