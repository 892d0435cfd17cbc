// The data table itself: its headers and rows of widgets, their measuring and placing,
// and the painting of the frame and the rows.
#include "widget/general/custom_data_table.h"

#include "core/localization/locale_controller.h"
#include "platform/registry.h"
#include "widget/general/custom_data_table_internal.h"
#include "widget/general/data_table_accessible.h"
#include "widget/general/kit_style.h"
#include "widget/general/lazy_rows.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QToolTip>

#include <utility>

namespace {
// Measures a table's cells, works out column widths and row heights from them, places header and
// cell widgets by hand and paints the frame, lines and shading behind them. Changes to headers or
// rows lead to measure(), which fixes the table's height and ends in place(); a resize or a change
// of layout direction needs only place(). The same geometry serves three kinds of row: widgets
// given up front, widgets built as they come into view, and rows painted from descriptions. The
// last two count as lazy and share one row height, so a row's position comes from arithmetic
// instead of a sum.
constexpr qreal kHeaderLine = 1.5;
using custom_data_table_internal::kMinRowHeight;

// Looked up on each call, so paintEvent follows the current theme when no header colour was given;
// without a registered LocaleController the kit's blue stands in.
QColor themePrimary()
{
    if (auto *locale = Registry::instance().find<LocaleController>())
        return locale->theme().primary;
    return kit_style::kAccentBlue;
}
} // namespace

CustomDataTable::CustomDataTable(const QList<QWidget *> &headers, const QList<QList<QWidget *>> &rows,
                                 std::optional<TableTextStyle> headerTextStyle, std::optional<QColor> headerColor,
                                 QWidget *parent)
    : QWidget(parent), m_headerStyle(headerTextStyle), m_headerColor(headerColor)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    DataTableAccessible::install();
    // Headers go first because measure() takes the column count from them; rows measured without
    // headers would get no column widths.
    setHeaders(headers);
    setRows(rows);
}

CustomDataTable::~CustomDataTable()
{
    dropAccessibleCells();
}

void CustomDataTable::setHeaders(const QList<QWidget *> &headers)
{
    // The table stops listing the old headers before they go.
    const QList<QWidget *> old = std::exchange(m_headers, headers);
    // A header that is also in the new list is kept, so callers may pass some of the same widgets
    // again.
    for (QWidget *h : old)
        if (!m_headers.contains(h))
            lazy_rows::retire(h);
    for (QWidget *h : m_headers) {
        // setParent() hides a widget, hence the show() after it.
        h->setParent(this);
        h->show();
    }
    styleHeaders();
    measure();
    announceRows();
}

void CustomDataTable::setRows(const QList<QList<QWidget *>> &rows)
{
    // Screen readers are told once, after the new rows have been measured and placed.
    replaceRows(rows);
    announceRows();
}

void CustomDataTable::replaceRows(const QList<QList<QWidget *>> &rows)
{
    // Focus leaves a cell before it is deleted, so nothing announces a cell half gone.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    // The table stops listing the old cells before they go.
    const QList<QList<QWidget *>> old = std::exchange(m_rows, rows);
    // Cleared before measure(), which asks isLazy() and would otherwise treat the new rows as a
    // long list of one shared height.
    m_make = nullptr;
    clearDrawn();
    for (const auto &row : old)
        for (QWidget *w : row)
            lazy_rows::retire(w);
    for (const auto &row : m_rows)
        for (QWidget *w : row)
            if (w) {
                w->setParent(this);
                w->show();
            }
    measure();
}

void CustomDataTable::styleHeaders()
{
    const TableTextStyle style = m_headerStyle.value_or(TableTextStyle{themePrimary(), 10, 700});
    for (QWidget *h : m_headers) {
        QFont f = h->font();
        f.setPointSize(style.pointSize);
        f.setWeight(QFont::Weight(style.weight));
        h->setFont(f);
        QPalette pal = h->palette();
        pal.setColor(QPalette::WindowText, style.color);
        // Both roles are set because widgets differ in the one they draw their text with.
        pal.setColor(QPalette::Text, style.color);
        h->setPalette(pal);
        if (auto *label = qobject_cast<QLabel *>(h))
            label->setAlignment(Qt::AlignCenter);
    }
}

