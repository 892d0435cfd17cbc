/*
 * Carries the employee, salary and deduction screens' work to the server. List reads end in a
 * PayrollAnswer that holds the reply or a failure, and writes end in a WriteResult judged by the
 * reply's body. A controller with branch state lends it through m_branches, and the employee list,
 * its row filter and the edit form go by that state. Adding an employee and paying a salary go by
 * the station's selected branch instead. The refusal and field methods prepare and check a request
 * without sending anything, and the coroutines only send what they are given.
 */
#include "controller/online_controller/online_employees_controller/online_payroll_backend.h"

#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "data/functions/online_company_info.h"
#include "core/functions/bounded_text.h"
#include "core/functions/mask_secrets.h"
#include "core/functions/translate_database.h"
#include "data/data_source/remote/online_employee_data/online_employee_data.h"
#include "controller/online_controller/online_employees_controller/online_employees_view_controller.h"
#include "controller/shared/branch_manager.h"
#include "controller/shared/branch_scope.h"
#include "controller/shared/branches_mixin.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/translator.h"

namespace {

// A reply is passed on whatever its "status" says. A failure is set only when the request brought
// no reply.
PayrollAnswer fromResult(const RequestResult &result)
{
    if (const Json *reply = replyOf(result))
        return PayrollAnswer::of(*reply);
    PayrollAnswer out;
    out.failure = statusOf(result);
    return out;
}

// A list's read: a failed request, or a reply that neither lists nor says there is nothing
// to list, is a read that failed, never a list without rows.
PayrollAnswer listFrom(const RequestResult &result)
{
    PayrollAnswer out = fromResult(result);
    // A reply with status "error" becomes serverFailure, while "empty" goes through as a list that
    // has no rows.
    if (out.failure)
        out.failure = readFailure(*out.failure);
    else if (const std::string status = out.status(); status != "success" && status != "empty")
        out.failure = StatusRequest::serverFailure;
    return out;
}

} // namespace

Crud &OnlinePayrollBackend::crud() const
{
    return Crud::givenOrFound(m_crud);
}

QCoro::Task<PayrollAnswer> OnlinePayrollBackend::employees()
{
    // The list is kept to the user's branch: without the user or the branches it failed too.
    if (m_branches) {
        // When this gives false, the answer carries the status none and no list is requested.
        if (!co_await m_branches->readAgainIfFailed())
            co_return PayrollAnswer{Json::object(), StatusRequest::none};
        // The scope is read only after the wait above, since the branches may have been read again
        // in it.
        if (const branch_scope::ListScope scope = m_branches->listScope(); scope.kind == branch_scope::ListScope::failed)
            co_return PayrollAnswer{Json::object(), scope.failure};
    }
    // No branch is passed to this request. The test of a row against the user's branch is in
    // keeps().
    OnlineEmployeeData data(crud());
    auto request = data.getData();
    const RequestResult result = co_await request;
    co_return listFrom(result);
}

QCoro::Task<WriteResult> OnlinePayrollBackend::deleteEmployee(QString id)
{
    auto request = crud().submitData(AppLink::employeeDelete(), Json{{"employee_id", id.toStdString()}});
    const RequestOutcome outcome = co_await request;
    co_return judgeByBody(outcome);
}

QCoro::Task<WriteResult> OnlinePayrollBackend::saveEmployee(bool add, Json fields, Json, std::optional<QString> photo)
{
    const QString url = add ? AppLink::employeeAdd() : AppLink::employeeEdit();
    // The same fields go to the same address either way. Only a photo path that is set and not
    // empty turns the request into an upload.
    if (photo && !photo->isEmpty()) {
        auto request = crud().submitUpload(url, std::move(fields), *photo);
        const RequestOutcome outcome = co_await request;
        co_return judgeByBody(outcome);
    }
    auto request = crud().submitData(url, std::move(fields));
    const RequestOutcome outcome = co_await request;
    co_return judgeByBody(outcome);
}

QCoro::Task<PayrollAnswer> OnlinePayrollBackend::salaries()
{
    auto request = crud().postData(AppLink::employeeSalariesView(), Json{{"action", "get_salaries_list"}});
    const RequestResult result = co_await request;
    co_return listFrom(result);
}

