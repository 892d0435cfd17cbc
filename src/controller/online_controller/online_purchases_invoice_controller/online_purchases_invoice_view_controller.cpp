#include "controller/online_controller/online_purchases_invoice_controller/online_purchases_invoice_view_controller.h"

#include "platform/catalogue_window.h"
#include "controller/local_controller/local_invoices_browser/invoice_list_print.h"
#include "controller/local_controller/local_purchases_cart_controller/purchase_invoice_document.h"
#include "controller/shared/branch_manager.h"
#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/edit_window.h"
#include "core/functions/invoice_totals.h"
#include "data/functions/online_company_info.h"
#include "core/services/my_services.h"
#include "data/data_source/local/purchases_invoice_data/local_purchases_invoice_data.h"
#include "data/data_source/remote/purchases_invoice_data/online_purchases_invoice_data.h"
#include "data/model/read_rules.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/print_output.h"
#include "platform/settings_store.h"
#include "platform/translator.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string_view>

namespace {


// The server may send a line's numbers as text ("4", "22.25"): they are read as numbers,
// and a text that is no number counts as missing.
Json withLineNumbers(Json invoice)
{
    Json *lines = invoice.contains("details") ? &invoice["details"] : nullptr;
    if (!lines || !lines->is_array())
        return invoice;
    for (Json &line : *lines) {
        if (!line.is_object())
            continue;
        for (const char *key : {"id", "invoice_id", "quantity", "unit_price", "total_price"}) {
            const Json *value = field::present(line, key);
            if (!value || !value->is_string())
                continue;
            const OptReal number = field::parsedDecimal(line, key);
            const bool whole = key == std::string_view("id") || key == std::string_view("invoice_id");
            if (!number)
                line[key] = nullptr;
            else if (whole)
                line[key] = static_cast<qint64>(*number);
            else
                line[key] = *number;
        }
    }
    return invoice;
}

} // namespace

OnlinePurchasesInvoiceViewControllerImp::OnlinePurchasesInvoiceViewControllerImp(Crud *crud) : m_crud(crud) {}

Crud &OnlinePurchasesInvoiceViewControllerImp::crud() const
{
    if (m_crud)
        return *m_crud;
    Crud *registered = Crud::find();
    if (!registered)
        throw std::runtime_error("No server connection");
    return *registered;
}

QString OnlinePurchasesInvoiceViewControllerImp::userId() const
{
    return m_myServices ? m_myServices->store().string(QStringLiteral("id")) : QString();
}

void OnlinePurchasesInvoiceViewControllerImp::onInit()
{
    QPointer<OnlinePurchasesInvoiceViewControllerImp> self(this);
    [](QPointer<OnlinePurchasesInvoiceViewControllerImp> self) -> QCoro::Task<> {
        QCoro::Task<> branches = self->ensureBranchesInitialized();
        co_await branches;
        if (!self)
            co_return;
        self->getData();
        self->loadCompanyInfo();
        self->checkBranchAvailability();
    }(self);
}

void OnlinePurchasesInvoiceViewControllerImp::checkBranchAvailability()
{
    if (MyServices::find() && BranchManager::hasSelectedBranch())
        return;
    // Shown once the screen is up, over it.
    QTimer::singleShot(0, this, [] {
        if (Dialogs *dialogs = Dialogs::current())
            dialogs->notice(CustomDefaultDialogs::kWarning, trKey("483"), trKey("1352"), trKey("1353"));
        catalogue_window::clearAllAndOpen(QStringLiteral("/onlineHome"));
    });
}

QCoro::Task<> OnlinePurchasesInvoiceViewControllerImp::loadCompanyInfo()
{
    QPointer<OnlinePurchasesInvoiceViewControllerImp> alive(this);
    try {
        QCoro::Task<std::optional<CompanyInfoModel>> reading = online_company::load(crud());
        std::optional<CompanyInfoModel> company = co_await reading;
        if (alive && company)
            m_companyInfo = std::move(company);
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ company info: ") + QString::fromUtf8(e.what()));
    }
}

// ---- The list ----

