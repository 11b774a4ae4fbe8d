// The grid's properties, shape changes, outline and events.
#include "grid/vsflexgrid.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "framework/dc.h"
#include "grid/gridparts.h"

using namespace flexgrid_detail;

namespace {

// Windows key codes, as the key-down handlers compare them.
int VirtualKey(int key) {
    // Letters, digits and function keys run without gaps in both codings, so an offset is enough:
    // Qt::Key_C gives 67 and Qt::Key_F5 gives 116.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 65 + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return 48 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    // Shift+Tab reaches Qt as a key of its own; the Shift part is reported separately by
    // ShiftState.
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    // 0 means no code is known, and keyPressEvent then does not call OnKeyDown.
    default: return 0;
    }
}

// The masks are combined, so Ctrl+Shift sets both bits.
int ShiftState(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= flexShiftMask;
    if (m & Qt::ControlModifier) s |= flexCtrlMask;
    if (m & Qt::AltModifier) s |= flexAltMask;
    return s;
}

}  // namespace

CVSFlexGrid::CVSFlexGrid(QWidget* parent) : QTableView(parent), m_store(std::make_unique<Store>()) {
    // The control's font: 宋体 9 point, with a Hei face for missing glyphs.
    QFont f(MapFaceName("宋体"));
    QStringList families{f.family()};
    if (f.family() != "WenQuanYi Zen Hei") families << "WenQuanYi Zen Hei";
    f.setFamilies(families);
    f.setPointSizeF(9.0);
    setFont(f);
    // Text height plus 6 pixels, turned into twips: a font 15 pixels high at 96 dpi gives 21 *
    // 1440 / 96 = 315. This has to come before the LeftHeader is made, which takes its default
    // section size from it.
    m_store->defaultRowTw = (QFontMetrics(f).height() + 6) * 1440 / std::max(1, logicalDpiY());

    // The grid is the Qt parent of the model, headers, delegate and corner, so they are destroyed
    // with it.
    m_model = new Model(this);
    m_top = new TopHeader(this);
    m_left = new LeftHeader(this);
    setHorizontalHeader(m_top);
    setVerticalHeader(m_left);
    // setModel also creates the selection model, so the connection to selectionModel() further
    // down must come after it.
    setModel(m_model);
    m_delegate = new Delegate(this);
    setItemDelegate(m_delegate);
    m_corner = new Corner(this);
    setCornerButtonEnabled(false);

    // PaintCell draws the lines, since the view's own grid would cut through merged blocks.
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // SetTopRow depends on this mode: it sets the scroll bar to a number of rows, not pixels.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTabKeyNavigation(false);   // Tab leaves the grid, as in a dialog
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    QPalette pal = viewport()->palette();
    // The viewport shows this colour wherever no cell is painted, matching what PaintEmptyArea
    // does in the strips.
    pal.setColor(QPalette::Base, kEmptyArea);
    viewport()->setPalette(pal);
    viewport()->setAutoFillBackground(true);

    // Repaints everything, because a change in one cell can alter the look of a merged block that
    // reaches into cells the view would not repaint.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { viewport()->update(); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this] {
        if (OnDblClick) OnDblClick();
    });

    // Columns come first, so that SetRows can create its rows with the full number of cells at
    // once.
    SetCols(10);
    SetRows(50);
    ApplyFixed();
}

CVSFlexGrid::~CVSFlexGrid() = default;

// ---- helpers ----

int CVSFlexGrid::FR() const { return std::min(m_store->fixedRows, int(m_store->rows.size())); }
// The wanted number of fixed columns may exceed the columns that exist. Clamping on each call, and
// not in the setter, lets the stored number take full effect once more columns are added. FR does
// the same for rows.
int CVSFlexGrid::FC() const { return std::min(m_store->fixedCols, int(m_store->cols.size())); }
bool CVSFlexGrid::ValidRow(int row) const { return row >= 0 && row < int(m_store->rows.size()); }
bool CVSFlexGrid::ValidCol(int col) const { return col >= 0 && col < int(m_store->cols.size()); }
bool CVSFlexGrid::ValidCell(int row, int col) const { return ValidRow(row) && ValidCol(col); }
// An inch has 1440 twips; the result is rounded to the nearest pixel, so 100 twips at 96 dpi
// (6.67) become 7.
int CVSFlexGrid::TwipsToPxX(int twips) const { return int(std::lround(twips * logicalDpiX() / 1440.0)); }
int CVSFlexGrid::TwipsToPxY(int twips) const { return int(std::lround(twips * logicalDpiY() / 1440.0)); }

