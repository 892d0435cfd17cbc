/*
 * Looks up an invoice, records its return, and lists or details stored returns in the local SQLite
 * database, for sales and purchases alike; a LocalReturnsSide supplies the tables, stock direction
 * and messages that differ. processReturn opens one transaction and hands it to writeReturn, which
 * writes the header, then the lines through writeLine, then caps the refund with paidFor, and only
 * then changes the party's balance. The order matters: lines need the header's id, and paidFor
 * reads the lines just written. The helpers report failure by throwing, which leaves the
 * transaction uncommitted; the public operations catch std::exception and answer an error map.
 */
#include "data/data_source/local/local_returns_common.h"

#include "core/class/operation_error.h"
#include "core/functions/local_stock_functions.h"
#include "core/functions/money.h"
#include "core/functions/return_totals.h"
#include "core/services/database_fault.h"
#include "core/services/einvoice_saves.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/local_fields.h"
#include "data/data_source/local/local_numbers.h"
#include "platform/clock.h"
#include "platform/translator.h"

#include <cmath>
#include <exception>
#include <string>

using local_fields::signedInUserId;
using local_fields::valueOr;

namespace {

// Quantities are decimals: a return of exactly what was sold must not fail on rounding.
constexpr double kQuantityTolerance = 1e-9;

// SQLite binds values to a ?, not table or column names, so these are joined into the statement as
// text. The std::string result is what lets + join them to literals, as two plain char pointers
// cannot be added.
std::string table(const char *name)
{
    return std::string(name);
}

// The failure shape shared by the public operations: callers tell it from a result by "status".
Json errorMap(const QString &message)
{
    return Json{{"status", "error"}, {"message", message.toStdString()}};
}

// Qt tells a null QString from an empty one: null becomes JSON null, while an empty but non-null
// text stays an empty string.
Json textOrNull(const QString &text)
{
    return text.isNull() ? Json(nullptr) : Json(text.toStdString());
}

// Parses an amount typed on the form. A null text is passed on as JSON null, so that required()
// judges a missing amount as missing and not as an empty string.
double amount(const QString &text)
{
    return local_number::required(text.isNull() ? Json(nullptr) : Json(text.toStdString()));
}

// Serves both as the value compared with the form's refund method and as the text stored for a
// credit invoice. It has to equal the form's own text exactly, or such a refund would leave the
// balance untouched.
const QString kToAccount = QStringLiteral("رصيد عميل");

// One return line: checked against the original invoice, written, its stock moved and
// its unit quantity adjusted. Answers the line's share of the invoice's lines total (its
// add-ons included) for the quantity returned, to the cent. Throws to roll the whole return back.
double writeLine(Transaction &txn, const LocalReturnsSide &side, qint64 invoiceId, qint64 returnId, const Json &line,
               const QString &movementUser)
{
    const QString productName = sqlvalue::text(valueOr(line, "product_name", ""));

    // The line must be one of this invoice's own lines; a line of another invoice would
    // move stock and balances for goods this invoice never held.
    const SqlRow original = txn.queryFirst("SELECT id, product_id, unit, quantity, unit_price, total_price FROM " + table(side.invoiceDetails) +
                                               " WHERE id = ? AND invoice_id = ?",
                                           {valueOr(line, "original_item_id", nullptr), invoiceId});
    // No row means the line id is unknown or belongs to another invoice; either way the whole
    // return is refused, not just this line.
    if (original.is_null())
        throw OperationError(QStringLiteral("خطأ في بيانات المنتج: ") + productName);

    double quantity = 0;
    // A quantity rejected as invalid_argument is turned into 0, so it ends in the same message,
    // naming the product, as a zero or negative one.
    try {
        quantity = local_number::required(valueOr(line, "return_quantity", nullptr));
    } catch (const std::invalid_argument &) {
        quantity = 0;
    }
    // Written as a negated test so that NaN, which compares false with everything, is refused too.
    if (!(quantity > 0))
        throw OperationError(QStringLiteral("كمية الإرجاع غير صحيحة للمنتج: ") + productName);

    // At most what was sold (bought) on the line, less what earlier lines already took back.
    const double alreadyReturned = sqlvalue::number(txn.queryValue(
        "SELECT COALESCE(SUM(return_quantity), 0) FROM " + table(side.returnDetails) + " WHERE original_item_id = ?",
        {original["id"]}));
    // Lines written earlier in this transaction are counted, so the same invoice line sent twice
    // cannot exceed what was sold: with 5 sold, two lines of 3 fail at the second, as 3 + 3 > 5.
    // The tolerance covers binary rounding: 0.1 + 0.2 gives slightly more than 0.3 and must still
    // pass for 0.3 sold.
    if (alreadyReturned + quantity > sqlvalue::number(original["quantity"]) + kQuantityTolerance)
        throw OperationError(QStringLiteral("كمية الإرجاع أكبر من الكمية المتاحة للإرجاع للمنتج: ") + productName);

    // The item returned is the invoice line's own, whatever id the caller put on the line.
    const Json productId = original["product_id"];
    // The unit named by the caller. It is stored on the return line and picks the items_units row
    // below, while the stock movement uses the unit of the invoice line.
    const QString lineUnit = sqlvalue::text(valueOr(line, "unit", ""));
    txn.insert("INSERT INTO " + table(side.returnDetails) +
                   " (return_invoice_id, original_item_id, product_id, product_name, return_quantity, unit_price, "
                   "return_amount, unit) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               {returnId, original["id"], productId, productName, quantity, valueOr(line, "unit_price", nullptr),
                valueOr(line, "return_amount", nullptr), lineUnit});

