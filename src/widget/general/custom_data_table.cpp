#include "widget/general/custom_data_table.h"

#include "core/localization/locale_controller.h"
#include "platform/registry.h"
#include "widget/general/data_table_accessible.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"
#include "widget/general/lazy_rows.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QToolTip>

#include <utility>

namespace {
constexpr qreal kHeaderLine = 1.5;
constexpr int kMinRowHeight = 40;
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
    for (QWidget *h : old)
        if (!m_headers.contains(h))
            lazy_rows::retire(h);
    for (QWidget *h : m_headers) {
        h->setParent(this);
        h->show();
    }
    styleHeaders();
    measure();
    announceRows();
}

void CustomDataTable::setRows(const QList<QList<QWidget *>> &rows)
{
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

void CustomDataTable::setRowSource(int count, RowMaker make)
{
    replaceRows({});
    m_make = std::move(make);
    m_uniformHeight = kMinRowHeight;
    m_natural.clear();
    m_rows = QList<QList<QWidget *>>(qMax(0, count));
    for (int r = 0; r < qMin(int(m_rows.size()), lazy_rows::kFirstRows); ++r)
        lazy_rows::build(m_rows, r, this, m_make);
    measure();
    announceRows();
}

void CustomDataTable::appendRows(int count)
{
    if (count <= 0)
        return;
    if (isDrawn()) {
        m_drawnCount += count;
        measure();
        update();
        return;
    }
    if (!m_make)
        return;
    m_rows.resize(m_rows.size() + count);
    measure();
    if (!m_fillQueued) {
        m_fillQueued = true;
        QMetaObject::invokeMethod(this, &CustomDataTable::fillVisible, Qt::QueuedConnection);
    }
}

int CustomDataTable::builtRowCount() const
{
    return isDrawn() ? int(m_described.size()) : lazy_rows::builtCount(m_rows);
}

QWidget *CustomDataTable::cell(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    auto *self = const_cast<CustomDataTable *>(this);
    if (lazy_rows::build(self->m_rows, row, self, m_make))
        self->measure();
    return m_rows[row].value(column);
}

void CustomDataTable::fillVisible()
{
    m_fillQueued = false;
    if (!m_make)
        return;
    const lazy_rows::Range range = lazy_rows::wanted(lazy_rows::shownArea(this), rowTop(0), m_uniformHeight + 1, rowCount());
    if (range.last < 0)
        return;
    if (lazy_rows::fill(m_rows, range, this, m_make))
        measure();
    if (range.last >= rowCount() - 1 - lazy_rows::kAhead)
        Q_EMIT endReached();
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
    m_natural = QList<int>(columns, 0);
    for (int c = 0; c < columns; ++c)
        m_natural[c] = qMax(m_headers[c]->sizeHint().width() + 2 * kCellPadding, before.value(c));
    m_rowHeights.clear();
    for (const auto &row : m_rows) {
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
    if (isDrawn()) {
        for (int c = 0; c < columns; ++c)
            m_natural[c] = qMax(m_natural[c], m_cellNatural.value(c));
        m_uniformHeight = qMax(m_uniformHeight, m_cellHeight);
    }
    updateGeometry();
    setFixedHeight(sizeHint().height());
    place();
}

int CustomDataTable::rowHeight(int row) const
{
    return isLazy() ? m_uniformHeight : m_rowHeights.value(row);
}

int CustomDataTable::rowTop(int row) const
{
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
    if (isRightToLeft())
        r.moveLeft(width() - r.right() - 1);
    return r;
}

void CustomDataTable::placeRow(int r)
{
    auto centre = [](QWidget *w, const QRect &area) {
        const QRect inner = area.adjusted(kCellPadding, kCellPadding, -kCellPadding, -kCellPadding);
        QSize size = w->sizeHint().boundedTo(inner.size());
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
    p.setClipping(false);
    p.setPen(QPen(kit_style::kLine, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
}

QWidget *centredCell(QWidget *child)
{
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(child);
    layout->addStretch(1);
    return cell;
}

// ---- Rows the table draws itself ----

QString TableCell::text() const
{
    QStringList words;
    for (const CellPart &part : parts)
        if ((part.kind == CellPart::Kind::Text || part.kind == CellPart::Kind::Badge) && !part.text.isEmpty())
            words << QString(part.text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return words.join(QLatin1Char(' '));
}

namespace table_cells {

CellPart textPart(const QString &text, const QColor &colour, const std::optional<QFont> &font)
{
    CellPart part;
    part.text = text;
    part.colour = colour;
    part.font = font;
    return part;
}

TableCell text(const QString &text, const QColor &colour, const std::optional<QFont> &font)
{
    return TableCell{{textPart(text, colour, font)}};
}

CellPart badge(const QString &text, const QColor &foreground, const QColor &background, const QMargins &padding,
               qreal radius, const std::optional<QFont> &font, const QColor &frame)
{
    CellPart part = textPart(text, foreground, font);
    part.kind = CellPart::Kind::Badge;
    part.background = background;
    part.frame = frame;
    part.padding = padding;
    part.radius = radius;
    return part;
}

CellPart picture(const QPixmap &picture, int size)
{
    CellPart part;
    part.kind = CellPart::Kind::Icon;
    part.picture = picture;
    part.iconSize = size;
    return part;
}

CellPart icon(const QString &name, const QColor &colour, int size)
{
    CellPart part;
    part.kind = CellPart::Kind::Icon;
    part.icon = name;
    part.colour = colour;
    part.iconSize = size;
    return part;
}

CellPart action(const QString &icon, const QColor &colour, const QString &tip, std::function<void()> press, bool enabled)
{
    CellPart part;
    part.kind = CellPart::Kind::Action;
    part.icon = icon;
    part.colour = colour;
    part.tip = tip;
    part.enabled = enabled;
    // A flat tool button's icon.
    part.iconSize = 16;
    part.press = [press = std::move(press)](const QPoint &) {
        if (press)
            press();
    };
    return part;
}

TableCell actions(const QList<CellPart> &buttons)
{
    return TableCell{buttons};
}

} // namespace table_cells

void CustomDataTable::setRowCells(int count, RowDescriber describe)
{
    // New rows under the keyboard (a row pressed away, a search): it stays on the table.
    const bool focused = hasFocus() && isDrawn();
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
    m_widenQueued = false;
    measure();
    update();
    if (focused && m_drawnCount > 0) {
        const QList<Spot> stops = stopsOf(qMin(keep.row, m_drawnCount - 1));
        m_focus = stops.value(qMax(0, int(stops.indexOf(keep))));
        setFocus(Qt::OtherFocusReason);
    }
    announceRows();
}

void CustomDataTable::clearDrawn()
{
    dropAccessibleCells();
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
        m_blank = TableRow(columnCount());
        return m_blank;
    }
    if (m_described.size() >= kKeptDescribed)
        m_described.clear();
    const TableRow &made = *m_described.insert(row, std::move(fresh));
    widenFor(made);
    return made;
}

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
            wider |= w + 2 * kCellPadding > m_natural.value(c);
        }
        if (h + 2 * kCellPadding > m_cellHeight) {
            m_cellHeight = h + 2 * kCellPadding;
            wider |= m_cellHeight > m_uniformHeight;
        }
    }
    // Described while drawing: the table is laid out again once the paint is over.
    if (wider && !m_widenQueued) {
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

QSize CustomDataTable::partSize(const CellPart &part) const
{
    switch (part.kind) {
    case CellPart::Kind::Text: {
        const QFontMetrics fm(partFont(part));
        if (part.maxWidth > 0 && part.wrap)
            return fm.boundingRect(QRect(0, 0, part.maxWidth, 10000), Qt::AlignCenter | Qt::TextWordWrap, part.text).size();
        const QSize size = fm.boundingRect(QRect(), Qt::AlignCenter, part.text).size();
        return part.maxWidth > 0 ? QSize(qMin(size.width(), part.maxWidth), size.height()) : size;
    }
    case CellPart::Kind::Badge: {
        const QFontMetrics fm(partFont(part));
        const QSize words = part.text.isEmpty() ? QSize() : fm.boundingRect(QRect(), Qt::AlignCenter, part.text).size();
        return words.grownBy(part.padding) + QSize(2, 2);
    }
    case CellPart::Kind::Icon:
        return {part.iconSize, part.iconSize};
    case CellPart::Kind::Action: {
        int w = part.iconSize + 2 * kButtonMargin, h = part.iconSize + 2 * kButtonMargin;
        if (part.icon.isEmpty() && part.picture.isNull()) {
            // A button of words alone.
            const QFontMetrics fm(partFont(part));
            return {fm.horizontalAdvance(part.text) + 2 * kButtonMargin + 4 + part.padding.left() + part.padding.right(),
                    qMax(h, fm.height() + 4 + part.padding.top() + part.padding.bottom())};
        }
        if (!part.text.isEmpty()) {
            const QFontMetrics fm(partFont(part));
            w += fm.horizontalAdvance(part.text) + 6 + 2 * kCellPadding;
            h = qMax(h, fm.height() + 2 * kButtonMargin);
        }
        return {w, h};
    }
    }
    return {};
}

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
    int top = lines.extents.size() > 1 ? inner.center().y() - lines.total.height() / 2 : 0;
    for (int i = 0; i < sizes.size(); ++i) {
        if (lines.lineOf[i] != line) {
            line = lines.lineOf[i];
            const QSize extent = lines.extents[line];
            x = inner.center().x() - extent.width() / 2 + (rtl ? extent.width() : 0);
            centreY = lines.extents.size() > 1 ? top + extent.height() / 2 : inner.center().y();
            top += extent.height() + kLineGap;
        }
        const QSize size = sizes[i].boundedTo(QSize(sizes[i].width(), inner.height()));
        QRect r(QPoint(rtl ? x - size.width() : x, centreY - size.height() / 2), size);
        out << r;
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
    return partRects(cells[column], cellRect(row, column)).value(part);
}

void CustomDataTable::paintDrawnRow(QPainter &p, int row, const QRect &line)
{
    const TableRow &cells = described(row);
    const QColor ink = palette().color(QPalette::WindowText);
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
        if (m_focus.row == row && m_focus.column == c && m_focus.part < 0 && hasFocus()) {
            p.setPen(QPen(kit_style::kAccentBlue, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(columnRect(c, line.top(), line.height())).adjusted(1.5, 1.5, -1.5, -1.5));
        }
    }
}

TableCell CustomDataTable::describedCell(int row, int column) const
{
    return described(row).value(column);
}

QString CustomDataTable::cellText(int row, int column) const
{
    if (isDrawn())
        return describedCell(row, column).text();
    QWidget *w = cell(row, column);
    if (!w)
        return {};
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    QStringList words;
    for (QLabel *label : w->findChildren<QLabel *>())
        if (!label->text().isEmpty())
            words << label->text();
    return words.join(QLatin1Char(' '));
}

QStringList CustomDataTable::cellActions(int row, int column) const
{
    QStringList names;
    if (isDrawn()) {
        for (const CellPart &part : describedCell(row, column).parts)
            if (part.kind == CellPart::Kind::Action)
                names << part.tip;
    } else if (QWidget *w = cell(row, column)) {
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            names << b->accessibleName();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            names << b->accessibleName();
    }
    return names;
}

bool CustomDataTable::pressAction(int row, int column, const QString &name)
{
    if (!isDrawn()) {
        QWidget *w = cell(row, column);
        QList<QAbstractButton *> buttons = w ? w->findChildren<QAbstractButton *>() : QList<QAbstractButton *>();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            buttons << b;
        for (QAbstractButton *b : buttons)
            if (b->accessibleName() == name && b->isEnabled()) {
                b->click();
                return true;
            }
        return false;
    }
    const TableCell cell = describedCell(row, column);
    for (int i = 0; i < cell.parts.size(); ++i)
        if (cell.parts[i].kind == CellPart::Kind::Action && cell.parts[i].tip == name && cell.parts[i].enabled) {
            pressPart({row, column, i});
            return true;
        }
    return false;
}

bool CustomDataTable::isAction(const Spot &spot) const
{
    const CellPart *part = nullptr;
    const TableRow &cells = described(spot.row);
    if (spot.column >= 0 && spot.column < cells.size() && spot.part >= 0 && spot.part < cells[spot.column].parts.size())
        part = &cells[spot.column].parts[spot.part];
    return part && part->kind == CellPart::Kind::Action && part->enabled;
}

void CustomDataTable::pressPart(const Spot &spot)
{
    if (!isAction(spot))
        return;
    // The press may replace the rows (and so this part): it runs on its own copy.
    const CellPart part = described(spot.row)[spot.column].parts[spot.part];
    const QRect r = partRect(spot.row, spot.column, spot.part);
    const QPoint below = mapToGlobal(isRightToLeft() ? r.bottomRight() : r.bottomLeft());
    if (part.press)
        part.press(below);
}

CustomDataTable::Spot CustomDataTable::spotAt(const QPoint &pos) const
{
    if (!isDrawn() || m_uniformHeight <= 0)
        return {};
    const int row = (pos.y() - rowTop(0)) / (m_uniformHeight + 1);
    if (pos.y() < rowTop(0) || row >= rowCount())
        return {};
    for (int c = 0; c < columnCount(); ++c) {
        const QRect area = cellRect(row, c);
        if (!area.contains(pos))
            continue;
        const TableRow &cells = described(row);
        if (c >= cells.size())
            return {row, c, -1};
        const QList<QRect> rects = partRects(cells[c], area);
        for (int i = 0; i < rects.size(); ++i)
            if (rects[i].contains(pos))
                return {row, c, i};
        return {row, c, -1};
    }
    return {};
}

QList<CustomDataTable::Spot> CustomDataTable::stopsOf(int row) const
{
    QList<Spot> stops;
    const TableRow &cells = described(row);
    for (int c = 0; c < cells.size() && c < columnCount(); ++c)
        for (int i = 0; i < cells[c].parts.size(); ++i)
            if (cells[c].parts[i].kind == CellPart::Kind::Action && cells[c].parts[i].enabled)
                stops << Spot{row, c, i};
    if (stops.isEmpty())
        for (int c = 0; c < columnCount(); ++c)
            stops << Spot{row, c, -1};
    return stops;
}

void CustomDataTable::moveFocus(const Spot &spot)
{
    if (!spot.isValid() || spot == m_focus)
        return;
    m_focus = spot;
    showSpot(spot);
    update();
    if (QAccessible::isActive())
        if (QAccessibleInterface *iface = QAccessible::accessibleInterface(accessibleId(spot.row, spot.column, spot.part))) {
            QAccessibleEvent focus(iface, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
}

void CustomDataTable::showSpot(const Spot &spot)
{
    // The page (and the card sideways) scrolls the focused button into view.
    const QRect r = spot.part >= 0 ? partRect(spot.row, spot.column, spot.part) : cellRect(spot.row, spot.column);
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(this))
            continue;
        const QRect inArea(mapTo(area->widget(), r.topLeft()), r.size());
        area->ensureVisible(inArea.center().x(), inArea.center().y(), inArea.width() / 2 + 12, inArea.height() / 2 + 12);
    }
}

void CustomDataTable::mouseMoveEvent(QMouseEvent *event)
{
    if (!isDrawn())
        return QWidget::mouseMoveEvent(event);
    Spot spot = spotAt(event->position().toPoint());
    if (!isAction(spot))
        spot = Spot{};
    if (spot != m_hover) {
        m_hover = spot;
        if (spot.isValid())
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
        update();
    }
}

void CustomDataTable::mousePressEvent(QMouseEvent *event)
{
    if (!isDrawn() || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const Spot spot = spotAt(event->position().toPoint());
    m_pressed = isAction(spot) ? spot : Spot{};
    m_hover = m_pressed;
    update();
}

void CustomDataTable::mouseReleaseEvent(QMouseEvent *event)
{
    if (!isDrawn() || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const Spot pressed = m_pressed;
    m_pressed = Spot{};
    update();
    if (pressed.isValid() && spotAt(event->position().toPoint()) == pressed)
        pressPart(pressed);
}

void CustomDataTable::leaveEvent(QEvent *event)
{
    if (isDrawn() && m_hover.isValid()) {
        m_hover = Spot{};
        unsetCursor();
        update();
    }
    QWidget::leaveEvent(event);
}

void CustomDataTable::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (!isDrawn() || rowCount() == 0)
        return;
    if (!m_focus.isValid() || m_focus.row >= rowCount()) {
        // The first row in view, so the page does not jump.
        const QRect shown = lazy_rows::shownArea(this);
        int first = 0;
        if (!shown.isEmpty() && m_uniformHeight > 0)
            first = qBound(0, (shown.top() - rowTop(0) + m_uniformHeight) / (m_uniformHeight + 1), rowCount() - 1);
        const QList<Spot> stops = stopsOf(first);
        m_focus = Spot{};
        moveFocus(stops.value(0));
    } else {
        const Spot keep = m_focus;
        m_focus = Spot{};
        moveFocus(keep);
    }
    update();
}

void CustomDataTable::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void CustomDataTable::keyPressEvent(QKeyEvent *event)
{
    if (!isDrawn() || !m_focus.isValid())
        return QWidget::keyPressEvent(event);
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        pressPart(m_focus);
        return;
    }
    const bool rtl = isRightToLeft();
    const bool next = key == (rtl ? Qt::Key_Left : Qt::Key_Right);
    const bool back = key == (rtl ? Qt::Key_Right : Qt::Key_Left);
    if (next || back) {
        const QList<Spot> stops = stopsOf(m_focus.row);
        const int at = stops.indexOf(m_focus);
        moveFocus(stops.value(qBound(0, at + (next ? 1 : -1), int(stops.size()) - 1)));
        return;
    }
    int row = -1;
    const int page = qMax(1, lazy_rows::shownArea(this).height() / qMax(1, m_uniformHeight + 1) - 1);
    switch (key) {
    case Qt::Key_Up: row = m_focus.row - 1; break;
    case Qt::Key_Down: row = m_focus.row + 1; break;
    case Qt::Key_PageUp: row = m_focus.row - page; break;
    case Qt::Key_PageDown: row = m_focus.row + page; break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = rowCount() - 1; break;
    default: return QWidget::keyPressEvent(event);
    }
    row = qBound(0, row, rowCount() - 1);
    // The same button of the other row, else its nearest one.
    const QList<Spot> from = stopsOf(m_focus.row), to = stopsOf(row);
    const int at = qMax(0, int(from.indexOf(m_focus)));
    Spot target = to.value(qMin(at, int(to.size()) - 1));
    for (const Spot &s : to)
        if (s.column == m_focus.column && s.part == m_focus.part)
            target = s;
    moveFocus(target);
}

void CustomDataTable::queueEndCheck()
{
    if (m_endQueued)
        return;
    m_endQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_endQueued = false;
            if (isDrawn())
                Q_EMIT endReached();
        },
        Qt::QueuedConnection);
}

unsigned CustomDataTable::accessibleId(int row, int column, int part) const
{
    if (!isDrawn() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return 0;
    const quint64 key = (quint64(row) << 24) | (quint64(column) << 8) | quint64(part + 1);
    if (auto found = m_accessibleIds.constFind(key); found != m_accessibleIds.constEnd())
        return *found;
    const unsigned id = QAccessible::registerAccessibleInterface(
        DataTableAccessible::drawnPart(const_cast<CustomDataTable *>(this), row, column, part));
    m_accessibleIds.insert(key, id);
    return id;
}

void CustomDataTable::dropAccessibleCells()
{
    if (m_accessibleIds.isEmpty())
        return;
    const auto ids = std::exchange(m_accessibleIds, {});
    for (unsigned id : ids)
        QAccessible::deleteAccessibleInterface(id);
}

// Told once the table lists its new children only, so a reader asking again never
// registers a cell of the old rows. A hidden table is read afresh when it shows.
void CustomDataTable::announceRows()
{
    if (!QAccessible::isActive() || !isVisible())
        return;
    QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}
