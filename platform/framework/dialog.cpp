/*
 * Turns dialog templates registered by id into modeless windows. Create looks the template up,
 * scales its size from dialog units to pixels using the template's font, makes the window hidden,
 * and shows it only after OnInitDialog has pushed the initial data.
 */
#include "framework/dialog.h"

#include <map>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

std::map<UINT, DialogTemplate>& Templates() {
    static std::map<UINT, DialogTemplate> table;
    return table;
}

}  // namespace

void RegisterDialogTemplate(UINT id, const DialogTemplate& tpl) { Templates()[id] = tpl; }

const DialogTemplate* FindDialogTemplate(UINT id) {
    auto it = Templates().find(id);
    return it == Templates().end() ? nullptr : &it->second;
}

CSize DialogBaseUnits(const char* faceName, int pointSize) {
    QFont font(MapFaceName(faceName));
    font.setPointSize(pointSize > 0 ? pointSize : 9);
    QFontMetrics fm(font);
    // Average letter width, rounded: a 390 pixel run gives 390 / 26 = 15, then (15 + 1) / 2 = 8.
    int avg = (fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    return CSize(std::max(1, avg), std::max(1, fm.height()));
}

void MapDialogRect(const DialogTemplate& tpl, RECT* r) {
    if (!r) return;
    CSize base = DialogBaseUnits(tpl.faceName, tpl.pointSize);
    // With base units of 7 by 16, a 200 by 100 template becomes 350 by 200 pixels.
    r->left = MulDiv(r->left, base.cx, 4);
    r->right = MulDiv(r->right, base.cx, 4);
    r->top = MulDiv(r->top, base.cy, 8);
    r->bottom = MulDiv(r->bottom, base.cy, 8);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    const DialogTemplate* tpl = FindDialogTemplate(nIDTemplate);
    if (!tpl || GetSafeHwnd()) return FALSE;
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    CRect rc(0, 0, tpl->cx, tpl->cy);
    MapDialogRect(*tpl, &rc);
    // Visibility is held back until OnInitDialog has run; the template's own style is tested again
    // below.
    DWORD style = tpl->style & ~(WS_CHILD | WS_VISIBLE);
    // WS_CAPTION spans two bits, so a border alone does not count as a caption.
    if (!(style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION) style |= WS_POPUP;
    if (!CWnd::Create("DIALOG", tpl->caption, style, rc, pParentWnd, nIDTemplate)) return FALSE;
    OnInitDialog();
    if (tpl->style & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::OnClose() { ShowWindow(SW_HIDE); }
