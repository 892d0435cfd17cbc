/*
 * Runs sales and returns through ZatcaInvoiceService against a fake gateway, a temporary database
 * and a fixed clock, then checks the documents sent, the results handed back, the queue and the
 * logs. A sale is signed into a document that carries a counter and the hash of the document
 * before it, then goes to the reporting path, or to the clearance path when the buyer has a VAT
 * number. What cannot be delivered waits in zatca_queue until processPendingInvoices sends it.
 * Counter and previous hash are kept in the store, so the order of signing within a test matters.
 * The clock moves when a test advances it, which decides whether a waiting row is due.
 */
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_context.h"
#include "platform/clock.h"
#include "support/temp_database.h"
#include "support/zatca_authority.h"
#include "support/zatca_fake_gateway.h"
#include "support/zatca_seller.h"
#include "support/zatca_support.h"
#include "zatca_settings/zatca_invoice_service.h"
#include "zatca_settings/zatca_station.h"

#include "support/shop_company.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QTest>
#include <QMap>
#include <QTimeZone>

#include <map>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

using namespace std::chrono_literals;
using Reply = ZatcaFakeGateway::Reply;
using Customer = ZatcaInvoiceService::Customer;

// The service asks this path first to learn whether the gateway can be reached; its answer decides
// between sending and queueing, and it is never counted as a report.
const QByteArray kTestPath = "/e-invoicing/developer-portal/compliance";
const QByteArray kReportPath = "/e-invoicing/developer-portal/invoices/reporting/single";
const QByteArray kClearancePath = "/e-invoicing/developer-portal/invoices/clearance/single";
// A lowercase version 4 UUID: the third group starts with 4 and the fourth with 8, 9, a or b.
const QRegularExpression kUuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));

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
    // Keyed by path alone, so a repeated element keeps its last value: with three invoice lines,
    // the fields of the third remain. Tests that care about repeated elements count them in the
    // raw text instead.
    QMap<QString, QString> fields;
    QStringList path;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // The path works as a stack: a start tag pushes its name and the end tag pops it, so
            // text is filed under the element that directly holds it.
            path << reader.name().toString();
            if (reader.name() == QLatin1String("EmbeddedDocumentBinaryObject"))
                fields.insert(path.join('/') + QStringLiteral("@mimeCode"), reader.attributes().value("mimeCode").toString());
        } else if (reader.isEndElement()) {
            path.removeLast();
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            // Whitespace between tags is skipped, so container elements get no entry. An absent or
            // empty element has none either, and value() then gives an empty string, which tests
            // compare with "".
            fields.insert(path.join('/'), reader.text().toString());
        }
    }
    // The loop also ends on a parse error, which would otherwise leave a silently shortened map;
    // this makes a malformed document fail the test that reads it.
    EXPECT_FALSE(reader.hasError()) << reader.errorString();
    return fields;
}

// Gives each test an active, non-production station with its own key, certificate, store and
// gateway. GoogleTest builds a new fixture for each test, so a number signed in one test is
// unknown in the next, and the counter starts again.
class ZatcaReporting : public ::testing::Test {
protected:
    ZatcaReporting()
        : saleTime(QDate(2024, 3, 5), QTime(10, 15, 30, 250), Qt::LocalTime), clock(saleTime)
    {
        // The service reads its time through Clock, so this pointer must be set before a sale is
        // made. It points to a member of the fixture, which is why the destructor takes it out
        // again before the members are gone.
        Clock::install(&clock);
        t.store().setString(ZatcaAPIService::kHostKey, gateway.host());
        // Short limits keep the cases of a gateway that never answers down to a fraction of a
        // second.
        service.api().setTimeouts(300ms, 300ms);
        settings = zatcaSellerSettings();
        settings.companyNameAr = QStringLiteral("متجر الأمل & أولاده");
        // The station's key and the certificate the gateway issued for it.
        const QByteArray key = ZatcaStation(t.store()).makePrivateKey();
        // The CSID is the certificate in base64. It is issued for the key just made in this store,
        // so the key has to exist first for the two to match.
        settings.csid = QString::fromLatin1(zatca_authority::certificateFor(key).toBase64());
        settings.secret = QStringLiteral("SECRET");
        settings.isActive = true;
        settings.isProduction = false;
        store.saveSettings(settings);
        // The answer where a test has scripted none for a path. It also makes the reachability
        // check pass, so a plain sell() is reported straight away.
        gateway.setDefaultReply({200, R"({"reportingStatus":"REPORTED"})"});
    }
    ~ZatcaReporting() override { Clock::install(nullptr); }

    // Blocks until the coroutine has finished, so the result, queue and logs are settled on
    // return. The defaults match items: 2 x 50 = 100 net, 15 VAT, 115 in total.
    Json sell(const QString &invoiceId = QStringLiteral("17"), Customer customer = {}, double tax = 15, double total = 115)
    {
        return QCoro::waitFor(service.processInvoice(invoiceId, items, QStringLiteral("Hope Store"), tax, total, customer));
    }

    // The document of the latest report or clearance sent to the gateway.
    QString sentDocument() { return documentOf(lastSent()); }
    ZatcaFakeGateway::Request lastSent()
    {
        // Searches from the newest request backwards and passes over the reachability checks. With
        // no report or clearance it returns an empty request, which documentOf turns into an empty
        // string.
        for (auto it = gateway.requests().rbegin(); it != gateway.requests().rend(); ++it)
            if (it->path == kReportPath || it->path == kClearancePath)
                return *it;
        return {};
    }
    // The body is JSON whose "invoice" holds the document in base64; decoding it gives the text as
    // the gateway received it.
    static QString documentOf(const ZatcaFakeGateway::Request &r)
    {
        if (r.body.isEmpty())
            return {};
        return QString::fromUtf8(QByteArray::fromBase64(
            QByteArray::fromStdString(Json::parse(r.body.toStdString())["invoice"].get<std::string>())));
    }
    // Reports and clearances in the order they arrived, without the reachability checks.
    std::vector<ZatcaFakeGateway::Request> sent() const
    {
        std::vector<ZatcaFakeGateway::Request> out;
        for (const auto &r : gateway.requests())
            if (r.path == kReportPath || r.path == kClearancePath)
                out.push_back(r);
        return out;
    }

    int reportsSent() const { return int(sent().size()); }

    // An error answer on the reachability path is enough for the service to queue; the reporting
    // path keeps its own scripted answer.
    void goOffline() { gateway.reply(kTestPath, {503}); }
    // A 401 still proves that somebody answers there, so the service takes the gateway as
    // reachable and sends.
    void goOnline() { gateway.reply(kTestPath, {401}); }

    // Riyadh: three hours east of UTC, so a local date differs from a UTC one.
    ZatcaScopedTimeZone zone{"Asia/Riyadh"};
    // Members are initialised in the order they are declared, so the time zone above is already
    // Riyadh when this local time is built, and the clock below can start from it.
    QDateTime saleTime;
    FixedClock clock;
    // Declared before the store and the service, so the database is open before they are built and
    // closes after they are destroyed.
    TempDatabase t;
    ZatcaFakeGateway gateway;
    ZatcaDatabase store;
    ZatcaInvoiceService service;
    ZatcaSettings settings;
    const Json items = Json::parse(R"([{"product_id":"7","product_name":"قهوة","quantity":2,"unit_price":50.0,)"
                                   R"("total_price":100.0,"unit":"كوب","addons":[],"addons_price":0}])");
};

// Covers both ways of being inactive: no settings row at all, and a row that is switched off. The
// first pass deletes the row the fixture saved; the second stores one with isActive false. Both
// must give the same answer.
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
    // Not even the reachability check goes out, as the settings are looked at before anything else
    // is done.
    EXPECT_TRUE(gateway.requests().empty());
    EXPECT_EQ(t.count("zatca_queue"), 0);
    EXPECT_EQ(t.count("zatca_logs"), 0);
}

