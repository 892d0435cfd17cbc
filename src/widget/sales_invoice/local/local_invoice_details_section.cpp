/*
 * Lists the lines of the controller's current invoice and opens the cards that add, edit, delete
 * or look into one. lines() copies the invoice's details into m_shown, and the row handlers look
 * rows up in that copy, so a row means what the last lines() call returned. The cards do not
 * change the invoice themselves: their callbacks hand a line id or a new line to the controller,
 * through a guarded pointer. The quantity and price card at the end serves sales and purchase
 * lines alike and calls back after both fields pass their checks.
 */
#include "widget/sales_invoice/local/local_invoice_details_section.h"
#include "platform/number_text.h"

#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/my_services.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/json.h"
#include "platform/translator.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_invoices.h"
#include "widget/general/ui_texts.h"
#include "widget/sales_invoice/local/invoice_form_labels.h"
#include "widget/sales_invoice/local/local_add_invoice_line_dialog.h"
#include "core/functions/settings_options.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

using ui_texts::money;

using invoice_form::errorLabel;
using invoice_form::fieldLabel;

const char *kFieldStyle = "QLineEdit { border: 1px solid #E2E8F0; border-radius: 8px; padding: 6px 8px; background: white; }"
                          " QLineEdit:focus { border: 2px solid #3498DB; }";

} // namespace

LocalInvoiceDetailsSection::LocalInvoiceDetailsSection(LocalSalesInvoiceViewControllerImp *controller, QWidget *parent)
    : InvoiceLinesSection(parent), m_controller(controller)
{
    // Started here and not left to the base constructor: while the base is being built, virtual
    // calls do not yet reach this class's lines() and locked(), and m_controller is not set.
    rebuild();
}

// Const to its callers, yet it refreshes the mutable m_shown, so the views it returns and the rows
// of m_shown share one order. Values a line lacks become empty text or 0.
std::vector<InvoiceLineView> LocalInvoiceDetailsSection::lines() const
{
    // With no current invoice the copy is emptied too, so rows of an earlier invoice no longer
    // pass the range checks of the row handlers.
    m_shown = m_controller->currentInvoice() ? m_controller->currentInvoice()->details : std::vector<SalesInvoiceDetailModel>{};
    std::vector<InvoiceLineView> views;
    for (const SalesInvoiceDetailModel &line : m_shown)
        views.push_back({line.productName.value_or(QString()), line.unit.value_or(QString()),
                         sales_document::wholeNumber(line.quantity.value_or(0)), line.unitPrice.value_or(0),
                         line.addonsPrice.value_or(0), line.totalPrice.value_or(0)});
    return views;
}

bool LocalInvoiceDetailsSection::locked() const
{
    return m_controller->editLocked();
}

void LocalInvoiceDetailsSection::addLine()
{
    // refuseEInvoicedLines() answers true when the change must not go on; the add, edit and delete
    // handlers all ask it before they open a card.
    if (!m_controller->refuseEInvoicedLines())
        showAddItemDialog(m_controller, this);
}

void LocalInvoiceDetailsSection::editLine(int row)
{
    // The range test comes first, so a row that matches no line ends here without asking the
    // controller. With three lines shown, rows 0 to 2 pass while -1 and 3 do nothing.
    if (row >= 0 && row < int(m_shown.size()) && !m_controller->refuseEInvoicedLines())
        showEditDialog(this, m_controller, m_shown[row]);
}

void LocalInvoiceDetailsSection::deleteLine(int row)
{
    if (row >= 0 && row < int(m_shown.size()) && !m_controller->refuseEInvoicedLines())
        showDeleteConfirmation(this, m_controller, m_shown[row]);
}

void LocalInvoiceDetailsSection::showAddons(int row)
{
    // Looking at add-ons changes nothing, so the e-invoice check of the other handlers is not
    // asked here.
    if (row >= 0 && row < int(m_shown.size()))
        showAddonsView(this, m_shown[row]);
}

