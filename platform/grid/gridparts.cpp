// The model, the delegate (painting and in-place editors), the header strips
// of the fixed rows and columns, and the corner.
#include "grid/gridparts.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace flexgrid_detail {

// ---- model ----

int Model::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : m_grid->GetRows();
}

int Model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_grid->GetCols();
}

QVariant Model::data(const QModelIndex& index, int role) const {
    // Colours, alignment and check state are not offered as roles; PaintCell reads them straight
    // from the store.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
    return m_grid->m_store->Text(index.row(), index.column());
}

Qt::ItemFlags Model::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Store& s = *m_grid->m_store;
    // Check box columns are left non-editable so that no text editor opens on them.
    // Delegate::editorEvent toggles them instead.
    if (s.editable != flexEDNone && index.row() >= m_grid->FR() && index.column() >= m_grid->FC() &&
        s.cols[size_t(index.column())].dataType != flexDTBoolean)
        f |= Qt::ItemIsEditable;
    return f;
}

// ---- delegate ----

void Delegate::paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const {
    // The view's style options are used only for the rectangle. PaintDataCell works out selection
    // and current cell itself, since both apply to whole merged blocks.
    m_grid->PaintDataCell(p, opt.rect, index.row(), index.column());
}

QWidget* Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    const Store& s = *m_grid->m_store;
    QString list = s.cols[size_t(index.column())].combo;
    QWidget* editor;
    if (!list.isEmpty()) {
        auto* cb = new QComboBox(parent);
        // A list that starts with "|" also takes typed text.
        bool typed = list.startsWith('|');
        // The marker is cut off before splitting, or the list would begin with an empty entry:
        // "|a|b" becomes "a|b" and gives the items a and b.
        if (typed) list.remove(0, 1);
        cb->addItems(list.split('|'));
        cb->setEditable(typed);
        cb->setMaxVisibleItems(16);
        // A pick from the list ends the edit. Committing must come before closing: commitData
        // leads to CommitText, which notes the cell, and closeEditor then sends the after-edit
        // notice for it. The casts are needed because this method is const and the signals are
        // not.
        connect(cb, &QComboBox::activated, this, [this, cb] {
            emit const_cast<Delegate*>(this)->commitData(cb);
            emit const_cast<Delegate*>(this)->closeEditor(cb);
        });
        // Opened with the mouse: show the list at once.
        if (s.lastTrigger == QAbstractItemView::DoubleClicked || s.lastTrigger == QAbstractItemView::SelectedClicked)
            QTimer::singleShot(0, cb, &QComboBox::showPopup);
        editor = cb;
    } else {
        auto* le = new QLineEdit(parent);
        le->setFrame(false);
        editor = le;
    }
    editor->setFont(m_grid->font());
    // The grid sets its viewport's base colour to the grey of the empty area, and child widgets
    // inherit palettes. The application palette gives the editor its normal background back.
    editor->setPalette(QApplication::palette());
    editor->setAutoFillBackground(true);
    return editor;
}

void Delegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString& text = m_grid->m_store->Text(index.row(), index.column());
    // With a fixed list, a cell text that is not among the items gives index -1. The list then
    // opens without a choice, and setModelData takes that as leaving the cell unchanged.
    if (auto* cb = qobject_cast<QComboBox*>(editor)) {
        if (cb->isEditable()) cb->setEditText(text);
        else cb->setCurrentIndex(cb->findText(text));
    } else if (auto* le = qobject_cast<QLineEdit*>(editor)) {
        le->setText(text);
    }
}

// Writes to the store through CommitText and not through the model's setData, so the model
// parameter stays unused. CommitText runs even when the text is the same, so each committed edit
// leads to an after-edit notice.
void Delegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    int r = index.row(), c = index.column();
    QString text = m_grid->m_store->Text(r, c);
    if (auto* cb = qobject_cast<QComboBox*>(editor)) {
        // Closing a list without a choice keeps the cell as it was.
        if (cb->isEditable() || cb->currentIndex() >= 0) text = cb->currentText();
    } else if (auto* le = qobject_cast<QLineEdit*>(editor)) {
        text = le->text();
    }
    m_grid->CommitText(r, c, text);
}

void Delegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opt,
                                    const QModelIndex& index) const {
    // The editor covers the whole merged block, at least one text line high.
    QRect rect = m_grid->DataBlockRect(m_grid->Merged(index.row(), index.column()));
    // No part of the block is shown, so the view's rectangle for this cell is used.
    if (rect.isEmpty()) rect = opt.rect;
    // Leaves the block's right and bottom grid lines visible beside the editor.
    rect.adjust(0, 0, -1, -1);
    int need = editor->sizeHint().height();
    // The line edit has no frame, so the font height plus 2 is enough; its size hint would ask for
    // more and cover the row below.
    if (qobject_cast<QLineEdit*>(editor)) need = QFontMetrics(m_grid->font()).height() + 2;
    if (rect.height() < need) rect.setHeight(need);
    editor->setGeometry(rect);
}

// Handles clicks on outline buttons in scrolling columns, and mouse or keyboard toggling of check
// boxes. Returning true ends the event here; false hands it back to the view for its normal
// selection and editing.
bool Delegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& opt,
                           const QModelIndex& index) {
    const Store& s = *m_grid->m_store;
    int r = index.row(), c = index.column();
    if (event->type() == QEvent::MouseButtonPress && c == s.outlineCol && m_grid->HasChildren(r)) {
        auto* me = static_cast<QMouseEvent*>(event);
        QRect block = m_grid->DataBlockRect(m_grid->Merged(r, c));
        // Two pixels of slack on each side turn the 9 pixel button into a 13 pixel target.
        // LeftHeader::OutlineHit uses the same slack.
        if (m_grid->OutlineButtonRect(block, r).adjusted(-2, -2, 2, 2).contains(me->position().toPoint())) {
            m_grid->SetIsCollapsed(r, s.rows[size_t(r)].collapsed ? flexOutlineExpanded : flexOutlineCollapsed);
            return true;
        }
    }
    // From here on only check boxes matter, and only in an editable grid below the fixed rows.
    if (s.cols[size_t(c)].dataType != flexDTBoolean || s.editable == flexEDNone || r < m_grid->FR()) return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        // The toggle waits for the release, and the release must still be inside the cell, so
        // dragging off the box cancels it.
        if (me->button() != Qt::LeftButton || !opt.rect.contains(me->position().toPoint())) return false;
        m_grid->ToggleCheck(r, c);
        return true;
    }
    case QEvent::MouseButtonDblClick:
        return true;   // the two clicks already toggled
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() != Qt::Key_Space && ke->key() != Qt::Key_Select) return false;
        m_grid->ToggleCheck(r, c);
        return true;
    }
    default:
        return false;
    }
}

// ---- header strips ----

// Beyond the last section a strip shows the same empty area as the cells.
void PaintEmptyArea(QHeaderView* h) {
    // Where the sections end in viewport coordinates: a length of 300 scrolled by 50 ends at 250,
    // so a strip 400 wide is filled from 250 on. When the sections reach past the edge the
    // rectangle becomes empty and nothing is drawn.
    int end = h->length() - h->offset();
    QRect r = h->viewport()->rect();
    if (h->orientation() == Qt::Horizontal) r.setLeft(std::max(r.left(), end));
    else r.setTop(std::max(r.top(), end));
    if (r.isEmpty()) return;
    QPainter p(h->viewport());
    p.fillRect(r, kEmptyArea);
}

void TopHeader::paintEvent(QPaintEvent* e) {
    // The base class runs paintSection for the visible sections and finishes with its painter
    // before PaintEmptyArea opens another one on the same viewport.
    QHeaderView::paintEvent(e);
    PaintEmptyArea(this);
}

void LeftHeader::paintEvent(QPaintEvent* e) {
    QHeaderView::paintEvent(e);
    PaintEmptyArea(this);
}

