#pragma once

#include "controller/local_controller/local_sales_cart_controller/department_copies.h"
#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document.h"
#include "data/functions/document_company.h"

#include <QCoroTask>
#include <QDateTime>

#include <optional>

class SettingsStore;

// Printing a sale right after it was saved: customer receipts with their cashier copies,
// or the A4 invoice, and on thermal paper the department copies; each document leaves by
// the print settings (printer, print dialog or shared file).
namespace sale_print {

// The print settings of one call.
struct SaleSettings {
    bool thermal = false;             // "paper_size" is "حراري"
    double thermalWidthMm = 50;       // 72 for "80mm"
    bool autoPrint = false;
    bool departmentMode = false;      // "enable_department_printing", thermal paper only
    int copies = 1;                   // "number_of_copies"
    int a4Copies = 1;                 // "number_of_a4_copies"
    bool customerCopyFirst = true;
    bool cashierCopy = true;

    static SaleSettings read(const SettingsStore &store);
};

// The shared file name: key 408, the invoice number and ".pdf".
QString shareFileName(const QString &invoiceNumber);

// The date-time text of a print: "yyyy-MM-dd HH:mm" of the local time.
QString dateTimeText(const QDateTime &localTime);

// What a print reads from the local database unless the caller brings it (Online mode
// brings the server's company and categories).
struct SaleSources {
    std::optional<document_company::Header> company;
    std::optional<std::vector<CategoriesModel>> categories;
    // The time the store keeps for the sale (the receipt's QR carries it); nothing when
    // the store keeps none, and the print time stands in.
    std::optional<QDateTime> savedTime;
};

// What became of a sale's customer copy: it reached a printer or was shared (not when
// every print dialog was closed without printing), and where the PDF was saved when it
// was saved to a folder instead of printed (empty when it went to a printer).
struct Delivery {
    bool reached = false;
    QString savedPath;
};

// Prints the sale. The QR code carries the invoice's own time. The Bluetooth printer of
// the department copies is the system's unless one is given. Failures reach the caller;
// what was handed over before stays printed.
QCoro::Task<Delivery> printSale(SalesDocumentData data, std::vector<department_copies::Line> departmentLines,
                            QDateTime invoiceTime, department_copies::TicketPrinter *printer = nullptr,
                            SaleSources sources = {});

// The documents of one print, for the print and for tests.
pdf::Document a4Document(const SalesDocumentData &data, const SalesDocumentContext &context, int copies);
pdf::Document receiptDocument(const SalesDocumentData &data, const SalesDocumentContext &context, double widthMm,
                              bool withCashierCopy);
pdf::Document cashierDocument(const SalesDocumentData &data, const SalesDocumentContext &context, double widthMm);

} // namespace sale_print
