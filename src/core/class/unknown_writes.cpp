#include "core/class/unknown_writes.h"

#include "core/functions/translate_database.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QHash>

namespace {

// One record per kind: the last one whose outcome was unknown.
struct UnknownRecords {
    QHash<QString, std::string> byKind;
};

std::string fingerprint(const Json &record)
{
    return record.dump();
}

} // namespace

namespace unknown_writes {

void remember(const QString &kind, const Json &record)
{
    Registry::instance().putNew<UnknownRecords>()->byKind.insert(kind, fingerprint(record));
}

bool maySend(const QString &kind, const Json &record)
{
    UnknownRecords *held = Registry::instance().find<UnknownRecords>();
    if (!held || held->byKind.value(kind) != fingerprint(record))
        return true;
    Dialogs *dialogs = Dialogs::current();
    // Without a way to ask, the record is not sent twice.
    if (!dialogs || !dialogs->confirm(questionTitle(), questionText(), trKey("16"), trKey("17")))
        return false;
    held->byKind.remove(kind);
    return true;
}

void listOpened(const QString &kind)
{
    if (UnknownRecords *held = Registry::instance().find<UnknownRecords>())
        held->byKind.remove(kind);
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

} // namespace unknown_writes
