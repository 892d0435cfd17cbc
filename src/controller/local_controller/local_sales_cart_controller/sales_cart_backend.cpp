#include "controller/local_controller/local_sales_cart_controller/sales_cart_backend.h"

#include "controller/local_controller/customers/local_view_customers_controller.h"
#include "controller/local_controller/local_party/party_side.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_context.h"
#include "core/functions/money.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"
#include "data/functions/document_company.h"
#include "zatca_settings/zatca_database.h"
#include "platform/console.h"
#include "platform/number_text.h"
#include "platform/registry.h"

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

// The strict read of a percent: the save stops on a text that is not a number.
double strictPercent(const QString &text)
{
    if (const auto value = number_text::parseNumber(text))
        return *value;
    throw std::invalid_argument(("FormatException: Invalid double: " + text).toStdString());
}

} // namespace

NewSalesInvoice LocalSalesCartBackend::salesInvoice(const SaleSnapshot &saved, const QString &userId)
{
    NewSalesInvoice sale;
    sale.customerId = saved.customer ? saved.customer->id.value_or(QString()) : QString();
    sale.deliveryNumber = saved.additionalNumber;
    sale.items = LocalSalesCartController::lineMaps(saved.lines);
    sale.paymentKind = saved.paymentChoice;
    sale.totalAmount = saved.totalAmount();
    // Both percents must read; the stored discount percent is the one the totals applied.
    strictPercent(saved.discountPercentText);
    sale.taxPercent = strictPercent(saved.taxPercentText);
    sale.discountPercent = saved.discountPercent();
    sale.taxAmount = saved.taxAmount();
    sale.discountAmount = saved.discountAmount();
    sale.finalAmount = saved.finalAmount();
    sale.paymentMethod = saved.paymentMethod;
    // The credit of a sales return belongs only to a sale paid by exchange.
    const bool exchange = saved.paymentChoice == QLatin1String("exchange_payment");
    sale.exchangeAmount = exchange ? saved.exchangeAmount() : 0;
    sale.exchangeReturnNumber = exchange ? saved.exchangeInvoiceId : QString();
    // A card sale topped up in cash keeps the cash that stays in the drawer (change given
    // back is not part of it), so the shift's expected cash counts it.
    if (saved.paymentChoice == QLatin1String("network_payment") && saved.paymentMethod == QLatin1String("cash"))
        sale.cashAmount = money_round::cents(std::clamp(sale.finalAmount - saved.networkAmount(), 0.0, saved.cashAmount()));
    sale.userId = userId;
    return sale;
}

QCoro::Task<InvoiceStoreAnswer> LocalSalesCartBackend::store(SaleSnapshot saved, QString userId)
{
    NewSalesInvoice sale = salesInvoice(saved, userId);
    auto writing = SqliteService::run([sale = std::move(sale)] { return LocalSalesInvoiceData().createSalesInvoice(sale); });
    Json result = co_await writing;
    InvoiceStoreAnswer answer;
    if (result.value("status", "") == "success") {
        answer.kind = InvoiceStoreAnswer::Kind::stored;
        answer.invoiceNumber = json::formValue(result["invoice_id"]);
        if (const Json file = result.value("stored_in_file", Json()); file.is_number_unsigned())
            answer.storedIn = file.get<quint64>();
        co_return answer;
    }
    answer.kind = InvoiceStoreAnswer::Kind::refused;
    if (result.value("message", Json()).is_string())
        answer.message = json::toQString(result["message"]);
    co_return answer;
}

namespace {

// The time the file keeps for the sale; nothing when it keeps none.
std::optional<QDateTime> savedTimeOf(const QString &invoiceNumber)
{
    bool isNumber = false;
    const qint64 id = invoiceNumber.toLongLong(&isNumber);
    if (!isNumber)
        return std::nullopt;
    const Json saved = LocalSalesInvoiceData().getInvoiceById(id);
    if (saved.value("status", "") != "success")
        return std::nullopt;
    const Json &createdAt = saved["data"].value("created_at", Json());
    if (!createdAt.is_string())
        return std::nullopt;
    return sale_print::savedInvoiceTime(QString::fromStdString(createdAt.get<std::string>()));
}

// The first row of "company_info"; an empty object when none, or when it cannot be read.
Json companyRow()
{
    try {
        const SqlRow row = SqliteService::db().queryFirst("SELECT * FROM company_info LIMIT 1");
        return row.is_null() ? Json::object() : row;
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        return Json::object();
    }
}

} // namespace

std::optional<QDateTime> LocalSalesCartBackend::storedSaleTime(const QString &invoiceNumber)
{
    return savedTimeOf(invoiceNumber);
}

QCoro::Task<sale_print::SaleSources> LocalSalesCartBackend::printSources(QString invoiceNumber)
{
    // Read on the database worker; a failure is raised again here, as the print met it.
    struct Read {
        sale_print::SaleSources sources;
        std::exception_ptr error;
    };
    QFuture<Read> reading = SqliteService::run([invoiceNumber] {
        Read read;
        try {
            read.sources.company = document_company::load();
            read.sources.savedTime = savedTimeOf(invoiceNumber);
        } catch (...) {
            read.error = std::current_exception();
        }
        return read;
    });
    Read read = co_await reading;
    if (read.error)
        std::rethrow_exception(read.error);
    co_return std::move(read.sources);
}

Json LocalSalesCartBackend::companyInfo()
{
    return companyRow();
}

bool SalesCartBackend::eInvoicingActive()
{
    return eInvoicingState().value_or(false);
}

std::optional<bool> SalesCartBackend::eInvoicingState()
{
    try {
        const std::optional<ZatcaSettings> settings = ZatcaDatabase().getSettings();
        return settings && settings->isActive;
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

QCoro::Task<SalesCartBackend::StoredSale> LocalSalesCartBackend::storedSale(QString invoiceNumber)
{
    QFuture<StoredSale> reading = SqliteService::run([invoiceNumber] {
        StoredSale sale;
        try {
            sale.time = savedTimeOf(invoiceNumber);
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        }
        sale.company = companyRow();
        const std::optional<bool> eInvoicing = eInvoicingState();
        sale.eInvoicing = eInvoicing.value_or(false);
        sale.eInvoicingUnread = !eInvoicing;
        return sale;
    });
    co_return co_await reading;
}

LocalPartyListController *LocalSalesCartBackend::customersList()
{
    return Registry::instance().putNew<LocalViewCustomersControllerImp>();
}

const PartySide &LocalSalesCartBackend::customerSide() const
{
    return PartySide::customers();
}

QCoro::Task<ExchangeCredit> LocalSalesCartBackend::exchangeCredit(QString returnNumber)
{
    // The awaited future is a named local: temporaries inside a co_await expression are
    // not safe with this compiler.
    auto lookup = SqliteService::run([returnNumber]() -> ExchangeCredit {
        try {
            const SqlRow row = SqliteService::db().queryFirst(
                "SELECT final_return_amount, is_exchange_processed FROM returns_sales_invoices WHERE id = ?",
                {returnNumber});
            if (row.is_null())
                return {ExchangeCredit::Kind::missing};
            // A return pays for one exchange only.
            if (sqlvalue::integer(row["is_exchange_processed"]) != 0)
                return {ExchangeCredit::Kind::used};
            const Json &amount = row["final_return_amount"];
            if (!amount.is_number())
                return {ExchangeCredit::Kind::failed};
            return {ExchangeCredit::Kind::found, amount.get<double>()};
        } catch (const std::exception &) {
            return {ExchangeCredit::Kind::failed};
        }
    });
    const ExchangeCredit credit = co_await lookup;
    co_return credit;
}
