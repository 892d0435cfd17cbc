/*
 * Writes to the categories table through the shared database. Insert, update and delete let a
 * database error pass to the caller, while the printer update catches it and answers a status map
 * with a message.
 */
#include "data/data_source/local/categories_data/local_categories_data.h"

#include "core/services/sqlite_service.h"

#include <exception>

namespace {

// A map without "id" gives null. In SQL id = NULL is true for no row, so editData then changes
// nothing rather than every category.
Json idOf(const Json &map)
{
    const auto it = map.find("id");
    return it == map.end() ? Json(nullptr) : *it;
}

} // namespace

qint64 LocalCategoriesData::addData(const Json &category)
{
    return SqliteService::db().insertRow("categories", category);
}

qint64 LocalCategoriesData::editData(const Json &category)
{
    return SqliteService::db().updateRows("categories", category, "id = ?", {idOf(category)});
}

qint64 LocalCategoriesData::deleteData(const SqlParam &categoryId)
{
    return SqliteService::db().remove("DELETE FROM categories WHERE id = ?", {categoryId});
}

Json LocalCategoriesData::updatePrinterSettings(const SqlParam &categoryId, int enablePrinting,
                                                const std::optional<QString> &printerIp,
                                                const std::optional<QString> &printerMacAddress,
                                                const std::optional<QString> &printerName, const QString &printerType)
{
    try {
        Database &db = SqliteService::db();
        // Checked first because the row count of the update can't report a missing category: fewer
        // than one changed row is answered as success below.
        if (db.queryFirst("SELECT id FROM categories WHERE id = ?", {categoryId}).is_null())
            return Json{{"status", "failure"}, {"message", "الفئة غير موجودة"}};

        Json values = Json::object();
        // Columns left out of the map keep their stored values. An empty text still counts as
        // given and overwrites.
        if (printerIp)
            values["printer_ip"] = printerIp->toStdString();
        if (printerName)
            values["printer_name"] = printerName->toStdString();
        if (printerMacAddress)
            values["printer_mac_address"] = printerMacAddress->toStdString();
        values["printer_type"] = printerType.toStdString();
        values["enable_printing"] = enablePrinting ? 1 : 0;

        if (db.updateRows("categories", values, "id = ?", {categoryId}) < 1)
            return Json{{"status", "success"}, {"message", "لا توجد تغييرات"}};
        return Json{{"status", "success"}, {"message", "تم تحديث إعدادات الطابعة بنجاح"}};
    } catch (const std::exception &e) {
        return Json{{"status", "failure"}, {"message", std::string("خطأ في تحديث إعدادات الطابعة: ") + e.what()}};
    }
}
