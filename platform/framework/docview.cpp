/*
 * Runs the document side of an MDI application on top of Qt. The application holds the templates,
 * and each template owns its open documents and builds the frame and view that go with them.
 * Opening picks a template by file extension, wires document, view and frame together, then reads
 * the file through an archive; saving goes the opposite way through a memory buffer. Closing
 * returns to the template, which detaches the views before the document is destroyed. Code
 * elsewhere reaches the application and its main window through one global pointer, which is null
 * outside the application's lifetime.
 */
#include "framework/docview.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QSettings>
#include <QStringList>
#include <algorithm>

#include "framework/msgbox.h"

namespace {
CWinApp* g_app = nullptr;

// Shows the busy cursor while a document is read or written.
class BusyCursor {
public:
    // Qt stacks override cursors, so each construction must be matched by one restore; tying the
    // pair to a scope covers every return path.
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
}  // namespace

QString QStr(const CString& s) { return QString::fromUtf8(s.data(), int(s.size())); }
CString CStr(const QString& s) { return CString(s.toUtf8().toStdString()); }

CWinApp* AfxGetApp() { return g_app; }
CMDIFrameWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

// ---- CDocument ----

CDocument::CDocument() = default;

// Views are not owned here. Clearing their back pointers keeps a view that outlives the document
// from calling RemoveView on it in its destructor.
CDocument::~CDocument() {
    for (CView* v : m_views) v->m_pDocument = nullptr;
}

bool CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const CString& path) {
    std::vector<uint8_t> data;
    std::string err;
    // The file is read completely before DeleteContents runs, so an unreadable file leaves the
    // current contents alone.
    if (!ReadWholeFile(path, data, &err)) {
        AfxMessageBox("无法打开文件“" + path + "”：" + CString(err), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    BusyCursor busy;
    DeleteContents();
    CArchive ar(data);
    ar.m_pDocument = this;
    try {
        Serialize(ar);
    } catch (const CArchiveException&) {
        // Serialize may have stopped halfway, so whatever it already loaded is thrown away.
        DeleteContents();
        AfxMessageBox(CString("文件“") + QStr(path).section('/', -1).toUtf8().toStdString() +
                          "”不是有效的工程文档，或者已经损坏，无法打开。",
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Cleared last, so changes flagged while loading do not make a fresh document look edited.
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const CString& path) {
    BusyCursor busy;
    // The document is serialized into memory first; if that throws, err is set and the file on
    // disk is never touched. On failure the modified flag stays as it was, so SaveModified will
    // still ask.
    CArchive ar;
    ar.m_pDocument = this;
    std::string err;
    try {
        Serialize(ar);
    } catch (const CArchiveException& e) {
        err = e.what();
    }
    if (err.empty() && WriteFileAtomically(path, ar.Buffer(), &err)) {
        SetModifiedFlag(false);
        return true;
    }
    AfxMessageBox(CString("保存文件“") + path + "”失败：" + CString(err) + "\n原文件没有改动。", MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void CDocument::OnCloseDocument() {
    if (m_pDocTemplate) m_pDocTemplate->CloseDocument(this);
}

void CDocument::SetPathName(const CString& path, bool addToRecent) {
    m_strPathName = path;
    // The title is the bare file name: "/home/u/plan.x" shows as "plan.x".
    SetTitle(CStr(QFileInfo(QStr(path)).fileName()));
    if (addToRecent && AfxGetApp()) AfxGetApp()->AddToRecentFileList(path);
}

void CDocument::SetTitle(const CString& title) {
    m_strTitle = title;
    for (CView* v : m_views)
        if (v->m_pFrame) {
            // Only MDI children have a subwindow, which may not be attached yet, so both are
            // checked before its title is set along with the frame's.
            auto* child = dynamic_cast<CMDIChildWnd*>(v->m_pFrame);
            if (child && child->m_pSubWindow) child->m_pSubWindow->setWindowTitle(QStr(title));
            v->m_pFrame->setWindowTitle(QStr(title));
        }
}

// Returns false when the user cancels or the save does not go through, and the caller must then
// not close the document. Answering no returns true and leaves the modified flag set.
bool CDocument::SaveModified() {
    // A cell still being typed in counts: taking the focus away commits it,
    // so the document knows it is modified before anyone asks.
    if (QWidget* focus = QApplication::focusWidget())
        for (CView* v : m_views)
            if (v->isAncestorOf(focus)) {
                focus->clearFocus();
                break;
            }
    if (!IsModified()) return true;
    CString name = m_strTitle.IsEmpty() ? CString("无标题") : m_strTitle;
    int answer = AfxMessageBox("是否保存对“" + name + "”的修改？", MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDCANCEL) return false;
    // An untitled document opens the save dialog here; cancelling that dialog also returns false
    // and so stops the close.
    if (answer == IDYES) return DoFileSave();
    return true;
}

bool CDocument::DoFileSave() { return DoSave(m_strPathName, true); }

// An empty path asks the user for one. With replace set, the document takes over the path it was
// written to.
bool CDocument::DoSave(const CString& pathIn, bool replace) {
    CString path = pathIn;
    if (path.IsEmpty()) {
        CString filter, ext;
        if (m_pDocTemplate) {
            CString name = m_pDocTemplate->GetDocString(CMultiDocTemplate::filterName);
            ext = m_pDocTemplate->GetDocString(CMultiDocTemplate::filterExt);
            // With a name of "Plan" and an extension of ".pln" the filter reads "Plan|*.pln|",
            // followed by the entry for all files.
            if (!name.IsEmpty()) filter = name + "|*" + ext + "|";
        }
        filter += "All Files (*.*)|*.*|";
        path = m_strTitle.IsEmpty() ? CString("无标题") : m_strTitle;
        // The suggested name gets the extension once: "a" becomes "a.pln", while "a.pln" stays as
        // it is.
        if (!ext.IsEmpty() && path.Right(ext.GetLength()) != ext) path += ext;
        if (!AfxFileDialog(false, "另存为", filter, ext, path)) return false;
    }
    if (!OnSaveDocument(path)) return false;
    // The path changes only after a successful write, so a failed save under a new name keeps the
    // old one.
    if (replace) SetPathName(path);
    return true;
}

void CDocument::AddView(CView* view) {
    m_views.push_back(view);
    view->m_pDocument = this;
}

// Undoes both halves of AddView, the list entry and the back pointer, which must stay in step.
void CDocument::RemoveView(CView* view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
    view->m_pDocument = nullptr;
}

// The sender is skipped; passing null updates every view.
void CDocument::UpdateAllViews(CView* sender) {
    for (CView* v : m_views)
        if (v != sender) v->OnUpdate(sender);
}

// A non-null ui only asks whether the command is handled, so the actions are skipped but the
// answer is still true. DispatchOwn goes first, which lets a document's own handlers take
// precedence over these defaults.
bool CDocument::OnCmdMsg(UINT id, CCmdUI* ui) {
    if (DispatchOwn(id, ui)) return true;
    switch (id) {
    case ID_FILE_SAVE:
        if (!ui) DoFileSave();
        return true;
    case ID_FILE_SAVE_AS:
        if (!ui) DoSave(CString(), true);
        return true;
    case ID_FILE_CLOSE:
        // Closing through the template destroys this document, so no member may be touched after
        // this call.
        if (!ui && SaveModified()) OnCloseDocument();
        return true;
    default: return false;
    }
}

// ---- CView ----

CView::CView() = default;

CView::~CView() {
    if (m_pDocument) m_pDocument->RemoveView(this);
}

// ---- templates ----

CMultiDocTemplate::CMultiDocTemplate(UINT resourceId, const CString& docString, const MenuResource* menu,
                                     DocFactory doc, FrameFactory frame, ViewFactory view)
    : m_nId(resourceId), m_pMenu(menu), m_newDoc(std::move(doc)), m_newFrame(std::move(frame)),
      m_newView(std::move(view)) {
    // The document string holds fields separated by newlines, and DocStringIndex values are
    // positions in that list.
    QStringList parts = QStr(docString).split('\n');
    for (const QString& p : parts) m_docStrings.push_back(CStr(p));
}

CMultiDocTemplate::~CMultiDocTemplate() { CloseAllDocuments(); }

CString CMultiDocTemplate::GetDocString(DocStringIndex index) const {
    // A field the string did not supply comes back empty, which callers treat as not set.
    return size_t(index) < m_docStrings.size() ? m_docStrings[size_t(index)] : CString();
}

// Builds document, frame and view, then loads or initializes the document. Returns null if a step
// fails; otherwise the returned pointer stays owned by this template.
CDocument* CMultiDocTemplate::OpenDocumentFile(const CString& path, bool visible) {
    CMDIFrameWnd* main = AfxGetMainWnd();
    std::unique_ptr<CDocument> doc(m_newDoc());
    if (!doc) return nullptr;
    doc->m_pDocTemplate = this;
    CMDIChildWnd* frame = m_newFrame();
    CView* view = m_newView();
    frame->m_pTemplate = this;
    frame->m_pMenu = m_pMenu;
    frame->m_pView = view;
    view->m_pFrame = frame;
    // The view is attached before loading so that SetTitle and SetPathName can reach its frame.
    doc->AddView(view);
    frame->setCentralWidget(view);
    if (main) main->AddChild(frame);
    CDocument* raw = doc.get();
    // Ownership moves to the list here; the rest of the function works through raw.
    m_docs.push_back(std::move(doc));
    // A document that cannot be made or read leaves no window behind.
    auto drop = [&]() -> CDocument* {
        raw->RemoveView(view);
        if (frame->m_pSubWindow && main) {
            main->MdiArea()->removeSubWindow(frame->m_pSubWindow);
            frame->m_pSubWindow->deleteLater();
        }
        // Deletion waits for the event loop, so events still in progress do not meet a destroyed
        // widget.
        frame->deleteLater();
        // Relies on this document still being the last one in the list.
        m_docs.pop_back();
        return nullptr;
    };
    if (!frame->OnCreate()) return drop();
    if (path.IsEmpty()) {
        if (!raw->OnNewDocument()) return drop();
        CString name = GetDocString(docName);
        raw->SetTitle(name.IsEmpty() ? CString("无标题") : name);
    } else {
        if (!raw->OnOpenDocument(path)) return drop();
        // Done only after a successful read, so a file that fails to open does not enter the
        // recent list.
        raw->SetPathName(path);
    }
    // The view gets its first update once the contents are in place.
    view->OnInitialUpdate();
    if (visible && frame->m_pSubWindow) {
        frame->m_pSubWindow->showMaximized();
        frame->MDIActivate();
    }
    if (main) main->UpdateCommandStates();
    return raw;
}

// Closes without asking about changes; callers that care run SaveModified first. A document this
// template does not own is ignored.
void CMultiDocTemplate::CloseDocument(CDocument* doc) {
    auto it = std::find_if(m_docs.begin(), m_docs.end(), [&](auto& d) { return d.get() == doc; });
    if (it == m_docs.end()) return;
    // Taken out of the list before teardown, so a nested call for the same document finds nothing,
    // while the object itself lives until this function returns.
    std::unique_ptr<CDocument> owned = std::move(*it);
    m_docs.erase(it);
    // A copy, because RemoveView changes the document's own list during the loop.
    std::vector<CView*> views = owned->GetViews();
    for (CView* v : views) {
        auto* child = dynamic_cast<CMDIChildWnd*>(v->m_pFrame);
        owned->RemoveView(v);
        if (child) {
            child->OnDestroyFrame();
            if (child->m_pSubWindow) {
                QMdiSubWindow* sub = child->m_pSubWindow;
                // Cleared before the subwindow is removed, so nothing triggered by the removal
                // reaches it through the frame.
                child->m_pSubWindow = nullptr;
                if (AfxGetMainWnd()) AfxGetMainWnd()->MdiArea()->removeSubWindow(sub);
                sub->hide();
                sub->deleteLater();
            }
            child->hide();
            child->deleteLater();
        }
    }
    if (AfxGetMainWnd()) AfxGetMainWnd()->UpdateCommandStates();
}

// Each close erases its document from the list, which is what ends the loop.
void CMultiDocTemplate::CloseAllDocuments() {
    while (!m_docs.empty()) CloseDocument(m_docs.back().get());
}

// Stops at the first document whose question is cancelled or whose save fails; those before it may
// already be saved.
bool CMultiDocTemplate::SaveAllModified() {
    for (auto& d : m_docs)
        if (!d->SaveModified()) return false;
    return true;
}

// ---- application ----

CWinApp::CWinApp(const char* appName) : m_strAppName(appName) { g_app = this; }

CWinApp::~CWinApp() {
    // Templates close their documents while being destroyed and look up the main window as they
    // do, so this must come before the global pointer is cleared.
    m_templates.clear();
    if (g_app == this) g_app = nullptr;
}

// QSettings objects made without arguments use these two names, so call this before loading or
// saving the recent file list.
void CWinApp::SetRegistryKey(const char* key) {
    m_strRegistryKey = key;
    QCoreApplication::setOrganizationName(QString::fromUtf8(key));
    QCoreApplication::setApplicationName(QStr(m_strAppName));
}

// The application takes ownership. Order matters: the first template added is used for new
// documents and for unknown extensions.
void CWinApp::AddDocTemplate(CMultiDocTemplate* tmpl) { m_templates.emplace_back(tmpl); }

void CWinApp::ParseCommandLine(CCommandLineInfo& info) const {
    ParseCommandLine(info, QCoreApplication::arguments());
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info, const QStringList& args) {
    // Starts from defaults, so nothing from an earlier parse survives.
    info = CCommandLineInfo();
    // Argument 0 is the program itself. For "-nosplash /home/u/a.x b.x" the splash is turned off,
    // "/home/u/a.x" becomes the file to open and "b.x" is ignored.
    for (int i = 1; i < args.size(); ++i) {
        QString a = args[i];
        // Switches start with "-" or "/"; an absolute path also starts with
        // "/", so only the known switch words count as switches.
        if (a.startsWith('-') || a.startsWith('/')) {
            QString flag = a.mid(1).toLower();
            if (flag == "embedding") { info.m_bRunEmbedded = true; info.m_bShowSplash = false; continue; }
            if (flag == "automation") { info.m_bRunAutomated = true; info.m_bShowSplash = false; continue; }
            if (flag == "nosplash") { info.m_bShowSplash = false; continue; }
            // Unknown words after "-" are dropped, while those after "/" go on to be taken as a
            // path.
            if (a.startsWith('-')) continue;
        }
        if (info.m_strFileName.IsEmpty()) {
            info.m_strFileName = CStr(a);
            info.m_nShellCommand = CCommandLineInfo::FileOpen;
        }
    }
}

bool CWinApp::ProcessShellCommand(const CCommandLineInfo& info) {
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew: OnFileNew(); return true;
    case CCommandLineInfo::FileOpen: return OpenDocumentFile(info.m_strFileName) != nullptr;
    default: return true;
    }
}

void CWinApp::OnFileNew() {
    if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(CString());
}

void CWinApp::OnFileOpen() {
    CString filter;
    for (auto& t : m_templates) {
        CString name = t->GetDocString(CMultiDocTemplate::filterName);
        CString ext = t->GetDocString(CMultiDocTemplate::filterExt);
        if (!name.IsEmpty() && !ext.IsEmpty()) filter += name + "|*" + ext + "|";
    }
    filter += "All Files (*.*)|*.*|";
    CString path;
    if (AfxFileDialog(true, "打开", filter, CString(), path)) OpenDocumentFile(path);
}

CDocument* CWinApp::OpenDocumentFile(const CString& pathIn) {
    // Made absolute so the comparison with open documents does not depend on the working
    // directory: "a.x" in "/home/u" becomes "/home/u/a.x".
    QString abs = QFileInfo(QStr(pathIn)).absoluteFilePath();
    CString path = CStr(abs);
    // An open document is brought forward instead of being read twice.
    for (auto& t : m_templates)
        for (auto& d : t->GetDocuments())
            if (d->GetPathName() == path) {
                if (CView* v = d->GetFirstView())
                    if (auto* child = dynamic_cast<CMDIChildWnd*>(v->m_pFrame)) child->MDIActivate();
                return d.get();
            }
    CMultiDocTemplate* chosen = nullptr;
    for (auto& t : m_templates) {
        CString ext = t->GetDocString(CMultiDocTemplate::filterExt);
        // Case is ignored, so "PLAN.PLN" matches ".pln". If several templates match, the last one
        // is kept.
        if (!ext.IsEmpty() && abs.endsWith(QStr(ext), Qt::CaseInsensitive)) chosen = t.get();
    }
    if (!chosen && !m_templates.empty()) chosen = m_templates.front().get();
    if (!chosen) return nullptr;
    // Checked before the template is called, so a missing file never causes a window to be built.
    if (!QFileInfo::exists(abs)) {
        AfxMessageBox("找不到文件“" + path + "”。", MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    return chosen->OpenDocumentFile(path);
}

void CWinApp::LoadStdProfileSettings(int recentCount) {
    m_nRecentMax = recentCount;
    m_recent.clear();
    QSettings s;
    for (int i = 1; i <= recentCount; ++i) {
        QString v = s.value(QString("Recent File List/File%1").arg(i)).toString();
        // Empty slots are skipped, so File1 and File3 alone load as two adjacent entries.
        if (!v.isEmpty()) m_recent.push_back(CStr(v));
    }
}

void CWinApp::AddToRecentFileList(const CString& path) {
    if (path.IsEmpty()) return;
    // Removing the path first moves a known file to the front instead of listing it twice. With a
    // limit of 3, adding d to a, b, c gives d, a, b.
    m_recent.erase(std::remove(m_recent.begin(), m_recent.end(), path), m_recent.end());
    m_recent.insert(m_recent.begin(), path);
    if (int(m_recent.size()) > m_nRecentMax) m_recent.resize(size_t(m_nRecentMax));
    SaveRecentFiles();
}

void CWinApp::RemoveFromRecentFileList(const CString& path) {
    auto end = std::remove(m_recent.begin(), m_recent.end(), path);
    // Settings are not rewritten when the path was not listed.
    if (end == m_recent.end()) return;
    m_recent.erase(end, m_recent.end());
    SaveRecentFiles();
}

void CWinApp::SaveRecentFiles() const {
    QSettings s;
    // Covers every slot up to the limit, so leftovers of a longer list disappear: two entries with
    // a limit of 4 write File1 and File2 and remove File3 and File4.
    for (int i = 1; i <= m_nRecentMax; ++i) {
        QString key = QString("Recent File List/File%1").arg(i);
        if (size_t(i) <= m_recent.size()) s.setValue(key, QStr(m_recent[size_t(i - 1)]));
        else s.remove(key);
    }
}

// False means one document refused, and the caller should not go on to CloseAllDocuments, which
// does not ask.
bool CWinApp::SaveAllModified() {
    for (auto& t : m_templates)
        if (!t->SaveAllModified()) return false;
    return true;
}

void CWinApp::CloseAllDocuments() {
    for (auto& t : m_templates) t->CloseAllDocuments();
}
