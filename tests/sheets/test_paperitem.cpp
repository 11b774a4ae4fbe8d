// Added items and drawing definitions.
#include "sheets_support.h"

#include <memory>

#include "sheets/paperitem.h"
#include "sheets/papervar.h"

namespace {

class AddedItems : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so whatever EnsureApp sets up is shared by all
    // its tests.
    static void SetUpTestSuite() { EnsureApp(); }
};

}  // namespace

TEST_F(AddedItems, AlignmentCodesGiveSingleLineFormats) {
    // Codes run down the columns: code / 3 picks left, centre or right (0, 1, 2) and code % 3
    // picks top, middle or bottom (0, 4, 8), added to DT_SINGLELINE (0x20). Code 5 gives 0x20 + 1
    // + 8 = 0x29. Code 9 breaks the pattern and shares 0x26 with code 7.
    const UINT expected[10] = {0x20, 0x24, 0x28, 0x21, 0x25, 0x29, 0x22, 0x26, 0x2A, 0x26};
    for (int code = 0; code < 10; ++code) EXPECT_EQ(CPaperAddedItem::AlignFormat(code), expected[code]) << code;
}

TEST_F(AddedItems, DrawItemDrawsAndRecordsItsText) {
    CFixedDC dc(400, 100);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(4000, 1000);
    // Ten logical units make one pixel, and the negative extent turns y upward: logical 0 lies at
    // pixel row 100 and logical 1000 at row 0.
    dc.SetViewportOrg(0, 100);
    dc.SetViewportExt(400, -100);
    CPaperAddedItem item;
    item.m_strText = "第1页";
    item.m_rcItem = RECT{0, 1000, 4000, 0};
    OutputCapture out;
    // In the expected row the literal is split before the digit 1, because a hex escape would
    // otherwise take that digit as part of itself.
    item.DrawItem(&dc);
    // 16 points: 320 twips high; two wide characters and a digit: 800 wide;
    // code 5 is centre and bottom: x = 2000 - 400, y = 0 + 320.
    EXPECT_EQ(out.Rows(),
              "<V_BEGIN:>TEXT:|--|\xB5\xDA" "1\xD2\xB3|--|1600,320|--|0,0,0|--|\xBA\xDA\xCC\xE5,-320,0,0,0,0<:V_END>");
    // The rows show only what was recorded. Counting pixels that are not white shows that the text
    // also reached the bitmap.
    int dark = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x) dark += dc.GetPixel(x, y) != RGB(255, 255, 255);
    EXPECT_GT(dark, 50);

    // Code 9 places the text exactly where code 7 does.
    item.m_nAlign = 9;
    OutputCapture nine;
    item.DrawItem(&dc);
    std::string rows9 = nine.Rows();
    item.m_nAlign = 7;
    OutputCapture seven;
    item.DrawItem(&dc);
    EXPECT_EQ(rows9, seven.Rows());
}

TEST_F(AddedItems, ArchiveAndCopy) {
    CPaperAddedItem item;
    item.m_strSource = "[XMMC]";
    item.m_strText = "某某公路";
    item.m_nRow = 2;
    item.m_nLeftPercent = 10;
    item.m_nWidthPercent = 80;
    item.m_nAlign = 3;
    item.m_lfFont.lfItalic = 1;
    item.m_rcItem = RECT{1, 2, 3, 4};
    std::vector<uint8_t> bytes = Store(item);
    // The terms are the source (length byte and 6 bytes), four ints, the 60 byte LOGFONT, the text
    // (length byte and 4 characters of 2 bytes) and the rectangle.
    EXPECT_EQ(bytes.size(), 1u + 6 + 16 + 60 + 1 + 8 + 16);

    CPaperAddedItem back;
    Load(back, bytes);
    CPaperAddedItem copy;
    copy = back;
    for (const CPaperAddedItem* it : {&back, &copy}) {
        EXPECT_EQ(it->m_strSource, "[XMMC]");
        EXPECT_EQ(it->m_strText, "某某公路");
        EXPECT_EQ(it->m_nRow, 2);
        EXPECT_EQ(it->m_nWidthPercent, 80);
        EXPECT_EQ(it->m_lfFont.lfItalic, 1);
        // The test sets no character set, so 134 is the item's own default and has to survive both
        // Load and the assignment.
        EXPECT_EQ(it->m_lfFont.lfCharSet, 134);
        EXPECT_EQ(it->m_rcItem.bottom, 4);
    }

    // Before version 109 the rectangle is not stored.
    std::vector<uint8_t> old(bytes.begin(), bytes.end() - 16);
    CPaperAddedItem older;
    // The nines are a marker: if they are still there after Load, reading version 108 left the
    // rectangle alone.
    older.m_rcItem = RECT{9, 9, 9, 9};
    Load(older, old, 108);
    EXPECT_EQ(older.m_rcItem.left, 9);
    EXPECT_EQ(older.m_strText, "某某公路");
}

