#pragma once

#include "platform/json.h"
#include "zatca_settings/zatca_api_service.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_invoice_document.h"
#include "zatca_settings/zatca_qr_service.h"
#include "zatca_settings/zatca_station.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

// What a document states beside its lines and totals.
struct ZatcaDocumentFacts {
    std::optional<double> taxPercent;    // the sale's own VAT rate; derived when absent
    std::optional<QDateTime> issued;     // the sale's stored moment; now when absent
    zatca_document::Kind kind = zatca_document::Kind::Invoice;
    QString billingReference;            // credit notes: the invoice they correct
    std::optional<QDate> billingDate;    // and the day it was issued, where known
    QString reason;                      // credit notes: why
    // The opening of the station's file the record was stored in (einvoice_saves::file()),
    // where known: once that file is closed (a restore replaced it), the number is another
    // record's or none, and nothing is signed for it.
    std::optional<quint64> file;
};

// The sale a return corrects, as its own record states it: what a credit note is built
// from when the sale's signed document is not on this station.
struct ZatcaReturnedSale {
    std::optional<QDateTime> sold;   // nothing when the record's date cannot be read
    zatca_document::Customer buyer;
};

// Reports each sale to the e-invoicing gateway, or queues it when the gateway cannot be
// reached; resends the queue on request. Every outcome comes back as a result map with
// "success" and "message": reporting never undoes a sale.
//
// Each sale becomes one signed document, made once: it takes the next invoice counter
// and the previous invoice's hash, and waits in the queue from the moment it is signed
// until the gateway has it, so a counter is never used by a document that is not sent.
// A queue row is "signed" (waiting for its first send), "sending" (a request is under
// way), "pending" (to be sent again) or "rejected" (refused by the authority: never
// resent); a row the gateway has is deleted.
//
// The coroutines leave every read and write of the store to the database worker: a
// document's counter read, signing, keeping and queueing are one job there, so the chain
// stays in order and a document is kept whole or not at all. The calls to the gateway
// are made from the caller's thread.
class ZatcaInvoiceService {
public:
    // The buyer; a buyer with a VAT number makes a standard (tax) invoice.
    using Customer = zatca_document::Customer;
    using Kind = zatca_document::Kind;

    using Facts = ZatcaDocumentFacts;

    // One signed sale.
    struct Prepared {
        QString invoiceId;
        QString uuid;
        QString hash;
        QString xml;
        QString qrCode;
        bool standard = false;
        qint64 icv = 0;
        Kind kind = Kind::Invoice;
    };

    // A signed document sent again no sooner than this after the gateway failed it
    // (5xx, time-out).
    static constexpr std::chrono::seconds kRetryPause{60};
    // Queue statuses.
    static constexpr const char *kSigned = "signed";
    static constexpr const char *kSending = "sending";
    static constexpr const char *kPending = "pending";
    static constexpr const char *kRejected = "rejected";
    // Log actions of what needs a person, for sales and for credit notes: a document the
    // authority accepted with warnings or rejected, and one that was never signed (a
    // return whose sale cannot be found, a document without a readable number).
    static constexpr const char *kAcceptedWithWarnings = "INVOICE_ACCEPTED_WITH_WARNINGS";
    static constexpr const char *kCreditNoteAcceptedWithWarnings = "CREDIT_NOTE_ACCEPTED_WITH_WARNINGS";
    static constexpr const char *kInvoiceRejected = "INVOICE_REJECTED";
    static constexpr const char *kCreditNoteRejected = "CREDIT_NOTE_REJECTED";
    static constexpr const char *kInvoiceNotReported = "INVOICE_NOT_REPORTED";
    static constexpr const char *kCreditNoteNotReported = "CREDIT_NOTE_NOT_REPORTED";

    ZatcaInvoiceService() = default;

    ZatcaAPIService &api() { return m_api; }
    ZatcaDatabase &database() { return m_db; }

