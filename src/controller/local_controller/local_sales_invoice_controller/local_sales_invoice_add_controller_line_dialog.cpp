/*
 * Keeps the typed texts, chosen add-ons and running total of a sales line dialog, and turns them
 * into a cart line. Texts stay raw while typed and are parsed only when a step, total or check
 * needs a number. Units, add-on choices and the selected unit are read through the form pointer,
 * so they come back empty once that form is gone. Changes made here emit changed() for the view to
 * re-read. Submitting goes to addLine or writeLine by dialog kind; both check the values and ask
 * the cart for a refusal before touching any line.
 */
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller_line_dialog.h"

#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/money.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "platform/number_text.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "core/functions/settings_options.h"

#include <cmath>

SalesLineDialogState::SalesLineDialogState(Kind kind, ItemsModel item, QObject *parent)
    : QObject(parent), m_kind(kind), m_item(std::move(item))
{
}

void SalesLineDialogState::setQuantityText(const QString &text)
{
    // Setting the same text ends here without a signal, so a listener that writes the text back on
    // changed() does not loop.
    if (m_quantityText == text)
        return;
    m_quantityText = text;
    Q_EMIT changed();
}

void SalesLineDialogState::setPriceText(const QString &text)
{
    if (m_priceText == text)
        return;
    m_priceText = text;
    Q_EMIT changed();
}

// Without registered services the price counts as fixed, so the pad cannot write it.
bool SalesLineDialogState::fixedPrice()
{
    const MyServices *services = MyServices::find();
    return !services || settings_options::isOn(services->store(), QStringLiteral("use_fixed_price"));
}

void SalesLineDialogState::setActiveField(Field field)
{
    if (m_activeField == field)
        return;
    m_activeField = field;
    Q_EMIT changed();
}

const std::vector<ItemUnit> &SalesLineDialogState::units() const
{
    // The result is a reference, so the empty case needs a list that outlives the call.
    static const std::vector<ItemUnit> none;
    return m_form ? m_form->itemUnits : none;
}

const std::vector<ItemAddons> &SalesLineDialogState::addons() const
{
    static const std::vector<ItemAddons> none;
    return m_form ? m_form->itemAddons : none;
}

std::optional<QString> SalesLineDialogState::selectedUnit() const
{
    return m_form ? m_form->selectedUnit : std::nullopt;
}

// Writes through to the shared form and updates it, so its other users see the choice too. The
// price text is left alone; unitChanged replaces that.
void SalesLineDialogState::setSelectedUnit(const std::optional<QString> &name)
{
    if (!m_form)
        return;
    m_form->selectedUnit = name;
    m_form->update();
    Q_EMIT changed();
}

// The total is taken as given, not recomputed from the list, so the caller must pass one that
// matches; later ticks and steps only adjust it by differences.
void SalesLineDialogState::setChosenAddons(std::vector<ChosenAddon> addons, double total)
{
    m_chosenAddons = std::move(addons);
    m_addonsTotal = total;
    Q_EMIT changed();
}

QString SalesLineDialogState::addonName(const ItemAddons &addon)
{
    return Translator::instance().language() == QLatin1String("ar") ? addon.addonsNameAr : addon.addonsNameEn;
}

QString SalesLineDialogState::unitName(const ItemUnit &unit)
{
    return translateDatabase(unit.unitNameAr, unit.unitNameEn);
}

// The pointer leads into the chosen list, so use it before the next tick, untick or
// setChosenAddons, which can move or remove entries.
const SalesLineDialogState::ChosenAddon *SalesLineDialogState::chosen(const QString &name) const
{
    for (const ChosenAddon &a : m_chosenAddons)
        if (a.name == name)
            return &a;
    return nullptr;
}

