// Free cells: measuring for their rectangle, fitting lines, edges, own
// fonts, owner-drawn drawings, sub-cells, copies and the archive.
#include "cells_support.h"

#include <memory>

#include "sheets/papercell2.h"

namespace {

// Runs free cells through their two steps: InitPaperCell breaks the text and measures the height,
// then DrawCell places the lines in m_rcCell and draws the edges. Texts are read back from the
// recording context and edges from an OutputCapture. The fixed font and the margins, 30 at the
// sides and 80 above and below, make each expected number workable by hand.
class FreeCells : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApp(); }
    CRecordingDC dc{10, 10};
    // Declared after dc, which it is built on, so it is also destroyed before it.
    FixedFont font{dc, 200};   // "A" 100 x 200, lines 210
    CCellMarginScope margins{30, 80};
};

// Sets the size InitPaperCell starts from. The height is taken as a magnitude because top lies
// above bottom; InitPaperCell then replaces m_nHeight with the measured one, while m_rcCell keeps
// the given rectangle.
void Place(CPaperCell2& cell, CRect rect, int lineWidth = 10) {
    cell.m_rcCell = rect;
    cell.m_nWidth = rect.Width();
    cell.m_nHeight = std::abs(rect.Height());
    cell.m_nLineWidth = lineWidth;
}

std::vector<std::string> Lines(const CPaperCellBase& cell) {
    return std::vector<std::string>(cell.m_arrLine.begin(), cell.m_arrLine.end());
}

}  // namespace

TEST_F(FreeCells, AnEmptyCellKeepsItsInsetHeightAndDrawsItsEdges) {
    CPaperCell2 cell;
    Place(cell, CRect(1000, 5000, 3000, 4000));
    cell.SetCellLine(true, true, true, true);
    cell.InitPaperCell(&dc);
    // Line width plus vertical margin, once above and once below: 180 in place of the 1000 set by
    // Place.
    EXPECT_EQ(cell.m_nHeight, 2 * (10 + 80));
    EXPECT_TRUE(cell.m_arrLine.IsEmpty());
    OutputCapture out;
    cell.DrawCell(&dc);
    const std::vector<std::string> rows = SplitRows(out.Rows());
    const std::vector<std::string> expected = {
        "<V_BEGIN:>LINE:|--|1000,5000,1000,4000|--|0,0,1|--|10|--|0<:V_END>",   // left
        "<V_BEGIN:>LINE:|--|1000,4000,3000,4000|--|0,0,1|--|10|--|0<:V_END>",   // bottom
        "<V_BEGIN:>LINE:|--|3000,5000,3000,4000|--|0,0,1|--|10|--|0<:V_END>",   // right
        "<V_BEGIN:>LINE:|--|1000,5000,3000,5000|--|0,0,1|--|10|--|0<:V_END>",   // top
    };
    EXPECT_EQ(rows, expected);

    // Only a switch that equals 1 draws its edge.
    cell.m_bTopLine = 2;
    cell.m_bLeftLine = 0;
    OutputCapture two;
    cell.DrawCell(&dc);
    // The top switch is 2 and the left one 0, so just the bottom and right edges remain.
    EXPECT_EQ(SplitRows(two.Rows()).size(), 2u);
}

TEST_F(FreeCells, ACellTooNarrowForOneCharacterDrawsNothing) {
    CPaperCell2 cell;
    Place(cell, CRect(0, 1000, 159, 0));   // 159 - 60 - 20 = 79 < 100
    cell.SetText("ABC");
    cell.SetCellLine(true, true, true, true);
    cell.InitPaperCell(&dc);
    // The height becomes 0 and DrawCell then skips the edges too, although all four are switched
    // on.
    EXPECT_EQ(cell.m_nHeight, 0);
    OutputCapture out;
    cell.DrawCell(&dc);
    EXPECT_EQ(out.Rows(), "");
    EXPECT_TRUE(dc.m_texts.empty());
}

