/*
 * Gives the backup tests a seeded shop database, scripted dialogs and short calls into the backup
 * engine. `SetUp` fills the temporary database and installs the two dialog fakes, `TearDown`
 * uninstalls them, and a test in between sets answers on `dialogs` and reads what was said from
 * `dialogs` and `snacks`. `backup` and `restore` wait for the engine's coroutine to finish, so a
 * test can compare `tables()` before and after. The engine is one `BackupManager::instance()`
 * shared by the tests in a process, so state left in it by one test reaches the next unless it is
 * reset.
 */
#pragma once

#include "backup/backup_dialogs.h"
#include "backup/backup_manager.h"
#include "core/services/sqlite_service.h"
#include "platform/dialogs.h"
#include "support/coro_wait.h"
#include "support/signed_in_user_type.h"
#include "support/temp_database.h"
#include "support/zatca_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <zlib.h>

#include <deque>
#include <map>

// One gzip stream of `plain`, as a compressed backup holds.
inline QByteArray gzip(const QByteArray &plain, int level = 6)
{
    // `deflate` is called once with `Z_FINISH`, so the whole stream must fit here. `compressBound`
    // reckons with the smaller zlib wrapper; the 64 spare bytes cover the longer gzip header and
    // trailer.
    QByteArray out(int(compressBound(plain.size())) + 64, '\0');
    z_stream z{};
    // 31 is the largest window, 15, plus 16, which tells zlib to write a gzip wrapper instead of
    // its own.
    deflateInit2(&z, level, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    z.avail_in = uInt(plain.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    // Cuts the buffer to the bytes written; otherwise the unused zeros would trail the stream.
    out.resize(int(z.total_out));
    deflateEnd(&z);
    return out;
}

// Scripted answers for the backup screen's questions.
class FakeBackupDialogs : public BackupDialogs {
public:
    // One entry is used up per question, in order. An empty queue answers `nullopt`, and so does a
    // `nullopt` entry, which can stand between two real passwords.
    std::deque<std::optional<QString>> passwords;
    bool confirmAnswer = true;
    // Unlike a password, this answer stays for later dialogs until the test changes or resets it;
    // unset, the dialog returns no path.
    std::optional<QString> saveAnswer;
    std::optional<QString> openAnswer;
    int progressShown = 0;
    int confirms = 0;
    QStringList bottom;
    QString openedFolder;

    std::optional<QString> askPassword(bool, bool) override
    {
        if (passwords.empty())
            return std::nullopt;
        auto next = passwords.front();
        passwords.pop_front();
        return next;
    }
    // The comma counts the question first, then returns the answer; both kinds of confirmation
    // share the counter.
    bool confirmRestore(const std::optional<BackupSummary> &) override { return ++confirms, confirmAnswer; }
    bool confirm(const QString &, const QString &, const QString &, bool) override { return ++confirms, confirmAnswer; }
    std::function<void()> showProgress(const QString &) override { return ++progressShown, [] {}; }
    std::function<void()> showSpinner() override { return [] {}; }
    QStringList fileTitles;   // the titles the file dialogs were opened with
    std::optional<QString> saveFile(const QString &title, const QString &, const QString &) override
    {
        fileTitles << title;
        return saveAnswer;
    }
    std::optional<QString> openFile(const QString &title, const QStringList &) override
    {
        fileTitles << title;
        return openAnswer;
    }
    DetailsAction showDetails(const BackupInfo &, const std::optional<BackupSummary> &, const std::optional<Json> &) override
    {
        return DetailsAction::None;
    }
    bool openFolder(const QString &path) override { return openedFolder = path, true; }
    void bottomSnackbar(const QString &, const QString &message) override { bottom << message; }
};

// A Local shop database with a few rows in several tables, an empty backup folder,
// and the engine's memory of earlier runs cleared.
class BackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto &manager = BackupManager::instance();
        // Times left by an earlier test must not count in this one.
        manager.lastBackupTime.reset();
        manager.lastRestoreTime.reset();
        // Keeps the pauses between retries too short to slow the tests.
        manager.retryBaseDelay = std::chrono::milliseconds(1);
        const qint64 category = db.addCategory();
        for (int i = 0; i < 3; ++i) {
            const qint64 item = db.addItem(category, QStringLiteral("صنف %1").arg(i), QStringLiteral("Item %1").arg(i));
            db.addUnit(item, QStringLiteral("حبة"), QStringLiteral("Piece"), 2.5 + i, 10 * i);
        }
        db.addCustomer(QStringLiteral("عميل"), 15.75);
        db.addSupplier(QStringLiteral("مورد"), 4);
        // The fakes are lent as plain pointers to fixture members, so `TearDown` has to clear them
        // before the members are destroyed.
        Dialogs::install(&snacks);
        BackupDialogs::install(&dialogs);
        administrator.emplace(db.store());
    }
    void TearDown() override
    {
        Dialogs::install(nullptr);
        BackupDialogs::install(nullptr);
    }

    // Restoring and deleting backups are an administrator's.
    std::optional<SignedInUserType> administrator;

    // Every table's rows, in row order.
    std::map<std::string, Json> tables()
    {
        std::map<std::string, Json> out;
        // SQLite's own tables are left out, as they aren't shop data.
        for (const SqlRow &t : db.db().query("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'")) {
            const std::string name = t["name"].get<std::string>();
            Json rows = Json::array();
            // The fixed row order makes two snapshots comparable with `==`; it needs each table to
            // have a rowid.
            for (const SqlRow &r : db.db().query("SELECT * FROM \"" + name + "\" ORDER BY rowid"))
                rows.push_back(r);
            out[name] = rows;
        }
        return out;
    }

    // Changes the shop's data so a restore has something to undo.
    void changeData()
    {
        db.db().execute("DELETE FROM items_units");
        db.addCustomer(QStringLiteral("عميل جديد"), 99);
        // With no WHERE, this also overwrites the customer just added.
        db.db().execute("UPDATE customers SET balance = 1234");
    }

    QString folder() { return BackupManager::instance().backupDirectory(); }
    // Hidden files are listed too, so a dot-named leftover shows up.
    QStringList folderFiles() { return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QStringList workLeftovers()
    {
        QStringList out;
        QDir work(SqliteService::databaseFolder() + QStringLiteral("/backup_work"));
        // Names only the folders directly inside; a missing work folder gives an empty list.
        for (const QString &d : work.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            out << d;
        return out;
    }

    Result backup(bool compress, const QString &password)
    {
        BackupManager::instance().lastBackupTime.reset();
        // Protection follows from the password: `backup(true, "right-pass")` passes true, true,
        // while an empty password passes false as the second flag.
        return coro::wait(BackupManager::instance().createEnhancedBackup(compress, !password.isEmpty(), password));
    }
    Result restore(const QString &path, const QString &password = {})
    {
        BackupManager::instance().lastRestoreTime.reset();
        return coro::wait(BackupManager::instance().restoreWithRollback(path, password));
    }

    // The program's own texts, in Arabic as it starts.
    ZatcaScopedTexts texts{QStringLiteral("ar")};
    TempDatabase db;
    RecordingDialogs snacks;
    FakeBackupDialogs dialogs;
};
