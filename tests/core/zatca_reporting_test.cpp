#include "platform/clock.h"
#include "support/temp_database.h"
#include "support/zatca_fake_gateway.h"
#include "support/zatca_seller.h"
#include "zatca_settings/zatca_invoice_service.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QMap>
#include <QProcess>
#include <QXmlStreamReader>

namespace {

using namespace std::chrono_literals;
using Reply = ZatcaFakeGateway::Reply;
using Customer = ZatcaInvoiceService::Customer;

const QByteArray kTestPath = "/e-invoicing/developer-portal/compliance";
const QByteArray kReportPath = "/e-invoicing/developer-portal/invoices/reporting/single";

// xmllint's verdict on the text; empty when well-formed.
QString xmllintErrors(const QString &xml)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")});
    p.write(xml.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError()) + QStringLiteral(" (failed)");
}

// Element values by their path of local names ("Invoice/LegalMonetaryTotal/PayableAmount").
QMap<QString, QString> fieldsOf(const QString &xml)
{
    QMap<QString, QString> fields;
    QStringList path;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            path << reader.name().toString();
            if (reader.name() == QLatin1String("EmbeddedDocumentBinaryObject"))
                fields.insert(path.join('/') + QStringLiteral("@mimeCode"), reader.attributes().value("mimeCode").toString());
        } else if (reader.isEndElement()) {
            path.removeLast();
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            fields.insert(path.join('/'), reader.text().toString());
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString();
    return fields;
}

class ZatcaReporting : public ::testing::Test {
protected:
    ZatcaReporting()
        : saleTime(QDate(2024, 3, 5), QTime(10, 15, 30, 250), Qt::LocalTime), clock(saleTime)
    {
        Clock::install(&clock);
        t.store().setString(ZatcaAPIService::kHostKey, gateway.host());
        service.api().setTimeouts(300ms, 300ms);
        settings = zatcaSellerSettings();
        settings.companyNameAr = QStringLiteral("متجر الأمل & أولاده");
        settings.csid = QStringLiteral("CSID");
        settings.secret = QStringLiteral("SECRET");
        settings.isActive = true;
        settings.isProduction = false;
        store.saveSettings(settings);
        gateway.setDefaultReply({200, R"({"reportingStatus":"REPORTED"})"});
    }
    ~ZatcaReporting() override { Clock::install(nullptr); }

    Json sell(const QString &invoiceId = QStringLiteral("17"), Customer customer = {}, double tax = 15, double total = 115)
    {
        return QCoro::waitFor(service.processInvoice(invoiceId, items, QStringLiteral("Hope Store"), tax, total, customer));
    }

    // The document of the latest report sent to the gateway.
    QString sentDocument()
    {
        for (auto it = gateway.requests().rbegin(); it != gateway.requests().rend(); ++it)
            if (it->path == kReportPath)
                return QString::fromUtf8(QByteArray::fromBase64(
                    QByteArray::fromStdString(Json::parse(it->body.toStdString())["invoice"].get<std::string>())));
        return {};
    }

    int reportsSent() const
    {
        int n = 0;
        for (const auto &r : gateway.requests())
            n += r.path == kReportPath;
        return n;
    }

    void goOffline() { gateway.reply(kTestPath, {503}); }
    void goOnline() { gateway.reply(kTestPath, {401}); }

    QDateTime saleTime;
    FixedClock clock;
    TempDatabase t;
    ZatcaFakeGateway gateway;
    ZatcaDatabase store;
    ZatcaInvoiceService service;
    ZatcaSettings settings;
    const Json items = Json::parse(R"([{"product_id":"7","product_name":"قهوة","quantity":2,"unit_price":50.0,)"
                                   R"("total_price":100.0,"unit":"كوب","addons":[],"addons_price":0}])");
};

TEST_F(ZatcaReporting, NothingHappensWhileInactive)
{
    for (const bool stored : {false, true}) {
        t.db().execute("DELETE FROM zatca_settings");
        if (stored) {
            ZatcaSettings off = settings;
            off.isActive = false;
            store.saveSettings(off);
        }
        EXPECT_EQ(sell().dump(), R"({"success":false,"message":"نظام الربط غير مفعل. يرجى تفعيله من الإعدادات"})");
    }
    EXPECT_TRUE(gateway.requests().empty());
    EXPECT_EQ(t.count("zatca_queue"), 0);
    EXPECT_EQ(t.count("zatca_logs"), 0);
}

