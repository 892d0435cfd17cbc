/*
 * Looks up when an invoice was created and turns that time into a verdict on whether it may still
 * be edited.
 */
#include "data/data_source/local/local_edit_window.h"

#include "platform/console.h"

#include <exception>
#include <string>

edit_window::Verdict editVerdict(Database &db, const char *table, qint64 invoiceId)
{
    using edit_window::Verdict;
    Verdict verdict = Verdict::Open;
    try {
        // A table name cannot be a bound parameter, so it is joined into the SQL and must be a
        // fixed name from the code.
        const SqlRow row = db.queryFirst(std::string("SELECT created_at FROM ") + table + " WHERE id = ?", {invoiceId});
        verdict = row.is_null() ? Verdict::Missing : edit_window::verdict(sqlvalue::text(row["created_at"]));
    } catch (const std::exception &) {
        verdict = Verdict::DatabaseError;
    }
    // Past is an ordinary outcome and is not logged.
    if (verdict != Verdict::Open && verdict != Verdict::Past)
        console::line(QStringLiteral("🔒 %1 %2: ").arg(QString::fromLatin1(table)).arg(invoiceId) + edit_window::reason(verdict));
    return verdict;
}
