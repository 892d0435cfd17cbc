/*
 * Composes one sales line: an item, its unit, quantity, price and add-ons. Loading fills the
 * catalogue, typing filters it, and choosing an item resets the unit, price and add-ons to what
 * that item offers. The changes then run through updateTotals, which redraws the sums, sets the
 * state of Save and refits the card. submitForm checks the fields, packs the line as JSON and
 * passes it to the callback after closing. An add-on is identified by its name in the current
 * language, and the add-ons' sum is kept as a running total.
 */
#include "widget/sales_invoice/local/local_add_invoice_line_dialog.h"

#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/translate_database.h"
#include "data/model/read_rules.h"
#include "platform/console.h"
#include "platform/number_text.h"
#include "platform/translator.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_cart.h"
#include "widget/general/ui_texts.h"
#include "widget/sales_invoice/local/invoice_form_labels.h"
#include "widget/sales_invoice/local/local_invoice_details_section.h"

#include <QCheckBox>
#include <QCoroFuture>
#include <QCoroTask>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

using ui_texts::money;

// A value that is not present gives an empty text, so callers handle a missing key and an empty
// one alike.
QString textOf(const Json &map, const char *key)
{
    const Json *value = field::present(map, key);
    return value ? field::textFormOf(*value) : QString();
}

// A typed or stored number; 0 when the text is not one.
double numberOf(const QString &text)
{
    return number_text::parseNumber(text).value_or(0.0);
}

using invoice_form::errorLabel;
using invoice_form::fieldLabel;

// Returns the whole row and hands the value label out through the pointer. The caption's object
// name is how totalsTexts finds it again, and the row being the value's parent is how updateTotals
// hides both together.
QWidget *totalsLine(QLabel **value, const QString &text, bool bold, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(text, row);
    label->setObjectName(QStringLiteral("label"));
    label->setFont(kit_style::font(bold ? 12 : 10, bold ? QFont::Bold : QFont::Normal));
    layout->addWidget(label);
    layout->addStretch(1);
    *value = new QLabel(row);
    (*value)->setFont(kit_style::font(bold ? 12 : 10, QFont::Bold));
    layout->addWidget(*value);
    return row;
}

} // namespace

// m_overInvoices records that the dialog was made with a controller. The pointer alone could not
// tell loadProducts whether there never was one or whether it has been destroyed since.
LocalCustomAddInvoiceItemDialog::LocalCustomAddInvoiceItemDialog(LocalSalesInvoiceViewControllerImp *invoices,
                                                                 OnSave onSave, QWidget *parent)
    : LocalCustomAddInvoiceItemDialog(std::move(onSave), parent)
{
    m_invoices = invoices;
    m_overInvoices = true;
}