    // Signs a just-saved sale before it is printed, so the receipt carries the QR of the
    // document that is reported; processInvoice then sends this same document. Answers
    // the QR, or nothing while e-invoicing is not active or the sale cannot be signed
    // (one without its number never is: processInvoice then says why). A sale the file
    // holds a document of already (whoever made it) is not signed again: the print takes
    // that document's QR.
    std::optional<QString> prepareInvoice(const QString &invoiceId, const Json &items, double taxAmount,
                                          double totalAmount, const Customer &customer = {}, const Facts &facts = {});
    // The same, on the database worker.
    QCoro::Task<std::optional<QString>> prepareInvoiceAsync(QString invoiceId, Json items, double taxAmount,
                                                            double totalAmount, Customer customer = {}, Facts facts = {});

    // Reports one sale (total includes VAT). A sale without its number is not signed and
    // takes no counter: the reason is logged and answered with "notReported" true. When
    // the store cannot be read or written (another program holds the file), nothing is
    // kept and no counter is used: answered with "storeFault" true and the fault's text in
    // the screen's language; with "queued" true as well when the document signed for the
    // print waits in the queue. Never raises.
    // A seller name left empty is the e-invoicing settings' company name, in the station's
    // language. Whatever signs a sale or return (this job, the print, the resend) judges
    // by what the file holds in the signing transaction: one that has its document is not
    // signed again and takes no counter (answered as that document stands: reported,
    // rejected, or waiting in the queue, with its QR), and one queued unsigned meanwhile
    // (the walk, here or in another program on the file) is signed in its queue row. A
    // record stored in a file closed since (Facts::file) is signed nowhere: answered with
    // "replaced" true; the file open now tells its own record of that number.
    QCoro::Task<Json> processInvoice(QString invoiceId, Json items, QString sellerName, double taxAmount,
                                     double totalAmount, Customer customer = {}, Facts facts = {});
    // The answer processInvoice gives while e-invoicing is off.
    static bool saysNotActive(const Json &answer);

    // A return as a credit note referring to its invoice (its number, and its issue date
    // where known), of the invoice's subtype and buyer: signed with the next counter and
    // previous hash, then reported or cleared like a sale, whatever became of the invoice
    // (reported, rejected, made before e-invoicing or on another station). `items` are the
    // returned lines, the amounts their VAT and total. The buyer is the one of the
    // invoice's document when it was signed here, else the one of `sale`, the invoice's
    // record; an address the record has fills one the document lacks. Answers as
    // processInvoice, or "skipped" true while e-invoicing is off. A return without its
    // number, or whose invoice is not known (`originalInvoice` empty), is not signed: the
    // reason is logged and answered, with "notReported" true. `storedIn` is the return's
    // Facts::file. Never raises.
    QCoro::Task<Json> processCreditNote(QString returnNumber, QString originalInvoice, Json items, QString sellerName,
                                        double taxAmount, double totalAmount, QString reason,
                                        std::optional<double> taxPercent, std::optional<QDateTime> issued,
                                        ZatcaReturnedSale sale = {}, std::optional<quint64> storedIn = std::nullopt);

    // Resends the queue rows that are due, one after the other, each as it was signed:
    // pending rows past their pause, and signed or sending rows whose first request has
    // surely ended. A row that cannot be read has its retry count raised. Raises only
    // when the queue itself cannot be read.
    QCoro::Task<> processPendingInvoices();

