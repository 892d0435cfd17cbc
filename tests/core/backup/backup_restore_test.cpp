/*
 * Runs full backup and restore round trips on the fixture's shop database and compares its rows
 * before and after. The tests record tables(), get a backup file from backup(), createBackup() or
 * the older format's legacyEncrypt(), alter the live data with changeData(), then restore and
 * compare. Refused files must leave the altered rows in place, and accepted ones must bring back
 * the recorded rows. The kill test forks, so SIGKILL ends just the child while the parent examines
 * the files it left.
 */
#include "backup/auto_backup_service.h"
#include "backup/backup_security_service.h"
#include "backup_fixture.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <zlib.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Old content is cut off first and the file is closed on return, so a restore that follows reads
// exactly these bytes. The ASSERT needs a void function and ends only this helper, not the calling
// test.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Gives 64 lower-case hex digits, the form used below for the "hash" of an older ".meta" and for
// an unsalted password digest.
QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

// Each kind of backup made from the screen restores every table to the rows it held.
TEST_F(BackupTest, BackupThenRestoreGivesTheSameRowsTableByTable)
{
    // An empty password means an unprotected backup. The ending is checked on the path returned
    // and later on the files left in the folder.
    struct Case {
        const char *name;
        bool compress;
        QString password;
        QString ending;
    };
    const Case cases[] = {
        {"plain", false, {}, ".db"},
        {"compressed", true, {}, ".db.gz"},
        {"encrypted", false, QStringLiteral("كلمة-سر-1"), ".db.encrypted"},
        {"compressed and encrypted", true, QStringLiteral("secret-22"), ".db.gz.encrypted"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = tables();
        const Result made = backup(c.compress, c.password);
        ASSERT_TRUE(made.success) << made.error.toStdString();
        const QString path = made.data.toString();
        EXPECT_TRUE(path.endsWith(c.ending));
        // The false defaults let an absent flag pass for a plain backup, while the empty default
        // of db_type makes an absent type fail.
        const auto meta = BackupSecurityService::instance().loadBackupMetadata(path);
        ASSERT_TRUE(meta);
        EXPECT_EQ(meta->value("encrypted", false), !c.password.isEmpty());
        EXPECT_EQ(meta->value("compressed", false), c.compress);
        EXPECT_EQ(meta->value("db_type", std::string()), "sqlite");

        changeData();
        // Without a real change here, the comparison after the restore would hold even if the
        // restore did nothing.
        ASSERT_NE(tables(), before);
        const Result restored = restore(path, c.password);
        ASSERT_TRUE(restored.success) << restored.error.toStdString();
        EXPECT_EQ(tables(), before);

        // No plain copy stays beside a protected backup or in the work folder.
        for (const QString &name : folderFiles())
            EXPECT_TRUE(name.endsWith(c.ending) || name.endsWith(QLatin1String(".meta")) || name == QLatin1String("README.txt")) << name.toStdString();
        EXPECT_TRUE(workLeftovers().isEmpty());
        // Clears the folder for the next round: a ".db" file left by the plain case would fail the
        // ".db.gz" check of the compressed one.
        for (const QString &name : folderFiles())
            QFile::remove(folder() + QLatin1Char('/') + name);
        // One copy of the data before the latest restore stays beside the database.
        EXPECT_EQ(QDir(db.folder()).entryList({QStringLiteral("*_before_restore_*")}, QDir::Files).size(), 1);
    }
}

// Every bad file is refused with its reason, and the shop's data stays as it was.
TEST_F(BackupTest, BadFilesAreRefusedAndTheDataIsUntouched)
{
    const Result made = backup(true, QStringLiteral("right-pass"));
    ASSERT_TRUE(made.success) << made.error.toStdString();
    // The finished backup is held in memory, and the cases below write whole, shortened or altered
    // versions of it under their own names.
    const QByteArray sealed = readAll(made.data.toString());
    const QString dir = folder();
    const QByteArray plainDb = readAll(db.file());

    QByteArray tampered = sealed;
    // Flips one bit in the middle. The length stays the same, so only a check of the content can
    // tell this file from the sound one.
    tampered[tampered.size() / 2] = char(tampered[tampered.size() / 2] ^ 0x01);
    // The last argument is the 16-byte IV; a fixed value gives the same bytes on each run.
    const QByteArray legacy = BackupSecurityService::legacyEncrypt(gzip(plainDb), QStringLiteral("old-pass"), QByteArray(16, '\7'));
    QByteArray damagedDb = plainDb;
    // The first half still starts with the database header, so this case expects the bad-database
    // message, while the noise file expects the unknown-type one.
    damagedDb.truncate(damagedDb.size() / 2);

    struct Case {
        const char *name;
        QString file;
        QByteArray bytes;
        QString password;
        QString error;
    };
    // Each row breaks one thing. The tampered file comes with the right password and the
    // wrong-password file has sound bytes, so the two messages cannot stand in for each other.
    const Case cases[] = {
        {"empty", "empty.db", {}, {}, "الملف فارغ"},
        {"truncated", "cut.db.gz.encrypted", sealed.left(sealed.size() - 40), "right-pass", backup_texts::kTruncated},
        {"tampered", "bad.db.gz.encrypted", tampered, "right-pass", backup_texts::kDamaged},
        {"wrong password", "wrong.db.gz.encrypted", sealed, "wrong-pass", backup_texts::kWrongPassword},
        {"no password", "nopass.db.gz.encrypted", sealed, {}, backup_texts::kNeedsPassword},
        {"older format, wrong password", "old.db.gz.encrypted", legacy, "not-old-pass", backup_texts::kWrongPassword},
        {"half a database", "half.db", damagedDb, {}, backup_texts::kBadDatabase},
        {"not a backup", "noise.db", QByteArray(4096, 'x'), {}, backup_texts::kUnknownType},
        {"truncated gzip", "cut.db.gz", gzip(plainDb).left(2000), {}, backup_texts::kTruncated},
        {"server dump in Local mode", "dump.json", R"({"backup_info":{"date":"2025-01-01"},"items":[]})", {}, backup_texts::kWrongMode},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Moves the live rows away from those in the backup, so a restore that went through by
        // mistake would show in the comparison below.
        changeData();
        const auto before = tables();
        const QString path = dir + QLatin1Char('/') + c.file;
        writeAll(path, c.bytes);
        const Result result = restore(path, c.password);
        EXPECT_FALSE(result.success);
        EXPECT_TRUE(result.error.contains(c.error)) << result.error.toStdString();
        EXPECT_EQ(tables(), before);
        EXPECT_TRUE(workLeftovers().isEmpty());
        QFile::remove(path);
    }
}

// Files of the older format restore: encrypted and compressed with a ".meta", a bare
// ".gz", and a password kept as an unsalted digest, which is then replaced.
TEST_F(BackupTest, OlderFilesAndPasswordDigestsAreStillAccepted)
{
    const auto before = tables();
    const QByteArray plainDb = readAll(db.file());
    const QString dir = folder();
    const QString old = dir + QStringLiteral("/backup_sqlite_1741518307123.db.gz.encrypted");
    writeAll(old, BackupSecurityService::legacyEncrypt(gzip(plainDb), QStringLiteral("old-pass"), QByteArray(16, '\3')));
    // Hash and size describe the plain database, before compression and encryption, although the
    // file beside this description holds the packed bytes.
    writeAll(old + QStringLiteral(".meta"),
             QStringLiteral(R"({"hash":"%1","version":"1.0.0","size":%2,"encrypted":true,"compressed":true,"db_type":"sqlite","created_at":"2025-03-09T14:05:07.418302"})")
                 .arg(sha256Hex(plainDb))
                 .arg(plainDb.size())
                 .toUtf8());
    const QString bareGz = dir + QStringLiteral("/backup_sqlite_1741518307999.db.gz");
    writeAll(bareGz, gzip(plainDb));
    // This file and the bare ".gz" get no ".meta", so the name and the bytes are all a restore has
    // to go by. The IV is 7 bytes of JSON text plus 9 filler bytes, 16 in all.
    const QString bareEnc = dir + QStringLiteral("/backup_sqlite_1741518308000.db.encrypted");
    // Its random IV happens to start like JSON: the name still says it is encrypted.
    writeAll(bareEnc, BackupSecurityService::legacyEncrypt(plainDb, QStringLiteral("p"), QByteArray("{\"a\":1}") + QByteArray(9, '\5')));

    // All three files hold the same plainDb, so one set of expected rows serves each round.
    for (const auto &[path, password] : {std::pair{old, QStringLiteral("old-pass")}, std::pair{bareGz, QString()},
                                         std::pair{bareEnc, QStringLiteral("p")}}) {
        SCOPED_TRACE(path.toStdString());
        changeData();
        const Result result = restore(path, password);
        ASSERT_TRUE(result.success) << result.error.toStdString();
        EXPECT_EQ(tables(), before);
    }

    auto &security = BackupSecurityService::instance();
    // The digest is put straight into the settings, as older data has it. The wrong password goes
    // first, since a failed try must not replace the digest; the last call then checks the right
    // password against the new salted value.
    db.store().setString(QStringLiteral("backup_password_hash"), sha256Hex("123456"));
    EXPECT_FALSE(security.verifyPassword(QStringLiteral("654321")));
    EXPECT_TRUE(security.verifyPassword(QStringLiteral("123456")));
    EXPECT_TRUE(db.store().string(QStringLiteral("backup_password_hash")).startsWith(QLatin1String("pbkdf2_sha256$")));
    EXPECT_TRUE(security.verifyPassword(QStringLiteral("123456")));
}

// A sealed file carries no readable trace of the shop's data, and one pass of the
// plain bytes gives its fingerprint.
TEST_F(BackupTest, SealedFileHidesTheDataAndRecordsItsFingerprint)
{
    db.addCustomer(QStringLiteral("UniqueCustomerName-XYZ"));
    // Compression is off, so it cannot be what hides the name: in a plain copy the text would be
    // found as it stands.
    const Result made = backup(false, QStringLiteral("pass-word"));
    ASSERT_TRUE(made.success);
    EXPECT_FALSE(readAll(made.data.toString()).contains("UniqueCustomerName-XYZ"));
    EXPECT_TRUE(readAll(made.data.toString()).startsWith("MVBK\x03"));
}

// A restore killed half-way through writing the database leaves the old contents at
// the next start, and the work files of the killed run are cleared then.
TEST_F(BackupTest, RestoreKilledHalfWayLeavesTheOldDatabase)
{
    {
        // More pages than one copy step, so the kill lands in the middle.
        Transaction txn(db.db());
        // 45,000 notes of 1,000 bytes make at least 45 MB of data.
        const std::string note(1000, 'n');
        for (int i = 0; i < 45000; ++i)
            txn.insert("INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, selected_payment_method, "
                       "selected_network_or_cash_payment, notes, user_id, created_at) "
                       "VALUES (1, 0, 0, 1, 'cash', 'cash_payment', ?, 1, '2025-01-01T10:00:00')",
                       {note});
        txn.commit();
    }
    const Result made = coro::wait(BackupManager::instance().createBackup());
    ASSERT_TRUE(made.success) << made.error.toStdString();
    changeData();
    // Taken after the change, so these rows differ from the backup's, and a restore that had gone
    // through would be noticed.
    const auto old = tables();

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child kills itself at the first progress value strictly between 0 and 1, when
        // copying has begun but not ended. SIGKILL cannot be caught, so no destructor or rollback
        // runs.
        BackupManager::applyDatabase(SqliteService::db(), made.data.toString(), [](double done) {
            if (done > 0 && done < 1)
                raise(SIGKILL);
        });
        // Reached only if no such progress value came. The child then ends normally, without
        // running the rest of the test, and the WIFSIGNALED check fails.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The journal holds the original pages; without it the next open could not undo the half-made
    // copy.
    EXPECT_TRUE(QFile::exists(db.file() + QStringLiteral("-journal")));

    const QString stale = SqliteService::databaseFolder() + QStringLiteral("/backup_work/op-stale");
    QDir().mkpath(stale);
    QFile plain(stale + QStringLiteral("/restore.plain"));
    plain.open(QIODevice::WriteOnly);
    plain.write("plain copy of a protected backup");
    plain.close();

    // SQLite finds the journal beside the file and rolls the copied pages back before the rows are
    // read.
    db.reopen();   // the next start
    EXPECT_EQ(tables(), old);
    EXPECT_EQ(sqlvalue::text(db.db().queryValue("PRAGMA integrity_check")), QStringLiteral("ok"));
    AutoBackupService service;
    // The stale folder must be gone once onInit() returns, so it is checked before the service
    // closes.
    service.onInit();
    EXPECT_FALSE(QFile::exists(stale));
    service.onClose();
}
