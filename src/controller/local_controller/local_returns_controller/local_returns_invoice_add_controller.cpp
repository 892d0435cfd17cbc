#include "controller/local_controller/local_returns_controller/local_returns_invoice_add_controller.h"

#include "controller/local_controller/local_returns_controller/local_returns_invoice_view_controller.h"
#include "core/class/local_write.h"
#include "core/class/server_write.h"
#include "controller/shared/held_invoice_name.h"
#include "core/class/unknown_writes.h"
#include "core/services/database_fault.h"
#include "data/data_source/remote/return_form.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/outcome_unknown.h"
#include "core/functions/invoice_totals.h"
#include "core/functions/money.h"
#include "core/functions/return_totals.h"
#include "core/services/database.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/number_text.h"
#include "platform/print_output.h"
#include "platform/settings_store.h"
#include "platform/translator.h"
#include "zatca_settings/zatca_invoice_document.h"

#include <QCoroFuture>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace {

const QString kToAccount = QStringLiteral("رصيد عميل");

QString textOf(const Json &map, const char *key)
{
    return map.is_object() && map.contains(key) ? sqlvalue::text(map[key]) : QString();
}

// The opening of the station's file a Local save answered it was stored in; none from the server.
std::optional<quint64> storedInOf(const Json &answer)
{
    const Json file = answer.is_object() ? answer.value("stored_in_file", Json()) : Json();
    return file.is_number_unsigned() ? std::optional<quint64>(file.get<quint64>()) : std::nullopt;
}

double numberOf(const Json &map, const char *key)
{
    if (!map.is_object() || !map.contains(key) || map[key].is_null())
        return 0;
    return sqlvalue::number(map[key]);
}

// The decimals of a quantity as the screen counts it (15 digits): 1.001 has 3, 4 none.
int decimalsOf(double quantity)
{
    const int whole = int(std::floor(std::log10(std::max(1.0, std::abs(quantity))))) + 1;
    const QString text = QString::number(quantity, 'f', std::max(0, 15 - whole));
    const int point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    int last = text.size() - 1;
    while (last > point && text[last] == QLatin1Char('0'))
        --last;
    return last - point;
}

// a + b in the decimals the two are counted in, read back: not what binary arithmetic adds
// to them (1.001 - 1 is 0.001, 4.251 - 4 is 0.251).
double counted(double a, double b)
{
    const double sum = a + b;
    if (!std::isfinite(sum))
        return sum;
    const int decimals = std::max(decimalsOf(a), decimalsOf(b));
    return number_text::parseNumber(QString::number(sum, 'f', decimals)).value_or(sum);
}

