// The form reader: connection, the form list in the full and the basic
// mode, the form columns of each kind, keeping the old list when the list
// cannot be read, and the symbol library.
#include "reader_support.h"

#include "sheets/paperkinds.h"

namespace {

class Reader : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApp(); }
};

// The cast is unchecked, so the list must hold sheets only. The ids keep the order of the list.
std::vector<int> Ids(CObList& list) {
    std::vector<int> ids;
    for (CObject* obj : list) ids.push_back(static_cast<CPaperBase*>(obj)->m_nPaperID);
    return ids;
}

}  // namespace

TEST_F(Reader, MissingDatabaseIsRefusedAndNeverCreated) {
    const std::filesystem::path missing = TempDir("reader_missing") / "qm_vx.db";
    MessageLog log;
    // Passing true selects the basic mode, and the default is the full mode.
    CPaperConnect reader(true);
    CString scratch;
    EXPECT_FALSE(reader.InitData(missing.string(), scratch));
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Texts()[0], "数据库连接失败!");
    // A failed connection must not leave a new, empty database behind, or the next attempt would
    // find a file and seem to work.
    EXPECT_FALSE(std::filesystem::exists(missing));

    // A later read shows the query error and keeps the caller's forms.
    CObList list;
    // One form is already in the list before the read, so a count of 1 afterwards means it was
    // neither removed nor added to.
    list.AddTail(new CPaper);
    reader.ReadPaperList(list, -1);
    ASSERT_EQ(log.Count(), 2u);
    EXPECT_FALSE(log.Texts()[1].IsEmpty());
    EXPECT_EQ(list.GetCount(), 1);

    // A file that is not a database.
    const std::filesystem::path junk = missing.parent_path() / "junk.db";
    // The file exists and is not empty, so a test for existence alone would accept it. InitData
    // has to notice that the content is no database.
    WriteFileAtomically(junk.string(), std::vector<uint8_t>(2048, 'x'), nullptr);
    EXPECT_FALSE(reader.InitData(junk.string(), scratch));
    EXPECT_EQ(log.Texts().back(), "数据库连接失败!");
}

