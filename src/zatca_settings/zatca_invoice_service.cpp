#include "zatca_settings/zatca_invoice_service.h"

#include "platform/clock.h"
#include "platform/console.h"

#include <stdexcept>

namespace {

const char *kNotActive = "نظام الربط غير مفعل. يرجى تفعيله من الإعدادات";
const char *kQueuedOffline = "⚠️ تم حفظ الفاتورة محلياً\nسيتم الإرسال عند توفر الإنترنت";
const char *kReported = "✓ تم إرسال الفاتورة للهيئة بنجاح";
const char *kQueuedAfterFailure = "⚠️ تم حفظ الفاتورة محلياً\nسيتم الإرسال لاحقاً";
const char *kOtherFailure = "خطأ في إرسال الفاتورة: ";

// The document's namespaces; the gateway matches them to the letter.
const char *kInvoiceNamespace = "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2";
const char *kAggregateNamespace = "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2";
const char *kBasicNamespace = "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2";

// XML 1.0 character data: the three predefined entities, and no character the format
// forbids (a stray control character would make the whole document unreadable).
QString xmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'&')
            out += QLatin1String("&amp;");
        else if (c == u'<')
            out += QLatin1String("&lt;");
        else if (c == u'>')
            out += QLatin1String("&gt;");
        else if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            continue;
        else if (c == 0xFFFE || c == 0xFFFF)
            continue;
        else
            out += ch;
    }
    return out;
}

// Builds the document line by line, two spaces per level.
class XmlLines {
public:
    void open(const QString &name, const QString &attributes = {})
    {
        line(QLatin1Char('<') + name + attributes + QLatin1Char('>'));
        ++m_depth;
    }
    void close(const QString &name)
    {
        --m_depth;
        line(QStringLiteral("</") + name + QLatin1Char('>'));
    }
    void element(const QString &name, const QString &value, const QString &attributes = {})
    {
        line(QLatin1Char('<') + name + attributes + QLatin1Char('>') + xmlText(value) + QStringLiteral("</") + name
             + QLatin1Char('>'));
    }
    void comment(const QString &text) { line(QStringLiteral("<!-- ") + text + QStringLiteral(" -->")); }
    void line(const QString &text)
    {
        m_text += QString(m_depth * 2, QLatin1Char(' ')) + text + QLatin1Char('\n');
    }
    QString text() const { return m_text; }

private:
    QString m_text;
    int m_depth = 0;
};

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

} // namespace

bool ZatcaInvoiceService::isStandard(const Customer &customer)
{
    return hasText(customer.name);
}

