// Shape, texts, sizes, merging, outline, row data, scrolling, speed and the
// look of the grid.
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>

#include "framework/dc.h"
#include "grid_fixture.h"

namespace {

QRgb Pixel(const QImage& img, int x, int y) { return img.pixelColor(x, y).rgb() & 0xFFFFFF; }

}  // namespace

TEST_F(GridTest, TextMatrixAndShape) {
    CVSFlexGrid g;
    EXPECT_EQ(g.GetRows(), 50);
    EXPECT_EQ(g.GetCols(), 10);
    EXPECT_EQ(g.GetFixedRows(), 1);
    EXPECT_EQ(g.GetFixedCols(), 1);

    g.SetRows(5);
    g.SetCols(4);
    g.SetTextMatrix(2, 3, "K1+020.000");
    g.SetTextMatrix(4, 0, "挖方时至\r\n地面线厚度(米)");
    EXPECT_EQ(g.GetTextMatrix(2, 3), "K1+020.000");
    EXPECT_EQ(g.GetTextMatrix(4, 0), "挖方时至\r\n地面线厚度(米)");
    EXPECT_EQ(g.GetTextMatrix(1, 1), "");

    // Outside the grid: ignored and empty.
    g.SetTextMatrix(5, 0, "x");
    g.SetTextMatrix(0, -1, "x");
    EXPECT_EQ(g.GetTextMatrix(5, 0), "");
    EXPECT_EQ(g.GetTextMatrix(-1, 0), "");

    // Shrinking and growing keeps what stays inside.
    g.SetRows(3);
    g.SetCols(6);
    EXPECT_EQ(g.GetTextMatrix(2, 3), "K1+020.000");
    EXPECT_EQ(g.GetTextMatrix(2, 5), "");
    g.SetRows(5);
    EXPECT_EQ(g.GetTextMatrix(4, 0), "");
    EXPECT_EQ(g.model()->rowCount(), 5);
    EXPECT_EQ(g.model()->columnCount(), 6);
}

TEST_F(GridTest, FixedRowsAndColsFormHeaderStrips) {
    CVSFlexGrid g;
    g.SetRows(60);
    g.SetCols(5);
    g.SetFixedRows(2);
    g.SetFixedCols(1);
    g.SetRowHeight(0, 450);
    g.SetRowHeight(1, 300);
    g.SetColWidth(0, 720);
    Show(g, 500, 300);

    // Fixed rows and columns are not scrolling cells of the view...
    EXPECT_TRUE(g.isRowHidden(0));
    EXPECT_TRUE(g.isRowHidden(1));
    EXPECT_FALSE(g.isRowHidden(2));
    EXPECT_TRUE(g.isColumnHidden(0));
    EXPECT_FALSE(g.isColumnHidden(1));
    // ...but strips as tall and as wide as they are.
    const int dpiX = g.logicalDpiX(), dpiY = g.logicalDpiY();
    EXPECT_EQ(g.horizontalHeader()->height(), std::lround(450 * dpiY / 1440.0) + std::lround(300 * dpiY / 1440.0));
    EXPECT_EQ(g.verticalHeader()->width(), std::lround(720 * dpiX / 1440.0));

    // Scrolling down keeps the header rows on screen.
    g.SetTopRow(6);
    EXPECT_EQ(g.GetTopRow(), 6);
    EXPECT_TRUE(g.horizontalHeader()->isVisible());

    // No fixed rows or columns: no strips.
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(g.horizontalHeader()->isVisible());
    EXPECT_FALSE(g.verticalHeader()->isVisible());
    EXPECT_FALSE(g.isRowHidden(0));
    EXPECT_FALSE(g.isColumnHidden(0));
}

TEST_F(GridTest, SizesInTwips) {
    CVSFlexGrid g;
    g.SetRows(4);
    g.SetCols(3);
    const int dpiX = g.logicalDpiX(), dpiY = g.logicalDpiY();
    g.SetColWidth(1, 1440);   // one inch
    g.SetColWidth(2, 1500);
    g.SetRowHeight(2, 720);
    g.SetRowHeight(3, 200);
    EXPECT_EQ(g.GetColWidth(1), 1440);
    EXPECT_EQ(g.GetColWidth(2), 1500);
    EXPECT_EQ(g.GetRowHeight(2), 720);
    EXPECT_EQ(g.columnWidth(1), dpiX);
    EXPECT_EQ(g.columnWidth(2), std::lround(1500 * dpiX / 1440.0));
    EXPECT_EQ(g.rowHeight(2), dpiY / 2);
    EXPECT_EQ(g.rowHeight(3), std::lround(200 * dpiY / 1440.0));
    // A row without a height of its own is at least one line of the font.
    EXPECT_GT(g.GetRowHeight(1), 0);
    EXPECT_GE(g.rowHeight(1), QFontMetrics(g.font()).height());
}

