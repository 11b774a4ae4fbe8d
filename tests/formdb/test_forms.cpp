// The report-form database built beside the program: the twenty forms the
// report fill routines write into, read through the query layer.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "formdb/formdb.h"
#include "framework/codepage.h"

using formdb::Connection;
using formdb::Recordset;

namespace {

// Adjacent string literals are joined, so EW_PROGRAM_DIR must expand to a literal that carries its
// own trailing separator.
const char* const kDbPath = EW_PROGRAM_DIR "qm_vx.db";

// The paper decides two expectations: the FX value (1 for A4P, 2 for A3L and A4L) and the page
// width the column widths are measured against.
enum Paper { A3L, A4P, A4L, NONE };

// What each fill routine needs of its form.
struct Need {
    // Ids run upward without gaps, because stored rows are compared with this table by position.
    int id;
    // Expected LB of the PK row. Kind 1 marks the table forms; only 2012 and 2013 have another
    // kind.
    int kind;
    // A lower bound, not an exact count: a form may have more columns than this.
    int minCols;  // table forms only
    Paper paper;
};
// Entry i must describe the i-th stored row of PK, and the length of the array is the expected
// number of forms. A new form has to be added here at the same position as in the database.
const Need kNeeds[] = {
    {2001, 1, 27, A3L}, {2002, 1, 1, A4P},  {2003, 1, 13, A4P}, {2004, 1, 27, A3L},
    {2005, 1, 9, A4P},  {2006, 1, 16, A4L}, {2007, 1, 11, A4P}, {2008, 1, 27, A3L},
    {2009, 1, 9, A4P},  {2010, 1, 27, A3L}, {2011, 1, 16, A4L}, {2012, 4, 0, A3L},
    {2013, 2, 0, A4P},  {2014, 1, 13, A4L}, {2015, 1, 1, A4P},  {2016, 1, 7, A4P},
    {2017, 1, 13, A4P}, {2018, 1, 7, A4P},  {2019, 1, 11, A4L}, {2020, 1, 12, A4L},
};

// Integer copy of a PK row. Everything starts at zero, so a lookup that finds nothing gives a form
// with no columns, which then fails the minimum-column check.
struct Form {
    // left, right, top and bottom are margins in twips; they are subtracted from the paper size to
    // get the body.
    int xh = 0, kind = 0, id = 0, left = 0, right = 0, top = 0, bottom = 0, fx = 0;
    // headRows and tailRows give the number of grid rows that the PT texts of list 1 and list 0
    // must fill.
    int cols = 0, headRows = 0, tailRows = 0, bars = 0;
};

// One caption cell of a table head or tail. The member order matters, because HeadTexts fills the
// struct by position.
struct HeadText {
    std::string text;
    // row and col are zero-based starts, rows and cols are spans, so a cell covers col up to but
    // not including col + cols. list is 1 for the head and 0 for the tail.
    int row, rows, col, cols, list;
};

// All tests share one connection and only read through it, so they can run in any order. The
// static helpers turn the rows of a query into plain vectors, which leaves no recordset open
// between checks.
class FormDb : public ::testing::Test {
protected:
    // Runs once for the suite, not once per test, so a test must not close or reopen db_.
    static void SetUpTestSuite() {
        db_ = new Connection;
        db_->Open(kDbPath);
    }
    static void TearDownTestSuite() {
        delete db_;
        // Clearing the pointer keeps a repeated run of the suite from seeing a deleted connection.
        db_ = nullptr;
    }

