/*
 * Writes warehouse categories, items and vouchers, and moves current_stock as vouchers are added
 * and removed. A voucher is first read into lines by linesOf, with quantityOf checking each
 * quantity; where stock will be taken out, shortage compares the totals with it before the writes
 * begin. Methods that need more than one statement open a Transaction first and commit last, so a
 * return or a throw on the way leaves the tables unchanged. Refusals come back as a status map,
 * while unreadable vouchers and database errors throw.
 */
#include "data/data_source/local/warehouse_data/local_warehouse_data.h"

#include "core/class/operation_error.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/local_fields.h"
#include "platform/clock.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

using local_fields::member;

namespace {

Json status(const char *value)
{
    return Json{{"status", value}};
}

Json status(const char *value, const QString &message)
{
    return Json{{"status", value}, {"message", message.toStdString()}};
}

std::string now()
{
    return nowLocalIso().toStdString();
}

// A quantity as typed (text) or as a number; anything else stops the whole voucher
// before it writes.
double quantityOf(const Json &value)
{
    bool ok = value.is_number();
    double quantity = ok ? value.get<double>() : 0;
    // Text is trimmed and must be a number as a whole: " 2.5 " gives 2.5, while empty text or "3
    // kg" leaves ok false.
    if (value.is_string())
        quantity = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(quantity))
        throw OperationError(QStringLiteral("كمية غير صالحة: ") + sqlvalue::text(value));
    return quantity;
}

// One voucher line cut down to what moves stock; itemId keeps the Json form it came in.
struct VoucherLine {
    Json itemId;
    double quantity = 0;
};

// The voucher's lines, every quantity read. A new voucher moves stock by a quantity
// above zero only: a zero line is meaningless and a negative one turns "in" into "out".
std::vector<VoucherLine> linesOf(const Json &items, bool newVoucher = false)
{
    // The stored column holds JSON text while a caller may pass the array itself, so both are
    // taken. Malformed text throws from the parser, anything but an array throws below, and an
    // empty array gives no lines.
    const Json list = items.is_string() ? Json::parse(items.get<std::string>()) : items;
    if (!list.is_array())
        throw OperationError(QStringLiteral("أصناف الفاتورة ليست قائمة"));
    std::vector<VoucherLine> lines;
    for (const Json &line : list) {
        const double quantity = quantityOf(member(line, "quantity"));
        // Stored vouchers skip this check, so one holding a zero or negative line can still be
        // undone.
        if (newVoucher && !(quantity > 0))
            throw OperationError(QStringLiteral("كمية غير صالحة: ") + sqlvalue::text(member(line, "quantity")));
        lines.push_back({member(line, "item_id"), quantity});
    }
    return lines;
}

// Decimal as the voucher messages show it: 5 as "5.0".
QString shown(double value)
{
    return json::formNumber(value);
}

// Refusal text of a move that takes more than an item holds (an "out" voucher, or the
// undoing of an "in" one), or none.
// An item no longer in the warehouse refuses an "out" voucher; it holds nothing to undo.
std::optional<QString> shortage(Transaction &txn, const std::vector<VoucherLine> &lines, bool undoing = false)
{
    // Each item once, with the sum of its lines, in the order the lines name them.
    std::vector<VoucherLine> wanted;
    // Summing first matters when an item is on two lines: with 5 in stock, lines of 3 and 4 each
    // fit alone, but their total of 7 is refused. Ids are compared as text, so 7 and "7" are one
    // item.
    for (const VoucherLine &line : lines) {
        const QString key = sqlvalue::text(line.itemId);
        auto it = std::find_if(wanted.begin(), wanted.end(),
                               [&](const VoucherLine &w) { return sqlvalue::text(w.itemId) == key; });
        if (it == wanted.end())
            wanted.push_back(line);
        else
            it->quantity += line.quantity;
    }
    for (const VoucherLine &item : wanted) {
        const SqlRow row =
            txn.queryFirst("SELECT current_stock, name_ar, name_en, code FROM warehouse_items WHERE id = ?", {item.itemId});
        if (row.is_null()) {
            if (undoing)
                continue;
            return QStringLiteral("الصنف غير موجود");
        }
        const double available = quantityOf(row["current_stock"]);
        // Taking exactly what is left is allowed: 5 from a stock of 5 passes.
        if (available < item.quantity) {
            return QStringList{QStringLiteral("كمية غير كافية للصنف:"), QStringLiteral("الكود: ") + sqlvalue::text(row["code"]),
                               QStringLiteral("الاسم: ") + sqlvalue::text(row["name_ar"]),
                               QStringLiteral("الكمية المتاحة: ") + shown(available),
                               QStringLiteral("الكمية المطلوبة: ") + shown(item.quantity)}
                .join(QLatin1Char('\n'));
        }
    }
    return std::nullopt;
}

// The next code under a prefix: one above the highest number in use, compared as numbers.
QString nextCode(Transaction &txn, const QString &prefix)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString head = prefix + QLatin1Char('-');
    qint64 highest = 0;
    // instr finds the prefix literally, so a % or _ in it is no wildcard as it would be with LIKE.
    for (const SqlRow &row : txn.query("SELECT code FROM warehouse_items WHERE instr(code, ?) = 1", {head})) {
        const QString number = sqlvalue::text(row["code"]).mid(head.size());
        // Codes with anything but digits after the prefix are passed over. As text, "9999" would
        // sort above "10000", hence the comparison as numbers.
        if (digits.match(number).hasMatch())
            highest = std::max(highest, number.toLongLong());
    }
    // After 12 comes 0013, after 9999 comes 10000, and a prefix with no codes yet starts at 0001.
    return head + QStringLiteral("%1").arg(highest + 1, 4, 10, QLatin1Char('0'));
}

} // namespace

