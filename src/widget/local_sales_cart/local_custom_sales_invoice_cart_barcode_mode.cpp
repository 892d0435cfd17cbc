#include "widget/local_sales_cart/local_custom_sales_invoice_cart_barcode_mode.h"

#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "core/functions/built_in_text.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"
#include "widget/local_sales_cart/local_custom_sales_customer_dialog.h"
#include "widget/local_sales_cart/sales_cart_parts.h"
#include "widget/sales_invoice/local/scanner_wedge.h"
#include "core/functions/settings_options.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFutureWatcher>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

using namespace sales_cart_parts;

namespace {

constexpr int kNameColumn = 0;
constexpr int kQuantityColumn = 1;
constexpr int kPriceColumn = 2;
constexpr int kTotalColumn = 3;
constexpr int kOperationsColumn = 4;

// Opaque, so that cells painted twice keep one shade.
const QColor kSelectedTint{0xD7, 0xEA, 0xF8};
const QColor kEvenRow{0xF5, 0xF5, 0xF5};

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

namespace {

// The cart's table. Lines appended at the end repaint from the first new row down, not
// the whole table: a scan adds a line, and the table's full repaint was most of a scan's
// time on screen.
class CartTable : public QTableView {
public:
    using QTableView::QTableView;

    // The next layout follows rows appended from `row` on.
    void rowsAppendedFrom(int row)
    {
        m_appendedFrom = m_appendedFrom < 0 ? row : std::min(m_appendedFrom, row);
        m_newFrom = m_newFrom < 0 ? row : std::min(m_newFrom, row);
    }
    // The rows a change of the cart touched: a scroll in the same change repaints them
    // where they land. Forgotten when the next change starts.
    void startChange()
    {
        m_touched.clear();
        m_newFrom = -1;
    }
    void rowTouched(int row) { m_touched.push_back(row); }

    void doItemsLayout() override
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

protected:
    // Once the cart is longer than the table each scan scrolls it by a line: the pixels
    // already painted move (a blit) and only what comes into view is painted, instead of
    // the whole viewport.
    void scrollContentsBy(int dx, int dy) override
    {
        if (dx != 0 || !canBlit()) {
            QTableView::scrollContentsBy(dx, dy);
            return;
        }
        whileOpaque([&] { QTableView::scrollContentsBy(dx, dy); });
        afterBlit();
    }

    // The cells draw no focus and the frame has no focused look, so the focus going to
    // the table after each scan, and back to the scan field, changes nothing on screen:
    // no repaint of the whole table for it.
    void focusInEvent(QFocusEvent *event) override { quietly([&] { QTableView::focusInEvent(event); }); }
    void focusOutEvent(QFocusEvent *event) override { quietly([&] { QTableView::focusOutEvent(event); }); }

private:
    template <class F>
    void quietly(F &&f)
    {
        const bool self = testAttribute(Qt::WA_UpdatesDisabled), port = viewport()->testAttribute(Qt::WA_UpdatesDisabled);
        setAttribute(Qt::WA_UpdatesDisabled, true);
        viewport()->setAttribute(Qt::WA_UpdatesDisabled, true);
        f();
        viewport()->setAttribute(Qt::WA_UpdatesDisabled, port);
        setAttribute(Qt::WA_UpdatesDisabled, self);
    }

    bool canBlit() const { return model() && model()->rowCount() > 0 && viewport()->isVisible(); }

    // Qt moves the pixels of an opaque widget only. The viewport is not opaque (the
    // rounded frame shows in its corners, and below the last row), so for the move alone
    // it is taken as one: the pixels moved are the rows' own, and what is not a row is
    // painted again after.
    template <class F>
    void whileOpaque(F &&f)
    {
        QWidget *port = viewport();
        const bool opaque = port->testAttribute(Qt::WA_OpaquePaintEvent);
        port->setAttribute(Qt::WA_OpaquePaintEvent, true);
        f();
        port->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    }

    void blit(int dy)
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
    void afterBlit()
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
    void updateFrom(int row)
    {
        const QRect first = visualRect(model()->index(row, 0));
        const int top = first.isValid() ? std::max(0, first.top()) : 0;
        viewport()->update(QRect(0, top, viewport()->width(), std::max(0, viewport()->height() - top)));
    }

