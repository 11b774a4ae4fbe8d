// The sheet kinds: factory, page counts, drawing of the page sheet, copies,
// the outside-document operations and the old column record.
#include "sheets_support.h"

#include <fstream>
#include <memory>

#include "sheets/paperkinds.h"

namespace {

class SheetKinds : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApp(); }
};

// A cell whose text is one line that needs 500 twips.
struct MeasuredCell : CPaperCell2 {
    // Stands in for the real measuring, so the layout results do not depend on font metrics. The
    // lines are cleared first, so a repeated call still leaves exactly one.
    void InitPaperCell(CDC*) override {
        m_nHeight = 500;
        m_arrLine.RemoveAll();
        m_arrLine.Add(m_strText);
    }
};

// The line is allocated with new. The tests hand it to a page's shape list and do not delete it
// themselves.
CPaperLine* Line(int x1, int y1, int x2, int y2) {
    auto* l = new CPaperLine;
    l->m_ptStart.SetSheet(CPoint(x1, y1));
    l->m_ptEnd.SetSheet(CPoint(x2, y2));
    return l;
}

}  // namespace

TEST_F(SheetKinds, FactoryMakesTheFiveKinds) {
    // Kinds start at 1, so slot 0 is a filler that keeps the index equal to the kind.
    const char* names[6] = {nullptr, "CPaper", "CPaper2", "CPaper3", "CPaper4", "CPaper5"};
    for (int kind = 1; kind <= 5; ++kind) {
        std::unique_ptr<CPaperBase> sheet(CPaperBase::CreatePaper(kind));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->m_nPaperType, kind);
        EXPECT_STREQ(sheet->GetRuntimeClass()->m_lpszClassName, names[kind]);
        EXPECT_EQ(sheet->m_lstVars.GetCount(), 20);
    }
    // A kind outside 1 to 5 gives a null pointer, not a default sheet, so callers have to test the
    // result.
    for (int kind : {0, 6, -1}) EXPECT_EQ(CPaperBase::CreatePaper(kind), nullptr);
    CPaper4 pages;
    EXPECT_EQ(pages.GetScaleX(), 1000.0);
    EXPECT_EQ(pages.GetScaleY(), 200.0);
    EXPECT_EQ(pages.m_lfPageFont3.lfHeight, -6);
    EXPECT_EQ(pages.m_lfPageFont1.lfPitchAndFamily, 34);
    EXPECT_EQ(pages.m_nPenWidth2, 20);
}

TEST_F(SheetKinds, PageCounts) {
    CPaper table;
    table.m_grid.m_nPages = 5;
    table.m_grid.m_nBars = 2;
    // Bars are columns of grid pages set side by side on one sheet page, and the division rounds
    // up: 5 grid pages in 2 bars need 3 sheet pages.
    EXPECT_EQ(table.GetPages(), 3);
    table.m_grid.m_nBars = 0;   // taken as one bar
    EXPECT_EQ(table.GetPages(), 5);
    CPaper2 cells;
    cells.m_grid2.m_nPages = 4;
    EXPECT_EQ(cells.GetPages(), 4);
    // The grid holds a pointer back to its own sheet, and it must be set as soon as the sheet is
    // built.
    EXPECT_EQ(cells.m_grid2.m_pPaper, &cells);
    CPaper3 percent;
    CPaper5 outside;
    EXPECT_EQ(percent.GetPages(), 0);
    EXPECT_EQ(outside.GetPages(), 0);
}

TEST_F(SheetKinds, PercentCellsKeepTheirPaperAndArePlacedOnIt) {
    CFixedDC dc;
    CPaper3 sheet;
    sheet.m_rcPaper = RECT{0, 8000, 10000, 0};
    // This kind has its own paper rectangle, so the call must leave m_rcPaper as it was: the right
    // edge stays 10000 and does not become 100.
    sheet.SetPaperRect(CRect(0, 100, 100, 0));
    EXPECT_EQ(sheet.m_rcPaper.right, 10000);
    auto* cell = new MeasuredCell;
    // Positions are percentages of the paper, and y falls from the top: left is 10000 x 10 / 100 =
    // 1000, width is 2000 and top is 8000 - 400 = 7600.
    cell->m_nPosLeft = 10;
    cell->m_nPosWidth = 20;
    cell->m_nPosTop = 5;
    cell->m_nPosHeight = 33;   // 8000 x 33 / 100 = 2640
    cell->m_strText = "shown";
    sheet.m_lstCells.AddTail(cell);
    // MeasuredCell asks for 500 twips, and one percent of 8000 gives 80. The first cell has 2640
    // and keeps its line.
    auto* tall = new MeasuredCell;   // 80 twips high
    tall->m_nPosHeight = 1;
    tall->m_strText = "hidden";
    sheet.m_lstCells.AddTail(tall);
    // Differs from the shared default of 30, so a margin left behind by the layout would show in
    // the last check.
    sheet.m_nCellMarginH = 7;
    sheet.InitPaper(&dc);
    EXPECT_EQ(cell->m_rcCell.left, 1000);
    EXPECT_EQ(cell->m_nWidth, 2000);
    EXPECT_EQ(cell->m_rcCell.top, 7600);
    EXPECT_EQ(cell->m_rcCell.bottom, 7600 - 2640);
    EXPECT_EQ(cell->m_arrLine.GetSize(), 1);
    EXPECT_EQ(tall->m_arrLine.GetSize(), 0);   // too low for its text: shows nothing
    EXPECT_EQ(CPaperHeadInfo::m_nCellInteralH, 30);   // restored after the layout
}

