#include "widget/local_sales_cart/local_custom_sales_invoice_cart_barcode_table.h"

#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "core/functions/translate_database.h"
#include "platform/translator.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"
#include "widget/local_sales_cart/sales_cart_parts.h"

#include <QPainter>

#include <algorithm>
#include <utility>

using namespace sales_cart_parts;
using namespace barcode_cart;

namespace {

// Opaque, so that cells painted twice keep one shade.
const QColor kSelectedTint{0xD7, 0xEA, 0xF8};
const QColor kEvenRow{0xF5, 0xF5, 0xF5};

} // namespace

namespace barcode_cart {

void CartTable::rowsAppendedFrom(int row)
{
    m_appendedFrom = m_appendedFrom < 0 ? row : std::min(m_appendedFrom, row);
    m_newFrom = m_newFrom < 0 ? row : std::min(m_newFrom, row);
}

void CartTable::startChange()
{
    m_touched.clear();
    m_newFrom = -1;
}

void CartTable::doItemsLayout()
{
    const int from = std::exchange(m_appendedFrom, -1);
    if (from < 0 || !model() || from >= model()->rowCount()) {
        QTableView::doItemsLayout();
        return;
    }
    // The base lays out and repaints everything; the rows above the new ones keep
    // their pixels (any of them that changed is repainted by its own dataChanged).
    const int top = verticalOffset(), left = horizontalOffset();
    viewport()->setAttribute(Qt::WA_UpdatesDisabled, true);
    QTableView::doItemsLayout();
    viewport()->setAttribute(Qt::WA_UpdatesDisabled, false);
    if (horizontalOffset() != left) {
        viewport()->update();
        return;
    }
    // A cart scrolled to its end is laid out again from the row at its top: the rows
    // shown moved by part of a line, and their pixels move with them.
    if (verticalOffset() != top)
        blit(top - verticalOffset());
    // The new rows, and below them what the table left blank before.
    updateFrom(from);
}

template <class F>
void CartTable::quietly(F &&f)
{
    const bool self = testAttribute(Qt::WA_UpdatesDisabled), port = viewport()->testAttribute(Qt::WA_UpdatesDisabled);
    setAttribute(Qt::WA_UpdatesDisabled, true);
    viewport()->setAttribute(Qt::WA_UpdatesDisabled, true);
    f();
    viewport()->setAttribute(Qt::WA_UpdatesDisabled, port);
    setAttribute(Qt::WA_UpdatesDisabled, self);
}

// Qt moves the pixels of an opaque widget only. The viewport is not opaque (the
// rounded frame shows in its corners, and below the last row), so for the move alone
// it is taken as one: the pixels moved are the rows' own, and what is not a row is
// painted again after.
template <class F>
void CartTable::whileOpaque(F &&f)
{
    QWidget *port = viewport();
    const bool opaque = port->testAttribute(Qt::WA_OpaquePaintEvent);
    port->setAttribute(Qt::WA_OpaquePaintEvent, true);
    f();
    port->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

void CartTable::scrollContentsBy(int dx, int dy)
{
    if (dx != 0 || !canBlit()) {
        QTableView::scrollContentsBy(dx, dy);
        return;
    }
    whileOpaque([&] { QTableView::scrollContentsBy(dx, dy); });
    afterBlit();
}

void CartTable::focusInEvent(QFocusEvent *event)
{
    quietly([&] { QTableView::focusInEvent(event); });
}

void CartTable::focusOutEvent(QFocusEvent *event)
{
    quietly([&] { QTableView::focusOutEvent(event); });
}

bool CartTable::canBlit() const
{
    return model() && model()->rowCount() > 0 && viewport()->isVisible();
}

void CartTable::blit(int dy)
{
    if (!canBlit()) {
        viewport()->update();
        return;
    }
    whileOpaque([&] { viewport()->scroll(0, dy); });
    afterBlit();
}

// What the change marked before the move is painted again where it is now: the rows
// it touched, the new rows, the last row and below it, and the strip beside the columns.
void CartTable::afterBlit()
{
    QWidget *port = viewport();
    const int columns = model()->columnCount();
    for (int row : m_touched)
        for (int c = 0; c < columns; ++c)
            port->update(visualRect(model()->index(row, c)));
    const int last = model()->rowCount() - 1;
    updateFrom(m_newFrom >= 0 && m_newFrom <= last ? m_newFrom : last);
    int left = port->width(), right = 0;
    for (int c = 0; c < columns; ++c) {
        left = std::min(left, columnViewportPosition(c));
        right = std::max(right, columnViewportPosition(c) + columnWidth(c));
    }
    port->update(QRegion(port->rect()) - QRegion(left, 0, std::max(0, right - left), port->height()));
}

// From the top of the row down to the bottom of the viewport.
void CartTable::updateFrom(int row)
{
    const QRect first = visualRect(model()->index(row, 0));
    const int top = first.isValid() ? std::max(0, first.top()) : 0;
    viewport()->update(QRect(0, top, viewport()->width(), std::max(0, viewport()->height() - top)));
}

} // namespace barcode_cart


void LocalCustomSalesInvoiceCartBarcodeMode::CartModel::refresh(bool operations, CartTable *table)
{
    table->startChange();
    std::vector<Shown> now;
    const int rows = rowCount();
    now.reserve(std::size_t(rows));
    for (int r = 0; r < rows; ++r)
        now.push_back(shownOf(r));
    if (!m_synced || operations != m_operations) {
        beginResetModel();
        m_operations = operations;
        m_shown = std::move(now);
        m_synced = true;
        endResetModel();
        return;
    }
    const int before = int(m_shown.size());
    const int kept = std::min(before, rows);
    if (rows < before) {
        beginRemoveRows({}, rows, before - 1);
        m_shown.resize(std::size_t(rows));
        endRemoveRows();
    } else if (rows > before) {
        table->rowsAppendedFrom(before);
        beginInsertRows({}, before, rows - 1);
        m_shown.insert(m_shown.end(), now.begin() + before, now.end());
        endInsertRows();
    }
    for (int r = 0; r < kept; ++r) {
        if (m_shown[std::size_t(r)] == now[std::size_t(r)])
            continue;
        m_shown[std::size_t(r)] = now[std::size_t(r)];
        table->rowTouched(r);
        // Cell by cell: the view repaints a single cell's rectangle, a range whole.
        for (int c = 0; c < columnCount(); ++c)
            Q_EMIT dataChanged(index(r, c), index(r, c));
    }
}

int LocalCustomSalesInvoiceCartBarcodeMode::CartModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_mode->cart())
        return 0;
    return m_mode->cart()->lineCount();
}

