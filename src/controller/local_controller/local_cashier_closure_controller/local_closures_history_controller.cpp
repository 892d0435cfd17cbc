#include "controller/local_controller/local_cashier_closure_controller/local_closures_history_controller.h"

#include "controller/local_controller/local_cashier_closure_controller/closure_print.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/local_time.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/cashier_closure_data/local_cashier_closure_data.h"
#include "data/data_source/local/closures_history_data/local_closures_history_data.h"
#include "platform/console.h"
#include "platform/settings_store.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QLocale>
#include <QPointer>

#include <cmath>
#include <exception>

namespace {

QString dayText(const std::optional<QDate> &d)
{
    return d ? d->toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

} // namespace

LocalClosuresHistoryControllerImp::LocalClosuresHistoryControllerImp() : m_services(MyServices::find()) {}

void LocalClosuresHistoryControllerImp::onInit()
{
    cashierFilterController = new TextController(this);
    closuresIdFilterController = new TextController(this);
}

bool LocalClosuresHistoryControllerImp::isAdmin() const
{
    return m_services && m_services->store().string(QStringLiteral("userType")) == QLatin1String("admin");
}

QCoro::Task<void> LocalClosuresHistoryControllerImp::getData()
{
    const int generation = ++m_generation;
    statusRequest = StatusRequest::loading;
    update();
    const QString id = m_services ? m_services->store().string(QStringLiteral("id")) : QString();
    if (id.isEmpty()) {
        statusRequest = StatusRequest::failure;
        CustomDefaultDialogs::error(trKey("105"), trKey("1489"));
        update();
        co_return;
    }
    const QString cashier = cashierFilterController->text();
    const QString number = closuresIdFilterController->text();
    const QString from = dayText(fromDate);
    const QString to = dayText(toDate);
    const QString userId = isAdmin() ? QString() : id;
    auto reading = SqliteService::run([=]() -> Json {
        try {
            return LocalClosuresHistoryData().getClosuresHistory(cashier, number, from, to, userId);
        } catch (const std::exception &e) {
            return Json{{"status", "error"}, {"message", (trKey("1490") + QStringLiteral(" : ") + QString::fromUtf8(e.what())).toStdString()}};
        }
    });
    QPointer<LocalClosuresHistoryControllerImp> self(this);
    const Json answer = co_await reading;
    // Typing starts one load per key: only the last one started decides the list.
    if (!self || generation != m_generation)
        co_return;
    if (answer.value("status", "") == "success") {
        closures.clear();
        if (answer.contains("data") && answer["data"].is_array())
            for (const Json &row : answer["data"])
                closures.push_back(row);
        closuresTotals = answer.contains("totals") ? answer["totals"] : Json::object();
        statusRequest = StatusRequest::success;
        console::line(QStringLiteral("تم تحميل ") + QString::number(closures.size()) + QStringLiteral(" إقفال"));
    } else {
        statusRequest = StatusRequest::failure;
        const QString message = answer.contains("message") ? json::toQString(answer["message"]) : trKey("1490");
        CustomDefaultDialogs::error(trKey("105"), message);
    }
    update();
}

void LocalClosuresHistoryControllerImp::applyFilters()
{
    hasActiveFilters = fromDate || toDate || !cashierFilterController->text().isEmpty()
                       || !closuresIdFilterController->text().isEmpty();
    getData();
}

void LocalClosuresHistoryControllerImp::clearFilters()
{
    ++m_generation;   // a load still running no longer counts
    cashierFilterController->clear();
    closuresIdFilterController->clear();
    fromDate.reset();
    toDate.reset();
    hasActiveFilters = false;
    closures.clear();
    closuresTotals = Json::object();
    statusRequest = StatusRequest::none;
    update();
}

QCoro::Task<void> LocalClosuresHistoryControllerImp::viewClosureDetails(qint64 id)
{
    auto reading = SqliteService::run([id]() -> Json {
        try {
            return LocalClosuresHistoryData().getClosureDetails(id);
        } catch (const std::exception &e) {
            console::line(QStringLiteral("Error in viewClosureDetails: ") + QString::fromUtf8(e.what()));
            return Json{{"status", "error"}};
        }
    });
    QPointer<LocalClosuresHistoryControllerImp> self(this);
    const Json answer = co_await reading;
    if (!self)
        co_return;
    if (answer.value("status", "") == "success" && answer.contains("closure_info")) {
        Q_EMIT detailsReady(answer["closure_info"]);
        co_return;
    }
    CustomDefaultDialogs::error(trKey("105"), answer.contains("message") ? json::toQString(answer["message"]) : trKey("1491"));
}

void LocalClosuresHistoryControllerImp::printClosure(qint64 id)
{
    for (const Json &row : closures) {
        if (row.contains("id") && row["id"].is_number() && row["id"].get<qint64>() == id) {
            closure_print::printClosure(row, id);
            return;
        }
    }
    CustomDefaultDialogs::error(trKey("105"), trKey("698"));
}

QCoro::Task<void> LocalClosuresHistoryControllerImp::printClosuresHistory()
{
    closure_print::HistoryInput input;
    input.closures = closures;
    input.totals = closuresTotals;
    input.filters = {cashierFilterController->text(), closuresIdFilterController->text(), dayText(fromDate), dayText(toDate)};
    input.filtered = hasActiveFilters;
    co_await closure_print::printHistory(std::move(input));
}

double LocalClosuresHistoryControllerImp::parseDouble(const Json &value)
{
    return LocalCashierClosureData::safeToDouble(value);
}

QString LocalClosuresHistoryControllerImp::money(const Json &value)
{
    const double v = parseDouble(value);
    return QString::number(std::round(v * 100) == 0 ? 0.0 : v, 'f', 2);
}

QString LocalClosuresHistoryControllerImp::formatMoney(const Json &value)
{
    const double v = parseDouble(value);
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(std::round(v * 100) == 0 ? 0.0 : v, 'f', 2);
}

QString LocalClosuresHistoryControllerImp::formatDateTime(const Json &value)
{
    if (value.is_null())
        return QStringLiteral("-");
    const QString text = json::toQString(value);
    const auto at = local_time::parseStored(text);
    return at ? at->toString(QStringLiteral("yyyy-MM-dd HH:mm")) : text;
}
