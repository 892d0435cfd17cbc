#pragma once

#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document.h"
#include "data/model/sales_invoice_model.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>

class SettingsStore;

// Printing a saved sales invoice again from the sales invoices screen: one customer
// receipt on a 58 mm roll or one A4 invoice by "paper_size", no cashier or department
// copies, sent by the print settings (printer, print dialog, or a shared file named by
// reprintFileName).

// Never throws: a failure is written to the console and shown as an error message.
// Answers whether the document was handed over (a cancelled print dialog was not).
// A company given (the server's, in Online mode) stands in for the company_info row.
QCoro::Task<bool> printSavedSalesInvoice(SalesInvoiceModel invoice,
                                         std::optional<document_company::Header> company = std::nullopt);

// The shared file of a reprint: the after-sale name with the time of the reprint, so a
// reprint never overwrites the document handed over after the sale, nor an earlier
// reprint (Sales_Invoice57_2026-03-01_09-05-00.pdf).
QString reprintFileName(const QString &invoiceNumber, const QDateTime &printedAt);

// The reprint's document for the invoice and a prepared context (tests, previews).
pdf::Document savedSalesInvoiceDocument(const SalesDocumentData &data, const SalesDocumentContext &context,
                                        const SettingsStore &store);
