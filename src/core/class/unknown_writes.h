#pragma once

#include "core/class/write_result.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <type_traits>

// Writes whose outcome was unknown, by kind ("expense", "salary payment"), every one of them:
// each record is not sent again unchanged until the list that would hold it has been read,
// or the user has answered a question that it was not saved. A record that differs goes as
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
inline constexpr const char *kCustomer = "customer";
inline constexpr const char *kSupplier = "supplier";
inline constexpr const char *kCategory = "category";
inline constexpr const char *kBranch = "branch";
inline constexpr const char *kUser = "user";
inline constexpr const char *kCompanyInfo = "company information";
inline constexpr const char *kWarehouseCategory = "warehouse category";
inline constexpr const char *kWarehouseItem = "warehouse item";
inline constexpr const char *kWarehouseTransaction = "warehouse transaction";
inline constexpr const char *kDeduction = "employee deduction";
inline constexpr const char *kCustomerPayment = "customer payment";
inline constexpr const char *kSupplierPayment = "supplier payment";

// `record` (the fields a write sends) went, and no answer said what became of it; `name`
// (a title, a name) is how the questions name it.
void remember(const QString &kind, const Json &record, const QString &name = {});
// Whether `record` may go: it differs from every record of its kind that is unknown, or the
// user answers that the earlier one was not saved (which releases that one only).
bool maySend(const QString &kind, const Json &record);
// The list that would hold a record of this kind was read: the user can see there whether
// each was stored. A list that could not be read lets nothing go; the other kinds stay held.
void listOpened(const QString &kind);
// Whether a read narrowed by a filter or a search would have shown a held record, told by its
// name and when it was sent (invalid when not known): only such a record is let go by it.
using Within = std::function<bool(const QString &name, const QDateTime &sent)>;

// A list that would hold the records of `kinds`: its first read after it opened lets go
// those its rows do not show, which were not stored; one it shows was, and stays held. A
// read that failed lets nothing go, nor does a reload after a write made on it.
class ListRead {
public:
    explicit ListRead(QStringList kinds) : m_kinds(std::move(kinds)) {}
    // The list was read; `shown` names its rows as the forms name their records (a row
    // may go by more than one name, one per language). A list whose rows cannot be told
    // by those names passes none: every record of its kinds goes.
    void read(const QStringList &shown = {});
    // A read narrowed by a filter: of the records it does not show, only those `within`
    // keeps are let go.
    void read(const QStringList &shown, const Within &within);
    // The rows read, each named by `name` (a text, or one per language).
    template <class Rows, class Name>
    void read(const Rows &rows, Name name, const Within &within = {})
    {
        QStringList shown;
        for (const auto &row : rows)
            shown << name(row);
        read(shown, within);
    }

private:
    QStringList m_kinds;
    bool m_read = false;
};

// One part of a list read (an invoice with its lines): the records of `kind` whose names
// begin with `part` go unless `shown` names them, at each such read; the others stay.
void partRead(const QString &kind, const QString &part, const QStringList &shown);

// Whether any record is held: signing out or closing says it may have been saved.
bool anyHeld();

// After a form's write of `kind` sent for a screen: held when no answer said what became
// of it, and told wherever the user is when the screen went while it was on its way (one
// done in the screen's own words `doneText`, when it has them).
void settle(const QString &kind, const Json &record, const QString &name, const WriteResult &written, bool left,
            const QString &doneText = {});

inline const WriteResult &writtenOf(const WriteResult &written)
{
    return written;
}
template <class Answer>
    requires requires(const Answer &a) { a.written; }
const WriteResult &writtenOf(const Answer &answer)
{
    return answer.written;
}
// The words an answer carries for a write done, as its screen would have said them.
template <class Answer>
QString doneTextOf(const Answer &answer)
{
    if constexpr (requires { answer.doneText; })
        return answer.doneText;
    else
        return {};
}

// A form's write of `kind`, made by the controller `screen`: not sent while the same record
// is held and the user does not answer that it was not saved (nothing then), and settled
// as above whether or not the screen is still there. `write` makes the request; it is not
// made for a screen that went while the question was open.
template <class Write, class Answer = typename std::invoke_result_t<Write &>::value_type>
QCoro::Task<std::optional<Answer>> send(QObject *screen, QString kind, Json record, QString name, Write write)
{
    const QPointer<QObject> alive(screen);
    // The question may be answered after its screen went: `write` would touch that screen.
    if (!maySend(kind, record) || !alive)
        co_return std::optional<Answer>();
    auto writing = write();
    Answer answer = co_await std::move(writing);
    settle(kind, record, name, writtenOf(answer), !alive, doneTextOf(answer));
    co_return std::optional<Answer>(std::move(answer));
}

// The question asked, in the current language: questionText() and, after it, the record.
QString questionTitle();
QString questionText();
// Said before a sign-out or a close while a record is held.
inline constexpr const char *kHeldNoticeKey = "unknown_write_held";
QString heldNotice();
QStringList textKeys();

} // namespace unknown_writes
