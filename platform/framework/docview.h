// Documents, views, multiple-document templates, frames and the
// application object, over Qt Widgets (QMainWindow with a QMdiArea).
#pragma once

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

#include "framework/archive.h"
#include "framework/cmdtarget.h"
#include "framework/cstring.h"
#include "framework/object.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;
class QTimer;
class QToolBar;
class CDocument;
class CView;
class CFrameWnd;
class CMDIFrameWnd;
class CMDIChildWnd;
class CMultiDocTemplate;
class CWinApp;

// ---- resources ----

// A menu: a popup when it has items, a separator when id and text are empty.
struct MenuEntry {
    CString text;   // "新建(&N)\tCtrl+N"
    UINT id = 0;
    std::vector<MenuEntry> items;
};
using MenuResource = std::vector<MenuEntry>;

struct ToolButton {
    UINT id;        // 0: separator
    CString caption;
    CString icon;   // a themed icon name or a resource path; empty draws the caption's first letter
};

// ---- documents and views ----

class CDocument : public CObject, public CCmdTarget {
public:
    CDocument();
    ~CDocument() override;

    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const CString& path);
    virtual bool OnSaveDocument(const CString& path);
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    void Serialize(CArchive&) override {}

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    const CString& GetPathName() const { return m_strPathName; }
    void SetPathName(const CString& path, bool addToRecent = true);
    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(const CString& title);
    CMultiDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // Asks to save a modified document: false when the user cancelled or
    // the save failed.
    virtual bool SaveModified();
    bool DoSave(const CString& path, bool replace = true);
    bool DoFileSave();

    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return m_views; }
    CView* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }
    void UpdateAllViews(CView* sender);

    bool OnCmdMsg(UINT id, CCmdUI* ui) override;

    CMultiDocTemplate* m_pDocTemplate = nullptr;

protected:
    CString m_strPathName;
    CString m_strTitle;
    bool m_bModified = false;
    std::vector<CView*> m_views;
};

class CView : public QWidget, public CCmdTarget {
public:
    CView();
    ~CView() override;
    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const { return m_pFrame; }
    virtual void OnInitialUpdate() {}
    virtual void OnUpdate(CView* sender) { (void)sender; }

    CDocument* m_pDocument = nullptr;
    CFrameWnd* m_pFrame = nullptr;
};

// ---- frames ----

class CFrameWnd : public QMainWindow, public CCmdTarget {
public:
    CFrameWnd();
    ~CFrameWnd() override;
    virtual CView* GetActiveView() const { return m_pView; }
    virtual CDocument* GetActiveDocument() const { return m_pView ? m_pView->GetDocument() : nullptr; }
    // Builds a toolbar of buttons with captions under their images.
    QToolBar* CreateToolBar(const std::vector<ToolButton>& buttons, const QSize& buttonSize,
                            const QSize& imageSize, UINT barId);
    CView* m_pView = nullptr;
};

class CMDIChildWnd : public CFrameWnd {
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;
    // Called after the frame and its view exist; false fails the document's opening.
    virtual bool OnCreate() { return true; }
    // Sent ID_FILE_CLOSE and the like by the framework's close handling.
    bool OnCmdMsg(UINT id, CCmdUI* ui) override;
    virtual void OnDestroyFrame() {}
    void MDIActivate();
    void CloseFrame();   // closes the document's window (asking to save as needed)

    QMdiSubWindow* m_pSubWindow = nullptr;
    const MenuResource* m_pMenu = nullptr;
    CMultiDocTemplate* m_pTemplate = nullptr;
};

class CMDIFrameWnd : public CFrameWnd {
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;
    CMDIChildWnd* MDIGetActive() const;
    std::vector<CMDIChildWnd*> GetChildren() const;
    QMdiArea* MdiArea() const { return m_pMdiArea; }
    CView* GetActiveView() const override;
    CDocument* GetActiveDocument() const override;
    bool OnCmdMsg(UINT id, CCmdUI* ui) override;

    void SetDefaultMenu(const MenuResource* menu);
    // Status bar panes after the message pane; the message pane shows "就绪".
    void CreateStatusBar(const CString& info, const std::vector<CString>& indicators);
    void SetMessageText(const CString& text);

