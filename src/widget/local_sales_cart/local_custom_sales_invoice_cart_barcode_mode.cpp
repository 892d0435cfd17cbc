/*
 * Lays out and refreshes a barcode sales cart: customer field, scan field, total, and a table of
 * the cart's lines that gives way to an empty page when there are none. The cart controller holds
 * the lines, while the widget keeps the selected index and the quantity being typed. Cart updates,
 * selection moves and language switches end in redraw(), which clamps the selection, lets the
 * model find the rows that differ, then fits the columns. The constructor's order matters: build()
 * needs the cart, and redraw() needs the widgets build() makes.
 */
#include "widget/local_sales_cart/local_custom_sales_invoice_cart_barcode_table.h"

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
#include "platform/ui/follow_language.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_cart.h"
#include "widget/local_sales_cart/local_custom_sales_customer_dialog.h"
#include "widget/local_sales_cart/sales_cart_parts.h"
#include "widget/sales_invoice/local/scanner_wedge.h"
#include "core/functions/settings_options.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

using namespace sales_cart_parts;
using namespace barcode_cart;

LocalCustomSalesInvoiceCartBarcodeMode::LocalCustomSalesInvoiceCartBarcodeMode(QWidget *parent) : QWidget(parent)
{
    // Must come before build(), which binds the customer field to this cart. The member is a
    // QPointer, so it turns null if the controller is deleted first; that is why the methods below
    // test it.
    m_cart = Registry::instance().putNew<LocalSalesCartController>();
    m_invoiceController = Registry::instance().find<LocalSalesInvoiceAddControllerImp>();
    build();
    // Connected only after build(), because redraw() uses the model, the table and the labels
    // without checking them.
    connect(m_cart, &Controller::updated, this, &LocalCustomSalesInvoiceCartBarcodeMode::redraw);
    // The scan field takes its own scans; elsewhere in the mode a code's first keys reach
    // the quantity before they are known to be a scanner's, and leave it again.
    m_scanner = new ScannerWedge(this, {.ownScanArea = [this]() -> QWidget * { return this; },
                                        .onScan = [this](const QString &code) { scan(code); },
                                        .takesOwnScans = [this](const QWidget *focus) { return focus == m_scanField; },
                                        .hears = [this](const QWidget *focus) {
                                            // Focus may be null when no widget has it, and then
                                            // the keys are not for this mode.
                                            return focus && (focus == this || isAncestorOf(focus));
                                        },
                                        .burstStarts = [this] { m_quantityBeforeBurst = m_quantityBuffer; },
                                        .burstIsScan = [this] {
                                            // None of the burst's keys reached the quantity, so
                                            // there is nothing to take back and no redraw to pay
                                            // for. Otherwise, with "2" typed and a code starting
                                            // with 6, the buffer may read "26" and goes back to
                                            // "2".
                                            if (m_quantityBuffer == m_quantityBeforeBurst)
                                                return;
                                            m_quantityBuffer = m_quantityBeforeBurst;
                                            redraw();
                                        }});
    redraw();
}

LocalCustomSalesInvoiceCartBarcodeMode::~LocalCustomSalesInvoiceCartBarcodeMode() = default;

// Without services the answer is false, so the table then keeps its operations column and the hint
// is the ordinary one.
bool LocalCustomSalesInvoiceCartBarcodeMode::isFixedPriceMode() const
{
    // Found each time: a redraw may come (a switch of language) as the services go.
    const MyServices *services = MyServices::find();
    return services && settings_options::isOn(services->store(), QStringLiteral("use_fixed_price"));
}

