#include "backup/backup_manager.h"
#include "core/class/local_write.h"
#include "core/services/database_fault.h"
#include "core/services/busy_wait.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/cashier_closure_data/local_cashier_closure_data.h"
#include "data/data_source/local/expenses_data/local_expenses_data.h"
#include "data/data_source/local/purchases_invoice_data/local_purchases_invoice_data.h"
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"
#include "data/data_source/local/stock_data/local_stock_data.h"
#include "platform/translator.h"
#include "support/coro_wait.h"
#include "support/read_only_folder.h"
#include "support/temp_database.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <sys/mount.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// A shop with tea by the carton (100 in stock) and the writes of a shift, each answering
// what its screen tells the user: nothing when it was saved.
struct BusyShop {
    TempDatabase t;
    qint64 tea = 0, stockRow = 0;

    BusyShop()
    {
        const qint64 category = t.addCategory();
        tea = t.addItem(category, "شاي", "Tea");
        t.addUnit(tea, "كرتون", "Carton", 30, 100);
        stockRow = t.addStock(tea, "كرتون", 100);
    }

    struct Write {
        const char *name;
        std::function<QString()> run;
    };

    std::vector<Write> writes() const
    {
        const QString item = QString::number(tea);
        const qint64 row = stockRow;
        auto status = [](const Json &answer) {
            return answer["status"] == "success" ? QString() : QString::fromStdString(answer.value("message", std::string("?")));
        };
        auto thrown = [](const std::function<void()> &write) {
            try {
                write();
                return QString();
            } catch (const std::exception &e) {
                return QString::fromUtf8(e.what());
            }
        };
        return {
            {"a sale",
             [item, status] {
                 NewSalesInvoice s;
                 s.items = Json::array({{{"product_id", item.toStdString()}, {"product_name", "شاي"}, {"quantity", 1.0},
                                         {"unit_price", 30.0}, {"total_price", 30.0}, {"unit", "كرتون"}}});
                 s.paymentKind = "cash_payment";
                 s.paymentMethod = "cash";
                 s.totalAmount = s.finalAmount = 30;
                 s.userId = "1";
                 return status(LocalSalesInvoiceData().createSalesInvoice(s));
             }},
            {"a purchase",
             [item, thrown] {
                 return thrown([&] {
                     NewPurchaseInvoice p;
                     p.totalAmount = p.finalAmount = 10;
                     p.paymentMethod = "cash";
                     p.userId = "1";
                     p.lines.push_back({item, QStringLiteral("شاي"), 1, 10, 10, QStringLiteral("كرتون")});
                     LocalPurchasesInvoiceData::createPurchaseInvoice(p);
                 });
             }},
            {"an expense",
             [] {
                 const WriteResult r = local_write::judge([] {
                     return LocalExpensesData().addData(Json{{"expense_title", "شاي"}, {"expense_description", "ضيافة"},
                                                             {"expense_amount", "15"}, {"expense_category", "ضيافة"},
                                                             {"expense_date", "2024-03-10"}, {"expense_invoice", ""}});
                 });
                 return r.done() ? QString() : r.userText();
             }},
            {"a stock count",
             [row, status] { return status(LocalStockData().updateStockQuantity(row, 50, QStringLiteral("count"), {}, QStringLiteral("1"))); }},
            {"a shift closing",
             [thrown] {
                 return thrown([] {
                     LocalCashierClosureData().closeCashierAccount(
                         Json{{"cashier_name", "admin"}, {"user_id", "1"}, {"opening_balance", "0"}, {"actual_cash", "0"}});
                 });
             }},
        };
    }

    // Every table's rows and the stock on hand: what a half-done write would change.
    std::string snapshot()
    {
        std::string out;
        for (const SqlRow &table : t.db().query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
            const std::string name = table["name"].get<std::string>();
            out += name + '=' + std::to_string(sqlvalue::integer(t.db().queryValue("SELECT COUNT(*) FROM \"" + name + '"'))) + ' ';
        }
        return out + "stock=" + std::to_string(sqlvalue::number(t.db().queryValue("SELECT SUM(quantity) FROM stock")));
    }
};

// Another program's connection to the shop's file holding it: "write" keeps its write
// lock, "read" keeps a read open (which a commit must wait for).
class OtherProgram {
public:
    OtherProgram(const QString &file, bool write)
    {
        sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(m_db, 0);
        exec(write ? "BEGIN IMMEDIATE; UPDATE stock SET quantity = quantity" : "BEGIN; SELECT COUNT(*) FROM stock");
    }
    ~OtherProgram()
    {
        release();
        sqlite3_close(m_db);
    }
    void release()
    {
        if (!sqlite3_get_autocommit(m_db))
            exec("ROLLBACK");
    }

private:
    void exec(const char *sql) { EXPECT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(m_db); }
    sqlite3 *m_db = nullptr;
};

