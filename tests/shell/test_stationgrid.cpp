/*
 * Runs the station grid against a live shell. For the StationGrid tests, a generated six-station
 * project is saved to a temporary file and opened through the application, so cells can be
 * compared with the model objects behind them. Stations take two rows each below four leading
 * rows, and a spacing shows both in the second row of one station and in the first row of the
 * next. Most edits are imitated by writing the cell text and then calling the view's after-edit
 * handler; the closing test types into a real editor instead. One test uses the plain shell
 * fixture to open the shipped example.
 */
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>

#include "fixture.h"
#include "framework/format.h"
#include "model/ewdoc.h"
#include "shell_fixture.h"

namespace {

// Works on its own copy, so a comparison depends on the cell's value and not on padding around it.
CString Trim(CString s) {
    s.Trim();
    return s;
}

class StationGrid : public ShellTest {
protected:
    // The shell has to be started before a file can be opened. A failed ASSERT here makes the test
    // framework skip the test body, so tests can use view and project without checking them for
    // null.
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        // A sample project of 6 stations written to a file and opened.
        CEwDoc doc;
        ewfixture::Options opt;
        opt.stations = 6;
        opt.periods = 2;
        sub = ewfixture::BuildSection(doc.m_parent, opt);
        ASSERT_NE(sub, nullptr);
        path = CStr(dir.filePath("sample.vls"));
        ASSERT_TRUE(doc.OnSaveDocument(path));
        ASSERT_NE(app->OpenDocumentFile(path), nullptr);
        view = View();
        ASSERT_NE(view, nullptr);
        // Taken from the opened document, not from the one built above, so that edits made through
        // the grid show up in the objects the tests read.
        project = view->GetCurrentProject();
        ASSERT_NE(project, nullptr);
    }
    CVSFlexGrid& Grid() { return view->m_grid; }
    // Station k, counted from zero, has its first row at 4 + 2k and its second at 5 + 2k; station
    // 3 therefore starts at row 8.
    int FirstStationRow() const { return 4; }   // 2 header rows, section, sub-item

    QTemporaryDir dir;
    CString path;
    CAProject* sub = nullptr;
    CEwView* view = nullptr;
    CAProject* project = nullptr;
};

}  // namespace

TEST_F(StationGrid, RowsShowTheSectionSubItemAndStationsWithIntervalsBetween) {
    const int n = project->m_lstPile.GetCount();
    ASSERT_EQ(n, 6);
    // With six stations this is 2 + 1 + 1 + 12 = 16 rows, numbered 0 to 15.
    EXPECT_EQ(Grid().GetRows(), 2 + 1 + 1 + 2 * n);
    EXPECT_EQ(Grid().GetCols(), 21);
    EXPECT_EQ(Grid().GetTextMatrix(0, 8), "填方");
    EXPECT_EQ(Grid().GetTextMatrix(1, 13), "普通土");
    EXPECT_EQ(Trim(Grid().GetTextMatrix(3, 1)), project->m_strName);
    CAPile* s1 = project->m_lstPile.GetAt(0);
    // Spacing and volumes of an interval are stored on its later station, so the values between
    // stations 1 and 2 come from s2 even where they show in a row of station 1.
    CAPile* s2 = project->m_lstPile.GetAt(1);
    int r = FirstStationRow();
    EXPECT_EQ(Grid().GetTextMatrix(r, 0), "1");
    EXPECT_EQ(Trim(Grid().GetTextMatrix(r, 1)), s1->m_strStation);
    EXPECT_EQ(Trim(Grid().GetTextMatrix(r, 2)), CString(fmt_c::Format("%.3f", s1->m_dGroundElev)));
    EXPECT_EQ(Trim(Grid().GetTextMatrix(r + 1, 3)), CString(fmt_c::Format("%.3f", s1->m_dDesignElev)));
    // The interval from station 1 to 2 sits in the second row of 1 and the first of 2.
    CString spacing = fmt_c::Format("%.3f", s2->m_dDistance);
    EXPECT_EQ(Trim(Grid().GetTextMatrix(r, 7)), "");
    EXPECT_EQ(Trim(Grid().GetTextMatrix(r + 1, 7)), spacing);
    EXPECT_EQ(Trim(Grid().GetTextMatrix(r + 2, 7)), spacing);
    EXPECT_EQ(Trim(Grid().GetTextMatrix(r + 1, 11)), CString(fmt_c::Format("%.3f", s2->m_dCutVolume)));
    // Neighbouring stations never share a cell text, even for equal values.
    EXPECT_NE(Grid().GetTextMatrix(r + 1, 1), Grid().GetTextMatrix(r + 2, 1));
    // The second row of the last station has no interval after it, so its spacing stays blank.
    EXPECT_EQ(Trim(Grid().GetTextMatrix(Grid().GetRows() - 1, 7)), "");
    // Soil and rock detail columns follow the document's flag.
    EXPECT_TRUE(Grid().GetColHidden(13));
    // Showing the hidden columns changes only the display, so the document must stay unmodified
    // afterwards.
    Main()->RouteCommand(32856);
    EXPECT_FALSE(Grid().GetColHidden(13));
    EXPECT_FALSE(Child()->GetEwDoc()->IsModified());
}

