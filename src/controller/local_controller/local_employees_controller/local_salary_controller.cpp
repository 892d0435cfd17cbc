#include "controller/local_controller/local_employees_controller/local_salary_controller.h"
#include "platform/number_text.h"

#include "controller/local_controller/local_employees_controller/employee_reports.h"
#include "controller/local_controller/local_employees_controller/payroll_backend.h"
#include "core/class/server_write.h"
#include "core/class/unknown_writes.h"
#include "core/functions/money.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "platform/dialogs.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/mail_service.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

#include <cmath>

namespace {

bool succeeded(const Json &answer)
{
    return answer.is_object() && answer.value("status", "") == "success";
}

// The reply's "data" list read as rows of the model; an element that is no record is left
// out, and `whole` then says so.
template <typename Model>
std::vector<Model> rowsOf(const Json &answer, bool *whole = nullptr)
{
    std::vector<Model> rows;
    for (const Json &row : answer.value("data", Json::array())) {
        if (!row.is_object()) {
            if (whole)
                *whole = false;
            continue;
        }
        rows.push_back(Model::fromJson(row));
    }
    return rows;
}

QString messageOf(const Json &answer, const char *fallbackKey = nullptr)
{
    if (answer.is_object() && answer.contains("message") && answer["message"].is_string())
        return payroll_refusals::shown(QString::fromStdString(answer["message"].get<std::string>()));
    return fallbackKey ? trKey(fallbackKey) : QString();
}

// An amount of the reply as money ("5400.00"). A missing or null one is `absent` (nothing
// when none is given); one the reply gives as no number (another type) is said to be
// unreadable.
QString moneyText(const Json &reply, const char *key, std::optional<double> absent)
{
    const Json value = reply.is_object() ? reply.value(key, Json()) : Json();
    if (value.is_null())
        return absent ? money_round::text(*absent) : QString();
    std::optional<double> amount;
    if (value.is_number())
        amount = value.get<double>();
    else if (value.is_string())
        amount = number_text::parseNumber(QString::fromStdString(value.get<std::string>()));
    return amount ? money_round::text(*amount) : online_texts::numberUnread();
}

bool contains(const OptText &value, const QString &needle)
{
    return value && value->toLower().contains(needle);
}

std::optional<double> typedAmount(const QString &text)
{
    return number_text::parseNumber(text);
}

// A typed amount as the plain number it was read as.
QString typedText(const Json &value)
{
    const QString text = json::formValue(value);
    return number_text::plainText(text).value_or(text);
}

// A deduction as the questions name it and the deductions list shows it: the employee and
// the amount ("Ahmad Ali, 250.00").
QString deductionNamed(const QString &employee, const QString &amount)
{
    const std::optional<double> value = typedAmount(amount);
    return employee.trimmed() + QStringLiteral(", ") + (value ? money_round::text(*value) : amount.trimmed());
}

} // namespace

LocalSalaryControllerImp::LocalSalaryControllerImp(std::shared_ptr<MailService> mail)
    : m_backend(std::make_shared<LocalPayrollBackend>(std::move(mail)))
{
}

LocalSalaryControllerImp::LocalSalaryControllerImp(std::shared_ptr<PayrollBackend> backend)
    : m_backend(backend ? std::move(backend) : std::make_shared<LocalPayrollBackend>())
{
}

LocalSalaryControllerImp::~LocalSalaryControllerImp() = default;

void LocalSalaryControllerImp::onInit()
{
    m_backend->salariesOpening(this);
    searchController = new TextController(this);
    paymentAmountController = new TextController(this);
    transactionRefController = new TextController(this);
    notesController = new TextController(this);
    deductionAmountController = new TextController(this);
    deductionReasonController = new TextController(this);
    const QDate today = Clock::current().now().date();
    selectedMonth = QString::number(today.month());
    selectedYear = QString::number(today.year());
    getSalariesList();
    getDeductionTypes();
    // The employees are read when the deduction dialog opens, which is their only use.
    checkCanDownloadSalaries(today.month(), today.year());
}

