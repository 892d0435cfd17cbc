// The employee register and the payroll kept on the business server: what the screens'
// controllers post, and what the user is told when the server says yes, says no, or
// answers with an error. The reports are read back from their PDF.
#include "platform/catalogue_window.h"
#include "controller/online_controller/online_employees_controller/online_employees_add_controller.h"
#include "controller/online_controller/online_employees_controller/online_employees_view_controller.h"
#include "controller/online_controller/online_employees_controller/online_employeese_edit_controller.h"
#include "controller/online_controller/online_employees_controller/online_payroll_backend.h"
#include "controller/online_controller/online_employees_controller/online_salary_controller.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "data/functions/online_company_info.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/print_service.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/coro_wait.h"
#include "support/document_tools.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_replies.h"
#include "support/test_env.h"
#include "support/zatca_support.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>

using namespace std::chrono_literals;

namespace {

using online_test::reply;
using online_test::fieldsOf;

// Replies are scripted by these paths and count() compares them with the recorded path exactly, so
// they must stay letter for letter what the controllers post to. kDeductions and kRun each serve
// several requests, told apart by the action field in the body.
const QString kView = QStringLiteral("/api/employee/employee_view.php");
const QString kAdd = QStringLiteral("/api/employee/employee_add.php");
const QString kEdit = QStringLiteral("/api/employee/employee_edit.php");
const QString kDelete = QStringLiteral("/api/employee/employee_delete.php");
const QString kSalaries = QStringLiteral("/api/employee/employee_salaries_view.php");
const QString kPay = QStringLiteral("/api/employee/salary_processing.php");
const QString kDeductions = QStringLiteral("/api/employee/deductions_management.php");
const QString kRun = QStringLiteral("/api/employee/salary_manual_processor.php");
const QString kCompany = QStringLiteral("/api/company_info/viewcompanyinfo.php");

// One row for each status, spread over branches 2, 3 and 2, so that each filter leaves a different
// set. Omar's salary is 0 and he has no allowances key at all, unlike Sara's empty list; the
// register must read both.
const QByteArray kRegister = R"({"status":"success","data":[
 {"id":"1","branch_id":"2","employee_code":"EMP100001","name_ar":"أحمد","name_en":"Ahmad","employee_status":"active",
  "department_name":"الشؤون المالية","basic_salary":"3000",
  "allowances":[{"allowance_id":"housing_allowance","allowance_amount":"500","allowance_type":"fixed","is_active":1}]},
 {"id":"2","branch_id":"3","employee_code":"EMP100002","name_ar":"سارة","name_en":"Sara","employee_status":"inactive",
  "department_name":"المبيعات والتسويق","basic_salary":"2000","allowances":[]},
 {"id":"3","branch_id":"2","employee_code":"EMP100003","name_ar":"عمر","name_en":"Omar","employee_status":"terminated",
  "department_name":"الشؤون المالية","basic_salary":"0"}]})";

// One March row and two April ones, to go with the fixed clock in April 2025. Rows 41 and 42 both
// have 1000 left to pay. In row 42 that comes from 2000 - 100 = 1900 net, less the 900 already
// paid.
const QByteArray kSalaryRows = R"({"status":"success","data":[
 {"id":"31","employee_id":"1","name_ar":"أحمد","name_en":"Ahmad","salary_month":"3","salary_year":"2025","basic_salary":"3000",
  "allowances":"500","deductions":"0","net_salary":"3500","paid_amount":"3500","remaining_balance":"0","payment_status":"paid"},
 {"id":"41","employee_id":"1","name_ar":"أحمد","name_en":"Ahmad","salary_month":"4","salary_year":"2025","basic_salary":"3000",
  "allowances":"0","deductions":"0","net_salary":"1000","paid_amount":"0","remaining_balance":"1000","payment_status":"pending"},
 {"id":"42","employee_id":"2","name_ar":"سارة","name_en":"Sara","salary_month":"4","salary_year":"2025","basic_salary":"2000",
  "allowances":"0","deductions":"100","net_salary":"1900","paid_amount":"900","remaining_balance":"1000","payment_status":"partially_paid"}]})";

// The form fields of a recorded form body, in order.
QString formField(const QByteArray &body, const QString &name)
{
    for (const auto &[k, v] : fieldsOf(body))
        if (k == name)
            return v;
    return QStringLiteral("<none>");
}

