#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"

#include "controller/local_controller/local_sales_cart_controller/line_quantity.h"
#include "platform/number_text.h"

#include "controller/shared/held_cart_lines.h"
#include "controller/shared/held_invoice_name.h"
#include "core/class/unknown_writes.h"
#include "core/functions/outcome_unknown.h"
#include "core/functions/built_in_text.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/outcome_unknown.h"
#include "core/functions/invoice_totals.h"
#include "core/functions/money.h"
#include "core/functions/settings_options.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/retold_text.h"
#include "platform/translator.h"

#include <QCoroFuture>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace {

SaleSuccessPresenter *g_presenter = nullptr;

constexpr std::size_t kKeptSales = 20;

// Kept with its pair, so that a message of it on show follows a change of language.
QString builtIn(const char *arabic, const char *english)
{
    return retold_text::builtIn(arabic, english);
}

// The stored reasons of a refused sale that have a text in both languages.
struct KnownReason {
    const char *arabic;
    const char *english;
};
const KnownReason kKnownReasons[] = {
    {"فشل في تحديث المخزون للمنتج: ", "The stock could not be updated for the item: "},
    {"فشل في تحديث المخزون", "The stock could not be updated"},
};

// A sale stored while its screen was not there to show it: said wherever the cashier is.
void tellStoredUnseen(bool printed)
{
    CustomDefaultDialogs::success(trKey("24"), trKey(printed ? "392" : "139"));
}

// A discount outside 0..100 (or no number) is no discount.
double appliedDiscountPercent(const QString &text)
{
    const auto value = number_text::parseNumber(text);
    if (!value || !(*value >= 0 && *value <= 100))
        return 0;
    return *value;
}

// Only a rate the cart takes is computed with: a refused one counts as no VAT until it is
// put right, as a refused discount counts as none.
double appliedTaxPercent(const QString &text)
{
    const auto value = number_text::parseNumber(text);
    if (!value || !invoice_totals::statedRate(*value))
        return 0;
    return *value;
}

} // namespace

namespace sale_messages {

QString failureReason(const QString &stored)
{
    QString reason = stored.trimmed();
    for (const char *lead : {"701"})
        for (const QString &text : {trKey(lead).trimmed(), Translator::instance().text(QStringLiteral("ar"), QString::fromLatin1(lead)).trimmed(),
                                    Translator::instance().text(QStringLiteral("en"), QString::fromLatin1(lead)).trimmed()})
            if (!text.isEmpty() && text != QLatin1String(lead) && reason.startsWith(text)) {
                reason = reason.mid(text.size()).trimmed();
                break;
            }
    // The class names an error carries ("Exception: ", "DatabaseError: ") say nothing to a shop.
    static const QRegularExpression className(QStringLiteral("^(?:[A-Za-z]*(?:Exception|Error)\\s*:\\s*)+"));
    reason.remove(className);
    reason = reason.trimmed();
    for (const KnownReason &known : kKnownReasons) {
        const QString arabic = QString::fromUtf8(known.arabic);
        if (reason.startsWith(arabic))
            return builtIn(known.arabic, known.english) + reason.mid(arabic.size());
    }
    return reason.isEmpty() ? trKey("177") : reason;
}

} // namespace sale_messages

namespace sale_numbers {

QString shortestText(double value)
{
    return json::formNumber(value);
}

} // namespace sale_numbers

// ---------------------------------------------------------------------------------------
// SaleSnapshot: the one place the totals are computed.

namespace {
// The lines as the sale charges them, added in whole cents so the sum is one exactly.
double sumLines(const std::vector<CartItemsModel> &lines)
{
    qint64 cents = 0;
    for (const CartItemsModel &line : lines)
        cents += invoice_totals::centsOf(line.total());
    return double(cents) / 100;
}
} // namespace

double SaleSnapshot::totalAmount() const
{
    return sumLines(lines);
}

double SaleSnapshot::taxPercent() const
{
    return appliedTaxPercent(taxPercentText);
}

double SaleSnapshot::taxAmount() const
{
    return totals().taxAmount;
}

double SaleSnapshot::discountPercent() const
{
    return appliedDiscountPercent(discountPercentText);
}

double SaleSnapshot::discountAmount() const
{
    return totals().discountAmount;
}

double SaleSnapshot::finalAmount() const
{
    return totals().finalAmount;
}

InvoiceTotals SaleSnapshot::totals() const
{
    return invoice_totals::sale(totalAmount(), taxEnabled ? taxPercent() : 0, discountPercent(), roundDown);
}

double SaleSnapshot::exchangeAmount() const
{
    return number_text::parseNumber(exchangeAmountText).value_or(0);
}

double SaleSnapshot::receivedAmount() const
{
    return number_text::parseNumber(receivedAmountText).value_or(0) + exchangeAmount();
}

double SaleSnapshot::networkAmount() const
{
    return number_text::parseNumber(receivedAmountText).value_or(0);
}

bool SaleSnapshot::cardWithoutAmount() const
{
    const QString typed = receivedAmountText.trimmed();
    const std::optional<double> card = number_text::parseNumber(typed);
    return typed.isEmpty() || (card && *card == 0);
}

bool SaleSnapshot::cashAsked() const
{
    if (paymentChoice != QLatin1String("network_payment"))
        return false;
    const double card = money_round::cents(networkAmount());
    return card > 0 && card < money_round::cents(finalAmount());
}