// The displayed name is the key of a chosen add-on, and its price is read once, at the tick, and
// kept with the entry.
void SalesLineDialogState::tickAddon(const ItemAddons &addon, bool ticked)
{
    const QString name = addonName(addon);
    auto it = std::find_if(m_chosenAddons.begin(), m_chosenAddons.end(),
                           [&](const ChosenAddon &a) { return a.name == name; });
    if (ticked) {
        const double price = readPrice(addon.addonsPrice);
        if (it != m_chosenAddons.end())
            *it = ChosenAddon{name, 1, price};
        else
            m_chosenAddons.push_back(ChosenAddon{name, 1, price});
        m_addonsTotal += price;
    } else {
        if (it == m_chosenAddons.end())
            return;
        // Takes off the whole entry, not one piece: quantity 3 at 2.00 lowers the total by 6.00.
        // It must run before the erase, which invalidates the iterator.
        m_addonsTotal -= static_cast<double>(it->quantity) * it->price;
        m_chosenAddons.erase(it);
        // Repeated additions and subtractions of doubles can end slightly below zero; the total
        // shown must not.
        if (m_addonsTotal < 0)
            m_addonsTotal = 0;
    }
    Q_EMIT changed();
}

void SalesLineDialogState::addonPlus(const QString &name)
{
    for (ChosenAddon &a : m_chosenAddons) {
        if (a.name != name)
            continue;
        a.quantity += 1;
        m_addonsTotal += a.price;
        Q_EMIT changed();
        return;
    }
}

void SalesLineDialogState::addonMinus(const QString &name)
{
    for (ChosenAddon &a : m_chosenAddons) {
        if (a.name != name || a.quantity <= 1)
            continue;
        a.quantity -= 1;
        m_addonsTotal -= a.price;
        Q_EMIT changed();
        return;
    }
}

// An empty or unreadable quantity counts as 0, so the first press gives "1".
void SalesLineDialogState::quantityPlus()
{
    setQuantityText(QString::number(readQuantity(m_quantityText).value_or(0) + 1));
}

void SalesLineDialogState::quantityMinus()
{
    // Stops at 1; an empty or unreadable text reads as 0 and stays as it is.
    const qint64 q = readQuantity(m_quantityText).value_or(0);
    if (q > 1)
        setQuantityText(QString::number(q - 1));
}

void SalesLineDialogState::padKey(const QString &key)
{
    // With a fixed price the pad only ever writes the quantity.
    const bool price = m_activeField == Field::price && !fixedPrice();
    QString text = price ? m_priceText : m_quantityText;
    if (key == QStringLiteral("⌫")) {
        if (text.isEmpty())
            return;
        text.chop(1);
    } else if (key == QLatin1String(".")) {
        // A second decimal point is ignored: "12.5" stays "12.5".
        if (text.contains(QLatin1Char('.')))
            return;
        text += key;
    } else {
        // Other keys are appended unchecked; whether the text reads as a number is decided when it
        // is used.
        text += key;
    }
    if (price)
        setPriceText(text);
    else
        setQuantityText(text);
}

void SalesLineDialogState::next()
{
    setActiveField(Field::price);
}

// Matches the name as displayed in the current language and falls back to the first unit when none
// matches. Only the price text changes here, not the form's selected unit.
void SalesLineDialogState::unitChanged(const QString &name)
{
    const std::vector<ItemUnit> &all = units();
    if (all.empty())
        return;
    const ItemUnit *unit = &all.front();
    for (const ItemUnit &u : all) {
        if (unitName(u) == name) {
            unit = &u;
            break;
        }
    }
    m_priceText = shownPrice(unit->unitPrice);
    Q_EMIT changed();
}

QString SalesLineDialogState::shownPrice(const QString &stored)
{
    // A unit's price as money ("12.50", not "12.5") with every decimal it has ("12.345"):
    // the line is charged the price as loaded. A zero or unreadable one as stored.
    const double price = readPrice(stored);
    return price > 0 ? money_round::fieldText(price) : stored;
}

std::optional<qint64> SalesLineDialogState::readQuantity(const QString &text)
{
    return number_text::parseWhole(text);
}

double SalesLineDialogState::readPrice(const QString &text)
{
    return number_text::parseNumber(text).value_or(0.0);
}

// With no quantity typed, a price of 12.50 and add-ons of 3.00, the edit dialog shows 15.50 and
// the add dialog 3.00. Add-ons are added once, not multiplied by the line quantity.
double SalesLineDialogState::lineTotal() const
{
    const qint64 fallback = m_kind == Kind::editLine ? 1 : 0;
    const qint64 q = readQuantity(m_quantityText).value_or(fallback);
    return static_cast<double>(q) * readPrice(m_priceText) + m_addonsTotal;
}

