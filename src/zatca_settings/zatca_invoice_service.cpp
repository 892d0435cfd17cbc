/*
 * Makes the signed e-invoices of sales and returns, chains them by counter and previous hash, and
 * takes them to the tax authority's gateway through a queue in the program's database. keepSigned
 * reads the next link, signs, stores the document and queues it in one transaction; deliver sends
 * a queued document and settle records the answer. processPendingInvoices goes through that queue
 * later, after the walk for unreported records has added what has no e-invoice. The row's status
 * is the state that senders share: a row is marked as sending before its request, either when it
 * is added or through claim. The coroutines run database work as jobs on the SqliteService worker,
 * and the network calls come between those jobs.
 */
#include "zatca_settings/zatca_invoice_service.h"

#include "core/functions/money.h"
#include "core/functions/return_totals.h"
#include "core/services/database_fault.h"
#include "core/services/einvoice_saves.h"
#include "core/services/local_schema.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/translator.h"
#include "zatca_settings/zatca_station.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace {

// This text is also a marker: processInvoice answers with it when the link is switched off, and
// saysNotActive recognises that answer by comparing the message with this constant. Both must keep
// using it.
const char *kNotActive = "نظام الربط غير مفعل. يرجى تفعيله من الإعدادات";
const char *kQueuedOffline = "⚠️ تم حفظ الفاتورة محلياً\nسيتم الإرسال عند توفر الإنترنت";
const char *kReported = "✓ تم إرسال الفاتورة للهيئة بنجاح";
// Covers two cases: a sale that could not be signed and waits unsigned, and a request that failed.
// kQueuedOffline is for the reachability test that failed before anything was sent.
const char *kQueuedAfterFailure = "⚠️ تم حفظ الفاتورة محلياً\nسيتم الإرسال لاحقاً";
const char *kOtherFailure = "خطأ في إرسال الفاتورة: ";
const char *kAlreadyReported = "✓ الفاتورة مسجلة لدى الهيئة من قبل";
// Ends with a colon and a space because the authority's own messages are joined on after it.
const char *kRejectedMessage = "❌ رفضت الهيئة الفاتورة ولن تُرسل مرة أخرى (التفاصيل في الفواتير المعلقة وسجل العمليات): ";
const char *kUnauthorised = "⚠️ رفضت الهيئة بيانات الاعتماد: تم حفظ الفاتورة وستُرسل بعد تحديث الشهادة من إعدادات الربط";
const char *kInFlight = "⚠️ الفاتورة قيد الإرسال من الطابور";

QString textOr(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

// Keeps null apart from empty text: a null or absent column gives nothing, an empty string stays a
// value. It reads back what optionalJson wrote, so a queued buyer comes out with the same fields
// set.
std::optional<QString> columnText(const Json &row, const char *name)
{
    const auto it = row.find(name);
    if (it == row.end() || it->is_null())
        return std::nullopt;
    return sqlvalue::text(*it);
}

Json optionalJson(const std::optional<QString> &value)
{
    return value ? Json(value->toStdString()) : Json(nullptr);
}

// The plain form without braces. The same text goes into the document, into the gateway request,
// and to markDocument, which is told by it which stored document to mark.
QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Runs fn on the database worker; what it raised is raised again in the awaiting coroutine.
template <class F>
QCoro::Task<std::invoke_result_t<F &>> onWorker(F fn)
{
    using Result = std::invoke_result_t<F &>;
    // Carries the outcome of fn across threads as data: value is filled when fn returns, error
    // when it throws. value is optional because a failed job has no result to put there.
    struct Done {
        std::optional<Result> value;
        std::exception_ptr error;
    };
    // The lambda is mutable so that fn may change what it captured, for instance a station copied
    // into the job that then advances.
    QFuture<Done> job = SqliteService::run([fn = std::move(fn)]() mutable {
        Done done;
        try {
            done.value.emplace(fn());
        } catch (...) {
            done.error = std::current_exception();
        }
        return done;
    });
    Done done = co_await job;
    if (done.error)
        std::rethrow_exception(done.error);
    // A value is present here: fn either filled it or left an error, and the error was thrown
    // above.
    co_return std::move(*done.value);
}

// Throws when the settings hold no certificate yet. signWith calls this before it builds a
// document, so keepSigned reports the failure as a signing error and no counter is used.
zatca_crypto::Certificate stationCertificate(const ZatcaSettings &settings)
{
    if (!hasText(settings.csid))
        throw std::runtime_error("no certificate from the gateway yet");
    return zatca_crypto::readCertificate(zatca_crypto::certificateFromToken(*settings.csid));
}

// These numbers are stored in the queue's facts and in zatca_awaiting, and the SQL here compares
// with 381 literally. A change of the mapping would separate stored rows from their kind.
int kindNumber(zatca_document::Kind kind)
{
    return kind == zatca_document::Kind::CreditNote ? 381 : kind == zatca_document::Kind::DebitNote ? 383 : 388;
}

// An unknown number reads as an invoice. That agrees with the queries, which take 388 for a row
// whose facts name no kind.
zatca_document::Kind kindOf(int number)
{
    return number == 381 ? zatca_document::Kind::CreditNote
                         : number == 383 ? zatca_document::Kind::DebitNote : zatca_document::Kind::Invoice;
}

// Writes the facts kept with a queue row, so that a row signed later still knows its rate, time,
// kind and the invoice it corrects. Values that are not set are left out instead of written as
// null, and factsFrom leaves them unset again. The file mark is not written, because a queue row
// belongs to the file it is read from.
Json factsJson(const ZatcaInvoiceService::Facts &f)
{
    Json j = Json::object();
    if (f.taxPercent)
        j["taxPercent"] = *f.taxPercent;
    // Stored in UTC with milliseconds, so the same moment is read back whatever the time zone is
    // then: 14:30 at UTC+3 is written as 11:30:00.000Z.
    if (f.issued)
        j["issued"] = f.issued->toUTC().toString(Qt::ISODateWithMs).toStdString();
    j["kind"] = kindNumber(f.kind);
    j["billingReference"] = f.billingReference.toStdString();
    if (f.billingDate && f.billingDate->isValid())
        j["billingDate"] = f.billingDate->toString(Qt::ISODate).toStdString();
    j["reason"] = f.reason.toStdString();
    return j;
}

// Reads what factsJson wrote. An empty object gives default facts, that is an invoice without a
// stored rate or issue time. A time or date that cannot be parsed is dropped, and the sender then
// uses the row's createdAt as the issue time.
ZatcaInvoiceService::Facts factsFrom(const Json &j)
{
    ZatcaInvoiceService::Facts f;
    if (!j.is_object())
        return f;
    if (j.contains("taxPercent") && j["taxPercent"].is_number())
        f.taxPercent = j["taxPercent"].get<double>();
    if (j.contains("issued") && j["issued"].is_string()) {
        const QDateTime t = QDateTime::fromString(QString::fromStdString(j["issued"].get<std::string>()), Qt::ISODateWithMs);
        if (t.isValid())
            f.issued = t;
    }
    f.kind = kindOf(j.value("kind", 388));
    f.billingReference = QString::fromStdString(j.value("billingReference", std::string()));
    if (j.contains("billingDate") && j["billingDate"].is_string()) {
        const QDate day = QDate::fromString(QString::fromStdString(j["billingDate"].get<std::string>()), Qt::ISODate);
        if (day.isValid())
            f.billingDate = day;
    }
    f.reason = QString::fromStdString(j.value("reason", std::string()));
    return f;
}

// The buyer a sale's customer record names; nobody when it names none.
zatca_document::Customer buyerOf(const QString &customerId)
{
    // The query below casts the id so that the integer key can be used, then compares the text as
    // well. An id of "12abc" casts to 12, but the text "12" differs from it, so it names nobody.
    zatca_document::Customer customer;
    if (customerId.isEmpty())
        return customer;
    // By its key, as the sale names it.
    const SqlRow c = SqliteService::db().queryFirst(
        "SELECT name, tax_number, address FROM customers WHERE id = CAST(? AS INTEGER) AND CAST(id AS TEXT) = ?",
        {customerId, customerId});
    if (c.is_null())
        return customer;
    customer.name = sqlvalue::text(c.value("name", Json(nullptr)));
    const QString vat = sqlvalue::text(c.value("tax_number", Json(nullptr)));
    const QString address = sqlvalue::text(c.value("address", Json(nullptr)));
    // A blank VAT number is left unset. isStandard decides by this field, so blank text in the
    // customer record must not turn a simplified invoice into a standard one.
    if (!vat.trimmed().isEmpty())
        customer.vatNumber = vat;
    if (!address.trimmed().isEmpty())
        customer.address = address;
    return customer;
}

// Gives an object in every case: empty text, broken JSON, and JSON of another shape such as a list
// all become an empty object. Callers can therefore ask for a key with a default and need no
// checks of their own.
Json parsedObject(const Json &column)
{
    const QString text = sqlvalue::text(column);
    if (text.isEmpty())
        return Json::object();
    try {
        Json j = Json::parse(text.toStdString());
        if (j.is_object())
            return j;
    } catch (const std::exception &) {
    }
    return Json::object();
}

// The signed document kept in the file, exactly as it was signed; nothing when the row is gone.
std::optional<ZatcaInvoiceService::Prepared> keptDocument(Database &db, qint64 documentId)
{
    // Used in place of signing again: a document that was signed once is sent exactly as stored,
    // since a new signature would mean a new uuid and another counter.
    const SqlRow row = db.queryFirst("SELECT * FROM zatca_documents WHERE id = ?", {documentId});
    if (row.is_null())
        return std::nullopt;
    ZatcaInvoiceService::Prepared p;
    p.invoiceId = sqlvalue::text(row.value("invoiceId", Json(nullptr)));
    p.uuid = sqlvalue::text(row.value("uuid", Json(nullptr)));
    p.hash = sqlvalue::text(row.value("hash", Json(nullptr)));
    p.xml = sqlvalue::text(row.value("xml", Json(nullptr)));
    p.qrCode = sqlvalue::text(row.value("qrCode", Json(nullptr)));
    p.icv = sqlvalue::integer(row.value("icv", Json(nullptr)), 0);
    // The type is read from the signed text, not from the buyer stored elsewhere, so the request
    // matches what was signed. The mark looked for is name="0100000", which typeName gives for a
    // standard invoice.
    p.standard = p.xml.contains(QStringLiteral("name=\"%1\"").arg(zatca_document::typeName(true)));
    // Takes the text after the type code's opening name up to the next tag. For a standard credit
    // note that is ` name="0100000">381`, so the test for ">381" looks at this element alone and
    // not at a number elsewhere in the document.
    const QString header = p.xml.section(QStringLiteral("<cbc:InvoiceTypeCode"), 1, 1).section(QLatin1Char('<'), 0, 0);
    // The signed text decides first. The kind column is asked only when the code is neither 381
    // nor 383, and it cannot tell a debit note, because kindName stores one under the invoice
    // kind.
    p.kind = header.contains(QStringLiteral(">381")) ? zatca_document::Kind::CreditNote
           : header.contains(QStringLiteral(">383")) ? zatca_document::Kind::DebitNote
           : sqlvalue::text(row.value("kind", Json(nullptr))) == QLatin1String(ZatcaDatabase::kCreditNoteKind)
           ? zatca_document::Kind::CreditNote
           : zatca_document::Kind::Invoice;
    // Without its uuid, hash or text a document cannot be sent. Callers treat this as an
    // unreadable document and do not sign a replacement.
    if (p.uuid.isEmpty() || p.hash.isEmpty() || p.xml.isEmpty())
        return std::nullopt;
    return p;
}

// What the file holds of a record's e-invoice, whoever made it (its save, its print, the
// resend, another program on the file): its first kept document and the queue row that
// holds it, else a row of the record waiting to be signed.
struct Held {
    // When this is set the record is signed and must take no further counter, and queueId is the
    // row bound to that document. When it is not set, queueId is a row still waiting for its
    // signature.
    std::optional<qint64> documentId;
    QString documentStatus;
    QString printedQr;   // the cleared copy's, else the signed document's
    std::optional<qint64> queueId;
    Json answer;         // the gateway's last answer on that row
};

// Looks a record up by kind and number together, because sale 7 and return 7 share the number. Of
// several documents or rows the lowest id wins, so repeated calls settle on the same one. Callers
// run it inside the transaction in which they act on the result; otherwise another writer could
// add a document in between.
Held heldOf(Database &db, zatca_document::Kind kind, const QString &number)
{
    Held held;
    const bool note = kind == zatca_document::Kind::CreditNote;
    // An empty cleared QR counts as none: NULLIF turns it into null and COALESCE then takes the QR
    // of the signed document.
    const SqlRow document = db.queryFirst(
        "SELECT id, status, COALESCE(NULLIF(clearedQrCode, ''), qrCode) AS printed FROM zatca_documents "
        "WHERE kind = ? AND invoiceId = ? ORDER BY id LIMIT 1",
        {QString::fromLatin1(note ? ZatcaDatabase::kCreditNoteKind : ZatcaDatabase::kInvoiceKind), number});
    // Filled in one of two ways: with a document, by the row bound to it; without one, by a row of
    // the same kind that has no document. In the second query json_valid guards json_extract,
    // which raises an error on malformed text. A row with unreadable facts therefore counts as
    // 388, a sale.
    SqlRow row;
    if (!document.is_null()) {
        held.documentId = sqlvalue::integer(document.value("id", Json(nullptr)), 0);
        held.documentStatus = sqlvalue::text(document.value("status", Json(nullptr)));
        held.printedQr = sqlvalue::text(document.value("printed", Json(nullptr)));
        // By the record's number first: the queue's index.
        row = db.queryFirst("SELECT id, answer FROM zatca_queue WHERE invoiceId = ? AND documentId = ? ORDER BY id LIMIT 1",
                            {number, *held.documentId});
    } else {
        // A credit note's row is the return's, whatever the sale of that number has.
        row = db.queryFirst(std::string("SELECT id, answer FROM zatca_queue WHERE invoiceId = ? AND documentId IS NULL "
                                        "AND COALESCE(json_extract(CASE WHEN json_valid(facts) THEN facts END, '$.kind'), "
                                        "388) ")
                                + (note ? "= 381" : "<> 381") + " ORDER BY id LIMIT 1",
                            {number});
    }
    if (!row.is_null()) {
        held.queueId = sqlvalue::integer(row.value("id", Json(nullptr)), 0);
        held.answer = parsedObject(row.value("answer", Json(nullptr)));
    }
    return held;
}

// The record was stored in a file closed since (a restore replaced it): what the job
// holds is not what the file open now holds under that number.
bool storedElsewhere(const ZatcaDocumentFacts &facts)
{
    // Facts without a file mark count as belonging to the open file. Callers test this before they
    // look anything up by number, because the same number may be another record in the file that
    // is open now.
    return facts.file && *facts.file != einvoice_saves::file();
}

// The save a document is made for, as the program keeps it while under way.
einvoice_saves::Kind saveKind(zatca_document::Kind kind)
{
    // A debit note counts as a sale here, the same split that heldOf and kindName make: credit
    // notes on one side, everything else on the other.
    return kind == zatca_document::Kind::CreditNote ? einvoice_saves::Kind::Return : einvoice_saves::Kind::Sale;
}

// Lets a test stop or act at a named step of the signing, "taken" inside the transaction and
// "committed" after it. Without a hook set it does nothing.
void between(const char *step)
{
    if (zatca_chain_testing::between)
        zatca_chain_testing::between(step);
}

} // namespace