TEST_F(ZatcaReporting, AReportedSaleSendsItsDocumentWithItsHash)
{
    const Json result = sell();
    const QString uuid = QString::number(saleTime.toMSecsSinceEpoch());
    EXPECT_EQ(result["success"], true);
    EXPECT_EQ(result["offline"], false);
    EXPECT_FALSE(result.contains("queued"));
    EXPECT_EQ(result["invoiceType"], "simplified");
    EXPECT_EQ(result["message"], "✓ تم إرسال الفاتورة للهيئة بنجاح");
    EXPECT_EQ(result["uuid"], uuid.toStdString());
    EXPECT_EQ(result["zatcaResponse"]["reportingStatus"], "REPORTED");

    const QString xml = sentDocument();
    const Json body = Json::parse(gateway.lastRequest().body.toStdString());
    EXPECT_EQ(body["invoiceHash"], ZatcaQRService::generateInvoiceHash(xml).toStdString());
    EXPECT_EQ(result["hash"], body["invoiceHash"]);
    EXPECT_EQ(body["uuid"], uuid.toStdString());
    EXPECT_EQ(xmllintErrors(xml), QString());
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Invoice xmlns="));
    EXPECT_TRUE(xml.contains(
        R"(<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2")"
        R"( xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2")"
        R"( xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">)"));
    EXPECT_TRUE(xml.contains("\n  <!-- بيانات البائع -->\n"));
    EXPECT_FALSE(xml.contains("بيانات المشتري"));

    const QMap<QString, QString> f = fieldsOf(xml);
    const QString qr = QString::fromStdString(result["qrCode"].get<std::string>());
    const QMap<QString, QString> expected = {
        {"Invoice/ID", "17"},
        {"Invoice/UUID", uuid},
        {"Invoice/IssueDate", ZatcaQRService::timestampText(saleTime).left(10)},
        {"Invoice/IssueTime", ZatcaQRService::timestampText(saleTime).mid(11, 8)},
        {"Invoice/InvoiceTypeCode", "388"},
        {"Invoice/DocumentCurrencyCode", "SAR"},
        {"Invoice/AccountingSupplierParty/Party/PartyIdentification/ID", "300000000000003"},
        {"Invoice/AccountingSupplierParty/Party/PartyName/Name", "متجر الأمل & أولاده"},
        {"Invoice/AccountingSupplierParty/Party/PostalAddress/StreetName", "King Fahd"},
        {"Invoice/AccountingSupplierParty/Party/PostalAddress/BuildingNumber", "1234"},
        {"Invoice/AccountingSupplierParty/Party/PostalAddress/CityName", "Riyadh"},
        {"Invoice/AccountingSupplierParty/Party/PostalAddress/PostalZone", "12345"},
        {"Invoice/AccountingSupplierParty/Party/PostalAddress/Country/IdentificationCode", "SA"},
        {"Invoice/LegalMonetaryTotal/TaxExclusiveAmount", "100.00"},
        {"Invoice/LegalMonetaryTotal/TaxInclusiveAmount", "115.00"},
        {"Invoice/LegalMonetaryTotal/PayableAmount", "115.00"},
        {"Invoice/TaxTotal/TaxAmount", "15.00"},
        {"Invoice/AdditionalDocumentReference/ID", "QR"},
        {"Invoice/AdditionalDocumentReference/Attachment/EmbeddedDocumentBinaryObject", qr},
        {"Invoice/AdditionalDocumentReference/Attachment/EmbeddedDocumentBinaryObject@mimeCode", "text/plain"},
    };
    EXPECT_EQ(f, expected);
    // The QR payload names the seller given by the point of sale and the sale's time.
    EXPECT_EQ(qr, ZatcaQRService::generateQRCode("Hope Store", "300000000000003", saleTime, "115.00", "15.00"));

    EXPECT_EQ(t.count("zatca_queue"), 0);
    EXPECT_EQ(t.db().queryValue("SELECT group_concat(status) FROM zatca_logs"), "SUCCESS");
}