int CVSFlexGrid::RowPx(int row) const {
    // A negative height marks a row that follows the grid's default.
    int tw = m_store->rows[size_t(row)].heightTw;
    return TwipsToPxY(tw < 0 ? m_store->defaultRowTw : tw);
}

int CVSFlexGrid::ColPx(int col) const { return TwipsToPxX(m_store->cols[size_t(col)].widthTw); }

// Must follow every change that can affect text, merging or areas. The new generation makes all
// cached merge blocks stale, and it is counted even while redraw is off, so that no look-up in
// between gets an old block.
void CVSFlexGrid::Changed() {
    ++m_store->generation;
    if (!m_store->redraw) return;
    viewport()->update();
    m_top->viewport()->update();
    m_left->viewport()->update();
    m_corner->update();
}

// For changes to the size of the fixed area. A strip without fixed rows or columns is hidden, then
// the view lays the headers out again from their size hints.
void CVSFlexGrid::Relayout() {
    m_top->setHidden(FR() == 0);
    m_left->setHidden(FC() == 0);
    updateGeometries();
    Changed();
}

void CVSFlexGrid::updateGeometries() {
    QTableView::updateGeometries();
    // The base class can lay out the view during construction, before the corner is made.
    if (!m_corner) return;
    bool show = !m_top->isHidden() && !m_left->isHidden();
    m_corner->setVisible(show);
    if (show) {
        // Fills the gap between the strips. The base call above must have placed both headers
        // first, as their positions are used here.
        m_corner->setGeometry(m_left->x(), m_top->y(), m_left->width(), m_top->height());
        m_corner->raise();
    }
}

// Fixed columns are always hidden in the view, since the left strip shows them. The caller's own
// wish stays in Col::hidden, so a column that stops being fixed returns to the state the caller
// gave it.
void CVSFlexGrid::ApplyColHidden(int col) {
    const Col& c = m_store->cols[size_t(col)];
    setColumnHidden(col, col < FC() || c.hidden);
}

void CVSFlexGrid::ApplyFixed() {
    for (int c = 0; c < GetCols(); ++c) ApplyColHidden(c);
    // The hidden state of rows depends on how many are fixed. With redraw off the flag stays set,
    // and SetRedraw(true) does the work.
    m_store->outlineDirty = true;
    if (m_store->redraw) EnsureOutline();
    Relayout();
}

// ---- shape ----

void CVSFlexGrid::SetRows(int rows) {
    Store& s = *m_store;
    rows = std::max(0, rows);
    int old = int(s.rows.size());
    if (rows == old) return;
    if (rows > old) {
        // The begin call must come before the store changes and the end call after, as Qt models
        // require. Growing from 50 to 53 rows announces rows 50 to 52.
        m_model->BeginInsertRows(old, rows - 1);
        Row proto;
        // Every row keeps exactly one cell per column. ValidCell checks only the two counts, so
        // code that indexes cells relies on this.
        proto.cells.resize(s.cols.size());
        s.rows.resize(size_t(rows), proto);
        m_model->EndInsertRows();
    } else {
        m_model->BeginRemoveRows(rows, old - 1);
        s.rows.resize(size_t(rows));
        m_model->EndRemoveRows();
    }
    // Appended rows may fall under a collapsed node or among the fixed rows, and then have to be
    // hidden.
    s.outlineDirty = true;
    if (s.redraw) EnsureOutline();
    // If the count was or now is below the wanted number of fixed rows, FR() changes and with it
    // the height of the top strip.
    if (old < s.fixedRows || rows < s.fixedRows) Relayout();
    else Changed();
}

int CVSFlexGrid::GetRows() const { return int(m_store->rows.size()); }

