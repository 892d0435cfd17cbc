// A 1 GB shop database backed up plain and protected, against the command-line tools
// doing the same work on the same file: "sqlite3 DB .backup" for the plain copy, and
// gzip piped into "openssl enc" (AES-256, PBKDF2) for the protected one. Prints the
// best of two runs of each and the ratios. The database is kept in the folder given
// as the first argument (default: backup_bench in the folder MORVITH_BENCH_DIR names, else
// /tmp/morvith_backup_bench) and reused by later runs.
#include "backup/backup_manager.h"
#include "backup/backup_security_service.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/settings_store.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include <sys/resource.h>

namespace {

// Each job is a lambda that does the work and tells whether it succeeded; best or seconds times
// it, and the figures are printed together at the end. The blocks of main lean on each other: the
// copy left by the sqlite3 run is the input for sealing and for the older-layout file, and the
// last protected backup is what the restore reads. Moving a block, or deleting its output earlier,
// starves a later one. The database is filled up to size first and read once before any timing.
constexpr qint64 kTarget = 1024LL * 1024 * 1024;
// Must be at most 32 bytes, since the older layout pads it with blanks to a 32-byte key. It also
// stands unquoted in the openssl command, so it may hold no blanks or shell characters.
const QString kPassword = QStringLiteral("bench-pass-2025");

// Runs an event loop until the coroutine finishes, so a timed lambda can use it like a plain call.
// The QCoreApplication must exist by then.
Result await(QCoro::Task<Result> task)
{
    return QCoro::waitFor(std::move(task));
}

// The size is checked before each batch, so a file kept from an earlier run that is already big
// enough gets no new rows, and one that was cut short is carried on from its present size.
void fill(Database &db)
{
    const char *names[] = {"حليب طازج كامل الدسم ١ لتر", "Arabic coffee 500g", "أرز بسمتي ٥ كيلو", "Mineral water 12x330ml",
                           "خبز عربي", "Cheddar cheese slices", "زيت زيتون بكر", "Dates box 1kg"};
    qint64 invoice = 0;
    for (;;) {
        // Asks the database for its size instead of the file system: 262,144 pages of 4,096 bytes,
        // for example, are exactly kTarget.
        const qint64 size = sqlvalue::integer(db.queryValue("PRAGMA page_count")) * sqlvalue::integer(db.queryValue("PRAGMA page_size"));
        std::printf("\r  building the database: %lld MB", size / 1048576);
        std::fflush(stdout);
        if (size >= kTarget)
            break;
        Transaction txn(db);
        // One commit covers 50,000 invoices and their 200,000 lines, which spares the fill a
        // commit per row. The finished file may pass kTarget by up to a batch.
        for (int i = 0; i < 50000; ++i, ++invoice) {
            // Invoice 13 falls in month 1 + 1 = 2 on day 1 + 13 = 14. Days stop at 28, so the date
            // exists in February too.
            const std::string day = "2024-" + std::to_string(1 + invoice % 12) + "-" + std::to_string(1 + invoice % 28);
            const qint64 id = txn.insert(
                "INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, selected_payment_method, "
                "selected_network_or_cash_payment, notes, user_id, created_at) VALUES (?, ?, 0, ?, 'cash', 'cash_payment', ?, 1, ?)",
                {double(invoice % 500) + 0.25, double(invoice % 75) * 0.15, double(invoice % 500) * 1.15,
                 "فاتورة رقم " + std::to_string(invoice), day + "T10:" + std::to_string(10 + invoice % 50) + ":00.000"});
            for (int line = 0; line < 4; ++line)
                txn.insert("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, total_price, unit) "
                           "VALUES (?, ?, ?, ?, ?, ?, 'حبة')",
                           {id, std::to_string((invoice + line) % 2000), names[(invoice + line) % 8], 1 + line,
                            3.5 + line, (3.5 + line) * (1 + line)});
        }
        txn.commit();
    }
    std::printf("\n");
}

// A failed job gives -1 in place of a time, and that value goes on into the table and the ratios.
double seconds(const std::function<bool()> &work)
{
    QElapsedTimer timer;
    timer.start();
    if (!work()) {
        std::printf("  FAILED\n");
        return -1;
    }
    return timer.nsecsElapsed() / 1e9;
}

// Both runs are made even if the first fails, and a -1 from either is the smaller value, so one
// failure shows in the result instead of being hidden by a good second run.
double best(const std::function<bool()> &work)
{
    const double a = seconds(work);
    const double b = seconds(work);
    return std::min(a, b);
}

// Only exit code 0 counts as success; execute answers with a negative number when the shell cannot
// start or crashes.
bool shell(const QString &command)
{
    return QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command}) == 0;
}

