// Salary e-mails: the notices and the company report as an SMTP server receives them.
#include "core/local_payroll_fixture.h"
#include "support/smtp_test_server.h"
#include "support/program_texts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr const char *kUser = "payroll@shop.test";
constexpr const char *kPassword = "app-password-1";

// The payroll mail account in the settings, pointing at the test server. The test
// server speaks plain SMTP, which the mail service allows only on loopback.
void configureAccount(SettingsStore &store, int port, const char *password = kPassword)
{
    // Each call writes all four keys, so a test can point the account at another server, or
    // restore a password that an earlier case removed, by calling it again.
    store.setString(SmtpAccount::kServerKey, "127.0.0.1");
    store.setInt(SmtpAccount::kPortKey, port);
    store.setString(SmtpAccount::kUserNameKey, kUser);
    store.setString(SmtpAccount::kPasswordKey, password);
}

std::shared_ptr<MailService> loopbackMail(SmtpSecurity security = SmtpSecurity::PlainOnLoopback)
{
    // The service gets a callback instead of a finished account. PayrollMail builds the service
    // before it writes the settings, and tests rewrite them later, so the account has to be read
    // when the callback runs. The security mode is captured by value because the callback outlives
    // this function, and it replaces whatever the settings gave.
    return std::make_shared<CurlMailService>([security] {
        SmtpAccount account = SmtpAccount::fromSettings(MyServices::find()->store());
        account.security = security;
        return account;
    });
}

bool anyLineContains(const QStringList &lines, const QString &text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(text); });
}

// Joins an SMTP test server with a payroll fixture whose mail service is pointed at that server.
// Tests seed with hireStaff() and, if a company address matters, addCompany(), then run payroll
// and copy the server's mails into received, which mailTo() searches.
class PayrollMail : public ::testing::Test {
protected:
    PayrollMail() : f(loopbackMail()) { configureAccount(f.db.store(), server.port()); }

    // Three employees, two with an address; one is named with markup.
    void hireStaff()
    {
        const qint64 advance = f.addDeductionType("سلفة", "Advance <Payment>");
        // Amounts are strings here. The housing allowance has no type and still counts as fixed,
        // while the percentage one adds nothing to the net: 3000 + 500 - 250 = 3250. The angle
        // brackets in code, name and reason let the tests see whether stored text is escaped.
        ali = f.addEmployee("E<1>", "<b>Ali</b>", "<b>Ali</b>", 3000, "ali@shop.test",
                            Json::array({{{"allowance_id", "housing_allowance"}, {"allowance_amount", "500"}},
                                         {{"allowance_id", "sales_commission"}, {"allowance_amount", "10"}, {"allowance_type", "percentage"}}}));
        f.addEmployee("E2", "سارة", "Sara", 2500);
        f.addEmployee("E3", "عمر", "Omar", 2000, "omar@shop.test");
        f.addDeduction(ali, advance, 250, 3, 2025, "<script>x</script>");
    }
    void addCompany(const char *email)
    {
        f.db.db().execute("INSERT INTO company_info (name_ar, name_en, address, phone, return_date, tax_number, email, logo) "
                          "VALUES ('متجر', 'Shop', '', '', '', '', ?, '')",
                          {email});
    }
    // Finds the first mail to this recipient whose subject begins as given; the prefix tells the
    // Arabic and English versions apart. The pointer leads into received, so fill that first and
    // don't reassign it while a result is in use. Returns null when nothing matches.
    const SmtpTestServer::Mail *mailTo(const char *recipient, const QString &subjectStart) const
    {
        for (const auto &m : received)
            if (m.recipients.contains(recipient) && m.subject().startsWith(subjectStart))
                return &m;
        return nullptr;
    }

    // Declared before f, so the server is up before the fixture is built and outlives it.
    SmtpTestServer server;
    PayrollFixture f;
    qint64 ali = 0;
    std::vector<SmtpTestServer::Mail> received;
};

} // namespace

