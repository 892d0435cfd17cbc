/*
 * Holds the purchase being entered and takes it through saving and printing. The setters change
 * the cart and call update() so that the views rebuild, while totals are worked out from a
 * snapshot, a full copy of the inputs. save() checks such a snapshot, hands it to the backend,
 * keeps it under the invoice number the backend answers, empties the cart, and then prints from
 * the kept copy. Two flags guard against storing twice: one while a save runs, the other after a
 * save whose outcome is unknown, until the cart is emptied.
 */
#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"

#include "controller/shared/held_cart_lines.h"
#include "controller/shared/held_invoice_name.h"
#include "core/class/unknown_writes.h"
#include "controller/local_controller/local_purchases_cart_controller/purchase_invoice_document.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "core/class/operation_error.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/outcome_unknown.h"
#include "core/functions/invoice_totals.h"
#include "core/services/database_fault.h"
#include "core/services/my_services.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/number_text.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Not owned: whoever installs a presenter keeps it alive, and installing nullptr puts the console
// message back.
PurchaseSuccessPresenter *g_presenter = nullptr;
constexpr std::size_t kKeptPurchases = 20;

// For messages written here rather than fetched by key; a language other than "ar" gets the
// English text.
QString builtIn(const char *arabic, const char *english)
{
    return Translator::instance().language() == QLatin1String("ar") ? QString::fromUtf8(arabic)
                                                                     : QString::fromUtf8(english);
}

} // namespace

namespace purchase_numbers {
// Both ends count as valid: "0" and "100" pass, "101" and "-1" do not.
bool percentReads(const QString &text)
{
    const auto value = number_text::parseNumber(text);
    return value && *value >= 0 && *value <= 100;
}

// The dereference relies on percentReads having found a number in the same text. So "120" applies
// as 0 here, which is why save() refuses such a text before it stores anything.
double appliedPercent(const QString &text)
{
    return percentReads(text) ? *number_text::parseNumber(text) : 0;
}
} // namespace purchase_numbers

// ---------------------------------------------------------------------------------------
// PurchaseSnapshot: the one place the purchase totals are computed (the shared invoice
// totals, as every later correction of the invoice computes them).

double PurchaseSnapshot::totalAmount() const
{
    // The lines as they print, each to the cent, added in cents.
    qint64 cents = 0;
    for (const CartItemsModel &line : lines)
        cents += invoice_totals::centsOf(line.total());
    // Three lines of 0.10 make 30 cents and give 0.3; adding the doubles themselves would give
    // 0.30000000000000004.
    return double(cents) / 100;
}

// The switch outweighs the text: with tax off the percent is 0 whatever the field holds.
double PurchaseSnapshot::taxPercent() const
{
    return taxEnabled ? purchase_numbers::appliedPercent(taxPercentText) : 0;
}

double PurchaseSnapshot::taxAmount() const
{
    // compute is not handed roundDown, so turning "Change Discount" on or off leaves the tax as it
    // is.
    return invoice_totals::compute(totalAmount(), taxPercent(), discountPercent()).taxAmount;
}

double PurchaseSnapshot::discountPercent() const
{
    return purchase_numbers::appliedPercent(discountPercentText);
}

double PurchaseSnapshot::discountAmount() const
{
    // Takes the same four inputs as finalAmount below. The two must stay alike, or the stored
    // discount would no longer lead from the total to the net.
    return invoice_totals::restate(totalAmount(), taxPercent(), discountPercent(), roundDown).discountAmount;
}

double PurchaseSnapshot::finalAmount() const
{
    return invoice_totals::restate(totalAmount(), taxPercent(), discountPercent(), roundDown).finalAmount;
}

PurchaseSuccessPresenter *PurchaseSuccessPresenter::current()
{
    return g_presenter;
}

void PurchaseSuccessPresenter::install(PurchaseSuccessPresenter *presenter)
{
    g_presenter = presenter;
}

// ---------------------------------------------------------------------------------------

LocalPurchasesCartController::LocalPurchasesCartController()
    : LocalPurchasesCartController(std::make_unique<LocalPurchasesCartBackend>())
{
}

