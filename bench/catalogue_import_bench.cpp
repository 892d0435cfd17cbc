// Importing a catalogue workbook of 100,000 items (one unit each, 50 categories) into a
// file that already holds 10,000 items, the way the import button does it: the file
// read, every value checked and the rows added. Compared with the same rows inserted as
// bare prepared statements in one transaction. A second run of the same file (the retry
// after an interruption) adds nothing and is timed too. The goal: under a minute.
#include "controller/local_controller/items/catalogue_import.h"
#include "core/functions/password_hash.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/console.h"
#include "platform/settings_store.h"
#include "platform/spreadsheet.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

// Times the import against bare inserts of the very same parsed records, then runs the import
// again from the file. The order matters: the seeding is committed first, the bare run is rolled
// back so that the real import finds none of its rows, and the repeat needs the first import's
// rows in place. One connection serves them all, the bare side through its raw handle. Writing the
// workbook is left out of the times.
constexpr int kItems = 100000;
constexpr int kCategories = 50;
// Seeded items have names and barcodes apart from the workbook's (9900000000000 upwards against
// 6200000000000 upwards), so none of them can pass for an imported one.
constexpr int kExisting = 10000;

// The steady clock is not moved by changes to the system time, so a span cannot come out negative.
double seconds(const std::chrono::steady_clock::time_point &from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Sheets refer to each other by Arabic name, not by number: an item names its category and a unit
// names its item, so those texts must be built the same way on both sides.
QString workbook(const QString &path)
{
    xlsx::Workbook book;
    // Sheets are added first: adding one moves the others.
    for (const char *name : {"categories", "items", "items_units"})
        book.addSheet(QString::fromLatin1(name));
    xlsx::Sheet &categories = *book.sheet(QStringLiteral("categories"));
    categories.appendRow({xlsx::Cell::text("name_ar"), xlsx::Cell::text("name_en")});
    for (int c = 0; c < kCategories; ++c)
        categories.appendRow({xlsx::Cell::text(QStringLiteral("فئة %1").arg(c)), xlsx::Cell::text(QStringLiteral("Category %1").arg(c))});
    xlsx::Sheet &items = *book.sheet(QStringLiteral("items"));
    items.appendRow({xlsx::Cell::text("name_ar"), xlsx::Cell::text("name_en"), xlsx::Cell::text("description_ar"),
                     xlsx::Cell::text("description_en"), xlsx::Cell::text("image"), xlsx::Cell::text("category_name_ar"),
                     xlsx::Cell::text("barcode")});
    xlsx::Sheet &units = *book.sheet(QStringLiteral("items_units"));
    units.appendRow({xlsx::Cell::text("item_name_ar"), xlsx::Cell::text("unit_name_ar"), xlsx::Cell::text("unit_name_en"),
                     xlsx::Cell::text("unit_price"), xlsx::Cell::text("quantity")});
    for (int i = 0; i < kItems; ++i) {
        const QString name = QStringLiteral("صنف %1").arg(i);
        // Item 120 goes to category 120 % 50 = 20, which gives each category 2,000 items. The
        // barcode is written as text, so its 13 digits cannot be turned into a rounded number.
        items.appendRow({xlsx::Cell::text(name), xlsx::Cell::text(QStringLiteral("Item %1").arg(i)), xlsx::Cell::text("وصف"),
                         xlsx::Cell::text("Description"), xlsx::Cell::text(""),
                         xlsx::Cell::text(QStringLiteral("فئة %1").arg(i % kCategories)),
                         xlsx::Cell::text(QString::number(6200000000000LL + i))});
        // Prices run from 1.5 to 100.5 and quantities from 0 to 6: item 250 costs 51.5 with a
        // quantity of 5, while item 7 has none, so zero quantities are covered too.
        units.appendRow({xlsx::Cell::text(name), xlsx::Cell::text("حبة"), xlsx::Cell::text("Piece"),
                         xlsx::Cell::decimal(1.5 + i % 100), xlsx::Cell::integer(i % 7)});
    }
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(*xlsx::write(book));
    // The file object closes as the function returns, so the caller finds the whole workbook on
    // disk.
    return path;
}

// Runs in a single transaction, and the items take the category's new id from its insert.
void seed(Database &db)
{
    Transaction txn(db);
    const qint64 category = txn.insert("INSERT INTO categories (name_ar, name_en) VALUES ('قديمة', 'Old')");
    for (int i = 0; i < kExisting; ++i) {
        const qint64 item = txn.insert("INSERT INTO items (name_ar, name_en, description_ar, description_en, image, categories_id, "
                                       "barcode) VALUES (?, ?, '', '', '', ?, ?)",
                                       {"قديم " + std::to_string(i), "Old " + std::to_string(i), category,
                                        std::to_string(9900000000000LL + i)});
        txn.insert("INSERT INTO items_units (items_id, unit_name_ar, unit_name_en, unit_price) VALUES (?, 'حبة', 'Piece', 5)", {item});
    }
    txn.commit();
}

// The same rows as bare statements in one transaction: the floor an import can reach.
double bareInserts(sqlite3 *db, const catalogue_import::Records &records)
{
    const auto start = std::chrono::steady_clock::now();
    // Takes the write lock at once instead of at the first insert.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *item = nullptr, *unit = nullptr;
    // The category is fixed at 1, so this side spends nothing on looking categories up by name.
    sqlite3_prepare_v2(db, "INSERT INTO items (name_ar, name_en, description_ar, description_en, image, categories_id, barcode) "
                           "VALUES (?, ?, ?, ?, ?, 1, ?)", -1, &item, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO items_units (items_id, unit_name_ar, unit_name_en, unit_price) VALUES (?, ?, ?, ?)", -1,
                       &unit, nullptr);
    for (const catalogue_import::Item &r : records.items) {
        // The conversion to UTF-8 is part of the measured time. The added "b" keeps these barcodes
        // different from those the import stores.
        const QByteArray texts[] = {r.nameAr.toUtf8(), r.nameEn.toUtf8(), r.descriptionAr.toUtf8(), r.descriptionEn.toUtf8(),
                                    r.image.toUtf8(), ("b" + r.barcode).toUtf8()};
        for (int k = 0; k < 6; ++k)
            sqlite3_bind_text(item, k + 1, texts[k].constData(), int(texts[k].size()), SQLITE_TRANSIENT);
        sqlite3_step(item);
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(item);
        // Read before the units go in, because each unit's insert replaces the last row id, and an
        // item with several units needs its own id for all of them.
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
        for (const catalogue_import::Unit &u : r.units) {
            const QByteArray ar = u.nameAr.toUtf8(), en = u.nameEn.toUtf8();
            sqlite3_bind_int64(unit, 1, id);
            sqlite3_bind_text(unit, 2, ar.constData(), int(ar.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(unit, 3, en.constData(), int(en.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(unit, 4, u.price);
            sqlite3_step(unit);
            sqlite3_reset(unit);
        }
    }
    sqlite3_finalize(item);
    sqlite3_finalize(unit);
    // Undoes the rows so that the import starts from the seeded file. The rollback falls inside
    // the measured time, and no commit does.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return seconds(start);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("LOCALAPPDATA", dir.path().toUtf8());
    console::setSink([](const QString &) {});
    // Fewer rounds of password hashing keep the set-up short; set, like the admin password below,
    // before the database is initialized.
    PasswordHash::setIterations(1000);
    auto &services = initialServices(std::make_unique<MemorySettingsStore>());
    services.store().setString(QString::fromLatin1(SqliteService::kInitialAdminPasswordKey), QStringLiteral("bench-admin"));
    SqliteService::initializeFfi();
    Database &db = SqliteService::db();
    seed(db);

    std::printf("writing a workbook of %d items...\n", kItems);
    const QString path = workbook(dir.filePath(QStringLiteral("catalogue.xlsx")));
    std::printf("file: %lld bytes\n", static_cast<long long>(QFile(path).size()));

    auto start = std::chrono::steady_clock::now();
    catalogue_import::Records records = catalogue_import::readFile(path);
    const double reading = seconds(start);
    // The raw handle belongs to the connection db uses, so no transaction may be open here: a
    // BEGIN inside another one fails.
    const double bare = bareInserts(db.handle(), records);
    start = std::chrono::steady_clock::now();
    const catalogue_import::Outcome first = catalogue_import::add(records);
    const double adding = seconds(start);
    // The total adds the two parts and so leaves out the bare run made between them.
    std::printf("import: read and checked %.2f s, added %.2f s, total %.2f s (goal < 60 s); %lld items added\n", reading, adding,
                reading + adding, static_cast<long long>(first.itemsAdded));
    // A ratio of 2.00 means that adding took twice as long as the bare statements.
    std::printf("bare statements in one transaction: %.2f s; adding / bare %.2f\n", bare, adding / bare);

    start = std::chrono::steady_clock::now();
    // Reads the file anew, so this time covers reading and checking as well and compares with the
    // total above, not with adding alone.
    const catalogue_import::Outcome again = catalogue_import::add(catalogue_import::readFile(path));
    std::printf("the same file again: %.2f s, %lld added, %lld skipped\n", seconds(start),
                static_cast<long long>(again.itemsAdded), static_cast<long long>(again.skippedTotal()));
    // With no other items in the file, 10,000 seeded and 100,000 imported make 110,000; a repeat
    // that added rows would push the count higher.
    std::printf("items in the file: %lld\n", static_cast<long long>(sqlvalue::integer(db.queryValue("SELECT COUNT(*) FROM items"))));
    // Closed before the temporary folder is deleted at the end of main.
    SqliteService::close();
    return 0;
}
