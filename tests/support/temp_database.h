#pragma once

#include "core/services/database.h"
#include "support/test_env.h"

#include <QString>
#include <QStringList>

#include <memory>

// A real Local database file in a temporary folder for one test: a TestEnv (clean
// registry, MyServices over an in-memory store, LOCALAPPDATA in a temporary folder),
// the shared connection closed before and after, the console captured, and fast
// password hashing. The file is created on construction with the first administrator
// (password kAdminPassword) unless told otherwise.
class TempDatabase {
public:
    static constexpr const char *kAdminPassword = "admin-pass-1";

    enum class Admin { Configured, NotConfigured };
    explicit TempDatabase(Admin admin = Admin::Configured);
    ~TempDatabase();

    TestEnv &env() { return *m_env; }
    SettingsStore &store() { return m_env->store(); }
    Database &db();                  // SqliteService::db()
    void reopen();                   // closes the shared connection and opens the file again
    QString folder() const;          // .../MorvithDB
    QString file() const;            // .../MorvithDB/local_vantrel.db

    const QStringList &consoleLines() const { return *m_console; }
    void clearConsole() { m_console->clear(); }

    // Seeding helpers; each answers the new row id.
    qint64 addCategory(const QString &nameAr = QStringLiteral("فئة"), const QString &nameEn = QStringLiteral("Category"));
    qint64 addItem(qint64 categoryId, const QString &nameAr, const QString &nameEn = {}, const QString &barcode = {});
    qint64 addUnit(qint64 itemId, const QString &nameAr, const QString &nameEn, double price, qint64 quantity);
    qint64 addAddon(qint64 itemId, const QString &nameAr, const QString &nameEn, double price);
    qint64 addStock(qint64 itemId, const QString &unitName, double quantity);
    qint64 addCustomer(const QString &name, double balance = 0);
    qint64 addSupplier(const QString &name, double balance = 0);
    // A sales return of 20, refunded as an exchange, of an old cash sale of 50.
    qint64 addSalesReturn();

    // Reads for assertions.
    qint64 count(const char *table);
    double stockQuantity(qint64 itemId, const QString &unitName);   // NaN when no row
    qint64 unitQuantity(qint64 unitId);

private:
    void open();

    std::unique_ptr<TestEnv> m_env;
    std::shared_ptr<QStringList> m_console;
    int m_oldIterations;
};