TEST_F(StationGrid, PeriodTabsSwitchTheValuesShown) {
    QTabBar* tabs = Child()->m_wndPeriodTabs;
    // Two periods give three tabs: tab 0 shows the design values and tab i shows period i - 1. Tab
    // 2 therefore reads index 1 of each station's pay list below.
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(1), QStr(project->m_lstPayInfo.GetAt(0)->m_strName));
    tabs->setCurrentIndex(2);
    EXPECT_EQ(Grid().GetTextMatrix(0, 3), "计量高程");
    EXPECT_EQ(Grid().GetBackColor(), RGB(177, 199, 254));
    CAPile* s2 = project->m_lstPile.GetAt(1);
    CAPay* rec = s2->m_lstPay.GetAt(1);
    int r = FirstStationRow() + 2;
    EXPECT_EQ(Trim(Grid().GetTextMatrix(r, 8)), CString(fmt_c::Format("%.3f", rec->m_dFillVolume)));
    tabs->setCurrentIndex(0);
    EXPECT_EQ(Grid().GetTextMatrix(0, 3), "设计高程");
}

TEST_F(StationGrid, TypedSpacingRecalculatesAndMarksTheProject) {
    int r = FirstStationRow() + 1;   // second row of station 1: spacing to station 2
    // Whether the grid can be edited depends on the current cell, so row and column are set before
    // asking.
    Grid().SetRow(r);
    Grid().SetCol(7);
    EXPECT_EQ(Grid().GetEditable(), flexEDKbdMouse);
    // Writing the text only fills the cell; the handler call after it carries the value into the
    // model and recalculates.
    Grid().SetTextMatrix(r, 7, "25.5");
    view->OnGridAfterEdit(r, 7);
    CAPile* s2 = project->m_lstPile.GetAt(1);
    EXPECT_DOUBLE_EQ(s2->m_dDistance, 25.5);
    EXPECT_TRUE(s2->m_bManualDistance);
    EXPECT_TRUE(Child()->GetEwDoc()->IsModified());
    EXPECT_EQ(Grid().GetCellBackColor(r, 7), RGB(255, 255, 128));
    // Volumes follow the typed spacing (average end areas by default).
    CAPile* s1 = project->m_lstPile.GetAt(0);
    // End areas of 10 and 20, for example, would give 15 * 25.5 = 382.5.
    double want = (s1->m_dCutArea + s2->m_dCutArea) / 2 * 25.5;
    EXPECT_NEAR(s2->m_dCutVolume, want, 0.01);
    // The natural spacing clears the mark again.
    double natural = s2->m_dChainage - s1->m_dChainage;
    // The text is slightly off on purpose: a natural spacing of 20 is typed as 20.0004. It must
    // count as natural, and the exact chainage difference must be stored, not the typed figure.
    Grid().SetTextMatrix(r, 7, CString(fmt_c::Format("%.4f", natural + 0.0004)));
    view->OnGridAfterEdit(r, 7);
    EXPECT_FALSE(s2->m_bManualDistance);
    EXPECT_DOUBLE_EQ(s2->m_dDistance, natural);
    EXPECT_NE(Grid().GetCellBackColor(r, 7), RGB(255, 255, 128));
}

TEST_F(StationGrid, OnlySpacingCellsBetweenStationsAreEditable) {
    const int n = project->m_lstPile.GetCount();
    int first = FirstStationRow();
    // For six stations this is row 14, so last + 1 is the final row of the grid.
    int last = first + 2 * (n - 1);
    struct Case { int row, col; bool editable; } cases[] = {
        {first, 7, false},        // first row of the first station
        {first + 1, 7, true},
        {first + 2, 7, true},     // shows and edits the spacing from station 1
        {last, 7, true},
        {last + 1, 7, false},     // second row of the last station
        {first + 1, 6, false},
        {3, 7, false},            // the sub-item row
    };
    for (const Case& c : cases) {
        Grid().SetRow(c.row);
        Grid().SetCol(c.col);
        EXPECT_EQ(Grid().GetEditable() == flexEDKbdMouse, c.editable) << c.row << "," << c.col;
    }
}

TEST_F(StationGrid, SelectingByChainage) {
    // The second argument limits how far off a match may be. With 0.01, a chainage 5 past station
    // 3 finds nothing, while with 0 one that is 3 past it still selects station 3. A chainage of
    // -1 fails even with 0.
    EXPECT_FALSE(view->SelectRowByChainage(-1.0, 0));
    CAPile* s3 = project->m_lstPile.GetAt(2);
    EXPECT_FALSE(view->SelectRowByChainage(s3->m_dChainage + 5, 0.01));
    EXPECT_TRUE(view->SelectRowByChainage(s3->m_dChainage + 3, 0));
    EXPECT_EQ(Grid().GetRow(), FirstStationRow() + 4);   // the first row of station 3
}