// A cash part the dialog no longer shows (the card amount cleared, or at the net) is no
// cash: the sale neither counts it nor keeps it.
double SaleSnapshot::cashAmount() const
{
    return cashAsked() ? number_text::parseNumber(cashAmountText).value_or(0) : 0;
}

// Against the net as shown and asked for, to the cent: paying the shown 43.13 of a net
// of 43.125 leaves nothing over. A card sale with no card amount is paid by card in full,
// as its save takes it.
double SaleSnapshot::remainingAmount() const
{
    const double due = money_round::cents(finalAmount());
    if (paymentChoice == QLatin1String("network_payment"))
        return cardWithoutAmount() ? 0.0 : money_round::cents(networkAmount() + cashAmount() - due);
    return money_round::cents(receivedAmount() - due);
}

bool SaleSnapshot::cardAboveNet() const
{
    return paymentChoice == QLatin1String("network_payment")
        && money_round::cents(networkAmount()) > money_round::cents(finalAmount());
}

QString SaleSnapshot::paymentRefusal() const
{
    // Whatever the payment method: a credit sale left on cash is refused as short.
    if (paymentChoice == QLatin1String("cash_payment") || paymentChoice == QLatin1String("exchange_payment"))
        return remainingAmount() < 0 ? trKey("605") : QString();
    if (paymentChoice != QLatin1String("network_payment") || paymentMethod != QLatin1String("cash"))
        return {};
    // No card amount (left empty, or the 0.00 the cart starts with): the card pays the rest.
    if (cardWithoutAmount())
        return {};
    const std::optional<double> card = number_text::parseNumber(receivedAmountText.trimmed());
    if (!card || *card < 0)
        return trKey("605");
    if (cardAboveNet())
        return LocalSalesCartController::cardAboveNetText();
    return remainingAmount() < 0 ? trKey("605") : QString();
}

SaleSuccessPresenter *SaleSuccessPresenter::current()
{
    return g_presenter;
}

void SaleSuccessPresenter::install(SaleSuccessPresenter *presenter)
{
    g_presenter = presenter;
}

// ---------------------------------------------------------------------------------------

LocalSalesCartController::LocalSalesCartController() : LocalSalesCartController(std::make_unique<LocalSalesCartBackend>())
{
}

LocalSalesCartController::LocalSalesCartController(std::unique_ptr<SalesCartBackend> backend)
    : m_customerName(new TextController(this)),
      m_deliveryNumber(new TextController(this)),
      m_discountPercent(new TextController(QStringLiteral("0"), this)),
      m_taxPercent(new TextController(this)),
      m_exchangeAmount(new TextController(this)),
      m_receivedAmount(new TextController(this)),
      m_exchangeInvoiceId(new TextController(this)),
      m_cashAmount(new TextController(this)),
      m_services(MyServices::find()),
      m_backend(std::move(backend))
{
    // A credit found for one return is never posted with another number (or none).
    connect(m_exchangeInvoiceId, &TextController::textChanged, this, [this](const QString &number) {
        if (m_exchangeFoundFor.isEmpty() || number == m_exchangeFoundFor)
            return;
        m_exchangeFoundFor.clear();
        m_exchangeAmount->clear();
        update();
    });
}

LocalSalesCartController::~LocalSalesCartController() = default;

void LocalSalesCartController::onInit()
{
    m_backend->init();
    // Once the screen is built, so that its message can show over it.
    QPointer<LocalSalesCartController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->checkBranchAvailability();
    });
    m_taxPercent->setText(m_taxEnabled ? QStringLiteral("15") : QStringLiteral("0"));
    if (m_paymentChoice == QLatin1String("network_payment"))
        m_receivedAmount->setText(money_round::text(finalAmount()));
    else
        m_receivedAmount->clear();
}

bool LocalSalesCartController::checkBranchAvailability()
{
    if (m_backend->hasBranch())
        return true;
    Q_EMIT branchMissing();
    return false;
}

void LocalSalesCartController::onClose()
{
    // The payment texts go with the controller (they are its children); nothing is
    // written anywhere on close.
    m_savedSales.clear();
}

CartItemsModel *LocalSalesCartController::lineAt(int index)
{
    if (index < 0 || index >= lineCount())
        return nullptr;
    return &m_cartItems[std::size_t(index)];
}

bool LocalSalesCartController::_compareAddons(std::vector<InvoiceAddonsModel> &lineAddons,
                                              std::vector<InvoiceAddonsModel> &newAddons)
{
    if (lineAddons.empty() && newAddons.empty())
        return true;
    if (lineAddons.size() != newAddons.size())
        return false;
    const auto byName = [](const InvoiceAddonsModel &a, const InvoiceAddonsModel &b) { return a.addonsName < b.addonsName; };
    std::sort(lineAddons.begin(), lineAddons.end(), byName);
    std::sort(newAddons.begin(), newAddons.end(), byName);
    for (std::size_t i = 0; i < lineAddons.size(); ++i) {
        if (lineAddons[i].addonsName != newAddons[i].addonsName
            || lineAddons[i].addonsQuantity != newAddons[i].addonsQuantity)
            return false;
    }
    return true;
}