// ---------------------------------------------------------------- list

namespace {

// A salary as its row reads with `remaining` left of it: the employee, the month and what
// is left in the table's money text, in Arabic or in English. A payment of unknown outcome
// is named so; a row shows its name exactly when the payment was stored.
QString salaryShown(const EmployeeSalaryModel &row, double remaining, bool arabic)
{
    const QString month = row.salaryMonth.value_or(QString()) + QLatin1Char('/') + row.salaryYear.value_or(QString());
    const QString left = money_round::text(remaining);
    if (arabic)
        return row.nameAr.value_or(QString()) + QStringLiteral(", ") + month + QStringLiteral(", المتبقي ") + left;
    return row.nameEn.value_or(QString()) + QStringLiteral(", ") + month + QStringLiteral(", ") + left
           + QStringLiteral(" left");
}

// The names a row of the list goes by, one per language.
QStringList salaryNames(const EmployeeSalaryModel &row)
{
    const double remaining = LocalSalaryControllerImp::remainingOf(row);
    return {salaryShown(row, remaining, true), salaryShown(row, remaining, false)};
}

} // namespace

bool LocalSalaryControllerImp::paged() const
{
    return m_backend->pagesInStore();
}

SalaryFilter LocalSalaryControllerImp::currentFilter() const
{
    return SalaryFilter{selectedMonth, selectedYear, selectedPaymentStatus, searchController ? searchController->text() : QString()};
}

QCoro::Task<> LocalSalaryControllerImp::getSalariesList()
{
    if (paged()) {
        auto reading = readFirstPage(int(filteredSalaries.size()), true);
        co_await reading;
        co_return;
    }
    const int generation = ++m_generation;
    statusRequest = StatusRequest::loading;
    update();
    auto reading = m_backend->salaries();
    QPointer<LocalSalaryControllerImp> self(this);
    const PayrollAnswer result = co_await reading;
    if (!self || generation != m_generation)
        co_return;
    if (result.failure) {
        statusRequest = *result.failure;
        update();
        co_return;
    }
    const Json &answer = result.reply;
    statusRequest = StatusRequest::success;
    if (succeeded(answer)) {
        bool whole = true;
        salaryList = rowsOf<EmployeeSalaryModel>(answer, &whole);
        // The user sees here whether a payment of unknown outcome was stored: a row left
        // with what the payment would have left shows it. A row left out may have been it.
        if (whole)
            m_heldRead.read(salaryList, salaryNames);
        // The table shows what its filters say (this month when the screen opens), not
        // every month the shop has ever paid.
        narrowInMemory();
    } else {
        CustomDefaultDialogs::error(trKey("105"), messageOf(answer));
    }
    update();
}

QCoro::Task<> LocalSalaryControllerImp::readFirstPage(int rows, bool reload)
{
    const int generation = ++m_generation;
    // A filter being changed keeps the rows (and the search field) usable; a reload after
    // a change says it is loading until the stored rows are back.
    if (reload || statusRequest != StatusRequest::success) {
        statusRequest = StatusRequest::loading;
        update();
    }
    QPointer<LocalSalaryControllerImp> self(this);
    std::shared_ptr<PayrollBackend> source = m_backend;
    auto reading = source->salaryPage(currentFilter(), qMax(rows, int(kPageSize)), 0, true);
    SalaryPage page = co_await reading;
    if (!self || generation != m_generation)
        co_return;
    // A page that could not be read is no month without salaries.
    statusRequest = page.done ? StatusRequest::success : StatusRequest::serverFailure;
    if (!page.done) {
        CustomDefaultDialogs::error(trKey("105"), page.message);
        update();
        co_return;
    }
    m_heldRead.read(page.rows, salaryNames);
    filteredSalaries = std::move(page.rows);
    m_matchCount = page.figures.count;
    totalNetSalaries = page.figures.net;
    totalPaid = page.figures.paid;
    totalRemaining = page.figures.remaining;
    pendingCount = int(page.figures.pending);
    ++m_listGeneration;
    update();
}