    int m_appendedFrom = -1;
    int m_newFrom = -1;
    std::vector<int> m_touched;
};

} // namespace

// The cart lines as the table shows them.
class LocalCustomSalesInvoiceCartBarcodeMode::CartModel : public QAbstractTableModel {
public:
    explicit CartModel(LocalCustomSalesInvoiceCartBarcodeMode *mode) : QAbstractTableModel(mode), m_mode(mode) {}

    // Tells the table what changed since it was last told: lines added or gone at the
    // end, and the lines whose cells now read otherwise. A change of columns starts over.
    void refresh(bool operations, CartTable *table)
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

    int rowCount(const QModelIndex &parent = {}) const override
    {
        if (parent.isValid() || !m_mode->cart())
            return 0;
        return m_mode->cart()->lineCount();
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : (m_operations ? 5 : 4);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char *keys[] = {"219", "59", "58", "189", "252"};
        return section >= 0 && section < 5 ? trKey(keys[section]) : QString();
    }

    QVariant data(const QModelIndex &index, int role) const override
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

private:
    // What a row shows, to tell which rows changed.
    struct Shown {
        QString name, quantity, price, total;
        bool selected = false;
        bool operator==(const Shown &) const = default;
    };
    Shown shownOf(int row) const
    {
        const CartItemsModel &line = m_mode->cart()->cartItems()[std::size_t(row)];
        return {line.items.itemsNameAr.value_or(QString()) + QChar(0x1F) + line.items.itemsNameEn.value_or(QString()),
                m_mode->quantityCell(row), money(line.price), money(line.total()), row == m_mode->selectedIndex()};
    }

    LocalCustomSalesInvoiceCartBarcodeMode *m_mode;
    bool m_operations = true;
    bool m_synced = false;
    std::vector<Shown> m_shown;
};

// Draws the accent bar on the leading edge of the selected row, the quantity chip and
// the two operation icons.
class LocalCustomSalesInvoiceCartBarcodeMode::RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(LocalCustomSalesInvoiceCartBarcodeMode *mode) : QStyledItemDelegate(mode), m_mode(mode) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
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

private:
    LocalCustomSalesInvoiceCartBarcodeMode *m_mode;
};

LocalCustomSalesInvoiceCartBarcodeMode::LocalCustomSalesInvoiceCartBarcodeMode(QWidget *parent) : QWidget(parent)
{
    m_cart = Registry::instance().putNew<LocalSalesCartController>();
    m_invoiceController = Registry::instance().find<LocalSalesInvoiceAddControllerImp>();
    m_myServices = MyServices::find();
    build();
    connect(m_cart, &Controller::updated, this, &LocalCustomSalesInvoiceCartBarcodeMode::redraw);
    // The scan field takes its own scans; elsewhere in the mode a code's first keys reach
    // the quantity before they are known to be a scanner's, and leave it again.
    m_scanner = new ScannerWedge(this, {.ownScanArea = [this]() -> QWidget * { return this; },
                                        .onScan = [this](const QString &code) { scan(code); },
                                        .takesOwnScans = [this](const QWidget *focus) { return focus == m_scanField; },
                                        .hears = [this](const QWidget *focus) {
                                            return focus && (focus == this || isAncestorOf(focus));
                                        },
                                        .burstStarts = [this] { m_quantityBeforeBurst = m_quantityBuffer; },
                                        .burstIsScan = [this] {
                                            if (m_quantityBuffer == m_quantityBeforeBurst)
                                                return;
                                            m_quantityBuffer = m_quantityBeforeBurst;
                                            redraw();
                                        }});
    redraw();
}

LocalCustomSalesInvoiceCartBarcodeMode::~LocalCustomSalesInvoiceCartBarcodeMode() = default;

bool LocalCustomSalesInvoiceCartBarcodeMode::isFixedPriceMode() const
{
    MyServices *services = m_myServices ? m_myServices : MyServices::find();
    return services && settings_options::isOn(services->store(), QStringLiteral("use_fixed_price"));
}

