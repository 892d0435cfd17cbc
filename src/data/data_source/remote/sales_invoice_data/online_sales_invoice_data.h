#pragma once

#include "data/data_source/remote/remote_data_source.h"

class MyServices;

// One line added to a saved sales invoice.
struct SalesInvoiceLine {
    qint64 invoiceId = 0;
    QString productId;
    QString productName;
    double quantity = 0;
    double unitPrice = 0;
    double addonsPrice = 0;
    double totalPrice = 0;        // quantity × unit price + add-ons total
    QString unit;                 // empty when the line has none
    Json addons = Json::array();  // the chosen add-ons, objects as the caller holds them
};

// The sales invoices of Online mode and the lines of saved invoices. Reads the settings
// "id" and "allow_negative_stock" at each request.
class OnlineSalesInvoiceData : public RemoteDataSource {
public:
    explicit OnlineSalesInvoiceData(Crud &crud);

    QCoro::Task<RequestResult> getAllInvoices(Json data);
    QCoro::Task<RequestResult> getItemsData(Json data);
    QCoro::Task<RequestResult> getAllItemsData(Json data);
    QCoro::Task<RequestResult> getCategoriesData(Json data);

    // A new sale: one form post, answered with its outcome (never sent again on its own).
    QCoro::Task<RequestOutcome> addSalesInvoice(Json form);
    // The credit left on a sales return: GET with "invoice_id".
    QCoro::Task<RequestResult> getReturnInvoiceAmount(QString returnNumber);

    QCoro::Task<RequestResult> addInvoiceItem(SalesInvoiceLine line);
    QCoro::Task<RequestResult> updateInvoiceDetail(qint64 detailId, double quantity, double unitPrice);
    QCoro::Task<RequestResult> deleteInvoiceDetail(qint64 detailId, QString userId);

private:
    QString userId() const;
    QString allowNegativeStock() const;

    MyServices *m_services;
};
