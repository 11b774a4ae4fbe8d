/*
 * Starts the program: InitInstance reads the command line, has InitAppGlobals set the label font,
 * drawing pens and program folder and open the report-form database, then registers the project
 * document type and builds the main window. The command-line request runs after that, because it
 * may need the document type. InitAppGlobals does not use the CEwApp object and can be called on
 * its own. The About box shows the document version divided by 100.
 */
#include "app.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QPixmap>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "childfrm.h"
#include "ewview.h"
#include "framework/dc.h"
#include "framework/format.h"
#include "geometry/shapes.h"
#include "mainframe.h"
#include "model/docversion.h"
#include "model/ewdoc.h"
#include "model/services.h"
#include "resources/ui/ui_resources.h"
#include "model/reportforms.h"
#include "sheets/paperconnect.h"

LOGFONT g_lfLabel;
COLORREF g_crLabel = RGB(255, 255, 255);

// The cast is unchecked: the running application has to be a CEwApp.
CEwApp* EwApp() { return static_cast<CEwApp*>(AfxGetApp()); }

CEwApp::CEwApp() : CWinApp("ew_vx") {
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
}

CEwApp::~CEwApp() = default;

namespace {
LOGPEN Pen(UINT style, COLORREF color) { return LOGPEN{style, POINT{1, 0}, color}; }
}  // namespace

bool InitAppGlobals(const CString& programFolder) {
    // Starts from a fresh LOGFONT, so a second call leaves nothing of an earlier setting behind.
    g_lfLabel = LOGFONT();
    SetFaceName(g_lfLabel, "Times New Roman");
    // Negative, so by the Windows rule 13 is the character height and not the cell height.
    g_lfLabel.lfHeight = -13;
    g_lfLabel.lfWeight = FW_NORMAL;
    g_lfLabel.lfCharSet = GB2312_CHARSET;
    g_lfLabel.lfOutPrecision = 3;
    g_lfLabel.lfClipPrecision = 0;
    g_lfLabel.lfQuality = 1;
    g_lfLabel.lfPitchAndFamily = 2;
    g_crLabel = RGB(255, 255, 255);

    CTShape::m_penTemplate = Pen(PS_SOLID, RGB(255, 255, 255));
    CTShape::m_penRoad = Pen(PS_SOLID, RGB(255, 0, 0));
    CTShape::m_penSelected = Pen(PS_SOLID, RGB(0, 255, 255));
    CTShape::m_penLayer = Pen(PS_DASH, RGB(0, 255, 0));
    CTShape::m_penPay = Pen(PS_SOLID, RGB(0, 0, 255));
    CTShape::m_penPayOther = Pen(PS_SOLID, RGB(128, 128, 128));
    CTShape::m_penPayPre = Pen(PS_SOLID, RGB(128, 255, 255));
    CTArea::m_colorCut = RGB(128, 128, 0);
    CTArea::m_colorFill = RGB(0, 128, 0);

    QString folder = programFolder.IsEmpty() ? QCoreApplication::applicationDirPath() : QStr(programFolder);
    // The file name is appended directly, so a folder /opt/ew must become /opt/ew/ first.
    if (!folder.endsWith('/')) folder += '/';
    g_strProgramFolder = CStr(folder);

    CString scratch;
    return g_paperConnect.InitData(g_strProgramFolder + "qm_vx.db", scratch);
}

bool CEwApp::InitInstance() {
    CCommandLineInfo cmd;
    ParseCommandLine(cmd);
    CSplashWnd::EnableSplashScreen(cmd.m_bShowSplash);
    SetRegistryKey("Vorlan Applications");
    LoadStdProfileSettings(4);
    if (!InitAppGlobals(m_strProgramFolder)) return true;   // no main window: the program ends

    // Registered before the shell command runs; the three factories make the document, its frame
    // and its view.
    m_pProjectTemplate = new CMultiDocTemplate(
        129, LoadResString(IDS_PROJECT_DOC), &ProjectMenu129(), [] { return new CEwDoc; },
        [] { return new CChildFrame; }, [] { return new CEwView; });
    AddDocTemplate(m_pProjectTemplate);

    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(ProgramIcon128())));
    auto* frame = new CMainFrame;
    m_pMainWnd = frame;
    if (!frame->OnCreate()) return false;
    frame->setAcceptDrops(true);

    if (!ProcessShellCommand(cmd)) return false;
    // Reached only when the command succeeded; a failure above ends the start with false.
    frame->showMaximized();
    return true;
}

void CEwApp::OnFileNew() {
    // An empty path, as in MFC, asks for a new document; before InitInstance has made the template
    // nothing happens.
    if (m_pProjectTemplate) m_pProjectTemplate->OpenDocumentFile(CString());
}

// The divisor is a double: 119 gives V1.19, where an integer division would lose the decimals.
CString AboutVersionText() { return CString(fmt_c::Format("V%.2f", g_nDocVersion / 100.0)); }

void CEwApp::OnAppAbout() {
    // The dialog lives on the stack and owns the widgets created below, so they go with it once
    // exec has returned.
    QDialog dlg(m_pMainWnd);
    dlg.setObjectName("dialog_100");
    dlg.setWindowTitle(QString::fromUtf8("关于 Vorlan道路土方计算系统"));
    auto* layout = new QVBoxLayout(&dlg);
    auto* icon = new QLabel(&dlg);
    icon->setPixmap(QPixmap::fromImage(SplashBitmap174().scaledToWidth(240, Qt::SmoothTransformation)));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    auto* name = new QLabel(QString::fromUtf8("Vorlan道路土方计算系统"), &dlg);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    auto* version = new QLabel(QStr(AboutVersionText()), &dlg);
    version->setObjectName("1065");
    layout->addWidget(version, 0, Qt::AlignHCenter);
    auto* info = new QLabel(QString::fromUtf8("路基土石方数量计算、计量与报表"), &dlg);
    layout->addWidget(info, 0, Qt::AlignHCenter);
    auto* buttons = new QDialogButtonBox(&dlg);
    QPushButton* ok = buttons->addButton(QString::fromUtf8("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("1");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    layout->addWidget(buttons);
    dlg.exec();
}