// Height 1000, line height 300 (a 286-twip font: 286 + 14), w 10, V 80:
// two lines fit (780 < 1000), the third does not (1080).
TEST_F(FreeCells, CountsTheLinesThatFitAndDrawsThemAll) {
    FixedFont tall(dc, 286);
    CPaperCell2 cell;
    Place(cell, CRect(0, 1000, 3000, 0));
    cell.SetText("一|二|三|四|五");
    cell.InitPaperCell(&dc);
    // Lines are spaced by a twentieth of the font height: 286 / 20 = 14, as 200 gives 210
    // elsewhere.
    EXPECT_EQ(cell.m_nLineHeight, 300);
    EXPECT_EQ(cell.m_nFitLines, 2);
    EXPECT_EQ(cell.m_nHeight, 5 * 300 + 180);
    cell.DrawCell(&dc);
    ASSERT_EQ(dc.m_texts.size(), 5u);
    EXPECT_EQ(dc.m_texts[4].text, "五");
    // The whole text needs 1680 of a height of 1000, so it is not centred; the fifth line starts
    // at -290, below the cell's bottom at 0. m_nFitLines counts lines and does not limit the
    // drawing.
    EXPECT_EQ(dc.m_texts[4].box.top, 1000 - 90 - 4 * 300);   // taller than its cell: from the top
}

// The running width starts at twice the line width, and a character that brings it to the limit or
// past it opens a new line. With side edges the limit falls from 540 to 520, and "E", which
// reaches exactly 520, moves down. A line feed and a bar both break the text, and two bars leave
// an empty line between them.
TEST_F(FreeCells, BreaksFromTwiceTheLineWidthAndNarrowsForSideEdges) {
    struct Case {
        const char* text;
        bool sides;
        std::vector<std::string> lines;
    } cases[] = {
        // 600 - 60 = 540: x runs 120, 220, ... from 20; "F" brings it to 620.
        {"ABCDEFGH", false, {"ABCDE", "FGH"}},
        // both side edges: 520, so the fifth character starts a line
        {"ABCDEFGH", true, {"ABCD", "EFGH"}},
        {"AB\nC||D", false, {"AB", "C", "", "D"}},
        {"工程量计", false, {"工程", "量计"}},
    };
    for (const Case& c : cases) {
        CPaperCell2 cell;
        Place(cell, CRect(0, 2000, 600, 0));
        cell.SetText(c.text);
        cell.m_bLeftLine = cell.m_bRightLine = c.sides;
        cell.InitPaperCell(&dc);
        EXPECT_EQ(Lines(cell), c.lines) << c.text << " " << c.sides;
    }
}

TEST_F(FreeCells, AlignsItsTextBlockInTheRectangle) {
    // One line of 210 plus insets of 180 makes 390, so 610 of the 1000 is spare: none of it goes
    // above the text for code 0, half of it, 305, for codes 4 and 9, and all of it for code 8. The
    // box keeps 30 + 10 free at each side, hence 1040 to 2960.
    struct Case {
        int align;
        int top;
        UINT format;
    } cases[] = {
        {0, 5000 - 90, DT_SINGLELINE | DT_LEFT | DT_TOP},
        {4, 5000 - 90 - (1000 - 390) / 2, DT_SINGLELINE | DT_CENTER | DT_VCENTER},
        {9, 5000 - 90 - (1000 - 390) / 2, DT_SINGLELINE | DT_CENTER | DT_VCENTER},
        {8, 5000 - 90 - (1000 - 390), DT_SINGLELINE | DT_RIGHT | DT_BOTTOM},
    };
    for (const Case& c : cases) {
        CPaperCell2 cell;
        Place(cell, CRect(1000, 5000, 3000, 4000));
        cell.SetText("[//]");   // free cells show it as text
        cell.m_nAlign = c.align;
        cell.InitPaperCell(&dc);
        ASSERT_EQ(cell.m_nHeight, 210 + 180);
        // The context is shared by all the cases and would still hold the previous one's text.
        dc.m_texts.clear();
        cell.DrawCell(&dc);
        ASSERT_EQ(dc.m_texts.size(), 1u) << c.align;
        EXPECT_EQ(dc.m_texts[0].text, "[//]");
        EXPECT_EQ(CRect(dc.m_texts[0].box), CRect(1040, c.top, 2960, c.top - 210)) << c.align;
        EXPECT_EQ(dc.m_texts[0].format, c.format) << c.align;
    }
}