void LocalInvoiceDetailsSection::showEditDialog(QWidget *context, LocalSalesInvoiceViewControllerImp *controller,
                                                const SalesInvoiceDetailModel &line)
{
    // The card stays open after this method returns, and the controller may be gone by the time
    // Save is pressed. The guarded pointer is then null and the callback does nothing.
    QPointer<LocalSalesInvoiceViewControllerImp> target(controller);
    // The id is taken by value because the line may be a reference into m_shown, which the next
    // lines() call replaces. A line without an id is passed on as 0.
    const qint64 lineId = line.id.value_or(0);
    auto *dialog = new LocalCustomQuantityPriceEditDialog(line, [target, lineId](double quantity, double unitPrice) {
        if (target)
            target->updateInvoiceDetail(lineId, quantity, unitPrice);
    });
    dialog->open(context);
    // Giving the field focus also sets off eventFilter(), which selects the old quantity so that
    // typing replaces it.
    dialog->quantityField()->setFocus(Qt::PopupFocusReason);
}

// Knows only a product name and a callback, not the kind of invoice, so the caller binds the id of
// the line that is to go into onDelete.
void showLineDeleteConfirmation(QWidget *context, const QString &productName, std::function<void()> onDelete)
{
    auto *card = new InvoiceDialogCard(360);
    card->setObjectName(QStringLiteral("deleteConfirmation"));
    card->body()->addWidget(card->titleRow(QStringLiteral("delete"), trKey("125"), kit_style::kRed, false));
    // The translated sentence carries a {name} mark, which lets each language put the product
    // where its grammar wants it.
    auto *message = new QLabel(trKey("246").replace(QStringLiteral("{name}"), productName), card);
    message->setObjectName(QStringLiteral("message"));
    message->setWordWrap(true);
    card->body()->addWidget(message);
    const InvoiceDialogCard::ActionRow buttons = card->addActionRow(trKey("34"), kit_style::kRed);
    buttons.cancel->setObjectName(QStringLiteral("cancel"));
    QPushButton *remove = buttons.action;
    remove->setObjectName(QStringLiteral("delete"));
    // The callback is moved into the connection, so it outlives this function's own parameter. The
    // card is closed before the deletion is started.
    QObject::connect(remove, &QPushButton::clicked, card, [card, onDelete = std::move(onDelete)] {
        card->close();
        onDelete();
    });
    card->open(context);
    remove->setFocus(Qt::PopupFocusReason);
}

void LocalInvoiceDetailsSection::showDeleteConfirmation(QWidget *context, LocalSalesInvoiceViewControllerImp *controller,
                                                        const SalesInvoiceDetailModel &line)
{
    QPointer<LocalSalesInvoiceViewControllerImp> target(controller);
    const qint64 lineId = line.id.value_or(0);
    showLineDeleteConfirmation(context, line.productName.value_or(QString()), [target, lineId] {
        if (target)
            target->deleteInvoiceDetail(lineId);
    });
}

void LocalInvoiceDetailsSection::showAddItemDialog(LocalSalesInvoiceViewControllerImp *controller, QWidget *context)
{
    QPointer<LocalSalesInvoiceViewControllerImp> target(controller);
    auto *dialog = new LocalCustomAddInvoiceItemDialog(controller, [target](const Json &line) {
        if (target)
            target->addLineFromDialog(line);
    });
    dialog->open(context);
    // The product list is asked for after the card has been opened, not while it is being built.
    dialog->loadProducts();
}

