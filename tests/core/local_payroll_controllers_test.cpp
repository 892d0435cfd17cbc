// A payroll month as the salary screen runs it: three employees, the run with its
// e-mails, one paid fully, one partly, deductions before and after the run, and the two
// reports read back from their PDF.
#include "platform/catalogue_window.h"
#include "controller/local_controller/local_employees_controller/employee_reports.h"
#include "controller/local_controller/local_employees_controller/local_employees_form_controller.h"
#include "controller/local_controller/local_employees_controller/local_employees_view_controller.h"
#include "controller/local_controller/local_employees_controller/local_salary_controller.h"
#include "core/local_payroll_fixture.h"
#include "platform/dialogs.h"
#include "platform/pdf_render.h"
#include "platform/print_service.h"
#include "support/coro_wait.h"
#include "support/document_tools.h"
#include "support/smtp_test_server.h"
#include "support/zatca_support.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>

namespace {

// The fixture calls this in its initializer list, before f exists and before the constructor body
// stores the server and port. The account therefore comes from a callable that reads the settings
// when it is invoked. Reading them here at once would miss the values stored later, and the mail
// test relies on the same delay when it changes the password between runs.
std::shared_ptr<MailService> loopbackMail()
{
    return std::make_shared<CurlMailService>([] {
        SmtpAccount account = SmtpAccount::fromSettings(MyServices::find()->store());
        account.security = SmtpSecurity::PlainOnLoopback;
        return account;
    });
}

// Each test gets a fresh instance, so print jobs, snacks and mails are counted from zero. The
// constructor points the mail settings at the local server, installs recorders for dialogs and
// printing, and adds one company and three employees whose pay and addresses the expected figures
// are worked out from.
class PayrollScreens : public ::testing::Test {
protected:
    PayrollScreens() : f(loopbackMail())
    {
        // The settings go in after f is built, because the store belongs to its database. The port
        // is asked of the running server, not fixed in advance.
        SettingsStore &store = f.db.store();
        store.setString(SmtpAccount::kServerKey, "127.0.0.1");
        store.setInt(SmtpAccount::kPortKey, server.port());
        store.setString(SmtpAccount::kUserNameKey, "payroll@shop.test");
        store.setString(SmtpAccount::kPasswordKey, "app-password-1");
        f.db.env().services().setLang("en");
        // Dialogs and PrintService are handed plain pointers to members of this object, so the
        // destructor has to take them back before those members go.
        Dialogs::install(&dialogs);
        PrintService::install(&printer);
        // The company's e-mail decides where the run's two reports go; the mail counts below look
        // for this address.
        f.db.db().execute("INSERT INTO company_info (name_ar, name_en, address, phone, return_date, tax_number, email, logo) "
                          "VALUES ('متجر الندى', 'Nada Shop', 'الرياض', '0110000000', '', '', 'accounts@shop.test', '')");
        // The type's id is kept because every deduction in the salary test names it.
        advance = f.addDeductionType("سلفة", "Advance");
        // Basic 3000 and a housing allowance of 500 make Ahmad's net 3500. He is the one employee
        // here with an allowance, so he shows whether it is counted.
        ahmad = f.addEmployee("EMP000101", "أحمد", "Ahmad", 3000, "ahmad@shop.test",
                              Json::array({{{"allowance_id", "housing_allowance"}, {"allowance_amount", "500"}}}));
        sara = f.addEmployee("EMP000102", "سارة", "Sara", 2500, "sara@shop.test");
        // Omar has no address. That is why a run sends six mails, two each to Ahmad and Sara and
        // two to the company, and why he is not named among failed notices.
        omar = f.addEmployee("EMP000103", "عمر", "Omar", 2000);
    }
    ~PayrollScreens() override
    {
        // The body of a destructor runs before the members are destroyed, so both pointers are
        // cleared while the recorders still exist.
        PrintService::install(nullptr);
        Dialogs::install(nullptr);
    }

    // Gives an empty string when no snack was shown, so a comparison fails with a readable message
    // instead of reading past an empty list.
    QString lastSnack() const { return dialogs.snacks.empty() ? QString() : dialogs.snacks.back().message; }
    // Searches the filtered rows only, so an employee hidden by a filter is not found. The result
    // refers into the controller's list, which a reload may replace; the tests call this again
    // after each action instead of holding on to it. When nobody matches, the failure is recorded
    // and the first row returned, which requires a list that is not empty.
    const EmployeeSalaryModel &row(const LocalSalaryControllerImp &c, qint64 employee)
    {
        for (const EmployeeSalaryModel &s : c.filteredSalaries)
            if (s.employeeId == QString::number(employee))
                return s;
        ADD_FAILURE() << "no salary of " << employee;
        return c.filteredSalaries.front();
    }

    // Declaration order matters: the server is built first, so its port can be asked for in the
    // constructor body, and it is destroyed last, after the fixture that sends to it.
    SmtpTestServer server;
    PayrollFixture f;
    ZatcaScopedTexts texts{QStringLiteral("en")};
    RecordingDialogs dialogs;
    RecordingPrintService printer;
    qint64 advance = 0, ahmad = 0, sara = 0, omar = 0;
};

} // namespace