// The shortest text that reads back as the same double, with a point: 12.0, 7.5.
QString shortest(double value)
{
    QString text = QString::number(value, 'g', 17);
    const QString shorter = QString::number(value, 'g', 15);
    if (shorter.toDouble() == value)
        text = shorter;
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

ReturnedInvoice returnedInvoiceFrom(const Json &row, bool purchase)
{
    ReturnedInvoice i;
    i.id = sqlvalue::integer(row.at("id"));
    i.branchId = textOf(row, "branch_id");
    i.createdAt = textOf(row, "created_at");
    i.partyId = textOf(row, purchase ? "supplier_id" : "customer_id");
    i.partyName = textOf(row, purchase ? "supplier_name" : "customer_name");
    i.partyTaxNumber = textOf(row, purchase ? "supplier_tax_number" : "customer_tax_number").trimmed();
    i.partyAddress = textOf(row, purchase ? "supplier_address" : "customer_address").trimmed();
    i.deliveryNumber = textOf(row, "delivery_number");
    i.paymentMethod = textOf(row, "selected_payment_method");
    i.totalAmount = numberOf(row, "total_amount");
    i.taxPercent = numberOf(row, "tax_percent");
    i.taxAmount = numberOf(row, "tax_amount");
    i.discountAmount = numberOf(row, "discount_amount");
    i.finalAmount = numberOf(row, "final_amount");
    i.purchase = purchase;
    if (purchase && row.contains("discount_percent") && !row["discount_percent"].is_null())
        i.discountPercent = number_text::parseNumber(json::formValue(row["discount_percent"]));
    if (row.contains("has_returns") && !row["has_returns"].is_null())
        i.hasReturns = numberOf(row, "has_returns") != 0;
    return i;
}

ReturnedInvoiceLine returnedLineFrom(const Json &row)
{
    ReturnedInvoiceLine l;
    l.id = sqlvalue::integer(row.at("id"));
    l.productId = textOf(row, "product_id");
    l.productName = sqlvalue::text(row.at("product_name"));
    l.unit = textOf(row, "unit");
    l.quantity = sqlvalue::number(row.at("quantity"));
    l.unitPrice = sqlvalue::number(row.at("unit_price"));
    l.totalPrice = row.contains("total_price") && !row["total_price"].is_null() ? sqlvalue::number(row["total_price"])
                                                                               : l.unitPrice * l.quantity;
    return l;
}

return_totals::Taken EarlierReturns::taken(const return_totals::Sale &sale, std::optional<qint64> before) const
{
    // In the order the store made them: each gave back the VAT it was bounded to by those
    // before it.
    std::vector<const Return *> made;
    for (const Return &r : returns)
        if (!before || r.id < *before)
            made.push_back(&r);
    std::stable_sort(made.begin(), made.end(), [](const Return *a, const Return *b) { return a->id < b->id; });
    return_totals::Taken out;
    for (const Return *r : made) {
        const double tax = return_totals::taxGivenBack(sale, r->lines, r->net, out);
        out.lines += r->lines;
        out.net += r->net;
        out.tax += tax;
    }
    return out;
}

double ReturnedInvoiceLine::returnable() const
{
    return std::max(0.0, counted(quantity, -returnedBefore));
}

double ReturnedInvoiceLine::valueOf(double returned) const
{
    // Counted from the line's start: the parts of a line come to the line, each within a
    // cent of its quantity times its price.
    const double upTo = return_totals::lineValue(totalPrice, quantity, returnedBefore + returned, unitPrice);
    const double before = returnedBefore > 0 ? return_totals::lineValue(totalPrice, quantity, returnedBefore, unitPrice) : 0;
    return money_round::cents(upTo - before);
}

double ReturnedInvoiceLine::addOnsOf(double returned) const
{
    // A line sold without add-ons has none in any part of it, whatever cent its share
    // rounds to.
    if (invoice_totals::centsOf(totalPrice) <= invoice_totals::centsOf(quantity * unitPrice))
        return 0;
    return std::max(0.0, money_round::cents(valueOf(returned) - returned * unitPrice));
}

const QStringList &LocalReturnsInvoiceAddController::returnReasons()
{
    static const QStringList reasons{QStringLiteral("منتج معيب"), QStringLiteral("منتج غير مطابق للمواصفات"),
                                     QStringLiteral("تغيير في الطلب"), QStringLiteral("منتج منتهي الصلاحية"),
                                     QStringLiteral("خطأ في الفاتورة"), QStringLiteral("أخرى")};
    return reasons;
}

const QStringList &LocalReturnsInvoiceAddController::refundMethods()
{
    static const QStringList methods{QStringLiteral("نقدي"), QStringLiteral("تحويل بنكي"), kToAccount,
                                     QStringLiteral("إستبدال")};
    return methods;
}

namespace {

QCoro::Task<RequestResult> localSearch(std::function<Json(const QString &)> search, QString number)
{
    QFuture<Json> job = SqliteService::run([search = std::move(search), number]() -> Json {
        try {
            return search(number);
        } catch (const std::exception &e) {
            return Json{{"raised", e.what()}};
        }
    });
    const Json answer = co_await job;
    if (answer.contains("raised"))
        throw std::runtime_error(answer["raised"].get<std::string>());
    co_return answer;
}

QCoro::Task<WriteResult> localProcess(std::function<Json(const ReturnForm &, const QString &)> process, ReturnForm form,
                                      QString userId)
{
    QFuture<WriteResult> job = SqliteService::run([process = std::move(process), form = std::move(form), userId] {
        return local_write::judge([&] { return process(form, userId); });
    });
    co_return co_await job;
}

// The server's flag for an invoice that already has a return, whichever way it writes it.
bool alreadyReturned(const Json &answer)
{
    const auto it = answer.find("has_previous_return");
    if (it == answer.end())
        return false;
    if (it->is_boolean())
        return it->get<bool>();
    if (it->is_number())
        return it->get<double>() == 1;
    return it->is_string() && it->get<std::string>() == "1";
}

} // namespace

QCoro::Task<EarlierReturns> ReturnsAddBackend::earlierReturns(ReturnedInvoice, std::vector<ReturnedInvoiceLine>)
{
    // One return per invoice is kept here.
    co_return EarlierReturns{};
}

QCoro::Task<QString> ReturnsAddBackend::partyAddress(ReturnedInvoice)
{
    // The station's own search already gave it.
    co_return QString();
}

QCoro::Task<RequestResult> LocalReturnsAddBackend::search(QString number)
{
    return localSearch(m_search, std::move(number));
}

QCoro::Task<WriteResult> LocalReturnsAddBackend::process(ReturnForm form, QString userId)
{
    return localProcess(m_process, std::move(form), std::move(userId));
}

QCoro::Task<document_company::Header> LocalReturnsAddBackend::company()
{
    co_return co_await document_company::loadOnWorker();
}

LocalReturnsInvoiceAddController::LocalReturnsInvoiceAddController(bool purchase,
                                                                   std::unique_ptr<ReturnsAddBackend> backend)
    : m_purchase(purchase), m_backend(std::move(backend))
{
}

void LocalReturnsInvoiceAddController::onInit()
{
    m_selectedReason = returnReasons().front();
    m_selectedRefundMethod = refundMethods().front();
    setBarcodeListenerActive(false);
}

void LocalReturnsInvoiceAddController::onClose()
{
    setBarcodeListenerActive(false);
}

void LocalReturnsInvoiceAddController::setBarcodeListenerActive(bool on)
{
    if (m_barcodeListenerActive == on)
        return;
    m_barcodeListenerActive = on;
    Q_EMIT barcodeListenerChanged(on);
}

void LocalReturnsInvoiceAddController::setBusy(bool busy)
{
    m_isBusy = busy;
    update();
}

QCoro::Task<> LocalReturnsInvoiceAddController::searchInvoiceByBarcode(QString text)
{
    const QString number = text.trimmed();
    if (number.isEmpty()) {
        CustomDefaultDialogs::error(trKey("105"), trKey("477"));
        co_return;
    }
    if (m_isBusy)
        co_return;
    QPointer<LocalReturnsInvoiceAddController> alive(this);
    setBusy(true);
    try {
        QCoro::Task<RequestResult> request = m_backend->search(number);
        const RequestResult result = co_await std::move(request);
        if (!alive)
            co_return;
        const Json *answer = replyOf(result);
        if (answer && answer->value("status", "") == "success") {
            ReturnedInvoice invoice = returnedInvoiceFrom(answer->at("invoice"), m_purchase);
            std::vector<ReturnedInvoiceLine> lines;
            for (const Json &row : answer->value("items", Json::array()))
                lines.push_back(returnedLineFrom(row));
            // What earlier returns of the invoice took back, so that together they never
            // take more than it and the last takes what remains.
            auto reading = m_backend->earlierReturns(invoice, lines);
            const EarlierReturns earlier = co_await reading;
            if (!alive)
                co_return;
            if (!earlier.read || !earlier.matched) {
                // Taken as none, they would be paid again: the form keeps what it held.
                setBusy(false);
                setBarcodeListenerActive(false);
                CustomDefaultDialogs::error(trKey("105"), trKey(earlier.read ? "return_earlier_unmatched" : "return_earlier_unread"));
                update();
                co_return;
            }
            invoice.returned = earlier.taken(invoice.sale());
            for (ReturnedInvoiceLine &line : lines)
                if (const auto it = earlier.quantities.find(line.id); it != earlier.quantities.end())
                    line.returnedBefore = it->second;
            setBusy(false);
            m_returnedInvoice = std::move(invoice);
            m_invoiceItems = std::move(lines);
            m_returnItems.clear();
            if (refundMethodFixed())
                m_selectedRefundMethod = kToAccount;
            // Every piece already came back: the invoice is shown, and said to have nothing left.
            const bool nothingLeft = std::all_of(m_invoiceItems.begin(), m_invoiceItems.end(), [](const ReturnedInvoiceLine &l) { return l.returnable() <= 0; });
            if (nothingLeft)
                CustomDefaultDialogs::warning(trKey("483"), trKey("return_nothing_left"));
            else
                CustomDefaultDialogs::success(trKey("24"), trKey("478"));
            setBarcodeListenerActive(false);
            update();
        } else if (answer && answer->value("status", "") == "error") {
            setBusy(false);
            handleSearchError(*answer);
        } else {
            setBusy(false);
            // The request failed, or the server answered something else.
            CustomDefaultDialogs::error(trKey("105"), trKey("479"));
            setBarcodeListenerActive(false);
            update();
            CustomDefaultDialogs::success(trKey("480"), trKey("481"));
        }
    } catch (const std::exception &e) {
        if (!alive)
            co_return;
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        setBarcodeListenerActive(false);
        setBusy(false);
        CustomDefaultDialogs::error(trKey("482"), trKey("480"));
    }
    if (alive && m_isBusy)
        setBusy(false);
}

void LocalReturnsInvoiceAddController::handleSearchError(const Json &answer)
{
    if (alreadyReturned(answer)) {
        const QString message = answer.contains("message") ? textOf(answer, "message") : trKey("484");
        if (alreadyReturnedDialog)
            alreadyReturnedDialog(message);
        else
            CustomDefaultDialogs::warning(trKey("483"), message + QLatin1Char('\n') + trKey("485"));
        return;
    }
    CustomDefaultDialogs::error(trKey("105"), answer.contains("message") ? textOf(answer, "message") : trKey("487"));
}

const ReturnedInvoiceLine *LocalReturnsInvoiceAddController::lineOf(qint64 lineId) const
{
    for (const ReturnedInvoiceLine &line : m_invoiceItems)
        if (line.id == lineId)
            return &line;
    return nullptr;
}

const ReturnPick *LocalReturnsInvoiceAddController::pickOf(qint64 lineId) const
{
    for (const ReturnPick &pick : m_returnItems)
        if (pick.lineId == lineId)
            return &pick;
    return nullptr;
}

void LocalReturnsInvoiceAddController::addToReturn(qint64 lineId)
{
    const ReturnedInvoiceLine *line = lineOf(lineId);
    if (!line || line->returnable() <= 1e-9)
        return;
    ReturnPick pick{lineId, line->returnable(), std::min(1.0, line->returnable())};
    if (auto *kept = const_cast<ReturnPick *>(pickOf(lineId)))
        *kept = pick;
    else
        m_returnItems.push_back(pick);
    update();
}

void LocalReturnsInvoiceAddController::removeFromReturn(qint64 lineId)
{
    std::erase_if(m_returnItems, [lineId](const ReturnPick &p) { return p.lineId == lineId; });
    update();
}

void LocalReturnsInvoiceAddController::increaseReturnQuantity(qint64 lineId)
{
    auto *pick = const_cast<ReturnPick *>(pickOf(lineId));
    if (!pick || pick->quantity + 1e-9 >= pick->maxQuantity)
        return;
    // A piece at a time, the last step the fraction left (2.75 kg: 1, 2, 2.75).
    pick->quantity = std::min(counted(pick->quantity, 1), pick->maxQuantity);
    update();
}

void LocalReturnsInvoiceAddController::decreaseReturnQuantity(qint64 lineId)
{
    auto *pick = const_cast<ReturnPick *>(pickOf(lineId));
    if (!pick)
        return;
    if (pick->quantity > 1)
        pick->quantity = counted(pick->quantity, -1);
    else
        std::erase_if(m_returnItems, [lineId](const ReturnPick &p) { return p.lineId == lineId; });
    update();
}

double LocalReturnsInvoiceAddController::calculateReturnTotal() const
{
    double total = 0;
    for (const ReturnPick &pick : m_returnItems)
        if (const ReturnedInvoiceLine *line = lineOf(pick.lineId))
            total += line->valueOf(pick.quantity);
    // A sum of cents, without what binary arithmetic adds to it.
    return money_round::cents(total);
}

ReturnAmounts LocalReturnsInvoiceAddController::returnAmounts() const
{
    if (!m_returnedInvoice)
        return {};
    const ReturnedInvoice &i = *m_returnedInvoice;
    const return_totals::Charged c =
        return_totals::charged(i.sale(), calculateReturnTotal(), i.returned, takesWhatRemains());
    return {c.lines, c.tax, c.discount, c.net};
}

double LocalReturnsInvoiceAddController::chargedValue(qint64 lineId) const
{
    const ReturnedInvoiceLine *line = lineOf(lineId);
    const ReturnPick *pick = pickOf(lineId);
    if (!line || !pick)
        return 0;
    const double value = line->valueOf(pick->quantity);
    // The last line picked carries the cent by which the lines' shares differ from what
    // remains of the sale, so that the lines add up to the return's subtotal.
    if (m_returnItems.empty() || m_returnItems.back().lineId != lineId)
        return value;
    return money_round::cents(value + returnAmounts().total - calculateReturnTotal());
}

bool LocalReturnsInvoiceAddController::takesWhatRemains() const
{
    if (m_invoiceItems.empty())
        return false;
    for (const ReturnedInvoiceLine &line : m_invoiceItems) {
        const ReturnPick *pick = pickOf(line.id);
        if (line.returnable() > 1e-9 && (!pick || pick->quantity + 1e-9 < line.returnable()))
            return false;
    }
    return true;
}

void LocalReturnsInvoiceAddController::toggleBarcodeListener()
{
    setBarcodeListenerActive(!m_barcodeListenerActive);
    update();
    if (m_barcodeListenerActive)
        CustomDefaultDialogs::success(trKey("473"), trKey("474"));
    else
        CustomDefaultDialogs::warning(trKey("475"), trKey("476"));
}

void LocalReturnsInvoiceAddController::setSelectedReason(const QString &reason)
{
    m_selectedReason = reason;
    update();
}

bool LocalReturnsInvoiceAddController::refundMethodFixed() const
{
    return m_returnedInvoice && m_returnedInvoice->paymentMethod == QLatin1String("deferred") &&
           !m_returnedInvoice->partyName.isEmpty();
}

void LocalReturnsInvoiceAddController::setSelectedRefundMethod(const QString &method)
{
    if (!refundMethodFixed())
        m_selectedRefundMethod = method;
    update();
}

Json LocalReturnsInvoiceAddController::returnLines() const
{
    Json lines = Json::array();
    for (const ReturnPick &pick : m_returnItems) {
        const ReturnedInvoiceLine *line = lineOf(pick.lineId);
        if (!line)
            continue;
        // The item returned, not the line: stock, unit quantities and reports follow it.
        bool whole = false;
        const qint64 item = line->productId.toLongLong(&whole);
        Json l{{"original_item_id", line->id},
               {"product_id", whole                        ? Json(item)
                              : line->productId.isEmpty() ? Json(line->id)
                                                          : Json(line->productId.toStdString())},
               {"product_name", line->productName.toStdString()},
               {"return_quantity", pick.quantity},
               {"unit_price", line->unitPrice},
               {"return_amount", chargedValue(pick.lineId)}};
        l["unit"] = line->unit.isEmpty() ? Json() : Json(line->unit.toStdString());
        lines.push_back(std::move(l));
    }
    return lines;
}

QCoro::Task<> LocalReturnsInvoiceAddController::processReturn()
{
    if (!m_returnedInvoice || m_returnItems.empty()) {
        CustomDefaultDialogs::error(trKey("105"), trKey("488"));
        co_return;
    }
    Dialogs *dialogs = Dialogs::current();
    const QString summary = trKey("490") + QStringLiteral(" : ") + QString::number(m_returnedInvoice->id) +
                            QLatin1Char('\n') + trKey("491") + QString::number(m_returnItems.size()) + QLatin1Char('\n') +
                            trKey("492") + money_round::text(returnAmounts().net) + QLatin1Char('\n') +
                            trKey("return_confirm_question").replace(QStringLiteral("{number}"), QString::number(m_returnedInvoice->id));
    if (!dialogs || !dialogs->confirm(trKey("489"), summary, trKey("14"), trKey("141")))
        co_return;
    QPointer<LocalReturnsInvoiceAddController> alive(this);
    const bool saved = co_await _submitReturn();
    if (!alive || !saved)
        co_return;
}

ReturnForm LocalReturnsInvoiceAddController::returnForm() const
{
    const ReturnAmounts a = returnAmounts();
    ReturnForm form;
    form.originalInvoiceId = m_returnedInvoice->id;
    form.returnItems = returnLines();
    form.returnReason = m_selectedReason;
    form.notes = m_returnNotes;
    form.totalReturnAmount = m_purchase ? money_round::text(a.total) : shortest(a.total);
    form.taxReturnPercent = QString::number(m_returnedInvoice->taxPercent, 'f', 2);
    form.finalReturnAmount = money_round::text(a.net);
    form.refundMethod = m_selectedRefundMethod;
    return form;
}

QCoro::Task<bool> LocalReturnsInvoiceAddController::_submitReturn()
{
    if (m_isBusy || !m_returnedInvoice)
        co_return false;
    QPointer<LocalReturnsInvoiceAddController> alive(this);
    // The print question comes after the save and the report: by then the user may have
    // gone to another screen.
    const ActionScreen screen;
    // A credit invoice was not paid: its refund goes to the party's account only.
    if (refundMethodFixed())
        m_selectedRefundMethod = kToAccount;
    if (m_selectedRefundMethod == kToAccount && m_returnedInvoice->partyName.isEmpty()) {
        CustomDefaultDialogs::error(trKey("105"), trKey("return_to_account_needs_party"));
        co_return false;
    }
    const QString userId =
        m_purchase || !MyServices::find() ? QString() : MyServices::find()->store().string(QStringLiteral("id"));
    if (m_backend->needsUser() && userId.isEmpty()) {
        CustomDefaultDialogs::error(trKey("105"), trKey("263") + trKey("return_no_user"));
        co_return false;
    }
    ReturnForm form;
    Json record;
    try {
        form = returnForm();
        record = returnFields(form, userId);
    } catch (const std::exception &e) {
        CustomDefaultDialogs::error(trKey("105"), trKey("263") + database_fault::userText(e));
        co_return false;
    }
    // The form is cleared after an unknown outcome: the same return found and ticked
    // again may already be stored.
    const char *kind = m_purchase ? unknown_writes::kPurchaseReturn : unknown_writes::kSalesReturn;
    const QString heldName = held_invoice::returnName(form.originalInvoiceId, form.finalReturnAmount.toDouble());
    if (!unknown_writes::maySend(QString::fromLatin1(kind), record))
        co_return false;
    setBusy(true);
    // Taken now: should the screen go while the return is written, its credit note is
    // still made.
    const std::optional<CreditNoteInput> creditNote =
        m_purchase ? std::nullopt : std::optional<CreditNoteInput>(creditNoteInput());
    const std::shared_ptr<ZatcaInvoiceService> zatca = m_zatca;
    WriteResult written;
    try {
        QCoro::Task<WriteResult> request = m_backend->process(std::move(form), userId);
        written = co_await std::move(request);
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        written = WriteResult{};
    }
    if (!alive) {
        if (creditNote && written.verdict == WriteVerdict::done) {
            const Json number = written.reply.value("return_invoice_id", Json());
            const QString returnNumber =
                number.is_string() || number.is_number_integer() ? json::formValue(number).trimmed() : QString();
            auto reporting = reportCreditNoteWith(zatca, returnNumber, textOf(written.reply, "created_at"),
                                                  storedInOf(written.reply), *creditNote);
            const CreditNoteNotice told = co_await reporting;
            if (!told.text.isEmpty())
                console::line(told.text);
        } else if (written.verdict == WriteVerdict::unknown) {
            // Perhaps stored while the screen went: told wherever the user is, and the same
            // return made again asks first.
            unknown_writes::remember(QString::fromLatin1(kind), record, heldName);
            outcome_unknown::tell();
        }
        co_return false;
    }
    setBusy(false);
    switch (written.verdict) {
    case WriteVerdict::done:
        break;
    case WriteVerdict::refused: {
        QString message = textOf(written.reply, "message");
        if (message.isEmpty() && !m_purchase)
            message = textOf(written.reply, "error");
        CustomDefaultDialogs::error(trKey("105"), message.isEmpty() ? trKey("494") : message);
        co_return false;
    }
    case WriteVerdict::unknown:
        // The server may hold the return: the form is cleared so that it is not sent twice;
        // a new search tells whether the invoice has its return.
        unknown_writes::remember(QString::fromLatin1(kind), record, heldName);
        outcome_unknown::tell();
        _resetReturnForm();
        co_return false;
    case WriteVerdict::notDone:
        outcome_unknown::tellNotDone(written);
        co_return false;
    }
    const Json &answer = written.reply;
    m_savedAt = textOf(answer, "created_at");
    m_savedIn = storedInOf(answer);
    // A number is readable as text or as a whole JSON number, as a sale's is.
    const Json number = answer.value("return_invoice_id", Json());
    const QString returnNumber =
        number.is_string() || number.is_number_integer() ? json::formValue(number).trimmed() : QString();
    if (returnNumber.isEmpty()) {
        // Saved, but without a number to print or to report: told once as a success with
        // why, and nothing more to do with this form.
        QString told = trKey("493") + QLatin1Char('\n') + online_texts::savedNumberUnread();
        if (!m_purchase) {
            auto reporting = reportCreditNote(QString());
            const CreditNoteNotice eInvoice = co_await reporting;
            if (!alive)
                co_return true;
            if (!eInvoice.text.isEmpty())
                told += QLatin1Char('\n') + eInvoice.text;
        }
        CustomDefaultDialogs::success(trKey("24"), told);
        _resetReturnForm();
        co_return true;
    }
    CustomDefaultDialogs::success(trKey("24"), trKey("493"));
    // Signed before the print question, so the receipt carries the credit note's QR.
    if (!m_purchase) {
        auto reporting = reportCreditNote(returnNumber);
        const CreditNoteNotice eInvoice = co_await reporting;
        if (!alive)
            co_return true;
        if (eInvoice.refused)
            CustomDefaultDialogs::error(trKey("105"), eInvoice.text);
        else if (!eInvoice.text.isEmpty())
            CustomDefaultDialogs::warning(trKey("483"), eInvoice.text);
    }
    if (screen.confirm(trKey("495"), trKey("496"), trKey("16"), trKey("17"))) {
        m_isPrintingReturn = true;
        update();
        const QString failure = co_await printCaught(returnNumber);
        if (alive && !failure.isEmpty())
            CustomDefaultDialogs::error(trKey("105"), failure);
        if (!alive)
            co_return true;
        m_isPrintingReturn = false;
    }
    _resetReturnForm();
    co_return true;
}

LocalReturnsInvoiceAddController::CreditNoteInput LocalReturnsInvoiceAddController::creditNoteInput() const
{
    CreditNoteInput in;
    in.amounts = returnAmounts();
    for (const ReturnPick &pick : m_returnItems) {
        const ReturnedInvoiceLine *line = lineOf(pick.lineId);
        if (!line)
            continue;
        in.items.push_back(Json{{"product_id", std::to_string(line->id)},
                             {"product_name", line->productName.toStdString()},
                             {"quantity", pick.quantity},
                             {"unit_price", line->unitPrice},
                             {"total_price", chargedValue(pick.lineId)},
                             {"unit", line->unit.toStdString()},
                             {"addons", Json::array()},
                             {"addons_price", line->addOnsOf(pick.quantity)}});
    }
    // The sale as its record states it, for a sale whose document was not signed here;
    // without it the service says the invoice cannot be found.
    if (m_returnedInvoice) {
        in.originalInvoice = QString::number(m_returnedInvoice->id);
        // The sale's rate when it charged VAT, also one whose VAT came to nothing; a sale
        // without VAT may have kept the rate it was not charged at.
        const ReturnedInvoice &i = *m_returnedInvoice;
        const bool charged = i.taxAmount != 0
                             || (i.taxPercent > 0 && invoice_totals::splitNet(i.finalAmount, i.taxPercent).tax == 0);
        in.taxPercent = charged ? i.taxPercent : 0;
        const QDateTime sold = return_document::storedTime(m_returnedInvoice->createdAt, QDateTime());
        if (sold.isValid())
            in.sale.sold = sold;
        if (!m_returnedInvoice->partyName.trimmed().isEmpty())
            in.sale.buyer.name = m_returnedInvoice->partyName;
        if (!m_returnedInvoice->partyTaxNumber.isEmpty())
            in.sale.buyer.vatNumber = m_returnedInvoice->partyTaxNumber;
        if (!m_returnedInvoice->partyAddress.isEmpty())
            in.sale.buyer.address = m_returnedInvoice->partyAddress;
    }
    in.reason = m_selectedReason;
    return in;
}

QCoro::Task<LocalReturnsInvoiceAddController::CreditNoteNotice>
LocalReturnsInvoiceAddController::reportCreditNote(QString returnNumber)
{
    CreditNoteInput in = creditNoteInput();
    const std::shared_ptr<ZatcaInvoiceService> zatca = m_zatca;
    const QString savedAt = m_savedAt;
    const std::optional<quint64> savedIn = m_savedIn;
    // A tax invoice's buyer is named with an address: from the customer's record when the
    // invoice has none (in Online mode one more request, made only while e-invoicing is on).
    // Read on the database worker; the service itself tells a store that cannot be read.
    QPointer<LocalReturnsInvoiceAddController> alive(this);
    // And the sale's own e-invoice, when it was signed here: a sale not subject to VAT has
    // credit notes that are not either, whatever rate its record kept.
    struct Read {
        bool active = false;
        bool saleWithoutVat = false;
    };
    auto readingActive = SqliteService::runOrNothing([sale = in.originalInvoice] {
        Read read;
        ZatcaDatabase store;
        const std::optional<ZatcaSettings> settings = store.getSettings();
        read.active = settings && settings->isActive;
        if (read.active && !sale.isEmpty()) {
            const SqlRow invoice = store.document(QString::fromLatin1(ZatcaDatabase::kInvoiceKind), sale);
            read.saleWithoutVat =
                !invoice.is_null() && zatca_document::notSubjectToVat(sqlvalue::text(invoice.value("xml", Json(nullptr))));
        }
        return read;
    });
    const std::optional<Read> readActive = co_await readingActive;
    const bool active = readActive && readActive->active;
    if (readActive && readActive->saleWithoutVat)
        in.taxPercent = 0;
    // The screen may go meanwhile: the credit note is still made, with what is known.
    if (alive && active && m_returnedInvoice && m_returnedInvoice->partyAddress.isEmpty()
        && !m_returnedInvoice->partyTaxNumber.isEmpty()) {
        auto reading = m_backend->partyAddress(*m_returnedInvoice);
        const QString address = co_await reading;
        if (alive && m_returnedInvoice)
            m_returnedInvoice->partyAddress = address;
        if (!address.isEmpty())
            in.sale.buyer.address = address;
    }
    auto reporting = reportCreditNoteWith(zatca, returnNumber, savedAt, savedIn, std::move(in));
    co_return co_await reporting;
}

QCoro::Task<LocalReturnsInvoiceAddController::CreditNoteNotice>
LocalReturnsInvoiceAddController::reportCreditNoteWith(std::shared_ptr<ZatcaInvoiceService> zatca,
                                                       QString returnNumber, QString savedAt,
                                                       std::optional<quint64> storedIn, CreditNoteInput in)
{
    const QDateTime now = Clock::current().now();
    auto reporting = zatca->processCreditNote(returnNumber, in.originalInvoice, std::move(in.items), QString(),
                                              in.amounts.tax, in.amounts.net, in.reason, in.taxPercent,
                                              return_document::storedTime(savedAt, now), std::move(in.sale), storedIn);
    const Json result = co_await reporting;
    if (result.value("skipped", false) == true)
        co_return CreditNoteNotice{};
    console::line(json::toQString(result.value("message", Json())));
    // The authority's refusal, or a return not reported, needs a person; anything else
    // waits in the queue.
    if (result.value("rejected", false) == true) {
        QStringList errors;
        for (const Json &e : result.value("errors", Json::array()))
            errors << json::toQString(e);
        const bool arabic = Translator::instance().language() != QLatin1String("en");
        const QString name = ZatcaInvoiceService::documentName(ZatcaInvoiceService::Kind::CreditNote, returnNumber, arabic);
        co_return CreditNoteNotice{(arabic ? QStringLiteral("رفضت الهيئة %1 ولن يُرسل مرة أخرى: %2")
                                           : QStringLiteral("The authority rejected %1; it will not be sent again: %2"))
                                       .arg(name, errors.join(QStringLiteral("; "))),
                                   true};
    }
    if (result.value("notReported", false) == true)
        co_return CreditNoteNotice{json::toQString(result.value("message", Json())), false};
    co_return CreditNoteNotice{};
}

ReturnDocumentData LocalReturnsInvoiceAddController::documentData(const QString &returnNumber) const
{
    ReturnDocumentData d;
    d.purchase = m_purchase;
    d.returnNumber = returnNumber;
    const QDateTime now = Clock::current().now();
    d.printTime = now.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    d.returnTime = return_document::storedTime(m_savedAt, now);
    if (m_returnedInvoice) {
        const ReturnedInvoice &i = *m_returnedInvoice;
        d.invoiceNumber = QString::number(i.id);
        // The invoice's day as the reprint prints it, not the stored time.
        d.invoiceDate = LocalReturnsInvoiceViewController::printDate(Json(i.createdAt.toStdString()));
        d.partyName = i.partyName;
        d.partyTaxNumber = i.partyTaxNumber;
        d.deliveryNumber = i.deliveryNumber;
        d.taxed = i.taxAmount != 0;
        d.taxPercent = i.taxPercent;
    }
    d.refundMethod = m_selectedRefundMethod;
    d.reason = m_selectedReason;
    d.notes = m_returnNotes;
    d.amounts = returnAmounts();
    // The lines returned, in the invoice's order: a line not returned is no part of it.
    for (const ReturnedInvoiceLine &line : m_invoiceItems)
        if (const ReturnPick *pick = pickOf(line.id); pick && pick->quantity > 0)
            d.lines.push_back({line.productName, line.unit, pick->quantity, line.unitPrice, chargedValue(line.id)});
    return d;
}

QCoro::Task<> LocalReturnsInvoiceAddController::_printInvoice(QString returnNumber)
{
    const ActionScreen screen;
    ReturnDocumentData data = documentData(returnNumber);
    QCoro::Task<document_company::Header> loading = m_backend->company();
    const document_company::Header header = co_await std::move(loading);
    // The printer's dialog would open over whatever is on show by now; a print straight to
    // the printer asks nothing.
    MyServices *services = MyServices::find();
    if (!screen.onShow() && services && printing::chooseRoute(services->store()) == printing::Route::Dialog)
        co_return;
    co_await return_document::print(std::move(data), header);
}

QCoro::Task<QString> LocalReturnsInvoiceAddController::printCaught(QString returnNumber)
{
    try {
        co_await _printInvoice(returnNumber);
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        co_return QString::fromUtf8(e.what());
    }
    co_return QString();
}

void LocalReturnsInvoiceAddController::_resetReturnForm()
{
    m_returnedInvoice.reset();
    m_invoiceItems.clear();
    m_returnItems.clear();
    m_selectedReason = returnReasons().front();
    m_selectedRefundMethod = refundMethods().front();
    m_returnNotes.clear();
    m_savedAt.clear();
    m_savedIn.reset();
    m_isPrintingReturn = false;
    update();
}
