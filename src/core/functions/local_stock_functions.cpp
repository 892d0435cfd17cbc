#include "core/functions/local_stock_functions.h"

#include "core/services/database_fault.h"
#include "core/services/my_services.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "core/functions/settings_options.h"

#include <QStringList>

#include <exception>

namespace {

const QStringList kGuardedTypes = {QStringLiteral("sale"), QStringLiteral("sale_edit"), QStringLiteral("return_purchase"),
                                   QStringLiteral("manual_decrease")};

QString num(double v)
{
    return QString::number(v, 'g', 15);
}

QString flag(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

SqlParam userParam(const QString &userId)
{
    return userId.isEmpty() ? SqlParam(nullptr) : SqlParam(userId);
}

} // namespace

bool LocalStockFunctions::updateStock(Transaction &txn, const QString &itemId, const QString &unitName, const QString &type,
                                      const QString &userId, const QString &notes, double change, double unitPrice)
{
    try {
        console::line(QStringLiteral("=== updateStock LOCAL ==="));
        console::line(QStringLiteral("itemId: %1, unit: %2, qty: %3, type: %4").arg(itemId, unitName, num(change), type));
        QString unit = unitName.trimmed();
        if (unit.isEmpty())
            unit = QStringLiteral("default");
        console::line(QStringLiteral("الوحدة: ") + unit);

        const MyServices *services = MyServices::find();
        const bool allowNegative = services && settings_options::isOn(services->store(), QStringLiteral("allow_negative_stock"));
        console::line(QStringLiteral("السماح بالسالب: ") + flag(allowNegative));
        const bool guarded = kGuardedTypes.contains(type);

        SqlRow row = txn.queryFirst("SELECT * FROM stock WHERE items_id = ? AND unit_name = ?", {itemId, unit});
        if (row.is_null()) {
            // The same unit may be kept under its name in the other language; another
            // unit's row is never borrowed (a carton is not a piece): the row is made.
            console::line(QStringLiteral("لم يوجد بالوحدة ") + unit + QStringLiteral("، البحث بالاسم الآخر للوحدة..."));
            row = txn.queryFirst("SELECT s.* FROM stock s JOIN items_units u ON u.items_id = s.items_id "
                                 "AND (s.unit_name = u.unit_name_ar OR s.unit_name = u.unit_name_en) "
                                 "WHERE s.items_id = ? AND (u.unit_name_ar = ? OR u.unit_name_en = ?) ORDER BY s.id LIMIT 1",
                                 {itemId, unit, unit});
            if (!row.is_null()) {
                unit = sqlvalue::text(row["unit_name"]);
                console::line(QStringLiteral("✅ وُجد بوحدة: ") + unit);
            }
        }

        if (!row.is_null()) {
            const qint64 stockId = sqlvalue::integer(row["id"]);
            const double oldQuantity = sqlvalue::number(row["quantity"]);
            const double newQuantity = oldQuantity + change;
            console::line(QStringLiteral("تحديث: القديم=%1, التغيير=%2, الجديد=%3").arg(num(oldQuantity), num(change), num(newQuantity)));
            if (newQuantity < 0 && guarded && !allowNegative) {
                console::line(QStringLiteral("❌ كمية غير كافية: المتوفر=%1, المطلوب=%2").arg(num(oldQuantity), num(-change)));
                const double fallback = _getFallbackQuantity(txn, itemId, unit);
                if (!(fallback > 0))
                    return false;
                console::line(QStringLiteral("✅ كمية احتياطية: ") + num(fallback));
                const double merged = fallback + oldQuantity + change;
                if (merged >= 0) {
                    _updateStockRecord(txn, stockId, type, merged, unitPrice);
                    if (!_logStockAdjustment(txn, stockId, type, userId, notes, oldQuantity, merged, change))
                        return false;
                    console::line(QStringLiteral("✅ تم التحديث بكمية مدمجة"));
                    return true;
                }
                console::line(QStringLiteral("❌ لا تزال غير كافية"));
                return false;
            }
            if (newQuantity < 0)
                console::line(QStringLiteral("⚠️ كمية سالبة ولكن: allowNegative=%1 أو type=%2").arg(flag(allowNegative), type));
            _updateStockRecord(txn, stockId, type, newQuantity, unitPrice);
            if (!_logStockAdjustment(txn, stockId, type, userId, notes, oldQuantity, newQuantity, change))
                return false;
            console::line(QStringLiteral("✅ تم التحديث بنجاح"));
            return true;
        }

        console::line(QStringLiteral("لم يوجد سجل، محاولة الإنشاء..."));
        if (change < 0 && guarded) {
            console::line(QStringLiteral("محاولة استيراد من items_units..."));
            const double fallback = _getFallbackQuantity(txn, itemId, unit);
            if (fallback > 0) {
                const double start = fallback + change;
                if (start < 0 && !allowNegative) {
                    console::line(QStringLiteral("❌ الكمية غير كافية: ") + num(fallback));
                    return false;
                }
                console::line(QStringLiteral("✅ إنشاء سجل بكمية: ") + num(start));
                const qint64 id = insertStockRow(txn, itemId, unit, start, unitPrice);
                if (!_logStockAdjustment(txn, id, type, userId, notes, 0, start, start))
                    return false;
                console::line(QStringLiteral("✅ تم الإنشاء ID=") + QString::number(id));
                return true;
            }
            if (!allowNegative) {
                console::line(QStringLiteral("❌ لا توجد كمية وغير مسموح بالسالب"));
                return false;
            }
            console::line(QStringLiteral("⚠️ إنشاء سجل بكمية سالبة (مسموح)"));
            const qint64 id = insertStockRow(txn, itemId, unit, change, unitPrice);
            if (!_logStockAdjustment(txn, id, type, userId, notes, 0, change, change))
                return false;
            console::line(QStringLiteral("✅ تم الإنشاء ID=%1 بكمية سالبة").arg(id));
            return true;
        }
        if (change < 0) {
            console::line(QStringLiteral("❌ لم يتم التعامل مع الحالة"));
            return false;
        }
        console::line(QStringLiteral("إنشاء سجل للمشتريات/إضافة"));
        const qint64 id = insertStockRow(txn, itemId, unit, change, unitPrice);
        if (!_logStockAdjustment(txn, id, type, userId, notes, 0, change, change))
            return false;
        console::line(QStringLiteral("✅ تم الإنشاء ID=") + QString::number(id));
        return true;
    } catch (const std::exception &e) {
        if (database_fault::isStorageFault(e))
            throw;   // the sale says why, not that the stock failed
        console::line(QStringLiteral("❌ Exception في updateStock: ") + QString::fromUtf8(e.what()));
        console::line(console::currentStack());
        return false;
    }
}

double LocalStockFunctions::_getFallbackQuantity(Transaction &txn, const QString &itemId, const QString &unitName)
{
    try {
        const Json same = txn.queryValue(
            "SELECT quantity FROM items_units WHERE items_id = ? AND (unit_name_ar = ? OR unit_name_en = ?) LIMIT 1",
            {itemId, unitName, unitName});
        if (sqlvalue::number(same) > 0) {
            console::line(QStringLiteral("وُجدت كمية احتياطية: ") + num(sqlvalue::number(same)));
            return sqlvalue::number(same);
        }
        const Json largest = txn.queryValue("SELECT quantity FROM items_units WHERE items_id = ? ORDER BY quantity DESC LIMIT 1",
                                            {itemId});
        if (sqlvalue::number(largest) > 0) {
            console::line(QStringLiteral("وُجدت كمية بوحدة أخرى: ") + num(sqlvalue::number(largest)));
            return sqlvalue::number(largest);
        }
        return 0;
    } catch (const std::exception &e) {
        if (database_fault::isStorageFault(e))
            throw;   // the sale says why, not that the stock failed
        console::line(QStringLiteral("خطأ في _getFallbackQuantity: ") + QString::fromUtf8(e.what()));
        return 0;
    }
}

void LocalStockFunctions::_updateStockRecord(Transaction &txn, qint64 stockId, const QString &type, double newQuantity,
                                             double unitPrice)
{
    const bool setsPrice = (type == QLatin1String("purchase") || type == QLatin1String("purchase_edit")) && unitPrice > 0;
    if (setsPrice)
        txn.update("UPDATE stock SET quantity = ?, last_updated = ?, last_purchase_price = ? WHERE id = ?",
                   {newQuantity, nowLocalIso(), unitPrice, stockId});
    else
        txn.update("UPDATE stock SET quantity = ?, last_updated = ? WHERE id = ?", {newQuantity, nowLocalIso(), stockId});
}

qint64 LocalStockFunctions::insertStockRow(Transaction &txn, const QString &itemId, const QString &unitName, double quantity,
                                           double unitPrice)
{
    return txn.insert("INSERT INTO stock (items_id, unit_name, quantity, last_purchase_price, last_updated) VALUES (?, ?, ?, ?, ?)",
                      {itemId, unitName, quantity, unitPrice, nowLocalIso()});
}

bool LocalStockFunctions::_logStockAdjustment(Transaction &txn, qint64 stockId, const QString &type, const QString &userId,
                                              const QString &notes, double oldQuantity, double newQuantity, double difference)
{
    // A movement without its log line would leave the stock history wrong, so it fails
    // the whole movement and the caller rolls back.
    try {
        txn.insert("INSERT INTO stock_adjustments (stock_id, old_quantity, new_quantity, difference, reason, notes, user_id, "
                   "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                   {stockId, oldQuantity, newQuantity, difference, type, notes, userParam(userId), nowLocalIso()});
        console::line(QStringLiteral("✅ تم تسجيل الحركة"));
        return true;
    } catch (const std::exception &e) {
        if (database_fault::isStorageFault(e))
            throw;   // the sale says why, not that the stock failed
        console::line(QStringLiteral("⚠️ فشل تسجيل حركة المخزون: ") + QString::fromUtf8(e.what()));
        return false;
    }
}