QCoro::Task<> OnlinePurchasesInvoiceViewControllerImp::getData()
{
    QPointer<OnlinePurchasesInvoiceViewControllerImp> alive(this);
    const quint64 token = m_listTokens.next();
    m_statusRequest = StatusRequest::loading;
    update();
    // Nothing is asked for before the user is known: without a branch the server would
    // answer every branch's purchases.
    if (!branchesInitialized || isLoadingBranches) {
        QCoro::Task<> branches = ensureBranchesInitialized();
        co_await branches;
        if (!alive || !m_listTokens.isCurrent(token))
            co_return;
    }
    std::optional<Json> scope = canViewAllBranches() ? std::optional<Json>(Json::object()) : listScope().fields();
    if (!scope) {
        m_allInvoices.clear();
        m_filteredInvoices.clear();
        m_currentInvoice.reset();
        m_statusRequest = StatusRequest::empty;
        tellNoBranch();
        update();
        co_return;
    }
    const QString userType =
        m_myServices ? m_myServices->store().string(QStringLiteral("userType"), QStringLiteral("user")) : QStringLiteral("user");
    Json fields{{"user_type", userType.toStdString()}};
    if (scope->contains("branch_id")) {
        fields["branch_id"] = (*scope)["branch_id"];
        console::line(QStringLiteral("📤 موظف - جلب أصناف فرعه: ") + json::toQString((*scope)["branch_id"]));
    } else {
        console::line(QStringLiteral("📤 admin - جلب جميع الأصناف"));
    }
    RequestResult result = StatusRequest::serverException;
    try {
        OnlinePurchasesInvoiceData data(crud());
        QCoro::Task<RequestResult> request = data.getAllInvoices(fields);
        result = co_await request;
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + listName() + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    // A newer load, or a closed screen, drops this answer.
    if (!alive || !m_listTokens.isCurrent(token))
        co_return;
    const Json *reply = replyOf(result);
    if (!reply) {
        m_statusRequest = statusOf(result).value_or(StatusRequest::serverException);
        update();
        co_return;
    }
    if (!isSuccessReply(result)) {
        m_statusRequest = StatusRequest::empty;
        update();
        co_return;
    }
    m_statusRequest = StatusRequest::success;
    std::vector<PurchaseInvoiceModel> invoices;
    const Json *rows = field::present(*reply, "data");
    if (rows && rows->is_array()) {
        for (const Json &row : *rows) {
            if (!row.is_object())
                continue;
            // A row the station cannot read is left out rather than stopping the list.
            try {
                invoices.push_back(PurchaseInvoiceModel::fromJson(withLineNumbers(row)));
            } catch (const std::exception &e) {
                console::line(QStringLiteral("❌ ") + listName() + QStringLiteral(": ") + QString::fromUtf8(e.what()));
            }
        }
    }
    setAllInvoices(std::move(invoices));
    rebuildFiltered();
    if (m_filteredInvoices.empty()) {
        m_currentInvoice.reset();
    } else {
        m_currentIndex = 0;
        if (const OptWhole id = m_filteredInvoices.front().id) {
            QCoro::Task<> details = loadInvoiceDetails(*id);
            co_await details;
        }
    }
    if (alive && m_listTokens.isCurrent(token))
        update();
}

QCoro::Task<> OnlinePurchasesInvoiceViewControllerImp::loadInvoiceDetails(qint64 invoiceId)
{
    QPointer<OnlinePurchasesInvoiceViewControllerImp> alive(this);
    // Only the invoice asked for last is shown: stepping quickly starts several reads.
    const quint64 token = m_detailTokens.next();
    RequestResult result = StatusRequest::serverException;
    try {
        OnlinePurchasesInvoiceData data(crud());
        QCoro::Task<RequestResult> request = data.getInvoiceById(invoiceId);
        result = co_await request;
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ %1 %2: ").arg(listName()).arg(invoiceId) + QString::fromUtf8(e.what()));
    }
    if (!alive || !m_detailTokens.isCurrent(token))
        co_return;
    const Json *reply = replyOf(result);
    if (reply && isSuccessReply(result)) {
        const Json *invoice = field::present(*reply, "data");
        if (invoice && invoice->is_object()) {
            try {
                PurchaseInvoiceModel shown = PurchaseInvoiceModel::fromJson(withLineNumbers(*invoice));
                // Another invoice than the one asked for never takes its place in the list.
                if (shown.id && *shown.id != invoiceId)
                    throw std::runtime_error("the server answered invoice " + std::to_string(*shown.id));
                m_editLocked = lockOf(shown);
                m_currentInvoice = std::move(shown);
                storeShown();
            } catch (const std::exception &e) {
                // An invoice the station cannot read leaves the shown one in place.
                console::line(QStringLiteral("❌ %1 %2: ").arg(listName()).arg(invoiceId) + QString::fromUtf8(e.what()));
            }
        }
    }
    update();
}

bool OnlinePurchasesInvoiceViewControllerImp::lockedAt(const std::optional<QString> &createdAt, const QDateTime &now)
{
    return edit_window::isLocked(edit_window::verdictAt(createdAt.value_or(QString()), now));
}

bool OnlinePurchasesInvoiceViewControllerImp::lockOf(const PurchaseInvoiceModel &invoice)
{
    return lockedAt(invoice.createdAt, Clock::current().now());
}

QString OnlinePurchasesInvoiceViewControllerImp::partyOf(const PurchaseInvoiceModel &invoice) const
{
    return invoice.supplierName.value_or(QString());
}

QString OnlinePurchasesInvoiceViewControllerImp::addRoute() const
{
    return QStringLiteral("/onlinePurchasesInvoiceAdd");
}

QString OnlinePurchasesInvoiceViewControllerImp::listName() const
{
    return QStringLiteral("Online purchase invoices");
}

bool OnlinePurchasesInvoiceViewControllerImp::passesSideFilter(const PurchaseInvoiceModel &invoice) const
{
    return m_branchFilter == QLatin1String("all") || invoice.branchId == m_branchFilter;
}

bool OnlinePurchasesInvoiceViewControllerImp::sideFilterActive() const
{
    return m_branchFilter != QLatin1String("all");
}

void OnlinePurchasesInvoiceViewControllerImp::clearSideFilter()
{
    m_branchFilter = QStringLiteral("all");
}

void OnlinePurchasesInvoiceViewControllerImp::applyBranchFilter(const QString &branchId)
{
    m_branchFilter = branchId.isEmpty() ? QStringLiteral("all") : branchId;
    applyFilters();
}

// ---- Line changes ----

QCoro::Task<bool> OnlinePurchasesInvoiceViewControllerImp::sendLineChange(QCoro::Task<RequestOutcome> request,
                                                                        QString failureText)
{
    QPointer<OnlinePurchasesInvoiceViewControllerImp> alive(this);
    m_writingLine = true;
    RequestOutcome outcome;
    try {
        outcome = co_await request;
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
    }
    if (!alive)
        co_return false;
    m_writingLine = false;
    const WriteResult written = judgeWrite(outcome);
    if (written.done())
        co_return true;
    // A refusal leaves the invoice as shown. An answer that was lost is said so, and the
    // change is not sent again: the invoice is read again to show what the server has.
    const QString why = written.userText();
    CustomDefaultDialogs::error(trKey("105"), failureText.isEmpty() ? why : failureText + QStringLiteral("\n") + why);
    if (written.verdict == WriteVerdict::unknown && m_currentInvoice && m_currentInvoice->id) {
        QCoro::Task<> reload = loadInvoiceDetails(*m_currentInvoice->id);
        co_await reload;
    }
    co_return false;
}

QCoro::Task<> OnlinePurchasesInvoiceViewControllerImp::updateInvoiceDetail(qint64 detailId, double quantity,
                                                                         double unitPrice)
{
    if (m_editLocked || m_writingLine || !m_currentInvoice || !m_currentInvoice->id)
        co_return;
    if (!LocalPurchasesInvoiceData::isValidLine(quantity, unitPrice)) {
        CustomDefaultDialogs::error(trKey("105"), trKey("106"));
        co_return;
    }
    QPointer<OnlinePurchasesInvoiceViewControllerImp> alive(this);
    const qint64 invoiceId = *m_currentInvoice->id;
    OnlinePurchasesInvoiceData data(crud());
    QCoro::Task<bool> sending =
        sendLineChange(data.submitInvoiceDetailUpdate(detailId, userId(), quantity, unitPrice), QString());
    const bool done = co_await sending;
    if (!alive || !done)
        co_return;
    // The server's own totals, not a sum made here.
    QCoro::Task<> reload = loadInvoiceDetails(invoiceId);
    co_await reload;
}

QCoro::Task<> OnlinePurchasesInvoiceViewControllerImp::deleteInvoiceDetail(qint64 detailId)
{
    if (m_editLocked || m_writingLine || !m_currentInvoice || !m_currentInvoice->id)
        co_return;
    QPointer<OnlinePurchasesInvoiceViewControllerImp> alive(this);
    const qint64 invoiceId = *m_currentInvoice->id;
    OnlinePurchasesInvoiceData data(crud());
    QCoro::Task<bool> sending = sendLineChange(data.submitInvoiceDetailDelete(detailId, userId()), QString());
    const bool done = co_await sending;
    if (!alive || !done)
        co_return;
    QCoro::Task<> reload = loadInvoiceDetails(invoiceId);
    co_await reload;
    if (alive)
        CustomDefaultDialogs::success(trKey("127"), trKey("265"));
}

QCoro::Task<> OnlinePurchasesInvoiceViewControllerImp::addNewItemToInvoice(qint64 invoiceId, qint64 productId,
                                                                         QString productName, QString unit,
                                                                         double quantity, double lineTotal,
                                                                         double unitPrice)
{
    if (m_editLocked || m_writingLine)
        co_return;
    if (!LocalPurchasesInvoiceData::isValidLine(quantity, unitPrice)) {
        CustomDefaultDialogs::error(trKey("105"), trKey("106"));
        co_return;
    }
    // The line goes to the invoice's own branch, not the station's.
    std::optional<QString> invoiceBranch;
    if (m_currentInvoice && m_currentInvoice->id == invoiceId && !m_currentInvoice->branchId.trimmed().isEmpty())
        invoiceBranch = m_currentInvoice->branchId;
    const branch_scope::WriteBranch branch = writeBranch(invoiceBranch);
    if (!branch.ok()) {
        CustomDefaultDialogs::error(trKey("105"), branch.refusal);
        co_return;
    }
    QPointer<OnlinePurchasesInvoiceViewControllerImp> alive(this);
    PurchaseInvoiceLine line{.invoiceId = invoiceId,
                             .branchId = *branch.branchId,
                             .userId = userId(),
                             .productId = QString::number(productId),
                             .productName = productName,
                             .quantity = quantity,
                             .unitPrice = unitPrice,
                             .totalPrice = lineTotal,
                             .unit = unit};
    OnlinePurchasesInvoiceData data(crud());
    QCoro::Task<bool> sending = sendLineChange(data.submitInvoiceItem(std::move(line)), trKey("238"));
    const bool done = co_await sending;
    if (!alive || !done)
        co_return;
    QCoro::Task<> reload = loadInvoiceDetails(invoiceId);
    co_await reload;
    if (alive)
        CustomDefaultDialogs::success(trKey("24"), trKey("237"));
}

QCoro::Task<> OnlinePurchasesInvoiceViewControllerImp::addLineFromDialog(Json line)
{
    const std::optional<DialogLine> l = readDialogLine(line);
    if (!l)
        co_return;
    QCoro::Task<> adding =
        addNewItemToInvoice(l->invoiceId, l->productId, l->productName, l->unit, l->quantity, l->lineTotal, l->unitPrice);
    co_await adding;
}

QCoro::Task<std::optional<Json>> OnlinePurchasesInvoiceViewControllerImp::lineProducts()
{
    RequestResult result = StatusRequest::serverException;
    try {
        Crud &server = crud();
        QCoro::Task<RequestResult> request = server.getData(AppLink::itemsView());
        result = co_await request;
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        co_return std::nullopt;
    }
    const Json *reply = replyOf(result);
    // No answer, or a refusal: nothing to offer, as there is nothing the user can mend here.
    if (!reply || !isSuccessReply(result))
        co_return Json::array();
    const Json *rows = field::present(*reply, "data");
    if (!rows || !rows->is_array())
        co_return std::nullopt;
    Json products = Json::array();
    for (const Json &row : *rows)
        if (row.is_object())
            products.push_back(row);
    co_return products;
}

// ---- Prints ----

QCoro::Task<bool> OnlinePurchasesInvoiceViewControllerImp::reprint(PurchaseInvoiceModel invoice)
{
    QString failure;
    bool cancelled = false;
    try {
        MyServices *services = m_myServices ? m_myServices : MyServices::find();
        if (!services)
            throw std::runtime_error("No settings");
        QCoro::Task<document_company::Header> reading = online_company::header(crud());
        const document_company::Header header = co_await reading;
        const PurchaseDocumentData data = PurchaseDocumentData::fromSavedInvoice(invoice);
        // The QR carries the time the purchase was stored, so every reprint gives the same code.
        const OptDateTime created = invoice.createdAt ? field::parseDateTime(*invoice.createdAt) : std::nullopt;
        const PurchaseDocumentContext context =
            purchase_document::contextOf(data, header, created.value_or(Clock::current().now()));
        SettingsStore &store = services->store();
        const bool thermal = invoice_list_print::isThermal(store);
        printing::Output options{.shareFileName = purchase_document::shareFileName(data.invoiceNumber),
                                 .dialogFormat = invoice_list_print::dialogFormat(store),
                                 .jobName = trKey("180").trimmed() + QLatin1Char(' ') + data.invoiceNumber};
        QCoro::Task<printing::Outcome> output =
            printing::output(store, purchase_document::document(data, context, thermal), std::move(options));
        const printing::Outcome outcome = co_await output;
        cancelled = outcome.cancelled();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure.isEmpty())
        co_return !cancelled;
    console::line(QStringLiteral("❌ ") + failure);
    CustomDefaultDialogs::error(trKey("105"), failure);
    co_return false;
}

QCoro::Task<> OnlinePurchasesInvoiceViewControllerImp::printFilteredInvoices()
{
    Crud *server = m_crud ? m_crud : Crud::find();
    QCoro::Task<> printing = invoice_list_print::print(
        this, LocalPurchasesInvoiceViewControllerImp::listSheet(m_filteredInvoices, m_fromDate, m_toDate), trKey("290"),
        [server]() -> QCoro::Task<document_company::Header> {
            if (!server)
                co_return document_company::Header{};
            QCoro::Task<document_company::Header> reading = online_company::header(*server);
            co_return co_await reading;
        });
    co_await printing;
}