TEST_F(SheetKinds, DrawnPagesSheet) {
    CFixedDC dc;
    CPaper4 sheet;
    sheet.SetPaperRect(CRect(0, 1000, 2000, 0));
    {
        OutputCapture out;
        EXPECT_EQ(sheet.GetPages(), 0);
        // Asking for a page that does not exist is allowed: the PAGE row with the paper rectangle
        // is still written, but no shape rows follow.
        sheet.DrawPaper(&dc, 1);
        EXPECT_EQ(out.Rows(), "<V_BEGIN:>PAGE:|--|0,1000,2000,0<:V_END>");
    }
    sheet.AddPage();
    // Page numbers start at 1. The first page stays empty, so the two LINE rows below can come
    // only from the second.
    CPaper4Page* second = sheet.AddPage();
    second->m_lstShapes.AddTail(Line(1, 2, 3, 4));
    second->m_lstShapes.AddTail(Line(5, 6, 7, 8));
    EXPECT_EQ(sheet.GetPages(), 2);
    {
        OutputCapture out;
        sheet.DrawPaper(&dc, 2);
        EXPECT_EQ(out.Rows(),
                  "<V_BEGIN:>PAGE:|--|0,1000,2000,0<:V_END>\r\n"
                  "<V_BEGIN:>LINE:|--|1,2,3,4|--|0,0,0|--|0|--|0<:V_END>\r\n"
                  "<V_BEGIN:>LINE:|--|5,6,7,8|--|0,0,0|--|0|--|0<:V_END>");
    }
    {
        OutputCapture out;
        sheet.DrawPaper(&dc, 3);
        EXPECT_EQ(out.Rows(), "<V_BEGIN:>PAGE:|--|0,1000,2000,0<:V_END>");
    }

    // Copies are deep: the copy outlives its source.
    auto source = std::make_unique<CPaper4>();
    *source = sheet;
    source->m_nPenWidth3 = 33;
    source->m_lfPageFont2.lfHeight = -14;
    CPaper4 copy;
    copy = *source;
    // Kept only to compare addresses. It dangles after the reset and must not be dereferenced. The
    // copy was made while the source was alive, so its shapes cannot have reused this address.
    CPaperShape* sourceShape = source->m_lstPages[1]->m_lstShapes[0];
    source.reset();
    ASSERT_EQ(copy.m_lstPages.GetCount(), 2);
    ASSERT_EQ(copy.m_lstPages[1]->m_lstShapes.GetCount(), 2);
    EXPECT_NE(copy.m_lstPages[1]->m_lstShapes[0], sourceShape);
    EXPECT_EQ(static_cast<CPaperLine*>(copy.m_lstPages[1]->m_lstShapes[1])->m_ptEnd.m_nY, 8);
    EXPECT_EQ(copy.m_nPenWidth3, 33);
    EXPECT_EQ(copy.m_lfPageFont2.lfHeight, -14);

    // And they store and read back.
    CPaper4 back;
    Load(back, Store(copy));
    // Comparing the stored bytes checks every archived field at once, including those not named in
    // this test.
    EXPECT_EQ(Store(back), Store(copy));
    EXPECT_EQ(back.m_lstPages[1]->m_lstShapes.GetCount(), 2);
    copy.ClearPages();
    EXPECT_EQ(copy.GetPages(), 0);
}

