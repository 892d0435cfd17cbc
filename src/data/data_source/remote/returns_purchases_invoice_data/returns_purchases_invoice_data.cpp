/*
 * Sends the purchase return requests, all to one endpoint. The reads post a form and pass the
 * result on. submitReturn works in a fixed order: it logs the form, reads the user id from the
 * settings, builds the fields and posts them. An exception in any of these steps ends in an error
 * map instead of reaching the caller.
 */
#include "data/data_source/remote/returns_purchases_invoice_data/returns_purchases_invoice_data.h"

#include "core/constant/link_api.h"
#include "core/services/my_services.h"
#include "platform/console.h"

namespace {

// What a return line shows in the console: texts as they are, anything else as JSON.
QString shown(const Json &line, const char *key)
{
    const auto it = line.find(key);
    // A missing key shows as "null" and raises nothing, so an incomplete line can still be logged.
    return it == line.end() ? QStringLiteral("null") : json::toQString(*it);
}

void logReturn(const ReturnForm &form)
{
    console::line(QStringLiteral("=== إرسال المرتجع ==="));
    console::line(QStringLiteral("Original Invoice ID: ") + QString::number(form.originalInvoiceId));
    console::line(QStringLiteral("Return Items: ") + json::dump(form.returnItems));
    console::line(QStringLiteral("Return Items Count: ") + QString::number(form.returnItems.size()));
    for (const Json &line : form.returnItems) {
        // Logging doubles as a check: this throw reaches the catch in submitReturn before anything
        // is posted. The dump replaces broken text, so that a bad line cannot raise a different
        // error while the message is being built.
        if (!line.is_object())
            throw std::invalid_argument("a returned line is not a map: " + line.dump(-1, ' ', false, Json::error_handler_t::replace));
        console::line(QStringLiteral("Item: ") + shown(line, "product_name") + QStringLiteral(", Unit: ")
                      + shown(line, "unit") + QStringLiteral(", Qty: ") + shown(line, "return_quantity"));
        const auto unit = line.find("unit");
        // Missing, null and "" all count as no unit; a number such as 0 does not. The string test
        // must come before get, which throws on another type.
        const bool noUnit = unit == line.end() || unit->is_null() || (unit->is_string() && unit->get<std::string>().empty());
        // Only a warning: the return is still posted.
        if (noUnit)
            console::line(QStringLiteral("⚠️ تحذير: الوحدة فارغة للمنتج ") + shown(line, "product_name"));
    }
}

} // namespace

// The services pointer may be null, so submitReturn tests it before use.
OnlineReturnsPurchasesInvoiceData::OnlineReturnsPurchasesInvoiceData(Crud &crud)
    : RemoteDataSource(crud)
    , m_services(MyServices::find())
{
}

QCoro::Task<RequestResult> OnlineReturnsPurchasesInvoiceData::getReturnsList(Json data)
{
    return post(&AppLink::returnsPurchasesInvoice, std::move(data));
}

QCoro::Task<RequestResult> OnlineReturnsPurchasesInvoiceData::getReturnDetails(qint64 returnId)
{
    return post(&AppLink::returnsPurchasesInvoice, formOf({{"return_id", QString::number(returnId)}}));
}

QCoro::Task<RequestResult> OnlineReturnsPurchasesInvoiceData::searchInvoice(QString barcode)
{
    return post(&AppLink::returnsPurchasesInvoice, formOf({{"invoice_barcode", barcode}}));
}

QCoro::Task<RequestOutcome> OnlineReturnsPurchasesInvoiceData::submitReturn(ReturnForm form)
{
    // Declared outside the try because the failure answer is built after the catch.
    QString error;
    try {
        logReturn(form);
        // Read at each submission, so a changed setting counts from the next return on.
        const QString userId = m_services ? m_services->store().string(QStringLiteral("id")) : QString();
        // Awaited inside the try, so an exception raised while the request runs is caught too, not
        // just one from returnFields.
        co_return co_await submit(&AppLink::returnsPurchasesInvoice, returnFields(form, userId));
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    console::line(QStringLiteral("❌ خطأ في معالجة المرتجع: ") + error);
    // Only the result is filled in; the rest of the outcome keeps its defaults.
    RequestOutcome outcome;
    outcome.result = returnErrorMap(error);
    co_return outcome;
}
