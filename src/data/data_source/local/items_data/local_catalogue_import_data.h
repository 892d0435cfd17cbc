#pragma once

#include "core/services/database.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

// The writes of a catalogue import. Many items go into one transaction (a file of a
// hundred thousand rows would otherwise wait on the disk for each), yet each item stands
// alone inside it: one the database refuses takes back only its own rows.
class LocalCatalogueImportData {
public:
    struct Unit {
        QString nameAr;
        QString nameEn;
        double price = 0;
        double quantity = 0;
    };

    // Arabic name → id of the categories already in the catalogue (the oldest of a name).
    QHash<QString, qint64> categoryIds();
    // Every barcode an item carries.
    QSet<QString> barcodes();

    // Opens one transaction; it is written by commit() and taken back if never committed.
    void begin();
    // The new category's id. Throws DatabaseError when refused (nothing of it stays).
    qint64 addCategory(const QString &nameAr, const QString &nameEn);
    // The new item's id, its units written in order, each unit's quantity put into the
    // stock as a purchase would, at the unit's price. Throws DatabaseError when refused
    // (nothing of it stays).
    qint64 addItem(const Json &item, const std::vector<Unit> &units);
    void commit();

private:
    template <class F>
    qint64 alone(F &&write);

    std::unique_ptr<Transaction> m_txn;
};