void CustomDataTable::measure()
{
    const int columns = columnCount();
    // A long list's columns only widen, so scrolling does not make them jump back.
    const QList<int> before = isLazy() ? m_natural : QList<int>();
    // With before empty, value(c) gives 0, so a plain table's columns may shrink again. Each
    // column starts from its header's width plus 8 pixels of padding on either side: a header 60
    // wide asks for 76.
    m_natural = QList<int>(columns, 0);
    for (int c = 0; c < columns; ++c)
        m_natural[c] = qMax(m_headers[c]->sizeHint().width() + 2 * kCellPadding, before.value(c));
    m_rowHeights.clear();
    for (const auto &row : m_rows) {
        // An empty row of a long list is one not built yet, so it has nothing to measure. In a
        // plain table an empty row still gets the minimum height.
        if (isLazy() && row.isEmpty())
            continue;
        int height = kMinRowHeight;
        for (int c = 0; c < columns && c < row.size(); ++c) {
            if (!row[c])
                continue;
            const QSize hint = row[c]->sizeHint();
            m_natural[c] = qMax(m_natural[c], hint.width() + 2 * kCellPadding);
            height = qMax(height, hint.height() + 2 * kCellPadding);
        }
        if (isLazy())
            m_uniformHeight = qMax(m_uniformHeight, height);
        else
            m_rowHeights << height;
    }
    // Drawn rows have no widgets to ask, so their widths and height come from what was gathered
    // from the described cells.
    if (isDrawn()) {
        for (int c = 0; c < columns; ++c)
            m_natural[c] = qMax(m_natural[c], m_cellNatural.value(c));
        m_uniformHeight = qMax(m_uniformHeight, m_cellHeight);
    }
    updateGeometry();
    setFixedHeight(sizeHint().height());
    // Called directly because setFixedHeight() brings no resize event when the height stays the
    // same, though the column widths may have changed.
    place();
}

int CustomDataTable::rowHeight(int row) const
{
    return isLazy() ? m_uniformHeight : m_rowHeights.value(row);
}

int CustomDataTable::rowTop(int row) const
{
    // One pixel of border, 32 of header and the 1.5 line rounded up to 2 put row 0 at y = 35. With
    // a shared height of 40, row 3 starts at 35 + 3 * 41 = 158, the extra pixel being the line
    // between rows.
    int y = 1 + kHeaderHeight + qCeil(kHeaderLine);
    if (isLazy())
        return y + row * (m_uniformHeight + 1);
    for (int i = 0; i < row && i < m_rowHeights.size(); ++i)
        y += m_rowHeights[i] + 1;
    return y;
}

QSize CustomDataTable::sizeHint() const
{
    int width = 2;
    for (int w : m_natural)
        width += w;
    // Both borders, the header and its line make 36. Separators stand only between rows, so three
    // lazy rows of 40 give 36 + 3 * 41 - 1 = 158.
    int height = 2 + kHeaderHeight + qCeil(kHeaderLine);
    if (isLazy()) {
        if (rowCount() > 0)
            height += rowCount() * (m_uniformHeight + 1) - 1;
    } else {
        for (int i = 0; i < m_rowHeights.size(); ++i)
            height += m_rowHeights[i] + (i + 1 < m_rowHeights.size() ? 1 : 0);
    }
    return {width, height};
}

QSize CustomDataTable::minimumSizeHint() const
{
    return sizeHint();
}

QRect CustomDataTable::rowRect(int row) const
{
    return QRect(1, rowTop(row), width() - 2, rowHeight(row));
}

QColor CustomDataTable::rowBackground(int row) const
{
    return isShaded(row) ? kit_style::kZebra : QColor(Qt::transparent);
}

QRect CustomDataTable::columnRect(int c, int top, int height) const
{
    int x = 1;
    for (int i = 0; i < c; ++i)
        x += m_widths.value(i);
    QRect r(x, top, m_widths.value(c), height);
    // Mirrors the column for right-to-left layouts: in a table 100 wide, a column at 1 to 30 moves
    // to 69 to 98, keeping the one-pixel border.
    if (isRightToLeft())
        r.moveLeft(width() - r.right() - 1);
    return r;
}

void CustomDataTable::placeRow(int r)
{
    auto centre = [](QWidget *w, const QRect &area) {
        const QRect inner = area.adjusted(kCellPadding, kCellPadding, -kCellPadding, -kCellPadding);
        QSize size = w->sizeHint().boundedTo(inner.size());
        // A widget that asks to expand gets the full inner width; others keep their size hint, cut
        // to the cell, and are centred.
        if (w->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag)
            size.setWidth(inner.width());
        QRect rect(QPoint(0, 0), size);
        rect.moveCenter(inner.center());
        w->setGeometry(rect);
    };
    const QRect line = rowRect(r);
    for (int c = 0; c < columnCount() && c < m_rows[r].size(); ++c)
        if (QWidget *w = m_rows[r][c])
            centre(w, columnRect(c, line.top(), line.height()));
}