    // For the database worker: the sales and returns of this file made since e-invoicing
    // was first switched on that have no document and no queue row (the program stopped
    // between the sale and its e-invoice, the screen was left while the file was held, or
    // the link was switched off meanwhile) join the queue unsigned, oldest first, for the
    // resend to sign, whatever their stamps say; only one whose own save is under way in
    // this program (for `settling` at most) is left to that save. Only the rows from the
    // file's mark on are looked at, and the mark moves past those settled, in the same
    // transaction. Answers how many joined.
    static int queueUnreported(std::chrono::seconds settling);
    // The same, step by step, each at most kUnreportedStep sales and as many returns past
    // the mark: answers how many joined and whether more rows wait past the mark. Small
    // enough that a sale saved during the first walk over years of sales waits a few
    // milliseconds.
    static constexpr qint64 kUnreportedStep = 100;
    struct Unreported {
        int queued = 0;
        bool more = false;
    };
    static Unreported queueUnreportedStep(std::chrono::seconds settling);
    // Every step, each its own job on the database worker, so that a sale saved meanwhile
    // waits for one step at most. Raises what a step raised.
    static QCoro::Task<> queueUnreportedOnWorker(std::chrono::seconds settling);
    // For the database worker, before an Online write that the server numbers (a sale, a
    // sales return) goes out while e-invoicing is on: a note that it is on its way, taken
    // back in the transaction that keeps its document or queues it. A note still there
    // after the settling time is a write whose e-invoice was never made (the program
    // stopped, or the answer was lost): queueUnreported tells it. Answers the note, or
    // nothing while e-invoicing is off.
    static std::optional<qint64> noteAwaiting(Kind kind, double totalAmount);
    // The write was refused, or is told already: no e-invoice follows it.
    static void dropAwaiting(qint64 noteId);
    // The two on the database worker, for the Online backends; a note that cannot be
    // written or dropped is told on the console and answered as none.
    static QCoro::Task<std::optional<qint64>> noteAwaitingOnWorker(Kind kind, double totalAmount);
    static QCoro::Task<> dropAwaitingOnWorker(qint64 noteId);
    // How long a sale whose save is under way here is left to its own e-invoice job.
    std::chrono::seconds settlingTime() const { return inFlightLimit(); }

    // The documents the authority rejected, oldest first, with its messages.
    struct Rejection {
        QString invoiceId;
        Kind kind = Kind::Invoice;
        int status = 0;
        QStringList messages;
    };
    std::vector<Rejection> rejections();
    // The same, of queue rows already read (the settings store is read on this thread).
    static std::vector<Rejection> rejectionsOf(const SqlRows &rejectedRows);

    // What else the log keeps for a person, newest first: every document that was not
    // reported and is not settled yet (a credit note for a return is settled once one
    // was reported), and the 100 newest documents accepted with the authority's warnings
    // that no one has seen on the log screen. Each says it in both languages; `messages`
    // are the authority's own.
    struct Notice {
        qint64 logId = 0;
        QString invoiceId;
        Kind kind = Kind::Invoice;
        bool warning = false;   // accepted with warnings; else not reported
        QString arabic;
        QString english;
        QStringList messages;
    };
    std::vector<Notice> notices();
    // The same, the warnings through log row `warningsSeen` left out: the store's reads
    // only, for the database worker.
    static std::vector<Notice> noticesAfter(qint64 warningsSeen);
    // The warnings up to that log row have been seen: they leave the notices.
    static void markWarningsSeen(qint64 throughLogId);

    // How a notice names a document, in the language given ("ar" or "en"): "invoice 31",
    // "the credit note for return 31"; without a number, "a sale" or "a return".
    static QString documentName(Kind kind, const QString &number, bool arabic);

    // The five-field QR payload of a printed invoice at the current time (the stored VAT
    // number when none is given).
    QString getSimpleQRCode(const QString &sellerName, const std::optional<QString> &vatNumber, double taxAmount,
                            double totalAmount);

    // "invoice" or "credit_note", as the kept documents name them.
    static QString kindName(Kind kind);

    // A standard invoice is one whose buyer has a VAT number.
    static bool isStandard(const Customer &customer);

    // Signs a sale with the station's key and certificate, continuing the invoice chain.
    // Throws std::runtime_error when the station has no key or certificate.
    // For the thread that owns the store; the coroutines sign on the database worker.
    static Prepared signSale(const QString &invoiceId, const Json &items, double taxAmount, double totalAmount,
                             const Customer &customer, const ZatcaSettings &settings, const QDateTime &issueTime,
                             const Facts &facts = {});