void LocalSalesCartController::addToCart(const ItemsModel &item, qint64 quantity, const OptText &unit, double price,
                                         std::vector<InvoiceAddonsModel> selectedAddons, double addonsTotal)
{
    for (CartItemsModel &line : m_cartItems) {
        if (line.items.itemsId != item.itemsId || line.unit != unit)
            continue;
        if (!_compareAddons(line.selectedAddons, selectedAddons))
            continue;
        line.quantity += quantity;
        line.price = price;
        line.unit = unit;
        line.selectedAddons = std::move(selectedAddons);
        // The add-ons total is per line, not per unit: each add brings its own add-ons.
        line.addonsTotal += addonsTotal;
        update();
        return;
    }
    m_cartItems.emplace_back(item, quantity, price, unit, std::move(selectedAddons), addonsTotal);
    update();
}

void LocalSalesCartController::removeFromCart(int lineIndex)
{
    if (lineIndex < 0 || lineIndex >= lineCount())
        return;
    m_cartItems.erase(m_cartItems.begin() + lineIndex);
    // The last line gone starts a new sale: a new sale is no second send of an unknown one.
    if (m_cartItems.empty())
        m_outcomeUnknown = false;
    update();
}

void LocalSalesCartController::setLineQuantity(int index, qint64 quantity)
{
    if (CartItemsModel *line = lineAt(index)) {
        line->quantity = quantity;
        update();
    }
}

LocalSalesCartController::QuantityRefusal LocalSalesCartController::lineQuantityRefusal(int index,
                                                                                      const QString &digits) const
{
    if (index < 0 || index >= lineCount())
        return {};
    const CartItemsModel &line = m_cartItems[std::size_t(index)];
    return quantityRefusal(line.items.units, line.unit.value_or(QString()), digits);
}

LocalSalesCartController::QuantityRefusal LocalSalesCartController::quantityRefusal(const std::vector<ItemUnit> &units,
                                                                                  const QString &unit,
                                                                                  const QString &digits,
                                                                                  qint64 alongside) const
{
    const QString text = number_text::westernDigits(digits).trimmed();
    bool ok = false;
    const qint64 typed = text.toLongLong(&ok);
    const line_quantity::Refusal words = line_quantity::tooLarge();
    const QuantityRefusal tooLarge{words.title, words.message};
    if (!ok) {
        // A figure too long to read is too large; anything else is no quantity at all.
        static const QRegularExpression allDigits(QStringLiteral("^[0-9]+$"));
        return allDigits.match(text).hasMatch() ? tooLarge : QuantityRefusal{};
    }
    if (typed > kMaxLineQuantity || typed + alongside > kMaxLineQuantity)
        return tooLarge;
    const qint64 quantity = typed + alongside;
    const bool negativeAllowed = m_services && settings_options::isOn(m_services->store(), QStringLiteral("allow_negative_stock"));
    if (negativeAllowed || unit.isEmpty())
        return {};
    for (const ItemUnit &u : units) {
        if (u.unitNameAr != unit && u.unitNameEn != unit)
            continue;
        const std::optional<double> stock = number_text::parseNumber(u.quantity);
        if (stock && double(quantity) > *stock)
            return {trKey("1573"), trKey("1380") + QStringLiteral(" : ") + QString::number(*stock, 'g', 15)};
        break;
    }
    return {};
}

void LocalSalesCartController::clearCart()
{
    m_outcomeUnknown = false;
    m_cartItems.clear();
    m_exchangeFoundFor.clear();
    m_exchangeAmount->setText(QStringLiteral("0"));
    m_receivedAmount->clear();
    m_exchangeInvoiceId->clear();
    m_cashAmount->clear();
    m_customerName->clear();
    m_deliveryNumber->clear();
    m_selectedCustomer.reset();
    m_discountPercent->setText(QStringLiteral("0"));
    m_paymentChoice = QStringLiteral("network_payment");
    update();
}

LocalSalesCartController::HeldSale LocalSalesCartController::hold() const
{
    HeldSale held;
    held.lines = m_cartItems;
    held.customer = m_selectedCustomer;
    held.customerName = m_customerName->text();
    held.deliveryNumber = m_deliveryNumber->text();
    held.paymentMethod = m_paymentMethod;
    held.paymentChoice = m_paymentChoice;
    held.discountPercent = m_discountPercent->text();
    held.taxPercent = m_taxPercent->text();
    held.exchangeAmount = m_exchangeAmount->text();
    held.receivedAmount = m_receivedAmount->text();
    held.exchangeInvoiceId = m_exchangeInvoiceId->text();
    held.cashAmount = m_cashAmount->text();
    held.exchangeFoundFor = m_exchangeFoundFor;
    held.roundDown = m_roundDown;
    held.taxEnabled = m_taxEnabled;
    held.outcomeUnknown = m_outcomeUnknown;
    return held;
}

void LocalSalesCartController::resume(const HeldSale &held)
{
    m_cartItems = held.lines;
    m_selectedCustomer = held.customer;
    m_customerName->setText(held.customerName);
    m_deliveryNumber->setText(held.deliveryNumber);
    m_paymentMethod = held.paymentMethod;
    m_paymentChoice = held.paymentChoice;
    m_discountPercent->setText(held.discountPercent);
    m_taxPercent->setText(held.taxPercent);
    // The return number first: setting it drops a credit found for another number.
    m_exchangeInvoiceId->setText(held.exchangeInvoiceId);
    m_exchangeFoundFor = held.exchangeFoundFor;
    m_exchangeAmount->setText(held.exchangeAmount);
    m_receivedAmount->setText(held.receivedAmount);
    m_cashAmount->setText(held.cashAmount);
    m_roundDown = held.roundDown;
    m_taxEnabled = held.taxEnabled;
    m_outcomeUnknown = held.outcomeUnknown;
    update();
}

