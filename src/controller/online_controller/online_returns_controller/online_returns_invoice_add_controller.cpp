#include "controller/online_controller/online_returns_controller/online_returns_invoice_add_controller.h"

#include "controller/online_controller/online_returns_controller/online_returns_requests.h"

#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "core/functions/money.h"
#include "core/services/my_services.h"
#include "platform/settings_store.h"
#include "platform/number_text.h"
#include "zatca_settings/zatca_invoice_service.h"
#include "data/functions/online_company_info.h"
#include "data/data_source/remote/returns_purchases_invoice_data/returns_purchases_invoice_data.h"
#include "data/data_source/remote/returns_sales_invoice_data/returns_sales_invoice_data.h"

#include <algorithm>
#include <cmath>

namespace {

template <class Data>
QCoro::Task<RequestResult> search(QString number)
{
    return online_returns_requests::overCrud<Data>(
        [number = std::move(number)](Data &data) mutable { return data.searchInvoice(std::move(number)); });
}

QCoro::Task<RequestOutcome> submitSales(ReturnForm form, QString userId)
{
    Crud *crud = Crud::find();
    if (!crud)
        co_return RequestOutcome{};
    OnlineReturnsSalesInvoiceData data(*crud);
    co_return co_await data.submitReturn(std::move(form), std::move(userId));
}

QCoro::Task<RequestOutcome> submitPurchases(ReturnForm form, QString)
{
    Crud *crud = Crud::find();
    if (!crud)
        co_return RequestOutcome{};
    OnlineReturnsPurchasesInvoiceData data(*crud);
    co_return co_await data.submitReturn(std::move(form));
}

using online_returns_requests::returnDetails;
using online_returns_requests::returnsList;

const Json *successReply(const RequestResult &result)
{
    const Json *reply = replyOf(result);
    return reply && reply->is_object() && reply->value("status", Json()) == "success" ? reply : nullptr;
}

double amountOf(const Json &record, const char *key)
{
    return record.contains(key) && !record[key].is_null() ? number_text::parseNumber(json::formValue(record[key])).value_or(0) : 0;
}

QString textIn(const Json &record, const char *key)
{
    return record.contains(key) && !record[key].is_null() ? json::formValue(record[key]).trimmed() : QString();
}

template <class Data>
QCoro::Task<EarlierReturns> earlier(ReturnedInvoice invoice, std::vector<ReturnedInvoiceLine> lines)
{
    // Looked up unless the invoice's record says it has none (a purchase's does not say).
    EarlierReturns out;
    if (invoice.hasReturns == false)
        co_return out;
    MyServices *services = MyServices::find();
    QString userType = services ? services->store().string(QStringLiteral("userType")) : QString();
    if (userType.isEmpty())
        userType = QStringLiteral("user");
    Json form = formOf({{"user_type", userType}, {"get_returns", QStringLiteral("true")}});
    if (!invoice.branchId.trimmed().isEmpty())
        form["branch_id"] = invoice.branchId.trimmed().toStdString();
    const RequestResult listed = co_await returnsList<Data>(std::move(form));
    // A list that cannot be read is not a list without returns; one without "data" is.
    const Json *list = successReply(listed);
    if (!list || (list->contains("data") && !(*list)["data"].is_array())) {
        out.read = false;
        co_return out;
    }
    if (!list->contains("data"))
        co_return out;
    const QString number = QString::number(invoice.id);
    std::vector<qint64> ids;
    for (const Json &r : (*list)["data"]) {
        if (!r.is_object() || textIn(r, "original_invoice_number") != number)
            continue;
        if (!r.contains("id") || !r["id"].is_number_integer()) {
            out.read = false;   // a return of the invoice whose lines cannot be asked for
            co_return out;
        }
        out.returns.push_back({amountOf(r, "total_return_amount"), amountOf(r, "final_return_amount"), r["id"].get<qint64>()});
        ids.push_back(r["id"].get<qint64>());
    }
    // Each earlier return's line, read before any is counted: one named by the server goes
    // first to the line it names.
    struct Returned {
        QString name, unit;
        double price = 0, pieces = 0;
        std::optional<qint64> lineId;
    };
    std::vector<Returned> returned;
    for (const qint64 id : ids) {
        const RequestResult read = co_await returnDetails<Data>(id);
        const Json *details = successReply(read);
        if (!details || (details->contains("return_details") && !(*details)["return_details"].is_array())) {
            out.read = false;
            co_return out;
        }
        if (!details->contains("return_details"))
            continue;
        for (const Json &d : (*details)["return_details"]) {
            if (!d.is_object())
                continue;
            Returned r{textIn(d, "product_name"), textIn(d, "unit"), amountOf(d, "unit_price"), amountOf(d, "return_quantity"), {}};
            bool isId = false;
            const qint64 lineId = textIn(d, "original_item_id").toLongLong(&isId);
            if (isId && std::any_of(lines.begin(), lines.end(), [lineId](const ReturnedInvoiceLine &l) { return l.id == lineId; }))
                r.lineId = lineId;
            if (r.pieces > 0)
                returned.push_back(std::move(r));
        }
    }
    // A line not named goes to one of the same name and unit that has room for all of it: of
    // its very price first, then one whose price to the cent it is (kept at 4.34, it is the
    // 4.335 line's, not the 4.345 one's), else one within half a cent of it; those that
    // fewer lines could hold are placed first. None can hold it: what is left of each line
    // cannot be told, and counted anywhere it would be counted twice.
    enum Price { exact, toTheCent, withinHalfACent };
    const auto sameLine = [](const ReturnedInvoiceLine &line, const Returned &r, Price price) {
        if (line.productName.trimmed() != r.name || line.unit.trimmed() != r.unit)
            return false;
        const double kept = price == toTheCent ? money_round::cents(line.unitPrice) : line.unitPrice;
        return std::abs(kept - r.price) <= (price == withinHalfACent ? 0.005 : 0) + 1e-6;
    };
    const auto place = [&](const Returned &r, const auto &holds) {
        for (const ReturnedInvoiceLine &line : lines) {
            double &taken = out.quantities[line.id];
            if (holds(line) && r.pieces <= line.quantity - taken + 1e-9) {
                taken += r.pieces;
                return true;
            }
        }
        return false;
    };
    std::vector<const Returned *> left;
    for (const Returned &r : returned)
        if (!r.lineId)
            left.push_back(&r);
        else if (!place(r, [&](const ReturnedInvoiceLine &line) { return line.id == *r.lineId; })) {
            out.matched = false;
            co_return out;
        }
    for (const Price price : {exact, toTheCent}) {
        std::vector<const Returned *> unplaced;
        for (const Returned *r : left)
            if (!place(*r, [&](const ReturnedInvoiceLine &line) { return sameLine(line, *r, price); }))
                unplaced.push_back(r);
        left = std::move(unplaced);
    }
    const auto holders = [&](const Returned *r) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const ReturnedInvoiceLine &l) { return sameLine(l, *r, withinHalfACent); });
    };
    std::stable_sort(left.begin(), left.end(), [&](const Returned *a, const Returned *b) { return holders(a) < holders(b); });
    for (const Returned *r : left)
        if (!place(*r, [&](const ReturnedInvoiceLine &line) { return sameLine(line, *r, withinHalfACent); })) {
            out.matched = false;
            co_return out;
        }
    co_return out;
}

