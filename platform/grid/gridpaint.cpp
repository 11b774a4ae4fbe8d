// Drawing of cells: a merged block is drawn whole, clipped to the piece being
// painted, so that its pieces in neighbouring cells (or header sections) join
// into one cell with one centred text.
#include <QPainter>
#include <QStyleOptionButton>

#include "grid/gridparts.h"

using namespace flexgrid_detail;

namespace {

// Values 0 to 8 split into horizontal group (align / 3) and vertical place (align % 3): 7 gives 7
// / 3 = 2, right, and 7 % 3 = 1, centred vertically. The general setting looks at the text
// instead, right for a number and left for anything else, empty text included. Other values would
// index past the tables, so callers must pass a checked alignment.
Qt::Alignment ToQt(int align, const QString& text) {
    if (align == flexAlignGeneral) {
        bool number = false;
        text.trimmed().toDouble(&number);
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    static const Qt::Alignment h[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment v[3] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return h[align / 3] | v[align % 3];
}

constexpr int kOutlineIndent = 10;
constexpr int kOutlineBox = 9;

}  // namespace

// Each outline level moves the button 10 pixels right. With block.left() at 100 and level 2 it
// starts at 100 + 3 + 20 = 123. Painting and both mouse hit tests call this, so the clickable spot
// follows the drawn one.
QRect CVSFlexGrid::OutlineButtonRect(const QRect& block, int row) const {
    int level = m_store->rows[size_t(row)].level;
    return QRect(block.left() + 3 + level * kOutlineIndent, block.top() + (block.height() - kOutlineBox) / 2,
                 kOutlineBox, kOutlineBox);
}

// Spans from the first to the last shown column and row of the block, in viewport coordinates.
// Hidden ones at either end are left out, because they have no useful position to measure from.
QRect CVSFlexGrid::DataBlockRect(const Range& m) const {
    int c1 = -1, c2 = -1, r1 = -1, r2 = -1;
    for (int c = m.c1; c <= m.c2; ++c) {
        if (isColumnHidden(c)) continue;
        if (c1 < 0) c1 = c;
        c2 = c;
    }
    for (int r = m.r1; r <= m.r2; ++r) {
        if (m_store->rows[size_t(r)].hidden) continue;
        if (r1 < 0) r1 = r;
        r2 = r;
    }
    // Nothing of the block is shown. The empty rectangle tells PaintDataCell and the editor
    // placement to fall back to the cell's own rectangle.
    if (c1 < 0 || r1 < 0) return QRect();
    int x1 = columnViewportPosition(c1), x2 = columnViewportPosition(c2) + columnWidth(c2);
    int y1 = rowViewportPosition(r1), y2 = rowViewportPosition(r2) + rowHeight(r2);
    return QRect(x1, y1, x2 - x1, y2 - y1);
}

// Each visible cell of a merged block comes through here and paints the whole block, clipped to
// its own rectangle. The top left cell (m.r1, m.c1) supplies text, colours and alignment for all
// pieces, so they match.
void CVSFlexGrid::PaintDataCell(QPainter* p, const QRect& cellRect, int row, int col) const {
    Range m = Merged(row, col);
    bool single = m.r1 == m.r2 && m.c1 == m.c2;
    QRect block = single ? cellRect : DataBlockRect(m);
    if (block.isEmpty()) block = cellRect;
    QModelIndex cur = currentIndex();
    bool current = cur.isValid() && cur.row() >= m.r1 && cur.row() <= m.r2 && cur.column() >= m.c1 &&
                   cur.column() <= m.c2;
    bool selected = false;
    if (single) {
        selected = selectionModel()->isSelected(m_model->index(row, col));
    } else {
        // A block counts as selected as soon as a selected range overlaps it anywhere, so that all
        // its pieces get the same background.
        const QItemSelection sel = selectionModel()->selection();
        for (const QItemSelectionRange& s : sel)
            if (s.top() <= m.r2 && s.bottom() >= m.r1 && s.left() <= m.c2 && s.right() >= m.c1) {
                selected = true;
                break;
            }
    }
    PaintCell(p, block, cellRect, m.r1, m.c1, false, selected, current);
}

void CVSFlexGrid::PaintCell(QPainter* p, const QRect& block, const QRect& clip, int row, int col, bool fixedLook,
                            bool selected, bool current) const {
    const Store& s = *m_store;
    const Row& r = s.rows[size_t(row)];
    const Cell& cell = r.cells[size_t(col)];
    p->save();
    // Intersecting keeps the clip the view has already set; replacing it could let a piece paint
    // outside the area being updated.
    p->setClipRect(clip, Qt::IntersectClip);

    // A cell's own colour wins over the fixed grey, which wins over the grid's background.
    // Selection then overrides all of these, except on the current cell, which keeps its colour
    // and is marked by a frame instead.
    QColor back = cell.hasBack ? ToQColor(cell.back) : (fixedLook ? kFixedBack : ToQColor(s.backColor));
    QColor fore(0, 0, 0);
    if (selected && !current) {
        back = palette().color(QPalette::Active, QPalette::Highlight);
        fore = palette().color(QPalette::Active, QPalette::HighlightedText);
    }
    p->fillRect(block, back);

    // The larger insets on the right and bottom leave room for the cell's lines: a block 100 wide
    // has 93 for its content.
    QRect content = block.adjusted(3, 1, -4, -2);
    // Subtotal rows without children get no button but still move their text past its place, so
    // nodes of one level line up.
    if (col == s.outlineCol && r.subtotal && row >= FR()) {
        QRect box = OutlineButtonRect(block, row);
        if (HasChildren(row)) {
            p->setPen(QColor(120, 120, 120));
            p->setBrush(QColor(255, 255, 255));
            p->drawRect(box.adjusted(0, 0, -1, -1));
            p->setPen(QColor(0, 0, 0));
            int cy = box.top() + box.height() / 2, cx = box.left() + box.width() / 2;
            p->drawLine(box.left() + 2, cy, box.right() - 2, cy);
            // The horizontal stroke alone is a minus; the extra vertical one turns it into a plus
            // for a collapsed node.
            if (r.collapsed) p->drawLine(cx, box.top() + 2, cx, box.bottom() - 2);
        }
        content.setLeft(box.right() + 4);
    }

    if (s.cols[size_t(col)].dataType == flexDTBoolean && row >= FR()) {
        QStyleOptionButton opt;
        int side = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
        // The empty text makes a general alignment resolve to the left. Only the horizontal part
        // is used below, as the box is always centred vertically.
        Qt::Alignment a = ToQt(DrawnAlignment(row, col), QString());
        QRect box(0, 0, side, side);
        int x = (a & Qt::AlignHCenter)  ? content.left() + (content.width() - side) / 2
                : (a & Qt::AlignRight) ? content.right() - side
                                       : content.left();
        box.moveTo(x, block.top() + (block.height() - side) / 2);
        opt.rect = box;
        opt.state = QStyle::State_Enabled | (cell.checked ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, p, this);
    } else if (!cell.text.isEmpty()) {
        QString text = cell.text;
        // Pairs go first: replacing the single '\r' first would turn "\r\n" into two line breaks.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace('\r', '\n');
        p->setPen(fore);
        p->drawText(content, int(ToQt(DrawnAlignment(row, col), text)), text);
    }

    p->setPen(fixedLook ? kFixedLine : kGridLine);
    // A cell draws only its right and bottom lines; the other two sides are the lines of its
    // neighbours. They come after the fill, which would otherwise cover them.
    p->drawLine(block.right(), block.top(), block.right(), block.bottom());
    p->drawLine(block.left(), block.bottom(), block.right(), block.bottom());
    if (current) {
        QPen pen(hasFocus() ? QColor(0, 0, 0) : QColor(128, 128, 128), 1, hasFocus() ? Qt::SolidLine : Qt::DotLine);
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        p->drawRect(block.adjusted(1, 1, -2, -2));
    }
    p->restore();
}