LocalCustomAddInvoiceItemDialog::LocalCustomAddInvoiceItemDialog(OnSave onSave, QWidget *parent)
    : InvoiceDialogCard(500, parent), m_onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("addInvoiceItem"));
    setMaximumHeight(800);
    body()->addWidget(titleRow(QStringLiteral("bag"), trKey("218"), kit_style::kAccentBlue, true));

    // Made without a parent: the scroll area takes ownership in setWidget further down.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(8);

    column->addWidget(fieldLabel(trKey("219"), content));
    m_search = new QLineEdit(content);
    m_search->setPlaceholderText(trKey("220"));
    m_search->setAccessibleName(trKey("219"));
    m_search->setStyleSheet(kit_style::invoiceFieldSheet());
    m_search->setMinimumHeight(40);
    m_search->addAction(kit_icons::icon(QStringLiteral("search"), kit_style::kSlate, 18), QLineEdit::LeadingPosition);
    column->addWidget(m_search);
    m_suggestions = new QListWidget(content);
    m_suggestions->setMaximumHeight(200);
    m_suggestions->setAccessibleName(trKey("220"));
    m_suggestions->setStyleSheet(kit_style::frameOnlySheet(QStringLiteral("QListWidget"), QStringLiteral("#E2E8F0"), 8));
    m_suggestions->hide();
    column->addWidget(m_suggestions);
    m_itemError = errorLabel(content);
    column->addWidget(m_itemError);

    m_unitRow = new QWidget(content);
    auto *unitColumn = new QVBoxLayout(m_unitRow);
    unitColumn->setContentsMargins(0, 0, 0, 0);
    unitColumn->addWidget(fieldLabel(trKey("197"), m_unitRow));
    m_unit = new QComboBox(m_unitRow);
    m_unit->setAccessibleName(trKey("197"));
    m_unit->setMinimumHeight(40);
    unitColumn->addWidget(m_unit);
    m_unitRow->hide();
    column->addWidget(m_unitRow);

    auto *numbers = new QHBoxLayout;
    // Builds a caption, a field and its hidden error label as one column, and stores the field and
    // the label through the two pointers, so quantity and price are laid out alike.
    auto numberField = [&](QLineEdit **field, QLabel **error, const char *key) {
        auto *box = new QVBoxLayout;
        box->addWidget(fieldLabel(trKey(key), content));
        *field = new QLineEdit(content);
        (*field)->setPlaceholderText(trKey("222") + trKey(key));
        (*field)->setAccessibleName(trKey(key));
        (*field)->setStyleSheet(kit_style::invoiceFieldSheet());
        (*field)->setMinimumHeight(40);
        box->addWidget(*field);
        *error = errorLabel(content);
        box->addWidget(*error);
        numbers->addLayout(box, 1);
    };
    numberField(&m_quantity, &m_quantityError, "59");
    numberField(&m_price, &m_priceError, "58");
    // Set before textChanged is connected, because updateTotals needs the totals and the Save
    // button, which do not exist yet.
    m_quantity->setText(QStringLiteral("1"));
    column->addLayout(numbers);

    m_addonsSection = new QWidget(content);
    m_addonsSection->setAttribute(Qt::WA_StyledBackground);
    m_addonsSection->setObjectName(QStringLiteral("addons"));
    m_addonsSection->setStyleSheet(kit_style::frameOnlySheet(QStringLiteral("#addons"), QStringLiteral("#E2E8F0"), 8));
    auto *addonsColumn = new QVBoxLayout(m_addonsSection);
    addonsColumn->setContentsMargins(8, 4, 8, 8);
    m_addonsHeader = new QToolButton(m_addonsSection);
    m_addonsHeader->setCheckable(true);
    m_addonsHeader->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_addonsHeader->setAutoRaise(true);
    m_addonsHeader->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_addonsHeader->setAccessibleName(trKey("445"));
    m_addonsHeader->setFont(kit_style::font(11, QFont::Bold));
    addonsColumn->addWidget(m_addonsHeader);
    m_addonsList = new QWidget(m_addonsSection);
    // The layout attaches itself to the widget it is given; buildAddons gets it back through
    // layout().
    new QVBoxLayout(m_addonsList);
    m_addonsList->layout()->setContentsMargins(0, 0, 0, 0);
    m_addonsList->hide();
    addonsColumn->addWidget(m_addonsList);
    m_addonsSection->hide();
    column->addWidget(m_addonsSection);
    connect(m_addonsHeader, &QToolButton::toggled, this, [this](bool open) {
        m_addonsList->setVisible(open);
        updateTotals();
    });

    m_content = content;
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(content);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(kit_style::clearScrollAreaSheet());
    m_scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    body()->addWidget(m_scroll, 1);

    m_totals = new QWidget(this);
    m_totals->setAttribute(Qt::WA_StyledBackground);
    m_totals->setObjectName(QStringLiteral("totals"));
    m_totals->setStyleSheet(kit_style::roundedSheet(QStringLiteral("#totals"), QStringLiteral("#F1F8E9"), 8));
    auto *totalsColumn = new QVBoxLayout(m_totals);
    totalsColumn->addWidget(totalsLine(&m_itemTotalLabel, trKey("460"), false, m_totals));
    totalsColumn->addWidget(totalsLine(&m_addonsTotalLabel, trKey("461"), false, m_totals));
    totalsColumn->addWidget(totalsLine(&m_grandTotalLabel, trKey("462"), true, m_totals));
    body()->addWidget(m_totals);

    const ActionRow buttons = addActionRow(trKey("224"), kit_style::kAccentBlue);
    m_cancel = buttons.cancel;
    m_save = buttons.action;
    m_save->setAccessibleName(trKey("224"));

    connect(m_save, &QPushButton::clicked, this, [this] { submitForm(); });
    connect(m_search, &QLineEdit::textChanged, this, [this] { showSuggestions(); });
    // The list rows hold no item data. The same search text is filtered again, which gives the
    // same order as the rows, so the row number picks the item; the range check covers a row
    // without a match.
    connect(m_suggestions, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const Json matches = suggestions(m_search->text());
        const int row = m_suggestions->row(item);
        if (row >= 0 && row < int(matches.size()))
            chooseItem(matches[row]);
    });
    // textActivated comes from the user's picks alone, so refilling the box in chooseItem does not
    // run chooseUnit.
    connect(m_unit, &QComboBox::textActivated, this, [this](const QString &name) { chooseUnit(name); });
    connect(m_quantity, &QLineEdit::textChanged, this, [this] { updateTotals(); });
    connect(m_price, &QLineEdit::textChanged, this, [this] { updateTotals(); });
    // Brings the labels, the Save button and the hidden totals panel into their starting state.
    updateTotals();
}

