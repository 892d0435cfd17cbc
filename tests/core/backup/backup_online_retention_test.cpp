#include "backup/auto_backup_service.h"
#include "backup/backup_controller.h"
#include "backup/backup_security_service.h"
#include "backup_fixture.h"
#include "core/constant/link_api.h"
#include "platform/clock.h"
#include "platform/translator.h"
#include "support/loopback_server.h"

#include <QElapsedTimer>

#include <QCryptographicHash>
#include <QFileInfo>

#include <zlib.h>

namespace {

// A small file that reads as a plain database backup, last changed at `when`.
void touch(const QString &path, const QDateTime &when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\0'));
    f.flush();
    f.setFileTime(when, QFileDevice::FileModificationTime);
}

// The name of a plain backup made at `when`.
QString named(const QString &dir, const QDateTime &when, const QString &suffix = {})
{
    return dir + QStringLiteral("/backup_sqlite_%1%2.db").arg(when.toMSecsSinceEpoch()).arg(suffix);
}

} // namespace

class OnlineBackupTest : public BackupTest {
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        db.store().setString(QStringLiteral("mode"), QStringLiteral("online"));
        db.store().setString(QStringLiteral("user_token"), QStringLiteral("tok-123"));
        db.store().setInt(QStringLiteral("user_id"), 7);
        AppLink::setServer(server.url());
    }
    void TearDown() override
    {
        AppLink::setServer(QString());
        BackupTest::TearDown();
    }
    LoopbackServer server;
};