QCoro::Task<document_company::Header> company()
{
    Crud *crud = Crud::find();
    if (!crud)
        co_return document_company::Header{};
    co_return co_await online_company::header(*crud);
}

} // namespace

QCoro::Task<RequestResult> OnlineReturnsAddBackend::search(QString number)
{
    return m_purchase ? ::search<OnlineReturnsPurchasesInvoiceData>(std::move(number))
                      : ::search<OnlineReturnsSalesInvoiceData>(std::move(number));
}

QCoro::Task<WriteResult> OnlineReturnsAddBackend::process(ReturnForm form, QString userId)
{
    // A sales return is noted in the station's file before it goes: should its credit note
    // never follow (the program stopped, the answer was lost), the next start tells it.
    // Nothing of this backend past the first wait: the screen, and the backend with it, may go.
    const bool purchase = m_purchase;
    std::optional<qint64> note;
    if (!purchase) {
        auto noting = ZatcaInvoiceService::noteAwaitingOnWorker(
            ZatcaInvoiceService::Kind::CreditNote, number_text::parseNumber(form.finalReturnAmount).value_or(0));
        note = co_await noting;
    }
    QCoro::Task<RequestOutcome> sending = purchase ? submitPurchases(std::move(form), std::move(userId))
                                                   : submitSales(std::move(form), std::move(userId));
    // Judged by what the reply says: a server error without one may have come after the
    // return was stored.
    WriteResult written = judgeByBody(co_await sending);
    // Not kept, or kept without a readable number (its credit note job tells that itself).
    const Json number = written.reply.is_object() ? written.reply.value("return_invoice_id", Json()) : Json();
    const bool numbered = (number.is_string() || number.is_number_integer()) && !json::formValue(number).trimmed().isEmpty();
    const bool noCreditNoteFollows = written.verdict == WriteVerdict::refused || written.verdict == WriteVerdict::notDone
        || (written.verdict == WriteVerdict::done && !numbered);
    if (note && noCreditNoteFollows) {
        auto dropping = ZatcaInvoiceService::dropAwaitingOnWorker(*note);
        co_await dropping;
    }
    co_return written;
}

