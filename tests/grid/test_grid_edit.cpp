// In-place editing, the after-edit and key-down events, check boxes and
// drop-down lists, driven by key and mouse events.
#include <QComboBox>
#include <QLineEdit>

#include <utility>
#include <vector>

#include "grid_fixture.h"

namespace {

// A set-up grid: header row, three rows, last one for new entries.
void ListGrid(CVSFlexGrid& g) {
    // Row 0 is the header and rows 1 to 4 take data, so row 4 is the last one. Column 0 stays
    // fixed because the grid starts with one fixed column.
    g.SetRows(5);
    g.SetCols(4);
    g.SetTextMatrix(0, 1, "长度");
    g.SetTextMatrix(0, 2, "斜率");
    g.SetTextMatrix(0, 3, "类型");
    g.SetRowHeight(0, 450);
    for (int c = 0; c < 4; ++c) g.SetColWidth(c, 1200);
}

QLineEdit* OpenLineEditor(CVSFlexGrid& g) {
    // Editors are children of the viewport, not of the grid itself. Only a visible one counts as
    // open, since a closed editor may stay on as a hidden child until Qt deletes it.
    for (QLineEdit* e : g.viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) return e;
    return nullptr;
}

QComboBox* OpenCombo(CVSFlexGrid& g) {
    // Same search for drop-down cells; null means that no list is open.
    for (QComboBox* e : g.viewport()->findChildren<QComboBox*>())
        if (e->isVisible()) return e;
    return nullptr;
}

}  // namespace

TEST_F(GridTest, TypingCommitsAndFiresAfterEditOnce) {
    CVSFlexGrid g;
    ListGrid(g);
    g.SetEditable(flexEDKbdMouse);
    std::vector<std::pair<int, int>> edits;
    g.OnAfterEdit = [&](int r, int c) { edits.push_back({r, c}); };
    Show(g, 600, 300);
    g.SetRow(3);
    g.SetCol(2);

    QTest::keyClick(&g, Qt::Key_1);   // the first key opens the editor and is typed into it
    QLineEdit* ed = OpenLineEditor(g);
    ASSERT_NE(ed, nullptr);
    // Together with the opening key this makes "12.5"; if the grid swallowed the first key, the
    // cell would end up as "2.5".
    QTest::keyClicks(ed, "2.5");
    QTest::keyClick(ed, Qt::Key_Return);
    // Lets work queued by the key press finish, so that the checks see the edit committed and its
    // editor closed.
    QCoreApplication::processEvents();
    EXPECT_EQ(g.GetTextMatrix(3, 2), "12.5");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0], std::make_pair(3, 2));
    EXPECT_EQ(OpenLineEditor(g), nullptr);

    // Escape drops the edit: no event, text kept.
    QTest::keyClick(&g, Qt::Key_9);
    ed = OpenLineEditor(g);
    ASSERT_NE(ed, nullptr);
    QTest::keyClick(ed, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.GetTextMatrix(3, 2), "12.5");
    EXPECT_EQ(edits.size(), 1u);

    // Moving away with an arrow key ends the edit first, then the cell changes.
    std::vector<char> order;
    // Both handlers write into one list, which makes their relative order visible. From here on
    // edits is no longer filled.
    g.OnAfterEdit = [&](int, int) { order.push_back('E'); };
    g.OnRowColChange = [&] { order.push_back('C'); };
    // Typing replaces the old text instead of adding to it: the cell goes from "12.5" to "7".
    QTest::keyClick(&g, Qt::Key_7);
    ed = OpenLineEditor(g);
    ASSERT_NE(ed, nullptr);
    QTest::keyClick(ed, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.GetTextMatrix(3, 2), "7");
    EXPECT_EQ(g.GetRow(), 4);
    EXPECT_EQ(order, (std::vector<char>{'E', 'C'}));
}

TEST_F(GridTest, AfterEditHandlerMayRefillTheGrid) {
    CVSFlexGrid g;
    ListGrid(g);
    g.SetEditable(flexEDKbdMouse);
    // As a new-entry row does: the row becomes a record and a new last row appears.
    g.OnAfterEdit = [&](int r, int c) {
        // Works only if the new text is stored before the event fires; otherwise the cell would
        // read as empty here and no row would be added. Row 4 is last of 5, so the grid grows to 6
        // and the star lands in row 5.
        if (r == g.GetRows() - 1 && !g.GetTextMatrix(r, c).empty()) {
            g.SetRows(g.GetRows() + 1);
            g.SetTextMatrix(g.GetRows() - 1, 0, "*");
        }
    };
    // The handler changes the row count while the edit is still being finished, so closing the
    // editor must cope with a grid that has just been resized.
    Show(g, 600, 300);
    g.SetRow(4);
    g.SetCol(1);
    QTest::keyClick(&g, Qt::Key_5);
    QLineEdit* ed = OpenLineEditor(g);
    ASSERT_NE(ed, nullptr);
    QTest::keyClick(ed, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.GetRows(), 6);
    EXPECT_EQ(g.GetTextMatrix(4, 1), "5");
    EXPECT_EQ(g.GetTextMatrix(5, 0), "*");
}