void LocalCustomAddInvoiceItemDialog::loadProducts()
{
    startLoading();
    // The catalogue through the invoices controller (the shop's own without one); a dialog
    // closed meanwhile drops the answer, a controller gone meanwhile gives none.
    [](QPointer<LocalCustomAddInvoiceItemDialog> self, bool overInvoices,
       QPointer<LocalSalesInvoiceViewControllerImp> invoices) -> QCoro::Task<> {
        // The coroutine takes what it needs as parameters, not captures. Parameters are kept in
        // the coroutine's own frame, while captures would go with the lambda object at the end of
        // this statement, before a suspended read comes back.
        std::optional<Json> products;
        if (!overInvoices) {
            QCoro::Task<std::optional<Json>> reading = LocalSalesInvoiceViewControllerImp::loadCatalogue();
            products = co_await reading;
        } else if (invoices) {
            QCoro::Task<std::optional<Json>> reading = invoices->lineCatalogue();
            products = co_await reading;
        }
        // The dialog may have been destroyed during the wait. If it still exists, an absent result
        // is passed on as well, so that loading ends and the error is shown.
        if (self)
            self->productsLoaded(std::move(products));
    }(QPointer<LocalCustomAddInvoiceItemDialog>(this), m_overInvoices, m_invoices);
}

// Save stays disabled and shows a dot sign until productsLoaded clears the flag.
void LocalCustomAddInvoiceItemDialog::startLoading()
{
    m_loading = true;
    updateTotals();
}

// An empty array is a valid catalogue and raises no error; no value, or a value that is not an
// array, leaves an empty catalogue and shows the message.
void LocalCustomAddInvoiceItemDialog::productsLoaded(std::optional<Json> products)
{
    if (products && products->is_array()) {
        m_products = std::move(*products);
    } else {
        m_products = Json::array();
        CustomDefaultDialogs::error(trKey("105"), trKey("217"));
    }
    // Cleared before updateTotals, which reads it to enable Save. The suggestions are then rebuilt
    // for text typed while the catalogue was loading.
    m_loading = false;
    updateTotals();
    showSuggestions();
}

QString LocalCustomAddInvoiceItemDialog::nameOf(const Json &item) const
{
    return translateDatabase(textOf(item, "items_name_ar"), textOf(item, "items_name_en"));
}

// Keeps the catalogue's order and matches anywhere in the name: "mil" finds both "Milk" and
// "Almond milk". An empty text is stopped early, since every name contains it and the whole
// catalogue would be listed.
Json LocalCustomAddInvoiceItemDialog::suggestions(const QString &text) const
{
    Json out = Json::array();
    if (text.isEmpty())
        return out;
    const QString wanted = text.toLower();
    for (const Json &item : m_products)
        if (nameOf(item).toLower().contains(wanted))
            out.push_back(item);
    return out;
}

