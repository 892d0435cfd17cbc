/*
 * Stores the sales of the Online cart on the server and gathers what their receipts need. init()
 * starts reading the company into m_company, which companyInfo() and storedSale() then use and
 * printSources() falls back on. A sale goes from its snapshot through saleForm() and itemsJson()
 * into one form; store() notes it in the station's file, posts it, and drops the note when no
 * e-invoice will follow. The methods that wait copy what they need beforehand, since the backend
 * may be gone when they resume.
 */
#include "controller/online_controller/online_sales_controller/online_sales_cart_backend.h"

#include "controller/local_controller/local_party/party_side.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"

#include "controller/online_controller/online_cart/online_cart_store.h"
#include "controller/online_controller/online_parties_controller/online_party_list.h"
#include "core/functions/settings_options.h"
#include "data/functions/online_company_info.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/remote/sales_invoice_data/online_sales_invoice_data.h"
#include "data/model/categories_model.h"
#include "platform/console.h"
#include "platform/number_text.h"
#include "platform/registry.h"
#include "zatca_settings/zatca_invoice_service.h"

#include <QCoroFuture>
#include <QFuture>

#include <stdexcept>

OnlineSalesCartBackend::OnlineSalesCartBackend(Crud *crud) : m_crud(crud), m_services(MyServices::find())
{
}

// The task is not awaited: it starts at once and runs on by itself, so the cart opens without
// waiting and companyInfo() may still be empty for a while.
void OnlineSalesCartBackend::init()
{
    if (m_crud)
        loadCompanyInfo();
}

bool OnlineSalesCartBackend::hasBranch() const
{
    return online_cart::stationBranch().has_value();
}

QCoro::Task<void> OnlineSalesCartBackend::loadCompanyInfo()
{
    if (!m_crud)
        co_return;
    // Sharing the holder keeps it alive until the read ends, even if the backend is destroyed
    // meanwhile; writing through m_company after the wait would touch a member of a dead object.
    std::shared_ptr<std::optional<CompanyInfoModel>> kept = m_company;
    auto loading = online_company::load(*m_crud);
    std::optional<CompanyInfoModel> company = co_await loading;
    // A failed read keeps what was read before.
    if (company)
        *kept = std::move(company);
}

Json OnlineSalesCartBackend::companyInfo()
{
    // The test is on the optional inside the shared holder, not on the pointer: until a read has
    // succeeded, the answer is an empty object.
    return *m_company ? (*m_company)->toJson() : Json::object();
}

QCoro::Task<SalesCartBackend::StoredSale> OnlineSalesCartBackend::storedSale(QString)
{
    StoredSale sale;
    // Taken before the wait, because companyInfo() reads a member.
    sale.company = companyInfo();
    QFuture<std::optional<bool>> reading = SqliteService::run([] { return eInvoicingState(); });
    const std::optional<bool> eInvoicing = co_await reading;
    // An unread state is kept apart from "off": a read of false gives eInvoicing false and
    // eInvoicingUnread false, while a failed read gives false and true.
    sale.eInvoicing = eInvoicing.value_or(false);
    sale.eInvoicingUnread = !eInvoicing;
    co_return sale;
}

bool OnlineSalesCartBackend::mayStore()
{
    if (!online_cart::branchReadyToStore())
        return false;
    return true;
}

Json OnlineSalesCartBackend::itemsJson(const std::vector<CartItemsModel> &lines)
{
    Json items = Json::array();
    for (const CartItemsModel &line : lines) {
        // The line's common fields come from the shared cart code; the add-ons are set after it,
        // so they would replace fields of the same name.
        Json item = online_cart::lineJson(line);
        item["addons"] = line.selectedAddonsJson();
        item["addons_price"] = sale_numbers::shortestText(line.addonsTotal).toStdString();
        items.push_back(std::move(item));
    }
    return items;
}