// Follows one sale through to the gateway and compares three places that must agree: the result
// handed to the caller, the JSON body and the XML inside it. Hash, UUID and QR each have to be the
// same wherever they appear.
TEST_F(ZatcaReporting, AReportedSaleSendsItsDocumentWithItsHash)
{
    const Json result = sell();
    EXPECT_EQ(result["success"], true);
    EXPECT_EQ(result["offline"], false);
    EXPECT_FALSE(result.contains("queued"));
    EXPECT_EQ(result["invoiceType"], "simplified");
    EXPECT_EQ(result["message"], "✓ تم إرسال الفاتورة للهيئة بنجاح");
    EXPECT_EQ(result["zatcaResponse"]["reportingStatus"], "REPORTED");
    const QString uuid = QString::fromStdString(result["uuid"].get<std::string>());
    EXPECT_TRUE(kUuid.match(uuid).hasMatch()) << uuid.toStdString();

    const ZatcaFakeGateway::Request request = lastSent();
    EXPECT_EQ(request.path, kReportPath);
    const QString xml = documentOf(request);
    const Json body = Json::parse(request.body.toStdString());
    // The hash is computed again from the XML that was sent, so a document altered after hashing
    // would be noticed here.
    EXPECT_EQ(body["invoiceHash"], zatca_document::invoiceHash(xml).toStdString());
    EXPECT_EQ(result["hash"], body["invoiceHash"]);
    EXPECT_EQ(body["uuid"], uuid.toStdString());
    // The schema check runs where its tools are installed and is left out elsewhere; the
    // comparisons below hold without it.
    if (zatca_authority::schemaAvailable())
        EXPECT_EQ(zatca_authority::schemaErrors(xml), QString());
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Invoice xmlns="));
    EXPECT_TRUE(xml.contains(R"(<cbc:InvoiceTypeCode name="0200000">388</cbc:InvoiceTypeCode>)"));
    EXPECT_TRUE(xml.contains("<!-- بيانات البائع -->"));

    // The reader resolves entities, so the seller's name is compared with its plain "&" although
    // the XML must escape it.
    const QMap<QString, QString> f = fieldsOf(xml);
    const QMap<QString, QString> expected = {
        {"Invoice/ProfileID", "reporting:1.0"},
        {"Invoice/ID", "17"},
        {"Invoice/UUID", uuid},
        {"Invoice/IssueDate", "2024-03-05"},
        {"Invoice/IssueTime", "10:15:30"},
        {"Invoice/InvoiceTypeCode", "388"},
        {"Invoice/DocumentCurrencyCode", "SAR"},
        {"Invoice/TaxCurrencyCode", "SAR"},
        {"Invoice/AccountingSupplierParty/Party/PartyTaxScheme/CompanyID", "300000000000003"},
        {"Invoice/AccountingSupplierParty/Party/PartyLegalEntity/RegistrationName", "متجر الأمل & أولاده"},
        {"Invoice/AccountingSupplierParty/Party/PostalAddress/StreetName", "King Fahd"},
        {"Invoice/AccountingSupplierParty/Party/PostalAddress/BuildingNumber", "1234"},
        {"Invoice/AccountingSupplierParty/Party/PostalAddress/CitySubdivisionName", "Olaya"},
        {"Invoice/AccountingSupplierParty/Party/PostalAddress/CityName", "Riyadh"},
        {"Invoice/AccountingSupplierParty/Party/PostalAddress/PostalZone", "12345"},
        {"Invoice/InvoiceLine/Item/Name", "قهوة"},
        {"Invoice/InvoiceLine/InvoicedQuantity", "2.000000"},
        {"Invoice/LegalMonetaryTotal/TaxExclusiveAmount", "100.00"},
        {"Invoice/LegalMonetaryTotal/TaxInclusiveAmount", "115.00"},
        {"Invoice/LegalMonetaryTotal/PayableAmount", "115.00"},
    };
    // Looks up the listed fields alone; other fields in the document are allowed. The key is
    // printed so a failure tells which field differs.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(f.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(xml.count("<cac:TaxTotal>"), 3);   // the document's two and the line's
    EXPECT_TRUE(xml.contains(R"(<cbc:TaxAmount currencyID="SAR">15.00</cbc:TaxAmount>)"));
    // The QR of the signed document: the stored seller, the document's local time to the second.
    const QString qr = QString::fromStdString(result["qrCode"].get<std::string>());
    EXPECT_TRUE(xml.contains(">" + qr + "</cbc:EmbeddedDocumentBinaryObject>"));
    const QByteArray payload = QByteArray::fromBase64(qr.toLatin1());
    EXPECT_TRUE(payload.contains("2024-03-05T10:15:30\x04"));   // no zone letter, the total's tag next
    EXPECT_TRUE(payload.contains(body["invoiceHash"].get<std::string>().c_str()));
    // The signature's time is the clock's in UTC, as its "Z" says: Riyadh's 10:15:30.
    EXPECT_EQ(xml.section("<xades:SigningTime>", 1).section("</xades:SigningTime>", 0, 0), "2024-03-05T07:15:30Z");

    EXPECT_EQ(t.count("zatca_queue"), 0);
    // A single row: acceptance without warnings adds no second log entry.
    EXPECT_EQ(t.db().queryValue("SELECT group_concat(status) FROM zatca_logs"), "SUCCESS");
}

// The VAT number decides the kind of invoice: with one it is standard, type 0100000, and goes to
// clearance; a name or an address alone leaves it simplified and reported. Empty strings count as
// absent, so an empty name writes no RegistrationName and an empty address no PostalAddress. A
// street brings the country code with it.
TEST_F(ZatcaReporting, TheBuyerBlockFollowsTheCustomer)
{
    const struct {
        const char *name;
        Customer customer;
        const char *type;
        QByteArray path;
        QStringList buyer;   // the buyer fields present
    } cases[] = {
        {"no customer", {}, "0200000", kReportPath, {}},
        {"empty name", {QString(""), std::nullopt, QStringLiteral("Street")}, "0200000", kReportPath,
         {"PostalAddress/StreetName", "PostalAddress/Country/IdentificationCode"}},
        {"name only", {QStringLiteral("Ali"), std::nullopt, QString("")}, "0200000", kReportPath,
         {"PartyLegalEntity/RegistrationName"}},
        {"everything", {QStringLiteral("<Ali & Sons>"), QStringLiteral("311111111111113"), QStringLiteral("حي النخيل")},
         "0100000", kClearancePath,
         {"PostalAddress/StreetName", "PostalAddress/Country/IdentificationCode", "PartyTaxScheme/CompanyID",
          "PartyLegalEntity/RegistrationName"}},
    };
    int number = 20;   // each sale its own: a number signed once is never signed again
    for (const auto &c : cases) {
        const Json result = sell(QString::number(number++), c.customer);
        // The type is wrapped in std::string because comparing two const char pointers would
        // compare addresses, not text.
        EXPECT_EQ(result["invoiceType"], std::string(c.type) == "0100000" ? "standard" : "simplified") << c.name;
        EXPECT_EQ(lastSent().path, c.path) << c.name;
        const QString xml = sentDocument();
        if (zatca_authority::schemaAvailable())
            EXPECT_EQ(zatca_authority::schemaErrors(xml), QString()) << c.name;
        EXPECT_TRUE(xml.contains(QStringLiteral(R"(<cbc:InvoiceTypeCode name="%1">388<)").arg(c.type))) << c.name;
        QStringList buyer;
        const QMap<QString, QString> f = fieldsOf(xml);
        // Gathers the buyer's paths whatever they are, so a field too many fails as well as one
        // missing. The tax scheme's own ID is left out, being a fixed label beside the VAT number
        // and not a detail of the buyer.
        for (auto it = f.begin(); it != f.end(); ++it)
            if (it.key().startsWith("Invoice/AccountingCustomerParty/Party/") && !it.key().contains("TaxScheme/ID"))
                buyer << it.key().mid(QStringLiteral("Invoice/AccountingCustomerParty/Party/").size());
        QStringList wanted = c.buyer;
        // QMap iterates in key order, so the wanted list has to be sorted before the two can be
        // compared.
        wanted.sort();
        EXPECT_EQ(buyer, wanted) << c.name;
    }
}

// The totals hang together from the sale's own figures: the net is the total less the VAT, and the
// allowance is the lines less the net. For 103.50 with 13.50 VAT the net is 90.00, and 100.00 -
// 90.00 leaves an allowance of 10.00. For 103.00 with 13.43 the net is 89.57 and the allowance
// 10.43.
TEST_F(ZatcaReporting, AwkwardAmountsAreWrittenWithTwoDecimals)
{
    const struct {
        const char *name;
        double tax, total;
        QMap<QString, QString> totals;
    } cases[] = {
        {"plain", 15, 115, {{"LineExtensionAmount", "100.00"}, {"AllowanceTotalAmount", "0.00"}, {"TaxExclusiveAmount", "100.00"},
                            {"TaxInclusiveAmount", "115.00"}, {"PayableAmount", "115.00"}}},
        // The VAT as the counter charges it: that of the discounted net's taxable part.
        {"10% discount", 13.5, 103.5, {{"LineExtensionAmount", "100.00"}, {"AllowanceTotalAmount", "10.00"},
                                     {"TaxExclusiveAmount", "90.00"}, {"TaxInclusiveAmount", "103.50"}, {"PayableAmount", "103.50"}}},
        // No taxable amount makes up 103.00 with its VAT (89.57 + 13.44, 89.56 + 13.43): the
        // VAT of 89.57 takes the cent, 13.43, and the net needs no rounding.
        {"rounded down", 13.43, 103, {{"LineExtensionAmount", "100.00"}, {"AllowanceTotalAmount", "10.43"},
                                   {"TaxExclusiveAmount", "89.57"}, {"TaxInclusiveAmount", "103.00"},
                                   {"PayableAmount", "103.00"}}},
    };
    int number = 21;
    for (const auto &c : cases) {
        sell(QString::number(number++), {}, c.tax, c.total);
        const QMap<QString, QString> f = fieldsOf(sentDocument());
        // The whole LegalMonetaryTotal block is compared, so an additional element, such as a
        // rounding amount, would fail the case too.
        QMap<QString, QString> totals;
        for (auto it = f.begin(); it != f.end(); ++it)
            if (it.key().startsWith("Invoice/LegalMonetaryTotal/"))
                totals.insert(it.key().mid(QStringLiteral("Invoice/LegalMonetaryTotal/").size()), it.value());
        EXPECT_EQ(totals, c.totals) << c.name;
    }
}

