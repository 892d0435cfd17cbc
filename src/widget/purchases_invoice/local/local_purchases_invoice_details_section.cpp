/*
 * Shows the lines of a stored purchase invoice and lets the user add, edit or delete them. The
 * section turns the current invoice's details into rows and keeps a copy of them, through which a
 * clicked row finds its line id; each change goes back to the view controller. The add-line dialog
 * opens at once and gets its items later from a coroutine, and until they arrive it refuses to
 * save. It then filters the items by the typed text, fills the units of the chosen one, checks the
 * numbers and hands the finished line to its callback.
 */
#include "widget/purchases_invoice/local/local_purchases_invoice_details_section.h"

#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_view_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/number_text.h"
#include "core/functions/translate_database.h"
#include "data/model/read_rules.h"
#include "platform/translator.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_invoices.h"
#include "widget/sales_invoice/local/invoice_form_labels.h"
#include "widget/sales_invoice/local/local_invoice_details_section.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

// A key that field::present() does not find gives an empty string.
QString textOf(const Json &map, const char *key)
{
    const Json *value = field::present(map, key);
    return value ? field::textFormOf(*value) : QString();
}

const char *kFieldStyle = "QLineEdit { border: 1px solid #E2E8F0; border-radius: 8px; padding: 6px 8px; background: white; }"
                          " QLineEdit:focus { border: 2px solid #3498DB; }";

} // namespace

// ---- The lines ----

LocalPurchasesInvoiceDetailsSection::LocalPurchasesInvoiceDetailsSection(LocalPurchasesInvoiceViewController *controller,
                                                                         QWidget *parent)
    : InvoiceLinesSection(parent), m_controller(controller)
{
    // lines() and locked() read m_controller, so it is set before the first build.
    rebuild();
}

std::vector<InvoiceLineView> LocalPurchasesInvoiceDetailsSection::lines() const
{
    // Row i of the result is m_shown[i]; editLine() and deleteLine() rely on that. The copy keeps
    // the ids that belong to the rows on screen even if the controller's invoice changes
    // afterwards. Without an invoice the list is empty.
    m_shown = m_controller->currentInvoice() ? m_controller->currentInvoice()->details
                                             : std::vector<PurchaseInvoiceDetailModel>{};
    std::vector<InvoiceLineView> views;
    for (const PurchaseInvoiceDetailModel &line : m_shown)
        views.push_back({line.productName.value_or(QString()), line.unit.value_or(QString()),
                         invoice_lines::quantityText(line.quantity.value_or(0)), line.unitPrice.value_or(0), std::nullopt,
                         line.totalPrice.value_or(0)});
    return views;
}

bool LocalPurchasesInvoiceDetailsSection::locked() const
{
    return m_controller->editLocked();
}

namespace {

// The dialog's item list from the screen's controller; a dialog closed meanwhile gets nothing.
QCoro::Task<> fillProducts(QPointer<LocalPurchasesInvoiceViewController> controller,
                           QPointer<LocalCustomAddPurchaseLineDialog> dialog)
{
    // Both pointers are taken by value, so the coroutine holds its own copies across the wait.
    // Either object may be gone when it resumes, hence the second test of the dialog below.
    if (!controller || !dialog)
        co_return;
    dialog->setLoadingProducts();
    QCoro::Task<std::optional<Json>> reading = controller->lineProducts();
    std::optional<Json> products = co_await reading;
    if (dialog)
        dialog->setProducts(std::move(products));
}

} // namespace

void LocalPurchasesInvoiceDetailsSection::addLine()
{
    QPointer<LocalPurchasesInvoiceViewController> target(m_controller);
    auto *dialog = new LocalCustomAddPurchaseLineDialog([target](const Json &line) {
        if (target)
            target->addLineFromDialog(line);
    });
    dialog->open(this);
    // The task runs at once up to its first wait, so the dialog is already marked as loading when
    // control returns here. The returned task is dropped and the reading goes on without it.
    fillProducts(target, dialog);
    dialog->searchField()->setFocus(Qt::PopupFocusReason);
}

void LocalPurchasesInvoiceDetailsSection::editLine(int row)
{
    // The row is checked against the copy made by the last lines() call, not against the
    // controller's current invoice.
    if (row < 0 || row >= int(m_shown.size()))
        return;
    QPointer<LocalPurchasesInvoiceViewController> target(m_controller);
    // The id is captured instead of the row: m_shown can be filled again while the dialog is open,
    // and the row could then mean another line.
    const qint64 lineId = m_shown[row].id.value_or(0);
    auto *dialog = new LocalCustomQuantityPriceEditDialog(m_shown[row], [target, lineId](double quantity, double unitPrice) {
        if (target)
            target->updateInvoiceDetail(lineId, quantity, unitPrice);
    });
    dialog->open(this);
    dialog->quantityField()->setFocus(Qt::PopupFocusReason);
}

