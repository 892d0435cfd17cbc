#pragma once

#include "core/functions/edit_window.h"
#include "core/services/database.h"

// The editing window of a stored invoice: table is "sales_invoices" or "purchases_invoices".
// A missing row, an unreadable time or a failed read all keep the invoice closed, and the
// reason is written to the console.
edit_window::Verdict editVerdict(Database &db, const char *table, qint64 invoiceId);