// The server dump is asked for with the session's token and kept as indented JSON;
// a restore sends a file back byte for byte, after a safety dump.
TEST_F(OnlineBackupTest, ExportAndImportSpeakTheServersBackupEndpoint)
{
    server.reply(QStringLiteral("/backup.php"), {200, R"({"status":"success","data":{"backup_info":{"date":"2025-03-09"},"items":[{"id":1}],"customers":[{"id":1},{"id":2}]}})"});
    const Result made = coro::wait(BackupManager::instance().createBackup());
    ASSERT_TRUE(made.success) << made.error.toStdString();
    const QString path = made.data.toString();
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QLatin1String("backup_mysql_")));
    const auto request = server.lastRequest();
    EXPECT_EQ(request.target, QStringLiteral("/backup.php?action=export"));
    EXPECT_EQ(request.header("Authorization"), "Bearer tok-123");
    EXPECT_EQ(request.header("X-User-ID"), "7");
    const Json body = Json::parse(request.body.toStdString());
    EXPECT_EQ(body["user_id"], 7);
    EXPECT_EQ(body["app_version"], "1.0.0");
    EXPECT_TRUE(body.contains("timestamp"));

    const auto summary = BackupManager::instance().getBackupSummary(path);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->totalRecords, 3);
    EXPECT_EQ(summary->tables, (QStringList{QStringLiteral("items"), QStringLiteral("customers")}));

    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("\n  \"backup_info\""));
    const Result restored = coro::wait(BackupManager::instance().restoreWithRollback(path));
    ASSERT_TRUE(restored.success) << restored.error.toStdString();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);   // the dump, the safety dump, the import
    EXPECT_EQ(requests[2].target, QStringLiteral("/backup.php?action=import"));
    EXPECT_EQ(requests[2].body, text);
    EXPECT_EQ(requests[2].header("X-Data-Checksum"), QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

// A refused import puts the safety dump back; the server's refusals read as such.
// A backup whose server cannot be reached is tried three times, waiting twice and then
// four times the base delay between the tries; then it says how often it tried.
TEST_F(OnlineBackupTest, AnUnreachableServerIsTriedThreeTimesWithGrowingPauses)
{
    auto &manager = BackupManager::instance();
    manager.retryBaseDelay = std::chrono::milliseconds(150);
    AppLink::setServer(QStringLiteral("http://127.0.0.1:1"));
    QElapsedTimer took;
    took.start();
    const Result result = coro::wait(manager.createBackupWithRetry(false, false, QString()));
    const qint64 ms = took.elapsed();
    manager.retryBaseDelay = std::chrono::milliseconds(1);
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("فشل بعد 3 محاولات: "))) << result.error.toStdString();
    // The two pauses at least (a coarse timer may fire up to a twentieth early).
    EXPECT_GE(ms, (2 * 150 + 4 * 150) * 19 / 20);
    EXPECT_GT(ms, 4 * 150);   // more than the longer pause alone: both were waited
    EXPECT_EQ(server.requestCount(), 0);

    // A failure that is no passing trouble is told at once, without a second try.
    AppLink::setServer(server.url());
    server.reply(QStringLiteral("/backup.php"), {403, R"({"status":"error"})"});
    const Result refused = coro::wait(manager.createBackupWithRetry(false, false, QString()));
    EXPECT_FALSE(refused.success);
    EXPECT_FALSE(refused.error.startsWith(QStringLiteral("فشل بعد")));
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(OnlineBackupTest, FailuresAreReportedAndAFailedImportIsRolledBack)
{
    server.reply(QStringLiteral("/backup.php"), {500, "<html>" + QByteArray(500, 'e') + "</html>", "text/html"});
    Result result = coro::wait(BackupManager::instance().createBackup());
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.error.contains(QStringLiteral("فشل الاتصال بـ API: 500")));
    EXPECT_LT(result.error.size(), 300);

    server.reply(QStringLiteral("/backup.php"), {401, R"({"status":"error"})"});
    result = coro::wait(BackupManager::instance().createBackup());
    EXPECT_EQ(result.error, QStringLiteral("انتهت صلاحية الجلسة. يرجى تسجيل الدخول مرة أخرى"));

    server.reply(QStringLiteral("/backup.php"), {403, R"({"status":"error"})"});
    result = coro::wait(BackupManager::instance().createBackup());
    EXPECT_EQ(result.error, QStringLiteral("لا تملك صلاحية للقيام بالنسخ الاحتياطي"));

    auto &manager = BackupManager::instance();
    manager.exportTimeout = std::chrono::milliseconds(300);
    LoopbackServer::Reply slow{200, R"({"status":"success","data":{"backup_info":{}}})"};
    slow.delay = std::chrono::milliseconds(1500);
    server.reply(QStringLiteral("/backup.php"), slow);
    result = coro::wait(manager.createBackup());
    manager.exportTimeout = std::chrono::milliseconds(60000);
    EXPECT_TRUE(result.error.contains(QStringLiteral("انتهت مهلة الاتصال بـ API"))) << result.error.toStdString();
    EXPECT_TRUE(result.transient);

    const int before = server.requestCount();
    AppLink::setServer(QStringLiteral("http://shop.example.test"));
    result = coro::wait(BackupManager::instance().createBackup());
    EXPECT_FALSE(result.success);
    EXPECT_EQ(server.requestCount(), before);   // a token never travels in clear
    AppLink::setServer(server.url());

    // A dump that inflates past the server's limit is refused before any request.
    {
        QByteArray huge = R"({"backup_info":{"date":"x"},"items":[)";
        huge += QByteArray(101 * 1024 * 1024, ' ');
        huge += "]}";
        QByteArray packed(int(compressBound(huge.size())), '\0');
        z_stream z{};
        deflateInit2(&z, 1, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
        z.next_in = reinterpret_cast<Bytef *>(huge.data());
        z.avail_in = uInt(huge.size());
        z.next_out = reinterpret_cast<Bytef *>(packed.data());
        z.avail_out = uInt(packed.size());
        deflate(&z, Z_FINISH);
        packed.resize(int(z.total_out));
        deflateEnd(&z);
        const QString bomb = folder() + QStringLiteral("/backup_mysql_2.json.gz");
        QFile b(bomb);
        b.open(QIODevice::WriteOnly);
        b.write(packed);
        b.close();
        const int sent = server.requestCount();
        BackupManager::instance().lastRestoreTime.reset();
        result = coro::wait(BackupManager::instance().restoreWithRollback(bomb));
        EXPECT_TRUE(result.error.contains(backup_texts::kTooLarge)) << result.error.toStdString();
        EXPECT_EQ(server.requestCount(), sent);
    }

    // The import is refused and so is the put-back: the safety dump is kept and named.
    const QString dump = folder() + QStringLiteral("/backup_mysql_1.json");
    QFile f(dump);
    f.open(QIODevice::WriteOnly);
    f.write(R"({"backup_info":{"date":"2025-01-01"},"items":[]})");
    f.close();
    server.reply(QStringLiteral("/backup.php"), {200, R"({"status":"success","data":{"backup_info":{"date":"now"},"items":[{"id":9}]}})"});
    server.reply(QStringLiteral("/backup.php?action=import"), {200, R"({"status":"error","message":"locked"})"});
    BackupManager::instance().lastRestoreTime.reset();
    const int start = server.requestCount();
    result = coro::wait(BackupManager::instance().restoreWithRollback(dump));
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.error.contains(QStringLiteral("locked")));
    EXPECT_EQ(server.requestCount() - start, 3);   // safety dump, import, put-back
    const QString kept = result.error.section(QStringLiteral(": "), -1);
    ASSERT_TRUE(QFile::exists(kept)) << result.error.toStdString();
    QFile keptFile(kept);
    keptFile.open(QIODevice::ReadOnly);
    EXPECT_TRUE(keptFile.readAll().contains("\"id\": 9"));

    // A Local database copy is refused in Online mode, and the Local file is untouched.
    const QByteArray localBefore = [&] { QFile l(db.file()); l.open(QIODevice::ReadOnly); return l.readAll(); }();
    db.store().setString(QStringLiteral("mode"), QStringLiteral("local"));
    BackupManager::instance().lastBackupTime.reset();
    const Result localCopy = coro::wait(BackupManager::instance().createEnhancedBackup(false, false, {}));
    ASSERT_TRUE(localCopy.success);
    db.store().setString(QStringLiteral("mode"), QStringLiteral("online"));
    BackupManager::instance().lastRestoreTime.reset();
    const QString localPath = localCopy.data.toString();
    result = coro::wait(BackupManager::instance().restoreWithRollback(localPath));
    EXPECT_EQ(result.error, backup_texts::kWrongMode);
    QFile l(db.file());
    l.open(QIODevice::ReadOnly);
    EXPECT_EQ(l.readAll(), localBefore);
}