Json OnlineSalesCartBackend::saleForm(const SaleSnapshot &sale, const QString &userId) const
{
    // Without services the setting counts as off, and the form says "false".
    const bool allowNegative = m_services
        && settings_options::isOn(m_services->store(), QStringLiteral("allow_negative_stock"));
    // The credit of a sales return belongs only to a sale paid by exchange.
    const bool exchange = sale.paymentChoice == QLatin1String("exchange_payment");
    Json form = Json::object();
    const auto put = [&form](const char *name, const QString &value) { form[name] = value.toStdString(); };
    put("branch_id", online_cart::stationBranch().value_or(QString()));
    put("user_id", userId);
    put("total_amount", sale_numbers::shortestText(sale.totalAmount()));
    // The percents as the totals read them ("7,5" goes as 7.5).
    const auto plain = [](const QString &typed) { return number_text::plainText(typed).value_or(typed); };
    put("tax_percent", plain(sale.taxPercentText));
    put("discount_percent", plain(sale.discountPercentText));
    put("tax_amount", sale_numbers::shortestText(sale.taxAmount()));
    put("discount_amount", sale_numbers::shortestText(sale.discountAmount()));
    put("final_amount", sale_numbers::shortestText(sale.finalAmount()));
    put("selected_payment_method", sale.paymentMethod);
    put("selected_network_or_cash_payment", sale.paymentChoice);
    put("delivery_number", sale.additionalNumber);
    put("notes", QString());
    // The lines travel as one text field holding dumped JSON, not as a nested array, like the
    // other fields of the form, which are all text.
    put("items", json::dump(itemsJson(sale.lines)));
    // Any other payment choice sends a zero credit and an empty number, even when the snapshot
    // still holds a return number typed before the choice was changed.
    put("exchange_amount", sale_numbers::shortestText(exchange ? sale.exchangeAmount() : 0));
    put("exchange_invoice_id", exchange ? sale.exchangeInvoiceId.trimmed() : QString());
    put("allow_negative_stock", allowNegative ? QStringLiteral("true") : QStringLiteral("false"));
    // A sale without a customer leaves the key out altogether; a customer without an id sends it
    // empty.
    if (sale.customer)
        put("customer_id", sale.customer->id.value_or(QString()));
    return form;
}

QCoro::Task<InvoiceStoreAnswer> OnlineSalesCartBackend::store(SaleSnapshot sale, QString userId)
{
    // Built before the first wait, since saleForm() reads m_services.
    Json form = saleForm(sale, userId);
    // Nothing of this backend past the first wait: the screen, and the backend with it, may go.
    OnlineSalesInvoiceData data(online_cart::serverOf(m_crud));
    // Noted in the station's file before it goes: should its e-invoice never follow (the
    // program stopped, the answer was lost), the next start tells it.
    auto noting = ZatcaInvoiceService::noteAwaitingOnWorker(ZatcaInvoiceService::Kind::Invoice, sale.finalAmount());
    const std::optional<qint64> note = co_await noting;
    auto posting = data.addSalesInvoice(std::move(form));
    const RequestOutcome outcome = co_await posting;
    InvoiceStoreAnswer answer = online_cart::answerOf(judgeByBody(outcome), "sale");
    // Not kept, or kept without a readable number (its e-invoice job tells that itself).
    const bool noEInvoiceFollows = answer.kind == InvoiceStoreAnswer::Kind::refused
        || (answer.kind == InvoiceStoreAnswer::Kind::stored && answer.invoiceNumber.trimmed().isEmpty());
    // Only a settled outcome drops the note. A refused sale, or one stored with the number " ",
    // drops it; one stored as "120" keeps it for the e-invoice, and an answer of any other kind
    // keeps it too, as the sale may have been stored.
    if (note && noEInvoiceFollows) {
        auto dropping = ZatcaInvoiceService::dropAwaitingOnWorker(*note);
        co_await dropping;
    }
    co_return answer;
}

