#include "widget/local_purchases_cart/local_custom_purchases_invoice_cart_barcode_mode.h"

#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_add_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/translate_database.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_cart.h"
#include "widget/local_purchases_cart/purchase_dialogs.h"
#include "widget/local_sales_cart/sales_cart_parts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

using sales_cart_parts::money;

namespace {
constexpr int kRestoreMs = 10000;

// The cart's table. Rows added at the end repaint from the first new row down, not the
// whole table: each scan adds a line, and the full repaint was much of its time on screen.
// A column that grows to fit the new line repaints itself through the header, as before.
class CartTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

    void setRowCountQuietly(int rows)
    {
        const int before = rowCount();
        if (rows > before && before > 0)
            m_appendedFrom = before;
        setRowCount(rows);
        // Laid out now, not at the next turn of the event loop: the new line is then
        // painted with the rest of what the scan changed.
        executeDelayedItemsLayout();
    }

    void doItemsLayout() override
    {
        const int from = std::exchange(m_appendedFrom, -1);
        if (from < 0 || from >= rowCount() || !viewport()->isVisible()) {
            QTableWidget::doItemsLayout();
            return;
        }
        // The rows above the new ones keep their pixels; a cell that changed text repaints
        // its own rectangle.
        viewport()->setAttribute(Qt::WA_UpdatesDisabled, true);
        QTableWidget::doItemsLayout();
        viewport()->setAttribute(Qt::WA_UpdatesDisabled, false);
        const QRect first = visualRect(model()->index(from, 0));
        const int top = first.isValid() ? std::max(0, first.top()) : 0;
        viewport()->update(QRect(0, top, viewport()->width(), std::max(0, viewport()->height() - top)));
    }

private:
    int m_appendedFrom = -1;
};

constexpr int kOperationsColumn = 4;
constexpr int kOperationIcon = 18;

// The cells of a line. Its edit and delete buttons are drawn in its operations cell
// rather than held as widgets: widgets in the cells were moved and repainted, every one
// of them, each time a line was added. Edit comes first in the reading direction.
class OperationsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Which half of the cell a point is in: true for edit.
    static bool isEdit(const QRect &cell, const QPoint &at, Qt::LayoutDirection direction)
    {
        const bool left = at.x() < cell.center().x();
        return direction == Qt::RightToLeft ? !left : left;
    }

    // A text cell as the style draws it (highlight, colours, margins, the name cut with
    // "…"), without the style's general text layout: the cells under the scan's dialog
    // are repainted each time it opens and closes.
    void paintText(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QWidget *view = opt.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        if (opt.state & QStyle::State_HasFocus) {   // the focus frame: the style's own way
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);
            return;
        }
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, view);
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                                 : QPalette::Inactive;
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
        const QFontMetrics metrics(opt.font);
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(textRect, int(QStyle::visualAlignment(opt.direction, opt.displayAlignment)) | Qt::TextSingleLine,
                          metrics.elidedText(opt.text, opt.textElideMode, textRect.width()));
        painter->restore();
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() != kOperationsColumn) {
            paintText(painter, option, index);
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
        const QRect r = option.rect;
        const int y = r.center().y() - kOperationIcon / 2;
        const QRect first(r.center().x() - kOperationIcon - 8, y, kOperationIcon, kOperationIcon);
        const QRect second(r.center().x() + 8, y, kOperationIcon, kOperationIcon);
        const bool rtl = option.direction == Qt::RightToLeft;
        // White on the selected line's highlight, where the blue pencil would not show.
        const bool selected = option.state & QStyle::State_Selected;
        painter->drawPixmap(rtl ? second : first, kit_icons::pixmap(QStringLiteral("edit"), kOperationIcon,
                                                                    selected ? QColor(Qt::white) : kit_style::kAccentBlue));
        painter->drawPixmap(rtl ? first : second, kit_icons::pixmap(QStringLiteral("delete"), kOperationIcon,
                                                                    selected ? QColor(Qt::white) : kit_style::kRed));
    }
};
}