// The buyer's VAT number alone makes an invoice standard; text of spaces does not count. The
// choice goes into the document, picks the type of request, and decides whether settle marks the
// document "cleared" or "reported".
bool ZatcaInvoiceService::isStandard(const Customer &customer)
{
    return hasText(customer.vatNumber) && !customer.vatNumber->trimmed().isEmpty();
}

// Signs against the file's next link and advances the station itself. The advance comes after
// signWith, so an exception while signing leaves the counter untaken.
ZatcaInvoiceService::Prepared ZatcaInvoiceService::signSale(const QString &invoiceId, const Json &items,
                                                            double taxAmount, double totalAmount,
                                                            const Customer &customer, const ZatcaSettings &settings,
                                                            const QDateTime &issueTime, const Facts &facts)
{
    ZatcaStation station = ZatcaStation::current();
    const Sale sale{invoiceId, items, QString(), taxAmount, totalAmount, customer, facts, issueTime};
    const ZatcaStation::Link link = station.next(SqliteService::db());
    Prepared p = signWith(station, link, sale, settings);
    // The chain moves on with every document made; the queue keeps it until it is sent.
    station.advance(link.counter, p.hash);
    return p;
}

// Builds the document from the sale and the given link and signs it. It neither stores the result
// nor moves the chain: the caller must keep the document together with the link's counter and the
// new hash. It throws when the number is blank, or when the certificate is absent.
ZatcaInvoiceService::Prepared ZatcaInvoiceService::signWith(ZatcaStation &station, const ZatcaStation::Link &link,
                                                            const Sale &sale, const ZatcaSettings &settings)
{
    // The authority would hold a document without its number, and a return could not
    // name it: nothing is signed and no counter is taken.
    if (sale.invoiceId.trimmed().isEmpty())
        throw std::runtime_error("the document has no number");
    const QByteArray key = station.privateKey();
    const zatca_crypto::Certificate certificate = stationCertificate(settings);

    zatca_document::Document d;
    d.invoiceId = sale.invoiceId;
    // A new uuid at every signing. A resend must therefore use the kept document and not come
    // through here again.
    d.uuid = newUuid();
    // The document states when the sale was made, while the signature below takes the present
    // time. A sale queued at 10:00 and signed at 14:00 is issued at 10:00 and signed at 14:00.
    d.issueTime = sale.saleTime;
    d.standard = isStandard(sale.customer);
    d.customer = sale.customer;
    d.items = sale.items;
    d.taxAmount = sale.taxAmount;
    d.totalAmount = sale.totalAmount;
    d.taxPercent = sale.facts.taxPercent;
    // These two fields are the chain: the document carries its own counter and the hash of the one
    // before it, and its hash becomes the pih of the next. Two documents made from one link would
    // break the chain.
    d.icv = link.counter;
    d.pih = link.previousHash;
    d.kind = sale.facts.kind;
    d.billingReference = sale.facts.billingReference;
    d.billingDate = sale.facts.billingDate;
    d.reason = sale.facts.reason;
    const zatca_document::Signed s = zatca_document::sign(d, settings, key, certificate, Clock::current().now());
    // Filled by position, so the order of the values must follow the order of the fields in
    // Prepared.
    return Prepared{sale.invoiceId, d.uuid, s.hash, s.xml, s.qrCode, d.standard, link.counter, d.kind};
}

// Ends in one of four ways. A record signed before comes back with its stored status in
// heldStatus; a new document comes back without one; a document that cannot be read or signed
// gives nothing and fills signingError; a failure of the database is thrown. Callers rely on
// heldStatus to know whether the document is theirs to send.
std::optional<ZatcaInvoiceService::Kept> ZatcaInvoiceService::keepSigned(ZatcaStation &station, const Sale &sale,
                                                                         const ZatcaSettings &settings,
                                                                         const char *status, QString *signingError)
{
    // The link is read, the document kept and its queue row added in one transaction: a
    // kill or a failed write anywhere before the commit leaves the chain where it was, and
    // after it the file holds the document the next one continues.
    Database &db = SqliteService::db();
    Transaction tx(db);
    // Signed once, by what the file holds: a record that has its document (made by a job
    // that came first, the resend, another program) keeps it, and takes no counter.
    const Held held = heldOf(db, sale.facts.kind, sale.invoiceId);
    if (held.documentId) {
        // An unreadable document stops here with an error. Signing the record afresh would put a
        // second document for it into the chain.
        std::optional<Prepared> kept = keptDocument(db, *held.documentId);
        if (!kept) {
            if (signingError)
                *signingError = QStringLiteral("the signed document of this record cannot be read");
            return std::nullopt;
        }
        einvoice_saves::ended(saveKind(sale.facts.kind), sale.invoiceId);
        // The buyer's copy shows the cleared QR when the authority sent one, so a reprint is given
        // that one and not the QR made here.
        if (!held.printedQr.isEmpty())
            kept->qrCode = held.printedQr;
        // A queue id of 0 means that no row holds the document, which is the case once it was
        // accepted, because settle deletes the row then.
        return Kept{std::move(*kept), held.queueId.value_or(0), held.documentStatus, held.answer};
    }
    const ZatcaStation::Link link = station.next(db);
    std::optional<Prepared> p;
    try {
        p = signWith(station, link, sale, settings);
    } catch (const std::exception &e) {
        // Signing failures are reported and not thrown, so that processInvoice can still queue the
        // sale unsigned. The transaction ends without a commit and the link stays free.
        if (signingError)
            *signingError = zatcaErrorText(e);
        return std::nullopt;
    }
    const qint64 documentId =
        ZatcaDatabase().keepDocument(kindName(p->kind), p->invoiceId, p->uuid, p->hash, p->icv, p->qrCode, p->xml);
    qint64 queueId = 0;
    if (held.queueId) {
        // Queued meanwhile to be signed later (the walk, here or in another program): it
        // is signed in that row, whose first request starts now.
        queueId = *held.queueId;
        // lastRetry starts the waiting time of a request under way. processPendingInvoices leaves
        // a row with a document alone until inFlightLimit has passed since this moment, so that it
        // does not send beside the first sender.
        db.execute("UPDATE zatca_queue SET documentId = ?, status = ?, lastRetry = ? WHERE id = ?",
                   {documentId, QString::fromLatin1(status), localIsoTimestamp(Clock::current().now()), queueId});
        einvoice_saves::ended(saveKind(sale.facts.kind), sale.invoiceId);
    } else {
        queueId = addToQueue(sale, documentId, status);
    }
    // From here the document and its counter are fixed in the file. The station's copy is moved
    // only afterwards, so it cannot run ahead of what the file holds.
    tx.commit();
    between("committed");
    mirror(station, *p);
    return Kept{std::move(*p), queueId};
}

// Brings the station's own copy of the counter and hash up to the committed document. A failure is
// written to the console and goes no further, so the caller still sends the document.
void ZatcaInvoiceService::mirror(ZatcaStation &station, const Prepared &prepared)
{
    // A copy only: the file is the chain, so a copy that cannot be written loses nothing.
    try {
        station.advance(prepared.icv, prepared.hash);
    } catch (const std::exception &e) {
        console::line(QStringLiteral("⚠️ %1").arg(QString::fromUtf8(e.what())));
    }
}

// The part of signing for a print that both prepareInvoice and prepareInvoiceAsync use. It takes
// its arguments by value because the second runs it on the database worker. Nothing comes back for
// a replaced file, for a link that is switched off, or for a failed signing; the switched-off case
// leaves no console line, as it is no error.
std::optional<ZatcaInvoiceService::Kept> ZatcaInvoiceService::prepareOn(ZatcaStation station, Sale sale)
{
    if (storedElsewhere(sale.facts)) {
        console::line(QStringLiteral("⚠️ لم تُوقَّع الفاتورة %1: استُبدل الملف الذي حُفظت فيه").arg(sale.invoiceId));
        return std::nullopt;
    }
    const std::optional<ZatcaSettings> settings = ZatcaDatabase().getSettings();
    if (!settings || !settings->isActive)
        return std::nullopt;
    QString signingError;
    // Queued at once: should the report never follow, the resend still sends it.
    std::optional<Kept> kept = keepSigned(station, sale, *settings, kSigned, &signingError);
    if (!kept)
        console::line(QStringLiteral("⚠️ تعذر توقيع الفاتورة %1: %2").arg(sale.invoiceId, signingError));
    return kept;
}

// Signs before the report is sent, so that the printed receipt can carry the signed QR. This form
// does its work on the calling thread and blocks until the document is committed. The document is
// put aside under the invoice number, where processInvoice picks it up to send it.
std::optional<QString> ZatcaInvoiceService::prepareInvoice(const QString &invoiceId, const Json &items,
                                                           double taxAmount, double totalAmount,
                                                           const Customer &customer, const Facts &facts)
{
    try {
        // Without its number a sale is not signed; its report says why.
        if (invoiceId.trimmed().isEmpty())
            return std::nullopt;
        const Sale sale{invoiceId, items, QString(), taxAmount, totalAmount, customer, facts,
                        facts.issued.value_or(Clock::current().now())};
        std::optional<Kept> kept = prepareOn(ZatcaStation::current(), sale);
        if (!kept)
            return std::nullopt;
        // Copied first, because kept is moved into m_prepared below.
        const QString qr = kept->prepared.qrCode;
        // One the file held already is not this print's to send: its report says what became of it.
        if (!kept->heldStatus)
            m_prepared.insert(invoiceId, std::move(*kept));
        return qr;
    } catch (const std::exception &e) {
        console::line(QStringLiteral("⚠️ تعذر توقيع الفاتورة %1: %2").arg(invoiceId, QString::fromUtf8(e.what())));
        return std::nullopt;
    }
}