    // Runs the command through the active window's chain (what a menu
    // item, a toolbar button or an accelerator does).
    bool RouteCommand(UINT id);
    // Re-evaluates the update handlers of every menu item and button.
    void UpdateCommandStates();
    QAction* MakeAction(const CString& text, UINT id, QObject* owner);

    void AddChild(CMDIChildWnd* child);

protected:
    void closeEvent(QCloseEvent* e) override;
    void ShowMenuFor(CMDIChildWnd* child);
    QMenuBar* BuildMenuBar(const MenuResource& menu);
    void FillRecentFiles(QMenu* menu, QAction* placeholder);

    QMdiArea* m_pMdiArea;
    const MenuResource* m_pDefaultMenu = nullptr;
    const MenuResource* m_pShownMenu = nullptr;
    std::vector<QPointer<QAction>> m_actions;
    QLabel* m_pMessagePane = nullptr;
    QTimer* m_pIdle = nullptr;
};

// ---- templates ----

class CMultiDocTemplate {
public:
    using DocFactory = std::function<CDocument*()>;
    using FrameFactory = std::function<CMDIChildWnd*()>;
    using ViewFactory = std::function<CView*()>;

    // docString fields, "\n"-separated: window title, document name, new-file
    // name, filter name, extension, registry type, type name.
    CMultiDocTemplate(UINT resourceId, const CString& docString, const MenuResource* menu, DocFactory doc,
                      FrameFactory frame, ViewFactory view);
    ~CMultiDocTemplate();

    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    CString GetDocString(DocStringIndex index) const;
    UINT GetResourceId() const { return m_nId; }

    // Opens a document in a new window: a new one when path is empty.
    // Null when it could not be made or read; nothing is left behind then.
    CDocument* OpenDocumentFile(const CString& path, bool visible = true);
    void CloseDocument(CDocument* doc);
    void CloseAllDocuments();
    const std::vector<std::unique_ptr<CDocument>>& GetDocuments() const { return m_docs; }
    bool SaveAllModified();

private:
    UINT m_nId;
    std::vector<CString> m_docStrings;
    const MenuResource* m_pMenu;
    DocFactory m_newDoc;
    FrameFactory m_newFrame;
    ViewFactory m_newView;
    std::vector<std::unique_ptr<CDocument>> m_docs;
};

// ---- application ----

struct CCommandLineInfo {
    enum { FileNew, FileOpen, FileNothing } m_nShellCommand = FileNew;
    CString m_strFileName;
    bool m_bShowSplash = true;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
};

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(const char* appName);
    ~CWinApp() override;
    virtual bool InitInstance() { return true; }

    void SetRegistryKey(const char* key);
    void LoadStdProfileSettings(int recentCount);
    void AddDocTemplate(CMultiDocTemplate* tmpl);   // takes ownership
    const std::vector<std::unique_ptr<CMultiDocTemplate>>& GetTemplates() const { return m_templates; }

    void ParseCommandLine(CCommandLineInfo& info) const;
    static void ParseCommandLine(CCommandLineInfo& info, const QStringList& args);
    bool ProcessShellCommand(const CCommandLineInfo& info);

    virtual void OnFileNew();
    void OnFileOpen();
    CDocument* OpenDocumentFile(const CString& path);
    void AddToRecentFileList(const CString& path);
    void RemoveFromRecentFileList(const CString& path);
    const std::vector<CString>& GetRecentFiles() const { return m_recent; }
    bool SaveAllModified();
    void CloseAllDocuments();

    CMDIFrameWnd* m_pMainWnd = nullptr;
    CString m_strRegistryKey;
    CString m_strAppName;

protected:
    void SaveRecentFiles() const;
    std::vector<std::unique_ptr<CMultiDocTemplate>> m_templates;
    std::vector<CString> m_recent;
    int m_nRecentMax = 4;
};

CWinApp* AfxGetApp();
CMDIFrameWnd* AfxGetMainWnd();

// Turns a UTF-8 text into a QString.
QString QStr(const CString& s);
CString CStr(const QString& s);
