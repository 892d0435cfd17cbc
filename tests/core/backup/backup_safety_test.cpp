/*
 * Puts backup and restore through failures and checks that the live data survives and that nothing
 * half-written stays or is listed. The failures come from crafted files, the testFault hook, a
 * second SQLite connection, killed child processes, a page limit and a tiny mounted disk. Several
 * tests change state that outlives a single call, such as the fault hook and the wait limit on the
 * shared BackupManager or the umask of the process, and set it back before they end. Messages are
 * compared through trKey(), in tests that first switch the texts to English where the wording
 * matters.
 */
#include "backup/backup_security_service.h"
#include "core/services/local_schema.h"
#include "backup_fixture.h"
#include "platform/translator.h"
#include "support/busy_wait_passes.h"
#include "support/zatca_support.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Loads the whole file into memory, so it is used on shop-sized files and not on the sparse ones
// of over 4 GiB.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Replaces any old content and closes the file on return, so sql() can open the same path straight
// afterwards, as the cases with a dropped table or a renamed column do.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Runs statements on a database file of its own (another program's view of a file).
void sql(const QString &path, const char *statements)
{
    sqlite3 *h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
    char *error = nullptr;
    // Runs all statements of the string in order and stops at the first error, so one call can
    // create a table and then set user_version.
    const int rc = sqlite3_exec(h, statements, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    // The message is allocated by SQLite and has to be released by it; a null pointer, as after
    // success, is allowed.
    sqlite3_free(error);
    sqlite3_close(h);
}

// A file of `size` bytes that takes no room: `head`, then a hole.
void sparse(const QString &path, const QByteArray &head, qint64 size)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(head);
    // Growing the file past the head leaves a gap that reads as zero bytes, so a size check sees
    // the full length while hardly any disk space is used.
    ASSERT_TRUE(f.resize(size));
}

// The part of a translated text before its first placeholder.
QString lead(const char *key)
{
    // Messages reach the user with their placeholders filled in, so only the fixed start can be
    // compared: "File {name} is bad" would give "File ". A text without a placeholder comes back
    // whole.
    return trKey(key).section(QLatin1Char('{'), 0, 0);
}

// Keeps only the permission bits, so a regular file with st_mode 0100600 gives 0600. A path that
// cannot be examined gives -1, which equals no mode expected here.
int modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

