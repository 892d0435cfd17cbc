#pragma once

#include "platform/json.h"

#include <QByteArray>
#include <QString>

#include <optional>

class Database;
class SettingsStore;

namespace zatca_chain_testing {
// Called, when set, at each named step of keeping a document ("committed": its row and
// queue row are in the file; "mirror": the settings store's copy of the chain half
// written), so that a test can stop the process there.
extern void (*between)(const char *step);
} // namespace zatca_chain_testing

// What this station keeps for e-invoicing beside the settings row, in the settings
// store: its private key (protected like the other credentials), the unit's serial of
// its signing request, and a copy of the invoice counter and the hash of the last signed
// invoice. The chain itself is the file's: every document is kept in zatca_documents
// with its counter and hash, in the transaction that queues it. The signed documents that
// used to wait in the settings store are read by the upgrade that moves them into the file.
class ZatcaStation {
public:
    static constexpr const char *kPrivateKeyKey = "zatca_private_key";
    static constexpr const char *kUnitSerialKey = "zatca_unit_serial";
    static constexpr const char *kCounterKey = "zatca_icv";
    static constexpr const char *kPreviousHashKey = "zatca_pih";
    static constexpr const char *kQueuedDocumentPrefix = "zatca_queued_document_";
    // The log row of the newest authority's warning a person has seen on the log screen.
    static constexpr const char *kWarningsSeenKey = "zatca_warnings_seen";
    // The previous-invoice hash of a unit's first invoice.
    static constexpr const char *kFirstPreviousHash =
        "NWZlY2ViNjZmZmM4NmYzOGQ5NTI3ODZjNmQ2OTZjNzljMmRiYzIzOWRkNGU5MWI0NjcyOWQ3M2EyN2ZiNTdlOQ==";

    explicit ZatcaStation(SettingsStore &store) : m_store(store) {}
    // The store of the running application; throws std::runtime_error without one.
    static ZatcaStation current();

    // A new key replaces the old one (a new signing request needs a new key).
    QByteArray makePrivateKey();
    // Throws std::runtime_error when none is kept or it cannot be opened.
    QByteArray privateKey() const;
    bool hasPrivateKey() const;

    // Made once per station.
    QString unitSerial();

    struct Link {
        qint64 counter = 1;
        QString previousHash;
    };
    // The counter and previous hash of the settings store's copy.
    Link next() const;
    // The counter and previous hash the next document takes: those after the last
    // document kept in the file, or the copy's where it runs further (a chain the file
    // does not hold). For the database worker, inside the transaction that keeps it.
    Link next(Database &db) const;
    // Copies the last document of the chain, once the file has it.
    void advance(qint64 counter, const QString &hash);

    // A signed document waiting in the queue, by its queue row.
    void keepQueuedDocument(qint64 queueId, const Json &document);
    std::optional<Json> queuedDocument(qint64 queueId) const;
    void dropQueuedDocument(qint64 queueId);

    qint64 warningsSeen() const;
    void setWarningsSeen(qint64 logId);

private:
    SettingsStore &m_store;
};
