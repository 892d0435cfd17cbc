#include "data/data_source/local/local_party_writes.h"

#include "core/services/sqlite_service.h"
#include "data/data_source/local/local_fields.h"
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

SqlRows getUnpaidInvoices(const PartyTables &t, const SqlParam &partyId)
{
    const std::string sql = std::string("SELECT pi.id, pi.final_amount, IFNULL(SUM(sp.paid_amount), 0) AS paid, "
                                        "(pi.final_amount - IFNULL(SUM(sp.paid_amount), 0)) AS remaining FROM ")
        + t.invoices + " pi LEFT JOIN " + t.payments + " sp ON pi.id = sp.invoice_id WHERE pi." + t.partyKey
        + " = ? AND pi.selected_payment_method = 'deferred' GROUP BY pi.id HAVING remaining > 0";
    return SqliteService::db().query(sql, {partyId});
}

Json sendPayment(const PartyTables &t, const Json &payment)
{
    try {
        const std::optional<double> amount = amountOf(member(payment, "paid_amount"));
        if (!amount)
            return Json{{"status", "error"}, {"message", trKey("301").toStdString()}};
        const Json partyId = member(payment, t.partyKey);

        Transaction txn(SqliteService::db());
        txn.insert(std::string("INSERT INTO ") + t.payments + " (" + t.partyKey
                       + ", invoice_id, paid_amount, payment_method, notes) VALUES (?, ?, ?, ?, ?)",
                   {partyId, member(payment, "invoice_id"), *amount, member(payment, "payment_method"),
                    member(payment, "notes")});
        txn.update(std::string("UPDATE ") + t.party + " SET balance = balance - ? WHERE id = ?", {*amount, partyId});
        txn.commit();
        return Json{{"status", "success"}, {"message", "تم الحفظ بنجاح"}};
    } catch (const std::exception &e) {
        return Json{{"status", "error"}, {"message", e.what()}};
    }
}

} // namespace local_party_writes
