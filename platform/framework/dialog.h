// Dialogs built from dialog templates kept as data (registered by id).
// This holds the template's frame (style, size in dialog units, caption,
// font); controls are laid out by whoever extends the template record.
#pragma once

#include "framework/wnd.h"

struct DialogTemplate {
    DWORD style = WS_POPUP | WS_BORDER;
    int cx = 0, cy = 0;          // dialog units
    CString caption;
    CString faceName = "宋体";   // the dialog font
    int pointSize = 9;
};

void RegisterDialogTemplate(UINT id, const DialogTemplate& tpl);
const DialogTemplate* FindDialogTemplate(UINT id);

// Dialog units to pixels for a dialog font: x by a quarter of the average
// character width, y by an eighth of the character height.
CSize DialogBaseUnits(const char* faceName, int pointSize);
void MapDialogRect(const DialogTemplate& tpl, RECT* r);

class CDialog;

class CDataExchange {
public:
    CDataExchange(CDialog* pDlg, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlg) {}
    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
};

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr)
        : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

    // A modeless dialog from the registered template; FALSE when there is
    // no such template or the window exists.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    using CWnd::Create;
    virtual BOOL OnInitDialog();   // runs UpdateData(FALSE)
    virtual void DoDataExchange(CDataExchange* pDX);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    void OnClose() override;       // hides a modeless dialog

protected:
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;
};