void CVSFlexGrid::SetCols(int cols) {
    Store& s = *m_store;
    cols = std::max(0, cols);
    int old = int(s.cols.size());
    if (cols == old) return;
    if (cols > old) {
        m_model->BeginInsertCols(old, cols - 1);
        s.cols.resize(size_t(cols));
        // All rows are widened before EndInsertCols, since the view may ask the model about the
        // new columns from then on.
        for (Row& r : s.rows) r.cells.resize(size_t(cols));
        m_model->EndInsertCols();
        for (int c = old; c < cols; ++c) {
            // Header sections for the new columns exist only after EndInsertCols, so their widths
            // and hidden states are set here.
            m_top->resizeSection(c, ColPx(c));
            ApplyColHidden(c);
        }
    } else {
        m_model->BeginRemoveCols(cols, old - 1);
        s.cols.resize(size_t(cols));
        for (Row& r : s.rows) r.cells.resize(size_t(cols));
        m_model->EndRemoveCols();
    }
    // One cache entry per column. Generation 0 marks an entry as unused, as the store's counter
    // starts at 1.
    s.mergeCache.assign(size_t(cols), {0, Range{0, 0, 0, 0}});
    Relayout();
}

int CVSFlexGrid::GetCols() const { return int(m_store->cols.size()); }

void CVSFlexGrid::SetFixedRows(int n) {
    // Stored as given, even above the present row count; FR() does the limiting. GetFixedRows
    // returns this stored number.
    m_store->fixedRows = std::max(0, n);
    ApplyFixed();
}

int CVSFlexGrid::GetFixedRows() const { return m_store->fixedRows; }

void CVSFlexGrid::SetFixedCols(int n) {
    m_store->fixedCols = std::max(0, n);
    ApplyFixed();
}

int CVSFlexGrid::GetFixedCols() const { return m_store->fixedCols; }

// ---- text ----

void CVSFlexGrid::SetTextMatrix(int row, int col, const CString& text) {
    if (!ValidCell(row, col)) return;
    // Callers pass UTF-8; the store holds QString. GetTextMatrix converts back.
    m_store->rows[size_t(row)].cells[size_t(col)].text = QString::fromUtf8(text.data(), qsizetype(text.size()));
    Changed();
}

CString CVSFlexGrid::GetTextMatrix(int row, int col) const {
    if (!ValidCell(row, col)) return CString();
    return CString(m_store->Text(row, col).toUtf8().toStdString());
}

// ---- sizes ----

void CVSFlexGrid::SetColWidth(int col, int twips) {
    if (!ValidCol(col)) return;
    m_store->cols[size_t(col)].widthTw = std::max(0, twips);
    m_top->resizeSection(col, ColPx(col));
    // A fixed column's section is hidden in the view, so resizing it shows nothing. The strip
    // takes its width from the store and needs a new layout.
    if (col < FC()) Relayout();
}

int CVSFlexGrid::GetColWidth(int col) const { return ValidCol(col) ? m_store->cols[size_t(col)].widthTw : 0; }

void CVSFlexGrid::SetRowHeight(int row, int twips) {
    if (!ValidRow(row)) return;
    // Clamping at 0 keeps callers from storing -1 by accident, which the store reserves for the
    // default height.
    m_store->rows[size_t(row)].heightTw = std::max(0, twips);
    m_left->resizeSection(row, RowPx(row));
    if (row < FR()) Relayout();
}

int CVSFlexGrid::GetRowHeight(int row) const {
    if (!ValidRow(row)) return 0;
    int tw = m_store->rows[size_t(row)].heightTw;
    return tw < 0 ? m_store->defaultRowTw : tw;
}

// ---- alignment ----

void CVSFlexGrid::SetColAlignment(int col, int align) {
    // An alignment outside the known range is ignored and the old one stays. This check is what
    // lets ToQt index its tables without one.
    if (!ValidCol(col) || align < 0 || align > flexAlignGeneral) return;
    m_store->cols[size_t(col)].align = align;
    Changed();
}

int CVSFlexGrid::GetColAlignment(int col) const { return ValidCol(col) ? m_store->cols[size_t(col)].align : 0; }

void CVSFlexGrid::SetFixedAlignment(int col, int align) {
    if (!ValidCol(col) || align < 0 || align > flexAlignGeneral) return;
    m_store->cols[size_t(col)].fixedAlign = align;
    Changed();
}

