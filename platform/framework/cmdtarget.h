// Commands by numeric id, routed from the active view outward (view,
// document, child frame, main frame, application), with update handlers
// that enable or tick the menu items and toolbar buttons.
#pragma once

#include <functional>
#include <unordered_map>

#include "framework/cstring.h"
#include "framework/types.h"

class CCmdUI {
public:
    explicit CCmdUI(UINT id) : m_nID(id) {}
    void Enable(bool on = true) { m_bEnabled = on; }
    void SetCheck(int check = 1) { m_nCheck = check; m_bCheckSet = true; }
    void SetText(const CString& text) { m_strText = text; m_bTextSet = true; }

    UINT m_nID;
    bool m_bEnabled = true;
    int m_nCheck = 0;
    bool m_bCheckSet = false;
    CString m_strText;
    bool m_bTextSet = false;
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Runs the command (ui null) or its update handler (ui given). True when
    // this target or one it routes to has a handler for the id.
    virtual bool OnCmdMsg(UINT id, CCmdUI* ui);

protected:
    // Handlers of this object; a range handler gets the id.
    void OnCommand(UINT id, std::function<void()> handler);
    void OnCommandRange(UINT first, UINT last, std::function<void(UINT)> handler);
    void OnUpdateCommand(UINT id, std::function<void(CCmdUI*)> handler);

    // This object's own handlers only.
    bool DispatchOwn(UINT id, CCmdUI* ui);

private:
    std::unordered_map<UINT, std::function<void()>> m_commands;
    std::unordered_map<UINT, std::function<void(CCmdUI*)>> m_updates;
    struct Range { UINT first, last; std::function<void(UINT)> handler; };
    std::vector<Range> m_ranges;
};

// Standard command ids of the framework.
enum : UINT {
    ID_FILE_NEW = 57600, ID_FILE_OPEN = 57601, ID_FILE_CLOSE = 57602, ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604, ID_FILE_PRINT_SETUP = 57606, ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609, ID_FILE_MRU_FILE1 = 57616, ID_APP_ABOUT = 57664, ID_APP_EXIT = 57665,
    ID_EDIT_COPY = 57634, ID_EDIT_CUT = 57635, ID_EDIT_PASTE = 57637, ID_EDIT_UNDO = 57643,
    ID_VIEW_TOOLBAR = 59392, ID_VIEW_STATUS_BAR = 59393,
    ID_NEXT_PANE = 57680, ID_PREV_PANE = 57681,
    IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7,
};