void LocalInvoiceDetailsSection::showAddonsView(QWidget *context, const SalesInvoiceDetailModel &line)
{
    // The add-ons are optional: a missing list and an empty one both end in a warning, and no card
    // is built.
    if (!line.addons || line.addons->empty()) {
        CustomDefaultDialogs::warning(trKey("445"), trKey("451"));
        return;
    }
    auto *card = new InvoiceDialogCard(300);
    card->setObjectName(QStringLiteral("addonsView"));
    card->body()->addWidget(card->titleRow(QStringLiteral("add"), trKey("450"), kit_style::kIndigo, false));
    auto *rule = new QFrame(card);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(kit_style::ruleLineSheet());
    card->body()->addWidget(rule);

    // Made without a parent, since the scroll area takes it over in setWidget() below.
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    for (const InvoiceAddonsModel &addon : *line.addons) {
        auto *entry = new QWidget(list);
        auto *entryRow = new QHBoxLayout(entry);
        entryRow->setContentsMargins(4, 4, 4, 4);
        auto *texts = new QVBoxLayout;
        auto *name = new QLabel(addon.addonsName, entry);
        name->setFont(kit_style::font(11, QFont::DemiBold));
        texts->addWidget(name);
        texts->addWidget(new QLabel(trKey("132") + money(addon.addonsPrice), entry));
        entryRow->addLayout(texts, 1);
        entryRow->addWidget(new QLabel(trKey("59") + json::formNumber(addon.addonsQuantity), entry));
        rows->addWidget(entry);
    }
    auto *scroll = new QScrollArea(card);
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A long list of add-ons scrolls within 200 pixels, which keeps the total and the close button
    // below it in view.
    scroll->setMaximumHeight(200);
    card->body()->addWidget(scroll);
    // This is the add-ons price stored with the line. It is not added up from the entries above,
    // so changing how those are shown leaves it as it is.
    auto *total = new QLabel(trKey("453") + money(line.addonsPrice.value_or(0)), card);
    total->setObjectName(QStringLiteral("total"));
    total->setFont(kit_style::font(11, QFont::Bold));
    card->body()->addWidget(total);
    QPushButton *close = InvoiceDialogCard::textButton(trKey("152"), kit_style::kAccentBlue, Qt::white, card);
    QObject::connect(close, &QPushButton::clicked, card, &InvoiceDialogCard::close);
    card->body()->addWidget(close);
    card->open(context);
}

// ---- Quantity and price of a line ----

LocalCustomQuantityPriceEditDialog::LocalCustomQuantityPriceEditDialog(const SalesInvoiceDetailModel &line, OnSave onSave,
                                                                       QWidget *parent)
    : LocalCustomQuantityPriceEditDialog(sales_document::wholeNumber(line.quantity.value_or(0)), line.unitPrice.value_or(0),
                                         std::move(onSave), parent)
{
}

// Differs from the sales constructor only in how the quantity becomes text. On saving, both kinds
// of line go through the same quantityMessage() check.
LocalCustomQuantityPriceEditDialog::LocalCustomQuantityPriceEditDialog(const PurchaseInvoiceDetailModel &line, OnSave onSave,
                                                                       QWidget *parent)
    : LocalCustomQuantityPriceEditDialog(invoice_lines::quantityText(line.quantity.value_or(0)), line.unitPrice.value_or(0),
                                         std::move(onSave), parent)
{
}