// Does the same as prepareInvoice but signs on the database worker. The parameters are values
// because the caller's arguments may be gone while this coroutine is suspended.
QCoro::Task<std::optional<QString>> ZatcaInvoiceService::prepareInvoiceAsync(QString invoiceId, Json items,
                                                                            double taxAmount, double totalAmount,
                                                                            Customer customer, Facts facts)
{
    try {
        if (invoiceId.trimmed().isEmpty())
            co_return std::nullopt;
        // invoiceId is copied and not moved: it is needed again as the key in m_prepared and in
        // the error line.
        const Sale sale{invoiceId, std::move(items), QString(), taxAmount, totalAmount, std::move(customer), facts,
                        facts.issued.value_or(Clock::current().now())};
        auto preparing = onWorker([station = ZatcaStation::current(), sale] { return prepareOn(station, sale); });
        std::optional<Kept> kept = co_await preparing;
        if (!kept)
            co_return std::nullopt;
        // m_prepared is touched only after the await, in the coroutine and not in the job, so the
        // worker does not share it.
        const QString qr = kept->prepared.qrCode;
        if (!kept->heldStatus)
            m_prepared.insert(invoiceId, std::move(*kept));
        co_return qr;
    } catch (const std::exception &e) {
        console::line(QStringLiteral("⚠️ تعذر توقيع الفاتورة %1: %2").arg(invoiceId, QString::fromUtf8(e.what())));
    }
    co_return std::nullopt;
}

// The stored kind knows two values. A debit note is filed as an invoice, and keptDocument
// recognises it again from the type code in the signed text.
QString ZatcaInvoiceService::kindName(Kind kind)
{
    return QString::fromLatin1(kind == Kind::CreditNote ? ZatcaDatabase::kCreditNoteKind : ZatcaDatabase::kInvoiceKind);
}

std::vector<ZatcaInvoiceService::Rejection> ZatcaInvoiceService::rejections()
{
    return rejectionsOf(m_db.getRejected());
}

// Reads the two JSON columns of refused rows: facts for the kind, and answer as settle wrote it,
// with the HTTP status and the messages. Unreadable columns give an invoice, status 0 and no
// messages, so the refused row is still listed.
std::vector<ZatcaInvoiceService::Rejection> ZatcaInvoiceService::rejectionsOf(const SqlRows &rejectedRows)
{
    std::vector<Rejection> out;
    for (const SqlRow &row : rejectedRows) {
        Rejection r;
        r.invoiceId = sqlvalue::text(row.value("invoiceId", Json(nullptr)));
        r.kind = kindOf(parsedObject(row.value("facts", Json(nullptr))).value("kind", 388));
        const Json answer = parsedObject(row.value("answer", Json(nullptr)));
        r.status = answer.value("status", 0);
        for (const Json &m : answer.value("messages", Json::array()))
            r.messages << json::toQString(m);
        out.push_back(std::move(r));
    }
    return out;
}

// The wording for a document inside a longer sentence. Return 12 gives "the credit note for return
// 12" in English; a blank number gives "a return" or "a sale", so the sentence still reads.
QString ZatcaInvoiceService::documentName(Kind kind, const QString &number, bool arabic)
{
    const bool note = kind == Kind::CreditNote;
    if (number.trimmed().isEmpty())
        return note ? (arabic ? QStringLiteral("مرتجع") : QStringLiteral("a return"))
                    : (arabic ? QStringLiteral("فاتورة مبيعات") : QStringLiteral("a sale"));
    if (note)
        return (arabic ? QStringLiteral("الإشعار الدائن للمرتجع %1") : QStringLiteral("the credit note for return %1"))
            .arg(number);
    return (arabic ? QStringLiteral("الفاتورة %1") : QStringLiteral("invoice %1")).arg(number);
}

std::vector<ZatcaInvoiceService::Notice> ZatcaInvoiceService::notices()
{
    return noticesAfter(ZatcaStation::current().warningsSeen());
}

// Builds the list from the log in two parts with different rules: a document not reported stays
// until its record is reported or cleared, a warning stays until its log id is at or below seen.
// The part not reported comes first, and each part runs from new to old.
std::vector<ZatcaInvoiceService::Notice> ZatcaInvoiceService::noticesAfter(qint64 seen)
{
    std::vector<Notice> out;
    Database &db = ZatcaDatabase().database();
    const auto add = [&out](const SqlRow &row, bool warning) {
        // Written by this service: the Arabic line, the English line, then the authority's.
        QStringList lines = sqlvalue::text(row.value("errorMessage", Json(nullptr))).split(QLatin1Char('\n'));
        const QString action = sqlvalue::text(row.value("action", Json(nullptr)));
        Notice n;
        n.logId = sqlvalue::integer(row.value("id", Json(nullptr)), 0);
        n.invoiceId = sqlvalue::text(row.value("invoiceId", Json(nullptr)));
        n.kind = action.startsWith(QLatin1String("CREDIT_NOTE")) ? Kind::CreditNote : Kind::Invoice;
        n.warning = warning;
        // Relies on the layout that notReported, tellAwaited and settle write. value() gives empty
        // text for a line that is not there, and mid(2) an empty list, so a shorter entry causes
        // no error.
        n.arabic = lines.value(0);
        n.english = lines.value(1);
        n.messages = lines.mid(2);
        out.push_back(std::move(n));
    };
    // What was never reported stays until it is: a return is settled by its credit note.
    QSet<QString> named;
    // Newest first, which the set above depends on: the first line met for a document is its
    // latest reason, and older ones are passed over.
    for (const SqlRow &row : db.query(
             "SELECT id, invoiceId, action, errorMessage FROM zatca_logs WHERE action IN (?, ?) ORDER BY id DESC",
             {QString::fromLatin1(kCreditNoteNotReported), QString::fromLatin1(kInvoiceNotReported)})) {
        const QString number = sqlvalue::text(row.value("invoiceId", Json(nullptr)));
        const QString action = sqlvalue::text(row.value("action", Json(nullptr)));
        // A line without a number cannot be matched with a document or with another line. Each of
        // these is listed, and none of them is removed by a later report.
        if (!number.trimmed().isEmpty()) {
            if (named.contains(action + QLatin1Char(':') + number))
                continue;   // the newest reason stands for the document
            // The action is part of the key so that a return does not hide the sale with the same
            // number.
            named.insert(action + QLatin1Char(':') + number);
            const QString kind = QString::fromLatin1(action == QLatin1String(kCreditNoteNotReported)
                                                         ? ZatcaDatabase::kCreditNoteKind
                                                         : ZatcaDatabase::kInvoiceKind);
            // Looks for success under the same kind and number. A credit note that was reported
            // after all removes the notice of its return, while one that is merely signed or
            // rejected does not.
            const Json reported = db.queryValue(
                "SELECT COUNT(*) FROM zatca_documents WHERE kind = ? AND invoiceId = ? AND status IN ('reported', 'cleared')",
                {kind, number});
            if (sqlvalue::integer(reported, 0) > 0)
                continue;
        }
        add(row, false);
    }
    // A warning needs reading once: it leaves when seen on the log screen.
    for (const SqlRow &row : db.query("SELECT id, invoiceId, action, errorMessage FROM zatca_logs WHERE action IN (?, ?) "
                                      "AND id > ? ORDER BY id DESC LIMIT 100",
                                      {QString::fromLatin1(kAcceptedWithWarnings),
                                       QString::fromLatin1(kCreditNoteAcceptedWithWarnings), seen}))
        add(row, true);
    return out;
}

// The mark only moves forward. Showing an older part of the log cannot bring back warnings that
// were already seen.
void ZatcaInvoiceService::markWarningsSeen(qint64 throughLogId)
{
    ZatcaStation station = ZatcaStation::current();
    if (throughLogId > station.warningsSeen())
        station.setWarningsSeen(throughLogId);
}

// Involves no key, no counter and no queue row, so it works while the link is switched off. Both
// the VAT number given and the one in the settings are passed on, and the time in the code is the
// present one.
QString ZatcaInvoiceService::getSimpleQRCode(const QString &sellerName, const std::optional<QString> &vatNumber,
                                             double taxAmount, double totalAmount)
{
    const std::optional<ZatcaSettings> settings = m_db.getSettings();
    const std::optional<QString> stored = settings ? settings->vatNumber : std::nullopt;
    return ZatcaQRService::simpleQRCode(sellerName, vatNumber, stored, taxAmount, totalAmount,
                                        Clock::current().now());
}

// A failure of the test itself counts as offline. Callers then give the row back to the queue and
// do not treat the sale as failed.
QCoro::Task<bool> ZatcaInvoiceService::checkInternetConnection(ZatcaSettings settings)
{
    try {
        co_return co_await m_api.testConnection(std::move(settings));
    } catch (const std::exception &) {
        co_return false;
    }
}

// Adds the row that later sending depends on. Its three callers hold a transaction, so the new row
// and the removal of the awaited note are committed together. A null documentId means that the
// record is still to be signed.
qint64 ZatcaInvoiceService::addToQueue(const Sale &sale, std::optional<qint64> documentId, const char *status)
{
    Json row = Json::object();
    row["invoiceId"] = sale.invoiceId.toStdString();
    row["sellerName"] = sale.sellerName.toStdString();
    row["totalAmount"] = sale.totalAmount;
    row["taxAmount"] = sale.taxAmount;
    // Stored as JSON text, which processPendingInvoices parses and requires to be a list; the
    // signing of a row without a document starts from it.
    row["items"] = json::dump(sale.items).toStdString();
    row["invoiceType"] = isStandard(sale.customer) ? "standard" : "simplified";
    row["customerName"] = optionalJson(sale.customer.name);
    row["customerVatNumber"] = optionalJson(sale.customer.vatNumber);
    row["customerAddress"] = optionalJson(sale.customer.address);
    row["status"] = status;
    row["retryCount"] = 0;
    // The sale's own time: the document was issued then.
    row["createdAt"] = localIsoTimestamp(sale.saleTime).toStdString();
    // What the row is, in the same insert: a row signed later keeps its kind and the
    // invoice it corrects.
    row["documentId"] = documentId ? Json(*documentId) : Json(nullptr);
    row["facts"] = json::dump(factsJson(sale.facts)).toStdString();
    Database &db = SqliteService::db();
    const qint64 queueId = db.insertRow("zatca_queue", row);
    // The record can be found in the queue from now on, so the walk for unreported records no
    // longer has to leave it to its own save.
    einvoice_saves::ended(saveKind(sale.facts.kind), sale.invoiceId);
    // The Online write it was awaited for has its e-invoice under way now.
    db.execute("DELETE FROM zatca_awaiting WHERE id = (SELECT id FROM zatca_awaiting WHERE kind = ? AND total = ? "
               "ORDER BY id LIMIT 1)",
               {kindNumber(sale.facts.kind), money_round::text(sale.totalAmount)});
    return queueId;
}

// Leaves a mark before a write goes to the server, when the record has no number yet. addToQueue
// later finds the note by kind and by the text of the amount, so both must form that text with
// money_round::text. Two sales of the same amount have interchangeable notes, and each removes one
// of them, the oldest first. Nothing is noted while the link is off.
std::optional<qint64> ZatcaInvoiceService::noteAwaiting(Kind kind, double totalAmount)
{
    const std::optional<ZatcaSettings> settings = ZatcaDatabase().getSettings();
    if (!settings || !settings->isActive)
        return std::nullopt;
    return SqliteService::db().insertRow(
        "zatca_awaiting", Json{{"kind", kindNumber(kind)},
                               {"total", money_round::text(totalAmount).toStdString()},
                               {"createdAt", localIsoTimestamp(Clock::current().now()).toStdString()}});
}

void ZatcaInvoiceService::dropAwaiting(qint64 noteId)
{
    SqliteService::db().execute("DELETE FROM zatca_awaiting WHERE id = ?", {noteId});
}

