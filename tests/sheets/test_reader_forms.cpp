// The twenty report forms of the shipped database, read in the full and
// the basic mode into sheets, filled with a sample body the way their
// fill routines lay theirs out, laid out and drawn: the first page of each
// is saved as a picture (ew_forms in the temporary folder) for a look.
#include "reader_support.h"

#include <QImage>
#include <set>

#include "sheets/paperkinds.h"

namespace {

// Checks the report forms in the program's own database from reading to drawing. One test reads
// the sheet list in each mode and compares it, index by index, with kForms. The other passes each
// sheet through Fill, which writes sample cells by sheet type and form number, and DrawFirstPage,
// which lays it out and draws it on an image, then looks at the amount of ink and the table's
// width. A message logged while reading, laying out or drawing fails either test.
const char* const kDb = EW_PROGRAM_DIR "qm_vx.db";

enum Paper { A3L, A4P, A4L };
struct Form { int id; int kind; Paper paper; };
// The row order matters: both tests pair kForms[i] with the i-th sheet read, so an entry out of
// place fails on the ID.
const Form kForms[] = {
    {2001, 1, A3L}, {2002, 1, A4P}, {2003, 1, A4P}, {2004, 1, A3L}, {2005, 1, A4P}, {2006, 1, A4L}, {2007, 1, A4P},
    {2008, 1, A3L}, {2009, 1, A4P}, {2010, 1, A3L}, {2011, 1, A4L}, {2012, 4, A3L}, {2013, 2, A4P}, {2014, 1, A4L},
    {2015, 1, A4P}, {2016, 1, A4P}, {2017, 1, A4P}, {2018, 1, A4P}, {2019, 1, A4L}, {2020, 1, A4L},
};

// Sizes in twips, 1440 to the inch: 210 mm is 11906, 297 mm is 16838 and 420 mm is 23811. The
// default branch serves A4L.
CSize PaperSize(Paper p) {
    switch (p) {
    case A3L: return CSize(23811, 16838);
    case A4P: return CSize(11906, 16838);
    default: return CSize(16838, 11906);
    }
}

// The sub-item's report variables and the page variables of page 1.
void AddVars(CObList& vars, CPaperBase& sheet, int pages) {
    const char* const values[][2] = {
        {"[JSXMMC]", "某某高速公路"}, {"[BDMC]", "第3合同段"}, {"[FXGCMC]", "K0+000~K0+200路基土石方"},
        {"[BZ]", "张三"}, {"[SH]", "王五"}, {"[FH]", "李四"}, {"[GCDW]", "某某路桥公司"},
        {"[RQ]", "2024年5月20日"}, {"[JLQ]", "3"},
    };
    for (const auto& v : values) vars.AddTail(new CPaperVar(v[0], v[1], ""));
    for (CPaperVar* var : sheet.m_lstVars) {
        // A copy is changed and added, so the sheet's own variable keeps its value for the next
        // call. A name that matches no branch below goes in with the value it was read with.
        auto* copy = new CPaperVar(*var);
        if (var->m_strVar == "[PAGE]") copy->m_strValue = "1";
        else if (var->m_strVar == "[PAGES]") copy->m_strValue = fmt_c::Format("%d", pages);
        else if (var->m_strVar == "[PAGE_1STINFO]") copy->m_strValue = "K0+000";
        else if (var->m_strVar == "[PAGE_LASTINFO]") copy->m_strValue = "K0+080";
        else if (var->m_strVar == "[SCALE_X]" || var->m_strVar == "[SCALE_Y]") copy->m_strValue = "200";
        else if (var->m_strVar.Find("[PAGE_1STINFO_") == 0) copy->m_strValue = "上面层 4cm";
        vars.AddTail(copy);
    }
}

// Columns that hold between-station values (distance, volumes), by form.
std::set<int> IntervalColumns(int id) {
    std::set<int> cols;
    auto range = [&](int from, int to) { for (int c = from; c <= to; ++c) cols.insert(c); };
    switch (id) {
    case 2001: case 2004: case 2008: case 2010: range(5, 26); break;
    case 2005: case 2009: range(5, 8); break;
    case 2006: case 2011: range(7, 15); break;
    case 2016: range(4, 6); break;
    case 2018: range(3, 6); break;
    case 2019: cols.insert(10); break;
    case 2020: cols.insert(1); break;
    default: break;
    }
    return cols;
}

// Text that differs by row and column: row 3 gives K0+060 in column 0, and row 2, column 5 gives
// 100 + 6.34 + 6.50 = 112.84.
CString Sample(int row, int col) {
    if (col == 0) return fmt_c::Format("K0+%03d", row * 20);
    return fmt_c::Format("%.2f", 100.0 + row * 3.17 + col * 1.3);
}

// Rows = head + tail + 2n + 1: a station's cells span two rows, the
// interval's two rows offset by one, the total row last.
void FillStaggered(CPaperGrid& g, int id, int stations) {
    const int head = g.m_nFixedRows;
    g.SetRows(head + g.m_nFixedTailRows + 2 * stations + 1);
    const std::set<int> interval = IntervalColumns(id);
    for (int k = 0; k < stations; ++k)
        for (int c = 0; c < g.m_nCols; ++c) {
            const bool between = interval.count(c) != 0;
            // The first station has no interval before it; its row would be head - 1, inside the
            // fixed head.
            if (between && k == 0) continue;
            // With k = 1 a station cell starts at head + 2 and the interval cell at head + 1, so
            // the interval straddles the lower row of station 0 and the upper row of station 1.
            const int row = head + 2 * k - (between ? 1 : 0);
            g.SetTextMatrix(row, c, between ? Sample(k, c).c_str() : Sample(k, c).c_str());
            g.SpanCells(row, 2, c, 1);
        }
    // For 6 stations the last interval ends at head + 10, so the total takes head + 11 and head +
    // 12, the last two of the 13 body rows. Only interval columns are free there, as station 5
    // still covers head + 11 in the others.
    const int total = head + 2 * stations - 1;
    for (int c : interval) {
        // The set is sorted, so begin() is the leftmost interval column and carries the label. A
        // form with one such column, 2019 or 2020, shows the label without a figure.
        g.SetTextMatrix(total, c, c == *interval.begin() ? "合计" : Sample(99, c).c_str());
        g.SpanCells(total, 2, c, 1);
    }
}

// One body row per record, with nothing spanned or offset. The rows are made first, since the
// texts go to rows after the fixed head.
void FillRows(CPaperGrid& g, int rows) {
    g.SetRows(g.m_nFixedRows + g.m_nFixedTailRows + rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < g.m_nCols; ++c) g.SetTextMatrix(g.m_nFixedRows + r, c, Sample(r, c).c_str());
}

// A section drawing: ground and design lines in metres.
CPaperCellDrawShape* Section() {
    auto* draw = new CPaperCellDrawShape;
    auto line = [&](double x1, double y1, double x2, double y2, COLORREF c) {
        auto* l = new CPaperLine;
        l->m_ptStart.m_dX = x1;
        l->m_ptStart.m_dY = y1;
        l->m_ptEnd.m_dX = x2;
        l->m_ptEnd.m_dY = y2;
        l->m_logPen = LOGPEN{PS_SOLID, POINT{15, 0}, c};
        draw->m_lstShapes.AddTail(l);
    };
    const double ground[][2] = {{-20, 101}, {-8, 100.2}, {0, 99.5}, {9, 99.8}, {20, 100.6}};
    // The bound is the number of points written out: 5 points make 4 segments. A point added to
    // the array needs this figure changed too, and the same goes for the 4 in the design loop.
    for (int i = 0; i + 1 < 5; ++i) line(ground[i][0], ground[i][1], ground[i + 1][0], ground[i + 1][1], 0);
    const double design[][2] = {{-14, 99.6}, {-9, 102}, {9, 102}, {13.5, 99.8}};
    for (int i = 0; i + 1 < 4; ++i) line(design[i][0], design[i][1], design[i + 1][0], design[i + 1][1], RGB(255, 0, 0));
    draw->m_arrTopText.Add("102.000");
    draw->m_arrBottomText.Add("K0+020");
    draw->m_arrBottomText.Add("At=35.20  Aw=0.00");
    return draw;
}

void FillSections(CPaperGrid& g, int sections) {
    g.SetRows(g.m_nFixedRows + g.m_nFixedTailRows + sections);
    for (int r = 0; r < sections; ++r) {
        const int row = g.m_nFixedRows + r;
        // Section() is called only once the cell is known to exist, so no drawing is created
        // without a cell to take it.
        if (CPaperCellBase* cell = g.GetCell(row, 0)) cell->SetCellDraw(Section());
        // The drawing sits in column 0, and the span over all columns gives it the full width of
        // the row.
        g.SpanCells(row, 1, 0, g.m_nCols);
        g.SetRowInfo(row, fmt_c::Format("K0+%03d", r * 20), 1);
    }
}

// The cover's cells, as its routine adds them.
void FillCover(CPaperGrid2& g) {
    g.InitGrid();
    auto* title = static_cast<CPaperCell2*>(g.AddPaperCell("土石方计算报表", 0, 100, 10, 10, 4, 0, 0, 0, 0));
    // The whole font is copied before the height is changed; the other way round the copy would
    // overwrite the larger height. The cast cuts toward zero, so -9 becomes -13.
    title->m_font = g.m_font;
    title->m_font.lfHeight = LONG(g.m_font.lfHeight * 1.5);
    title->m_bOption = 1;
    const char* const pairs[][2] = {{"工程名称: ", "K0+000~K0+200路基土石方"}, {"标段: ", "第3合同段"},
                                    {"项目名称: ", "某某高速公路"}};
    int top = 35;
    for (const auto& p : pairs) {
        // Label and value share a row 100 wide: the label starts at 0 and is 40 wide, the value
        // starts at 40 and is 60 wide. The top moves by the cell height of 5, giving 35, 40 and
        // 45.
        g.AddPaperCell(p[0], 0, 40, top, 5, 7, 0, 0, 0, 0);
        g.AddPaperCell(p[1], 40, 60, top, 5, 1, 0, 0, 0, 0);
        top += 5;
    }
    g.AddPaperCell("编制: ", 0, 40, 70, 5, 7, 0, 0, 0, 0);
    g.AddPaperCell("张三", 40, 60, 70, 5, 1, 0, 0, 0, 0);
    g.AddPaperCell("审核: ", 0, 40, 75, 5, 7, 0, 0, 0, 0);
    g.AddPaperCell("王五", 40, 60, 75, 5, 1, 0, 0, 0, 0);
    g.AddPaperCell("", 70, 30, 90, 5, 7, 0, 0, 0, 0);
}

// The sheet's type is tested before the form number, because the two kinds of grid are filled by
// different calls. A sheet of neither type stays as it was read.
void Fill(CPaperBase& sheet, int id) {
    if (auto* table = dynamic_cast<CPaper*>(&sheet)) {
        CPaperGrid& g = table->m_grid;
        switch (id) {
        case 2002: case 2015: FillSections(g, 3); break;
        case 2003: case 2007: case 2017: FillRows(g, 6); break;
        case 2014: FillRows(g, 8); break;
        default: FillStaggered(g, id, 6); break;
        }
    } else if (auto* cover = dynamic_cast<CPaper2*>(&sheet)) {
        FillCover(cover->m_grid2);
    }
}

// Draws page 1 at 12 twips a pixel; returns the picture.
QImage DrawFirstPage(CPaperBase& sheet, Paper paper) {
    const CSize size = PaperSize(paper);
    // A4 upright gives 992 x 1403 pixels. At 12 twips a pixel an inch is 1440 / 12 = 120 pixels,
    // the figure passed to the context.
    const int w = size.cx / 12, h = size.cy / 12;
    CImageDC dc(w, h, RGB(255, 255, 255), 120);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(size.cx, size.cy);
    // The origin at the bottom edge and the negative height turn the y axis upward: sheet y 0 is
    // the lower edge of the picture. The paper rectangle therefore has its top at size.cy and its
    // bottom at 0.
    dc.SetViewportOrg(0, h);
    dc.SetViewportExt(w, -h);
    sheet.SetPaperRect(CRect(0, size.cy, size.cx, 0));
    CObList vars;
    // Two passes are needed. The page count is asked for after InitPaper, yet the layout already
    // needs its variables replaced, so the first pass assumes 1 page and the second puts in the
    // real count before drawing.
    AddVars(vars, sheet, 1);
    sheet.ReplaceVar(vars, true, 1);
    sheet.InitPaper(&dc);
    // Emptied first, or the second set would follow the first and each name would be in the list
    // twice.
    vars.RemoveAll();
    // A sheet that reports no pages is still given a count of 1.
    AddVars(vars, sheet, std::max(1, sheet.GetPages()));
    sheet.ReplaceVar(vars, true, 1);
    sheet.DrawPaper(&dc, 1);
    // A deep copy, as the context and its image end with this function.
    return dc.Image().copy();
}

// Anything but opaque pure white counts, so the pale edge pixels of smoothed text are ink too.
int InkedPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

class ReaderForms : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApp(); }
};

}  // namespace