QCoro::Task<> LocalSalaryControllerImp::showMore()
{
    if (!paged() || m_readingMore || !hasMore())
        co_return;
    m_readingMore = true;
    const int generation = m_generation;
    QPointer<LocalSalaryControllerImp> self(this);
    std::shared_ptr<PayrollBackend> source = m_backend;
    auto reading = source->salaryPage(currentFilter(), kPageSize, int(filteredSalaries.size()), false);
    SalaryPage page = co_await reading;
    if (!self)
        co_return;
    m_readingMore = false;
    // A reload or another filter meanwhile has read its own first page.
    if (generation != m_generation || !page.done)
        co_return;
    // Fewer than counted (deleted meanwhile): nothing more to ask for.
    if (page.rows.empty())
        m_matchCount = qint64(filteredSalaries.size());
    for (EmployeeSalaryModel &row : page.rows)
        filteredSalaries.push_back(std::move(row));
    update();
}

QCoro::Task<> LocalSalaryControllerImp::getDeductionTypes()
{
    auto reading = m_backend->deductionTypes();
    QPointer<LocalSalaryControllerImp> self(this);
    const PayrollAnswer result = co_await reading;
    if (!self)
        co_return;
    // The types are a side load: the screen's state stays that of the salary rows.
    const Json &answer = result.reply;
    if (succeeded(answer)) {
        deductionTypes = rowsOf<EmployeeDeductionTypeModel>(answer);
        update();
    }
}

QCoro::Task<> LocalSalaryControllerImp::getActiveEmployees()
{
    auto reading = m_backend->employees();
    QPointer<LocalSalaryControllerImp> self(this);
    const PayrollAnswer result = co_await reading;
    if (!self || !result.ok())
        co_return;
    const Json &answer = result.reply;
    std::vector<EmployeeModel> active;
    try {
        for (const Json &row : answer["data"]) {
            EmployeeModel e = EmployeeModel::fromJson(row);
            if (e.employeeStatus.value_or(QString()) == QLatin1String("active"))
                active.push_back(std::move(e));
        }
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        co_return;
    }
    activeEmployees = std::move(active);
    update();
}

QCoro::Task<> LocalSalaryControllerImp::checkCanDownloadSalaries(int month, int year)
{
    auto reading = m_backend->mayRun(month, year);
    QPointer<LocalSalaryControllerImp> self(this);
    const std::optional<bool> free = co_await reading;
    if (!self || !free)
        co_return;
    canDownloadSalaries = *free;
    update();
}

void LocalSalaryControllerImp::_calculateStatistics()
{
    totalNetSalaries = totalPaid = totalRemaining = 0;
    pendingCount = 0;
    // Every salary read, whatever the filters show: the cards change with a load only.
    for (const EmployeeSalaryModel &row : salaryList) {
        totalNetSalaries += employee_reports::amountOf(row.netSalary);
        totalPaid += employee_reports::amountOf(row.paidAmount);
        totalRemaining += employee_reports::amountOf(row.remainingBalance);
        const QString status = row.paymentStatus.value_or(QString());
        if (status != QLatin1String("paid") && status != QLatin1String("partially_paid"))
            ++pendingCount;
    }
}

bool LocalSalaryControllerImp::passes(const EmployeeSalaryModel &row) const
{
    const QString q = searchController ? searchController->text().toLower() : QString();
    if (!q.isEmpty() && !contains(row.nameAr, q) && !contains(row.nameEn, q) && !contains(row.employeeCode, q))
        return false;
    if (selectedMonth && row.salaryMonth != selectedMonth)
        return false;
    if (selectedYear && row.salaryYear != selectedYear)
        return false;
    return !selectedPaymentStatus || row.paymentStatus == selectedPaymentStatus;
}