TEST_F(PayrollMail, SalaryRunMailsEachEmployeeInBothLanguagesAndTheCompanyItsReport)
{
    hireStaff();
    addCompany("accounts@shop.test");
    const Json result = f.data.downloadSalaries(3, 2025, true);
    EXPECT_EQ(result["status"], "success");
    EXPECT_EQ(result["processed_count"], 3);
    // Counts employees, not messages: Ali and Omar each get two mails, and Sara has no address.
    EXPECT_EQ(result["emails_sent"], 2);
    EXPECT_EQ(result["company_email_sent"], true);
    EXPECT_EQ(result["emails_failed"], 0);
    EXPECT_FALSE(result.contains("emails_message"));

    received = server.mails();
    // Two employees in two languages make four notices, and two company reports bring it to six.
    // This has to be fatal because received[4] and received[5] are read further down.
    ASSERT_EQ(received.size(), 6u);
    // One connection per mail.
    EXPECT_EQ(server.connections(), 6);
    for (const auto &m : received) {
        EXPECT_EQ(m.authMechanism, "LOGIN");
        // The company address is the sender here, although the login still uses the account's own
        // user name.
        EXPECT_EQ(m.mailFrom, "accounts@shop.test");
        EXPECT_EQ(m.recipients.size(), 1);
        EXPECT_EQ(m.from(), "نظام الرواتب <accounts@shop.test>");
        EXPECT_TRUE(m.header("Content-Type").startsWith("text/html; charset=UTF-8"));
        // Nothing stored comes through as markup.
        EXPECT_FALSE(m.body().contains("<b>Ali</b>"));
        EXPECT_FALSE(m.body().contains("<script>"));
        EXPECT_FALSE(m.body().contains("<1>"));
    }

    const auto *arabic = mailTo("ali@shop.test", "إشعار صرف الراتب - 3/2025");
    const auto *english = mailTo("ali@shop.test", "Salary Payment Notification - 3/2025");
    ASSERT_TRUE(arabic && english);
    const QString ar = arabic->body();
    EXPECT_TRUE(ar.contains(R"(<html dir="rtl" lang="ar">)"));
    EXPECT_TRUE(ar.contains("مرحباً <strong>&lt;b&gt;Ali&lt;/b&gt;</strong>,"));
    EXPECT_TRUE(ar.contains("نود إبلاغك بأنه تم تنزيل راتبك لشهر <strong>3/2025</strong>."));
    EXPECT_TRUE(ar.contains("E&lt;1&gt;"));
    EXPECT_TRUE(ar.contains("+500.00 "));
    EXPECT_TRUE(ar.contains("-250.00 "));
    // The net after the fixed allowance and the deduction. Had the 10 percent been applied to the
    // basic salary, another 300 would show.
    EXPECT_TRUE(ar.contains("3250.00 "));
    EXPECT_TRUE(ar.contains("📈 تفاصيل البدلات الثابتة"));
    EXPECT_TRUE(ar.contains("<strong>بدل سكن</strong>"));
    EXPECT_TRUE(ar.contains("<strong>سلفة</strong>"));
    EXPECT_TRUE(ar.contains("السبب: &lt;script&gt;x&lt;/script&gt;"));
    EXPECT_FALSE(ar.contains("SAR"));
    EXPECT_FALSE(ar.contains("+10.00"));   // the percentage allowance is no line of its own

    const QString en = english->body();
    EXPECT_TRUE(en.contains(R"(<html dir="ltr" lang="en">)"));
    EXPECT_TRUE(en.contains("Hello <strong>&lt;b&gt;Ali&lt;/b&gt;</strong>,"));
    EXPECT_TRUE(en.contains("3250.00 SAR"));
    EXPECT_TRUE(en.contains("<strong>Housing Allowance</strong>"));
    EXPECT_TRUE(en.contains("<strong>Advance &lt;Payment&gt;</strong>"));
    EXPECT_TRUE(en.contains("Reason: &lt;script&gt;x&lt;/script&gt;"));
    EXPECT_TRUE(en.contains("© 2025 All rights reserved"));
    // The built-in department and position in the notice's language; the Arabic notice keeps them.
    EXPECT_TRUE(en.contains("Sales &amp; Marketing")) << en.toStdString();
    EXPECT_TRUE(en.contains("Sales Representative"));
    EXPECT_FALSE(en.contains("المبيعات والتسويق"));
    EXPECT_FALSE(en.contains("مندوب مبيعات"));
    EXPECT_TRUE(ar.contains("المبيعات والتسويق"));
    EXPECT_TRUE(ar.contains("مندوب مبيعات"));

    const auto *omar = mailTo("omar@shop.test", "Salary Payment Notification");
    ASSERT_TRUE(omar);
    // Omar has neither allowances nor deductions, so both sections are left out entirely, heading
    // included.
    EXPECT_FALSE(omar->body().contains("Fixed Allowance Details"));
    EXPECT_FALSE(omar->body().contains("Deduction Details"));

    const auto *reportAr = mailTo("accounts@shop.test", "تقرير رواتب الموظفين - 3/2025");
    const auto *reportEn = mailTo("accounts@shop.test", "Employee Salary Report - 3/2025");
    ASSERT_TRUE(reportAr && reportEn);
    EXPECT_TRUE(reportAr->body().contains("&lt;b&gt;Ali&lt;/b&gt;"));
    // 3250 + 2500 + 2000 = 7750, and 7750 / 3 = 2583.33. Sara counts in the report even though she
    // gets no notice.
    EXPECT_TRUE(reportEn->body().contains("7750.00"));            // total of the nets
    EXPECT_TRUE(reportEn->body().contains("2583.33"));            // their mean
    // This exact time comes from the fixture's fixed clock.
    EXPECT_TRUE(reportEn->body().contains("This report was automatically created on 2025-03-15 10:00:00"));
    // Employee notices go first, the company reports last.
    EXPECT_TRUE(received[4].subject().startsWith("تقرير"));
    EXPECT_TRUE(received[5].subject().startsWith("Employee Salary Report"));

    EXPECT_TRUE(anyLineContains(f.db.consoleLines(), "✅ تم إرسال البريد: 250 2.0.0 Ok: queued as 1"));
    // The console log reports each send, and the password must not appear in it.
    EXPECT_FALSE(anyLineContains(f.db.consoleLines(), kPassword));
}