// A 503, a 404 and silence on the reachability path all mean the same to the service: the sale is
// kept, the cashier gets a success with "offline" and "queued", and no report is tried.
TEST_F(ZatcaReporting, AnUnreachableGatewayQueuesTheSale)
{
    const struct {
        const char *name;
        Reply test;
    } cases[] = {{"503", {503}}, {"404", {404}}, {"never answers", {200, "{}", true}}};
    // Serves as both the invoice number's offset (30, 31, 32) and the expected number of waiting
    // rows, which is why it is raised in the check on the count.
    int queued = 0;
    for (const auto &c : cases) {
        gateway.reply(kTestPath, c.test);
        // Even a short VAT number such as "311" makes the invoice standard; its length is not
        // looked at when the kind is chosen.
        const Json result = sell(QString::number(30 + queued), {QStringLiteral("Ali"), QStringLiteral("311"), std::nullopt});
        EXPECT_EQ(result["success"], true) << c.name;
        EXPECT_EQ(result["offline"], true) << c.name;
        EXPECT_EQ(result["queued"], true) << c.name;
        EXPECT_EQ(result["invoiceType"], "standard") << c.name;
        EXPECT_EQ(result["message"], "⚠️ تم حفظ الفاتورة محلياً\nسيتم الإرسال عند توفر الإنترنت") << c.name;
        // The QR is there although nothing was sent, because the document is signed before
        // delivery is attempted and the receipt can be printed at once.
        EXPECT_TRUE(result.contains("qrCode")) << c.name;
        EXPECT_EQ(store.getPendingCount(), ++queued) << c.name;
    }
    EXPECT_EQ(reportsSent(), 0);
    // A log row stands for an exchange about a document. With no report made there is nothing to
    // log.
    EXPECT_EQ(t.count("zatca_logs"), 0);

    SqlRow row = t.db().queryFirst("SELECT * FROM zatca_queue ORDER BY id LIMIT 1");
    // The signed document is kept in the file with the row, and the row says what it is.
    EXPECT_EQ(t.db().queryValue("SELECT invoiceId FROM zatca_documents WHERE id = ?", {row["documentId"]}), "30");
    EXPECT_EQ(Json::parse(row["facts"].get<std::string>())["kind"], 388);
    // The generated ids and the facts are taken out, and the rest is compared as one text, so a
    // new or renamed column in the queue shows up here. The items are stored as JSON text, hence
    // the escaped quotes, and createdAt is the sale's local time with milliseconds. retryCount is
    // 0 since no report was tried.
    row.erase("id");
    row.erase("documentId");
    row.erase("facts");
    EXPECT_EQ(row.dump(), R"({"invoiceId":"30","sellerName":"Hope Store","totalAmount":115.0,"taxAmount":15.0,)"
                          R"("items":")" + json::dump(items).replace("\"", "\\\"").toStdString()
                              + R"(","invoiceType":"standard","customerName":"Ali","customerVatNumber":"311",)"
                                R"("customerAddress":null,"status":"pending","retryCount":0,)"
                                R"("createdAt":"2024-03-05T10:15:30.250","lastRetry":null,"answer":null})");
}

// What each answer of the gateway leaves: the sale's result, its queue row and log, and
// whether the next rounds of the queue send it again (the gateway answering 200 by then,
// or 409 when the document may already have reached it).
TEST_F(ZatcaReporting, EachGatewayAnswerIsKeptShownAndRetriedAsItMeans)
{
    // These bodies are what the reporting path returns. The refusal carries its reasons under
    // validationResults, as code and message pairs, which the service turns into lines of the form
    // "code: message".
    const QByteArray reported = R"({"reportingStatus":"REPORTED"})";
    const QByteArray refused = R"({"validationResults":{"errorMessages":[{"code":"BR-KSA-37",)"
                               R"("message":"The building number must be 4 digits."}],"warningMessages":[]},)"
                               R"("reportingStatus":"NOT_REPORTED"})";
    const struct {
        const char *name;
        Reply answer;
        const char *message;      // the start of what the cashier reads
        const char *row;          // the queue row after the sale ("" when gone)
        const char *logs;
        Reply resend;
        // The two counts tell apart how soon a row may go again. A 401 is about the credentials,
        // so the next round may try at once; after a 500 or a time-out the row has to rest for a
        // minute. Accepted and rejected documents have 0 in both.
        int sentAtOnce;           // by a resend right after the sale
        int sentAfterPause;       // by a resend a minute later
    } cases[] = {
        {"200", {200, reported}, "✓ تم إرسال", "", "SUCCESS", {200, reported}, 0, 0},
        {"202 with warnings", {202, R"({"validationResults":{"warningMessages":[{"code":"BR-KSA-08","message":"w"}]}})"},
         "✓ تم إرسال", "", "SUCCESS,SUCCESS", {200, reported}, 0, 0},
        {"400 with messages", {400, refused}, "❌ رفضت الهيئة", "rejected:1", "FAILED,FAILED", {200, reported}, 0, 0},
        {"401", {401, R"({"message":"unauthorised"})"}, "⚠️ رفضت الهيئة بيانات", "pending:1", "FAILED", {200, reported}, 1, 0},
        {"409", {409, R"({"reportingStatus":"REPORTED_SUCCESSFULLY_EARLIER"})"}, "✓ الفاتورة مسجلة", "", "SUCCESS",
         {200, reported}, 0, 0},
        {"500", {500, "{}"}, "⚠️ تم حفظ الفاتورة محلياً\nسيتم الإرسال لاحقاً", "pending:1", "FAILED", {200, reported}, 0, 1},
        {"time-out", {200, "{}", true}, "⚠️ تم حفظ الفاتورة محلياً\nسيتم الإرسال لاحقاً", "pending:1", "ERROR",
         {409, R"({"reportingStatus":"REPORTED_SUCCESSFULLY_EARLIER"})"}, 0, 1},
    };
    int number = 100;
    for (const auto &c : cases) {
        // Logs, queue and recorded requests are emptied for each case, so the counts below start
        // from zero and belong to this case alone.
        t.db().execute("DELETE FROM zatca_logs");
        t.db().execute("DELETE FROM zatca_queue");
        gateway.clear();
        gateway.reply(kReportPath, c.answer);
        clock.advanceSecs(3600);
        const Json result = sell(QString::number(number++));
        EXPECT_EQ(result["success"], true) << c.name;
        // Compares the start of the message, as a refusal is followed by details.
        EXPECT_TRUE(QString::fromStdString(result["message"].get<std::string>()).startsWith(QString::fromUtf8(c.message)))
            << c.name << " " << result["message"];
        // Each row is shown as status and retry count, "pending:1" for one failed attempt.
        // group_concat gives NULL when there are no rows, and COALESCE turns that into the empty
        // string the table uses for a row that is gone.
        EXPECT_EQ(t.db().queryValue("SELECT COALESCE(group_concat(status || ':' || retryCount), '') FROM zatca_queue"),
                  c.row) << c.name;
        // Two entries for the 202 and the 400: one for the exchange and one that tells the user
        // about the warnings or the refusal.
        EXPECT_EQ(t.db().queryValue("SELECT group_concat(status) FROM zatca_logs ORDER BY id"), c.logs) << c.name;
        EXPECT_EQ(reportsSent(), 1) << c.name;

        gateway.reply(kReportPath, c.resend);
        QCoro::waitFor(service.processPendingInvoices());
        // The count is cumulative: the sale's own request plus what this round sent. A 401 gives 2
        // here, a 500 still 1.
        EXPECT_EQ(reportsSent(), 1 + c.sentAtOnce) << c.name;
        // One second more than the minute a failed row rests. For the time-out the resend is
        // answered 409, which means the first request had arrived, so the row is finished and not
        // sent a third time.
        clock.advanceSecs(61);
        QCoro::waitFor(service.processPendingInvoices());
        EXPECT_EQ(reportsSent(), 1 + c.sentAtOnce + c.sentAfterPause) << c.name;
        // Only a rejected document stays, never to be sent again; the others are done.
        EXPECT_EQ(t.db().queryValue("SELECT COALESCE(group_concat(status), '') FROM zatca_queue"),
                  QString(c.row).startsWith("rejected") ? "rejected" : "") << c.name;
    }

    // The authority's messages are in the result and in the log, with the counter it used.
    t.db().execute("DELETE FROM zatca_logs");
    gateway.reply(kReportPath, {400, refused});
    const Json result = sell(QStringLiteral("18"));
    EXPECT_EQ(result["rejected"], true);
    // The same line has to reach the cashier through the result and the maintainer through the
    // log.
    EXPECT_EQ(result["errors"], Json::array({"BR-KSA-37: The building number must be 4 digits."}));
    const QString note = t.db().queryValue("SELECT errorMessage FROM zatca_logs WHERE invoiceId = '18'").get<std::string>().c_str();
    EXPECT_TRUE(note.contains("BR-KSA-37: The building number must be 4 digits.")) << note.toStdString();
    // The stored counter is the one this sale was signed with, since no later document has been
    // signed.
    EXPECT_TRUE(note.contains(QStringLiteral("counter %1").arg(t.store().integer(ZatcaStation::kCounterKey)))) << note.toStdString();
}