// The wait passes without sleeping; the other program lets go once it has held the
// file for `releaseAfterMs` of it.
struct WaitingClock {
    qint64 waitedMs = 0;
    qint64 releaseAfterMs = std::numeric_limits<qint64>::max();
    OtherProgram *holder = nullptr;

    WaitingClock()
    {
        busy_wait::install([this](int ms) {
            waitedMs += ms;
            if (holder && waitedMs >= releaseAfterMs)
                holder->release();
        });
    }
    ~WaitingClock() { busy_wait::install(nullptr); }
};

} // namespace

// Another program or window holding the file for 8 seconds, writing or reading, is
// waited for by every write of the shift, which then saves as usual.
TEST(LocalDbBusyFile, EveryWriteWaitsForAFileHeldForSomeSeconds)
{
    Translator::instance().setLanguage(QStringLiteral("en"));
    BusyShop shop;
    for (const bool write : {true, false}) {
        for (const BusyShop::Write &w : shop.writes()) {
            SCOPED_TRACE(std::string(w.name) + (write ? ", the other program writing" : ", the other program reading"));
            OtherProgram other(shop.t.file(), write);
            WaitingClock clock;
            clock.holder = &other;
            clock.releaseAfterMs = 8000;
            EXPECT_EQ(w.run(), QString());
            EXPECT_GE(clock.waitedMs, 8000);
        }
    }
}

// A file that stays held is given up on after the wait: the write says in the screen's
// language that the file is in use and nothing was saved, nothing of it is kept, and
// the same write saves once the other program has let go.
TEST(LocalDbBusyFile, AWriteOnAFileThatStaysHeldSaysSoPlainlyAndKeepsNothing)
{
    BusyShop shop;
    for (const char *language : {"en", "ar"}) {
        Translator::instance().setLanguage(QString::fromLatin1(language));
        for (const BusyShop::Write &w : shop.writes()) {
            SCOPED_TRACE(std::string(w.name) + ", " + language);
            const std::string before = shop.snapshot();
            {
                OtherProgram other(shop.t.file(), true);
                WaitingClock clock;
                const QString told = w.run();
                EXPECT_TRUE(told.contains(trKey("database_locked"))) << told.toStdString();
                EXPECT_FALSE(told.contains(QLatin1String("database is locked"))) << told.toStdString();
                EXPECT_GE(clock.waitedMs, busy_wait::kLimitMs);
            }
            EXPECT_EQ(shop.snapshot(), before);
            EXPECT_EQ(w.run(), QString());
        }
    }
    Translator::instance().setLanguage(QStringLiteral("en"));
}

// The folder turning read-only before a write or in the middle of one (after its first
// change reached the journal): the write is refused in plain words that ask for no
// restart, nothing of it is kept, also when another write meets the folder still
// read-only; and the next write once the folder is writable again saves.
TEST(LocalDbBusyFile, AFolderTurningReadOnlyMidWriteIsToldPlainlyAndPassesOff)
{
    Translator::instance().setLanguage(QStringLiteral("en"));
    ReadOnlyFolder folder;
    BusyShop shop;
    shop.t.reopen();   // through the folder
    struct Case {
        const char *name;
        bool midWrite;
        bool writeAgainWhileReadOnly;
    };
    const Case cases[] = {
        {"read-only before the write", false, false},
        {"read-only in the middle of the write", true, false},
        {"read-only in the middle, then another write", true, true},
    };
    const QStringList plain{trKey("database_read_only"), trKey("database_disk_error")};
    for (const Case &c : cases) {
        for (const BusyShop::Write &w : shop.writes()) {
            SCOPED_TRACE(std::string(w.name) + ", " + c.name);
            const std::string before = shop.snapshot();
            if (c.midWrite)
                folder.turnReadOnlyAfterNextJournal();
            else
                folder.setReadOnly(true);
            QStringList told{w.run()};
            if (c.writeAgainWhileReadOnly)
                told << w.run();
            folder.setReadOnly(false);
            for (const QString &text : told) {
                EXPECT_TRUE(std::any_of(plain.begin(), plain.end(), [&](const QString &p) { return text.contains(p); }))
                    << text.toStdString();
                EXPECT_FALSE(text.contains(QLatin1String("I/O")) || text.contains(QLatin1String("readonly"))
                             || text.contains(QLatin1String("start the program")))
                    << text.toStdString();
            }
            EXPECT_EQ(shop.snapshot(), before);
            EXPECT_EQ(w.run(), QString());
        }
    }
}

