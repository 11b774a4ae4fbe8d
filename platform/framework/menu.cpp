/*
 * Keeps a popup menu as a plain list of items and builds a Qt menu from it only while it is
 * tracked. Creation must come before appending or tracking, since both test the created flag.
 * Check and enable calls edit stored flags, which the next tracking reads.
 */
#include "framework/menu.h"

#include <QAction>
#include <QMenu>

#include "framework/wnd.h"

BOOL CMenu::CreatePopupMenu() {
    m_items.clear();
    m_bCreated = true;
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT nIDNewItem, const char* lpszNewItem) {
    if (!m_bCreated) return FALSE;
    m_items.push_back(Item{nFlags, nIDNewItem, CString(lpszNewItem)});
    return TRUE;
}

CMenu::Item* CMenu::Find(UINT id, UINT byFlags) {
    // A position counts separators too, while the search by id skips them and takes the first of
    // any duplicates.
    if (byFlags & MF_BYPOSITION) return id < m_items.size() ? &m_items[id] : nullptr;
    for (Item& it : m_items)
        if (!(it.flags & MF_SEPARATOR) && it.id == id) return &it;
    return nullptr;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    Item* it = Find(nIDCheckItem, nCheck);
    if (!it) return 0xFFFFFFFF;
    UINT old = it->flags & MF_CHECKED;
    // With nCheck 0x408 the position bit has already picked the item, and only the check bit 0x8
    // is stored.
    it->flags = (it->flags & ~MF_CHECKED) | (nCheck & MF_CHECKED);
    return old;
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    Item* it = Find(nIDEnableItem, nEnable);
    if (!it) return 0xFFFFFFFF;
    UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
    return old;
}

BOOL CMenu::DestroyMenu() {
    bool had = m_bCreated;
    m_items.clear();
    m_bCreated = false;
    return had ? TRUE : FALSE;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd) {
    if (!m_bCreated) return FALSE;
    QMenu menu(pWnd ? pWnd->GetSafeHwnd() : nullptr);
    UINT chosen = 0;
    for (const Item& it : m_items) {
        if (it.flags & MF_SEPARATOR) {
            menu.addSeparator();
            continue;
        }
        QAction* act = menu.addAction(QString::fromUtf8(it.text.c_str()));
        act->setData(it.id);
        act->setCheckable((it.flags & MF_CHECKED) != 0);
        act->setChecked((it.flags & MF_CHECKED) != 0);
        act->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
        UINT id = it.id;
        // exec blocks until the menu closes, so the captured reference stays valid; a dismissal
        // leaves chosen at 0.
        QObject::connect(act, &QAction::triggered, &menu, [&chosen, id] { chosen = id; });
    }
    QSize size = menu.sizeHint();
    QPoint at(x, y);
    // With x 500 and width 120, right alignment starts the menu at 380 and centring at 440.
    if (nFlags & TPM_RIGHTALIGN) at.rx() -= size.width();
    else if (nFlags & TPM_CENTERALIGN) at.rx() -= size.width() / 2;
    if (nFlags & TPM_BOTTOMALIGN) at.ry() -= size.height();
    else if (nFlags & TPM_VCENTERALIGN) at.ry() -= size.height() / 2;
    menu.exec(at);
    if (nFlags & TPM_RETURNCMD) return BOOL(chosen);
    if (chosen == 0) return FALSE;
    if (pWnd) pWnd->SendMessage(WM_COMMAND, chosen, 0);
    return TRUE;
}