// The discount starts as "0" here, while the tax text gets its first value only in onInit, which
// therefore has to run before the totals mean anything.
LocalPurchasesCartController::LocalPurchasesCartController(std::unique_ptr<PurchasesCartBackend> backend)
    : m_supplierName(new TextController(this)),
      m_discountPercent(new TextController(QStringLiteral("0"), this)),
      m_taxPercent(new TextController(this)),
      m_services(MyServices::find()),
      m_backend(std::move(backend))
{
}

LocalPurchasesCartController::~LocalPurchasesCartController() = default;

void LocalPurchasesCartController::onInit()
{
    m_taxPercent->setText(m_taxEnabled ? QStringLiteral("15") : QStringLiteral("0"));
    m_backend->init();
    // Once the screen is built, so that its message shows over it.
    QPointer<LocalPurchasesCartController> self(this);
    // A zero timer fires on a later pass of the event loop, so a screen that connects to
    // branchMissing right after creating the controller does not miss the signal.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->checkBranchAvailability();
    });
}

bool LocalPurchasesCartController::checkBranchAvailability()
{
    if (m_backend->hasBranch())
        return true;
    Q_EMIT branchMissing();
    return false;
}

QString LocalPurchasesCartController::userId() const
{
    return m_services ? m_services->store().string(QStringLiteral("id")) : QString();
}

// The pointer leads into the vector: adding or removing a line can leave it dangling, so it is for
// immediate use.
CartItemsModel *LocalPurchasesCartController::lineAt(int index)
{
    if (index < 0 || index >= lineCount())
        return nullptr;
    return &m_cartItems[static_cast<std::size_t>(index)];
}

void LocalPurchasesCartController::addToCart(const ItemsModel &item, qint64 quantity, const OptText &unit, double price)
{
    // A missing unit and a blank one compare as equal, and outer spaces do not matter. With 3
    // "box" at 10 in the cart, adding 2 " box " at 12 leaves one line of 5 at 12; the earlier 3
    // take the new cost too.
    const QString unitName = unit.value_or(QString()).trimmed();
    auto same = std::find_if(m_cartItems.begin(), m_cartItems.end(), [&](const CartItemsModel &line) {
        return line.items.itemsId == item.itemsId && line.unit.value_or(QString()).trimmed() == unitName;
    });
    if (same == m_cartItems.end()) {
        m_cartItems.emplace_back(item, quantity, price, unit);
    } else {
        same->quantity += quantity;
        same->price = price;
    }
    update();
}

void LocalPurchasesCartController::editLine(int index, qint64 quantity, double price)
{
    // A stale index from a dialog changes nothing and triggers no rebuild.
    CartItemsModel *line = lineAt(index);
    if (!line)
        return;
    line->quantity = quantity;
    line->price = price;
    update();
}

void LocalPurchasesCartController::removeFromCart(const QString &itemId)
{
    std::erase_if(m_cartItems, [&](const CartItemsModel &line) { return line.items.itemsId == itemId; });
    // The same rule as in removeLine: only an empty cart lifts the lock, since the remaining lines
    // may belong to a purchase already stored.
    if (m_cartItems.empty())
        m_outcomeUnknown = false;
    update();
}

void LocalPurchasesCartController::removeLine(int index)
{
    // Must come before the erase, which is undefined for a position outside the vector.
    if (index < 0 || index >= lineCount())
        return;
    m_cartItems.erase(m_cartItems.begin() + index);
    // The last line gone starts a new purchase: no second send of an unknown one.
    if (m_cartItems.empty())
        m_outcomeUnknown = false;
    update();
}

void LocalPurchasesCartController::clearCart()
{
    // Emptying the cart is also the way out of the lock after an unknown outcome. save() comes
    // through here after a commit, so the next purchase starts with the payment, tax and discount
    // settings of the last.
    m_outcomeUnknown = false;
    m_cartItems.clear();
    m_supplier.reset();
    m_supplierName->clear();
    update();
}

