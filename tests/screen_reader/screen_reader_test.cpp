// The real application on a virtual screen, read by a screen reader over the
// accessibility bus while it is used: it must live through it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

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

        // A Local shop with no user yet, in English; the accessibility bridge always on.
        const QString config = home.path() + QStringLiteral("/config");
        ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/morvith")));
        QFile settings(config + QStringLiteral("/morvith/settings.json"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(R"({"mode": "local", "local_step": "1", "lang": "en"})");
        settings.close();
        QProcessEnvironment appEnv = env;
        appEnv.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        appEnv.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
        appEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        appEnv.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        appEnv.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
        app.p->setProcessEnvironment(appEnv);
        app.p->setProcessChannelMode(QProcess::MergedChannels);
        app.p->start(QStringLiteral(MORVITH_APP_PATH), {});
        ASSERT_TRUE(app.p->waitForStarted(10000));
    }

    // Runs the reader's rounds; answers its exit code, its output and the application's.
    int drive(int rounds, double walkSeconds, QString &output)
    {
        QProcess reader;
        reader.setProcessEnvironment(env);
        reader.setProcessChannelMode(QProcess::MergedChannels);
        reader.start(QString::fromLatin1(kPython),
                     {QStringLiteral(SCREEN_READER_WALK), QString::number(app.p->processId()), QString::number(rounds),
                      QString::number(walkSeconds)});
        const int budgetMs = int((rounds * (walkSeconds + 4) + 90) * 1000);
        if (!reader.waitForFinished(budgetMs))
            reader.kill();
        reader.waitForFinished(3000);
        app.p->waitForFinished(200);
        output = QString::fromUtf8(reader.readAll()) + QStringLiteral("\n--- application ---\n")
            + QString::fromUtf8(app.p->readAll().right(4000));
        return reader.exitStatus() == QProcess::NormalExit ? reader.exitCode() : -1;
    }

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Stopped in the reverse order: the application first, the screen last.
    Child xvfb, bus, launcher, app;
};

TEST_F(ScreenReaderSession, AdministrationMenuOpenedWhileTheTreeIsReadLeavesTheApplicationRunning)
{
    QString output;
    const int code = drive(20, 3.0, output);
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_EQ(app.p->state(), QProcess::Running) << "exit code " << app.p->exitCode() << "\n" << output.toStdString();
}

} // namespace
