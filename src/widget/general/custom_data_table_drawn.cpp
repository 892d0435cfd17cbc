// Rows the table draws itself: described on demand, measured and painted.
#include "widget/general/custom_data_table.h"

#include "widget/general/custom_data_table_internal.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"
#include "widget/general/lazy_rows.h"

#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace {
using custom_data_table_internal::kMinRowHeight;
// Described rows kept for drawing; past this many the far ones are described again when needed.
constexpr int kKeptDescribed = 300;
// Room around an icon button's icon, as a flat tool button has.
constexpr int kButtonMargin = 3;

// A text runs in its own direction, as a label shows it: "-40.00" reads left to right in
// an Arabic table too.
int textFlags(const QString &text, int flags)
{
    return flags | (text.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
}

// Between the lines of a cell.
constexpr int kLineGap = 2;

// The parts of a cell in lines: side by side within a line, the lines one under another.
struct CellLines {
    // For each part, in part order, the index in extents of the line it stands on.
    QList<int> lineOf;
    QList<QSize> extents;
    QSize total{0, 0};
};

CellLines linesOf(const TableCell &cell, const QList<QSize> &sizes)
{
    CellLines out;
    for (int i = 0; i < sizes.size(); ++i) {
        const bool first = out.extents.isEmpty() || cell.parts[i].newLine;
        if (first)
            out.extents << QSize(0, 0);
        QSize &line = out.extents.last();
        line.rwidth() += sizes[i].width() + (first ? 0 : cell.spacing);
        line.rheight() = qMax(line.height(), sizes[i].height());
        out.lineOf << int(out.extents.size()) - 1;
    }
    for (int l = 0; l < out.extents.size(); ++l) {
        out.total.rwidth() = qMax(out.total.width(), out.extents[l].width());
        out.total.rheight() += out.extents[l].height() + (l > 0 ? kLineGap : 0);
    }
    return out;
}
} // namespace

void CustomDataTable::setRowCells(int count, RowDescriber describe)
{
    // New rows under the keyboard (a row pressed away, a search): it stays on the table.
    const bool focused = hasFocus() && isDrawn();
    // Read before the old rows go, since clearDrawn() empties m_focus and takes the focus policy
    // away.
    const Spot keep = m_focus;
    replaceRows({});
    m_describe = std::move(describe);
    m_drawnCount = qMax(0, count);
    m_uniformHeight = kMinRowHeight;
    m_natural.clear();
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    // The first screenful sets the column widths; rows drawn later only widen them.
    for (int r = 0; r < qMin(m_drawnCount, lazy_rows::kFirstRows); ++r)
        described(r);
    // Describing the first rows may have queued a layout pass. measure() below covers them at
    // once, and with the flag cleared a wider row described later can queue its own.
    m_widenQueued = false;
    measure();
    update();
    if (focused && m_drawnCount > 0) {
        // The row is held to the new last row. With the focus on row 9 and only 4 new rows, row 3
        // is used; its stops all carry row 3, so the old spot is not found, indexOf() gives -1 and
        // the first stop is taken.
        const QList<Spot> stops = stopsOf(qMin(keep.row, m_drawnCount - 1));
        m_focus = stops.value(qMax(0, int(stops.indexOf(keep))));
        setFocus(Qt::OtherFocusReason);
    }
    announceRows();
}

void CustomDataTable::clearDrawn()
{
    dropAccessibleCells();
    // Read before the reset below, so that the focus policy, mouse tracking and cursor are undone
    // only for a table that was drawing its rows.
    const bool had = isDrawn();
    m_describe = nullptr;
    m_drawnCount = 0;
    m_described.clear();
    m_cellNatural.clear();
    m_cellHeight = 0;
    m_hover = m_pressed = m_focus = Spot{};
    if (had) {
        setFocusPolicy(Qt::NoFocus);
        setMouseTracking(false);
        unsetCursor();
    }
}