TopHeader::TopHeader(CVSFlexGrid* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid) {
    // Users cannot drag the sections; sizes change only through resizeSection, which keeps the
    // header in step with the widths in the store.
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
    // Allows very narrow columns, where the style's own minimum would be wider.
    setMinimumSectionSize(1);
    // The same 960 twips that a new Col starts with: 64 pixels at 96 dpi.
    setDefaultSectionSize(grid->TwipsToPxX(960));
}

// The view takes the strip's height from this hint. A change in the number or height of the fixed
// rows therefore needs CVSFlexGrid::Relayout to take effect.
QSize TopHeader::sizeHint() const { return QSize(length(), RowTop(m_grid->FR())); }

// Counts every fixed row, whatever its hidden flag says: EnsureOutline sets that flag on all fixed
// rows merely to keep them out of the scrolling area. RowTop(FR()) is the height of the whole
// strip.
int TopHeader::RowTop(int r) const {
    int y = 0;
    for (int k = 0; k < r; ++k) y += m_grid->RowPx(k);
    return y;
}

// Called per visible column; draws that column's cell in each fixed row. A block merged across
// columns is drawn whole from its scrolled position and clipped to this section, so neighbouring
// sections join up.
void TopHeader::paintSection(QPainter* p, const QRect& rect, int c) const {
    const int fr = m_grid->FR();
    // Fixed columns belong to the corner.
    if (c < m_grid->FC()) return;
    p->setFont(m_grid->font());
    for (int r = 0; r < fr; ++r) {
        Range m = m_grid->Merged(r, c);
        int first = -1, last = -1;
        for (int k = m.c1; k <= m.c2; ++k) {
            if (isSectionHidden(k)) continue;
            if (first < 0) first = k;
            last = k;
        }
        if (first < 0) continue;
        int x1 = sectionViewportPosition(first);
        int x2 = sectionViewportPosition(last) + sectionSize(last);
        int y1 = RowTop(m.r1), y2 = RowTop(m.r2 + 1);
        QRect block(x1, y1, x2 - x1, y2 - y1);
        QRect clip(rect.left(), y1, rect.width(), y2 - y1);
        m_grid->PaintCell(p, block, clip, m.r1, m.c1, true, false, false);
        // Rows m.r1 to m.r2 are done in one go, so the loop continues after them: a block over
        // rows 0 and 1 sets r to 1 and the next pass takes row 2.
        r = m.r2;
    }
}

LeftHeader::LeftHeader(CVSFlexGrid* grid) : QHeaderView(Qt::Vertical, grid), m_grid(grid) {
    setSectionResizeMode(QHeaderView::Fixed);
    // Unlike the top strip, this one passes presses on to the view, which selects the row.
    setSectionsClickable(true);
    setHighlightSections(false);
    setMinimumSectionSize(1);
    // Reads the store's default height, so the grid must have computed it before creating this
    // header.
    setDefaultSectionSize(grid->TwipsToPxY(grid->m_store->defaultRowTw));
}

QSize LeftHeader::sizeHint() const { return QSize(ColLeft(m_grid->FC()), length()); }

// Skips columns by the flag in the store and not by the view's hidden state, because
// ApplyColHidden hides all fixed columns in the view. With widths 40, 30 (hidden) and 50,
// ColLeft(3) is 90.
int LeftHeader::ColLeft(int c) const {
    int x = 0;
    const Store& s = *m_grid->m_store;
    for (int k = 0; k < c; ++k)
        if (!s.cols[size_t(k)].hidden) x += m_grid->ColPx(k);
    return x;
}