void LocalPurchasesCartController::selectSupplier(const SupplierModel &supplier)
{
    // The text field only shows the choice. Saving and printing take the supplier from m_supplier,
    // so both have to be set together.
    m_supplier = supplier;
    m_supplierName->setText(supplier.name.value_or(QString()));
    update();
}

void LocalPurchasesCartController::setSelectedPaymentMethod(const QString &method)
{
    // Any word other than "deferred" falls back to "cash", so the field holds one of two values
    // and the check in save() needs to test for one only.
    m_paymentMethod = method == QLatin1String("deferred") ? method : QStringLiteral("cash");
    update();
}

void LocalPurchasesCartController::setTaxEnabled(bool on)
{
    m_taxEnabled = on;
    // Replaces a typed percent: after typing 5, switching off and on again gives "15".
    m_taxPercent->setText(on ? QStringLiteral("15") : QStringLiteral("0"));
    update();
}

void LocalPurchasesCartController::setChangeDiscount(bool on)
{
    m_roundDown = on;
    update();
}

PurchaseSnapshot LocalPurchasesCartController::snapshot() const
{
    // Copies the lines as well, so later edits of the cart do not reach a snapshot. The total
    // getters of the controller build a new one per call.
    PurchaseSnapshot s;
    s.lines = m_cartItems;
    s.supplier = m_supplier;
    s.paymentMethod = m_paymentMethod;
    s.taxEnabled = m_taxEnabled;
    s.taxPercentText = m_taxPercent->text();
    s.discountPercentText = m_discountPercent->text();
    s.roundDown = m_roundDown;
    return s;
}

void LocalPurchasesCartController::setSaving(bool saving)
{
    // Without a real change there is neither a signal nor a rebuild.
    if (m_isSaving == saving)
        return;
    m_isSaving = saving;
    Q_EMIT savingChanged(saving);
    update();
}

QCoro::Task<void> LocalPurchasesCartController::saveInvoice()
{
    return save(false);
}

QCoro::Task<void> LocalPurchasesCartController::saveAndPrintInvoice()
{
    return save(true);
}

QString LocalPurchasesCartController::unknownOutcomeText()
{
    // Said both when no answer came and when one came that does not say (an error page).
    return builtIn("لم يصل من الخادم رد يبيّن هل حُفظت فاتورة الشراء، وقد تكون حُفظت. راجع قائمة فواتير المشتريات؛ "
                   "إن لم تجدها فاحذف الأصناف وأدخل الشراء من جديد.",
                   "No answer from the server said whether the purchase invoice was saved; it may have been. Check "
                   "the purchase invoices list; if it is not there, delete all items and enter the purchase again.");
}

