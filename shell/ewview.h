// The station grid: the contract section, its sub-items and their
// stations with elevations, areas, spacings, volumes and classes.
#pragma once

#include "framework/docview.h"
#include "grid/vsflexgrid.h"

class CAPile;
class CAProject;
class CAProjectParent;
class CChildFrame;
class CEwDoc;

class CEwView : public CView {
public:
    CEwView();
    ~CEwView() override;

    void OnInitialUpdate() override;
    CAProject* GetCurrentProject() const { return m_pProject; }
    void RefreshGrid(CAProject* project);
    BOOL SelectRowByChainage(double chainage, double largestDistance);
    BOOL SelectRow(CObject* object, int hint);
    void SelectProjectOfRow(int row);
    void SyncPanels(int row);

    void OnGridRowColChange();
    void OnGridDblClick();
    void OnGridAfterEdit(int row, int col);

    CEwDoc* GetEwDoc() const;
    CChildFrame* GetChildFrame() const;
    // The model object of a grid row (section, sub-item or station).
    CObject* RowObject(int row) const;

    CVSFlexGrid m_grid;
    CAProjectParent* m_pSection = nullptr;
    CAProject* m_pProject = nullptr;
    int m_nEditCol = -1;
    COLORREF m_crManualSpacing = RGB(255, 255, 128);
    BOOL m_bGridReady = TRUE;
    BOOL m_bFirstSize = TRUE;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void LayoutGrid();
    int CountRows() const;
    void WriteRows(int tab);
    // The station whose spacing to the next station an edit of this cell
    // changes, or null.
    CAPile* SpacingStationOfRow(int row) const;
};