// The steps build on each other and cannot be reordered: the early deduction shapes Omar's net,
// the payments settle what the run recorded, and the totals and report figures follow from all of
// them.
TEST_F(PayrollScreens, AMonthIsRunPaidAndDeductedThroughTheSalaryScreen)
{
    LocalSalaryControllerImp c(loopbackMail());
    c.onInit();
    coro::wait(c.getSalariesList());
    // This check also fills the month and year selection, as text without a leading zero, which
    // the filter part further down depends on.
    coro::wait(c.checkCanDownloadSalaries(3, 2025));
    EXPECT_TRUE(c.canDownloadSalaries);
    EXPECT_EQ(c.selectedMonth, "3");
    EXPECT_EQ(c.selectedYear, "2025");

    // A deduction waits for the run.
    coro::wait(c.addEmployeeDeduction({{"employee_id", std::to_string(omar)}, {"deduction_type_id", std::to_string(advance)},
                                       {"deduction_amount", "200"}, {"deduction_reason", "سلفة"},
                                       {"salary_month", "3"}, {"salary_year", "2025"}}));
    // No salary row exists yet, so for now the deduction shows only in this list. The run takes it
    // off Omar's pay: 2000 - 200 = 1800.
    ASSERT_EQ(c.employeeDeductions.size(), 1u);

    // The spy has to be attached before the run, since it records only signals emitted from then
    // on. Argument 1 of each signal is the message; later steps read the newest one with last().
    QSignalSpy shown(&c, &LocalSalaryController::successDialog);
    coro::wait(c.downloadSalaries(3, 2025, true));
    // Asserted, not expected, because the next line indexes the first signal.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0][1].toString(), "Salaries for the month of  3/2025 have been downloaded successfully\n"
                                      "Number of salaries loaded:  3");
    // Everything after this looks rows up through row(), which needs a filled list, so the test
    // stops here if the run recorded nothing.
    ASSERT_EQ(c.filteredSalaries.size(), 3u);
    // Once March has been run it is no longer on offer for download.
    EXPECT_FALSE(c.canDownloadSalaries);
    // Ahmad: 3000 + 500 = 3500. Figures are held as text with one decimal, so they are compared as
    // strings.
    EXPECT_EQ(row(c, ahmad).netSalary, "3500.0");
    EXPECT_EQ(row(c, omar).netSalary, "1800.0");

    // Each employee with an address gets both notices; the company its two reports.
    const auto mails = server.mails();
    // Two notices each for Ahmad and Sara, and two reports for the company: 2 x 2 + 2 = 6.
    EXPECT_EQ(mails.size(), 6u);
    int toAhmad = 0, toCompany = 0;
    for (const auto &m : mails) {
        // contains() gives a bool, so a mail adds one at most to each counter, even if the address
        // were listed twice.
        toAhmad += m.recipients.contains("ahmad@shop.test");
        toCompany += m.recipients.contains("accounts@shop.test");
    }
    EXPECT_EQ(toAhmad, 2);
    EXPECT_EQ(toCompany, 2);

    // A month not yet begun is refused, and the button still follows the current month.
    coro::wait(c.downloadSalaries(4, 2025, false));
    // The expected print dates in these tests put today at 15 March 2025, so April still lies
    // ahead.
    EXPECT_EQ(lastSnack(), "The salaries of a month that has not begun cannot be downloaded.");
    EXPECT_FALSE(c.canDownloadSalaries);

    // Ahmad is paid in full from the full dialog.
    const double ahmadLeft = LocalSalaryControllerImp::remainingOf(row(c, ahmad));
    // A false result means there is no objection; otherwise the refusal holds the reason.
    EXPECT_FALSE(LocalSalaryControllerImp::fullPaymentRefusal("3500", ahmadLeft));
    coro::wait(c.paySalary(*row(c, ahmad).id, "TR-9", 3500, ahmadLeft));
    EXPECT_EQ(row(c, ahmad).paymentStatus, "paid");
    EXPECT_EQ(row(c, ahmad).remainingBalance, "0.0");
    // The dialog writes amounts with two decimals, while the row keeps one. The spaces before the
    // line breaks are part of the expected text.
    EXPECT_EQ(shown.last()[1].toString(), "Salary paid in full successfully\nAmount Paid: 3500.00 \nTotal Paid: 3500.00 \nRemaining : 0.00 ");

    // Sara is paid in part; the full dialog given less records a part payment too.
    const double saraLeft = LocalSalaryControllerImp::remainingOf(row(c, sara));
    // Sara still has 2500 due, and a part payment of that whole amount is refused; 1000 is
    // accepted because something remains.
    EXPECT_EQ(LocalSalaryControllerImp::partialPaymentRefusal("2500", saraLeft), "758");
    EXPECT_FALSE(LocalSalaryControllerImp::partialPaymentRefusal("1000", saraLeft));
    // 2500 - 1000 leaves 1500.
    coro::wait(c.partialPayment(*row(c, sara).id, "", "advance", 1000));
    EXPECT_EQ(row(c, sara).paymentStatus, "partially_paid");
    EXPECT_EQ(row(c, sara).remainingBalance, "1500.0");
    // Omar has 1800 due and gets 500 through the full payment call. The amount is below the rest,
    // so the row becomes partially_paid with 1300 left.
    coro::wait(c.paySalary(*row(c, omar).id, "", 500, LocalSalaryControllerImp::remainingOf(row(c, omar))));
    // Read from the stored row, not from the screen: with no note given, one is written in Arabic
    // although the screen is in English, trailing space included.
    EXPECT_EQ(f.salary(omar)["notes"], "دفعة جزئية: 500.0 ");
    EXPECT_EQ(row(c, omar).paymentStatus, "partially_paid");

    // A deduction after the run recalculates Sara's row; a paid salary is closed to it.
    coro::wait(c.addEmployeeDeduction({{"employee_id", std::to_string(sara)}, {"deduction_type_id", std::to_string(advance)},
                                       {"deduction_amount", "100"}, {"deduction_reason", ""},
                                       {"salary_month", "3"}, {"salary_year", "2025"}}));
    // The net drops to 2500 - 100 = 2400, and the 1000 already paid is kept, so 1400 remains.
    EXPECT_EQ(row(c, sara).netSalary, "2400.0");
    EXPECT_EQ(row(c, sara).remainingBalance, "1400.0");
    // Omar's deduction is in the list too; the one just added for Sara is expected at the front.
    // The id is copied out before the update reloads anything.
    const QString saraEntry = *c.employeeDeductions.front().id;
    coro::wait(c.updateDeduction(saraEntry, {{"deduction_amount", "300"}, {"deduction_reason", "تأخير"}}));
    // The new amount replaces the old 100 and is not added to it: the net becomes 2500 - 300 =
    // 2200, and 2200 - 1000 paid leaves 1200.
    EXPECT_EQ(row(c, sara).deductions, "300.0");
    EXPECT_EQ(row(c, sara).remainingBalance, "1200.0");
    coro::wait(c.addEmployeeDeduction({{"employee_id", std::to_string(ahmad)}, {"deduction_type_id", std::to_string(advance)},
                                       {"deduction_amount", "50"}, {"deduction_reason", ""},
                                       {"salary_month", "3"}, {"salary_year", "2025"}}));
    // Ahmad's row was settled above, so his net stays 3500 and the totals below are not touched by
    // these 50.
    EXPECT_EQ(lastSnack(), "A deduction cannot be added after the salary is paid.");

    // The cards add up what the database holds.
    const SqlRow sums = f.db.db().queryFirst("SELECT SUM(net_salary) AS net, SUM(paid_amount) AS paid, "
                                             "SUM(remaining_balance) AS rest FROM employee_salaries");
    // Net is 3500 + 2200 + 1800 = 7500, paid 3500 + 1000 + 500 = 5000, and the rest 0 + 1200 +
    // 1300 = 2500.
    EXPECT_DOUBLE_EQ(c.totalNetSalaries, sums["net"].get<double>());
    EXPECT_DOUBLE_EQ(c.totalPaid, sums["paid"].get<double>());
    EXPECT_DOUBLE_EQ(c.totalRemaining, sums["rest"].get<double>());
    // One salary is paid and two are paid in part, so none is left pending.
    EXPECT_EQ(c.pendingCount, 0);

    // Filters narrow the table; the cards stay those of every row.
    struct Case {
        const char *search;
        std::optional<QString> status;
        size_t rows;
    };
    // "0102" finds Sara by part of her code, and "sa" finds her by name regardless of case. Each
    // case sets both filters, so nothing carries over from the one before, and the last leaves
    // both off.
    for (const Case &k : {Case{"", QStringLiteral("paid"), 1}, Case{"", QStringLiteral("partially_paid"), 2},
                          Case{"0102", std::nullopt, 1}, Case{"sa", std::nullopt, 1}, Case{"", std::nullopt, 3}}) {
        c.searchController->setText(k.search);
        c.selectedPaymentStatus = k.status;
        coro::wait(c.filterSalaries());
        EXPECT_EQ(c.filteredSalaries.size(), k.rows) << k.search;
        // The count of matches is kept apart from the rows on screen, so the two are checked
        // separately.
        EXPECT_EQ(c.matchCount(), qint64(k.rows)) << k.search;
    }
    // The month is matched as text: the rows hold "3", so "03" finds nothing. The totals keep
    // their 7500 even with an empty table.
    c.selectedMonth = QStringLiteral("03");
    coro::wait(c.filterSalaries());
    EXPECT_TRUE(c.filteredSalaries.empty());
    EXPECT_DOUBLE_EQ(c.totalNetSalaries, sums["net"].get<double>());
    coro::wait(c.clearFilters());
    EXPECT_EQ(c.filteredSalaries.size(), 3u);
    // Clearing drops the month altogether; it does not return to the current one. The report below
    // therefore sets it again.
    EXPECT_FALSE(c.selectedMonth);

    // The salaries report of the filtered rows, shared as a PDF and read back.
    c.selectedMonth = QStringLiteral("3");
    // This leaves Sara and Omar, the two rows the report figures are made of.
    c.selectedPaymentStatus = QStringLiteral("partially_paid");
    coro::wait(c.filterSalaries());
    coro::wait(c.printSalariesReport());
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_TRUE(printer.jobs[0].fileName.startsWith("Salaries_Report_"));
    EXPECT_TRUE(printer.jobs[0].fileName.endsWith(".pdf"));
    // The flag has to be down again once printing ends, or the screen would still count as busy.
    EXPECT_FALSE(c.isPrinting);
    EXPECT_EQ(lastSnack(), "Report Printed Successfully");
    // The checks look for pieces of text, so the layout may change while the wording and figures
    // may not. The remaining 2500 is Sara's 1200 and Omar's 1300.
    const QString text = doctools::pdfText(printer.jobs[0].pdf);
    doctools::keepPdf(printer.jobs[0].pdf, "salaries_report", true);
    for (const char *expected : {"Salaries Report", "Nada Shop", "Month : March", "Payment Status : Partially Paid",
                                 "Sara", "Omar", "3/2025", "Collection Rate", "Remaining to Pay"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // Ahmad is paid in full, so the status filter keeps him out of the printed rows as well.
    EXPECT_FALSE(text.contains("Ahmad"));
    // Sara 2200 with 1000 paid, Omar 1800 with 500 paid: 4000, 1500, 37.5%.
    for (const char *figure : {"4000", "1500", "2500", "37.5%"})
        EXPECT_TRUE(text.contains(figure)) << figure;
}

TEST_F(PayrollScreens, TheRegisterListsFiltersReportsAndKeepsPaidEmployees)
{
    // Written straight to the table, before the list loads, so that one employee differs from the
    // others in both status and department.
    f.db.db().execute("UPDATE employees SET employee_status = 'terminated', department_name = 'الموارد البشرية' WHERE id = ?", {omar});
    LocalEmployeesViewControllerImp list;
    list.onInit();
    coro::wait(list.getData());
    ASSERT_EQ(list.employees.size(), 3u);
    EXPECT_EQ(list.employees.front().id, QString::number(omar));   // newest first
    EXPECT_EQ(list.activeCount, 2);
    EXPECT_EQ(list.terminatedCount, 1);
    // The average covers all three, the terminated one included: (3000 + 2500 + 2000) / 3 = 2500.
    // Active employees alone would give 2750.
    EXPECT_DOUBLE_EQ(list.averageSalary, 2500);
    // Omar's department, and the one Ahmad and Sara share.
    EXPECT_EQ(list.getUniqueDepartments().size(), 2);
    // With the newest first, the last entry is Ahmad, whose only allowance is 500.
    EXPECT_DOUBLE_EQ(LocalEmployeesViewControllerImp::calculateTotalAllowances(list.employees.back()), 500);

    // The lower-case text matches the codes EMP000101 to EMP000103, so the search ignores case and
    // accepts part of a code.
    list.searchController->setText("emp00010");
    list.searchEmployees("emp00010");
    EXPECT_EQ(list.filteredEmployees.size(), 3u);
    list.filterByStatus(QStringLiteral("active"));
    EXPECT_EQ(list.filteredEmployees.size(), 2u);
    list.searchEmployees("sara");
    EXPECT_EQ(list.filteredEmployees.size(), 1u);
    list.clearFilters();
    EXPECT_EQ(list.filteredEmployees.size(), 3u);

    // The report prints what the list shows, with the filter in its title box.
    list.filterByStatus(QStringLiteral("active"));
    // The payroll total is Ahmad's 3500 with his allowance plus Sara's 2500, which makes 6000;
    // Omar's 2000 is filtered out.
    coro::wait(list.printEmployeesReport());
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_TRUE(printer.jobs[0].fileName.startsWith("Employees_Report_"));
    const QString text = doctools::pdfText(printer.jobs[0].pdf);
    doctools::keepPdf(printer.jobs[0].pdf, "employees_report", true);
    for (const char *expected : {"Employees Report", "Status : Active", "Print Date : 15-3-2025 10:0", "Ahmad", "Sara",
                                 "EMP000101", "Total Payroll", "6000", "3500"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Omar"));

    // With "auto_print" the print dialog opens instead, and nothing is stored.
    f.db.store().setBool("auto_print", true);
    // The recorder keeps the earlier job, so this one is the second, at index 1.
    coro::wait(list.printEmployeesReport());
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_EQ(printer.jobs[1].kind, RecordingPrintService::Job::Dialog);
    EXPECT_FALSE(f.db.store().contains("printer_configured"));

    // An employee with payroll stays, and the owner is told why.
    ASSERT_EQ(f.data.downloadSalaries(3, 2025, false)["status"], "success");
    coro::wait(list.deleteEmployee(QString::number(ahmad)));
    EXPECT_EQ(dialogs.snacks.back().message,
              "An employee with recorded salaries cannot be deleted; his status can be changed to terminated instead.");
    // All three are still there, so the refused deletion removed nothing.
    EXPECT_EQ(f.db.count("employees"), 3);
    // Omar left before the run: he has no payroll and goes.
    coro::wait(list.deleteEmployee(QString::number(omar)));
    EXPECT_EQ(dialogs.snacks.back().message, "Employee deleted successfully");
    // Loaded again from the database, so the count shows what was stored and not just what the
    // screen dropped.
    coro::wait(list.getData());
    EXPECT_EQ(list.employees.size(), 2u);
}

// Plain functions are tested here, without a database: rounding, the date text, and the share of
// net pay that has been paid.
TEST(PayrollReportFigures, AmountsRoundHalvesAwayAndTheRateIsNotCapped)
{
    // Halves move away from zero, so 2499.5 gives 2500 and -2.5 gives -3. A value that rounds to
    // zero prints without a minus sign: -0.4 gives "0".
    for (const auto &[value, text] : std::vector<std::pair<double, const char *>>{
             {2499.5, "2500"}, {1234.4, "1234"}, {-2.5, "-3"}, {0.4, "0"}, {-0.4, "0"}})
        EXPECT_EQ(employee_reports::wholeAmount(value), text) << value;
    // Day, month, hour and minute are written without leading zeros, which is also why the reports
    // show ten o'clock as 10:0.
    EXPECT_EQ(employee_reports::printDateText(QDateTime(QDate(2025, 3, 5), QTime(9, 7))), "5-3-2025 9:7");

    // Sets only the three fields the totals are checked through; the figures are text, as in the
    // stored rows.
    auto salary = [](const char *net, const char *paid, const char *status) {
        EmployeeSalaryModel s;
        s.netSalary = QString(net);
        s.paidAmount = QString(paid);
        s.paymentStatus = QString(status);
        return s;
    };
    struct Case {
        std::vector<EmployeeSalaryModel> rows;
        double rate;
    };
    // No rows give 0, and so does a net of 0 with 50 paid, where dividing would fail. 3000 of 4000
    // is 75 and 500 of 400 is 125. Text that is not a number counts as 0, so the last case is 2 of
    // 3.
    for (const Case &k : {Case{{}, 0}, Case{{salary("3000.0", "3000.0", "paid"), salary("1000.0", "0.0", "pending")}, 75},
                          Case{{salary("0", "50", "odd")}, 0}, Case{{salary("400", "500", "paid")}, 125},
                          Case{{salary("3", "2", "partially_paid"), salary("x", "y", "pending")}, 200.0 / 3}}) {
        // 200 / 3 has no exact binary form, so the rates are compared within a small tolerance.
        EXPECT_NEAR(employee_reports::salaryTotals(k.rows).collectionRate(), k.rate, 1e-9);
    }
}

TEST_F(PayrollScreens, TheEditFormSavesOnlyWhatChangedAndTheSummaryCountsFixedAllowances)
{
    const Json list = f.data.getData();
    // Filled from the stored row, because the form's notion of a change is a difference from this
    // model. An employee not found would leave it empty and fail the checks that follow.
    EmployeeModel stored;
    for (const Json &row : list["data"])
        if (row["id"] == ahmad)
            stored = EmployeeModel::fromJson(row);
    LocalEmployeesEditControllerImp edit(stored);
    edit.onInit();
    EXPECT_EQ(edit.basicSalaryController->text(), "3000.0");
    // Both ids must be found when the form opens, or an untouched form would look changed.
    ASSERT_TRUE(edit.selectedDepartmentId);
    ASSERT_TRUE(edit.selectedPositionId);
    ASSERT_EQ(edit.employeeAllowances.size(), 1u);
    // 3000 basic and the fixed 500.
    EXPECT_DOUBLE_EQ(edit.netSalary, 3500);
    // Loaded as stored, nothing has changed: the department compares by its stored name.
    EXPECT_FALSE(edit.isDataChanged());

    // One edit per case, with a name that tells which of them went unnoticed.
    struct Case {
        const char *what;
        std::function<void(LocalEmployeesEditControllerImp &)> change;
    };
    for (const Case &k : {Case{"name", [](auto &c) { c.nameEnController->setText("Ahmed"); }},
                          Case{"status", [](auto &c) { c.employeeStatus = "terminated"; }},
                          Case{"allowance amount", [](auto &c) { c.setAllowanceAmount(0, "600"); }},
                          Case{"allowance removed", [](auto &c) { c.removeAllowance(0); }},
                          Case{"department", [](auto &c) { c.onDepartmentChanged("financial_affairs"); }},
                          Case{"photo", [](auto &c) { c.imageFile = QStringLiteral("/tmp/face.png"); }}}) {
        // A new form for each case: with a shared one, the first edit would already count as a
        // change and hide the others.
        LocalEmployeesEditControllerImp c(stored);
        c.onInit();
        k.change(c);
        EXPECT_TRUE(c.isDataChanged()) << k.what;
    }

    // A percentage allowance stays in the form and never enters the summary, which counts
    // what the salary run pays: basic 5,000 and the fixed 500, not 10 % more.
    edit.addAllowance();
    // Index 0 is the stored housing allowance, so the entry just added is at index 1. Its amount
    // of 10 is read as a percentage because of the chosen allowance.
    edit.updateAllowance(1, "sales_commission");
    edit.setAllowanceAmount(1, "10");
    // The comma is a thousands separator and must be accepted: 5,000 + 500 = 5500. Counting the
    // commission would give 6000.
    edit.basicSalaryController->setText("5,000");
    EXPECT_DOUBLE_EQ(edit.totalAllowances, 500);
    EXPECT_DOUBLE_EQ(edit.netSalary, 5500);

    // Codes are EMP and six digits, leading zeros kept.
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(QRegularExpression("^EMP[0-9]{6}$").match(LocalEmployeesFormController::generateEmployeeCode()).hasMatch());
    // Today is passed in, so the result does not depend on the clock. Only completed years count:
    // born on 16 March 1990, one is still 34 on 15 March 2025; born on the 15th, already 35.
    const QDate today(2025, 3, 15);
    EXPECT_EQ(LocalEmployeesFormController::yearsSince(QDate(2025, 3, 15), today), 0);
    EXPECT_EQ(LocalEmployeesFormController::yearsSince(QDate(1990, 3, 16), today), 34);
    EXPECT_EQ(LocalEmployeesFormController::yearsSince(QDate(1990, 3, 15), today), 35);
}

// The report is built directly from models, with no controller or stored employees; the database
// serves for the language setting.
TEST(PayrollReportArabic, TheSalariesReportReadsInArabicWithTheMonthAndNames)
{
    TempDatabase db;
    db.env().services().setLang("ar");
    ZatcaScopedTexts texts{QStringLiteral("ar")};
    // arabicNames stays at its default here, and the Arabic names are expected on the page; the
    // English test turns it off.
    employee_reports::SalariesReportInput input;
    // Forty-five rows are more than one page holds, which the page checks below need.
    for (int i = 0; i < 45; ++i) {
        EmployeeSalaryModel s;
        s.nameAr = QStringLiteral("موظف رقم %1").arg(i + 1);
        s.nameEn = QStringLiteral("Employee %1").arg(i + 1);
        s.basicSalary = QStringLiteral("2499.5");
        s.allowances = std::nullopt;   // a missing figure prints 0 rather than failing the report
        s.deductions = QStringLiteral("0.0");
        s.netSalary = QStringLiteral("2499.5");
        s.paidAmount = QStringLiteral("0.0");
        s.remainingBalance = QStringLiteral("2499.5");
        s.salaryMonth = QStringLiteral("3");
        s.salaryYear = QStringLiteral("2025");
        s.paymentStatus = QStringLiteral("pending");
        input.salaries.push_back(s);
    }
    // The number 3 is expected to appear as the month's Arabic name in the heading.
    input.month = QStringLiteral("3");
    input.year = QStringLiteral("2025");
    employee_reports::Company company{QStringLiteral("متجر الندى"), QStringLiteral("الرياض"), QStringLiteral("0110000000"),
                                      QStringLiteral("a@shop.test"), QImage()};
    const pdf::Rendered rendered = pdf::render(employee_reports::salariesReport(input, company, "15-3-2025 10:0", QImage()));
    // Stops here with the renderer's own message, since reading text from a failed result would
    // only blur the cause.
    ASSERT_TRUE(rendered.error.isEmpty()) << rendered.error.toStdString();
    doctools::keepPdf(rendered.bytes, "salaries_report_ar", true);
    // A long list runs over pages, each under the company header.
    ASSERT_GE(doctools::pdfPageSizes(rendered.bytes).size(), 2);
    const QString first = doctools::pdfText(rendered.bytes, 1), second = doctools::pdfText(rendered.bytes, 2);
    // Amounts in cents, as every other paper prints them.
    for (const char *expected : {"تقرير الرواتب", "مارس", "موظف رقم 1", "2499.50"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(second.contains(QString::fromUtf8("متجر الندى")));
    // The last employee must be in the document, so no row is lost at a page break.
    EXPECT_TRUE(doctools::pdfText(rendered.bytes).contains(QString::fromUtf8("موظف رقم 45")));
}

// An English salaries report reads from the left: each row's number, the employee, the
// month, then the figures and the status; each total's caption before its amount.
TEST(PayrollReportEnglish, TheSalariesReportReadsLeftToRight)
{
    TempDatabase db;
    db.env().services().setLang("en");
    ZatcaScopedTexts texts{QStringLiteral("en")};
    employee_reports::SalariesReportInput input;
    // Each row carries both names, and this picks the English one.
    input.arabicNames = false;
    for (int i = 0; i < 3; ++i) {
        EmployeeSalaryModel s;
        s.nameAr = QStringLiteral("موظف رقم %1").arg(i + 1);
        s.nameEn = QStringLiteral("Employee %1").arg(i + 1);
        s.basicSalary = QStringLiteral("2499.5");
        s.netSalary = QStringLiteral("2499.5");
        s.paidAmount = QStringLiteral("0.0");
        s.remainingBalance = QStringLiteral("2499.5");
        s.salaryMonth = QStringLiteral("3");
        s.salaryYear = QStringLiteral("2025");
        s.paymentStatus = QStringLiteral("pending");
        input.salaries.push_back(s);
    }
    const employee_reports::Company company{QStringLiteral("Nada Shop"), QStringLiteral("Riyadh"), QStringLiteral("0110000000"),
                                            QStringLiteral("a@shop.test"), QImage()};
    const pdf::Rendered rendered = pdf::render(employee_reports::salariesReport(input, company, "15-3-2025 10:0", QImage()));
    ASSERT_TRUE(rendered.error.isEmpty()) << rendered.error.toStdString();
    doctools::keepPdf(rendered.bytes, "salaries_report_en", true);
    // Split into lines because left and right can only be compared as positions within a single
    // line.
    const QStringList lines = doctools::pdfText(rendered.bytes, 1, true).split(QLatin1Char('\n'));
    // Gives the first line holding the text, or an empty string; the callers assert on that before
    // they compare positions.
    const auto lineWith = [&](const QString &part) {
        for (const QString &line : lines)
            if (line.contains(part))
                return line;
        return QString();
    };
    const QString row = lineWith(QStringLiteral("Employee 2"));
    ASSERT_FALSE(row.isEmpty());
    // The row number must come first. Without it, "2 " would first match at the end of "Employee
    // 2", the search for the name would start past that point, and the check would fail.
    const QStringList inOrder{QStringLiteral("2 "), QStringLiteral("Employee 2"), QStringLiteral("3/2025"), QStringLiteral("2499.50"),
                              trKey("781")};
    // Starting at -1 lets the first search begin at position 0, and still makes a missing first
    // part fail, since indexOf then gives -1, which is not greater.
    qsizetype at = -1;
    for (const QString &part : inOrder) {
        const qsizetype next = row.indexOf(part, at + 1);
        EXPECT_GT(next, at) << part.toStdString() << " in: " << row.toStdString();
        // Keeps the last good position when a part is missing, so the remaining parts are still
        // tested against it.
        at = std::max(at, next);
    }
    // Three rows of 2499.5 make 7498.50. If the amount were missing its position would be -1, and
    // the comparison below would fail.
    const QString total = lineWith(trKey("1340"));
    ASSERT_FALSE(total.isEmpty());
    EXPECT_LT(total.indexOf(trKey("1340")), total.indexOf(QStringLiteral("7498.50"))) << total.toStdString();
}

// The English employees report prints its column titles and the built-in departments
// and positions in whole words.
TEST(PayrollReportEnglish, TheEmployeesReportPrintsWholeWords)
{
    TempDatabase db;
    db.env().services().setLang("en");
    ZatcaScopedTexts texts{QStringLiteral("en")};
    employee_reports::EmployeesReportInput input;
    // One model serves for both employees: push_back stores a copy, so changing the name and
    // status afterwards gives a second row with the same code, department and position.
    EmployeeModel e;
    e.employeeCode = QStringLiteral("EMP000101");
    e.nameAr = QStringLiteral("أحمد");
    e.nameEn = QStringLiteral("Ahmad");
    // Only the Arabic names of the department and position are given, so the English words
    // expected below must come from the report's own translation.
    e.departmentName = QStringLiteral("المبيعات والتسويق");
    e.positionName = QStringLiteral("مندوب مبيعات");
    e.basicSalary = QStringLiteral("3000");
    e.employeeStatus = QStringLiteral("active");
    input.employees.push_back(e);
    e.nameEn = QStringLiteral("Omar");
    e.employeeStatus = QStringLiteral("terminated");
    input.employees.push_back(e);
    const employee_reports::Company company{QStringLiteral("Nada Shop"), {}, {}, {}, QImage()};
    const pdf::Rendered rendered = pdf::render(employee_reports::employeesReport(input, company, "15-3-2025 10:0", QImage()));
    ASSERT_TRUE(rendered.error.isEmpty()) << rendered.error.toStdString();
    doctools::keepPdf(rendered.bytes, "employees_report_en", true);
    // Whole words are compared, not pieces of text: a title broken inside a word would leave two
    // fragments and match neither.
    const QStringList words = doctools::pdfText(rendered.bytes).simplified().split(QLatin1Char(' '));
    for (const char *whole : {"Department", "Position", "Allowances", "Status", "Sales", "Representative", "Marketing", "Terminated"})
        EXPECT_TRUE(words.contains(QString::fromLatin1(whole))) << whole << " in: " << words.join(" ").toStdString();
}

// Three attempts on one form: the first lacks a department, the second uses a taken address, the
// third succeeds. What was typed has to survive the first two.
TEST_F(PayrollScreens, ANewEmployeeGetsAFreeCodeAndADuplicateAddressKeepsTheForm)
{
    RecordingCatalogueWindow window;
    LocalEmployeesAddControllerImp add;
    add.onInit();
    QObject form;
    // Binds a validator that accepts everything, so the refusals below come from the controller
    // and the database, not from the field checks.
    add.formKey->bind(&form, [] { return true; });
    add.nameArController->setText("ليلى");
    add.nameEnController->setText("Layla");
    add.emailController->setText("ahmad@shop.test");   // Ahmad's address
    add.basicSalaryController->setText("4000");
    coro::wait(add.addEmployee());
    EXPECT_EQ(dialogs.snacks.back().message, trKey("717"));   // no department yet
    add.onDepartmentChanged("financial_affairs");
    add.selectedPositionId = QStringLiteral("accountant");
    add.hireDate = QDate(2024, 3, 5);
    // Both the code and the address now belong to Ahmad. The address is reported to the user; the
    // code is replaced on the successful save without a word.
    add.employeeCodeController->setText("EMP000101");   // drawn, but Ahmad has it

    coro::wait(add.addEmployee());
    EXPECT_EQ(dialogs.snacks.back().message, trKey("payroll_error_add_employee") + trKey("database_taken"));
    // Back to none, so the form stays in use with its texts kept and can be sent again.
    EXPECT_EQ(add.statusRequest, StatusRequest::none);
    EXPECT_EQ(add.nameEnController->text(), "Layla");
    EXPECT_EQ(f.db.count("employees"), 3);

    // The address is the only field corrected; the code field still holds what was entered.
    add.emailController->setText("layla@shop.test");
    coro::wait(add.addEmployee());
    const SqlRow layla = f.db.db().queryFirst("SELECT * FROM employees WHERE name_en = 'Layla'");
    // queryFirst gives null when nothing matches, so this guards the field reads below.
    ASSERT_FALSE(layla.is_null());
    const QString code = sqlvalue::text(layla["employee_code"]);
    EXPECT_NE(code, "EMP000101");
    EXPECT_TRUE(QRegularExpression("^EMP[0-9]{6}$").match(code).hasMatch());
    // The form held ids; the row stores the Arabic names that belong to them, whatever the
    // screen's language.
    EXPECT_EQ(layla["department_name"], "الشؤون المالية");
    EXPECT_EQ(layla["position_name"], "محاسب");
    EXPECT_EQ(layla["hire_date"], "2024-03-05");
    // No birth date was chosen, and it is stored as empty text, not as null.
    EXPECT_EQ(layla["birth_date"], "");
    // Just one pass through the windows is recorded, from the save that succeeded; the two refused
    // attempts moved nothing.
    EXPECT_EQ(window.trail(), QStringList({"back", "message", "closeDialog", "clearAllAndOpen"}));
}

// A run that was to send the salary e-mails tells what became of them as it is, and why,
// and that the salaries were recorded: with no mail account nothing went, with a refused
// login or a certificate that cannot be verified each mail failed; never a word that
// reads as if they were sent. The employees whose notices did not go are named, in the
// screen's language, and the notice stays until it is closed.
TEST_F(PayrollScreens, ARunTellsWhatBecameOfItsMails)
{
    // Throws on every send without contacting the server, so nothing can be delivered in that
    // case.
    struct UnverifiedCertificate : MailService {
        QString send(const MailMessage &) override
        {
            // The expected notice is worded for this kind of fault; the technical text does not
            // appear in it.
            throw MailError("SSL peer certificate or SSH remote key was not OK", MailFault::Certificate);
        }
    };
    // Sara's address is refused; everyone else's mail goes.
    struct RefusesSara : MailService {
        // Everyone else's mail goes through the loopback service, so deliveries are still counted
        // at the test server.
        std::shared_ptr<MailService> loopback = loopbackMail();
        QString send(const MailMessage &m) override
        {
            if (m.recipient == QLatin1String("sara@shop.test"))
                throw MailError("550 mailbox unavailable", MailFault::Refused);
            return loopback->send(m);
        }
    };
    // The cases share one settings store, and the earlier ones remove or spoil the password, so
    // later ones have to put it back.
    const auto rightPassword = [](SettingsStore &s) { s.setString(SmtpAccount::kPasswordKey, "app-password-1"); };
    struct Case {
        const char *name;
        const char *language;
        std::function<void(SettingsStore &)> account;
        std::shared_ptr<MailService> mail;
        QString said;
        size_t delivered;   // Ahmad's two notices and the two company reports, or none
    };
    // Omar is absent from every list because he has no address, not because his mail went. When
    // only Sara is refused, the company line is left out too and four mails arrive: Ahmad's two
    // and the two reports.
    const std::vector<Case> cases = {
        {"no mail account", "en", [](SettingsStore &s) { s.remove(SmtpAccount::kPasswordKey); }, loopbackMail(),
         "No e-mail was sent: no mail account is set up\nThe salaries themselves were recorded.", 0},
        {"login refused", "en", [](SettingsStore &s) { s.setString(SmtpAccount::kPasswordKey, "wrong"); }, loopbackMail(),
         "The salary e-mails to Ahmad, Sara could not be sent: the mail server refused the user name or password\n"
         "The company's salary report could not be sent\nThe salaries themselves were recorded.", 0},
        {"certificate not verified", "ar", rightPassword, std::make_shared<UnverifiedCertificate>(),
         "تعذر إرسال رسائل الرواتب إلى أحمد، سارة: تعذر التحقق من شهادة خادم البريد\n"
         "تعذر إرسال تقرير رواتب الشركة\nأما الرواتب نفسها فقد سُجّلت.", 0},
        {"one address refused", "en", rightPassword, std::make_shared<RefusesSara>(),
         "The salary e-mails to Sara could not be sent: the mail server refused the message\n"
         "The salaries themselves were recorded.", 4},
        {"one address refused", "ar", rightPassword, std::make_shared<RefusesSara>(),
         "تعذر إرسال رسائل الرواتب إلى سارة: رفض خادم البريد الرسالة\nأما الرواتب نفسها فقد سُجّلت.", 4},
    };
    for (const Case &run : cases) {
        SCOPED_TRACE(std::string(run.name) + ", " + run.language);
        const ZatcaScopedTexts screen{QString::fromLatin1(run.language)};
        f.db.env().services().setLang(QString::fromLatin1(run.language));
        // March can be run once only, so the rows of the previous case are removed before the
        // next.
        f.db.db().execute("DELETE FROM employee_salaries");
        // The settings are changed before the controller is built and the run begins, as the mail
        // service reads its account from them.
        run.account(f.db.store());
        dialogs.snacks.clear();
        dialogs.questions.clear();
        // The server keeps the mails of all cases, so only the difference belongs to this one.
        const size_t before = server.mails().size();
        LocalSalaryControllerImp c(run.mail);
        c.onInit();
        coro::wait(c.getSalariesList());
        coro::wait(c.downloadSalaries(3, 2025, true));
        EXPECT_EQ(c.filteredSalaries.size(), 3u);   // the run stands
        EXPECT_EQ(server.mails().size() - before, run.delivered);
        // The notice is recorded among the questions, not the snacks, as one that waits to be
        // closed. There must be exactly one for the whole run, not one for each failed mail.
        ASSERT_EQ(dialogs.questions.size(), 1u);
        EXPECT_EQ(dialogs.questions[0].title, trKey("123"));
        EXPECT_EQ(dialogs.questions[0].message, run.said);
        // Neither title may also turn up on a passing snack, which would contradict the notice or
        // repeat it.
        for (const auto &snack : dialogs.snacks) {
            EXPECT_NE(snack.title, trKey("1542"));
            EXPECT_NE(snack.title, trKey("123"));
        }
    }
    // The last case leaves the services in Arabic, so the fixture's English is set again.
    f.db.env().services().setLang("en");
}

// The employees report's first summary row adds up: one active employee of five, the
// others inactive, terminated, of a status the register does not know, and of none. The
// ones of no known status used to count in none of its figures.
TEST_F(PayrollScreens, TheEmployeesReportSummaryCountsEveryEmployee)
{
    ZatcaScopedTexts texts{QStringLiteral("en")};
    employee_reports::EmployeesReportInput input;
    // One employee for each possibility; on_leave stands for a status the register does not know,
    // and nullopt for none at all.
    for (const std::optional<QString> &status : std::vector<std::optional<QString>>{
             QStringLiteral("active"), QStringLiteral("inactive"), QStringLiteral("terminated"), QStringLiteral("on_leave"),
             std::nullopt}) {
        EmployeeModel e;
        // The status goes into the name, with "none" for the missing one, so the rows can be told
        // apart in the kept PDF.
        e.nameEn = QStringLiteral("Employee ") + status.value_or(QStringLiteral("none"));
        e.basicSalary = QStringLiteral("3000");
        e.employeeStatus = status;
        input.employees.push_back(e);
    }
    const employee_reports::Company company{QStringLiteral("Nada Shop"), {}, {}, {}, QImage()};
    const pdf::Rendered rendered = pdf::render(employee_reports::employeesReport(input, company, "15-3-2025 10:0", QImage()));
    ASSERT_TRUE(rendered.error.isEmpty()) << rendered.error.toStdString();
    doctools::keepPdf(rendered.bytes, "employees_report_statuses", true);
    // Runs of spaces and line breaks become single spaces, so titles and figures can be matched as
    // one text. Inactive, terminated, on_leave and none make 4, and with the 1 active employee
    // that gives 5.
    const QString text = doctools::pdfText(rendered.bytes).simplified();
    // The figures stand right to left under their titles: not active, active, all.
    EXPECT_TRUE(text.contains(QStringLiteral("Inactive Active Employees Total Employees 4 1 5"))) << text.toStdString();
}
