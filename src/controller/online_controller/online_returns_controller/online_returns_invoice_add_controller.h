#pragma once

#include "controller/local_controller/local_returns_controller/local_returns_invoice_add_controller.h"

// Returns made against an invoice the server holds: the one returns endpoint of the side,
// and the server's company on the printed return. A sales return names the signed-in user.
class OnlineReturnsAddBackend : public ReturnsAddBackend {
public:
    explicit OnlineReturnsAddBackend(bool purchase) : m_purchase(purchase) {}

    QCoro::Task<RequestResult> search(QString number) override;
    QCoro::Task<WriteResult> process(ReturnForm form, QString userId) override;
    QCoro::Task<document_company::Header> company() override;
    bool needsUser() const override { return !m_purchase; }
    // The customer of the server's list that the invoice names, by its id or else by its
    // name and tax number.
    QCoro::Task<QString> partyAddress(ReturnedInvoice invoice) override;
    // The server keeps several returns of one invoice: unless its record says it has none,
    // those of its branch's returns list made against it, with their lines; not read when
    // the list or a return's lines could not be read.
    QCoro::Task<EarlierReturns> earlierReturns(ReturnedInvoice invoice, std::vector<ReturnedInvoiceLine> lines) override;

private:
    bool m_purchase;
};

// The shared return creation over the server.
class OnlineReturnsSalesInvoiceAddControllerImp : public LocalReturnsInvoiceAddController {
    Q_OBJECT
public:
    OnlineReturnsSalesInvoiceAddControllerImp();
};

class OnlineReturnsPurchasesInvoiceAddControllerImp : public LocalReturnsInvoiceAddController {
    Q_OBJECT
public:
    OnlineReturnsPurchasesInvoiceAddControllerImp();
};
