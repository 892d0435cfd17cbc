#include "controller/online_controller/online_returns_controller/online_returns_invoice_view_controller.h"

#include "controller/online_controller/online_returns_controller/online_returns_requests.h"

#include "core/functions/built_in_text.h"
#include "data/functions/online_company_info.h"
#include "core/services/my_services.h"
#include "data/data_source/remote/returns_purchases_invoice_data/returns_purchases_invoice_data.h"
#include "data/data_source/remote/returns_sales_invoice_data/returns_sales_invoice_data.h"
#include "platform/settings_store.h"


namespace {

template <class Data>
QCoro::Task<RequestResult> postDetails(QString returnId)
{
    bool ok = false;
    const qint64 id = returnId.toLongLong(&ok);
    if (!ok)
        co_return Json{{"status", "error"}, {"message", builtInText("رقم المرتجع غير صالح", "The return number is not valid").toStdString()}};
    co_return co_await online_returns_requests::returnDetails<Data>(id);
}

QCoro::Task<RequestResult> noReturns()
{
    co_return Json{{"status", "success"}, {"data", Json::array()}};
}

QCoro::Task<document_company::Header> serverCompany()
{
    Crud *crud = Crud::find();
    if (!crud)
        co_return document_company::Header{};
    co_return co_await online_company::header(*crud);
}

} // namespace

OnlineReturnsInvoiceViewController::OnlineReturnsInvoiceViewController(bool purchase)
    : BranchesMixin<LocalReturnsInvoiceViewController>(purchase, nullptr)
{
    setBackend(std::make_unique<OnlineReturnsHistoryBackend>(purchase, *this));
}

QCoro::Task<RequestResult> OnlineReturnsHistoryBackend::details(QString returnId)
{
    return m_purchase ? postDetails<OnlineReturnsPurchasesInvoiceData>(std::move(returnId))
                      : postDetails<OnlineReturnsSalesInvoiceData>(std::move(returnId));
}

QCoro::Task<document_company::Header> OnlineReturnsHistoryBackend::company()
{
    return serverCompany();
}

std::optional<Json> OnlineReturnsHistoryBackend::listForm() const
{
    MyServices *services = MyServices::find();
    QString userType = services ? services->store().string(QStringLiteral("userType")) : QString();
    if (userType.isEmpty())
        userType = QStringLiteral("user");
    Json form = formOf({{"user_type", userType}, {"get_returns", QStringLiteral("true")}});
    if (m_branches.canViewAllBranches())
        return form;
    const branch_scope::ListScope scope = m_branches.listScope();
    if (scope.kind != branch_scope::ListScope::one)
        return std::nullopt;
    form["branch_id"] = scope.branchId.toStdString();
    return form;
}

QCoro::Task<RequestResult> OnlineReturnsHistoryBackend::list()
{
    if (!co_await m_branches.readAgainIfFailed())
        co_return StatusRequest::serverException;
    if (const branch_scope::ListScope scope = m_branches.listScope(); scope.kind == branch_scope::ListScope::failed)
        co_return scope.failure;
    std::optional<Json> form = listForm();
    if (!form)
        co_return co_await noReturns();
    QCoro::Task<RequestResult> request = m_purchase ? online_returns_requests::returnsList<OnlineReturnsPurchasesInvoiceData>(std::move(*form))
                                                    : online_returns_requests::returnsList<OnlineReturnsSalesInvoiceData>(std::move(*form));
    co_return co_await request;
}
