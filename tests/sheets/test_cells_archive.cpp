// Table-cell archives: a layout worked byte by byte, round trips with a
// drawing, the older layouts behind their version gates, and bad input.
#include "cells_support.h"

#include "sheets/papercell.h"

namespace {

// Fixture for the cell archive tests. Each test turns a cell into bytes, or takes bytes built by
// hand, and reads them back into a fresh cell to compare fields.
class CellArchive : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApp(); }
    // The saving format is static, so it outlives a test. Resetting it here keeps a test that
    // stops halfway from changing the bytes the next one writes.
    void TearDown() override { CPaperHeadInfo::m_nSavingFormat = 0; }
};

// Sets only part of the cell. Alignment 4, option 1, the font, the row span of 1 and the covering
// cell of -1, -1 come from the constructor, so a changed default breaks the match with kSmallCell
// just as a changed layout does.
void FillSmallCell(CPaperCell& cell) {
    cell.m_strText = "AB";
    cell.m_rcCell = RECT{1, 2, 3, 4};
    cell.m_nWidth = 600;
    cell.m_nHeight = 300;
    cell.m_nLineGap = 10;
    cell.m_nLineHeight = 210;
    cell.m_nLineWidth = 10;
    cell.m_nCharWidth = 100;
    cell.m_nWideCharWidth = 200;
    cell.m_strSource = "[X]";
    cell.m_arrLine.Add("AB");
    cell.m_nRow = 2;
    cell.m_nCol = 3;
    cell.m_nColSpan = 2;
}

// A cell's bytes written out by hand: little-endian integers, short strings
// as a length byte and code page 936 bytes, the line array as a WORD count.
const std::vector<uint8_t> kSmallCell = {
    0x02, 'A', 'B',                                   // displayed text
    1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0,   // rectangle
    0x58, 0x02, 0, 0,                                 // width 600
    0x2C, 0x01, 0, 0,                                 // height 300
    4, 0, 0, 0,                                       // alignment
    1, 0, 0, 0,                                       // option
    0xF6, 0xFF, 0xFF, 0xFF,                           // font height -10
    0x04, 0xCB, 0xCE, 0xCC, 0xE5,                     // "宋体"
    0xBC, 0x02, 0, 0,                                 // weight 700
    0,                                                // own-font switch
    0,                                                // underline
    10, 0, 0, 0, 0xD2, 0, 0, 0, 10, 0, 0, 0,          // gap, line height, line width
    100, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0,           // char widths, extra
    0x03, '[', 'X', ']',                              // source text
    0, 0, 0, 0,                                       // line spacing
    0,                                                // no drawing
    0x01, 0x00, 0x02, 'A', 'B',                       // one display line
    2, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0,   // row, column, spans
    0,                                                // not covered
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,   // covering cell: none
};

// An independent writer of a cell in the layout of an older version, with a
// plain drawing 321 x 123 twips.
std::vector<uint8_t> OldCell(int version) {
    // Fields go out in stream order with bare archive operators, never through the cell's own
    // Serialize, so a mistake there cannot cancel itself out. Each gate below adds or moves fields
    // at the version that introduced them.
    CArchive ar;
    ar << CString("旧");
    ar.WriteRECT(RECT{5, 6, 7, 8});
    ar << int32_t(900) << int32_t(400) << int32_t(7) << int32_t(1) << int32_t(-12) << CString("黑体")
       << int32_t(400) << BYTE(1);
    if (version >= 119) ar << BYTE(1);
    // Six different values, 1 to 6, so that a field skipped or read twice shows up: the last is
    // the extra character spacing, which must come back as 6.
    for (int i = 0; i < 6; ++i) ar << int32_t(i + 1);
    if (version >= 112) ar << CString("[JLQ]");
    if (version >= 122) ar << int32_t(25);
    // The drawing's body, without its presence byte or kind. It is a lambda because its place in
    // the cell depends on the version: before the display lines from 107 on, at the very end
    // before that.
    auto drawing = [&ar, version] {
        // The opening fields differ in size as well as type: 9 bytes from 106 on, 16 before.
        // Taking the wrong branch would shift the width and height that follow.
        if (version >= 106) ar << int32_t(0) << BYTE(0) << int32_t(0);
        else ar << 1.0 << 2.0;
        ar << int32_t(321) << int32_t(123);
        if (version >= 116) {
            for (int i = 0; i < 3; ++i) ar.WriteRECT(RECT{});
            ar << int32_t(0);
        }
        if (version >= 117) {
            ar << 0.0 << 0.0 << 0.0 << 0.0;
            ar.WriteRECT(RECT{});
        }
        // Before 106 the lists stand directly in the drawing. One string and one line object make
        // the reader go through real entries and not just zero counts.
        if (version < 106) {
            ar.WriteCount(1);
            ar << CString("old row");
            ar.WriteCount(0);
            CObList shapes;
            shapes.AddTail(new CPaperLine);
            shapes.Serialize(ar);
            ar.WriteCount(0);
        } else {
            for (int p = 0; p < 2; ++p) ar << int32_t(0) << 0.0 << 0.0 << int32_t(0) << int32_t(0);
        }
    };
    // From 107 on a presence byte and a kind precede the drawing, and the display lines follow it.
    // A drawing read to the wrong length therefore also spoils the row, column and span values.
    if (version >= 107) {
        ar << BYTE(1) << int32_t(0);
        drawing();
    }
    ar.WriteCount(1);
    ar << CString("旧");
    ar << int32_t(1) << int32_t(2) << int32_t(3) << int32_t(4) << BYTE(1) << int32_t(0) << int32_t(1);
    // In the earlier order the drawing comes last. Version 106 already stores a kind; 105 has only
    // the presence byte, and the reader has to settle on kind 0 by itself.
    if (version < 107) {
        ar << BYTE(1);
        if (version >= 106) ar << int32_t(0);
        drawing();
    }
    return ar.Buffer();
}

}  // namespace