TEST_F(AddedItems, PenAndBrushDefinitions) {
    CPaperDefineLine pen;
    pen.m_strName = "设计线";
    pen.m_logPen = LOGPEN{PS_DOT, POINT{25, 0}, RGB(0, 128, 255)};
    CPaperDefineLine penBack;
    // Starts with a wrong kind, so the 0 expected below can only come from reading.
    penBack.m_nDefineType = 7;
    Load(penBack, Store(pen));
    EXPECT_EQ(penBack.m_nDefineType, 0);
    EXPECT_EQ(penBack.m_strName, "设计线");
    EXPECT_EQ(penBack.m_logPen.lopnStyle, UINT(PS_DOT));
    EXPECT_EQ(penBack.m_logPen.lopnWidth.x, 25);
    EXPECT_EQ(penBack.m_logPen.lopnColor, RGB(0, 128, 255));

    // Version 113 holds the name, colour, style and width only.
    CArchive old;
    // The width is a POINT, so it takes two ints, 30 and 0. There is no kind in this layout, yet
    // the pen must still come back as kind 0.
    old << CString("地面线") << uint32_t(RGB(1, 2, 3)) << uint32_t(PS_DASH) << int32_t(30) << int32_t(0);
    CPaperDefineLine penOld;
    Load(penOld, old.Buffer(), 113);
    EXPECT_EQ(penOld.m_nDefineType, 0);
    EXPECT_EQ(penOld.m_strName, "地面线");
    EXPECT_EQ(penOld.m_logPen.lopnColor, RGB(1, 2, 3));
    EXPECT_EQ(penOld.m_logPen.lopnWidth.x, 30);

    CPaperDefineBrush brush;
    brush.m_strName = "填方";
    brush.m_logBrush = LOGBRUSH{BS_HATCHED, RGB(200, 0, 0), HS_BDIAGONAL};
    CPaperDefineBrush brushBack;
    Load(brushBack, Store(brush));
    EXPECT_EQ(brushBack.m_nDefineType, 1);
    EXPECT_EQ(brushBack.m_logBrush.lbStyle, UINT(BS_HATCHED));
    EXPECT_EQ(brushBack.m_logBrush.lbColor, RGB(200, 0, 0));
    EXPECT_EQ(brushBack.m_logBrush.lbHatch, DWORD(HS_BDIAGONAL));
    // The caller owns the clone. The checked downcast in the next line is what makes the
    // static_cast after it valid.
    std::unique_ptr<CPaperDefineBase> clone(brush.Clone());
    ASSERT_NE(DynamicDowncast<CPaperDefineBrush>(clone.get()), nullptr);
    EXPECT_EQ(static_cast<CPaperDefineBrush*>(clone.get())->m_logBrush.lbColor, RGB(200, 0, 0));
}

TEST_F(AddedItems, VariableArchiveGate) {
    CPaperVar var("[JLQ]", "第2期", "计量期");
    var.m_nTag = 5;
    var.m_bTag1 = 1;
    var.m_bTag2 = 0;
    var.m_bTag3 = 0;
    std::vector<uint8_t> bytes = Store(var);
    CPaperVar back;
    Load(back, bytes);
    EXPECT_EQ(back.m_strValue, "第2期");
    EXPECT_EQ(back.m_nTag, 5);
    EXPECT_EQ(back.m_bTag2, 0);
    CPaperVar old;
    // Cutting two bytes removes m_bTag2 and m_bTag3, one byte each. Both were stored as 0, so the
    // 1 expected for them is the value a new CPaperVar starts with.
    Load(old, std::vector<uint8_t>(bytes.begin(), bytes.end() - 2), 103);
    EXPECT_EQ(old.m_bTag1, 1);
    EXPECT_EQ(old.m_bTag2, 1);
    EXPECT_EQ(old.m_bTag3, 1);
}
