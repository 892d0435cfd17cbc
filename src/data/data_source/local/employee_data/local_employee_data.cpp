/*
 * Keeps the employee register, monthly deductions, the salary run and salary payments in the local
 * database, and answers with maps whose "status" tells success from failure. Each change runs in
 * one Transaction, and a refusal returns before the commit. The run turns an active employee's
 * basic salary, allowances and deductions into one employee_salaries row; later deduction changes
 * recompute that row, and payments lower its remaining balance. A month whose salary is paid
 * accepts no more deduction changes. Mail leaves only after the run is committed, so a failed mail
 * changes the answer but not the books.
 */
#include "data/data_source/local/employee_data/local_employee_data.h"

#include "core/functions/money.h"
#include "core/services/database_fault.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// The status word depends on the caller: the employee register methods answer "failure", while the
// salary, deduction and payment methods answer "fail". Screens that compare the text need the
// right one of the two.
Json answer(const char *status, const QString &message)
{
    return Json{{"status", status}, {"message", message.toStdString()}};
}

// A failure: what was being done, then why, both in the screen's language.
Json answer(const char *status, const char *key, const std::exception &error)
{
    return answer(status, trKey(key) + database_fault::userText(error));
}

// A member of a map, or null when the map has no such key (or is no map).
Json field(const Json &map, const char *key)
{
    if (!map.is_object())
        return nullptr;
    const auto it = map.find(key);
    return it == map.end() ? Json(nullptr) : *it;
}

// A screen value as text: texts as they are, numbers in their usual form, "" for none
// (an empty text, not NULL, when written).
QString textOf(const Json &value)
{
    if (value.is_null())
        return QStringLiteral("");
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return json::formValue(value);
}

bool isAmount(double value)
{
    return std::isfinite(value) && value > 0;
}

// A number or a numeric text, parsed; nothing for anything else.
std::optional<double> parsedReal(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        bool ok = false;
        // Surrounding blanks are dropped, so " 12.5 " gives 12.5. The C locale is used and group
        // separators are not accepted, so "1,250" gives nothing rather than 1.
        const double d = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

// Employee reads hand numbers to the shared records as texts, except the id columns.
Json shapedRow(const Json &row, std::initializer_list<const char *> idColumns)
{
    Json out = Json::object();
    for (auto it = row.begin(); it != row.end(); ++it) {
        const Json &value = it.value();
        bool isId = false;
        for (const char *id : idColumns)
            isId = isId || it.key() == id;
        if (isId) {
            // An id stored as the text "12" becomes the number 12; a text that is no whole number
            // stays as it is, and so does an id that is already a number. Outside the id columns
            // the direction is reversed: 12 becomes "12".
            const auto whole = value.is_string() ? LocalEmployeeData::toInt(value) : std::nullopt;
            out[it.key()] = whole ? Json(*whole) : value;
        } else if (value.is_number_integer()) {
            out[it.key()] = std::to_string(value.get<qint64>());
        } else if (value.is_number_float()) {
            out[it.key()] = json::formNumber(value.get<double>()).toStdString();
        } else {
            out[it.key()] = value;
        }
    }
    return out;
}

// One row of the default list; "type" is stored as deduction_type, either "percentage" or "fixed".
struct DefaultDeductionType {
    const char *nameAr;
    const char *nameEn;
    const char *type;
};

// The Arabic name is the key by which insertDefaultDeductionTypes finds a stored type again.
// Changing one here makes the next restore insert a new row instead of switching the old one back
// on.
const DefaultDeductionType kDefaultDeductionTypes[] = {
    {"تأمينات اجتماعية", "Social Insurance", "percentage"},
    {"ضريبة الدخل", "Income Tax", "percentage"},
    {"غياب بدون عذر", "Unexcused Absence", "fixed"},
    {"تأخير", "Late Arrival", "fixed"},
    {"انصراف مبكر", "Early Departure", "fixed"},
    {"جزاءات إدارية", "Administrative Penalties", "fixed"},
    {"قرض شخصي", "Personal Loan", "fixed"},
    {"سلفة", "Advance Payment", "fixed"},
    {"مخالفات", "Violations", "fixed"},
    {"تأمين صحي", "Health Insurance", "percentage"},
    {"صندوق الموظفين", "Employee Fund", "percentage"},
    {"خصومات غرامات مرورية", "Traffic Fines", "fixed"},
    {"خصم ساعات إضافية سالبة", "Negative Overtime Adjustment", "fixed"},
    {"خصم بدل المواصلات", "Transportation Deduction", "fixed"},
    {"خصم بدل السكن", "Housing Deduction", "fixed"},
    {"إجازة بدون راتب", "Unpaid Leave", "fixed"},
    {"جزاء سوء سلوك", "Misconduct Penalty", "fixed"},
    {"خصم من مستحقات نهاية الخدمة", "End of Service Deduction", "fixed"},
};

// Used both before and after the defaults are restored, so the two reads in getDeductionTypes
// agree on columns and order.
SqlRows activeDeductionTypes(Database &db)
{
    return db.query("SELECT id, deduction_name_ar, deduction_name_en, deduction_type, is_active "
                    "FROM employee_deduction_types WHERE is_active = 1 ORDER BY deduction_name_ar");
}

// These are plain UTF-8 bytes, so they go through QString::fromUtf8 where they are used; a Latin-1
// conversion would garble the Arabic.
const char *kNoSuchEmployee = "Exception: الموظف غير موجود";
const char *kEmployeeHasPayroll = "لا يمكن حذف موظف له رواتب مسجلة، يمكن تغيير حالته إلى منتهي الخدمة";
const char *kDeductionAboveSalary = "الخصومات تتجاوز صافي الراتب";
const char *kIncompleteDeduction = "البيانات المطلوبة غير مكتملة أو مبلغ الخصم غير صالح";

} // namespace

// Lists the translation keys that the failure answers in this class pass to trKey. A method that
// reports under a new "payroll_error_" key needs its ending added to this list as well.
QStringList LocalEmployeeData::textKeys()
{
    QStringList keys;
    for (const char *what : {"employees", "salaries", "deduction_types", "add_employee", "edit_employee", "delete_employee",
                             "deductions", "add_deduction", "edit_deduction", "delete_deduction", "run", "pay"})
        keys << QStringLiteral("payroll_error_") + QLatin1String(what);
    return keys;
}

// Uses the mail service it is given; without one it builds a CurlMailService.
LocalEmployeeData::LocalEmployeeData(std::shared_ptr<MailService> mail) : m_mail(std::move(mail))
{
    if (!m_mail) {
        // The account comes from a callback, so the constructor itself reads no settings. When
        // MyServices::find() returns null the callback answers an empty SmtpAccount instead of
        // dereferencing it.
        m_mail = std::make_shared<CurlMailService>([] {
            MyServices *services = MyServices::find();
            return services ? SmtpAccount::fromSettings(services->store()) : SmtpAccount{};
        });
    }
}