int LocalCustomSalesInvoiceCartBarcodeMode::CartModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : (m_operations ? 5 : 4);
}

QVariant LocalCustomSalesInvoiceCartBarcodeMode::CartModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *keys[] = {"219", "59", "58", "189", "252"};
    return section >= 0 && section < 5 ? trKey(keys[section]) : QString();
}

QVariant LocalCustomSalesInvoiceCartBarcodeMode::CartModel::data(const QModelIndex &index, int role) const
{
    LocalSalesCartController *cart = m_mode->cart();
    if (!cart || !index.isValid() || index.row() >= cart->lineCount())
        return {};
    const CartItemsModel &line = cart->cartItems()[std::size_t(index.row())];
    const bool selected = index.row() == m_mode->selectedIndex();
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case kNameColumn:
            return translateDatabase(line.items.itemsNameAr.value_or(QString()), line.items.itemsNameEn.value_or(QString()));
        case kQuantityColumn: return m_mode->quantityCell(index.row());
        case kPriceColumn: return money(line.price);
        case kTotalColumn: return money(line.total());
        default: return {};
        }
    case Qt::TextAlignmentRole:
        return index.column() == kNameColumn ? QVariant(Qt::AlignVCenter | Qt::AlignLeading) : QVariant(Qt::AlignCenter);
    case Qt::BackgroundRole:
        if (selected)
            return kSelectedTint;
        return index.row() % 2 == 0 ? kEvenRow : QColor(Qt::white);
    case Qt::FontRole:
        return kit_style::font(12, selected ? QFont::Bold : QFont::Normal);
    case Qt::ToolTipRole:
        if (index.column() == kNameColumn)
            return data(index, Qt::DisplayRole);
        return {};
    case Qt::AccessibleTextRole:
        // What a screen reader says for a cell: the column and its value; the
        // operations cell draws its two icons, so it says what they do.
        if (index.column() == kOperationsColumn)
            return trKey("32") + QStringLiteral(" / ") + trKey("34");
        return headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString() + QStringLiteral(": ")
               + data(index, Qt::DisplayRole).toString();
    default:
        return {};
    }
}

auto LocalCustomSalesInvoiceCartBarcodeMode::CartModel::shownOf(int row) const -> Shown
{
    const CartItemsModel &line = m_mode->cart()->cartItems()[std::size_t(row)];
    return {line.items.itemsNameAr.value_or(QString()) + QChar(0x1F) + line.items.itemsNameEn.value_or(QString()),
            m_mode->quantityCell(row), money(line.price), money(line.total()), row == m_mode->selectedIndex()};
}

void LocalCustomSalesInvoiceCartBarcodeMode::RowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                                              const QModelIndex &index) const
{
    painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QColor>());
    QStyleOptionViewItem plain(option);
    plain.state &= ~QStyle::State_HasFocus;
    plain.state &= ~QStyle::State_Selected;
    if (index.column() == kQuantityColumn) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QString text = index.data().toString();
        QFont font = index.data(Qt::FontRole).value<QFont>();
        font.setBold(true);
        const int width = std::max(40, QFontMetrics(font).horizontalAdvance(text) + 20);
        const QRect chip(option.rect.center().x() - width / 2, option.rect.center().y() - 12, width, 24);
        painter->setBrush(QColor(0x34, 0x98, 0xDB, 30));
        painter->setPen(QPen(kit_style::kAccentBlue, 1));
        painter->drawRoundedRect(chip, 12, 12);
        painter->setFont(font);
        painter->setPen(kit_style::kAccentBlue.darker(140));
        painter->drawText(chip, Qt::AlignCenter, text);
        painter->restore();
    } else if (index.column() == kOperationsColumn) {
        const QRect r = option.rect;
        const int size = 20;
        painter->drawPixmap(QRect(r.center().x() - size - 4, r.center().y() - size / 2, size, size),
                            kit_icons::pixmap(QStringLiteral("edit"), size, kit_style::kAccentBlue));
        painter->drawPixmap(QRect(r.center().x() + 4, r.center().y() - size / 2, size, size),
                            kit_icons::pixmap(QStringLiteral("delete"), size, kit_style::kRed));
    } else {
        if (index.column() == kNameColumn)
            plain.rect.adjust(12, 0, -12, 0);
        QStyledItemDelegate::paint(painter, plain, index);
    }
    if (index.row() == m_mode->selectedIndex() && index.column() == kNameColumn) {
        const bool rtl = option.direction == Qt::RightToLeft;
        const QRect bar(rtl ? option.rect.right() - 3 : option.rect.left(), option.rect.top(), 4, option.rect.height());
        painter->fillRect(bar, kit_style::kAccentBlue);
    }
}