// On a loaded machine each short sleep of the wait takes far longer than asked: the wait
// still ends when its time is up by the clock, not after a count of sleeps.
TEST(LocalDbBusyFile, TheWaitForAHeldFileEndsByTheClockOnALoadedMachine)
{
    Translator::instance().setLanguage(QStringLiteral("en"));
    BusyShop shop;
    for (const int sleepTakesMs : {2, 11, 40}) {
        SCOPED_TRACE("each sleep takes " + std::to_string(sleepTakesMs) + " ms");
        const auto start = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
        auto now = start;
        busy_wait::install([&](int) { now += std::chrono::milliseconds(sleepTakesMs); });
        busy_wait::installClock([&] { return now; });
        {
            OtherProgram other(shop.t.file(), true);
            const QString told = shop.writes()[0].run();
            EXPECT_TRUE(told.contains(trKey("database_locked"))) << told.toStdString();
        }
        busy_wait::installClock(nullptr);
        busy_wait::install(nullptr);
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
        EXPECT_GE(waited, busy_wait::kLimitMs);
        EXPECT_LT(waited, busy_wait::kLimitMs + sleepTakesMs + 1);
    }
}

namespace {

// A memory disk over a folder, read-only once made so (what a write-protected stick or a
// disk the system remounted read-only after an error looks like).
class MemoryDisk {
public:
    explicit MemoryDisk(const QString &folder) : m_path(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        m_mounted = ::mount("tmpfs", m_path.constData(), "tmpfs", 0, "size=8m") == 0;
    }
    ~MemoryDisk()
    {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    bool makeReadOnly() { return ::mount(nullptr, m_path.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    QByteArray m_path;
    bool m_mounted = false;
};

bool hasArabic(const QString &text)
{
    return text.contains(QRegularExpression(QStringLiteral("[\\x{0600}-\\x{06FF}]")));
}

} // namespace

// The shop's data, or its backup folder, on a disk mounted read-only is told as a
// read-only disk, not as a folder of another user, in the screen's language alone.
TEST(LocalDbBusyFile, AReadOnlyDiskIsToldAsOneInOneLanguage)
{
    TempDatabase t;
    const QByteArray oldLocal = qgetenv("LOCALAPPDATA"), oldProfile = qgetenv("USERPROFILE");
    for (const bool withTheShopsFile : {false, true}) {
        for (const char *language : {"en", "ar"}) {
            SCOPED_TRACE(std::string(withTheShopsFile ? "the shop's file on it" : "an empty disk") + ", " + language);
            Translator::instance().setLanguage(QString::fromLatin1(language));
            const QString disk = t.env().dir() + QStringLiteral("/stick");
            MemoryDisk stick(disk);
            if (!stick.mounted())
                GTEST_SKIP() << "no memory disk can be mounted here";
            if (withTheShopsFile) {
                ASSERT_TRUE(QDir().mkpath(disk + QStringLiteral("/local/MorvithDB")));
                ASSERT_TRUE(QFile::copy(t.file(), disk + QStringLiteral("/local/MorvithDB/local_vantrel.db")));
            }
            ASSERT_TRUE(stick.makeReadOnly());
            qputenv("LOCALAPPDATA", (disk + QStringLiteral("/local")).toUtf8());
            qputenv("USERPROFILE", (disk + QStringLiteral("/profile")).toUtf8());
            SqliteService::close();
            QString told;
            DatabaseFault fault = DatabaseFault::None;
            try {
                SqliteService::db();
            } catch (const std::exception &e) {
                fault = database_fault::of(e);
                told = trKey(database_fault::messageKey(fault));
            }
            EXPECT_EQ(fault, DatabaseFault::ReadOnlyDisk);
            EXPECT_EQ(told, trKey("database_read_only_disk"));
            // A backup an earlier test made minutes ago would only be told to wait.
            BackupManager::instance().lastBackupTime.reset();
            const Result backup = coro::wait(BackupManager::instance().createEnhancedBackup(false, false, {}));
            BackupManager::instance().lastBackupTime.reset();
            EXPECT_FALSE(backup.success);
            const QString folderTold = trKey("backup_folder_read_only");
            EXPECT_TRUE(backup.error.contains(folderTold.left(folderTold.indexOf(QLatin1Char('{'))))) << backup.error.toStdString();
            if (QLatin1String(language) == QLatin1String("en")) {
                EXPECT_FALSE(hasArabic(told)) << told.toStdString();
                EXPECT_FALSE(hasArabic(backup.error)) << backup.error.toStdString();
            }
            qputenv("LOCALAPPDATA", oldLocal);
            qputenv("USERPROFILE", oldProfile);
            SqliteService::close();
        }
    }
    Translator::instance().setLanguage(QStringLiteral("en"));
}