// A dump that is not a server backup of this program is refused in plain words and
// nothing is sent to the server.
TEST_F(OnlineBackupTest, AForeignDumpIsRefusedBeforeAnythingIsSent)
{
    const QString path = folder() + QStringLiteral("/backup_mysql_1.json");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"items":[{"id":1}]})");
    f.close();
    const Result result = restore(path);
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.error.contains(trKey("backup_foreign_file").section(QLatin1Char('{'), 0, 0))) << result.error.toStdString();
    EXPECT_TRUE(server.requests().empty());
}

// The newest backups stay: the count rule, automatic backups pruning only their own,
// and the day/week/month policy.
TEST_F(BackupTest, RetentionKeepsTheRightFiles)
{
    const QString dir = folder();
    const QDateTime noon(QDate(2025, 3, 20), QTime(12, 0));
    for (int i = 0; i < 12; ++i)
        touch(named(dir, noon.addDays(-i)), noon.addDays(-i));
    BackupManager::instance().deleteOldBackups(10);
    EXPECT_FALSE(QFile::exists(named(dir, noon.addDays(-10))));
    EXPECT_FALSE(QFile::exists(named(dir, noon.addDays(-11))));
    EXPECT_EQ(BackupManager::instance().getBackupsList().size(), 10);

    for (int i = 0; i < 7; ++i)
        touch(named(dir, noon.addDays(-20 - i), QStringLiteral("_auto")), noon.addDays(-20 - i));
    BackupManager::instance().deleteOldBackups(AutoBackupService::kKeepAutomatic, true);
    EXPECT_EQ(BackupManager::instance().getBackupsList().size(), 15);   // ten by hand, five automatic
    EXPECT_FALSE(QFile::exists(named(dir, noon.addDays(-26), QStringLiteral("_auto"))));

    for (const QString &name : QDir(dir).entryList(QDir::Files))
        QFile::remove(dir + QLatin1Char('/') + name);
    for (int i = 0; i < 40; ++i)
        touch(named(dir, noon.addDays(-i)), noon.addDays(-i));
    BackupManager::instance().applySmartRetentionPolicy();
    QStringList kept;
    for (const BackupInfo &b : BackupManager::instance().getBackupsList())
        kept << b.createdDate.toString(QStringLiteral("MMdd"));
    // Seven days, then the newest of weeks 10 and 9 (12 and 5 March), then February.
    EXPECT_EQ(kept, (QStringList{"0320", "0319", "0318", "0317", "0316", "0315", "0314", "0312", "0305", "0228"}));
}

