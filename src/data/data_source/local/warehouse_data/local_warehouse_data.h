#pragma once

#include "core/services/database.h"

// The local data source of the warehouse. Reads catch nothing: a database error
// reaches the caller as DatabaseError (or the opening error).
class LocalWarehouseData {
public:
    // Every voucher, by "date DESC, created_at DESC".
    SqlRows getTransactions();
    // Every warehouse item with category_name_ar/en, category_prefix and
    // category_color, newest first.
    SqlRows getItems();
    // The active categories, by "sort_order ASC, name_ar ASC".
    SqlRows getCategories();

    // Writes. Each answers a result map ({"status": "success"|"failure", ...}); refusals
    // write nothing, and every key of a map is a column of its table (others are
    // refused). Database errors and unreadable vouchers throw.

    // Refuses a prefix in use ("البادئة مستخدمة مسبقاً"); sort_order = highest + 1.
    Json addCategory(const Json &category);
    // Codes the item "<prefix>-<number>", the number one above the highest in use under
    // the prefix (at least four digits, counted as numbers past 9999); "code" in the
    // answer. Refuses an unknown category ("الفئة غير موجودة").
    Json addItem(const Json &item);
    // By the map's "id"; "failure" without message when no row has it.
    Json updateItem(const Json &item);
    Json deleteItem(const SqlParam &itemId);
    // A voucher {"type": "in"|"out", "invoice_number", "date", "items" (JSON text of
    // [{"item_id", "quantity" (text or number), ...}]), "notes"}. Every line quantity is
    // read and, for "out", each item's total over its lines checked against its stock
    // before anything is written; the voucher and its stock moves are one transaction.
    Json addTransaction(const Json &voucher);
    // Undoes the voucher's stock moves and removes it, in one transaction.
    Json deleteTransaction(const SqlParam &voucherId);
};