void LocalCustomSalesInvoiceCartBarcodeMode::build()
{
    setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);

    // Top bar: customer 3, scan 3, total 2, then the delete-all button.
    auto *bar = new QHBoxLayout;
    bar->setSpacing(10);
    const auto labelled = [this](const QString &label, QWidget *field) {
        auto *c = new QVBoxLayout;
        c->setSpacing(2);
        auto *l = new QLabel(label, this);
        l->setFont(kit_style::font(10, QFont::DemiBold));
        l->setStyleSheet(QStringLiteral("color: %1;").arg(css(kit_style::kCaption)));
        c->addWidget(l);
        c->addWidget(field);
        return c;
    };
    m_customer = new QLineEdit(this);
    m_customer->setReadOnly(true);
    m_customer->setAccessibleName(trKey("414"));
    m_customer->setPlaceholderText(trKey("414"));
    m_customer->setMinimumHeight(42);
    m_customer->setCursor(Qt::PointingHandCursor);
    m_customer->addAction(kit_icons::icon(QStringLiteral("person"), kit_style::kSlate), QLineEdit::LeadingPosition);
    m_customer->addAction(kit_icons::icon(QStringLiteral("arrow_drop_down"), kit_style::kSlate), QLineEdit::TrailingPosition);
    bind(m_customer, m_cart->customerNameController());
    bar->addLayout(labelled(trKey("414"), m_customer), 3);

    m_scanField = new QLineEdit(this);
    m_scanField->setPlaceholderText(trKey("247"));
    m_scanField->setAccessibleName(trKey("247"));
    m_scanField->setMinimumHeight(42);
    m_scanField->setFont(kit_style::font(13, QFont::DemiBold));
    m_scanField->addAction(kit_icons::icon(QStringLiteral("number"), kit_style::kAccentBlue), QLineEdit::LeadingPosition);
    connect(m_scanField, &QLineEdit::returnPressed, this, [this] { scan(m_scanField->text()); });
    bar->addLayout(labelled(trKey("247"), m_scanField), 3);

    auto *totalBox = tintedBox(kit_style::kGreen, this);
    auto *totalColumn = new QVBoxLayout(totalBox);
    totalColumn->setContentsMargins(12, 4, 12, 4);
    totalColumn->setSpacing(0);
    auto *totalTitle = new QLabel(trKey("189"), totalBox);
    totalTitle->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(kit_style::kGreen.darker(130))));
    m_total = new QLabel(totalBox);
    m_total->setFont(kit_style::font(17, QFont::Bold));
    m_total->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(kit_style::kGreen.darker(130))));
    totalColumn->addWidget(totalTitle);
    totalColumn->addWidget(m_total);
    bar->addWidget(totalBox, 2);

    m_deleteAll = new QPushButton(this);
    m_deleteAll->setToolTip(trKey("251"));
    m_deleteAll->setAccessibleName(trKey("251"));
    m_deleteAll->setFixedSize(48, 48);
    m_deleteAll->setCursor(Qt::PointingHandCursor);
    connect(m_deleteAll, &QPushButton::clicked, this, &LocalCustomSalesInvoiceCartBarcodeMode::deleteAll);
    bar->addWidget(m_deleteAll, 0, Qt::AlignBottom);
    column->addLayout(bar);

    // The cart table.
    m_body = new QStackedWidget(this);
    m_empty = new QWidget(m_body);
    auto *emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->addStretch(1);
    auto *emptyIcon = new QLabel(m_empty);
    emptyIcon->setPixmap(kit_icons::pixmap(QStringLiteral("bag"), 80, kit_style::kHintGrey));
    emptyIcon->setAlignment(Qt::AlignCenter);
    auto *emptyTitle = new QLabel(trKey("253"), m_empty);
    emptyTitle->setFont(kit_style::font(15, QFont::DemiBold));
    emptyTitle->setAlignment(Qt::AlignCenter);
    auto *emptyHint = new QLabel(trKey("254"), m_empty);
    emptyHint->setAlignment(Qt::AlignCenter);
    emptyHint->setStyleSheet(QStringLiteral("color: %1;").arg(css(kit_style::kGreyText)));
    emptyColumn->addWidget(emptyIcon);
    emptyColumn->addWidget(emptyTitle);
    emptyColumn->addWidget(emptyHint);
    emptyColumn->addStretch(1);

    m_rows = new QWidget(m_body);
    auto *rowsColumn = new QVBoxLayout(m_rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(4);
    m_hint = new QLabel(m_rows);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 6px; padding: 4px;")
                              .arg(css(kit_style::kSlate), css(kit_style::kPageBackground)));
    rowsColumn->addWidget(m_hint);
    m_table = new CartTable(m_rows);
    m_table->setAccessibleName(ui_texts::pick("أصناف السلة", "Cart lines"));
    m_model = new CartModel(this);
    m_table->setModel(m_model);
    m_table->setItemDelegate(new RowDelegate(this));
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::StrongFocus);
    m_table->setShowGrid(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(44);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setMinimumHeight(36);
    m_table->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; color: white; font-weight: bold; border: none; padding: 6px; }")
            .arg(css(kit_style::kAccentBlue)));
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setStyleSheet(QStringLiteral("QTableView { border: 1px solid %1; border-radius: 6px; }").arg(css(kit_style::kLine)));
    m_table->viewport()->installEventFilter(this);
    rowsColumn->addWidget(m_table, 1);
    m_body->addWidget(m_empty);
    m_body->addWidget(m_rows);
    column->addWidget(m_body, 1);

    // Every focusable part of the mode reports its keys here.
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(m_customer), static_cast<QWidget *>(m_scanField),
                       static_cast<QWidget *>(m_deleteAll), static_cast<QWidget *>(m_table)})
        w->installEventFilter(this);
}

