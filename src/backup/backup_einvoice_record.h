#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class Database;

// What a restore of a Local backup keeps of the station's e-invoicing record. The tax
// authority keeps every invoice and credit note it was sent, whatever file the shop
// goes back to: a restored file that forgot them would give their numbers, their
// counters and their chain again. So the record of the file being replaced (its
// documents, the queue rows still waiting, the log of gateway calls and the settings
// row of the station's enrolment) is carried into the restored file, and its numbering
// goes on after every number the record holds.
namespace backup_einvoice {

// Documents whose status says the authority has them.
inline constexpr const char *kReportedStatuses = "('reported', 'cleared')";

struct Carried {
    qint64 documentsAdded = 0;         // documents of the replaced file the backup did not hold
    qint64 reportedNotInBackup = 0;    // of those, the ones the authority has
    qint64 nextInvoice = 1;            // the number the next sale takes
    qint64 nextReturn = 1;             // the number the next sales return takes
    qint64 newestCounter = 0;          // the highest counter (ICV) the record holds, 0 for none
    QString newestHash;                // that document's hash: the next document's previous hash
    // Sales (and sales returns) of the backup whose number the record holds for another
    // one (its document or queue row, of another time or amount): each was given the
    // number after the record's, to be reported under it. Old number, new number.
    std::vector<std::pair<qint64, qint64>> renumbered;
    std::vector<std::pair<qint64, qint64>> renumberedReturns;
    // Signed credit notes of a renumbered sale's returns: each names the sale's old number
    // for good (the authority has it, or will have it as signed). Return, old, new.
    struct HeldCreditNote {
        qint64 returnNumber = 0;
        qint64 oldInvoice = 0;
        qint64 newInvoice = 0;
        bool operator==(const HeldCreditNote &) const = default;
    };
    std::vector<HeldCreditNote> heldCreditNotes;
    // Sale and return numbers, in order.
    struct Numbers {
        std::vector<qint64> sales;
        std::vector<qint64> returns;
        bool empty() const { return sales.empty() && returns.empty(); }
    };
    // Documents whose sale or return the restored books do not hold: those the authority
    // has (sent), and those it will receive (signed and queued, or queued to be signed).
    // A credit note by its return's number.
    Numbers sentNotInBooks;
    Numbers queuedNotInBooks;
    // Sales and returns of the replaced file made since e-invoicing began, with no
    // e-invoice signed or queued, that the restored books do not hold: the authority never
    // hears of them.
    Numbers removedUnreported;
    // The log row the restore left in the restored file when there was something to tell
    // (0: none), and the newest such row of earlier restores it holds: a kill before the
    // telling leaves the row, told at the next start (untoldNotice).
    qint64 noticeLogId = 0;
    qint64 earlierNoticeLogId = 0;
};

// The log action of a restore's notice; its errorMessage holds the Arabic line, then the
// English one.
inline constexpr const char *kNoticeAction = "BACKUP_RESTORE_EINVOICE_KEPT";

// What the station (the settings store) still keeps for a queue row: nothing when the
// row was settled (its kept document dropped), else the kind of the document it waits
// for ("invoice" or "credit_note"; "invoice" when the store does not say).
using QueuedKind = std::function<std::optional<QString>(qint64 queueId)>;

// Carries the e-invoicing record of `replacedFile` (a consistent copy of the file the
// restore replaces; none when there was no file) into `restored`, a connection to the
// backup's file brought to this program's schema and used by nobody else, in one
// transaction of it: either all of it is carried or nothing (throws). Columns are
// copied by the names both files have.
//  - Documents the backup lacks (matched by uuid) are added after its own, in the
//    replaced file's order; those it holds take the replaced file's status and copies.
//  - The queue is the replaced file's; a row of the backup only is kept while the
//    station still keeps its document (it was never settled here).
//  - Log rows the backup lacks are added; the settings row is the replaced file's.
//  - No id of those tables is given again, and the sales invoices and sales returns
//    are numbered after the highest number of their kind among the documents and the
//    queue rows, the sales also after every invoice number a credit note names.
//  - A sale (a sales return) of the backup whose number a carried document or queue row
//    gives another one, or a credit note names for another sale's return, takes a new
//    number after them, with its lines, payments, closure entries and returns; it has no
//    document, so it joins the queue as any unreported sale (return) does. Its returns'
//    credit notes not signed yet name the new number; signed ones keep the old one and
//    are told (heldCreditNotes).
//  - What the authority has or will receive that the restored books lack, and the
//    unreported sales and returns the restore removes, are read for the notice.
//  - What is to be told is logged (kNoticeAction) in the same transaction.
Carried carryInto(Database &restored, const QString &replacedFile, const QueuedKind &queuedKind);

// The shown words of what was carried, in the screen's language (or the one given):
// empty when every reported document was in the backup, nothing was renumbered, and the
// restored books lack nothing the authority has or will receive, nor remove anything
// unreported.
QString notice(const Carried &carried);
QString notice(const Carried &carried, const QString &language);

// The notice of the newest restore logged after log row `toldThrough`, in the screen's
// language, with its row; nothing when there is none. For the database worker.
struct Untold {
    qint64 logId = 0;
    QString text;
};
std::optional<Untold> untoldNotice(Database &db, qint64 toldThrough);

} // namespace backup_einvoice
