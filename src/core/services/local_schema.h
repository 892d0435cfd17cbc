#pragma once

#include <QString>

#include <vector>

class Database;

// The schema of the Local database file. Version 1 is the table and index list below;
// version 2 added indexes only; later versions are steps applied in order on top of it
// (new files too).
namespace local_schema {

inline constexpr int kVersion = 12;

// Brings the file on this connection to this program's version (a new file gets the
// schema and the first administrator), or refuses a newer program's file untouched
// (DatabaseOpenError). Another start on the same file may be doing the same at once.
void bringUpToDate(Database &db);

// The 36 CREATE TABLE statements, in creation order.
const std::vector<const char *> &tableStatements();
// The 21 CREATE INDEX statements, in creation order (after the tables).
const std::vector<const char *> &indexStatements();
// The CREATE INDEX statements added by version 2 (all IF NOT EXISTS); a new file gets
// them right after the first ones, a version-1 file when it is opened.
const std::vector<const char *> &version2IndexStatements();

// Step to version 3: sales_invoices.cash_amount (REAL, default 0), the cash part of a
// sale paid by card and cash. Safe to run on a file that already has it.
void addSaleCashPart(Database &db);

// Step to version 4: the party payments' times in the form every other time is kept in,
// local ISO-8601 ("2026-03-01T00:30:00.000"). Payments used to take SQLite's default, the
// UTC time "2026-02-28 21:30:00"; those are turned into local time once, by the machine's
// time zone. Times already in the local form stay as they are.
void paymentTimesToLocal(Database &db);
// Step to version 5: the table zatca_documents, every e-invoice signed on this station
// (sales and credit notes of returns) with the cleared copy the gateway answered for a
// standard invoice, for reprints. Safe to run on a file that already has it.
void addEInvoiceDocuments(Database &db);
// Step to version 6: two summaries the reports read instead of every row since the
// first day, kept by triggers on the tables they add up and filled from what the file
// already holds. cash_flow_days: by day, the cash each flow of the cash-flow report moved
// (a row belongs to the day its stamp starts with, so "stamp < first day" and "day <
// first day" select the same rows). customer_deferred_sales: by customer id as the sales
// keep it, the count and the sum of its credit sales. Safe to run again: it refills them.
void addReportSummaries(Database &db);
// Step to version 7: the sales summed by day and the sale lines by month, so that a
// month's sales and best sellers read some thousand rows rather than every sale and line
// of the month. sales_day_hours: by day, DATE, hour and week day of the stamp ('' where
// SQLite reads none) and way of payment, the invoices and the sums of their amounts;
// sales_customer_days: by day and customer, the invoices and their total (a row belongs
// to the day its stamp starts with). sales_product_months: by month,
// product id and name, the lines, quantity, revenue, unit prices and invoices;
// sales_name_months: the invoices by month and product name; sales_addon_months: the
// add-ons by month, product and add-on name. A month is "yyyy-MM" of the invoice's stamp
// when the stamp lies within that month's days, else "~" and the stamp's first ten
// characters. Kept by triggers on the invoices, their lines and add-ons, and filled from
// what the file already holds. Safe to run again: it refills them.
void addSalesSummaries(Database &db);
// Step to version 8: each return line names the item it returned. Return lines used to
// keep the invoice line's id as their product id, and the unit quantity moved by the
// return went to the unit row of the item with that id (when it had a unit of that name)
// instead of the returned item's: each such line gets its invoice line's product id, and
// the move is taken off the wrongly named item's row and put on the item's own.
void returnLinesNameTheirItems(Database &db);
// Step to version 9: each e-invoicing queue row keeps what it sends in the file, in the
// transaction that adds it: zatca_queue.documentId (its signed document in
// zatca_documents), facts (what an unsigned row is signed as: its kind, the invoice a
// credit note corrects) and answer (the gateway's last refusal and the pause it asked
// for). The documents and facts that used to wait in the settings store
// ("zatca_queued_document_<id>") are moved in; a row whose copy there was lost is linked
// to the unsent document signed with it. Safe to run again.
void queueRowsKeepTheirDocuments(Database &db);
// Step to version 10: zatca_awaiting, the Online writes the server numbers (a sale, a
// sales return) sent while e-invoicing is on and whose e-invoice is not made yet, so
// that one whose e-invoice never follows is told. Safe to run again.
void addEInvoiceAwaiting(Database &db);
// Step to version 11: every e-invoicing lookup served by an index (the chain's last link,
// the first kept document, a document by its uuid, the queue by number and status, the
// log by action and time), and zatca_unreported, the one-row mark of where the sales and
// returns that may still lack their e-invoice begin (see markEInvoicingStart). A file
// that keeps documents, or whose link is on, gets its mark. Safe to run again.
void addEInvoiceLookups(Database &db);
// Makes the mark once, where it is not there yet, by the sales and returns themselves:
// each made from now on may lack its e-invoice, and so may each from the lowest number a
// document or queue row names. `activated` is the local ISO time of the switching on
// (kept as told; empty when not known). Does nothing when the mark is there, when neither
// that time is known nor a document kept, or while the station's chain ran further than
// the file's documents (it ran before the file kept them: those sales were reported then).
void markEInvoicingStart(Database &db, const QString &activated);
// Step to version 12: the mark is kept by numbers alone, whatever the clock says (the
// walk reads no time of it). A file whose mark an earlier version set by a time (its
// first kept document's, or the latest switching on) has it set again from the first
// switching on that the file records, in the order it recorded it (its first production
// certificate in the log, else its first kept document), never past a sale or return its
// documents or queue rows name; where the records say the clock was ahead then (a later
// record stamped earlier, or a time still to come), from the first sale and return. A
// mark only moves back. Safe to run again.
void markUnreportedByRecords(Database &db);

} // namespace local_schema