void LocalSalaryControllerImp::narrowInMemory()
{
    filteredSalaries.clear();
    for (const EmployeeSalaryModel &row : salaryList)
        if (passes(row))
            filteredSalaries.push_back(row);
    m_matchCount = qint64(filteredSalaries.size());
    _calculateStatistics();
    ++m_listGeneration;
    update();
}

QCoro::Task<> LocalSalaryControllerImp::filterSalaries()
{
    if (!paged()) {
        narrowInMemory();
        co_return;
    }
    auto reading = readFirstPage();
    co_await reading;
}

QCoro::Task<> LocalSalaryControllerImp::clearFilters()
{
    selectedMonth.reset();
    selectedYear.reset();
    selectedPaymentStatus.reset();
    if (searchController) {
        const QSignalBlocker quiet(searchController);
        searchController->clear();
    }
    auto narrowing = filterSalaries();
    co_await narrowing;
}

QString LocalSalaryControllerImp::getPaymentStatusText(const std::optional<QString> &status)
{
    const QString s = status.value_or(QString());
    if (s == QLatin1String("pending"))
        return trKey("781");
    if (s == QLatin1String("paid"))
        return trKey("288");
    if (s == QLatin1String("partially_paid"))
        return trKey("289");
    return trKey("726");
}

// ---------------------------------------------------------------- salary run

QString LocalSalaryControllerImp::downloadedText(int month, int year, const Json &count)
{
    const QString n = count.is_number_integer() ? QString::number(count.get<qint64>()) : QStringLiteral("0");
    return trKey("730") + QLatin1Char(' ') + QString::number(month) + QLatin1Char('/') + QString::number(year)
           + QLatin1Char(' ') + trKey("731") + QLatin1Char(' ') + n;
}

QStringList LocalSalaryControllerImp::textKeys()
{
    QStringList keys{QStringLiteral("salary_mail_no_account"), QStringLiteral("salary_mail_failed"),
                     QStringLiteral("salary_mail_recorded"),   QStringLiteral("salary_mail_failed_to"),
                     QStringLiteral("salary_mail_report_failed"), QStringLiteral("salary_mail_name_separator")};
    for (const char *reason : {"account", "address", "connection", "certificate", "secure", "login", "refused", "other"})
        keys << QStringLiteral("salary_mail_reason_") + QLatin1String(reason);
    return keys;
}

void LocalSalaryControllerImp::tellMailOutcome(const Json &answer)
{
    const Json failedValue = answer.value("emails_failed", Json(0));
    const qint64 failed = failedValue.is_number_integer() ? failedValue.get<qint64>() : 0;
    if (failed <= 0 && !answer.contains("emails_message"))
        return;
    QString text;
    if (m_backend->routePrefix() == QLatin1String("/local")) {
        // Said as it is: nothing went when there is no account to send with.
        const Json sentValue = answer.value("emails_sent", Json(0));
        const qint64 sent = sentValue.is_number_integer() ? sentValue.get<qint64>() : 0;
        MyServices *services = MyServices::find();
        const bool account = services && SmtpAccount::fromSettings(services->store()).isComplete();
        if (!account && sent == 0) {
            text = trKey("salary_mail_no_account");
        } else {
            text = failedMailsText(answer, failed);
        }
    } else {
        text = messageOf(answer);
    }
    // The run stands whatever became of its mails, and the user is told so. The notice
    // stays until it is closed: a whole month's mails are not told in a passing snackbar.
    text += QLatin1Char('\n') + trKey("salary_mail_recorded");
    if (Dialogs *dialogs = Dialogs::current())
        dialogs->notice(CustomDefaultDialogs::kWarning, trKey("123"), text, trKey("1762"));
}

