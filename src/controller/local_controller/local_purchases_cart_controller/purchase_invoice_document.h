#pragma once

#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document.h"
#include "data/functions/document_company.h"
#include "platform/pdf_document.h"

#include <QCoroTask>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <vector>

struct PurchaseSnapshot;
struct PurchaseInvoiceModel;

// What a printed purchase invoice shows, from the cart right after the save or from a
// stored invoice. Its lines use the sales documents' line record.
struct PurchaseDocumentData {
    bool reprint = false;
    QString invoiceNumber;
    QString dateText;          // after the save "yyyy-MM-dd HH:mm", on reprint the creation day
    QString stampDate;         // "yyyy-MM-dd" on the cash stamp
    QString supplierName;
    QString supplierTaxNumber;
    QString paymentMethod;     // "cash" or "deferred"
    bool taxEnabled = false;   // after the save: the cart's tax switch
    QString taxPercentText;    // as typed after the save, a whole number on reprint
    double totalAmount = 0;
    double taxAmount = 0;
    double discountAmount = 0;
    double finalAmount = 0;
    double paidAmount = 0;     // reprint of a credit invoice
    bool hasPayments = false;
    QString firstPaymentDate;
    std::vector<SalesDocumentLine> lines;

    static PurchaseDocumentData fromSnapshot(const PurchaseSnapshot &purchase, const QString &invoiceNumber,
                                             const QDateTime &now);
    // The reprint of a stored invoice with its lines and supplier payments.
    static PurchaseDocumentData fromSavedInvoice(const PurchaseInvoiceModel &invoice);
};

struct PurchaseDocumentContext {
    DocumentCompany company;
    QImage logo;        // null: the logo's place stays blank
    QImage currency;
    QString qrText;     // the simplified e-invoice QR payload
    bool invoiceBarcode = false;   // Online: the Code 39 of the number heads the invoice
};

namespace purchase_document {

// Whether the QR code is printed: after the save while the tax switch is on, on reprint
// when there is tax.
bool showsQr(const PurchaseDocumentData &data);

// The A4 invoice: A4 pages with 15 pt margins, the header on every page.
pdf::Section a4Invoice(const PurchaseDocumentData &data, const PurchaseDocumentContext &context);
// The 58 mm roll page, as long as its content.
pdf::Section thermalInvoice(const PurchaseDocumentData &data, const PurchaseDocumentContext &context);
pdf::Document document(const PurchaseDocumentData &data, const PurchaseDocumentContext &context, bool thermal);

// The company, logo, currency sign and the QR payload: the company as seller, the time
// the invoice was stored, total and tax with two decimals.
PurchaseDocumentContext loadContext(const PurchaseDocumentData &data, const QDateTime &invoiceTime);
// The same for a company header read elsewhere (the server's, in Online mode).
PurchaseDocumentContext contextOf(const PurchaseDocumentData &data, const document_company::Header &header,
                                  const QDateTime &invoiceTime);

// Key 179, the number and ".pdf".
QString shareFileName(const QString &invoiceNumber);

// Builds the document by "paper_size" and sends it by the print settings (shared file,
// print dialog or printer). Failures reach the caller.
QCoro::Task<void> print(PurchaseDocumentData data, QDateTime invoiceTime);
// The same with the company, logo and QR made ready by the caller.
QCoro::Task<void> print(PurchaseDocumentData data, PurchaseDocumentContext context);

} // namespace purchase_document