QString LocalCustomSalesInvoiceCartBarcodeMode::quantityCell(int row) const
{
    if (!m_cart || row < 0 || row >= m_cart->lineCount())
        return {};
    if (row == m_selectedIndex && !m_quantityBuffer.isEmpty())
        return m_quantityBuffer;
    return QString::number(m_cart->cartItems()[std::size_t(row)].quantity);
}

bool LocalCustomSalesInvoiceCartBarcodeMode::showsEmptyState() const
{
    return m_body->currentWidget() == m_empty;
}

QStringList LocalCustomSalesInvoiceCartBarcodeMode::headerTexts() const
{
    QStringList out;
    for (int c = 0; c < m_model->columnCount(); ++c)
        out << m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

void LocalCustomSalesInvoiceCartBarcodeMode::clampSelection()
{
    const int n = m_cart ? m_cart->lineCount() : 0;
    if (m_selectedIndex >= n)
        m_selectedIndex = n - 1;
    if (m_selectedIndex < -1)
        m_selectedIndex = -1;
}

void LocalCustomSalesInvoiceCartBarcodeMode::redraw()
{
    if (!m_cart)
        return;
    clampSelection();
    const bool fixed = isFixedPriceMode();
    const bool hasLines = m_cart->lineCount() > 0;
    m_model->refresh(!fixed, static_cast<CartTable *>(m_table));
    m_total->setText(money(m_cart->totalAmount()));
    // Restyling is costly: only when the look changes.
    if (m_deleteAll->property("lines").isNull() || m_deleteAll->property("lines").toBool() != hasLines) {
        m_deleteAll->setProperty("lines", hasLines);
        m_deleteAll->setEnabled(hasLines);
        m_deleteAll->setIcon(kit_icons::icon(QStringLiteral("delete"), hasLines ? Qt::white : kit_style::kHintGrey, 22));
        m_deleteAll->setStyleSheet(QStringLiteral("QPushButton { background: %1; border-radius: 10px; }")
                                       .arg(css(hasLines ? kit_style::kRed : kit_style::kLightGrey)));
    }
    const QString hint = fixed ? builtInText("اكتب الكمية ثم اضغط Enter للتعديل | Delete للحذف | ↑↓ للتنقل", "Type the quantity and press Enter to change it | Delete to remove | ↑↓ to move") : trKey("255");
    if (m_hint->text() != hint)
        m_hint->setText(hint);
    QWidget *body = hasLines ? m_rows : m_empty;
    if (m_body->currentWidget() != body)
        m_body->setCurrentWidget(body);
    if (m_selectedIndex >= 0)
        m_table->scrollTo(m_model->index(m_selectedIndex, 0));
    layoutColumns();
    Q_EMIT stateChanged();
}

void LocalCustomSalesInvoiceCartBarcodeMode::layoutColumns()
{
    const int columns = m_model->columnCount();
    const int width = m_table->viewport()->width();
    static const int shares[] = {3, 2, 2, 2, 1};
    int total = 0;
    for (int c = 0; c < columns; ++c)
        total += shares[c];
    bool changed = false;
    for (int c = 0; c < columns; ++c) {
        const int share = width * shares[c] / total;
        if (m_table->columnWidth(c) == share)
            continue;
        m_table->setColumnWidth(c, share);
        changed = true;
    }
    // The table repaints resized columns a moment later; the rows must not show the old
    // widths meanwhile (the scroll bar coming in narrows them as a scan lands).
    if (changed)
        m_table->viewport()->update();
}

void LocalCustomSalesInvoiceCartBarcodeMode::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutColumns();
}