// The counterpart of TopHeader::paintSection with the axes swapped: called per visible row,
// drawing its cell in each shown fixed column. Blocks span rows here, and the clip keeps each row
// to its own piece.
void LeftHeader::paintSection(QPainter* p, const QRect& rect, int r) const {
    const Store& s = *m_grid->m_store;
    const int fc = m_grid->FC();
    if (r < m_grid->FR()) return;
    p->setFont(m_grid->font());
    for (int c = 0; c < fc; ++c) {
        if (s.cols[size_t(c)].hidden) continue;
        Range m = m_grid->Merged(r, c);
        int first = -1, last = -1;
        // Rows folded away inside the block have no place on screen, so the block runs from its
        // first to its last shown row.
        for (int k = m.r1; k <= m.r2; ++k) {
            if (isSectionHidden(k)) continue;
            if (first < 0) first = k;
            last = k;
        }
        if (first < 0) continue;
        int y1 = sectionViewportPosition(first);
        int y2 = sectionViewportPosition(last) + sectionSize(last);
        int x1 = ColLeft(m.c1), x2 = ColLeft(m.c2 + 1);
        QRect block(x1, y1, x2 - x1, y2 - y1);
        QRect clip(x1, rect.top(), x2 - x1, rect.height());
        m_grid->PaintCell(p, block, clip, m.r1, m.c1, true, false, false);
        c = m.c2;
    }
}

// Finds the outline button under a point of the strip. It writes row only when it returns true, so
// callers may leave their variable unset until then.
bool LeftHeader::OutlineHit(const QPoint& pos, int* row) const {
    const Store& s = *m_grid->m_store;
    int oc = s.outlineCol;
    // An outline column among the scrolling columns is handled by Delegate::editorEvent.
    if (oc >= m_grid->FC() || s.cols[size_t(oc)].hidden) return false;
    // Below the last row the index is -1.
    int r = logicalIndexAt(pos.y());
    if (r < 0 || !m_grid->HasChildren(r)) return false;
    QRect block(ColLeft(oc), sectionViewportPosition(r), m_grid->ColPx(oc), sectionSize(r));
    if (!m_grid->OutlineButtonRect(block, r).adjusted(-2, -2, 2, 2).contains(pos)) return false;
    *row = r;
    return true;
}

void LeftHeader::mousePressEvent(QMouseEvent* e) {
    int r;
    if (e->button() == Qt::LeftButton && OutlineHit(e->position().toPoint(), &r)) {
        m_grid->SetIsCollapsed(r, m_grid->GetIsCollapsed(r) == flexOutlineCollapsed ? flexOutlineExpanded
                                                                                   : flexOutlineCollapsed);
        e->accept();
        return;
    }
    QHeaderView::mousePressEvent(e);
}

void LeftHeader::mouseDoubleClickEvent(QMouseEvent* e) {
    int r;
    if (e->button() == Qt::LeftButton && OutlineHit(e->position().toPoint(), &r)) {
        // The second press of a quick pair arrives as a double click. Treating it as a press makes
        // two fast clicks on a button toggle twice, and keeps them from firing OnDblClick.
        mousePressEvent(e);
        return;
    }
    QHeaderView::mouseDoubleClickEvent(e);
    // The view's doubleClicked signal, connected in the grid's constructor, reports cells only, so
    // the strip has to fire the callback itself.
    if (e->button() == Qt::LeftButton && m_grid->OnDblClick) m_grid->OnDblClick();
}

// ---- corner ----

void Corner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kFixedBack);
    p.setFont(m_grid->font());
    const Store& s = *m_grid->m_store;
    const int fr = m_grid->FR(), fc = m_grid->FC();
    // The casts rely on the grid's constructor, which creates exactly these types. Taking
    // positions from the strips keeps the corner aligned with them.
    auto* top = static_cast<TopHeader*>(m_grid->m_top);
    auto* left = static_cast<LeftHeader*>(m_grid->m_left);
    for (int r = 0; r < fr; ++r) {
        for (int c = 0; c < fc; ++c) {
            if (s.cols[size_t(c)].hidden) continue;
            Range m = m_grid->Merged(r, c);
            QRect block(left->ColLeft(m.c1), top->RowTop(m.r1), left->ColLeft(m.c2 + 1) - left->ColLeft(m.c1),
                        top->RowTop(m.r2 + 1) - top->RowTop(m.r1));
            QRect cell(left->ColLeft(c), top->RowTop(r), m_grid->ColPx(c), m_grid->RowPx(r));
            // Each cell paints its whole block clipped to itself, so no cell is skipped even when
            // a block covers several.
            m_grid->PaintCell(&p, block, cell, m.r1, m.c1, true, false, false);
        }
    }
}

}  // namespace flexgrid_detail
