/*
 * Runs the payroll's reads and writes as jobs on the SQLite worker and turns their outcomes into
 * texts for the screen. A call wraps its store work in a lambda and hands it to one of three
 * helpers: a plain read, a list read that marks an unreadable list as a failure, or a write judged
 * into a WriteResult. The paged read, the month check and the company read start their jobs
 * directly. Refusals come back in the store's own wording and are matched against one table to
 * find the translated text, so that wording and the table must stay in step.
 */
#include "controller/local_controller/local_employees_controller/payroll_backend.h"

#include "controller/local_controller/local_employees_controller/local_employees_form_controller.h"
#include "controller/local_controller/local_employees_controller/local_employees_view_controller.h"
#include "core/class/local_write.h"
#include "core/class/server_write.h"
#include "core/functions/outcome_unknown.h"
#include "core/services/database_fault.h"
#include "core/services/image_service.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/employee_data/local_employee_data.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QFile>

namespace {

// The payroll store's refusals, as it words them (the Local store, and the server alike),
// and the keys of their texts in the screen's language.
const std::pair<const char *, const char *> kRefusals[] = {
    {"لا يمكن حذف موظف له رواتب مسجلة، يمكن تغيير حالته إلى منتهي الخدمة", "payroll_refusal_has_payroll"},
    {"الخصومات تتجاوز صافي الراتب", "payroll_refusal_above_salary"},
    {"البيانات المطلوبة غير مكتملة أو مبلغ الخصم غير صالح", "payroll_refusal_incomplete_deduction"},
    {"لا يمكن إضافة خصم بعد دفع الراتب", "payroll_refusal_add_after_paid"},
    {"لا يمكن تعديل الخصم بعد دفع الراتب", "payroll_refusal_edit_after_paid"},
    {"لا يمكن حذف الخصم بعد دفع الراتب", "payroll_refusal_delete_after_paid"},
    {"الخصم سيؤثر على المبلغ المدفوع مسبقاً", "payroll_refusal_deduction_affects_paid"},
    {"التعديل سيؤثر على المبالغ المدفوعة مسبقاً", "payroll_refusal_change_affects_paid"},
    {"الخصم غير موجود", "payroll_refusal_no_deduction"},
    {"بيانات الموظف في السجل غير صحيحة", "payroll_refusal_bad_record"},
    {"الموظف غير موجود أو غير نشط", "payroll_refusal_no_such_active_employee"},
    {"معرف الخصم مطلوب", "payroll_refusal_deduction_id"},
    {"لا يمكن تنزيل رواتب شهر لم يبدأ بعد", "payroll_refusal_future_month"},
    {"تم تنزيل رواتب هذا الشهر مسبقاً", "payroll_refusal_month_done"},
    {"لا يوجد موظفين نشطين", "payroll_refusal_no_active_employees"},
    {"الراتب غير موجود", "payroll_refusal_no_salary"},
    {"مبلغ الدفع غير صالح", "payroll_refusal_bad_amount"},
    {"الراتب مدفوع بالكامل بالفعل", "payroll_refusal_fully_paid"},
    {"للدفع الجزئي، يجب أن يكون المبلغ أقل من المبلغ المتبقي", "payroll_refusal_partial_below"},
    {"المبلغ المدفوع أكبر من المبلغ المتبقي", "payroll_refusal_above_remaining"},
};

} // namespace

QString payroll_refusals::shown(const QString &text)
{
    // The comparison is exact and covers the whole text: a refusal reworded in the store, or one
    // with a name or number added, no longer finds its key.
    for (const auto &[stored, key] : kRefusals)
        if (text == QString::fromUtf8(stored))
            return trKey(key);
    // A text outside the table is shown as the store worded it, whatever the screen's language, so
    // a new refusal needs a row in the table to be translated.
    return text;
}

QStringList payroll_refusals::textKeys()
{
    QStringList keys;
    for (const auto &[stored, key] : kRefusals)
        keys << QString::fromLatin1(key);
    return keys;
}

QString PayrollAnswer::message(const char *fallbackKey) const
{
    // The type checks come first because reading a missing key of a const reply, or a message that
    // is not a string, is an error in the JSON library.
    if (reply.is_object() && reply.contains("message") && reply["message"].is_string())
        return payroll_refusals::shown(QString::fromStdString(reply["message"].get<std::string>()));
    return fallbackKey ? trKey(fallbackKey) : QString();
}

QString PayrollAnswer::failureText(const char *fallbackKey) const
{
    // Without a failure mark the store did answer, so its own message counts. With one, the
    // message is passed over and the text depends only on the kind of failure.
    if (!failure)
        return message(fallbackKey);
    return *failure == StatusRequest::serverFailure ? online_texts::serverError() : online_texts::notReached();
}

QString payrollFailureText(const WriteResult &written, const char *fallbackKey)
{
    // Only a refusal carries the store's reason, and the fallback key stands in when that reason
    // is empty. Other verdicts word themselves.
    if (written.verdict == WriteVerdict::refused)
        return written.serverMessage.isEmpty() ? trKey(fallbackKey) : payroll_refusals::shown(written.serverMessage);
    return written.userText();
}