TEST_F(SheetKinds, DrawingUsesTheSheetsCellMarginsAndPutsThemBack) {
    CFixedDC dc;
    CPaper4 sheet;
    // Cell margins live in static members of CPaperHeadInfo, so a sheet's own values have to be
    // put in place for the drawing and taken out again, or the next sheet would draw with them.
    sheet.m_nCellMarginH = 0;
    sheet.m_nCellMarginV = 0;
    sheet.SetPaperRect(CRect(0, 1000, 1000, 0));
    auto* text = new CPaperText;
    text->m_strText = "A";
    text->SetRect(CRect(0, 1000, 1000, 0), 0, 1);
    sheet.AddPage()->m_lstShapes.AddTail(text);
    OutputCapture out;
    sheet.DrawPaper(&dc, 1);
    // No inner margins: the row starts at the rectangle's corner.
    EXPECT_NE(out.Rows().find("|--|A|--|0,1000|--|"), std::string::npos);
    EXPECT_EQ(CPaperHeadInfo::m_nCellInteralH, 30);
    EXPECT_EQ(CPaperHeadInfo::m_nCellInteralV, 80);
}

TEST_F(SheetKinds, OutsideDocument) {
    auto dir = TempDir("outside");
    // A result of 1 means that the source file is missing, 0 that the copy was made and -1 that
    // copying failed.
    EXPECT_EQ(CPaper5::OpenPaper((dir / "missing.doc").string()), 1);
    EXPECT_EQ(CPaper5::CopyPaper((dir / "missing.doc").string(), (dir / "x.doc").string()), 1);
    {
        // The block closes the stream, so the bytes are on disk before CopyPaper reads the file.
        std::ofstream f(dir / "form.doc", std::ios::binary);
        f << "form";
    }
    // None of the folders a, b and c exists yet, so the copy has to create them.
    const auto target = dir / "a" / "b" / "c" / "form.doc";
    EXPECT_EQ(CPaper5::CopyPaper((dir / "form.doc").string(), target.string()), 0);
    EXPECT_EQ(ReadBytes(target), "form");
    {
        std::ofstream f(dir / "form.doc", std::ios::binary);
        f << "newer";
    }
    EXPECT_EQ(CPaper5::CopyPaper((dir / "form.doc").string(), target.string()), 0);   // overwrites
    EXPECT_EQ(ReadBytes(target), "newer");
    // form.doc is a plain file and cannot serve as a folder, so the target's parent cannot be
    // made.
    EXPECT_EQ(CPaper5::CopyPaper((dir / "form.doc").string(), (dir / "form.doc" / "x").string()), -1);
}

TEST_F(SheetKinds, OldColumnRecordReadsByName) {
    CPageCol col;
    col.m_nData1 = 7;
    col.m_nData4 = -2;
    CArchive ar;
    // Writing through a pointer puts the class name in the archive, and ReadObject(nullptr) uses
    // that name to choose the class to build.
    ar << &col;
    CArchive in(ar.Buffer());
    std::unique_ptr<CObject> obj(in.ReadObject(nullptr));
    auto* back = DynamicDowncast<CPageCol>(obj.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_nData1, 7);
    // m_nData2 and m_nData3 were not set, so 0 and 1 are the constructor's values carried through
    // the archive.
    EXPECT_EQ(back->m_nData2, 0);
    EXPECT_EQ(back->m_nData3, 1);
    EXPECT_EQ(back->m_nData4, -2);
}

TEST_F(SheetKinds, TableAndFreeCellSheetsLayTheirContentBetweenTheBands) {
    CFixedDC dc;
    CPaper table;
    table.SetPaperRect(CRect(0, 10000, 8000, 0));
    auto* title = new CPaperAddedItem;
    title->m_lfFont.lfHeight = -20;   // one row of 600
    table.m_lstTitleItems.AddTail(title);
    table.InitPaper(&dc);
    EXPECT_EQ(table.m_grid.m_pPaper, &table);
    // The margins here are 500 and the grid keeps one unit inside them: left is 500 + 1 and right
    // is 8000 - 500 - 1. The title row of 600 also comes off the top, which gives 8899.
    const RECT& g = table.m_grid.m_rcGrid;
    EXPECT_EQ(g.left, 501);
    EXPECT_EQ(g.top, 9500 - 600 - 1);
    EXPECT_EQ(g.right, 7499);
    EXPECT_EQ(g.bottom, 501);

    CPaper2 cells;
    cells.SetPaperRect(CRect(0, 10000, 8000, 0));
    cells.InitPaper(&dc);
    // With no title items the body reaches the top margin: 10000 - 500 - 1 = 9499.
    EXPECT_EQ(cells.m_grid2.m_rcBody.top, 9499);
    EXPECT_EQ(cells.m_grid2.m_rcBody.bottom, 501);
}