int CVSFlexGrid::GetFixedAlignment(int col) const {
    return ValidCol(col) ? m_store->cols[size_t(col)].fixedAlign : 0;
}

void CVSFlexGrid::SetCellAlignment(int row, int col, int align) {
    if (!ValidCell(row, col) || align < 0 || align > flexAlignGeneral) return;
    m_store->rows[size_t(row)].cells[size_t(col)].align = static_cast<signed char>(align);
    Changed();
}

// Returns the alignment in effect, which may come from the column, and not just what
// SetCellAlignment stored.
int CVSFlexGrid::GetCellAlignment(int row, int col) const { return ValidCell(row, col) ? DrawnAlignment(row, col) : 0; }

// The cell's own setting comes first. Without one, fixed rows take the column's fixed alignment,
// while scrolling rows take the normal one, even in fixed columns.
int CVSFlexGrid::DrawnAlignment(int row, int col) const {
    const Cell& cell = m_store->rows[size_t(row)].cells[size_t(col)];
    if (cell.align >= 0) return cell.align;
    const Col& c = m_store->cols[size_t(col)];
    return row < FR() ? c.fixedAlign : c.align;
}

// ---- merging ----

void CVSFlexGrid::SetMergeCells(int setting) {
    // Only these three modes are handled; any other value leaves the present mode in place.
    if (setting != flexMergeNever && setting != flexMergeFree && setting != flexMergeFixedOnly) return;
    m_store->mergeCells = setting;
    Changed();
}

int CVSFlexGrid::GetMergeCells() const { return m_store->mergeCells; }

void CVSFlexGrid::SetMergeRow(int row, bool merge) {
    if (!ValidRow(row)) return;
    m_store->rows[size_t(row)].merge = merge;
    Changed();
}

bool CVSFlexGrid::GetMergeRow(int row) const { return ValidRow(row) && m_store->rows[size_t(row)].merge; }

void CVSFlexGrid::SetMergeCol(int col, bool merge) {
    if (!ValidCol(col)) return;
    m_store->cols[size_t(col)].merge = merge;
    Changed();
}

bool CVSFlexGrid::GetMergeCol(int col) const { return ValidCol(col) && m_store->cols[size_t(col)].merge; }

void CVSFlexGrid::GetMergedRange(int row, int col, int& r1, int& c1, int& r2, int& c2) const {
    // An invalid cell is returned as a range of just itself, so callers always get usable numbers.
    Range m = ValidCell(row, col) ? Merged(row, col) : Range{row, col, row, col};
    r1 = m.r1; c1 = m.c1; r2 = m.r2; c2 = m.c2;
}