// Two services work on the same database: one has a request in flight while the other runs the
// queue. The signed document is already in the queue at that moment, so without a mark on it the
// second service would send it again.
TEST_F(ZatcaReporting, TheQueueNeverSendsADocumentWhoseFirstRequestIsUnderWay)
{
    gateway.reply(kReportPath, {200, "{}", true});
    // Kept as a task and not awaited, so the request stays open while the rest of the test goes
    // on.
    QCoro::Task<Json> first = service.processInvoice(QStringLiteral("55"), items, QStringLiteral("Hope Store"), 15, 115);
    // Runs the event loop until the gateway has the request. Continuing sooner could let the
    // banner's round run before there was anything in flight.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reportsSent() == 1; }, 5000));

    // Another screen's banner meanwhile.
    ZatcaInvoiceService banner;
    // A separate service object, so what holds the document back cannot be a plain member of the
    // first service.
    QCoro::waitFor(banner.processPendingInvoices());
    EXPECT_EQ(reportsSent(), 1);

    // The first request times out: the document waits, and the gateway already has it.
    EXPECT_EQ(QCoro::waitFor(std::move(first))["queued"], true);
    gateway.reply(kReportPath, {409, R"({"reportingStatus":"REPORTED_SUCCESSFULLY_EARLIER"})"});
    clock.advanceSecs(61);
    QCoro::waitFor(banner.processPendingInvoices());
    // The first request and one resend. The 409 counts as delivered: the row goes, and the
    // gateway's answer is kept in the log.
    EXPECT_EQ(reportsSent(), 2);
    EXPECT_EQ(t.count("zatca_queue"), 0);
    EXPECT_EQ(t.db().queryValue("SELECT response FROM zatca_logs ORDER BY id DESC LIMIT 1"),
              R"({"reportingStatus":"REPORTED_SUCCESSFULLY_EARLIER"})");
}

// Signing takes a counter, so a document that is signed and then forgotten would leave a gap in
// the chain. prepareInvoice therefore puts it in the queue at once, and the row outlives the
// service that made it.
TEST_F(ZatcaReporting, ASignedSaleThatIsNeverReportedIsStillSent)
{
    {
        // The sales screen closes between the print and the report.
        ZatcaInvoiceService closed;
        ASSERT_TRUE(closed.prepareInvoice(QStringLiteral("56"), items, 15, 115).has_value());
    }
    EXPECT_EQ(store.getPendingCount(), 1);
    // A round right after signing leaves the row alone, although the gateway is reachable. Sending
    // it now could collide with the report that normally follows the print.
    QCoro::waitFor(service.processPendingInvoices());
    EXPECT_EQ(reportsSent(), 0);   // its report may still be coming
    // Ten minutes on, the report is no longer expected and the queue may take the document. Sale
    // 57 goes out by itself, so two requests are due in all.
    clock.advanceSecs(600);
    sell(QStringLiteral("57"));
    QCoro::waitFor(service.processPendingInvoices());
    ASSERT_EQ(reportsSent(), 2);
    EXPECT_EQ(store.getPendingCount(), 0);
    // Both documents went: the counter numbers 1 and 2 are not lost.
    QStringList counters;
    // Cuts the counter out of the text: the part after the ICV label, then what follows the next
    // UUID tag, up to the following "<". fieldsOf would not do, as the path repeats for other
    // references.
    for (const auto &r : sent())
        counters << documentOf(r).section(QStringLiteral("<cbc:ID>ICV</cbc:ID>"), 1).section(QStringLiteral("<cbc:UUID>"), 1, 1).section('<', 0, 0);
    // The sale signed later may reach the gateway first, so the numbers are sorted before they are
    // compared.
    counters.sort();
    EXPECT_EQ(counters, QStringList({"1", "2"}));
}

// When the settings cannot be read or the queue cannot store the row, the sale must not be shown
// as safely kept: success is false and the message carries the cause.
TEST_F(ZatcaReporting, FailuresOutsideTheReportAreNotQueued)
{
    // An unreadable settings row.
    t.db().execute("UPDATE zatca_settings SET lastSync = 'soon'");
    Json result = sell();
    EXPECT_EQ(result["success"], false);
    EXPECT_TRUE(QString::fromStdString(result["message"].get<std::string>()).startsWith("خطأ في إرسال الفاتورة: "));
    // Writes a readable row again, so the second half fails for its own reason alone.
    store.saveSettings(settings);

    // A queue that refuses the row.
    goOffline();
    // The trigger makes SQLite abort each insert into the queue, and the gateway is offline as
    // well, so the sale has no place left to go.
    t.db().execute("CREATE TRIGGER refuse BEFORE INSERT ON zatca_queue BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    result = sell();
    EXPECT_EQ(result["success"], false);
    EXPECT_TRUE(QString::fromStdString(result["message"].get<std::string>()).contains("disk full"));
    EXPECT_EQ(t.count("zatca_queue"), 0);
}

// A resend delivers the document made at the sale. Dates, QR and hash must be those of the sale
// and not of the moment the connection came back.
TEST_F(ZatcaReporting, TheQueueIsResentWithEachSalesOwnTime)
{
    goOffline();
    const Json first = sell(QStringLiteral("40"));
    const QDateTime firstSale = clock.now();
    clock.advanceSecs(3600);
    const Json second = sell(QStringLiteral("41"), {QStringLiteral("Ali"), QStringLiteral("311111111111113"), std::nullopt});
    const QDateTime secondSale = clock.now();
    ASSERT_EQ(store.getPendingCount(), 2);

    // Still offline: nothing changes.
    clock.advanceSecs(86400);
    QCoro::waitFor(service.processPendingInvoices());
    // A round that finds the gateway unreachable is not an attempt: the retry counts stay at 0, so
    // a long time offline uses up nothing.
    EXPECT_EQ(t.db().queryValue("SELECT group_concat(invoiceId || ':' || retryCount) FROM zatca_queue"), "40:0,41:0");
    EXPECT_EQ(reportsSent(), 0);

    // Back online a day later: each invoice goes as it was signed and printed.
    goOnline();
    QCoro::waitFor(service.processPendingInvoices());
    EXPECT_EQ(store.getPendingCount(), 0);
    const std::vector<ZatcaFakeGateway::Request> requests = sent();
    // ASSERT rather than EXPECT, because the checks below index both requests. The rows go in the
    // order they were queued: 40 without a buyer to reporting, 41 with a VAT number to clearance.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, kReportPath);
    EXPECT_EQ(requests[1].path, kClearancePath);
    // The sales were made on 5 March at 10:15:30 and 11:15:30, while the clock now stands a day
    // later. A document stamped at sending time would therefore show 6 March.
    const QDateTime sold[] = {firstSale, secondSale};
    const Json results[] = {first, second};
    for (int i = 0; i < 2; ++i) {
        const QString xml = documentOf(requests[i]);
        const QMap<QString, QString> f = fieldsOf(xml);
        EXPECT_EQ(f.value("Invoice/ID"), i == 0 ? "40" : "41");
        EXPECT_EQ(f.value("Invoice/IssueDate"), sold[i].toString("yyyy-MM-dd"));
        EXPECT_EQ(f.value("Invoice/IssueTime"), sold[i].toString("HH:mm:ss"));
        // The customer already holds a receipt with this QR, so the document that is sent has to
        // contain the same one.
        EXPECT_TRUE(xml.contains(">" + QString::fromStdString(results[i]["qrCode"].get<std::string>()) + "<")) << i;
        EXPECT_EQ(Json::parse(requests[i].body.toStdString())["invoiceHash"], zatca_document::invoiceHash(xml).toStdString());
    }
    // Their documents are gone with their rows.
    for (const QString &key : t.store().keys())
        EXPECT_FALSE(key.startsWith(QLatin1String(ZatcaStation::kQueuedDocumentPrefix))) << key.toStdString();
}

// Signing order and sending order differ here: 81 is signed second but waits until 82 has gone.
// The chain follows the signing, so 82 must refer to 81 even though the gateway has not seen 81
// yet.
TEST_F(ZatcaReporting, EachInvoiceCarriesTheCounterAndThePreviousHash)
{
    // Three sales: reported, queued, reported; the chain runs through all of them.
    sell(QStringLiteral("80"));
    goOffline();
    sell(QStringLiteral("81"));
    goOnline();
    sell(QStringLiteral("82"));
    QCoro::waitFor(service.processPendingInvoices());

    // Filed by number because the requests do not arrive in chain order; the loop below then walks
    // them as they were signed.
    std::map<QString, QString> documents;   // by invoice number
    for (const auto &r : sent()) {
        const QString xml = documentOf(r);
        documents[fieldsOf(xml).value("Invoice/ID")] = xml;
    }
    ASSERT_EQ(documents.size(), 3u);
    // The first document has no predecessor and takes this fixed value in the place of a hash.
    QString previous = QString::fromLatin1(ZatcaStation::kFirstPreviousHash);
    int counter = 0;
    for (const char *id : {"80", "81", "82"}) {
        const QString xml = documents[QString::fromLatin1(id)];
        const QString icv = xml.section(QStringLiteral("<cbc:ID>ICV</cbc:ID>"), 1).section(QStringLiteral("</cbc:UUID>"), 0, 0);
        // The section ends just before the closing tag, so the counter is the last thing in it: 1
        // for sale 80, 2 for 81, 3 for 82.
        EXPECT_TRUE(icv.endsWith(QStringLiteral("<cbc:UUID>") + QString::number(++counter))) << id;
        EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:ID>PIH</cbc:ID>")));
        // Takes the text after the PIH label and after the end of the next quoted attribute, up to
        // the following "<", which is the embedded previous hash.
        const QString pih = xml.section(QStringLiteral("<cbc:ID>PIH</cbc:ID>"), 1)
                                .section(QStringLiteral("\">"), 1).section(QStringLiteral("<"), 0, 0);
        EXPECT_EQ(pih, previous) << id;
        EXPECT_TRUE(kUuid.match(fieldsOf(xml).value("Invoice/UUID")).hasMatch()) << id;
        // This document's hash, computed from what was sent, is what the next one has to state.
        previous = zatca_document::invoiceHash(xml);
    }
    // The store holds the end of the chain, the last counter and the last hash, from which the
    // next document would go on.
    EXPECT_EQ(t.store().integer(ZatcaStation::kCounterKey), 3);
    EXPECT_EQ(t.store().string(ZatcaStation::kPreviousHashKey), previous);
}

// The receipt is printed before the sale is reported, so prepareInvoice signs first and
// processInvoice, called later with the same number, finds that document and sends it. Signing
// again would give another QR than the printed one and use a second counter.
TEST_F(ZatcaReporting, ThePrintedQrIsTheReportedDocuments)
{
    const std::optional<QString> printed = service.prepareInvoice(QStringLiteral("90"), items, 15, 115);
    ASSERT_TRUE(printed.has_value());
    EXPECT_GE(QByteArray::fromBase64(printed->toLatin1()).size(), 200);   // nine fields
    const Json result = sell(QStringLiteral("90"));
    EXPECT_EQ(result["qrCode"], printed->toStdString());
    EXPECT_TRUE(sentDocument().contains(">" + *printed + "<"));
    EXPECT_EQ(t.store().integer(ZatcaStation::kCounterKey), 1);   // signed once

    ZatcaSettings off = settings;
    off.isActive = false;
    store.saveSettings(off);
    // nullopt tells the caller that no signed QR exists; an inactive station signs nothing.
    EXPECT_FALSE(service.prepareInvoice(QStringLiteral("91"), items, 15, 115).has_value());
}

// The sale itself is valid and must not be lost for want of a key. It is queued without a
// document, and the resend has to sign it first.
TEST_F(ZatcaReporting, ASaleThatCannotBeSignedWaitsInTheQueue)
{
    // The key is gone (a settings file restored from elsewhere): nothing is sent, nothing lost.
    const QString key = t.store().string(ZatcaStation::kPrivateKeyKey);
    t.store().remove(ZatcaStation::kPrivateKeyKey);
    const Json result = sell(QStringLiteral("95"));
    // Success together with queued, as the cashier has nothing to repeat; the cause is in "error".
    EXPECT_EQ(result["success"], true);
    EXPECT_EQ(result["queued"], true);
    EXPECT_TRUE(QString::fromStdString(result["error"].get<std::string>()).startsWith("Exception: ")) << result.dump();
    EXPECT_EQ(reportsSent(), 0);
    EXPECT_EQ(store.getPendingCount(), 1);

    // Once the key is back, the resend signs it and sends it.
    t.store().setString(ZatcaStation::kPrivateKeyKey, key);
    // No time has to pass first: the row never reached the gateway, so there is no failed request
    // to rest from.
    QCoro::waitFor(service.processPendingInvoices());
    EXPECT_EQ(store.getPendingCount(), 0);
    ASSERT_EQ(reportsSent(), 1);
    EXPECT_EQ(fieldsOf(sentDocument()).value("Invoice/ID"), "95");
    EXPECT_EQ(fieldsOf(sentDocument()).value("Invoice/IssueTime"), "10:15:30");
}

// An offline sale starts at retryCount 0, and the refused resend raises it to 1 on the same row. A
// second row for the same invoice would show in the joined text.
TEST_F(ZatcaReporting, AResendThatFailsAgainStaysQueuedOnce)
{
    goOffline();
    sell(QStringLiteral("50"));
    goOnline();
    gateway.reply(kReportPath, {500, R"({"errors":["busy"]})"});
    QCoro::waitFor(service.processPendingInvoices());
    EXPECT_EQ(t.db().queryValue("SELECT group_concat(invoiceId || ':' || status || ':' || retryCount) FROM zatca_queue"),
              "50:pending:1");
    // One entry, from the resend; the offline sale had logged nothing.
    EXPECT_EQ(t.db().queryValue("SELECT group_concat(status) FROM zatca_logs"), "FAILED");
}

// One bad row must not stop the round, or the sales queued after it would never be delivered.
TEST_F(ZatcaReporting, AnUnreadableRowIsCountedAndTheOthersStillGo)
{
    goOffline();
    sell(QStringLiteral("60"));
    sell(QStringLiteral("61"));
    // Still valid JSON but an object where a list is needed, so the row fails when its items are
    // read and not when the text is parsed.
    t.db().execute("UPDATE zatca_queue SET items = '{\"not\":\"a list\"}' WHERE invoiceId = '60'");
    goOnline();
    QCoro::waitFor(service.processPendingInvoices());
    // Sale 61 has gone and its row with it. Row 60 stays with its failure counted, and is counted
    // again in the next round without a pause, as it is never actually sent.
    EXPECT_EQ(t.db().queryValue("SELECT group_concat(invoiceId || ':' || retryCount) FROM zatca_queue"), "60:1");
    QCoro::waitFor(service.processPendingInvoices());
    EXPECT_EQ(t.db().queryValue("SELECT group_concat(invoiceId || ':' || retryCount) FROM zatca_queue"), "60:2");
    EXPECT_EQ(reportsSent(), 1);
}

// Switching off must not throw away signed or waiting sales. The round leaves the row and its
// count as they are, so it can go on once the station is active again.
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
    // Walks the payload by its lengths to the second record. With "Shop" the name takes 4 bytes,
    // so the VAT length is at 2 + 4 + 1 = 7 and the number starts at 8.
    auto vatOf = [](const QString &qr) {
        const QByteArray payload = QByteArray::fromBase64(qr.toLatin1());
        const int nameLength = static_cast<unsigned char>(payload.at(1));
        const int vatLength = static_cast<unsigned char>(payload.at(2 + nameLength + 1));
        return QString::fromUtf8(payload.mid(2 + nameLength + 2, vatLength));
    };
    // nullopt means that the caller has no number and falls back to the settings; an empty string
    // is a deliberate "none" and stays empty.
    EXPECT_EQ(vatOf(service.getSimpleQRCode("Shop", std::nullopt, 15, 115)), "300000000000003");
    EXPECT_EQ(vatOf(service.getSimpleQRCode("Shop", QString(""), 15, 115)), "");
    EXPECT_EQ(vatOf(service.getSimpleQRCode("Shop", QStringLiteral("399"), 15, 115)), "399");
}

} // namespace