TEST_F(Reader, FormListOrderCategoriesAndKindsByMode) {
    // The arguments are order number, category, kind and form id. The rows are written out of
    // order, and kinds 0 and 6 lie outside the known range of 1 to 5.
    const std::string db = MakeDb("order", Pk(3, 2, 1, 3003) + Pk(1, 1, 1, 3001) + Pk(2, 2, 2, 3002) +
                                               Pk(5, 2, 0, 3000) + Pk(4, 1, 6, 3006) + Pk(6, 2, 3, 3333) +
                                               Pk(7, 1, 5, 3555) + Pk(8, 1, 4, 3444));
    MessageLog log;
    CPaperConnect full;
    Connect(full, db);
    CObList list;
    full.ReadPaperList(list, -1);
    // The full mode sorts by order number and skips forms 3006 and 3000, whose kinds are 6 and 0.
    EXPECT_EQ(Ids(list), (std::vector<int>{3001, 3002, 3003, 3333, 3555, 3444}));
    // The same list is passed again. Its six forms are replaced by the three of category 2, still
    // in order.
    full.ReadPaperList(list, 2);
    EXPECT_EQ(Ids(list), (std::vector<int>{3002, 3003, 3333}));

    CPaperConnect basic(true);
    Connect(basic, db);
    basic.ReadPaperList(list, 2);   // the category is not used
    // The basic mode keeps the order in which the rows were inserted and takes kinds 1, 2 and 4.
    // Forms 3333 and 3555, of kinds 3 and 5, are left out.
    EXPECT_EQ(Ids(list), (std::vector<int>{3003, 3001, 3002, 3444}));
    EXPECT_EQ(SheetAt<CPaperBase>(list, 2)->m_nPaperType, 2);
    EXPECT_EQ(SheetAt<CPaperBase>(list, 3)->m_nPaperType, 4);
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(Reader, TableFormColumnsInFullAndBasicMode) {
    // Each changed column has its own purpose here: FJXX2 is empty and FJXX3 filled to test the
    // form variables, and FLS is NULL to test a missing number.
    const std::string db = MakeDb(
        "table", Pk(1, 1, 1, 2001, "路基表") +
                     "UPDATE PK SET LJ='a.doc', LJ2='b.doc', FJXX2='', FJXX3='施工单位', CS=1, FLS=NULL;\n");
    MessageLog log;
    // Both modes read the same database. The shared columns are checked in both passes, and the
    // branch at the end checks what the full mode reads in addition.
    for (bool basic : {false, true}) {
        CPaperConnect reader(basic);
        Connect(reader, db);
        CObList list;
        reader.ReadPaperList(list, -1);
        ASSERT_EQ(list.GetCount(), 1);
        auto* sheet = SheetAt<CPaper>(list, 0);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->m_strPaperName, "路基表");
        EXPECT_EQ(sheet->m_nPaperID, 2001);
        // The four margins have different values, so two columns read into each other's fields
        // would be noticed. The line widths 31 to 34 below work the same way.
        EXPECT_EQ(sheet->m_nMarginLeft, 100);
        EXPECT_EQ(sheet->m_nMarginRight, 200);
        EXPECT_EQ(sheet->m_nMarginTop, 300);
        EXPECT_EQ(sheet->m_nMarginBottom, 400);
        EXPECT_EQ(sheet->m_nOrientation, 2);
        EXPECT_EQ(sheet->m_bColor, 1);
        EXPECT_EQ(sheet->m_nCellMarginH, 11);
        EXPECT_EQ(sheet->m_nCellMarginV, 22);
        const CPaperGrid& g = sheet->m_grid;
        EXPECT_EQ(g.m_nCols, 3);
        EXPECT_EQ(g.m_nFixedRows, 2);
        EXPECT_EQ(g.m_nFixedTailRows, 1);
        EXPECT_EQ(g.m_nBorderLineWidth, 31);
        EXPECT_EQ(g.m_nHeadLineWidth, 32);
        EXPECT_EQ(g.m_nTailLineWidth, 33);
        EXPECT_EQ(g.m_nContentLineWidth, 34);
        EXPECT_EQ(g.m_fontHead.lfHeight, -9);
        EXPECT_EQ(g.m_fontTail.lfHeight, -8);
        EXPECT_EQ(g.m_fontContent.lfHeight, -7);
        EXPECT_EQ(g.m_bFillBlank, 0);
        EXPECT_EQ(g.m_bBorderLine, 0);
        EXPECT_EQ(g.m_bHLine, 0);
        EXPECT_EQ(g.m_bVLine, 0);
        EXPECT_EQ(g.m_bTopDown, 0);
        EXPECT_EQ(g.m_bBarLine, 0);
        EXPECT_EQ(g.m_bAutoWidth, 1);
        EXPECT_EQ(g.m_nBars, 1);   // NULL leaves the constructor value
        EXPECT_EQ(g.m_nMinColWidth, 350);
        if (!basic) {
            EXPECT_EQ(sheet->m_strPath, "a.doc");
            EXPECT_EQ(sheet->m_strPath2, "b.doc");
            EXPECT_EQ(sheet->m_nUseType, 7);
            // The data path is the folder of the database file with a slash at the end, so a file
            // name can be appended directly.
            EXPECT_EQ(sheet->m_strDataPath, std::filesystem::path(db).parent_path().string() + "/");
            // One variable after the twenty built in, for FJXX3 only.
            ASSERT_EQ(sheet->m_lstVars.GetCount(), 21);
            EXPECT_EQ(sheet->m_lstVars.GetAt(20)->m_strVar, "[PAPER_VAR_3]");
            EXPECT_EQ(sheet->m_lstVars.GetAt(20)->m_strName, "施工单位");
            EXPECT_EQ(sheet->m_lstVars.GetAt(20)->m_strValue, "");
            // The index array counts from 0, so FJXX3 uses slot 2. It holds the variable's
            // position in m_lstVars: positions 0 to 19 are built in, so the new one is 20. A slot
            // of -1 means the form has no such variable.
            EXPECT_EQ(sheet->m_nPaperVarIndex[2], 20);
            EXPECT_EQ(sheet->m_nPaperVarIndex[0], -1);
            EXPECT_EQ(sheet->m_nPaperVarIndex[1], -1);
        } else {
            EXPECT_EQ(sheet->m_strPath, "");
            EXPECT_EQ(sheet->m_nUseType, 0);
            EXPECT_EQ(sheet->m_strDataPath, "");
            EXPECT_EQ(sheet->m_lstVars.GetCount(), 20);
            // The basic mode adds no form variables, so the slot stays at -1 even though FJXX3 is
            // filled.
            EXPECT_EQ(sheet->m_nPaperVarIndex[2], -1);
        }
    }
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(Reader, FreeCellPercentAndPageFormColumns) {
    // One form each of kinds 2, 3 and 4. Only columns that a test form needs to differ in are
    // updated.
    const std::string db = MakeDb("kinds", Pk(1, 1, 2, 2013) + Pk(2, 1, 3, 3000) + Pk(3, 1, 4, 2012) +
                                               "UPDATE PK SET BH=1 WHERE ID=2013;\n"
                                               "UPDATE PK SET ZBJ=1000, SBJ=15000, YBJ=11000, XBJ=500 "
                                               "WHERE ID=3000;\n");
    CPaperConnect reader;
    Connect(reader, db);
    CObList list;
    reader.ReadPaperList(list, -1);
    ASSERT_EQ(list.GetCount(), 3);

    auto* cover = SheetAt<CPaper2>(list, 0);
    ASSERT_TRUE(cover);
    // The free cell form takes its frame from the value a table form uses for its border, 31, and
    // its lines from the content width, 34.
    EXPECT_EQ(cover->m_grid2.m_nFrameWidth, 31);
    EXPECT_EQ(cover->m_grid2.m_nLineWidth, 34);
    EXPECT_EQ(cover->m_grid2.m_font.lfHeight, -7);
    EXPECT_EQ(cover->m_grid2.m_bGridLine, 1);

    auto* percent = SheetAt<CPaper3>(list, 1);
    ASSERT_TRUE(percent);
    // For this kind ZBJ, SBJ, YBJ and XBJ are the left, top, right and bottom of the paper
    // rectangle. They are not margins, so the margin fields must stay 0.
    EXPECT_EQ(CRect(percent->m_rcPaper), CRect(1000, 15000, 11000, 500));
    EXPECT_EQ(percent->m_nMarginLeft, 0);
    EXPECT_EQ(percent->m_nMarginTop, 0);
    EXPECT_EQ(percent->m_nMarginRight, 0);
    EXPECT_EQ(percent->m_nMarginBottom, 0);

    auto* pages = SheetAt<CPaper4>(list, 2);
    ASSERT_TRUE(pages);
    // The numbers cross over: the border value 31 goes to pen 2 and the head value 32 to pen 1.
    // The tail value 33 is not among the pens.
    EXPECT_EQ(pages->m_nPenWidth2, 31);
    EXPECT_EQ(pages->m_nPenWidth1, 32);
    EXPECT_EQ(pages->m_nPenWidth3, 34);
    EXPECT_EQ(pages->m_lfPageFont1.lfHeight, -9);
    EXPECT_EQ(pages->m_lfPageFont2.lfHeight, -8);
    EXPECT_EQ(pages->m_lfPageFont3.lfHeight, -7);
}

TEST_F(Reader, OldFormsStayUnlessTheWholeListIsRead) {
    const std::string good = MakeDb("list_good", Pk(1, 1, 1, 2001) + Pk(2, 1, 1, 2002));
    MessageLog log;
    CPaperConnect reader(true);
    Connect(reader, good);
    CObList list;
    reader.ReadPaperList(list, -1);
    ASSERT_EQ(list.GetCount(), 2);
    reader.ReadPaperList(list, -1);   // replaced, not appended
    EXPECT_EQ(list.GetCount(), 2);
    // Keeps the address, so the checks below can show that the very same object is still in the
    // list and not an equal one read again.
    CObject* kept = list.GetAt(0);

    // No form table: the error is shown and the forms stay.
    Connect(reader, MakeDb("list_none", "CREATE TABLE X (A INTEGER);", false));
    reader.ReadPaperList(list, -1);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_NE(log.Texts()[0].Find("PK"), -1) << log.Texts()[0];
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0), kept);

    // A form table without a column the reader needs: the row fails while
    // it is read; the error is shown and the forms stay.
    log.Clear();
    // The query can find the table and its one row, but ZBJ is absent, so the failure comes after
    // reading has begun. The old forms may therefore be dropped only once the last row is read.
    Connect(reader, MakeDb("list_column", "CREATE TABLE PK (XH INTEGER, LB INTEGER, MC TEXT, ID INTEGER);"
                                          "INSERT INTO PK VALUES (1, 1, 'a', 2001);", false));
    reader.ReadPaperList(list, -1);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_NE(log.Texts()[0].Find("ZBJ"), -1) << log.Texts()[0];
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0), kept);
}