QCoro::Task<PayrollAnswer> OnlinePayrollBackend::deductionTypes()
{
    auto request = crud().postData(AppLink::deductionsManagement(), Json{{"action", "get_deduction_types"}});
    const RequestResult result = co_await request;
    // Not held to the list rule of listFrom, so a reply with any other status reaches the caller
    // as a reply and not as a failure.
    co_return fromResult(result);
}

// Gives three answers: false when no reply came, nothing when the server replied with anything but
// success, and otherwise the server's own word. The permission is asked for without the month and
// year.
QCoro::Task<std::optional<bool>> OnlinePayrollBackend::mayRun(int, int)
{
    auto request = crud().postData(AppLink::downloadSalaries(), Json{{"action", "check_download_permission"}});
    const RequestResult result = co_await request;
    const Json *reply = replyOf(result);
    if (!reply)
        co_return false;
    if (reply->value("status", "") != "success")
        co_return std::nullopt;
    const auto can = reply->find("can_download");
    // Only a JSON true allows the run. A missing "can_download", or a number 1 in its place, reads
    // as false.
    co_return can != reply->end() && can->is_boolean() && can->get<bool>();
}

QCoro::Task<WriteResult> OnlinePayrollBackend::runSalaries(int month, int year, bool sendEmails)
{
    // Numbers and the flag go as form texts, so March 2025 with emails is sent as "3", "2025" and
    // "1".
    Json fields = {{"action", "download_salaries"},
                   {"month", std::to_string(month)},
                   {"year", std::to_string(year)},
                   {"send_emails", sendEmails ? "1" : "0"}};
    auto request = crud().submitData(AppLink::downloadSalaries(), std::move(fields));
    const RequestOutcome outcome = co_await request;
    const WriteResult answer = judgeByBody(outcome);
    // The counts are only written to the console, with 0 for a missing one, and do not change the
    // result handed back.
    if (answer.done()) {
        const Json &r = answer.reply;
        console::line(QStringLiteral("✅ تم تنزيل ") + json::formValue(r.value("processed_count", Json(0))) + QStringLiteral(" راتب"));
        console::line(QStringLiteral("📧 تم إرسال ") + json::formValue(r.value("emails_sent", Json(0)))
                      + QStringLiteral(" إيميل للموظفين"));
        if (r.value("company_email_sent", Json(false)) == Json(true))
            console::line(QStringLiteral("📊 تم إرسال التقرير الشامل للشركة"));
    }
    co_return answer;
}

// Sends the request as it stands. The branch is put in by completePayment, which has to run before
// this.
QCoro::Task<WriteResult> OnlinePayrollBackend::pay(Json request)
{
    auto sending = crud().submitData(AppLink::salaryProcessing(), std::move(request));
    const RequestOutcome outcome = co_await sending;
    co_return judgeByBody(outcome);
}