bool SalesLineDialogState::submit()
{
    if (m_kind == Kind::editLine) {
        // Save closes the dialog first; a refused value leaves the line as it was.
        Q_EMIT closeRequested();
        return writeLine();
    }
    return addLine();
}

bool SalesLineDialogState::padEnter()
{
    return m_kind == Kind::editLine ? writeLine() : addLine();
}

// Quantity is tested first, so it is the field reported when both are missing.
std::optional<SalesLineDialogState::Field> SalesLineDialogState::missingField() const
{
    if (readQuantity(m_quantityText).value_or(0) <= 0)
        return Field::quantity;
    if (readPrice(m_priceText) <= 0)
        return Field::price;
    return std::nullopt;
}

bool SalesLineDialogState::addLine()
{
    const qint64 quantity = readQuantity(m_quantityText).value_or(0);
    const double price = readPrice(m_priceText);
    if (missingField()) {
        CustomDefaultDialogs::error(trKey("105"), trKey("225"));
        return false;
    }
    auto *cart = Registry::instance().find<LocalSalesCartController>();
    if (!cart)
        return false;
    // The quantity joins what the cart holds of the same unit.
    const QString unit = selectedUnit().value_or(QString());
    // If the cart holds 3 of this item in this unit and 2 are typed, the check receives "2" with 3
    // alongside. Lines without a unit compare as an empty name, matching a dialog with no unit
    // chosen.
    qint64 alongside = 0;
    for (const CartItemsModel &line : cart->cartItems())
        if (line.items.itemsId == m_item.itemsId && line.unit.value_or(QString()) == unit)
            alongside += line.quantity;
    if (const auto refusal = cart->quantityRefusal(units(), unit, m_quantityText, alongside); refusal.refused()) {
        CustomDefaultDialogs::warning(refusal.title, refusal.message);
        return false;
    }
    cart->addToCart(m_item, quantity, selectedUnit(), price,
                    LocalSalesInvoiceAddControllerImp::convertAddonsMapToList(m_chosenAddons), m_addonsTotal);
    Q_EMIT closeRequested();
    CustomDefaultDialogs::success(trKey("107"), trKey("108"));
    return true;
}

// Overwrites the cart line in place. Every check comes before the first assignment, so a refusal
// leaves the line whole.
bool SalesLineDialogState::writeLine()
{
    const qint64 quantity = readQuantity(m_quantityText).value_or(0);
    const double price = readPrice(m_priceText);
    if (quantity <= 0 || price <= 0) {
        CustomDefaultDialogs::error(trKey("105"), trKey("106"));
        return false;
    }
    auto *cart = Registry::instance().find<LocalSalesCartController>();
    CartItemsModel *line = cart ? cart->lineAt(m_lineIndex) : nullptr;
    // The line must still be the one the dialog opened on.
    if (!line || line->items.itemsId != m_item.itemsId)
        return false;
    // The selected unit counts only when units were loaded; otherwise the line's own unit is
    // checked and kept.
    const QString unit = !units().empty() && selectedUnit() ? *selectedUnit() : line->unit.value_or(QString());
    // No alongside quantity is passed, since the typed quantity replaces the line's rather than
    // joining it.
    if (const auto refusal = cart->quantityRefusal(units().empty() ? line->items.units : units(), unit, m_quantityText);
        refusal.refused()) {
        CustomDefaultDialogs::warning(refusal.title, refusal.message);
        return false;
    }
    line->quantity = quantity;
    line->price = price;
    line->addonsTotal = m_addonsTotal;
    if (!units().empty() && selectedUnit())
        line->unit = selectedUnit();
    line->selectedAddons = LocalSalesInvoiceAddControllerImp::convertAddonsMapToList(m_chosenAddons);
    // The fields were written directly through the pointer, so the cart is updated only once all
    // of them are in place.
    cart->update();
    CustomDefaultDialogs::success(trKey("113"), trKey("538"));
    return true;
}