// Linux gives ru_maxrss in kilobytes. It is the highest point since the process began and never
// falls, so two readings differ only if the work between them went above everything before it.
double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

QString quoted(const QString &path)
{
    return QLatin1Char('\'') + path + QLatin1Char('\'');
}

// Goes by the name's prefix, so other files in the backup folder stay.
void removeBackups()
{
    const QString dir = BackupManager::instance().backupDirectory();
    for (const QString &name : QDir(dir).entryList(QDir::Files))
        if (name.startsWith(QLatin1String("backup_")))
            QFile::remove(dir + QLatin1Char('/') + name);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString benchDir = qEnvironmentVariable("MORVITH_BENCH_DIR");
    const QString root = argc > 1             ? QString::fromLocal8Bit(argv[1])
                         : benchDir.isEmpty() ? QStringLiteral("/tmp/morvith_backup_bench")
                                              : benchDir + QStringLiteral("/backup_bench");
    QDir().mkpath(root);
    // Set before the services start and the database is opened, so that code reading these
    // variables later gets folders under root.
    qputenv("LOCALAPPDATA", (root + QStringLiteral("/local")).toLocal8Bit());
    qputenv("USERPROFILE", (root + QStringLiteral("/profile")).toLocal8Bit());
    console::setSink([](const QString &) {});
    initialServices(std::make_unique<MemorySettingsStore>());
    SqliteService::initializeFfi();
    Database &db = SqliteService::db();
    const QString dbFile = SqliteService::databasePath();
    fill(db);
    const qint64 dbSize = QFileInfo(dbFile).size();
    std::printf("database: %s, %.0f MB\n", qPrintable(dbFile), dbSize / 1048576.0);
    // Brings the file into the system's cache, so the first job timed does not pay for disk reads
    // that the later ones are spared.
    shell(QStringLiteral("cat %1 > /dev/null").arg(quoted(dbFile)));

    auto &manager = BackupManager::instance();
    const QString work = root + QStringLiteral("/out");
    QDir().mkpath(work);
    removeBackups();

    // Plain: a consistent copy of the open database.
    const double oursPlain = best([&] {
        const Result r = await(manager.createBackup());
        // The result carries the path of the copy. Deleting it here keeps a second 1 GB file from
        // piling up, and the deletion counts in the time.
        QFile::remove(r.data.toString());
        return r.success;
    });
    const double cliPlain = best([&] {
        // Removed before the run and not after it: the copy from the second run has to remain for
        // the sealing and older-layout steps.
        QFile::remove(work + QStringLiteral("/cli.db"));
        return shell(QStringLiteral("sqlite3 %1 \".backup %2\"").arg(quoted(dbFile), quoted(work + QStringLiteral("/cli.db"))));
    });
    const double oursPlainMeta = best([&] {
        // Emptied so that each run starts as if no backup had been made before it.
        manager.lastBackupTime.reset();
        const Result r = await(manager.createEnhancedBackup(false, false, {}));
        removeBackups();
        return r.success;
    });

    // Protected: gzip and AES-256 with a password-derived key.
    const double pipe = best([&] {
        return shell(QStringLiteral("gzip -6 -c %1 | openssl enc -aes-256-ctr -pbkdf2 -iter 600000 -salt -pass pass:%2 > %3")
                         .arg(quoted(dbFile), kPassword, quoted(work + QStringLiteral("/pipe.gz.enc"))));
    });
    const qint64 pipeSize = QFileInfo(work + QStringLiteral("/pipe.gz.enc")).size();
    const double sealOnly = best([&] {
        // Works on the copy sqlite3 left, so the figure holds no snapshot and can be set against
        // the pipe, which reads a finished file as well.
        BackupSecurityService::instance().seal(work + QStringLiteral("/cli.db"), work + QStringLiteral("/sealed.gz.encrypted"), true, kPassword);
        return true;
    });
    qint64 oursSize = 0;
    QString protectedFile;
    const double oursProtected = best([&] {
        // Clearing at the start, unlike the plain job above, leaves the second run's backup on
        // disk for the restore below.
        removeBackups();
        manager.lastBackupTime.reset();
        const Result r = await(manager.createEnhancedBackup(true, true, kPassword));
        protectedFile = r.data.toString();
        oursSize = QFileInfo(protectedFile).size();
        return r.success;
    });
    const double restore = seconds([&] {
        manager.lastRestoreTime.reset();
        return await(manager.restoreWithRollback(protectedFile, kPassword)).success;
    });

    // The older protected layout (IV, then AES-256-CTR of the padded file under the
    // password padded with blanks), made by the tools; restoring it streams, so the peak
    // memory stays far below the file's size.
    const QString legacyFile = BackupManager::instance().backupDirectory() + QStringLiteral("/backup_sqlite_1.db.encrypted");
    // The 15 bytes of the password get 17 blanks, making the 32 that AES-256 needs; openssl takes
    // them as 64 hex digits.
    const QByteArray legacyKey = (kPassword.toUtf8() + QByteArray(32 - kPassword.toUtf8().size(), ' ')).toHex();
    const QByteArray iv = QByteArray(16, '\x5a').toHex();
    // Runs from 1 to 16, never 0: a size that divides by 16 gets a whole extra block.
    const qint64 pad = 16 - QFileInfo(work + QStringLiteral("/cli.db")).size() % 16;
    // The IV goes out first as raw bytes, then the encrypted copy with its padding. Each padding
    // byte holds the pad count, which tr wants as three octal digits, so a pad of 16 becomes \020.
    // The chained arg calls fill the lowest markers left, so their order must follow the
    // numbering.
    shell(QStringLiteral("{ printf '%1' | xxd -r -p; { cat %2; head -c %3 /dev/zero | tr '\\0' '\\%4'; } "
                         "| openssl enc -aes-256-ctr -K %5 -iv %6 -nopad; } > %7")
              .arg(QString::fromLatin1(iv), quoted(work + QStringLiteral("/cli.db")))
              .arg(pad)
              .arg(pad, 3, 8, QLatin1Char('0'))
              .arg(QString::fromLatin1(legacyKey), QString::fromLatin1(iv), quoted(legacyFile)));
    // Taken after the earlier jobs, so their peak is already in it and only growth beyond that
    // shows in the second reading.
    const double rssBefore = peakRssMb();
    const double legacyRestore = seconds([&] {
        manager.lastRestoreTime.reset();
        const Result r = await(manager.restoreWithRollback(legacyFile, kPassword));
        if (!r.success)
            std::printf("  %s\n", qPrintable(r.error));
        return r.success;
    });
    const double rssAfter = peakRssMb();
    QFile::remove(legacyFile);

    std::printf("\n%-58s %9s\n", "", "seconds");
    std::printf("%-58s %9.2f\n", "plain: snapshot through the backup API (ours)", oursPlain);
    std::printf("%-58s %9.2f\n", "plain: sqlite3 .backup", cliPlain);
    std::printf("%-58s %9.2f\n", "plain, with fingerprint and .meta (ours, from the screen)", oursPlainMeta);
    std::printf("%-58s %9.2f\n", "protected: snapshot + gzip + AES-256-GCM + .meta (ours)", oursProtected);
    std::printf("%-58s %9.2f\n", "protected: gzip -6 | openssl enc -aes-256-ctr -pbkdf2", pipe);
    std::printf("%-58s %9.2f\n", "protected: sqlite3 .backup, then the pipe", cliPlain + pipe);
    std::printf("%-58s %9.2f\n", "protected: sealing an existing copy only (ours)", sealOnly);
    std::printf("%-58s %9.2f\n", "restore of the protected backup (ours, checks included)", restore);
    std::printf("%-58s %9.2f\n", "restore of the same data in the older protected layout", legacyRestore);
    std::printf("peak memory: %.0f MB before the older-layout restore, %.0f MB after (database %.0f MB)\n", rssBefore,
                rssAfter, dbSize / 1048576.0);
    // Below 1 means ours was faster: 3 s against 2 s prints 1.50.
    std::printf("\nratios (ours / tools): plain %.2f, plain with .meta %.2f, protected vs pipe %.2f, "
                "protected vs .backup + pipe %.2f, sealing vs pipe %.2f\n",
                oursPlain / cliPlain, oursPlainMeta / cliPlain, oursProtected / pipe, oursProtected / (cliPlain + pipe),
                sealOnly / pipe);
    std::printf("sizes: database %.0f MB, ours %.1f MB, pipe %.1f MB\n", dbSize / 1048576.0, oursSize / 1048576.0,
                pipeSize / 1048576.0);
    // Only the outputs go; the database stays under root for the next run.
    removeBackups();
    QFile::remove(work + QStringLiteral("/cli.db"));
    QFile::remove(work + QStringLiteral("/pipe.gz.enc"));
    QFile::remove(work + QStringLiteral("/sealed.gz.encrypted"));
    SqliteService::close();
    Registry::instance().clear();
    return 0;
}