bool LocalSalesCartController::holdsNothing() const
{
    return m_cartItems.empty() && !m_selectedCustomer && m_deliveryNumber->text().isEmpty() && !m_outcomeUnknown;
}

void LocalSalesCartController::removeAllLines()
{
    m_cartItems.clear();
    m_outcomeUnknown = false;
    update();
}

void LocalSalesCartController::selectCustomer(const CustomersModel &customer)
{
    m_selectedCustomer = customer;
    m_customerName->setText(customer.name.value_or(QString()));
    update();
}

void LocalSalesCartController::setSelectedPaymentMethod(const QString &method)
{
    m_paymentMethod = method;
    update();
}

void LocalSalesCartController::setSelectedNetworkOrCashPayment(const QString &choice)
{
    m_paymentChoice = choice;
    update();
}

void LocalSalesCartController::setRoundDown(bool on)
{
    m_roundDown = on;
    update();
}

void LocalSalesCartController::setTaxEnabled(bool on)
{
    m_taxEnabled = on;
    update();
}

SaleSnapshot LocalSalesCartController::snapshot() const
{
    SaleSnapshot s;
    s.lines = m_cartItems;
    s.customer = m_selectedCustomer;
    s.customerName = m_customerName->text();
    s.additionalNumber = m_deliveryNumber->text();
    s.paymentMethod = m_paymentMethod;
    s.paymentChoice = m_paymentChoice;
    s.taxEnabled = m_taxEnabled;
    s.taxPercentText = m_taxPercent->text();
    s.discountPercentText = m_discountPercent->text();
    s.roundDown = m_roundDown;
    s.receivedAmountText = m_receivedAmount->text();
    s.cashAmountText = m_cashAmount->text();
    s.exchangeAmountText = m_exchangeAmount->text();
    s.exchangeInvoiceId = m_exchangeInvoiceId->text();
    return s;
}

double LocalSalesCartController::totalAmount() const
{
    return sumLines(m_cartItems);
}

double LocalSalesCartController::taxAmount() const
{
    return totals().taxAmount;
}

InvoiceTotals LocalSalesCartController::totals() const
{
    const double taxPercent = m_taxEnabled ? appliedTaxPercent(m_taxPercent->text()) : 0;
    return invoice_totals::sale(totalAmount(), taxPercent, discountPercent(), m_roundDown);
}

bool LocalSalesCartController::discountInRange() const
{
    const std::optional<double> discount = number_text::parseNumber(m_discountPercent->text());
    return discount && *discount >= 0 && *discount <= 100;
}

// One bound, e-invoicing on or off: a sale of a switched-off period is signed once it is
// on again, so its rate must be one the e-invoice can state.
bool LocalSalesCartController::taxRateAccepted() const
{
    if (!m_taxEnabled)
        return true;
    const std::optional<double> rate = number_text::parseNumber(m_taxPercent->text());
    return !rate || invoice_totals::statedRate(*rate);
}

QString LocalSalesCartController::taxRateText()
{
    return builtIn("نسبة الضريبة يجب أن تكون من 0 إلى 100 بمنزلتين عشريتين على الأكثر",
                   "The VAT rate must be from 0 to 100 with at most two decimals");
}

QString LocalSalesCartController::discountRangeText()
{
    return builtIn("نسبة الخصم يجب أن تكون بين 0 و 100", "The discount percent must be between 0 and 100");
}

QString LocalSalesCartController::cardAboveNetText()
{
    return builtIn("مبلغ الشبكة لا يمكن أن يزيد على المبلغ الأساسي، فالشبكة لا تعطي باقياً",
                   "The network amount cannot be above the base amount: a card gives no change");
}

double LocalSalesCartController::discountPercent() const
{
    return appliedDiscountPercent(m_discountPercent->text());
}

double LocalSalesCartController::discountAmount() const
{
    return totals().discountAmount;
}

double LocalSalesCartController::finalAmount() const
{
    return totals().finalAmount;
}

double LocalSalesCartController::exchangeAmount() const
{
    return number_text::parseNumber(m_exchangeAmount->text()).value_or(0);
}

double LocalSalesCartController::receivedAmount() const
{
    return number_text::parseNumber(m_receivedAmount->text()).value_or(0) + exchangeAmount();
}

double LocalSalesCartController::networkAmount() const
{
    return number_text::parseNumber(m_receivedAmount->text()).value_or(0);
}

double LocalSalesCartController::cashAmount() const
{
    return snapshot().cashAmount();
}

double LocalSalesCartController::remainingAmount() const
{
    return snapshot().remainingAmount();
}

// ---------------------------------------------------------------------------------------
// Exchange credit

QCoro::Task<void> LocalSalesCartController::searchExchangeInvoice(QString returnNumber)
{
    if (returnNumber.isEmpty())
        co_return;
    QPointer<LocalSalesCartController> self(this);
    auto fetching = fetchExchangeInvoiceAmount(returnNumber);
    co_await fetching;
    if (self)
        update();
}