    // Stock moves in the unit the invoice line was recorded in, with "default" standing in when
    // that line has none.
    const QString stockUnit = sqlvalue::text(original["unit"]);
    // The prefix holds Arabic text in UTF-8 and must be decoded as such; the movement type is
    // plain ASCII, for which Latin-1 is enough.
    const QString note = QString::fromUtf8(side.stockNotePrefix) + QString::number(invoiceId) + QStringLiteral(" - ") + productName;
    // The sign comes from the side: returning 3 moves stock by +3 for a sale and by -3 for a
    // purchase. A false answer is turned into a throw, so a header and lines never stay behind
    // without their stock movement.
    if (!LocalStockFunctions::updateStock(txn, sqlvalue::text(productId),
                                          stockUnit.isEmpty() ? QStringLiteral("default") : stockUnit,
                                          QString::fromLatin1(side.stockMovement), movementUser, note,
                                          side.stockDirection * quantity))
        throw OperationError(QStringLiteral("فشل في تحديث المخزون للمنتج: ") + productName);

    if (!lineUnit.isEmpty()) {
        // The unit may be named in Arabic or English. Should several rows match, the lowest id is
        // taken, so repeated returns adjust the same row; with no match there is no unit quantity
        // to change and the return goes on.
        const SqlRow unitRow = txn.queryFirst(
            "SELECT id, quantity FROM items_units WHERE items_id = ? AND (unit_name_ar = ? OR unit_name_en = ?) ORDER BY id LIMIT 1",
            {productId, lineUnit, lineUnit});
        if (!unitRow.is_null())
            txn.update("UPDATE items_units SET quantity = ? WHERE id = ?",
                       {local_number::strict(unitRow["quantity"]) + side.stockDirection * quantity, unitRow["id"]});
    }
    // After the check above, a line with nothing sold gets here only with a quantity within the
    // tolerance. It adds nothing to the value, and lineValue is not called with a sold quantity of
    // zero.
    const double sold = sqlvalue::number(original["quantity"]);
    if (!(sold > 0))
        return 0;
    return return_totals::lineValue(sqlvalue::number(original["total_price"]), sold, quantity,
                                    sqlvalue::number(original["unit_price"]));
}