QCoro::Task<std::optional<qint64>> ZatcaInvoiceService::noteAwaitingOnWorker(Kind kind, double totalAmount)
{
    auto noting = SqliteService::runOrNothing([kind, totalAmount] { return noteAwaiting(kind, totalAmount); });
    // The outer optional belongs to the job, the inner one to noteAwaiting. If either is empty
    // there is no note to drop later.
    const std::optional<std::optional<qint64>> note = co_await noting;
    co_return note ? *note : std::nullopt;
}

QCoro::Task<> ZatcaInvoiceService::dropAwaitingOnWorker(qint64 noteId)
{
    auto dropping = SqliteService::runOrNothing([noteId] {
        dropAwaiting(noteId);
        return true;
    });
    co_await dropping;
}

// Turns awaited notes that are older than the settling time into log lines, which noticesAfter
// then shows. Younger notes are left, because the answer to their write may still come.
void ZatcaInvoiceService::tellAwaited(std::chrono::seconds settling)
{
    Database &db = SqliteService::db();
    // With a settling time of 90 seconds at 12:00:00, notes up to 11:58:30 are taken. SQL compares
    // the times as text, so both sides must be written by localIsoTimestamp.
    const QString until = localIsoTimestamp(Clock::current().now().addSecs(-settling.count()));
    Transaction tx(db);
    const SqlRows notes =
        db.query("SELECT id, kind, total, createdAt FROM zatca_awaiting WHERE createdAt <= ? ORDER BY id", {until});
    if (notes.empty())
        return;
    ZatcaDatabase log;
    for (const SqlRow &n : notes) {
        const bool note = sqlvalue::integer(n.value("kind", Json(nullptr)), 0) == kindNumber(Kind::CreditNote);
        const QString total = sqlvalue::text(n.value("total", Json(nullptr)));
        const std::optional<QDateTime> sent = ZatcaSettings::parseIso(sqlvalue::text(n.value("createdAt", Json(nullptr))));
        const QString at = sent ? sent->toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
        // Told by what a person can find it by, as a write without its number is.
        const QString arabic =
            QStringLiteral("لم يُبلَّغ عن %1 بمبلغ %2 (%3) للهيئة: أُرسل إلى الخادم ولم تُصنع فاتورته الإلكترونية "
                           "(توقف البرنامج أو لم يصل رد الخادم)، فقد يكون محفوظاً على الخادم دون فاتورة إلكترونية.")
                .arg(note ? QStringLiteral("المرتجع") : QStringLiteral("فاتورة المبيعات"), total, at);
        const QString english =
            QStringLiteral("%1 of %2 (%3) is not reported to the authority: it was sent to the server, but its "
                           "e-invoice was never made (the program stopped or the server's answer was lost), so the "
                           "server may hold it without an e-invoice.")
                .arg(note ? QStringLiteral("The return") : QStringLiteral("The sale"), total, at);
        // Logged without a number, since none is known. Each note is deleted in the transaction
        // that logs it: a stop before the commit leaves the note to be told next time, and a told
        // one does not come back.
        log.saveLog(QString(), QString::fromLatin1(note ? kCreditNoteNotReported : kInvoiceNotReported),
                    QStringLiteral("FAILED"), arabic + QLatin1Char('\n') + english);
        db.execute("DELETE FROM zatca_awaiting WHERE id = ?", {n.value("id", Json(nullptr))});
    }
    tx.commit();
}

// Repeats the step until no rows lie beyond the mark, and counts what was queued. It holds the
// calling thread for the whole walk; queueUnreportedOnWorker gives way between steps.
int ZatcaInvoiceService::queueUnreported(std::chrono::seconds settling)
{
    int queued = 0;
    Unreported step;
    do {
        step = queueUnreportedStep(settling);
        queued += step.queued;
    } while (step.more);
    return queued;
}

QCoro::Task<> ZatcaInvoiceService::queueUnreportedOnWorker(std::chrono::seconds settling)
{
    // One job per step: a sale saved meanwhile waits for one step at most.
    for (bool more = true; more;) {
        auto stepping = onWorker([settling] { return queueUnreportedStep(settling); });
        more = (co_await stepping).more;
    }
}

// One bounded step of the search for records without an e-invoice. It reads a range of sale and
// return ids from the stored mark, queues those that have neither a document nor a queue row, and
// moves the mark. Nothing is signed here, so no counter is used; processPendingInvoices signs the
// rows later.
ZatcaInvoiceService::Unreported ZatcaInvoiceService::queueUnreportedStep(std::chrono::seconds settling)
{
    // Comes before the settings are checked, so awaited notes are told even after the link was
    // switched off.
    tellAwaited(settling);
    const std::optional<ZatcaSettings> settings = ZatcaDatabase().getSettings();
    if (!settings || !settings->isActive)
        return {};
    Database &db = SqliteService::db();
    // A chain that ran before this file kept documents: its sales were reported then.
    const bool kept = !db.queryValue("SELECT MAX(id) FROM zatca_documents").is_null();
    if (!kept && ZatcaStation::current().next().counter > 1)
        return {};
    Transaction tx(db);
    // From the first switching on, whatever was switched off and on since: the mark
    // moves only past what has its e-invoice, a queue row, or never needs one.
    local_schema::markEInvoicingStart(db, settings->lastSync ? localIsoTimestamp(*settings->lastSync) : QString());
    // By numbers only: a clock set wrong at any time moves no sale out of it.
    const SqlRow mark = db.queryFirst("SELECT salesFrom, returnsFrom FROM zatca_unreported WHERE id = 1");
    if (mark.is_null())
        return {};
    // The step covers ids from the mark up to, but not including, the mark plus kUnreportedStep.
    // With a mark of 101 and a step of 50 these are 101 to 150. Gaps in the numbers only make the
    // step smaller.
    const qint64 salesFrom = sqlvalue::integer(mark.value("salesFrom", Json(nullptr)), 0);
    const qint64 returnsFrom = sqlvalue::integer(mark.value("returnsFrom", Json(nullptr)), 0);
    const QString invoiceKind = QString::fromLatin1(ZatcaDatabase::kInvoiceKind);
    const QString noteKind = QString::fromLatin1(ZatcaDatabase::kCreditNoteKind);
    // Each by its number: the rows from the mark on, never a scan of the year.
    const char *saleUnreported =
        "NOT EXISTS (SELECT 1 FROM zatca_documents d WHERE d.kind = ? AND d.invoiceId = CAST(s.id AS TEXT)) "
        "AND NOT EXISTS (SELECT 1 FROM zatca_queue q WHERE q.invoiceId = CAST(s.id AS TEXT) "
        "AND COALESCE(json_extract(q.facts, '$.kind'), 388) <> 381)";
    // The tests differ in 381 because sales and returns share the queue's number column: a queued
    // sale 7 must not make return 7 look reported.
    const char *returnUnreported =
        "NOT EXISTS (SELECT 1 FROM zatca_documents d WHERE d.kind = ? AND d.invoiceId = CAST(r.id AS TEXT)) "
        "AND NOT EXISTS (SELECT 1 FROM zatca_queue q WHERE q.invoiceId = CAST(r.id AS TEXT) "
        "AND json_extract(q.facts, '$.kind') = 381)";
    // NOT INDEXED keeps SQLite from choosing another index for this query; the range of ids still
    // goes by the table's primary key.
    const SqlRows sales = db.query(
        std::string("SELECT s.id, s.customer_id, s.tax_amount, s.final_amount, s.tax_percent, s.created_at "
                    "FROM sales_invoices s NOT INDEXED WHERE s.id >= ? AND s.id < ? AND ")
            + saleUnreported + " ORDER BY s.id",
        {salesFrom, salesFrom + kUnreportedStep, invoiceKind});
    // Whatever its stamp says, a record is signed once the walk reaches it; only one whose
    // own save is under way in this program is left to that save.
    const QDateTime now = Clock::current().now();
    // Falls back to the present time when the stamp cannot be read, so the result has a value and
    // can be dereferenced below. The queue row also needs a readable time, because a row without
    // one is refused when it is sent.
    const auto issuedOf = [&now](const SqlRow &row) {
        return ZatcaSettings::parseIso(sqlvalue::text(row.value("created_at", Json(nullptr)))).value_or(now);
    };
    // The first sale left to its own save. Later sales in the step are still queued; the mark
    // stops at this one, and when the next walk passes over them again the query leaves them out.
    std::optional<qint64> salesHeld;
    int queued = 0;
    for (const SqlRow &s : sales) {
        const qint64 id = sqlvalue::integer(s.value("id", Json(nullptr)), 0);
        if (einvoice_saves::underWay(einvoice_saves::Kind::Sale, id, settling)) {
            salesHeld = salesHeld.value_or(id);
            continue;
        }
        const std::optional<QDateTime> issued = issuedOf(s);
        // Rebuilds the lines from the database in the shape that the point of sale passes, because
        // the signing reads the same keys whichever way a sale came.
        Json items = Json::array();
        for (const SqlRow &d : db.query("SELECT * FROM sales_invoice_details WHERE invoice_id = ? ORDER BY id", {id})) {
            Json addons = Json::array();
            for (const SqlRow &a : db.query("SELECT addons_name, addons_price, addons_quantity FROM sales_invoice_addons "
                                            "WHERE invoice_detail_id = ? ORDER BY id",
                                            {d.value("id", Json(nullptr))}))
                addons.push_back({{"addons_name", sqlvalue::text(a.value("addons_name", Json(nullptr))).toStdString()},
                                  {"addons_price", sqlvalue::number(a.value("addons_price", Json(nullptr)))},
                                  {"addons_quantity", sqlvalue::number(a.value("addons_quantity", Json(nullptr)))}});
            items.push_back({{"product_id", sqlvalue::text(d.value("product_id", Json(nullptr))).toStdString()},
                             {"product_name", sqlvalue::text(d.value("product_name", Json(nullptr))).toStdString()},
                             {"quantity", sqlvalue::number(d.value("quantity", Json(nullptr)))},
                             {"unit_price", sqlvalue::number(d.value("unit_price", Json(nullptr)))},
                             {"total_price", sqlvalue::number(d.value("total_price", Json(nullptr)))},
                             {"unit", sqlvalue::text(d.value("unit", Json(nullptr))).toStdString()},
                             {"addons", std::move(addons)},
                             {"addons_price", sqlvalue::number(d.value("addons_price", Json(nullptr)))}});
        }
        const Customer customer = buyerOf(sqlvalue::text(s.value("customer_id", Json(nullptr))));
        const double tax = sqlvalue::number(s.value("tax_amount", Json(nullptr)));
        Facts facts;
        // A sale without VAT gets a rate of 0 even when its row stores one: tax 0 with a stored 15
        // gives 0. The rate is then stated and not left to be derived from the totals.
        facts.taxPercent = tax != 0 ? sqlvalue::number(s.value("tax_percent", Json(nullptr))) : 0.0;
        facts.issued = issued;
        const Sale sale{QString::number(id), std::move(items), QString(), tax,
                        sqlvalue::number(s.value("final_amount", Json(nullptr))), customer, facts, *issued};
        // Queued without a document. The row gets its counter when processPendingInvoices reaches
        // it in queue order.
        addToQueue(sale, std::nullopt, kPending);
        ++queued;
    }
    // Returns without their credit note, as the return's own save would have made it.
    const SqlRows returns = db.query(
        std::string("SELECT r.id, r.original_invoice_id, r.total_return_amount, r.tax_return_percent, r.final_return_amount, "
        "r.return_reason, r.created_at, s.created_at AS sold, s.tax_amount AS sale_tax, s.total_amount AS sale_lines, "
        "s.final_amount AS sale_net, s.customer_id "
        "FROM returns_sales_invoices r NOT INDEXED LEFT JOIN sales_invoices s ON s.id = r.original_invoice_id "
        "WHERE r.id >= ? AND r.id < ? AND ")
            + returnUnreported + " ORDER BY r.id",
        {returnsFrom, returnsFrom + kUnreportedStep, noteKind});
    std::optional<qint64> returnsHeld;
    for (const SqlRow &r : returns) {
        const qint64 id = sqlvalue::integer(r.value("id", Json(nullptr)), 0);
        if (einvoice_saves::underWay(einvoice_saves::Kind::Return, id, settling)) {
            returnsHeld = returnsHeld.value_or(id);
            continue;
        }
        const std::optional<QDateTime> issued = issuedOf(r);
        Json items = Json::array();
        for (const SqlRow &d : db.query("SELECT * FROM returns_sales_invoice_details WHERE return_invoice_id = ? ORDER BY id",
                                        {id})) {
            // The return keeps one amount per line, so the add-ons are what goes beyond quantity
            // times price: 2 at 10 with 23 returned gives 3. When less was returned, for example
            // 18, the result is held at 0 and does not become negative.
            const double quantity = sqlvalue::number(d.value("return_quantity", Json(nullptr)));
            const double price = sqlvalue::number(d.value("unit_price", Json(nullptr)));
            const double value = sqlvalue::number(d.value("return_amount", Json(nullptr)));
            items.push_back({{"product_id", sqlvalue::text(d.value("original_item_id", Json(nullptr))).toStdString()},
                             {"product_name", sqlvalue::text(d.value("product_name", Json(nullptr))).toStdString()},
                             {"quantity", quantity},
                             {"unit_price", price},
                             {"total_price", value},
                             {"unit", sqlvalue::text(d.value("unit", Json(nullptr))).toStdString()},
                             {"addons", Json::array()},
                             {"addons_price", std::max(0.0, value - quantity * price)}});
        }
        // What the sale itself says of its date and buyer. creditNoteFacts uses it where the
        // invoice's signed document does not say.
        ZatcaReturnedSale sold;
        sold.sold = ZatcaSettings::parseIso(sqlvalue::text(r.value("sold", Json(nullptr))));
        sold.buyer = buyerOf(sqlvalue::text(r.value("customer_id", Json(nullptr))));
        const QString original = sqlvalue::text(r.value("original_invoice_id", Json(nullptr)));
        const SqlRow invoiceDocument = ZatcaDatabase().document(QString::fromLatin1(ZatcaDatabase::kInvoiceKind), original);
        // Decided by the sale's VAT and not by the return's rate. It applies both to the VAT given
        // back and to the rate stated, which is 0 for a return of an untaxed sale.
        const bool taxed = sqlvalue::number(r.value("sale_tax", Json(nullptr))) != 0;
        const double percent = sqlvalue::number(r.value("tax_return_percent", Json(nullptr)));
        const double net = sqlvalue::number(r.value("final_return_amount", Json(nullptr)));
        const double total = sqlvalue::number(r.value("total_return_amount", Json(nullptr)));
        // The VAT the return gave back, as its save reported it; a sale keeps one return here.
        const double tax = return_totals::taxGivenBack(
            {sqlvalue::number(r.value("sale_lines", Json(nullptr))), percent, taxed,
             sqlvalue::number(r.value("sale_tax", Json(nullptr))), sqlvalue::number(r.value("sale_net", Json(nullptr)))},
            total, net, {});
        // Filled by creditNoteFacts through its last argument, so the sale must be put together
        // after that call.
        Customer customer;
        const Facts facts = creditNoteFacts(
            invoiceDocument.is_null() ? QString() : sqlvalue::text(invoiceDocument.value("xml", Json(nullptr))), original,
            sold, sqlvalue::text(r.value("return_reason", Json(nullptr))), taxed ? percent : 0.0, issued, &customer);
        const Sale sale{QString::number(id), std::move(items), QString(), tax, net, customer, facts, *issued};
        addToQueue(sale, std::nullopt, kPending);
        ++queued;
    }
    // The mark stops at the first row still left to its own save, else goes past the rows
    // looked at; more wait when rows lie past it.
    bool more = false;
    // Finds the new mark for one table. A held row puts the mark on itself and does not ask for
    // more, so the loop does not keep turning on a save that is still running; the next walk
    // starts at that row.
    const auto next = [&db, &more](const char *table, qint64 from, std::optional<qint64> held) {
        if (held)
            return *held;
        const qint64 last = sqlvalue::integer(db.queryValue("SELECT MAX(id) FROM " + std::string(table)), 0);
        more = more || last >= from + kUnreportedStep;
        // From 101 with a step of 50: a last id of 400 gives 151 and more to do, a last id of 120
        // gives 121 and nothing more. A last id of 90, after rows were deleted, gives 101, because
        // the mark does not go back.
        return std::max(from, std::min(from + kUnreportedStep, last + 1));
    };
    // Moved in the transaction that added the queue rows. A mark saved without its rows would pass
    // over those records for good.
    db.execute("UPDATE zatca_unreported SET salesFrom = ?, returnsFrom = ? WHERE id = 1",
               {next("sales_invoices", salesFrom, salesHeld), next("returns_sales_invoices", returnsFrom, returnsHeld)});
    tx.commit();
    if (queued > 0)
        console::line(QStringLiteral("⚠️ %1 مستند بلا فاتورة إلكترونية أضيف إلى الطابور").arg(queued));
    return Unreported{queued, more};
}