// GoogleTest builds a new fixture for each test, so recorded requests, snacks, window calls and
// print jobs start empty and can be counted from zero.
class OnlinePayroll : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.services().setLang("en");
        // The one second given here is the limit that the delayed replies in the payments test are
        // measured against: 300 ms stays within it, 1500 ms goes past it.
        crud = connectToLoopback(server, 1s);
        online_company::forget();
        // These installs hand out pointers to the fixture's own members, which is why TearDown()
        // has to take them back.
        Dialogs::install(&dialogs);
        PrintService::install(&printer);
        Clock::install(&clock);
        // The id matches the manager row scripted below, an admin, and so the register test may
        // expect canViewAllBranches(). The branch stored next is the station's; removing it is how
        // tests play a station without one.
        env.store().setString("id", "12");
        env.store().setString("selected_branch_id", "2");
        env.store().setString("selected_branch_name", "Main");
        server.reply("/api/managers/viewmanagers.php",
                     reply(R"({"status":"success","data":[{"id":12,"name":"Amina","user_type":"admin","branch_id":2}]})"));
        server.reply("/api/branches/viewbranches.php",
                     reply(R"({"status":"success","data":[{"id":2,"name_ar":"الرئيسي","name_en":"Main"},{"id":3,"name_ar":"الشمال","name_en":"North"}]})"));
        // Only reads are scripted here. Writes such as kAdd, kDelete and kEdit are left to the
        // test support's own answer, and the first write of several tests relies on that counting
        // as a success. A reply set later for a path stays in force until it is replaced.
        server.reply(kView, reply(kRegister));
        server.reply(kSalaries, reply(kSalaryRows));
        server.reply(kCompany, reply(R"({"status":"success","data":[{"id":"1","name_ar":"متجر الندى","name_en":"Nada Shop","address":"Riyadh","phone":"0110000000","email":"accounts@shop.test","logo":""}]})"));
    }
    void TearDown() override
    {
        // The installed objects die with the fixture. Without these resets the process-wide
        // pointers would outlive them and the next user would reach freed memory.
        Clock::install(nullptr);
        PrintService::install(nullptr);
        Dialogs::install(nullptr);
    }

    // Counts over the whole test, not since the last step, so callers take the number before an
    // action and compare it afterwards. Reads and writes on one path are counted together.
    int count(const QString &path) const
    {
        int n = 0;
        for (const auto &r : server.requests())
            n += r.path == path;
        return n;
    }
    // Empty when nothing was shown, so a comparison fails cleanly instead of reading the back of
    // an empty list. An earlier message is still returned if the last step showed none; a test
    // that expects the same text twice clears the snacks in between.
    QString lastSnack() const { return dialogs.snacks.empty() ? QString() : dialogs.snacks.back().message; }
    // Keeps the order of the rows, so comparisons check sorting as well as filtering. A row
    // without an id gives an empty string rather than vanishing from the list.
    static QStringList ids(const std::vector<EmployeeModel> &rows)
    {
        QStringList out;
        for (const EmployeeModel &e : rows)
            out << e.id.value_or(QString());
        return out;
    }
    static QStringList ids(const std::vector<EmployeeSalaryModel> &rows)
    {
        QStringList out;
        for (const EmployeeSalaryModel &s : rows)
            out << s.id.value_or(QString());
        return out;
    }
    // The replies every write is tried with besides "success": it is judged by what the
    // reply says whatever the HTTP status, and a server error without a readable answer
    // may have come after the change was stored.
    struct Failing {
        // Printed when an expectation fails, to show which of the replies was being tried.
        const char *name;
        LoopbackServer::Reply reply;
        // What the user must read afterwards: the server's own words when the reply could be read,
        // otherwise one of the fixed texts.
        QString told;
    };
    // The status code matters only when the body cannot be read. HTTP 500 with a readable refusal
    // passes on its message, while "oops" gives serverError() under 400 and outcomeUnknown() under
    // 500, because only the latter leaves it open whether the change was stored.
    std::vector<Failing> failures() const
    {
        return {{"refused", reply(R"({"status":"fail","message":"رفض الخادم"})"), QString::fromUtf8("رفض الخادم")},
                {"HTTP 500 saying why", {500, R"({"status":"fail","message":"مقفل"})", "application/json"}, QString::fromUtf8("مقفل")},
                {"HTTP 400", {400, "oops", "text/plain"}, online_texts::serverError()},
                {"HTTP 500", {500, "oops", "text/plain"}, online_texts::outcomeUnknown()}};
    }

    TestEnv env;
    LoopbackServer server;
    ZatcaScopedTexts texts{QStringLiteral("en")};
    RecordingDialogs dialogs;
    RecordingCatalogueWindow window;
    RecordingPrintService printer;
    // The controllers take "today" from here: 20 April 2025 makes April the month on the salary
    // screen and May 2025 a month that has not begun.
    FixedClock clock{QDateTime(QDate(2025, 4, 20), QTime(10, 0))};
    Crud *crud = nullptr;
    // The form keys are bound to this object together with a check that says yes each time, so the
    // form's own validation never stops a send and the tests see what the controller itself
    // decides.
    QObject shownForm;
};

} // namespace

