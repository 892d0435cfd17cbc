#include "zatca_settings/zatca_invoice_service.h"

#include "platform/clock.h"
#include "platform/console.h"
#include "zatca_settings/zatca_station.h"

#include <QUuid>

#include <stdexcept>

namespace {

const char *kNotActive = "نظام الربط غير مفعل. يرجى تفعيله من الإعدادات";
const char *kQueuedOffline = "⚠️ تم حفظ الفاتورة محلياً\nسيتم الإرسال عند توفر الإنترنت";
const char *kReported = "✓ تم إرسال الفاتورة للهيئة بنجاح";
const char *kQueuedAfterFailure = "⚠️ تم حفظ الفاتورة محلياً\nسيتم الإرسال لاحقاً";
const char *kOtherFailure = "خطأ في إرسال الفاتورة: ";

QString textOr(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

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

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

zatca_crypto::Certificate stationCertificate(const ZatcaSettings &settings)
{
    if (!hasText(settings.csid))
        throw std::runtime_error("no certificate from the gateway yet");
    return zatca_crypto::readCertificate(zatca_crypto::certificateFromToken(*settings.csid));
}

Json preparedJson(const ZatcaInvoiceService::Prepared &p)
{
    return Json{{"uuid", p.uuid.toStdString()},
                {"hash", p.hash.toStdString()},
                {"invoice", p.xml.toUtf8().toBase64().toStdString()},
                {"qrCode", p.qrCode.toStdString()},
                {"standard", p.standard}};
}

std::optional<ZatcaInvoiceService::Prepared> preparedFrom(const QString &invoiceId, const Json &j)
{
    try {
        ZatcaInvoiceService::Prepared p;
        p.invoiceId = invoiceId;
        p.uuid = QString::fromStdString(j.at("uuid").get<std::string>());
        p.hash = QString::fromStdString(j.at("hash").get<std::string>());
        p.xml = QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromStdString(j.at("invoice").get<std::string>())));
        p.qrCode = QString::fromStdString(j.value("qrCode", std::string()));
        p.standard = j.value("standard", false);
        if (p.uuid.isEmpty() || p.hash.isEmpty() || p.xml.isEmpty())
            return std::nullopt;
        return p;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

bool ZatcaInvoiceService::isStandard(const Customer &customer)
{
    return hasText(customer.vatNumber) && !customer.vatNumber->trimmed().isEmpty();
}

ZatcaInvoiceService::Prepared ZatcaInvoiceService::signSale(const QString &invoiceId, const Json &items,
                                                            double taxAmount, double totalAmount,
                                                            const Customer &customer, const ZatcaSettings &settings,
                                                            const QDateTime &issueTime)
{
    ZatcaStation station = ZatcaStation::current();
    const QByteArray key = station.privateKey();
    const zatca_crypto::Certificate certificate = stationCertificate(settings);
    const ZatcaStation::Link link = station.next();

    zatca_document::Document d;
    d.invoiceId = invoiceId;
    d.uuid = newUuid();
    d.issueTime = issueTime;
    d.standard = isStandard(customer);
    d.customer = customer;
    d.items = items;
    d.taxAmount = taxAmount;
    d.totalAmount = totalAmount;
    d.icv = link.counter;
    d.pih = link.previousHash;
    const zatca_document::Signed s = zatca_document::sign(d, settings, key, certificate, Clock::current().now());
    // The chain moves on with every document made, sent or not.
    station.advance(link.counter, s.hash);
    return Prepared{invoiceId, d.uuid, s.hash, s.xml, s.qrCode, d.standard};
}

std::optional<QString> ZatcaInvoiceService::prepareInvoice(const QString &invoiceId, const Json &items,
                                                           double taxAmount, double totalAmount,
                                                           const Customer &customer)
{
    try {
        const std::optional<ZatcaSettings> settings = m_db.getSettings();
        if (!settings || !settings->isActive)
            return std::nullopt;
        Prepared p = signSale(invoiceId, items, taxAmount, totalAmount, customer, *settings, Clock::current().now());
        const QString qr = p.qrCode;
        m_prepared.insert(invoiceId, std::move(p));
        return qr;
    } catch (const std::exception &e) {
        console::line(QStringLiteral("⚠️ تعذر توقيع الفاتورة %1: %2").arg(invoiceId, QString::fromUtf8(e.what())));
        return std::nullopt;
    }
}

QString ZatcaInvoiceService::getSimpleQRCode(const QString &sellerName, const std::optional<QString> &vatNumber,
                                             double taxAmount, double totalAmount)
{
    const std::optional<ZatcaSettings> settings = m_db.getSettings();
    const std::optional<QString> stored = settings ? settings->vatNumber : std::nullopt;
    return ZatcaQRService::simpleQRCode(sellerName, vatNumber, stored, taxAmount, totalAmount,
                                        Clock::current().now());
}

QCoro::Task<bool> ZatcaInvoiceService::checkInternetConnection()
{
    try {
        const std::optional<ZatcaSettings> settings = m_db.getSettings();
        if (!settings)
            co_return false;
        co_return co_await m_api.testConnection(*settings);
    } catch (const std::exception &) {
        co_return false;
    }
}

void ZatcaInvoiceService::addToQueue(const QString &invoiceId, const Json &items, const QString &sellerName,
                                     double taxAmount, double totalAmount, const Customer &customer,
                                     const QDateTime &saleTime, const std::optional<Prepared> &prepared)
{
    Json row = Json::object();
    row["invoiceId"] = invoiceId.toStdString();
    row["sellerName"] = sellerName.toStdString();
    row["totalAmount"] = totalAmount;
    row["taxAmount"] = taxAmount;
    row["items"] = json::dump(items).toStdString();
    row["invoiceType"] = isStandard(customer) ? "standard" : "simplified";
    row["customerName"] = optionalJson(customer.name);
    row["customerVatNumber"] = optionalJson(customer.vatNumber);
    row["customerAddress"] = optionalJson(customer.address);
    row["status"] = "pending";
    row["retryCount"] = 0;
    // The sale's own time: the document was issued then.
    row["createdAt"] = localIsoTimestamp(saleTime).toStdString();
    const qint64 id = m_db.database().insertRow("zatca_queue", row);
    if (prepared)
        ZatcaStation::current().keepQueuedDocument(id, preparedJson(*prepared));
}

QCoro::Task<Json> ZatcaInvoiceService::deliver(Prepared prepared, ZatcaSettings settings)
{
    const QString base64 = QString::fromLatin1(prepared.xml.toUtf8().toBase64());
    if (prepared.standard)
        co_return co_await m_api.clearInvoice(base64, prepared.hash, settings, prepared.uuid);
    co_return co_await m_api.reportInvoice(base64, prepared.hash, settings, prepared.uuid);
}

QCoro::Task<Json> ZatcaInvoiceService::processInvoice(QString invoiceId, Json items, QString sellerName,
                                                      double taxAmount, double totalAmount, Customer customer)
{
    try {
        const std::optional<ZatcaSettings> settings = m_db.getSettings();
        if (!settings || !settings->isActive) {
            m_prepared.remove(invoiceId);
            co_return Json{{"success", false}, {"message", kNotActive}};
        }

        const bool standard = isStandard(customer);
        const std::string type = standard ? "standard" : "simplified";
        console::line(standard ? QStringLiteral("🧾 نوع الفاتورة: standard - العميل: %1").arg(textOr(customer.name))
                               : QStringLiteral("🧾 نوع الفاتورة: simplified"));

        const QDateTime saleTime = Clock::current().now();
        std::optional<Prepared> signedSale;
        QString signingError;
        if (m_prepared.contains(invoiceId)) {
            signedSale = m_prepared.take(invoiceId);
        } else {
            try {
                signedSale = signSale(invoiceId, items, taxAmount, totalAmount, customer, *settings, saleTime);
            } catch (const std::exception &e) {
                signingError = zatcaErrorText(e);
            }
        }
        // Nothing is lost when the sale cannot be signed now: it waits in the queue.
        if (!signedSale) {
            addToQueue(invoiceId, items, sellerName, taxAmount, totalAmount, customer, saleTime, std::nullopt);
            co_return Json{{"success", true}, {"offline", true}, {"queued", true}, {"invoiceType", type},
                           {"message", kQueuedAfterFailure}, {"error", signingError.toStdString()}};
        }
        const Prepared &prepared = *signedSale;
        const std::string qrCode = prepared.qrCode.toStdString();

        if (!co_await checkInternetConnection()) {
            addToQueue(invoiceId, items, sellerName, taxAmount, totalAmount, customer, saleTime, prepared);
            co_return Json{{"success", true}, {"offline", true}, {"queued", true}, {"invoiceType", type},
                           {"message", kQueuedOffline}, {"qrCode", qrCode}};
        }

        Json reply;
        std::optional<QString> reportError;
        try {
            reply = co_await deliver(prepared, *settings);
        } catch (const std::exception &e) {
            reportError = zatcaErrorText(e);
        }
        if (reportError) {
            addToQueue(invoiceId, items, sellerName, taxAmount, totalAmount, customer, saleTime, prepared);
            co_return Json{{"success", true}, {"offline", true}, {"queued", true}, {"invoiceType", type},
                           {"message", kQueuedAfterFailure}, {"error", reportError->toStdString()},
                           {"qrCode", qrCode}};
        }
        co_return Json{{"success", true}, {"offline", false}, {"invoiceType", type}, {"message", kReported},
                       {"uuid", prepared.uuid.toStdString()}, {"qrCode", qrCode},
                       {"hash", prepared.hash.toStdString()}, {"zatcaResponse", reply}};
    } catch (const std::exception &e) {
        co_return Json{{"success", false}, {"message", (QString::fromUtf8(kOtherFailure) + zatcaErrorText(e)).toStdString()}};
    }
}

QCoro::Task<> ZatcaInvoiceService::processPendingInvoices()
{
    const SqlRows rows = m_db.database().query("SELECT * FROM zatca_queue WHERE status = ?", {QStringLiteral("pending")});
    for (const SqlRow &row : rows) {
        const Json id = row.value("id", Json(nullptr));
        const qint64 queueId = sqlvalue::integer(id, 0);
        bool failed = false;
        try {
            const QString invoiceId = sqlvalue::text(row.value("invoiceId", Json(nullptr)));
            const double totalAmount = sqlvalue::number(row.value("totalAmount", Json(nullptr)));
            const double taxAmount = sqlvalue::number(row.value("taxAmount", Json(nullptr)));
            Json items = Json::parse(sqlvalue::text(row.value("items", Json(nullptr))).toStdString());
            if (!items.is_array())
                throw std::runtime_error("the queued items are not a list");
            const std::optional<QDateTime> saleTime =
                ZatcaSettings::parseIso(sqlvalue::text(row.value("createdAt", Json(nullptr))));
            if (!saleTime)
                throw std::runtime_error("the queued invoice has no readable sale time");
            const Customer customer{columnText(row, "customerName"), columnText(row, "customerVatNumber"),
                                    columnText(row, "customerAddress")};

            const std::optional<ZatcaSettings> settings = m_db.getSettings();
            if (!settings || !settings->isActive)
                continue;
            // The document as it was signed; a row queued without one is signed now.
            ZatcaStation station = ZatcaStation::current();
            std::optional<Prepared> prepared;
            if (const std::optional<Json> kept = station.queuedDocument(queueId))
                prepared = preparedFrom(invoiceId, *kept);
            if (!prepared) {
                prepared = signSale(invoiceId, items, taxAmount, totalAmount, customer, *settings, *saleTime);
                station.keepQueuedDocument(queueId, preparedJson(*prepared));
            }
            if (!co_await checkInternetConnection())
                continue;
            bool delivered = false;
            try {
                co_await deliver(*prepared, *settings);
                delivered = true;
            } catch (const std::exception &e) {
                console::line(QStringLiteral("⚠️ لم تُرسل الفاتورة المعلقة %1: %2").arg(invoiceId, zatcaErrorText(e)));
            }
            if (delivered) {
                m_db.database().execute("DELETE FROM zatca_queue WHERE id = ?", {id});
                ZatcaStation::current().dropQueuedDocument(queueId);
            }
        } catch (const std::exception &e) {
            console::line(QStringLiteral("⚠️ تم تخطي الفاتورة المعلقة %1: %2").arg(json::formValue(id), QString::fromUtf8(e.what())));
            failed = true;
        }
        if (failed)
            m_db.database().execute("UPDATE zatca_queue SET retryCount = COALESCE(retryCount, 0) + 1 WHERE id = ?", {id});
    }
}

QCoro::Task<> ZatcaInvoiceService::runComplianceChecks(ZatcaAPIService &api, ZatcaSettings settings)
{
    ZatcaStation station = ZatcaStation::current();
    const QByteArray key = station.privateKey();
    const zatca_crypto::Certificate certificate = stationCertificate(settings);
    const Json items = Json::array({Json{{"product_id", "1"}, {"product_name", "صنف فحص"}, {"quantity", 1},
                                         {"unit_price", 100.0}, {"total_price", 100.0}, {"unit", ""},
                                         {"addons", Json::array()}, {"addons_price", 0}}});
    const Customer buyer{QStringLiteral("Compliance Buyer"), QStringLiteral("399999999900003"),
                         QStringLiteral("King Fahd Road")};
    QString previous = QString::fromLatin1(ZatcaStation::kFirstPreviousHash);
    qint64 counter = 0;
    for (const bool standard : {true, false}) {
        for (const zatca_document::Kind kind : {zatca_document::Kind::Invoice, zatca_document::Kind::CreditNote,
                                                zatca_document::Kind::DebitNote}) {
            zatca_document::Document d;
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
            if (kind != zatca_document::Kind::Invoice) {
                d.billingReference = QStringLiteral("CHECK-1");
                d.reason = QStringLiteral("تصحيح الفاتورة");
            }
            const zatca_document::Signed s = zatca_document::sign(d, settings, key, certificate, d.issueTime);
            previous = s.hash;
            co_await api.checkComplianceInvoice(QString::fromLatin1(s.xml.toUtf8().toBase64()), s.hash, settings, d.uuid);
        }
    }
}