void LocalPurchasesInvoiceDetailsSection::deleteLine(int row)
{
    if (row < 0 || row >= int(m_shown.size()))
        return;
    QPointer<LocalPurchasesInvoiceViewController> target(m_controller);
    // Read before the question is asked, for the same reason as in editLine().
    const qint64 lineId = m_shown[row].id.value_or(0);
    showLineDeleteConfirmation(this, m_shown[row].productName.value_or(QString()), [target, lineId] {
        if (target)
            target->deleteInvoiceDetail(lineId);
    });
}

// ---- The add-line dialog ----

LocalCustomAddPurchaseLineDialog::LocalCustomAddPurchaseLineDialog(OnSave onSave, QWidget *parent)
    : InvoiceDialogCard(500, parent), m_onSave(std::move(onSave))
{
    using invoice_form::errorLabel;
    using invoice_form::fieldLabel;
    setObjectName(QStringLiteral("addPurchaseLine"));
    body()->addWidget(titleRow(QStringLiteral("bag"), trKey("218"), kit_style::kAccentBlue, true));

    body()->addWidget(fieldLabel(trKey("219"), this));
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(trKey("220"));
    m_search->setAccessibleName(trKey("219"));
    m_search->setStyleSheet(QString::fromLatin1(kFieldStyle));
    m_search->setMinimumHeight(40);
    m_search->addAction(kit_icons::icon(QStringLiteral("search"), kit_style::kSlate, 18), QLineEdit::LeadingPosition);
    body()->addWidget(m_search);
    m_suggestions = new QListWidget(this);
    m_suggestions->setMaximumHeight(200);
    m_suggestions->setAccessibleName(trKey("220"));
    m_suggestions->setStyleSheet(kit_style::itemSuggestionsSheet());
    m_suggestions->hide();
    body()->addWidget(m_suggestions);
    m_itemError = errorLabel(this);
    body()->addWidget(m_itemError);

    body()->addWidget(fieldLabel(trKey("197"), this));
    m_unit = new QComboBox(this);
    m_unit->setAccessibleName(trKey("197"));
    m_unit->setMinimumHeight(40);
    // Stays disabled until chooseItem() finds units for an item.
    m_unit->setEnabled(false);
    body()->addWidget(m_unit);

    auto *numbers = new QHBoxLayout;
    // Makes a caption, a field and its error label in one column, and stores field and label
    // through the pointers into the members. Equal stretch gives both columns the same share of
    // the row.
    auto numberField = [&](QLineEdit **field, QLabel **error, const char *key) {
        auto *box = new QVBoxLayout;
        box->addWidget(fieldLabel(trKey(key), this));
        *field = new QLineEdit(this);
        (*field)->setPlaceholderText(trKey("222") + trKey(key));
        (*field)->setAccessibleName(trKey(key));
        (*field)->setStyleSheet(QString::fromLatin1(kFieldStyle));
        (*field)->setMinimumHeight(40);
        (*field)->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        box->addWidget(*field);
        *error = errorLabel(this);
        box->addWidget(*error);
        numbers->addLayout(box, 1);
    };
    numberField(&m_quantity, &m_quantityError, "59");
    numberField(&m_cost, &m_costError, "58");
    m_quantity->setText(QStringLiteral("1"));
    body()->addLayout(numbers);

    const ActionRow buttons = addActionRow(trKey("224"), kit_style::kAccentBlue);
    m_cancel = buttons.cancel;
    m_save = buttons.action;
    m_save->setIcon(kit_icons::icon(QStringLiteral("check_circle"), Qt::white, 18));
    m_save->setAccessibleName(trKey("224"));

    connect(m_save, &QPushButton::clicked, this, [this] { submitForm(); });
    connect(m_cost, &QLineEdit::returnPressed, this, [this] { submitForm(); });
    // textChanged also fires for setText(), so chooseItem() has to hold it off with m_picking.
    connect(m_search, &QLineEdit::textChanged, this, [this] { showSuggestions(); });
    connect(m_suggestions, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The list is filled from suggestions() with this same text, so a list row is also the
        // index into the matches. The bounds test covers a row that no longer has a match.
        const Json matches = suggestions(m_search->text());
        const int row = m_suggestions->row(item);
        if (row >= 0 && row < int(matches.size()))
            chooseItem(matches[row]);
    });
}

void LocalCustomAddPurchaseLineDialog::setLoadingProducts()
{
    // The flag is needed beside the disabled button, because Enter in the cost field calls
    // submitForm() without it.
    m_loading = true;
    m_save->setEnabled(false);
}

void LocalCustomAddPurchaseLineDialog::setProducts(std::optional<Json> products)
{
    // No value or something other than an array shows an error and leaves m_products as it was.
    // Loading ends either way.
    if (products && products->is_array())
        m_products = std::move(*products);
    else
        CustomDefaultDialogs::error(trKey("105"), trKey("217"));
    m_loading = false;
    m_save->setEnabled(true);
    // Brings up the matches for text typed while the items were still being read.
    showSuggestions();
}