// Takes a row only if its status is still the one the caller read. The check and the change are
// one statement, and RETURNING yields a row only when it matched, so a sender that comes after the
// status changed gets false. lastRetry starts the waiting time for other senders.
bool ZatcaInvoiceService::claim(qint64 queueId, const QString &from)
{
    const SqlRows taken = SqliteService::db().query(
        "UPDATE zatca_queue SET status = ?, lastRetry = ? WHERE id = ? AND status = ? RETURNING id",
        {QString::fromLatin1(kSending), localIsoTimestamp(Clock::current().now()), queueId, from});
    return !taken.empty();
}

// Changes the status alone. retryCount stays as it was, so giving a row back because there is no
// connection does not count as a try.
void ZatcaInvoiceService::release(qint64 queueId, const char *status)
{
    SqliteService::db().execute("UPDATE zatca_queue SET status = ? WHERE id = ?", {QString::fromLatin1(status), queueId});
}

// status is captured as a pointer and read later on the worker, so it must be one of the constants
// and not the text of a temporary.
QCoro::Task<> ZatcaInvoiceService::releaseLater(qint64 queueId, const char *status)
{
    auto releasing = SqliteService::runOrNothing([queueId, status] {
        release(queueId, status);
        return true;
    });
    co_await releasing;
}

// How long a request may at most be under way, with a minute to spare. With 10 seconds for the
// test and 30 for the call this is 100 seconds. It has two uses: a row already taken is left alone
// for this long, and so is a record whose own save is running.
std::chrono::seconds ZatcaInvoiceService::inFlightLimit() const
{
    // A first request is over by then: the reachability test and the call both have a limit.
    return std::chrono::duration_cast<std::chrono::seconds>(ZatcaAPIService::kConnectionTestTimeout
                                                            + m_api.callTimeout())
        + std::chrono::seconds(60);
}

// Sends a document that is already signed and queued, then has the answer recorded on the worker.
// A failed request is not thrown but comes back as Unavailable, with its text among the messages.
// The row must be marked as sending before this is called.
QCoro::Task<ZatcaInvoiceService::Settled> ZatcaInvoiceService::deliver(qint64 queueId, Prepared prepared,
                                                                       ZatcaSettings settings)
{
    const QString base64 = QString::fromLatin1(prepared.xml.toUtf8().toBase64());
    Settled settled;
    // Stays 0 when the request throws before there is an answer, and settle then stores 0 as the
    // status.
    int status = 0;
    try {
        auto sending = m_api.sendInvoice(prepared.standard, base64, prepared.hash, settings, prepared.uuid);
        const ZatcaAPIService::Answer answer = co_await sending;
        status = answer.status;
        settled.reply = answer.reply;
        settled.messages = zatcaGatewayMessages(answer.body);
        // The order matters: 409, 401 and 403 lie within 400 to 499 and must be tested before the
        // rule for rejections, or a document the gateway already has would be filed as refused.
        // 408 and 429 are left out of that rule, so they end as Unavailable and are tried again.
        // So does a 200 whose body is no JSON object.
        if (status == 208 || status == 409)
            settled.outcome = Outcome::AlreadyHad;
        else if ((status == 200 || status == 202) && answer.reply.is_object())
            settled.outcome = Outcome::Done;
        else if (status == 401 || status == 403)
            settled.outcome = Outcome::Unauthorised;
        else if (status >= 400 && status < 500 && status != 408 && status != 429)
            settled.outcome = Outcome::Rejected;
        else
            settled.outcome = Outcome::Unavailable;
        if (settled.outcome == Outcome::Done) {
            settled.warnings = zatcaGatewayWarnings(answer.body);
            // 202, or checks whose status is a warning, is an acceptance with warnings even
            // when no messages came: the authority's status then stands for them.
            QString checks;
            // Both the block and its status are tested for their type first, as the body comes
            // from outside and a field may be absent or of another kind.
            if (const auto results = answer.reply.find("validationResults");
                results != answer.reply.end() && results->is_object()) {
                const Json value = results->value("status", Json());
                if (value.is_string())
                    checks = QString::fromStdString(value.get<std::string>()).trimmed();
            }
            const bool warned = status == 202 || checks.compare(QLatin1String("WARNING"), Qt::CaseInsensitive) == 0;
            // Gives the log something to show: "HTTP 202 WARNING", or just "HTTP 202" when the
            // status is empty, with the trailing space trimmed off.
            if (warned && settled.warnings.isEmpty())
                settled.warnings << QStringLiteral("HTTP %1 %2").arg(status).arg(checks).trimmed();
        }
        // An answer without readable messages still has to say something to the cashier and in the
        // log, so its code stands in, as in "HTTP 500".
        if (settled.messages.isEmpty() && settled.outcome != Outcome::Done && settled.outcome != Outcome::AlreadyHad)
            settled.messages << QStringLiteral("HTTP %1").arg(status);
    } catch (const std::exception &e) {
        // No answer is not a refusal. The document may even have arrived, in which case the next
        // try is answered with 208 or 409 and settled as already had.
        settled.outcome = Outcome::Unavailable;
        settled.messages << zatcaErrorText(e);
    }
    // A row that cannot be settled now stays "sending": the resend takes it once its
    // request surely ended, and the gateway answers that it has it.
    try {
        auto settling = onWorker([station = ZatcaStation::current(), queueId, prepared, settled, status]() mutable {
            settle(station, queueId, prepared, settled, status);
            return true;
        });
        co_await settling;
    } catch (const std::exception &e) {
        console::line(QStringLiteral("⚠️ تعذر حفظ ما ردت به الهيئة على الفاتورة %1: %2")
                          .arg(prepared.invoiceId, QString::fromUtf8(e.what())));
    }
    co_return settled;
}