void LocalCustomAddInvoiceItemDialog::showSuggestions()
{
    m_suggestions->clear();
    // Set while chooseItem writes the chosen name into the search field. That name matches itself,
    // so without this the list would open again right after the pick.
    if (m_picking) {
        m_suggestions->hide();
        return;
    }
    const Json matches = suggestions(m_search->text());
    for (const Json &item : matches)
        new QListWidgetItem(kit_icons::icon(QStringLiteral("box"), kit_style::kSlate, 18), nameOf(item), m_suggestions);
    m_suggestions->setVisible(!matches.empty());
    // As tall as its rows, at most 200.
    const int rowHeight = m_suggestions->count() ? m_suggestions->sizeHintForRow(0) : 0;
    // With rows 24 high, 3 matches give 3 * 24 + 8 = 80, while 12 give 296 and are held at 200,
    // where the list scrolls.
    m_suggestions->setFixedHeight(std::min(200, rowHeight * m_suggestions->count() + 8));
    fit();
}

// Replaces everything that depended on the previous item. An item with units starts on its first
// unit at that unit's price; one without units gets an empty price to type in.
void LocalCustomAddInvoiceItemDialog::chooseItem(const Json &item)
{
    m_chosenItem = item;
    m_unitNames.clear();
    const Json *units = field::present(item, "units");
    if (units && units->is_array() && !units->empty()) {
        for (const Json &unit : *units)
            m_unitNames << translateDatabase(textOf(unit, "unit_name_ar"), textOf(unit, "unit_name_en"));
        m_chosenUnit = m_unitNames.first();
        const QString price = textOf(units->front(), "unit_price");
        m_price->setText(price.isEmpty() ? QStringLiteral("0") : price);
    } else {
        m_chosenUnit.reset();
        m_price->clear();
    }
    m_unit->clear();
    // Filling an empty combo box makes its first entry current, which agrees with the unit chosen
    // above.
    m_unit->addItems(m_unitNames);
    m_unitRow->setVisible(!m_unitNames.isEmpty());
    // With units the price follows the chosen unit and cannot be typed. Read-only blocks typing
    // but not setText, so chooseUnit can still change it.
    const bool readOnly = !m_unitNames.isEmpty();
    m_price->setReadOnly(readOnly);
    m_price->setStyleSheet(readOnly ? kit_style::invoiceReadOnlyFieldSheet() : kit_style::invoiceFieldSheet());

    // _loadProductAddons: a new item starts without add-ons.
    const Json *addons = field::present(item, "addons");
    m_offeredAddons = addons && addons->is_array() ? *addons : Json();
    // The chosen add-ons and their running total are cleared together, as the total must match the
    // list.
    m_chosenAddons.clear();
    m_addonsTotal = 0;

    // setText emits textChanged at once, so showSuggestions runs inside this call and the flag can
    // be cleared straight after it.
    m_picking = true;
    m_search->setText(nameOf(item));
    m_picking = false;
    // Needed as well as the flag: when the field already holds exactly this name, textChanged is
    // not emitted and the list would stay open.
    m_suggestions->hide();
    setError(m_itemError, QString());
    buildAddons();
    updateTotals();
}

// Finds the unit by its name in the current language, the same text that fills the box, and takes
// its price. The first unit with that name decides.
void LocalCustomAddInvoiceItemDialog::chooseUnit(const QString &name)
{
    if (!m_chosenItem)
        return;
    m_chosenUnit = name;
    const Json *units = field::present(*m_chosenItem, "units");
    if (units && units->is_array()) {
        for (const Json &unit : *units) {
            if (translateDatabase(textOf(unit, "unit_name_ar"), textOf(unit, "unit_name_en")) == name) {
                const QString price = textOf(unit, "unit_price");
                m_price->setText(price.isEmpty() ? QStringLiteral("0") : price);
                break;
            }
        }
    }
    // Keeps the box in step when the unit is chosen from code and not by a pick in the box.
    const int index = m_unit->findText(name);
    if (index >= 0)
        m_unit->setCurrentIndex(index);
    updateTotals();
}