QString ZatcaInvoiceService::generateInvoiceXML(const Document &d, const ZatcaSettings &settings)
{
    const QString stamp = ZatcaQRService::timestampText(d.issueTime);
    XmlLines x;
    x.line(QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>)"));
    x.open(QStringLiteral("Invoice"), QStringLiteral(R"( xmlns="%1" xmlns:cac="%2" xmlns:cbc="%3")")
                                          .arg(QLatin1String(kInvoiceNamespace), QLatin1String(kAggregateNamespace),
                                               QLatin1String(kBasicNamespace)));
    x.element(QStringLiteral("cbc:ID"), d.invoiceId);
    x.element(QStringLiteral("cbc:UUID"), d.uuid);
    x.element(QStringLiteral("cbc:IssueDate"), stamp.left(10));
    x.element(QStringLiteral("cbc:IssueTime"), stamp.mid(11, 8));
    x.element(QStringLiteral("cbc:InvoiceTypeCode"), d.standard ? QStringLiteral("383") : QStringLiteral("388"));
    x.element(QStringLiteral("cbc:DocumentCurrencyCode"), QStringLiteral("SAR"));

    x.comment(QStringLiteral("بيانات البائع"));
    x.open(QStringLiteral("cac:AccountingSupplierParty"));
    x.open(QStringLiteral("cac:Party"));
    x.open(QStringLiteral("cac:PartyIdentification"));
    x.element(QStringLiteral("cbc:ID"), textOr(settings.vatNumber));
    x.close(QStringLiteral("cac:PartyIdentification"));
    x.open(QStringLiteral("cac:PartyName"));
    x.element(QStringLiteral("cbc:Name"), textOr(settings.companyNameAr));
    x.close(QStringLiteral("cac:PartyName"));
    x.open(QStringLiteral("cac:PostalAddress"));
    x.element(QStringLiteral("cbc:StreetName"), textOr(settings.streetName));
    x.element(QStringLiteral("cbc:BuildingNumber"), textOr(settings.buildingNumber));
    x.element(QStringLiteral("cbc:CityName"), textOr(settings.city));
    x.element(QStringLiteral("cbc:PostalZone"), textOr(settings.postalCode));
    x.open(QStringLiteral("cac:Country"));
    x.element(QStringLiteral("cbc:IdentificationCode"), settings.country);
    x.close(QStringLiteral("cac:Country"));
    x.close(QStringLiteral("cac:PostalAddress"));
    x.close(QStringLiteral("cac:Party"));
    x.close(QStringLiteral("cac:AccountingSupplierParty"));

    if (d.standard) {
        x.comment(QStringLiteral("بيانات المشتري"));
        x.open(QStringLiteral("cac:AccountingCustomerParty"));
        x.open(QStringLiteral("cac:Party"));
        if (hasText(d.customer.vatNumber)) {
            x.open(QStringLiteral("cac:PartyIdentification"));
            x.element(QStringLiteral("cbc:ID"), *d.customer.vatNumber);
            x.close(QStringLiteral("cac:PartyIdentification"));
        }
        x.open(QStringLiteral("cac:PartyName"));
        x.element(QStringLiteral("cbc:Name"), textOr(d.customer.name));
        x.close(QStringLiteral("cac:PartyName"));
        if (hasText(d.customer.address)) {
            x.open(QStringLiteral("cac:PostalAddress"));
            x.element(QStringLiteral("cbc:AdditionalStreetName"), *d.customer.address);
            x.close(QStringLiteral("cac:PostalAddress"));
        }
        x.close(QStringLiteral("cac:Party"));
        x.close(QStringLiteral("cac:AccountingCustomerParty"));
    }

    x.open(QStringLiteral("cac:LegalMonetaryTotal"));
    x.element(QStringLiteral("cbc:TaxExclusiveAmount"), ZatcaQRService::amountText(d.totalAmount - d.taxAmount));
    x.element(QStringLiteral("cbc:TaxInclusiveAmount"), ZatcaQRService::amountText(d.totalAmount));
    x.element(QStringLiteral("cbc:PayableAmount"), ZatcaQRService::amountText(d.totalAmount));
    x.close(QStringLiteral("cac:LegalMonetaryTotal"));
    x.open(QStringLiteral("cac:TaxTotal"));
    x.element(QStringLiteral("cbc:TaxAmount"), ZatcaQRService::amountText(d.taxAmount));
    x.close(QStringLiteral("cac:TaxTotal"));
    x.open(QStringLiteral("cac:AdditionalDocumentReference"));
    x.element(QStringLiteral("cbc:ID"), QStringLiteral("QR"));
    x.open(QStringLiteral("cac:Attachment"));
    x.element(QStringLiteral("cbc:EmbeddedDocumentBinaryObject"), d.qrCode, QStringLiteral(R"( mimeCode="text/plain")"));
    x.close(QStringLiteral("cac:Attachment"));
    x.close(QStringLiteral("cac:AdditionalDocumentReference"));
    x.close(QStringLiteral("Invoice"));
    return x.text();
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
                                     const QDateTime &saleTime)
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
    // The sale's own time: a resend reports the invoice as issued then.
    row["createdAt"] = localIsoTimestamp(saleTime).toStdString();
    m_db.database().insertRow("zatca_queue", row);
}

QCoro::Task<Json> ZatcaInvoiceService::processInvoice(QString invoiceId, Json items, QString sellerName,
                                                      double taxAmount, double totalAmount, Customer customer)
{
    co_return co_await report(std::move(invoiceId), std::move(items), std::move(sellerName), taxAmount, totalAmount,
                              std::move(customer), std::nullopt);
}