LocalCustomQuantityPriceEditDialog::LocalCustomQuantityPriceEditDialog(const QString &quantity, double unitPrice,
                                                                       OnSave onSave, QWidget *parent)
    : InvoiceDialogCard(320, parent), m_onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("quantityPriceEdit"));
    body()->addWidget(titleRow(QStringLiteral("edit"), trKey("112"), kit_style::kAccentBlue, true));

    auto makeField = [this](const QString &text, const QString &hint) {
        auto *field = new QLineEdit(text, this);
        field->setPlaceholderText(hint);
        field->setClearButtonEnabled(true);
        field->setStyleSheet(QString::fromLatin1(kFieldStyle));
        field->setMinimumHeight(40);
        // Lets eventFilter() of this card see the field gaining focus.
        field->installEventFilter(this);
        return field;
    };
    body()->addWidget(fieldLabel(trKey("59"), this));
    m_quantity = makeField(quantity, QStringLiteral("0"));
    m_quantity->setAccessibleName(trKey("59"));
    m_quantity->setInputMethodHints(Qt::ImhDigitsOnly);
    body()->addWidget(m_quantity);
    m_quantityError = errorLabel(this);
    body()->addWidget(m_quantityError);

    body()->addWidget(fieldLabel(trKey("58"), this));
    m_price = makeField(money(unitPrice), QStringLiteral("0.00"));
    m_price->setAccessibleName(trKey("58"));
    m_price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The shop's currency sign stands before the figure inside the field.
    QWidget *prefixLabel = new DynamicCurrencyImage(18, 18, m_price);
    // The layout sits on the line edit itself, which places the sign inside the field's frame; the
    // stretch after it keeps the sign at the leading edge.
    auto *priceRow = new QHBoxLayout(m_price);
    priceRow->setContentsMargins(10, 0, 10, 0);
    priceRow->addWidget(prefixLabel);
    priceRow->addStretch(1);
    // A figure reads left to right in both languages, the sign first.
    m_price->setLayoutDirection(Qt::LeftToRight);
    // Text margins count from the physical left, the side where the forced direction puts the
    // sign. A sign 18 wide would make the figure start 22 in.
    m_price->setTextMargins(prefixLabel->sizeHint().width() + 4, 0, 0, 0);
    body()->addWidget(m_price);
    m_priceError = errorLabel(this);
    body()->addWidget(m_priceError);

    // Enter walks through the form: from the quantity to the price, and from the price to
    // submit().
    connect(m_quantity, &QLineEdit::returnPressed, this, [this] { m_price->setFocus(Qt::TabFocusReason); });
    connect(m_price, &QLineEdit::returnPressed, this, [this] { submit(); });

    const ActionRow buttons = addActionRow(trKey("227"), kit_style::kAccentBlue);
    m_cancel = buttons.cancel;
    m_save = buttons.action;
    connect(m_save, &QPushButton::clicked, this, [this] { submit(); });
}

bool LocalCustomQuantityPriceEditDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // Selecting waits for the next turn of the event loop, because a mouse press that brings
        // the focus also places the cursor and would undo the selection at once. The field is the
        // timer's context, so nothing runs if it is destroyed meanwhile.
        if (auto *field = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, field, [field] { field->selectAll(); });
    }
    // The event is passed on, so the field still handles its focus as usual.
    return InvoiceDialogCard::eventFilter(watched, event);
}

// Tells a blank field from a bad figure: spaces alone give message 223, while "0" gives 226 and
// "3" gives no message.
QString LocalCustomQuantityPriceEditDialog::quantityMessage(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return trKey("223");
    const std::optional<qint64> quantity = number_text::parseWhole(typed);
    // A line of nothing or of less than nothing is no sale: delete the line instead.
    if (!quantity || *quantity < 1)
        return trKey("226");
    return {};
}

// Has one case more than the quantity: text that is no number gives message 226, but a number that
// is too low, such as 0, gives 225.
QString LocalCustomQuantityPriceEditDialog::priceMessage(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return trKey("223");
    const std::optional<double> price = number_text::parseNumber(typed);
    if (!price)
        return trKey("226");
    if (*price <= 0)
        return trKey("225");
    return {};
}

// Both fields are checked before either result is acted on, so two wrong entries show their
// messages together. A false return leaves the card open with the typed text in place.
bool LocalCustomQuantityPriceEditDialog::submit()
{
    const QString quantityError = quantityMessage(m_quantity->text());
    const QString priceError = priceMessage(m_price->text());
    m_quantityError->setText(quantityError);
    m_quantityError->setVisible(!quantityError.isEmpty());
    m_priceError->setText(priceError);
    m_priceError->setVisible(!priceError.isEmpty());
    if (!quantityError.isEmpty() || !priceError.isEmpty()) {
        // The messages have just been shown or hidden, which changes the height the card needs.
        relayout();
        return false;
    }
    const double quantity = number_text::parseNumber(m_quantity->text()).value_or(0);
    const double price = number_text::parseNumber(m_price->text()).value_or(0);
    // The callback is copied and the figures are read before close(), so nothing after it touches
    // a member, even if closing destroys the card.
    OnSave onSave = m_onSave;
    close();
    if (onSave)
        onSave(quantity, price);
    return true;
}
