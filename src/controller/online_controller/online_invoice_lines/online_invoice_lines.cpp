/*
 * Turns the text numbers in invoice lines and add-ons into JSON numbers before the invoice models
 * are built from them. takeRows passes each row through withLineNumbers and then reads the rows as
 * one list, so a single unreadable row leaves the answer empty and failed.
 */
#include "controller/online_controller/online_invoice_lines/online_invoice_lines.h"

#include "controller/local_controller/local_invoices_browser/local_invoices_browser.h"
#include "data/model/purchase_invoice_model.h"
#include "data/model/read_rules.h"
#include "data/model/sales_invoice_model.h"
#include "platform/console.h"

#include <exception>
#include <initializer_list>

namespace online_invoice_lines {

namespace {

// Each key of `wholes` as a whole number and of `decimals` as a decimal, where it is text.
void numbersOf(Json &map, std::initializer_list<const char *> wholes, std::initializer_list<const char *> decimals)
{
    const auto read = [&map](const char *key, bool whole) {
        const Json *value = field::present(map, key);
        // A value that is already a number is left as it is, and a missing key is not added.
        if (!value || !value->is_string())
            return;
        const OptReal number = field::parsedDecimal(map, key);
        // A whole number is cut toward zero, so "4" gives 4 and "4.9" would give 4 too; "22.25"
        // under a decimal key stays 22.25.
        if (!number)
            map[key] = nullptr;
        else if (whole)
            map[key] = static_cast<qint64>(*number);
        else
            map[key] = *number;
    };
    for (const char *key : wholes)
        read(key, true);
    for (const char *key : decimals)
        read(key, false);
}

} // namespace

Json withLineNumbers(Json invoice)
{
    // The contains test comes first because operator[] on a mutable object would insert a null
    // "details".
    Json *lines = invoice.is_object() && invoice.contains("details") ? &invoice["details"] : nullptr;
    if (!lines || !lines->is_array())
        return invoice;
    for (Json &line : *lines) {
        if (!line.is_object())
            continue;
        numbersOf(line, {"id", "invoice_id"}, {"quantity", "unit_price", "addons_price", "total_price"});
        Json *addons = line.contains("addons") ? &line["addons"] : nullptr;
        if (!addons || !addons->is_array())
            continue;
        for (Json &addon : *addons)
            if (addon.is_object())
                numbersOf(addon, {"id", "invoice_detail_id"}, {"addons_price", "addons_quantity"});
    }
    return invoice;
}

template <class Invoice>
void takeRows(const Json &reply, WholeInvoiceList<Invoice> &answer, const QString &listName)
{
    try {
        Json rows = reply.value("data", Json::array());
        if (rows.is_array())
            for (Json &row : rows)
                row = withLineNumbers(std::move(row));
        answer.invoices = field::recordsOf<Invoice>(rows, "data");
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + listName + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        // A successful read leaves the status as the caller set it; only a throw changes it.
        answer.status = StatusRequest::serverFailure;
        answer.invoices.clear();
    }
}

// The template's body is in this source file, so an invoice type used elsewhere needs its own
// instantiation here or the program does not link.
template void takeRows(const Json &, WholeInvoiceList<SalesInvoiceModel> &, const QString &);
template void takeRows(const Json &, WholeInvoiceList<PurchaseInvoiceModel> &, const QString &);

} // namespace online_invoice_lines
