#pragma once

#include "platform/json.h"

#include <QString>
#include <QStringList>

// Writes whose outcome was unknown, by kind ("expense", "salary payment"), every one of them:
// each record is not sent again unchanged until the user has opened the list that would
// hold it, or has answered a question that it was not saved. A record that differs goes as
// usual. The station keeps them in its settings, through a sign-out and a restart.
namespace unknown_writes {

// The kinds, each named after the list that would hold it.
inline constexpr const char *kExpense = "expense";
inline constexpr const char *kItem = "item";
inline constexpr const char *kEmployee = "employee";
inline constexpr const char *kSalaryPayment = "salary payment";
inline constexpr const char *kStockTransfer = "stock transfer";
inline constexpr const char *kStockQuantity = "stock quantity";
inline constexpr const char *kSalesReturn = "sales return";
inline constexpr const char *kPurchaseReturn = "purchase return";
inline constexpr const char *kShiftClosing = "shift closing";
inline constexpr const char *kSale = "sale";
inline constexpr const char *kPurchase = "purchase";
// A change of an invoice's lines; the invoice read again shows whether it was stored.
inline constexpr const char *kSalesInvoiceLine = "sales invoice line";
inline constexpr const char *kPurchaseInvoiceLine = "purchase invoice line";

// `record` (the fields a write sends) went, and no answer said what became of it.
void remember(const QString &kind, const Json &record);
// Whether `record` may go: it differs from every record of its kind that is unknown, or the
// user answers that the earlier one was not saved (which releases that one only).
bool maySend(const QString &kind, const Json &record);
// The list that would hold a record of this kind was opened: the user can see there
// whether each was stored. The other kinds stay held.
void listOpened(const QString &kind);
// Whether any record is held: signing out or closing says it may have been saved.
bool anyHeld();

// The question asked, in the current language.
QString questionTitle();
QString questionText();
// Said before a sign-out or a close while a record is held.
inline constexpr const char *kHeldNoticeKey = "unknown_write_held";
QString heldNotice();
QStringList textKeys();

} // namespace unknown_writes