// ---- symbol library ----

namespace {

std::string SymbolDb() {
    // SQL writes an apostrophe inside a text as two, so the stored key is O'K. The rows marked 0
    // and 2 must not be offered, and the NUL rows test missing texts.
    return MakeDb("symbols",
                  "INSERT INTO FHLB VALUES ('GD', '高程'), ('O''K', '撇号'), ('NUL', NULL);"
                  "INSERT INTO FHK VALUES ('GD', 1, '▽'), ('GD', 0, 'x'), ('GD', 2, 'y'), ('GD', 1, '△'),"
                  "('O''K', 1, '′'), ('NUL', 1, NULL);");
}

std::vector<CString> Captions(const CABase* node) {
    std::vector<CString> out;
    for (CABase* child : node->m_lstChild) out.push_back(child->m_strCaption);
    return out;
}

}  // namespace

TEST_F(Reader, SymbolTypesAndTheirOfferedSymbols) {
    MessageLog log;
    CPaperConnect reader;
    Connect(reader, SymbolDb());
    CObList all;
    reader.ReadSymbolTypeList(all, "");
    ASSERT_EQ(all.GetCount(), 3);
    auto* gd = static_cast<CABase*>(all.GetAt(0));
    EXPECT_EQ(gd->m_strKey, "GD");
    EXPECT_EQ(gd->m_strCaption, "高程");
    // GD has four symbols, but only the two marked 1 become children, in the order in which they
    // were inserted.
    EXPECT_EQ(Captions(gd), (std::vector<CString>{"▽", "△"}));
    auto* nul = static_cast<CABase*>(all.GetAt(2));
    EXPECT_EQ(nul->m_strCaption, "");
    // A NULL text still gives a child, with an empty caption, so the entry is not lost.
    EXPECT_EQ(Captions(nul), (std::vector<CString>{""}));

    CObList one;
    reader.ReadSymbolTypeList(one, "O'K");   // an apostrophe is just a character
    ASSERT_EQ(one.GetCount(), 1);
    EXPECT_EQ(Captions(static_cast<CABase*>(one.GetAt(0))), (std::vector<CString>{"′"}));
    reader.ReadSymbolTypeList(one, "O'K");   // appended again
    EXPECT_EQ(one.GetCount(), 2);
    // If the key were pasted into the query text, this condition would match every type. The count
    // stays at 2, so it was compared as a plain value and found nothing.
    reader.ReadSymbolTypeList(one, "' OR '1'='1");
    EXPECT_EQ(one.GetCount(), 2);

    // Existing children stay.
    reader.ReadSymbol(gd);
    EXPECT_EQ(gd->GetChildCount(), 4);
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(Reader, SymbolsWithoutTheirTableShowTheErrorOncePerType) {
    MessageLog log;
    CPaperConnect reader;
    // The type table exists and the symbol table does not, so the first query succeeds and the
    // later ones fail.
    Connect(reader, MakeDb("symbols_nofhk", "CREATE TABLE FHLB (FHLB TEXT, LBMC TEXT);"
                                            "INSERT INTO FHLB VALUES ('A', 'a'), ('B', 'b');", false));
    CObList list;
    reader.ReadSymbolTypeList(list, "");
    // A failed symbol query does not remove its type. Both types stay in the list without
    // children.
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(static_cast<CABase*>(list.GetAt(0))->GetChildCount(), 0);
    // The symbols are queried separately for each type, so two types give two messages.
    EXPECT_EQ(log.Count(), 2u);
}
