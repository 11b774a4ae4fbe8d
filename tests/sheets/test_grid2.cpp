// The free-cell grid: placement in hundredths of a percent over pages,
// continuation of overflowing texts on added pages, the designer's line
// moves, shared cells, copies and the archive.
//
// Worked figures: the grid font of 10 points is realised 200 twips high on
// the fixed-metrics context, so a text line is 200 + 5 % = 210 high; with
// the grid's line width 10 and a vertical margin of 35 a cell needs
// lines x 210 + 90. The body is 10000 x 10000 twips, so one hundredth of a
// percent is one twip.
#include "sheets_support.h"

#include <memory>

#include "sheets/paperkinds.h"

namespace {

class Grid2 : public CellMarginTest {
protected:
    void SetUp() override {
        CellMarginTest::SetUp();
        m_sheet.m_grid2.m_rcBody = RECT{0, 10000, 10000, 0};
    }
    CPaperCell2* Add(const char* text, int left, int width, int top, int height) {
        auto* cell = static_cast<CPaperCell2*>(Grid().AddPaperCell(text, left, width, top, height, 0, 1, 1, 1, 1));
        cell->m_strText = text;
        return cell;
    }
    CPaperGrid2& Grid() { return m_sheet.m_grid2; }
    std::vector<int> Tops() {
        std::vector<int> tops;
        for (CPaperCell2* c : Grid().m_arrCell) tops.push_back(c->m_nPosTop);
        return tops;
    }
    std::unique_ptr<CPaperCell2> m_shared;   // goes after the sheet
    CPaper2 m_sheet;
    CFixedDC m_dc;
};

}  // namespace

TEST_F(Grid2, CellsArePlacedOnTheBodyPageByPage) {
    CPaperCell2* later = Add("B", 10, 30, 150, 10);   // page 2, half way down
    CPaperCell2* first = Add("A", 0, 50, 25, 10);
    EXPECT_EQ(later->m_nPosTop, 15000);
    Grid().InitPaperGrid(&m_dc);
    EXPECT_EQ(Grid().m_nPages, 2);
    EXPECT_EQ(later->m_rcCell.top, 5000);
    EXPECT_EQ(later->m_rcCell.bottom, 4000);
    EXPECT_EQ(later->m_rcCell.left, 1000);
    EXPECT_EQ(later->m_rcCell.right, 4000);
    EXPECT_EQ(first->m_rcCell.top, 7500);   // 2500 below the top
    EXPECT_EQ(first->m_rcCell.bottom, 6500);
    EXPECT_EQ(first->m_nLineWidth, 10);
    EXPECT_EQ(first->m_pGrid, &Grid());

    CObList page2;
    Grid().GetCellList(2, page2);
    ASSERT_EQ(page2.GetCount(), 1);
    EXPECT_EQ(page2.GetAt(0), later);
    page2.DetachAll();
    EXPECT_EQ(Grid().GetCell(CPoint(2000, 4500), 2), later);
    EXPECT_EQ(Grid().GetCell(CPoint(2000, 4500), 1), nullptr);
    EXPECT_EQ(Grid().GetCell(CPoint(1000, 4500), 2), nullptr);   // on the edge

    Grid().InitGrid();
    Grid().InitPaperGrid(&m_dc);
    EXPECT_EQ(Grid().m_nPages, 1);
}

TEST_F(Grid2, OverflowWithoutSubCellsFollowsTheShowMethod) {
    // Three lines need 720 twips; the cells are 500 high.
    CPaperCell2* shown = Add("1|2|3", 0, 50, 0, 5);
    CPaperCell2* hidden = Add("1|2|3", 50, 50, 0, 5);
    hidden->SetShowMethod(0);
    Grid().InitPaperGrid(&m_dc);
    EXPECT_EQ(shown->m_arrLine.GetSize(), 3);
    EXPECT_EQ(hidden->m_arrLine.GetSize(), 0);
    EXPECT_EQ(Grid().m_nPages, 1);
}