// Writes the outcome to the file, and must run on the database worker. Accepted documents are
// marked and leave the queue; a refused one is marked and its row stays as a record; everything
// else goes back to waiting. The document itself is not changed, so a later try sends the same
// bytes.
void ZatcaInvoiceService::settle(ZatcaStation &station, qint64 queueId, const Prepared &prepared,
                                 const Settled &settled, int status)
{
    ZatcaDatabase store;
    Database &db = store.database();
    const QDateTime now = Clock::current().now();
    if (settled.outcome == Outcome::Done || settled.outcome == Outcome::AlreadyHad) {
        // A standard invoice comes back cleared, with the authority's QR: the buyer's copy.
        std::optional<QString> clearedXml;
        std::optional<QString> clearedQr;
        // Only a standard invoice can bring back a cleared copy. Without one, or with one that has
        // no QR, the optionals stay unset and the document's own QR goes on being printed.
        if (prepared.standard && settled.reply.is_object()) {
            const auto cleared = settled.reply.find("clearedInvoice");
            if (cleared != settled.reply.end() && cleared->is_string()) {
                clearedXml = QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromStdString(cleared->get<std::string>())));
                const QString qr = zatca_document::qrOf(*clearedXml);
                if (!qr.isEmpty())
                    clearedQr = qr;
            }
        }
        // Caught separately so that the row is removed even when the mark or the cleared copy
        // cannot be saved: the authority has the document by now.
        try {
            store.markDocument(prepared.uuid, prepared.standard ? QStringLiteral("cleared") : QStringLiteral("reported"),
                               clearedXml, clearedQr);
        } catch (const std::exception &e) {
            console::line(QStringLiteral("⚠️ تعذر حفظ الفاتورة المعتمدة %1: %2").arg(prepared.invoiceId, QString::fromUtf8(e.what())));
        }
        db.execute("DELETE FROM zatca_queue WHERE id = ?", {queueId});
        station.dropQueuedDocument(queueId);   // a copy the settings store may still hold
        // The note has the Arabic line first, then the English one, then the authority's messages,
        // which is how noticesAfter takes it apart.
        if (!settled.warnings.isEmpty()) {
            // Accepted, yet the authority says what to mend: kept where rejections are.
            const QString note = QStringLiteral("قبلت الهيئة %1 مع تحذيرات (HTTP %2):\n"
                                                "The authority accepted %3 with warnings (HTTP %2):\n")
                                     .arg(documentName(prepared.kind, prepared.invoiceId, true))
                                     .arg(status)
                                     .arg(documentName(prepared.kind, prepared.invoiceId, false))
                + settled.warnings.join(QLatin1Char('\n'));
            const bool creditNote = prepared.kind == Kind::CreditNote;
            store.saveLog(prepared.invoiceId,
                          QString::fromLatin1(creditNote ? kCreditNoteAcceptedWithWarnings : kAcceptedWithWarnings),
                          QStringLiteral("SUCCESS"), note);
        }
        return;
    }
    // This object is read in three places: rejectionsOf takes status and messages, processInvoice
    // the messages of a document refused earlier, and processPendingInvoices pauseUntil. Its keys
    // must change together with them.
    Json answer = Json::object();
    answer["status"] = status;
    answer["messages"] = Json::array();
    for (const QString &m : settled.messages)
        answer["messages"].push_back(m.toStdString());
    answer["at"] = localIsoTimestamp(now).toStdString();
    // Only a gateway that did not serve the request causes a pause. Refused credentials set none,
    // so the row is tried on the next run, when the certificate may have been renewed.
    if (settled.outcome == Outcome::Unavailable)
        answer["pauseUntil"] = localIsoTimestamp(now.addSecs(kRetryPause.count())).toStdString();
    const bool rejected = settled.outcome == Outcome::Rejected;
    // The document's mark and the row's status change together. Otherwise a rejected document
    // could stay in the queue as pending and be sent again.
    Transaction tx(db);
    if (rejected)
        store.markDocument(prepared.uuid, QStringLiteral("rejected"));
    db.execute("UPDATE zatca_queue SET status = ?, retryCount = COALESCE(retryCount, 0) + 1, lastRetry = ?, answer = ? "
               "WHERE id = ?",
               {QString::fromLatin1(rejected ? kRejected : kPending), localIsoTimestamp(now),
                json::dump(answer), queueId});
    tx.commit();
    if (rejected) {
        // The counter and the hash stay with the refused document: the chain goes on after it.
        const QString note =
            QStringLiteral("رفضت الهيئة %1 (HTTP %2) ولن تُرسل مرة أخرى؛ استخدمت رقم العداد %3 ويبقى مستخدماً.\n"
                           "The authority rejected %4 (HTTP %2); it is not sent again. It used invoice "
                           "counter %3, which stays used: the next document continues the chain after it.\n")
                .arg(documentName(prepared.kind, prepared.invoiceId, true))
                .arg(status)
                .arg(prepared.icv)
                .arg(documentName(prepared.kind, prepared.invoiceId, false))
            + settled.messages.join(QLatin1Char('\n'));
        store.saveLog(prepared.invoiceId,
                      QString::fromLatin1(prepared.kind == Kind::CreditNote ? kCreditNoteRejected : kInvoiceRejected),
                      QStringLiteral("FAILED"), note, std::nullopt, std::nullopt);
    }
}

// Tells the answer for a switched-off link from other failures. An answer that is no object, or
// one that reports success, does not match.
bool ZatcaInvoiceService::saysNotActive(const Json &answer)
{
    return answer.is_object() && answer.value("success", false) != true
        && answer.value("message", Json()) == Json(kNotActive);
}

// The answer for an exception. storeFault sets a failure of the database apart, and processInvoice
// uses it to recognise a sale whose document was already queued for its print.
Json ZatcaInvoiceService::failed(const std::exception &e)
{
    // Another program holding the file, a full or read-only disk: nothing was kept, and
    // the cashier is told so in the screen's words, never SQLite's.
    if (database_fault::isStorageFault(e))
        return Json{{"success", false}, {"storeFault", true}, {"message", database_fault::userText(e).toStdString()}};
    return Json{{"success", false}, {"message", (QString::fromUtf8(kOtherFailure) + zatcaErrorText(e)).toStdString()}};
}

// Signs a sale or a credit note, sends it and answers with JSON for the screen. success means that
// the record is kept here, not that the authority accepted it: a queued sale and a rejected one
// both answer true, with queued and rejected telling them apart. It is false for a switched-off
// link, a replaced file, a missing number and an exception, except where the print's document is
// already in the queue.
QCoro::Task<Json> ZatcaInvoiceService::processInvoice(QString invoiceId, Json items, QString sellerName,
                                                      double taxAmount, double totalAmount, Customer customer,
                                                      Facts facts)
{
    // The document signed for the print, if any, is this call's to send.
    std::optional<Kept> earlier;
    // take removes the entry, so the print's document is handed to one call. Another call for the
    // same number finds the document in the file through keepSigned.
    if (m_prepared.contains(invoiceId))
        earlier = m_prepared.take(invoiceId);
    try {
        const bool standard = isStandard(customer);
        const std::string type = standard ? "standard" : "simplified";
        Sale sale{invoiceId, std::move(items), sellerName, taxAmount, totalAmount, customer, facts,
                        facts.issued.value_or(Clock::current().now())};
        // Read here and carried into the job as a plain flag, so the worker does not reach for the
        // services. Without services the Arabic name is used.
        const MyServices *services = MyServices::find();
        const bool arabic = !services || services->lang() == QLatin1String("ar");

        // One job on the database worker: the settings read, then the document signed for
        // the print taken for sending, or this sale signed, kept and queued.
        struct Start {
            // Left empty when the link is switched off. The coroutine reads that as the sign to
            // answer with kNotActive.
            std::optional<ZatcaSettings> settings;
            bool replaced = false;
            bool claimed = false;
            std::optional<Kept> kept;
            QString signingError;
        };
        // earlier is captured by copy. The job may move its own copy away, while the coroutine
        // still needs the original for the in-flight answer and for the catch at the end.
        auto starting = onWorker([station = ZatcaStation::current(), sale, earlier, arabic]() mutable {
            Start start;
            // Its file is gone, and with it any document signed for its print (the restore
            // carried that one over): nothing of the file open now is this job's.
            if (storedElsewhere(sale.facts)) {
                start.replaced = true;
                return start;
            }
            // Whatever follows in this job (a document kept or queued, or none to make),
            // the sale's save leaves the walk nothing to wait for.
            einvoice_saves::ended(saveKind(sale.facts.kind), sale.invoiceId);
            start.settings = ZatcaDatabase().getSettings();
            // The caller may pass no seller name; the company name from the settings then goes
            // into the queue row, in the language of the services.
            if (start.settings && sale.sellerName.trimmed().isEmpty())
                sale.sellerName = (arabic ? start.settings->companyNameAr : start.settings->companyNameEn).value_or(QString());
            if (!start.settings || !start.settings->isActive) {
                // A document signed before it was switched off waits in the queue.
                if (earlier)
                    release(earlier->queueId, kPending);
                start.settings.reset();
                return start;
            }
            // Leaves without a document or a row. The coroutine tells the reason through
            // unnumbered.
            if (sale.invoiceId.trimmed().isEmpty())
                return start;
            if (earlier) {
                // The resend took it first when the print kept it waiting: it is the queue's now.
                start.claimed = claim(earlier->queueId, QString::fromLatin1(kSigned));
                // The row was added for the print without a seller name, so it is filled in now,
                // and only when this call owns the row.
                if (start.claimed)
                    SqliteService::db().execute("UPDATE zatca_queue SET sellerName = ? WHERE id = ?",
                                                {sale.sellerName, earlier->queueId});
                start.kept = std::move(earlier);
                return start;
            }
            // Added as sending at once, so there is no moment between the commit and the request
            // in which a resend could take the row for a waiting one.
            start.kept = keepSigned(station, sale, *start.settings, kSending, &start.signingError);
            // Nothing is lost when the sale cannot be signed now: it waits in the queue,
            // unless the file holds it there already.
            if (!start.kept) {
                // Looked up again because the transaction in keepSigned ended without a commit,
                // and another program may have queued or signed the record since. A second row for
                // the same record would be sent beside the first.
                Database &db = SqliteService::db();
                Transaction tx(db);
                const Held held = heldOf(db, sale.facts.kind, sale.invoiceId);
                if (!held.documentId && !held.queueId)
                    addToQueue(sale, std::nullopt, kPending);
                tx.commit();
            }
            return start;
        });
        Start start = co_await starting;
        if (start.replaced) {
            // In the screen's language, as a document not reported is told.
            const bool inArabic = Translator::instance().language() != QLatin1String("en");
            const QString told =
                inArabic ? QStringLiteral("لم يُوقَّع المستند هنا (%1): حُفظ في ملف قاعدة بيانات استُبدل بعدها بنسخة "
                                          "احتياطية مستعادة؛ وإشعار الاستعادة يذكر ما صار إليه.")
                         : QStringLiteral("Not signed here (%1): it was saved in a database file that a restored backup "
                                          "has replaced since; the restore's notice tells what became of it.");
            co_return Json{{"success", false},
                           {"replaced", true},
                           {"message", told.arg(documentName(facts.kind, invoiceId, inArabic)).toStdString()}};
        }
        if (!start.settings)
            co_return Json{{"success", false}, {"message", kNotActive}};
        if (invoiceId.trimmed().isEmpty()) {
            auto telling = unnumbered(facts.kind, totalAmount, facts.issued);
            co_return co_await telling;
        }
        console::line(standard ? QStringLiteral("🧾 نوع الفاتورة: standard - العميل: %1").arg(textOr(customer.name))
                               : QStringLiteral("🧾 نوع الفاتورة: simplified"));
        // Another sender holds the row, so nothing is sent from here. The QR is the one already
        // printed, since it belongs to the same document.
        if (earlier && !start.claimed)
            co_return Json{{"success", true}, {"offline", false}, {"queued", true}, {"invoiceType", type},
                           {"message", kInFlight}, {"qrCode", earlier->prepared.qrCode.toStdString()}};
        // The sale waits unsigned, or its stored document could not be read. The answer has no
        // qrCode, and its error says why.
        if (!start.kept)
            co_return Json{{"success", true}, {"offline", true}, {"queued", true}, {"invoiceType", type},
                           {"message", kQueuedAfterFailure}, {"error", start.signingError.toStdString()}};
        const Prepared prepared = start.kept->prepared;
        const qint64 queueId = start.kept->queueId;
        const std::string qrCode = prepared.qrCode.toStdString();
        // Set only for a document that existed before this call. The call reports its state and
        // sends nothing, so the same document does not go out twice.
        if (const std::optional<QString> &held = start.kept->heldStatus) {
            // Its document was made before this job came (the walk's row signed by the
            // resend, another program): that one is sent, by whoever sends it.
            if (*held == QLatin1String("reported") || *held == QLatin1String("cleared"))
                co_return Json{{"success", true}, {"offline", false}, {"invoiceType", type}, {"message", kAlreadyReported},
                               {"uuid", prepared.uuid.toStdString()}, {"qrCode", qrCode},
                               {"hash", prepared.hash.toStdString()}};
            if (*held == QLatin1String("rejected")) {
                const Json errors = start.kept->answer.value("messages", Json::array());
                QStringList messages;
                for (const Json &m : errors)
                    messages << json::toQString(m);
                co_return Json{{"success", true}, {"offline", false}, {"queued", false}, {"rejected", true},
                               {"invoiceType", type},
                               {"message", std::string(kRejectedMessage) + messages.join(QLatin1Char('\n')).toStdString()},
                               {"errors", errors}, {"uuid", prepared.uuid.toStdString()}, {"qrCode", qrCode}};
            }
            co_return Json{{"success", true}, {"offline", false}, {"queued", true}, {"invoiceType", type},
                           {"message", kInFlight}, {"qrCode", qrCode}};
        }

        // A short test before the real request. When it fails the row goes back to pending at
        // once, without a pause and without counting a try, so it is ready as soon as the
        // connection returns.
        auto testing = checkInternetConnection(*start.settings);
        if (!co_await testing) {
            auto releasing = releaseLater(queueId, kPending);
            co_await releasing;
            co_return Json{{"success", true}, {"offline", true}, {"queued", true}, {"invoiceType", type},
                           {"message", kQueuedOffline}, {"qrCode", qrCode}};
        }

        // By the time this returns, the worker has tried to record the outcome. What follows only
        // turns it into an answer for the screen.
        auto delivering = deliver(queueId, prepared, *start.settings);
        const Settled settled = co_await delivering;
        Json errors = Json::array();
        for (const QString &m : settled.messages)
            errors.push_back(m.toStdString());
        const std::string joined = settled.messages.join(QLatin1Char('\n')).toStdString();
        switch (settled.outcome) {
        case Outcome::Done:
        case Outcome::AlreadyHad: {
            Json done{{"success", true}, {"offline", false}, {"invoiceType", type},
                      {"message", settled.outcome == Outcome::Done ? kReported : kAlreadyReported},
                      {"uuid", prepared.uuid.toStdString()}, {"qrCode", qrCode},
                      {"hash", prepared.hash.toStdString()}, {"zatcaResponse", settled.reply}};
            if (!settled.warnings.isEmpty()) {
                done["warnings"] = Json::array();
                for (const QString &w : settled.warnings)
                    done["warnings"].push_back(w.toStdString());
            }
            co_return done;
        }
        case Outcome::Rejected:
            co_return Json{{"success", true}, {"offline", false}, {"queued", false}, {"rejected", true},
                           {"invoiceType", type}, {"message", std::string(kRejectedMessage) + joined},
                           {"errors", errors}, {"uuid", prepared.uuid.toStdString()}, {"qrCode", qrCode},
                           {"zatcaResponse", settled.reply}};
        case Outcome::Unauthorised:
            co_return Json{{"success", true}, {"offline", false}, {"queued", true}, {"unauthorised", true},
                           {"invoiceType", type}, {"message", kUnauthorised}, {"error", joined}, {"errors", errors},
                           {"qrCode", qrCode}};
        // Leaves the switch for the general answer below: the row is pending again and a later run
        // sends it.
        case Outcome::Unavailable:
            break;
        }
        co_return Json{{"success", true}, {"offline", true}, {"queued", true}, {"invoiceType", type},
                       {"message", kQueuedAfterFailure}, {"error", joined}, {"qrCode", qrCode}};
    } catch (const std::exception &e) {
        // A failure of the store normally means that nothing was kept. The print's document is the
        // exception, since it was committed earlier, so the answer is turned into a queued success
        // that has its QR.
        Json answer = failed(e);
        // The document signed for the print is in the queue already: the resend sends it.
        if (earlier && answer.value("storeFault", false) == true) {
            answer["success"] = true;
            answer["queued"] = true;
            answer["qrCode"] = earlier->prepared.qrCode.toStdString();
        }
        co_return answer;
    }
}

