/*
 * Lists the invoices a customer or supplier still owes on and posts payments against them. The
 * party side picks the address and the key of the party id; replies then pass through
 * invoicesOf(), which drops what can't take a payment. The completeness of the last reply read is
 * kept in m_whole, which readWhole() reports, so it is meaningful only after unpaidInvoices() has
 * finished.
 */
#include "controller/online_controller/online_parties_controller/online_party_backend.h"

#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "core/functions/money.h"

#include <cmath>

namespace {

// Strings are taken without the quotes dump() would add; a number 12 becomes "12" and null becomes
// empty, so ids of either kind compare as text.
QString textOf(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_null())
        return {};
    return QString::fromStdString(value.dump());
}

std::optional<double> numberOf(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        bool ok = false;
        const double n = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        if (ok && std::isfinite(n))
            return n;
    }
    return std::nullopt;
}

} // namespace

Crud &OnlinePartyPaymentBackend::crud() const
{
    return Crud::givenOrFound(m_crud);
}

std::vector<PartyPaymentController::UnpaidInvoice> OnlinePartyPaymentBackend::invoicesOf(const Json &reply, bool *whole)
{
    std::vector<PartyPaymentController::UnpaidInvoice> out;
    // Starts as false and turns true only once a list is found, so a reply with neither list isn't
    // mistaken for a party without open invoices.
    if (whole)
        *whole = false;
    if (!reply.is_object())
        return out;
    const Json *list = nullptr;
    if (reply.contains("data") && reply["data"].is_array())
        list = &reply["data"];
    else if (reply.contains("invoices") && reply["invoices"].is_array())
        list = &reply["invoices"];
    if (!list)
        return out;
    if (whole)
        *whole = true;
    for (const Json &entry : *list) {
        if (!entry.is_object() || !entry.contains("id")) {
            if (whole)
                *whole = false;
            continue;
        }
        const std::optional<double> remaining = entry.contains("remaining") ? numberOf(entry["remaining"]) : std::nullopt;
        // The rounded amount decides whether the invoice is still open; the amount as sent travels
        // beside it as the last field.
        const double held = remaining ? money_round::cents(*remaining) : 0;
        // An overpaid or settled invoice (remaining 0 or below) takes no payment.
        if (!(held > 0))
            continue;
        out.push_back({textOf(entry["id"]), held, *remaining});
    }
    return out;
}

QCoro::Task<std::optional<std::vector<PartyPaymentController::UnpaidInvoice>>> OnlinePartyPaymentBackend::unpaidInvoices(
    QString partyId)
{
    const bool customer = m_side.isCustomer();
    const QString url = customer ? AppLink::getUnpaidISalesInvoices() : AppLink::getUnpaidIPurchasesInvoices();
    auto request = crud().postData(url, Json{{m_side.partyKey, partyId.toStdString()}});
    const RequestResult result = co_await request;
    const Json *reply = replyOf(result);
    // nullopt means no reply was read, unlike an empty vector, which means nothing to pay; m_whole
    // then keeps its earlier value.
    if (!reply)
        co_return std::nullopt;
    co_return invoicesOf(*reply, &m_whole);
}

QCoro::Task<WriteResult> OnlinePartyPaymentBackend::sendPayment(Json payment)
{
    const QString url = m_side.isCustomer() ? AppLink::addSalesPayment() : AppLink::addPurchasesPayment();
    auto request = crud().submitData(url, std::move(payment));
    const RequestOutcome outcome = co_await request;
    co_return judgeByBody(outcome);
}