QString LocalCustomAddPurchaseLineDialog::nameOf(const Json &item) const
{
    // Search, list entries and the saved line all use this one name, so what the user typed
    // against is what is stored.
    return translateDatabase(textOf(item, "items_name_ar"), textOf(item, "items_name_en"));
}

Json LocalCustomAddPurchaseLineDialog::suggestions(const QString &text) const
{
    Json out = Json::array();
    // Any name contains the empty string, so without this test an empty field would list every
    // item. Otherwise a match may lie anywhere in the name, in either case: "app" finds "Green
    // Apple".
    if (text.isEmpty())
        return out;
    for (const Json &item : m_products)
        if (nameOf(item).contains(text, Qt::CaseInsensitive))
            out.push_back(item);
    return out;
}

void LocalCustomAddPurchaseLineDialog::showSuggestions()
{
    // While chooseItem() writes the name into the field, the list must not open again.
    if (m_picking)
        return;
    m_suggestions->clear();
    const Json matches = suggestions(m_search->text());
    for (const Json &item : matches)
        m_suggestions->addItem(new QListWidgetItem(kit_icons::icon(QStringLiteral("box"), kit_style::kSlate, 18), nameOf(item)));
    // As tall as its entries, up to 200.
    const int rowHeight = m_suggestions->sizeHintForRow(0) > 0 ? m_suggestions->sizeHintForRow(0) : 32;
    // Room for at least one row. With rows of 32, no match gives 38, three matches give 102, and
    // ten would need 326 and are held at 200.
    m_suggestions->setFixedHeight(std::min(200, std::max(1, int(matches.size())) * rowHeight + 6));
    m_suggestions->setVisible(!m_search->text().isEmpty());
    relayout();
}

void LocalCustomAddPurchaseLineDialog::chooseItem(const Json &item)
{
    // Kept as a copy, since the caller's matches end with the click handler.
    m_chosenItem = item;
    m_unit->clear();
    const Json *units = field::present(item, "units");
    if (units && units->is_array())
        for (const Json &unit : *units)
            m_unit->addItem(translateDatabase(textOf(unit, "unit_name_ar"), textOf(unit, "unit_name_en")));
    // An item without units leaves the box empty and disabled, and submitForm() then sends null as
    // the unit.
    m_unit->setCurrentIndex(m_unit->count() > 0 ? 0 : -1);
    m_unit->setEnabled(m_unit->count() > 0);
    m_picking = true;
    m_search->setText(nameOf(item));
    m_picking = false;
    m_suggestions->hide();
    setError(m_itemError, QString());
    // Selecting the quantity lets the next digit typed replace it.
    m_quantity->setFocus(Qt::OtherFocusReason);
    m_quantity->selectAll();
}

// Takes the rule of the edit dialog, as costMessage() does, so both dialogs accept the same
// numbers.
QString LocalCustomAddPurchaseLineDialog::quantityMessage(const QString &text)
{
    return LocalCustomQuantityPriceEditDialog::quantityMessage(text);
}

QString LocalCustomAddPurchaseLineDialog::costMessage(const QString &text)
{
    return LocalCustomQuantityPriceEditDialog::priceMessage(text);
}

void LocalCustomAddPurchaseLineDialog::setError(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

QString LocalCustomAddPurchaseLineDialog::itemError() const
{
    // isHidden() tells whether the label itself was hidden by setError(). isVisible() would also
    // be false while the dialog is not on screen, and an error would be missed.
    return m_itemError->isHidden() ? QString() : m_itemError->text();
}

QString LocalCustomAddPurchaseLineDialog::quantityError() const
{
    return m_quantityError->isHidden() ? QString() : m_quantityError->text();
}

QString LocalCustomAddPurchaseLineDialog::costError() const
{
    return m_costError->isHidden() ? QString() : m_costError->text();
}

bool LocalCustomAddPurchaseLineDialog::submitForm()
{
    if (m_loading)
        return false;
    // All three messages are set before any decision, so the user sees every problem at once. The
    // test below reads the labels back, so it must follow these calls.
    setError(m_itemError, m_chosenItem ? QString() : trKey("221"));
    setError(m_quantityError, quantityMessage(m_quantity->text()));
    setError(m_costError, costMessage(m_cost->text()));
    if (!m_chosenItem || !quantityError().isEmpty() || !costError().isEmpty()) {
        relayout();
        return false;
    }
    // Built while the fields can still be read. Quantity and price travel as strings, and an item
    // without an id sends null.
    Json line{{"items_id", m_chosenItem->value("items_id", Json())},
              {"items_name", nameOf(*m_chosenItem).toStdString()},
              {"quantity", number_text::westernDigits(m_quantity->text()).toStdString()},
              {"unit_price", number_text::westernDigits(m_cost->text()).toStdString()},
              {"unit", m_unit->currentIndex() >= 0 ? Json(m_unit->currentText().toStdString()) : Json()}};
    // Callback and line are locals by now, so nothing after close() depends on the dialog's
    // members, which may go with it.
    OnSave onSave = m_onSave;
    close();
    if (onSave)
        onSave(line);
    return true;
}