TEST_F(GridTest, FontIsTheSongFaceAtNinePoints) {
    CVSFlexGrid g;
    EXPECT_DOUBLE_EQ(g.font().pointSizeF(), 9.0);
    EXPECT_EQ(g.font().family(), MapFaceName("宋体"));
}

TEST_F(GridTest, MergedHeaderCells) {
    CVSFlexGrid g;
    g.SetRows(8);
    StationHeader(g);
    int r1, c1, r2, c2;
    struct Case { int row, col, r1, c1, r2, c2; };
    const Case cases[] = {
        {0, 0, 0, 0, 1, 0},     // 行号 over both header rows (corner)
        {1, 2, 0, 2, 1, 2},     // 地面高程 likewise, in the scrolling part
        {0, 9, 0, 8, 0, 10},    // 填方 over its three columns
        {1, 9, 1, 9, 1, 9},     // 土方 alone
        {0, 12, 0, 11, 0, 17},  // 挖方 over seven columns
        {1, 19, 1, 19, 1, 19},  // 挖方 under 结构层横断面积 does not join 挖方 above col 17
        {0, 20, 0, 19, 0, 20},
    };
    for (const Case& k : cases) {
        g.GetMergedRange(k.row, k.col, r1, c1, r2, c2);
        EXPECT_EQ((std::vector<int>{r1, c1, r2, c2}), (std::vector<int>{k.r1, k.c1, k.r2, k.c2}))
            << "cell " << k.row << "," << k.col;
    }
    // 行号 (fixed column) and 桩号 never join across the fixed border, even with equal text.
    g.SetTextMatrix(0, 1, "行号");
    g.GetMergedRange(0, 1, r1, c1, r2, c2);
    EXPECT_EQ(c1, 1);
    g.GetMergedRange(0, 0, r1, c1, r2, c2);
    EXPECT_EQ(c2, 0);
}

TEST_F(GridTest, MergedDataCellsAndSettings) {
    CVSFlexGrid g;
    g.SetRows(8);
    StationHeader(g);
    // A station's two rows hold the same texts; neighbours differ by blanks.
    for (int r = 2; r < 8; ++r) {
        int station = (r - 2) / 2;
        CString run(' ', station % 2 ? 1 : 2);
        g.SetTextMatrix(r, 2, run + "12.000");
        g.SetTextMatrix(r, 5, "");
    }
    g.SetTextMatrix(2, 1, "K0+000  ");
    g.SetTextMatrix(3, 1, "K0+000  ");
    g.SetTextMatrix(1, 2, "  12.000");   // header equal to the data below: fixed border holds
    int r1, c1, r2, c2;
    g.GetMergedRange(4, 2, r1, c1, r2, c2);
    EXPECT_EQ((std::vector<int>{r1, r2}), (std::vector<int>{4, 5}));
    g.GetMergedRange(2, 2, r1, c1, r2, c2);
    EXPECT_EQ((std::vector<int>{r1, r2}), (std::vector<int>{2, 3}));
    // Empty cells never merge.
    g.GetMergedRange(3, 5, r1, c1, r2, c2);
    EXPECT_EQ((std::vector<int>{r1, r2}), (std::vector<int>{3, 3}));
    // A column that does not merge keeps its cells apart.
    g.SetMergeCol(2, false);
    g.GetMergedRange(4, 2, r1, c1, r2, c2);
    EXPECT_EQ(r2, 4);
    g.SetMergeCol(2, true);
    // Fixed cells only: data apart, header still merged.
    g.SetMergeCells(flexMergeFixedOnly);
    g.GetMergedRange(4, 2, r1, c1, r2, c2);
    EXPECT_EQ(r2, 4);
    g.GetMergedRange(0, 9, r1, c1, r2, c2);
    EXPECT_EQ((std::vector<int>{c1, c2}), (std::vector<int>{8, 10}));
    g.SetMergeCells(flexMergeNever);
    g.GetMergedRange(0, 9, r1, c1, r2, c2);
    EXPECT_EQ((std::vector<int>{c1, c2}), (std::vector<int>{9, 9}));
}

TEST_F(GridTest, MergedHeaderIsDrawnAsOneCell) {
    CVSFlexGrid g;
    g.SetRows(6);
    StationHeader(g);
    Show(g, 1400, 300);
    QImage img = g.grab().toImage();
    QHeaderView* h = g.horizontalHeader();
    // The border between columns 8 and 9, in widget coordinates.
    int x = h->geometry().left() + h->sectionViewportPosition(9) - 1;
    int row0 = h->geometry().top() + g.rowHeight(0) / 2;   // inside 填方
    int row1 = h->geometry().top() + h->height() - 4;      // inside 合计 | 土方
    QRgb fixedBack = QColor(232, 232, 232).rgb() & 0xFFFFFF;
    EXPECT_EQ(Pixel(img, x, row0), fixedBack);
    EXPECT_NE(Pixel(img, x, row1), fixedBack);
}