namespace {

// The text of the first element of that name inside the block, or nothing.
std::optional<QString> elementIn(const QString &block, const QString &name)
{
    // Finds an element without attributes whose content is plain text; one that holds further
    // elements does not match. The name is escaped so that its characters are taken literally in
    // the pattern.
    const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(QRegularExpression::escape(name)));
    const QRegularExpressionMatch m = re.match(block);
    if (!m.hasMatch())
        return std::nullopt;
    // The ampersand must come last. The text "&amp;lt;" stands for a literal "&lt;", and replacing
    // the ampersand first would turn it into "<".
    const QString value = m.captured(1).replace(QLatin1String("&lt;"), QLatin1String("<"))
                              .replace(QLatin1String("&gt;"), QLatin1String(">"))
                              .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return value;
}

} // namespace

// Puts together what a credit note says of the invoice it corrects. The invoice's signed text
// comes first, because the note has to agree with what was stated there; the sale's record serves
// when there is no document or it names no buyer. The buyer is returned through customer, which
// must not be null.
ZatcaInvoiceService::Facts ZatcaInvoiceService::creditNoteFacts(const QString &xml, const QString &originalInvoice,
                                                                const ZatcaReturnedSale &sale, const QString &reason,
                                                                std::optional<double> taxPercent,
                                                                std::optional<QDateTime> issued, Customer *customer)
{
    *customer = sale.buyer;
    // The sale's date in local time, the way the invoice stated it: a sale at 22:30 UTC at a
    // station on UTC+3 has the next day's date.
    std::optional<QDate> billed;
    if (sale.sold)
        billed = zatca_document::localIssueTime(*sale.sold).date();
    if (xml.contains(QStringLiteral("<cac:AccountingCustomerParty>"))) {
        // The note names the buyer the invoice named: same subtype, same party.
        const QString buyer = xml.section(QStringLiteral("<cac:AccountingCustomerParty>"), 1)
                                  .section(QStringLiteral("</cac:AccountingCustomerParty>"), 0, 0);
        customer->name = elementIn(buyer, QStringLiteral("cbc:RegistrationName"));
        // Cleared before the document is asked. The customer may have been given a VAT number
        // after a simplified invoice, and keeping it would make isStandard turn the note into a
        // standard one.
        customer->vatNumber = std::nullopt;
        if (xml.contains(QStringLiteral("name=\"%1\"").arg(zatca_document::typeName(true))))
            customer->vatNumber = elementIn(buyer, QStringLiteral("cbc:CompanyID"));
        // Unlike the name and the VAT number, the address from the customer record stays when the
        // document has none.
        if (const std::optional<QString> address = elementIn(buyer, QStringLiteral("cbc:StreetName")))
            customer->address = address;
        // The day the invoice's own document states.
        const QString header = xml.section(QStringLiteral("<cbc:InvoiceTypeCode"), 0, 0);
        // Searches only the part before the type code, where the document's own date stands, so a
        // date further down is not taken for it. A date that cannot be read leaves the one from
        // the sale.
        const QDate day = QDate::fromString(elementIn(header, QStringLiteral("cbc:IssueDate")).value_or(QString()),
                                            QStringLiteral("yyyy-MM-dd"));
        if (day.isValid())
            billed = day;
    }
    Facts facts;
    facts.kind = Kind::CreditNote;
    facts.billingReference = originalInvoice;
    facts.billingDate = billed;
    // A blank reason is replaced, so that the note states one in any case.
    facts.reason = reason.trimmed().isEmpty() ? QStringLiteral("Return") : reason;
    facts.taxPercent = taxPercent;
    facts.issued = issued;
    return facts;
}

// Logs a record that gets no document and answers the screen. The answer has one language, the log
// both, in the line order that noticesAfter expects. It is formed before the logging starts and
// does not depend on its result.
QCoro::Task<Json> ZatcaInvoiceService::notReported(Kind kind, QString number, QString arabic, QString english)
{
    const bool inEnglish = Translator::instance().language() == QLatin1String("en");
    const Json answer{{"success", false}, {"notReported", true}, {"message", (inEnglish ? english : arabic).toStdString()}};
    auto logging = SqliteService::runOrNothing([kind, number, text = arabic + QLatin1Char('\n') + english] {
        return ZatcaDatabase().saveLog(number,
                                       QString::fromLatin1(kind == Kind::CreditNote ? kCreditNoteNotReported
                                                                                    : kInvoiceNotReported),
                                       QStringLiteral("FAILED"), text);
    });
    co_await logging;
    co_return answer;
}

QCoro::Task<Json> ZatcaInvoiceService::unnumbered(Kind kind, double totalAmount, std::optional<QDateTime> issued)
{
    // Told by what a person can find it by: its amount and its time.
    const QString total = money_round::text(totalAmount);
    const QString at = issued.value_or(Clock::current().now()).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const bool note = kind == Kind::CreditNote;
    // The number is passed as empty text, so noticesAfter cannot match the line with a document
    // and goes on showing it.
    auto telling = notReported(
        kind, QString(),
        QStringLiteral("لم يُبلَّغ عن %1 بمبلغ %2 (%3) للهيئة: لم يُقرأ رقمه من رد الخادم، ولا يُوقَّع مستند بلا رقمه.")
            .arg(note ? QStringLiteral("المرتجع") : QStringLiteral("فاتورة المبيعات"), total, at),
        QStringLiteral("%1 of %2 (%3) is not reported to the authority: its number could not be read from the "
                       "server's answer, and no document is signed without its number.")
            .arg(note ? QStringLiteral("The return") : QStringLiteral("The sale"), total, at));
    co_return co_await telling;
}

// Reports a return as a credit note. It checks that the record belongs to the open file, reads the
// invoice's document on the worker, refuses a return without its number or its invoice, and then
// hands over to processInvoice, so signing, queueing and sending are the same as for a sale.
QCoro::Task<Json> ZatcaInvoiceService::processCreditNote(QString returnNumber, QString originalInvoice, Json items,
                                                         QString sellerName, double taxAmount, double totalAmount,
                                                         QString reason, std::optional<double> taxPercent,
                                                         std::optional<QDateTime> issued, ZatcaReturnedSale sale,
                                                         std::optional<quint64> storedIn)
{
    try {
        // Nothing of the file open now is a return of a replaced file's: answered as such.
        Facts stored;
        // The kind and the file mark are all that processInvoice needs here: it finds the file
        // replaced, signs nothing and names the return in its answer. The empty customer is not
        // used.
        stored.kind = Kind::CreditNote;
        stored.file = storedIn;
        if (storedElsewhere(stored)) {
            auto answering = processInvoice(returnNumber, std::move(items), sellerName, taxAmount, totalAmount, {}, stored);
            co_return co_await answering;
        }
        // The settings and the invoice's own document, in one read on the database worker.
        struct Read {
            bool active = false;
            QString xml;
        };
        // Both numbers are needed to build the note. Without them the job skips the lookup and
        // ends the return's save, and the checks below tell what is missing.
        const bool lookUp = !returnNumber.trimmed().isEmpty() && !originalInvoice.trimmed().isEmpty();
        auto reading = onWorker([lookUp, originalInvoice, returnNumber] {
            Read read;
            ZatcaDatabase store;
            const std::optional<ZatcaSettings> settings = store.getSettings();
            read.active = settings && settings->isActive;
            // No credit note follows: the return's save is over.
            if (!read.active || !lookUp)
                einvoice_saves::ended(einvoice_saves::Kind::Return, returnNumber);
            if (read.active && lookUp) {
                const SqlRow original = store.document(QString::fromLatin1(ZatcaDatabase::kInvoiceKind), originalInvoice);
                if (!original.is_null())
                    read.xml = sqlvalue::text(original.value("xml", Json(nullptr)));
            }
            return read;
        });
        const Read read = co_await reading;
        // Answers with skipped and without a message, unlike a sale: a return made while the link
        // is off needs nothing from the screen.
        if (!read.active)
            co_return Json{{"success", false}, {"skipped", true}};
        if (returnNumber.trimmed().isEmpty()) {
            auto telling = unnumbered(Kind::CreditNote, totalAmount, issued);
            co_return co_await telling;
        }
        if (originalInvoice.trimmed().isEmpty()) {
            auto telling = notReported(
                Kind::CreditNote, returnNumber,
                QStringLiteral("لم يُبلَّغ عن المرتجع %1 للهيئة كإشعار دائن: لم يُعثر على فاتورته، فلا يُعرف ما "
                               "يصححه الإشعار.").arg(returnNumber),
                QStringLiteral("Return %1 is not reported to the authority as a credit note: its invoice cannot be "
                               "found, so what the note corrects is not known.").arg(returnNumber));
            co_return co_await telling;
        }
        // Whatever became of the invoice (reported, rejected, made before e-invoicing or
        // on another station), the refund is the authority's to know.
        Customer customer;
        Facts facts = creditNoteFacts(read.xml, originalInvoice, sale, reason, taxPercent, issued, &customer);
        // Kept so that processInvoice tests the file again in its own job; a restore may come
        // between this read and the signing.
        facts.file = storedIn;
        auto reporting = processInvoice(returnNumber, std::move(items), sellerName, taxAmount, totalAmount, customer, facts);
        co_return co_await reporting;
    } catch (const std::exception &e) {
        co_return failed(e);
    }
}