namespace {

// The issue date is a local date. Taken from the UTC form, this sale would be dated 31 March and
// fall in the wrong month.
TEST_F(ZatcaReporting, ASaleAtHalfPastOneIsDatedThatDayInTheStationsTime)
{
    // 01:30 in Riyadh is 22:30 of the day before in UTC, on a month's last night.
    const QDateTime local(QDate(2024, 4, 1), QTime(1, 30, 0), Qt::LocalTime);
    const struct {
        const char *name;
        QDateTime stored;
    } cases[] = {
        {"stored as local time", local},
        {"stored as UTC", QDateTime(QDate(2024, 3, 31), QTime(22, 30, 0), QTimeZone::utc())},
    };
    for (const auto &c : cases) {
        ZatcaInvoiceService::Facts facts;
        // The sale's own time goes in through the facts and takes precedence over the clock, which
        // stands at 5 March here.
        facts.issued = c.stored;
        const Json result = QCoro::waitFor(
            service.processInvoice(QStringLiteral("99"), items, QStringLiteral("Hope Store"), 15, 115, {}, facts));
        const QMap<QString, QString> f = fieldsOf(sentDocument());
        EXPECT_EQ(f.value("Invoice/IssueDate"), "2024-04-01") << c.name;
        EXPECT_EQ(f.value("Invoice/IssueTime"), "01:30:00") << c.name;
        const QByteArray qr = QByteArray::fromBase64(QByteArray::fromStdString(result["qrCode"].get<std::string>()));
        // Tag 3 and length 0x13, which is 19: the ten characters of the date, the "T" and the
        // eight of the time, without milliseconds or zone. The literal is split because the digit
        // 2 after \x13 would otherwise be read as part of the hex escape.
        EXPECT_TRUE(qr.contains("\x03\x13" "2024-04-01T01:30:00")) << c.name;
    }
}

// Working the rate out from the amounts would give 0.15 / 0.99 = 15.15 %, which is no real rate.
// The rate is therefore handed over in the facts, and the document states 15.00 beside the rounded
// amounts.
TEST_F(ZatcaReporting, TheDocumentStatesTheSalesOwnRate)
{
    // Three items of 0.33 with VAT rounded per line: 0.05 each, 0.15 in all.
    const Json small = Json::parse(R"([{"product_id":"1","product_name":"a","quantity":1,"unit_price":0.33,"total_price":0.33},)"
                                   R"({"product_id":"2","product_name":"b","quantity":1,"unit_price":0.33,"total_price":0.33},)"
                                   R"({"product_id":"3","product_name":"c","quantity":1,"unit_price":0.33,"total_price":0.33}])");
    ZatcaInvoiceService::Facts facts;
    facts.taxPercent = 15;
    // The total is 3 x 0.33 = 0.99 plus 0.15, which is 1.14.
    QCoro::waitFor(service.processInvoice(QStringLiteral("98"), small, QStringLiteral("Hope Store"), 0.15, 1.14, {}, facts));
    const QString xml = sentDocument();
    EXPECT_EQ(xml.count("<cbc:Percent>15.00</cbc:Percent>"), 4) << xml.toStdString();   // the subtotal and the three lines
    // Guards against the derived rate turning up anywhere in the document.
    EXPECT_FALSE(xml.contains("15.15"));
    const QMap<QString, QString> f = fieldsOf(xml);
    EXPECT_EQ(f.value("Invoice/LegalMonetaryTotal/TaxExclusiveAmount"), "0.99");
    EXPECT_EQ(f.value("Invoice/LegalMonetaryTotal/TaxInclusiveAmount"), "1.14");
    EXPECT_EQ(f.value("Invoice/LegalMonetaryTotal/PayableAmount"), "1.14");
    EXPECT_TRUE(xml.contains(R"(<cbc:TaxAmount currencyID="SAR">0.15</cbc:TaxAmount>)"));
    if (zatca_authority::schemaAvailable())
        EXPECT_EQ(zatca_authority::schemaErrors(xml), QString());
    // The authority's rules are checked where their tools are installed. ruleErrors takes a list
    // of documents and answers with a list of errors for each, so front() is this document's.
    if (zatca_authority::rulesAvailable())
        EXPECT_EQ(zatca_authority::ruleErrors({xml}).front(), QStringList());
}

} // namespace