TEST_F(GridTest, HiddenColumns) {
    CVSFlexGrid g;
    g.SetRows(4);
    StationHeader(g);
    for (int c : {9, 10, 12, 13, 14, 15, 16, 17}) g.SetColHidden(c, true);
    EXPECT_TRUE(g.GetColHidden(9));
    EXPECT_TRUE(g.isColumnHidden(9));
    EXPECT_FALSE(g.GetColHidden(8));
    EXPECT_FALSE(g.isColumnHidden(8));
    // Hiding keeps the width for when the column comes back.
    EXPECT_EQ(g.GetColWidth(9), 1200);
    g.SetColHidden(9, false);
    EXPECT_FALSE(g.isColumnHidden(9));
    EXPECT_EQ(g.columnWidth(9), std::lround(1200 * g.logicalDpiX() / 1440.0));
    // A hidden fixed column leaves the fixed strip.
    Show(g, 600, 200);
    int w = g.verticalHeader()->width();
    g.SetColHidden(0, true);
    QCoreApplication::processEvents();
    EXPECT_GT(w, 0);
    EXPECT_EQ(g.verticalHeader()->width(), 0);
}

TEST_F(GridTest, RowDataSurvivesGrowth) {
    CVSFlexGrid g;
    g.SetRows(3);
    int a = 0, b = 0;
    g.SetRowData(1, reinterpret_cast<intptr_t>(&a));
    g.SetRowData(2, -7);
    g.SetRows(6);
    EXPECT_EQ(reinterpret_cast<int*>(g.GetRowData(1)), &a);
    EXPECT_EQ(g.GetRowData(2), -7);
    EXPECT_EQ(g.GetRowData(5), 0);
    EXPECT_EQ(g.GetRowData(6), 0);   // outside
    g.SetRowData(5, reinterpret_cast<intptr_t>(&b));
    EXPECT_EQ(reinterpret_cast<int*>(g.GetRowData(5)), &b);
}

TEST_F(GridTest, OutlineCollapseHidesTheNodesRows) {
    CVSFlexGrid g;
    g.SetRows(9);
    g.SetCols(3);
    // 1: section (0), 2: item A (1) with stations 3-4, 5: item B (1) with 6-8.
    const int levels[] = {0, 0, 1, 2, 2, 1, 2, 2, 2};
    for (int r = 1; r < 9; ++r) {
        g.SetIsSubtotal(r, true);
        g.SetRowOutlineLevel(r, levels[r]);
        g.SetRowHeight(r, 450);
    }
    Show(g, 400, 400);
    g.SetIsCollapsed(2, flexOutlineCollapsed);
    EXPECT_EQ(g.GetIsCollapsed(2), flexOutlineCollapsed);
    EXPECT_TRUE(g.isRowHidden(3));
    EXPECT_TRUE(g.isRowHidden(4));
    EXPECT_FALSE(g.isRowHidden(5));
    // Collapsing the section hides everything under it; expanding it brings
    // back all but the rows of the still-collapsed item.
    g.SetIsCollapsed(1, flexOutlineCollapsed);
    for (int r = 2; r < 9; ++r) EXPECT_TRUE(g.isRowHidden(r)) << r;
    g.SetIsCollapsed(1, flexOutlineExpanded);
    EXPECT_FALSE(g.isRowHidden(2));
    EXPECT_TRUE(g.isRowHidden(3));
    EXPECT_FALSE(g.isRowHidden(6));
    EXPECT_EQ(g.GetRowOutlineLevel(6), 2);
    EXPECT_TRUE(g.GetIsSubtotal(6));

    // The button in the outline column (fixed column 0), indented by the
    // node's level, toggles the node.
    QHeaderView* v = g.verticalHeader();
    QPoint button(3 + 10 * 1 + 4, v->sectionViewportPosition(5) + v->sectionSize(5) / 2);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, button);
    EXPECT_EQ(g.GetIsCollapsed(5), flexOutlineCollapsed);
    EXPECT_TRUE(g.isRowHidden(7));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, button);
    EXPECT_FALSE(g.isRowHidden(7));
}

