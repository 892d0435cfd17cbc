#pragma once

#include "data/functions/document_company.h"
#include "data/model/invoice_addons_model.h"
#include "platform/pdf_document.h"

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

struct SalesInvoiceModel;
class SettingsStore;

// What a printed sales invoice shows, filled either from the cart right after the sale
// or from a saved invoice with its lines. The A4 page and the receipts are laid out from
// this alone, so both print paths show the same figures the same way.
struct SalesDocumentLine {
    QString name;
    double quantity = 0;
    double unitPrice = 0;
    double amount = 0;        // the Total column: the line without its add-ons
    double addonsTotal = 0;   // the add-ons of the whole line
    QString unit;             // empty: none
    std::vector<InvoiceAddonsModel> addons;
};

struct SalesDocumentData {
    // The after-sale documents are plain black frames; the reprint is shaded and keeps
    // its own rules for what is shown (see the builders).
    enum class Kind { AfterSale, Reprint };
    Kind kind = Kind::AfterSale;

    QString invoiceNumber;
    // The QR of the signed e-invoice of this sale, when it was signed; else the printed
    // five-field QR is built from the company information.
    std::optional<QString> signedQrText;
    // The stored e-invoice was looked for already (on the database worker): none is signed.
    bool signedQrRead = false;
    QString dateText;       // after a sale "yyyy-MM-dd HH:mm", on reprint the creation day
    QString stampDate;      // "yyyy-MM-dd" on the cash stamp
    bool hasCustomer = false;   // after a sale: a customer with a name was chosen
    QString customerName;
    QString customerTaxNumber;
    QString deliveryNumber;
    QString paymentMethod;      // "cash" or "deferred"
    QString cashOrNetwork;      // "cash_payment", "network_payment" or "exchange_payment"
    bool taxEnabled = false;    // after a sale: the cart's tax switch
    QString taxPercentText;     // as typed after a sale, a whole number on reprint
    double totalAmount = 0;
    double taxAmount = 0;
    double discountAmount = 0;
    double finalAmount = 0;
    // Reprint of a credit invoice.
    double paidAmount = 0;
    bool hasPayments = false;
    QString firstPaymentDate;   // "yyyy-MM-dd"
    std::vector<SalesDocumentLine> lines;

    bool isReprint() const { return kind == Kind::Reprint; }

    // The saved invoice as the reprint shows it; its lines from "details".
    static SalesDocumentData fromSavedInvoice(const SalesInvoiceModel &invoice);
};

// The company block of every document; texts are empty when the company record is
// missing.
using SalesDocumentCompany = DocumentCompany;

// Everything the layouts take besides the invoice: prepared once per print call.
struct SalesDocumentContext {
    SalesDocumentCompany company;
    QImage logo;          // null: the logo's place stays blank
    QImage currency;      // the currency sign drawn after totals
    QString qrText;       // the simplified e-invoice QR payload
    bool useInvoiceBarcode = false;
    bool useAdditions = false;
    bool useStamp = false;
    bool printReturnPolicy = true;
    QString employeeName;
    bool arabic = true;   // the interface language (the cashier copy's title)

    // The switches of the print settings: the three options of the settings screen, the return policy
    // unless stored off, the signed-in user's name and the interface language.
    void readSettings(const SettingsStore &store, const QString &lang);
};

namespace sales_document {

// Two decimals, Western digits, no grouping; whole numbers for quantities (a fraction is
// cut off, as the stored quantity of an edited line may carry one).
QString money(double amount);
QString wholeNumber(double quantity);
// Whether the totals show a Tax line: after a sale while tax is on, on reprint when there
// is tax.
bool showsTax(const SalesDocumentData &data);
// The Discount line as paper shows it. The sale keeps its figures unrounded (tax on the
// subtotal, the discount on subtotal plus tax, the net from those), and each is printed
// to the cent; printed that way they may miss by a cent. The net and the tax are those
// of the sale and of its QR code, so the discount line takes the difference: printed
// subtotal + printed tax − printed net. A net rounded down carries its rounding there too.
double printedDiscount(const SalesDocumentData &data);
// The date part of a stored creation time (the text before "T"); none gives "".
QString datePart(const std::optional<QString> &createdAt);

// The payment word: cash by the cash-or-network choice (exchange prints as Network),
// credit otherwise.
QString paymentWord(const QString &method, const QString &cashOrNetwork);

// Paid, Partially Paid or Credit for a credit invoice, the amounts compared in cents.
QString paymentStatus(double finalAmount, double paidAmount);

// The A4 invoice: one flow of A4 pages (50 pt margins after a sale, 15 pt on reprint) with
// the header on every page.
pdf::Section a4Invoice(const SalesDocumentData &data, const SalesDocumentContext &context);

// The receipt page content (the invoice barcode when switched on, then the receipt) and
// the roll page of the given width that holds it.
pdf::Block thermalReceipt(const SalesDocumentData &data, const SalesDocumentContext &context);
pdf::Section thermalReceiptPage(const SalesDocumentData &data, const SalesDocumentContext &context,
                                double widthMm);

// The short copy the cashier keeps: lines, net and a tear line.
pdf::Section cashierCopyPage(const SalesDocumentData &data, const SalesDocumentContext &context, double widthMm);

} // namespace sales_document
