#pragma once

#include "data/data_source/remote/remote_data_source.h"

// One line added to a saved purchase invoice (no add-ons, no negative-stock permission).
struct PurchaseInvoiceLine {
    qint64 invoiceId = 0;
    QString branchId;             // the station's branch
    QString userId;               // the setting "id", empty when absent
    QString productId;
    QString productName;
    double quantity = 0;
    double unitPrice = 0;
    double totalPrice = 0;        // quantity × unit price
    QString unit;
};

// The purchase invoices of Online mode and the lines of saved invoices.
class OnlinePurchasesInvoiceData : public RemoteDataSource {
public:
    explicit OnlinePurchasesInvoiceData(Crud &crud) : RemoteDataSource(crud) {}

    QCoro::Task<RequestResult> getAllInvoices(Json data);
    QCoro::Task<RequestResult> getItemsData(Json data);
    QCoro::Task<RequestResult> getAllItemsData(Json data);
    QCoro::Task<RequestResult> getCategoriesData(Json data);
    QCoro::Task<RequestResult> getInvoiceById(qint64 id);
    // A new purchase invoice: judged by its reply only, never sent again on its own.
    QCoro::Task<RequestOutcome> addPurchasesInvoice(Json form);


    // The three line changes, answered with their outcome, so that a change whose
    // answer was lost is reported as such and never sent again on its own.
    QCoro::Task<RequestOutcome> submitInvoiceItem(PurchaseInvoiceLine line);
    QCoro::Task<RequestOutcome> submitInvoiceDetailUpdate(qint64 detailId, QString userId, double quantity,
                                                          double unitPrice);
    QCoro::Task<RequestOutcome> submitInvoiceDetailDelete(qint64 detailId, QString userId);

private:
    static Json lineForm(const PurchaseInvoiceLine &line);
    static Json updateForm(qint64 detailId, const QString &userId, double quantity, double unitPrice);
    static Json deleteForm(qint64 detailId, const QString &userId);
};