Json LocalWarehouseData::addCategory(const Json &category)
{
    Transaction txn(SqliteService::db());
    if (!txn.queryFirst("SELECT id FROM warehouse_categories WHERE prefix = ?", {member(category, "prefix")}).is_null())
        return status("failure", QStringLiteral("البادئة مستخدمة مسبقاً"));
    const Json highest = txn.queryValue("SELECT MAX(sort_order) as max_sort FROM warehouse_categories");
    Json row = category;
    // MAX over an empty table is null, which starts the order at 1; a highest of 7 gives 8. A
    // sort_order in the caller's map is overwritten.
    row["sort_order"] = highest.is_null() ? 1 : sqlvalue::integer(highest) + 1;
    row["created_at"] = now();
    row["updated_at"] = now();
    txn.insertRow("warehouse_categories", row);
    txn.commit();
    return status("success", QStringLiteral("تم إضافة الفئة بنجاح"));
}

Json LocalWarehouseData::addItem(const Json &item)
{
    Transaction txn(SqliteService::db());
    const SqlRow category =
        txn.queryFirst("SELECT prefix FROM warehouse_categories WHERE id = ?", {member(item, "category_id")});
    if (category.is_null())
        return status("failure", QStringLiteral("الفئة غير موجودة"));
    // The code is worked out from the rows present, so deleting the item with the highest number
    // lets that number be given again.
    const QString code = nextCode(txn, sqlvalue::text(category["prefix"]));
    Json row = item;
    row["code"] = code.toStdString();
    // A new item starts with no stock whatever the map holds; "in" vouchers add to it.
    row["current_stock"] = 0;
    row["created_at"] = now();
    row["updated_at"] = now();
    txn.insertRow("warehouse_items", row);
    txn.commit();
    return Json{{"status", "success"}, {"code", code.toStdString()}};
}

Json LocalWarehouseData::updateItem(const Json &item)
{
    Json values = item;
    values["updated_at"] = now();
    const qint64 changed = SqliteService::db().updateRows("warehouse_items", values, "id = ?", {member(item, "id")});
    return status(changed < 1 ? "failure" : "success");
}

Json LocalWarehouseData::deleteItem(const SqlParam &itemId)
{
    // Vouchers naming the item are not touched; deleteTransaction later passes over the missing
    // item.
    const qint64 deleted = SqliteService::db().remove("DELETE FROM warehouse_items WHERE id = ?", {itemId});
    return status(deleted < 1 ? "failure" : "success");
}

Json LocalWarehouseData::addTransaction(const Json &voucher)
{
    Transaction txn(SqliteService::db());
    if (!txn.queryFirst("SELECT id FROM warehouse_transactions WHERE invoice_number = ?", {member(voucher, "invoice_number")})
             .is_null())
        return status("failure", QStringLiteral("رقم الفاتورة موجود مسبقاً"));

    const Json items = member(voucher, "items");
    const std::vector<VoucherLine> lines = linesOf(items, true);
    const bool out = member(voucher, "type") == "out";
    // An "in" voucher takes nothing out, so it needs no stock check; a missing item is caught by
    // the update loop instead.
    if (out) {
        if (const auto refusal = shortage(txn, lines))
            return status("failure", *refusal);
    }

    Json row = voucher;
    // An array becomes text for the column, which linesOf parses back on deletion; text is stored
    // as it came.
    if (!items.is_string())
        row["items"] = json::dump(items).toStdString();
    row["created_at"] = now();
    // The voucher goes in before its stock moves, so the refusal in the loop below relies on
    // leaving without commit() to drop it again.
    txn.insertRow("warehouse_transactions", row);

    const char *move = out ? "UPDATE warehouse_items SET current_stock = current_stock - ?, updated_at = ? WHERE id = ?"
                           : "UPDATE warehouse_items SET current_stock = current_stock + ?, updated_at = ? WHERE id = ?";
    // A line whose item is no longer there moves nothing: the voucher is not written.
    for (const VoucherLine &line : lines)
        if (txn.update(move, {line.quantity, now(), line.itemId}) < 1)
            return status("failure", QStringLiteral("الصنف غير موجود"));
    txn.commit();
    return status("success", QStringLiteral("تم حفظ الفاتورة وتحديث المخزون بنجاح"));
}

Json LocalWarehouseData::deleteTransaction(const SqlParam &voucherId)
{
    Transaction txn(SqliteService::db());
    const SqlRow voucher = txn.queryFirst("SELECT type, items FROM warehouse_transactions WHERE id = ?", {voucherId});
    if (voucher.is_null())
        return status("failure", QStringLiteral("المعاملة غير موجودة"));
    // The stored lines say what to undo: an "in" line of 10 is taken off the stock again, an "out"
    // line of 10 is put back.
    const std::vector<VoucherLine> lines = linesOf(voucher["items"]);
    // Undoing an "in" voucher whose goods already left would leave a negative balance.
    if (voucher["type"] == "in") {
        if (const auto refusal = shortage(txn, lines, true))
            return status("failure", QStringLiteral("لا يمكن حذف الفاتورة، ") + *refusal);
    }
    const char *undo = voucher["type"] == "in" ? "UPDATE warehouse_items SET current_stock = current_stock - ? WHERE id = ?"
                                               : "UPDATE warehouse_items SET current_stock = current_stock + ? WHERE id = ?";
    // A line whose item has been deleted updates no row and is passed over, matching shortage,
    // which skips such items when undoing.
    for (const VoucherLine &line : lines)
        txn.update(undo, {line.quantity, line.itemId});
    txn.remove("DELETE FROM warehouse_transactions WHERE id = ?", {voucherId});
    txn.commit();
    return status("success");
}