TEST_F(ZatcaReporting, TheBuyerBlockFollowsTheCustomer)
{
    const struct {
        const char *name;
        Customer customer;
        const char *type;
        QStringList buyer;   // the buyer fields present
    } cases[] = {
        {"no customer", {}, "388", {}},
        {"empty name", {QString(""), QStringLiteral("399"), QStringLiteral("Street")}, "388", {}},
        {"name only", {QStringLiteral("Ali"), std::nullopt, QString("")}, "383", {"PartyName/Name"}},
        {"everything", {QStringLiteral("<Ali & Sons>"), QStringLiteral("311111111111113"), QStringLiteral("حي النخيل")},
         "383", {"PartyIdentification/ID", "PartyName/Name", "PostalAddress/AdditionalStreetName"}},
    };
    for (const auto &c : cases) {
        const Json result = sell(QStringLiteral("20"), c.customer);
        EXPECT_EQ(result["invoiceType"], std::string(c.type) == "383" ? "standard" : "simplified") << c.name;
        const QString xml = sentDocument();
        EXPECT_EQ(xmllintErrors(xml), QString()) << c.name;
        const QMap<QString, QString> f = fieldsOf(xml);
        EXPECT_EQ(f.value("Invoice/InvoiceTypeCode"), c.type) << c.name;
        QStringList buyer;
        for (auto it = f.begin(); it != f.end(); ++it)
            if (it.key().startsWith("Invoice/AccountingCustomerParty/Party/"))
                buyer << it.key().mid(QStringLiteral("Invoice/AccountingCustomerParty/Party/").size());
        EXPECT_EQ(buyer, c.buyer) << c.name;
        if (!c.buyer.isEmpty()) {
            EXPECT_EQ(f.value("Invoice/AccountingCustomerParty/Party/PartyName/Name"), *c.customer.name) << c.name;
        }
    }
}

TEST_F(ZatcaReporting, AwkwardAmountsAreWrittenWithTwoDecimals)
{
    sell(QStringLiteral("21"), {}, 0.125, 10);
    const QMap<QString, QString> f = fieldsOf(sentDocument());
    EXPECT_EQ(f.value("Invoice/LegalMonetaryTotal/TaxExclusiveAmount"), "9.88");
    EXPECT_EQ(f.value("Invoice/LegalMonetaryTotal/PayableAmount"), "10.00");
    EXPECT_EQ(f.value("Invoice/TaxTotal/TaxAmount"), "0.13");
}

TEST_F(ZatcaReporting, AnUnreachableGatewayQueuesTheSale)
{
    const struct {
        const char *name;
        Reply test;
    } cases[] = {{"503", {503}}, {"404", {404}}, {"never answers", {200, "{}", true}}};
    int queued = 0;
    for (const auto &c : cases) {
        gateway.reply(kTestPath, c.test);
        const Json result = sell(QStringLiteral("30"), {QStringLiteral("Ali"), QStringLiteral("311"), std::nullopt});
        EXPECT_EQ(result["success"], true) << c.name;
        EXPECT_EQ(result["offline"], true) << c.name;
        EXPECT_EQ(result["queued"], true) << c.name;
        EXPECT_EQ(result["invoiceType"], "standard") << c.name;
        EXPECT_EQ(result["message"], "⚠️ تم حفظ الفاتورة محلياً\nسيتم الإرسال عند توفر الإنترنت") << c.name;
        EXPECT_TRUE(result.contains("qrCode")) << c.name;
        EXPECT_EQ(store.getPendingCount(), ++queued) << c.name;
    }
    EXPECT_EQ(reportsSent(), 0);
    EXPECT_EQ(t.count("zatca_logs"), 0);

    SqlRow row = t.db().queryFirst("SELECT * FROM zatca_queue ORDER BY id LIMIT 1");
    row.erase("id");
    EXPECT_EQ(row.dump(), R"({"invoiceId":"30","sellerName":"Hope Store","totalAmount":115.0,"taxAmount":15.0,)"
                          R"("items":")" + json::dump(items).replace("\"", "\\\"").toStdString()
                              + R"(","invoiceType":"standard","customerName":"Ali","customerVatNumber":"311",)"
                                R"("customerAddress":null,"status":"pending","retryCount":0,)"
                                R"("createdAt":"2024-03-05T10:15:30.250","lastRetry":null})");
}