// What was paid for lines worth `linesValue` of the invoice: the return's net by the one
// rule of the return screen, the last return of an invoice taking what remains of it.
double paidFor(Transaction &txn, const LocalReturnsSide &side, qint64 invoiceId, const SqlRow &invoice, double linesValue)
{
    // Decided by the tax amount on the invoice, not by its percentage: an invoice with a
    // percentage but a tax amount of 0 counts as untaxed.
    const bool taxed = sqlvalue::number(invoice["tax_amount"]) != 0;
    // Every line back whole, this return's lines already written. An invoice keeps one
    // return here, so nothing was taken back before it.
    const bool last = sqlvalue::number(txn.queryValue(
                          "SELECT COUNT(*) FROM " + table(side.invoiceDetails) + " d WHERE d.invoice_id = ? AND d.quantity > "
                          "(SELECT COALESCE(SUM(r.return_quantity), 0) FROM " + table(side.returnDetails) +
                              " r WHERE r.original_item_id = d.id) + 1e-9",
                          {invoiceId})) == 0;
    // The totals come from the stored invoice and not from the form, so the result does not depend
    // on what the caller sent.
    return_totals::Sale sale{sqlvalue::number(invoice["total_amount"]), sqlvalue::number(invoice["tax_percent"]), taxed,
                             sqlvalue::number(invoice["tax_amount"]), sqlvalue::number(invoice["final_amount"])};
    // The discount percentage is passed on for purchases only, and a null one leaves the default
    // of Sale in place.
    sale.purchase = !side.sales;
    if (sale.purchase && !invoice["discount_percent"].is_null())
        sale.discountPercent = sqlvalue::number(invoice["discount_percent"]);
    // The lines' values are summed as doubles, so the sum is brought back to whole cents before
    // the rule is applied.
    return return_totals::charged(sale, money_round::cents(linesValue), {}, last).net;
}

// Carries the new id and its time out of the transaction, since processReturn needs both after the
// commit.
struct WrittenReturn {
    qint64 id = 0;
    QString createdAt;
};

