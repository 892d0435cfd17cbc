/*
 * Reads and writes warehouse vouchers together with their lines. On reading, the lines may arrive
 * as a JSON array or as text holding one; both routes end in field::recordsOf, which builds the
 * line records. Writing produces the text form, so a voucher written here and read again takes the
 * text route through itemsFromText.
 */
#include "data/model/warehouse_transaction_model.h"

#include "platform/clock.h"
#include "platform/console.h"

namespace {

std::vector<TransactionItemModel> itemsFromText(QString text)
{
    // Escaped quotes would make the text invalid JSON, so entities are undone before parsing:
    // [{&quot;quantity&quot;:2}] becomes [{"quantity":2}]. Text that holds no entities passes
    // through unchanged.
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    try {
        // Parsing and building the lines share one try, so an exception from a single line drops
        // the whole list, not just that line.
        return field::recordsOf<TransactionItemModel>(json::parse(text), "items");
    } catch (const std::exception &e) {
        console::line(QStringLiteral("خطأ في تحويل items: ") + QString::fromUtf8(e.what()));
        return {};
    }
}

} // namespace

TransactionItemModel TransactionItemModel::fromJson(const Json &map)
{
    TransactionItemModel m;
    m.itemId = field::textOrEmpty(map, "item_id");
    m.itemCode = field::textOrEmpty(map, "item_code");
    m.itemNameAr = field::textOrEmpty(map, "item_name_ar");
    m.itemNameEn = field::textOrEmpty(map, "item_name_en");
    m.quantity = field::realOrZero(map, "quantity");
    return m;
}

Json TransactionItemModel::toJson() const
{
    Json out = Json::object();
    out["item_id"] = field::write(itemId);
    out["item_code"] = field::write(itemCode);
    out["item_name_ar"] = field::write(itemNameAr);
    out["item_name_en"] = field::write(itemNameEn);
    out["quantity"] = quantity;
    return out;
}

WarehouseTransactionModel WarehouseTransactionModel::fromJson(const Json &map)
{
    WarehouseTransactionModel m;
    // An array bypasses itemsFromText and its catch, so an exception raised while building its
    // lines reaches the caller instead of being logged.
    if (const Json *items = field::present(map, "items"))
        m.items = items->is_string() ? itemsFromText(QString::fromStdString(items->get<std::string>()))
                                     : field::recordsOf<TransactionItemModel>(*items, "items");
    m.id = field::textFormOrNull(map, "id");
    m.type = field::textOrNull(map, "type").value_or(QStringLiteral("in"));
    m.invoiceNumber = field::textOrEmpty(map, "invoice_number");
    // Reading the same dateless row twice can give two different dates, so the value is no proof
    // of when the voucher was made.
    m.date = field::dateStrict(map, "date").value_or(Clock::current().now());
    m.branchId = field::textFormOrNull(map, "branch_id");
    m.branchNameAr = field::textOrNull(map, "branch_name_ar");
    m.branchNameEn = field::textOrNull(map, "branch_name_en");
    m.notes = field::textOrNull(map, "notes");
    m.createdBy = field::textOrNull(map, "created_by");
    m.createdAt = field::dateStrict(map, "created_at");
    return m;
}

Json WarehouseTransactionModel::toJson() const
{
    Json out = Json::object();
    out["id"] = field::write(id);
    out["type"] = field::write(type);
    out["invoice_number"] = field::write(invoiceNumber);
    // The date is a plain QDateTime, not an optional like createdAt, and so takes the direct text
    // conversion.
    out["date"] = field::isoText(date).toStdString();
    out["branch_id"] = field::write(branchId);
    out["branch_name_ar"] = field::write(branchNameAr);
    out["branch_name_en"] = field::write(branchNameEn);
    // The array is dumped to a string first; assigning the list itself would nest real JSON under
    // the key and change the written format.
    out["items"] = json::dump(field::writeList(items)).toStdString();
    out["notes"] = field::write(notes);
    out["created_by"] = field::write(createdBy);
    out["created_at"] = field::writeIso(createdAt);
    return out;
}