void CustomDataTable::place()
{
    const int columns = columnCount();
    if (columns == 0)
        return;
    // Spare width goes to the columns in equal parts.
    int natural = 0;
    for (int w : m_natural)
        natural += w;
    const int spare = qMax(0, width() - 2 - natural);
    m_widths = m_natural;
    // The remainder goes one pixel at a time to the first columns, so no width is lost: 10 spare
    // pixels over three columns become 4, 3 and 3.
    for (int c = 0; c < columns; ++c)
        m_widths[c] += spare / columns + (c < spare % columns ? 1 : 0);
    for (int c = 0; c < columns; ++c) {
        const QRect area = columnRect(c, 1, kHeaderHeight);
        const QRect inner = area.adjusted(kCellPadding, 0, -kCellPadding, 0);
        m_headers[c]->setGeometry(inner);
    }
    for (int r = 0; r < m_rows.size(); ++r)
        if (!m_rows[r].isEmpty())
            placeRow(r);
}

void CustomDataTable::resizeEvent(QResizeEvent *)
{
    place();
}

bool CustomDataTable::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutDirectionChange)
        place();
    if (event->type() == QEvent::ToolTip && isDrawn()) {
        auto *help = static_cast<QHelpEvent *>(event);
        const Spot spot = spotAt(help->pos());
        const TableRow &cells = described(spot.row);
        if (spot.part >= 0 && spot.column < cells.size() && !cells[spot.column].parts[spot.part].tip.isEmpty()) {
            QToolTip::showText(help->globalPos(), cells[spot.column].parts[spot.part].tip, this,
                               partRect(spot.row, spot.column, spot.part));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    if (event->type() == QEvent::LayoutRequest) {
        // The table has no layout of its own, so a cell whose size hint changed is answered by
        // measuring everything again.
        measure();
        return true;
    }
    return QWidget::event(event);
}

void CustomDataTable::paintEvent(QPaintEvent *event)
{
    // Scrolling a long list into rows not built yet: they are built just after this paint.
    if (bool(m_make) && !m_fillQueued) {
        m_fillQueued = true;
        // Queued because building cells adds and moves child widgets, which must not happen during
        // a paint; the flag keeps repeated paints from queuing it again.
        QMetaObject::invokeMethod(this, &CustomDataTable::fillVisible, Qt::QueuedConnection);
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.setClipPath(frame);
    QColor header = m_headerColor.value_or([] {
        QColor c = themePrimary();
        c.setAlphaF(0.1);
        return c;
    }());
    p.fillRect(QRect(0, 0, width(), 1 + kHeaderHeight), header);
    p.fillRect(QRectF(0, 1 + kHeaderHeight, width(), kHeaderLine), kit_style::kLine);
    const QRect dirty = event->rect();
    int firstRow = 0;
    // Starts one row early as a margin. With a shared height of 40 and the dirty area from y =
    // 200, (200 - 35) / 41 is 4, so painting begins at row 3.
    if (isLazy() && m_uniformHeight > 0)
        firstRow = qMax(0, (dirty.top() - rowTop(0)) / (m_uniformHeight + 1) - 1);
    int y = rowTop(firstRow);
    int lastRow = -1;
    for (int r = firstRow; r < rowCount() && y <= dirty.bottom(); ++r) {
        const QRect line(1, y, width() - 2, rowHeight(r));
        if (isShaded(r))
            p.fillRect(line, kit_style::kZebra);
        if (r + 1 < rowCount())
            p.fillRect(QRect(0, line.bottom() + 1, width(), 1), kit_style::kLine);
        if (isDrawn() && line.bottom() >= dirty.top()) {
            paintDrawnRow(p, r, line);
            lastRow = r;
        }
        y += line.height() + 1;
    }
    if (isDrawn() && lastRow >= rowCount() - 1 - lazy_rows::kAhead)
        queueEndCheck();
    // The clip runs along the middle of the border's stroke and would cut off its outer half.
    p.setClipping(false);
    p.setPen(QPen(kit_style::kLine, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
}

QWidget *centredCell(QWidget *child)
{
    // The cell has no parent yet: it belongs to the caller until a table takes it, and it owns the
    // child through its layout.
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(child);
    layout->addStretch(1);
    return cell;
}
