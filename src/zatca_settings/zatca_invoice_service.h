#pragma once

#include "platform/json.h"
#include "zatca_settings/zatca_api_service.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_invoice_document.h"
#include "zatca_settings/zatca_qr_service.h"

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
    QString reason;                      // credit notes: why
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
    // Log actions of what needs a person beside the rejections: a document the authority
    // accepted with warnings, a return that no credit note can be made for.
    static constexpr const char *kAcceptedWithWarnings = "INVOICE_ACCEPTED_WITH_WARNINGS";
    static constexpr const char *kCreditNoteNotReported = "CREDIT_NOTE_NOT_REPORTED";

    ZatcaInvoiceService() = default;

    ZatcaAPIService &api() { return m_api; }
    ZatcaDatabase &database() { return m_db; }

    // Signs a just-saved sale before it is printed, so the receipt carries the QR of the
    // document that is reported; processInvoice then sends this same document. Answers
    // the QR, or nothing while e-invoicing is not active or the sale cannot be signed.
    std::optional<QString> prepareInvoice(const QString &invoiceId, const Json &items, double taxAmount,
                                          double totalAmount, const Customer &customer = {}, const Facts &facts = {});

    // Reports one sale (total includes VAT). Never raises.
    QCoro::Task<Json> processInvoice(QString invoiceId, Json items, QString sellerName, double taxAmount,
                                     double totalAmount, Customer customer = {}, Facts facts = {});

    // A return as a credit note referring to its invoice, of the invoice's subtype and
    // buyer: signed with the next counter and previous hash, then reported or cleared like
    // a sale. `items` are the returned lines, the amounts their VAT and total. The buyer is
    // the one of the invoice's document when it was signed here, else the one of `sale`,
    // the invoice's record (a sale of another station, which the authority has when it
    // was made after e-invoicing was switched on here). Answers as processInvoice, or
    // "skipped" true while e-invoicing is off. When no credit note can be right (the
    // invoice was rejected, predates e-invoicing, or its date cannot be read) nothing is
    // signed: the reason is logged and answered, with "notReported" true. Never raises.
    QCoro::Task<Json> processCreditNote(QString returnNumber, QString originalInvoice, Json items, QString sellerName,
                                        double taxAmount, double totalAmount, QString reason,
                                        std::optional<double> taxPercent, std::optional<QDateTime> issued,
                                        ZatcaReturnedSale sale = {});

    // Resends the queue rows that are due, one after the other, each as it was signed:
    // pending rows past their pause, and signed or sending rows whose first request has
    // surely ended. A row that cannot be read has its retry count raised. Raises only
    // when the queue itself cannot be read.
    QCoro::Task<> processPendingInvoices();

    // The documents the authority rejected, oldest first, with its messages.
    struct Rejection {
        QString invoiceId;
        int status = 0;
        QStringList messages;
    };
    std::vector<Rejection> rejections();

    // What else the log keeps for a person, the 100 newest, newest first: documents
    // accepted with the authority's warnings, and returns that were not reported (with
    // the reason). Each says it in both languages; `messages` are the authority's own.
    struct Notice {
        QString invoiceId;
        bool warning = false;   // accepted with warnings; else a return not reported
        QString arabic;
        QString english;
        QStringList messages;
    };
    std::vector<Notice> notices();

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

    // Sends a signed document (clearance for a standard invoice, reporting otherwise)
    // and records what became of it in its queue row.
    QCoro::Task<Settled> deliver(qint64 queueId, Prepared prepared, ZatcaSettings settings);
    void settle(qint64 queueId, const Prepared &prepared, Settled &settled, int status);
    QCoro::Task<bool> checkInternetConnection();
    // A sale that could not be signed yet is queued without a document and signed on resend.
    qint64 addToQueue(const QString &invoiceId, const Json &items, const QString &sellerName, double taxAmount,
                      double totalAmount, const Customer &customer, const QDateTime &saleTime, const Facts &facts,
                      const std::optional<Prepared> &prepared, const char *status);
    // Takes a row for sending when it still has the status read; false when another
    // sender took it first.
    bool claim(qint64 queueId, const QString &from);
    void keepDocument(const Prepared &prepared);
    // When e-invoicing began on this station: its activation or its first signed
    // document, whichever came first; nothing when neither is known.
    std::optional<QDateTime> switchedOnAt(const ZatcaSettings &settings);
    // Logs, in both languages, that a return is not reported, and answers it.
    Json notReported(const QString &returnNumber, const QString &arabic, const QString &english);
    void release(qint64 queueId, const char *status);
    std::chrono::seconds inFlightLimit() const;

    struct Kept {
        Prepared prepared;
        qint64 queueId = 0;
    };

    ZatcaDatabase m_db;
    ZatcaAPIService m_api;
    QHash<QString, Kept> m_prepared;
};
