#include "core/class/unknown_writes.h"

#include "core/functions/custom_default_dialogs.h"
#include "core/functions/outcome_unknown.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>

namespace {

// Kept in the station's settings: a record perhaps stored stays held across a sign-out
// and a restart. Only a digest is kept of what was sent, and the record's name for the
// questions: by kind, every record of that kind still held. An older station kept one
// digest per kind as a text, then the digests alone.
const QString kKey = QStringLiteral("unknown_writes");

struct HeldRecord {
    QString digest;
    QString name;
    QDateTime at;  // when it was sent; not known for a record kept by an older version
};
using HeldRecords = QHash<QString, QList<HeldRecord>>;

// Without the settings service (start-up, a bare test) the records are held in memory.
struct UnknownRecords {
    HeldRecords byKind;
};

QString fingerprint(const Json &record)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(json::dump(record).toUtf8(), QCryptographicHash::Sha256).toHex());
}

std::optional<HeldRecord> heldRecordOf(const Json &entry)
{
    if (entry.is_string())
        return HeldRecord{QString::fromStdString(entry.get<std::string>()), {}};
    if (!entry.is_object() || !entry.contains("digest") || !entry["digest"].is_string())
        return std::nullopt;
    const Json name = entry.value("name", Json());
    const Json at = entry.value("at", Json());
    return HeldRecord{QString::fromStdString(entry["digest"].get<std::string>()),
                      name.is_string() ? QString::fromStdString(name.get<std::string>()) : QString(),
                      at.is_number_integer() ? QDateTime::fromMSecsSinceEpoch(at.get<qint64>()) : QDateTime()};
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
                QList<HeldRecord> records;
                if (const auto one = heldRecordOf(it.value()))
                    records << *one;
                else if (it.value().is_array())
                    for (const Json &entry : it.value())
                        if (const auto record = heldRecordOf(entry))
                            records << *record;
                if (!records.isEmpty())
                    out.insert(QString::fromStdString(it.key()), records);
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
        Json records = Json::array();
        for (const HeldRecord &record : it.value()) {
            Json entry{{"digest", record.digest.toStdString()}, {"name", record.name.toStdString()}};
            if (record.at.isValid())
                entry["at"] = record.at.toMSecsSinceEpoch();
            records.push_back(std::move(entry));
        }
        map[it.key().toStdString()] = std::move(records);
    }
    services->store().setString(kKey, json::dump(map));
}

qsizetype indexOf(const QList<HeldRecord> &records, const QString &digest)
{
    for (qsizetype i = 0; i < records.size(); ++i)
        if (records[i].digest == digest)
            return i;
    return -1;
}

