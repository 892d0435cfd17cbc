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
    // Each record held, and the list to check, in the kinds' order.
    struct Words {
        const char *kind;
        const char *arabic;
        const char *english;
    };
    static const Words words[] = {
        {kExpense, "مصروف: راجع قائمة المصروفات.", "An expense: check the expenses list."},
        {kItem, "صنف: راجع قائمة الأصناف.", "An item: check the items list."},
        {kEmployee, "موظف: راجع قائمة الموظفين.", "An employee: check the employees list."},
        {kSalaryPayment, "دفعة راتب: راجع سجل الرواتب.", "A salary payment: check the salaries list."},
        {kStockTransfer, "تحويل مخزون: راجع قائمة تحويلات المخزون.", "A stock transfer: check the stock transfers list."},
        {kStockQuantity, "كمية مخزون: راجع قائمة المخزون.", "A stock quantity: check the stock list."},
        {kSalesReturn, "مرتجع مبيعات: راجع قائمة مرتجعات المبيعات.", "A sales return: check the sales returns list."},
        {kPurchaseReturn, "مرتجع مشتريات: راجع قائمة مرتجعات المشتريات.", "A purchase return: check the purchase returns list."},
        {kShiftClosing, "إقفال وردية: راجع سجل الإقفالات.", "A shift closing: check the closings history."},
        {kSale, "فاتورة مبيعات: راجع قائمة فواتير المبيعات.", "A sale: check the sales invoices list."},
        {kPurchase, "فاتورة مشتريات: راجع قائمة فواتير المشتريات.", "A purchase: check the purchase invoices list."},
        {kSalesInvoiceLine, "تعديل سطر في فاتورة مبيعات: راجع الفاتورة في قائمة فواتير المبيعات.",
         "A change of a sales invoice's lines: check the invoice in the sales invoices list."},
        {kPurchaseInvoiceLine, "تعديل سطر في فاتورة مشتريات: راجع الفاتورة في قائمة فواتير المشتريات.",
         "A change of a purchase invoice's lines: check the invoice in the purchase invoices list."},
    };
    const HeldRecords byKind = held();
    QString notice = trKey(kHeldNoticeKey);
    for (const Words &w : words)
        if (byKind.contains(QString::fromLatin1(w.kind)))
            notice += QLatin1Char('\n') + translateDatabase(QString::fromUtf8(w.arabic), QString::fromUtf8(w.english));
    return notice;
}

QStringList textKeys()
{
    return {QString::fromLatin1(kHeldNoticeKey)};
}

} // namespace unknown_writes