// Returns a pointer into the list, or null when the add-on is not chosen. Do not keep it across an
// insertion or removal, which can move the entries.
LocalCustomAddInvoiceItemDialog::ChosenAddon *LocalCustomAddInvoiceItemDialog::chosen(const QString &name)
{
    for (ChosenAddon &addon : m_chosenAddons)
        if (addon.name == name)
            return &addon;
    return nullptr;
}

const LocalCustomAddInvoiceItemDialog::ChosenAddon *LocalCustomAddInvoiceItemDialog::chosen(const QString &name) const
{
    // Reuses the search above; the cast changes nothing, since that search does not modify the
    // dialog.
    return const_cast<LocalCustomAddInvoiceItemDialog *>(this)->chosen(name);
}

// No value means not ticked, which callers can tell from a quantity.
std::optional<int> LocalCustomAddInvoiceItemDialog::addonQuantity(const QString &name) const
{
    const ChosenAddon *addon = chosen(name);
    return addon ? std::optional<int>(addon->quantity) : std::nullopt;
}

// Ticking adds the add-on once at quantity 1, and ticking one that is already chosen adds nothing.
// Unticking takes off its full share: at price 5 and quantity 3 the running total falls by 15.
void LocalCustomAddInvoiceItemDialog::toggleAddon(const Json &addon, bool ticked)
{
    const QString name = translateDatabase(textOf(addon, "addons_name_ar"), textOf(addon, "addons_name_en"));
    if (ticked) {
        if (!chosen(name)) {
            const double price = numberOf(textOf(addon, "addons_price"));
            const Json *id = field::present(addon, "addons_id");
            m_chosenAddons.push_back({name, 1, price, id ? *id : Json()});
            m_addonsTotal += price;
        }
    } else {
        // The entry is read before it is erased, because its quantity and price are needed for the
        // subtraction.
        const ChosenAddon *entry = chosen(name);
        m_addonsTotal -= entry ? entry->quantity * entry->price : 0.0;
        m_chosenAddons.erase(std::remove_if(m_chosenAddons.begin(), m_chosenAddons.end(),
                                            [&name](const ChosenAddon &a) { return a.name == name; }),
                             m_chosenAddons.end());
    }
    // Repeated adding and subtracting of doubles can end slightly below zero, so the total is held
    // at 0.
    m_addonsTotal = std::max(0.0, m_addonsTotal);
    buildAddons();
    updateTotals();
}

void LocalCustomAddInvoiceItemDialog::updateAddonQuantity(const QString &name, int quantity)
{
    ChosenAddon *entry = chosen(name);
    if (!entry)
        return;
    // Swaps the old share for the new one: with a total of 20 and an add-on of price 5 going from
    // 2 to 3, 20 - 10 + 15 gives 25. The stored quantity must change only after this, as the old
    // one is still used here.
    m_addonsTotal = std::max(0.0, m_addonsTotal - entry->quantity * entry->price + quantity * entry->price);
    entry->quantity = quantity;
    buildAddons();
    updateTotals();
}

void LocalCustomAddInvoiceItemDialog::increaseAddon(const QString &name)
{
    if (const ChosenAddon *entry = chosen(name))
        updateAddonQuantity(name, entry->quantity + 1);
}

void LocalCustomAddInvoiceItemDialog::decreaseAddon(const QString &name)
{
    // Stops at 1, so the minus button does not remove an add-on; unticking it does.
    if (const ChosenAddon *entry = chosen(name); entry && entry->quantity > 1)
        updateAddonQuantity(name, entry->quantity - 1);
}

