#pragma once

#include "core/services/database.h"
#include "core/services/sqlite_service.h"
#include "zatca_settings/zatca_settings.h"

#include <QString>

#include <optional>

// The e-invoicing store: the settings row, the log of gateway calls and the queue of
// unreported sales, all in the local database (in both modes). Every e-invoicing object
// makes its own store; all of them work on the one shared connection. Catches nothing:
// database errors reach the caller.
class ZatcaDatabase {
public:
    ZatcaDatabase() = default;

    // The shared connection.
    Database &database() { return SqliteService::db(); }

    // The stored record, or nothing when no row is stored. A credential that this
    // station's key cannot open reads as absent (one console line), so the business can
    // enrol again.
    std::optional<ZatcaSettings> getSettings();

    // Replaces the stored row by the record, in one transaction; the credentials are
    // stored protected. The first record stored active marks where the sales that may
    // lack their e-invoice begin (local_schema::markEInvoicingStart): a link switched off
    // and on again later moves nothing.
    void saveSettings(const ZatcaSettings &settings);

    // One log row stamped with the current local time; answers its id.
    qint64 saveLog(const QString &invoiceId, const QString &action, const QString &status,
                   const std::optional<QString> &errorMessage,
                   const std::optional<QString> &request = std::nullopt,
                   const std::optional<QString> &response = std::nullopt);

    // The 100 newest log rows, newest first.
    SqlRows getLogs();

    // Queue rows the gateway does not have yet ("pending", "signed", "sending").
    qint64 getPendingCount();
    // Queue rows the authority rejected, oldest first.
    SqlRows getRejected();

    // The e-invoices signed on this station, kept for reprints, by kind ("invoice",
    // "credit_note") and number; status "signed", then "reported", "cleared" or "rejected".
    static constexpr const char *kInvoiceKind = "invoice";
    static constexpr const char *kCreditNoteKind = "credit_note";
    // Answers the new row's id.
    qint64 keepDocument(const QString &kind, const QString &invoiceId, const QString &uuid, const QString &hash,
                      qint64 icv, const QString &qrCode, const QString &xml);
    // The gateway's verdict on the document of that uuid, and for a standard invoice the
    // cleared copy it answered.
    void markDocument(const QString &uuid, const QString &status, const std::optional<QString> &clearedXml = {},
                      const std::optional<QString> &clearedQrCode = {});
    // The latest document of that kind and number; null when none was signed here.
    SqlRow document(const QString &kind, const QString &invoiceId);
    // The QR a print of it carries: the cleared copy's, else the signed document's; nothing
    // when none was signed here or the store cannot be read (the print then makes its own).
    std::optional<QString> printedQr(const QString &kind, const QString &invoiceId);

private:
    SqliteService m_sqlite;
};
