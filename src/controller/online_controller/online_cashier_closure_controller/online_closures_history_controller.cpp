#include "controller/online_controller/online_cashier_closure_controller/online_closures_history_controller.h"

#include "controller/local_controller/local_cashier_closure_controller/closure_print.h"
#include "controller/online_controller/online_cashier_closure_controller/online_cashier_closure_backend.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/my_services.h"
#include "data/data_source/remote/cashier_closure_data/online_cashier_closure_data.h"
#include "platform/console.h"
#include "platform/settings_store.h"
#include "platform/translator.h"

#include <QPointer>

namespace {

QString dayText(const std::optional<QDate> &d)
{
    return d ? d->toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

qint64 idOf(const Json &row)
{
    const auto id = row.find("id");
    if (id == row.end())
        return 0;
    if (id->is_number())
        return id->get<qint64>();
    return id->is_string() ? QString::fromStdString(id->get<std::string>()).toLongLong() : 0;
}

} // namespace

OnlineClosuresHistoryControllerImp::OnlineClosuresHistoryControllerImp(Crud *crud) : m_crud(crud) {}

Crud &OnlineClosuresHistoryControllerImp::crud() const
{
    return m_crud ? *m_crud : online_closure::registeredCrud();
}

void OnlineClosuresHistoryControllerImp::onInit()
{
    LocalClosuresHistoryControllerImp::onInit();
    ensureBranchesInitialized();
}

QCoro::Task<void> OnlineClosuresHistoryControllerImp::getData()
{
    const int generation = ++m_generation;
    statusRequest = StatusRequest::loading;
    update();
    QPointer<OnlineClosuresHistoryControllerImp> self(this);
    QString branch;
    if (isAdmin()) {
        if (selectedBranchFilter != QLatin1String("all"))
            branch = selectedBranchFilter;
    } else {
        // A cashier's list is his branch's: it is never asked for before that branch is
        // known, since the server would answer every branch.
        if (!branchesInitialized)
            co_await ensureBranchesInitialized();
        if (!self || generation != m_generation)
            co_return;
        branch = selectedBranchId.value_or(QString());
        if (branch.isEmpty()) {
            closures.clear();
            closuresTotals = Json::object();
            statusRequest = StatusRequest::failure;
            tellNoBranch();
            update();
            co_return;
        }
    }
    const SettingsStore *store = m_services ? &m_services->store() : nullptr;
    const Json fields{{"branch_id", branch.toStdString()},
                      {"user_id", store ? store->string(QStringLiteral("id")).toStdString() : std::string()},
                      {"user_type", store ? store->string(QStringLiteral("userType")).toStdString() : std::string()},
                      {"cashier_name", cashierFilterController->text().toStdString()},
                      {"id", closuresIdFilterController->text().toStdString()},
                      {"from_date", dayText(fromDate).toStdString()},
                      {"to_date", dayText(toDate).toStdString()}};
    OnlineCashierClosureData data(crud());
    auto request = data.getClosuresHistory(fields);
    const RequestResult result = co_await request;
    // Typing starts one load per key: only the last one started decides the list.
    if (!self || generation != m_generation)
        co_return;
    const Json *reply = replyOf(result);
    if (!reply) {
        statusRequest = statusOf(result).value_or(StatusRequest::serverException);
        CustomDefaultDialogs::error(trKey("1634"), trKey("1490"));
        update();
        co_return;
    }
    if (reply->value("status", "") != "success") {
        statusRequest = StatusRequest::failure;
        const auto message = reply->find("message");
        CustomDefaultDialogs::error(trKey("1634"), message != reply->end() && message->is_string()
                                                     ? QString::fromStdString(message->get<std::string>())
                                                     : trKey("1490"));
        update();
        co_return;
    }
    closures.clear();
    const auto rows = reply->find("data");
    if (rows != reply->end() && rows->is_array())
        for (const Json &row : *rows)
            if (row.is_object())
                closures.push_back(row);
    const auto totals = reply->find("totals");
    closuresTotals = totals != reply->end() && totals->is_object() ? *totals : Json::object();
    statusRequest = StatusRequest::success;
    console::line(QStringLiteral("تم تحميل ") + QString::number(closures.size()) + QStringLiteral(" إقفال"));
    console::line(QStringLiteral("نوع المستخدم: ") + json::toQString(reply->value("user_type", Json(""))));
    update();
}

void OnlineClosuresHistoryControllerImp::applyFilters()
{
    hasActiveFilters = fromDate || toDate || !cashierFilterController->text().isEmpty()
                       || !closuresIdFilterController->text().isEmpty()
                       || (isAdmin() && selectedBranchFilter != QLatin1String("all"));
    getData();
}

void OnlineClosuresHistoryControllerImp::applyBranchFilter(const QString &value)
{
    selectedBranchFilter = value.isEmpty() ? QStringLiteral("all") : value;
    applyFilters();
}

void OnlineClosuresHistoryControllerImp::clearFilters()
{
    if (isAdmin())
        selectedBranchFilter = QStringLiteral("all");
    LocalClosuresHistoryControllerImp::clearFilters();
}

std::optional<Json> OnlineClosuresHistoryControllerImp::rowOf(qint64 id) const
{
    for (const Json &row : closures)
        if (idOf(row) == id)
            return row;
    return std::nullopt;
}

QCoro::Task<void> OnlineClosuresHistoryControllerImp::viewClosureDetails(qint64 id)
{
    if (const std::optional<Json> row = rowOf(id))
        Q_EMIT detailsReady(*row);
    co_return;
}

void OnlineClosuresHistoryControllerImp::printClosure(qint64 id)
{
    if (const std::optional<Json> row = rowOf(id)) {
        closure_print::printClosure(*row, id, online_closure::companyReader());
        return;
    }
    CustomDefaultDialogs::error(trKey("105"), trKey("698"));
}

QCoro::Task<void> OnlineClosuresHistoryControllerImp::printClosuresHistory()
{
    closure_print::HistoryInput input;
    input.closures = closures;
    input.totals = closuresTotals;
    input.filters = {cashierFilterController->text(), closuresIdFilterController->text(), dayText(fromDate), dayText(toDate)};
    input.filtered = hasActiveFilters;
    input.withBranch = true;
    co_await closure_print::printHistory(std::move(input), online_closure::companyReader());
}