// A block grows first along its row (when the row merges), then up and down
// over rows whose cells hold the same text across exactly the same columns
// (when every column of the block merges). Blocks stay inside one of the four
// areas: fixed or scrolling rows by fixed or scrolling columns.
CVSFlexGrid::Range CVSFlexGrid::Merged(int row, int col) const {
    const Store& s = *m_store;
    Range m{row, col, row, col};
    if (s.mergeCells == flexMergeNever) return m;
    const int fr = FR(), fc = FC();
    // In this mode only cells in a fixed row or a fixed column merge.
    if (s.mergeCells == flexMergeFixedOnly && row >= fr && col >= fc) return m;
    const QString& t = s.Text(row, col);
    // Empty cells never merge, or blank areas would grow into large blocks.
    if (t.isEmpty()) return m;
    // Each column remembers the block last found through it. The entry counts only if nothing has
    // changed since and the cell lies inside it, which spares the search for the other rows of a
    // tall block while painting.
    if (size_t(col) < s.mergeCache.size()) {
        const auto& e = s.mergeCache[size_t(col)];
        if (e.first == s.generation && row >= e.second.r1 && row <= e.second.r2 && col >= e.second.c1 &&
            col <= e.second.c2)
            return e.second;
    }
    // The limits of the cell's own area. With one fixed row and 50 rows, row 5 may merge only
    // within rows 1 to 49.
    const int cLo = col < fc ? 0 : fc, cHi = col < fc ? fc - 1 : GetCols() - 1;
    const int rLo = row < fr ? 0 : fr, rHi = row < fr ? fr - 1 : GetRows() - 1;
    // Finds the run of equal text around col in row r. In a row that does not merge, the run is
    // the single column.
    auto span = [&](int r, int& a, int& b) {
        a = b = col;
        if (!s.rows[size_t(r)].merge) return;
        while (a - 1 >= cLo && s.Text(r, a - 1) == t) --a;
        while (b + 1 <= cHi && s.Text(r, b + 1) == t) ++b;
    };
    span(row, m.c1, m.c2);
    bool vertical = true;
    // One column without the merge flag stops the whole block from growing up or down.
    for (int c = m.c1; c <= m.c2 && vertical; ++c) vertical = s.cols[size_t(c)].merge;
    if (vertical) {
        auto same = [&](int r) {
            for (int c = m.c1; c <= m.c2; ++c)
                if (s.Text(r, c) != t) return false;
            // Equal text is not enough: if row 3 holds "A" in columns 1 to 2 and row 4 holds it in
            // columns 1 to 3, joining them would not give a rectangle. The run in the other row
            // must match exactly.
            int a, b;
            span(r, a, b);
            return a == m.c1 && b == m.c2;
        };
        while (m.r1 - 1 >= rLo && same(m.r1 - 1)) --m.r1;
        while (m.r2 + 1 <= rHi && same(m.r2 + 1)) ++m.r2;
    }
    // The size check covers a look-up made while the columns are changing and the cache has not
    // been resized yet.
    if (size_t(col) < s.mergeCache.size()) s.mergeCache[size_t(col)] = {s.generation, m};
    return m;
}

// ---- outline ----

void CVSFlexGrid::MarkOutline() {
    Store& s = *m_store;
    s.outlineDirty = true;
    Changed();
    if (s.redraw && !s.outlineQueued) {
        // Rows are usually written one after another: lay the tree out once.
        s.outlineQueued = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared first, so that later changes can queue a new pass. If redraw was switched
            // off meanwhile, the dirty flag stays and SetRedraw(true) lays the tree out.
            m_store->outlineQueued = false;
            if (m_store->redraw) EnsureOutline();
        });
    }
}

// Rows are hidden when fixed (the header strip shows them) or when a node
// above them is collapsed. The rows of a node are those after it up to the
// next node of the same or a lower level.
void CVSFlexGrid::EnsureOutline() {
    Store& s = *m_store;
    // Costs nothing when the tree is unchanged, so callers may call it whenever they need current
    // hidden flags.
    if (!s.outlineDirty) return;
    s.outlineDirty = false;
    // The stack holds the open nodes from the outermost to the innermost; hide tells whether the
    // rows below that node are hidden.
    struct Node { int level; bool hide; };
    std::vector<Node> stack;
    const int fr = FR();
    for (int r = 0; r < GetRows(); ++r) {
        Row& row = s.rows[size_t(r)];
        bool hide;
        if (r < fr) {
            hide = true;
        } else if (row.subtotal) {
            while (!stack.empty() && stack.back().level >= row.level) stack.pop_back();
            // A node's own row follows its parent, while its collapsed flag affects only what
            // comes below it. For a collapsed level 0, then a level 1, then another level 0: the
            // first is shown, the level 1 is hidden and hides its rows too, and the last pops both
            // and is shown.
            hide = !stack.empty() && stack.back().hide;
            stack.push_back({row.level, hide || row.collapsed});
        } else {
            hide = !stack.empty() && stack.back().hide;
        }
        // The view is told only about rows that really change, as each call makes it adjust its
        // layout.
        if (hide != row.hidden) {
            row.hidden = hide;
            setRowHidden(r, hide);
        }
    }
}

// Looking at the next row is enough, since a node's rows start right after it. An ordinary row or
// a deeper node there is a child; a node of the same or a lower level, or the end of the grid,
// means there is none.
bool CVSFlexGrid::HasChildren(int row) const {
    const Store& s = *m_store;
    if (!ValidRow(row + 1) || row < FR() || !s.rows[size_t(row)].subtotal) return false;
    const Row& next = s.rows[size_t(row) + 1];
    return !next.subtotal || next.level > s.rows[size_t(row)].level;
}