TEST_F(GridTest, EditSwitchIsSetPerCellFromTheCellChange) {
    CVSFlexGrid g;
    ListGrid(g);
    // Only column 2 of data rows may be typed into.
    g.OnRowColChange = [&] { g.SetEditable(g.GetCol() == 2 ? flexEDKbdMouse : flexEDNone); };
    int edits = 0;
    g.OnAfterEdit = [&](int, int) { ++edits; };
    Show(g, 600, 300);
    g.SetRow(2);
    g.SetCol(3);
    QTest::keyClick(&g, Qt::Key_4);
    EXPECT_EQ(OpenLineEditor(g), nullptr);
    EXPECT_EQ(g.GetTextMatrix(2, 3), "");

    // Double click on the editable column opens the editor.
    QRect cell = g.visualRect(g.model()->index(2, 2));
    // The single click makes (2, 2) the current cell, and the handler then turns editing on in
    // time for the double click.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    QLineEdit* ed = OpenLineEditor(g);
    ASSERT_NE(ed, nullptr);
    ed->setText("0.5");
    QTest::keyClick(ed, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.GetTextMatrix(2, 2), "0.5");
    // Counts this edit alone: the key refused in column 3 raised no event.
    EXPECT_EQ(edits, 1);

    // The fixed column never edits, whatever the switch.
    g.SetEditable(flexEDKbdMouse);
    // Asks the model directly, as the fixed cells are not shown as ordinary cells of the view. The
    // second check covers the header row in the same way.
    EXPECT_FALSE(g.model()->flags(g.model()->index(2, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(g.model()->flags(g.model()->index(0, 2)) & Qt::ItemIsEditable);
}

TEST_F(GridTest, DeleteKeyIsReportedAndDoesNotEdit) {
    CVSFlexGrid g;
    ListGrid(g);
    g.SetTextMatrix(2, 1, "1.000");
    std::vector<std::pair<int, int>> keys;
    g.OnKeyDown = [&](int k, int s) { keys.push_back({k, s}); };
    Show(g, 600, 300);
    g.SetRow(2);
    g.SetCol(1);
    // The key must be reported exactly once in either mode, and clearing the cell is left to the
    // handler: the grid keeps "1.000".
    for (int mode : {flexEDNone, flexEDKbdMouse}) {
        keys.clear();
        g.SetEditable(mode);
        QTest::keyClick(&g, Qt::Key_Delete);
        ASSERT_EQ(keys.size(), 1u);
        // Handlers receive Windows virtual key codes, not Qt's: Delete is 46 and Insert is 45. The
        // second value holds the modifier keys, 0 for none.
        EXPECT_EQ(keys[0], std::make_pair(46, 0));
        EXPECT_EQ(OpenLineEditor(g), nullptr);
        EXPECT_EQ(g.GetTextMatrix(2, 1), "1.000");
    }
    keys.clear();
    QTest::keyClick(&g, Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0], std::make_pair(45, int(flexShiftMask)));
}

TEST_F(GridTest, CheckBoxColumnToggles) {
    CVSFlexGrid g;
    g.SetRows(4);
    g.SetCols(3);
    // Without fixed columns, column 0 is an ordinary cell that can be clicked; by default it would
    // belong to the fixed strip.
    g.SetFixedCols(0);
    g.SetColDataType(0, flexDTBoolean);
    g.SetColAlignment(0, flexAlignCenterCenter);
    g.SetColWidth(0, 400);
    std::vector<std::pair<int, int>> edits;
    g.OnAfterEdit = [&](int r, int c) { edits.push_back({r, c}); };
    Show(g, 400, 200);
    // Taken after Show, when the layout that the click position depends on is in place.
    QRect cell = g.visualRect(g.model()->index(2, 0));

    // Not editable: the box stays as it is.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_FALSE(g.GetCellChecked(2, 0));
    EXPECT_TRUE(edits.empty());

    g.SetEditable(flexEDKbdMouse);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(g.GetCellChecked(2, 0));
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0], std::make_pair(2, 0));
    EXPECT_EQ(OpenLineEditor(g), nullptr);   // no text editor on a check box

    // Space acts on the current cell, which the click above made (2, 0), and counts as a second
    // edit.
    QTest::keyClick(&g, Qt::Key_Space);
    EXPECT_FALSE(g.GetCellChecked(2, 0));
    EXPECT_EQ(edits.size(), 2u);

    // Set by code in another row; row 1 stays unchecked, so the state belongs to the cell and not
    // to the column.
    g.SetCellChecked(3, 0, true);
    EXPECT_TRUE(g.GetCellChecked(3, 0));
    EXPECT_FALSE(g.GetCellChecked(1, 0));
}

