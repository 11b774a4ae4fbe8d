// Shared set-up of the grid tests: one application for all widgets, and the
// two-row station header used by several tests.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "grid/vsflexgrid.h"

inline void EnsureApp() {
    static int argc = 1;
    static char arg0[] = "grid_tests";
    static char* argv[] = {arg0, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
}

class GridTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApp(); }
    // Shows the grid in a window of its own and waits until it can be drawn.
    static void Show(CVSFlexGrid& g, int w = 900, int h = 400) {
        g.resize(w, h);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        g.activateWindow();
        g.setFocus();
        QCoreApplication::processEvents();
    }
};

// The station table's header: 21 columns, 2 fixed rows, 1 fixed column.
inline void StationHeader(CVSFlexGrid& g) {
    static const char* top[21] = {"行号", "桩号", "地面高程", "设计高程", "填面积", "挖面积", "填挖高",
                                  "桩距", "填方", "填方", "填方", "挖方", "挖方", "挖方", "挖方", "挖方",
                                  "挖方", "挖方", "帽子名称", "结构层横断面积", "结构层横断面积"};
    static const char* sub[21] = {"行号", "桩号", "地面高程", "设计高程", "填面积", "挖面积", "填挖高",
                                  "桩距", "合计", "土方", "石方", "合计", "松土", "普通土", "硬土", "软石",
                                  "次坚石", "坚石", "帽子名称", "挖方", "填方"};
    g.SetCols(21);
    g.SetFixedRows(2);
    g.SetFixedCols(1);
    g.SetMergeCells(flexMergeFree);
    g.SetMergeRow(0, true);
    g.SetMergeRow(1, true);
    for (int c = 0; c < 21; ++c) {
        g.SetTextMatrix(0, c, top[c]);
        g.SetTextMatrix(1, c, sub[c]);
        g.SetMergeCol(c, true);
        g.SetColWidth(c, c == 0 ? 1000 : c == 1 ? 1500 : c == 18 ? 1800 : 1200);
        g.SetColAlignment(c, c == 1 ? flexAlignLeftCenter : flexAlignRightCenter);
        if (c > 1) g.SetFixedAlignment(c, flexAlignCenterCenter);
    }
    g.SetRowHeight(0, 250);
    g.SetRowHeight(1, 250);
}