// Sends what waits in the queue, one row after another. For each row it decides whether it may be
// tried now, takes it, signs it if it has no document, tests the connection and delivers. A
// failure in one row is noted on that row and the next one follows.
QCoro::Task<> ZatcaInvoiceService::processPendingInvoices()
{
    ZatcaStation station = ZatcaStation::current();
    // The queue, read on the database worker; each row keeps its document and what it is.
    struct Waiting {
        SqlRow row;
    };
    // Sales that never reached their e-invoice job join the queue first, in order.
    auto queueing = queueUnreportedOnWorker(inFlightLimit());
    co_await queueing;
    auto reading = onWorker([] {
        std::vector<Waiting> waiting;
        // In order of id, so that unsigned rows take their counters in the order in which they
        // were queued. The list is a snapshot: a row may have been taken or removed by the time
        // its turn comes, which claim finds out from the status read here.
        for (SqlRow &row : SqliteService::db().query("SELECT * FROM zatca_queue WHERE status IN (?, ?, ?) ORDER BY id",
                                                     {QString::fromLatin1(kPending), QString::fromLatin1(kSigned),
                                                      QString::fromLatin1(kSending)}))
            waiting.push_back(Waiting{std::move(row)});
        return waiting;
    });
    const std::vector<Waiting> waiting = co_await reading;
    for (const Waiting &w : waiting) {
        const SqlRow &row = w.row;
        const Json id = row.value("id", Json(nullptr));
        const qint64 queueId = sqlvalue::integer(id, 0);
        const QString status = sqlvalue::text(row.value("status", Json(nullptr)));
        const QDateTime now = Clock::current().now();
        if (status == QLatin1String(kPending)) {
            // After a failure of the gateway, the next try waits a little: never longer than
            // the pause by the clock now (one stamped further ahead was stamped by a clock
            // since put back, and is over).
            const Json answer = parsedObject(row.value("answer", Json(nullptr)));
            if (answer.contains("pauseUntil") && answer["pauseUntil"].is_string()) {
                const std::optional<QDateTime> until =
                    ZatcaSettings::parseIso(QString::fromStdString(answer["pauseUntil"].get<std::string>()));
                // Suppose the pause is ten minutes and it is 10:03. A row paused until 10:08
                // waits, one paused until 12:00 is tried, as is one whose time cannot be read.
                if (until && *until > now && *until <= now.addSecs(kRetryPause.count()))
                    continue;
            }
        } else if (!row.value("documentId", Json(nullptr)).is_null()) {
            // A first request may still be under way: its row waits until that surely ended.
            // One taken and never signed (an earlier version stopped there) sends nothing yet.
            const QString lastRetry = sqlvalue::text(row.value("lastRetry", Json(nullptr)));
            // A row that addToQueue inserted has no lastRetry yet, so the time it was created
            // counts instead.
            const QString since = lastRetry.isEmpty() ? sqlvalue::text(row.value("createdAt", Json(nullptr))) : lastRetry;
            // Likewise a start stamped ahead of the clock now: the wait is over.
            const std::optional<QDateTime> started = ZatcaSettings::parseIso(since);
            if (started && *started <= now && started->secsTo(now) < inFlightLimit().count())
                continue;
        }
        // C++ allows no co_await inside a catch block. The handler only sets this flag, and the
        // database work follows after it.
        bool failedRow = false;
        bool claimed = false;
        try {
            const QString invoiceId = sqlvalue::text(row.value("invoiceId", Json(nullptr)));
            const double totalAmount = sqlvalue::number(row.value("totalAmount", Json(nullptr)));
            const double taxAmount = sqlvalue::number(row.value("taxAmount", Json(nullptr)));
            Json items = Json::parse(sqlvalue::text(row.value("items", Json(nullptr))).toStdString());
            if (!items.is_array())
                throw std::runtime_error("the queued items are not a list");
            const std::optional<QDateTime> saleTime =
                ZatcaSettings::parseIso(sqlvalue::text(row.value("createdAt", Json(nullptr))));
            // The issue time of the document depends on this column when the facts hold none, so
            // the row is refused and not given the present time.
            if (!saleTime)
                throw std::runtime_error("the queued invoice has no readable sale time");
            const Customer customer{columnText(row, "customerName"), columnText(row, "customerVatNumber"),
                                    columnText(row, "customerAddress")};
            const Facts facts = factsFrom(parsedObject(row.value("facts", Json(nullptr))));
            const Json documentId = row.value("documentId", Json(nullptr));
            const Sale sale{invoiceId, std::move(items), QString(), taxAmount, totalAmount, customer, facts,
                            facts.issued.value_or(*saleTime)};

            // One job: the settings, the row taken, and its document: the one kept in the
            // file, sent as it was signed, or for a row that could not be signed then, one
            // signed now with the next link of the chain and kept in the same transaction.
            struct Taken {
                // Filled together with claimed, so settings are present whenever the row was
                // taken.
                std::optional<ZatcaSettings> settings;
                bool claimed = false;
                bool dropped = false;   // a second row of a record that has its document
                std::optional<Prepared> prepared;
                QString signingError;
            };
            auto taking = onWorker([station, sale, documentId, queueId, status]() mutable {
                Taken taken;
                const std::optional<ZatcaSettings> settings = ZatcaDatabase().getSettings();
                // Returns with the row untaken. The loop goes on, and the queue stays as it is
                // until the link is switched on again.
                if (!settings || !settings->isActive)
                    return taken;
                Database &db = SqliteService::db();
                const auto take = [&] {
                    taken.claimed = claim(queueId, status);
                    if (taken.claimed)
                        taken.settings = settings;
                    return taken.claimed;
                };
                // The row already has its document, so there is nothing to sign and the claim
                // needs no wider transaction.
                if (!documentId.is_null()) {
                    if (!take())
                        return taken;
                    // Signed once: a document that cannot be read is never signed again.
                    taken.prepared = keptDocument(db, sqlvalue::integer(documentId, 0));
                    if (!taken.prepared)
                        taken.signingError = QStringLiteral("the signed document of this row cannot be read");
                    return taken;
                }
                // Taken and signed in one transaction: a stop in between leaves the row
                // waiting where it was, ahead of the later ones.
                Transaction tx(db);
                if (!take())
                    return taken;
                between("taken");   // for the tests: the row taken, not signed yet
                // Another sender may have signed it meanwhile.
                const Json signedAs = db.queryValue("SELECT documentId FROM zatca_queue WHERE id = ?", {queueId});
                if (!signedAs.is_null()) {
                    // The commit keeps the claim, so the document that the other sender signed is
                    // now this job's to send.
                    tx.commit();
                    taken.prepared = keptDocument(db, sqlvalue::integer(signedAs, 0));
                    return taken;
                }
                // The record may have its document already, by another row (its save, its
                // print, another program): it is not signed again. This row sends that
                // document only when no other row does and it was never sent; else it goes.
                const Held held = heldOf(db, sale.facts.kind, sale.invoiceId);
                if (held.documentId) {
                    // The first condition says that no queue row is bound to the document, the
                    // second that the authority has given no answer to it. When both hold this row
                    // takes it over; in the other cases it is deleted below.
                    if (!held.queueId && held.documentStatus == QLatin1String("signed")) {
                        db.execute("UPDATE zatca_queue SET documentId = ? WHERE id = ?", {*held.documentId, queueId});
                        tx.commit();
                        taken.prepared = keptDocument(db, *held.documentId);
                        return taken;
                    }
                    db.execute("DELETE FROM zatca_queue WHERE id = ?", {queueId});
                    tx.commit();
                    taken.dropped = true;
                    return taken;
                }
                const ZatcaStation::Link link = station.next(db);
                Prepared p;
                try {
                    p = signWith(station, link, sale, *settings);
                } catch (const std::exception &e) {
                    // Returning without a commit undoes the claim in the file too, so the row
                    // keeps its place and no counter is used. claimed is still true in the result,
                    // which leads through the exception below to one more counted try.
                    taken.signingError = QString::fromUtf8(e.what());
                    return taken;
                }
                const qint64 kept =
                    ZatcaDatabase().keepDocument(kindName(p.kind), p.invoiceId, p.uuid, p.hash, p.icv, p.qrCode, p.xml);
                db.execute("UPDATE zatca_queue SET documentId = ? WHERE id = ?", {kept, queueId});
                // The document is committed before it is sent. A stop after this point leaves a
                // row that sends the same document again and does not sign a second one.
                tx.commit();
                between("committed");
                mirror(station, p);
                taken.prepared = std::move(p);
                return taken;
            });
            const Taken taken = co_await taking;
            claimed = taken.claimed;
            if (!taken.claimed)
                continue;
            if (taken.dropped) {
                console::line(QStringLiteral("⚠️ %1 لها مستند موقّع من قبل: حُذف صفها الثاني من الطابور").arg(invoiceId));
                continue;
            }
            // Turns a document that could not be made or read into an exception, so that the
            // handler below logs it and counts the try.
            if (!taken.prepared)
                throw std::runtime_error(taken.signingError.toStdString());
            auto testing = checkInternetConnection(*taken.settings);
            if (!co_await testing) {
                auto releasing = releaseLater(queueId, kPending);
                co_await releasing;
                continue;
            }
            auto delivering = deliver(queueId, *taken.prepared, *taken.settings);
            const Settled settled = co_await delivering;
            if (settled.outcome != Outcome::Done && settled.outcome != Outcome::AlreadyHad)
                console::line(QStringLiteral("⚠️ لم تُرسل الفاتورة المعلقة %1: %2")
                                  .arg(invoiceId, settled.messages.join(QStringLiteral("; "))));
        } catch (const std::exception &e) {
            console::line(QStringLiteral("⚠️ تم تخطي الفاتورة المعلقة %1: %2").arg(json::formValue(id), QString::fromUtf8(e.what())));
            failedRow = true;
        }
        if (failedRow) {
            // A claim that failed with the store itself leaves the row as it was.
            auto counting = SqliteService::runOrNothing([queueId, claimed] {
                // Counts the failed try, and gives the row back only if this run had taken it.
                // Without that test, a row that another sender holds could be set to pending
                // during its request.
                SqliteService::db().execute("UPDATE zatca_queue SET retryCount = COALESCE(retryCount, 0) + 1 WHERE id = ?",
                                            {queueId});
                if (claimed)
                    release(queueId, kPending);
                return true;
            });
            co_await counting;
        }
    }
}

// Sends six test documents to the gateway's compliance check: an invoice, a credit note and a
// debit note, first standard, then simplified. They form a chain of their own, with a counter and
// a previous hash held in local variables, so the station's chain does not move and nothing is put
// in the queue. An exception ends the run and leaves the remaining documents unsent.
QCoro::Task<> ZatcaInvoiceService::runComplianceChecks(ZatcaAPIService &api, ZatcaSettings settings)
{
    ZatcaStation station = ZatcaStation::current();
    const QByteArray key = station.privateKey();
    const zatca_crypto::Certificate certificate = stationCertificate(settings);
    // One line of 100 without VAT. With the VAT of 15 and the total of 115 set below, the amounts
    // of every test document agree.
    const Json items = Json::array({Json{{"product_id", "1"}, {"product_name", "صنف فحص"}, {"quantity", 1},
                                         {"unit_price", 100.0}, {"total_price", 100.0}, {"unit", ""},
                                         {"addons", Json::array()}, {"addons_price", 0}}});
    const Customer buyer{QStringLiteral("Compliance Buyer"), QStringLiteral("399999999900003"),
                         QStringLiteral("King Fahd Road")};
    // The first document names the fixed starting hash, as the first one in a chain has no
    // predecessor. Each later document takes the hash of the one before it.
    QString previous = QString::fromLatin1(ZatcaStation::kFirstPreviousHash);
    qint64 counter = 0;
    for (const bool standard : {true, false}) {
        for (const zatca_document::Kind kind : {zatca_document::Kind::Invoice, zatca_document::Kind::CreditNote,
                                                zatca_document::Kind::DebitNote}) {
            zatca_document::Document d;
            // Uses counter + 1 because the counter is raised further down: the first document is
            // CHECK-1 with counter 1, the last CHECK-6 with counter 6.
            d.invoiceId = QStringLiteral("CHECK-%1").arg(counter + 1);
            d.uuid = newUuid();
            d.issueTime = Clock::current().now();
            d.standard = standard;
            if (standard)
                d.customer = buyer;
            d.items = items;
            d.taxAmount = 15;
            d.totalAmount = 115;
            d.icv = ++counter;
            d.pih = previous;
            d.kind = kind;
            // Credit and debit notes must name the invoice they correct and a reason. They name
            // CHECK-1, the first document of this run.
            if (kind != zatca_document::Kind::Invoice) {
                d.billingReference = QStringLiteral("CHECK-1");
                d.reason = QStringLiteral("تصحيح الفاتورة");
            }
            const zatca_document::Signed s = zatca_document::sign(d, settings, key, certificate, d.issueTime);
            // Must be set before the next document is built, which states this hash as its
            // previous one.
            previous = s.hash;
            co_await api.checkComplianceInvoice(QString::fromLatin1(s.xml.toUtf8().toBase64()), s.hash, settings, d.uuid);
        }
    }
}
