#include "controller/online_controller/online_financial_reports_controller/online_financial_reports_controller.h"

#include "controller/local_controller/local_financial_reports_controller/financial_report_print.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/functions/mask_secrets.h"
#include "data/functions/online_company_info.h"
#include "core/functions/translate_database.h"
#include "data/data_source/remote/financial_reports_data/online_financial_reports_data.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QPointer>

#include <exception>
#include <stdexcept>
#include <typeinfo>

namespace {

QString loaderName(const QString &key)
{
    static const std::map<QString, QString> names{
        {"profit_loss", "getProfitLossReport"},
        {"sales", "getSalesReport"},
        {"purchases", "getPurchasesReport"},
        {"expenses", "getExpensesReport"},
        {"salaries", "getSalariesReport"},
        {"cash_flow", "getCashFlowReport"},
        {"inventory", "getInventoryValuationReport"},
        {"top_selling", "getTopSellingItemsReport"},
        {"customers", "getCustomersReport"},
        {"suppliers", "getSuppliersReport"},
        {"returns", "getReturnsReport"},
        {"tax", "getTaxReport"},
        {"employee_performance", "getEmployeePerformanceReport"},
    };
    auto it = names.find(key);
    return it == names.end() ? QString() : it->second;
}

QCoro::Task<Json> request(OnlineFinancialReportsData &data, const QString &key, std::optional<qint64> branch,
                          const QDate &from, const QDate &to, int limit)
{
    const auto day = [](const QDate &d) -> std::optional<QString> {
        if (!d.isValid())
            return std::nullopt;
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    };
    const auto a = day(from), b = day(to);
    if (key == QLatin1String("profit_loss"))
        return data.getProfitLossReport(branch, a, b);
    if (key == QLatin1String("sales"))
        return data.getSalesReport(branch, a, b);
    if (key == QLatin1String("purchases"))
        return data.getPurchasesReport(branch, a, b);
    if (key == QLatin1String("expenses"))
        return data.getExpensesReport(branch, a, b);
    if (key == QLatin1String("salaries"))
        return data.getSalariesReport(branch, a, b);
    if (key == QLatin1String("cash_flow"))
        return data.getCashFlowReport(branch, a, b);
    if (key == QLatin1String("inventory"))
        return data.getInventoryValuationReport(branch);
    if (key == QLatin1String("top_selling"))
        return data.getTopSellingItemsReport(branch, a, b, limit);
    if (key == QLatin1String("customers"))
        return data.getCustomersReport(branch, a, b);
    if (key == QLatin1String("suppliers"))
        return data.getSuppliersReport(branch, a, b);
    if (key == QLatin1String("returns"))
        return data.getReturnsReport(branch, a, b);
    if (key == QLatin1String("tax"))
        return data.getTaxReport(branch, a, b);
    return data.getEmployeePerformanceReport(branch, a, b);
}

void errorLines(const QString &where, const std::exception &e)
{
    console::line(QStringLiteral("خطأ في ") + where + QStringLiteral(" - التفاصيل: ") + QString::fromUtf8(e.what()));
    console::line(QStringLiteral("خطأ في ") + where + QStringLiteral(" - نوع الخطأ: ") + QString::fromUtf8(typeid(e).name()));
}

// Who may be asked for what: a report request goes out only for a known user, with the
// user's own branch unless the user is an administrator.
struct Reach {
    bool allowed = false;
    std::optional<qint64> branch;   // none: every branch
    QString scope;                  // "all", the branch id, or "none"
};

Reach reachOf(const BranchesMixinBase &state)
{
    const branch_scope::ListScope list = state.listScope();
    switch (list.kind) {
    case branch_scope::ListScope::all:
        return {true, std::nullopt, QStringLiteral("all")};
    case branch_scope::ListScope::one: {
        bool ok = false;
        const qint64 id = list.branchId.trimmed().toLongLong(&ok);
        if (ok)
            return {true, id, QString::number(id)};
        if (state.canViewAllBranches())
            return {true, std::nullopt, QStringLiteral("all")};
        return {false, std::nullopt, QStringLiteral("none")};
    }
    case branch_scope::ListScope::waiting:
    case branch_scope::ListScope::none:
        break;
    }
    return {false, std::nullopt, QStringLiteral("none")};
}

QString branchText(const std::optional<qint64> &branch)
{
    return branch ? QString::number(*branch) : QStringLiteral("null");
}

} // namespace

