#pragma once

#include "core/services/database.h"

#include <QString>

// The local data source of purchase invoices: the reads of the purchase screens, the
// 24-hour editing window and the supplier balance. Reads catch nothing: a database
// error reaches the caller as DatabaseError (or the opening error).
class LocalPurchasesInvoiceData {
public:
    // Item rows (see local_item_rows.h), in table order.
    SqlRows getAllItems();
    // Item rows, each with "units": the item's items_units rows.
    SqlRows getItemsAndUnit();
    // The invoice with "supplier_name", "supplier_tax_number", "details", "payments",
    // "paid_amount" and "remaining_amount"; null when no invoice has that id.
    Json getInvoiceDetails(qint64 invoiceId);
    // Every invoice, newest first, with supplier name and tax number and "isExpired":
    // 1 when more than 86400 whole seconds have passed since its creation, else 0.
    SqlRows getAllInvoices();

    // True when the invoice is missing, its creation time unreadable, or 24 whole hours
    // or more have passed since it (local wall clock).
    bool isInvoiceExpired(qint64 invoiceId);
    // The same on a given connection (pass txn.db() inside a transaction).
    static bool _isInvoiceExpired(Database &executor, qint64 invoiceId);

    // Inside the caller's transaction: supplier balance = balance (0 when null) + amount.
    // Throws OperationError with text 328 ("Supplier not found") when there is no such
    // supplier.
    static void updateSupplierBalance(Transaction &txn, const QString &supplierId, double amount);
};