LocalCustomPurchasesInvoiceCartBarcodeMode::LocalCustomPurchasesInvoiceCartBarcodeMode(QWidget *parent,
                                                                                       ScanFieldArrows arrows)
    : QWidget(parent),
      m_cart(Registry::instance().put(std::make_unique<LocalPurchasesCartController>())),
      m_picker(Registry::instance().put(std::make_unique<LocalPurchasesInvoiceAddControllerImp>())),
      m_arrows(arrows)
{
    setObjectName(QStringLiteral("purchaseBarcodeCart"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    m_supplier = new QLineEdit(this);
    m_supplier->setObjectName(QStringLiteral("supplierField"));
    m_supplier->setReadOnly(true);
    m_supplier->setPlaceholderText(trKey("115"));
    m_supplier->setAccessibleName(trKey("115"));
    m_supplier->setMinimumHeight(40);
    m_supplier->setCursor(Qt::PointingHandCursor);
    m_supplier->addAction(kit_icons::icon(QStringLiteral("person"), kit_style::kAccentBlue), QLineEdit::LeadingPosition);
    m_supplier->addAction(kit_icons::icon(QStringLiteral("arrow_drop_down"), kit_style::kGreyText), QLineEdit::TrailingPosition);
    m_supplier->installEventFilter(this);
    m_barcode = new QLineEdit(this);
    m_barcode->setObjectName(QStringLiteral("barcodeField"));
    m_barcode->setPlaceholderText(trKey("247"));
    m_barcode->setAccessibleName(trKey("247"));
    m_barcode->setMinimumHeight(40);
    m_barcode->setLayoutDirection(Qt::LeftToRight);
    m_barcode->addAction(kit_icons::icon(QStringLiteral("search"), kit_style::kGreyText), QLineEdit::LeadingPosition);
    m_barcode->installEventFilter(this);
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("cartTotal"));
    m_total->setAlignment(Qt::AlignCenter);
    m_total->setMinimumHeight(40);
    m_total->setStyleSheet(kit_style::purchaseTotalSheet());
    m_deleteAll = new QPushButton(this);
    m_deleteAll->setObjectName(QStringLiteral("deleteAll"));
    m_deleteAll->setFixedSize(40, 40);
    m_deleteAll->setIcon(kit_icons::icon(QStringLiteral("delete"), Qt::white, 20));
    m_deleteAll->setToolTip(trKey("251"));
    m_deleteAll->setAccessibleName(trKey("251"));
    m_deleteAll->setStyleSheet(kit_style::fillButtonSheet(kit_style::kRed, 8) + kit_style::disabledFillSheet(QStringLiteral("#E0E0E0")));
    top->addWidget(m_supplier, 3);
    top->addWidget(m_barcode, 3);
    top->addWidget(m_total, 2);
    top->addWidget(m_deleteAll);
    column->addLayout(top);

    m_hint = new QLabel(trKey("255"), this);
    m_hint->setStyleSheet(kit_style::sizedTextSheet(kit_style::kGreyText.name(), 11));
    column->addWidget(m_hint);
    m_table = new CartTable(0, 5, this);
    m_table->setObjectName(QStringLiteral("purchaseLines"));
    m_table->setAccessibleName(trKey("121"));
    m_table->setHorizontalHeaderLabels({trKey("219"), trKey("59"), trKey("58"), trKey("189"), trKey("252")});
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    QHeaderView *header = m_table->horizontalHeader();
    // The item name takes what the figures leave; names are the long part of a line.
    // The figures are as wide as their widest cell (fitFigureColumns), like columns fitted
    // to their contents, but measured only where a cell changed.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setMinimumSectionSize(70);
    header->setSectionResizeMode(4, QHeaderView::Fixed);
    header->resizeSection(4, 96);
    m_table->verticalHeader()->setDefaultSectionSize(40);
    m_table->setItemDelegate(new OperationsDelegate(m_table));
    m_table->verticalScrollBar()->setStyleSheet(kit_style::cartScrollBarSheet());
    m_table->installEventFilter(this);
    m_table->viewport()->installEventFilter(this);
    column->addWidget(m_table, 1);
    m_empty = new QLabel(this);
    m_empty->setObjectName(QStringLiteral("emptyCart"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setTextFormat(Qt::RichText);
    m_empty->setText(QStringLiteral("<div style='font-size:16px;color:#757575'>🛒<br>%1</div><div style='font-size:12px;color:#9CA3AF'>%2</div>")
                         .arg(trKey("253").toHtmlEscaped(), trKey("254").toHtmlEscaped()));
    column->addWidget(m_empty, 1);

    m_restore.setSingleShot(true);
    m_restore.setInterval(kRestoreMs);
    connect(&m_restore, &QTimer::timeout, this, [this] {
        if (m_picker)
            m_picker->setBarcodeListenerActive(true);
    });
    connect(m_barcode, &QLineEdit::returnPressed, this, [this] { scan(m_barcode->text()); });
    connect(m_deleteAll, &QPushButton::clicked, this, [this] {
        if (!m_cart)
            return;
        m_cart->clearCart();
        CustomDefaultDialogs::success(trKey("127"), trKey("250"));
    });
    connect(m_table, &QTableWidget::cellClicked, this, [this](int row, int) {
        m_table->setFocus();
        select(row);
    });
    if (m_cart)
        connect(m_cart, &Controller::updated, this, &LocalCustomPurchasesInvoiceCartBarcodeMode::refresh);
    refresh();
}

void LocalCustomPurchasesInvoiceCartBarcodeMode::refresh()
{
    if (!m_cart)
        return;
    m_supplier->setText(m_cart->supplierNameController()->text());
    m_total->setText(trKey("189") + QStringLiteral(": ") + money(m_cart->totalAmount()));
    const int n = m_cart->lineCount();
    m_deleteAll->setEnabled(n > 0);
    m_table->setVisible(n > 0);
    m_hint->setVisible(n > 0);
    m_empty->setVisible(n == 0);
    static_cast<CartTable *>(m_table)->setRowCountQuietly(n);
    m_figureWidths.resize(std::size_t(n), {0, 0, 0});
    for (int i = 0; i < n; ++i) {
        const CartItemsModel &line = m_cart->cartItems()[std::size_t(i)];
        QString name = translateDatabase(line.items.itemsNameAr.value_or(QString()), line.items.itemsNameEn.value_or(QString()));
        if (line.unit && !line.unit->isEmpty())
            name += QStringLiteral(" | ") + *line.unit;
        const QStringList cells{name, QString::number(line.quantity), money(line.price), money(line.total())};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = m_table->item(i, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(c == 0 ? int(Qt::AlignVCenter | Qt::AlignLeading) : int(Qt::AlignCenter));
                m_table->setItem(i, c, item);
            }
            // Only what changed: an unchanged cell is not repainted.
            if (item->text() != cells[c]) {
                item->setText(cells[c]);
                item->setToolTip(c == 0 ? name : QString());
                if (c > 0)
                    m_figureWidths[std::size_t(i)][std::size_t(c - 1)] = m_table->sizeHintForIndex(m_table->model()->index(i, c)).width();
            }
        }
        if (!m_table->item(i, kOperationsColumn)) {
            auto *ops = new QTableWidgetItem;
            ops->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            ops->setData(Qt::AccessibleTextRole, trKey("112") + QStringLiteral(" / ") + trKey("251"));
            m_table->setItem(i, kOperationsColumn, ops);
        }
    }
    fitFigureColumns();
    select(m_selected < n ? m_selected : -1);
}

void LocalCustomPurchasesInvoiceCartBarcodeMode::fitFigureColumns()
{
    // What a column fitted to its contents would take: the widest cell (and the grid
    // line), at least the header's own text, within the header's bounds.
    QHeaderView *header = m_table->horizontalHeader();
    for (int c = 1; c <= 3; ++c) {
        int widest = 0;
        for (const auto &widths : m_figureWidths)
            widest = std::max(widest, widths[std::size_t(c - 1)]);
        if (m_table->showGrid() && !m_figureWidths.empty())
            widest += 1;
        const int width = std::clamp(std::max(widest, header->sectionSizeHint(c)), header->minimumSectionSize(),
                                     header->maximumSectionSize());
        if (header->sectionSize(c) != width)
            header->resizeSection(c, width);
    }
}

void LocalCustomPurchasesInvoiceCartBarcodeMode::select(int index)
{
    m_selected = index;
    if (index >= 0 && index < m_table->rowCount()) {
        // As selectRow does left to right; right to left it finds no cell to start from,
        // and the line was neither highlighted nor brought into view.
        m_table->selectionModel()->setCurrentIndex(m_table->model()->index(index, 0),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        m_table->clearSelection();
    }
}

void LocalCustomPurchasesInvoiceCartBarcodeMode::scan(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty() || !m_picker)
        return;
    if (m_picker->readingCatalogue()) {
        // The screen opened a moment ago and its catalogue is still being read: the code
        // is looked up as soon as it is in, not reported unknown.
        m_barcode->clear();
        auto waiting = std::make_shared<QMetaObject::Connection>();
        *waiting = connect(m_picker, &Controller::updated, this, [this, trimmed, waiting] {
            if (m_picker && m_picker->readingCatalogue())
                return;
            disconnect(*waiting);
            scan(trimmed);
        });
        return;
    }
    const ItemsModel *item = m_picker->itemByBarcode(trimmed);
    if (!item && m_picker->catalogueUnread()) {
        // Not an unknown code: the items could not be read. They are read again for the next scan.
        m_barcode->clear();
        CustomDefaultDialogs::error(trKey("105"), trKey("read_failed"));
        m_picker->showAllItems();
        return;
    }
    if (!item) {
        m_barcode->setText(trimmed);
        CustomDefaultDialogs::warning(trKey("123"), trKey("249"));
        return;
    }
    const int lines = m_cart ? m_cart->lineCount() : 0;
    m_barcode->clear();
    if (lines > 0)
        select(lines - 1);
    m_picker->showAddToCartDialog(this, *item);
}

bool LocalCustomPurchasesInvoiceCartBarcodeMode::handleKey(int key)
{
    const int n = m_cart ? m_cart->lineCount() : 0;
    if (n == 0)
        return false;
    switch (key) {
    case Qt::Key_Up:
        m_table->setFocus();
        select(m_selected < 1 ? n - 1 : m_selected - 1);
        return true;
    case Qt::Key_Down:
        m_table->setFocus();
        select(m_selected < n - 1 ? m_selected + 1 : 0);
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (m_selected >= 0 && m_selected < n) {
            const int keep = m_selected;
            m_cart->removeLine(keep);
            const int left = m_cart->lineCount();
            select(keep >= left ? left - 1 : keep);
        }
        return true;
    case Qt::Key_Return:
        if (m_selected >= 0 && m_selected < n && m_picker)
            m_picker->showEditCartItemDialog(this, m_selected);
        return true;
    case Qt::Key_Escape:
        m_barcode->setFocus();
        select(-1);
        return true;
    default:
        return false;
    }
}

void LocalCustomPurchasesInvoiceCartBarcodeMode::openSupplierPicker()
{
    if (m_cart)
        LocalCustomPurchasesSupplierDialog::openFor(this, m_cart);
}

bool LocalCustomPurchasesInvoiceCartBarcodeMode::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_supplier && event->type() == QEvent::MouseButtonRelease) {
        openSupplierPicker();
        return true;
    }
    if ((watched == m_barcode || watched == m_table) && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // Listening rule of the area: the scan field or the table holds the keyboard, or
        // the scanner stops as both let it go and listens again 10 seconds later.
        QTimer::singleShot(0, this, [this] {
            QWidget *focus = QApplication::focusWidget();
            if (focus == m_barcode || focus == m_table) {
                m_restore.stop();
            } else if (m_picker) {
                m_picker->setBarcodeListenerActive(false);
                m_restore.start();
            }
        });
    }
    if (event->type() == QEvent::KeyPress && (watched == m_table || watched == m_barcode)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == m_barcode) {
            // The scan field keeps its editing keys; Up and Down never move its caret.
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                if (m_arrows == ScanFieldArrows::selectLine)
                    handleKey(key);
                return true;
            }
            if (key != Qt::Key_Escape)
                return false;
        }
        return handleKey(key);
    }
    if (watched == m_table->viewport() && event->type() == QEvent::MouseButtonPress) {
        // The edit and delete buttons of a line's operations cell.
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        const QModelIndex index = m_table->indexAt(at);
        if (index.isValid() && index.column() == kOperationsColumn) {
            const int row = index.row();
            if (OperationsDelegate::isEdit(m_table->visualRect(index), at, m_table->layoutDirection())) {
                if (m_picker)
                    m_picker->showEditCartItemDialog(this, row);
            } else if (m_cart) {
                m_cart->removeLine(row);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