// Describes a row on first use and keeps it in m_described. The reference points into that cache,
// or to m_blank or the static empty row, so it holds only until another row is described: copy
// what must outlive that. A row out of range gives a row without cells.
const TableRow &CustomDataTable::described(int row) const
{
    static const TableRow none;
    if (!m_describe || row < 0 || row >= m_drawnCount)
        return none;
    auto found = m_described.constFind(row);
    if (found != m_described.constEnd())
        return *found;
    TableRow fresh = m_describe(row);
    // No cells yet (its data is still being read): a blank row, described again later.
    if (fresh.isEmpty()) {
        // A blank row is not put in the cache, so the next call asks the describer again. It has
        // one empty cell per column.
        m_blank = TableRow(columnCount());
        return m_blank;
    }
    // The cache is emptied whole, not row by row: once 300 rows are kept, the next new one stays
    // alone, and rows still on screen are described again at their next paint. The widths noted in
    // m_cellNatural stay, so forgetting rows does not lose them.
    if (m_described.size() >= kKeptDescribed)
        m_described.clear();
    const TableRow &made = *m_described.insert(row, std::move(fresh));
    widenFor(made);
    return made;
}

// Notes the largest content seen so far, as a width per column and one height for all cells, both
// with the padding on each side. The values only grow here; clearDrawn() resets them.
void CustomDataTable::widenFor(const TableRow &row) const
{
    const int columns = columnCount();
    if (m_cellNatural.size() < columns)
        m_cellNatural.resize(columns);
    bool wider = false;
    for (int c = 0; c < columns && c < row.size(); ++c) {
        const TableCell &cell = row[c];
        QList<QSize> sizes;
        for (const CellPart &part : cell.parts)
            sizes << partSize(part);
        const QSize extent = linesOf(cell, sizes).total;
        const int w = extent.width(), h = extent.height();
        if (w + 2 * kCellPadding > m_cellNatural[c]) {
            m_cellNatural[c] = w + 2 * kCellPadding;
            // A layout is asked for only when the cell needs more than the width in m_natural.
            // value() gives 0 for a column not measured yet, so after setRowCells() clears the
            // list any content counts as wider.
            wider |= w + 2 * kCellPadding > m_natural.value(c);
        }
        if (h + 2 * kCellPadding > m_cellHeight) {
            m_cellHeight = h + 2 * kCellPadding;
            wider |= m_cellHeight > m_uniformHeight;
        }
    }
    // Described while drawing: the table is laid out again once the paint is over.
    if (wider && !m_widenQueued) {
        // One queued pass serves all rows described before it runs. The table is the context
        // object of the call, so the call is dropped if the table is destroyed first.
        m_widenQueued = true;
        auto *self = const_cast<CustomDataTable *>(this);
        QMetaObject::invokeMethod(
            self,
            [self] {
                self->m_widenQueued = false;
                self->measure();
                self->update();
            },
            Qt::QueuedConnection);
    }
}

QFont CustomDataTable::partFont(const CellPart &part) const
{
    return part.font.value_or(font());
}

// Measures a part without its place in the cell. paintDrawnRow() takes the same margins, padding
// and gaps off again, so a change to one needs the matching change to the other.
QSize CustomDataTable::partSize(const CellPart &part) const
{
    switch (part.kind) {
    case CellPart::Kind::Text: {
        const QFontMetrics fm(partFont(part));
        // The height of 10000 leaves wrapped text room to grow downwards; only the width is
        // bounded.
        if (part.maxWidth > 0 && part.wrap)
            return fm.boundingRect(QRect(0, 0, part.maxWidth, 10000), Qt::AlignCenter | Qt::TextWordWrap, part.text).size();
        const QSize size = fm.boundingRect(QRect(), Qt::AlignCenter, part.text).size();
        // Text 300 wide with maxWidth 200 measures 200, and painting then shortens it with an
        // ellipsis.
        return part.maxWidth > 0 ? QSize(qMin(size.width(), part.maxWidth), size.height()) : size;
    }
    case CellPart::Kind::Badge: {
        const QFontMetrics fm(partFont(part));
        const QSize words = part.text.isEmpty() ? QSize() : fm.boundingRect(QRect(), Qt::AlignCenter, part.text).size();
        // The extra 2 is one pixel of frame on each side: words 40 wide with 8 of padding left and
        // right make a badge 58 wide.
        return words.grownBy(part.padding) + QSize(2, 2);
    }
    case CellPart::Kind::Icon:
        return {part.iconSize, part.iconSize};
    case CellPart::Kind::Action: {
        // An icon of 20 gives a button 26 square, the margin being 3 on each side.
        int w = part.iconSize + 2 * kButtonMargin, h = part.iconSize + 2 * kButtonMargin;
        if (part.icon.isEmpty() && part.picture.isNull()) {
            // A button of words alone.
            const QFontMetrics fm(partFont(part));
            return {fm.horizontalAdvance(part.text) + 2 * kButtonMargin + 4 + part.padding.left() + part.padding.right(),
                    qMax(h, fm.height() + 4 + part.padding.top() + part.padding.bottom())};
        }
        if (!part.text.isEmpty()) {
            const QFontMetrics fm(partFont(part));
            // Room for the words, a gap of 6 between icon and words, and cell padding at both
            // ends, which painting takes off again.
            w += fm.horizontalAdvance(part.text) + 6 + 2 * kCellPadding;
            h = qMax(h, fm.height() + 2 * kButtonMargin);
        }
        return {w, h};
    }
    }
    return {};
}

