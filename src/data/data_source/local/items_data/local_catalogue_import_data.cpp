/*
 * Writes imported categories and items through one long transaction, with a savepoint around each
 * addition. The caller opens the transaction with begin(), adds rows and ends with commit(); the
 * lookups of existing names and barcodes need no open transaction. An addition that throws is
 * undone alone and the exception passed on, so the caller can go on with the next one.
 */
#include "data/data_source/local/items_data/local_catalogue_import_data.h"

#include "core/functions/local_stock_functions.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/local_fields.h"

QHash<QString, qint64> LocalCatalogueImportData::categoryIds()
{
    QHash<QString, qint64> ids;
    // The id order decides between duplicates: if ids 3 and 8 carry the same name, 3 is met first
    // and kept.
    for (const SqlRow &row : SqliteService::db().query("SELECT id, name_ar FROM categories ORDER BY id")) {
        const QString name = sqlvalue::text(row["name_ar"]);
        if (!ids.contains(name))
            ids.insert(name, sqlvalue::integer(row["id"]));
    }
    return ids;
}

QSet<QString> LocalCatalogueImportData::barcodes()
{
    QSet<QString> codes;
    for (const SqlRow &row : SqliteService::db().query("SELECT barcode FROM items WHERE barcode <> ''"))
        codes.insert(sqlvalue::text(row["barcode"]));
    return codes;
}

void LocalCatalogueImportData::begin()
{
    m_txn = std::make_unique<Transaction>(SqliteService::db());
}

void LocalCatalogueImportData::commit()
{
    // Without an open transaction this does nothing. If the commit throws, the reset is not
    // reached and the transaction object stays held.
    if (m_txn)
        m_txn->commit();
    m_txn.reset();
}

// Runs one write inside its own savepoint. It dereferences the transaction unchecked, so begin()
// must have been called.
template <class F>
qint64 LocalCatalogueImportData::alone(F &&write)
{
    m_txn->execute("SAVEPOINT import_row");
    try {
        const qint64 id = write(*m_txn);
        m_txn->execute("RELEASE import_row");
        return id;
    } catch (...) {
        // ROLLBACK TO undoes the writes but leaves the savepoint on SQLite's stack; the RELEASE
        // after it takes it off, so the next row starts at the same level.
        m_txn->execute("ROLLBACK TO import_row");
        m_txn->execute("RELEASE import_row");
        throw;
    }
}

qint64 LocalCatalogueImportData::addCategory(const QString &nameAr, const QString &nameEn)
{
    return alone([&](Transaction &txn) {
        return txn.insert("INSERT INTO categories (name_ar, name_en) VALUES (?, ?)", {nameAr, nameEn});
    });
}

qint64 LocalCatalogueImportData::addItem(const Json &item, const std::vector<Unit> &units)
{
    return alone([&](Transaction &txn) {
        const qint64 id = txn.insertRow("items", item);
        const QString itemId = QString::number(id);
        const QString name = sqlvalue::text(item.value("name_ar", Json()));
        for (const Unit &unit : units) {
            txn.insert("INSERT INTO items_units (items_id, unit_name_ar, unit_name_en, unit_price, quantity) "
                       "VALUES (?, ?, ?, ?, ?)",
                       {id, unit.nameAr, unit.nameEn, unit.price, unit.quantity});
            // The quantity on hand enters the stock as a purchase's does, with its movement,
            // so the inventory and the stock reports count it. The sheet's only price is the
            // unit's, and it is what the stock is valued at.
            if (unit.quantity <= 0)
                continue;
            // Stock is booked under one unit name: the Arabic one, or the English one when that is
            // empty.
            const QString stockUnit = !unit.nameAr.isEmpty() ? unit.nameAr : unit.nameEn;
            const QString notes = QStringLiteral("استيراد الأصناف - ") + name;
            // A false result is turned into an exception so that the savepoint also takes back the
            // item and the units already inserted; returning normally would keep an item without
            // its stock.
            if (!LocalStockFunctions::updateStock(txn, itemId, stockUnit, QStringLiteral("purchase"),
                                                  local_fields::signedInUserId(), notes, unit.quantity, unit.price))
                throw DatabaseError("فشل في تحديث المخزون للمنتج: " + name.toStdString());
        }
        return id;
    });
}
