#include "core/class/unknown_writes.h"

#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QCryptographicHash>
#include <QHash>

namespace {

// Kept in the station's settings: a record perhaps stored stays held across a sign-out
// and a restart. Only a digest is kept, never what was typed: by kind, every record of
// that kind still held. An older station kept one digest per kind, as a text.
const QString kKey = QStringLiteral("unknown_writes");

using HeldRecords = QHash<QString, QStringList>;

// Without the settings service (start-up, a bare test) the records are held in memory.
struct UnknownRecords {
    HeldRecords byKind;
};

QString fingerprint(const Json &record)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(json::dump(record).toUtf8(), QCryptographicHash::Sha256).toHex());
}

HeldRecords held()
{
    MyServices *services = MyServices::find();
    if (!services) {
        UnknownRecords *kept = Registry::instance().find<UnknownRecords>();
        return kept ? kept->byKind : HeldRecords{};
    }
    HeldRecords out;
    try {
        const Json map = json::parse(services->store().string(kKey));
        if (map.is_object())
            for (auto it = map.begin(); it != map.end(); ++it) {
                QStringList digests;
                if (it.value().is_string())
                    digests << QString::fromStdString(it.value().get<std::string>());
                else if (it.value().is_array())
                    for (const Json &digest : it.value())
                        if (digest.is_string())
                            digests << QString::fromStdString(digest.get<std::string>());
                if (!digests.isEmpty())
                    out.insert(QString::fromStdString(it.key()), digests);
            }
    } catch (const std::exception &) {
        // An unreadable entry holds nothing; the next write replaces it.
    }
    return out;
}

void keep(const HeldRecords &byKind)
{
    MyServices *services = MyServices::find();
    if (!services) {
        Registry::instance().putNew<UnknownRecords>()->byKind = byKind;
        return;
    }
    if (byKind.isEmpty()) {
        services->store().remove(kKey);
        return;
    }
    Json map = Json::object();
    for (auto it = byKind.begin(); it != byKind.end(); ++it) {
        Json digests = Json::array();
        for (const QString &digest : it.value())
            digests.push_back(digest.toStdString());
        map[it.key().toStdString()] = std::move(digests);
    }
    services->store().setString(kKey, json::dump(map));
}

} // namespace

namespace unknown_writes {

void remember(const QString &kind, const Json &record)
{
    HeldRecords byKind = held();
    QStringList &digests = byKind[kind];
    const QString digest = fingerprint(record);
    if (!digests.contains(digest))
        digests << digest;
    keep(byKind);
}

bool maySend(const QString &kind, const Json &record)
{
    HeldRecords byKind = held();
    const QString digest = fingerprint(record);
    if (!byKind.value(kind).contains(digest))
        return true;
    Dialogs *dialogs = Dialogs::current();
    // Without a way to ask, the record is not sent twice.
    if (!dialogs || !dialogs->confirm(questionTitle(), questionText(), trKey("16"), trKey("17")))
        return false;
    // The user answered for this record only; the others of its kind stay held.
    QStringList &digests = byKind[kind];
    digests.removeAll(digest);
    if (digests.isEmpty())
        byKind.remove(kind);
    keep(byKind);
    return true;
}

void listOpened(const QString &kind)
{
    HeldRecords byKind = held();
    if (byKind.remove(kind))
        keep(byKind);
}

bool anyHeld()
{
    return !held().isEmpty();
}

QString questionTitle()
{
    return trKey("483");
}

QString questionText()
{
    return translateDatabase(
        QStringLiteral("أُرسل هذا السجل نفسه من قبل ولم يبيّن رد الخادم هل حُفظ، فقد يكون محفوظاً. راجع القائمة أولاً. "
                       "هل أنت متأكد أنه لم يُحفظ، وتريد إرساله مرة أخرى؟"),
        QStringLiteral("This same record was sent before and no answer said whether it was saved, so it may be "
                       "saved already. Check the list first. Are you sure it was not saved, and send it again?"));
}

QString heldNotice()
{
    return trKey(kHeldNoticeKey);
}

QStringList textKeys()
{
    return {QString::fromLatin1(kHeldNoticeKey)};
}

} // namespace unknown_writes