TEST_F(Grid2, OverflowingTextContinuesOnAddedPagesAndRelayoutIsStable) {
    m_sheet.SetPageInfo(1, "P1");
    m_sheet.SetPageInfo(2, "P2");
    // Five lines need 1140 twips in a cell of 1000.
    CPaperCell2* cell = Add("a|b|c|d|e", 0, 100, 0, 10);
    CPaperCell2* sameP = Add("x", 0, 100, 50, 10);
    CPaperCell2* next = Add("y", 0, 100, 120, 10);
    // A sub-cell 600 high holds two lines (2 x 210 + 90 = 510 < 600), and a
    // heading repeated on every added page.
    cell->AddSubCell("", 0, 100, 10, 6, 0, 1, 1, 1, 1, 1);
    cell->AddSubCell("续", 0, 100, 0, 5, 0, 1, 1, 1, 1, 0);

    for (int round = 0; round < 2; ++round) {
        Grid().InitPaperGrid(&m_dc);
        // Five lines, two a page: three added pages, the cell shows nothing.
        EXPECT_EQ(Grid().m_nPages, 5);
        EXPECT_EQ(cell->m_arrLine.GetSize(), 0);
        ASSERT_EQ(Grid().m_arrCell.GetCount(), 9);
        EXPECT_EQ(Grid().m_arrCell.GetAt(0), cell);
        EXPECT_EQ(Grid().m_arrCell.GetAt(1), sameP);
        EXPECT_EQ(Grid().m_arrCell.GetAt(8), next);
        EXPECT_EQ(next->m_nPosTop, 12000 + 3 * 10000);
        const std::vector<int> tops = Tops();
        EXPECT_EQ(tops, (std::vector<int>{0, 5000, 11000, 10000, 21000, 20000, 31000, 30000, 42000}));
        const char* expected[3][2] = {{"a", "b"}, {"c", "d"}, {"e", nullptr}};
        for (int p = 0; p < 3; ++p) {
            CPaperCell2* text = Grid().m_arrCell.GetAt(2 + 2 * p);
            CPaperCell2* heading = Grid().m_arrCell.GetAt(3 + 2 * p);
            EXPECT_EQ(text->m_nContinue, 1);
            EXPECT_EQ(heading->m_nContinue, 2);
            EXPECT_EQ(heading->m_strText, "续");
            ASSERT_GE(text->m_arrLine.GetSize(), 1);
            EXPECT_EQ(text->m_arrLine[0], expected[p][0]);
            if (expected[p][1]) EXPECT_EQ(text->m_arrLine[1], expected[p][1]);
            else EXPECT_EQ(text->m_arrLine.GetSize(), 1);
        }
        // Every added page carries the information of the cell's page.
        ASSERT_EQ(m_sheet.m_arrPageInfo.GetSize(), 5);
        for (int p = 1; p <= 4; ++p) EXPECT_EQ(m_sheet.GetPageInfo(p, 0), "P1") << p;
        EXPECT_EQ(m_sheet.GetPageInfo(5, 0), "P2");
    }
}

TEST_F(Grid2, CellKeepsTheLinesThatFitWhenItSplitsItsText) {
    CPaperCell2* cell = Add("1|2|3|4|5|6", 0, 100, 0, 10);   // four lines fit: 4 x 210 + 90 = 930
    cell->m_bSplitText = 1;
    cell->AddSubCell("", 0, 100, 0, 20, 0, 1, 1, 1, 1, 1);
    Grid().InitPaperGrid(&m_dc);
    EXPECT_EQ(cell->m_arrLine.GetSize(), 4);
    ASSERT_EQ(Grid().m_arrCell.GetCount(), 2);
    // The rest is put together without a separator.
    EXPECT_EQ(Grid().m_arrCell.GetAt(1)->m_strText, "56");
    EXPECT_EQ(Grid().m_nPages, 2);
}

TEST_F(Grid2, SubCellsWithoutAContinuingRoleAddNoPage) {
    CPaperCell2* cell = Add("a|b|c|d|e", 0, 100, 0, 10);
    cell->AddSubCell("frame", 0, 100, 0, 50, 0, 1, 1, 1, 1, 0);
    Grid().InitPaperGrid(&m_dc);
    EXPECT_EQ(Grid().m_arrCell.GetCount(), 1);
    EXPECT_EQ(Grid().m_nPages, 1);
    EXPECT_EQ(cell->m_arrLine.GetSize(), 0);   // the text is dropped
}