TEST_F(FreeCells, OwnFontIsUsedOnlyWhenSwitchedOn) {
    CPaperCell2 cell;
    Place(cell, CRect(0, 2000, 3000, 0));
    cell.SetText("A");
    LOGFONT lf;
    lf.lfHeight = 12;   // points: 240 twips
    cell.SetFont(lf);
    cell.InitPaperCell(&dc);
    // SetFont alone changes nothing here; m_bOption has to be 1 as well.
    EXPECT_EQ(cell.m_nLineHeight, 210);   // the context's font
    cell.m_bOption = 1;
    cell.InitPaperCell(&dc);
    EXPECT_EQ(cell.m_nCharWidth, 120);
    // 240 twips plus a twentieth, 12. With m_nLineSpacing at 50 below, half the height is added
    // instead: 240 + 120 = 360, so the spacing is a percentage of the font height.
    EXPECT_EQ(cell.m_nLineHeight, 252);
    cell.m_nLineSpacing = 50;
    cell.InitPaperCell(&dc);
    EXPECT_EQ(cell.m_nLineHeight, 360);
    EXPECT_EQ(std::abs(dc.GetCurrentFont()->m_log.lfHeight), 200);   // put back
}

TEST_F(FreeCells, OwnerDrawnDrawingsTakeTheRectangleOnly) {
    CPaperCell2 cell;
    Place(cell, CRect(1000, 5000, 3000, 4000), 30);
    auto* draw = new CPaperCellDrawShape;
    draw->m_lstShapes.AddTail(new CPaperLine);
    draw->SetOwnerDraw(true);
    cell.SetCellDraw(draw);
    cell.InitPaperCell(&dc);
    // For an owner-drawn drawing the height set by Place is kept, unlike for text, where the
    // measured height replaces it.
    EXPECT_EQ(cell.m_nHeight, 1000);
    OutputCapture out;
    cell.DrawCell(&dc);
    EXPECT_EQ(out.Rows(), "");
    // The rectangle moves in by half the line width of 30 on each side. DrawCell writes these
    // corners into the drawing and emits no rows itself.
    EXPECT_EQ(draw->m_ptFrom.Sheet(), CPoint(1015, 4985));
    EXPECT_EQ(draw->m_ptTo.Sheet(), CPoint(2985, 4015));

    // Drawn with the cell: its natural height plus the insets.
    draw->SetOwnerDraw(false);
    draw->m_arrTopText.Add("顶");
    cell.m_nAlign = 7;
    cell.InitPaperCell(&dc);
    EXPECT_EQ(draw->m_nAlign, 7);
    // One top text line of 210, plus line width and vertical margin twice. InitPaperCell also
    // hands the cell's alignment on to the drawing.
    EXPECT_EQ(cell.m_nHeight, 210 + 2 * (30 + 80));
}

TEST_F(FreeCells, SubCellsSettersAndLookup) {
    CPaperCell2 cell;
    // The numbers are left, width, top and height in that order, each stored times 100, then the
    // alignment. The switches run top, bottom, left, right. The returned pointer is the very
    // object in the list, not a copy.
    auto* sub = static_cast<CPaperCell2*>(cell.AddSubCell("续", 10, 30, 5, 20, 3, true, false, true, false, 1));
    ASSERT_EQ(cell.m_lstSubCell.GetCount(), 1);
    EXPECT_EQ(cell.m_lstSubCell.GetAt(0), sub);
    EXPECT_EQ(sub->m_nPosLeft, 1000);
    EXPECT_EQ(sub->m_nPosWidth, 3000);
    EXPECT_EQ(sub->m_nPosTop, 500);
    EXPECT_EQ(sub->m_nPosHeight, 2000);
    EXPECT_EQ(sub->m_strSource, "续");
    EXPECT_EQ(sub->m_strText, "续");
    EXPECT_EQ(sub->m_nAlign, 3);
    EXPECT_EQ(sub->m_bTopLine, 1);
    EXPECT_EQ(sub->m_bBottomLine, 0);
    EXPECT_EQ(sub->m_bLeftLine, 1);
    EXPECT_EQ(sub->m_nContinue, 1);
    // Returns the previous method: 1 is the value a new cell starts with, and the next call gets
    // back the 0 set here.
    EXPECT_EQ(cell.SetShowMethod(0), 1);
    EXPECT_EQ(cell.SetShowMethod(1), 0);
    cell.SetMove(false, true, false, true);
    EXPECT_EQ(cell.m_bMoveBottom, 1);
    EXPECT_EQ(cell.m_bMoveTop, 0);

    CTypedObList<CPaperCell2> cells;
    for (int id : {4, 7, 7}) {
        auto* c = new CPaperCell2;
        c->m_nID = id;
        cells.AddTail(c);
    }
    // Two cells carry id 7 and the first in list order wins; an id that is not there gives null.
    EXPECT_EQ(CPaperCell2::FindPaperCell(cells, 7), cells.GetAt(1));
    EXPECT_EQ(CPaperCell2::FindPaperCell(cells, 5), nullptr);
}

