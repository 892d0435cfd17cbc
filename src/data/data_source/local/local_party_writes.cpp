/*
 * Builds and runs the SQL for parties, their open credit invoices and their payments, with table
 * and key names taken from PartyTables and values bound as parameters. The paged list, the count
 * and the full list share one filter builder, so they agree on which parties match. The list of
 * unpaid invoices and the payment check share one query, so a payment is accepted only for an
 * invoice that the list would show. Deleting a party and recording a payment each do their checks
 * and writes inside a single transaction.
 */
#include "data/data_source/local/local_party_writes.h"

#include "core/functions/money.h"
#include "core/services/database_fault.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/local_fields.h"
#include "platform/clock.h"
#include "platform/translator.h"

#include <cmath>
#include <exception>
#include <optional>
#include <string>

using local_fields::member;

namespace {

// The paid amount as a number, from a number or from its text.
std::optional<double> amountOf(const Json &value)
{
    // Text is trimmed before parsing, so " 25.5 " gives 25.5. Null, booleans, lists and maps give
    // no amount.
    double amount = 0;
    if (value.is_number()) {
        amount = value.get<double>();
    } else if (value.is_string()) {
        bool ok = false;
        amount = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // Zero, negative, infinite and not-a-number amounts are all turned away here; a negative one
    // would otherwise raise the balance.
    if (!std::isfinite(amount) || !(amount > 0))
        return std::nullopt;
    return amount;
}

} // namespace

namespace local_party_writes {

qint64 addData(const PartyTables &t, const Json &party)
{
    return SqliteService::db().insertRow(t.party, party);
}

qint64 editData(const PartyTables &t, const Json &party)
{
    return SqliteService::db().updateRows(t.party, party, "id = ?", {member(party, "id")});
}

qint64 deleteData(const PartyTables &t, const SqlParam &partyId)
{
    return SqliteService::db().remove(std::string("DELETE FROM ") + t.party + " WHERE id = ?", {partyId});
}

namespace {

// Payments and returns are summed once per table and joined, rather than looked up per
// invoice: neither table has an index on its invoice column.
std::string unpaidSql(const PartyTables &t, const std::string &where)
{
    // Each side is summed to one row per invoice before joining; joining raw rows would count
    // every payment once per return. An invoice of 100 with 60 paid and 30 returned has 10
    // remaining. IFNULL matters because an invoice without payments or returns joins to null,
    // which would make remaining null and drop the row. The outer select lets the filter use the
    // computed remaining, and rounding hides leftovers below half a cent.
    return std::string("SELECT id, final_amount, paid, remaining FROM (SELECT pi.id, pi.final_amount, "
                       "IFNULL(p.paid, 0) AS paid, (pi.final_amount - IFNULL(p.paid, 0) - IFNULL(r.returned, 0)) "
                       "AS remaining FROM ")
        + t.invoices + " pi LEFT JOIN (SELECT invoice_id, SUM(paid_amount) AS paid FROM " + t.payments
        + " GROUP BY invoice_id) p ON p.invoice_id = pi.id LEFT JOIN (SELECT original_invoice_id, "
          "SUM(final_return_amount) AS returned FROM "
        + t.returns + " GROUP BY original_invoice_id) r ON r.original_invoice_id = pi.id WHERE " + where
        + " AND pi.selected_payment_method = 'deferred') WHERE ROUND(remaining, 2) > 0 ORDER BY id";
}

// LIKE with the user's text taken literally.
QString likePattern(const QString &text)
{
    // The backslash has to be doubled first; done last, it would also double the ones added before
    // % and _.
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// Appends its values to params in the order of the question marks, so a caller must add its own
// later parameters afterwards.
std::string whereOf(const PartyQuery &q, SqlParams &params)
{
    // A condition that is always true lets every filter below start with AND, and leaves a valid
    // clause when there is no filter.
    std::string where = "1 = 1";
    if (!q.text.isEmpty()) {
        const QString pattern = likePattern(q.text);
        where += q.matchId ? " AND (name LIKE ? ESCAPE '\\' OR CAST(id AS TEXT) LIKE ? ESCAPE '\\')"
                           : " AND name LIKE ? ESCAPE '\\'";
        params.push_back(pattern);
        if (q.matchId)
            params.push_back(pattern);
    }
    // The balance is compared in cents with null as 0, so 0.004 counts as zero and not as
    // positive. Any other value, such as "all", adds no condition.
    if (q.balance == QLatin1String("positive"))
        where += " AND ROUND(IFNULL(balance, 0), 2) > 0";
    else if (q.balance == QLatin1String("negative"))
        where += " AND ROUND(IFNULL(balance, 0), 2) < 0";
    else if (q.balance == QLatin1String("zero"))
        where += " AND ROUND(IFNULL(balance, 0), 2) = 0";
    return where;
}

} // namespace

SqlRows getUnpaidInvoices(const PartyTables &t, const SqlParam &partyId)
{
    return SqliteService::db().query(unpaidSql(t, std::string("pi.") + t.partyKey + " = ?"), {partyId});
}

PartyDelete deleteParty(const PartyTables &t, const SqlParam &partyId)
{
    Transaction txn(SqliteService::db());
    const SqlRow party = txn.queryFirst(std::string("SELECT id, IFNULL(balance, 0) AS balance FROM ") + t.party
                                            + " WHERE id = ?",
                                        {partyId});
    if (party.is_null())
        return PartyDelete::NotFound;
    // The absolute value makes a balance in either direction block the delete, while a remainder
    // under half a cent, such as 0.004, does not.
    const bool owes = std::abs(sqlvalue::number(party["balance"])) >= 0.005;
    // One matching invoice is enough, paid or not, so the search stops at the first.
    const bool invoiced = !txn.queryFirst(std::string("SELECT 1 FROM ") + t.invoices + " WHERE " + t.partyKey
                                              + " = ? LIMIT 1",
                                          {party["id"]})
                               .is_null();
    if (owes || invoiced)
        return PartyDelete::InUse;
    txn.remove(std::string("DELETE FROM ") + t.party + " WHERE id = ?", {party["id"]});
    txn.commit();
    return PartyDelete::Deleted;
}

SqlRows getPage(const PartyTables &t, const PartyQuery &q)
{
    SqlParams params;
    const std::string where = whereOf(q, params);
    // Limit and offset come last in the SQL, so they are pushed after the filter's values.
    // Ordering by id keeps the pages from overlapping.
    params.push_back(qint64(q.limit));
    params.push_back(qint64(q.offset));
    return SqliteService::db().query(std::string("SELECT * FROM ") + t.party + " WHERE " + where
                                         + " ORDER BY id LIMIT ? OFFSET ?",
                                     params);
}

qint64 countOf(const PartyTables &t, const PartyQuery &q)
{
    SqlParams params;
    const std::string where = whereOf(q, params);
    return sqlvalue::integer(
        SqliteService::db().queryValue(std::string("SELECT COUNT(*) FROM ") + t.party + " WHERE " + where, params));
}

SqlRows getAll(const PartyTables &t, const PartyQuery &q)
{
    SqlParams params;
    const std::string where = whereOf(q, params);
    return SqliteService::db().query(std::string("SELECT * FROM ") + t.party + " WHERE " + where + " ORDER BY id",
                                     params);
}

Json sendPayment(const PartyTables &t, const Json &payment)
{
    try {
        // The amount is checked first, so a bad one is answered without opening a transaction.
        const std::optional<double> amount = amountOf(member(payment, "paid_amount"));
        if (!amount)
            return Json{{"status", "error"}, {"message", trKey("301").toStdString()}};
        const Json partyId = member(payment, t.partyKey);

        Transaction txn(SqliteService::db());
        // Asking for both the party and the invoice stops a payment from being booked against
        // another party's invoice. A fully settled invoice gives no row either.
        const SqlRow open = txn.queryFirst(unpaidSql(t, std::string("pi.") + t.partyKey + " = ? AND pi.id = ?"),
                                           {sqlvalue::text(partyId), member(payment, "invoice_id")});
        if (open.is_null())
            return Json{{"status", "error"}, {"message", trKey("304").toStdString()}};
        // The limit is the remaining amount as shown, in cents.
        const double remaining = money_round::cents(sqlvalue::number(open["remaining"]));
        // The small allowance absorbs binary rounding, so paying exactly what is shown passes.
        // With 33.333 remaining the limit is 33.33, and 33.34 is refused.
        if (*amount > remaining + 1e-9)
            return Json{{"status", "error"}, {"message", trKey("302").toStdString()}};
        // In local time like every other record, so a day's payments fall in that day.
        txn.insert(std::string("INSERT INTO ") + t.payments + " (" + t.partyKey
                       + ", invoice_id, paid_amount, payment_method, notes, payment_date) VALUES (?, ?, ?, ?, ?, ?)",
                   {partyId, member(payment, "invoice_id"), *amount, member(payment, "payment_method"),
                    member(payment, "notes"), nowLocalIso()});
        // The subtraction is done in SQL on the stored balance, not on a value read earlier. If no
        // party row changes, returning before the commit keeps the payment row just inserted from
        // being saved.
        if (txn.update(std::string("UPDATE ") + t.party + " SET balance = balance - ? WHERE id = ?", {*amount, partyId})
            != 1)
            return Json{{"status", "error"}, {"message", trKey("304").toStdString()}};
        txn.commit();
        return Json{{"status", "success"}, {"message", "تم الحفظ بنجاح"}};
    } catch (const std::exception &e) {
        // Failures from opening the database, the queries or the commit end here as a message for
        // the user, so the caller has to look at "status".
        return Json{{"status", "error"}, {"message", database_fault::userText(e).toStdString()}};
    }
}

} // namespace local_party_writes