    static std::vector<Form> Forms(const char* sql) {
        std::vector<Form> out;
        Recordset rs;
        // Open already stands on the first row, so the end is tested before anything is read; an
        // empty result gives an empty vector.
        for (rs.Open(*db_, sql); !rs.IsEOF(); rs.MoveNext()) {
            Form f;
            f.xh = rs.GetInt("XH");
            f.kind = rs.GetInt("LB");
            f.id = rs.GetInt("ID");
            f.left = rs.GetInt("ZBJ");
            f.right = rs.GetInt("YBJ");
            f.top = rs.GetInt("SBJ");
            f.bottom = rs.GetInt("XBJ");
            f.fx = rs.GetInt("FX");
            f.cols = rs.GetInt("LS");
            f.headRows = rs.GetInt("GDHS");
            f.tailRows = rs.GetInt("GDWS");
            f.bars = rs.GetInt("FLS");
            out.push_back(f);
        }
        return out;
    }
    // Reads the whole PK table on each call and picks the first row with this id. An unknown id is
    // not reported here: the caller gets a zeroed Form.
    static Form FormOf(int id) {
        for (const Form& f : Forms("SELECT * FROM\tPK"))
            if (f.id == id) return f;
        return Form();
    }

    // The table name and the extra condition are pasted into the SQL, so pass only constants; the
    // id is bound as a parameter. The extra condition must start with a space and AND, since it
    // follows the BID test directly.
    static std::vector<std::string> Texts(const char* table, int id, const char* where = "") {
        std::vector<std::string> out;
        Recordset rs;
        // For PF with the condition " AND LB=0" this gives "SELECT * FROM PF WHERE BID=? AND
        // LB=0".
        std::string sql = std::string("SELECT * FROM ") + table + " WHERE BID=?" + where;
        for (rs.Open(*db_, sql, {id}); !rs.IsEOF(); rs.MoveNext()) out.push_back(rs.GetText("MC"));
        return out;
    }
    // Every text of a form: band items, head and tail texts, free cells.
    static std::string AllText(int id) {
        std::string all;
        // The line break after each text keeps a search from matching across two neighbouring
        // texts, so a token pair that is found must stand in a single text.
        for (const char* t : {"PF", "PT", "PFT"})
            for (const std::string& s : Texts(t, id)) all += s + "\n";
        return all;
    }
    // Returns head and tail captions together; callers have to filter on list.
    static std::vector<HeadText> HeadTexts(int id) {
        std::vector<HeadText> out;
        Recordset rs;
        for (rs.Open(*db_, "SELECT * FROM PT WHERE BID=?", {id}); !rs.IsEOF(); rs.MoveNext())
            out.push_back({rs.GetText("MC"), rs.GetInt("QSH"), rs.GetInt("KHS"), rs.GetInt("QSL"),
                           rs.GetInt("KLS"), rs.GetInt("LB")});
        return out;
    }
    // One width per PL row, in stored order. The checks use only the number of widths, their
    // minimum and their sum.
    static std::vector<int> Widths(int id) {
        std::vector<int> out;
        Recordset rs;
        for (rs.Open(*db_, "SELECT * FROM PL WHERE BID=?", {id}); !rs.IsEOF(); rs.MoveNext())
            out.push_back(rs.GetInt("KD"));
        return out;
    }