QCoro::Task<void> LocalSalesCartController::fetchExchangeInvoiceAmount(QString returnNumber)
{
    const quint64 token = m_exchangeTokens.next();
    QPointer<LocalSalesCartController> self(this);
    auto lookup = m_backend->exchangeCredit(returnNumber);
    const ExchangeCredit credit = co_await lookup;
    if (!self || !m_exchangeTokens.isCurrent(token))
        co_return;
    switch (credit.kind) {
    case ExchangeCredit::Kind::found:
        creditExchange(returnNumber, credit.amount);
        break;
    case ExchangeCredit::Kind::missing:
        CustomDefaultDialogs::error(trKey("105"), trKey("606"));
        break;
    case ExchangeCredit::Kind::used:
        CustomDefaultDialogs::error(trKey("105"), builtIn("هذا المرتجع استُخدم للاستبدال من قبل",
                                                         "This return has already been used for an exchange"));
        break;
    case ExchangeCredit::Kind::failed:
        CustomDefaultDialogs::error(trKey("105"), trKey("607"));
        break;
    case ExchangeCredit::Kind::refused:
        CustomDefaultDialogs::error(trKey("105"), credit.message);
        break;
    }
}

void LocalSalesCartController::creditExchange(const QString &returnNumber, double amount)
{
    m_exchangeFoundFor = returnNumber;
    m_exchangeAmount->setText(sale_numbers::shortestText(amount));
    update();
}

void LocalSalesCartController::clearReceivedAmount()
{
    m_receivedAmount->clear();
    update();
}

void LocalSalesCartController::clearExchange()
{
    m_exchangeFoundFor.clear();
    m_exchangeAmount->clear();
    m_receivedAmount->clear();
    m_exchangeInvoiceId->clear();
    update();
}

// ---------------------------------------------------------------------------------------
// Saving

Json LocalSalesCartController::lineMaps(const std::vector<CartItemsModel> &lines)
{
    Json maps = Json::array();
    for (const CartItemsModel &line : lines) {
        Json addons = Json::array();
        for (const InvoiceAddonsModel &addon : line.selectedAddons)
            addons.push_back({{"addons_name", addon.addonsName.toStdString()},
                              {"addons_price", addon.addonsPrice},
                              {"addons_quantity", addon.addonsQuantity}});
        maps.push_back({
            {"product_id", line.items.itemsId.toStdString()},
            {"product_name", translateDatabase(line.items.itemsNameAr.value_or(QString()),
                                               line.items.itemsNameEn.value_or(QString()))
                                 .toStdString()},
            {"quantity", double(line.quantity)},
            {"unit_price", line.price},
            {"total_price", line.total()},
            {"unit", line.unit.value_or(QString()).toStdString()},
            {"addons", std::move(addons)},
            {"addons_price", line.addonsTotal},
        });
    }
    return maps;
}

Json LocalSalesCartController::lineMaps() const
{
    return lineMaps(m_cartItems);
}

QString LocalSalesCartController::signedInUserId() const
{
    const QString userId = m_services ? m_services->store().string(QStringLiteral("id")) : QString();
    if (userId.isEmpty())
        throw std::runtime_error(trKey("695").toStdString());
    return userId;
}

void LocalSalesCartController::setSaving(bool saving)
{
    if (m_isSaving == saving)
        return;
    m_isSaving = saving;
    Q_EMIT savingChanged(saving);
    update();
}

QCoro::Task<void> LocalSalesCartController::saveInvoice()
{
    return save(false);
}

QCoro::Task<void> LocalSalesCartController::saveAndPrintInvoice()
{
    return save(true);
}