void LocalCustomSalesInvoiceCartBarcodeMode::select(int index)
{
    m_selectedIndex = index;
    redraw();
}

void LocalCustomSalesInvoiceCartBarcodeMode::selectLastLine()
{
    focusTable();
    m_selectedIndex = m_cart ? m_cart->lineCount() - 1 : -1;
    redraw();
}

void LocalCustomSalesInvoiceCartBarcodeMode::focusScanField()
{
    m_scanField->setFocus(Qt::OtherFocusReason);
}

void LocalCustomSalesInvoiceCartBarcodeMode::focusTable()
{
    m_table->setFocus(Qt::OtherFocusReason);
}

void LocalCustomSalesInvoiceCartBarcodeMode::tapRow(int row)
{
    focusTable();
    m_quantityBuffer.clear();
    select(row);
}

void LocalCustomSalesInvoiceCartBarcodeMode::deleteAll()
{
    if (!m_cart || m_cart->lineCount() == 0)
        return;
    m_cart->removeAllLines();
    CustomDefaultDialogs::success(trKey("127"), trKey("250"));
    m_selectedIndex = -1;
    m_quantityBuffer.clear();
    redraw();
}

void LocalCustomSalesInvoiceCartBarcodeMode::openCustomerPicker()
{
    if (m_cart)
        LocalCustomSalesCustomerDialog::open(m_cart, this);
}

// ---------------------------------------------------------------------------------------
// The scan

void LocalCustomSalesInvoiceCartBarcodeMode::scan(const QString &text)
{
    const QString code = text.trimmed();
    if (code.isEmpty() || !m_cart)
        return;
    if (!m_invoiceController)
        m_invoiceController = Registry::instance().find<LocalSalesInvoiceAddControllerImp>();
    if (m_invoiceController && m_invoiceController->readingCatalogue()) {
        // The screen opened a moment ago and its catalogue is still being read: the code
        // is looked up as soon as it is in, not reported unknown.
        m_scanField->clear();
        auto waiting = std::make_shared<QMetaObject::Connection>();
        *waiting = connect(m_invoiceController, &Controller::updated, this, [this, code, waiting] {
            if (m_invoiceController && m_invoiceController->readingCatalogue())
                return;
            disconnect(*waiting);
            scan(code);
        });
        return;
    }
    const ItemsModel *found = m_invoiceController ? m_invoiceController->itemByBarcode(code) : nullptr;
    if (!found) {
        CustomDefaultDialogs::warning(trKey("123"), trKey("249"));
        return;
    }
    try {
        if (!isFixedPriceMode()) {
            m_invoiceController->showAddToCartDialog(this, *found);
            m_scanField->clear();
            if (m_cart && m_cart->lineCount() > 0)
                selectLastLine();
            return;
        }

        ItemsModel item = *found;
        const QString name = translateDatabase(item.itemsNameAr.value_or(QString()), item.itemsNameEn.value_or(QString()));
        console::line(QStringLiteral("🔍 ") + name + QStringLiteral(" - ") + QString::number(item.units.size()));
        if (item.units.empty() && !m_invoiceController->catalogueIsLocal()) {
            // The server's item record carries its units; without them there is no price.
            CustomDefaultDialogs::warning(trKey("123"), builtInText("الصنف لا يحتوي على وحدات", "The item has no units"));
            m_scanField->clear();
            return;
        }
        if (item.units.empty()) {
            // The item list carries no units: take the item's rows of "items_units".
            console::line(QStringLiteral("📦 items_units: ") + item.itemsId);
            try {
                item.units = unitsOf(item.itemsId);
            } catch (const std::exception &e) {
                console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
                CustomDefaultDialogs::error(trKey("105"), builtInText("خطأ في تحميل بيانات الصنف", "The item's data could not be loaded"));
                m_scanField->clear();
                return;
            }
            if (item.units.empty()) {
                console::line(QStringLiteral("⚠️ 0"));
                CustomDefaultDialogs::warning(trKey("123"), builtInText("الصنف لا يحتوي على وحدات في قاعدة البيانات", "The item has no units in the database"));
                m_scanField->clear();
                return;
            }
        }
        const ItemUnit *unit = &item.units.front();
        for (const ItemUnit &u : item.units) {
            console::line(u.unitNameAr + QStringLiteral(": ") + u.unitPrice);
            if (sale_numbers::decimalOrZero(u.unitPrice) > 0) {
                unit = &u;
                break;
            }
        }
        const double price = sale_numbers::decimalOrZero(unit->unitPrice);
        console::line(QStringLiteral("💰 ") + sale_numbers::shortestText(price));
        if (!(price > 0)) {
            CustomDefaultDialogs::warning(trKey("123"), builtInText("سعر الصنف غير صحيح أو يساوي صفر", "The item's price is wrong or zero"));
            m_scanField->clear();
            return;
        }
        m_cart->addToCart(item, 1, translateDatabase(unit->unitNameAr, unit->unitNameEn), price);
        m_scanField->clear();
        selectLastLine();
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        CustomDefaultDialogs::warning(trKey("123"), trKey("249"));
    }
}