TEST_F(GridTest, DropDownListChoosesAnItem) {
    CVSFlexGrid g;
    ListGrid(g);
    // Bars separate the items. With no bar in front, the user can only pick from the list.
    g.SetColComboList(3, "长度|宽度|高度");
    g.SetTextMatrix(2, 3, "长度");
    g.SetEditable(flexEDKbdMouse);
    std::vector<std::pair<int, int>> edits;
    g.OnAfterEdit = [&](int r, int c) { edits.push_back({r, c}); };
    Show(g, 600, 300);
    g.SetRow(2);
    g.SetCol(3);
    EXPECT_EQ(g.GetColComboList(3), "长度|宽度|高度");

    QTest::keyClick(&g, Qt::Key_F2);
    QComboBox* cb = OpenCombo(g);
    ASSERT_NE(cb, nullptr);
    ASSERT_EQ(cb->count(), 3);
    EXPECT_EQ(cb->itemText(2), "高度");
    EXPECT_FALSE(cb->isEditable());
    EXPECT_EQ(cb->currentText(), "长度");
    // Moves from item 0, the cell's present text, to item 1. The choice is stored at once, without
    // Return.
    QTest::keyClick(cb, Qt::Key_Down);   // a choice ends the edit
    QCoreApplication::processEvents();
    EXPECT_EQ(g.GetTextMatrix(2, 3), "宽度");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0], std::make_pair(2, 3));

    // Leaving a list without a choice keeps a text that is not in it.
    g.SetTextMatrix(3, 3, "x");
    g.SetRow(3);
    QTest::keyClick(&g, Qt::Key_F2);
    cb = OpenCombo(g);
    ASSERT_NE(cb, nullptr);
    g.SetRow(2);   // moving away commits
    QCoreApplication::processEvents();
    EXPECT_EQ(g.GetTextMatrix(3, 3), "x");
}

TEST_F(GridTest, DropDownWithLeadingBarAlsoTakesTypedText) {
    CVSFlexGrid g;
    ListGrid(g);
    // The leading bar only switches typing on and adds no empty item: the count is 3, and item 0
    // is the first name after the bar.
    g.SetColComboList(1, "|没有选择默认模板|路基标准断面|桥头");
    g.SetEditable(flexEDKbdMouse);
    int edits = 0;
    g.OnAfterEdit = [&](int, int) { ++edits; };
    Show(g, 600, 300);
    g.SetRow(4);
    g.SetCol(1);
    QTest::keyClick(&g, Qt::Key_F2);
    QComboBox* cb = OpenCombo(g);
    ASSERT_NE(cb, nullptr);
    EXPECT_TRUE(cb->isEditable());
    ASSERT_EQ(cb->count(), 3);
    EXPECT_EQ(cb->itemText(0), "没有选择默认模板");
    // Typed into the combo's inner line edit. The cell was empty, so the result is exactly "T-9".
    QTest::keyClicks(cb->lineEdit(), "T-9");
    QTest::keyClick(cb->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.GetTextMatrix(4, 1), "T-9");
    EXPECT_EQ(edits, 1);
}

// A set-up list grid with two-line headers, a check-box column and an open
// drop-down, looked at by hand.
TEST_F(GridTest, ScreenshotOfSetupGrid) {
    CVSFlexGrid g;
    g.SetRows(5);
    g.SetCols(6);
    const char* heads[] = {"", "选择", "说明", "类型", "填方时至\r\n地面线厚度(米)", "挖方时至\r\n地面线厚度(米)"};
    const int widths[] = {1000, 600, 1500, 1200, 1500, 1500};
    for (int c = 0; c < 6; ++c) {
        g.SetTextMatrix(0, c, heads[c]);
        g.SetColWidth(c, widths[c]);
        g.SetFixedAlignment(c, flexAlignCenterCenter);
    }
    // Leaves room for the two-line headings: 450 twips are 450 / 1440 inch, or 30 pixels at 96
    // dpi.
    g.SetRowHeight(0, 450);
    g.SetColDataType(1, flexDTBoolean);
    g.SetColAlignment(1, flexAlignCenterCenter);
    g.SetColComboList(3, "长度|宽度|高度");
    for (int r = 1; r < 4; ++r) {
        CString n;
        n.Format("第%d次计量", r);
        g.SetTextMatrix(r, 0, n);
        g.SetTextMatrix(r, 2, "二期路基");
        g.SetTextMatrix(r, 3, "宽度");
        g.SetTextMatrix(r, 4, "0.300");
        // Row 2 stays unchecked, so the picture shows both states of the box.
        g.SetCellChecked(r, 1, r != 2);
    }
    g.SetTextMatrix(4, 0, "*");
    g.SetEditable(flexEDKbdMouse);
    Show(g, 560, 200);
    g.SetRow(2);
    g.SetCol(3);
    // Opens the list before the grab; as a child of the viewport, the combo is drawn into the
    // image.
    QTest::keyClick(&g, Qt::Key_F2);
    QCoreApplication::processEvents();
    QImage img = g.grab().toImage();
    // Fails only when the image cannot be written; its look is not compared with anything.
    ASSERT_TRUE(img.save(QString(GRID_SHOT_DIR) + "/grid_setup.png"));
}
