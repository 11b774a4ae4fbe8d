// Inner parts of the flex grid: the cell store, the thin model the table
// view asks for its shape, the painting/editing delegate, the two header
// strips that show the fixed rows and columns, and the corner between them.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QWidget>

#include <vector>

#include "grid/vsflexgrid.h"

namespace flexgrid_detail {

struct Cell {
    QString text;
    COLORREF back = 0;
    bool hasBack = false;
    bool checked = false;
    signed char align = -1;   // -1: from the column
};

struct Row {
    std::vector<Cell> cells;
    intptr_t data = 0;
    int heightTw = -1;        // -1: default height
    int level = 0;
    bool subtotal = false;
    bool collapsed = false;
    bool merge = false;
    bool hidden = false;      // hidden in the view (fixed or collapsed away)
};

struct Col {
    int widthTw = 960;
    int align = flexAlignGeneral;
    int fixedAlign = flexAlignGeneral;
    bool hidden = false;
    bool merge = false;
    int dataType = flexDTString;
    QString combo;
};

struct Store {
    std::vector<Row> rows;
    std::vector<Col> cols;
    int fixedRows = 1;
    int fixedCols = 1;
    int mergeCells = flexMergeNever;
    int editable = flexEDNone;
    int outlineCol = 0;
    COLORREF backColor = RGB(255, 255, 255);
    bool redraw = true;
    bool outlineDirty = false;
    bool outlineQueued = false;
    int defaultRowTw = 285;
    // Pending after-edit notice, fired once the editor has closed.
    int pendingRow = -1, pendingCol = -1;
    int lastRow = -1, lastCol = -1;   // current cell as last reported
    int lastTrigger = 0;              // what started the latest edit
    // Merge look-ups repeat for every cell of a block while painting.
    unsigned generation = 1;
    mutable std::vector<std::pair<unsigned, Range>> mergeCache;

    const QString& Text(int r, int c) const { return rows[size_t(r)].cells[size_t(c)].text; }
};

// Colours of the fixed cells and the lines.
inline const QColor kFixedBack(232, 232, 232);
inline const QColor kFixedLine(150, 150, 150);
inline const QColor kGridLine(200, 200, 200);
inline const QColor kEmptyArea(171, 171, 171);

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

class Model : public QAbstractTableModel {
public:
    explicit Model(CVSFlexGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Row and column changes go through these so the view keeps its state.
    void BeginInsertRows(int first, int last) { beginInsertRows(QModelIndex(), first, last); }
    void EndInsertRows() { endInsertRows(); }
    void BeginRemoveRows(int first, int last) { beginRemoveRows(QModelIndex(), first, last); }
    void EndRemoveRows() { endRemoveRows(); }
    void BeginInsertCols(int first, int last) { beginInsertColumns(QModelIndex(), first, last); }
    void EndInsertCols() { endInsertColumns(); }
    void BeginRemoveCols(int first, int last) { beginRemoveColumns(QModelIndex(), first, last); }
    void EndRemoveCols() { endRemoveColumns(); }
private:
    CVSFlexGrid* m_grid;
};

class Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(CVSFlexGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& opt,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opt,
                              const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& opt,
                     const QModelIndex& index) override;
private:
    CVSFlexGrid* m_grid;
};

// The fixed rows, drawn above the scrolling columns.
class TopHeader : public QHeaderView {
public:
    explicit TopHeader(CVSFlexGrid* grid);
    QSize sizeHint() const override;
    int RowTop(int r) const;   // y of fixed row r inside the strip
protected:
    void paintEvent(QPaintEvent* e) override;
    void paintSection(QPainter* p, const QRect& rect, int logicalIndex) const override;
private:
    CVSFlexGrid* m_grid;
};

// The fixed columns, drawn beside the scrolling rows; holds the outline buttons
// when the outline column is fixed.
class LeftHeader : public QHeaderView {
public:
    explicit LeftHeader(CVSFlexGrid* grid);
    QSize sizeHint() const override;
    int ColLeft(int c) const;  // x of fixed column c inside the strip
protected:
    void paintEvent(QPaintEvent* e) override;
    void paintSection(QPainter* p, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
private:
    bool OutlineHit(const QPoint& pos, int* row) const;
    CVSFlexGrid* m_grid;
};

// Fixed cells in fixed columns (top left).
class Corner : public QWidget {
public:
    explicit Corner(CVSFlexGrid* grid) : QWidget(grid), m_grid(grid) {}
protected:
    void paintEvent(QPaintEvent* e) override;
private:
    CVSFlexGrid* m_grid;
};

}  // namespace flexgrid_detail