// Works in three stages: checks that can refuse and leave the cart alone, the store itself, and
// after the commit the emptying, the optional print and the notice. The coroutine may outlive the
// screen, so after each wait self is tested before a member is used; a new co_await needs the same
// test.
QCoro::Task<void> LocalPurchasesCartController::save(bool print)
{
    // A second press while a save runs must never store the purchase twice.
    if (m_isSaving)
        co_return;
    if (m_cartItems.empty()) {
        CustomDefaultDialogs::warning(trKey("123"), trKey("176"));
        co_return;
    }
    // A purchase that may already be stored is not sent again on its own: what to do
    // instead, under the title its outcome was told with.
    if (m_outcomeUnknown) {
        CustomDefaultDialogs::warning(trKey("483"), unknownOutcomeText());
        co_return;
    }
    if (m_paymentMethod == QLatin1String("deferred") && !m_supplier) {
        CustomDefaultDialogs::warning(trKey("123"), builtIn("الشراء الآجل يحتاج إلى مورد، اختر المورد أولاً",
                                                           "A credit purchase needs a supplier: select the supplier first"));
        co_return;
    }
    // Taken before the backend is asked, so that what is checked, stored, kept and printed is one
    // and the same copy, even if the user edits the cart during the wait.
    const PurchaseSnapshot saved = snapshot();
    // A refusal by the backend ends the save with no message from here.
    if (!m_backend->mayStore(saved))
        co_return;
    // The percents stored are the ones the totals apply: a text that is no percent from 0
    // to 100 is refused in words rather than counted as 0.
    if (!purchase_numbers::percentReads(saved.discountPercentText)) {
        CustomDefaultDialogs::error(trKey("105"), builtIn("نسبة الخصم يجب أن تكون بين 0 و 100",
                                                         "The discount percent must be between 0 and 100"));
        co_return;
    }
    // The tax text is checked only with tax on, as taxPercent() ignores it otherwise.
    if (saved.taxEnabled && !purchase_numbers::percentReads(saved.taxPercentText)) {
        CustomDefaultDialogs::error(trKey("105"), builtIn("نسبة الضريبة يجب أن تكون بين 0 و 100",
                                                         "The tax percent must be between 0 and 100"));
        co_return;
    }

    // The same purchase entered again after one of unknown outcome (a sign-out, a restart,
    // the screen opened anew) asks first.
    const Json held{{"lines", heldCartLines(saved.lines)},
                    {"supplier", saved.supplier ? saved.supplier->id.value_or(QString()).toStdString() : std::string()},
                    {"payment_method", saved.paymentMethod.toStdString()},
                    {"tax", saved.taxEnabled},
                    {"tax_percent", saved.taxPercentText.toStdString()},
                    {"discount_percent", saved.discountPercentText.toStdString()},
                    {"round_down", saved.roundDown}};
    // The same held value goes to maySend here and to remember below. It is built from the typed
    // inputs, so its fields decide what counts as the same purchase entered again.
    if (!unknown_writes::maySend(QString::fromLatin1(unknown_writes::kPurchase), held))
        co_return;
    // Named as the purchase invoices list would show it stored.
    const QString heldName =
        held_invoice::name(saved.supplier ? saved.supplier->name.value_or(QString()) : QString(), saved.finalAmount());

    // Each path below that still has its screen turns this off again. An early return added
    // without that would leave the cart refusing further saves.
    setSaving(true);
    QPointer<LocalPurchasesCartController> self(this);
    InvoiceStoreAnswer answer;
    try {
        // The purchase stored is the one handed over (and printed), never the cart as it is now.
        auto storing = m_backend->store(saved, userId());
        answer = co_await storing;
    } catch (const std::exception &e) {
        // An exception counts as refused, not unknown, so the cart can be sent again at once. A
        // backend whose write may have gone through has to answer unknown instead of throwing.
        answer.kind = InvoiceStoreAnswer::Kind::refused;
        answer.message = database_fault::userText(e);
    }
    if (answer.kind == InvoiceStoreAnswer::Kind::unknown) {
        // Perhaps stored, also when the screen went meanwhile: told wherever the user is,
        // and the same purchase entered again asks first.
        unknown_writes::remember(QString::fromLatin1(unknown_writes::kPurchase), held, heldName);
        console::line(QStringLiteral("⚠️ ") + unknownOutcomeText());
        outcome_unknown::tell();
    }
    // The screen closed while the purchase was written: the user still hears what became of it.
    if (!self) {
        // The unknown outcome was already told above, so only the other two are left to report.
        if (answer.kind == InvoiceStoreAnswer::Kind::stored)
            CustomDefaultDialogs::success(trKey("24"), trKey("139"));
        else if (answer.kind == InvoiceStoreAnswer::Kind::refused)
            CustomDefaultDialogs::error(trKey("105"), answer.message.isEmpty() ? trKey("177") : answer.message);
        co_return;
    }
    if (answer.kind == InvoiceStoreAnswer::Kind::unknown) {
        // The cart stays as it is, locked against a second send.
        m_outcomeUnknown = true;
        setSaving(false);
        co_return;
    }
    if (answer.kind == InvoiceStoreAnswer::Kind::refused) {
        // The cart and its flags stay untouched, so the user can correct the purchase and press
        // Save again.
        const QString message = answer.message.isEmpty() ? trKey("177") : answer.message;
        console::line(message);
        CustomDefaultDialogs::error(trKey("105"), message);
        setSaving(false);
        co_return;
    }

    // Committed: from here on the purchase is stored whatever happens to the print.
    const QString invoiceNumber = answer.invoiceNumber;
    // Kept before the cart is emptied: printInvoice looks the purchase up by its number and would
    // otherwise fall back to the live, by then empty, cart.
    m_saved.emplace_back(invoiceNumber, saved);
    // The backend's own time wins; the clock stands in when the answer carries none.
    m_savedTimes.emplace_back(invoiceNumber, answer.storedAt.isValid() ? answer.storedAt : Clock::current().now());
    // Both queues are filled and trimmed together. With the 21st purchase the oldest one goes,
    // from the two of them alike.
    while (m_saved.size() > kKeptPurchases) {
        m_saved.pop_front();
        m_savedTimes.pop_front();
    }

    SavedPurchaseNotice notice;
    notice.invoiceNumber = invoiceNumber;
    notice.paymentMethod = saved.paymentMethod;
    notice.finalAmount = saved.finalAmount();
    // Comes before the print is awaited, so a slow or failed print cannot leave a stored purchase
    // in the cart. The notice takes its figures from the saved copy.
    clearCart();
    if (print) {
        try {
            auto printing = printInvoice(invoiceNumber);
            co_await printing;
            notice.printed = true;
        } catch (const std::exception &e) {
            // A failed print is reported but does not end the save: the notice still follows,
            // carrying the error.
            notice.printError = QString::fromUtf8(e.what());
            console::line(QStringLiteral("❌ ") + notice.printError);
        }
        if (!self) {
            CustomDefaultDialogs::success(trKey("24"), trKey("139"));
            co_return;
        }
        if (!notice.printError.isEmpty())
            CustomDefaultDialogs::error(trKey("105"), notice.printError);
    }
    {
        auto reading = m_backend->dialogCompany();
        notice.company = co_await reading;
    }
    if (!self) {
        CustomDefaultDialogs::success(trKey("24"), trKey("139"));
        co_return;
    }
    if (PurchaseSuccessPresenter *presenter = PurchaseSuccessPresenter::current())
        presenter->show(this, notice);
    else
        console::line(QStringLiteral("✅ ") + trKey("139") + QStringLiteral(" ") + invoiceNumber);
    // Saving stays on through the print and the reading of the company, so no second save starts
    // in between.
    setSaving(false);
}