OnlineFinancialReportsControllerImp::OnlineFinancialReportsControllerImp()
{
    if (Crud *crud = Crud::find())
        m_reports = std::make_unique<OnlineFinancialReportsData>(*crud);
    for (const char *key : {"929", "930", "931", "932"})
        reportTabs << trKey(key);
}

OnlineFinancialReportsControllerImp::~OnlineFinancialReportsControllerImp() = default;

void OnlineFinancialReportsControllerImp::onInit()
{
    startUp();   // runs on; the screen follows the status
}

QCoro::Task<> OnlineFinancialReportsControllerImp::startUp()
{
    QPointer<OnlineFinancialReportsControllerImp> self(this);
    co_await ensureBranchesInitialized();
    if (!self)
        co_return;
    try {
        loadCompanyInfo();
        console::line(QStringLiteral("بدء تهيئة المتحكم - onInit"));
        setPeriod(QStringLiteral("month"));
        loadAllReports();
        console::line(QStringLiteral("انتهاء تهيئة المتحكم بنجاح - onInit"));
    } catch (const std::exception &e) {
        console::line(QStringLiteral("خطأ في onInit - التفاصيل: ") + QString::fromUtf8(e.what()));
        console::line(QStringLiteral("خطأ في onInit - نوع الخطأ: ") + QString::fromUtf8(typeid(e).name()));
    }
}

QCoro::Task<> OnlineFinancialReportsControllerImp::loadCompanyInfo()
{
    Crud *crud = Crud::find();
    if (!crud)
        co_return;
    QPointer<OnlineFinancialReportsControllerImp> self(this);
    auto loading = online_company::load(*crud);
    std::optional<CompanyInfoModel> record = co_await loading;
    if (self && record)
        companyInfo = std::move(record);
}

std::optional<qint64> OnlineFinancialReportsControllerImp::branchIdForApi() const
{
    const Reach r = reachOf(*this);
    return r.allowed ? r.branch : std::nullopt;
}

bool OnlineFinancialReportsControllerImp::mayRequest() const
{
    return reachOf(*this).allowed;
}

QString OnlineFinancialReportsControllerImp::currentScope() const
{
    return reachOf(*this).scope;
}

QString OnlineFinancialReportsControllerImp::getBranchNameForReport() const
{
    if (!canViewAllBranches() && currentManager) {
        const std::optional<QString> own = currentManager->branchId;
        if (!own || own->trimmed().isEmpty())
            return trKey("1497");
        return getBranchNameForPDF(own);
    }
    return getBranchNameForPDF(selectedBranchId);
}

double OnlineFinancialReportsControllerImp::getTotalRevenue() const
{
    return financial_report_print::profitOf(profitLossData).revenue;
}

double OnlineFinancialReportsControllerImp::getTotalCosts() const
{
    return financial_report_print::profitOf(profitLossData).costs;
}

double OnlineFinancialReportsControllerImp::getNetProfit() const
{
    return financial_report_print::profitOf(profitLossData).net;
}

double OnlineFinancialReportsControllerImp::getProfitMargin() const
{
    return financial_report_print::profitOf(profitLossData).margin;
}

