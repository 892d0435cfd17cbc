/*
 * Answers the shared financial reports screen from the server. reachOf turns the branch state into
 * one decision, whether a request may go out and for which branch, and the request, the scope and
 * the log text all take theirs from it. fetch waits for the user and the branches, asks for one
 * report by its key, and reduces the reply to figures, an outcome, a message and log notes.
 * Methods that wait hold a weak reference to m_alive and test it before touching members again,
 * since the backend may be destroyed meanwhile. m_branches is used unchecked, so it must be set
 * before the methods that read it are called.
 */
#include "controller/online_controller/online_financial_reports_controller/online_financial_reports_controller.h"

#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/functions/mask_secrets.h"
#include "data/functions/online_company_info.h"
#include "core/functions/translate_database.h"
#include "data/data_source/remote/financial_reports_data/online_financial_reports_data.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <exception>
#include <stdexcept>
#include <typeinfo>
#include <utility>

namespace {

// The name only appears in the log notes of fetch. An unknown key gives an empty string, not an
// error.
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

// Maps a report key to its server call and returns that call's task without waiting for it. A new
// report needs its key both here and in loaderName.
QCoro::Task<Json> request(OnlineFinancialReportsData &data, const QString &key, std::optional<qint64> branch,
                          const QDate &from, const QDate &to, int limit)
{
    // An invalid date is passed as no bound at all; a valid one, such as 5 March 2024, becomes
    // "2024-03-05".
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
    // Inventory is a valuation with no period, so both dates are dropped; `limit` matters to
    // top_selling alone.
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
    // Reached by "employee_performance" and also by any key not matched above.
    return data.getEmployeePerformanceReport(branch, a, b);
}

// Gives two notes, the error text and its type. Because the exception is taken by reference,
// typeid names the class actually thrown rather than std::exception.
QStringList errorLines(const QString &where, const std::exception &e)
{
    return {QStringLiteral("خطأ في ") + where + QStringLiteral(" - التفاصيل: ") + QString::fromUtf8(e.what()),
            QStringLiteral("خطأ في ") + where + QStringLiteral(" - نوع الخطأ: ") + QString::fromUtf8(typeid(e).name())};
}

// Who may be asked for what: a report request goes out only for a known user, with the
// user's own branch unless the user is an administrator.
struct Reach {
    // Must be read before `branch`: with false here an empty branch means no request, not every
    // branch.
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
        // The id arrives as text and the server calls take a number: " 12 " gives 12 and scope
        // "12". Text that is no number, such as "abc", widens to every branch only for an
        // administrator; anyone else is refused.
        const qint64 id = list.branchId.trimmed().toLongLong(&ok);
        if (ok)
            return {true, id, QString::number(id)};
        if (state.canViewAllBranches())
            return {true, std::nullopt, QStringLiteral("all")};
        return {false, std::nullopt, QStringLiteral("none")};
    }
    case branch_scope::ListScope::waiting:
    case branch_scope::ListScope::none:
    case branch_scope::ListScope::failed:
        // With the user or the branches unknown, nothing may be requested.
        break;
    }
    return {false, std::nullopt, QStringLiteral("none")};
}

QString branchText(const std::optional<qint64> &branch)
{
    return branch ? QString::number(*branch) : QStringLiteral("null");
}

// The server credits sales, closings and returns to the employees themselves; an employee
// without weighted points is ranked by the plain count of activities.
Json employeeFigures(const Json &map)
{
    if (!map.is_object())
        return map;
    Json read = map;
    if (!read.contains("employee_user_link"))
        read["employee_user_link"] = true;
    // Indexing a missing key inserts null, so the branch below erases it again and the map does
    // not gain an empty entry. A row with total_activity_score 14 and no weighted score gets 14;
    // with neither it gets 0.
    if (Json &active = read["most_active_employees"]; active.is_array()) {
        for (Json &row : active)
            if (row.is_object() && (!row.contains("weighted_activity_score") || row["weighted_activity_score"].is_null()))
                row["weighted_activity_score"] = row.value("total_activity_score", Json(0));
    } else if (active.is_null()) {
        read.erase("most_active_employees");
    }
    return read;
}

} // namespace