// Rebuilds the rows from the offered and the chosen add-ons, so the widgets hold no state of their
// own. Call it after either list or a quantity has changed.
void LocalCustomAddInvoiceItemDialog::buildAddons()
{
    QLayout *layout = m_addonsList->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        // Later: the tick that was just pressed may be one of them.
        if (QWidget *w = item->widget()) {
            // deleteLater takes effect only back in the event loop; hiding now keeps the old rows
            // from showing beside the new ones.
            w->hide();
            w->deleteLater();
        }
        // takeAt hands over the layout item, which does not own its widget, so the two are
        // released separately.
        delete item;
    }
    const bool offered = m_offeredAddons.is_array() && !m_offeredAddons.empty();
    m_addonsSection->setVisible(offered);
    if (!offered)
        return;
    for (const Json &addon : m_offeredAddons) {
        const QString name = translateDatabase(textOf(addon, "addons_name_ar"), textOf(addon, "addons_name_en"));
        const double price = numberOf(textOf(addon, "addons_price"));
        const ChosenAddon *entry = chosen(name);
        auto *box = new QWidget(m_addonsList);
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(0, 2, 0, 2);
        auto *first = new QHBoxLayout;
        auto *tick = new QCheckBox(name, box);
        tick->setAccessibleName(name);
        // Set before toggled is connected; otherwise drawing a ticked row would call toggleAddon
        // and rebuild the list from within this loop.
        tick->setChecked(entry != nullptr);
        QFont font = tick->font();
        font.setBold(entry != nullptr);
        tick->setFont(font);
        first->addWidget(tick, 1);
        first->addWidget(new QLabel(money(price), box));
        boxColumn->addLayout(first);
        // The add-on is captured by value, because the loop's reference points into
        // m_offeredAddons, which the next chosen item replaces.
        connect(tick, &QCheckBox::toggled, this, [this, addon](bool on) { toggleAddon(addon, on); });
        if (entry) {
            auto *second = new QHBoxLayout;
            second->addWidget(new QLabel(trKey("264"), box));
            auto *minus = new QPushButton(QStringLiteral("−"), box);
            minus->setAccessibleName(name + QStringLiteral(" −"));
            minus->setFixedSize(30, 28);
            auto *count = new QLabel(QString::number(entry->quantity), box);
            count->setObjectName(QStringLiteral("quantity"));
            count->setAlignment(Qt::AlignCenter);
            count->setMinimumWidth(24);
            auto *plus = new QPushButton(QStringLiteral("+"), box);
            plus->setAccessibleName(name + QStringLiteral(" +"));
            plus->setFixedSize(30, 28);
            second->addWidget(minus);
            second->addWidget(count);
            second->addWidget(plus);
            second->addStretch(1);
            second->addWidget(new QLabel(money(entry->price * entry->quantity), box));
            boxColumn->addLayout(second);
            connect(minus, &QPushButton::clicked, this, [this, name] { decreaseAddon(name); });
            connect(plus, &QPushButton::clicked, this, [this, name] { increaseAddon(name); });
        }
        layout->addWidget(box);
        box->show();   // now, so that the card is measured with it
    }
}

// Add-ons are not included. A quantity of 3 at 2.5 gives 7.5, and a field that does not parse
// counts as 0, so half-typed input gives no error here.
double LocalCustomAddInvoiceItemDialog::itemTotal() const
{
    return numberOf(m_quantity->text()) * numberOf(m_price->text());
}

// Call after a change to the quantity, price, add-ons or loading state: it redraws the sums, shows
// the rows above zero and sets the state of Save.
void LocalCustomAddInvoiceItemDialog::updateTotals()
{
    const QString header = trKey("445") + QStringLiteral("    ")
                           + (m_addonsTotal > 0 ? money(m_addonsTotal) : QStringLiteral("▾"));
    m_addonsHeader->setText(header);
    const double items = itemTotal();
    m_itemTotalLabel->setText(money(items));
    // Hides the whole row with its caption, since the value label's parent is the row from
    // totalsLine.
    m_itemTotalLabel->parentWidget()->setVisible(items > 0);
    m_addonsTotalLabel->setText(money(m_addonsTotal));
    m_addonsTotalLabel->parentWidget()->setVisible(m_addonsTotal > 0);
    m_grandTotalLabel->setText(money(grandTotal()));
    m_totals->setVisible(items + m_addonsTotal > 0);
    // Only loading disables Save. An incomplete form can still be submitted, and submitForm then
    // shows what is missing.
    m_save->setEnabled(!m_loading);
    m_save->setText(m_loading ? QStringLiteral("…") : trKey("224"));
    // Rows may just have appeared or gone, so the card is measured again.
    fit();
}

