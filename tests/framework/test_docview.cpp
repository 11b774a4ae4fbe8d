/*
 * Runs a small document application, with its own document, view and child frame, through
 * creating, saving, reopening and closing documents. Each test gets a new application, main window
 * and temporary folder. Message boxes and the file dialog are replaced by handlers that record the
 * text and give a preset answer, so nothing waits for a user. Commands are sent to the main frame,
 * which routes them on to the active view, its frame and the application, and the tests then look
 * at documents, menu actions, messages and files.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMenuBar>
#include <QTemporaryDir>

#include "framework/docview.h"
#include "framework/msgbox.h"
#include "qtapp.h"

namespace {

class CTestDoc : public CDocument {
public:
    int32_t m_n = 0;
    void Serialize(CArchive& ar) override {
        CString magic("TESTDOC");
        if (ar.IsStoring()) {
            ar << magic << m_n;
        } else {
            CString read;
            ar >> read;
            // The magic is compared before the number is read, so a file of another kind is
            // refused without touching m_n.
            if (read != magic) CArchive::Throw(CArchiveException::generic, "not a test document");
            ar >> m_n;
        }
    }
    bool OnNewDocument() override {
        if (!CDocument::OnNewDocument()) return false;
        m_n = 1;
        return true;
    }
};

// Global because the view and frame are built by the template's factories, and the tests have no
// pointer to them.
int g_viewRuns = 0, g_frameRuns = 0;

class CTestView : public CView {
public:
    // View and child frame both handle 40001, to show which comes first. 40002 has only an update
    // handler here, 40003 belongs to the frame alone, and 40004 has no handler.
    CTestView() {
        OnCommand(40001, [] { ++g_viewRuns; });
        OnUpdateCommand(40002, [](CCmdUI* ui) { ui->Enable(false); });
    }
};

class CTestChild : public CMDIChildWnd {
public:
    CTestChild() {
        OnCommand(40001, [] { ++g_frameRuns; });
        OnCommand(40003, [] { ++g_frameRuns; });
    }
};

const MenuResource kMenu = {
    {"文件(&F)", 0, {{"新建(&N)\tCtrl+N", ID_FILE_NEW, {}}, {"最近的文件", ID_FILE_MRU_FILE1, {}}, {"", 0, {}},
                     {"退出(&X)", ID_APP_EXIT, {}}}},
    {"测试", 0, {{"一", 40001, {}}, {"二", 40002, {}}, {"三", 40003, {}}, {"四", 40004, {}}}},
};

class DocView : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object has to exist before the first widget is built.
        EnsureApp();
        app = std::make_unique<CWinApp>("ew_docview_test");
        app->SetRegistryKey("Vorlan Applications");
        app->LoadStdProfileSettings(4);
        app->AddDocTemplate(new CMultiDocTemplate(
            129, "测试\n\n测试\n测试文档 (*.tst)\n.tst\nTstFile\n测试文档", &kMenu,
            [] { return new CTestDoc; }, [] { return new CTestChild; }, [] { return new CTestView; }));
        frame = new CMDIFrameWnd;
        app->m_pMainWnd = frame;
        frame->SetDefaultMenu(&kMenu);
        frame->resize(800, 600);
        frame->show();
        // The handlers capture this, so they must be taken out again before the fixture is
        // destroyed.
        oldBox = SetMessageBoxHandler([this](const CString& text, UINT) {
            messages.push_back(text);
            return answer;
        });
        oldFile = SetFileDialogHandler([this](bool, const CString&, CString& path) {
            path = CStr(dir.filePath("a.tst"));
            return true;
        });
    }
    void TearDown() override {
        // A test may end with IDCANCEL set, which would keep a modified document open. IDNO lets
        // every document close without saving.
        answer = IDNO;
        app->CloseAllDocuments();
        delete frame;
        app.reset();
        // No event loop runs in these tests, so objects waiting for deferred deletion are
        // destroyed here, while the handlers are still in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMessageBoxHandler(oldBox);
        SetFileDialogHandler(oldFile);
    }
    // Null unless exactly one document is open. The cast holds because the only template creates
    // CTestDoc. Tests call this afresh after closing or reopening, since an earlier pointer would
    // be stale.
    CTestDoc* OnlyDoc() {
        auto& docs = app->GetTemplates().front()->GetDocuments();
        return docs.size() == 1 ? static_cast<CTestDoc*>(docs.front().get()) : nullptr;
    }
    size_t DocCount() { return app->GetTemplates().front()->GetDocuments().size(); }
    QAction* ActionFor(UINT id) {
        // The command id is kept in the action's data. The search is recursive, so it also finds
        // actions inside the popup menus.
        for (QAction* a : frame->menuBar()->findChildren<QAction*>())
            if (a->data().toUInt() == id) return a;
        return nullptr;
    }

    std::unique_ptr<CWinApp> app;
    CMDIFrameWnd* frame = nullptr;
    QTemporaryDir dir;
    std::vector<CString> messages;
    int answer = IDNO;
    MessageBoxHandler oldBox;
    FileDialogHandler oldFile;
};

}  // namespace

TEST_F(DocView, NewDocumentOpensAWindowAndCommandsRouteFromTheView) {
    app->OnFileNew();
    ASSERT_NE(OnlyDoc(), nullptr);
    EXPECT_EQ(OnlyDoc()->GetTitle(), "无标题");
    EXPECT_EQ(frame->MdiArea()->subWindowList().size(), 1);
    g_viewRuns = g_frameRuns = 0;
    frame->RouteCommand(40001);
    frame->RouteCommand(40003);
    EXPECT_EQ(g_viewRuns, 1);    // the view comes before its frame
    // This one run comes from 40003. If 40001 had also reached the frame, the count would be 2.
    EXPECT_EQ(g_frameRuns, 1);
    frame->UpdateCommandStates();
    ASSERT_NE(ActionFor(40002), nullptr);
    EXPECT_FALSE(ActionFor(40002)->isEnabled());   // update handler says no
    EXPECT_FALSE(ActionFor(40004)->isEnabled());   // nobody handles it
    EXPECT_TRUE(ActionFor(40001)->isEnabled());
}

TEST_F(DocView, SaveReopenAndRecentFiles) {
    app->OnFileNew();
    OnlyDoc()->m_n = 42;
    OnlyDoc()->SetModifiedFlag();
    // The document has no path yet, so saving asks the file dialog handler, which answers with
    // a.tst.
    frame->RouteCommand(ID_FILE_SAVE);
    QString path = dir.filePath("a.tst");
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_FALSE(OnlyDoc()->IsModified());
    EXPECT_EQ(OnlyDoc()->GetTitle(), "a.tst");
    ASSERT_FALSE(app->GetRecentFiles().empty());
    EXPECT_EQ(app->GetRecentFiles().front(), CStr(path));
    app->CloseAllDocuments();
    EXPECT_EQ(DocCount(), 0u);
    ASSERT_NE(app->OpenDocumentFile(CStr(path)), nullptr);
    // A new document starts at 1, so 42 can only have come from the file.
    EXPECT_EQ(OnlyDoc()->m_n, 42);
    EXPECT_TRUE(messages.empty());
    // The recent list survives the application.
    CWinApp other("ew_docview_test");
    // The same name and key lead to the same stored settings. The first application is still
    // alive, so the list must have been written when it changed, not at shutdown.
    other.SetRegistryKey("Vorlan Applications");
    other.LoadStdProfileSettings(4);
    ASSERT_FALSE(other.GetRecentFiles().empty());
    EXPECT_EQ(other.GetRecentFiles().front(), CStr(path));
}

TEST_F(DocView, ClosingAModifiedDocumentAsks) {
    app->OnFileNew();
    OnlyDoc()->SetModifiedFlag();
    // Cancel keeps the document open, while No further down closes it and drops the change.
    answer = IDCANCEL;
    frame->RouteCommand(ID_FILE_CLOSE);
    EXPECT_EQ(DocCount(), 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "是否保存对“无标题”的修改？");
    answer = IDNO;
    frame->RouteCommand(ID_FILE_CLOSE);
    EXPECT_EQ(DocCount(), 0u);
    // Closing the main window with a modified document asks too.
    app->OnFileNew();
    OnlyDoc()->SetModifiedFlag();
    answer = IDCANCEL;
    // close() returns false when the window refuses the close event, here because the question was
    // cancelled.
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(DocCount(), 1u);
}

TEST_F(DocView, CorruptOrForeignFileShowsOneMessageAndOpensNothing) {
    app->OnFileNew();
    QString bad = dir.filePath("bad.tst");
    // The first input promises 7 bytes and holds 6, the second carries the string "xyz" in place
    // of the magic, and the third ends before its first byte.
    for (QByteArray bytes : {QByteArray("\x07TESTDO"), QByteArray("\x03xyz\x01\x00\x00\x00"), QByteArray()}) {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        messages.clear();
        EXPECT_EQ(app->OpenDocumentFile(CStr(bad)), nullptr);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("bad.tst"), std::string::npos);
        EXPECT_EQ(DocCount(), 1u);
        // The window made for the failed document may still be waiting for deferred deletion, so
        // that is carried out before the windows are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frame->MdiArea()->subWindowList().size(), 1);
    }
}

TEST_F(DocView, FailedSaveSaysSoAndKeepsTheOldFile) {
    app->OnFileNew();
    QString path = dir.filePath("a.tst");
    OnlyDoc()->m_n = 7;
    ASSERT_TRUE(OnlyDoc()->DoSave(CStr(path)));
    // Without write permission the next save must fail, leaving 7 on disk and the document still
    // marked as modified.
    QFile::setPermissions(path, QFile::ReadOwner);
    OnlyDoc()->m_n = 8;
    OnlyDoc()->SetModifiedFlag();
    messages.clear();
    EXPECT_FALSE(OnlyDoc()->DoSave(CStr(path)));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("保存文件"), std::string::npos);
    EXPECT_TRUE(OnlyDoc()->IsModified());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // The document is still modified, and the preset IDNO discards the 8, so the reopened file
    // shows what the failed save left.
    app->CloseAllDocuments();
    ASSERT_NE(app->OpenDocumentFile(CStr(path)), nullptr);
    EXPECT_EQ(OnlyDoc()->m_n, 7);
}

TEST_F(DocView, ARecentFileThatIsGoneLeavesTheList) {
    QString kept = dir.filePath("kept.tst");
    QString gone = dir.filePath("gone.tst");
    // An empty file is enough, because this one is never opened and only has to exist. The other
    // path is never created.
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    app->AddToRecentFileList(CStr(kept));
    app->AddToRecentFileList(CStr(gone));   // newest first: gone is entry 1
    ASSERT_EQ(app->GetRecentFiles().front(), CStr(gone));
    messages.clear();
    // Entry 1 is the path without a file. Choosing it must give one message and drop that entry,
    // which moves the other path to the front.
    frame->RouteCommand(ID_FILE_MRU_FILE1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("找不到文件"), std::string::npos);
    ASSERT_FALSE(app->GetRecentFiles().empty());
    EXPECT_EQ(app->GetRecentFiles().front(), CStr(kept));
    for (const CString& p : app->GetRecentFiles()) EXPECT_NE(p, CStr(gone));
    // Gone from the stored list too.
    CWinApp other("ew_docview_test");
    other.SetRegistryKey("Vorlan Applications");
    other.LoadStdProfileSettings(4);
    for (const CString& p : other.GetRecentFiles()) EXPECT_NE(p, CStr(gone));
}
