#include "controller/online_controller/online_sales_invoice_controller/online_sales_invoice_view_controller.h"

#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_reprint.h"
#include "controller/local_controller/local_sales_invoice_controller/sales_invoice_list_print.h"
#include "core/functions/settings_options.h"
#include "core/functions/custom_default_dialogs.h"
#include "data/functions/online_company_info.h"
#include "core/services/my_services.h"
#include "data/data_source/remote/items_data/items_data.h"
#include "data/data_source/remote/sales_invoice_data/online_sales_invoice_data.h"
#include "data/model/read_rules.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QPointer>

#include <exception>

namespace {

QString messageOf(const Json &reply)
{
    const auto it = reply.find("message");
    return it != reply.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

bool successReply(const Json &reply)
{
    const auto it = reply.find("status");
    return it != reply.end() && it->is_string() && it->get<std::string>() == "success";
}

} // namespace

OnlineSalesInvoiceViewControllerImp::OnlineSalesInvoiceViewControllerImp(Crud *crud)
    : m_crud(crud ? crud : Crud::find())
{
}

void OnlineSalesInvoiceViewControllerImp::onInit()
{
    m_invoiceSearchText.clear();
    // Nothing is listed before the user and the branches are known, so no list can show
    // another branch's invoices by accident.
    [](QPointer<OnlineSalesInvoiceViewControllerImp> self) -> QCoro::Task<> {
        QCoro::Task<> branches = self->ensureBranchesInitialized();
        co_await branches;
        if (!self)
            co_return;
        self->getData();
        self->loadCompanyInfo();
    }(QPointer<OnlineSalesInvoiceViewControllerImp>(this));
}

QString OnlineSalesInvoiceViewControllerImp::userType() const
{
    return m_myServices ? m_myServices->store().string(QStringLiteral("userType"), QStringLiteral("user"))
                        : QStringLiteral("user");
}

QString OnlineSalesInvoiceViewControllerImp::userId() const
{
    return m_myServices ? m_myServices->store().string(QStringLiteral("id")) : QString();
}

QCoro::Task<> OnlineSalesInvoiceViewControllerImp::getData()
{
    const quint64 token = m_listLoads.next();
    QPointer<OnlineSalesInvoiceViewControllerImp> self(this);
    m_statusRequest = StatusRequest::loading;
    update();
    const branch_scope::ListScope scope = listScope();
    const std::optional<Json> scoped = scope.fields();
    if (!m_crud || !scoped) {
        // A user without a branch sees nothing rather than every branch's sales.
        m_allInvoices.clear();
        m_filteredInvoices.clear();
        m_currentInvoice.reset();
        m_statusRequest = m_crud ? StatusRequest::empty : StatusRequest::serverException;
        update();
        if (m_crud && scope.kind == branch_scope::ListScope::none)
            tellNoBranch();
        co_return;
    }
    Json form{{"user_type", userType().toStdString()}};
    if (!canViewAllBranches() && scoped->contains("branch_id"))
        form["branch_id"] = (*scoped)["branch_id"];
    OnlineSalesInvoiceData data(*m_crud);
    QCoro::Task<RequestResult> request = data.getAllInvoices(std::move(form));
    const RequestResult result = co_await request;
    if (!self || !m_listLoads.isCurrent(token))
        co_return;   // asked again since: the later answer counts
    if (const std::optional<StatusRequest> failure = statusOf(result)) {
        m_statusRequest = *failure;
        update();
        co_return;
    }
    const Json &reply = *replyOf(result);
    if (!successReply(reply)) {
        m_statusRequest = StatusRequest::empty;
        update();
        co_return;
    }
    std::vector<SalesInvoiceModel> invoices;
    try {
        invoices = field::recordsOf<SalesInvoiceModel>(reply.value("data", Json::array()), "data");
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ Sales invoices: ") + QString::fromUtf8(e.what()));
        m_statusRequest = StatusRequest::serverException;
        update();
        co_return;
    }
    m_statusRequest = StatusRequest::success;
    setAllInvoices(std::move(invoices));
    m_filteredInvoices = m_allInvoices;
    m_listRule = ListRule::all;
    if (!m_filteredInvoices.empty()) {
        m_currentIndex = 0;
        if (const OptWhole id = m_filteredInvoices.front().id) {
            QCoro::Task<> first = loadInvoiceDetails(*id);
            co_await first;
        }
    } else {
        m_currentInvoice.reset();
    }
    if (self)
        update();
}

QCoro::Task<> OnlineSalesInvoiceViewControllerImp::loadInvoiceDetails(qint64 invoiceId)
{
    if (!m_crud)
        co_return;
    // Fast stepping asks for several invoices: only the last one asked for is shown.
    const quint64 token = m_detailLoads.next();
    QPointer<OnlineSalesInvoiceViewControllerImp> self(this);
    OnlineSalesInvoiceData data(*m_crud);
    QCoro::Task<RequestResult> request = data.getInvoiceDetails(invoiceId);
    const RequestResult result = co_await request;
    if (!self || !m_detailLoads.isCurrent(token))
        co_return;
    if (const std::optional<StatusRequest> failure = statusOf(result)) {
        console::line(QStringLiteral("Exception in loadInvoiceDetails: ") + QString::number(invoiceId));
        update();
        co_return;
    }
    const Json &reply = *replyOf(result);
    if (!successReply(reply) || !reply.contains("data") || !reply["data"].is_object()) {
        console::line(QStringLiteral("API Error: ") + messageOf(reply));
        update();
        co_return;
    }
    try {
        SalesInvoiceModel invoice = SalesInvoiceModel::fromJson(reply["data"]);
        m_editLocked = isEditLocked(invoice.createdAt.value_or(QString()));
        if (m_currentIndex >= 0 && m_currentIndex < static_cast<int>(m_filteredInvoices.size()))
            m_filteredInvoices[m_currentIndex] = invoice;
        m_currentInvoice = std::move(invoice);
        console::line(QStringLiteral("Invoice loaded successfully: ") + QString::number(invoiceId));
    } catch (const std::exception &e) {
        console::line(QStringLiteral("Exception in loadInvoiceDetails: ") + QString::fromUtf8(e.what()));
    }
    update();
}

QCoro::Task<> OnlineSalesInvoiceViewControllerImp::loadCompanyInfo()
{
    if (!m_crud)
        co_return;
    QPointer<OnlineSalesInvoiceViewControllerImp> self(this);
    QCoro::Task<std::optional<CompanyInfoModel>> loading = online_company::load(*m_crud);
    std::optional<CompanyInfoModel> company = co_await loading;
    // A failed read keeps what was read before.
    if (self && company)
        m_company = std::move(company);
}

void OnlineSalesInvoiceViewControllerImp::clearAllFilters()
{
    m_branchFilter = QStringLiteral("all");
    LocalSalesInvoiceViewControllerImp::clearAllFilters();
}

QCoro::Task<> OnlineSalesInvoiceViewControllerImp::applyBranchFilter(QString value)
{
    m_branchFilter = value.isEmpty() ? QStringLiteral("all") : value;
    QCoro::Task<> filtering = applyFilters();
    co_await filtering;
}

bool OnlineSalesInvoiceViewControllerImp::passesSideFilter(const SalesInvoiceModel &invoice) const
{
    return m_branchFilter == QLatin1String("all") || invoice.branchId == m_branchFilter;
}

QString OnlineSalesInvoiceViewControllerImp::addRoute() const
{
    return QStringLiteral("/onlineSalesInvoiceAdd");
}

QCoro::Task<bool> OnlineSalesInvoiceViewControllerImp::reprint(SalesInvoiceModel invoice)
{
    QPointer<OnlineSalesInvoiceViewControllerImp> self(this);
    std::optional<document_company::Header> company;
    if (m_crud) {
        // The server's company, or the one read last when it cannot be reached.
        QCoro::Task<document_company::Header> header = online_company::header(*m_crud);
        company = co_await header;
    }
    QCoro::Task<bool> printing = printSavedSalesInvoice(std::move(invoice), std::move(company));
    co_return co_await printing;
}

QCoro::Task<> OnlineSalesInvoiceViewControllerImp::printFilteredInvoices()
{
    if (isPrintingList())
        co_return;
    QPointer<OnlineSalesInvoiceViewControllerImp> self(this);
    std::optional<document_company::Header> company;
    if (m_crud) {
        setPrintingList(true);
        QCoro::Task<document_company::Header> header = online_company::header(*m_crud);
        company = co_await header;
        if (!self)
            co_return;
        setPrintingList(false);
    }
    QCoro::Task<> printing =
        invoice_list_print::print(this, sales_invoice_list::sheetOf({m_filteredInvoices, m_fromDate, m_toDate}),
                                  trKey("463") + QStringLiteral(".pdf"), std::move(company));
    co_await printing;
}

// ---- Line changes of the shown invoice, made by the server ----

QCoro::Task<> OnlineSalesInvoiceViewControllerImp::reportWrite(WriteResult result, qint64 invoiceId,
                                                                QString refusalText)
{
    QPointer<OnlineSalesInvoiceViewControllerImp> self(this);
    const QString text = result.verdict == WriteVerdict::refused && result.serverMessage.isEmpty() ? refusalText
                                                                                                   : result.userText();
    CustomDefaultDialogs::error(trKey("105"), text);
    // The server may have made the change: show the invoice as it has it now.
    if (result.verdict == WriteVerdict::unknown && m_currentInvoice && m_currentInvoice->id == invoiceId) {
        QCoro::Task<> reload = loadInvoiceDetails(invoiceId);
        co_await reload;
    }
}

QCoro::Task<> OnlineSalesInvoiceViewControllerImp::updateInvoiceDetail(qint64 detailId, double quantity,
                                                                       double unitPrice)
{
    if (m_editLocked || !m_currentInvoice || !m_currentInvoice->id || !m_crud)
        co_return;
    if (!isValidLineChange(quantity, unitPrice)) {
        CustomDefaultDialogs::error(trKey("105"), trKey("106"));
        co_return;
    }
    QPointer<OnlineSalesInvoiceViewControllerImp> self(this);
    const qint64 invoiceId = *m_currentInvoice->id;
    OnlineSalesInvoiceData data(*m_crud);
    QCoro::Task<RequestOutcome> sending = data.submitDetailUpdate(detailId, quantity, unitPrice);
    const WriteResult result = judgeWrite(co_await sending);
    if (!self)
        co_return;
    if (!result.done()) {
        QCoro::Task<> telling = reportWrite(result, invoiceId, online_texts::refused());
        co_await telling;
        co_return;
    }
    // The server's totals keep the add-ons and the invoice's own discount rule.
    if (m_currentInvoice && m_currentInvoice->id == invoiceId) {
        QCoro::Task<> reload = loadInvoiceDetails(invoiceId);
        co_await reload;
    }
}

QCoro::Task<> OnlineSalesInvoiceViewControllerImp::deleteInvoiceDetail(qint64 detailId)
{
    if (m_editLocked || !m_currentInvoice || !m_currentInvoice->id || !m_crud)
        co_return;
    QPointer<OnlineSalesInvoiceViewControllerImp> self(this);
    const qint64 invoiceId = *m_currentInvoice->id;
    OnlineSalesInvoiceData data(*m_crud);
    QCoro::Task<RequestOutcome> sending = data.submitDetailDelete(detailId, userId());
    const WriteResult result = judgeWrite(co_await sending);
    if (!self)
        co_return;
    if (!result.done()) {
        // "Cannot delete the last item" only when the server gave no reason of its own.
        QCoro::Task<> telling = reportWrite(result, invoiceId, trKey("266"));
        co_await telling;
        co_return;
    }
    if (m_currentInvoice && m_currentInvoice->id == invoiceId) {
        QCoro::Task<> reload = loadInvoiceDetails(invoiceId);
        co_await reload;
    }
    if (self)
        CustomDefaultDialogs::warning(trKey("127"), trKey("265"));
}

QCoro::Task<> OnlineSalesInvoiceViewControllerImp::addNewItemToInvoice(Json addons, qint64 invoiceId, qint64 itemId,
                                                                       QString productName, QString unit,
                                                                       double addonsTotal, double quantity,
                                                                       double lineTotal, double unitPrice)
{
    if (m_editLocked || !m_crud)
        co_return;
    QPointer<OnlineSalesInvoiceViewControllerImp> self(this);
    SalesInvoiceLine line;
    line.invoiceId = invoiceId;
    line.productId = QString::number(itemId);
    line.productName = productName;
    line.quantity = quantity;
    line.unitPrice = unitPrice;
    line.addonsPrice = addonsTotal;
    line.totalPrice = lineTotal;
    line.unit = unit;
    line.addons = addons.is_array() ? std::move(addons) : Json::array();
    OnlineSalesInvoiceData data(*m_crud);
    QCoro::Task<RequestOutcome> sending = data.submitInvoiceItem(std::move(line));
    const WriteResult result = judgeWrite(co_await sending);
    if (!self)
        co_return;
    if (!result.done()) {
        QCoro::Task<> telling = reportWrite(result, invoiceId, trKey("238"));
        co_await telling;
        co_return;
    }
    if (m_currentInvoice && m_currentInvoice->id == invoiceId) {
        QCoro::Task<> reload = loadInvoiceDetails(invoiceId);
        co_await reload;
    }
    if (self)
        CustomDefaultDialogs::success(trKey("24"), trKey("237"));
}

QCoro::Task<std::optional<Json>> OnlineSalesInvoiceViewControllerImp::loadCatalogue()
{
    if (!m_crud)
        co_return std::nullopt;
    // The items of the invoice's own branch, never every branch's.
    Json form{{"user_type", userType().toStdString()}};
    QString branch = m_currentInvoice ? m_currentInvoice->branchId.trimmed() : QString();
    if (branch.isEmpty() || branch == QLatin1String("null")) {
        const std::optional<Json> scoped = listScope().fields();
        if (!scoped)
            co_return std::nullopt;
        if (scoped->contains("branch_id"))
            branch = QString::fromStdString((*scoped)["branch_id"].get<std::string>());
    }
    if (!branch.isEmpty())
        form["branch_id"] = branch.toStdString();
    OnlineItemsData items(*m_crud);
    QCoro::Task<RequestResult> request = items.getData(std::move(form));
    const RequestResult result = co_await request;
    const Json *reply = replyOf(result);
    if (!reply)
        co_return std::nullopt;
    // A refusal lists nothing; only a failed read is an error.
    if (!successReply(*reply))
        co_return Json::array();
    if (!reply->contains("data") || !(*reply)["data"].is_array())
        co_return std::nullopt;
    co_return (*reply)["data"];
}