std::vector<ItemUnit> LocalCustomSalesInvoiceCartBarcodeMode::unitsOf(const QString &itemId)
{
    const auto it = m_unitsByItem.constFind(itemId);
    if (it != m_unitsByItem.constEnd())
        return *it;
    std::vector<ItemUnit> units;
    for (const SqlRow &row : SqliteService::db().query("SELECT * FROM items_units WHERE items_id = ? ORDER BY id", {itemId}))
        units.push_back(ItemUnit::fromJson(row));
    if (!units.empty())
        m_unitsByItem.insert(itemId, units);
    return units;
}

void LocalCustomSalesInvoiceCartBarcodeMode::preloadUnits()
{
    // The units table has no index by item, so reading one item's units reads the whole
    // table: read it once, off the interface thread, each time the mode is shown (prices
    // may have changed on another screen meanwhile). Until it is in, and for an item
    // added since, a scan reads the item's own rows.
    m_unitsByItem.clear();
    if (!isFixedPriceMode())
        return;
    if (auto *picker = Registry::instance().find<LocalSalesInvoiceAddControllerImp>(); picker && !picker->catalogueIsLocal())
        return;
    auto *watcher = new QFutureWatcher<QHash<QString, std::vector<ItemUnit>>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        for (auto it = watcher->result().constBegin(); it != watcher->result().constEnd(); ++it)
            if (!m_unitsByItem.contains(it.key()))
                m_unitsByItem.insert(it.key(), it.value());
        watcher->deleteLater();
    });
    watcher->setFuture(SqliteService::run([] {
        QHash<QString, std::vector<ItemUnit>> all;
        try {
            for (const SqlRow &row : SqliteService::db().query("SELECT * FROM items_units ORDER BY id"))
                all[sqlvalue::text(row["items_id"])].push_back(ItemUnit::fromJson(row));
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        }
        return all;
    }));
}

void LocalCustomSalesInvoiceCartBarcodeMode::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_scanner->setActive(false);
}

void LocalCustomSalesInvoiceCartBarcodeMode::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    m_scanner->setActive(true);
    preloadUnits();
    // Ready for the scanner as it opens, unless something else on the screen has the keys.
    QPointer<LocalCustomSalesInvoiceCartBarcodeMode> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible() && !QApplication::focusWidget())
            self->focusScanField();
    });
}

// ---------------------------------------------------------------------------------------
// Keys

bool LocalCustomSalesInvoiceCartBarcodeMode::_handleKeyPress(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_cart || m_cart->lineCount() == 0)
        return false;
    if (isFixedPriceMode() && m_selectedIndex >= 0)
        return _handleFixedPriceModeKeys(event);
    return _handleNormalModeKeys(event);
}

bool LocalCustomSalesInvoiceCartBarcodeMode::_handleNormalModeKeys(QKeyEvent *event)
{
    const int n = m_cart->lineCount();
    const bool valid = m_selectedIndex >= 0 && m_selectedIndex < n;
    switch (event->key()) {
    case Qt::Key_Up:
        focusTable();
        select(m_selectedIndex < 1 ? n - 1 : m_selectedIndex - 1);
        return true;
    case Qt::Key_Down:
        focusTable();
        select(m_selectedIndex < n - 1 ? m_selectedIndex + 1 : 0);
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: {
        if (!valid)
            return false;
        removeSelectedLine();
        return true;
    }
    case Qt::Key_Return:
        // The keypad's Enter is left alone here.
        if (!valid || (event->modifiers() & Qt::KeypadModifier))
            return false;
        if (m_invoiceController)
            m_invoiceController->showEditCartItemDialog(this, m_selectedIndex);
        return true;
    case Qt::Key_Escape:
        m_selectedIndex = -1;
        focusScanField();
        redraw();
        return true;
    default:
        return false;
    }
}

