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


    // One saved invoice with its "details" and "payments": a form POST of "id".
    QCoro::Task<RequestResult> getInvoiceDetails(qint64 invoiceId);
    // The line changes, answered with their outcome (see judgeWrite).
    QCoro::Task<RequestOutcome> submitInvoiceItem(SalesInvoiceLine line);
    QCoro::Task<RequestOutcome> submitDetailUpdate(qint64 detailId, double quantity, double unitPrice);
    QCoro::Task<RequestOutcome> submitDetailDelete(qint64 detailId, QString userId);

private:
    Json lineForm(const SalesInvoiceLine &line) const;
    Json updateForm(qint64 detailId, double quantity, double unitPrice) const;
    QString userId() const;
    QString allowNegativeStock() const;

    MyServices *m_services;
};