void tellPayrollNotDone(const WriteResult &written, const char *fallbackKey)
{
    // The result is copied because the caller's is const. Only a refusal gets its text replaced;
    // other verdicts go on unchanged.
    WriteResult shown = written;
    if (written.verdict == WriteVerdict::refused)
        shown.told = payrollFailureText(written, fallbackKey);
    outcome_unknown::tellNotDone(shown);
}

namespace {

// The work runs on another thread while the caller is suspended, so the lambdas given to these
// helpers capture by value and build their own LocalEmployeeData inside the job.
template <class F>
QCoro::Task<PayrollAnswer> onDatabase(F work)
{
    auto running = SqliteService::run(std::move(work));
    Json answer = co_await running;
    co_return PayrollAnswer::of(std::move(answer));
}

// A list read on the database worker: the store answers "failure" only when it could not
// read, which is no list without rows.
template <class F>
QCoro::Task<PayrollAnswer> listOnDatabase(F work)
{
    auto running = SqliteService::run(std::move(work));
    PayrollAnswer answer = PayrollAnswer::of(co_await running);
    // The mark makes failureText give the server error text instead of the reply's message. Only
    // employees() reads this way; the salaries, deduction types and deductions use onDatabase,
    // which adds no such mark.
    if (answer.status() == "failure")
        answer.failure = StatusRequest::serverFailure;
    co_return answer;
}

// A write on the database worker, judged there by the store's status map.
template <class F>
QCoro::Task<WriteResult> writeOnDatabase(F work)
{
    // The lambda is mutable because the work of saveEmployee changes its captured map; held as
    // const, that work could not be called.
    auto running = SqliteService::run([work = std::move(work)]() mutable { return local_write::judge(work); });
    WriteResult written = co_await running;
    co_return written;
}

} // namespace

QCoro::Task<PayrollAnswer> LocalPayrollBackend::employees()
{
    return listOnDatabase([] { return LocalEmployeeData().getData(); });
}

QCoro::Task<WriteResult> LocalPayrollBackend::deleteEmployee(QString id)
{
    return writeOnDatabase([id] { return LocalEmployeeData().deleteEmployee(id); });
}

// The photo is copied first, then a new employee's code is settled, then the record is written.
// The copied file belongs to this job until the store reports success, so the failure paths below
// remove it.
QCoro::Task<WriteResult> LocalPayrollBackend::saveEmployee(bool add, Json map, Json allowances,
                                                           std::optional<QString> picked)
{
    return writeOnDatabase([add, map, allowances, picked]() mutable -> Json {
        // Declared outside the try so that the catch can still remove the file. It stays empty
        // when no photo was picked.
        QString copy;
        try {
            // The employee keeps his own copy of the photo, whatever becomes of the file picked.
            if (picked)
                copy = ImageService().saveImageToLocal(*picked);
            // An edit keeps the code in its map as it is, without a lookup.
            if (add) {
                // A drawn code that is taken already is drawn again.
                QString code = QString::fromStdString(map.value("employee_code", ""));
                // The code sent in the map is looked up first. If it is taken and the first one
                // drawn is free, the loop ends on its second lookup with the drawn code. The bound
                // keeps the job from running on without end.
                for (int tries = 0; tries < 50; ++tries) {
                    if (SqliteService::db().queryFirst("SELECT id FROM employees WHERE employee_code = ?", {code}).is_null())
                        break;
                    code = LocalEmployeesFormController::generateEmployeeCode();
                }
                map["employee_code"] = code.toStdString();
            }
        } catch (const std::exception &e) {
            if (!copy.isEmpty())
                QFile::remove(copy);
            // The exception becomes an answer with a status, the same shape the store gives, so
            // the write is judged by its status like any other.
            return Json{{"status", "failure"}, {"message", database_fault::userText(e).toStdString()}};
        }
        LocalEmployeeData data;
        Json answer = add ? data.addEmployee(map, copy, allowances) : data.editEmployee(map, copy, allowances);
        if (answer.value("status", "") != "success" && !copy.isEmpty())
            QFile::remove(copy);
        // The code may have been redrawn above, so the caller gets back the one really used, not
        // the one it sent.
        if (answer.is_object())
            answer["employee_code"] = map.value("employee_code", "");
        return answer;
    });
}

QCoro::Task<PayrollAnswer> LocalPayrollBackend::salaries()
{
    return onDatabase([] { return LocalEmployeeData().getSalariesList(); });
}

// For a backend that does not page: it reads nothing, ignores its arguments and hands back a
// default page.
QCoro::Task<SalaryPage> PayrollBackend::salaryPage(SalaryFilter, int, int, bool)
{
    co_return SalaryPage{};
}

