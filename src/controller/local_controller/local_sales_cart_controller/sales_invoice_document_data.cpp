/*
 * Fills the two inputs of the sales document: the data from a saved invoice, and the context's
 * switches from the settings store. Optional fields of the stored model become plain values here,
 * so the page builders need not deal with missing ones.
 */
#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document.h"

#include "core/functions/settings_options.h"
#include "core/functions/bounded_text.h"
#include "core/functions/built_in_text.h"
#include "data/model/read_rules.h"
#include "data/model/sales_invoice_model.h"
#include "platform/settings_store.h"

#include <cmath>

namespace {

// The day of a stored time as "yyyy-MM-dd"; a time that cannot be read keeps the text
// before its time part, so a stamp is never refused for it.
QString dayOf(const QString &stored)
{
    // A time that parses is written anew as a day. Otherwise the text is cut at the "T" and then
    // at the first blank, so "2026-03-01 xx" still gives "2026-03-01".
    if (const OptDateTime when = field::parseDateTime(stored))
        return when->toString(QStringLiteral("yyyy-MM-dd"));
    return stored.section(QLatin1Char('T'), 0, 0).section(QLatin1Char(' '), 0, 0);
}

} // namespace

SalesDocumentData SalesDocumentData::fromSavedInvoice(const SalesInvoiceModel &invoice)
{
    SalesDocumentData d;
    d.kind = Kind::Reprint;
    d.invoiceNumber = invoice.id ? QString::number(*invoice.id) : QString();
    const QString created = invoice.createdAt.value_or(QString());
    // Cut at the "T" only: a stored time with a blank in that place keeps its time part here,
    // while stampDate goes through dayOf() and loses it.
    d.dateText = created.section(QLatin1Char('T'), 0, 0);
    d.stampDate = created.isEmpty() ? QString() : dayOf(created);
    d.customerName = invoice.customerName.value_or(QString());
    d.hasCustomer = !d.customerName.isEmpty();
    d.customerTaxNumber = invoice.customerTaxNumber.value_or(QString());
    d.deliveryNumber = invoice.deliveryNumber.value_or(QString());
    d.paymentMethod = invoice.selectedPaymentMethod.value_or(QString());
    d.cashOrNetwork = invoice.selectedNetworkOrCashPayment.value_or(QString());
    d.totalAmount = invoice.totalAmount.value_or(0);
    d.taxAmount = invoice.taxAmount.value_or(0);
    d.discountAmount = invoice.discountAmount.value_or(0);
    d.finalAmount = invoice.finalAmount.value_or(0);
    // The saved invoice supplies no separate switch, so the amount decides, which agrees with what
    // showsTax() tests for a reprint.
    d.taxEnabled = d.taxAmount > 0;
    // Rounded to a whole percent, halves away from zero: 7.5 becomes "8".
    d.taxPercentText = QString::number(std::llround(invoice.taxPercent.value_or(0)));
    d.paidAmount = invoice.paidAmount.value_or(0);
    d.hasPayments = !invoice.payments.empty();
    // Guarded because front() on an empty list is undefined. It is the first payment in the list's
    // own order; nothing is sorted here.
    if (d.hasPayments)
        d.firstPaymentDate = dayOf(invoice.payments.front().paymentDate.value_or(QString()));
    for (const SalesInvoiceDetailModel &detail : invoice.details) {
        SalesDocumentLine line;
        line.name = detail.productName.value_or(QStringLiteral("-"));
        line.quantity = detail.quantity.value_or(0);
        line.unitPrice = detail.unitPrice.value_or(0);
        line.addonsTotal = detail.addonsPrice.value_or(0);
        // The stored line total includes the add-ons, which the table lists in rows of their own.
        // A total of 25 with add-ons of 5 leaves 20.
        line.amount = detail.totalPrice.value_or(0) - line.addonsTotal;
        line.unit = detail.unit.value_or(QString());
        line.addons = detail.addons.value_or(std::vector<InvoiceAddonsModel>{});
        d.lines.push_back(std::move(line));
    }
    return d;
}

// Sets the switches, the employee name and the language flag only; company details, logo, currency
// sign and QR text are left as they were.
void SalesDocumentContext::readSettings(const SettingsStore &store, const QString &lang)
{
    useInvoiceBarcode = settings_options::isOn(store, QStringLiteral("use_invoice_barcode"));
    useAdditions = settings_options::isOn(store, QStringLiteral("use_additions"));
    useStamp = settings_options::isOn(store, QStringLiteral("use_stamp"));
    printReturnPolicy = store.boolean(QStringLiteral("print_return_policy"), true);
    // The first administrator's name is the application's own: in the receipt's language.
    employeeName = boundedText(shownPersonName(store.string(QStringLiteral("name"))), bounded::kName);
    arabic = lang == QLatin1String("ar");
}