void CVSFlexGrid::SetIsSubtotal(int row, bool subtotal) {
    if (!ValidRow(row)) return;
    m_store->rows[size_t(row)].subtotal = subtotal;
    MarkOutline();
}

bool CVSFlexGrid::GetIsSubtotal(int row) const { return ValidRow(row) && m_store->rows[size_t(row)].subtotal; }

void CVSFlexGrid::SetRowOutlineLevel(int row, int level) {
    if (!ValidRow(row)) return;
    // Negative levels become 0, the outermost.
    m_store->rows[size_t(row)].level = std::max(0, level);
    MarkOutline();
}

int CVSFlexGrid::GetRowOutlineLevel(int row) const { return ValidRow(row) ? m_store->rows[size_t(row)].level : 0; }

void CVSFlexGrid::SetIsCollapsed(int row, int setting) {
    if (!ValidRow(row)) return;
    // Any setting other than collapsed expands the node. Its subnodes keep their own flags, so
    // reopening it brings back the tree as it was below.
    m_store->rows[size_t(row)].collapsed = setting == flexOutlineCollapsed;
    m_store->outlineDirty = true;
    // Applied at once and not queued as in MarkOutline, so the rows fold or open before this call
    // returns, unless redraw is off.
    if (m_store->redraw) EnsureOutline();
    Changed();
}

int CVSFlexGrid::GetIsCollapsed(int row) const {
    return ValidRow(row) && m_store->rows[size_t(row)].collapsed ? flexOutlineCollapsed : flexOutlineExpanded;
}

void CVSFlexGrid::SetOutlineCol(int col) {
    if (!ValidCol(col)) return;
    m_store->outlineCol = col;
    Changed();
}

int CVSFlexGrid::GetOutlineCol() const { return m_store->outlineCol; }

// ---- row data, colours, columns ----

void CVSFlexGrid::SetRowData(int row, intptr_t data) {
    // Nothing is repainted, because the value is never drawn.
    if (ValidRow(row)) m_store->rows[size_t(row)].data = data;
}

intptr_t CVSFlexGrid::GetRowData(int row) const { return ValidRow(row) ? m_store->rows[size_t(row)].data : 0; }

void CVSFlexGrid::SetBackColor(COLORREF color) {
    m_store->backColor = color;
    Changed();
}

COLORREF CVSFlexGrid::GetBackColor() const { return m_store->backColor; }

void CVSFlexGrid::SetCellBackColor(int row, int col, COLORREF color) {
    if (!ValidCell(row, col)) return;
    Cell& c = m_store->rows[size_t(row)].cells[size_t(col)];
    c.back = color;
    // A separate flag is needed because 0 is itself a colour, black.
    c.hasBack = true;
    Changed();
}

// Follows the order PaintCell uses without a selection: own colour, fixed grey, then the grid's
// background.
COLORREF CVSFlexGrid::GetCellBackColor(int row, int col) const {
    if (!ValidCell(row, col)) return 0;
    const Cell& c = m_store->rows[size_t(row)].cells[size_t(col)];
    if (c.hasBack) return c.back;
    if (row < FR() || col < FC()) return RGB(kFixedBack.red(), kFixedBack.green(), kFixedBack.blue());
    return m_store->backColor;
}

void CVSFlexGrid::SetColHidden(int col, bool hidden) {
    if (!ValidCol(col)) return;
    m_store->cols[size_t(col)].hidden = hidden;
    ApplyColHidden(col);
    // Hiding a fixed column also makes the left strip narrower.
    if (col < FC()) Relayout();
    else Changed();
}

bool CVSFlexGrid::GetColHidden(int col) const { return ValidCol(col) && m_store->cols[size_t(col)].hidden; }

void CVSFlexGrid::SetColComboList(int col, const CString& list) {
    // Needs no repaint; Delegate::createEditor reads the list when the next edit starts.
    if (ValidCol(col)) m_store->cols[size_t(col)].combo = QString::fromUtf8(list.data(), qsizetype(list.size()));
}