PurchaseSnapshot LocalPurchasesCartController::purchaseToPrint(const QString &invoiceNumber) const
{
    // Searched from the newest, so if a number occurs twice the later purchase is found, as the
    // loop over the times in printInvoice also ends on the last match.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
        if (it->first == invoiceNumber)
            return it->second;
    return snapshot();
}

// The number is taken by value because the coroutine can still run after the caller's string has
// gone.
QCoro::Task<void> LocalPurchasesCartController::printInvoice(QString invoiceNumber)
{
    const PurchaseSnapshot purchase = purchaseToPrint(invoiceNumber);
    const QDateTime now = Clock::current().now();
    QDateTime invoiceTime = now;
    for (const auto &[number, time] : m_savedTimes)
        if (number == invoiceNumber)
            invoiceTime = time;
    // The date on paper is the moment of printing, while the stored time goes to the backend's
    // print context. For a number not kept here the two are the same.
    PurchaseDocumentData data = PurchaseDocumentData::fromSnapshot(purchase, invoiceNumber, now);
    auto preparing = m_backend->printContext(data, invoiceTime);
    PurchaseDocumentContext context = co_await preparing;
    co_await purchase_document::print(std::move(data), std::move(context));
}

// Turns a failure into text for the dialog. After the wait only local values are used, here as in
// printInvoice.
QCoro::Task<QString> LocalPurchasesCartController::printSavedPurchase(QString invoiceNumber)
{
    try {
        auto printing = printInvoice(invoiceNumber);
        co_await printing;
    } catch (const std::exception &e) {
        const QString error = QString::fromUtf8(e.what());
        console::line(QStringLiteral("❌ ") + error);
        co_return error;
    }
    co_return QString();
}
