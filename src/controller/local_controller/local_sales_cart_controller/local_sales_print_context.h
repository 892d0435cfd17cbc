#pragma once

#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document.h"
#include "data/functions/document_company.h"

#include <QDateTime>
#include <QString>

#include <optional>

class SettingsStore;

// What every page of one print needs besides the invoice: the company, its logo, the
// currency sign, the QR payload and the print switches. Read once per print call.
namespace sale_print {

// The first company_info row; every text empty when none was entered.
SalesDocumentCompany readCompany(QString *logoPath = nullptr);

// The picture of the logo file; null when the path is empty or the file cannot be read.
QImage loadLogo(const QString &path);

// The simplified e-invoice QR payload of an invoice: seller name, the company's VAT
// number (an empty record without one), the invoice's own time in UTC, the total with
// VAT and the VAT. Never fails.
QString invoiceQrText(const SalesDocumentCompany &company, double taxAmount, double finalAmount,
                      const QDateTime &invoiceTime);

// The saved time of the invoice (local wall clock), or nothing when it cannot be read.
std::optional<QDateTime> savedInvoiceTime(const QString &createdAt);

// The whole context of one print of this invoice.
// The company given stands in for the company_info row.
SalesDocumentContext loadContext(const SalesDocumentData &data, const QDateTime &invoiceTime,
                                 const std::optional<document_company::Header> &company = std::nullopt);

} // namespace sale_print