CString CVSFlexGrid::GetColComboList(int col) const {
    if (!ValidCol(col)) return CString();
    return CString(m_store->cols[size_t(col)].combo.toUtf8().toStdString());
}

void CVSFlexGrid::SetColDataType(int col, int type) {
    if (!ValidCol(col)) return;
    // Any type other than boolean is treated as text.
    m_store->cols[size_t(col)].dataType = type == flexDTBoolean ? flexDTBoolean : flexDTString;
    Changed();
}

int CVSFlexGrid::GetColDataType(int col) const { return ValidCol(col) ? m_store->cols[size_t(col)].dataType : 0; }

void CVSFlexGrid::SetCellChecked(int row, int col, bool checked) {
    if (!ValidCell(row, col)) return;
    m_store->rows[size_t(row)].cells[size_t(col)].checked = checked;
    Changed();
}

bool CVSFlexGrid::GetCellChecked(int row, int col) const {
    return ValidCell(row, col) && m_store->rows[size_t(row)].cells[size_t(col)].checked;
}

// ---- editing and drawing ----

void CVSFlexGrid::SetEditable(int setting) {
    if (setting < flexEDNone || setting > flexEDKbdMouse) return;
    m_store->editable = setting;
    EditTriggers t = NoEditTriggers;
    // Keyboard editing is part of both editable modes; the mouse triggers are added only for the
    // second. The comparisons rely on the order of the settings.
    if (setting >= flexEDKbd) t |= AnyKeyPressed | EditKeyPressed;
    if (setting == flexEDKbdMouse) t |= DoubleClicked | SelectedClicked;
    setEditTriggers(t);
}

int CVSFlexGrid::GetEditable() const { return m_store->editable; }

void CVSFlexGrid::SetRedraw(bool redraw) {
    Store& s = *m_store;
    // Calls do not nest: a single SetRedraw(true) turns drawing back on however often it was
    // turned off.
    if (s.redraw == redraw) return;
    s.redraw = redraw;
    if (!redraw) {
        setUpdatesEnabled(false);
        return;
    }
    // Catches up on what was put off while redraw was off. Rows are hidden before updates are
    // enabled, so the old tree does not show for a moment, and Relayout then refreshes sizes and
    // contents.
    EnsureOutline();
    setUpdatesEnabled(true);
    Relayout();
}

bool CVSFlexGrid::GetRedraw() const { return m_store->redraw; }

bool CVSFlexGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Noted before the base call, since that is what may create the editor, and createEditor uses
    // the trigger to decide whether to drop the list down.
    m_store->lastTrigger = int(trigger);
    return QTableView::edit(index, trigger, event);
}

void CVSFlexGrid::CommitText(int row, int col, const QString& text) {
    if (!ValidCell(row, col)) return;
    m_store->rows[size_t(row)].cells[size_t(col)].text = text;
    // Only noted here; closeEditor sends the notice once the editor is gone.
    m_store->pendingRow = row;
    m_store->pendingCol = col;
    Changed();
}

void CVSFlexGrid::ToggleCheck(int row, int col) {
    if (!ValidCell(row, col)) return;
    Cell& c = m_store->rows[size_t(row)].cells[size_t(col)];
    c.checked = !c.checked;
    Changed();
    // A check box has no editor to wait for, so the notice goes out immediately.
    FireAfterEdit(row, col);
}

void CVSFlexGrid::FireAfterEdit(int row, int col) {
    if (OnAfterEdit) OnAfterEdit(row, col);
}

// The after-edit notice goes out once the editor is gone, so that a handler
// may refill the grid. Tab ends the edit without opening the next cell.
void CVSFlexGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::NoHint;
    QTableView::closeEditor(editor, hint);
    Store& s = *m_store;
    // Nothing was committed, for instance because the edit was cancelled, so there is nothing to
    // report.
    if (s.pendingRow < 0) return;
    int r = s.pendingRow, c = s.pendingCol;
    // Cleared before the handler runs, so that an edit it starts or closes cannot report this cell
    // a second time.
    s.pendingRow = s.pendingCol = -1;
    FireAfterEdit(r, c);
}

// ---- current cell and scrolling ----

