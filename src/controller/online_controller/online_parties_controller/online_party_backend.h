#pragma once

#include "controller/local_controller/local_party/party_payment_controller.h"
#include "controller/local_controller/local_party/party_side.h"

#include <memory>

class Crud;

// The payments of customers and suppliers kept on the business server. Only invoices that
// still owe something are offered; a payment is judged by the server's reply and never
// sent again on its own.
class OnlinePartyPaymentBackend : public PartyPaymentBackend {
public:
    explicit OnlinePartyPaymentBackend(const PartySide &side, Crud *crud = nullptr) : m_side(side), m_crud(crud) {}

    QCoro::Task<std::optional<std::vector<PartyPaymentController::UnpaidInvoice>>> unpaidInvoices(
        QString partyId) override;
    QCoro::Task<WriteResult> sendPayment(Json payment) override;

    // The open invoices of a reply: "data" when it is a list, else "invoices". `whole` says
    // whether every entry could be read (none is left out, and there was a list).
    static std::vector<PartyPaymentController::UnpaidInvoice> invoicesOf(const Json &reply, bool *whole = nullptr);
    bool readWhole() const override { return m_whole; }

private:
    Crud &crud() const;

    bool m_whole = true;

    const PartySide &m_side;
    Crud *m_crud;
};