// What each kind is called, and the list to check, in the kinds' order.
struct Words {
    const char *kind;
    const char *arabic;
    const char *arabicList;
    const char *english;
    const char *englishList;
};
const Words kWords[] = {
    {unknown_writes::kExpense, "مصروف", "راجع قائمة المصروفات.", "An expense", "check the expenses list."},
    {unknown_writes::kItem, "صنف", "راجع قائمة الأصناف.", "An item", "check the items list."},
    {unknown_writes::kEmployee, "موظف", "راجع قائمة الموظفين.", "An employee", "check the employees list."},
    {unknown_writes::kSalaryPayment, "دفعة راتب", "راجع سجل الرواتب.", "A salary payment", "check the salaries list."},
    {unknown_writes::kStockTransfer, "تحويل مخزون", "راجع قائمة تحويلات المخزون.", "A stock transfer",
     "check the stock transfers list."},
    {unknown_writes::kStockQuantity, "كمية مخزون", "راجع قائمة المخزون.", "A stock quantity", "check the stock list."},
    {unknown_writes::kSalesReturn, "مرتجع مبيعات", "راجع قائمة مرتجعات المبيعات.", "A sales return",
     "check the sales returns list."},
    {unknown_writes::kPurchaseReturn, "مرتجع مشتريات", "راجع قائمة مرتجعات المشتريات.", "A purchase return",
     "check the purchase returns list."},
    {unknown_writes::kShiftClosing, "إقفال وردية", "راجع سجل الإقفالات.", "A shift closing", "check the closings history."},
    {unknown_writes::kSale, "فاتورة مبيعات", "راجع قائمة فواتير المبيعات.", "A sale", "check the sales invoices list."},
    {unknown_writes::kPurchase, "فاتورة مشتريات", "راجع قائمة فواتير المشتريات.", "A purchase",
     "check the purchase invoices list."},
    {unknown_writes::kSalesInvoiceLine, "تعديل سطر في فاتورة مبيعات", "راجع الفاتورة في قائمة فواتير المبيعات.",
     "A change of a sales invoice's lines", "check the invoice in the sales invoices list."},
    {unknown_writes::kPurchaseInvoiceLine, "تعديل سطر في فاتورة مشتريات", "راجع الفاتورة في قائمة فواتير المشتريات.",
     "A change of a purchase invoice's lines", "check the invoice in the purchase invoices list."},
    {unknown_writes::kCustomer, "عميل", "راجع قائمة العملاء.", "A customer", "check the customers list."},
    {unknown_writes::kSupplier, "مورد", "راجع قائمة الموردين.", "A supplier", "check the suppliers list."},
    {unknown_writes::kCategory, "فئة", "راجع قائمة الفئات.", "A category", "check the categories list."},
    {unknown_writes::kBranch, "فرع", "راجع قائمة الفروع.", "A branch", "check the branches list."},
    {unknown_writes::kUser, "مستخدم", "راجع قائمة المستخدمين.", "A manager", "check the managers list."},
    {unknown_writes::kCompanyInfo, "معلومات الشركة", "راجع صفحة معلومات الشركة.", "The company information",
     "check the company information page."},
    {unknown_writes::kWarehouseCategory, "فئة مستودع", "راجع فئات المستودع.", "A warehouse category",
     "check the warehouse categories."},
    {unknown_writes::kWarehouseItem, "صنف مستودع", "راجع أصناف المستودع.", "A warehouse item", "check the warehouse items."},
    {unknown_writes::kWarehouseTransaction, "حركة مستودع", "راجع حركات المستودع.", "A warehouse transaction",
     "check the warehouse transactions."},
    {unknown_writes::kDeduction, "خصم موظف", "راجع قائمة خصومات الموظفين.", "An employee deduction",
     "check the employee deductions list."},
    {unknown_writes::kCustomerPayment, "دفعة عميل", "راجع فواتير العميل غير المدفوعة.", "A customer payment",
     "check the customer's unpaid invoices."},
    {unknown_writes::kSupplierPayment, "دفعة مورد", "راجع فواتير المورد غير المدفوعة.", "A supplier payment",
     "check the supplier's unpaid invoices."},
};

// One record held, named when it has a name: "An expense “Rent”: check the expenses list."
QString heldLine(const Words &w, const QString &name)
{
    QString line = translateDatabase(QString::fromUtf8(w.arabic), QString::fromUtf8(w.english));
    if (!name.isEmpty())
        line += translateDatabase(QStringLiteral(" «%1»"), QStringLiteral(" “%1”")).arg(name);
    return line + QStringLiteral(": ") + translateDatabase(QString::fromUtf8(w.arabicList), QString::fromUtf8(w.englishList));
}

const Words *wordsOf(const QString &kind)
{
    for (const Words &w : kWords)
        if (kind == QLatin1String(w.kind))
            return &w;
    return nullptr;
}

} // namespace

