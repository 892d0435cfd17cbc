#pragma once

#include "data/functions/document_company.h"
#include "platform/pdf_document.h"

#include <QCoroTask>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <optional>
#include <vector>

// The amounts of a return of lines worth `total` (each line to the cent, the total their
// sum) of a returned invoice: its tax when the invoice carried tax, and its discount spread
// over the lines in the same share, so the net is what was paid for them
// (return_totals::paidFor).
struct ReturnAmounts {
    double total = 0;      // the lines' value (add-ons included)
    double tax = 0;
    double discount = 0;
    double net = 0;
};

namespace return_amounts {

// `discountShare` is the invoice's discount over its amount with tax (0 without discount).
// The net to the cent, split as the sale splits its own (the VAT after the discount).
ReturnAmounts compute(double total, double taxPercent, bool taxed, double discountShare);
// The amounts of a return of lines worth `total` whose net is `net`.
ReturnAmounts fromNet(double total, double taxPercent, bool taxed, double net);

} // namespace return_amounts

struct ReturnDocumentLine {
    QString name;
    QString unit;
    double quantity = 0;
    double unitPrice = 0;
    double amount = 0;
};

// What a printed sales or purchase return shows, after creation from the form or on a
// reprint from the stored return.
struct ReturnDocumentData {
    bool purchase = false;
    bool reprint = false;
    QString returnNumber;
    QString invoiceNumber;
    QString invoiceDate;     // as stored
    QDateTime returnTime;    // the return's own time (the QR's, in UTC)
    QString printTime;       // "yyyy-MM-dd HH:mm"
    QString partyName;
    QString partyTaxNumber;
    QString deliveryNumber;  // sales only
    QString refundMethod;
    QString reason;
    QString notes;
    bool taxed = false;
    double taxPercent = 0;
    ReturnAmounts amounts;
    // Reprint only: the returned invoice's final amount as stored (none when absent) and
    // the return's own date ("03/05/2024", key 457 when absent).
    std::optional<double> invoiceAmount;
    QString returnDate;
    std::vector<ReturnDocumentLine> lines;
    // The QR of the credit note signed for a sales return, once read (nothing when none was
    // signed here); unread, the print reads it.
    std::optional<QString> signedQrText;
    bool signedQrRead = false;
};

struct ReturnDocumentContext {
    DocumentCompany company;
    QImage logo;
    QImage currency;
    QString qrText;
};

namespace return_document {

// The rate as it is, without a rounded or cut fraction: 15, 15.5, 7.5.
QString percentText(double percent);
// Reads a stored local creation time; an unreadable one gives `fallback`.
QDateTime storedTime(const QString &createdAt, const QDateTime &fallback);

// The QR: seller, VAT number, the return's time in UTC, net and tax with two decimals.
QString qrText(const ReturnDocumentData &data, const DocumentCompany &company);

pdf::Section a4Document(const ReturnDocumentData &data, const ReturnDocumentContext &context);
pdf::Section thermalDocument(const ReturnDocumentData &data, const ReturnDocumentContext &context);
pdf::Document document(const ReturnDocumentData &data, const ReturnDocumentContext &context, bool thermal);

ReturnDocumentContext loadContext(const ReturnDocumentData &data);
// The same with the company given (the server's, in Online mode).
ReturnDocumentContext loadContext(const ReturnDocumentData &data, const document_company::Header &header);

// The title (keys 540 / 499) after creation, keys 543 / 532 on a reprint.
QString title(const ReturnDocumentData &data);
// The file-name text (keys 543 / 532), the return number and ".pdf".
QString shareFileName(const ReturnDocumentData &data);
// A stored refund method ("نقدي" ...) by its label in the interface's language; the
// account refund is stored as the customer's balance on both sides, and a purchase
// return's is the supplier's. Any other text as it stands.
QString refundMethodLabel(const QString &stored, bool purchase);

// Builds the document by "paper_size" and sends it by the print settings, the credit
// note's QR read on the database worker. Failures reach the caller.
QCoro::Task<void> print(ReturnDocumentData data);
QCoro::Task<void> print(ReturnDocumentData data, document_company::Header header);

} // namespace return_document