QCoro::Task<EarlierReturns> OnlineReturnsAddBackend::earlierReturns(ReturnedInvoice invoice,
                                                                     std::vector<ReturnedInvoiceLine> lines)
{
    return m_purchase ? earlier<OnlineReturnsPurchasesInvoiceData>(std::move(invoice), std::move(lines))
                      : earlier<OnlineReturnsSalesInvoiceData>(std::move(invoice), std::move(lines));
}

QCoro::Task<QString> OnlineReturnsAddBackend::partyAddress(ReturnedInvoice invoice)
{
    Crud *crud = Crud::find();
    if (m_purchase || !crud)
        co_return QString();
    MyServices *services = MyServices::find();
    const QString userType =
        services ? services->store().string(QStringLiteral("userType"), QStringLiteral("user")) : QStringLiteral("user");
    auto request = crud->postData(AppLink::customersView(), Json{{"user_type", userType.toStdString()},
                                                                 {"branch_id", invoice.branchId.toStdString()}});
    const RequestResult result = co_await request;
    const Json *reply = replyOf(result);
    if (!reply || !reply->is_object() || reply->value("status", Json()) != "success" || !reply->contains("data")
        || !(*reply)["data"].is_array())
        co_return QString();
    const auto text = [](const Json &record, const char *key) {
        return record.contains(key) && !record[key].is_null() ? json::formValue(record[key]).trimmed() : QString();
    };
    for (const Json &record : (*reply)["data"]) {
        if (!record.is_object())
            continue;
        const bool same = invoice.partyId.isEmpty()
            ? text(record, "name") == invoice.partyName.trimmed() && text(record, "tax_number") == invoice.partyTaxNumber
            : text(record, "id") == invoice.partyId.trimmed();
        if (same)
            co_return text(record, "address");
    }
    co_return QString();
}

QCoro::Task<document_company::Header> OnlineReturnsAddBackend::company()
{
    return ::company();
}

OnlineReturnsSalesInvoiceAddControllerImp::OnlineReturnsSalesInvoiceAddControllerImp()
    : LocalReturnsInvoiceAddController(false, std::make_unique<OnlineReturnsAddBackend>(false))
{
}

OnlineReturnsPurchasesInvoiceAddControllerImp::OnlineReturnsPurchasesInvoiceAddControllerImp()
    : LocalReturnsInvoiceAddController(true, std::make_unique<OnlineReturnsAddBackend>(true))
{
}