namespace unknown_writes {

void remember(const QString &kind, const Json &record, const QString &name)
{
    HeldRecords byKind = held();
    QList<HeldRecord> &records = byKind[kind];
    const QString digest = fingerprint(record);
    const qsizetype at = indexOf(records, digest);
    if (at < 0)
        records << HeldRecord{digest, name, Clock::current().now()};
    else if (!name.isEmpty())
        records[at].name = name;
    keep(byKind);
}

bool maySend(const QString &kind, const Json &record)
{
    HeldRecords byKind = held();
    const QString digest = fingerprint(record);
    const qsizetype at = indexOf(byKind.value(kind), digest);
    if (at < 0)
        return true;
    Dialogs *dialogs = Dialogs::current();
    // The question names the record it is about.
    QString question = questionText();
    const QString name = byKind.value(kind).at(at).name;
    if (const Words *w = wordsOf(kind); w && !name.isEmpty())
        question += QLatin1Char('\n') + heldLine(*w, name);
    // Without a way to ask, the record is not sent twice.
    if (!dialogs || !dialogs->confirm(questionTitle(), question, trKey("16"), trKey("17")))
        return false;
    // The user answered for this record only; the others of its kind stay held.
    QList<HeldRecord> &records = byKind[kind];
    records.removeAt(at);
    if (records.isEmpty())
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

namespace {

// The records of `kinds` named under `part` (all, when empty) that `shown` does not name go,
// of those `within` says the read would have shown (all, without it).
void letGoUnshown(const QStringList &kinds, const QString &part, const QStringList &shown,
                  const unknown_writes::Within &within = {})
{
    QSet<QString> names;
    for (const QString &name : shown)
        names.insert(name.trimmed());
    HeldRecords byKind = held();
    bool changed = false;
    for (const QString &kind : kinds) {
        auto it = byKind.find(kind);
        if (it == byKind.end())
            continue;
        // A record kept without a name cannot be told among the rows: it goes, as the list
        // was read.
        const qsizetype before = it->size();
        it->removeIf([&](const HeldRecord &r) {
            if (!part.isEmpty() && !r.name.startsWith(part))
                return false;
            if (within && !within(r.name, r.at))
                return false;
            return r.name.isEmpty() || !names.contains(r.name.trimmed());
        });
        changed = changed || it->size() != before;
        if (it->isEmpty())
            byKind.erase(it);
    }
    if (changed)
        keep(byKind);
}

} // namespace

void ListRead::read(const QStringList &shown)
{
    read(shown, Within());
}

void ListRead::read(const QStringList &shown, const Within &within)
{
    if (m_read)
        return;
    m_read = true;
    letGoUnshown(m_kinds, {}, shown, within);
}

void partRead(const QString &kind, const QString &part, const QStringList &shown)
{
    letGoUnshown({kind}, part, shown);
}

bool anyHeld()
{
    return !held().isEmpty();
}

void settle(const QString &kind, const Json &record, const QString &name, const WriteResult &written, bool left,
            const QString &doneText)
{
    // Perhaps stored, also when the screen went meanwhile: the same record asks first.
    if (written.verdict == WriteVerdict::unknown)
        remember(kind, record, name);
    if (!left)
        return;
    // The screen that would have told it is gone: the user hears it wherever they are.
    if (written.done())
        CustomDefaultDialogs::success(trKey("24"), doneText.isEmpty() ? trKey("25") : doneText);
    else
        outcome_unknown::tellNotDone(written);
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
    // Each record held, by its name, and the list to check, in the kinds' order.
    const HeldRecords byKind = held();
    QString notice = trKey(kHeldNoticeKey);
    for (const Words &w : kWords) {
        QStringList lines;
        for (const HeldRecord &record : byKind.value(QString::fromLatin1(w.kind))) {
            // Records kept without a name are told once for their kind.
            const QString line = heldLine(w, record.name);
            if (!lines.contains(line))
                lines << line;
        }
        for (const QString &line : lines)
            notice += QLatin1Char('\n') + line;
    }
    return notice;
}

QStringList textKeys()
{
    return {QString::fromLatin1(kHeldNoticeKey)};
}

} // namespace unknown_writes