namespace {

// Clearance returns the authority's own copy of a standard invoice, and its QR replaces the
// station's on prints. A simplified invoice gets no such copy and keeps the QR it was signed with.
TEST_F(ZatcaReporting, PrintsCarryTheStoredDocumentsQrAndTheClearedCopysForAStandardInvoice)
{
    const QString clearedQr = QStringLiteral("Q0xFQVJFRC1CWS1USEUtQVVUSE9SSVRZ");
    const QString clearedXml = QStringLiteral(
        "<Invoice><cac:AdditionalDocumentReference><cbc:ID>QR</cbc:ID><cac:Attachment>"
        "<cbc:EmbeddedDocumentBinaryObject mimeCode=\"text/plain\">%1</cbc:EmbeddedDocumentBinaryObject>"
        "</cac:Attachment></cac:AdditionalDocumentReference></Invoice>").arg(clearedQr);
    // The cleared copy comes back in base64. It holds little more than the QR reference, which is
    // what a print needs from it.
    gateway.reply(kClearancePath, {200, QByteArray(R"({"clearanceStatus":"CLEARED","clearedInvoice":")")
                                            + clearedXml.toUtf8().toBase64() + "\"}"});
    const Json standard = sell(QStringLiteral("20"), {QStringLiteral("Ali"), QStringLiteral("311111111111113"), std::nullopt});
    const Json simplified = sell(QStringLiteral("21"));
    shop_company::add(QString()); // a tax invoice is printed only with its seller

    // Stored decoded, as XML text, so it can be read from later without the gateway.
    EXPECT_EQ(t.db().queryValue("SELECT clearedXml FROM zatca_documents WHERE invoiceId = '20'"), clearedXml.toStdString());
    EXPECT_EQ(t.db().queryValue("SELECT group_concat(invoiceId || ':' || status) FROM zatca_documents ORDER BY id"),
              "20:cleared,21:reported");
    const struct {
        const char *number;
        QString qr;
    } cases[] = {
        {"20", clearedQr},
        {"21", QString::fromStdString(simplified["qrCode"].get<std::string>())},
    };
    for (const auto &c : cases) {
        SalesDocumentData data;
        // Nothing but the kind, the number and the amounts is filled in; the QR has to be found
        // through the invoice number.
        data.kind = SalesDocumentData::Kind::Reprint;
        data.invoiceNumber = QString::fromLatin1(c.number);
        data.taxAmount = 15;
        data.finalAmount = 115;
        EXPECT_EQ(sale_print::loadContext(data, saleTime).qrText, c.qr) << c.number;
    }
    // A sale never signed here keeps the five-field QR.
    SalesDocumentData unsigned_;
    unsigned_.invoiceNumber = QStringLiteral("22");
    unsigned_.taxAmount = 15;
    unsigned_.finalAmount = 115;
    // Five short fields decode to fewer than 120 bytes, while a signed nine-field payload has 200
    // or more, so the size tells the two apart.
    EXPECT_LT(QByteArray::fromBase64(sale_print::loadContext(unsigned_, saleTime).qrText.toLatin1()).size(), 120);
    // The result's QR is the one signed at the sale, so the match for number 20 above cannot come
    // from there.
    EXPECT_NE(standard["qrCode"], Json(clearedQr.toStdString()));
}

} // namespace

namespace {

// A credit note follows the sale it takes back: same subtype, same path, same buyer. It has a
// number and a UUID of its own and takes the next counter, so sales and returns form one chain.
TEST_F(ZatcaReporting, AReturnOfAReportedSaleIsACreditNoteReferringToIt)
{
    for (const bool standard : {false, true}) {
        gateway.clear();
        const QString sale = standard ? QStringLiteral("301") : QStringLiteral("300");
        const Customer buyer = standard ? Customer{QStringLiteral("Ali Trading"), QStringLiteral("311111111111113"),
                                                   QStringLiteral("King Abdulaziz Road")}
                                        : Customer{};
        sell(sale, buyer);
        const QString invoice = sentDocument();
        // Read after the sale and before the return, so the note has to carry exactly one more.
        const qint64 counter = t.store().integer(ZatcaStation::kCounterKey);
        clock.advanceSecs(600);
        // One of the two cups back.
        const Json back = Json::parse(R"([{"product_id":"7","product_name":"قهوة","quantity":1,"unit_price":50.0,)"
                                      R"("total_price":50.0,"unit":"كوب","addons":[],"addons_price":0}])");
        // One cup at 50.00 with 7.50 VAT, 57.50 in all. The reason text is carried into the note
        // as its InstructionNote.
        const Json result = QCoro::waitFor(service.processCreditNote(
            QStringLiteral("R-") + sale, sale, back, QStringLiteral("Hope Store"), 7.5, 57.5,
            QStringLiteral("منتج معيب"), 15.0, std::nullopt));
        EXPECT_EQ(result["success"], true) << result.dump();
        EXPECT_EQ(lastSent().path, standard ? kClearancePath : kReportPath);
        const QString note = sentDocument();
        const QMap<QString, QString> f = fieldsOf(note);
        // 381 marks a credit note where a sale has 388; the root element is Invoice for both,
        // which is why the same field paths work.
        EXPECT_EQ(f.value("Invoice/InvoiceTypeCode"), "381");
        EXPECT_TRUE(note.contains(QStringLiteral("name=\"%1\"").arg(standard ? "0100000" : "0200000")));
        EXPECT_EQ(f.value("Invoice/BillingReference/InvoiceDocumentReference/ID"), sale);
        // The day the invoice's own document states.
        EXPECT_EQ(f.value("Invoice/BillingReference/InvoiceDocumentReference/IssueDate"), "2024-03-05");
        EXPECT_EQ(f.value("Invoice/PaymentMeans/InstructionNote"), "منتج معيب");
        EXPECT_EQ(f.value("Invoice/LegalMonetaryTotal/PayableAmount"), "57.50");
        EXPECT_EQ(f.value("Invoice/InvoiceLine/InvoicedQuantity"), "1.000000");
        // The simplified note has no buyer VAT number; value() then gives an empty string, equal
        // to "".
        EXPECT_EQ(f.value("Invoice/AccountingCustomerParty/Party/PartyTaxScheme/CompanyID"),
                  standard ? "311111111111113" : "");
        // The next link of the chain.
        EXPECT_TRUE(note.contains(QStringLiteral("<cbc:UUID>%1</cbc:UUID>").arg(counter + 1)));
        // The sale was the last document signed, so its hash is the one the note must state as
        // previous.
        EXPECT_TRUE(note.contains(zatca_document::invoiceHash(invoice)));
        // Kept for the return's prints, with its nine-field QR for a simplified note.
        EXPECT_EQ(store.printedQr(ZatcaDatabase::kCreditNoteKind, QStringLiteral("R-") + sale),
                  QString::fromStdString(result["qrCode"].get<std::string>()));
        if (zatca_authority::schemaAvailable())
            EXPECT_EQ(zatca_authority::schemaErrors(note), QString()) << standard;
        if (zatca_authority::rulesAvailable())
            EXPECT_EQ(zatca_authority::ruleErrors({note}).front(), QStringList()) << standard;
    }

    // A sale the authority rejected, and one never signed here whose record tells no
    // date: the refund is still the authority's to know, as a note of the next link.
    gateway.reply(kReportPath, {400, R"({"errors":["bad"]})"});
    sell(QStringLiteral("302"));
    gateway.reply(kReportPath, {200, R"({"reportingStatus":"REPORTED"})"});
    // Counter and hash are read again in each pass, since the note of the first pass moves the
    // chain on for the second.
    for (const char *sale : {"302", "9"}) {
        const qint64 counter = t.store().integer(ZatcaStation::kCounterKey);
        const QString previous = t.store().string(ZatcaStation::kPreviousHashKey);
        const int sentBefore = reportsSent();
        const Json result = QCoro::waitFor(service.processCreditNote(QStringLiteral("R-") + sale, sale, items,
                                                                     "Hope Store", 15, 115, "x", 15.0, std::nullopt));
        EXPECT_EQ(result["success"], true) << sale << result.dump();
        ASSERT_EQ(reportsSent(), sentBefore + 1) << sale;
        const QString note = sentDocument();
        const QMap<QString, QString> f = fieldsOf(note);
        EXPECT_EQ(f.value("Invoice/InvoiceTypeCode"), "381") << sale;
        EXPECT_EQ(f.value("Invoice/BillingReference/InvoiceDocumentReference/ID"), sale);
        // The rejected sale's document gives its day; the record of sale 9 tells none.
        EXPECT_EQ(f.value("Invoice/BillingReference/InvoiceDocumentReference/IssueDate"),
                  QString::fromLatin1(sale) == "302" ? "2024-03-05" : "") << sale;
        EXPECT_TRUE(note.contains(QStringLiteral("<cbc:UUID>%1</cbc:UUID>").arg(counter + 1))) << sale;
        EXPECT_TRUE(note.contains(previous)) << sale;
        if (zatca_authority::schemaAvailable())
            EXPECT_EQ(zatca_authority::schemaErrors(note), QString()) << sale;
        if (zatca_authority::rulesAvailable())
            EXPECT_EQ(zatca_authority::ruleErrors({note}).front(), QStringList()) << sale;
    }
    // Neither case may end as a return left unreported.
    EXPECT_EQ(t.db().queryValue("SELECT COUNT(*) FROM zatca_logs WHERE action = 'CREDIT_NOTE_NOT_REPORTED'"), 0);
    // Switched off, a return is not reported, as a sale is not.
    ZatcaSettings off = settings;
    off.isActive = false;
    store.saveSettings(off);
    // An inactive station answers with "skipped", so the caller can tell this from a failure.
    EXPECT_EQ(QCoro::waitFor(service.processCreditNote("R-300", "300", items, "Hope Store", 15, 115, "x", 15.0,
                                                       std::nullopt))["skipped"], true);
}

} // namespace