QString LocalSalaryControllerImp::failedMailsText(const Json &answer, qint64 failed)
{
    QStringList names;
    const Json missed = answer.value("emails_failed_to", Json::array());
    if (missed.is_array())
        for (const Json &name : missed) {
            const auto part = [&](const char *key) {
                const Json v = name.value(key, Json());
                return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
            };
            names << translateDatabase(part("name_ar"), part("name_en"));
        }
    QStringList lines;
    if (!names.isEmpty())
        lines << trKey("salary_mail_failed_to").replace(QStringLiteral("{names}"), names.join(trKey("salary_mail_name_separator")));
    if (answer.value("company_email_failed", false))
        lines << trKey("salary_mail_report_failed");
    if (lines.isEmpty())
        lines << trKey("salary_mail_failed").replace(QStringLiteral("{count}"), QString::number(failed));
    // The reason the first one failed, as the console has it, in the screen's words.
    const Json reason = answer.value("emails_reason", Json());
    if (reason.is_string()) {
        const QString key = QStringLiteral("salary_mail_reason_") + QString::fromStdString(reason.get<std::string>());
        lines.first() += QStringLiteral(": ") + (textKeys().contains(key) ? trKey(key) : trKey("salary_mail_reason_other"));
    }
    return lines.join(QLatin1Char('\n'));
}

QCoro::Task<> LocalSalaryControllerImp::downloadSalaries(int month, int year, bool sendEmails)
{
    const QString refusal = m_backend->runRefusal(month, year);
    if (!refusal.isEmpty()) {
        CustomDefaultDialogs::error(trKey("105"), refusal);
        co_return;
    }
    statusRequest = StatusRequest::loading;
    update();
    auto running = m_backend->runSalaries(month, year, sendEmails);
    QPointer<LocalSalaryControllerImp> self(this);
    const WriteResult result = co_await running;
    if (!self)
        co_return;
    const Json &answer = result.reply;
    statusRequest = StatusRequest::success;
    if (result.done()) {
        const Json count = answer.contains("processed_count") ? answer["processed_count"]
                                                              : answer.value("downloaded_count", Json(0));
        Q_EMIT successDialog(trKey("24"), downloadedText(month, year, count));
        // The month just run is the one the table turns to.
        selectedMonth = QString::number(month);
        selectedYear = QString::number(year);
        // The mails are their own news: the run stands whatever became of them.
        if (sendEmails)
            tellMailOutcome(answer);
        auto reloading = getSalariesList();
        co_await reloading;
        if (!self)
            co_return;
    } else {
        // Not run, or perhaps run: either way the user hears of it, and the run button
        // follows the store's answer again before anything is sent anew.
        if (result.verdict == WriteVerdict::refused)
            console::line(result.serverMessage);
        tellPayrollNotDone(result, "732");
    }
    canDownloadSalaries = false;
    // The run button follows what the current month holds, refused attempt or not.
    const QDate today = Clock::current().now().date();
    auto checking = checkCanDownloadSalaries(today.month(), today.year());
    co_await checking;
    if (self)
        update();
}

// ---------------------------------------------------------------- payments

double LocalSalaryControllerImp::remainingOf(const EmployeeSalaryModel &row)
{
    return employee_reports::amountOf(row.remainingBalance);
}

std::optional<QString> LocalSalaryControllerImp::fullPaymentRefusal(const QString &amountText, double remaining)
{
    const double amount = typedAmount(amountText).value_or(0);
    if (amount > 0 && amount <= remaining)
        return std::nullopt;
    return QStringLiteral("301");
}

std::optional<QString> LocalSalaryControllerImp::partialPaymentRefusal(const QString &amountText, double remaining)
{
    const double amount = typedAmount(amountText).value_or(0);
    if (amount > 0 && amount < remaining)
        return std::nullopt;
    return QStringLiteral("758");
}

QCoro::Task<> LocalSalaryControllerImp::paySalary(QString salaryId, QString reference, double amount, double remaining)
{
    // Less than what remains is a part payment, and is written down as one.
    const bool full = amount >= remaining - 0.005;
    Json request = {{"action", full ? "pay_salary_full" : "pay_salary_partial"},
                    {"salary_id", salaryId.toStdString()},
                    {"payment_amount", json::formNumber(amount).toStdString()},
                    {"payment_method", paymentMethod.toStdString()},
                    {"transaction_reference", reference.toStdString()},
                    {"notes", ""}};
    auto paying = pay(std::move(request), full);
    co_await paying;
}

