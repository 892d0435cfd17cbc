// The real application on a virtual screen, read by a screen reader over the
// accessibility bus while it is used: it must live through it.

#include "support/loopback_server.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <memory>

namespace {

const char *const kBusLauncher = "/usr/libexec/at-spi-bus-launcher";
const char *const kPython = "/usr/bin/python3";

// A process ended when its owner goes.
struct Child {
    std::unique_ptr<QProcess> p = std::make_unique<QProcess>();
    ~Child()
    {
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }
};

QString missingTool()
{
    for (const char *tool : {"Xvfb", "dbus-daemon", "xdotool"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QString::fromLatin1(tool);
    if (!QFileInfo::exists(QString::fromLatin1(kBusLauncher)))
        return QStringLiteral("at-spi2-core");
    QProcess probe;
    probe.start(QString::fromLatin1(kPython), {QStringLiteral("-c"), QStringLiteral("import pyatspi")});
    if (!probe.waitForFinished(20000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return QStringLiteral("python3-pyatspi");
    return {};
}

// Reads one line the process prints on its standard output, within the wait.
QByteArray firstLine(QProcess &p, int waitMs)
{
    for (int waited = 0; waited < waitMs; waited += 100) {
        if (p.canReadLine())
            return p.readLine().trimmed();
        p.waitForReadyRead(100);
    }
    return p.canReadLine() ? p.readLine().trimmed() : QByteArray();
}

class ScreenReaderSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = missingTool();
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " is not installed";
        ASSERT_TRUE(home.isValid());

        // A virtual screen of its own: it prints the display number it took.
        xvfb.p->setProcessChannelMode(QProcess::SeparateChannels);
        xvfb.p->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                              QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                                              QStringLiteral("tcp")});
        const QByteArray display = firstLine(*xvfb.p, 20000);
        ASSERT_FALSE(display.isEmpty()) << xvfb.p->readAllStandardError().toStdString();
        env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(display));

        // A private session bus, and the accessibility bus beside it.
        bus.p->start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                    QStringLiteral("--print-address=1")});
        const QByteArray address = firstLine(*bus.p, 20000);
        ASSERT_FALSE(address.isEmpty()) << bus.p->readAllStandardError().toStdString();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(address));
        env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        launcher.p->setProcessEnvironment(env);
        launcher.p->start(QString::fromLatin1(kBusLauncher), {QStringLiteral("--launch-immediately")});
        ASSERT_TRUE(launcher.p->waitForStarted(10000));
    }

    // Starts the application with these settings; the accessibility bridge always on.
    void launch(const QByteArray &settingsJson)
    {
        const QString config = home.path() + QStringLiteral("/config");
        ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/morvith")));
        QFile settings(config + QStringLiteral("/morvith/settings.json"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(settingsJson);
        settings.close();
        QProcessEnvironment appEnv = env;
        appEnv.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        appEnv.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
        appEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        appEnv.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        appEnv.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
        app.p->setProcessEnvironment(appEnv);
        app.p->setProcessChannelMode(QProcess::MergedChannels);
        // Into a file: nothing reads a pipe while the reader runs, and a full pipe would
        // stop the application at its next printed line.
        app.p->setStandardOutputFile(appLog());
        // A build of the application with a sanitizer may be named instead.
        const QString program = qEnvironmentVariable("MORVITH_SCREEN_READER_APP", QStringLiteral(MORVITH_APP_PATH));
        app.p->start(program, {});
        ASSERT_TRUE(app.p->waitForStarted(10000));
    }

    // Runs the reader's rounds; answers its exit code, its output and the application's.
    int drive(const QString &walk, int rounds, double walkSeconds, QString &output,
              const QString &language = QStringLiteral("en"))
    {
        QProcess reader;
        reader.setProcessEnvironment(env);
        reader.setProcessChannelMode(QProcess::MergedChannels);
        reader.start(QString::fromLatin1(kPython),
                     {QStringLiteral(SCREEN_READER_WALK), walk, QString::number(app.p->processId()),
                      QString::number(rounds), QString::number(walkSeconds), language});
        // A round may read the tree twice (the list, then the notice; Managers, then
        // Employees), with up to six controls found and clicked besides.
        const int budgetMs = int((rounds * (2 * walkSeconds + 12) + 90) * 1000);
        if (!reader.waitForFinished(budgetMs))
            reader.kill();
        reader.waitForFinished(3000);
        app.p->waitForFinished(200);
        QFile log(appLog());
        const QByteArray printed = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
        output = QString::fromUtf8(reader.readAll()) + QStringLiteral("\n--- application ---\n")
            + QString::fromUtf8(printed.right(4000));
        return reader.exitStatus() == QProcess::NormalExit ? reader.exitCode() : -1;
    }

    QString appLog() const { return home.path() + QStringLiteral("/application.log"); }

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Stopped in the reverse order: the application first, the screen last.
    Child xvfb, bus, launcher, app;
};

TEST_F(ScreenReaderSession, AdministrationMenuOpenedWhileTheTreeIsReadLeavesTheApplicationRunning)
{
    // A Local shop with no user yet, in English.
    launch(R"({"mode": "local", "local_step": "1", "lang": "en"})");
    ASSERT_FALSE(HasFatalFailure());
    QString output;
    const int code = drive(QStringLiteral("local"), 20, 3.0, output);
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(app.p->state(), QProcess::Running) << "exit code " << app.p->exitCode() << "\n" << output.toStdString();
}

// An Online shop: the administrator opens Managers and Employees from the top menu, and a
// deletion whose connection closes before the answer brings the "may have been saved"
// notice, each while the tree is read.
TEST_F(ScreenReaderSession, OnlineAdministrationAndADroppedWriteWhileTheTreeIsReadLeaveTheApplicationRunning)
{
    LoopbackServer server;
    // The lists come a moment late, as from a real server: they land while the tree is read.
    const auto late = [](QByteArray body) {
        LoopbackServer::Reply reply{200, std::move(body)};
        reply.delay = std::chrono::milliseconds(400);
        return reply;
    };
    server.reply(QStringLiteral("/api/auth/login.php"),
                 {200, R"({"status":"success","data":{"id":12,"user_name":"admin","name":"Amina","user_type":"admin"}})"});
    server.reply(QStringLiteral("/api/managers/viewmanagers.php"),
                 late(R"({"status":"success","data":[)"
                       R"({"id":14,"name":"Omar","user_name":"omar","user_type":"cashier","branch_id":3,"branch_name_ar":"الشمال","branch_name_en":"North","is_active":1},)"
                       R"({"id":12,"name":"Amina","user_name":"admin","user_type":"admin","branch_id":2,"branch_name_ar":"الرئيسي","branch_name_en":"Main","can_view_all_branches":1,"is_active":1}]})"));
    server.reply(QStringLiteral("/api/branches/viewbranches.php"),
                 late(R"({"status":"success","data":[{"id":2,"name_ar":"الرئيسي","name_en":"Main"},{"id":3,"name_ar":"الشمال","name_en":"North"}]})"));
    server.reply(QStringLiteral("/api/employee/employee_view.php"),
                 late(R"({"status":"success","data":[)"
                       R"({"id":"1","branch_id":"2","employee_code":"EMP100001","name_ar":"أحمد علي","name_en":"Ahmad Ali","employee_status":"active","department_name":"المبيعات","basic_salary":"3000"},)"
                       R"({"id":"2","branch_id":"3","employee_code":"EMP100002","name_ar":"سارة محمد","name_en":"Sara Mohammed","employee_status":"inactive","department_name":"المبيعات","basic_salary":"2500"}]})"));
    // The server reads the deletion and falls over before answering.
    HangUpFront front(server);
    front.hangUpOn(QStringLiteral("/api/managers/deletemanagers.php"));
    // In the shop's first language, Arabic, right to left.
    launch(QByteArray(R"({"mode": "online", "online_step": "1", "lang": "ar", "api_url": ")")
           + front.url(QStringLiteral("/api")).toUtf8() + "\"}");
    ASSERT_FALSE(HasFatalFailure());
    QString output;
    const int code = drive(QStringLiteral("online"), 20, 6.0, output, QStringLiteral("ar"));
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(app.p->state(), QProcess::Running) << "exit code " << app.p->exitCode() << "\n" << output.toStdString();
    EXPECT_GT(front.hungUpCount(QStringLiteral("/api/managers/deletemanagers.php")), 0) << output.toStdString();
}

// A shop's users and staff as the server lists them: enough rows that the table fills a
// screen and more.
QByteArray managersList(int count)
{
    const char *const types[] = {"admin", "cashier", "manager", "accountant"};
    // The administrator signed in comes first.
    QByteArray rows = R"({"id":12,"name":"Amina","user_name":"admin","user_type":"admin","branch_id":2,"branch_name_ar":"فرع 2",)"
                      R"("branch_name_en":"Branch 2","can_view_all_branches":1,"is_active":1})";
    for (int i = 1; i < count; ++i) {
        const int branch = 2 + i % 3;
        rows += "," + QStringLiteral(
            R"({"id":%1,"name":"User %1","user_name":"user%1","user_type":"%2","branch_id":%3,"branch_name_ar":"فرع %3",)"
            R"("branch_name_en":"Branch %3","can_view_all_branches":%4,"can_update_stock":%5,"can_add_items":%6,"is_active":%7})")
                    .arg(100 + i).arg(QLatin1String(types[i % 4])).arg(branch).arg(int(i % 5 == 0)).arg(i % 2).arg(int(i % 3 == 0))
                    .arg(int(i % 7 != 0)).toUtf8();
    }
    return R"({"status":"success","data":[)" + rows + "]}";
}

QByteArray employeesList(int count)
{
    QByteArray rows;
    for (int i = 0; i < count; ++i)
        rows += (i ? "," : "") + QStringLiteral(
            R"({"id":"%1","branch_id":"%2","employee_code":"EMP%3","name_ar":"موظف %1","name_en":"Employee %1",)"
            R"("employee_status":"%4","department_name":"المبيعات","basic_salary":"%5"})")
                    .arg(i + 1).arg(2 + i % 3).arg(100001 + i).arg(QLatin1String(i % 6 ? "active" : "inactive"))
                    .arg(2500 + 50 * i).toUtf8();
    return R"({"status":"success","data":[)" + rows + "]}";
}

// A screen reader of its own reads the whole tree every 100 ms while the administrator
// opens Managers, waits, goes Back, then Employees, 40 times, in each language: the
// managers' list lands and fills its table while the tree is read.
class ScreenReaderPages : public ScreenReaderSession, public ::testing::WithParamInterface<const char *> {};

TEST_P(ScreenReaderPages, ManagersAndEmployeesOpenedAndLeftWhileAReaderReadsAllTheTimeLeaveTheApplicationRunning)
{
    const QString language = QString::fromLatin1(GetParam());
    LoopbackServer server;
    const auto late = [](QByteArray body) {
        LoopbackServer::Reply reply{200, std::move(body)};
        reply.delay = std::chrono::milliseconds(400);
        return reply;
    };
    server.reply(QStringLiteral("/api/auth/login.php"),
                 {200, R"({"status":"success","data":{"id":12,"user_name":"admin","name":"Amina","user_type":"admin"}})"});
    server.reply(QStringLiteral("/api/managers/viewmanagers.php"), late(managersList(60)));
    server.reply(QStringLiteral("/api/branches/viewbranches.php"),
                 late(R"({"status":"success","data":[{"id":2,"name_ar":"فرع 2","name_en":"Branch 2"},)"
                      R"({"id":3,"name_ar":"فرع 3","name_en":"Branch 3"},{"id":4,"name_ar":"فرع 4","name_en":"Branch 4"}]})"));
    server.reply(QStringLiteral("/api/employee/employee_view.php"), late(employeesList(40)));
    launch(QByteArray(R"({"mode": "online", "online_step": "1", "lang": ")") + GetParam() + R"(", "api_url": ")"
           + server.url(QStringLiteral("/api")).toUtf8() + "\"}");
    ASSERT_FALSE(HasFatalFailure());
    QString output;
    const int code = drive(QStringLiteral("pages"), 40, 2.5, output, language);
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(app.p->state(), QProcess::Running) << "exit code " << app.p->exitCode() << "\n" << output.toStdString();
}

// A salary paid in full from the Online salaries screen: its notice, with the amount as
// money, is in the tree a screen reader reads while it shows.
TEST_P(ScreenReaderPages, ASalaryPaymentsNoticeIsInTheTreeAReaderReads)
{
    const QString language = QString::fromLatin1(GetParam());
    LoopbackServer server;
    server.reply(QStringLiteral("/api/auth/login.php"),
                 {200, R"({"status":"success","data":{"id":12,"user_name":"admin","name":"Amina","user_type":"admin","branch_id":2}})"});
    server.reply(QStringLiteral("/api/managers/viewmanagers.php"),
                 {200, R"({"status":"success","data":[{"id":12,"name":"Amina","user_name":"admin","user_type":"admin","branch_id":2,)"
                       R"("branch_name_ar":"الرئيسي","branch_name_en":"Main","can_view_all_branches":1,"is_active":1}]})"});
    server.reply(QStringLiteral("/api/branches/viewbranches.php"),
                 {200, R"({"status":"success","data":[{"id":2,"name_ar":"الرئيسي","name_en":"Main"}]})"});
    // The salary of the month the screen opens on.
    const QDate today = QDate::currentDate();
    server.reply(QStringLiteral("/api/employee/employee_salaries_view.php"),
                 {200, QStringLiteral(R"({"status":"success","data":[{"id":"41","employee_id":"1","branch_id":"2","name_ar":"أحمد علي",)"
                                      R"("name_en":"Ahmad Ali","employee_code":"EMP100001","salary_month":"%1","salary_year":"%2",)"
                                      R"("basic_salary":"3000","allowances":"500","deductions":"0","net_salary":"3500","paid_amount":"0",)"
                                      R"("remaining_balance":"3500","payment_status":"pending"}]})")
                           .arg(today.month())
                           .arg(today.year())
                           .toUtf8()});
    server.reply(QStringLiteral("/api/employee/salary_processing.php"),
                 {200, R"({"status":"success","payment_amount":"3500.0","total_paid":"3500.0","remaining_balance":"0.0"})"});
    launch(QByteArray(R"({"mode": "online", "online_step": "1", "selected_branch_id": "2", "lang": ")") + GetParam()
           + R"(", "api_url": ")" + server.url(QStringLiteral("/api")).toUtf8() + "\"}");
    ASSERT_FALSE(HasFatalFailure());
    QString output;
    const int code = drive(QStringLiteral("salary"), 1, 3.0, output, language);
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(app.p->state(), QProcess::Running) << "exit code " << app.p->exitCode() << "\n" << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ScreenReaderPages, ::testing::Values("ar", "en"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

} // namespace
