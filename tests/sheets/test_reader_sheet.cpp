// The form reader's sheet contents: pens and brushes, band items, columns,
// head and tail texts and free cells, in the full and the basic mode, read
// once or twice, and with tables or columns missing.
#include "reader_support.h"

#include "sheets/paperkinds.h"

namespace {

// Checks what the form reader puts into a sheet, using small databases built for each test. A test
// composes SQL from Pk, which adds a sheet's record, and kTableRows, which holds the contents of
// form 2001, then connects a reader, reads the list and inspects the sheet's lists. The rows are
// stored out of order and include kinds that belong nowhere, so sorting and dropping show in the
// results. The last two tests remove a table or a column and check which parts are kept and what
// is logged.
class ReaderSheet : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApp(); }
};

// Form 2001 (a table) with rows in every table.
const char kTableRows[] =
    "INSERT INTO PD VALUES (2001, 2, 'brush', '2', '65280', '3', 1), (2001, 1, 'pen', '3', '255', '0', 0),"
    "  (2001, 3, 'other', '1', '1', '1', 2), (2001, 4, 'letters', 'abc', ' -7x', '', 0);"
    "INSERT INTO PF VALUES (2001, '标题', 0, 100, 1, 4, -18, 0, NULL, 1, 0, 0),"
    "  (2001, '表头', 10, 40, 2, 1, -10, 1, '楷体', 0, 1, 1),"
    "  (2001, '表尾', 0, 50, 1, 7, -9, 2, '宋体', 0, 0, 0),"
    "  (2001, '丢弃', 0, 50, 1, 7, -9, 3, '宋体', 0, 0, 0);"
    "INSERT INTO PL VALUES (2001, 3, 1300, 4, 1), (2001, 1, 900, 1, 0), (2001, 2, 800, 7, 1);"
    "INSERT INTO PT VALUES (2001, 2, 12, '二', 0, 1, 1, 2, 4, 5, 1), (2001, 1, 11, '一', 0, 2, 0, 1, 3, 0, 1),"
    "  (2001, 3, 13, '尾', 0, 1, 0, 3, 1, 0, 0), (2001, 4, 14, '无', 0, 1, 0, 3, 1, 0, 2);"
    "INSERT INTO PFT VALUES"
    "  (2001, 2, '下', 0, 50, 0, 500, 1, 0, 4, 1, 0, 1, 0, 15, 20, 0, '黑体', -14, 1, 0, 0, 1),"
    "  (2001, 1, '上', 10, 20, 30, 40, 0, 1, 7, 0, 1, 0, 1, 12, 30, 1, NULL, -12, 1, 1, 0, 0),"
    "  (2001, 3, '无处', 0, 50, 0, 500, 1, 0, 4, 1, 1, 1, 1, 10, 0, 0, NULL, NULL, NULL, NULL, NULL, 2);";

// Collects the texts in list order, so a single comparison with a vector checks count, content and
// order.
std::vector<CString> Texts(const CTypedObList<CPaperHeadItem>& items) {
    std::vector<CString> out;
    for (CPaperHeadItem* i : items) out.push_back(i->m_strText);
    return out;
}

}  // namespace