// Files that are not a sound backup of this shop are refused before anything is
// applied, and the live database file keeps every byte.
TEST_F(BackupTest, ForeignAndDamagedFilesLeaveTheLiveFileByteForByte)
{
    // Must come before the case table, because lead() translates its text while the table is being
    // built.
    const ZatcaScopedTexts english(QStringLiteral("en"));
    const QString dir = folder();
    db.addCustomer(QStringLiteral("UniqueCustomerName-XYZ"));

    // A sound copy of the shop without its own record, as older backups are.
    const QString shopCopy = dir + QStringLiteral("/shop-copy.db");
    // The copy is read into memory and deleted at once, so the backup folder holds only the file
    // of the current case during the loop.
    BackupManager::snapshotDatabase(db.db(), shopCopy);
    const QByteArray shop = readAll(shopCopy);
    QFile::remove(shopCopy);

    const Result made = coro::wait(BackupManager::instance().createBackup());
    ASSERT_TRUE(made.success) << made.error.toStdString();
    // A backup made by this direct call has no ".meta", so the flipped byte below has to be
    // noticed from the backup file itself.
    ASSERT_FALSE(QFile::exists(made.data.toString() + QStringLiteral(".meta")));
    QByteArray flipped = readAll(made.data.toString());
    QFile::remove(made.data.toString());
    // indexOf() gives -1 when the text is missing, and the assertion then stops the test before a
    // byte at a wrong place is changed.
    const int cell = flipped.indexOf("UniqueCustomerName-XYZ");
    ASSERT_GT(cell, 0);
    // Turns the "q" of "Unique" into "Q" (0x71 to 0x51). Length and page layout stay as they were
    // and only stored text differs, so a look at the file's structure alone is not enough to
    // refuse it.
    flipped[cell + 3] = char(flipped[cell + 3] ^ 0x20);

    // make() writes the bad file at the path it is given, just before its restore, so the cases do
    // not see each other's files.
    struct Case {
        const char *name;
        const char *file;
        std::function<void(const QString &)> make;
        QString error;
    };
    // 4,294,971,392 bytes, more than an unsigned 32-bit size can hold. Being a constant, it can be
    // used in the lambda that captures nothing.
    const qint64 overFour = 4LL * 1024 * 1024 * 1024 + 4096;
    // The first four are readable databases with the wrong tables or columns, and the rest are
    // damaged, oversized or blown up. 64 << 20 is 67,108,864 zero bytes, which deflate packs about
    // a thousand to one, so a small file unpacks to 64 MiB. The first 100 bytes of the shop are
    // the SQLite header, enough to look like a database at first sight.
    const Case cases[] = {
        {"a bare file with a myadmin table and a version", "backup_sqlite_1.db",
         [](const QString &p) { sql(p, "CREATE TABLE myadmin (id INTEGER PRIMARY KEY, user_name TEXT); PRAGMA user_version = 2;"); },
         lead("backup_foreign_file")},
        {"another program's database", "places.db",
         [](const QString &p) { sql(p, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes (body) VALUES ('x');"); },
         lead("backup_foreign_file")},
        {"the shop with a table missing", "backup_sqlite_2.db",
         [&](const QString &p) { writeAll(p, shop); sql(p, "DROP TABLE items_units;"); },
         lead("backup_foreign_file")},
        {"the shop with a column renamed", "backup_sqlite_3.db",
         [&](const QString &p) { writeAll(p, shop); sql(p, "ALTER TABLE customers RENAME COLUMN balance TO old_balance;"); },
         lead("backup_foreign_file")},
        {"a flipped byte in a data cell, no .meta", "backup_sqlite_4.db",
         [&](const QString &p) { writeAll(p, flipped); }, backup_texts::kDamaged},
        {"over 4 GiB, older protected layout", "backup_sqlite_5.db.encrypted",
         [](const QString &p) { sparse(p, QByteArray(16, '\1'), overFour); }, backup_texts::kTooLarge},
        {"over 4 GiB behind a database header", "backup_sqlite_6.db",
         [&](const QString &p) { sparse(p, shop.left(100), overFour); }, backup_texts::kBadDatabase},
        {"a gzip bomb of zeros", "backup_sqlite_7.db.gz",
         [&](const QString &p) { writeAll(p, gzip(QByteArray(64 << 20, '\0'), 9)); }, backup_texts::kUnknownType},
        {"a gzip bomb behind a database header", "backup_sqlite_8.db.gz",
         [&](const QString &p) { writeAll(p, gzip(shop.left(100) + QByteArray(64 << 20, '\0'), 9)); }, backup_texts::kDamaged},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir + QLatin1Char('/') + QLatin1String(c.file);
        c.make(path);
        // Read again in each round, after the bad file is made and before the restore, so the
        // comparison covers the restore alone.
        const QByteArray live = readAll(db.file());
        const Result result = restore(path, QStringLiteral("any-pass"));
        EXPECT_FALSE(result.success);
        EXPECT_TRUE(result.error.contains(c.error)) << result.error.toStdString();
        // The range is the Arabic block, so a message that mixes an untranslated part into the
        // English text fails here.
        EXPECT_FALSE(result.error.contains(QRegularExpression(QStringLiteral("[\\x{0600}-\\x{06FF}]")))) << "all in English";
        EXPECT_EQ(readAll(db.file()), live);
        // No safety copy exists, which shows that the file was refused before the restore got as
        // far as touching the live database.
        EXPECT_TRUE(QDir(db.folder()).entryList({QStringLiteral("*_before_restore_*")}, QDir::Files).isEmpty());
        QFile::remove(path);
    }
    // The shop still signs in: its administrator is there.
    EXPECT_EQ(db.count("myadmin"), 1);
}

// When a step fails after the backup is in the live file, the copy taken before is put
// back by file, so the put-back does not hang on the step that failed.
TEST_F(BackupTest, AFailureAfterTheCopyPutsTheOldRowsBack)
{
    const ZatcaScopedTexts english(QStringLiteral("en"));
    const Result made = backup(false, {});
    ASSERT_TRUE(made.success) << made.error.toStdString();
    struct Case {
        const char *name;
        std::function<void()> fault;
    };
    // The first fault breaks the step itself. The second leaves a database whose version the
    // program does not accept, so the failure comes later, when the file is opened again.
    const Case cases[] = {
        {"the step throws", [] { throw BackupError(QStringLiteral("injected")); }},
        {"the reopened file is refused", [] { SqliteService::db().execute("PRAGMA user_version = 99"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        changeData();
        const auto before = tables();
        // The hook is called with the name of a step and acts only on "applied", when the backup's
        // rows are already in the live file. It refers to the current case, so it is cleared right
        // after the restore, before that case goes out of scope.
        BackupManager::instance().testFault = [&](const char *step) {
            if (std::string(step) == "applied")
                c.fault();
        };
        const Result result = restore(made.data.toString());
        BackupManager::instance().testFault = nullptr;
        EXPECT_FALSE(result.success);
        EXPECT_TRUE(result.error.contains(trKey("backup_restore_put_back"))) << result.error.toStdString();
        EXPECT_EQ(tables(), before);
        // user_version is kept in the file header and not in a table, so comparing rows would miss
        // it. The value 99 must be gone after the put-back.
        EXPECT_EQ(sqlvalue::integer(db.db().queryValue("PRAGMA user_version")), local_schema::kVersion);
    }
}

// A restore that cannot get the database from another program gives up with a message
// and changes nothing.
TEST_F(BackupTest, ARestoreBlockedByAnotherProgramGivesUpAndChangesNothing)
{
    const ZatcaScopedTexts english(QStringLiteral("en"));
    const Result made = backup(false, {});
    ASSERT_TRUE(made.success) << made.error.toStdString();
    changeData();
    const auto before = tables();
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(db.file()).constData(), &other), SQLITE_OK);
    // A SELECT that has returned a row but not finished keeps a shared lock on the file, and a
    // writer cannot take its exclusive lock until that ends. The test needs at least one customer
    // for this, which the SQLITE_ROW check confirms.
    sqlite3_stmt *reading = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT * FROM customers", -1, &reading, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(reading), SQLITE_ROW);   // holds its read while the statement runs

    // Cuts the wait to a tenth of a second so the restore gives up quickly. The manager is shared
    // by all tests, so 30,000 ms is set again right after the call.
    BackupManager::instance().databaseWaitLimit = std::chrono::milliseconds(100);
    const BusyWaitPasses passing;
    const Result result = restore(made.data.toString());
    BackupManager::instance().databaseWaitLimit = std::chrono::milliseconds(30000);
    // The statement goes first: sqlite3_close() refuses to close a connection with an open
    // statement, and the read lock would stay.
    sqlite3_finalize(reading);
    sqlite3_close(other);

    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.error.contains(trKey("backup_database_in_use"))) << result.error.toStdString();
    EXPECT_EQ(tables(), before);
    // Giving up must also leave no safety copy behind, since nothing was replaced.
    EXPECT_TRUE(QDir(db.folder()).entryList({QStringLiteral("*_before_restore_*")}, QDir::Files).isEmpty());
}

// A backup killed while it is written leaves no file the list shows or retention
// counts; the next start removes what it left.
TEST_F(BackupTest, ABackupKilledWhileWritingLeavesNothingListed)
{
    {
        Transaction txn(db.db());
        // 4,000 notes of 1,000 letters give at least 4 MB to seal; the row number added to each
        // keeps them different.
        const std::string note(1000, 'n');
        for (int i = 0; i < 4000; ++i)
            txn.insert("INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, selected_payment_method, "
                       "selected_network_or_cash_payment, notes, user_id, created_at) "
                       "VALUES (1, 0, 0, 1, 'cash', 'cash_payment', ?, 1, '2025-01-01T10:00:00')",
                       {note + std::to_string(i)});
        txn.commit();
    }
    // seal() works from a finished plain file, so one snapshot, taken before any fork, serves all
    // three children.
    const QString plain = SqliteService::databaseFolder() + QStringLiteral("/plain-for-test.db");
    BackupManager::snapshotDatabase(db.db(), plain);
    // The one complete backup, against which the list and the retention are measured below.
    const Result whole = backup(false, {});
    ASSERT_TRUE(whole.success);

    struct Case {
        const char *name;
        bool compress;
        QString password;
    };
    const Case cases[] = {{"compressed", true, {}}, {"protected", false, "pass-1"}, {"compressed and protected", true, "pass-2"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the name from the options; with both set it ends in ".db.gz.encrypted".
        const QString target = folder() + QStringLiteral("/backup_sqlite_1742472000000.db") + (c.compress ? ".gz" : "")
            + (c.password.isEmpty() ? "" : ".encrypted");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child kills itself at the first progress value above 0.3, so part of the output
            // is written and no clean-up code gets to run.
            BackupSecurityService::instance().seal(plain, target, c.compress, c.password, [](double done) {
                if (done > 0.3)
                    raise(SIGKILL);
            });
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        // The final name must not exist yet: the unfinished bytes are under ".part", and that is
        // what keeps them out of the list.
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_TRUE(QFile::exists(target + QStringLiteral(".part")));
        ASSERT_EQ(BackupManager::instance().getBackupsList().size(), 1);
        // Retention is told to keep one backup. If the ".part" file counted as the newer one, the
        // complete backup would be deleted here.
        BackupManager::instance().deleteOldBackups(1);
        EXPECT_TRUE(QFile::exists(whole.data.toString()));

        BackupManager::instance().removeLeftovers();   // the next start
        EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
    }
    QFile::remove(plain);
}

// Backups, their descriptions and the folder are the owner's only, whatever the umask.
TEST_F(BackupTest, BackupFilesAreTheOwnersOnlyUnderAnyUmask)
{
    // Under 022 a file created with 0666 ends up as 0644, readable by everyone, so 0600 below can
    // come only from the code setting it. The old mask is kept and put back at the end, as it
    // applies to the whole process.
    const mode_t old = ::umask(022);
    struct Case {
        const char *name;
        bool compress;
        QString password;
    };
    const Case cases[] = {{"plain", false, {}}, {"compressed", true, {}}, {"protected", false, "pass-1"}, {"both", true, "pass-2"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Result made = backup(c.compress, c.password);
        ASSERT_TRUE(made.success) << made.error.toStdString();
        EXPECT_EQ(modeOf(made.data.toString()), 0600);
        EXPECT_EQ(modeOf(made.data.toString() + QStringLiteral(".meta")), 0600);
    }
    const Result automatic = coro::wait(BackupManager::instance().createBackup(true));
    ASSERT_TRUE(automatic.success);
    EXPECT_EQ(modeOf(automatic.data.toString()), 0600);
    EXPECT_EQ(modeOf(folder()), 0700);
    // Restoring leaves a copy of the previous database beside the live one. It holds the same data
    // as a backup, so the loop below expects the same mode.
    ASSERT_TRUE(restore(automatic.data.toString()).success);
    for (const QString &copy : QDir(db.folder()).entryList({QStringLiteral("*_before_restore_*")}, QDir::Files))
        EXPECT_EQ(modeOf(db.folder() + QLatin1Char('/') + copy), 0600);
    ::umask(old);
}

// The next start removes what killed runs left: half-written files of our own names and
// every copy taken before a restore but the newest; a user's files stay.
TEST_F(BackupTest, TheNextStartRemovesLeftoversAndKeepsTheNewestSafetyCopy)
{
    const QString base = db.file();
    // Copy 3000 has the highest number but is only a ".part", so it does not count as the newest.
    // That leaves 2000 as the newest complete copy, which stays, while 1000 goes.
    const QStringList ours{base + QStringLiteral("_before_restore_1000.backup"), base + QStringLiteral("_before_restore_3000.backup.part"),
                           base + QStringLiteral(".restore.part"), folder() + QStringLiteral("/backup_sqlite_5.db.gz.part"),
                           folder() + QStringLiteral("/backup_sqlite_5.db.gz.meta.part")};
    // "notes.part" has the ending of a half-written file but not a backup's name, so the ending
    // alone must not be enough to delete it.
    const QStringList kept{base + QStringLiteral("_before_restore_2000.backup"), folder() + QStringLiteral("/notes.part")};
    for (const QString &path : ours + kept)
        writeAll(path, "x");
    BackupManager::instance().removeLeftovers();
    for (const QString &path : ours)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    for (const QString &path : kept)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
}

// With a backup password set, automatic backups are sealed with it and open with it;
// without one they stay plain.
TEST_F(BackupTest, AutomaticBackupsAreProtectedWhileAPasswordIsSet)
{
    db.addCustomer(QStringLiteral("UniqueCustomerName-XYZ"));
    auto &security = BackupSecurityService::instance();
    auto &manager = BackupManager::instance();
    const auto before = tables();

    // No password has been saved yet, so this first automatic backup shows the plain name.
    const Result plain = coro::wait(manager.createBackup(true));
    ASSERT_TRUE(plain.success) << plain.error.toStdString();
    EXPECT_TRUE(plain.data.toString().endsWith(QLatin1String("_auto.db")));

    // createBackup(true) is given no password, so from here on the protection has to come from
    // what is saved by this call.
    security.savePasswordHash(QStringLiteral("auto-pass"));
    const Result sealed = coro::wait(manager.createBackup(true));
    ASSERT_TRUE(sealed.success) << sealed.error.toStdString();
    const QString path = sealed.data.toString();
    EXPECT_TRUE(path.endsWith(QLatin1String("_auto.db.encrypted")));
    EXPECT_FALSE(readAll(path).contains("UniqueCustomerName-XYZ"));
    EXPECT_EQ(manager.getBackupsList().size(), 2);

    changeData();
    // The wrong password is tried first on changed data; the restore after it then shows that the
    // refused try did no harm to the file.
    EXPECT_EQ(restore(path, QStringLiteral("not-it")).error, backup_texts::kWrongPassword);
    const Result back = restore(path, QStringLiteral("auto-pass"));
    ASSERT_TRUE(back.success) << back.error.toStdString();
    EXPECT_EQ(tables(), before);

    // Once protection is removed there must be no key left for automatic backups to use.
    security.removePasswordProtection();
    EXPECT_FALSE(security.automaticKey());
}

// A restore that runs out of room while copying says the disk is full and that nothing
// was changed (the copy is one transaction of the live file), never that a put-back failed.
TEST_F(BackupTest, ARestoreOutOfRoomSaysSoAndChangesNothing)
{
    const ZatcaScopedTexts english(QStringLiteral("en"));
    {
        Transaction txn(db.db());
        const std::string note(1000, 'n');
        for (int i = 0; i < 2000; ++i)
            txn.insert("INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, selected_payment_method, "
                       "selected_network_or_cash_payment, notes, user_id, created_at) "
                       "VALUES (1, 0, 0, 1, 'cash', 'cash_payment', ?, 1, '2025-01-01T10:00:00')",
                       {note + std::to_string(i)});
        txn.commit();
    }
    const Result made = coro::wait(BackupManager::instance().createBackup());
    ASSERT_TRUE(made.success) << made.error.toStdString();
    // The backup already holds the 2,000 invoices. Deleting them only marks their pages as free,
    // and VACUUM then gives those pages back, so the live file becomes smaller than the backup.
    // Without it the copy could fit into the free pages and the restore would succeed.
    db.db().execute("DELETE FROM sales_invoices");
    db.db().execute("VACUUM");
    changeData();
    const auto before = tables();
    // The live file may grow no further: the disk is full for it.
    const qint64 pages = sqlvalue::integer(db.db().queryValue("PRAGMA page_count"));
    // SQLite reports going past this limit with the same error as a full disk. The limit belongs
    // to the connection and is not stored in the file.
    db.db().execute("PRAGMA max_page_count = " + std::to_string(pages));

    const Result result = restore(made.data.toString());
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.error.contains(lead("backup_restore_not_applied"))) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(trKey("backup_disk_full"))) << result.error.toStdString();
    EXPECT_FALSE(result.error.contains(trKey("backup_rollback_failed")));
    EXPECT_EQ(tables(), before);
}

// A compressed or protected backup that meets a full disk says the disk is full and
// leaves no half-written file. The full disk is a small memory disk mounted for a child.
TEST_F(BackupTest, ABackupOnAFullDiskSaysTheDiskIsFull)
{
    // The input lies on the normal disk, so only the output can run out of room: 1,048,576 random
    // bytes against 262,144 on the small disk.
    const QString plain = db.folder() + QStringLiteral("/noise.db");
    QFile random(QStringLiteral("/dev/urandom"));
    ASSERT_TRUE(random.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    writeAll(plain, random.read(1 << 20));   // does not compress
    const QString small = db.folder() + QStringLiteral("/small-disk");
    QDir().mkpath(small);
    // Looked up before the fork, so the child only has to compare strings.
    const QString full = trKey("backup_disk_full");
    for (const QString &password : {QString(), QStringLiteral("pass-1")}) {
        SCOPED_TRACE(password.toStdString());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child gets its own set of mounts, and marking them private keeps the new disk
            // from showing in the parent; it disappears when the child exits. Mounting needs
            // rights that a test run may lack, and exit code 77 reports that.
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=256k") != 0)
                _exit(77);
            const QString target = small + QStringLiteral("/backup_sqlite_1.db.gz") + (password.isEmpty() ? "" : ".encrypted");
            // Stays 1 if seal() returns without throwing. A BackupError turns it into 0 for the
            // disk-full text or 2 for another one, and a file left behind adds 10, so 12 means a
            // wrong message and a leftover.
            int code = 1;
            try {
                BackupSecurityService::instance().seal(plain, target, true, password);
            } catch (const BackupError &e) {
                code = e.message() == full ? 0 : 2;
            }
            if (QDir(small).entryList(QDir::Files).size() != 0)
                code += 10;
            _exit(code);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child ended by a signal has no exit code, so this is settled before the code is read.
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 77)
            GTEST_SKIP() << "no memory disk can be mounted here";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no failure, 2: another message, +10: a file was left";
    }
}