QCoro::Task<> LocalSalaryControllerImp::partialPayment(QString salaryId, QString reference, QString notes, double amount)
{
    Json request = {{"action", "pay_salary_partial"},
                    {"salary_id", salaryId.toStdString()},
                    {"payment_amount", json::formNumber(amount).toStdString()},
                    {"payment_method", paymentMethod.toStdString()},
                    {"transaction_reference", reference.toStdString()},
                    {"notes", notes.toStdString()}};
    auto paying = pay(std::move(request), false);
    co_await paying;
}

QCoro::Task<> LocalSalaryControllerImp::pay(Json request, bool full)
{
    // One payment at a time: a second press while the first is on its way posts nothing.
    if (isPaying)
        co_return;
    const QString refusal = m_backend->completePayment(request);
    if (!refusal.isEmpty()) {
        CustomDefaultDialogs::error(trKey("105"), refusal);
        co_return;
    }
    // A payment whose outcome was unknown is not sent again on its own; it is named as its
    // row would read once it stood: the employee, the month and what it leaves to pay.
    const Json sent = request;
    const QString salaryId = QString::fromStdString(sent.value("salary_id", std::string()));
    const double amount = number_text::parseNumber(QString::fromStdString(sent.value("payment_amount", std::string()))).value_or(0);
    QString payee;
    for (const auto *rows : {&filteredSalaries, &salaryList})
        for (const EmployeeSalaryModel &row : *rows)
            if (row.id.value_or(QString()) == salaryId && payee.isEmpty()) {
                const double left = full ? 0 : money_round::cents(remainingOf(row)) - money_round::cents(amount);
                payee = translateDatabase(salaryShown(row, left, true), salaryShown(row, left, false));
            }
    QPointer<LocalSalaryControllerImp> self(this);
    auto paying = unknown_writes::send(this, unknown_writes::kSalaryPayment, sent, payee, [&] {
        isPaying = true;
        statusRequest = StatusRequest::loading;
        update();
        return m_backend->pay(std::move(request));
    });
    const std::optional<WriteResult> paid = co_await paying;
    if (!self || !paid)
        co_return;
    const WriteResult &result = *paid;
    isPaying = false;
    const Json &answer = result.reply;
    statusRequest = StatusRequest::success;
    if (result.done()) {
        // Without the amount in the reply, the amount posted.
        const std::optional<double> posted =
            number_text::parseNumber(QString::fromStdString(sent.value("payment_amount", std::string())));
        QString text = trKey(full ? "733" : "738") + trKey("734") + moneyText(answer, "payment_amount", posted.value_or(0))
                       + QStringLiteral(" \n") + trKey("735") + moneyText(answer, "total_paid", std::nullopt)
                       + QStringLiteral(" \n") + trKey("298") + moneyText(answer, "remaining_balance", 0.0)
                       + QLatin1Char(' ');
        if (!full) {
            text += QLatin1Char('\n') + trKey("739")
                    + getPaymentStatusText(QString::fromStdString(answer.value("payment_status", "")));
        }
        Q_EMIT successDialog(trKey("24"), text);
        auto reloading = getSalariesList();
        co_await reloading;
        if (!self)
            co_return;
    } else {
        // Never sent again on its own: after a lost answer the payment may stand already,
        // and the reloaded rows show whether it does.
        tellPayrollNotDone(result, "736");
        if (result.verdict == WriteVerdict::unknown) {
            auto reloading = getSalariesList();
            co_await reloading;
            if (!self)
                co_return;
        }
    }
    update();
}

// ---------------------------------------------------------------- deductions