TEST_F(ReaderSheet, TableSheetInFullMode) {
    // HX and ZX get different values, so a reader that swapped the two line switches would fail
    // below.
    const std::string db = MakeDb("sheet_full", Pk(1, 1, 1, 2001) + "UPDATE PK SET HX=0, ZX=1;" + kTableRows);
    MessageLog log;
    CPaperConnect reader;
    Connect(reader, db);
    CObList list;
    reader.ReadPaperList(list, -1);
    ASSERT_EQ(list.GetCount(), 1);
    auto* sheet = SheetAt<CPaper>(list, 0);

    // Pens and brushes in XH order; a kind other than 0 and 1 makes nothing.
    ASSERT_EQ(sheet->m_lstDefines.GetCount(), 3);
    // The rows are stored with XH 2, 1, 3, 4. Sorted and without the third, which has kind 2, they
    // give pen, brush, letters.
    auto* pen = dynamic_cast<CPaperDefineLine*>(sheet->m_lstDefines.GetAt(0));
    ASSERT_TRUE(pen);
    EXPECT_EQ(pen->m_strName, "pen");
    // For a pen the three stored texts are width, colour and style: '3', '255', '0'. A COLORREF
    // keeps red in its low byte, so 255 is pure red.
    EXPECT_EQ(pen->m_logPen.lopnWidth.x, 3);
    EXPECT_EQ(pen->m_logPen.lopnWidth.y, 0);
    EXPECT_EQ(pen->m_logPen.lopnColor, RGB(255, 0, 0));
    EXPECT_EQ(pen->m_logPen.lopnStyle, 0u);
    auto* brush = dynamic_cast<CPaperDefineBrush*>(sheet->m_lstDefines.GetAt(1));
    ASSERT_TRUE(brush);
    // For a brush the same three texts mean style, colour and hatch. 65280 is 0x00FF00, which is
    // green.
    EXPECT_EQ(brush->m_logBrush.lbStyle, 2u);
    EXPECT_EQ(brush->m_logBrush.lbColor, RGB(0, 255, 0));
    EXPECT_EQ(brush->m_logBrush.lbHatch, 3u);
    auto* letters = dynamic_cast<CPaperDefineLine*>(sheet->m_lstDefines.GetAt(2));
    ASSERT_TRUE(letters);
    // Text that is no number reads as 0: 'abc' gives width 0. A leading number is taken and the
    // rest ignored, so ' -7x' gives -7.
    EXPECT_EQ(letters->m_logPen.lopnWidth.x, 0);
    // The colour is unsigned, so it is cast back to int to compare with the negative number.
    EXPECT_EQ(int(letters->m_logPen.lopnColor), -7);

    // Band items: LB 0, 1, 2 to the three bands, 3 dropped.
    ASSERT_EQ(sheet->m_lstTitleItems.GetCount(), 1);
    ASSERT_EQ(sheet->m_lstHeadItems.GetCount(), 1);
    ASSERT_EQ(sheet->m_lstFootItems.GetCount(), 1);
    const CPaperAddedItem* title = sheet->m_lstTitleItems.GetHead();
    EXPECT_EQ(title->m_strSource, "标题");
    EXPECT_STREQ(title->m_lfFont.lfFaceName, "宋体");   // NULL face
    // The bold flag turns into a weight: 1 gives 700 here, and 0 gives 400 for the head item
    // below.
    EXPECT_EQ(title->m_lfFont.lfWeight, 700);
    EXPECT_EQ(title->m_lfFont.lfHeight, -18);
    EXPECT_EQ(title->m_nAlign, 4);
    const CPaperAddedItem* head = sheet->m_lstHeadItems.GetHead();
    EXPECT_EQ(head->m_nLeftPercent, 10);
    EXPECT_EQ(head->m_nWidthPercent, 40);
    EXPECT_EQ(head->m_nRow, 2);
    EXPECT_STREQ(head->m_lfFont.lfFaceName, "楷体");
    EXPECT_EQ(head->m_lfFont.lfWeight, 400);
    EXPECT_EQ(head->m_lfFont.lfItalic, 1);
    EXPECT_EQ(head->m_lfFont.lfUnderline, 1);

    // Columns in stored order whatever their IDs; line switches from HX, ZX.
    const CPaperGrid& g = sheet->m_grid;
    ASSERT_EQ(g.m_arrCol.GetCount(), 3);
    // Stored as 3, 1, 2 and expected the same way; sorting by ID would break the match between a
    // column and its place in the table.
    EXPECT_EQ(g.m_arrCol.GetAt(0)->m_nID, 3);
    EXPECT_EQ(g.m_arrCol.GetAt(1)->m_nID, 1);
    EXPECT_EQ(g.m_arrCol.GetAt(2)->m_nID, 2);
    EXPECT_EQ(g.m_arrCol.GetAt(0)->m_nWidth, 1300);
    EXPECT_EQ(g.m_arrCol.GetAt(1)->m_nAlign, 1);
    EXPECT_EQ(g.m_arrCol.GetAt(1)->m_bVisible, 0);
    // The switches come from the sheet's record in PK, not from the column's own row, which has no
    // such value.
    EXPECT_EQ(g.m_arrCol.GetAt(2)->m_bHLine, 0);
    EXPECT_EQ(g.m_arrCol.GetAt(2)->m_bVLine, 1);

    // Head texts in XH order, the tail text, LB 2 nowhere.
    EXPECT_EQ(Texts(g.m_lstHeadItem), (std::vector<CString>{"一", "二"}));
    EXPECT_EQ(Texts(g.m_lstTailItem), (std::vector<CString>{"尾"}));
    const CPaperHeadItem* two = g.m_lstHeadItem.GetAt(1);
    // The stored row reads 0, 1, 1, 2, 4, 5 after its text: row 0 over 1 row, column 1 over 2
    // columns, alignment 4, link 5.
    EXPECT_EQ(two->m_nID, 12);
    EXPECT_EQ(two->m_nRow, 0);
    EXPECT_EQ(two->m_nRowSpan, 1);
    EXPECT_EQ(two->m_nCol, 1);
    EXPECT_EQ(two->m_nColSpan, 2);
    EXPECT_EQ(two->m_nAlign, 4);
    EXPECT_EQ(two->m_nLinkID, 5);

    // Free cells: WZ 0 above, 1 below, 2 nowhere; the font only with ZT.
    ASSERT_EQ(g.m_lstFixedHead.GetCount(), 1);
    ASSERT_EQ(g.m_lstFixedTail.GetCount(), 1);
    const CPaperCell2* up = g.m_lstFixedHead.GetHead();
    EXPECT_EQ(up->m_strSource, "上");
    EXPECT_EQ(up->m_strText, "上");
    // Position is stored as left, width, top, height. The four values differ, so no two fields can
    // be exchanged unnoticed.
    EXPECT_EQ(up->m_nPosLeft, 10);
    EXPECT_EQ(up->m_nPosWidth, 20);
    EXPECT_EQ(up->m_nPosTop, 30);
    EXPECT_EQ(up->m_nPosHeight, 40);
    EXPECT_EQ(up->m_nVLineType, 0);
    EXPECT_EQ(up->m_nHLineType, 1);
    EXPECT_EQ(up->m_nAlign, 7);
    // The borders are stored left, right, top, bottom as 0, 1, 0, 1, which tells each pair apart.
    EXPECT_EQ(up->m_bLeftLine, 0);
    EXPECT_EQ(up->m_bRightLine, 1);
    EXPECT_EQ(up->m_bTopLine, 0);
    EXPECT_EQ(up->m_bBottomLine, 1);
    EXPECT_EQ(up->m_nLineWidth, 12);
    EXPECT_EQ(up->m_nLineSpacing, 30);
    EXPECT_EQ(up->m_bOption, 1);
    // This cell has ZT set, so its font is read; its NULL face name becomes the same default as
    // for a band item.
    EXPECT_STREQ(up->m_font.lfFaceName, "宋体");
    EXPECT_EQ(up->m_font.lfHeight, -12);
    EXPECT_EQ(up->m_font.lfWeight, 700);
    EXPECT_EQ(up->m_font.lfItalic, 1);
    // The cell must point to the grid inside this very sheet, hence the comparison of addresses.
    EXPECT_EQ(up->m_pGrid, &sheet->m_grid);
    const CPaperCell2* down = g.m_lstFixedTail.GetHead();
    // A newly constructed cell supplies the expected font. The row for this cell names another
    // face, height -14 and bold, but its ZT is 0, so none of that may arrive.
    const CPaperCell2 fresh;
    EXPECT_EQ(down->m_bOption, 0);
    EXPECT_STREQ(down->m_font.lfFaceName, fresh.m_font.lfFaceName);
    EXPECT_EQ(down->m_font.lfHeight, fresh.m_font.lfHeight);
    EXPECT_EQ(down->m_font.lfWeight, fresh.m_font.lfWeight);
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(ReaderSheet, TableSheetInBasicMode) {
    const std::string db = MakeDb("sheet_basic", Pk(1, 1, 1, 2001) + kTableRows);
    MessageLog log;
    CPaperConnect reader(true);
    Connect(reader, db);
    CObList list;
    reader.ReadPaperList(list, -1);
    auto* sheet = SheetAt<CPaper>(list, 0);
    ASSERT_TRUE(sheet);
    // Pens only.
    ASSERT_EQ(sheet->m_lstDefines.GetCount(), 2);
    EXPECT_EQ(sheet->m_lstDefines.GetAt(0)->m_strName, "pen");
    EXPECT_EQ(sheet->m_lstDefines.GetAt(1)->m_strName, "letters");
    // Items keep their constructor font apart from the height.
    const CPaperAddedItem fresh;
    const CPaperAddedItem* head = sheet->m_lstHeadItems.GetHead();
    // The stored row asks for another face and italic; comparing with a fresh item shows that
    // neither was taken, while the height of -10 was.
    EXPECT_STREQ(head->m_lfFont.lfFaceName, fresh.m_lfFont.lfFaceName);
    EXPECT_EQ(head->m_lfFont.lfItalic, fresh.m_lfFont.lfItalic);
    EXPECT_EQ(head->m_lfFont.lfHeight, -10);
    EXPECT_EQ(sheet->m_lstTitleItems.GetHead()->m_lfFont.lfWeight, fresh.m_lfFont.lfWeight);
    // Head texts in stored order.
    EXPECT_EQ(Texts(sheet->m_grid.m_lstHeadItem), (std::vector<CString>{"二", "一"}));
    // Free cells in stored order, every border on, the source text only.
    const CPaperGrid& g = sheet->m_grid;
    ASSERT_EQ(g.m_lstFixedTail.GetCount(), 1);
    ASSERT_EQ(g.m_lstFixedHead.GetCount(), 1);
    const CPaperCell2* up = g.m_lstFixedHead.GetHead();
    EXPECT_EQ(up->m_strSource, "上");
    // The full mode fills both texts; here the displayed text stays empty.
    EXPECT_EQ(up->m_strText, "");
    EXPECT_EQ(up->m_nHLineType, 1);
    EXPECT_EQ(up->m_nAlign, 7);
    // Left and top are stored as 0 for this cell, so borders that are all on cannot have come from
    // the row.
    EXPECT_TRUE(up->m_bLeftLine && up->m_bRightLine && up->m_bTopLine && up->m_bBottomLine);
    const CPaperCell2 fresh2;
    // The row holds option 1, line width 12 and spacing 30. The constructor's values here show
    // that these columns are not used in this mode.
    EXPECT_EQ(up->m_bOption, 0);
    EXPECT_EQ(up->m_nLineWidth, fresh2.m_nLineWidth);
    EXPECT_EQ(up->m_nLineSpacing, fresh2.m_nLineSpacing);
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(ReaderSheet, ReadingASheetAgainReplacesItsContents) {
    // The second sheet, of kind 3, gets copies of the three free cells of 2001 under its own ID.
    // It has no rows in the other content tables.
    const std::string db = MakeDb("sheet_twice", Pk(1, 1, 1, 2001) + kTableRows +
                                                     Pk(2, 1, 3, 2002) +
                                                     "INSERT INTO PFT SELECT 2002, ID, MC, HQSW, HWS, VQSW, VWS, VLX, "
                                                     "HLX, DQ, ZBX, YBX, SBX, XBX, XK, HJJ, ZT, NAME, HEIGHT, BOLD, "
                                                     "ITALIC, UNDERLINE, WZ FROM PFT WHERE BID = 2001;");
    for (bool basic : {false, true}) {
        CPaperConnect reader(basic);
        Connect(reader, db);
        CObList list;
        reader.ReadPaperList(list, -1);
        auto* sheet = SheetAt<CPaper>(list, 0);
        ASSERT_TRUE(sheet);
        // The list read has already filled the sheet, so this is the second read. A reader that
        // appended would leave double counts, such as 6 columns in place of 3.
        reader.ReadPaper(sheet);
        EXPECT_EQ(sheet->m_lstDefines.GetCount(), basic ? 2 : 3);
        EXPECT_EQ(sheet->m_lstTitleItems.GetCount(), 1);
        EXPECT_EQ(sheet->m_grid.m_arrCol.GetCount(), 3);
        EXPECT_EQ(sheet->m_grid.m_lstHeadItem.GetCount(), 2);
        EXPECT_EQ(sheet->m_grid.m_lstFixedHead.GetCount(), 1);
        EXPECT_EQ(sheet->m_grid.m_lstFixedTail.GetCount(), 1);
        if (basic) continue;   // no kind 3 in the basic mode
        auto* percent = SheetAt<CPaper3>(list, 1);
        ASSERT_TRUE(percent);
        // The same three rows give a table sheet only 2 cells, one above and one below.
        EXPECT_EQ(percent->m_lstCells.GetCount(), 3);   // every cell, whatever its WZ
        EXPECT_EQ(percent->m_lstCells.GetAt(0)->m_nHLineType, 0);   // not read for this kind
        EXPECT_EQ(percent->m_lstTitleItems.GetCount(), 0);
        reader.ReadPaper(percent);
        EXPECT_EQ(percent->m_lstCells.GetCount(), 3);
    }
}

TEST_F(ReaderSheet, OutsideDocumentReadsOnlyItsPens) {
    const std::string db = MakeDb("sheet_kind5", Pk(1, 1, 5, 2001) + kTableRows);
    CPaperConnect reader;
    Connect(reader, db);
    CObList list;
    reader.ReadPaperList(list, -1);
    auto* sheet = SheetAt<CPaper5>(list, 0);
    ASSERT_TRUE(sheet);
    // The brush is counted too: pen, brush and letters, as for a table sheet in the full mode.
    EXPECT_EQ(sheet->m_lstDefines.GetCount(), 3);
    // The database does hold band items for this ID, so the zero shows that they were not read.
    // Counts cannot be negative, so a zero sum means that each band is empty.
    EXPECT_EQ(sheet->m_lstTitleItems.GetCount() + sheet->m_lstHeadItems.GetCount() +
                  sheet->m_lstFootItems.GetCount(),
              0);
}

TEST_F(ReaderSheet, MissingTableEndsTheSheetsReadAndTheListGoesOn) {
    // The shipped schema without PF.
    std::string schema = SchemaSql();
    const size_t from = schema.find("CREATE TABLE PF (");
    // The 9 is the length of ") STRICT;", so the cut takes the closing text with it. If PF were
    // not found, erase would throw on the bad position, and the test could not pass with the table
    // still there.
    const size_t to = schema.find(") STRICT;", from) + 9;
    schema.erase(from, to - from);
    // The false goes with SQL that brings its own schema, here the shortened one.
    const std::string db = MakeDb("sheet_nopf", schema + Pk(1, 1, 1, 2001) + Pk(2, 1, 1, 2002) +
                                                    "INSERT INTO PD VALUES (2001, 1, 'pen', '3', '255', '0', 0);",
                                  false);
    MessageLog log;
    CPaperConnect reader;
    Connect(reader, db);
    CObList list;
    list.AddTail(new CPaper);
    reader.ReadPaperList(list, -1);
    ASSERT_EQ(list.GetCount(), 2);   // both sheets, the old one gone
    // Two messages show that the failure on the first sheet did not keep the second from being
    // tried.
    ASSERT_EQ(log.Count(), 2u);       // once per sheet
    EXPECT_NE(log.Texts()[0].Find("PF"), -1) << log.Texts()[0];
    auto* sheet = SheetAt<CPaper>(list, 0);
    EXPECT_EQ(sheet->m_nPaperID, 2001);
    // Pens are read before band items, so the pen is already in place when PF fails, and it stays.
    EXPECT_EQ(sheet->m_lstDefines.GetCount(), 1);
    EXPECT_EQ(sheet->m_lstTitleItems.GetCount(), 0);
    EXPECT_EQ(sheet->m_grid.m_arrCol.GetCount(), 0);
    EXPECT_EQ(sheet->m_grid.m_lstHeadItem.GetCount(), 0);
}

TEST_F(ReaderSheet, ColumnMissingInARowEndsTheSheetsReadKeepingWhatWasRead) {
    // PL is made without KD. PT and PFT have few columns and no rows, and PF lacks the font
    // columns, which the basic mode does without.
    const std::string db = MakeDb(
        "sheet_nokd", std::string("CREATE TABLE PL (BID INTEGER, ID INTEGER, DQ INTEGER, XS INTEGER);") +
                          "CREATE TABLE PD (BID INTEGER, XH INTEGER, MC TEXT, SX1 TEXT, SX2 TEXT, SX3 TEXT, LX INTEGER);"
                          "CREATE TABLE PF (BID INTEGER, MC TEXT, QS INTEGER, WS INTEGER, HH INTEGER, DQ INTEGER,"
                          "  ZG INTEGER, LB INTEGER);"
                          "CREATE TABLE PK (XH INTEGER, BBLB INTEGER, LB INTEGER, MC TEXT, ID INTEGER, ZBJ INTEGER,"
                          "  YBJ INTEGER, SBJ INTEGER, XBJ INTEGER, FX INTEGER, CS INTEGER, SPJJ INTEGER,"
                          "  SZJJ INTEGER, LS INTEGER, GDHS INTEGER, GDWS INTEGER, BXK INTEGER, TXK INTEGER,"
                          "  WXK INTEGER, NXK INTEGER, BTZG INTEGER, BWZG INTEGER, NRZG INTEGER, KB INTEGER,"
                          "  BH INTEGER, HX INTEGER, ZX INTEGER, HFX INTEGER, FLX INTEGER, ZDTZL INTEGER,"
                          "  FLS INTEGER, ZXLK INTEGER);"
                          "CREATE TABLE PT (BID INTEGER, LB INTEGER);"
                          "CREATE TABLE PFT (BID INTEGER, WZ INTEGER);"
                          "INSERT INTO PK (XH, LB, MC, ID) VALUES (1, 1, 'a', 2001), (2, 1, 'b', 2002);"
                          "INSERT INTO PF VALUES (2001, '标题', 0, 100, 1, 4, -18, 0);"
                          "INSERT INTO PL VALUES (2001, 1, 4, 1);",
        false);
    MessageLog log;
    CPaperConnect reader(true);
    Connect(reader, db);
    CObList list;
    reader.ReadPaperList(list, -1);
    ASSERT_EQ(list.GetCount(), 2);
    // A missing column is noticed when a row is read, unlike a missing table: 2002 has no PL row
    // and passes without a message.
    ASSERT_EQ(log.Count(), 1u);   // only 2001 has a column row
    EXPECT_NE(log.Texts()[0].Find("KD"), -1) << log.Texts()[0];
    auto* sheet = SheetAt<CPaper>(list, 0);
    // Band items come before columns, so the title read earlier is kept.
    EXPECT_EQ(sheet->m_lstTitleItems.GetCount(), 1);
    // The row that failed leaves no half-filled column behind.
    EXPECT_EQ(sheet->m_grid.m_arrCol.GetCount(), 0);
}