void LocalCustomSalesInvoiceCartBarcodeMode::build()
{
    // The mode itself can hold the focus, for example after a click on its bare background, and
    // its keys are then heard through the filter installed on it below.
    setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);

    // Top bar: customer 3, scan 3, total 2, then the delete-all button.
    auto *bar = new QHBoxLayout;
    bar->setSpacing(10);
    // Puts a caption above a field. The caption's callback keeps the key pointer and not a copy of
    // the text, so pass a string literal or something else that outlives the label.
    const auto labelled = [this](const char *key, QWidget *field) {
        auto *c = new QVBoxLayout;
        c->setSpacing(2);
        auto *l = new QLabel(this);
        follow_language::texts(l, [l, key] { l->setText(trKey(key)); });
        l->setFont(kit_style::font(10, QFont::DemiBold));
        l->setStyleSheet(kit_style::textColorSheet(kit_style::kCaption));
        c->addWidget(l);
        c->addWidget(field);
        return c;
    };
    m_customer = new QLineEdit(this);
    m_customer->setReadOnly(true);
    m_customer->setMinimumHeight(42);
    m_customer->setCursor(Qt::PointingHandCursor);
    m_customer->addAction(kit_icons::icon(QStringLiteral("person"), kit_style::kSlate), QLineEdit::LeadingPosition);
    m_customer->addAction(kit_icons::icon(QStringLiteral("arrow_drop_down"), kit_style::kSlate), QLineEdit::TrailingPosition);
    bind(m_customer, m_cart->customerNameController());
    bar->addLayout(labelled("414", m_customer), 3);

    m_scanField = new QLineEdit(this);
    m_scanField->setMinimumHeight(42);
    m_scanField->setFont(kit_style::font(13, QFont::DemiBold));
    m_scanField->addAction(kit_icons::icon(QStringLiteral("number"), kit_style::kAccentBlue), QLineEdit::LeadingPosition);
    bar->addLayout(labelled("247", m_scanField), 3);

    auto *totalBox = tintedBox(kit_style::kGreen, this);
    auto *totalColumn = new QVBoxLayout(totalBox);
    totalColumn->setContentsMargins(12, 4, 12, 4);
    totalColumn->setSpacing(0);
    auto *totalTitle = new QLabel(totalBox);
    totalTitle->setStyleSheet(kit_style::clearTextSheet(kit_style::kGreen.darker(130)));
    m_total = new QLabel(totalBox);
    m_total->setFont(kit_style::font(17, QFont::Bold));
    m_total->setStyleSheet(kit_style::clearTextSheet(kit_style::kGreen.darker(130)));
    totalColumn->addWidget(totalTitle);
    totalColumn->addWidget(m_total);
    bar->addWidget(totalBox, 2);

    m_deleteAll = new QPushButton(this);
    m_deleteAll->setFixedSize(48, 48);
    m_deleteAll->setCursor(Qt::PointingHandCursor);
    connect(m_deleteAll, &QPushButton::clicked, this, &LocalCustomSalesInvoiceCartBarcodeMode::deleteAll);
    // The fields beside it carry captions on top; bottom alignment puts the button level with the
    // fields and not with the captions.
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
    auto *emptyTitle = new QLabel(m_empty);
    emptyTitle->setFont(kit_style::font(15, QFont::DemiBold));
    emptyTitle->setAlignment(Qt::AlignCenter);
    auto *emptyHint = new QLabel(m_empty);
    emptyHint->setAlignment(Qt::AlignCenter);
    emptyHint->setStyleSheet(kit_style::greyTextSheet());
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
    m_hint->setStyleSheet(kit_style::barcodeHintSheet());
    rowsColumn->addWidget(m_hint);
    m_table = new CartTable(m_rows);
    m_model = new CartModel(this);
    m_table->setModel(m_model);
    m_table->setItemDelegate(new RowDelegate(this));
    // The view's own selection and editors stay off: the selected line is m_selectedIndex, which
    // the model and delegate paint, and a typed quantity lives in m_quantityBuffer. Turning either
    // on would give the table a second state to keep in step.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::StrongFocus);
    m_table->setShowGrid(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(44);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setMinimumHeight(36);
    m_table->horizontalHeader()->setStyleSheet(kit_style::cartHeaderSheet());
    // layoutColumns() fits the columns into the viewport's width, so there is nothing to scroll to
    // sideways.
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setStyleSheet(kit_style::cartTableSheet());
    // Mouse events of an item view arrive at its viewport, key events at the table itself, so both
    // need the filter; the table gets its own in the loop below.
    m_table->viewport()->installEventFilter(this);
    rowsColumn->addWidget(m_table, 1);
    m_body->addWidget(m_empty);
    m_body->addWidget(m_rows);
    column->addWidget(m_body, 1);

    follow_language::texts(this, [this, totalTitle, emptyTitle, emptyHint] {
        m_customer->setAccessibleName(trKey("414"));
        m_customer->setPlaceholderText(trKey("414"));
        m_scanField->setPlaceholderText(trKey("247"));
        m_scanField->setAccessibleName(trKey("247"));
        totalTitle->setText(trKey("189"));
        m_deleteAll->setToolTip(trKey("251"));
        m_deleteAll->setAccessibleName(trKey("251"));
        emptyTitle->setText(trKey("253"));
        emptyHint->setText(trKey("254"));
        m_table->setAccessibleName(ui_texts::pick("أصناف السلة", "Cart lines"));
    });
    // Names, units and column titles follow the language too.
    connect(&Translator::instance(), &Translator::languageChanged, this, [this] {
        // The model's refresh() reports rows only, so the titles need their own signal. The last
        // section is 4 with the operations column and 3 without it.
        Q_EMIT m_model->headerDataChanged(Qt::Horizontal, 0, m_model->columnCount() - 1);
        redraw();
    });

    // Every focusable part of the mode reports its keys here.
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(m_customer), static_cast<QWidget *>(m_scanField),
                       static_cast<QWidget *>(m_deleteAll), static_cast<QWidget *>(m_table)})
        w->installEventFilter(this);
}