// For stored values, where an unreadable or null figure may count as 0. Amounts typed by the user
// go through parsedReal instead, so that a missing amount can be told from a zero and refused.
double LocalEmployeeData::toDouble(const Json &value)
{
    return parsedReal(value).value_or(0);
}

// Gives a whole number or nothing, so callers can tell "no id" from id 0. Null, booleans, lists
// and maps give nothing.
std::optional<qint64> LocalEmployeeData::toInt(const Json &value)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Converting a double outside the range of qint64 is undefined in C++. The limit lies just
        // under 2^63, about 9.22e18, so whatever passes can be cast.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            return std::nullopt;
        // Cuts toward zero: 3.9 gives 3 and -3.9 gives -3. Texts are stricter, since "3.9" fails
        // the whole number parse below and gives nothing.
        return static_cast<qint64>(std::trunc(d));
    }
    if (value.is_string()) {
        bool ok = false;
        // Base 10 is fixed, so "03" reads as 3 and a leading zero does not mean octal.
        const qint64 n = QString::fromStdString(value.get<std::string>()).trimmed().toLongLong(&ok, 10);
        if (ok)
            return n;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- reads

Json LocalEmployeeData::getData()
{
    try {
        Database &db = SqliteService::db();
        // Three reads for the whole register, whatever its size: the employees, then
        // every allowance and the twelve latest salaries of each, grouped here.
        std::map<qint64, Json> allowancesOf, salariesOf;
        // The map entry starts as null, and push_back turns a null Json into an array. Allowances
        // that are switched off are included too, with their is_active number, unlike in the
        // salary run, which takes active ones only.
        for (const SqlRow &a : db.query("SELECT * FROM employee_allowances_data ORDER BY employee_id, id"))
            allowancesOf[sqlvalue::integer(a["employee_id"])].push_back(
                shapedRow(a, {"id", "allowance_id", "employee_id", "is_active"}));
        // ROW_NUMBER counts each employee's salaries from the newest month down, so latest <= 12
        // keeps at most twelve for each. A plain LIMIT would cut the whole result instead. The row
        // is taken by value because the helper column is erased from it next.
        for (SqlRow s : db.query("SELECT * FROM (SELECT *, ROW_NUMBER() OVER (PARTITION BY employee_id "
                                 "ORDER BY salary_year DESC, salary_month DESC) AS latest FROM employee_salaries) "
                                 "WHERE latest <= 12 ORDER BY employee_id, latest")) {
            s.erase("latest");
            salariesOf[sqlvalue::integer(s["employee_id"])].push_back(
                shapedRow(s, {"id", "employee_id", "salary_month", "salary_year", "auto_generated"}));
        }
        Json list = Json::array();
        for (const SqlRow &row : db.query("SELECT * FROM employees ORDER BY id DESC")) {
            // The basic salary and other figures leave here as texts, while the four listed
            // columns stay numbers for comparing and looking up.
            Json employee = shapedRow(row, {"id", "department_id", "position_id", "is_active"});
            const qint64 id = sqlvalue::integer(row["id"]);
            const auto a = allowancesOf.find(id);
            const auto s = salariesOf.find(id);
            // An employee with no allowances or salaries gets an empty array, not null, so a
            // reader can loop over it without a check. The grouped list is moved out because it is
            // not needed again.
            employee["allowances"] = a == allowancesOf.end() ? Json::array() : std::move(a->second);
            employee["salaries"] = s == salariesOf.end() ? Json::array() : std::move(s->second);
            list.push_back(std::move(employee));
        }
        return Json{{"status", "success"}, {"data", std::move(list)}};
    } catch (const std::exception &e) {
        return answer("failure", "payroll_error_employees", e);
    }
}

namespace {

// Shared by the page and the summary, so both cover the same salaries. It ends inside a WHERE
// clause, which is why further conditions start with AND. An employee_status of NULL fails both
// comparisons, so such an employee's salaries are left out as well.
const char *const kSalariesFrom =
    " FROM employee_salaries s JOIN employees e ON e.id = s.employee_id"
    " WHERE e.employee_status <> 'deleted' AND e.employee_status <> ''";

// The filter's conditions after kSalariesFrom, and their parameters. The month, year and
// status are matched as the texts the rows show ("03" is no month of "3").
std::string salaryConditions(const SalaryFilter &f, SqlParams &params)
{
    std::string where;
    const std::pair<const char *, const std::optional<QString> *> exact[] = {
        {"CAST(s.salary_month AS TEXT)", &f.month}, {"CAST(s.salary_year AS TEXT)", &f.year}, {"s.payment_status", &f.status}};
    for (const auto &[column, value] : exact) {
        // Only an unset filter is skipped. A filter set to an empty text is still compared, and
        // matches only rows whose column is that empty text.
        if (!*value)
            continue;
        where += std::string(" AND ") + column + " = ?";
        params.emplace_back(**value);
    }
    if (!f.search.isEmpty()) {
        // instr looks for the text as it stands, so "%" or "_" typed in the search has no special
        // meaning as it would with LIKE. COALESCE turns a missing name into an empty text, in
        // which nothing is found.
        const QString wanted = f.search.toLower();
        where += " AND (instr(lower(COALESCE(e.name_ar, '')), ?) > 0 OR instr(lower(COALESCE(e.name_en, '')), ?) > 0"
                 " OR instr(lower(COALESCE(e.employee_code, '')), ?) > 0)";
        // The same search text is bound once for each of the three columns: Arabic name, English
        // name and employee code.
        for (int i = 0; i < 3; ++i)
            params.emplace_back(wanted);
    }
    return where;
}

} // namespace

Json LocalEmployeeData::getSalariesList()
{
    // A limit of 0 adds no LIMIT clause, so an empty filter gives the whole list. The count is
    // added only on success, since a failure answer has no "data" to measure.
    Json answered = getSalariesPage(SalaryFilter{}, 0, 0);
    if (answered.value("status", "") == "success")
        answered["count"] = answered["data"].size();
    return answered;
}

Json LocalEmployeeData::getSalariesPage(const SalaryFilter &filter, int limit, int offset)
{
    // Joins each salary to its employee and answers the rows in "data". name_ar is selected twice,
    // once as employee_name, which the ordering uses.
    try {
        SqlParams params;
        // The id last: rows of one name and month keep their places from page to page.
        std::string sql =
            "SELECT s.id, s.employee_id, e.employee_code, e.name_ar AS employee_name, e.name_ar, e.name_en, e.department_name, "
            "e.position_name, "
            "s.basic_salary, s.allowances, s.bonuses, s.deductions, s.net_salary, s.paid_amount, s.remaining_balance, "
            "s.salary_month, s.salary_year, s.payment_date, s.payment_status, s.payment_method, s.transaction_reference, "
            "s.auto_generated AS is_generated_automatically, s.notes, s.created_at";
        sql += kSalariesFrom + salaryConditions(filter, params)
               + " ORDER BY s.salary_year DESC, s.salary_month DESC, employee_name ASC, s.id ASC";
        // The offset counts only together with a limit: limit 50 and offset 100 give rows 101 to
        // 150. A negative offset becomes 0. Both values follow the filter's parameters, as their
        // placeholders come last in the statement.
        if (limit > 0) {
            sql += " LIMIT ? OFFSET ?";
            params.emplace_back(limit);
            params.emplace_back(std::max(0, offset));
        }
        const SqlRows rows = SqliteService::db().query(sql, params);
        Json data = Json::array();
        for (const SqlRow &row : rows)
            data.push_back(row);
        return Json{{"status", "success"}, {"data", std::move(data)}};
    } catch (const std::exception &e) {
        return answer("fail", "payroll_error_salaries", e);
    }
}

Json LocalEmployeeData::getSalariesSummary(const SalaryFilter &filter)
{
    try {
        SqlParams params;
        // TOTAL gives 0.0 where no row matches, while SUM would give NULL. A salary counts as
        // pending when its status is anything but paid or partially_paid, and COALESCE makes a
        // NULL status count as pending too.
        const SqlRow row = SqliteService::db().queryFirst(
            "SELECT COUNT(*) AS n, TOTAL(s.net_salary) AS net, TOTAL(s.paid_amount) AS paid, "
            "TOTAL(s.remaining_balance) AS remaining, "
            "SUM(CASE WHEN COALESCE(s.payment_status, '') IN ('paid', 'partially_paid') THEN 0 ELSE 1 END) AS pending"
                + std::string(kSalariesFrom) + salaryConditions(filter, params),
            params);
        return Json{{"status", "success"},
                    {"count", sqlvalue::integer(row["n"])},
                    {"net_salary", sqlvalue::number(row["net"])},
                    {"paid_amount", sqlvalue::number(row["paid"])},
                    {"remaining_balance", sqlvalue::number(row["remaining"])},
                    {"pending_count", sqlvalue::integer(row["pending"])}};
    } catch (const std::exception &e) {
        return answer("fail", "payroll_error_salaries", e);
    }
}

Json LocalEmployeeData::getDeductionTypes()
{
    try {
        Database &db = SqliteService::db();
        // The usual case ends with this single read. The transaction is opened only when no type
        // is active, so this method writes to the database just in that case.
        SqlRows rows = activeDeductionTypes(db);
        if (rows.empty()) {
            // No type left to choose: the defaults come back, those still stored switched
            // on again rather than written twice.
            Transaction tx(db);
            insertDefaultDeductionTypes(tx);
            tx.commit();
            // Read again because the restored rows, with their ids, exist only in the table.
            rows = activeDeductionTypes(db);
        }
        Json data = Json::array();
        for (const SqlRow &row : rows)
            data.push_back(row);
        return Json{{"status", "success"}, {"data", std::move(data)}};
    } catch (const std::exception &e) {
        return answer("fail", "payroll_error_deduction_types", e);
    }
}

void LocalEmployeeData::insertDefaultDeductionTypes(Transaction &tx)
{
    // One time stamp is shared by all the rows of a restore. The commit is left to the caller, so
    // either the whole list comes back or none of it.
    const QString now = nowLocalIso();
    for (const DefaultDeductionType &type : kDefaultDeductionTypes) {
        // Tries to switch a stored type back on first, and inserts only when no row has that
        // Arabic name. The update leaves the English name and the type as they are stored, so
        // edits made to them survive a restore.
        if (tx.update("UPDATE employee_deduction_types SET is_active = 1, updated_at = ? WHERE deduction_name_ar = ?",
                      {now, type.nameAr})
            > 0)
            continue;
        tx.insert("INSERT INTO employee_deduction_types (deduction_name_ar, deduction_name_en, deduction_type, is_active, created_at) "
                  "VALUES (?, ?, ?, 1, ?)",
                  {type.nameAr, type.nameEn, type.type, now});
    }
}

// ---------------------------------------------------------------- employee register

void LocalEmployeeData::prepareEmployeeRow(Json &employee, const QString &imagePath)
{
    // Called on the caller's map before the transaction is opened, so a value that is no map is
    // refused before anything is written. The exception becomes the failure answer in addEmployee
    // and editEmployee.
    if (!employee.is_object())
        throw std::runtime_error("the employee must be a map of columns");
    // Allowances live in employee_allowances_data, and the map's keys are written as columns of
    // employees, so this key must go first. An empty image path leaves any "image" already in the
    // map alone.
    employee.erase("allowances");
    if (!imagePath.isEmpty())
        employee["image"] = imagePath.toStdString();
    // These columns are unique: an empty text would let only one employee lack them.
    for (const char *key : {"email", "phone", "national_id"}) {
        // SQLite lets any number of NULLs share a unique column, but only one empty text. A phone
        // of "  " therefore becomes null. A key that is absent is not added.
        const auto it = employee.find(key);
        if (it != employee.end() && it->is_string() && QString::fromStdString(it->get<std::string>()).trimmed().isEmpty())
            *it = nullptr;
    }
}

// Only inserts. editEmployee removes the old rows first, in the same transaction, so the list
// passed in is the complete new set.
void LocalEmployeeData::writeAllowances(Transaction &tx, qint64 employeeId, const Json &allowances)
{
    // Anything but an array writes no rows. For a new employee that means no allowances, and after
    // the delete in editEmployee it means the same.
    if (!allowances.is_array())
        return;
    const QString now = nowLocalIso();
    for (const Json &entry : allowances) {
        // An entry that is no map reads as null here and is skipped like one without an id. A
        // zero, negative or unreadable amount skips its entry too; the others in the list are
        // still written.
        const Json id = field(entry, "allowance_id");
        const auto amount = parsedReal(field(entry, "allowance_amount"));
        if (id.is_null() || !amount || !isAmount(*amount))
            continue;
        const Json type = field(entry, "allowance_type");
        // An allowance switched off stays off when the employee is saved again.
        const Json active = field(entry, "is_active");
        // Reads give is_active as a number, while a screen may send a text or a boolean, so all
        // three forms of "off" are recognised. A missing flag means on.
        const bool off = active == Json("0") || active == Json(0) || active == Json(false);
        tx.insert("INSERT INTO employee_allowances_data "
                  "(employee_id, allowance_id, allowance_amount, allowance_type, is_active, created_at) VALUES (?, ?, ?, ?, ?, ?)",
                  {employeeId, id, *amount, type.is_null() ? Json("fixed") : type, off ? 0 : 1, now});
    }
}

Json LocalEmployeeData::addEmployee(Json employee, const QString &imagePath, const Json &allowances)
{
    try {
        // Must come before insertRow, since it removes the key that is no column and turns empty
        // unique texts into nulls.
        prepareEmployeeRow(employee, imagePath);
        Transaction tx(SqliteService::db());
        // The new row's id is needed for the allowance rows, so the employee goes first. If an
        // allowance fails, the commit is not reached and the employee is not kept either.
        const qint64 id = tx.insertRow("employees", employee);
        writeAllowances(tx, id, allowances);
        tx.commit();
        Json result = answer("success", QStringLiteral("تم إضافة الموظف بنجاح"));
        result["employee_id"] = id;
        return result;
    } catch (const std::exception &e) {
        return answer("failure", "payroll_error_add_employee", e);
    }
}

Json LocalEmployeeData::editEmployee(Json employee, const QString &imagePath, const Json &allowances)
{
    // Copied before the map is changed, and returned in the answer in the form the caller sent it.
    const Json id = field(employee, "id");
    try {
        prepareEmployeeRow(employee, imagePath);
        Transaction tx(SqliteService::db());
        // SQLite counts the rows matched by the condition, even when the new values equal the old
        // ones. Saving an unchanged employee therefore still gives 1, and less than 1 means that
        // no row has this id.
        if (tx.updateRows("employees", employee, "id = ?", {id}) < 1)
            return answer("failure", trKey("payroll_error_edit_employee") + QString::fromUtf8(kNoSuchEmployee));
        // Reads the id back as the table holds it. A caller may send "7" as a text, while the
        // allowance rows are to carry the number 7.
        const qint64 employeeId = sqlvalue::integer(tx.queryValue("SELECT id FROM employees WHERE id = ?", {id}));
        // Replaces the allowances as a whole instead of comparing old and new. A failure in the
        // inserts that follow leaves the commit undone, so the old rows are not lost.
        tx.deleteRows("employee_allowances_data", "employee_id = ?", {employeeId});
        writeAllowances(tx, employeeId, allowances);
        tx.commit();
        Json result = answer("success", QStringLiteral("تم تعديل بيانات الموظف بنجاح"));
        result["employee_id"] = id;
        return result;
    } catch (const std::exception &e) {
        return answer("failure", "payroll_error_edit_employee", e);
    }
}

Json LocalEmployeeData::deleteEmployee(const QString &employeeId)
{
    try {
        Transaction tx(SqliteService::db());
        // Paid and downloaded salaries are the shop's books: an employee who has any is
        // kept (his status can say he left), so past payroll never changes.
        if (!tx.queryFirst("SELECT id FROM employee_salaries WHERE employee_id = ? LIMIT 1", {employeeId}).is_null())
            return answer("failure", QString::fromUtf8(kEmployeeHasPayroll));
        // Rows that refer to the employee go first and the employee last, so no step leaves rows
        // that point to a missing employee. Deductions already switched off are removed as well.
        tx.deleteRows("employee_allowances_data", "employee_id = ?", {employeeId});
        tx.deleteRows("employee_deduction_entries", "employee_id = ?", {employeeId});
        tx.deleteRows("employees", "id = ?", {employeeId});
        tx.commit();
        return answer("success", QStringLiteral("تم حذف الموظف بنجاح"));
    } catch (const std::exception &e) {
        return answer("failure", "payroll_error_delete_employee", e);
    }
}

// ---------------------------------------------------------------- deductions

Json LocalEmployeeData::salaryRow(Transaction &tx, const SalaryMonth &when)
{
    // Answers null when the month has not been downloaded for this employee. The lowest id is
    // taken so that repeated reads pick the same row.
    return tx.queryFirst("SELECT * FROM employee_salaries WHERE employee_id = ? AND salary_month = ? AND salary_year = ? "
                         "ORDER BY id LIMIT 1",
                         {when.employeeId, when.month, when.year});
}

// Answers an empty text when the change is allowed, otherwise the refusal to show. It only reads,
// and must run before the entry is written, because it reasons from the salary row's present
// totals.
QString LocalEmployeeData::paidSalaryRefusal(Transaction &tx, const SalaryMonth &when, DeductionChange change,
                                             double newAmount, double storedAmount)
{
    const Json salary = salaryRow(tx, when);
    // A month that has not been downloaded has no salary to protect, so any change is allowed.
    if (salary.is_null())
        return {};
    const double paid = toDouble(salary["paid_amount"]);
    const double net = toDouble(salary["net_salary"]);
    // A salary counts as paid by its status or by its figures. The paid > 0 part keeps a salary
    // with a net of 0 and no payment from being taken as paid.
    if (sqlvalue::text(salary["payment_status"]) == QLatin1String("paid") || (paid > 0 && paid >= net)) {
        switch (change) {
        case DeductionChange::Add:
            return QStringLiteral("لا يمكن إضافة خصم بعد دفع الراتب");
        case DeductionChange::Update:
            return QStringLiteral("لا يمكن تعديل الخصم بعد دفع الراتب");
        case DeductionChange::Delete:
            return QStringLiteral("لا يمكن حذف الخصم بعد دفع الراتب");
        }
    }
    // A month's deductions never take the salary below nothing.
    if (change != DeductionChange::Delete) {
        // With a basic salary of 3000, allowances of 500 and no bonuses, gross is 3500. If
        // deductions are 400 and the entry being edited holds 150 of them, the others make 250, so
        // a new amount of 3250 passes and 3251 is refused. The 0.005 absorbs binary rounding in
        // the sums.
        const double gross = toDouble(salary["basic_salary"]) + toDouble(salary["allowances"]) + toDouble(salary["bonuses"]);
        const double others = toDouble(salary["deductions"]) - (change == DeductionChange::Update ? storedAmount : 0.0);
        if (others + newAmount > gross + 0.005)
            return QString::fromUtf8(kDeductionAboveSalary);
    }
    // The new net must still cover what was already paid. With a net of 4500 and 4300 paid, adding
    // 300 would leave 4200 and is refused, while adding 200 leaves exactly 4300 and passes.
    if (change == DeductionChange::Add && paid > 0 && paid > net - newAmount)
        return QStringLiteral("الخصم سيؤثر على المبلغ المدفوع مسبقاً");
    // The stored amount is already inside the net, so it is given back before the new one is taken
    // off. With a net of 4500 and 4300 paid, raising an entry from 200 to 500 gives 4200 and is
    // refused. Deleting needs no such check, since it cannot lower the net.
    if (change == DeductionChange::Update && paid > 0 && paid > net + storedAmount - newAmount)
        return QStringLiteral("التعديل سيؤثر على المبالغ المدفوعة مسبقاً");
    return {};
}

// Month and year fall back separately, each to today's value. A request with only a month of 3
// therefore means March of the current year.
LocalEmployeeData::SalaryMonth LocalEmployeeData::monthOrCurrent(qint64 employeeId, const Json &month, const Json &year)
{
    const QDate today = Clock::current().now().date();
    return SalaryMonth{employeeId, toInt(month).value_or(today.month()), toInt(year).value_or(today.year())};
}

// Fills entry and when for the caller and answers an empty text, or answers the message to show.
// The two outputs are to be used only after an empty answer.
QString LocalEmployeeData::readActiveDeduction(Transaction &tx, qint64 id, SqlRow &entry, SalaryMonth &when)
{
    // A deleted deduction keeps its row with is_active 0, so it counts as missing here and cannot
    // be edited or deleted a second time.
    entry = tx.queryFirst("SELECT * FROM employee_deduction_entries WHERE id = ? AND is_active = 1", {id});
    if (entry.is_null())
        return QStringLiteral("الخصم غير موجود");
    const auto employeeId = toInt(entry["employee_id"]);
    if (!employeeId)
        return QStringLiteral("بيانات الموظف في السجل غير صحيحة");
    // The month comes from the stored entry and not from the request, so an edit or a deletion
    // acts on the month the deduction was booked in.
    when = monthOrCurrent(*employeeId, entry["salary_month"], entry["salary_year"]);
    return {};
}

// The last step of adding, editing and deleting a deduction. It commits the caller's transaction,
// so all writes must be done before it is called; the entry and the salary row then change
// together.
Json LocalEmployeeData::settleDeductionChange(Transaction &tx, const SalaryMonth &when, const QString &message)
{
    // Only a month already downloaded has a salary row to bring in line.
    Json salary = salaryRow(tx, when);
    if (!salary.is_null()) {
        // The first read only tells whether there is a row. It is read again after the
        // recalculation, since the earlier copy still holds the old totals. Without a salary row,
        // "salary" in the answer is null.
        recalculateSalary(tx, when);
        salary = salaryRow(tx, when);
    }
    tx.commit();
    Json result = answer("success", message);
    result["salary"] = std::move(salary);
    return result;
}

// Rebuilds the figures from the active entries instead of adding or subtracting the change.
// Running it twice gives the same result, and an entry just written in this transaction is
// counted.
void LocalEmployeeData::recalculateSalary(Transaction &tx, const SalaryMonth &when)
{
    const double total = toDouble(tx.queryValue(
        "SELECT COALESCE(SUM(deduction_amount), 0) FROM employee_deduction_entries "
        "WHERE employee_id = ? AND salary_month = ? AND salary_year = ? AND is_active = 1",
        {when.employeeId, when.month, when.year}));
    // The total is bound three times: as the deductions, in the net, and in the net inside the
    // remaining balance. With a basic salary of 5000, allowances of 500, deductions of 700 and
    // 1000 paid, net is 4800 and the balance 3800. SQLite reads the old column values on the right
    // side of SET, so the net is worked out again for the balance.
    tx.update("UPDATE employee_salaries SET deductions = ?, "
              "net_salary = MAX(0, (basic_salary + COALESCE(allowances, 0) + COALESCE(bonuses, 0)) - ?), "
              "remaining_balance = MAX(0, MAX(0, (basic_salary + COALESCE(allowances, 0) + COALESCE(bonuses, 0)) - ?) "
              "- COALESCE(paid_amount, 0)), "
              "updated_at = ? "
              "WHERE employee_id = ? AND salary_month = ? AND salary_year = ?",
              {total, total, total, nowLocalIso(), when.employeeId, when.month, when.year});
}

Json LocalEmployeeData::getEmployeeDeductions(const Json &request)
{
    try {
        // Inner joins leave out an entry whose employee or type row is gone. A type that is merely
        // switched off still shows, as its is_active is not tested.
        std::string sql =
            "SELECT d.id, d.employee_id, e.name_ar AS employee_name, e.employee_code, t.deduction_name_ar, "
            "t.deduction_name_en, t.deduction_type, d.deduction_amount, d.deduction_reason, d.salary_month, d.salary_year, "
            "d.created_at "
            "FROM employee_deduction_entries d "
            "JOIN employees e ON e.id = d.employee_id "
            "JOIN employee_deduction_types t ON t.id = d.deduction_type_id "
            "WHERE d.is_active = 1";
        SqlParams params;
        const Json employee = field(request, "employee_id");
        // Without an employee_id, or with an empty one, the list covers all employees.
        if (!textOf(employee).isEmpty()) {
            sql += " AND d.employee_id = ?";
            // An id that is no whole number is bound as it came instead of being dropped, so a bad
            // id narrows the list and does not open it to everyone.
            const auto id = toInt(employee);
            params.push_back(id ? Json(*id) : employee);
        }
        // Entries written at the same time stamp are ordered by id, which keeps the list steady
        // between reads.
        sql += " ORDER BY d.created_at DESC, d.id DESC";
        Json data = Json::array();
        for (const SqlRow &row : SqliteService::db().query(sql, params))
            data.push_back(row);
        return Json{{"status", "success"}, {"data", std::move(data)}};
    } catch (const std::exception &e) {
        return answer("fail", "payroll_error_deductions", e);
    }
}

Json LocalEmployeeData::addEmployeeDeduction(const Json &request)
{
    try {
        // The request is read and checked before the transaction opens, so an incomplete one never
        // touches the database.
        const auto employeeId = toInt(field(request, "employee_id"));
        const auto typeId = toInt(field(request, "deduction_type_id"));
        const auto amount = parsedReal(field(request, "deduction_amount"));
        if (!employeeId || !typeId || !amount || !isAmount(*amount))
            return answer("fail", QString::fromUtf8(kIncompleteDeduction));
        const SalaryMonth when = monthOrCurrent(*employeeId, field(request, "salary_month"), field(request, "salary_year"));
        const QString reason = textOf(field(request, "deduction_reason"));

        Transaction tx(SqliteService::db());
        // New deductions need an active employee. Editing and deleting do not test this, so the
        // entries of someone who has left can still be corrected.
        if (tx.queryFirst("SELECT id FROM employees WHERE id = ? AND employee_status = 'active'", {*employeeId}).is_null())
            return answer("fail", QStringLiteral("الموظف غير موجود أو غير نشط"));
        // Asked before the insert: the salary row's totals do not contain the new amount yet, and
        // the checks add it themselves.
        const QString refusal = paidSalaryRefusal(tx, when, DeductionChange::Add, *amount, 0);
        if (!refusal.isEmpty())
            return answer("fail", refusal);
        tx.insert("INSERT INTO employee_deduction_entries (employee_id, deduction_type_id, deduction_amount, deduction_reason, "
                  "salary_month, salary_year, is_active, created_at) VALUES (?, ?, ?, ?, ?, ?, 1, ?)",
                  {when.employeeId, *typeId, *amount, reason, when.month, when.year, nowLocalIso()});
        return settleDeductionChange(tx, when, QStringLiteral("تم إضافة الخصم بنجاح"));
    } catch (const std::exception &e) {
        return answer("fail", "payroll_error_add_deduction", e);
    }
}

Json LocalEmployeeData::updateEmployeeDeduction(const Json &request)
{
    try {
        const auto id = toInt(field(request, "deduction_id"));
        if (!id)
            return answer("fail", QStringLiteral("معرف الخصم مطلوب"));
        const auto amount = parsedReal(field(request, "deduction_amount"));
        if (!amount || !isAmount(*amount))
            return answer("fail", QString::fromUtf8(kIncompleteDeduction));
        const QString reason = textOf(field(request, "deduction_reason"));

        // The entry is read inside the transaction that changes it, so the stored amount used by
        // the checks is the one being replaced.
        Transaction tx(SqliteService::db());
        SqlRow entry;
        SalaryMonth when{};
        const QString missing = readActiveDeduction(tx, *id, entry, when);
        if (!missing.isEmpty())
            return answer("fail", missing);
        // The stored amount is passed along because the salary's deductions already contain it;
        // without it the old and the new amount would both be counted.
        const QString refusal = paidSalaryRefusal(tx, when, DeductionChange::Update, *amount, toDouble(entry["deduction_amount"]));
        if (!refusal.isEmpty())
            return answer("fail", refusal);
        // Only the amount and the reason change; the employee, type and month stay as booked. A
        // request without a reason stores an empty text in place of the old one.
        tx.update("UPDATE employee_deduction_entries SET deduction_amount = ?, deduction_reason = ?, updated_at = ? WHERE id = ?",
                  {*amount, reason, nowLocalIso(), *id});
        return settleDeductionChange(tx, when, QStringLiteral("تم تعديل الخصم بنجاح"));
    } catch (const std::exception &e) {
        return answer("fail", "payroll_error_edit_deduction", e);
    }
}

Json LocalEmployeeData::deleteEmployeeDeduction(const Json &request)
{
    try {
        const auto id = toInt(field(request, "deduction_id"));
        if (!id)
            return answer("fail", QStringLiteral("معرف الخصم مطلوب"));

        Transaction tx(SqliteService::db());
        SqlRow entry;
        SalaryMonth when{};
        const QString missing = readActiveDeduction(tx, *id, entry, when);
        if (!missing.isEmpty())
            return answer("fail", missing);
        // Both amounts are 0 because they are not used for a deletion: only a salary that is
        // already paid stops it.
        const QString refusal = paidSalaryRefusal(tx, when, DeductionChange::Delete, 0, 0);
        if (!refusal.isEmpty())
            return answer("fail", refusal);
        // The row stays, with is_active 0. The recalculation and the lists count active entries
        // only, so this is enough to take it out of the salary.
        tx.update("UPDATE employee_deduction_entries SET is_active = 0, updated_at = ? WHERE id = ?", {nowLocalIso(), *id});
        return settleDeductionChange(tx, when, QStringLiteral("تم حذف الخصم بنجاح"));
    } catch (const std::exception &e) {
        return answer("fail", "payroll_error_delete_deduction", e);
    }
}

// ---------------------------------------------------------------- salary run

Json LocalEmployeeData::downloadSalaries(int month, int year, bool sendEmails)
{
    // A mail waiting for the commit. Its employee number is the position shared by details,
    // emailed and missed, not the employee's id.
    struct Notice {
        int employee;   // index in run order
        QString recipient;
        QString subject;
        QString html;
    };
    std::vector<Notice> notices;
    Json details = Json::array();
    Json summary = {{"employee_count", 0},     {"total_basic", 0.0},    {"total_allowances", 0.0},
                    {"total_deductions", 0.0}, {"total_salaries", 0.0}, {"average_salary", 0.0}};
    Json companyEmail = nullptr;
    int processed = 0;

    {
        // A month is paid for once it has begun, never ahead.
        const QDate today = Clock::current().now().date();
        // The current month is allowed from its first day. In June 2024, month 6 of 2024 and any
        // month of 2023 pass, while month 7 of 2024 is refused.
        if (month < 1 || month > 12 || year > today.year() || (year == today.year() && month > today.month()))
            return answer("fail", QStringLiteral("لا يمكن تنزيل رواتب شهر لم يبدأ بعد"));
    }
    try {
        Transaction tx(SqliteService::db());
        // A single salary row for the month blocks the run for everyone, so a month is downloaded
        // once. An employee added after that gets no row for that month from here.
        if (!tx.queryFirst("SELECT id FROM employee_salaries WHERE salary_month = ? AND salary_year = ? LIMIT 1", {month, year})
                 .is_null())
            return answer("fail", QStringLiteral("تم تنزيل رواتب هذا الشهر مسبقاً"));
        // The company address matters only for mail, so a failure to read it is logged and the run
        // goes on without it.
        try {
            const Json email = tx.queryValue("SELECT email FROM company_info ORDER BY id LIMIT 1");
            if (!email.is_null())
                companyEmail = sqlvalue::text(email).toStdString();
        } catch (const std::exception &e) {
            console::line(QStringLiteral("⚠️ لم يتم العثور على بريد الشركة: ") + QString::fromUtf8(e.what()));
        }
        // Only active employees are paid, and the order by Arabic name is also the order of the
        // details in the company report.
        const SqlRows employees = tx.query("SELECT * FROM employees WHERE employee_status = 'active' ORDER BY name_ar");
        if (employees.empty())
            return answer("fail", QStringLiteral("لا يوجد موظفين نشطين"));

        const QString now = nowLocalIso();
        const QString monthYear = QStringLiteral("%1/%2").arg(month).arg(year);
        double totalBasic = 0, totalAllowances = 0, totalDeductions = 0, totalSalaries = 0;
        for (const SqlRow &employee : employees) {
            const Json id = employee["id"];
            const double basic = toDouble(employee["basic_salary"]);
            // The salary counts active allowances of type 'fixed' only.
            const double allowances = toDouble(tx.queryValue(
                "SELECT COALESCE(SUM(allowance_amount), 0) FROM employee_allowances_data "
                "WHERE employee_id = ? AND is_active = 1 AND allowance_type = 'fixed'",
                {id}));
            // These rows go to the mail template and take no part in the figures; unlike the sum
            // above, they are not limited to one allowance type.
            const SqlRows allowanceRows = tx.query("SELECT * FROM employee_allowances_data WHERE employee_id = ? AND is_active = 1 "
                                                   "ORDER BY id",
                                                   {id});
            const double deductions = toDouble(tx.queryValue(
                "SELECT COALESCE(SUM(deduction_amount), 0) FROM employee_deduction_entries "
                "WHERE employee_id = ? AND salary_month = ? AND salary_year = ? AND is_active = 1",
                {id, month, year}));
            // The LEFT JOIN keeps a deduction whose type row is gone, with null names, so that the
            // rows in the mail add up to the same deductions as the sum above.
            const SqlRows deductionRows = tx.query(
                "SELECT d.*, t.deduction_name_ar, t.deduction_name_en FROM employee_deduction_entries d "
                "LEFT JOIN employee_deduction_types t ON t.id = d.deduction_type_id "
                "WHERE d.employee_id = ? AND d.salary_month = ? AND d.salary_year = ? AND d.is_active = 1 ORDER BY d.id",
                {id, month, year});
            // Deductions above the pay bring the net to 0, not below: 4000 + 600 - 5000 gives -400
            // and is stored as 0. The deductions column still holds the full 5000.
            double net = basic + allowances - deductions;
            if (net < 0)
                net = 0;

            // The net is bound twice, as net_salary and as remaining_balance, since nothing has
            // been paid yet. Bonuses start at 0.
            tx.insert("INSERT INTO employee_salaries (employee_id, basic_salary, allowances, bonuses, deductions, net_salary, "
                      "salary_month, salary_year, payment_status, paid_amount, remaining_balance, auto_generated, created_at) "
                      "VALUES (?, ?, ?, 0, ?, ?, ?, ?, 'pending', 0, ?, 1, ?)",
                      {id, basic, allowances, deductions, net, month, year, net, now});
            details.push_back(Json{{"employee_code", employee["employee_code"]},
                                   {"employee_name", employee["name_ar"]},
                                   {"employee_name_en", employee["name_en"]},
                                   {"department_name", employee["department_name"]},
                                   {"department_name_en", nullptr},
                                   {"basic_salary", basic},
                                   {"allowances", allowances},
                                   {"deductions", deductions},
                                   {"net_salary", net}});
            totalBasic += basic;
            totalAllowances += allowances;
            totalDeductions += deductions;
            totalSalaries += net;
            // Counted before the mail test below, so the index matches this employee's place in
            // details even when employees without an address come between.
            const int index = processed++;

            const QString email = sqlvalue::text(employee["email"]);
            if (!sendEmails || email.isEmpty())
                continue;
            // Built now, sent after the commit: a run that rolls back tells nobody.
            try {
                // A failure while building the mails is logged and leaves the salary row in place.
                // Both languages are built before either is queued, so a template that fails does
                // not leave half a pair.
                const Json figures = {{"basic_salary", basic}, {"allowances", allowances}, {"deductions", deductions},
                                      {"net_salary", net},     {"salary_month", month},    {"salary_year", year}};
                Json allowanceList = Json::array();
                for (const SqlRow &a : allowanceRows)
                    allowanceList.push_back(a);
                Json deductionList = Json::array();
                for (const SqlRow &d : deductionRows)
                    deductionList.push_back(d);
                const QString arabic = createEmployeeSalaryEmailTemplate(allowanceList, deductionList, employee,
                                                                         QStringLiteral("ar"), figures);
                const QString english = createEmployeeSalaryEmailTemplate(allowanceList, deductionList, employee,
                                                                          QStringLiteral("en"), figures);
                notices.push_back({index, email, QStringLiteral("إشعار صرف الراتب - ") + monthYear, arabic});
                notices.push_back({index, email, QStringLiteral("Salary Payment Notification - ") + monthYear, english});
            } catch (const std::exception &e) {
                console::line(QStringLiteral("⚠️ فشل إرسال البريد للموظف ") + sqlvalue::text(employee["name_ar"])
                              + QStringLiteral(": ") + QString::fromUtf8(e.what()));
            }
        }
        // All the salaries of the month become final together; an error for one employee leaves
        // the month without any, and it can be run again.
        tx.commit();
        summary["employee_count"] = processed;
        summary["total_basic"] = totalBasic;
        summary["total_allowances"] = totalAllowances;
        summary["total_deductions"] = totalDeductions;
        summary["total_salaries"] = totalSalaries;
        summary["average_salary"] = processed > 0 ? totalSalaries / processed : 0.0;
    } catch (const std::exception &e) {
        return answer("fail", "payroll_error_run", e);
    }

    // Stays empty when the company has no address or it could not be read. The employees' mails
    // are still tried with that empty sender, while the company report further down is skipped.
    const QString sender = companyEmail.is_null() ? QString() : QString::fromStdString(companyEmail.get<std::string>());
    // Two flags for each employee, because each gets two mails: when one goes and the other fails,
    // the employee is both emailed and missed.
    std::vector<bool> emailed(static_cast<size_t>(processed), false);
    std::vector<bool> missed(static_cast<size_t>(processed), false);
    int mailsFailed = 0;
    // Cleared so that the reason in the answer belongs to this run and not to an earlier one.
    m_firstMailFault.clear();
    for (const Notice &notice : notices) {
        if (sendEmail(sender, notice.html, notice.subject, notice.recipient)) {
            emailed[static_cast<size_t>(notice.employee)] = true;
        } else {
            ++mailsFailed;
            missed[static_cast<size_t>(notice.employee)] = true;
        }
    }
    // Counts employees reached, while mailsFailed counts single messages. If ten employees have
    // addresses and one of the twenty mails fails, emails_sent is 10 and emails_failed is 1.
    const int emailsSent = static_cast<int>(std::count(emailed.begin(), emailed.end(), true));
    // Whose notices did not go, so that the screen can name them.
    Json missedNames = Json::array();
    for (size_t i = 0; i < missed.size() && i < details.size(); ++i)
        if (missed[i])
            missedNames.push_back(Json{{"name_ar", details[i]["employee_name"]}, {"name_en", details[i]["employee_name_en"]}});

    bool companySent = false;
    bool companyFailed = false;
    // The report goes from the company address to itself, so it needs that address; it is also
    // left out when the caller asked for no mails.
    if (sendEmails && !sender.isEmpty()) {
        const QString monthYear = QStringLiteral("%1/%2").arg(month).arg(year);
        try {
            const QString arabic = createCompanySalaryReportTemplate(QStringLiteral("ar"), month, details, summary, year);
            const bool a = sendEmail(sender, arabic, QStringLiteral("تقرير رواتب الموظفين - ") + monthYear, sender);
            const QString english = createCompanySalaryReportTemplate(QStringLiteral("en"), month, details, summary, year);
            const bool e = sendEmail(sender, english, QStringLiteral("Employee Salary Report - ") + monthYear, sender);
            // The report counts as sent only when both languages went; each one that did not go
            // adds to the failed messages.
            companySent = a && e;
            companyFailed = !companySent;
            mailsFailed += int(!a) + int(!e);
        } catch (const std::exception &e) {
            console::line(QStringLiteral("⚠️ فشل إرسال التقرير للشركة: ") + QString::fromUtf8(e.what()));
            companyFailed = true;
            mailsFailed += 2;
        }
    }

    Json result = answer("success", QStringLiteral("تم تنزيل الرواتب بنجاح"));
    result["processed_count"] = processed;
    result["downloaded_count"] = processed;
    result["emails_sent"] = emailsSent;
    // The run stands on its own; the mails are told apart, as sent and failed.
    result["company_email_sent"] = companySent;
    result["emails_failed"] = mailsFailed;
    // These keys exist only when some message failed, so a reader must treat them as optional. The
    // status stays "success", because the salaries are already committed.
    if (mailsFailed > 0) {
        result["emails_message"] = QStringLiteral("تعذر إرسال %1 من رسائل الرواتب").arg(mailsFailed).toStdString();
        // Why, in a word the screen says in its language.
        result["emails_reason"] = (m_firstMailFault.isEmpty() ? QStringLiteral("other") : m_firstMailFault).toStdString();
        result["emails_failed_to"] = missedNames;
        result["company_email_failed"] = companyFailed;
    }
    return result;
}

// ---------------------------------------------------------------- payments

Json LocalEmployeeData::paySalary(const Json &request)
{
    const QString action = textOf(field(request, "action"));
    // Chooses the label in the notes and the success message. The amount always comes from the
    // request, for a full payment too; it is not filled in from the balance.
    const bool full = action == QLatin1String("pay_salary_full");
    try {
        const auto amount = parsedReal(field(request, "payment_amount"));
        const QString method = textOf(field(request, "payment_method"));
        const QString reference = textOf(field(request, "transaction_reference"));
        const QString note = textOf(field(request, "notes"));
        const Json salaryIdValue = field(request, "salary_id");
        // A numeric text is looked up as a number. Any other value is bound as it came, and a
        // missing id is null, which matches no row and ends as "not found".
        const auto salaryId = toInt(salaryIdValue);

        // The balance is read in the same transaction that lowers it, so the checks below and the
        // update work from the same figures.
        Transaction tx(SqliteService::db());
        const SqlRow salary = tx.queryFirst("SELECT * FROM employee_salaries WHERE id = ?",
                                            {salaryId ? Json(*salaryId) : salaryIdValue});
        if (salary.is_null())
            return answer("fail", QStringLiteral("الراتب غير موجود"));
        if (!amount || !isAmount(*amount))
            return answer("fail", QStringLiteral("مبلغ الدفع غير صالح"));
        const double remaining = toDouble(salary["remaining_balance"]);
        const double paid = toDouble(salary["paid_amount"]);
        if (full && remaining <= 0)
            return answer("fail", QStringLiteral("الراتب مدفوع بالكامل بالفعل"));
        // A partial payment must leave something owing: with 1000 remaining, 999 may pass here but
        // 1000 has to be sent as a full payment.
        if (action == QLatin1String("pay_salary_partial") && *amount >= remaining)
            return answer("fail", QStringLiteral("للدفع الجزئي، يجب أن يكون المبلغ أقل من المبلغ المتبقي"));
        // Applies whatever the action is, so the balance is never taken below zero by a payment.
        if (*amount > remaining)
            return answer("fail", QStringLiteral("المبلغ المدفوع أكبر من المبلغ المتبقي"));

        // With 500 paid and 1000 remaining, a payment of 400 leaves 600 and makes the total paid
        // 900, and the status becomes partially_paid.
        const double left = remaining - *amount;
        const double totalPaid = paid + *amount;
        // Compared in cents: 100 − 99.99 leaves a cent, not a hair more.
        const char *status = money_round::cents(left) <= 0.01 ? "paid" : (totalPaid > 0 ? "partially_paid" : "pending");
        QString line = (full ? QStringLiteral("دفعة كاملة: ") : QStringLiteral("دفعة جزئية: ")) + json::formNumber(*amount)
                       + (note.isEmpty() ? QStringLiteral(" ") : QStringLiteral("  - ") + note);
        const QString storedNotes = sqlvalue::text(salary["notes"]);
        // Each payment adds one line below the earlier notes, so the salary row keeps a readable
        // trail. The payment history gets only the note of this payment.
        const QString notes = storedNotes.isEmpty() ? line : storedNotes + QLatin1Char('\n') + line;
        const QString now = nowLocalIso();
        // A salary marked paid owes nothing: a leftover below a cent is not kept.
        const double stored = std::string(status) == "paid" || left <= 0 ? 0.0 : left;

        Json changes = {{"paid_amount", totalPaid},
                        {"remaining_balance", stored},
                        {"payment_status", status},
                        {"payment_method", method.toStdString()},
                        {"transaction_reference", reference.toStdString()},
                        {"updated_at", now.toStdString()}};
        // The salary's payment date is set only when it is fully paid. The dates of partial
        // payments are found in employee_salary_payment_history.
        if (std::string(status) == "paid")
            changes["payment_date"] = now.toStdString();
        changes["notes"] = notes.toStdString();
        tx.updateRows("employee_salaries", changes, "id = ?", {salary["id"]});
        // The history row belongs to the payment: when it cannot be written, nothing is.
        tx.insert("INSERT INTO employee_salary_payment_history "
                  "(salary_id, payment_amount, payment_date, payment_method, reference_number, notes, created_at) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?)",
                  {salary["id"], *amount, now, method, reference, note, now});
        tx.commit();

        // Built after the commit, so the totals in the answer are the ones now stored.
        Json result = answer("success", full ? QStringLiteral("تم دفع الراتب بالكامل بنجاح") : QStringLiteral("تم دفع المبلغ بنجاح"));
        result["payment_amount"] = *amount;
        result["total_paid"] = totalPaid;
        result["remaining_balance"] = stored;
        result["payment_status"] = status;
        return result;
    } catch (const std::exception &e) {
        return answer("fail", "payroll_error_pay", e);
    }
}