TEST_F(StationGrid, Screenshot) {
    Main()->resize(1400, 860);
    Main()->showNormal();
    // Lets pending layout and paint events run before the window is grabbed.
    QCoreApplication::processEvents();
    QString out = QString::fromUtf8(qgetenv("EW_SCREENSHOT_DIR"));
    if (out.isEmpty()) GTEST_SKIP() << "EW_SCREENSHOT_DIR not set";
    ASSERT_TRUE(Main()->grab().save(out + "/main_window.png"));
}

TEST_F(ShellTest, TheShippedExampleOpensWithItsStations) {
    ASSERT_TRUE(Start());
    CDocument* doc = app->OpenDocumentFile(CString(EW_EXAMPLES_DIR) + "/示例工程.vls");
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(messages.empty());
    CAProject* p = View()->GetCurrentProject();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_lstPile.GetCount(), 101);
    EXPECT_EQ(p->m_lstPayInfo.GetCount(), 3);
    // Four leading rows plus two for each of 101 stations make 206.
    EXPECT_EQ(View()->m_grid.GetRows(), 2 + 2 + 2 * 101);
    EXPECT_EQ(p->m_lstPaper.GetCount(), 20);
}

TEST_F(StationGrid, ASpacingThatIsNoNumberOrNegativeIsRefused) {
    int r = FirstStationRow() + 1;
    CAPile* s2 = project->m_lstPile.GetAt(1);
    const double before = s2->m_dDistance;
    const double volume = s2->m_dCutVolume;
    // These texts cover different ways to fail: "1e999" is beyond the range of a double, and a NaN
    // compares false with everything, so a plain test for less than zero would let it through.
    for (const char* text : {"nan", "inf", "-inf", "1e999", "-20"}) {
        // Cleared on each pass so that the count below means one message per refused text.
        messages.clear();
        Grid().SetTextMatrix(r, 7, text);
        view->OnGridAfterEdit(r, 7);
        EXPECT_EQ(s2->m_dDistance, before) << text;
        EXPECT_FALSE(s2->m_bManualDistance) << text;
        EXPECT_EQ(s2->m_dCutVolume, volume) << text;
        EXPECT_EQ(messages.size(), 1u) << text;
        // The refused text must also leave the cell, replaced by the old spacing.
        EXPECT_EQ(Trim(Grid().GetTextMatrix(r, 7)), CString(fmt_c::Format("%.3f", before))) << text;
    }
    EXPECT_FALSE(Child()->GetEwDoc()->IsModified());
}

TEST_F(StationGrid, ARowThatIsNoLongerAStationLosesTheSpacingColour) {
    const int n = project->m_lstPile.GetCount();
    int r = FirstStationRow() + 2 * (n - 1);   // first row of the last station
    Grid().SetRow(r - 1);
    Grid().SetCol(7);
    Grid().SetTextMatrix(r - 1, 7, "3.25");
    // The edit is made in row 13, the second row of station 5, but the same spacing also shows in
    // row 14, so both cells take the colour.
    view->OnGridAfterEdit(r - 1, 7);
    ASSERT_EQ(Grid().GetCellBackColor(r, 7), RGB(255, 255, 128));
    // The last station goes and a second sub-item follows: its row is where
    // the marked spacing was.
    project->m_lstPile.RemoveAt(n - 1);
    auto* other = new CAProject;
    other->m_pParent = project->m_pParent;
    other->m_pTemplateList = project->m_pTemplateList;
    project->m_pParent->m_lstProject.AddTail(other);
    // The lists were changed directly in the model, so the grid has to be refilled before its rows
    // are read. Five stations now end at row 13, which puts the new sub-item at row 14.
    view->RefreshGrid(nullptr);
    ASSERT_EQ(view->RowObject(r), other);
    EXPECT_EQ(Grid().GetCellBackColor(r, 7), Grid().GetBackColor());
    EXPECT_EQ(Grid().GetCellBackColor(r - 1, 7), Grid().GetBackColor());   // now the last row
}

TEST_F(StationGrid, ClosingWhileASpacingIsTypedAsksToSaveIt) {
    int r = FirstStationRow() + 1;
    Main()->show();
    Grid().SetRow(r);
    Grid().SetCol(7);
    ASSERT_EQ(Grid().GetEditable(), flexEDKbdMouse);
    Grid().setFocus();
    // The cast selects the base class's edit by index, which opens a real editor on the cell.
    static_cast<QAbstractItemView&>(Grid()).edit(Grid().model()->index(r, 7));
    QCoreApplication::processEvents();
    auto* editor = Grid().findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Setting the text does not end the edit, so the value is still only in the editor when the
    // close command arrives.
    editor->setText("33.5");
    // The reply has to be in place before the command runs, because the question is asked while
    // the close is being handled.
    answer = IDCANCEL;
    messages.clear();
    CAPile* s2 = project->m_lstPile.GetAt(1);
    const size_t docs = app->m_pProjectTemplate->GetDocuments().size();
    Main()->RouteCommand(ID_FILE_CLOSE);
    QCoreApplication::processEvents();
    // The typed spacing is taken and the close asks; cancelled, nothing closes.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("是否保存"), std::string::npos);
    EXPECT_EQ(app->m_pProjectTemplate->GetDocuments().size(), docs);
    EXPECT_DOUBLE_EQ(s2->m_dDistance, 33.5);
}
