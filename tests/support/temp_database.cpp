#include "support/temp_database.h"

#include "core/functions/password_hash.h"
#include "core/services/sqlite_service.h"
#include "platform/console.h"

#include <limits>
#include <string>

TempDatabase::TempDatabase(Admin admin)
    : m_env(std::make_unique<TestEnv>()),
      m_console(std::make_shared<QStringList>()),
      m_oldIterations(PasswordHash::iterations())
{
    SqliteService::close();
    PasswordHash::setIterations(1000);
    auto sink = m_console;
    console::setSink([sink](const QString &line) { sink->append(line); });
    if (!SqliteService::isInitialized())
        SqliteService::initializeFfi();
    if (admin == Admin::Configured)
        store().setString(QString::fromLatin1(SqliteService::kInitialAdminPasswordKey), QString::fromLatin1(kAdminPassword));
    open();
}

void TempDatabase::open()
{
    // Tests need no durability against power loss; skipping fsync keeps them fast.
    SqliteService::db().execute("PRAGMA synchronous = OFF");
}

TempDatabase::~TempDatabase()
{
    // A list's read still running on the database worker ends on this file.
    SqliteService::workerPool().waitForDone();
    SqliteService::close();
    console::setSink({});
    PasswordHash::setIterations(m_oldIterations);
}

Database &TempDatabase::db()
{
    return SqliteService::db();
}

void TempDatabase::reopen()
{
    SqliteService::close();
    open();
}

QString TempDatabase::folder() const
{
    return SqliteService::databaseFolder();
}

QString TempDatabase::file() const
{
    return SqliteService::databasePath();
}

qint64 TempDatabase::addCategory(const QString &nameAr, const QString &nameEn)
{
    return db().insert("INSERT INTO categories (name_ar, name_en) VALUES (?, ?)", {nameAr, nameEn});
}

qint64 TempDatabase::addItem(qint64 categoryId, const QString &nameAr, const QString &nameEn, const QString &barcode)
{
    return db().insert("INSERT INTO items (name_ar, name_en, description_ar, description_en, image, categories_id, barcode) "
                       "VALUES (?, ?, '', '', '', ?, ?)",
                       {nameAr, nameEn.isEmpty() ? nameAr : nameEn, categoryId, barcode.isNull() ? QString("") : barcode});
}

qint64 TempDatabase::addUnit(qint64 itemId, const QString &nameAr, const QString &nameEn, double price, qint64 quantity)
{
    return db().insert("INSERT INTO items_units (items_id, unit_name_ar, unit_name_en, unit_price, quantity) VALUES (?, ?, ?, ?, ?)",
                       {itemId, nameAr, nameEn, price, quantity});
}

qint64 TempDatabase::addAddon(qint64 itemId, const QString &nameAr, const QString &nameEn, double price)
{
    return db().insert("INSERT INTO items_addons (items_id, addons_name_ar, addons_name_en, addons_price) VALUES (?, ?, ?, ?)",
                       {itemId, nameAr, nameEn, price});
}

qint64 TempDatabase::addStock(qint64 itemId, const QString &unitName, double quantity)
{
    return db().insert("INSERT INTO stock (items_id, unit_name, quantity) VALUES (?, ?, ?)", {itemId, unitName, quantity});
}

qint64 TempDatabase::addCustomer(const QString &name, double balance)
{
    return db().insert("INSERT INTO customers (name, address, phone, tax_number, building_number, street_name, district, "
                       "city, postal_code, additional_number, email, balance) "
                       "VALUES (?, '', '', '', '', '', '', '', '', '', '', ?)",
                       {name, balance});
}

qint64 TempDatabase::addSalesReturn()
{
    const qint64 old = db().insert("INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, "
                                   "selected_payment_method, selected_network_or_cash_payment) "
                                   "VALUES (50, 0, 0, 50, 'cash', 'cash_payment')");
    return db().insert("INSERT INTO returns_sales_invoices (original_invoice_id, total_return_amount, tax_return_percent, "
                       "final_return_amount, refund_method) VALUES (?, 20, 0, 20, 'إستبدال')",
                       {old});
}

qint64 TempDatabase::addSupplier(const QString &name, double balance)
{
    return db().insert("INSERT INTO supplier (name, address, phone, tax_number, email, balance) VALUES (?, '', '', '', '', ?)",
                       {name, balance});
}

qint64 TempDatabase::count(const char *table)
{
    return sqlvalue::integer(db().queryValue(std::string("SELECT COUNT(*) FROM ") + table));
}

double TempDatabase::stockQuantity(qint64 itemId, const QString &unitName)
{
    const Json v = db().queryValue("SELECT quantity FROM stock WHERE items_id = ? AND unit_name = ?", {itemId, unitName});
    return v.is_null() ? std::numeric_limits<double>::quiet_NaN() : sqlvalue::number(v);
}

qint64 TempDatabase::unitQuantity(qint64 unitId)
{
    return sqlvalue::integer(db().queryValue("SELECT quantity FROM items_units WHERE id = ?", {unitId}));
}