TEST_F(FreeCells, CopiesAreDeepAndLeaveTheGridAlone) {
    auto source = std::make_unique<CPaperCell2>();
    source->SetText("[BDMC]");
    source->m_nPosTop = 12000;
    source->m_bRightLine = 1;
    source->m_bMoveLeft = 1;
    source->m_nID = 9;
    source->m_nHLineType = 1;
    source->m_bNotOwned = 1;
    source->m_bSplitText = 1;
    source->m_nShowMethod = 0;
    source->m_bOption = 1;
    source->m_pGrid = source.get();   // any grid; the copy must not take it
    source->AddSubCell("甲", 1, 2, 3, 4, 0, false, false, false, false, 1);
    source->SetCellDraw(new CPaperCellDrawShape);

    CPaperCell2 copy;
    copy = *source;
    EXPECT_EQ(copy.m_pGrid, nullptr);
    EXPECT_EQ(copy.m_strSource, "[BDMC]");
    EXPECT_EQ(copy.m_nPosTop, 12000);
    EXPECT_EQ(copy.m_bRightLine, 1);
    EXPECT_EQ(copy.m_bMoveLeft, 1);
    EXPECT_EQ(copy.m_nID, 9);
    EXPECT_EQ(copy.m_nHLineType, 1);
    EXPECT_EQ(copy.m_bNotOwned, 1);
    EXPECT_EQ(copy.m_bSplitText, 1);
    EXPECT_EQ(copy.m_nShowMethod, 0);
    EXPECT_EQ(copy.m_bOption, 1);
    ASSERT_EQ(copy.m_lstSubCell.GetCount(), 1);
    CPaperCell2* sub = copy.m_lstSubCell.GetAt(0);
    EXPECT_NE(sub, source->m_lstSubCell.GetAt(0));
    ASSERT_NE(copy.m_pCellDraw, nullptr);
    // From here on the copy's sub-cell is read with the source gone, so it must not share anything
    // with it.
    source.reset();
    EXPECT_EQ(sub->m_strText, "甲");
    EXPECT_EQ(sub->m_nPosHeight, 400);

    // Assigning from one of its own sub-cells.
    copy = *copy.m_lstSubCell.GetAt(0);
    // The assigned sub-cell belonged to the very list that the assignment empties, so its contents
    // have to be taken over before that list is cleared.
    EXPECT_EQ(copy.m_strText, "甲");
    EXPECT_TRUE(copy.m_lstSubCell.IsEmpty());
}