    static Connection* db_;
};
Connection* FormDb::db_ = nullptr;

// A plain substring test, so a short word is also met by a longer caption: "土" is found in "土方".
bool Has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Compares names and their order exactly, so a column that is added, renamed or moved fails here
// before a reader asks for it by name.
TEST_F(FormDb, TablesHaveTheColumnsTheReaderNames) {
    const std::map<std::string, std::string> columns = {
        {"PK", "XH BBLB LB MC ID ZBJ YBJ SBJ XBJ FX LJ LJ2 FJXX1 FJXX2 FJXX3 FJXX4 FJXX5 CS YYLB SPJJ "
               "SZJJ LS GDHS GDWS BXK TXK WXK NXK BTZG BWZG NRZG KB BH HX ZX HFX FLX ZDTZL FLS ZXLK"},
        {"PD", "BID XH MC SX1 SX2 SX3 LX"},
        {"PF", "BID MC QS WS HH DQ ZG LB NAME BOLD ITALIC UNDERLINE"},
        {"PL", "BID ID KD DQ XS"},
        {"PT", "BID XH ID MC QSH KHS QSL KLS DQ LID LB"},
        {"PFT", "BID ID MC HQSW HWS VQSW VWS VLX HLX DQ ZBX YBX SBX XBX XK HJJ ZT NAME HEIGHT BOLD "
                "ITALIC UNDERLINE WZ"},
        {"FHLB", "FHLB LBMC"},
        {"FHK", "FHLB XZ FH"},
    };
    for (const auto& [table, names] : columns) {
        Recordset rs;
        rs.Open(*db_, "SELECT * FROM " + table);
        // SELECT * yields the columns in declared order; joining them with single spaces makes the
        // result comparable with the lists above.
        std::string got;
        for (int i = 0; i < rs.GetFieldCount(); ++i) got += (i ? " " : "") + rs.GetFieldName(i);
        EXPECT_EQ(got, names) << table;
    }
    // Stored order is what the reads without a sort key rely on.
    sqlite3_stmt* st = nullptr;
    // One row with two counts: indexes, views and triggers, then tables made WITHOUT ROWID.
    // Automatic indexes behind UNIQUE or PRIMARY KEY constraints are listed in sqlite_master too,
    // so such constraints also raise the first count. A table without rowid could not be read in
    // rowid order at all.
    ASSERT_EQ(sqlite3_prepare_v2(db_->Handle(),
                                 "SELECT (SELECT count(*) FROM sqlite_master WHERE type IN ('index','view','trigger')),"
                                 " (SELECT count(*) FROM pragma_table_list WHERE schema='main' AND wr<>0)",
                                 -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 0);
    EXPECT_EQ(sqlite3_column_int(st, 1), 0);
    sqlite3_finalize(st);
}

TEST_F(FormDb, TwentyFormsOfTheirKinds) {
    const std::vector<Form> stored = Forms("SELECT * FROM\tPK");
    const std::vector<Form> sorted = Forms("SELECT * FROM\tPK ORDER BY XH");
    // Must stop the test on a mismatch, because the loop below uses the position in stored as an
    // index into kNeeds.
    ASSERT_EQ(stored.size(), std::size(kNeeds));
    for (size_t i = 0; i < stored.size(); ++i) {
        const Need& n = kNeeds[i];
        SCOPED_TRACE(n.id);
        // Stored and sorted order alike: report-number order.
        EXPECT_EQ(stored[i].id, n.id);
        EXPECT_EQ(sorted[i].id, n.id);
        EXPECT_EQ(stored[i].kind, n.kind);
        // FX tells only the orientation: 1 is portrait, 2 is landscape for both A3 and A4.
        EXPECT_EQ(stored[i].fx, n.paper == A4P ? 1 : 2);
    }
}

// Checks the geometry of each kind 1 form: enough columns, widths that fill the page body, and
// head and tail captions that tile their grids without gaps or overlaps.
TEST_F(FormDb, TableFormsFitTheirRoutinesAndPaper) {
    for (const Need& n : kNeeds) {
        if (n.kind != 1) continue;
        SCOPED_TRACE(n.id);
        const Form f = FormOf(n.id);
        const std::vector<int> w = Widths(n.id);
        EXPECT_GE(f.cols, n.minCols);
        EXPECT_EQ(int(w.size()), f.cols) << "one column row per column";
        EXPECT_GE(f.bars, 1);

        // The widths fill the body of the paper the form is laid out for.
        const int paperWidth = n.paper == A3L ? 23811 : n.paper == A4L ? 16838 : 11906;
        // With margins of 1000 on each side, an A4 portrait form has 11906 - 2000 = 9906 twips
        // left, and its widths must add up to between 9410 and 9906.
        const int body = paperWidth - f.left - f.right;
        int sum = 0;
        for (int x : w) {
            // 400 twips is about 7 mm, the narrowest column accepted.
            EXPECT_GE(x, 400);
            sum += x;
        }
        EXPECT_LE(sum, body);
        EXPECT_GE(sum, body * 95 / 100);

        // Head and tail texts cover their rows exactly once, inside the table.
        for (int list : {1, 0}) {
            const int rows = list == 1 ? f.headRows : f.tailRows;
            // One counter per grid cell, row after row: with 9 columns, row 1 column 4 is counter
            // 13. The max keeps a negative row count from becoming a huge size.
            std::vector<int> cover(size_t(std::max(rows, 0) * f.cols), 0);
            int texts = 0;
            for (const HeadText& h : HeadTexts(n.id)) {
                if (h.list != list) continue;
                ++texts;
                // This has to be an ASSERT: the loops below index cover from these values without
                // any further check.
                ASSERT_TRUE(h.row >= 0 && h.rows >= 1 && h.row + h.rows <= rows && h.col >= 0 &&
                            h.cols >= 1 && h.col + h.cols <= f.cols)
                    << h.text;
                // A caption with row 0, rows 2, col 3 and cols 2 raises four counters: columns 3
                // and 4 in rows 0 and 1.
                for (int r = h.row; r < h.row + h.rows; ++r)
                    for (int c = h.col; c < h.col + h.cols; ++c) ++cover[size_t(r * f.cols + c)];
            }
            // A list with no rows cannot get here with a text, since the range check above would
            // have stopped the test; what this finds is rows without a single caption.
            EXPECT_EQ(texts > 0, rows > 0) << "list " << list;
            // A counter of 0 is a hole and 2 or more an overlap. The division cannot meet zero
            // columns, because cover would then be empty.
            for (size_t k = 0; k < cover.size(); ++k)
                EXPECT_EQ(cover[k], 1) << "list " << list << " row " << k / size_t(f.cols) << " column "
                                       << k % size_t(f.cols);
        }
        // A title in the top band and the page numbers.
        EXPECT_FALSE(Texts("PF", n.id, " AND LB=0").empty());
        const std::string all = AllText(n.id);
        // The closing bracket is part of the search, so "[PAGES]" or "[PAGE_NN]" does not count as
        // "[PAGE]".
        EXPECT_TRUE(Has(all, "[PAGE]") && Has(all, "[PAGES]"));
        for (const char* who : {"[BZ]", "[FH]", "[SH]"}) EXPECT_TRUE(Has(all, who)) << who;
    }
}

// The head captions over each column name what the fill routine writes there.
TEST_F(FormDb, CaptionsMatchTheColumnsTheRoutinesWrite) {
    // One requirement: on each listed form, the head captions over the zero-based column col must
    // contain all the words.
    struct Want {
        std::vector<int> forms;
        int col;
        std::vector<std::string> words;
    };
    // Requirements add up. A column may be listed several times, and each entry is checked on its
    // own.
    std::vector<Want> wants;
    const std::vector<int> full = {2001, 2004, 2008, 2010};
    const char* fullWords[27] = {"桩号", "设计", "", "", "", "距离", "填方", "土", "土", "石",
                                 "石", "挖方", "土方", "松土", "松土", "普通土", "普通土", "硬土",
                                 "硬土", "石方", "软石", "软石", "次坚石", "次坚石", "坚石", "坚石",
                                 "备注"};
    for (int c = 0; c < 27; ++c) wants.push_back({full, c, {fullWords[c]}});
    // Percent columns are each followed by the quantity column of the same class: 13 and 14 both
    // stand under "松土", the first with "(%)", the second with "数量".
    for (int c : {7, 9, 13, 15, 17, 20, 22, 24}) wants.push_back({full, c, {"(%)"}});
    for (int c : {8, 10, 14, 16, 18, 21, 23, 25}) wants.push_back({full, c, {"数量"}});
    // Column 2 is where the four wide forms differ: ground level on 2001 and 2008, measured
    // elevation on 2004 and 2010.
    wants.push_back({{2001, 2008}, 2, {"地面"}});
    wants.push_back({{2004, 2010}, 2, {"实测", "高程"}});
    wants.push_back({full, 3, {"填方", "面积"}});
    wants.push_back({full, 4, {"挖方", "面积"}});
    const char* shortWords[9] = {"桩号", "设计", "地面", "填方", "挖方", "距离", "填方", "挖方", "备注"};
    for (int c = 0; c < 9; ++c) wants.push_back({{2005, 2009}, c, {shortWords[c]}});
    // "填方" heads both column 3 and column 6, so these two entries tell the area from the quantity.
    wants.push_back({{2005, 2009}, 3, {"面积"}});
    wants.push_back({{2005, 2009}, 6, {"数量"}});
    const char* cmpWords[16] = {"桩号", "设计", "地面", "上期", "本期", "本期", "本期", "距离",
                                "本期", "本期", "累计", "累计", "设计", "设计", "完成", "完成"};
    for (int c = 0; c < 16; ++c) wants.push_back({{2006, 2011}, c, {cmpWords[c]}});
    // Fill and cut alternate in pairs: 5 and 6, then 8 and 9 up to 14 and 15. Column 7 between
    // them is the distance.
    for (int c : {5, 8, 10, 12, 14}) wants.push_back({{2006, 2011}, c, {"填方"}});
    for (int c : {6, 9, 11, 13, 15}) wants.push_back({{2006, 2011}, c, {"挖方"}});
    const char* sumWords[13] = {"计量期", "填方", "土", "石", "挖方", "土方", "松土", "普通土",
                                "硬土", "石方", "软石", "次坚石", "坚石"};
    for (int c = 0; c < 13; ++c) wants.push_back({{2014}, c, {sumWords[c]}});
    const char* clearWords[7] = {"桩号", "设计", "地面", "清表宽度", "距离", "清表面积", "备注"};
    for (int c = 0; c < 7; ++c) wants.push_back({{2016}, c, {clearWords[c]}});
    const char* slopeWords[7] = {"桩号", "左侧", "右侧", "距离", "左侧", "右侧", "合计"};
    for (int c = 0; c < 7; ++c) wants.push_back({{2018}, c, {slopeWords[c]}});
    // The side names occur twice, at columns 1 and 2 and again at 4 and 5; slope length and area
    // tell the two groups apart.
    wants.push_back({{2018}, 1, {"斜长"}});
    wants.push_back({{2018}, 4, {"面积"}});
    const char* layerWords[11] = {"桩号", "顶宽", "底宽", "平均", "A1", "顶宽", "底宽", "平均",
                                  "A2", "A1+A2", "距离"};
    for (int c = 0; c < 11; ++c) wants.push_back({{2019}, c, {layerWords[c]}});
    // Columns 1 to 4 and 5 to 8 repeat the same width captions, so the side caption above them has
    // to be checked as well.
    for (int c = 1; c <= 4; ++c) wants.push_back({{2019}, c, {"左幅"}});
    for (int c = 5; c <= 8; ++c) wants.push_back({{2019}, c, {"右幅"}});
    wants.push_back({{2020}, 0, {"桩号"}});
    wants.push_back({{2020}, 1, {"距离"}});
    const char* band[5] = {"[PAGE_1STINFO]", "[PAGE_1STINFO_2]", "[PAGE_1STINFO_3]",
                           "[PAGE_1STINFO_4]", "[PAGE_1STINFO_5]"};
    // Each of the five bands takes a width and an area column after the first two: j = 0 gives
    // columns 2 and 3, j = 4 gives 10 and 11, which makes the 12 columns required of form 2020.
    for (int j = 0; j < 5; ++j) {
        wants.push_back({{2020}, 2 + 2 * j, {band[j], "宽度"}});
        wants.push_back({{2020}, 3 + 2 * j, {band[j], "面积"}});
    }

    for (const Want& want : wants)
        for (int id : want.forms) {
            // Collects the captions of all head rows whose span covers the column, so a wide group
            // caption counts for each column under it: col 1 with cols 4 covers columns 1 to 4,
            // not 5. The space after each text keeps a word from matching across two captions.
            std::string over;
            for (const HeadText& h : HeadTexts(id))
                if (h.list == 1 && h.col <= want.col && want.col < h.col + h.cols) over += h.text + " ";
            for (const std::string& w : want.words)
                EXPECT_TRUE(Has(over, w)) << id << " column " << want.col << " lacks " << w << ": " << over;
        }
}

TEST_F(FormDb, PageAndProjectTokensWhereTheyBelong) {
    // With the period list disabled a first period is still chosen, so the
    // period number would show on these forms.
    for (int id : {2001, 2002, 2005, 2008, 2009, 2015}) EXPECT_FALSE(Has(AllText(id), "[JLQ]")) << id;
    // Here the period number must stand in the title itself; for 2006 and 2011 below, any text of
    // the form will do.
    for (int id : {2004, 2010}) {
        std::string title;
        for (const std::string& s : Texts("PF", id, " AND LB=0")) title += s;
        EXPECT_TRUE(Has(title, "[JLQ]")) << id;
    }
    for (int id : {2006, 2011}) EXPECT_TRUE(Has(AllText(id), "[JLQ]")) << id;

    // Section summaries name the page's sub-item, never the report's own.
    for (int id : {2008, 2009, 2010, 2011}) {
        const std::string all = AllText(id);
        EXPECT_TRUE(Has(all, "[PAGE_1STINFO]")) << id;
        EXPECT_TRUE(Has(all, "[BDMC]")) << id;
        EXPECT_FALSE(Has(all, "[FXGCMC]")) << id;
    }
    EXPECT_TRUE(Has(AllText(2014), "[BDMC]"));
    EXPECT_FALSE(Has(AllText(2014), "[FXGCMC]"));
    // Both tokens and the "~" must be in one text, as AllText puts a line break after each.
    for (int id : {2002, 2015}) EXPECT_TRUE(Has(AllText(id), "[PAGE_1STINFO]~[PAGE_LASTINFO]")) << id;
    for (int id : {2003, 2007, 2017, 2019}) EXPECT_TRUE(Has(AllText(id), "[PAGE_1STINFO]")) << id;
    EXPECT_TRUE(Has(AllText(2020), "[PAGE_1STINFO_6]"));
    EXPECT_TRUE(Has(AllText(2002), "[RQ]"));
    EXPECT_FALSE(Has(AllText(2015), "[RQ]"));
    EXPECT_FALSE(Has(AllText(2015), "日期"));

    // Every token is one the sheets can substitute.
    const std::set<std::string> known = {
        "[JSXMMC]", "[BDMC]", "[FXGCMC]", "[BZ]", "[SH]", "[FH]", "[GCDW]", "[RQ]", "[JLQ]",
        "[PAGES]", "[PAGES_NN]", "[PAGES_NNN]", "[PAGE]", "[PAGE_NN]", "[PAGE_NNN]", "[SCALE_X]",
        "[SCALE_Y]", "[PAGE_1STINFO]", "[PAGE_LASTINFO]"};
    for (const Need& n : kNeeds) {
        const std::string all = AllText(n.id);
        // Walks from one closing bracket to the next and pairs it with the nearest opening bracket
        // before it. A stray closing bracket either has no partner and stops the test, or yields a
        // string that is no known token.
        for (size_t close = all.find(']'); close != std::string::npos; close = all.find(']', close + 1)) {
            size_t open = all.rfind('[', close);
            ASSERT_NE(open, std::string::npos) << n.id;
            std::string tok = all.substr(open, close - open + 1);
            bool ok = known.count(tok) > 0;
            // Numbered variants run from 2 to 6 with exactly one digit, so "[PAGE_1STINFO_3]"
            // passes and "[PAGE_1STINFO_1]" does not: the first one is written without a number.
            for (const char* p : {"[PAGE_1STINFO_", "[PAGE_LASTINFO_"})
                if (tok.rfind(p, 0) == 0 && tok.size() == std::string(p).size() + 2 &&
                    tok[tok.size() - 2] >= '2' && tok[tok.size() - 2] <= '6')
                    ok = true;
            // These families need only a digit right after the prefix. That index exists, because
            // tok still has its closing bracket after the prefix. The cast matters, as isdigit is
            // undefined for negative char values such as UTF-8 bytes.
            for (const char* p : {"[PAGE_SPACE_", "[PAGE_INFO_", "[PAGE_COL_SUM_"})
                if (tok.rfind(p, 0) == 0 && std::isdigit(static_cast<unsigned char>(tok[std::string(p).size()])))
                    ok = true;
            EXPECT_TRUE(ok) << n.id << ": " << tok;
        }
    }
}

TEST_F(FormDb, BandItemsFreeCellsAndPens) {
    for (const Need& n : kNeeds) {
        SCOPED_TRACE(n.id);
        // The same recordset serves all three tables in turn; each Open replaces the query before
        // it.
        Recordset rs;
        for (rs.Open(*db_, "SELECT * FROM PF WHERE BID=?", {n.id}); !rs.IsEOF(); rs.MoveNext()) {
            EXPECT_TRUE(rs.GetInt("LB") >= 0 && rs.GetInt("LB") <= 2);
            EXPECT_GE(rs.GetInt("HH"), 1);
            EXPECT_GE(rs.GetInt("QS"), 0);
            // Start and width are percentages of the line: 30 plus 40 ends at 70, and nothing may
            // pass 100.
            EXPECT_LE(rs.GetInt("QS") + rs.GetInt("WS"), 100) << rs.GetText("MC");
            EXPECT_NE(rs.GetInt("ZG"), 0);
        }
        // Free cells stay inside the table's width and do not overlap.
        struct Box { int l, r, b, t; };
        // Holds the cells already seen on this form, so each pair is compared once.
        std::vector<Box> boxes;
        for (rs.Open(*db_, "SELECT * FROM PFT WHERE BID=?", {n.id}); !rs.IsEOF(); rs.MoveNext()) {
            EXPECT_EQ(rs.GetInt("HLX"), 0);
            EXPECT_NE(rs.GetInt("VLX"), 0);
            Box b{rs.GetInt("HQSW"), rs.GetInt("HQSW") + rs.GetInt("HWS"), rs.GetInt("VQSW"),
                  rs.GetInt("VQSW") + rs.GetInt("VWS")};
            // Horizontal edges are percentages from 0 to 100. Vertical ones must not be negative
            // but have no upper limit, and an empty cell is refused in both directions.
            EXPECT_TRUE(b.l >= 0 && b.r <= 100 && b.l < b.r && b.b >= 0 && b.b < b.t);
            EXPECT_EQ(rs.GetInt("WZ"), 1);
            // The comparisons are strict, so cells that only touch are fine: 0 to 50 beside 50 to
            // 100 does not overlap.
            for (const Box& o : boxes)
                EXPECT_FALSE(b.l < o.r && o.l < b.r && b.b < o.t && o.b < b.t) << rs.GetText("MC");
            boxes.push_back(b);
        }
        // Pens: width, a COLORREF and a style, all decimal texts.
        int pens = 0;
        for (rs.Open(*db_, "SELECT * FROM PD WHERE BID=? ORDER BY XH", {n.id}); !rs.IsEOF(); rs.MoveNext()) {
            ASSERT_EQ(rs.GetInt("LX"), 0);
            ++pens;
            // The digits are checked on the text because GetInt reads a text without a number as
            // 0, which would pass the upper limits below. It also rules out a minus sign, so SX2
            // and SX3 need no lower limit.
            for (const char* f : {"SX1", "SX2", "SX3"}) {
                const std::string t = rs.GetText(f);
                EXPECT_TRUE(!t.empty() && std::all_of(t.begin(), t.end(), ::isdigit)) << f << " " << t;
            }
            EXPECT_GE(rs.GetInt("SX1"), 1);
            // A COLORREF holds three colour bytes, so 0xFFFFFF is the largest value.
            EXPECT_LE(rs.GetInt("SX2"), 0xFFFFFF);
            // The GDI line styles from solid, 0, to dash-dot-dot, 4.
            EXPECT_LE(rs.GetInt("SX3"), 4);
        }
        // Least number of pens for the forms that need some; a form not listed here passes with
        // none.
        const std::map<int, int> needPens = {{2002, 4}, {2015, 4}, {2003, 3}, {2007, 3}, {2017, 4}, {2012, 3}};
        auto it = needPens.find(n.id);
        EXPECT_GE(pens, it == needPens.end() ? 0 : it->second);
    }
}

TEST_F(FormDb, ProfileAndCoverSettings) {
    Recordset rs;
    rs.Open(*db_, "SELECT * FROM PK WHERE ID=?", {2012});
    // Stops here if the form is missing, since reading a field without a current row throws.
    ASSERT_FALSE(rs.IsEOF());
    for (const char* f : {"BXK", "TXK", "NXK"}) EXPECT_GT(rs.GetInt(f), 0) << f;
    for (const char* f : {"BTZG", "BWZG", "NRZG"}) EXPECT_NE(rs.GetInt(f), 0) << f;
    // The drawing needs a body wider than 1700 and taller than 4600 twips
    // plus room for the profile (A3 landscape).
    EXPECT_GT(23811 - rs.GetInt("ZBJ") - rs.GetInt("YBJ"), 1700 + 10000);
    // The top and bottom margins together must stay below 16838 - 10600 = 6238 twips.
    EXPECT_GT(16838 - rs.GetInt("SBJ") - rs.GetInt("XBJ"), 4600 + 6000);
    EXPECT_TRUE(Texts("PF", 2012).empty()) << "the routine draws its own title block";

    rs.Open(*db_, "SELECT * FROM PK WHERE ID=?", {2013});
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_NE(rs.GetInt("NRZG"), 0);
    EXPECT_GT(rs.GetInt("BXK"), 0);
}

// Forms are stored in project documents in code page 936: every text must
// survive that.
TEST_F(FormDb, EveryTextFitsCodePage936) {
    for (const char* sql : {"SELECT * FROM PK", "SELECT * FROM PF", "SELECT * FROM PT",
                            "SELECT * FROM PFT", "SELECT * FROM PD", "SELECT * FROM FHLB",
                            "SELECT * FROM FHK"}) {
        Recordset rs;
        for (rs.Open(*db_, sql); !rs.IsEOF(); rs.MoveNext())
            for (int i = 0; i < rs.GetFieldCount(); ++i) {
                const std::string name = rs.GetFieldName(i);
                // Every column is read as text, numbers included, so no list of text columns has
                // to be kept up to date.
                const std::string t = rs.GetText(name.c_str());
                // A character that code page 936 lacks cannot come back unchanged from the round
                // trip.
                EXPECT_EQ(cp936::ToUtf8(cp936::FromUtf8(t)), t) << sql << " " << name;
            }
    }
}

TEST_F(FormDb, SymbolLibrary) {
    std::vector<std::string> types;
    Recordset rs;
    for (rs.Open(*db_, "SELECT * FROM\tFHLB"); !rs.IsEOF(); rs.MoveNext()) {
        types.push_back(rs.GetText("FHLB"));
        EXPECT_FALSE(rs.GetText("LBMC").empty());
    }
    EXPECT_GE(types.size(), 3u);
    int offered = 0;
    for (const std::string& t : types) {
        int n = 0;
        // Only rows with XZ=1 count as offered, and each type needs at least one, so that no type
        // comes up empty.
        for (rs.Open(*db_, "SELECT * FROM FHK WHERE FHLB=? AND XZ=1", {t}); !rs.IsEOF(); rs.MoveNext()) {
            EXPECT_FALSE(rs.GetText("FH").empty());
            ++n;
        }
        EXPECT_GE(n, 1) << t;
        offered += n;
    }
    rs.Open(*db_, "SELECT count(*) AS N FROM FHK");
    // Strictly greater: at least one FHK row must be left out of the per-type counts, for example
    // one whose XZ is not 1.
    EXPECT_GT(rs.GetInt("N"), offered) << "some symbols are kept but not offered";
}

}  // namespace