TEST_F(GridTest, CurrentCellSelectionAndTopRow) {
    CVSFlexGrid g;
    g.SetRows(40);
    g.SetCols(4);
    int changes = 0;
    g.OnRowColChange = [&] { ++changes; };
    Show(g, 400, 200);
    g.SetRow(5);
    g.SetCol(2);
    EXPECT_EQ(g.GetRow(), 5);
    EXPECT_EQ(g.GetCol(), 2);
    EXPECT_EQ(g.GetRowSel(), 5);
    EXPECT_GE(changes, 1);
    int before = changes;
    g.SetRow(5);   // the same cell again: no event
    EXPECT_EQ(changes, before);

    // Shift-click extends the selection: the other end is reported.
    g.SetTopRow(1);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(3, 2)).center());
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      g.visualRect(g.model()->index(6, 2)).center());
    EXPECT_EQ(g.GetRow(), 6);
    EXPECT_EQ(g.GetRowSel(), 3);

    g.SetTopRow(20);
    EXPECT_EQ(g.GetTopRow(), 20);
    g.SetTopRow(0);   // a fixed row: the first data row instead
    EXPECT_EQ(g.GetTopRow(), 1);
    // The header row can be made current by code.
    g.SetRow(0);
    EXPECT_EQ(g.GetRow(), 0);
}

// The station table with 10,000 stations: every row written, as a rebuild does.
TEST_F(GridTest, TenThousandRowsFillQuickly) {
    CVSFlexGrid g;
    StationHeader(g);
    Show(g, 1200, 600);
    QElapsedTimer t;
    t.start();
    const int rows = 2 + 10000;
    g.SetRedraw(false);
    g.SetRows(rows);
    for (int r = 2; r < rows; ++r) {
        g.SetRowData(r, r);
        g.SetIsSubtotal(r, true);
        g.SetRowOutlineLevel(r, r < 4 ? r - 2 : 2);
        g.SetRowHeight(r, r < 4 ? 450 : 200);
        for (int c = 0; c < 21; ++c) {
            CString s;
            s.Format("%s%.3f", (r / 2) % 2 ? " " : "  ", r * 0.5 + c);
            g.SetTextMatrix(r, c, s);
        }
    }
    g.SetRedraw(true);
    g.SetRow(5000);
    g.SetTopRow(4997);
    QImage img = g.grab().toImage();
    qint64 ms = t.elapsed();
    EXPECT_LT(ms, 2000) << ms << " ms";
    EXPECT_FALSE(img.isNull());
    EXPECT_EQ(g.GetTopRow(), 4997);
    EXPECT_EQ(g.GetRowData(9000), 9000);

    // A second rebuild of the same size is as quick.
    t.restart();
    g.SetRedraw(false);
    for (int r = 2; r < rows; ++r)
        for (int c = 0; c < 21; ++c) g.SetTextMatrix(r, c, "  1.000");
    g.SetRedraw(true);
    g.grab();
    EXPECT_LT(t.elapsed(), 2000);
}

// A screenshot of a station-like grid, looked at by hand.
TEST_F(GridTest, ScreenshotOfStationGrid) {
    CVSFlexGrid g;
    g.SetRows(2 + 2 + 8);
    StationHeader(g);
    g.SetBackColor(RGB(255, 255, 225));
    g.SetTextMatrix(2, 1, "第一标段");
    g.SetTextMatrix(3, 1, "路基土石方   ");
    const char* names[] = {"K0+000", "K0+020", "K0+040", "K0+060"};
    for (int i = 0; i < 4; ++i) {
        CString run(' ', i % 2 ? 1 : 2);
        for (int k = 0; k < 2; ++k) {
            int r = 4 + 2 * i + k;
            g.SetTextMatrix(r, 0, k == 0 ? CString(std::to_string(i + 1)) : CString());
            g.SetTextMatrix(r, 1, CString(names[i]) + run);
            CString v;
            v.Format("%.3f", 101.5 + i);
            g.SetTextMatrix(r, 2, run + v);
            g.SetTextMatrix(r, 18, run + "路基标准断面");
            g.SetRowHeight(r, 200);
        }
    }
    for (int r = 2; r < g.GetRows(); ++r) {
        g.SetIsSubtotal(r, true);
        g.SetRowOutlineLevel(r, r == 2 ? 0 : r == 3 ? 1 : 2);
        if (r < 4) g.SetRowHeight(r, 450);
    }
    // Interval cells between stations 1 and 2, one of them typed by the user.
    g.SetTextMatrix(5, 7, "  20.000");
    g.SetTextMatrix(6, 7, "  20.000");
    g.SetCellBackColor(5, 7, RGB(255, 255, 128));
    g.SetCellBackColor(6, 7, RGB(255, 255, 128));
    Show(g, 1000, 320);
    g.SetRow(6);
    g.SetCol(2);
    QCoreApplication::processEvents();
    QImage img = g.grab().toImage();
    ASSERT_TRUE(img.save(QString(GRID_SHOT_DIR) + "/grid_station.png"));
}