TEST_F(FreeCells, ArchiveRoundTripAndVersionGates) {
    CPaperCell2 cell;
    cell.SetText("标题");
    cell.m_nPosLeft = 1;
    cell.m_nPosWidth = 2;
    cell.m_nPosTop = 3;
    cell.m_nPosHeight = 4;
    cell.SetCellLine(true, false, true, false);
    cell.SetMove(false, true, false, true);
    cell.m_nID = 5;
    cell.m_nVLineType = 6;
    cell.m_nHLineType = 7;
    cell.m_nFitLines = 8;
    cell.m_bSplitText = 1;
    cell.m_nContinue = 2;
    cell.m_nShowMethod = 0;
    cell.m_bNotOwned = 1;
    cell.AddSubCell("续页", 0, 100, 0, 50, 4, true, true, true, true, 1);

    std::vector<uint8_t> bytes = Store(cell);
    CPaperCell2 back;
    Load(back, bytes);
    EXPECT_EQ(back.m_strSource, "标题");
    EXPECT_EQ(back.m_nPosHeight, 4);
    EXPECT_EQ(back.m_bTopLine, 1);
    EXPECT_EQ(back.m_bBottomLine, 0);
    EXPECT_EQ(back.m_bMoveRight, 1);
    EXPECT_EQ(back.m_nID, 5);
    EXPECT_EQ(back.m_nHLineType, 7);
    EXPECT_EQ(back.m_nFitLines, 8);
    EXPECT_EQ(back.m_nContinue, 2);
    EXPECT_EQ(back.m_nShowMethod, 0);
    EXPECT_EQ(back.m_bNotOwned, 0);   // not stored
    ASSERT_EQ(back.m_lstSubCell.GetCount(), 1);
    EXPECT_EQ(back.m_lstSubCell.GetAt(0)->m_strText, "续页");
    // AddSubCell stored the 50 as 5000, and the archive returns that stored value without scaling
    // it again.
    EXPECT_EQ(back.m_lstSubCell.GetAt(0)->m_nPosHeight, 5000);

    // Older layouts, written field by field.
    for (int version : {115, 116, 118, 119, 120, 121}) {
        // Base part as that version holds it.
        CArchive ar;
        // The versions tried lie on both sides of each change at 116, 119, 120 and 121. A field
        // written too many or too few would shift everything after it, so the checks further down
        // also cover the order.
        ar << CString("旧");
        ar.WriteRECT(RECT{});
        ar << int32_t(0) << int32_t(0) << int32_t(4) << int32_t(1) << int32_t(-10) << CString("宋体") << int32_t(700)
           << BYTE(0);
        if (version >= 119) ar << BYTE(0);
        for (int i = 0; i < 6; ++i) ar << int32_t(0);
        ar << CString("旧");
        ar << BYTE(0);
        ar.WriteCount(0);
        // Free-cell part.
        ar << int32_t(10) << int32_t(20) << int32_t(30) << int32_t(40) << BYTE(1) << BYTE(1) << BYTE(0) << BYTE(1)
           << CString("旧");
        // Move switches in the order top, bottom, left, right, then the id.
        if (version >= 116) ar << BYTE(1) << BYTE(0) << BYTE(1) << BYTE(0) << int32_t(77);
        if (version >= 119) ar << int32_t(1) << int32_t(2);
        if (version >= 120) {
            ar << int32_t(3) << int32_t(1) << int32_t(1);
            ar.WriteCount(0);
        }
        if (version >= 121) ar << int32_t(0);
        CPaperCell2 old;
        Load(old, ar.Buffer(), version);
        EXPECT_EQ(old.m_nPosTop, 30) << version;
        EXPECT_EQ(old.m_bLeftLine, 0) << version;
        EXPECT_EQ(old.m_bRightLine, 1) << version;
        EXPECT_EQ(old.m_nID, version >= 116 ? 77 : 0) << version;
        EXPECT_EQ(old.m_bMoveTop, version >= 116 ? 1 : 0) << version;
        EXPECT_EQ(old.m_nHLineType, version >= 119 ? 2 : 0) << version;
        EXPECT_EQ(old.m_nFitLines, version >= 120 ? 3 : 0) << version;
        // A field that its version does not hold keeps the value of a new cell. For the show
        // method that is 1, not 0, so the 0 written from version 121 on can be told apart.
        EXPECT_EQ(old.m_nShowMethod, version >= 121 ? 0 : 1) << version;
    }
}

TEST_F(FreeCells, NestingWithoutEndIsRefused) {
    // Sub-cells inside sub-cells, deeper than any sheet holds.
    auto nested = std::make_unique<CPaperCell2>();
    CPaperCell2* at = nested.get();
    // AddSubCell returns the new child, so each round goes one level deeper, to 20 in all.
    for (int i = 0; i < 20; ++i) at = static_cast<CPaperCell2*>(at->AddSubCell("x", 0, 1, 0, 1, 0, 0, 0, 0, 0, 1));
    const std::vector<uint8_t> bytes = Store(*nested);
    CPaperCell2 back;
    ReadVersion v(123);
    CArchive ar(bytes);
    // Store wrote the 20 levels without complaint; the depth limit applies on reading, where the
    // nesting comes from the archive.
    EXPECT_THROW(back.Serialize(ar), CArchiveException);
}