QCoro::Task<void> LocalSalesCartController::save(bool print)
{
    // A second press while a save runs must never store the sale twice.
    if (m_isSaving)
        co_return;
    if (m_cartItems.empty()) {
        CustomDefaultDialogs::warning(trKey("123"), trKey("176"));
        co_return;
    }
    // A sale that may already be stored is not sent again on its own: what to do instead,
    // under the title its outcome was told with.
    if (m_outcomeUnknown) {
        CustomDefaultDialogs::warning(trKey("483"), unknownOutcomeText());
        co_return;
    }
    // The discount posted is the one the totals apply: a percent outside 0..100 is refused
    // rather than silently dropped.
    if (!discountInRange()) {
        CustomDefaultDialogs::error(trKey("105"), discountRangeText());
        co_return;
    }
    if (!number_text::parseNumber(m_taxPercent->text())) {
        CustomDefaultDialogs::error(trKey("105"), builtIn("نسبة الضريبة ليست رقماً", "The tax percent is not a number"));
        co_return;
    }
    if (!taxRateAccepted()) {
        CustomDefaultDialogs::error(trKey("105"), taxRateText());
        co_return;
    }
    if (!m_backend->mayStore())
        co_return;
    // Only what adds up is stored: never a card sale short of the net, nor one whose card
    // would hand back change.
    if (const QString refusal = paymentRefusal(); !refusal.isEmpty()) {
        CustomDefaultDialogs::warning(trKey("483"), refusal);
        co_return;
    }
    // A credit sale is owed by someone: the customer's balance carries it.
    if (m_paymentMethod == QLatin1String("deferred") && !m_selectedCustomer) {
        CustomDefaultDialogs::warning(trKey("483"), builtIn("البيع الآجل يحتاج إلى عميل، اختر العميل أولاً",
                                                           "A credit sale needs a customer: select the customer first"));
        co_return;
    }

    // The same sale rung up again after one of unknown outcome (a sign-out, a restart, the
    // screen opened anew) asks first.
    const Json held = heldRecord();
    if (!unknown_writes::maySend(QString::fromLatin1(unknown_writes::kSale), held))
        co_return;
    // Named as the sales invoices list would show it stored.
    const QString heldName =
        held_invoice::name(m_selectedCustomer ? m_selectedCustomer->name.value_or(QString()) : QString(), finalAmount());

    // The save, the authority and the printer take their time: the success dialog, whose
    // buttons act on this sale, comes only while the sales screen is still on show.
    const ActionScreen screen;
    setSaving(true);
    // Held by this save: a sale stored once the screen has gone still ends with its e-invoice.
    const std::shared_ptr<ZatcaInvoiceService> zatca = m_zatcaInvoiceService;
    try {
        SaleSnapshot saved = snapshot();
        // The sale stored is the one handed over (and printed), never the cart as it is now.
        auto storing = m_backend->store(saved, signedInUserId());
        QPointer<LocalSalesCartController> self(this);
        const InvoiceStoreAnswer answer = co_await storing;
        saved.storedIn = answer.storedIn;
        if (answer.kind == InvoiceStoreAnswer::Kind::unknown) {
            // Perhaps stored, also when the screen went meanwhile: the cashier hears it
            // wherever they are, and the same sale rung up again asks first.
            unknown_writes::remember(QString::fromLatin1(unknown_writes::kSale), held, heldName);
            console::line(QStringLiteral("⚠️ ") + unknownOutcomeText());
            outcome_unknown::tell();
        }
        // The sales screen closed while the sale was written: the cashier still hears what
        // became of it; if it is stored, nothing is left to show or clear but its e-invoice.
        if (!self) {
            if (answer.kind == InvoiceStoreAnswer::Kind::stored) {
                tellStoredUnseen(false);
                auto reporting = reportLeftSale(zatca, answer.invoiceNumber, saved, std::nullopt);
                co_await reporting;
            } else if (answer.kind == InvoiceStoreAnswer::Kind::refused) {
                CustomDefaultDialogs::error(
                    trKey("105"), sale_messages::failureReason(answer.message.isEmpty() ? trKey("177") : answer.message));
            }
            co_return;
        }

        if (answer.kind == InvoiceStoreAnswer::Kind::stored) {
            const QString invoiceNumber = answer.invoiceNumber;
            keepSavedSale(invoiceNumber, saved);

            SavedSaleNotice notice;
            notice.invoiceNumber = invoiceNumber;
            notice.paymentMethod = saved.paymentMethod;
            notice.paymentChoice = saved.paymentChoice;
            notice.finalAmount = saved.finalAmount();
            // What the e-invoice and the success dialog need of the file, read on the
            // database worker.
            auto readingStored = m_backend->storedSale(invoiceNumber);
            const SalesCartBackend::StoredSale stored = co_await readingStored;
            if (!self) {
                tellStoredUnseen(false);
                auto reporting = reportLeftSale(zatca, invoiceNumber, saved, stored.time);
                co_await reporting;
                co_return;
            }
            m_storedCompany = stored.company;
            // A setting that could not be read is no reason to leave the sale unreported:
            // the report reads it again, and tells when it still cannot.
            const bool eInvoicing = stored.eInvoicing || stored.eInvoicingUnread;
            if (stored.eInvoicing) {
                auto signing = signForPrint(invoiceNumber, saved, stored.time);
                co_await signing;
                if (!self) {
                    tellStoredUnseen(false);
                    auto reporting = reportLeftSale(zatca, invoiceNumber, saved, stored.time);
                    co_await reporting;
                    co_return;
                }
            }
            // A standard invoice is cleared before it is printed: the buyer's copy is the
            // authority's cleared document with its QR.
            std::optional<Json> eInvoice;
            if (!eInvoicing) {
                console::line(QStringLiteral("📋 ZATCA غير مفعل - تخطي الإرسال"));
                eInvoice = Json::object();
            } else if (ZatcaInvoiceService::isStandard(zatcaCustomer(saved))) {
                auto clearing = _sendToZatcaIfEnabled(invoiceNumber, saved, stored.time);
                eInvoice = co_await clearing;
                if (!self) {
                    tellStoredUnseen(false);
                    co_return;
                }
            }
            if (print) {
                // The sale is stored whatever the printer does: a failed print becomes a
                // note on the success dialog, which can print it again.
                try {
                    auto printing = printInvoice(invoiceNumber);
                    const sale_print::Delivery delivery = co_await printing;
                    // Shared counts as done, and the dialog says where the file is; a print
                    // dialog closed without printing leaves the print button to try again.
                    notice.savedTo = delivery.savedPath;
                    notice.printed = delivery.reached;
                } catch (const std::exception &e) {
                    notice.printError = QString::fromUtf8(e.what());
                    console::line(QStringLiteral("❌ ") + notice.printError);
                }
            }
            if (!self) {
                tellStoredUnseen(notice.printed);
                if (!eInvoice && eInvoicing) {
                    auto reporting = reportLeftSale(zatca, invoiceNumber, saved, stored.time);
                    co_await reporting;
                }
                co_return;
            }
            if (!eInvoice) {
                auto reporting = _sendToZatcaIfEnabled(invoiceNumber, saved, stored.time);
                eInvoice = co_await reporting;
                if (!self) {
                    tellStoredUnseen(notice.printed);
                    co_return;
                }
            }
            notice.eInvoice = eInvoiceText(*eInvoice);
            notice.eInvoiceRejected =
                eInvoice->value("rejected", false) == true || eInvoice->value("notReported", false) == true;

            if (!screen.onShow())
                tellStoredUnseen(notice.printed);
            else if (SaleSuccessPresenter *presenter = SaleSuccessPresenter::current())
                presenter->show(this, notice);
            else
                console::line(QStringLiteral("✅ ") + trKey(notice.printed ? "392" : "139") + QStringLiteral(" ")
                              + invoiceNumber);
            clearCart();
        } else if (answer.kind == InvoiceStoreAnswer::Kind::unknown) {
            // The cart stays as it is, locked against a second send.
            m_outcomeUnknown = true;
        } else {
            const QString message = answer.message.isEmpty() ? trKey("177") : answer.message;
            if (print)
                console::line(message);
            CustomDefaultDialogs::error(trKey("105"), sale_messages::failureReason(message));
        }
    } catch (const std::exception &e) {
        if (print)
            console::line(QString::fromUtf8(e.what()));
        CustomDefaultDialogs::error(trKey("105"), sale_messages::failureReason(QString::fromUtf8(e.what())));
    }
    setSaving(false);
}

