// The application object, the start-up initialisation and the settings it
// makes for the whole run.
#pragma once

#include "framework/docview.h"
#include "framework/types.h"

class CAProject;
class CChildFrame;
class CPaperBase;

class CEwApp : public CWinApp {
public:
    CEwApp();
    ~CEwApp() override;
    bool InitInstance() override;
    void OnFileNew() override;
    void OnAppAbout();

    CMultiDocTemplate* m_pProjectTemplate = nullptr;
    CMultiDocTemplate* m_pReportTemplate = nullptr;
    // Report hand-over from a project window to the report window it opens.
    CPaperBase* m_pReportPaper = nullptr;
    CPaperBase* m_pReportItem = nullptr;
    CAProject* m_pReportProject = nullptr;
    CChildFrame* m_pReportChildFrame = nullptr;
    // Tests run the program from another folder than the program's.
    CString m_strProgramFolder;
};

CEwApp* EwApp();

// Label font and colour of the panel drawings.
extern LOGFONT g_lfLabel;
extern COLORREF g_crLabel;

// Pens, colours, label font, program folder and the report-form database;
// false when the database cannot be opened (the reader has said so). The
// folder is the executable's unless one is given (tests).
bool InitAppGlobals(const CString& programFolder = CString());

// The About box text: the project-file format version as "V%.2f".
CString AboutVersionText();