TEST_F(ZatcaReporting, AFailedReportIsQueuedWithItsError)
{
    const struct {
        const char *name;
        Reply report;
        const char *rows;
    } cases[] = {
        {"400", {400, R"({"errors":["bad"]})"}, "FAILED,ERROR"},
        {"401", {401, R"({"message":"unauthorised"})"}, "FAILED,ERROR"},
        {"500", {500, "{}"}, "FAILED,ERROR"},
        {"not an object", {200, "[]"}, "SUCCESS,ERROR"},
        {"never answers", {200, "{}", true}, "ERROR"},
    };
    for (const auto &c : cases) {
        t.db().execute("DELETE FROM zatca_logs");
        t.db().execute("DELETE FROM zatca_queue");
        gateway.reply(kReportPath, c.report);
        clock.advanceSecs(1);
        const Json result = sell();
        EXPECT_EQ(result["success"], true) << c.name;
        EXPECT_EQ(result["offline"], true) << c.name;
        EXPECT_EQ(result["queued"], true) << c.name;
        EXPECT_EQ(result["message"], "⚠️ تم حفظ الفاتورة محلياً\nسيتم الإرسال لاحقاً") << c.name;
        EXPECT_TRUE(QString::fromStdString(result["error"].get<std::string>()).startsWith("Exception: ")) << c.name;
        EXPECT_EQ(store.getPendingCount(), 1) << c.name;
        const QString uuid = QString::number(clock.now().toMSecsSinceEpoch());
        EXPECT_EQ(t.db().queryValue("SELECT group_concat(status) FROM zatca_logs"), c.rows) << c.name;
        EXPECT_EQ(t.db().queryValue("SELECT COUNT(*) FROM zatca_logs WHERE invoiceId = ?", {uuid}),
                  QString(c.rows).count(',') + 1) << c.name;
    }
}

TEST_F(ZatcaReporting, FailuresOutsideTheReportAreNotQueued)
{
    // An unreadable settings row.
    t.db().execute("UPDATE zatca_settings SET lastSync = 'soon'");
    Json result = sell();
    EXPECT_EQ(result["success"], false);
    EXPECT_TRUE(QString::fromStdString(result["message"].get<std::string>()).startsWith("خطأ في إرسال الفاتورة: "));
    store.saveSettings(settings);

    // A queue that refuses the row.
    goOffline();
    t.db().execute("CREATE TRIGGER refuse BEFORE INSERT ON zatca_queue BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    result = sell();
    EXPECT_EQ(result["success"], false);
    EXPECT_TRUE(QString::fromStdString(result["message"].get<std::string>()).contains("disk full"));
    EXPECT_EQ(t.count("zatca_queue"), 0);
}

TEST_F(ZatcaReporting, TheQueueIsResentWithEachSalesOwnTime)
{
    goOffline();
    sell(QStringLiteral("40"));
    const QDateTime firstSale = clock.now();
    clock.advanceSecs(3600);
    sell(QStringLiteral("41"), {QStringLiteral("Ali"), std::nullopt, std::nullopt});
    const QDateTime secondSale = clock.now();
    ASSERT_EQ(store.getPendingCount(), 2);

    // Still offline: nothing changes.
    clock.advanceSecs(86400);
    QCoro::waitFor(service.processPendingInvoices());
    EXPECT_EQ(t.db().queryValue("SELECT group_concat(invoiceId || ':' || retryCount) FROM zatca_queue"), "40:0,41:0");
    EXPECT_EQ(reportsSent(), 0);

    // Back online a day later: each invoice keeps the time it was sold, with a new uuid.
    goOnline();
    QCoro::waitFor(service.processPendingInvoices());
    EXPECT_EQ(store.getPendingCount(), 0);
    ASSERT_EQ(reportsSent(), 2);
    std::vector<QMap<QString, QString>> sent;
    for (const auto &r : gateway.requests())
        if (r.path == kReportPath)
            sent.push_back(fieldsOf(QString::fromUtf8(QByteArray::fromBase64(
                QByteArray::fromStdString(Json::parse(r.body.toStdString())["invoice"].get<std::string>())))));
    const QDateTime sold[] = {firstSale, secondSale};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(sent[i].value("Invoice/ID"), i == 0 ? "40" : "41");
        EXPECT_EQ(sent[i].value("Invoice/IssueDate"), ZatcaQRService::timestampText(sold[i]).left(10));
        EXPECT_EQ(sent[i].value("Invoice/IssueTime"), ZatcaQRService::timestampText(sold[i]).mid(11, 8));
        EXPECT_EQ(sent[i].value("Invoice/UUID"), QString::number(clock.now().toMSecsSinceEpoch()));
        const QByteArray qr = QByteArray::fromBase64(
            sent[i].value("Invoice/AdditionalDocumentReference/Attachment/EmbeddedDocumentBinaryObject").toLatin1());
        EXPECT_TRUE(qr.contains(ZatcaQRService::timestampText(sold[i]).toLatin1())) << i;
    }
    EXPECT_EQ(sent[1].value("Invoice/InvoiceTypeCode"), "383");
    EXPECT_EQ(sent[1].value("Invoice/AccountingCustomerParty/Party/PartyName/Name"), "Ali");
}

