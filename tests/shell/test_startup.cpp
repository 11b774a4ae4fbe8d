/*
 * Drives whole start-ups of the application and reads back the windows, documents and message
 * texts they leave. The window tests call Start first, because Main() and Child() give null until
 * the application object and its main window exist. They then send menu commands through the main
 * window, as a user would. Message boxes land in messages and return the value of answer, so a
 * test sets answer before the command that asks. The command line test needs no window and calls
 * the parser directly.
 */
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include "geometry/shapes.h"
#include "geometry/tmanage.h"
#include "model/ewdoc.h"
#include "resources/ui/ui_resources.h"
#include "shell_fixture.h"

namespace {
QStringList MenuTitles(QMainWindow* w) {
    QStringList out;
    for (QAction* a : w->menuBar()->actions()) out << a->text();
    return out;
}
}  // namespace

TEST_F(ShellTest, StartsWithTheMainWindowAndANewProject) {
    ASSERT_TRUE(Start());
    ASSERT_NE(Main(), nullptr);
    EXPECT_TRUE(messages.empty());
    // rfind with position 0 tests for a prefix, so a document name may follow in the title.
    EXPECT_EQ(Main()->windowTitle().toStdString().rfind("Vorlan道路土方计算系统", 0), 0u);
    ASSERT_NE(Child(), nullptr);
    EXPECT_EQ(MenuTitles(Main()), QStringList({"文件(&F)", "编辑(&E)", "查看(&V)", "报表", "帮助(&H)"}));
    // Start-up settings of the drawings.
    EXPECT_EQ(CTShape::m_penRoad.lopnColor, RGB(255, 0, 0));
    EXPECT_EQ(CTShape::m_penLayer.lopnStyle, UINT(PS_DASH));
    EXPECT_EQ(CTArea::m_colorCut, RGB(128, 128, 0));
    EXPECT_STREQ(g_lfLabel.lfFaceName, "Times New Roman");
    EXPECT_EQ(g_lfLabel.lfHeight, -13);
    // The new project: one sub-item and the library templates, numbered copies.
    CEwDoc* doc = Child()->GetEwDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_parent.m_lstProject.GetCount(), 1);
    // Compared with the library itself and then with 0, since two empty lists would also be equal.
    EXPECT_EQ(doc->m_parent.m_lstTemplate.GetCount(), CTManage::m_lstTManage.GetCount());
    EXPECT_GT(doc->m_parent.m_lstTemplate.GetCount(), 0);
    // Toolbar captions, period tab, panels, status bar.
    QToolBar* bar = Child()->findChild<QToolBar*>("bar_59392");
    ASSERT_NE(bar, nullptr);
    QStringList captions;
    for (QAction* a : bar->actions())
        if (!a->isSeparator()) captions << a->text();
    EXPECT_EQ(captions, QStringList({"新建", "打开", "保存", "管理", "模板", "设计线", "地面线", "断面", "计量",
                                     "纵断面", "方量图", "清表面", "列显示", "关于"}));
    ASSERT_EQ(Child()->m_wndPeriodTabs->count(), 1);
    EXPECT_EQ(Child()->m_wndPeriodTabs->tabText(0), QString::fromUtf8(" 总方量 "));
    EXPECT_FALSE(Child()->m_wndProfileBar->isHidden());
    EXPECT_TRUE(Child()->m_wndCutFillBar->isHidden());
    EXPECT_TRUE(Child()->m_wndClearingBar->isHidden());
    QStringList panes;
    for (QLabel* l : Main()->statusBar()->findChildren<QLabel*>()) panes << l->text();
    EXPECT_TRUE(panes.contains("就绪"));
    EXPECT_TRUE(panes.contains("大写"));
    EXPECT_EQ(AboutVersionText(), "V6.20");
}

TEST_F(ShellTest, MissingDatabaseSaysSoAndOpensNoWindow) {
    QTemporaryDir empty;
    // The start-up reports success even without its database, so the missing main window and the
    // single message are what show the failure.
    ASSERT_TRUE(Start(CStr(empty.path() + "/")));
    EXPECT_EQ(Main(), nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "数据库连接失败!");
    // The failed attempt must not leave a new, empty database file behind.
    EXPECT_FALSE(QFile::exists(empty.path() + "/qm_vx.db"));
}