QCoro::Task<> LocalSalaryControllerImp::getEmployeeDeductions()
{
    statusRequest = StatusRequest::loading;
    update();
    auto reading = m_backend->deductions();
    QPointer<LocalSalaryControllerImp> self(this);
    const PayrollAnswer result = co_await reading;
    if (!self)
        co_return;
    const Json &answer = result.reply;
    statusRequest = StatusRequest::success;
    if (result.ok()) {
        bool whole = true;
        employeeDeductions = rowsOf<EmployeeDeductionModel>(answer, &whole);
        // The user sees here whether a deduction of unknown outcome was stored.
        if (whole)
            m_heldDeductions.read(employeeDeductions, [this](const EmployeeDeductionModel &row) { return deductionNames(row); });
    } else {
        CustomDefaultDialogs::error(trKey("105"), result.failureText("744"));
    }
    update();
}

std::pair<QString, QString> LocalSalaryControllerImp::employeeNames(const QString &employeeId) const
{
    for (const EmployeeModel &e : activeEmployees)
        if (e.id.value_or(QString()) == employeeId)
            return {e.nameAr.value_or(QString()), e.nameEn.value_or(QString())};
    for (const auto *rows : {&salaryList, &filteredSalaries})
        for (const EmployeeSalaryModel &row : *rows)
            if (row.employeeId.value_or(QString()) == employeeId)
                return {row.nameAr.value_or(QString()), row.nameEn.value_or(QString())};
    return {};
}

QString LocalSalaryControllerImp::deductionName(const QString &employeeId, const OptText &shown, const QString &amount) const
{
    // The employee in the screen's language where the record has the name, else the other,
    // else as the deductions list shows him.
    const auto [arabic, english] = employeeNames(employeeId);
    QString employee = translateDatabase(arabic, english).trimmed();
    if (employee.isEmpty())
        employee = !arabic.trimmed().isEmpty() ? arabic : english;
    if (employee.trimmed().isEmpty())
        employee = shown.value_or(trKey("457"));
    return deductionNamed(employee, amount);
}

QStringList LocalSalaryControllerImp::deductionNames(const EmployeeDeductionModel &row) const
{
    // The store names the employee one way; a deduction held may name him in either language.
    const QString amount = row.deductionAmount.value_or(QString());
    const auto [arabic, english] = employeeNames(row.employeeId.value_or(QString()));
    QStringList names{deductionNamed(row.employeeName.value_or(trKey("457")), amount)};
    for (const QString &employee : {arabic, english})
        if (!employee.trimmed().isEmpty())
            names << deductionNamed(employee, amount);
    return names;
}

QCoro::Task<> LocalSalaryControllerImp::changeDeduction(Json request, const char *successKey, const char *fallbackKey,
                                                        std::optional<QString> heldAs)
{
    QPointer<LocalSalaryControllerImp> self(this);
    std::shared_ptr<PayrollBackend> source = m_backend;
    const auto write = [&] {
        statusRequest = StatusRequest::loading;
        update();
        return source->changeDeduction(request);
    };
    std::optional<WriteResult> changed;
    if (heldAs) {
        // A deduction whose outcome was unknown is not deducted twice: the same one asks
        // first, and is told wherever the user is when the screen went meanwhile.
        auto sending = unknown_writes::send(this, QString::fromLatin1(unknown_writes::kDeduction), request, *heldAs, write);
        changed = co_await sending;
    } else {
        auto sending = write();
        changed = co_await sending;
    }
    if (!self || !changed)
        co_return;
    const WriteResult &result = *changed;
    statusRequest = StatusRequest::success;
    if (result.done()) {
        CustomDefaultDialogs::success(trKey("24"), trKey(successKey));
        auto salaries = getSalariesList();
        co_await salaries;
        if (!self)
            co_return;
        auto entries = getEmployeeDeductions();
        co_await entries;
        if (!self)
            co_return;
    } else {
        tellPayrollNotDone(result, fallbackKey);
    }
    update();
}

bool LocalSalaryControllerImp::deductionAmountAccepted(const QString &text)
{
    const std::optional<double> amount = typedAmount(text);
    return amount && *amount > 0;
}