OnlineFinancialReportsBackend::OnlineFinancialReportsBackend()
{
    // Looked up once, here. With no request class registered at this moment m_reports stays empty,
    // and fetch answers that the server was not reached.
    if (Crud *crud = Crud::find())
        m_reports = std::make_shared<OnlineFinancialReportsData>(*crud);
}

OnlineFinancialReportsBackend::~OnlineFinancialReportsBackend() = default;

QCoro::Task<> OnlineFinancialReportsBackend::loadCompanyInfo()
{
    Crud *crud = Crud::find();
    if (!crud)
        co_return;
    const std::weak_ptr<bool> alive = m_alive;
    auto loading = online_company::load(*crud);
    std::optional<CompanyInfoModel> record = co_await loading;
    // The alive test comes first, as companyInfo is a member. When nothing was loaded, an earlier
    // record is kept.
    if (!alive.expired() && record)
        companyInfo = std::move(record);
}

// An empty result has two meanings, every branch or no permission; mayRequest tells them apart.
std::optional<qint64> OnlineFinancialReportsBackend::branchIdForApi() const
{
    const Reach r = reachOf(*m_branches);
    return r.allowed ? r.branch : std::nullopt;
}

bool OnlineFinancialReportsBackend::mayRequest() const
{
    return reachOf(*m_branches).allowed;
}

bool OnlineFinancialReportsBackend::ready() const
{
    return m_branches->branchesInitialized;
}

QCoro::Task<> OnlineFinancialReportsBackend::prepare()
{
    return m_branches->ensureBranchesInitialized();
}

void OnlineFinancialReportsBackend::starting()
{
    // Dropping the task does not stop it, and the alive test inside loadCompanyInfo covers a
    // screen closed before the reply.
    loadCompanyInfo();   // runs on; a print fetches it again
}

QString OnlineFinancialReportsBackend::scope() const
{
    return reachOf(*m_branches).scope;
}

QString OnlineFinancialReportsBackend::scopeName(const QString &scope) const
{
    return m_branches->getBranchNameForPDF(scope);
}

QString OnlineFinancialReportsBackend::branchLabel() const
{
    const BranchesMixinBase &b = *m_branches;
    // A user bound to one branch gets that branch's name, whatever is selected, or a fixed text
    // when the record names no branch. An administrator, or a screen whose user is not loaded yet,
    // gets the name of the selected branch.
    if (!b.canViewAllBranches() && b.currentManager) {
        const std::optional<QString> own = b.currentManager->branchId;
        if (!own || own->trimmed().isEmpty())
            return trKey("1497");
        return b.getBranchNameForPDF(own);
    }
    return b.getBranchNameForPDF(b.selectedBranchId);
}

QCoro::Task<FinancialReportsBackend::Answer> OnlineFinancialReportsBackend::fetch(Query query)
{
    const QString name = loaderName(query.key);
    Answer out;
    // Without the user or the branches the report's read failed too: no figures, and
    // never "no branch".
    const std::weak_ptr<bool> alive = m_alive;
    const std::optional<StatusRequest> failed = co_await m_branches->failureBeforeList();
    if (alive.expired())
        co_return out;
    if (failed) {
        out.outcome = *failed;
        out.notes << QStringLiteral("خطأ في ") + name + QStringLiteral(" - ") + toString(*failed);
        co_return out;
    }
    // Worked out only after the wait above, because the user and branches it depends on may have
    // just arrived.
    const Reach reach = reachOf(*m_branches);
    if (!reach.allowed || !m_reports) {
        // Never every branch's figures for want of the user's own branch.
        out.message = m_reports ? trKey("1351") : online_texts::notReached();
        out.notes << QStringLiteral("خطأ في ") + name + QStringLiteral(" - ") + out.message;
        co_return out;
    }
    // Alive until the answer is in, whatever becomes of the screen meanwhile.
    const std::shared_ptr<OnlineFinancialReportsData> reports = m_reports;
    // From here on only locals are used, so no further alive test is needed after the wait. A
    // malformed answer throws and ends in the catch below, so the caller gets an Answer rather
    // than an exception.
    try {
        auto asking = request(*reports, query.key, reach.branch, query.from, query.to, query.limit);
        Json answer = co_await asking;
        if (answer.is_object() && answer.value("status", Json()) == Json("success")) {
            // Moved, not copied: a large answer held the interface thread while copied.
            const auto found = answer.find("data");
            if (found == answer.end() || !found->is_object())
                throw std::runtime_error("data is not a map");
            Json data = std::move(*found);
            // Kept as the screen and the printout read it.
            if (query.key == QLatin1String("employee_performance"))
                data = employeeFigures(data);
            // A salaries answer succeeds without figures: the caller gets the outcome and an empty
            // `figures`.
            if (query.key != QLatin1String("salaries"))
                out.figures = std::move(data);
            out.outcome = StatusRequest::success;
        } else {
            // The reply is masked before it enters the notes, since it is logged whole.
            out.notes << QStringLiteral("خطأ في ") + name + QStringLiteral(" - الاستجابة: ")
                             + maskSecrets(QString::fromStdString(answer.dump()));
            // The server's own words win. A reply of just {"status":"failure"} is taken as a
            // server that was not reached, and anything else without a message as a server error.
            const Json said = answer.is_object() ? answer.value("message", Json()) : Json();
            if (said.is_string() && !said.get<std::string>().empty())
                out.message = QString::fromStdString(said.get<std::string>());
            else if (answer.is_object() && answer.size() == 1 && answer.value("status", Json()) == Json("failure"))
                out.message = online_texts::notReached();
            else
                out.message = online_texts::serverError();
        }
    } catch (const std::exception &e) {
        out.figures.reset();
        out.outcome = StatusRequest::failure;
        out.notes << errorLines(name, e);
        out.message = online_texts::serverError();
    }
    co_return out;
}