// Does all the writing of one return but does not commit; that is left to the caller. Any throw in
// here, even at the last line of the return, gives up everything written before it.
WrittenReturn writeReturn(Transaction &txn, const LocalReturnsSide &side, const ReturnForm &form, const QString &userId)
{
    const qint64 invoiceId = form.originalInvoiceId;
    // Checked again here: a return made after the screen's search must still refuse.
    if (!txn.queryFirst("SELECT id FROM " + table(side.returns) + " WHERE original_invoice_id = ? LIMIT 1", {invoiceId}).is_null())
        throw OperationError(trKey(side.alreadyReturnedProcessKey));

    // The party column is customer_id or supplier_id depending on the side; the alias lets the
    // code below read either as "party".
    const SqlRow invoice = txn.queryFirst("SELECT " + table(side.partyColumn) +
                                              " AS party, selected_payment_method, total_amount, tax_percent, tax_amount, "
                                              "final_amount, discount_percent FROM " +
                                              table(side.invoices) + " WHERE id = ?",
                                          {invoiceId});
    // An invoice that is not found gives an empty party and no credit, so no balance is changed
    // further down.
    const QString partyId = invoice.is_null() ? QString() : sqlvalue::text(invoice["party"]);
    const bool credit = !invoice.is_null() && sqlvalue::text(invoice["selected_payment_method"]) == QLatin1String("deferred");

    // A credit invoice was never paid in cash: its return comes off the party's account,
    // whatever was chosen, or the closure would count a cash refund on top of it.
    QString refundMethod = form.refundMethod;
    // For example, a deferred invoice of a known customer returned with a cash method is stored as
    // a refund to the account. A deferred invoice without a party keeps the chosen method.
    if (credit && !partyId.isEmpty())
        refundMethod = kToAccount;
    // A refund to an account needs a party to hold it; without one it would be recorded nowhere.
    if (refundMethod == kToAccount && partyId.isEmpty())
        throw OperationError(QStringLiteral("لا يمكن الاسترداد إلى الرصيد: الفاتورة بلا عميل أو مورد"));

    // Read once, so the stored row and the answer to the caller carry the same time.
    const QString createdAt = nowLocalIso();
    // Not const: the cap further down may lower it, and the balance must then change by the
    // lowered amount.
    double finalAmount = amount(form.finalReturnAmount);
    Json header{{"original_invoice_id", invoiceId},
                {"total_return_amount", amount(form.totalReturnAmount)},
                {"tax_return_percent", amount(form.taxReturnPercent)},
                {"final_return_amount", finalAmount},
                {"return_reason", textOrNull(form.returnReason)},
                {"notes", textOrNull(form.notes)},
                {"refund_method", textOrNull(refundMethod)},
                {"created_at", createdAt.toStdString()}};
    // Added for sales alone, where an empty user id is written as null and not as an empty text.
    if (side.sales)
        header["user_id"] = userId.isEmpty() ? Json(nullptr) : Json(userId.toStdString());
    // Inserted before the lines because each of them stores this id.
    const qint64 returnId = txn.insertRow(side.returns, header);

    const QString movementUser = signedInUserId();
    double linesValue = 0;
    // Anything but an array, such as null, is taken as no lines.
    if (form.returnItems.is_array()) {
        for (const Json &line : form.returnItems)
            linesValue += writeLine(txn, side, invoiceId, returnId, line, movementUser);
    }

    // Never more back than was paid for these lines, the invoice's discount taken off.
    if (!invoice.is_null()) {
        const double paid = paidFor(txn, side, invoiceId, invoice, linesValue);
        // Half a cent of slack keeps rounding from rewriting a correct amount. With 45.00 paid for
        // the lines, a requested 45.004 stays as it is, while 50.00 is replaced by 45.00 in the
        // header already written.
        if (finalAmount > paid + 0.005) {
            finalAmount = paid;
            txn.update("UPDATE " + table(side.returns) + " SET final_return_amount = ? WHERE id = ?", {finalAmount, returnId});
        }
    }

    // A refund to the party's account, or any return of a credit invoice, comes off the
    // party's balance.
    if (!partyId.isEmpty() && (refundMethod == kToAccount || credit)) {
        // Uses the capped amount: a balance of 200 and a request for 50 capped to 45 leave 155.
        // The subtraction is the same for customers and suppliers. The header and the balance are
        // in one transaction, so neither is stored without the other.
        const SqlRow party = txn.queryFirst("SELECT id, balance FROM " + table(side.partyTable) + " WHERE id = ?", {partyId});
        if (!party.is_null())
            txn.update("UPDATE " + table(side.partyTable) + " SET balance = ? WHERE id = ?",
                       {local_number::strict(party["balance"]) - finalAmount, party["id"]});
    }

    txn.update("UPDATE " + table(side.invoices) + " SET has_returns = 1 WHERE id = ?", {invoiceId});
    return {returnId, createdAt};
}

} // namespace

// The values are matched to the struct's fields by position, so a field added or moved there needs
// the same change here and in purchasesSide. The static object is built once and handed out by
// reference.
const LocalReturnsSide &LocalReturnsSide::salesSide()
{
    static const LocalReturnsSide side{"sales_invoices", "sales_invoice_details", "returns_sales_invoices",
                                       "returns_sales_invoice_details", "customers", "customer_id", "return_sale", 1.0,
                                       "مرتجع مبيعات للفاتورة رقم: ", true, "696", "697", "697"};
    return side;
}

// Differs from the sales side in more than names: goods leave the stock (-1.0), and the false flag
// drops the user id, the add-ons and the item names.
const LocalReturnsSide &LocalReturnsSide::purchasesSide()
{
    static const LocalReturnsSide side{"purchases_invoices", "purchases_invoice_details", "returns_purchases_invoices",
                                       "returns_purchases_invoice_details", "supplier", "supplier_id", "return_purchase", -1.0,
                                       "مرتجع مشتريات للفاتورة رقم: ", false, "487", "484", "485"};
    return side;
}

