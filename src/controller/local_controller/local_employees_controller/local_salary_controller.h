#pragma once

#include "controller/form_controls.h"
#include "core/class/unknown_writes.h"
#include "core/class/status_request.h"
#include "data/model/employee_deduction_model.h"
#include "data/model/employee_deduction_type_model.h"
#include "data/model/employee_model.h"
#include "data/model/employee_salary_model.h"
#include "platform/controller.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class MailService;
class PayrollBackend;
struct SalaryFilter;

// The monthly payroll of both modes: the salary rows with their statistics and filters,
// the salary run, payments, deductions and the salaries report. Every figure of money
// comes from the data source; this controller only shows and sums what it stored.
// Where the store pages (Local) the rows are read a page at a time off the interface
// thread and the statistics of all the filters keep come from the store; otherwise
// (Online) the store's answer is held and narrowed and summed in memory.
class LocalSalaryController : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;
    virtual QCoro::Task<> getSalariesList() = 0;
    virtual QCoro::Task<> filterSalaries() = 0;
    virtual QCoro::Task<> clearFilters() = 0;

Q_SIGNALS:
    // A modal green message (title, text), shown by the screen; closed by a tap outside.
    void successDialog(const QString &title, const QString &text);
};

class LocalSalaryControllerImp : public LocalSalaryController {
    Q_OBJECT
public:
    // Without a mail service the salary e-mails use the account of the settings store.
    explicit LocalSalaryControllerImp(std::shared_ptr<MailService> mail = {});
    // The payroll kept elsewhere (the business server).
    explicit LocalSalaryControllerImp(std::shared_ptr<PayrollBackend> backend);
    ~LocalSalaryControllerImp() override;

    void onInit() override;

    // The texts of what became of a salary run's e-mails.
    static QStringList textKeys();

    static constexpr int kPageSize = 100;

    StatusRequest statusRequest = StatusRequest::none;
    // Online: every salary the server answered; a paging store holds none here.
    std::vector<EmployeeSalaryModel> salaryList;
    // What the table shows: the pages read so far, or every row the filters keep in memory.
    std::vector<EmployeeSalaryModel> filteredSalaries;
    std::vector<EmployeeDeductionTypeModel> deductionTypes;
    std::vector<EmployeeDeductionModel> employeeDeductions;
    std::vector<EmployeeModel> activeEmployees;
    std::optional<QString> selectedMonth;
    std::optional<QString> selectedYear;
    std::optional<QString> selectedPaymentStatus;
    TextController *searchController = nullptr;
    TextController *paymentAmountController = nullptr;
    TextController *transactionRefController = nullptr;
    TextController *notesController = nullptr;
    TextController *deductionAmountController = nullptr;
    TextController *deductionReasonController = nullptr;
    double totalNetSalaries = 0;
    double totalPaid = 0;
    double totalRemaining = 0;
    int pendingCount = 0;
    bool canDownloadSalaries = true;
    bool isPrinting = false;
    // A payment is on its way: the pay actions wait, so one press posts one payment.
    bool isPaying = false;

    // --- list and filters
    // Reads the rows the filters pass, and the cards' figures of all of them; a reload
    // reads as many rows as were shown, so the table stays where it was scrolled to.
    QCoro::Task<> getSalariesList() override;
    QCoro::Task<> getDeductionTypes();
    QCoro::Task<> getActiveEmployees();
    QCoro::Task<> checkCanDownloadSalaries(int month, int year);
    // The cards' figures of every row held in memory, whatever the filters keep.
    void _calculateStatistics();
    QCoro::Task<> filterSalaries() override;
    QCoro::Task<> clearFilters() override;
    // The next page, when more salaries match than were read.
    QCoro::Task<> showMore();
    bool hasMore() const { return qint64(filteredSalaries.size()) < m_matchCount; }
    // The salaries the filters keep in all (more than those read when pages remain).
    qint64 matchCount() const { return m_matchCount; }
    // Changes whenever the shown rows are replaced rather than extended by a page.
    int listGeneration() const { return m_listGeneration; }
    static QString getPaymentStatusText(const std::optional<QString> &status);

    // --- salary run
    QCoro::Task<> downloadSalaries(int month, int year, bool sendEmails);
    // The run dialog's text: key 730, the month/year, key 731 and the count.
    static QString downloadedText(int month, int year, const Json &count);

    // --- payments
    // The remaining amount a dialog works with.
    static double remainingOf(const EmployeeSalaryModel &row);
    // The refusal key of the full dialog's amount ("301"), or nothing when accepted.
    static std::optional<QString> fullPaymentRefusal(const QString &amountText, double remaining);
    // The refusal key of the partial dialog's amount ("758"), or nothing when accepted.
    static std::optional<QString> partialPaymentRefusal(const QString &amountText, double remaining);
    // Pays from the full dialog. An amount below the remainder is recorded as the
    // partial payment it is.
    QCoro::Task<> paySalary(QString salaryId, QString reference, double amount, double remaining);
    QCoro::Task<> partialPayment(QString salaryId, QString reference, QString notes, double amount);
    // The payment method posted ("bank_transfer" unless the dialog chose another).
    QString paymentMethod = QStringLiteral("bank_transfer");

    // --- deductions
    // Whether the typed deduction amount is one the add and update take: a number above 0.
    static bool deductionAmountAccepted(const QString &text);
    QCoro::Task<> getEmployeeDeductions();
    // Map keys: employee_id, deduction_type_id, deduction_amount, deduction_reason,
    // salary_month, salary_year (texts).
    QCoro::Task<> addEmployeeDeduction(Json map);
    QCoro::Task<> updateDeduction(QString deductionId, Json map);
    QCoro::Task<> deleteDeduction(QString deductionId);

    // --- report
    QCoro::Task<> printSalariesReport();

    PayrollBackend &backend() const { return *m_backend; }

private:
    bool paged() const;
    SalaryFilter currentFilter() const;
    bool passes(const EmployeeSalaryModel &row) const;
    void narrowInMemory();
    // The first `rows` the filters keep (at least a page), with the cards' figures.
    QCoro::Task<> readFirstPage(int rows = kPageSize, bool reload = false);
    QCoro::Task<> pay(Json request, bool full);
    // After a run that was to send the e-mails: a warning when any could not go.
    void tellMailOutcome(const Json &answer);
    // Whose mails did not go and why, from a local run's answer.
    static QString failedMailsText(const Json &answer, qint64 failed);
    // `heldAs`: a change held after an unknown outcome (an add, an edit), named so.
    QCoro::Task<> changeDeduction(Json request, const char *successKey, const char *fallbackKey,
                                  std::optional<QString> heldAs = std::nullopt);
    // The employee's names (Arabic, English) as the rows read hold them.
    std::pair<QString, QString> employeeNames(const QString &employeeId) const;
    // A deduction as the questions name it, in the current language.
    QString deductionName(const QString &employeeId, const OptText &shown, const QString &amount) const;
    // A row of the deductions list by every name a deduction held may have.
    QStringList deductionNames(const EmployeeDeductionModel &row) const;
    std::shared_ptr<PayrollBackend> m_backend;
    int m_generation = 0;
    // Not the reload after a payment: only the list as opened lets a payment go.
    unknown_writes::ListRead m_heldRead{{QString::fromLatin1(unknown_writes::kSalaryPayment)}};
    // The deductions list as first read after the screen opened.
    unknown_writes::ListRead m_heldDeductions{{QString::fromLatin1(unknown_writes::kDeduction)}};
    int m_listGeneration = 0;
    bool m_readingMore = false;
    qint64 m_matchCount = 0;
};