namespace {

// An accepted document may still carry the authority's warnings: they are logged where a
// rejection is, in both languages, and come back with the result.
TEST_F(ZatcaReporting, TheWarningsOfAnAcceptedDocumentAreLoggedInBothLanguages)
{
    // Carries both a reportingStatus and a clearanceStatus, so the same body can answer either
    // path.
    const QByteArray warned = R"({"validationResults":{"warningMessages":[{"code":"BR-KSA-08","message":"w1"},)"
                              R"({"code":"BR-KSA-F-06","message":"w2"}],"errorMessages":[]},"reportingStatus":"REPORTED",)"
                              R"("clearanceStatus":"CLEARED"})";
    const QStringList sent{"BR-KSA-08: w1", "BR-KSA-F-06: w2"};
    const struct {
        const char *name;
        Reply answer;
        Customer buyer;
        // An empty list stands for an acceptance without warnings, where neither a log row nor a
        // "warnings" key may appear.
        QStringList warnings;   // none: no warning
    } cases[] = {
        {"reported with warnings", {200, warned}, {}, sent},
        {"202", {202, warned}, {}, sent},
        {"cleared with warnings", {200, warned}, {QStringLiteral("Ali"), QStringLiteral("311111111111113"), std::nullopt}, sent},
        // Without the messages, the authority's status stands for them.
        {"202 with checks but no messages",
         {202, R"({"validationResults":{"status":"WARNING","errorMessages":[]},"reportingStatus":"REPORTED"})"}, {},
         {"HTTP 202 WARNING"}},
        {"202 without checks", {202, R"({"reportingStatus":"REPORTED"})"}, {}, {"HTTP 202"}},
        {"200 whose checks warn", {200, R"({"validationResults":{"status":"WARNING"},"reportingStatus":"REPORTED"})"}, {},
         {"HTTP 200 WARNING"}},
        {"plain", {200, R"({"reportingStatus":"REPORTED"})"}, {}, {}},
        {"plain with checks", {200, R"({"validationResults":{"status":"PASS","warningMessages":[]}})"}, {}, {}},
    };
    int sale = 17;
    for (const auto &c : cases) {
        t.db().execute("DELETE FROM zatca_logs");
        // Both paths get the answer, so the case's buyer alone decides which of them is used.
        gateway.reply(kReportPath, c.answer);
        gateway.reply(kClearancePath, c.answer);
        const QString number = QString::number(sale++);
        const Json result = sell(number, c.buyer);
        EXPECT_EQ(result["success"], true) << c.name;
        // Warnings do not keep a document back: it counts as delivered and leaves the queue.
        EXPECT_EQ(t.count("zatca_queue"), 0) << c.name;
        const SqlRow log = t.db().queryFirst("SELECT * FROM zatca_logs WHERE action = 'INVOICE_ACCEPTED_WITH_WARNINGS'");
        // queryFirst gives a null row when nothing matches, which is the expected outcome here;
        // the checks below need a row and are skipped.
        if (c.warnings.isEmpty()) {
            EXPECT_TRUE(log.is_null()) << c.name;
            EXPECT_FALSE(result.contains("warnings")) << c.name;
            continue;
        }
        ASSERT_FALSE(log.is_null()) << c.name;
        EXPECT_EQ(json::toQString(log["invoiceId"]), number) << c.name;
        EXPECT_EQ(log["status"], "SUCCESS") << c.name;
        const QString note = QString::fromStdString(log["errorMessage"].get<std::string>());
        // Both sentences and the warning lines must be in the one stored text.
        for (const QString &part : QStringList{QStringLiteral("قبلت الهيئة الفاتورة %1").arg(number),
                                               QStringLiteral("The authority accepted invoice %1 with warnings").arg(number)}
                 + c.warnings)
            EXPECT_TRUE(note.contains(part)) << c.name << " " << note.toStdString();
        Json expected = Json::array();
        for (const QString &w : c.warnings)
            expected.push_back(w.toStdString());
        // The result repeats the lines in the order the authority gave them.
        EXPECT_EQ(result["warnings"], expected) << c.name;
    }

    // A credit note's warnings name it as the note for its return, under its own action.
    t.db().execute("DELETE FROM zatca_logs");
    gateway.reply(kReportPath, {202, warned});
    QCoro::waitFor(service.processCreditNote("31", "17", items, "Hope Store", 15, 115, "x", 15.0, std::nullopt));
    const QString note = QString::fromStdString(
        t.db().queryValue("SELECT errorMessage FROM zatca_logs WHERE action = 'CREDIT_NOTE_ACCEPTED_WITH_WARNINGS' "
                          "AND invoiceId = '31'").get<std::string>());
    // The HTTP code stands in both headings, and the note is named by the number of its return,
    // 31, not by that of the sale, 17.
    EXPECT_TRUE(note.startsWith(QStringLiteral("قبلت الهيئة الإشعار الدائن للمرتجع 31 مع تحذيرات (HTTP 202):\n"
                                               "The authority accepted the credit note for return 31 with warnings (HTTP 202):\n")))
        << note.toStdString();
}

} // namespace