TEST_F(PayrollMail, WithoutACompanyAddressNoticesComeFromTheAccount)
{
    hireStaff();
    const Json result = f.data.downloadSalaries(3, 2025, true);
    EXPECT_EQ(result["emails_sent"], 2);
    EXPECT_EQ(result["company_email_sent"], false);
    received = server.mails();
    // Only the notices remain, two each for Ali and Omar, since there is no company address to
    // send a report to.
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0].mailFrom, kUser);
}

TEST_F(PayrollMail, MailsOffSendsNothing)
{
    hireStaff();
    addCompany("accounts@shop.test");
    EXPECT_EQ(f.data.downloadSalaries(3, 2025, false)["emails_sent"], 0);
    // Counting connections is stricter than counting mails: the server must not even be contacted.
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(PayrollMail, ARunThatRollsBackSendsNothing)
{
    hireStaff();
    addCompany("accounts@shop.test");
    // The third employee's salary cannot be written: the whole run goes back.
    f.db.db().execute("CREATE TEMP TRIGGER no_omar BEFORE INSERT ON employee_salaries WHEN NEW.basic_salary = 2000 "
                      "BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
    const ProgramTexts arabic;
    const Json result = f.data.downloadSalaries(3, 2025, true);
    // The whole object is compared, so a failed run may carry no mail counters beside its status
    // and message. The database's own error text is replaced by a general one.
    EXPECT_EQ(result, Json({{"status", "fail"}, {"message", "خطأ أثناء تنزيل الرواتب: " + trKey("database_failed").toStdString()}}));
    EXPECT_EQ(f.db.count("employee_salaries"), 0);
    EXPECT_EQ(server.connections(), 0);
    f.db.db().execute("DROP TRIGGER no_omar");
}

TEST_F(PayrollMail, AWrongPasswordFailsEverySendButNotTheRun)
{
    hireStaff();
    addCompany("accounts@shop.test");
    // Overwrites the good password that the constructor stored; the service picks it up at the
    // next send.
    configureAccount(f.db.store(), server.port(), "wrong-secret-9");
    const Json result = f.data.downloadSalaries(3, 2025, true);
    EXPECT_EQ(result["status"], "success");
    // Unlike emails_sent, this counts single messages: 2 employees x 2 languages + 2 reports = 6.
    EXPECT_EQ(result["emails_sent"], 0);
    // The failed mails are told apart from the run: four notices and the two reports.
    EXPECT_EQ(result["emails_failed"], 6);
    EXPECT_EQ(result["company_email_sent"], false);
    EXPECT_EQ(result["emails_message"], "تعذر إرسال 6 من رسائل الرواتب");
    EXPECT_EQ(result["emails_reason"], "login");
    EXPECT_EQ(f.db.count("employee_salaries"), 3);
    EXPECT_TRUE(server.mails().empty());
    // Six failed logins show that each mail is tried on its own; the first failure doesn't stop
    // the rest.
    EXPECT_EQ(server.failedLogins(), 6);
    EXPECT_TRUE(anyLineContains(f.db.consoleLines(), "❌ خطأ في إرسال البريد: "));
    EXPECT_FALSE(anyLineContains(f.db.consoleLines(), "wrong-secret-9"));
}

TEST_F(PayrollMail, LoginIsPreferredAndPlainServesWhenLoginIsNotOffered)
{
    SmtpTestServer::Options plainOnly;
    plainOnly.authMechanisms = "PLAIN";
    SmtpTestServer plainServer(plainOnly);
    SmtpTestServer::Options both;
    both.authMechanisms = "PLAIN LOGIN CRAM-MD5";
    SmtpTestServer bothServer(both);

    // The same f.data serves both halves of the test. Only the stored port changes, so the second
    // send must go to the other server with no new service built.
    configureAccount(f.db.store(), bothServer.port());
    ASSERT_TRUE(f.data.sendEmail({}, "<p>x</p>", "Test", "a@shop.test"));
    ASSERT_EQ(bothServer.mails().size(), 1u);
    EXPECT_EQ(bothServer.mails()[0].authMechanism, "LOGIN");
    EXPECT_EQ(bothServer.connections(), 1);

    configureAccount(f.db.store(), plainServer.port());
    ASSERT_TRUE(f.data.sendEmail({}, "<p>x</p>", "Test", "a@shop.test"));
    ASSERT_EQ(plainServer.mails().size(), 1u);
    EXPECT_EQ(plainServer.mails()[0].authMechanism, "PLAIN");
    EXPECT_EQ(plainServer.mails()[0].authUser, kUser);
    EXPECT_EQ(plainServer.failedLogins(), 0);
}

// Each case stores its own account, sends one mail and names the expected fault. The send must
// return false instead of throwing, log an error line and leave the server without a mail or a
// login attempt.
TEST_F(PayrollMail, SendsThatMustNotGoOutAreRefused)
{
    struct Case {
        const char *name;
        std::function<void(SettingsStore &)> account;
        QString recipient;
        std::shared_ptr<MailService> mail;
        QString fault;   // the reason the screens name it by
    };
    auto standard = [this](SettingsStore &s) { configureAccount(s, server.port()); };
    const std::vector<Case> cases = {
        // The real service insists on STARTTLS, also on loopback; the test server has none.
        {"no STARTTLS", standard, "a@shop.test", loopbackMail(SmtpSecurity::StartTls), "secure"},
        {"plain beyond loopback", [](SettingsStore &s) { configureAccount(s, 25); s.setString(SmtpAccount::kServerKey, "192.0.2.1"); },
         "a@shop.test", loopbackMail(), "secure"},
        {"no password", [this](SettingsStore &s) { configureAccount(s, server.port()); s.remove(SmtpAccount::kPasswordKey); },
         "a@shop.test", loopbackMail(), "account"},
        {"header in the address", standard, "a@shop.test\r\nBcc: spy@else.test", loopbackMail(), "address"},
        {"two addresses", standard, "a@shop.test, spy@else.test", loopbackMail(), "address"},
        {"no address", standard, "", loopbackMail(), "address"},
        {"nobody listening", [](SettingsStore &s) { configureAccount(s, 1); }, "a@shop.test", loopbackMail(), "connection"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.account(f.db.store());
        // A new data source for each case, so the fault read below can only come from this case's
        // send.
        LocalEmployeeData data(c.mail);
        EXPECT_FALSE(data.sendEmail({}, "<p>x</p>", "Test", c.recipient));
        EXPECT_TRUE(f.db.consoleLines().last().startsWith("❌ خطأ في إرسال البريد: ")) << f.db.consoleLines().last();
        EXPECT_EQ(data.firstMailFault(), c.fault);
    }
    EXPECT_TRUE(server.mails().empty());
    // No case may get as far as offering the password to the server.
    EXPECT_EQ(server.failedLogins(), 0);
    EXPECT_FALSE(anyLineContains(f.db.consoleLines(), kPassword));
}

// Uses the mail service directly, with a fixed account instead of stored settings, so the
// exception itself can be examined. In the tests above, sendEmail() turns a failure into false.
TEST(PayrollMailServer, ARefusedRecipientIsAnError)
{
    SmtpTestServer::Options options;
    options.refusedRecipients = {"gone@shop.test"};
    SmtpTestServer server(options);
    SmtpAccount account;
    account.server = "127.0.0.1";
    account.port = server.port();
    account.userName = kUser;
    account.password = kPassword;
    account.security = SmtpSecurity::PlainOnLoopback;
    CurlMailService mail([account] { return account; });
    try {
        mail.send({{}, "نظام الرواتب", "gone@shop.test", "Test", "<p>x</p>"});
        // Reached only if send() didn't throw; FAIL() records the error and leaves the test.
        FAIL() << "sent";
    } catch (const MailError &e) {
        // The server's 550 reply code has to survive into the error text, while the fault gives
        // the category.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("550")) << e.what();
        EXPECT_EQ(e.fault(), MailFault::Refused);
    }
    // The same service object still works after a refusal, and the queue number is 1 because the
    // refused mail was not accepted.
    EXPECT_EQ(mail.send({{}, "نظام الرواتب", "here@shop.test", "Test", "<p>x</p>"}), "250 2.0.0 Ok: queued as 1");
}

TEST(PayrollMailTemplates, NoticeFallsBackWhereNamesAreMissingAndRefusesNonNumbers)
{
    // There is no fixture here, so the test installs its own clock for the templates.
    FixedClock clock(QDateTime(QDate(2025, 3, 15), QTime(10, 0)));
    Clock::install(&clock);
    const Json figures = {{"basic_salary", 1000.0}, {"allowances", 0.0},  {"deductions", 50.0},
                          {"net_salary", 950.0},    {"salary_month", 3}, {"salary_year", 2025}};
    const Json employee = {{"employee_code", "E1"}, {"name_ar", "علي"}, {"name_en", ""}, {"department_name", nullptr}};
    const Json deductions = Json::array({{{"deduction_amount", 50.0}, {"deduction_name_ar", nullptr},
                                          {"deduction_name_en", nullptr}, {"deduction_reason", nullptr}}});

    // This id has no built-in name, unlike housing_allowance above, and the entry brings none, so
    // the notice falls back to the plain word.
    const Json ownAllowance = Json::array({{{"allowance_id", "shop_bonus"}, {"allowance_amount", 20.0}, {"allowance_type", "fixed"}}});
    const QString en = LocalEmployeeData::createEmployeeSalaryEmailTemplate(ownAllowance, deductions, employee, "en", figures);
    EXPECT_TRUE(en.contains("Hello <strong></strong>,"));   // an empty English name stays empty
    EXPECT_TRUE(en.contains("<strong>Allowance</strong>"));
    EXPECT_TRUE(en.contains("<strong>Deduction</strong>"));
    // A null reason drops the whole line, label included.
    EXPECT_FALSE(en.contains("Reason"));
    const QString ar = LocalEmployeeData::createEmployeeSalaryEmailTemplate(Json::array(), deductions, employee, "ar", figures);
    EXPECT_TRUE(ar.contains("<strong>خصم</strong>"));

    Json noEnglish = employee;
    // Null and empty differ: a null English name falls back to the Arabic one, while the empty
    // string above was kept.
    noEnglish["name_en"] = nullptr;
    EXPECT_TRUE(LocalEmployeeData::createEmployeeSalaryEmailTemplate(Json::array(), deductions, noEnglish, "en", figures)
                    .contains("Hello <strong>علي</strong>,"));

    Json badFigures = figures;
    // A number held as text is rejected, not converted, although allowance amounts may arrive as
    // strings when an employee is added.
    badFigures["net_salary"] = "950";
    EXPECT_THROW(LocalEmployeeData::createEmployeeSalaryEmailTemplate(Json::array(), deductions, employee, "ar", badFigures),
                 std::runtime_error);
    // The clock is a local variable, so the hook must be cleared before it goes out of scope. The
    // checks above are non-fatal, so a failed one still gets here; a fatal one would return early
    // and skip this.
    Clock::install(nullptr);
}