Json LocalSalesCartController::heldRecord() const
{
    // What the cashier rang up; who is signed in and what was handed over are not the sale.
    const auto id = m_selectedCustomer ? m_selectedCustomer->id.value_or(QString()) : QString();
    return {{"lines", heldCartLines(m_cartItems)},
            {"customer", id.toStdString()},
            {"delivery_number", m_deliveryNumber->text().toStdString()},
            {"payment_method", m_paymentMethod.toStdString()},
            {"payment_choice", m_paymentChoice.toStdString()},
            {"discount_percent", m_discountPercent->text().toStdString()},
            {"tax_percent", m_taxPercent->text().toStdString()},
            {"tax", m_taxEnabled},
            {"round_down", m_roundDown},
            {"exchange_invoice", m_exchangeInvoiceId->text().trimmed().toStdString()}};
}

QString LocalSalesCartController::unknownOutcomeText()
{
    // Said both when no answer came and when one came that does not say (an error page).
    return builtIn("لم يصل من الخادم رد يبيّن هل حُفظت الفاتورة، وقد تكون حُفظت. راجع قائمة فواتير المبيعات؛ إن لم "
                   "تجدها فاحذف الأصناف وأعد إدخال البيع.",
                   "No answer from the server said whether the invoice was saved; it may have been. Check the sales "
                   "invoices list; if it is not there, delete all items and ring the sale up again.");
}

QString LocalSalesCartController::eInvoiceText(const Json &result)
{
    if (!result.is_object() || result.empty())
        return {};
    if (result.value("rejected", false) == true) {
        QStringList errors;
        for (const Json &e : result.value("errors", Json::array()))
            errors << json::toQString(e);
        return builtIn("رفضت الهيئة الفاتورة الإلكترونية ولن تُرسل مرة أخرى: ",
                       "The authority rejected the e-invoice; it will not be sent again: ")
            + errors.join(QStringLiteral("; "));
    }
    // Never signed (no readable number): the reason says it all, in the screen's language.
    if (result.value("notReported", false) == true)
        return json::toQString(result.value("message", Json()));
    // The file could not be written (another program held it): the sale stands; its
    // e-invoice waits in the queue when it was signed for the print, else it was not made.
    if (result.value("storeFault", false) == true) {
        if (result.value("queued", false) == true)
            return builtIn("الفاتورة الإلكترونية لهذا البيع محفوظة وستُرسل للهيئة لاحقاً",
                           "The e-invoice of this sale is kept and will be sent later");
        return builtIn("تعذر حفظ الفاتورة الإلكترونية لهذا البيع، فلم تُرسل للهيئة: لم يُكتب في ملف قاعدة البيانات "
                       "(قد يكون برنامج آخر يستخدمه). البيع نفسه محفوظ.",
                       "The e-invoice of this sale could not be kept, so it was not sent to the authority: the "
                       "database file could not be written (another program may be using it). The sale itself is saved.");
    }
    if (result.value("success", false) != true)
        return builtIn("لم تُرسل الفاتورة الإلكترونية: ", "The e-invoice was not sent: ")
            + json::toQString(result.value("message", Json()));
    if (result.value("queued", false) == true) {
        if (result.value("unauthorised", false) == true)
            return builtIn("رفضت الهيئة بيانات الاعتماد: الفاتورة محفوظة وستُرسل بعد تحديث الشهادة",
                           "The authority refused the credentials: the e-invoice is kept and is sent once they are renewed");
        return builtIn("تعذر الوصول إلى الهيئة: الفاتورة الإلكترونية محفوظة وستُرسل لاحقاً",
                       "The authority could not be reached: the e-invoice is kept and will be sent later");
    }
    // Accepted, yet the authority says what to mend.
    QStringList warnings;
    for (const Json &w : result.value("warnings", Json::array()))
        warnings << json::toQString(w);
    if (!warnings.isEmpty())
        return builtIn("تم إرسال الفاتورة الإلكترونية للهيئة، مع تحذيراتها: ",
                       "The e-invoice was reported to the authority, with its warnings: ")
            + warnings.join(QStringLiteral("; "));
    return builtIn("تم إرسال الفاتورة الإلكترونية للهيئة", "The e-invoice was reported to the authority");
}

