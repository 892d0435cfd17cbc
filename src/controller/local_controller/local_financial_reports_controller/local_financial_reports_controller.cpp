#include "controller/local_controller/local_financial_reports_controller/local_financial_reports_controller.h"

#include "controller/local_controller/local_financial_reports_controller/financial_report_print.h"
#include "core/functions/custom_default_dialogs.h"
#include "data/functions/document_company.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/financial_reports_data/report_line_sums.h"
#include "dynamic_currency_image/load_dynamic_currency_image.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/print_output.h"
#include "platform/settings_store.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

#include <exception>
#include <optional>
#include <stdexcept>
#include <typeinfo>
#include <utility>

namespace {

struct Query {
    QString loaderName;
    bool plainMap = false;   // answers the map itself or {"error"}; else {"status", "data"}
};

Query queryOf(const QString &key)
{
    static const std::map<QString, Query> table{
        {"profit_loss", {"getProfitLossReport", true}},
        {"sales", {"getSalesReport", true}},
        {"purchases", {"getPurchasesReport", true}},
        {"expenses", {"getExpensesReport", true}},
        {"salaries", {"getSalariesReport", false}},
        {"cash_flow", {"getCashFlowReport", false}},
        {"inventory", {"getInventoryValuationReport", false}},
        {"top_selling", {"getTopSellingItemsReport", false}},
        {"customers", {"getCustomersReport", false}},
        {"suppliers", {"getSuppliersReport", false}},
        {"returns", {"getReturnsReport", false}},
        {"tax", {"getTaxReport", false}},
        {"employee_performance", {"getEmployeePerformanceReport", false}},
    };
    auto it = table.find(key);
    return it == table.end() ? Query{} : it->second;
}

QString dayText(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

Json runQuery(const QString &key, const QDate &from, const QDate &to, int limit)
{
    LocalFinancialReportsData data;
    const QString a = dayText(from), b = dayText(to);
    if (key == QLatin1String("profit_loss"))
        return data.getProfitLossReport(a, b);
    if (key == QLatin1String("sales"))
        return data.getSalesReport(a, b);
    if (key == QLatin1String("purchases"))
        return data.getPurchasesReport(a, b);
    if (key == QLatin1String("expenses"))
        return data.getExpensesReport(a, b);
    if (key == QLatin1String("salaries"))
        return data.getSalariesReport(a, b);
    if (key == QLatin1String("cash_flow"))
        return data.getCashFlowReport(a, b);
    if (key == QLatin1String("inventory"))
        return data.getInventoryValuationReport();
    if (key == QLatin1String("top_selling"))
        return data.getTopSellingItemsReport(a, limit, b);
    if (key == QLatin1String("customers"))
        return data.getCustomersReport(QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0)));
    if (key == QLatin1String("suppliers"))
        return data.getSuppliersReport(QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0)));
    if (key == QLatin1String("returns"))
        return data.getReturnsReport(a, b);
    if (key == QLatin1String("tax"))
        return data.getTaxReport(a, b);
    if (key == QLatin1String("employee_performance"))
        return data.getEmployeePerformanceReport(a, b);
    throw std::invalid_argument("unknown report " + key.toStdString());
}

// The figures they replace are freed on the worker: a large map takes a while to free.
void replace(Json &target, Json &&figures)
{
    Json old = std::exchange(target, std::move(figures));
    if (old.is_structured() && !old.empty())
        SqliteService::run([old = std::move(old)]() mutable { Json gone = std::move(old); });
}

void errorLines(const QString &where, const std::exception &e)
{
    console::line(QStringLiteral("خطأ في ") + where + QStringLiteral(" - التفاصيل: ") + QString::fromUtf8(e.what()));
    console::line(QStringLiteral("خطأ في ") + where + QStringLiteral(" - نوع الخطأ: ") + QString::fromUtf8(typeid(e).name()));
}

} // namespace

LocalFinancialReportsControllerImp::LocalFinancialReportsControllerImp(QObject *parent)
    : LocalFinancialReportsController(parent)
{
    for (const char *key : {"929", "930", "931", "932"})
        reportTabs << trKey(key);
}