// Places each part of a cell, one rectangle per part in part order. Painting, hit testing and
// partRect() all go through here, so a button is pressed where it is drawn.
QList<QRect> CustomDataTable::partRects(const TableCell &cell, const QRect &cellArea) const
{
    QList<QSize> sizes;
    for (const CellPart &part : cell.parts)
        sizes << partSize(part);
    const CellLines lines = linesOf(cell, sizes);
    const QRect inner = cellArea.adjusted(kCellPadding, kCellPadding, -kCellPadding, -kCellPadding);
    // Centred; right to left, the first part stands at the right.
    const bool rtl = isRightToLeft();
    QList<QRect> out;
    int line = -1, x = 0, centreY = 0;
    // Several lines are centred as one block. Two lines of 20 with the gap of 2 are 42 high, so
    // around y 60 the block starts at 39 and the lines are centred at 49 and 71.
    int top = lines.extents.size() > 1 ? inner.center().y() - lines.total.height() / 2 : 0;
    for (int i = 0; i < sizes.size(); ++i) {
        if (lines.lineOf[i] != line) {
            line = lines.lineOf[i];
            const QSize extent = lines.extents[line];
            x = inner.center().x() - extent.width() / 2 + (rtl ? extent.width() : 0);
            centreY = lines.extents.size() > 1 ? top + extent.height() / 2 : inner.center().y();
            top += extent.height() + kLineGap;
        }
        // Only the height is held to the cell. A part wider than its column keeps its width and
        // runs past it.
        const QSize size = sizes[i].boundedTo(QSize(sizes[i].width(), inner.height()));
        QRect r(QPoint(rtl ? x - size.width() : x, centreY - size.height() / 2), size);
        out << r;
        // With spacing 6, a first part 30 wide moves x from 72 to 108, or from 128 to 92 when
        // right to left.
        x += rtl ? -(size.width() + cell.spacing) : size.width() + cell.spacing;
    }
    return out;
}

QRect CustomDataTable::cellRect(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return columnRect(column, rowTop(row), rowHeight(row));
}

QRect CustomDataTable::partRect(int row, int column, int part) const
{
    const TableRow &cells = described(row);
    if (column < 0 || column >= cells.size())
        return {};
    // value() gives an empty rectangle for a part that does not exist, including -1, which stands
    // for the whole cell.
    return partRects(cells[column], cellRect(row, column)).value(part);
}