QString OnlineFinancialReportsBackend::loadNote(const char *sequence, bool starting) const
{
    // Only the start of these two sequences logs the branch, as "Branch: 7" or "Branch: null"; the
    // latter stands for every branch and for no permission alike. Other calls log the sequence
    // name.
    if (starting && (qstrcmp(sequence, "loadAdvancedReports") == 0 || qstrcmp(sequence, "loadCompleteReports") == 0))
        return QStringLiteral("Branch: ") + branchText(branchIdForApi());
    return QString::fromLatin1(sequence);
}

QCoro::Task<std::optional<FinancialReportsBackend::Company>> OnlineFinancialReportsBackend::company()
{
    const std::weak_ptr<bool> alive = m_alive;
    // Loads the record again, so a print has the latest one; if that brings nothing, the record
    // already held is used. Without any record the result is a company with empty fields, while
    // nothing at all is returned only when the backend is gone.
    co_await loadCompanyInfo();
    if (alive.expired())
        co_return std::nullopt;
    Company company;
    if (companyInfo) {
        const QString ar = companyInfo->nameAr.value_or(QString()), en = companyInfo->nameEn.value_or(QString());
        // A company with one name only still heads its reports.
        company.name = translateDatabase(ar, en);
        // The translated name can be empty when one language is missing: with only an English
        // name, that one is used.
        if (company.name.isEmpty())
            company.name = ar.isEmpty() ? en : ar;
        if (Crud *crud = Crud::find()) {
            auto fetching = online_company::loadLogo(*crud, *companyInfo);
            const std::optional<QByteArray> bytes = co_await fetching;
            if (alive.expired())
                co_return std::nullopt;
            // A failed or undecodable logo leaves the picture empty and does not stop the report.
            if (bytes)
                company.logo.loadFromData(*bytes);
        }
    }
    co_return company;
}

Json OnlineFinancialReportsBackend::printable(const QString &key, const Json &map) const
{
    // Brings a map to the same shape fetch gives the screen, so both show the same ranking.
    return key == QLatin1String("employee_performance") ? employeeFigures(map) : map;
}

OnlineFinancialReportsControllerImp::OnlineFinancialReportsControllerImp()
    : OnlineFinancialReportsControllerImp(std::make_shared<OnlineFinancialReportsBackend>())
{
}

OnlineFinancialReportsControllerImp::OnlineFinancialReportsControllerImp(std::shared_ptr<OnlineFinancialReportsBackend> server)
    : LocalFinancialReportsControllerImp(server),
      BranchesMixinBase(static_cast<Controller &>(*this)),
      companyInfo(server->companyInfo),
      m_server(std::move(server))
{
    // Comes last, when both bases are built and the controller can be handed over as branch state.
    m_server->attach(*this);
}