namespace local_returns {

// Answers the invoice with its party and lines, ready for a return. A missing invoice and one
// already returned are both errors, but the latter also carries has_previous_return, by which the
// caller can tell them apart.
Json searchInvoice(const LocalReturnsSide &side, const QString &invoiceId)
{
    try {
        Database &db = SqliteService::db();
        SqlRow invoice = db.queryFirst("SELECT * FROM " + table(side.invoices) + " WHERE id = ?", {invoiceId});
        if (!invoice.is_null()) {
            // The party's name, tax number and address, for the return document and its
            // credit note.
            const std::string prefix = side.sales ? "customer_" : "supplier_";
            // The three party keys are set even when no party row is found, then as null, so a
            // reader of the answer finds them in either case.
            const SqlRow party = db.queryFirst("SELECT name, tax_number, address FROM " + table(side.partyTable) +
                                                   " WHERE id = ?",
                                               {invoice.value(side.partyColumn, Json(nullptr))});
            invoice[prefix + "name"] = party.is_null() ? Json(nullptr) : party["name"];
            invoice[prefix + "tax_number"] = party.is_null() ? Json(nullptr) : party["tax_number"];
            invoice[prefix + "address"] = party.is_null() ? Json(nullptr) : party["address"];
        }
        // The number searched for is appended to the sales message only; the purchase message
        // stands alone.
        if (invoice.is_null())
            return errorMap(side.sales ? trKey(side.notFoundKey) + invoiceId : trKey(side.notFoundKey));

        // Refuses early, before the user fills in a return; writeReturn repeats the test inside
        // its transaction, which is the one that decides.
        if (!db.queryFirst("SELECT id FROM " + table(side.returns) + " WHERE original_invoice_id = ? LIMIT 1", {invoice["id"]})
                 .is_null()) {
            Json answer = errorMap(trKey(side.alreadyReturnedSearchKey));
            answer["has_previous_return"] = true;
            return answer;
        }

        SqlRows lines =
            db.query("SELECT * FROM " + table(side.invoiceDetails) + " WHERE invoice_id = ? ORDER BY id", {invoice["id"]});
        // Must run before the lines are moved into the answer.
        if (side.sales)
            local_fields::attachSalesLineAddons(db, invoice["id"], lines);
        Json items = Json::array();
        for (SqlRow &line : lines)
            items.push_back(std::move(line));

        // The invoice is moved from here, so its id has to be read before this point.
        Json answer{{"status", "success"}, {"invoice", std::move(invoice)}, {"items", std::move(items)}};
        if (side.sales)
            answer["can_return"] = true;
        answer["has_previous_return"] = false;
        return answer;
    } catch (const std::exception &e) {
        return errorMap(database_fault::userText(e));
    }
}

// Commits only when writeReturn comes back without throwing. The id is answered as text: return 12
// gives "12".
Json processReturn(const LocalReturnsSide &side, const ReturnForm &form, const QString &userId)
{
    try {
        Transaction txn(SqliteService::db());
        const WrittenReturn written = writeReturn(txn, side, form, userId);
        txn.commit();
        // Its credit note is its own save's to make, as a sale's e-invoice is.
        if (side.sales)
            einvoice_saves::started(einvoice_saves::Kind::Return, written.id);
        // The document printed next carries the return's own time.
        return Json{{"status", "success"},
                    {"message", trKey("493").toStdString()},
                    {"return_invoice_id", std::to_string(written.id)},
                    {"created_at", written.createdAt.toStdString()},
                    {"stored_in_file", einvoice_saves::file()}};
    } catch (const std::exception &e) {
        return errorMap(database_fault::userText(e));
    }
}

// Answers the whole table, newest first, with its totals. The left join keeps a return whose
// invoice row is gone, with null in the original_invoice fields, and the id decides between
// returns of the same time.
Json getReturnsList(const LocalReturnsSide &side)
{
    try {
        Database &db = SqliteService::db();
        Json data = Json::array();
        for (SqlRow &row : db.query(
                 "SELECT r.id, r.original_invoice_id, r.total_return_amount, r.tax_return_percent, r.final_return_amount, "
                 "r.return_reason, r.notes, r.refund_method, r.created_at, i.id AS original_invoice_number, "
                 "i.created_at AS original_invoice_date, i.final_amount AS original_invoice_amount, "
                 "(SELECT COUNT(*) FROM " + table(side.returnDetails) + " d WHERE d.return_invoice_id = r.id) AS items_count "
                 "FROM " + table(side.returns) + " r LEFT JOIN " + table(side.invoices) + " i ON i.id = r.original_invoice_id "
                 "ORDER BY r.created_at DESC, r.id DESC"))
            data.push_back(std::move(row));

        // "Today" is the shop's local day: created_at holds local time, so the local date
        // is the one to compare with (SQLite's own DATE('now') is the UTC day).
        const QString today = Clock::current().now().toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
        // DATE() cuts the time off, so 2024-05-03T14:20:00 counts for the day 2024-05-03. COALESCE
        // gives 0 for an empty table, where SUM alone would give null.
        SqlRow statistics = db.queryFirst(
            "SELECT COUNT(*) AS total_returns, COALESCE(SUM(final_return_amount), 0) AS total_amount, "
            "COUNT(CASE WHEN DATE(created_at) = ? THEN 1 END) AS today_returns FROM " + table(side.returns),
            {today});
        return Json{{"status", "success"}, {"data", std::move(data)}, {"statistics", std::move(statistics)}};
    } catch (const std::exception &e) {
        return errorMap(database_fault::userText(e));
    }
}

// Builds one WHERE text and one parameter list, shared by the page and the statistics so that both
// describe the same returns. Placeholders are matched by position, so a new condition must add its
// text and its value at the same point.
Json getReturnsPage(const LocalReturnsSide &side, const Json &query)
{
    try {
        Database &db = SqliteService::db();
        // A key left out and a key set to null both read as an empty text, which switches that
        // filter off.
        const auto textOf = [&](const char *key) {
            const auto it = query.find(key);
            return it == query.end() || it->is_null() ? QString() : sqlvalue::text(*it);
        };
        // The constant true condition lets every filter start with AND, whichever of them comes
        // first.
        std::string where = " WHERE 1";
        SqlParams params;
        // The comparison is strict, so a return made exactly at this time is left out. datetime()
        // brings a stored 2024-05-03T14:20:00 to the spaced form, which then compares correctly as
        // text.
        if (const QString since = textOf("since"); !since.isEmpty()) {
            // datetime() of a time that cannot be read is NULL, in no period.
            where += " AND datetime(r.created_at) > ?";
            params.emplace_back(since);
        }
        if (const QString refund = textOf("refund"); !refund.isEmpty()) {
            where += " AND r.refund_method = ?";
            params.emplace_back(refund);
        }
        const QString search = textOf("search");
        // Matches any part of the number: 12 finds 12, 120 and 312. A return without its invoice
        // row has a null id here and is not found by a search.
        if (!search.isEmpty()) {
            where += " AND instr(CAST(i.id AS TEXT), ?) > 0";
            params.emplace_back(search);
        }
        const std::string from = " FROM " + table(side.returns) + " r LEFT JOIN " + table(side.invoices) + " i ON i.id = r.original_invoice_id";
        // The statistics need the invoices only to match their number.
        const std::string statisticsFrom = search.isEmpty() ? " FROM " + table(side.returns) + " r" : from;
        std::string sql =
            "SELECT r.id, r.original_invoice_id, r.total_return_amount, r.tax_return_percent, r.final_return_amount, "
            "r.return_reason, r.notes, r.refund_method, r.created_at, i.id AS original_invoice_number, "
            "i.created_at AS original_invoice_date, i.final_amount AS original_invoice_amount, "
            "(SELECT COUNT(*) FROM " + table(side.returnDetails) + " d WHERE d.return_invoice_id = r.id) AS items_count" +
            from + where + " ORDER BY r.created_at DESC, r.id DESC";
        // A copy, because the page's limit and offset must not reach the statistics query, which
        // has no placeholders for them.
        SqlParams pageParams = params;
        const qint64 limit = query.contains("limit") ? sqlvalue::integer(query["limit"]) : 0;
        // Offset counts only together with a limit: 20 with an offset of 40 gives rows 41 to 60. A
        // negative offset is raised to 0.
        if (limit > 0) {
            sql += " LIMIT ? OFFSET ?";
            pageParams.emplace_back(limit);
            pageParams.emplace_back(query.contains("offset") ? std::max<qint64>(0, sqlvalue::integer(query["offset"])) : 0);
        }
        Json data = Json::array();
        for (SqlRow &row : db.query(sql, pageParams))
            data.push_back(std::move(row));
        Json answer{{"status", "success"}, {"data", std::move(data)}};
        if (query.value("statistics", true)) {
            // The midnight value goes first because its placeholder stands in the SELECT list,
            // ahead of those in the WHERE.
            SqlParams statParams{textOf("midnight")};
            statParams.insert(statParams.end(), params.begin(), params.end());
            // Covers all the filtered returns, not just the page. The cast makes amounts stored as
            // text add up as numbers.
            SqlRow statistics = db.queryFirst(
                "SELECT COUNT(*) AS total_returns, COALESCE(SUM(CAST(r.final_return_amount AS REAL)), 0) AS total_amount, "
                "COUNT(CASE WHEN datetime(r.created_at) > ? THEN 1 END) AS today_returns" + statisticsFrom + where,
                statParams);
            // Counted without the filters, so a caller can tell an empty table from filters that
            // match nothing.
            statistics["all_returns"] = db.queryValue("SELECT COUNT(*) FROM " + table(side.returns));
            answer["statistics"] = std::move(statistics);
        }
        return answer;
    } catch (const std::exception &e) {
        return errorMap(database_fault::userText(e));
    }
}

// Answers one return's header, with figures of its invoice, and its lines. An id with no row gives
// an error; a return whose invoice is gone still answers, with nulls for the invoice's fields.
Json getReturnDetails(const LocalReturnsSide &side, const QString &returnId)
{
    try {
        Database &db = SqliteService::db();
        SqlRow info = db.queryFirst("SELECT r.*, i.id AS original_invoice_number, i.created_at AS original_invoice_date, "
                                    "i.final_amount AS original_invoice_amount, i.tax_amount AS original_invoice_tax_amount, "
                                    "i.total_amount AS original_invoice_lines FROM " + table(side.returns) + " r LEFT JOIN " +
                                        table(side.invoices) + " i ON i.id = r.original_invoice_id WHERE r.id = ?",
                                    {returnId});
        if (info.is_null())
            return errorMap(trKey("606"));

        // Sales lines take the item's names and barcode from the items table; the left join keeps
        // a line whose item no longer exists. Purchase lines are read as stored.
        const std::string lines = side.sales
            ? "SELECT d.*, it.name_ar, it.name_en, it.barcode FROM returns_sales_invoice_details d "
              "LEFT JOIN items it ON it.id = d.product_id WHERE d.return_invoice_id = ? ORDER BY d.id"
            : "SELECT * FROM " + table(side.returnDetails) + " WHERE return_invoice_id = ? ORDER BY id";
        Json details = Json::array();
        for (SqlRow &row : db.query(lines, {info["id"]}))
            details.push_back(std::move(row));
        return Json{{"status", "success"}, {"return_info", std::move(info)}, {"return_details", std::move(details)}};
    } catch (const std::exception &e) {
        return errorMap(database_fault::userText(e));
    }
}

} // namespace local_returns