void CustomDataTable::paintDrawnRow(QPainter &p, int row, const QRect &line)
{
    const TableRow &cells = described(row);
    const QColor ink = palette().color(QPalette::WindowText);
    // A described row may have fewer or more cells than there are columns; only those present in
    // both are drawn.
    for (int c = 0; c < columnCount() && c < cells.size(); ++c) {
        const TableCell &cell = cells[c];
        const QList<QRect> rects = partRects(cell, columnRect(c, line.top(), line.height()));
        for (int i = 0; i < cell.parts.size(); ++i) {
            const CellPart &part = cell.parts[i];
            const QRect r = rects[i];
            const QColor colour = part.colour.isValid() ? part.colour : ink;
            switch (part.kind) {
            case CellPart::Kind::Text:
                p.setFont(partFont(part));
                p.setPen(colour);
                // The three cases follow partSize(): wrapped text flows within its measured box,
                // text with a maxWidth is cut with an ellipsis, and other text is drawn whole.
                if (part.maxWidth > 0 && part.wrap)
                    p.drawText(r, textFlags(part.text, Qt::AlignCenter | Qt::TextWordWrap), part.text);
                else if (part.maxWidth > 0)
                    p.drawText(r, textFlags(part.text, Qt::AlignCenter),
                               QFontMetrics(p.font()).elidedText(part.text, Qt::ElideRight, r.width()));
                else
                    p.drawText(r, textFlags(part.text, Qt::AlignCenter), part.text);
                break;
            case CellPart::Kind::Badge: {
                QPainterPath path;
                // The half pixel inwards keeps the one-pixel frame inside r, on the pixel that
                // partSize() added on each side.
                path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), part.radius, part.radius);
                p.fillPath(path, part.background);
                p.setPen(QPen(part.frame.isValid() ? part.frame : part.background, 1));
                p.drawPath(path);
                p.setFont(partFont(part));
                p.setPen(colour);
                p.drawText(r.adjusted(1, 1, -1, -1).marginsRemoved(part.padding), textFlags(part.text, Qt::AlignCenter), part.text);
                break;
            }
            case CellPart::Kind::Icon:
                if (!part.picture.isNull())
                    p.drawPixmap(r, part.picture);
                else
                    p.drawPixmap(r, kit_icons::pixmap(part.icon, part.iconSize, colour, devicePixelRatioF()));
                break;
            case CellPart::Kind::Action: {
                const Spot spot{row, c, i};
                // A button looks pressed only while the pointer is still on it. Dragging off lifts
                // it, just as releasing there does not press it.
                const bool down = part.enabled && m_pressed == spot && m_hover == spot;
                if (part.background.isValid()) {
                    QPainterPath box;
                    box.addRoundedRect(QRectF(r), part.radius, part.radius);
                    p.fillPath(box, part.background);
                }
                if (part.enabled && (m_hover == spot || down)) {
                    QPainterPath back;
                    back.addRoundedRect(QRectF(r), 4, 4);
                    p.fillPath(back, QColor(0, 0, 0, down ? 40 : 18));
                }
                // m_focus outlives the loss of keyboard focus, so the ring also depends on
                // hasFocus().
                if (m_focus == spot && hasFocus()) {
                    p.setPen(QPen(kit_style::kAccentBlue, 1.5));
                    p.setBrush(Qt::NoBrush);
                    p.drawRoundedRect(QRectF(r).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
                }
                const QColor iconColour = part.enabled ? colour : kit_style::kHintGrey;
                const QRect inner = r.adjusted(kButtonMargin, kButtonMargin, -kButtonMargin, -kButtonMargin);
                QRect iconRect(0, 0, part.iconSize, part.iconSize);
                if (part.icon.isEmpty() && part.picture.isNull()) {
                    p.setFont(partFont(part));
                    p.setPen(iconColour);
                    p.drawText(inner, textFlags(part.text, Qt::AlignCenter), part.text);
                    break;
                }
                if (part.text.isEmpty()) {
                    iconRect.moveCenter(inner.center());
                } else {
                    // The padding counted in partSize() comes off both ends, then the icon takes
                    // the leading end and the words the rest. QRect::right() is the last pixel
                    // inside, so left to right the + 7 leaves a gap of 6.
                    const QRect padded = inner.adjusted(kCellPadding, 0, -kCellPadding, 0);
                    iconRect.moveTop(inner.center().y() - part.iconSize / 2);
                    if (isRightToLeft())
                        iconRect.moveRight(padded.right());
                    else
                        iconRect.moveLeft(padded.left());
                    QRect words = padded;
                    if (isRightToLeft())
                        words.setRight(iconRect.left() - 6);
                    else
                        words.setLeft(iconRect.right() + 7);
                    // The words beside an icon in the text colour, as a flat push button has them.
                    p.setFont(partFont(part));
                    p.setPen(part.enabled ? ink : kit_style::kHintGrey);
                    p.drawText(words, textFlags(part.text, Qt::AlignVCenter | Qt::AlignLeading), part.text);
                }
                if (!part.picture.isNull())
                    p.drawPixmap(iconRect, part.picture);
                else
                    p.drawPixmap(iconRect, kit_icons::pixmap(part.icon, part.iconSize, iconColour, devicePixelRatioF()));
                break;
            }
            }
        }
        // A part below zero means the cell itself has the focus, which stopsOf() offers in rows
        // without an enabled button.
        if (m_focus.row == row && m_focus.column == c && m_focus.part < 0 && hasFocus()) {
            p.setPen(QPen(kit_style::kAccentBlue, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(columnRect(c, line.top(), line.height())).adjusted(1.5, 1.5, -1.5, -1.5));
        }
    }
}

// Returns a copy, so it stays valid when the cache of described rows is emptied.
TableCell CustomDataTable::describedCell(int row, int column) const
{
    return described(row).value(column);
}
