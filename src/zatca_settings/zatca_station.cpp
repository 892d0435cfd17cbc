/*
 * Keeps the station's key, serial, chain position and waiting documents in the settings store,
 * each under its own key. A signing caller asks next for a counter and previous hash, and advance
 * records the pair once the document is kept. The overload that takes a database compares the
 * file's chain with the store's copy and picks one. The object holds only a reference to the
 * store, so it must not outlive it.
 */
#include "zatca_settings/zatca_station.h"

#include "core/services/database.h"
#include "core/services/my_services.h"
#include "platform/settings_store.h"
#include "zatca_settings/zatca_credentials.h"
#include "zatca_settings/zatca_crypto.h"

#include <QUuid>

#include <stdexcept>

namespace zatca_chain_testing {
// Null by default, so advance tests it before the call.
void (*between)(const char *step) = nullptr;
} // namespace zatca_chain_testing

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

QString documentKey(qint64 queueId)
{
    return key(ZatcaStation::kQueuedDocumentPrefix) + QString::number(queueId);
}

} // namespace

ZatcaStation ZatcaStation::current()
{
    MyServices *services = MyServices::find();
    if (!services)
        throw std::runtime_error("no settings store for the e-invoicing station");
    return ZatcaStation(services->store());
}

QByteArray ZatcaStation::makePrivateKey()
{
    // Stored before it is returned, so the caller never holds a key the store was not given. The
    // previous key is overwritten and cannot be read back from here.
    const QByteArray pem = zatca_crypto::generatePrivateKeyPem();
    m_store.setString(key(kPrivateKeyKey), zatca_credentials::protect(QString::fromLatin1(pem)));
    return pem;
}

QByteArray ZatcaStation::privateKey() const
{
    const QString stored = m_store.string(key(kPrivateKeyKey));
    if (stored.isEmpty())
        throw std::runtime_error("this station has no e-invoicing key: generate the CSR first");
    return zatca_credentials::restore(stored).toLatin1();
}

// Tests only that some text is stored. It does not open the key, so privateKey can still throw
// after this returns true.
bool ZatcaStation::hasPrivateKey() const
{
    return !m_store.string(key(kPrivateKeyKey)).isEmpty();
}

QString ZatcaStation::unitSerial()
{
    // The first call creates and stores the serial, and later calls return that same text. This is
    // why the method is not const.
    QString serial = m_store.string(key(kUnitSerialKey));
    if (serial.isEmpty()) {
        serial = QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_store.setString(key(kUnitSerialKey), serial);
    }
    return serial;
}

ZatcaStation::Link ZatcaStation::next() const
{
    Link link;
    // The store holds the last counter used, so an empty store gives 0 + 1 = 1, paired with the
    // fixed first hash.
    link.counter = m_store.integer(key(kCounterKey), 0) + 1;
    link.previousHash = m_store.string(key(kPreviousHashKey), key(kFirstPreviousHash));
    return link;
}

void ZatcaStation::advance(qint64 counter, const QString &hash)
{
    // The hash first: a counter that did not move on leaves the file's chain the one taken.
    m_store.setString(key(kPreviousHashKey), hash);
    if (zatca_chain_testing::between)
        zatca_chain_testing::between("mirror");
    m_store.setInt(key(kCounterKey), counter);
}

ZatcaStation::Link ZatcaStation::next(Database &db) const
{
    const Link mirrored = next();
    // Rows without a counter or hash are no link in the chain and are skipped. Where two rows
    // share a counter, the higher id wins.
    const SqlRow last = db.queryFirst("SELECT icv, hash FROM zatca_documents WHERE icv IS NOT NULL AND hash IS NOT NULL "
                                      "AND hash <> '' ORDER BY icv DESC, id DESC LIMIT 1");
    if (last.is_null())
        return mirrored;
    Link link;
    // Counter and hash must come from the same source, so one whole link is returned and never a
    // mix. With 41 last in both places, both sides propose 42 and the file's link is taken; with
    // 50 in the store, its 51 is the greater and the copy is used.
    link.counter = sqlvalue::integer(last.value("icv", Json(nullptr)), 0) + 1;
    link.previousHash = sqlvalue::text(last.value("hash", Json(nullptr)));
    // Only a chain this file does not hold (documents signed before it kept them, an older
    // file put back) runs further than the file's own.
    return mirrored.counter > link.counter ? mirrored : link;
}

void ZatcaStation::keepQueuedDocument(qint64 queueId, const Json &document)
{
    m_store.setString(documentKey(queueId), json::dump(document));
}

std::optional<Json> ZatcaStation::queuedDocument(qint64 queueId) const
{
    const QString text = m_store.string(documentKey(queueId));
    if (text.isEmpty())
        return std::nullopt;
    // Text that does not parse, or parses to something other than an object, gives the same empty
    // result as no document, so callers cannot tell these cases apart.
    try {
        Json document = Json::parse(text.toStdString());
        if (document.is_object())
            return document;
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

void ZatcaStation::dropQueuedDocument(qint64 queueId)
{
    m_store.remove(documentKey(queueId));
}

qint64 ZatcaStation::warningsSeen() const
{
    return m_store.integer(key(kWarningsSeenKey), 0);
}

void ZatcaStation::setWarningsSeen(qint64 logId)
{
    m_store.setInt(key(kWarningsSeenKey), logId);
}
