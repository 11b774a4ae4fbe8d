// The overview popup: the whole picture of a drawing window in a small
// borderless window, shown while the left button is held on the corner box
// between the scroll bars; dragging in it re-centres the owner's view.
#pragma once

#include "framework/dialog.h"

class CDravalWnd;

class COverviewDlg : public CDialog {
    DECLARE_DYNAMIC(COverviewDlg)
public:
    COverviewDlg(CWnd* pParent = nullptr);
    ~COverviewDlg() override;

    // Maps the owner's whole extent onto the client area; with bFill the
    // client area is first filled with the owner's background.
    void MapToExtent(CDC* pDC, bool bFill);
    // Puts the mouse pointer on the spot of the owner's view centre.
    void PlaceCursor();

    void DoDataExchange(CDataExchange* pDX) override;
    // The picture put in at showing stays until the popup is hidden.
    void OnPaint() override;

    int m_nMaxSide = 0;
    CDravalWnd* m_pOwner = nullptr;
};