TEST_F(ZatcaReporting, AResendThatFailsAgainStaysQueuedOnce)
{
    goOffline();
    sell(QStringLiteral("50"));
    goOnline();
    gateway.reply(kReportPath, {400, R"({"errors":["bad"]})"});
    QCoro::waitFor(service.processPendingInvoices());
    EXPECT_EQ(t.db().queryValue("SELECT group_concat(invoiceId || ':' || retryCount) FROM zatca_queue"), "50:0");
    EXPECT_EQ(t.db().queryValue("SELECT group_concat(status) FROM zatca_logs"), "FAILED,ERROR");
}

TEST_F(ZatcaReporting, AnUnreadableRowIsCountedAndTheOthersStillGo)
{
    goOffline();
    sell(QStringLiteral("60"));
    sell(QStringLiteral("61"));
    t.db().execute("UPDATE zatca_queue SET items = '{\"not\":\"a list\"}' WHERE invoiceId = '60'");
    goOnline();
    QCoro::waitFor(service.processPendingInvoices());
    EXPECT_EQ(t.db().queryValue("SELECT group_concat(invoiceId || ':' || retryCount) FROM zatca_queue"), "60:1");
    QCoro::waitFor(service.processPendingInvoices());
    EXPECT_EQ(t.db().queryValue("SELECT group_concat(invoiceId || ':' || retryCount) FROM zatca_queue"), "60:2");
    EXPECT_EQ(reportsSent(), 1);
}

TEST_F(ZatcaReporting, SwitchedOffAfterQueueingKeepsEveryRow)
{
    goOffline();
    sell(QStringLiteral("70"));
    ZatcaSettings off = settings;
    off.isActive = false;
    store.saveSettings(off);
    goOnline();
    QCoro::waitFor(service.processPendingInvoices());
    EXPECT_EQ(t.db().queryValue("SELECT group_concat(invoiceId || ':' || retryCount) FROM zatca_queue"), "70:0");
    EXPECT_EQ(reportsSent(), 0);
}

TEST_F(ZatcaReporting, PrintedQrTakesTheStoredVatNumberWhenNoneIsGiven)
{
    auto vatOf = [](const QString &qr) {
        const QByteArray payload = QByteArray::fromBase64(qr.toLatin1());
        const int nameLength = static_cast<unsigned char>(payload.at(1));
        const int vatLength = static_cast<unsigned char>(payload.at(2 + nameLength + 1));
        return QString::fromUtf8(payload.mid(2 + nameLength + 2, vatLength));
    };
    EXPECT_EQ(vatOf(service.getSimpleQRCode("Shop", std::nullopt, 15, 115)), "300000000000003");
    EXPECT_EQ(vatOf(service.getSimpleQRCode("Shop", QString(""), 15, 115)), "");
    EXPECT_EQ(vatOf(service.getSimpleQRCode("Shop", QStringLiteral("399"), 15, 115)), "399");
}

} // namespace