QCoro::Task<ExchangeCredit> OnlineSalesCartBackend::exchangeCredit(QString returnNumber)
{
    // Stands as the result when there is no Crud, so that case ends as a failure like a request
    // that got no reply.
    RequestResult result = StatusRequest::offlineFailure;
    if (m_crud) {
        OnlineSalesInvoiceData data(*m_crud);
        auto fetching = data.getReturnInvoiceAmount(returnNumber);
        result = co_await fetching;
    }
    const Json *reply = replyOf(result);
    if (!reply)
        co_return ExchangeCredit{ExchangeCredit::Kind::failed};
    const Json &data = reply->value("data", Json());
    if (reply->value("status", Json()) == "success" && data.is_object()) {
        // The amount may come as a number or as text: 25.5 and "25.5" both give 25.5. Text that is
        // no number, or another type, counts as 0.
        const Json &amount = data.value("final_return_amount", Json());
        double value = 0;
        if (amount.is_number())
            value = amount.get<double>();
        else if (amount.is_string())
            value = number_text::parseNumber(QString::fromStdString(amount.get<std::string>())).value_or(0);
        co_return ExchangeCredit{ExchangeCredit::Kind::found, value};
    }
    // Without a credit to give, the message decides: none at all means the return is missing, text
    // is passed on as the server's refusal, and anything else is a failure.
    const Json &message = reply->value("message", Json());
    if (message.is_null())
        co_return ExchangeCredit{ExchangeCredit::Kind::missing};
    if (!message.is_string())
        co_return ExchangeCredit{ExchangeCredit::Kind::failed};
    co_return ExchangeCredit{ExchangeCredit::Kind::refused, 0, json::toQString(message)};
}

QCoro::Task<sale_print::SaleSources> OnlineSalesCartBackend::printSources(QString)
{
    sale_print::SaleSources sources;
    if (!m_crud)
        co_return sources;
    Crud &server = *m_crud;
    // Held before the first wait, so the fallback below can be read even if the backend is gone by
    // then.
    std::shared_ptr<std::optional<CompanyInfoModel>> kept = m_company;
    // The company as the server has it now; the one read at the start stands in.
    auto loading = online_company::load(server);
    std::optional<CompanyInfoModel> company = co_await loading;
    if (!company)
        company = *kept;
    if (company) {
        document_company::Header header;
        header.company.name = translateDatabase(company->nameAr.value_or(QString()), company->nameEn.value_or(QString()));
        header.company.address = company->address.value_or(QString());
        header.company.phone = company->phone.value_or(QString());
        header.company.taxNumber = company->taxNumber.value_or(QString());
        header.company.returnDays = company->returnDate.value_or(QString());
        auto fetching = online_company::loadLogo(server, *company);
        const std::optional<QByteArray> logo = co_await fetching;
        // A logo that could not be fetched only leaves the picture out; the company's text is
        // still printed.
        if (logo)
            header.logo.loadFromData(*logo);
        sources.company = std::move(header);
    } else {
        // Never the local database's company on an Online receipt.
        sources.company = document_company::Header{};
    }
    // The departments are read before the tickets are grouped, so that the first sale
    // after the start does not find them still loading.
    MyServices *services = MyServices::find();
    const bool departments = services && settings_options::isOn(services->store(), QStringLiteral("enable_department_printing"));
    if (departments) {
        OnlineSalesInvoiceData data(server);
        auto reading = data.getCategoriesData(Json::object());
        const RequestResult result = co_await reading;
        std::vector<CategoriesModel> categories;
        if (const Json *reply = replyOf(result); reply && reply->value("status", Json()) == "success") {
            // The sales screen's shape {"categories": {"data": [...]}}, or a plain "data" list.
            const Json &wrapped = reply->value("categories", Json());
            // A bare array under "categories" is accepted as well. The chosen arm yields a value
            // whose life the reference extends, so the list does not point into a temporary. If it
            // is no array, the categories stay empty.
            const Json &list = wrapped.is_object() ? wrapped.value("data", Json())
                                                   : (wrapped.is_array() ? wrapped : reply->value("data", Json()));
            if (list.is_array())
                for (const Json &row : list)
                    if (row.is_object())
                        categories.push_back(CategoriesModel::fromJson(row));
        } else {
            console::line(QStringLiteral("⚠️ Categories not loaded: department copies go without their printers"));
        }
        // Set after a failed read too, then as an empty list, so the receipt still prints.
        sources.categories = std::move(categories);
    }
    co_return sources;
}

LocalPartyListController *OnlineSalesCartBackend::customersList()
{
    // The backend keeps no pointer to the list it puts in the registry, so a later call does not
    // return to this one through the backend.
    return Registry::instance().putNew<OnlineCustomersViewControllerImp>();
}

const PartySide &OnlineSalesCartBackend::customerSide() const
{
    return PartySide::onlineCustomers();
}