// Checks writing and reading separately against the same fixed bytes. A round trip alone would
// still pass if both sides swapped the same two fields.
TEST_F(CellArchive, WritesTheLayoutWorkedByHand) {
    CPaperCell cell;
    FillSmallCell(cell);
    EXPECT_EQ(Store(cell), kSmallCell);

    CPaperCell back;
    Load(back, kSmallCell);
    EXPECT_EQ(back.m_strText, "AB");
    EXPECT_EQ(CRect(back.m_rcCell), CRect(1, 2, 3, 4));
    EXPECT_EQ(back.m_nWidth, 600);
    EXPECT_EQ(back.m_nLineHeight, 210);
    EXPECT_EQ(back.m_nWideCharWidth, 200);
    EXPECT_STREQ(back.m_font.lfFaceName, "宋体");
    EXPECT_EQ(back.m_font.lfWeight, 700);
    EXPECT_EQ(back.m_strSource, "[X]");
    ASSERT_EQ(back.m_arrLine.GetSize(), 1);
    EXPECT_EQ(back.m_arrLine[0], "AB");
    EXPECT_EQ(back.m_nCol, 3);
    EXPECT_EQ(back.m_nColSpan, 2);
    EXPECT_EQ(back.m_nSpanRow, -1);
    EXPECT_EQ(back.m_pCellDraw, nullptr);
}

TEST_F(CellArchive, RoundTripKeepsEveryStoredField) {
    CPaperCell cell;
    FillSmallCell(cell);
    // The values from here on differ from the constructor's, for instance option 0 against 1 and
    // font height -14 against -10, so a field left out of the archive cannot pass by keeping its
    // default.
    cell.m_bOption = 1;
    cell.m_font.lfUnderline = 1;
    cell.m_font.lfHeight = -14;
    SetFaceName(cell.m_font, "黑体");
    cell.m_nOption = 0;
    cell.m_nLineSpacing = 30;
    cell.m_nCharExtra = 3;
    cell.m_bCovered = 1;
    cell.m_nSpanRow = 1;
    cell.m_nSpanCol = 2;
    auto* draw = new CPaperCellDrawShape;
    draw->m_nAlign = 5;
    draw->m_nWidth = 2267;
    draw->m_arrBottomText.Add("K1+020");
    auto* line = new CPaperLine;
    line->m_ptStart.m_dX = -10.0;
    line->m_ptEnd.m_dY = 5.0;
    line->m_nEndMark = 2;
    draw->m_lstShapes.AddTail(line);
    draw->m_lstExtraShapes.AddTail(new CPaperText);
    cell.SetCellDraw(draw);

    CPaperCell back;
    Load(back, Store(cell));
    EXPECT_EQ(back.m_bOption, 1);
    EXPECT_EQ(back.m_font.lfUnderline, 1);
    EXPECT_EQ(back.m_font.lfHeight, -14);
    EXPECT_STREQ(back.m_font.lfFaceName, "黑体");
    EXPECT_EQ(back.m_nOption, 0);
    EXPECT_EQ(back.m_nLineSpacing, 30);
    EXPECT_EQ(back.m_nCharExtra, 3);
    EXPECT_EQ(back.m_bCovered, 1);
    EXPECT_EQ(back.m_nSpanCol, 2);
    auto* d = dynamic_cast<CPaperCellDrawShape*>(back.m_pCellDraw);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->m_nAlign, 5);
    EXPECT_EQ(d->m_nWidth, 2267);
    EXPECT_EQ(d->m_arrBottomText[0], "K1+020");
    ASSERT_EQ(d->m_lstShapes.GetCount(), 1);
    // The lists hold shapes of different classes, so the casts here and below check that the
    // archive restores each object's own class and not just the count.
    auto* l = dynamic_cast<CPaperLine*>(d->m_lstShapes.GetAt(0));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->m_ptStart.m_dX, -10.0);
    EXPECT_EQ(l->m_nEndMark, 2);
    ASSERT_EQ(d->m_lstExtraShapes.GetCount(), 1);
    EXPECT_NE(dynamic_cast<CPaperText*>(d->m_lstExtraShapes.GetAt(0)), nullptr);
}

