// A popup menu built at run time and tracked at a screen point.
#pragma once

#include <vector>

#include "framework/cstring.h"
#include "framework/types.h"

class CWnd;

enum : UINT { MF_STRING = 0x0, MF_ENABLED = 0x0, MF_UNCHECKED = 0x0, MF_GRAYED = 0x1, MF_DISABLED = 0x2,
              MF_CHECKED = 0x8, MF_SEPARATOR = 0x800, MF_BYCOMMAND = 0x0, MF_BYPOSITION = 0x400 };
enum : UINT { TPM_LEFTALIGN = 0x0, TPM_CENTERALIGN = 0x4, TPM_RIGHTALIGN = 0x8, TPM_LEFTBUTTON = 0x0,
              TPM_RIGHTBUTTON = 0x2, TPM_TOPALIGN = 0x0, TPM_VCENTERALIGN = 0x10, TPM_BOTTOMALIGN = 0x20,
              TPM_RETURNCMD = 0x100 };

class CMenu {
public:
    BOOL CreatePopupMenu();
    BOOL AppendMenu(UINT nFlags, UINT nIDNewItem = 0, const char* lpszNewItem = nullptr);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);   // the previous state, or 0xFFFFFFFF
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    int GetMenuItemCount() const { return int(m_items.size()); }
    BOOL DestroyMenu();
    // Shows the menu at the screen point until a choice or a dismissal.
    // With TPM_RETURNCMD the chosen id is returned (0 for none) and nothing
    // is sent; otherwise the choice goes to pWnd alone as WM_COMMAND and the
    // result is TRUE when something was chosen.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd);

    struct Item {
        UINT flags = 0;
        UINT id = 0;
        CString text;
    };
    const std::vector<Item>& Items() const { return m_items; }

private:
    Item* Find(UINT id, UINT byFlags);
    bool m_bCreated = false;
    std::vector<Item> m_items;
};