    // The compliance check of onboarding: a standard and a simplified invoice, credit
    // note and debit note, signed with the compliance certificate and sent to the gateway's
    // check. Raises with the gateway's answer when one is refused.
    static QCoro::Task<> runComplianceChecks(ZatcaAPIService &api, ZatcaSettings settings);

private:
    enum class Outcome { Done, AlreadyHad, Rejected, Unauthorised, Unavailable };
    struct Settled {
        Outcome outcome = Outcome::Unavailable;
        QStringList messages;
        QStringList warnings;   // of an accepted document
        Json reply;
    };
    struct Kept {
        Prepared prepared;
        qint64 queueId = 0;
        // Set when the file held the record's document already, nothing signed: its status
        // ("signed", "reported", "cleared", "rejected") and its row's last answer.
        std::optional<QString> heldStatus;
        Json answer;
    };
    // One document to sign and queue, as the caller told it.
    struct Sale {
        QString invoiceId;
        Json items;
        QString sellerName;
        double taxAmount = 0;
        double totalAmount = 0;
        Customer customer;
        Facts facts;
        QDateTime saleTime;
    };

    // Signs the sale with that link of the chain; the chain does not move.
    static Prepared signWith(ZatcaStation &station, const ZatcaStation::Link &link, const Sale &sale,
                             const ZatcaSettings &settings);
    // On the database worker, in one transaction: the next link read from the last kept
    // document, the sale signed with it, its document kept and its queue row added (or the
    // row of it waiting to be signed filled). A record the file holds a document of already
    // is not signed again: that document is answered, with `heldStatus`. Nothing when it
    // cannot be signed (`signingError` says why); a failure of the store raises, with
    // nothing kept and the chain where it was.
    static std::optional<Kept> keepSigned(ZatcaStation &station, const Sale &sale, const ZatcaSettings &settings,
                                          const char *status, QString *signingError = nullptr);
    // Prepares the print's document on the thread that runs it.
    static std::optional<Kept> prepareOn(ZatcaStation station, Sale sale);
    // Sends a signed document (clearance for a standard invoice, reporting otherwise)
    // and records what became of it in its queue row.
    QCoro::Task<Settled> deliver(qint64 queueId, Prepared prepared, ZatcaSettings settings);
    static void settle(ZatcaStation &station, qint64 queueId, const Prepared &prepared, const Settled &settled,
                       int status);
    QCoro::Task<bool> checkInternetConnection(ZatcaSettings settings);
    // Queues a sale with its kept document, or one that could not be signed yet without
    // one: the resend signs it then, as what the row says it is (a credit note stays one).
    static qint64 addToQueue(const Sale &sale, std::optional<qint64> documentId, const char *status);
    static void tellAwaited(std::chrono::seconds settling);
    // Copies the last link of the chain to the settings store, once the file has it.
    static void mirror(ZatcaStation &station, const Prepared &prepared);
    // Takes a row for sending when it still has the status read; false when another
    // sender took it first.
    static bool claim(qint64 queueId, const QString &from);
    static void release(qint64 queueId, const char *status);
    // release() on the database worker; a failure is only logged (the resend takes the row).
    static QCoro::Task<> releaseLater(qint64 queueId, const char *status);
    // What a credit note states beside its lines: the invoice it corrects and that
    // invoice's day and buyer, from the invoice's own document `xml` where it was signed
    // here, else from `sale`.
    static Facts creditNoteFacts(const QString &xml, const QString &originalInvoice, const ZatcaReturnedSale &sale,
                                 const QString &reason, std::optional<double> taxPercent,
                                 std::optional<QDateTime> issued, Customer *customer);
    // Logs, in both languages, that a document is not reported, and answers it.
    static QCoro::Task<Json> notReported(Kind kind, QString number, QString arabic, QString english);
    // A sale or return without its number: never signed.
    static QCoro::Task<Json> unnumbered(Kind kind, double totalAmount, std::optional<QDateTime> issued);
    // The answer of a report that failed with this error.
    static Json failed(const std::exception &e);
    std::chrono::seconds inFlightLimit() const;

    ZatcaDatabase m_db;
    ZatcaAPIService m_api;
    QHash<QString, Kept> m_prepared;
};