TEST_F(ReaderForms, EveryFormReadsInBothModes) {
    MessageLog log;
    for (bool basic : {false, true}) {
        CPaperConnect reader(basic);
        Connect(reader, kDb);
        CObList list;
        reader.ReadPaperList(list, -1);
        // Stops the test on a wrong count, since the loop below indexes 20 sheets and 20 table
        // entries.
        ASSERT_EQ(list.GetCount(), 20) << basic;
        for (int i = 0; i < 20; ++i) {
            auto* sheet = SheetAt<CPaperBase>(list, i);
            const Form& f = kForms[i];
            EXPECT_EQ(sheet->m_nPaperID, f.id);
            EXPECT_EQ(sheet->m_nPaperType, f.kind) << f.id;
            EXPECT_FALSE(sheet->m_strPaperName.IsEmpty()) << f.id;
            if (f.kind == 1) {
                EXPECT_EQ(sheet->m_lstTitleItems.GetCount(), 1) << f.id;
            }
            auto* table = dynamic_cast<CPaper*>(sheet);
            // The grid checks need a CPaper; a sheet of another type ends its checks here.
            if (!table) continue;
            const CPaperGrid& g = table->m_grid;
            // One column record per column; head and tail texts inside the
            // head and tail rows and the columns.
            EXPECT_EQ(g.m_arrCol.GetCount(), g.m_nCols) << f.id;
            for (CPaperHeadItem* t : g.m_lstHeadItem) {
                // Rows count from 0, so a text at row 1 spanning 1 row just fits a head of 2 rows.
                EXPECT_LE(t->m_nRow + t->m_nRowSpan, g.m_nFixedRows) << f.id << " " << t->m_strText;
                EXPECT_LE(t->m_nCol + t->m_nColSpan, g.m_nCols) << f.id << " " << t->m_strText;
            }
            for (CPaperHeadItem* t : g.m_lstTailItem) {
                EXPECT_LE(t->m_nRow + t->m_nRowSpan, g.m_nFixedTailRows) << f.id << " " << t->m_strText;
                EXPECT_LE(t->m_nCol + t->m_nColSpan, g.m_nCols) << f.id << " " << t->m_strText;
            }
            for (CPaperCell2* cell : g.m_lstFixedHead) EXPECT_FALSE(cell->m_strSource.IsEmpty()) << f.id;
        }
    }
    EXPECT_EQ(log.Count(), 0u) << (log.Count() ? log.Texts()[0] : CString());
}

