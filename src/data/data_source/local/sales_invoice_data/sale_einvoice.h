#pragma once

#include <QtGlobal>

class Database;

// Whether the e-invoicing record of this station holds a sale: a document signed for it
// (waiting, reported, cleared or rejected) or a queue row that signs or sends one. The
// authority has, or will have, its lines and amounts as they are: they stay so, and a
// correction goes through a return (its credit note). Both modes keep the record in the
// station's file, under the sale's number.
namespace sale_einvoice {

// The refusal of a change to such a sale's lines.
inline constexpr const char *kLinesRefusedKey = "sales_lines_einvoiced";

// For the database worker (or a transaction of the file).
bool carried(Database &db, qint64 invoiceId);

} // namespace sale_einvoice