void LocalCustomAddInvoiceItemDialog::fit()
{
    // The middle part scrolls only when the whole card would pass 800.
    m_content->adjustSize();
    // Content 300 high gets a minimum of 300 and needs no scrolling; content 700 high gets 520,
    // leaving the card's maximum height to decide how much more is shown.
    m_scroll->setMinimumHeight(std::min(m_content->sizeHint().height(), 520));
    relayout();
}

// An empty text hides the label, so one call both reports and clears an error.
void LocalCustomAddInvoiceItemDialog::setError(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

QString LocalCustomAddInvoiceItemDialog::errorOf(const QString &field) const
{
    // A name other than "item" or "quantity" gives the price message.
    const QLabel *label = field == QLatin1String("item")       ? m_itemError
                          : field == QLatin1String("quantity") ? m_quantityError
                                                               : m_priceError;
    // isVisibleTo asks whether the label would show if the dialog were shown, so the message can
    // be read before the dialog is open.
    return label->isVisibleTo(const_cast<LocalCustomAddInvoiceItemDialog *>(this)) ? label->text() : QString();
}

// Gives one text for each shown row, caption then value, and nothing while the panel is hidden.
QStringList LocalCustomAddInvoiceItemDialog::totalsTexts() const
{
    QStringList out;
    if (!m_totals->isVisibleTo(const_cast<LocalCustomAddInvoiceItemDialog *>(this)))
        return out;
    for (QLabel *value : {m_itemTotalLabel, m_addonsTotalLabel, m_grandTotalLabel}) {
        QWidget *row = value->parentWidget();
        if (row->isVisibleTo(m_totals))
            out << row->findChild<QLabel *>(QStringLiteral("label"))->text() + QLatin1Char(' ') + value->text();
    }
    return out;
}

bool LocalCustomAddInvoiceItemDialog::submitForm()
{
    if (m_loading)
        return false;
    // All three checks run before the form is refused, so the user sees every message at once and
    // messages from an earlier try are cleared.
    setError(m_itemError, m_chosenItem ? QString() : trKey("221"));
    // A line of nothing, or given away, is not a sale: a whole quantity of at least 1 and a
    // price above 0, as for a changed line.
    setError(m_quantityError, LocalCustomQuantityPriceEditDialog::quantityMessage(m_quantity->text().trimmed()));
    setError(m_priceError, LocalCustomQuantityPriceEditDialog::priceMessage(m_price->text().trimmed()));
    // The messages just set decide the result: an empty label text means that its field passed.
    if (!m_chosenItem || !m_quantityError->text().isEmpty() || !m_priceError->text().isEmpty()) {
        // Error labels that have just appeared make the form taller.
        fit();
        return false;
    }
    // Each add-on carries its own total, so price 5 at quantity 3 goes out with 15.
    Json addons = Json::array();
    for (const ChosenAddon &addon : m_chosenAddons)
        addons.push_back(Json{{"addons_id", addon.addonId},
                              {"addons_name", addon.name.toStdString()},
                              {"addons_price", addon.price},
                              {"addons_quantity", addon.quantity},
                              {"addons_total", addon.price * addon.quantity}});
    const Json *itemId = field::present(*m_chosenItem, "items_id");
    // Quantity and unit price go out as the fields' text, the totals as numbers; the item id and
    // the unit are null when there is none.
    Json line{{"items_id", itemId ? *itemId : Json()},
              {"items_name", nameOf(*m_chosenItem).toStdString()},
              {"quantity", m_quantity->text().toStdString()},
              {"unit_price", m_price->text().toStdString()},
              {"unit", m_chosenUnit ? Json(m_chosenUnit->toStdString()) : Json()},
              {"addons", std::move(addons)},
              {"addons_total", m_addonsTotal},
              {"item_total", itemTotal()},
              {"grand_total", grandTotal()}};
    // The line is complete and the callback copied before closing, so nothing after close() reads
    // a member. The callback then runs with the card already closed and can open another dialog.
    OnSave onSave = m_onSave;
    close();
    if (onSave)
        onSave(line);
    return true;
}