int CVSFlexGrid::AnyShownCol() const {
    int c = columnAt(0);
    if (c >= 0) return c;
    for (c = FC(); c < GetCols(); ++c)
        if (!isColumnHidden(c)) return c;
    return -1;
}

void CVSFlexGrid::SetRow(int row) {
    if (!ValidRow(row)) return;
    int col = GetCol();
    // Without a usable column the selection still has to name one, so the first is taken.
    if (col < 0) col = 0;
    selectionModel()->setCurrentIndex(m_model->index(row, col), QItemSelectionModel::ClearAndSelect);
}

int CVSFlexGrid::GetRow() const {
    QModelIndex cur = currentIndex();
    if (cur.isValid()) return cur.row();
    // With no current cell the first scrolling row is reported, or -1 if there is none.
    return GetRows() > FR() ? FR() : -1;
}

void CVSFlexGrid::SetCol(int col) {
    if (!ValidCol(col)) return;
    int row = GetRow();
    // Without a current or scrolling row there is no cell to move to.
    if (row < 0) return;
    selectionModel()->setCurrentIndex(m_model->index(row, col), QItemSelectionModel::ClearAndSelect);
}

int CVSFlexGrid::GetCol() const {
    QModelIndex cur = currentIndex();
    if (cur.isValid()) return cur.column();
    return GetCols() > FC() ? FC() : -1;
}

// Returns the end of the selected range opposite the current cell: for rows 3 to 7 it gives 7 when
// the current cell is in row 3, and 3 when it is in row 7.
int CVSFlexGrid::GetRowSel() const {
    QModelIndex cur = currentIndex();
    if (!cur.isValid()) return GetRow();
    const QItemSelection sel = selectionModel()->selection();
    for (const QItemSelectionRange& r : sel)
        if (r.contains(cur)) return r.top() == cur.row() ? r.bottom() : r.top();
    return cur.row();
}

void CVSFlexGrid::SetTopRow(int row) {
    // The count below reads the hidden flags, so a pending outline pass has to run first.
    EnsureOutline();
    if (!ValidRow(row)) return;
    row = std::max(row, FR());
    // Rows just added or hidden may still wait for layout. Until that is done the scroll bar has
    // its old range and would cut the new value short.
    executeDelayedItemsLayout();
    updateGeometries();
    // Rows scroll one by one: the bar counts the rows shown above.
    int shownAbove = 0;
    for (int r = FR(); r < row; ++r)
        if (!m_store->rows[size_t(r)].hidden) ++shownAbove;
    verticalScrollBar()->setValue(shownAbove);
}

int CVSFlexGrid::GetTopRow() const {
    int r = rowAt(0);
    // With no row at the top edge, the first scrolling row is the answer.
    return r < 0 ? FR() : r;
}

void CVSFlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // The frame surrounds the whole merged block, which can reach beyond the two cells the view
    // repaints.
    viewport()->update();
    Store& s = *m_store;
    int r = current.isValid() ? current.row() : -1;
    int c = current.isValid() ? current.column() : -1;
    // The same position is reported only once. A move to no cell is remembered but not reported,
    // so coming back to the old cell counts as a change again.
    if (r == s.lastRow && c == s.lastCol) return;
    s.lastRow = r;
    s.lastCol = c;
    if (r >= 0 && OnRowColChange) OnRowColChange();
}

void CVSFlexGrid::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (state() == EditingState) {
        // Keys the editor left over; Enter was the end of the edit.
        if (enter) {
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
        return;
    }
    int vk = VirtualKey(event->key());
    // Handlers get the key before the grid acts on it, and only while no editor is open.
    if (vk && OnKeyDown) OnKeyDown(vk, ShiftState(event->modifiers()));
    // Left entirely to the handler. Passed on to the base class, the key could count as typing and
    // open an editor.
    if (event->key() == Qt::Key_Delete) {
        event->accept();
        return;
    }
    if (enter) {
        // Read after OnKeyDown, which may have moved the current cell.
        QModelIndex cur = currentIndex();
        if (cur.isValid() && m_store->editable != flexEDNone) edit(cur, EditKeyPressed, event);
        // Accepted even when no edit starts, so that Enter does not travel on to the parent
        // window, where a dialog would press its default button.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
