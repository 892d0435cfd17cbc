#pragma once

#include "core/services/database.h"

#include <QString>

#include <optional>

// The local data source of categories. Reads catch nothing: a database error reaches the
// caller as DatabaseError (or the opening error).
class LocalCategoriesData {
public:
    // Every categories row, in table order.
    SqlRows getData();

    // Record writes: every key of the map is a categories column (others are refused).
    qint64 addData(const Json &category);            // new row id
    qint64 editData(const Json &category);           // rows changed; the row is the map's "id"
    qint64 deleteData(const SqlParam &categoryId);       // rows deleted; its items go with it

    // Printer of the category's kitchen tickets. An address or name not given (nullopt)
    // keeps the stored one; the type and the switch (1 on, 0 off) are always written.
    // {"status": "success"|"failure", "message": text}; never throws.
    Json updatePrinterSettings(const SqlParam &categoryId, int enablePrinting, const std::optional<QString> &printerIp,
                               const std::optional<QString> &printerMacAddress, const std::optional<QString> &printerName,
                               const QString &printerType);
};