QCoro::Task<Json> ZatcaInvoiceService::report(QString invoiceId, Json items, QString sellerName, double taxAmount,
                                              double totalAmount, Customer customer,
                                              std::optional<QDateTime> saleTime)
{
    const bool resend = saleTime.has_value();
    try {
        const std::optional<ZatcaSettings> settings = m_db.getSettings();
        if (!settings || !settings->isActive)
            co_return Json{{"success", false}, {"message", kNotActive}};

        const bool standard = isStandard(customer);
        const std::string type = standard ? "standard" : "simplified";
        console::line(standard ? QStringLiteral("🧾 نوع الفاتورة: standard - العميل: %1").arg(*customer.name)
                               : QStringLiteral("🧾 نوع الفاتورة: simplified"));

        const QString uuid = QString::number(Clock::current().now().toMSecsSinceEpoch());
        const QDateTime invoiceTime = saleTime.value_or(Clock::current().now());
        const QString qrCode = ZatcaQRService::generateQRCode(
            sellerName, textOr(settings->vatNumber), invoiceTime, ZatcaQRService::amountText(totalAmount),
            ZatcaQRService::amountText(taxAmount));

        if (!co_await checkInternetConnection()) {
            if (!resend)
                addToQueue(invoiceId, items, sellerName, taxAmount, totalAmount, customer, invoiceTime);
            co_return Json{{"success", true}, {"offline", true}, {"queued", true}, {"invoiceType", type},
                           {"message", kQueuedOffline}, {"qrCode", qrCode.toStdString()}};
        }

        const Document document{invoiceId, uuid, invoiceTime, standard, customer, totalAmount, taxAmount, qrCode};
        const QString xml = generateInvoiceXML(document, *settings);
        const QString hash = ZatcaQRService::generateInvoiceHash(xml);
        const QString base64 = QString::fromLatin1(xml.toUtf8().toBase64());

        Json reply;
        std::optional<QString> reportError;
        try {
            reply = co_await m_api.reportInvoice(base64, hash, *settings, uuid);
        } catch (const std::exception &e) {
            reportError = zatcaErrorText(e);
        }
        if (reportError) {
            if (!resend)
                addToQueue(invoiceId, items, sellerName, taxAmount, totalAmount, customer, invoiceTime);
            co_return Json{{"success", true}, {"offline", true}, {"queued", true}, {"invoiceType", type},
                           {"message", kQueuedAfterFailure}, {"error", reportError->toStdString()},
                           {"qrCode", qrCode.toStdString()}};
        }
        co_return Json{{"success", true}, {"offline", false}, {"invoiceType", type}, {"message", kReported},
                       {"uuid", uuid.toStdString()}, {"qrCode", qrCode.toStdString()},
                       {"hash", hash.toStdString()}, {"zatcaResponse", reply}};
    } catch (const std::exception &e) {
        co_return Json{{"success", false}, {"message", (QString::fromUtf8(kOtherFailure) + zatcaErrorText(e)).toStdString()}};
    }
}

QCoro::Task<> ZatcaInvoiceService::processPendingInvoices()
{
    const SqlRows rows = m_db.database().query("SELECT * FROM zatca_queue WHERE status = ?", {QStringLiteral("pending")});
    for (const SqlRow &row : rows) {
        const Json id = row.value("id", Json(nullptr));
        bool failed = false;
        try {
            const QString invoiceId = sqlvalue::text(row.value("invoiceId", Json(nullptr)));
            const QString sellerName = sqlvalue::text(row.value("sellerName", Json(nullptr)));
            const double totalAmount = sqlvalue::number(row.value("totalAmount", Json(nullptr)));
            const double taxAmount = sqlvalue::number(row.value("taxAmount", Json(nullptr)));
            Json items = Json::parse(sqlvalue::text(row.value("items", Json(nullptr))).toStdString());
            if (!items.is_array())
                throw std::runtime_error("the queued items are not a list");
            const std::optional<QDateTime> saleTime =
                ZatcaSettings::parseIso(sqlvalue::text(row.value("createdAt", Json(nullptr))));
            if (!saleTime)
                throw std::runtime_error("the queued invoice has no readable sale time");
            Customer customer{columnText(row, "customerName"), columnText(row, "customerVatNumber"),
                              columnText(row, "customerAddress")};
            const Json result = co_await report(invoiceId, std::move(items), sellerName, taxAmount, totalAmount,
                                                std::move(customer), saleTime);
            if (result.value("success", false) && !result.value("offline", true))
                m_db.database().execute("DELETE FROM zatca_queue WHERE id = ?", {id});
        } catch (const std::exception &e) {
            console::line(QStringLiteral("⚠️ تم تخطي الفاتورة المعلقة %1: %2").arg(json::formValue(id), QString::fromUtf8(e.what())));
            failed = true;
        }
        if (failed)
            m_db.database().execute("UPDATE zatca_queue SET retryCount = COALESCE(retryCount, 0) + 1 WHERE id = ?", {id});
    }
}