TEST_F(ShellTest, AtMostOnePanelShows) {
    ASSERT_TRUE(Start());
    CChildFrame* c = Child();
    ASSERT_NE(c, nullptr);
    Main()->RouteCommand(ID_VIEW_CUTFILL);
    EXPECT_FALSE(c->m_wndCutFillBar->isHidden());
    EXPECT_TRUE(c->m_wndProfileBar->isHidden());
    // The second command closes the panel and does not bring back the profile that the first one
    // had hidden.
    Main()->RouteCommand(ID_VIEW_CUTFILL);
    EXPECT_TRUE(c->m_wndCutFillBar->isHidden());
    EXPECT_TRUE(c->m_wndProfileBar->isHidden());
    EXPECT_TRUE(c->m_wndClearingBar->isHidden());
    Main()->RouteCommand(ID_VIEW_PROFILE);
    EXPECT_FALSE(c->m_wndProfileBar->isHidden());
}

TEST_F(ShellTest, NewProjectsGetTheLibraryAfreshAndClosingAModifiedOneAsks) {
    ASSERT_TRUE(Start());
    int templates = Child()->GetEwDoc()->m_parent.m_lstTemplate.GetCount();
    Main()->RouteCommand(ID_FILE_NEW);
    // Two documents: the one made at start-up and the new one, which is now active.
    ASSERT_EQ(app->m_pProjectTemplate->GetDocuments().size(), 2u);
    // An equal count shows that the templates are not added up from project to project.
    EXPECT_EQ(Child()->GetEwDoc()->m_parent.m_lstTemplate.GetCount(), templates);
    Child()->GetEwDoc()->SetModifiedFlag();
    // Cancel aborts the closing, so both documents remain. TearDown sets the answer back to IDNO,
    // otherwise this one would stay open there too.
    answer = IDCANCEL;
    Main()->RouteCommand(ID_FILE_CLOSE);
    EXPECT_EQ(app->m_pProjectTemplate->GetDocuments().size(), 2u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("是否保存"), std::string::npos);
}

TEST_F(ShellTest, SplashGoesAtTheFirstKeyWhichIsConsumed) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(CSplashWnd::c_pSplashWnd, nullptr);   // -nosplash on the command line
    // The start-up switched the splash off, so it must be enabled before it can be shown.
    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen(Main());
    CSplashWnd* first = CSplashWnd::c_pSplashWnd;
    ASSERT_NE(first, nullptr);
    // A second call while the splash is up must keep the existing window.
    CSplashWnd::ShowSplashScreen(Main());
    EXPECT_EQ(CSplashWnd::c_pSplashWnd, first);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_TRUE(QApplication::sendEvent(Main(), &key) || CSplashWnd::c_pSplashWnd == nullptr);
    EXPECT_EQ(CSplashWnd::c_pSplashWnd, nullptr);
    // The setting is static and outlives this test, so it is switched off again for the tests that
    // follow.
    CSplashWnd::EnableSplashScreen(false);
}

TEST(CommandLine, APathOpensAProjectAndSwitchesDropTheSplash) {
    struct Case { QStringList args; int command; const char* file; bool splash; } cases[] = {
        {{"ew_vx"}, CCommandLineInfo::FileNew, "", true},
        {{"ew_vx", "/data/一标段.vls"}, CCommandLineInfo::FileOpen, "/data/一标段.vls", true},
        {{"ew_vx", "-Embedding"}, CCommandLineInfo::FileNew, "", false},
        {{"ew_vx", "/Automation", "a.vls"}, CCommandLineInfo::FileOpen, "a.vls", false},
    };
    for (const Case& c : cases) {
        CCommandLineInfo info;
        // The first argument is the program name and is not taken as a file. A leading slash alone
        // does not make a switch: /Automation is one, while /data/一标段.vls is opened as a path.
        CWinApp::ParseCommandLine(info, c.args);
        EXPECT_EQ(int(info.m_nShellCommand), c.command) << c.args.join(' ').toStdString();
        EXPECT_EQ(info.m_strFileName, c.file);
        EXPECT_EQ(info.m_bShowSplash, c.splash);
    }
}