TEST_F(ReaderForms, FirstPageOfEveryFormIsDrawn) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ew_forms";
    std::filesystem::create_directories(dir);
    MessageLog log;
    for (bool basic : {false, true}) {
        CPaperConnect reader(basic);
        Connect(reader, kDb);
        CObList list;
        reader.ReadPaperList(list, -1);
        ASSERT_EQ(list.GetCount(), 20);
        for (int i = 0; i < 20; ++i) {
            auto* sheet = SheetAt<CPaperBase>(list, i);
            const Form& f = kForms[i];
            Fill(*sheet, f.id);
            const QImage image = DrawFirstPage(*sheet, f.paper);
            // The mode is part of the name, as in basic_2001.png, so the second round does not
            // overwrite the pictures of the first.
            const std::string name = fmt_c::Format("%s_%d.png", basic ? "basic" : "full", f.id);
            image.save(QString::fromStdString((dir / name).string()));
            if (f.kind == 4) continue;   // its pages come from its routine
            // More than a two-hundredth of the page must be inked: for A4 upright 992 * 1403 / 200
            // = 6958 pixels, which an almost empty page would miss.
            EXPECT_GT(InkedPixels(image), image.width() * image.height() / 200) << name;
            EXPECT_GE(sheet->GetPages(), 1) << name;
            if (auto* table = dynamic_cast<CPaper*>(sheet)) {
                // The table stays inside the body.
                const CPaperGrid& g = table->m_grid;
                // Allows 2 sheet units of excess, so a small rounding difference in the column
                // widths does not fail the form.
                EXPECT_LE(g.m_nTableWidth, g.m_rcGrid.right - g.m_rcGrid.left + 2) << name;
            }
        }
    }
    EXPECT_EQ(log.Count(), 0u);
}
