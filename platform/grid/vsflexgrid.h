// The flex-grid control: a table of text cells with fixed (header) rows and
// columns, merging of equal neighbouring cells, outline rows, row data,
// in-place editing with drop-down and check-box columns, and the control's
// events. Built on a Qt table view that paints only the rows on screen, so
// tens of thousands of rows stay quick.
//
// Rows and columns count from 0 and include the fixed ones, as the control
// counts them. Sizes are in twips (1440 per inch at the widget's logical
// dpi). Texts are UTF-8. Out-of-range rows or columns are ignored by the
// setters and give empty/zero results from the getters.
#pragma once

#include <QTableView>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/cstring.h"
#include "framework/types.h"

enum FlexAlignment : int {
    flexAlignLeftTop = 0, flexAlignLeftCenter = 1, flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3, flexAlignCenterCenter = 4, flexAlignCenterBottom = 5,
    flexAlignRightTop = 6, flexAlignRightCenter = 7, flexAlignRightBottom = 8,
    flexAlignGeneral = 9,   // numbers right, other text left; vertically centred
};
enum FlexMergeSetting : int { flexMergeNever = 0, flexMergeFree = 1, flexMergeFixedOnly = 5 };
enum FlexEditSetting : int { flexEDNone = 0, flexEDKbd = 1, flexEDKbdMouse = 2 };
enum FlexDataType : int { flexDTString = 8, flexDTBoolean = 11 };
enum FlexOutlineSetting : int { flexOutlineExpanded = 0, flexOutlineCollapsed = 2 };
enum FlexShift : int { flexShiftMask = 1, flexCtrlMask = 2, flexAltMask = 4 };

namespace flexgrid_detail {
class Model;
class Delegate;
class TopHeader;
class LeftHeader;
class Corner;
struct Store;
struct Range { int r1, c1, r2, c2; };
}  // namespace flexgrid_detail

class CVSFlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit CVSFlexGrid(QWidget* parent = nullptr);
    ~CVSFlexGrid() override;

    // ---- shape (defaults: 50 rows, 10 columns, 1 fixed row, 1 fixed column) ----
    void SetRows(int rows);                 // row count; kept rows keep texts and settings
    int GetRows() const;                    // row count, fixed rows included
    void SetCols(int cols);                 // column count; kept columns keep their settings
    int GetCols() const;                    // column count, fixed columns included
    void SetFixedRows(int n);               // header rows at the top; they stay while data scrolls
    int GetFixedRows() const;               // number of fixed rows
    void SetFixedCols(int n);               // fixed columns at the left; never editable
    int GetFixedCols() const;               // number of fixed columns

    // ---- cell text ----
    void SetTextMatrix(int row, int col, const CString& text);   // cell text; "\r\n" breaks lines
    CString GetTextMatrix(int row, int col) const;              // cell text ("" outside the grid)

    // ---- sizes in twips ----
    void SetColWidth(int col, int twips);   // column width
    int GetColWidth(int col) const;         // column width in twips
    void SetRowHeight(int row, int twips);  // row height
    int GetRowHeight(int row) const;        // row height in twips (default from the font)

    // ---- alignment (FlexAlignment) ----
    void SetColAlignment(int col, int align);       // alignment of the column's non-header cells
    int GetColAlignment(int col) const;             // the column's alignment
    void SetFixedAlignment(int col, int align);     // alignment of the column's cells in fixed rows
    int GetFixedAlignment(int col) const;           // the column's header alignment
    void SetCellAlignment(int row, int col, int align);   // one cell, overrides the two above
    int GetCellAlignment(int row, int col) const;          // alignment the cell is drawn with

    // ---- merging of neighbouring cells with equal non-empty text ----
    void SetMergeCells(int setting);        // FlexMergeSetting: never, free, or fixed cells only
    int GetMergeCells() const;              // the merge setting
    void SetMergeRow(int row, bool merge);  // equal cells of this row merge left-right
    bool GetMergeRow(int row) const;        // whether the row merges
    void SetMergeCol(int col, bool merge);  // equal cells of this column merge up-down
    bool GetMergeCol(int col) const;        // whether the column merges
    // The merged block holding a cell (the cell itself when it merges with
    // nothing). Blocks never cross the border between fixed and scrolling cells.
    void GetMergedRange(int row, int col, int& r1, int& c1, int& r2, int& c2) const;

    // ---- outline rows ----
    void SetIsSubtotal(int row, bool subtotal);     // the row is an outline node
    bool GetIsSubtotal(int row) const;              // whether the row is a node
    void SetRowOutlineLevel(int row, int level);    // depth of the node (0 top)
    int GetRowOutlineLevel(int row) const;          // depth of the row
    void SetIsCollapsed(int row, int setting);      // FlexOutlineSetting: hide or show the node's rows
    int GetIsCollapsed(int row) const;              // flexOutlineCollapsed or flexOutlineExpanded
    void SetOutlineCol(int col);                    // column that shows the outline buttons (0)
    int GetOutlineCol() const;                      // outline column

    // ---- row data ----
    void SetRowData(int row, intptr_t data);        // one pointer-sized value per row (0 at start)
    intptr_t GetRowData(int row) const;             // the row's value

    // ---- colours (COLORREF) ----
    void SetBackColor(COLORREF color);              // background of non-fixed cells
    COLORREF GetBackColor() const;                  // grid background (white at start)
    void SetCellBackColor(int row, int col, COLORREF color);   // one cell's background
    COLORREF GetCellBackColor(int row, int col) const;          // the background it is drawn with

    // ---- columns ----
    void SetColHidden(int col, bool hidden);        // hide or show a column
    bool GetColHidden(int col) const;               // whether the column is hidden
    void SetColComboList(int col, const CString& list);   // "a|b|c" drop-down; a leading "|" lets the user type too
    CString GetColComboList(int col) const;         // the column's list ("" none)
    void SetColDataType(int col, int type);         // flexDTBoolean: cells show check boxes
    int GetColDataType(int col) const;              // the column's data type
    void SetCellChecked(int row, int col, bool checked);   // check box of a Boolean cell
    bool GetCellChecked(int row, int col) const;           // whether the box is ticked

    // ---- editing and drawing ----
    void SetEditable(int setting);          // FlexEditSetting of the whole grid; set per cell from OnRowColChange
    int GetEditable() const;                // the edit setting
    void SetRedraw(bool redraw);            // off: changes are not drawn until it is switched on
    bool GetRedraw() const;                 // the redraw switch

    // ---- current cell and scrolling ----
    void SetRow(int row);                   // make a row current (single-cell selection)
    int GetRow() const;                     // current row (fixed rows possible when set so)
    void SetCol(int col);                   // make a column current
    int GetCol() const;                     // current column
    int GetRowSel() const;                  // other end row of the selection (= GetRow() for one row)
    void SetTopRow(int row);                // scroll so that the row is the first one shown
    int GetTopRow() const;                  // first non-fixed row shown

    // ---- events ----
    std::function<void()> OnRowColChange;                   // the current cell moved
    std::function<void()> OnDblClick;                       // double click on a cell
    std::function<void(int row, int col)> OnAfterEdit;      // an edit was committed (text or check box)
    std::function<void(int keyCode, int shift)> OnKeyDown;  // key pressed outside an edit; Windows key codes (46 Delete), FlexShift bits

    // Context-menu events are not handled here: they reach the parent widget.

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
    void updateGeometries() override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    using QTableView::edit;