QCoro::Task<Json> LocalSalesCartController::_sendToZatcaIfEnabled(QString invoiceNumber, SaleSnapshot sale,
                                                                   std::optional<QDateTime> issued)
{
    try {
        if (ZatcaInvoiceService::isStandard(zatcaCustomer(sale)))
            console::line(QStringLiteral("📋 نوع الفاتورة: ضريبية (388) - عميل: ") + sale.customer->name.value_or(QString()));
        else
            console::line(QStringLiteral("📋 نوع الفاتورة: مبسطة (388)"));
        console::line(QStringLiteral("📤 جاري إرسال الفاتورة للهيئة..."));

        const Json company = companyInfo();
        // Without the company record (not read from the server yet) the invoice is still
        // reported, under the seller name of the e-invoicing settings (the service's).
        const QString sellerName = translateDatabase(sqlvalue::text(company.value("name_ar", Json())),
                                                     sqlvalue::text(company.value("name_en", Json())));
        const ZatcaInvoiceService::Customer customer = zatcaCustomer(sale);
        // Nothing of the controller is used past this point: the screen may go meanwhile.
        const std::shared_ptr<ZatcaInvoiceService> service = m_zatcaInvoiceService;
        auto reporting = service->processInvoice(invoiceNumber, lineMaps(sale.lines), sellerName, sale.taxAmount(),
                                                 sale.finalAmount(), customer, zatcaFacts(sale, issued));
        Json result = co_await reporting;
        if (ZatcaInvoiceService::saysNotActive(result)) {
            console::line(QStringLiteral("📋 ZATCA غير مفعل - تخطي الإرسال"));
            co_return Json::object();
        }
        if (result.value("success", false) == true) {
            console::line(json::toQString(result.value("message", Json())));
            console::line(QStringLiteral("UUID: ") + json::toQString(result.value("uuid", Json())));
            console::line(QStringLiteral("النوع المرسل: ") + json::toQString(result.value("invoiceType", Json())));
        } else {
            console::line(QStringLiteral("⚠️ فشل إرسال الفاتورة للهيئة: ") + json::toQString(result.value("message", Json())));
        }
        co_return result;
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ خطأ في إرسال الفاتورة للهيئة: ") + QString::fromUtf8(e.what()));
    }
    co_return Json::object();
}

QCoro::Task<> LocalSalesCartController::reportLeftSale(std::shared_ptr<ZatcaInvoiceService> service,
                                                       QString invoiceNumber, SaleSnapshot sale,
                                                       std::optional<QDateTime> issued)
{
    try {
        auto reporting = service->processInvoice(invoiceNumber, lineMaps(sale.lines), QString(), sale.taxAmount(),
                                                 sale.finalAmount(), zatcaCustomer(sale), zatcaFacts(sale, issued));
        const Json result = co_await reporting;
        if (!ZatcaInvoiceService::saysNotActive(result))
            console::line(QStringLiteral("📤 %1: %2").arg(invoiceNumber, json::toQString(result.value("message", Json()))));
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ خطأ في إرسال الفاتورة للهيئة: ") + QString::fromUtf8(e.what()));
    }
}

ZatcaInvoiceService::Customer LocalSalesCartController::zatcaCustomer(const SaleSnapshot &sale)
{
    ZatcaInvoiceService::Customer customer;
    if (sale.customer) {
        customer.name = sale.customer->name.value_or(QString());
        customer.vatNumber = sale.customer->taxNumber;
        customer.address = sale.customer->address;
    }
    return customer;
}

double LocalSalesCartController::eInvoicePercent(const SaleSnapshot &sale)
{
    return sale.taxEnabled ? sale.taxPercent() : 0;
}

ZatcaInvoiceService::Facts LocalSalesCartController::zatcaFacts(const SaleSnapshot &sale, const std::optional<QDateTime> &issued)
{
    ZatcaInvoiceService::Facts facts;
    facts.taxPercent = eInvoicePercent(sale);
    // The moment the sale was stored with, as its receipt prints it.
    facts.issued = issued;
    facts.file = sale.storedIn;
    return facts;
}

QCoro::Task<void> LocalSalesCartController::signForPrint(QString invoiceNumber, SaleSnapshot sale,
                                                         std::optional<QDateTime> issued)
{
    QPointer<LocalSalesCartController> self(this);
    const std::shared_ptr<ZatcaInvoiceService> service = m_zatcaInvoiceService;
    auto signing = service->prepareInvoiceAsync(invoiceNumber, lineMaps(sale.lines), sale.taxAmount(),
                                                sale.finalAmount(), zatcaCustomer(sale), zatcaFacts(sale, issued));
    const std::optional<QString> qr = co_await signing;
    if (!self || !qr)
        co_return;
    m_signedQrs.insert(invoiceNumber, *qr);
    // Only the kept sales can be printed again from here.
    for (const QString &number : m_signedQrs.keys()) {
        const bool kept = std::any_of(m_savedSales.begin(), m_savedSales.end(),
                                      [&](const auto &saved) { return saved.first == number; });
        if (!kept)
            m_signedQrs.remove(number);
    }
}

// ---------------------------------------------------------------------------------------
// Printing a kept sale

void LocalSalesCartController::keepSavedSale(const QString &invoiceNumber, SaleSnapshot sale)
{
    m_savedSales.emplace_back(invoiceNumber, std::move(sale));
    while (m_savedSales.size() > kKeptSales)
        m_savedSales.pop_front();
}

SaleSnapshot LocalSalesCartController::saleToPrint(const QString &invoiceNumber) const
{
    for (auto it = m_savedSales.rbegin(); it != m_savedSales.rend(); ++it) {
        if (it->first == invoiceNumber)
            return it->second;
    }
    return snapshot();
}

QCoro::Task<QString> LocalSalesCartController::printSavedSale(QString invoiceNumber)
{
    try {
        auto printing = printInvoice(invoiceNumber);
        co_await printing;
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        co_return QString::fromUtf8(e.what());
    }
    co_return QString();
}