namespace {

// A sale this station never signed, as its record states it: a credit note of the record's
// subtype, buyer (with the address the record has) and day, chained like any, passing the
// authority's schema and rules, whenever the sale was made; only a return whose sale
// cannot be found is not signed, with the reason logged.
TEST_F(ZatcaReporting, AReturnOfASaleSignedElsewhereIsACreditNoteFromItsRecord)
{
    // Sets the switch-on time to 3 March, so that sales on either side of that day can be tried
    // further down.
    settings.lastSync = saleTime.addDays(-2);   // switched on then
    store.saveSettings(settings);
    const Json back = Json::parse(R"([{"product_id":"7","product_name":"قهوة","quantity":1,"unit_price":50.0,)"
                                  R"("total_price":50.0,"unit":"كوب","addons":[],"addons_price":0}])");
    for (const bool standard : {false, true}) {
        gateway.clear();
        // 0 in the first pass, as no sale has been signed in this test; the simplified note
        // becomes the first link and the standard one the second.
        const qint64 counter = t.store().integer(ZatcaStation::kCounterKey);
        const QString previous = t.store().string(ZatcaStation::kPreviousHashKey);
        // What the sale's record tells, passed along because this station has no document to take
        // the day and the buyer from.
        ZatcaReturnedSale sale;
        sale.sold = saleTime.addDays(-1);
        if (standard)
            sale.buyer = Customer{QStringLiteral("Ali Trading"), QStringLiteral("311111111111113"),
                                  QStringLiteral("King Abdulaziz Road")};
        const QString number = standard ? QStringLiteral("401") : QStringLiteral("400");
        const Json result = QCoro::waitFor(service.processCreditNote(
            QStringLiteral("R-") + number, number, back, QStringLiteral("Hope Store"), 7.5, 57.5,
            QStringLiteral("منتج معيب"), 15.0, std::nullopt, sale));
        EXPECT_EQ(result["success"], true) << result.dump();
        EXPECT_EQ(lastSent().path, standard ? kClearancePath : kReportPath);
        const QString note = sentDocument();
        const QMap<QString, QString> f = fieldsOf(note);
        EXPECT_EQ(f.value("Invoice/ID"), QStringLiteral("R-") + number);
        EXPECT_EQ(f.value("Invoice/InvoiceTypeCode"), "381");
        EXPECT_TRUE(note.contains(QStringLiteral("name=\"%1\"").arg(standard ? "0100000" : "0200000")));
        EXPECT_EQ(f.value("Invoice/BillingReference/InvoiceDocumentReference/ID"), number);
        EXPECT_EQ(f.value("Invoice/PaymentMeans/InstructionNote"), "منتج معيب");
        EXPECT_EQ(f.value("Invoice/LegalMonetaryTotal/PayableAmount"), "57.50");
        EXPECT_EQ(f.value("Invoice/AccountingCustomerParty/Party/PartyTaxScheme/CompanyID"),
                  standard ? "311111111111113" : "");
        EXPECT_EQ(f.value("Invoice/AccountingCustomerParty/Party/PartyLegalEntity/RegistrationName"),
                  standard ? "Ali Trading" : "");
        EXPECT_EQ(f.value("Invoice/AccountingCustomerParty/Party/PostalAddress/StreetName"),
                  standard ? "King Abdulaziz Road" : "");
        // saleTime less one day: the day of the sale's record, not the day of the return.
        EXPECT_EQ(f.value("Invoice/BillingReference/InvoiceDocumentReference/IssueDate"), "2024-03-04");
        EXPECT_TRUE(note.contains(QStringLiteral("<cbc:UUID>%1</cbc:UUID>").arg(counter + 1)));
        // Before the first document there is no last hash to look for, so the link is checked from
        // the second pass on.
        if (counter > 0)
            EXPECT_TRUE(note.contains(previous));
        EXPECT_EQ(store.printedQr(ZatcaDatabase::kCreditNoteKind, QStringLiteral("R-") + number),
                  QString::fromStdString(result["qrCode"].get<std::string>()));
        if (zatca_authority::schemaAvailable())
            EXPECT_EQ(zatca_authority::schemaErrors(note), QString()) << standard;
        if (zatca_authority::rulesAvailable())
            EXPECT_EQ(zatca_authority::ruleErrors({note}).front(), QStringList()) << standard;
    }

    // A sale from before e-invoicing was switched on, or one whose record tells no date:
    // reported all the same, the day given where the record has one.
    const struct {
        const char *name;
        std::optional<QDateTime> sold;
        const char *day;
        const char *number;   // each return its own
    } older[] = {
        {"before", saleTime.addDays(-3), "2024-03-02", "R-402"},
        {"no date", std::nullopt, "", "R-404"},
    };
    for (const auto &c : older) {
        // Drops the requests of the passes before, so the count of 1 below belongs to this return
        // alone.
        gateway.clear();
        const qint64 counter = t.store().integer(ZatcaStation::kCounterKey);
        const QString previous = t.store().string(ZatcaStation::kPreviousHashKey);
        ZatcaReturnedSale sale;
        sale.sold = c.sold;
        const Json result = QCoro::waitFor(service.processCreditNote(c.number, "402", back, "Hope Store", 7.5, 57.5, "x",
                                                                     15.0, std::nullopt, sale));
        EXPECT_EQ(result["success"], true) << c.name << result.dump();
        ASSERT_EQ(reportsSent(), 1) << c.name;
        const QString note = sentDocument();
        const QMap<QString, QString> f = fieldsOf(note);
        EXPECT_EQ(f.value("Invoice/BillingReference/InvoiceDocumentReference/ID"), "402") << c.name;
        // 2 March lies before the switch-on. With no date in the record the element is left out,
        // and "" matches the missing value.
        EXPECT_EQ(f.value("Invoice/BillingReference/InvoiceDocumentReference/IssueDate"), c.day) << c.name;
        EXPECT_TRUE(note.contains(QStringLiteral("<cbc:UUID>%1</cbc:UUID>").arg(counter + 1))) << c.name;
        EXPECT_TRUE(note.contains(previous)) << c.name;
        if (zatca_authority::schemaAvailable())
            EXPECT_EQ(zatca_authority::schemaErrors(note), QString()) << c.name;
        if (zatca_authority::rulesAvailable())
            EXPECT_EQ(zatca_authority::ruleErrors({note}).front(), QStringList()) << c.name;
    }

    // A return whose sale cannot be found at all: nothing signed, the reason logged in
    // both languages.
    gateway.clear();
    t.db().execute("DELETE FROM zatca_logs");
    const qint64 counter = t.store().integer(ZatcaStation::kCounterKey);
    // No invoice number and no record: a credit note has to name the invoice it corrects, so there
    // is nothing it could be built from.
    const Json lost = QCoro::waitFor(service.processCreditNote("R-403", "", back, "Hope Store", 7.5, 57.5, "x", 15.0,
                                                               std::nullopt, {}));
    EXPECT_EQ(lost["notReported"], true);
    EXPECT_EQ(reportsSent(), 0);
    // The refusal comes before a counter is taken, so the chain has no gap.
    EXPECT_EQ(t.store().integer(ZatcaStation::kCounterKey), counter);
    EXPECT_EQ(t.count("zatca_queue"), 0);
    const QString why = QString::fromStdString(
        t.db().queryValue("SELECT errorMessage FROM zatca_logs WHERE invoiceId = 'R-403' AND "
                          "action = 'CREDIT_NOTE_NOT_REPORTED' AND status = 'FAILED'").get<std::string>());
    EXPECT_TRUE(why.startsWith(QStringLiteral("لم يُبلَّغ عن المرتجع R-403"))) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("Return R-403 is not reported to the authority as a credit note: its "
                                            "invoice cannot be found"))) << why.toStdString();
    // The failure is also listed on the service itself, so a screen can show it without reading
    // the log. ASSERT guards the indexing that follows.
    ASSERT_EQ(service.notices().size(), 1u);
    EXPECT_EQ(service.notices()[0].invoiceId, "R-403");
    EXPECT_EQ(service.notices()[0].kind, ZatcaInvoiceService::Kind::CreditNote);
}

} // namespace

namespace {

// No document is signed without its number, whoever asks: no counter is taken, nothing is
// queued or sent, and the reason is logged in both languages and listed. The chain goes on
// from the last document that was signed.
TEST_F(ZatcaReporting, NoDocumentIsSignedWithoutItsNumber)
{
    // Puts one signed document in place, so there is a counter and a hash that the refused calls
    // could disturb.
    sell(QStringLiteral("17"));
    const qint64 counter = t.store().integer(ZatcaStation::kCounterKey);
    const QString previous = t.store().string(ZatcaStation::kPreviousHashKey);
    const Json documents = t.db().queryValue("SELECT COUNT(*) FROM zatca_documents");
    t.db().execute("DELETE FROM zatca_logs");
    gateway.clear();
    // A null string and one of blanks: a number that is empty once trimmed is no number.
    for (const QString &number : {QString(), QStringLiteral("  ")}) {
        // The three ways to a signature are tried in turn. prepareInvoice gives no QR and writes
        // no log; the sale and the credit note answer with "notReported" and log one row each.
        EXPECT_FALSE(service.prepareInvoice(number, items, 15, 115).has_value());
        const Json sale = sell(number);
        EXPECT_EQ(sale["success"], false) << sale.dump();
        EXPECT_EQ(sale["notReported"], true) << sale.dump();
        const Json back = QCoro::waitFor(service.processCreditNote(number, QStringLiteral("17"), items,
                                                                   QStringLiteral("Hope Store"), 15, 115, "x", 15.0,
                                                                   std::nullopt));
        EXPECT_EQ(back["notReported"], true) << back.dump();
    }
    // The signing step refuses by itself too, so a caller that goes past the service's checks
    // still gets no document.
    EXPECT_THROW(ZatcaInvoiceService::signSale(QString(), items, 15, 115, {}, settings, saleTime), std::runtime_error);
    EXPECT_EQ(reportsSent(), 0);
    EXPECT_EQ(t.store().integer(ZatcaStation::kCounterKey), counter);
    EXPECT_EQ(t.store().string(ZatcaStation::kPreviousHashKey), previous);
    EXPECT_EQ(t.count("zatca_queue"), 0);
    EXPECT_EQ(t.db().queryValue("SELECT COUNT(*) FROM zatca_documents"), documents);

    const SqlRows logs = t.db().query("SELECT action, status, errorMessage FROM zatca_logs ORDER BY id");
    // Two numbers with a sale and a return each make four rows.
    ASSERT_EQ(logs.size(), 4u);
    for (size_t i = 0; i < logs.size(); ++i) {
        // The sale comes before the return in each pass, so the odd rows belong to the credit
        // notes.
        const bool note = i % 2 == 1;
        EXPECT_EQ(logs[i]["action"], note ? "CREDIT_NOTE_NOT_REPORTED" : "INVOICE_NOT_REPORTED") << i;
        EXPECT_EQ(logs[i]["status"], "FAILED");
        const QString why = QString::fromStdString(logs[i]["errorMessage"].get<std::string>());
        // With no number to go by, the text names the sale by its amount and its local time, so
        // that it can still be found.
        EXPECT_TRUE(why.startsWith(note ? QStringLiteral("لم يُبلَّغ عن المرتجع بمبلغ 115.00 (2024-03-05 10:15)")
                                        : QStringLiteral("لم يُبلَّغ عن فاتورة المبيعات بمبلغ 115.00 (2024-03-05 10:15)")))
            << why.toStdString();
        EXPECT_TRUE(why.contains(QStringLiteral("%1 of 115.00 (2024-03-05 10:15) is not reported to the authority: its "
                                                "number could not be read from the server's answer")
                                     .arg(note ? "The return" : "The sale")))
            << why.toStdString();
    }
    EXPECT_EQ(service.notices().size(), 4u);

    // The next sale is the next link after sale 17.
    sell(QStringLiteral("18"));
    const QString next = sentDocument();
    // The refused calls left counter and hash untouched: sale 18 takes the number right after 17
    // and states its hash.
    EXPECT_TRUE(next.contains(QStringLiteral("<cbc:UUID>%1</cbc:UUID>").arg(counter + 1)));
    EXPECT_TRUE(next.contains(previous));
}

} // namespace