QCoro::Task<> OnlineFinancialReportsControllerImp::loadReport(QString key)
{
    const QString name = loaderName(key);
    if (name.isEmpty() || !mapOf(key))
        co_return;
    QPointer<OnlineFinancialReportsControllerImp> self(this);
    const quint64 token = ++m_tokens[key];
    statusRequest = StatusRequest::loading;
    m_loaded[key].status = StatusRequest::loading;
    update();
    if (!branchesInitialized) {
        co_await ensureBranchesInitialized();
        if (!self || m_tokens[key] != token)
            co_return;
    }
    const Reach reach = reachOf(*this);
    const QDate from = startDate, to = endDate;
    const int limit = topItemsLimit;
    StatusRequest outcome = StatusRequest::failure;
    QString message;
    if (!reach.allowed || !m_reports) {
        // Never every branch's figures for want of the user's own branch.
        message = m_reports ? trKey("1351") : online_texts::notReached();
        console::line(QStringLiteral("خطأ في ") + name + QStringLiteral(" - ") + message);
    } else {
        try {
            auto asking = request(*m_reports, key, reach.branch, from, to, limit);
            Json answer = co_await asking;
            if (!self || m_tokens[key] != token)
                co_return;   // asked again since: the later answer counts
            if (answer.is_object() && answer.value("status", Json()) == Json("success")) {
                // Moved, not copied: a large answer held the interface thread while copied.
                const auto found = answer.find("data");
                if (found == answer.end() || !found->is_object())
                    throw std::runtime_error("data is not a map");
                Json data = std::move(*found);
                // Kept as the screen and the printout read it: the server's employee
                // figures are credited to the employees themselves.
                if (key == QLatin1String("employee_performance"))
                    data = printable(key, data);
                if (key != QLatin1String("salaries"))
                    *mapOf(key) = std::move(data);
                outcome = StatusRequest::success;
            } else {
                console::line(QStringLiteral("خطأ في ") + name + QStringLiteral(" - الاستجابة: ")
                              + maskSecrets(QString::fromStdString(answer.dump())));
                const Json said = answer.is_object() ? answer.value("message", Json()) : Json();
                if (said.is_string() && !said.get<std::string>().empty())
                    message = QString::fromStdString(said.get<std::string>());
                else if (answer.is_object() && answer.size() == 1 && answer.value("status", Json()) == Json("failure"))
                    message = online_texts::notReached();
                else
                    message = online_texts::serverError();
            }
        } catch (const std::exception &e) {
            errorLines(name, e);
            message = online_texts::serverError();
        }
    }
    if (!self || m_tokens[key] != token)
        co_return;
    settle(key, outcome, from, to, reach.scope, message);
    statusRequest = outcome;
    update();
}

QString OnlineFinancialReportsControllerImp::loadNote(const char *sequence, bool starting) const
{
    if (starting && qstrcmp(sequence, "loadAllReports") != 0)
        return QStringLiteral("Branch: ") + branchText(branchIdForApi());
    return QString::fromLatin1(sequence);
}

QCoro::Task<std::optional<FinancialReportsControllerBase::PrintCompany>> OnlineFinancialReportsControllerImp::companyForPrint()
{
    QPointer<OnlineFinancialReportsControllerImp> self(this);
    co_await loadCompanyInfo();
    if (!self)
        co_return std::nullopt;
    PrintCompany company;
    if (companyInfo) {
        const QString ar = companyInfo->nameAr.value_or(QString()), en = companyInfo->nameEn.value_or(QString());
        // A company with one name only still heads its reports.
        company.name = translateDatabase(ar, en);
        if (company.name.isEmpty())
            company.name = ar.isEmpty() ? en : ar;
        if (Crud *crud = Crud::find()) {
            auto fetching = online_company::loadLogo(*crud, *companyInfo);
            const std::optional<QByteArray> bytes = co_await fetching;
            if (!self)
                co_return std::nullopt;
            if (bytes)
                company.logo.loadFromData(*bytes);
        }
    }
    co_return company;
}

Json OnlineFinancialReportsControllerImp::printable(const QString &key, const Json &map) const
{
    if (key != QLatin1String("employee_performance") || !map.is_object())
        return map;
    Json read = map;
    // The server credits sales, closings and returns to the employees themselves.
    if (!read.contains("employee_user_link"))
        read["employee_user_link"] = true;
    // An employee without weighted points is ranked by the plain count of activities.
    if (Json &active = read["most_active_employees"]; active.is_array()) {
        for (Json &row : active)
            if (row.is_object() && (!row.contains("weighted_activity_score") || row["weighted_activity_score"].is_null()))
                row["weighted_activity_score"] = row.value("total_activity_score", Json(0));
    } else if (active.is_null()) {
        read.erase("most_active_employees");
    }
    return read;
}
