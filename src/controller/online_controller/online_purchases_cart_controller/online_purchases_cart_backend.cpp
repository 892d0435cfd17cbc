/*
 * Turns a purchase snapshot into the form the business server takes, posts it, and supplies the
 * company header for dialogs and prints. A store runs through purchaseForm, then a single awaited
 * post, and the judged reply becomes the cart's answer. The company read by init lands in a shared
 * holder that dialogCompany answers from, while printContext asks the server again. The branch
 * comes from the station, not from the purchase.
 */
#include "controller/online_controller/online_purchases_cart_controller/online_purchases_cart_backend.h"

#include "controller/local_controller/local_party/party_side.h"
#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/online_controller/online_cart/online_cart_store.h"
#include "controller/online_controller/online_parties_controller/online_party_list.h"
#include "core/functions/custom_default_dialogs.h"
#include "data/functions/online_company_info.h"
#include "core/functions/translate_database.h"
#include "data/data_source/remote/purchases_invoice_data/online_purchases_invoice_data.h"
#include "platform/console.h"
#include "platform/number_text.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <stdexcept>

OnlinePurchasesCartBackend::OnlinePurchasesCartBackend(Crud *crud) : m_crud(crud)
{
}

void OnlinePurchasesCartBackend::init()
{
    if (m_crud)
        loadCompanyInfo();
}

bool OnlinePurchasesCartBackend::hasBranch() const
{
    return online_cart::stationBranch().has_value();
}

QCoro::Task<void> OnlinePurchasesCartBackend::loadCompanyInfo()
{
    if (!m_crud)
        co_return;
    Crud &server = *m_crud;
    // Past the first co_await only kept, server and locals are used, because the backend may be
    // destroyed while the read is out. The Crud itself has to outlive the read.
    std::shared_ptr<Company> kept = m_company;
    auto loading = online_company::load(server);
    std::optional<CompanyInfoModel> company = co_await loading;
    // A failed read keeps what was read before.
    if (!company)
        co_return;
    // The info is stored before the logo is asked for, so a logo that does not arrive leaves the
    // new name beside the previous logo.
    kept->info = company;
    auto fetching = online_company::loadLogo(server, *company);
    const std::optional<QByteArray> logo = co_await fetching;
    if (logo)
        kept->logo.loadFromData(*logo);
}

// Answers from the held company without a request, so it completes at once. Until the first read
// has ended, the name is empty and the logo is a null image.
QCoro::Task<document_company::Header> OnlinePurchasesCartBackend::dialogCompany() const
{
    document_company::Header header;
    if (m_company->info)
        header.company.name = translateDatabase(m_company->info->nameAr.value_or(QString()),
                                                m_company->info->nameEn.value_or(QString()));
    header.logo = m_company->logo;
    co_return header;
}

bool OnlinePurchasesCartBackend::mayStore(const PurchaseSnapshot &)
{
    return online_cart::branchReadyToStore();
}

Json OnlinePurchasesCartBackend::itemsJson(const std::vector<CartItemsModel> &lines)
{
    Json items = Json::array();
    for (const CartItemsModel &line : lines)
        items.push_back(online_cart::lineJson(line));
    return items;
}

Json OnlinePurchasesCartBackend::purchaseForm(const PurchaseSnapshot &purchase, const QString &userId) const
{
    // Thrown before any field is written. In store this happens ahead of the post, so nothing is
    // sent without a user, and the exception reaches whoever awaits store.
    if (userId.isEmpty())
        throw std::runtime_error(trKey("695").toStdString());
    Json form = Json::object();
    const auto put = [&form](const char *name, const QString &value) { form[name] = value.toStdString(); };
    // A missing station branch is not refused here and would go out as an empty branch_id;
    // hasBranch is what tells the cart about that case.
    put("branch_id", online_cart::stationBranch().value_or(QString()));
    put("user_id", userId);
    put("total_amount", sale_numbers::shortestText(purchase.totalAmount()));
    // The percents as the totals read them ("7,5" goes as 7.5).
    const auto plain = [](const QString &typed) { return number_text::plainText(typed).value_or(typed); };
    // With tax switched off the typed percent is ignored: "15" in the field still goes as "0".
    // Text that cannot be read as a number goes as it was typed.
    put("tax_percent", purchase.taxEnabled ? plain(purchase.taxPercentText) : QStringLiteral("0"));
    put("discount_percent", plain(purchase.discountPercentText));
    put("tax_amount", sale_numbers::shortestText(purchase.taxAmount()));
    put("discount_amount", sale_numbers::shortestText(purchase.discountAmount()));
    put("final_amount", sale_numbers::shortestText(purchase.finalAmount()));
    put("selected_payment_method", purchase.paymentMethod);
    put("notes", QString());
    // The lines travel as one string holding a JSON array, since each value of this form is text.
    put("items", json::dump(itemsJson(purchase.lines)));
    // Without a chosen supplier the key is absent; a supplier that has no id sends it empty.
    if (purchase.supplier)
        put("supplier_id", purchase.supplier->id.value_or(QString()));
    return form;
}

QCoro::Task<InvoiceStoreAnswer> OnlinePurchasesCartBackend::store(PurchaseSnapshot purchase, QString userId)
{
    Json form = purchaseForm(purchase, userId);
    OnlinePurchasesInvoiceData data(online_cart::serverOf(m_crud));
    auto posting = data.addPurchasesInvoice(std::move(form));
    const RequestOutcome outcome = co_await posting;
    co_return online_cart::answerOf(judgeByBody(outcome), "purchase");
}

QCoro::Task<PurchaseDocumentContext> OnlinePurchasesCartBackend::printContext(PurchaseDocumentData data,
                                                                              QDateTime invoiceTime)
{
    document_company::Header header;
    // With no server the header stays empty and the document context is still made.
    if (m_crud) {
        // The company as the server has it now; the one read last stands in.
        auto loading = online_company::header(*m_crud);
        header = co_await loading;
    }
    PurchaseDocumentContext context = purchase_document::contextOf(data, header, invoiceTime);
    context.invoiceBarcode = true;
    co_return context;
}

LocalPartyListController *OnlinePurchasesCartBackend::suppliersList()
{
    return Registry::instance().putNew<OnlineSupplierViewControllerImp>();
}

const PartySide &OnlinePurchasesCartBackend::supplierSide() const
{
    return PartySide::onlineSuppliers();
}