TEST_F(Grid2, DraggableLinesAreFoundAndMovedKeepingOneTextLine) {
    CPaperCell2* above = Add("A", 0, 50, 10, 10);
    CPaperCell2* below = Add("B", 0, 50, 20, 10);
    Add("C", 50, 50, 10, 20);
    below->SetMove(true, false, false, false);
    Grid().InitPaperGrid(&m_dc);
    ASSERT_EQ(below->m_rcCell.top, 8000);

    CObList first, second;
    CPoint from, to;
    EXPECT_EQ(Grid().GetLineMoveInfo(2000, 7990, CPoint(0, 1), 1, from, to, first, second), 1);
    ASSERT_EQ(first.GetCount(), 1);
    ASSERT_EQ(second.GetCount(), 1);
    EXPECT_EQ(first.GetAt(0), below);
    EXPECT_EQ(second.GetAt(0), above);
    EXPECT_EQ(from, CPoint(0, 8000));
    EXPECT_EQ(to, CPoint(5000, 8000));
    EXPECT_EQ(Grid().GetLineMoveInfo(2000, 7975, CPoint(0, 1), 1, from, to, first, second), 0);
    EXPECT_TRUE(first.IsEmpty());
    EXPECT_EQ(Grid().GetLineMoveInfo(2000, 7990, CPoint(0, 1), 1, from, to, first, second), 1);

    // A tenth of a twip moves nothing; 900 up would leave the upper cell
    // less than a line (210 + 90 = 300), so it stops at 700.
    EXPECT_FALSE(Grid().AdjustCellsHeight(0, first, second));
    EXPECT_TRUE(Grid().AdjustCellsHeight(900, first, second));
    EXPECT_EQ(above->m_nPosHeight, 300);
    EXPECT_EQ(below->m_nPosTop, 1300);
    EXPECT_EQ(below->m_nPosHeight, 1700);
    first.DetachAll();
    second.DetachAll();

    // The right edge of A: A and B on the left of the line end where C
    // does on its right.
    above->SetMove(false, false, false, true);
    Grid().InitPaperGrid(&m_dc);
    ASSERT_EQ(Grid().GetLineMoveInfo(4995, 8800, CPoint(1, 0), 1, from, to, first, second), -1);
    ASSERT_EQ(first.GetCount(), 2);
    EXPECT_EQ(first.GetAt(0), above);
    EXPECT_EQ(first.GetAt(1), below);
    EXPECT_EQ(second.GetCount(), 1);
    EXPECT_EQ(from, CPoint(5000, 9000));
    EXPECT_EQ(to, CPoint(5000, 7000));
    // B made shorter: the two sides no longer end together.
    below->m_nPosHeight -= 100;
    EXPECT_EQ(Grid().GetLineMoveInfo(4995, 8800, CPoint(1, 0), 1, from, to, first, second), 0);
    EXPECT_TRUE(first.IsEmpty() && second.IsEmpty());
    CObList none;
    EXPECT_FALSE(Grid().AdjustCellsWidth(500, none, second));
}

TEST_F(Grid2, VerticalLineMovesWithinTheLeastWidth) {
    CPaperCell2* left = Add("L", 0, 40, 0, 10);
    CPaperCell2* right = Add("R", 40, 60, 0, 10);
    left->SetMove(false, false, false, true);
    Grid().InitPaperGrid(&m_dc);
    CObList first, second;
    CPoint from, to;
    ASSERT_EQ(Grid().GetLineMoveInfo(3990, 9500, CPoint(1, 0), 1, from, to, first, second), -1);
    EXPECT_EQ(from, CPoint(4000, 10000));
    EXPECT_EQ(to, CPoint(4000, 9000));
    EXPECT_TRUE(Grid().AdjustCellsWidth(-250, first, second));
    EXPECT_EQ(left->m_nPosWidth, 3750);
    EXPECT_EQ(right->m_nPosLeft, 3750);
    EXPECT_EQ(right->m_nPosWidth, 6250);
    // Far to the right: the right cell keeps 210 + 2 x (10 + 30) = 290.
    EXPECT_TRUE(Grid().AdjustCellsWidth(9000, first, second));
    EXPECT_EQ(right->m_nPosWidth, 290);
    EXPECT_EQ(left->m_nPosWidth, 10000 - 290);
    first.DetachAll();
    second.DetachAll();
}