void LocalFinancialReportsControllerImp::onInit()
{
    console::line(QStringLiteral("بدء تهيئة المتحكم المحلي - onInit (Local)"));
    setPeriod(QStringLiteral("month"));
    loadAllReports();   // runs on; the screen follows the status
    console::line(QStringLiteral("انتهاء تهيئة المتحكم المحلي بنجاح - onInit (Local)"));
}

void LocalFinancialReportsControllerImp::onClose()
{
    console::line(QStringLiteral("إغلاق المتحكم المحلي - onClose (Local)"));
    clearAllData();
}

QCoro::Task<> LocalFinancialReportsControllerImp::loadReport(QString key)
{
    const Query query = queryOf(key);
    Json *target = mapOf(key);
    if (!target)
        co_return;
    // The screen may close while the query runs; the controller goes with it.
    QPointer<LocalFinancialReportsControllerImp> self(this);
    statusRequest = StatusRequest::loading;
    m_loaded[key].status = StatusRequest::loading;
    update();
    const QDate from = startDate, to = endDate;
    const int limit = topItemsLimit;
    StatusRequest outcome = StatusRequest::failure;
    try {
        // Held by pointer: the answer is not copied on its way to the interface thread (the
        // inventory's holds every unit in stock).
        auto running = SqliteService::run([key, from, to, limit]() -> std::pair<std::shared_ptr<Json>, std::string> {
            try {
                return {std::make_shared<Json>(runQuery(key, from, to, limit)), {}};
            } catch (const std::exception &e) {
                return {std::make_shared<Json>(), e.what()};
            }
        });
        auto [held, thrown] = co_await running;
        Json &answer = *held;
        if (!self)
            co_return;
        if (!thrown.empty())
            throw std::runtime_error(thrown);
        if (query.plainMap) {
            if (answer.is_object() && answer.contains("error")) {
                console::line(QStringLiteral("خطأ في ") + query.loaderName + QStringLiteral(" - الاستجابة: ")
                              + QString::fromStdString(answer["error"].is_string() ? answer["error"].get<std::string>()
                                                                                   : answer["error"].dump()));
            } else if (answer.is_object()) {
                replace(*target, std::move(answer));
                outcome = StatusRequest::success;
            }
        } else if (answer.is_object() && answer.value("status", Json()) == Json("success")) {
            // Moved, not copied: the inventory's map alone holds every unit in stock.
            const auto data = answer.find("data");
            if (data == answer.end() || !data->is_object())
                throw std::runtime_error("data is not a map");
            replace(*target, std::move(*data));
            outcome = StatusRequest::success;
        } else {
            const Json message = answer.is_object() ? answer.value("message", Json()) : Json();
            console::line(QStringLiteral("خطأ في ") + query.loaderName + QStringLiteral(" - الاستجابة: ")
                          + QString::fromStdString(message.is_string() ? message.get<std::string>() : answer.dump()));
        }
    } catch (const std::exception &e) {
        errorLines(query.loaderName, e);
    }
    settle(key, outcome, from, to);
    statusRequest = outcome;
    update();
}

std::shared_ptr<void> LocalFinancialReportsControllerImp::shareReads()
{
    return std::make_shared<report_line_sums::SharedReads>();
}

QString LocalFinancialReportsControllerImp::loadNote(const char *sequence, bool) const
{
    return QString::fromLatin1(sequence) + QStringLiteral(" (Local)");
}

QCoro::Task<std::optional<FinancialReportsControllerBase::PrintCompany>> LocalFinancialReportsControllerImp::companyForPrint()
{
    auto reading = SqliteService::run([]() -> std::optional<document_company::Header> {
        try {
            return document_company::load();
        } catch (const std::exception &e) {
            console::line(QStringLiteral("خطأ في طباعة التقرير: ") + QString::fromUtf8(e.what()));
            return std::nullopt;
        }
    });
    auto company = co_await reading;
    if (!company)
        co_return std::nullopt;
    co_return PrintCompany{company->company.name, company->logo};
}