private:
    friend class flexgrid_detail::Model;
    friend class flexgrid_detail::Delegate;
    friend class flexgrid_detail::TopHeader;
    friend class flexgrid_detail::LeftHeader;
    friend class flexgrid_detail::Corner;
    using Range = flexgrid_detail::Range;

    int FR() const;                         // fixed rows in use (never more than the rows)
    int FC() const;                         // fixed columns in use
    bool ValidCell(int row, int col) const;
    bool ValidRow(int row) const;
    bool ValidCol(int col) const;
    int TwipsToPxX(int twips) const;
    int TwipsToPxY(int twips) const;
    int RowPx(int row) const;
    int ColPx(int col) const;
    Range Merged(int row, int col) const;
    int DrawnAlignment(int row, int col) const;
    bool HasChildren(int row) const;
    int AnyShownCol() const;
    void ApplyFixed();
    void ApplyColHidden(int col);
    void MarkOutline();
    void EnsureOutline();
    void Changed();                         // texts or merges changed: repaint when allowed
    void FireAfterEdit(int row, int col);
    void CommitText(int row, int col, const QString& text);
    void ToggleCheck(int row, int col);
    void Relayout();

    // Painting (gridpaint.cpp).
    void PaintCell(QPainter* p, const QRect& block, const QRect& clip, int row, int col,
                   bool fixedLook, bool selected, bool current) const;
    void PaintDataCell(QPainter* p, const QRect& cellRect, int row, int col) const;
    QRect DataBlockRect(const Range& m) const;
    QRect OutlineButtonRect(const QRect& block, int row) const;

    std::unique_ptr<flexgrid_detail::Store> m_store;
    flexgrid_detail::Model* m_model = nullptr;
    flexgrid_detail::Delegate* m_delegate = nullptr;
    flexgrid_detail::TopHeader* m_top = nullptr;
    flexgrid_detail::LeftHeader* m_left = nullptr;
    flexgrid_detail::Corner* m_corner = nullptr;
};