// Only this program's whole backups are listed and pruned, newest by the time in their
// names: a user's files in the folder, half-written files and touched dates change nothing.
TEST_F(BackupTest, RetentionSeesOnlyWholeBackupsByTheTimeInTheirNames)
{
    const QString dir = folder();
    const QDateTime noon(QDate(2025, 3, 20), QTime(12, 0));
    const QString newest = named(dir, noon);
    const QString older = named(dir, noon.addDays(-1));
    touch(newest, noon.addDays(-30));   // copied back from a stick: an old date
    touch(older, noon.addDays(1));
    struct Foreign {
        const char *name;
        QByteArray bytes;
    };
    const Foreign others[] = {
        {"my_sqlite_notes.txt", "notes"},
        {"shop_accounts.db", QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\0')},
        {"backup_sqlite_1742472000000.db.gz.part", "\x1f\x8b half"},
        {"backup_sqlite_1742472000001.db.gz", "half"},                 // not a gzip stream
        {"backup_sqlite_1742472000002.db.gz.encrypted", "MVB"},        // no header
        {"backup_sqlite_1742472000003.json", "{}"},                    // a dump's name is mysql
    };
    for (const Foreign &f : others) {
        QFile file(dir + QLatin1Char('/') + QLatin1String(f.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.bytes);
    }
    QStringList listed;
    for (const BackupInfo &b : BackupManager::instance().getBackupsList())
        listed << b.filePath;
    EXPECT_EQ(listed, (QStringList{newest, older}));

    BackupManager::instance().deleteOldBackups(1);
    EXPECT_TRUE(QFile::exists(newest));
    EXPECT_FALSE(QFile::exists(older));
    for (const Foreign &f : others)
        EXPECT_TRUE(QFile::exists(dir + QLatin1Char('/') + QLatin1String(f.name))) << f.name;
    BackupManager::instance().applySmartRetentionPolicy();
    for (const Foreign &f : others)
        EXPECT_TRUE(QFile::exists(dir + QLatin1Char('/') + QLatin1String(f.name))) << f.name;
}

// An automatic backup is due one interval after the last one, at once when overdue,
// and it keeps only the newest automatic copies.
TEST_F(BackupTest, AutomaticBackupRunsWhenDueAndPrunesItsOwn)
{
    const QDateTime now(QDate(2025, 3, 20), QTime(10, 0));
    FixedClock clock(now);
    Clock::install(&clock);
    db.store().setBool(QStringLiteral("auto_backup_enabled"), true);
    db.store().setString(QStringLiteral("last_backup_time"), QStringLiteral("2025-03-19T04:00:00"));
    AutoBackupService service;
    service.onInit();
    EXPECT_EQ(service.nextDue(), now);   // 30 hours since the last one
    db.store().setString(QStringLiteral("last_backup_time"), QStringLiteral("2025-03-20T09:00:00"));
    AutoBackupService later;
    later.onInit();
    EXPECT_EQ(later.nextDue(), now.addSecs(23 * 3600));

    const QString manual = folder() + QStringLiteral("/backup_sqlite_1.db");
    touch(manual, now.addDays(-30));
    for (int i = 0; i < 6; ++i) {
        clock.advanceSecs(25 * 3600);
        coro::wait(service.performAutoBackup());
    }
    int autos = 0;
    for (const BackupInfo &b : BackupManager::instance().getBackupsList())
        autos += b.fileName.contains(QLatin1String("_auto")) ? 1 : 0;
    EXPECT_EQ(autos, AutoBackupService::kKeepAutomatic);
    EXPECT_TRUE(QFile::exists(manual));
    EXPECT_EQ(db.store().string(QStringLiteral("last_backup_time")), localIsoTimestamp(clock.now()));
    EXPECT_EQ(service.getStatusText(), trKey("1709") + QStringLiteral(" 0 ") + trKey("1625"));
    service.onClose();
    later.onClose();
    Clock::install(nullptr);
}

// The screen's password rules: a mistyped password at backup makes no file; the
// new-password pair is checked for match first, then length.
TEST_F(BackupTest, ControllerChecksPasswordsBeforeAnyFileIsMade)
{
    EXPECT_EQ(BackupDialogs::setupPasswordError("abc", "abc"), QStringLiteral("1779"));
    EXPECT_EQ(BackupDialogs::setupPasswordError("abcdef", "abcdeg"), QStringLiteral("1778"));
    EXPECT_EQ(BackupDialogs::setupPasswordError("abc", "abd"), QStringLiteral("1778"));
    EXPECT_EQ(BackupDialogs::setupPasswordError("abcdef", "abcdef"), std::nullopt);

    BackupController controller;
    controller.onInit();
    dialogs.passwords = {QStringLiteral("shop-pass")};
    controller.setupPassword();
    EXPECT_TRUE(controller.isPasswordProtected);

    dialogs.passwords = {QStringLiteral("shop-pazz")};
    coro::wait(controller.createEnhancedBackup());
    EXPECT_TRUE(BackupManager::instance().getBackupsList().isEmpty());
    ASSERT_FALSE(snacks.snacks.empty());
    EXPECT_EQ(snacks.snacks.back().message, trKey("1784"));

    dialogs.passwords = {QStringLiteral("shop-pass")};
    coro::wait(controller.createEnhancedBackup());
    ASSERT_EQ(controller.backups.size(), 1);
    EXPECT_TRUE(controller.backups[0].fileName.endsWith(QLatin1String(".db.gz.encrypted")));

    // Export, then import of the exported copy restores it.
    const auto before = tables();
    dialogs.saveAnswer = db.env().dir() + QStringLiteral("/exported.encrypted");
    controller.exportBackup(controller.backups[0]);
    ASSERT_TRUE(QFile::exists(*dialogs.saveAnswer));
    changeData();
    dialogs.openAnswer = dialogs.saveAnswer;
    dialogs.passwords = {QStringLiteral("shop-pass")};
    BackupManager::instance().lastRestoreTime.reset();
    coro::wait(controller.importBackup());
    EXPECT_EQ(snacks.snacks.back().message, trKey("1730"));
    EXPECT_EQ(tables(), before);

    // The administrator removes the protection without being asked for the password.
    dialogs.passwords.clear();
    controller.removePassword();
    EXPECT_FALSE(controller.isPasswordProtected);
    EXPECT_EQ(snacks.snacks.back().message, trKey("1783"));
}

// A protected server dump with a changed header byte is refused as damaged with the
// right password, and nothing is sent to the server.
TEST_F(OnlineBackupTest, ADamagedProtectedDumpIsNotTakenForAWrongPassword)
{
    const ZatcaScopedTexts english(QStringLiteral("en"));
    server.reply(QStringLiteral("/backup.php"), {200, R"({"status":"success","data":{"backup_info":{"date":"2025-03-09"},"items":[{"id":1}]}})"});
    const Result made = backup(true, QStringLiteral("right-pass"));
    ASSERT_TRUE(made.success) << made.error.toStdString();
    const QString path = made.data.toString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    bytes[17] = char(bytes[17] ^ 0x01);   // a byte of the salt
    f.seek(0);
    f.write(bytes);
    f.close();
    const int sent = server.requestCount();
    const Result result = restore(path, QStringLiteral("right-pass"));
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.error.contains(backup_texts::kDamaged)) << result.error.toStdString();
    EXPECT_FALSE(result.error.contains(backup_texts::kWrongPassword)) << result.error.toStdString();
    EXPECT_EQ(server.requestCount(), sent);
}