// Both the model's data() and its row snapshot read this, so each change of the buffer makes the
// selected row differ and repaint. With a quantity of 3 in the cart and "12" typed, the selected
// row shows 12 while the cart still holds 3. A row out of range gives an empty text.
QString LocalCustomSalesInvoiceCartBarcodeMode::quantityCell(int row) const
{
    if (!m_cart || row < 0 || row >= m_cart->lineCount())
        return {};
    if (row == m_selectedIndex && !m_quantityBuffer.isEmpty())
        return m_quantityBuffer;
    return QString::number(m_cart->cartItems()[std::size_t(row)].quantity);
}

// Reads the page on display, so the answer is as of the last redraw().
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
    // Before the model's refresh, whose row snapshots record which row is selected and what its
    // quantity cell shows.
    clampSelection();
    const bool fixed = isFixedPriceMode();
    const bool hasLines = m_cart->lineCount() > 0;
    // The operations column is shown only outside fixed-price mode. The cast holds because build()
    // creates m_table as a CartTable; a plain QTableView there would break it.
    m_model->refresh(!fixed, static_cast<CartTable *>(m_table));
    m_total->setText(money(m_cart->totalAmount()));
    // Restyling is costly: only when the look changes.
    if (m_deleteAll->property("lines").isNull() || m_deleteAll->property("lines").toBool() != hasLines) {
        m_deleteAll->setProperty("lines", hasLines);
        m_deleteAll->setEnabled(hasLines);
        m_deleteAll->setIcon(kit_icons::icon(QStringLiteral("delete"), hasLines ? Qt::white : kit_style::kHintGrey, 22));
        m_deleteAll->setStyleSheet(kit_style::fillButtonSheet(hasLines ? kit_style::kRed : kit_style::kLightGrey, 10));
    }
    const QString hint = fixed ? builtInText("اكتب الكمية ثم اضغط Enter للتعديل | Delete للحذف | ↑↓ للتنقل", "Type the quantity and press Enter to change it | Delete to remove | ↑↓ to move") : trKey("255");
    if (m_hint->text() != hint)
        m_hint->setText(hint);
    QWidget *body = hasLines ? m_rows : m_empty;
    if (m_body->currentWidget() != body)
        m_body->setCurrentWidget(body);
    // Only now has the model announced any new rows to the view, so it can scroll to one just
    // added.
    if (m_selectedIndex >= 0)
        m_table->scrollTo(m_model->index(m_selectedIndex, 0));
    // Comes after the refresh, which may have added or dropped the operations column or brought in
    // the vertical scroll bar.
    layoutColumns();
    // Sent last, so that listeners read a finished selection, total and page.
    Q_EMIT stateChanged();
}

// Splits the viewport's width by shares. At 1000 pixels, five columns get 300, 200, 200, 200 and
// 100; four get 333, 222, 222 and 222, and the division leaves one pixel over.
void LocalCustomSalesInvoiceCartBarcodeMode::layoutColumns()
{
    const int columns = m_model->columnCount();
    const int width = m_table->viewport()->width();
    // One entry for each column the model can have, in column order. A further column needs a
    // share here, or the loops read past the end.
    static const int shares[] = {3, 2, 2, 2, 1};
    int total = 0;
    for (int c = 0; c < columns; ++c)
        total += shares[c];
    bool changed = false;
    for (int c = 0; c < columns; ++c) {
        const int share = width * shares[c] / total;
        // Unchanged widths are left alone, so a redraw for one typed digit does not repaint the
        // whole table.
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
    // An empty cart gives 0 - 1 = -1, which is also the value for no selection.
    m_selectedIndex = m_cart ? m_cart->lineCount() - 1 : -1;
    redraw();
}

void LocalCustomSalesInvoiceCartBarcodeMode::focusScanField()
{
    // With this reason the line edit keeps its text unselected; a tab or shortcut reason would
    // select it all.
    m_scanField->setFocus(Qt::OtherFocusReason);
}

void LocalCustomSalesInvoiceCartBarcodeMode::focusTable()
{
    m_table->setFocus(Qt::OtherFocusReason);
}

void LocalCustomSalesInvoiceCartBarcodeMode::tapRow(int row)
{
    focusTable();
    // Before select(), which redraws at once: "12" typed on row 0 would otherwise appear as the
    // quantity of the row just tapped.
    m_quantityBuffer.clear();
    select(row);
}

void LocalCustomSalesInvoiceCartBarcodeMode::deleteAll()
{
    // An empty cart returns here, so no success message appears for a removal that did nothing.
    if (!m_cart || m_cart->lineCount() == 0)
        return;
    m_cart->removeAllLines();
    CustomDefaultDialogs::success(trKey("127"), trKey("250"));
    m_selectedIndex = -1;
    // redraw() would bring the selection to -1 by itself, but it does not touch the buffer; digits
    // left in it would show on the next line selected.
    m_quantityBuffer.clear();
    redraw();
}

void LocalCustomSalesInvoiceCartBarcodeMode::openCustomerPicker()
{
    if (m_cart)
        LocalCustomSalesCustomerDialog::open(m_cart, this);
}