// Cuts from the first "{" to the last "}", so text printed around the object does no harm: from
// 'Notice {"status":"success"} end' only the object is parsed. Two objects one after the other are
// cut out as one piece, which does not parse and gives nothing.
std::optional<Json> OnlinePayrollBackend::embeddedObject(const QByteArray &text)
{
    const QByteArray trimmed = text.trimmed();
    const qsizetype first = trimmed.indexOf('{');
    const qsizetype last = trimmed.lastIndexOf('}');
    // Also covers a text without "}", where last is -1, and one where the last "}" stands before
    // the first "{".
    if (first < 0 || last < first)
        return std::nullopt;
    try {
        Json parsed = Json::parse(trimmed.mid(first, last - first + 1).toStdString());
        if (parsed.is_object())
            return parsed;
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

QCoro::Task<PayrollAnswer> OnlinePayrollBackend::deductions()
{
    const Json fields = {{"action", "get_employee_deductions"}};
    // Sent raw, unlike the other reads, because the body is needed as text to cut the object out
    // of it.
    auto request = crud().postRaw(AppLink::deductionsManagement(), formEncode(fields),
                                  {{"Content-Type", "application/x-www-form-urlencoded"}}, crud().transferTimeout());
    const Crud::RawReply raw = co_await request;
    PayrollAnswer out;
    // Status 0 means no HTTP answer came. A failed connection is told as offline and any other
    // cause as a server exception.
    if (raw.status == 0) {
        out.failure = raw.connectFailed ? StatusRequest::offlineFailure : StatusRequest::serverException;
        co_return out;
    }
    if (raw.status != 200 && raw.status != 201) {
        out.failure = StatusRequest::serverFailure;
        co_return out;
    }
    std::optional<Json> reply = embeddedObject(raw.body);
    if (!reply) {
        // Only the start of it, and no secret in it: an error page may run long.
        const QString body = QString::fromUtf8(raw.body.trimmed());
        // The count at the end is that of the whole trimmed body, so the line shows how much was
        // left out.
        console::line(QStringLiteral("❌ No valid JSON found in response: ")
                      + maskSecrets(boundedText(body, bounded::kMessage))
                      + QStringLiteral(" (%1 characters)").arg(body.size()));
        out.failure = StatusRequest::serverException;
        co_return out;
    }
    // The reply's own "status" is not looked at here, so one that reports an error is still handed
    // on as a reply.
    co_return PayrollAnswer::of(std::move(*reply));
}

QCoro::Task<WriteResult> OnlinePayrollBackend::changeDeduction(Json request)
{
    auto sending = crud().submitData(AppLink::deductionsManagement(), std::move(request));
    const RequestOutcome outcome = co_await sending;
    co_return judgeByBody(outcome);
}

// A report can do without these details: when the company cannot be read an empty Company is
// returned, and a logo that cannot be read leaves the texts in place.
QCoro::Task<std::optional<employee_reports::Company>> OnlinePayrollBackend::company()
{
    auto loading = online_company::load(crud());
    const std::optional<CompanyInfoModel> info = co_await loading;
    employee_reports::Company company;
    if (!info)
        co_return company;
    company.name = translateDatabase(info->nameAr.value_or(QString()), info->nameEn.value_or(QString()));
    company.address = info->address.value_or(QString());
    company.phone = info->phone.value_or(QString());
    company.email = info->email.value_or(QString());
    auto logo = online_company::loadLogo(crud(), *info);
    const std::optional<QByteArray> bytes = co_await logo;
    if (bytes)
        company.logo.loadFromData(*bytes);
    co_return company;
}

// False without branch state, so a true here also means that m_branches may be used. branchTitle
// and movedElsewhere rely on that.
bool OnlinePayrollBackend::seesAllBranches() const
{
    return m_branches && m_branches->canViewAllBranches();
}

// Without branch state there is nothing to wait for, and the callback runs before this returns.
void OnlinePayrollBackend::whenReady(std::function<void()> then)
{
    if (m_branches)
        m_branches->afterBranches(std::move(then));
    else
        then();
}

// Without branch state every row is kept. An administrator's rows follow the filter: "all" keeps
// each one, "3" only those of branch 3. For other users the filter is ignored and only rows of
// their one branch stay.
bool OnlinePayrollBackend::keeps(const EmployeeModel &employee, const QString &branchFilter) const
{
    if (!m_branches)
        return true;
    const QString branch = employee.branchId.value_or(QString());
    if (seesAllBranches())
        return branchFilter == QLatin1String("all") || branch == branchFilter;
    const branch_scope::ListScope scope = m_branches->listScope();
    // Any scope other than one known branch keeps no row, so nothing shows while the user's branch
    // is unknown. An employee without a branch is compared as an empty text.
    return scope.kind == branch_scope::ListScope::one && branch == scope.branchId;
}

// Gives a title only when an administrator has narrowed the list to one branch.
std::optional<QString> OnlinePayrollBackend::branchTitle(const QString &branchFilter) const
{
    if (!seesAllBranches() || branchFilter == QLatin1String("all"))
        return std::nullopt;
    return m_branches->getBranchNameForPDF(branchFilter);
}

bool OnlinePayrollBackend::showsBranchColumn() const
{
    return seesAllBranches();
}

QString OnlinePayrollBackend::branchNameOf(const EmployeeModel &employee) const
{
    return m_branches ? m_branches->getBranchNameForPDF(employee.branchId) : QString();
}

// Looked up by the online class, which is the one this backend's list is registered under.
LocalEmployeesViewControllerImp *OnlinePayrollBackend::registeredList() const
{
    return Registry::instance().find<OnlineEmployeesViewControllerImp>();
}

// Only warns, and the form still opens. The refusal itself comes from addRefusal.
void OnlinePayrollBackend::addOpening()
{
    if (BranchManager::hasSelectedBranch())
        return;
    CustomDefaultDialogs::warning(trKey("483"), trKey("1352"));
}

void OnlinePayrollBackend::salariesOpening(QObject *screen)
{
    branch_scope::turnAwayWithoutBranch(screen);
}

QString OnlinePayrollBackend::addRefusal() const
{
    // A new employee belongs to the station's branch; there is none to invent.
    const std::optional<QString> branch = BranchManager::getSelectedBranchId();
    return !branch || branch->isEmpty() ? trKey("1351") : QString();
}

// The branch is put in first and the form's fields after it, so a "branch_id" in the map would
// take its place. Without a selected branch the field is empty, which is the case addRefusal turns
// away.
Json OnlinePayrollBackend::addFields(const Json &map) const
{
    Json fields = {{"branch_id", BranchManager::getSelectedBranchId().value_or(QString()).toStdString()}};
    for (auto it = map.begin(); it != map.end(); ++it)
        fields[it.key()] = it.value();
    return fields;
}

void OnlinePayrollBackend::editOpened(const std::optional<EmployeeModel> &loaded)
{
    if (!m_branches)
        return;
    // The employee's own branch is selected before the branches are read, so the card starts from
    // where the employee is now.
    if (loaded)
        m_branches->selectedBranchId = loaded->branchId;
    // Started and not waited for, so the branches may still be loading when this returns.
    m_branches->ensureBranchesInitialized();
}

// Gives either the fields to post or the text of a refusal. The branch comes from the selection
// for an administrator and from the loaded employee for others, and writeBranch has the last word
// on it.
EmployeeFields OnlinePayrollBackend::editFields(const std::optional<EmployeeModel> &loaded, const std::optional<QString> &id,
                                                const Json &map) const
{
    if (!m_branches)
        return {std::nullopt, trKey("1351")};
    const std::optional<QString> own = loaded ? loaded->branchId : std::nullopt;
    const bool admin = seesAllBranches();
    // For an employee of branch 2, an administrator who picked 5 gets 5. Any other user gets 2,
    // whatever is selected.
    const std::optional<QString> chosen = admin && m_branches->selectedBranchId ? m_branches->selectedBranchId : own;
    const branch_scope::WriteBranch branch = m_branches->writeBranch(chosen);
    if (!branch.ok())
        return {std::nullopt, branch.refusal};
    // An administrator must have a branch selected, even when the employee's own one passed the
    // check above.
    if (admin && !m_branches->selectedBranchId)
        return {std::nullopt, trKey("1355")};
    Json fields = {{"branch_id", branch.branchId->toStdString()}, {"employee_id", id.value_or(QString()).toStdString()}};
    for (auto it = map.begin(); it != map.end(); ++it)
        fields[it.key()] = it.value();
    return {std::move(fields), {}};
}

// Compared as optionals, so an employee without a branch counts as moved once one is selected, and
// as not moved while none is.
bool OnlinePayrollBackend::movedElsewhere(const EmployeeModel &loaded) const
{
    return seesAllBranches() && m_branches->selectedBranchId != loaded.branchId;
}

// Adds the branch to the caller's request and returns no text, or returns the refusal and leaves
// the request as it was.
QString OnlinePayrollBackend::completePayment(Json &request) const
{
    // Paid at this station's branch; without one nothing is posted.
    const std::optional<QString> branch = BranchManager::getSelectedBranchId();
    if (!branch || branch->isEmpty())
        return trKey("1351");
    request["branch_id"] = branch->toStdString();
    return {};
}

QString OnlinePayrollBackend::runRefusal(int month, int year) const
{
    const QDate today = Clock::current().now().date();
    // The running month may be run already. On 15 March 2025, March 2025 and December 2024 pass,
    // while April 2025 and January 2026 are refused.
    if (year < today.year() || (year == today.year() && month <= today.month()))
        return {};
    return translateDatabase(QStringLiteral("لا يمكن تنزيل رواتب شهر لم يبدأ بعد"),
                             QStringLiteral("The salaries of a month that has not begun cannot be downloaded"));
}