TEST_F(OnlinePayroll, TheRegisterIsListedByBranchAndDeletesFollowTheServer)
{
    // Created through the registry, the controller starts loading by itself. The ones built on the
    // stack in other tests need an explicit onInit().
    auto *c = Registry::instance().putNew<OnlineEmployeesViewControllerImp>();
    // The load runs asynchronously; nothing below may be read before the requests have settled.
    EXPECT_TRUE(online_test::quiet());
    ASSERT_EQ(c->statusRequest, StatusRequest::success);
    EXPECT_TRUE(c->canViewAllBranches());
    EXPECT_EQ(ids(c->filteredEmployees), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(c->activeCount, 1);
    EXPECT_EQ(c->inactiveCount, 1);
    EXPECT_EQ(c->terminatedCount, 1);
    // (3000 + 2000) / 2 = 2500. Omar's 0 is left out of the divisor too; counting him would give
    // about 1667.
    EXPECT_DOUBLE_EQ(c->averageSalary, 2500);
    EXPECT_EQ(server.lastRequest().path, kView);

    // The filters stay in force over a reload.
    c->applyBranchFilter("2");
    c->filterByStatus(QStringLiteral("active"));
    // Branch 2 leaves Ahmad and Omar, and the status then leaves Ahmad alone, so both filters have
    // to apply together.
    EXPECT_EQ(ids(c->filteredEmployees), QStringList{"1"});
    coro::wait(c->getData());
    EXPECT_EQ(ids(c->filteredEmployees), QStringList{"1"});
    c->clearFilters();
    c->applyBranchFilter("all");
    EXPECT_EQ(ids(c->filteredEmployees), (QStringList{"1", "2", "3"}));

    // The employees report of the rows shown, read back.
    coro::wait(c->printEmployeesReport());
    // An ASSERT, since the lines below index the job; going on without one would read past the
    // end.
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_TRUE(printer.jobs[0].fileName.startsWith("Employees_Report_"));
    const QString report = doctools::pdfText(printer.jobs[0].pdf);
    doctools::keepPdf(printer.jobs[0].pdf, "online_employees_report", true);
    for (const char *expected : {"Employees Report", "Nada Shop", "accounts@shop.test", "Ahmad", "Sara", "Omar", "Inactive"})
        EXPECT_TRUE(report.contains(QString::fromUtf8(expected))) << expected;
    // Sara inactive and Omar terminated are the two not active of three.
    EXPECT_TRUE(report.simplified().contains(QStringLiteral("Inactive Active Employees Total Employees 2 1 3")))
        << report.toStdString();

    // A report of one branch says so in its title.
    c->applyBranchFilter("3");
    coro::wait(c->printEmployeesReport());
    ASSERT_EQ(printer.jobs.size(), 2u);
    // Only Sara belongs to branch 3, so Ahmad of branch 2 must be missing. The title carries the
    // branch's Arabic name although the screens are in English.
    const QString north = doctools::pdfText(printer.jobs[1].pdf);
    EXPECT_TRUE(north.contains(QString::fromUtf8("Branch : الشمال"))) << north.toStdString();
    EXPECT_FALSE(north.contains("Ahmad"));
    c->applyBranchFilter("all");

    // A delete is sent once and the user hears the server's answer.
    coro::wait(c->deleteEmployee("2"));
    // A reload of the list may follow the delete. If the last request is that reload, the delete
    // is the one just before it; otherwise it is the last one itself.
    EXPECT_EQ(server.lastRequest().path == kView ? server.requests().end()[-2].body : server.lastRequest().body,
              QByteArray("employee_id=2"));
    EXPECT_EQ(lastSnack(), trKey("722"));
    // One more request for each reply means that no failure is retried. The status stays success
    // because a refused delete must not replace the loaded list with an error screen.
    for (const Failing &f : failures()) {
        server.reply(kDelete, f.reply);
        const int before = count(kDelete);
        coro::wait(c->deleteEmployee("2"));
        EXPECT_EQ(count(kDelete), before + 1) << f.name;
        EXPECT_EQ(lastSnack(), f.told) << f.name;
        EXPECT_EQ(c->statusRequest, StatusRequest::success) << f.name;
    }

    // A failed load keeps the rows and shows the failure.
    server.reply(kView, {500, "oops", "text/plain"});
    coro::wait(c->getData());
    EXPECT_EQ(c->statusRequest, StatusRequest::serverFailure);
    // All three rows come from earlier loads, as this reply held none. Here the status does
    // change, unlike after a failed delete.
    EXPECT_EQ(c->employees.size(), 3u);
}

TEST_F(OnlinePayroll, ANewEmployeeIsUploadedWithThePhotoAndADuplicateCodeIsDrawnAgain)
{
    QTemporaryDir dir;
    const QString photo = dir.filePath("face.png");
    // A real picture is written to disk and read back, so the upload can be compared byte for byte
    // with the file; a picture encoded again on the way would not match.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(photo));
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray photoBytes = file.readAll();

    OnlineEmployeesAddControllerImp add;
    add.onInit();
    add.formKey->bind(&shownForm, [] { return true; });
    // Drawn by the form as it opens. It is kept to check that this code is sent, and later that a
    // duplicate makes the form draw another.
    const QString drawn = add.employeeCodeController->text();
    add.nameArController->setText(QString::fromUtf8("ليلى"));
    add.nameEnController->setText("Layla Hassan");
    add.emailController->setText("layla@shop.test");
    add.phoneController->setText("0500000001");
    add.basicSalaryController->setText("4000");
    // Department and position are chosen by their ids, but the form sends their Arabic names, as
    // the expected fields below show.
    add.onDepartmentChanged("financial_affairs");
    add.selectedPositionId = QStringLiteral("accountant");
    add.hireDate = QDate(2024, 3, 5);
    add.addAllowance();
    // Allowances are addressed by index, so addAllowance() has to come first to create row 0.
    add.updateAllowance(0, "housing_allowance");
    add.setAllowanceAmount(0, "1500");
    // With a photo the form goes out as separate parts. Once imageFile is reset further down, it
    // goes as a plain form body, which formField() can read.
    add.imageFile = photo;

    coro::wait(add.addEmployee());
    ASSERT_EQ(server.lastRequest().path, kAdd);
    const std::vector<LoopbackServer::Part> parts = server.lastRequest().parts;
    // Order counts, since the parts are compared by index. Fields left untouched are still sent,
    // either empty or with the form's preset, such as permanent, active or single. The typed
    // allowance of "1500" becomes "1500.0".
    const std::vector<std::pair<QByteArray, QByteArray>> expected = {
        {"branch_id", "2"}, {"employee_code", drawn.toUtf8()}, {"name_ar", "ليلى"}, {"name_en", "Layla Hassan"},
        {"email", "layla@shop.test"}, {"phone", "0500000001"}, {"address", ""}, {"national_id", ""},
        {"department_name", "الشؤون المالية"}, {"position_name", "محاسب"}, {"basic_salary", "4000"},
        {"hire_date", "2024-03-05"}, {"contract_type", "permanent"}, {"employee_status", "active"},
        {"bank_account", ""}, {"iban", ""}, {"emergency_contact", ""}, {"emergency_phone", ""}, {"birth_date", ""},
        {"gender", "male"}, {"marital_status", "single"}, {"nationality", ""}, {"qualification", "highSchool"},
        {"experience", ""}, {"notes", ""},
        {"allowances", R"([{"allowance_id":"housing_allowance","allowance_amount":"1500.0","allowance_type":"fixed"}])"}};
    // The one extra part is the photo, which comes last. The check also keeps the loop below from
    // indexing past the end.
    ASSERT_EQ(parts.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(parts[i].name, expected[i].first) << i;
        EXPECT_EQ(parts[i].content, expected[i].second) << expected[i].first.constData();
        EXPECT_TRUE(parts[i].filename.isEmpty());
    }
    EXPECT_EQ(parts.back().name, "files");
    EXPECT_EQ(parts.back().filename, "face.png");
    EXPECT_EQ(parts.back().content, photoBytes);
    // Compared as a whole list, so an extra, missing or reordered window call fails as well.
    EXPECT_EQ(window.trail(), QStringList({"back", "message", "closeDialog", "clearAllAndOpen"}));
    EXPECT_EQ(window.calls.back().route, "/onlineEmployeesView");

    // The server already holds the code: another is drawn and the form stays.
    add.imageFile.reset();
    server.reply(kAdd, reply(R"({"status":"duplicate_error","message":"الرقم مستخدم"})"));
    coro::wait(add.addEmployee());
    EXPECT_EQ(dialogs.snacks.back().title, trKey("721"));
    EXPECT_EQ(lastSnack(), QString::fromUtf8("الرقم مستخدم"));
    EXPECT_EQ(add.statusRequest, StatusRequest::none);
    // The form now shows a new code while the body just sent still carries the old one: the draw
    // happens after the answer, and the next send will use it.
    EXPECT_NE(add.employeeCodeController->text(), drawn);
    EXPECT_EQ(formField(server.lastRequest().body, "employee_code"), drawn);

    // A refusal and an error reply keep the form as typed.
    server.reply(kAdd, reply(R"({"status":"fail","message":"رفض الخادم"})"));
    coro::wait(add.addEmployee());
    EXPECT_EQ(lastSnack(), QString::fromUtf8("رفض الخادم"));
    server.reply(kAdd, {400, "oops", "text/plain"});
    coro::wait(add.addEmployee());
    // An unreadable 400 is checked through the screen's status, whereas the unreadable 500 further
    // down returns the status to none and speaks through a message.
    EXPECT_EQ(add.statusRequest, StatusRequest::serverFailure);
    EXPECT_EQ(add.nameEnController->text(), "Layla Hassan");
    // A server error without a readable answer may have stored the employee.
    server.reply(kAdd, {500, "oops", "text/plain"});
    coro::wait(add.addEmployee());
    EXPECT_EQ(add.statusRequest, StatusRequest::none);
    EXPECT_EQ(lastSnack(), online_texts::outcomeUnknown());
    EXPECT_EQ(add.nameEnController->text(), "Layla Hassan");

    // A server that is down, or one that sends the form elsewhere, is told like on every
    // other screen: nothing stays unsaid.
    {
        // The step before ended with outcomeUnknown(). Clearing the snacks makes sure that what is
        // read next was shown by this attempt.
        dialogs.snacks.clear();
        // Nothing is expected to listen on that port, so the connection fails before the form can
        // be received. That is why the user is told that the server was not reached, and not that
        // the outcome is unknown.
        AppLink::setServer(QStringLiteral("http://127.0.0.1:1/api"));
        coro::wait(add.addEmployee());
        ASSERT_FALSE(dialogs.snacks.empty());
        EXPECT_EQ(dialogs.snacks.back().title, trKey("105"));
        EXPECT_EQ(lastSnack(), online_texts::notReached());
        // The link is put back before the next step, which needs the loopback server again.
        AppLink::setServer(server.url(QStringLiteral("/api")));
        dialogs.snacks.clear();
        // A redirect comes from a server that has already received the form, so the employee may
        // have been stored and the outcome counts as unknown.
        server.reply(kAdd, {302, "", "text/html"});
        coro::wait(add.addEmployee());
        ASSERT_FALSE(dialogs.snacks.empty());
        EXPECT_EQ(lastSnack(), online_texts::outcomeUnknown());
        EXPECT_EQ(add.nameEnController->text(), "Layla Hassan");
    }

    // Without the station's branch nothing is sent.
    env.store().remove("selected_branch_id");
    const int sent = count(kAdd);
    coro::wait(add.addEmployee());
    EXPECT_EQ(count(kAdd), sent);
    EXPECT_EQ(lastSnack(), trKey("1351"));

    // Codes are drawn afresh: no two launches share one sequence.
    QSet<QString> codes;
    for (int i = 0; i < 20; ++i)
        codes << LocalEmployeesFormController::generateEmployeeCode();
    // Random codes may repeat now and then, so 16 different ones out of 20 are enough. A generator
    // stuck on one value would give 1.
    EXPECT_GT(codes.size(), 15);
}

TEST_F(OnlinePayroll, AnEditKeepsTheEmployeesBranchAndEveryAllowanceAsItWas)
{
    // The employee belongs to branch 3 while the station is set to branch 2, so the branch sent
    // shows which of the two was used. One allowance is switched off and the other has a custom
    // id; neither may be lost by an edit.
    const EmployeeModel model = EmployeeModel::fromJson(Json::parse(R"({"id":"7","branch_id":"3","employee_code":"EMP100007",
        "name_ar":"خالد","name_en":"Khalid","department_name":"الشؤون المالية","position_name":"محاسب","basic_salary":"5000",
        "hire_date":"2023-01-10","contract_type":"permanent","employee_status":"active","gender":"male",
        "marital_status":"single","qualification":"bachelor",
        "allowances":[{"allowance_id":"housing_allowance","allowance_amount":"500","allowance_type":"fixed","is_active":0},
                      {"allowance_id":"custom_x","allowance_amount":"50","allowance_type":"fixed","is_active":1}]})"));
    OnlineEmployeesEditControllerImp edit(model);
    edit.onInit();
    EXPECT_TRUE(online_test::quiet());
    edit.formKey->bind(&shownForm, [] { return true; });
    // Both are loaded, although only one is paid: 5000 + 50 gives the 5050 below, where counting
    // the switched-off 500 would give 5550.
    ASSERT_EQ(edit.employeeAllowances.size(), 2u);
    // The switched-off allowance is not paid: the summary counts the other one only.
    EXPECT_DOUBLE_EQ(edit.netSalary, 5050);

    edit.nameEnController->setText("Khalid Omar");
    coro::wait(edit.editEmployee());
    ASSERT_EQ(server.lastRequest().path, kEdit);
    const auto fields = fieldsOf(server.lastRequest().body);
    // Guards the three indexed reads that follow.
    ASSERT_GE(fields.size(), 3);
    // The employee's own branch, not the station's 2. Sending the station's would move the
    // employee as a side effect of changing a name.
    EXPECT_EQ(fields[0], (std::pair<QString, QString>{"branch_id", "3"}));
    EXPECT_EQ(fields[1], (std::pair<QString, QString>{"employee_id", "7"}));
    EXPECT_EQ(fields[2].first, "employee_code");
    EXPECT_EQ(formField(server.lastRequest().body, "name_en"), "Khalid Omar");
    // Compared as parsed JSON, so key order and spacing do not matter. Only the switched-off
    // allowance carries is_active, as the text "0"; the active one goes without the key.
    EXPECT_EQ(Json::parse(formField(server.lastRequest().body, "allowances").toStdString()),
              Json::parse(R"([{"allowance_id":"housing_allowance","allowance_amount":"500.0","allowance_type":"fixed","is_active":"0"},
                             {"allowance_id":"custom_x","allowance_amount":"50.0","allowance_type":"fixed"}])"));
    EXPECT_EQ(window.calls.back().route, "/onlineEmployeesView");

    // An administrator moves the employee: the branch chosen is sent, and is a change of
    // its own.
    OnlineEmployeesEditControllerImp move(model);
    move.onInit();
    EXPECT_TRUE(online_test::quiet());
    move.formKey->bind(&shownForm, [] { return true; });
    // Loading the model must not count as a change by itself, otherwise the check after
    // onBranchChanged() would prove nothing. This controller is a second one, because the first
    // has already had its name edited.
    EXPECT_FALSE(move.isDataChanged());
    move.onBranchChanged(QStringLiteral("2"));
    EXPECT_TRUE(move.isDataChanged());
    coro::wait(move.editEmployee());
    EXPECT_EQ(formField(server.lastRequest().body, "branch_id"), "2");

    for (const Failing &f : failures()) {
        server.reply(kEdit, f.reply);
        const int before = count(kEdit);
        coro::wait(edit.editEmployee());
        EXPECT_EQ(count(kEdit), before + 1) << f.name;
        // For the unreadable 400 the edit screen changes its status, so that is checked in place
        // of a message. The other three replies are judged by the last snack.
        if (f.told == online_texts::serverError())
            EXPECT_EQ(edit.statusRequest, StatusRequest::serverFailure) << f.name;
        else
            EXPECT_EQ(lastSnack(), f.told) << f.name;
    }
}

TEST_F(OnlinePayroll, PaymentsArePostedOnceWithTheStationsBranch)
{
    OnlineSalaryControllerImp c;
    // Attached before onInit() so that no notice is missed. Argument 1 of the signal is the text
    // the user reads.
    QSignalSpy shown(&c, &LocalSalaryController::successDialog);
    c.onInit();
    EXPECT_TRUE(online_test::quiet());
    // The month on screen is April: the March row stays out, also after a reload.
    EXPECT_EQ(ids(c.filteredSalaries), (QStringList{"41", "42"}));

    // A "full" payment of less than what remains is the part payment it is.
    server.reply(kPay, reply(R"({"status":"success","payment_amount":"500.0","total_paid":"500","remaining_balance":"500","payment_status":"partially_paid"})"));
    // The last two arguments are the amount paid and the amount remaining. As 500 is less than
    // 1000, the action sent is pay_salary_partial.
    coro::wait(c.paySalary("41", "TR-9", 500, 1000));
    // The salaries are read again after a payment, so the payment is the request before the last.
    const QByteArray body = server.requests()[size_t(server.requestCount() - 2)].body;
    EXPECT_EQ(body, "action=pay_salary_partial&salary_id=41&payment_amount=500.0&payment_method=bank_transfer"
                    "&transaction_reference=TR-9&notes=&branch_id=2");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.last()[1].toString().contains("Partially Paid")) << shown.last()[1].toString().toStdString();
    EXPECT_EQ(ids(c.filteredSalaries), (QStringList{"41", "42"}));

    // Two presses while the first is on its way post one payment.
    LoopbackServer::Reply slow = reply(R"({"status":"success","payment_amount":"1000.0","total_paid":"1000","remaining_balance":"0"})");
    // Long enough for the second press to arrive while the first is still waiting, and well within
    // the one second limit.
    slow.delay = 300ms;
    server.reply(kPay, slow);
    int before = count(kPay);
    // Started but not yet waited for, so the payment is under way when the next line presses
    // again. The second call has to return without posting.
    auto first = c.paySalary("41", "", 1000, 1000);
    coro::wait(c.paySalary("41", "", 1000, 1000));
    // The first payment has to finish before the count is taken and before the scripted reply
    // changes.
    coro::wait(std::move(first));
    EXPECT_EQ(count(kPay), before + 1);

    // No answer in time: perhaps paid, so it is not sent again and the user is told.
    LoopbackServer::Reply lost = reply(R"({"status":"success"})");
    // Longer than the one second limit: the client gives up although the server did receive the
    // payment.
    lost.delay = 1500ms;
    server.reply(kPay, lost);
    before = count(kPay);
    coro::wait(c.partialPayment("42", "", "cash", 300));
    // Lets whatever was still under way settle, so that a second post would show up in the count.
    EXPECT_TRUE(online_test::quiet());
    EXPECT_EQ(count(kPay), before + 1);
    EXPECT_EQ(lastSnack(), online_texts::outcomeUnknown());
    // The mark must come down after a lost answer too, or the payments below would be turned away
    // as second presses.
    EXPECT_FALSE(c.isPaying);

    for (const Failing &f : failures()) {
        server.reply(kPay, f.reply);
        coro::wait(c.partialPayment("42", "", "", 300));
        EXPECT_EQ(lastSnack(), f.told) << f.name;
    }

    // No station branch, no payment.
    env.store().remove("selected_branch_id");
    before = count(kPay);
    coro::wait(c.paySalary("41", "", 1000, 1000));
    EXPECT_EQ(count(kPay), before);
    EXPECT_EQ(lastSnack(), trKey("1351"));

    // The salaries report prints what the table holds, under its month.
    coro::wait(c.printSalariesReport());
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_TRUE(printer.jobs[0].fileName.startsWith("Salaries_Report_"));
    const QString report = doctools::pdfText(printer.jobs[0].pdf);
    doctools::keepPdf(printer.jobs[0].pdf, "online_salaries_report", true);
    // "1900" is Sara's net salary for April; "4/2025" is how a row prints its month. The "3/2025"
    // looked for afterwards would be the March row slipping in.
    for (const char *expected : {"Salaries Report", "Nada Shop", "Month : April", "Year : 2025", "4/2025", "1900"})
        EXPECT_TRUE(report.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(report.contains("3/2025"));
}

// The salary screen at a station without a branch warns as it opens, as the other Online
// screens do, and leads home; the rows are still read. A station with a branch is not warned.
TEST_F(OnlinePayroll, TheSalaryScreenAtAStationWithoutABranchWarnsAsItOpens)
{
    env.store().remove("selected_branch_id");
    {
        // Lives in its own scope so that it is gone before the second screen opens and cannot add
        // to the counts checked there.
        OnlineSalaryControllerImp c;
        c.onInit();
        EXPECT_TRUE(online_test::quiet());
        ASSERT_EQ(dialogs.questions.size(), 1u);
        EXPECT_EQ(dialogs.questions[0].title, trKey("483"));
        EXPECT_EQ(dialogs.questions[0].message, trKey("1352"));
        EXPECT_EQ(dialogs.questions[0].yes, trKey("1353"));
        ASSERT_EQ(window.calls.size(), 1u);
        EXPECT_EQ(window.calls[0].what, "clearAllAndOpen");
        EXPECT_EQ(window.calls[0].route, "/onlineHome");
        // The warning does not stop the load: the salaries are requested, and only once.
        EXPECT_EQ(count(kSalaries), 1);
    }
    env.store().setString("selected_branch_id", "2");
    OnlineSalaryControllerImp c;
    c.onInit();
    EXPECT_TRUE(online_test::quiet());
    // Both counts still include the first screen's warning, so staying at 1 means that the second
    // screen asked nothing and opened nothing.
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(window.calls.size(), 1u);
}

// A payment's notice shows money as money. An amount the reply leaves out falls back: the
// amount paid to the amount posted, the remainder to 0, the total paid to nothing; one it
// gives as no number says it could not be read, never "null".
TEST_F(OnlinePayroll, APaymentNoticeShowsMoneyAndFallsBackForWhatTheReplyLeavesOut)
{
    OnlineSalaryControllerImp c;
    QSignalSpy shown(&c, &LocalSalaryController::successDialog);
    c.onInit();
    EXPECT_TRUE(online_test::quiet());
    // The last three are the amounts as the notice must print them, for the same 1000 paid on a
    // salary with 1000 remaining each time.
    struct Case {
        const char *name;
        QByteArray reply;
        QString paid, total, remaining;
    };
    // Amounts may come as text or as numbers, and are shown with two decimals: "5400.5" becomes
    // 5400.50 and 12.345 becomes 12.35. Null is treated like a missing key, so payment_amount
    // falls back to the posted 1000.00, while a list, an object or true counts as unreadable.
    const Case cases[] = {
        {"every amount as the server writes it",
         R"({"status":"success","payment_amount":"5400.0","total_paid":5400,"remaining_balance":"0","payment_status":"paid"})",
         "5400.00", "5400.00", "0.00"},
        {"no amount paid", R"({"status":"success","total_paid":"5400.5","remaining_balance":12.345})", "1000.00", "5400.50",
         "12.35"},
        {"amounts null or missing", R"({"status":"success","payment_amount":null,"total_paid":null})", "1000.00", "",
         "0.00"},
        {"amounts of another type", R"({"status":"success","payment_amount":[1],"total_paid":{"a":1},"remaining_balance":true})",
         online_texts::numberUnread(), online_texts::numberUnread(), online_texts::numberUnread()},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        server.reply(kPay, reply(k.reply));
        const int before = int(shown.size());
        coro::wait(c.paySalary("41", "", 1000, 1000));
        // Counted from before the payment, because the spy collects the notices of all cases.
        ASSERT_EQ(int(shown.size()), before + 1);
        const QString text = shown.last()[1].toString();
        EXPECT_FALSE(text.contains("null")) << text.toStdString();
        // Label, amount and line end are matched in one piece. That pins the whole amount, and for
        // an empty total it proves that nothing stands between label and line end.
        EXPECT_TRUE(text.contains(trKey("734") + k.paid + QStringLiteral(" \n"))) << text.toStdString();
        EXPECT_TRUE(text.contains(trKey("735") + k.total + QStringLiteral(" \n"))) << text.toStdString();
        EXPECT_TRUE(text.contains(trKey("298") + k.remaining + QLatin1Char(' '))) << text.toStdString();
    }
}

TEST_F(OnlinePayroll, DeductionsAreReadThroughNoiseAndChangedOnTheServer)
{
    OnlineSalaryControllerImp c;
    c.onInit();
    EXPECT_TRUE(online_test::quiet());

    // A line of plain text precedes the JSON, which is also labelled as HTML. The reader has to
    // find the answer inside and go by its content, not by its content type.
    server.reply(kDeductions, {200, "Warning: x\n{\"status\":\"success\",\"data\":[{\"id\":\"5\",\"employee_name\":\"أحمد\","
                                    "\"deduction_amount\":\"100\",\"salary_month\":\"4\",\"salary_year\":\"2025\"}]}\n",
                               "text/html"});
    coro::wait(c.getEmployeeDeductions());
    ASSERT_EQ(c.employeeDeductions.size(), 1u);
    EXPECT_EQ(c.employeeDeductions[0].id, "5");
    EXPECT_EQ(server.lastRequest().body, "action=get_employee_deductions");

    // An amount that is not a number above 0 is not sent.
    const Json entry = {{"employee_id", "1"}, {"deduction_type_id", "3"}, {"deduction_amount", "abc"},
                        {"deduction_reason", "سلفة"}, {"salary_month", "4"}, {"salary_year", "2025"}};
    int before = count(kDeductions);
    coro::wait(c.addEmployeeDeduction(entry));
    EXPECT_EQ(count(kDeductions), before);

    // Typed with its thousands grouping, it goes as the number the check read.
    Json good = entry;
    // The comma groups thousands: "1,500" is read as 1500 and must be posted as those digits,
    // without the comma.
    good["deduction_amount"] = "1,500";
    // Stays in force for the add, the edit and the delete below, and for any reading of the list
    // on the same path; hence the empty data next to the success.
    server.reply(kDeductions, reply(R"({"status":"success","data":[]})"));
    coro::wait(c.addEmployeeDeduction(good));
    // The whole record is searched because the list may be read again on the same path after the
    // write. The body must match in full, including field order and the percent-encoded Arabic
    // reason.
    bool posted = false;
    for (const auto &r : server.requests())
        posted |= r.body == QByteArray("action=add_employee_deduction&employee_id=1&deduction_type_id=3&deduction_amount=1500"
                                       "&deduction_reason=%D8%B3%D9%84%D9%81%D8%A9&salary_month=4&salary_year=2025");
    EXPECT_TRUE(posted);
    EXPECT_EQ(dialogs.snacks[dialogs.snacks.size() - 1].message, trKey("741"));

    // An edit typed "1,500" goes as 1500 too.
    coro::wait(c.updateDeduction("5", {{"deduction_amount", "1,500"}, {"deduction_reason", ""}}));
    bool updated = false;
    for (const auto &r : server.requests())
        updated |= r.body == QByteArray("action=update_employee_deduction&deduction_id=5&deduction_amount=1500&deduction_reason=");
    EXPECT_TRUE(updated);
    EXPECT_EQ(lastSnack(), trKey("746"));
    coro::wait(c.deleteDeduction("5"));
    EXPECT_EQ(lastSnack(), trKey("748"));
    // Uses the entry with the valid amount, since the one with "abc" would never reach the server.
    // Add and delete are tried under each reply, because both must pass on the same text.
    for (const Failing &f : failures()) {
        server.reply(kDeductions, f.reply);
        coro::wait(c.addEmployeeDeduction(good));
        EXPECT_EQ(lastSnack(), f.told) << f.name;
        coro::wait(c.deleteDeduction("5"));
        EXPECT_EQ(lastSnack(), f.told) << f.name;
    }
}

TEST_F(OnlinePayroll, TheRunIsTheServersAndTheButtonFollowsItsPermission)
{
    // Only a real JSON true enables the button. The text "1" or a missing key leaves it off, so an
    // unclear answer never opens the run.
    const struct {
        const char *name;
        QByteArray reply;
        bool may;
    } permissions[] = {{"allowed", R"({"status":"success","can_download":true})", true},
                       {"text instead of a boolean", R"({"status":"success","can_download":"1"})", false},
                       {"missing", R"({"status":"success"})", false}};
    for (const auto &p : permissions) {
        server.reply(kRun, reply(p.reply));
        // A new controller for each reply, because the permission is asked for as the screen
        // opens.
        OnlineSalaryControllerImp c;
        c.onInit();
        EXPECT_TRUE(online_test::quiet());
        EXPECT_EQ(c.canDownloadSalaries, p.may) << p.name;
        // Opening the screen also loads the salaries, and the test does not fix which request ends
        // last. The body is compared only when the last one went to kRun.
        EXPECT_EQ(server.lastRequest().path == kRun ? server.lastRequest().body : QByteArray("action=check_download_permission"),
                  "action=check_download_permission");
    }

    OnlineSalaryControllerImp c;
    QSignalSpy shown(&c, &LocalSalaryController::successDialog);
    c.onInit();
    EXPECT_TRUE(online_test::quiet());
    // The same reply answers both the run and the permission check that follows on this path, so
    // can_download false is what switches the button off afterwards. Both counts are 2, the number
    // the notice must end with.
    server.reply(kRun, reply(R"({"status":"success","processed_count":2,"emails_sent":2,"company_email_sent":true,"can_download":false})"));
    coro::wait(c.downloadSalaries(4, 2025, true));
    // The run is not the last request, since the permission is asked again after it, so the whole
    // record is searched.
    bool posted = false;
    for (const auto &r : server.requests())
        posted |= r.body == QByteArray("action=download_salaries&month=4&year=2025&send_emails=1");
    EXPECT_TRUE(posted);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.last()[1].toString().endsWith(" 2")) << shown.last()[1].toString().toStdString();
    EXPECT_FALSE(c.canDownloadSalaries);

    // A run cannot be undone: a month that has not begun is not asked for.
    const int sent = count(kRun);
    // On 20 April 2025 the month of April has begun and may be run, as above, but May has not. The
    // request has to be stopped before it leaves.
    coro::wait(c.downloadSalaries(5, 2025, true));
    EXPECT_EQ(count(kRun), sent);
    EXPECT_EQ(dialogs.snacks.back().title, trKey("105"));

    for (const Failing &f : failures()) {
        server.reply(kRun, f.reply);
        const int before = count(kRun);
        coro::wait(c.downloadSalaries(4, 2025, false));
        EXPECT_EQ(lastSnack(), f.told) << f.name;
        // The run was sent once, then the permission asked again.
        EXPECT_EQ(count(kRun), before + 2) << f.name;
        // The repeated permission check gets the same failing reply, and a check that fails must
        // leave the button off.
        EXPECT_FALSE(c.canDownloadSalaries) << f.name;
    }
}