void LocalCustomSalesInvoiceCartBarcodeMode::enterQuantity()
{
    if (m_quantityBuffer.isEmpty() || !m_cart)
        return;
    bool ok = false;
    const qint64 quantity = m_quantityBuffer.toLongLong(&ok);
    if (!ok || quantity < 1 || m_selectedIndex < 0 || m_selectedIndex >= m_cart->lineCount())
        return;
    m_quantityBuffer.clear();
    m_cart->setLineQuantity(m_selectedIndex, quantity);
    redraw();
}

void LocalCustomSalesInvoiceCartBarcodeMode::removeSelectedLine()
{
    m_cart->removeFromCart(m_selectedIndex);
    clampSelection();
    redraw();
}

bool LocalCustomSalesInvoiceCartBarcodeMode::_handleFixedPriceModeKeys(QKeyEvent *event)
{
    const int key = event->key();
    const int n = m_cart->lineCount();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        if (keypad)
            m_quantityBuffer += QChar(u'0' + (key - Qt::Key_0));
        else if (!event->text().isEmpty())
            m_quantityBuffer += event->text();
        else
            return false;
        redraw();
        return true;
    }
    if (isEnter(key)) {
        enterQuantity();
        return true;
    }
    switch (key) {
    case Qt::Key_Backspace:
        if (!m_quantityBuffer.isEmpty()) {
            m_quantityBuffer.chop(1);
            redraw();
        }
        return true;
    case Qt::Key_Delete: {
        if (m_selectedIndex < 0 || m_selectedIndex >= n)
            return false;
        m_quantityBuffer.clear();
        removeSelectedLine();
        return true;
    }
    case Qt::Key_Up:
        m_quantityBuffer.clear();
        select(m_selectedIndex <= 0 ? n - 1 : m_selectedIndex - 1);
        return true;
    case Qt::Key_Down:
        m_quantityBuffer.clear();
        select(m_selectedIndex >= n - 1 ? 0 : m_selectedIndex + 1);
        return true;
    case Qt::Key_Escape:
        m_quantityBuffer.clear();
        m_selectedIndex = -1;
        m_scanField->clear();
        focusScanField();
        redraw();
        return true;
    default:
        return false;
    }
}

void LocalCustomSalesInvoiceCartBarcodeMode::pressTable(const QPoint &position)
{
    const QModelIndex index = m_table->indexAt(position);
    if (!index.isValid() || !m_cart || index.row() >= m_cart->lineCount())
        return;
    if (index.column() == kOperationsColumn && !isFixedPriceMode()) {
        // The pencil is drawn first (left), the bin second, whatever the direction.
        if (position.x() < m_table->visualRect(index).center().x()) {
            if (m_invoiceController)
                m_invoiceController->showEditCartItemDialog(this, index.row());
        } else {
            m_cart->removeFromCart(index.row());
        }
        return;
    }
    tapRow(index.row());
}

bool LocalCustomSalesInvoiceCartBarcodeMode::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        // The scroll bar coming in or going narrows or widens the rows: the columns follow
        // at once, not at the next change of the cart.
        if (watched == m_table->viewport())
            layoutColumns();
        break;
    case QEvent::MouseButtonPress:
        if (watched == m_table->viewport()) {
            pressTable(static_cast<QMouseEvent *>(event)->position().toPoint());
            return true;
        }
        if (watched == m_scanField) {
            m_selectedIndex = -1;
            m_quantityBuffer.clear();
            redraw();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == m_customer) {
            openCustomerPicker();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_scanField) {
            // Typing, Backspace and Enter belong to the field; the arrows never move its
            // caret but select lines, and Escape leaves the selection.
            const int k = key->key();
            if (k == Qt::Key_Up || k == Qt::Key_Down) {
                _handleKeyPress(key);
                return true;
            }
            if (k == Qt::Key_Escape)
                return _handleKeyPress(key);
            return false;
        }
        if (watched == m_customer && isEnter(key->key()) && m_selectedIndex < 0) {
            openCustomerPicker();
            return true;
        }
        if (watched == m_customer || watched == m_deleteAll || watched == m_table || watched == this)
            return _handleKeyPress(key);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