QCoro::Task<SalaryPage> LocalPayrollBackend::salaryPage(SalaryFilter filter, int limit, int offset, bool withFigures)
{
    // The rows become records on the worker too: the interface thread only takes them.
    auto reading = SqliteService::run([filter, limit, offset, withFigures] {
        SalaryPage page;
        LocalEmployeeData data;
        const Json rows = data.getSalariesPage(filter, limit, offset);
        if (rows.value("status", "") != "success") {
            page.message = PayrollAnswer::of(rows).message();
            return page;
        }
        for (const Json &row : rows["data"])
            page.rows.push_back(EmployeeSalaryModel::fromJson(row));
        if (withFigures) {
            // The count is of what the filters keep (it pages the list); the cards stay those
            // of every salary, whatever the filters show.
            const Json kept = data.getSalariesSummary(filter);
            // With no filter set, one summary serves both purposes and the second query is saved.
            // With a filter that keeps 30 of 250 salaries, the count is 30 while the sums and the
            // pending count cover all 250.
            const bool unfiltered = !filter.month && !filter.year && !filter.status && filter.search.isEmpty();
            const Json sums = unfiltered ? kept : data.getSalariesSummary(SalaryFilter{});
            for (const Json *answer : {&kept, &sums})
                if (answer->value("status", "") != "success") {
                    // The rows are already in the page at this point, so a caller must go by done,
                    // not by whether there are rows.
                    page.message = PayrollAnswer::of(*answer).message();
                    return page;
                }
            // The type of each default decides how the number is read: 0.0 keeps the fractions of
            // an amount, where a plain 0 would cut them off.
            page.figures = SalaryFigures{kept.value("count", qint64(0)), sums.value("net_salary", 0.0),
                                         sums.value("paid_amount", 0.0), sums.value("remaining_balance", 0.0),
                                         sums.value("pending_count", qint64(0))};
        }
        // Set only after the rows, and the figures if asked for, were read; the early returns
        // above leave it untouched.
        page.done = true;
        return page;
    });
    SalaryPage page = co_await reading;
    co_return page;
}

QCoro::Task<PayrollAnswer> LocalPayrollBackend::deductionTypes()
{
    return onDatabase([] { return LocalEmployeeData().getDeductionTypes(); });
}

QCoro::Task<std::optional<bool>> LocalPayrollBackend::mayRun(int month, int year)
{
    // One salary row is enough to close a month: with a row for month 3 of a year, that month
    // gives false and month 4 without rows gives true. An empty result is a third outcome and must
    // not be taken for either.
    auto reading = SqliteService::runOrNothing([month, year]() -> bool {
        return SqliteService::db()
            .queryFirst("SELECT id FROM employee_salaries WHERE salary_month = ? AND salary_year = ? LIMIT 1", {month, year})
            .is_null();
    });
    const std::optional<bool> free = co_await reading;
    co_return free;
}

QCoro::Task<WriteResult> LocalPayrollBackend::runSalaries(int month, int year, bool sendEmails)
{
    // The mail service is copied into the work, so the job does not reach back into this backend
    // from the worker thread.
    return writeOnDatabase([mail = m_mail, month, year, sendEmails] {
        return LocalEmployeeData(mail).downloadSalaries(month, year, sendEmails);
    });
}

QCoro::Task<WriteResult> LocalPayrollBackend::pay(Json request)
{
    return writeOnDatabase([request] { return LocalEmployeeData().paySalary(request); });
}

QCoro::Task<PayrollAnswer> LocalPayrollBackend::deductions()
{
    return onDatabase([] { return LocalEmployeeData().getEmployeeDeductions({{"action", "get_employee_deductions"}}); });
}

QCoro::Task<WriteResult> LocalPayrollBackend::changeDeduction(Json request)
{
    return writeOnDatabase([request] {
        const std::string action = request.value("action", "");
        LocalEmployeeData data;
        if (action == "add_employee_deduction")
            return data.addEmployeeDeduction(request);
        if (action == "update_employee_deduction")
            return data.updateEmployeeDeduction(request);
        // Whatever is not one of the two actions tested above ends here as a deletion, so a
        // further kind of change needs its own test before this line.
        return data.deleteEmployeeDeduction(request);
    });
}

QCoro::Task<std::optional<employee_reports::Company>> LocalPayrollBackend::company()
{
    auto reading = SqliteService::runOrNothing([]() -> employee_reports::Company { return employee_reports::readCompany(); });
    std::optional<employee_reports::Company> company = co_await reading;
    co_return company;
}

LocalEmployeesViewControllerImp *LocalPayrollBackend::registeredList() const
{
    return Registry::instance().find<LocalEmployeesViewControllerImp>();
}

EmployeeFields LocalPayrollBackend::editFields(const std::optional<EmployeeModel> &, const std::optional<QString> &id,
                                               const Json &map) const
{
    bool numeric = false;
    const qint64 number = id.value_or(QString()).toLongLong(&numeric);
    // An id that reads as a whole number is sent as a number, any other as text: "42" becomes 42,
    // "a7" stays "a7", and a missing id becomes an empty text.
    Json withId = {{"id", numeric ? Json(number) : Json(id.value_or(QString()).toStdString())}};
    // Copied after the id is set, so an "id" inside the map replaces the one from the argument.
    for (auto it = map.begin(); it != map.end(); ++it)
        withId[it.key()] = it.value();
    return {std::move(withId), {}};
}