TEST_F(Grid2, SharedCellsAreNeitherCopiedNorDeletedButStoredInFull) {
    m_shared = std::make_unique<CPaperCell2>();
    CPaperCell2* shared = m_shared.get();
    shared->SetText("共享");
    shared->m_bNotOwned = 1;
    shared->m_nPosTop = 300;
    Add("own", 0, 10, 0, 10);
    Grid().m_arrCell.AddTail(shared);

    {
        CPaper2 other;
        other.m_grid2 = Grid();
        ASSERT_EQ(other.m_grid2.m_arrCell.GetCount(), 2);
        EXPECT_EQ(other.m_grid2.m_arrCell.GetAt(1), shared);
        EXPECT_NE(other.m_grid2.m_arrCell.GetAt(0), Grid().m_arrCell.GetAt(0));
        EXPECT_EQ(other.m_grid2.m_arrCell.GetAt(0)->m_pGrid, &other.m_grid2);
    }   // the copy goes; the shared cell stays
    EXPECT_EQ(shared->m_strText, "共享");

    // Written after the shared cell went out through another pointer, the
    // grid still holds it in full.
    CArchive ar;
    ar.WriteObject(shared);
    Grid().Serialize(ar);
    CPaperGrid2 read;
    {
        ReadVersion v(123);
        CArchive in(ar.Buffer());
        std::unique_ptr<CObject> first(in.ReadObject(nullptr));
        read.Serialize(in);
        EXPECT_EQ(in.Remaining(), 0u);
    }
    ASSERT_EQ(read.m_arrCell.GetCount(), 2);
    EXPECT_EQ(read.m_arrCell.GetAt(1)->m_strText, "共享");
    EXPECT_EQ(read.m_arrCell.GetAt(1)->m_nPosTop, 300);
    EXPECT_EQ(read.m_arrCell.GetAt(1)->m_bNotOwned, 0);
    EXPECT_EQ(read.m_arrCell.GetAt(1)->m_pGrid, &read);

    Grid().InitGrid();
    EXPECT_EQ(Grid().m_arrCell.GetCount(), 0);
    EXPECT_EQ(shared->m_strText, "共享");
}

TEST_F(Grid2, ArchiveKeepsSettingsAndBoundsThePageCount) {
    Grid().m_font.lfHeight = -16;
    Grid().m_font.lfWeight = 700;
    Grid().m_font.lfUnderline = 1;
    Grid().m_nFrameWidth = 25;
    Grid().m_nLineWidth = 7;
    Grid().SetGridLine(true);
    Add("p3", 0, 10, 250, 10);
    Grid().m_nPages = 3;

    CPaperGrid2 read;
    Load(read, Store(Grid()));
    EXPECT_EQ(read.m_font.lfHeight, -16);
    EXPECT_EQ(read.m_font.lfWeight, 700);
    EXPECT_EQ(read.m_font.lfUnderline, 1);
    EXPECT_STREQ(read.m_font.lfFaceName, "宋体");
    EXPECT_EQ(read.m_nFrameWidth, 25);
    EXPECT_EQ(read.m_nLineWidth, 7);
    EXPECT_EQ(read.m_bGridLine, 1);
    EXPECT_EQ(read.m_rcBody.top, 10000);
    EXPECT_EQ(read.m_nPages, 3);
    ASSERT_EQ(read.m_arrCell.GetCount(), 1);

    // Before version 119 there is no underline byte; a page count beyond
    // the cells is cut to the last page they use.
    CArchive old;
    old << int32_t(-12) << int32_t(400) << CString("黑体") << int32_t(40) << int32_t(10) << BYTE(0);
    old.WriteRECT(RECT{0, 100, 100, 0});
    old << int32_t(1000000);
    old.WriteCount(0);
    CPaperGrid2 older;
    Load(older, old.Buffer(), 118);
    EXPECT_EQ(older.m_font.lfHeight, -12);
    EXPECT_STREQ(older.m_font.lfFaceName, "黑体");
    EXPECT_EQ(older.m_nPages, 1);
}

TEST_F(Grid2, DrawsThePageCellsAndTheFrame) {
    CImageDC dc(100, 100);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(10000, 10000);
    dc.SetViewportOrg(0, 100);
    dc.SetViewportExt(100, -100);
    Grid().m_rcBody = RECT{1000, 9000, 9000, 1000};
    Grid().m_nFrameWidth = 100;
    Grid().m_nLineWidth = 100;
    Grid().SetGridLine(true);
    Add("", 0, 50, 0, 50);       // x 1000 to 5000, y 9000 to 5000
    Add("", 60, 30, 120, 20);    // page 2: left edge at x 5800, y 7400 to 5800
    Grid().InitPaperGrid(&dc);
    Grid().DrawGrid(&dc, 1);
    const COLORREF white = RGB(255, 255, 255);
    EXPECT_NE(dc.GetPixel(10, 50), white);   // left frame
    EXPECT_NE(dc.GetPixel(50, 30), white);   // the page-1 cell's right edge
    EXPECT_EQ(dc.GetPixel(58, 34), white);   // no page-2 cell
    CImageDC dc2(100, 100);
    dc2.SetMapMode(MM_ANISOTROPIC);
    dc2.SetWindowExt(10000, 10000);
    dc2.SetViewportOrg(0, 100);
    dc2.SetViewportExt(100, -100);
    Grid().SetGridLine(false);
    Grid().DrawGrid(&dc2, 2);
    EXPECT_NE(dc2.GetPixel(58, 34), white);
    EXPECT_EQ(dc2.GetPixel(10, 50), white);   // no frame
    EXPECT_EQ(dc2.GetPixel(50, 30), white);
}