QCoro::Task<> LocalSalaryControllerImp::addEmployeeDeduction(Json map)
{
    // The amount is checked before anything is sent: a number above 0.
    const std::optional<double> amount = typedAmount(json::formValue(map.value("deduction_amount", Json(""))));
    if (!amount || !(*amount > 0)) {
        CustomDefaultDialogs::error(trKey("105"), trKey("774"));
        co_return;
    }
    Json request = {{"action", "add_employee_deduction"}};
    for (auto it = map.begin(); it != map.end(); ++it)
        if (it.key() != "action")
            request[it.key()] = it.value();
    // What is stored is the amount the check read ("1,500" goes as 1500).
    request["deduction_amount"] = typedText(map.value("deduction_amount", Json(""))).toStdString();
    const QString name = deductionName(json::formValue(map.value("employee_id", Json(""))), std::nullopt,
                                       json::formValue(request["deduction_amount"]));
    auto changing = changeDeduction(std::move(request), "741", "742", name);
    co_await changing;
}

QCoro::Task<> LocalSalaryControllerImp::updateDeduction(QString deductionId, Json map)
{
    const std::optional<double> amount = typedAmount(json::formValue(map.value("deduction_amount", Json(""))));
    if (!amount || !(*amount > 0)) {
        CustomDefaultDialogs::error(trKey("105"), trKey("774"));
        co_return;
    }
    Json request = {{"action", "update_employee_deduction"},
                    {"deduction_id", deductionId.toStdString()},
                    {"deduction_amount", typedText(map.value("deduction_amount", Json(""))).toStdString()},
                    {"deduction_reason", map.value("deduction_reason", Json(""))}};
    QString employeeId;
    OptText shown;
    for (const EmployeeDeductionModel &entry : employeeDeductions)
        if (entry.id.value_or(QString()) == deductionId) {
            employeeId = entry.employeeId.value_or(QString());
            shown = entry.employeeName;
        }
    const QString name = deductionName(employeeId, shown, json::formValue(request["deduction_amount"]));
    auto changing = changeDeduction(std::move(request), "746", nullptr, name);
    co_await changing;
}

QCoro::Task<> LocalSalaryControllerImp::deleteDeduction(QString deductionId)
{
    const Json request = {{"action", "delete_employee_deduction"}, {"deduction_id", deductionId.toStdString()}};
    auto changing = changeDeduction(request, "748", "749");
    co_await changing;
}

// ---------------------------------------------------------------- report

QCoro::Task<> LocalSalaryControllerImp::printSalariesReport()
{
    if (isPrinting)
        co_return;
    employee_reports::SalariesReportInput input;
    if (paged()) {
        // The report covers every salary the filters keep, not only the pages read.
        isPrinting = true;
        update();
        QPointer<LocalSalaryControllerImp> self(this);
        std::shared_ptr<PayrollBackend> source = m_backend;
        auto reading = source->salaryPage(currentFilter(), 0, 0, false);
        SalaryPage all = co_await reading;
        if (!self)
            co_return;
        isPrinting = false;
        update();
        if (!all.done) {
            CustomDefaultDialogs::error(trKey("105"), all.message);
            co_return;
        }
        input.salaries = std::move(all.rows);
    } else {
        input.salaries = filteredSalaries;
    }
    input.month = selectedMonth;
    input.year = selectedYear;
    if (selectedPaymentStatus)
        input.statusText = getPaymentStatusText(selectedPaymentStatus);
    MyServices *services = MyServices::find();
    input.arabicNames = !services || services->lang() == QLatin1String("ar");
    auto printing = employee_reports::print(
        this, &isPrinting,
        [input](const employee_reports::Company &company, const QString &date, const QImage &currency) {
            return employee_reports::salariesReport(input, company, date, currency);
        },
        QStringLiteral("1335"), [backend = m_backend] { return backend->company(); });
    co_await printing;
}