TEST_F(CellArchive, ReadsOlderLayoutsByTheirVersionGates) {
    // The versions sit on both sides of the gates at 106, 107, 112, 119 and 122, for example 111
    // without a source text and 112 with one.
    for (int version : {105, 106, 107, 111, 112, 118, 119, 121, 122, 123}) {
        CPaperCell cell;
        // Versions below 112 store no source text, and loading must then leave the field as it was
        // rather than clear it.
        cell.m_strSource = "kept";
        cell.SetCellDraw(new CPaperCellDrawShape);   // replaced by the stored one
        Load(cell, OldCell(version), version);
        EXPECT_EQ(cell.m_strText, "旧") << version;
        EXPECT_EQ(cell.m_nAlign, 7) << version;
        EXPECT_EQ(cell.m_font.lfHeight, -12) << version;
        EXPECT_STREQ(cell.m_font.lfFaceName, "黑体") << version;
        EXPECT_EQ(cell.m_bOption, 1) << version;
        EXPECT_EQ(cell.m_font.lfUnderline, version >= 119 ? 1 : 0) << version;
        EXPECT_EQ(cell.m_nCharExtra, 6) << version;
        EXPECT_EQ(cell.m_strSource, version >= 112 ? "[JLQ]" : "kept") << version;
        EXPECT_EQ(cell.m_nLineSpacing, version >= 122 ? 25 : 0) << version;
        // The covering column is the last number after the display lines, so a correct 1 here
        // shows that the reader was still in step at that point.
        EXPECT_EQ(cell.m_nSpanCol, 1) << version;
        ASSERT_NE(cell.m_pCellDraw, nullptr) << version;
        EXPECT_EQ(cell.m_pCellDraw->m_nDrawType, 0) << version;
        EXPECT_EQ(cell.m_pCellDraw->m_nWidth, 321) << version;
        EXPECT_EQ(cell.m_pCellDraw->m_nHeight, 123) << version;
    }
}

TEST_F(CellArchive, SavingFormatOneLeavesOutTextLinesAndDrawing) {
    CPaperCell cell;
    FillSmallCell(cell);
    cell.SetCellDraw(new CPaperCellDrawShape);
    CPaperHeadInfo::m_nSavingFormat = 1;
    std::vector<uint8_t> bytes = Store(cell);
    // Back to the full format before loading, so that the setting affects only the bytes written
    // by Store.
    CPaperHeadInfo::m_nSavingFormat = 0;
    CPaperCell back;
    Load(back, bytes);
    EXPECT_EQ(back.m_strText, "");
    EXPECT_TRUE(back.m_arrLine.IsEmpty());
    EXPECT_EQ(back.m_pCellDraw, nullptr);
    EXPECT_EQ(back.m_strSource, "[X]");
    // The empty text keeps its length byte and loses 2 bytes; the line array keeps its WORD count
    // and loses the 3 bytes of its one line. That leaves 108 of 113 bytes, the drawing being
    // reduced to a zero presence byte.
    EXPECT_EQ(bytes.size(), kSmallCell.size() - 2 - 3);   // no text, no line
}

TEST_F(CellArchive, RefusesUnknownDrawingKindsAndShortData) {
    std::vector<uint8_t> bytes = kSmallCell;
    // The presence byte, then a kind no factory makes.
    const size_t present = bytes.size() - (5 + 16 + 1 + 8) - 1;
    // The offset is counted back from the end: 5 bytes of lines, 16 of position and spans, 1
    // covered flag and 8 for the covering cell, then the presence byte itself, 113 - 31 = 82. The
    // assertion stops the test if the table changes and another value lands there.
    ASSERT_EQ(bytes[present], 0);
    bytes[present] = 1;
    const uint8_t kind[] = {7, 0, 0, 0};
    bytes.insert(bytes.begin() + present + 1, kind, kind + 4);
    CPaperCell cell;
    // Lives to the end of the test, so the truncated reads below also run as version 123.
    ReadVersion v(123);
    {
        CArchive ar(bytes);
        EXPECT_THROW(cell.Serialize(ar), CArchiveException);
    }
    // The cuts fall after the text's length byte, one byte into the width (3 of text and 16 of
    // rectangle come first), and one byte short of the end, so even the last field must notice
    // missing data.
    for (size_t cut : {size_t(1), size_t(20), kSmallCell.size() - 1}) {
        std::vector<uint8_t> shortBytes(kSmallCell.begin(), kSmallCell.begin() + cut);
        CArchive ar(shortBytes);
        CPaperCell c;
        EXPECT_THROW(c.Serialize(ar), CArchiveException) << cut;
    }
}
