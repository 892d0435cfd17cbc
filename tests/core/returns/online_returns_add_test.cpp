#include "controller/online_controller/online_returns_controller/online_returns_invoice_add_controller.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "core/functions/money.h"
#include "core/services/sqlite_service.h"
#include "data/functions/online_company_info.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "support/coro_wait.h"
#include "support/held_file.h"
#include "support/kept_returns.h"
#include "support/loopback_server.h"
#include "support/zatca_authority.h"
#include "support/zatca_fake_gateway.h"
#include "support/zatca_seller.h"
#include "support/zatca_support.h"
#include "zatca_settings/zatca_invoice_document.h"
#include "zatca_settings/zatca_invoice_service.h"
#include "zatca_settings/zatca_qr_service.h"
#include "zatca_settings/zatca_station.h"

#include "../sale_print/sale_print_fixture.h"

#include <QCoroTimer>
#include <QMap>
#include <QRegularExpression>

#include <optional>
#include <tuple>

using namespace std::chrono_literals;

namespace {

const QString kSales = QStringLiteral("/api/sales_invoice/returns_sales_invoice.php");
const QString kPurchases = QStringLiteral("/api/purchases_invoice/returns_purchases_invoice.php");
const QString kCompany = QStringLiteral("/api/company_info/viewcompanyinfo.php");

// Tea 3 × 10.50 and sugar 1 × 4 (no unit), 15 % tax, no discount.
const QByteArray kSalesInvoice = R"({"status":"success","invoice":{"id":7,"branch_id":"2","customer_name":"محمد أحمد",
 "customer_tax_number":"310000000000003","delivery_number":null,"created_at":"2026-03-04 10:00:00",
 "selected_payment_method":"cash","total_amount":"35.5","tax_percent":15,"discount_percent":0,"tax_amount":5.33,
 "discount_amount":0,"final_amount":40.83,"paid_amount":40.83,"remaining_amount":0},
 "items":[{"id":70,"invoice_id":7,"product_name":"شاي","quantity":3,"unit_price":10.5,"total_price":31.5,"unit":"كوب"},
          {"id":71,"invoice_id":7,"product_name":"سكر","quantity":1,"unit_price":4,"total_price":4,"unit":null}],
 "has_previous_return":false})";

const QByteArray kPurchaseInvoice = R"({"status":"success","invoice":{"id":9,"supplier_name":"مؤسسة النور",
 "supplier_tax_number":"","created_at":"2026-03-01 09:00:00","selected_payment_method":"cash","total_amount":35.5,
 "tax_percent":15,"discount_percent":0,"tax_amount":0,"discount_amount":0,"final_amount":35.5,"paid_amount":35.5,
 "remaining_amount":0},
 "items":[{"id":90,"invoice_id":9,"product_name":"شاي","quantity":3,"unit_price":10.5,"total_price":31.5,"unit":"كرتون"},
          {"id":91,"invoice_id":9,"product_name":"سكر","quantity":1,"unit_price":4,"total_price":4,"unit":"كيس"}]})";

const char *kTwoLines =
    R"([{"original_item_id":%1,"product_id":%1,"product_name":"شاي","return_quantity":2.0,"unit_price":10.5,"return_amount":21.0,"unit":%3},)"
    R"({"original_item_id":%2,"product_id":%2,"product_name":"سكر","return_quantity":1.0,"unit_price":4.0,"return_amount":4.0,"unit":%4}])";

LoopbackServer::Reply reply(const QByteArray &body, int status = 200)
{
    return {status, body};
}

// A signed-in cashier of Online mode, the server on loopback; the station also holds a
// local company, which an Online print must not use.
class OnlineReturnsAdd : public SalePrintFixture {
protected:
    FixedClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};
    LoopbackServer server;
    Crud *crud = nullptr;

    OnlineReturnsAdd()
    {
        Clock::install(&clock);
        auto made = std::make_unique<Crud>();
        made->setInternetCheck([](QString) -> QCoro::Task<std::optional<bool>> { co_return true; });
        made->setTransferTimeout(400ms);
        crud = Registry::instance().put(std::move(made));
        AppLink::setServer(server.url(QStringLiteral("/api")));
        online_company::forget();
        db.store().setString("id", "4");
        server.reply(kCompany, reply(R"({"status":"success","data":[{"id":"1","name_ar":"متجر الندى","name_en":"Nada Shop",
            "address":"Riyadh","phone":"0500000000","tax_number":"300000000000003","logo":""}]})"));
        server.reply(kSales, reply(kSalesInvoice));
        server.reply(kPurchases, reply(kPurchaseInvoice));
    }
    ~OnlineReturnsAdd() override
    {
        Registry::instance().remove<Crud>();
        Clock::install(nullptr);
    }

    // E-invoicing switched on at this station, reporting to the gateway; saved by the caller.
    ZatcaSettings activeReportingTo(const ZatcaFakeGateway &gateway)
    {
        db.store().setString(ZatcaAPIService::kHostKey, gateway.host());
        ZatcaSettings settings = zatcaSellerSettings();
        settings.csid = QString::fromLatin1(zatca_authority::certificateFor(ZatcaStation(db.store()).makePrivateKey()).toBase64());
        settings.secret = QStringLiteral("S");
        settings.isActive = true;
        return settings;
    }

    std::vector<LoopbackServer::Request> submissions(const QString &path) const
    {
        std::vector<LoopbackServer::Request> out;
        for (const auto &r : server.requests())
            if (r.path == path && r.body.startsWith("original_invoice_id="))
                out.push_back(r);
        return out;
    }

    QString lastError() const
    {
        for (auto it = dialogs.snacks.rbegin(); it != dialogs.snacks.rend(); ++it)
            // An unknown outcome is told as a warning, under its own title.
            if (it->title == trKey("105") || it->title == trKey("483"))
                return it->message;
        return {};
    }

    // Finds the invoice and picks two teas and the sugar.
    void pickTwoLines(LocalReturnsInvoiceAddController &c, const QString &number)
    {
        coro::wait(c.searchInvoiceByBarcode(number));
        ASSERT_TRUE(c.returnedInvoice());
        ASSERT_EQ(c.invoiceItems().size(), 2u);
        const qint64 tea = c.invoiceItems()[0].id, sugar = c.invoiceItems()[1].id;
        c.addToReturn(tea);
        c.increaseReturnQuantity(tea);
        c.addToReturn(sugar);
        c.increaseReturnQuantity(sugar);   // only one was sold
    }

    static QByteArray submission(qint64 invoice, const QString &lines, const char *total, const char *final)
    {
        Json fields = Json::object();
        fields["original_invoice_id"] = QString::number(invoice).toStdString();
        fields["return_items"] = lines.toStdString();
        fields["return_reason"] = "منتج معيب";
        fields["notes"] = "";
        fields["total_return_amount"] = total;
        fields["tax_return_percent"] = "15.00";
        fields["final_return_amount"] = final;
        fields["refund_method"] = "نقدي";
        fields["user_id"] = "4";
        return formEncode(fields);
    }
};

} // namespace

// The sales return goes to the one endpoint with its exact fields; the saved return
// prints with the server's company, the return number in Code 39 and a QR whose net and
// tax are those that were sent.
TEST_F(OnlineReturnsAdd, ASalesReturnIsSentOnceAndPrintsTheServersCompany)
{
    addCompany();   // the station's own company: not the one an Online print shows
    setLanguage(QStringLiteral("en"));
    auto &c = *Registry::instance().put(std::make_unique<OnlineReturnsSalesInvoiceAddControllerImp>());
    c.onInit();
    pickTwoLines(c, QStringLiteral("  INV-7 "));
    EXPECT_EQ(server.requests().front().body, QByteArray("invoice_barcode=INV-7"));
    EXPECT_DOUBLE_EQ(c.calculateReturnTotal(), 25);

    server.reply(kSales, reply(R"({"status":"success","message":"تم","return_invoice_id":"31"})"));
    dialogs.answer = true;
    coro::wait(c.processReturn());
    const auto sent = submissions(kSales);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, submission(7, QString::fromUtf8(kTwoLines).arg("70", "71", R"("كوب")", "null"), "25.0", "28.75"));
    EXPECT_FALSE(c.returnedInvoice());   // printed and cleared

    ASSERT_EQ(printer.jobs.size(), 1u);
    const QByteArray pdf = printer.jobs[0].pdf;
    keep(pdf, QStringLiteral("online-sales-return-en"));
    const QString text = textOf(pdf);
    for (const QString &expected : {QStringLiteral("Nada Shop"), QStringLiteral("25.00"), QStringLiteral("3.75"),
                                    QStringLiteral("28.75"), QStringLiteral("محمد أحمد")})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text;
    EXPECT_FALSE(text.contains(QStringLiteral("Al Amal Store")));
    const QStringList symbols = symbolsOf(pdf);
    EXPECT_TRUE(symbols.contains(QStringLiteral("31"))) << symbols.join('|');
    const QMap<int, QString> qr = qrRecordsAmong(symbols);
    EXPECT_EQ(qr.value(1), QStringLiteral("Nada Shop"));
    EXPECT_EQ(qr.value(2), QStringLiteral("300000000000003"));
    EXPECT_EQ(qr.value(4), QStringLiteral("28.75"));
    EXPECT_EQ(qr.value(5), QStringLiteral("3.75"));
    Registry::instance().remove<OnlineReturnsSalesInvoiceAddControllerImp>();
}

// A return the server stored without a readable number is one success that says the
// number could not be read, in the screen's language: never a success and then an error.
TEST_F(OnlineReturnsAdd, AReturnSavedWithoutAReadableNumberIsOneSuccess)
{
    for (const char *lang : {"en", "ar"}) {
        setLanguage(QString::fromLatin1(lang));
        for (const char *id : {R"(,"return_invoice_id":null)", "", R"(,"return_invoice_id":31.5)",
                               R"(,"return_invoice_id":" ")", R"(,"return_invoice_id":["31"])"}) {
            SCOPED_TRACE(std::string(lang) + id);
            OnlineReturnsSalesInvoiceAddControllerImp c;
            c.onInit();
            server.reply(kSales, reply(kSalesInvoice));
            pickTwoLines(c, QStringLiteral("7"));
            server.reply(kSales, reply(QByteArray(R"({"status":"success","message":"تم")") + id + "}"));
            dialogs.snacks.clear();
            dialogs.answer = true;
            coro::wait(c.processReturn());
            EXPECT_EQ(lastError(), QString());
            ASSERT_EQ(dialogs.snacks.size(), 1u);
            EXPECT_EQ(dialogs.snacks[0].title, trKey("24"));
            EXPECT_EQ(dialogs.snacks[0].message, trKey("493") + QLatin1Char('\n') + online_texts::savedNumberUnread());
            EXPECT_FALSE(c.returnedInvoice());
            EXPECT_TRUE(printer.jobs.empty());
        }
    }
}

// How the search tells an invoice that already has a return, a refusal and a failure.
TEST_F(OnlineReturnsAdd, SearchAnswers)
{
    OnlineReturnsSalesInvoiceAddControllerImp c;
    c.onInit();
    QString warned;
    c.alreadyReturnedDialog = [&](const QString &message) { warned = message; };
    struct Case {
        const char *name;
        LoopbackServer::Reply answer;
        QString dialog;   // the already-returned dialog's text, or empty
        QString error;    // else the error notice
    };
    const std::vector<Case> cases = {
        {"returned", reply(R"({"status":"error","has_previous_return":true,"message":"مرتجع سابق"})"), "مرتجع سابق", {}},
        {"returned as 1", reply(R"({"status":"error","has_previous_return":1})"), trKey("484"), {}},
        {"returned as \"1\"", reply(R"({"status":"error","has_previous_return":"1"})"), trKey("484"), {}},
        {"not found", reply(R"({"status":"error","has_previous_return":false})"), {}, trKey("487")},
        {"server error", reply("oops", 500), {}, trKey("479")},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        warned.clear();
        dialogs.snacks.clear();
        server.reply(kSales, k.answer);
        c.setBarcodeListenerActive(true);
        coro::wait(c.searchInvoiceByBarcode(QStringLiteral("7")));
        EXPECT_EQ(warned, k.dialog);
        EXPECT_EQ(lastError(), k.error);
        EXPECT_FALSE(c.returnedInvoice());
        EXPECT_FALSE(c.isBusy());
        // A refusal leaves the scanner as it was; a failed request stops it.
        EXPECT_EQ(c.barcodeListenerActive(), k.error != trKey("479"));
    }
}

// A refused, failed or unanswered submission: the server's reason or what is known; an
// answer that never came is not sent again and the form is cleared for a new search.
TEST_F(OnlineReturnsAdd, SubmissionOutcomes)
{
    OnlineReturnsSalesInvoiceAddControllerImp c;
    c.onInit();
    struct Case {
        const char *name;
        LoopbackServer::Reply answer;
        QString error;
        bool formKept;
    };
    LoopbackServer::Reply late = reply(R"({"status":"success","return_invoice_id":"32"})");
    late.delay = 1500ms;
    const std::vector<Case> cases = {
        {"second return", reply(R"({"status":"error","message":"لهذه الفاتورة مرتجع سابق"})"), "لهذه الفاتورة مرتجع سابق", true},
        {"reason in error", reply(R"({"status":"error","error":"الكمية أكبر من المباع"})"), "الكمية أكبر من المباع", true},
        {"no reason", reply(R"({"status":"error"})"), trKey("494"), true},
        {"HTTP 400", reply("oops", 400), online_texts::serverError(), true},
        {"server error saying why", reply(R"({"status":"error","message":"الفاتورة مقفلة"})", 500), "الفاتورة مقفلة", true},
        // A server error without a readable answer may come after the return was stored.
        {"server error", reply("oops", 500), online_texts::outcomeUnknown(), false},
        {"lost answer", late, online_texts::outcomeUnknown(), false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        server.reply(kSales, reply(kSalesInvoice));
        pickTwoLines(c, QStringLiteral("7"));
        server.reply(kSales, k.answer);
        const size_t before = submissions(kSales).size();
        dialogs.snacks.clear();
        dialogs.answer = true;
        coro::wait(c.processReturn());
        EXPECT_EQ(submissions(kSales).size(), before + 1);
        EXPECT_EQ(lastError(), k.error);
        EXPECT_EQ(bool(c.returnedInvoice()), k.formKept);
        EXPECT_FALSE(c.isBusy());
        EXPECT_TRUE(printer.jobs.empty());
    }
}

// Both sides judge a return by what the reply says, whatever the HTTP status: a success
// clears the form and prints; a server error without a readable answer may have stored it,
// so the form is cleared too, and never sent again from it.
TEST_F(OnlineReturnsAdd, BothSidesJudgeAReturnByItsReply)
{
    struct Case {
        const char *name;
        LoopbackServer::Reply answer;
        bool printed;
    };
    const Case cases[] = {
        {"success with 201", reply(R"({"status":"success","return_invoice_id":"34"})", 201), true},
        {"success with 500", reply(R"({"status":"success","return_invoice_id":"34"})", 500), true},
        {"500 without an answer", reply("oops", 500), false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        OnlineReturnsSalesInvoiceAddControllerImp s;
        OnlineReturnsPurchasesInvoiceAddControllerImp p;
        for (auto [c, path, barcode] : {std::tuple<LocalReturnsInvoiceAddController *, QString, QString>{&s, kSales, "7"},
                                        {&p, kPurchases, "PUR-9"}}) {
            SCOPED_TRACE(path.toStdString());
            c->onInit();
            server.reply(kSales, reply(kSalesInvoice));
            server.reply(kPurchases, reply(kPurchaseInvoice));
            pickTwoLines(*c, barcode);
            server.reply(path, k.answer);
            printer.jobs.clear();
            dialogs.answer = true;
            const size_t before = submissions(path).size();
            coro::wait(c->processReturn());
            EXPECT_FALSE(c->returnedInvoice());
            EXPECT_EQ(printer.jobs.size(), k.printed ? 1u : 0u);
            if (!k.printed)
                EXPECT_EQ(lastError(), online_texts::outcomeUnknown());
            coro::wait(c->processReturn());
            EXPECT_EQ(submissions(path).size(), before + 1);
        }
    }
}

// "Confirm" pressed again while the first return is on its way sends nothing more.
TEST_F(OnlineReturnsAdd, ConfirmTwiceSendsOneReturn)
{
    OnlineReturnsSalesInvoiceAddControllerImp c;
    c.onInit();
    pickTwoLines(c, QStringLiteral("7"));
    LoopbackServer::Reply slow = reply(R"({"status":"success","return_invoice_id":"33"})");
    slow.delay = 200ms;
    server.reply(kSales, slow);
    dialogs.answer = false;   // confirm the return, then no print
    struct Replies : RecordingDialogs {
        bool confirm(const QString &t, const QString &m, const QString &y, const QString &n) override
        {
            RecordingDialogs::confirm(t, m, y, n);
            return t == trKey("489");
        }
    } replies;
    Dialogs::install(&replies);
    QCoro::Task<> first = c.processReturn();
    QCoro::Task<> second = c.processReturn();
    coro::wait(std::move(first));
    coro::wait(std::move(second));
    Dialogs::install(&dialogs);
    EXPECT_EQ(submissions(kSales).size(), 1u);
    EXPECT_FALSE(c.returnedInvoice());
}

// The purchase side: the total with two decimals, the user from the settings, no "error"
// fallback; a sales return without a signed-in user is not sent.
TEST_F(OnlineReturnsAdd, PurchaseSideAndTheSignedInUser)
{
    OnlineReturnsPurchasesInvoiceAddControllerImp p;
    p.onInit();
    pickTwoLines(p, QStringLiteral("PUR-9"));
    server.reply(kPurchases, reply(R"({"status":"error","error":"x"})"));
    coro::wait(p.processReturn());
    ASSERT_EQ(submissions(kPurchases).size(), 1u);
    // Untaxed invoice: the rate still goes, the final amount is the total.
    EXPECT_EQ(submissions(kPurchases)[0].body,
              submission(9, QString::fromUtf8(kTwoLines).arg("90", "91", R"("كرتون")", R"("كيس")"), "25.00", "25.00"));
    EXPECT_EQ(lastError(), trKey("494"));

    db.store().remove("id");
    OnlineReturnsSalesInvoiceAddControllerImp s;
    s.onInit();
    pickTwoLines(s, QStringLiteral("7"));
    coro::wait(s.processReturn());
    EXPECT_TRUE(submissions(kSales).empty());
    EXPECT_TRUE(lastError().startsWith(QStringLiteral("حدث خطأ: "))) << lastError();
    EXPECT_TRUE(s.returnedInvoice());
}

// A return of a sale another station of the shop made: it was never signed here, and it
// goes as a credit note built from the sale's record, whether the sale was made before or
// after e-invoicing was switched on here.
TEST_F(OnlineReturnsAdd, AReturnOfAnotherStationsSaleIsACreditNoteFromItsRecord)
{
    setLanguage(QStringLiteral("en"));
    ZatcaFakeGateway gateway;
    gateway.setDefaultReply({200, R"({"clearanceStatus":"CLEARED","reportingStatus":"REPORTED"})"});
    ZatcaSettings settings = activeReportingTo(gateway);
    const struct {
        const char *name;
        QDateTime switchedOn;
        bool credited;
        const char *number;   // the server's number of the return: each its own
    } cases[] = {
        {"sold after e-invoicing was switched on", QDateTime(QDate(2026, 3, 1), QTime(9, 0)), true, "31"},
        {"sold before", QDateTime(QDate(2026, 3, 4), QTime(12, 0)), true, "32"},
    };
    // The customer's record on the server has the address the invoice does not give.
    server.reply(QStringLiteral("/api/customers/viewcustomers.php"),
                 reply(R"({"status":"success","data":[{"id":"8","name":"محمد أحمد","tax_number":"399999999900003",)"
                       R"("address":"Olaya Street"},{"id":"9","name":"محمد أحمد","tax_number":"310000000000003",)"
                       R"("address":"King Abdulaziz Road"}]})"));
    for (const auto &k : cases) {
        settings.lastSync = k.switchedOn;
        ZatcaDatabase().saveSettings(settings);
        gateway.clear();
        dialogs.snacks.clear();
        auto &c = *Registry::instance().put(std::make_unique<OnlineReturnsSalesInvoiceAddControllerImp>());
        c.onInit();
        server.reply(kSales, reply(kSalesInvoice));
        pickTwoLines(c, QStringLiteral("INV-7"));
        server.reply(kSales, reply(QByteArray(R"({"status":"success","message":"تم","return_invoice_id":")") + k.number
                                   + R"(","created_at":"2026-03-05 14:30:00"})"));
        const QString previous = db.store().string(ZatcaStation::kPreviousHashKey, QString::fromLatin1(ZatcaStation::kFirstPreviousHash));
        dialogs.answer = true;
        const size_t before = submissions(kSales).size();
        coro::wait(c.processReturn());
        Registry::instance().remove<OnlineReturnsSalesInvoiceAddControllerImp>();
        ASSERT_EQ(submissions(kSales).size(), before + 1) << k.name;

        std::vector<ZatcaFakeGateway::Request> notes;
        for (const auto &r : gateway.requests())
            if (r.path.contains("/invoices/"))
                notes.push_back(r);
        const QString log = ZatcaDatabase().database()
                                .queryValue("SELECT group_concat(invoiceId || ':' || action) FROM zatca_logs "
                                            "WHERE action = 'CREDIT_NOTE_NOT_REPORTED'")
                                .dump()
                                .c_str();
        if (!k.credited) {
            EXPECT_TRUE(notes.empty()) << k.name;
            EXPECT_EQ(log, QStringLiteral("\"%1:CREDIT_NOTE_NOT_REPORTED\"").arg(k.number)) << k.name;
            continue;
        }
        ASSERT_EQ(notes.size(), 1u) << k.name;
        // The buyer named a VAT number: a standard note, cleared.
        EXPECT_TRUE(notes[0].path.endsWith("/invoices/clearance/single")) << k.name;
        const QString note = QString::fromUtf8(QByteArray::fromBase64(
            QByteArray::fromStdString(Json::parse(notes[0].body.toStdString())["invoice"].get<std::string>())));
        EXPECT_TRUE(note.contains(R"(<cbc:InvoiceTypeCode name="0100000">381</cbc:InvoiceTypeCode>)")) << note.toStdString();
        EXPECT_TRUE(note.contains(QStringLiteral("<cbc:ID>%1</cbc:ID>").arg(k.number))) << k.name;
        EXPECT_TRUE(note.contains(QRegularExpression(R"(<cac:InvoiceDocumentReference>\s*<cbc:ID>7</cbc:ID>)")))
            << note.toStdString();
        EXPECT_TRUE(note.contains("<cbc:IssueDate>2026-03-05</cbc:IssueDate>")) << k.name;
        EXPECT_TRUE(note.contains("<cbc:CompanyID>310000000000003</cbc:CompanyID>")) << k.name;
        EXPECT_TRUE(note.contains("<cbc:RegistrationName>محمد أحمد</cbc:RegistrationName>")) << k.name;
        EXPECT_TRUE(note.contains("<cbc:Percent>15.00</cbc:Percent>")) << k.name;
        EXPECT_TRUE(note.contains(R"(<cbc:PayableAmount currencyID="SAR">28.75</cbc:PayableAmount>)")) << note.toStdString();
        EXPECT_TRUE(note.contains(previous)) << k.name;   // the chain's next link
        EXPECT_TRUE(note.contains(QRegularExpression(
            R"(<cac:InvoiceDocumentReference>\s*<cbc:ID>7</cbc:ID>\s*<cbc:IssueDate>2026-03-04</cbc:IssueDate>)")))
            << note.toStdString();
        EXPECT_TRUE(note.contains("<cbc:StreetName>King Abdulaziz Road</cbc:StreetName>")) << k.name;
        if (zatca_authority::schemaAvailable())
            EXPECT_EQ(zatca_authority::schemaErrors(note), QString()) << k.name;
        if (zatca_authority::rulesAvailable())
            EXPECT_EQ(zatca_authority::ruleErrors({note}).front(), QStringList()) << k.name;
        EXPECT_EQ(log, "null") << k.name;
    }
    // Asked for the customers of the invoice's branch, as the customers list asks.
    bool asked = false;
    for (const auto &r : server.requests())
        if (r.path == QStringLiteral("/api/customers/viewcustomers.php"))
            asked = r.body == QByteArray("user_type=user&branch_id=2");
    EXPECT_TRUE(asked);
}

// An Online return made while another program holds the station's file, where the
// e-invoicing records are kept: the interface thread runs no statement, and once the file
// is free the credit note is signed once, cleared, and printed with its QR.
TEST_F(OnlineReturnsAdd, AReturnMadeWhileTheStationsFileIsHeldLeavesItToTheDatabaseWorker)
{
    setLanguage(QStringLiteral("en"));
    ZatcaFakeGateway gateway;
    gateway.setDefaultReply({200, R"({"clearanceStatus":"CLEARED","reportingStatus":"REPORTED"})"});
    ZatcaSettings settings = activeReportingTo(gateway);
    ZatcaDatabase().saveSettings(settings);
    server.reply(QStringLiteral("/api/customers/viewcustomers.php"),
                 reply(R"({"status":"success","data":[{"id":"9","name":"محمد أحمد","tax_number":"310000000000003",)"
                       R"("address":"King Abdulaziz Road"}]})"));
    auto &c = *Registry::instance().put(std::make_unique<OnlineReturnsSalesInvoiceAddControllerImp>());
    c.onInit();
    pickTwoLines(c, QStringLiteral("INV-7"));
    server.reply(kSales, reply(R"({"status":"success","message":"تم","return_invoice_id":"31",)"
                               R"("created_at":"2026-03-05 14:30:00"})"));
    dialogs.answer = true;
    {
        HeldFileAWhile held(db.file(), 300ms);
        InterfaceStatements statements;
        coro::wait(c.processReturn());
        EXPECT_TRUE(statements.seen().isEmpty()) << statements.text();
    }
    SqliteService::workerPool().waitForDone();
    Registry::instance().remove<OnlineReturnsSalesInvoiceAddControllerImp>();

    ASSERT_EQ(submissions(kSales).size(), 1u);
    std::vector<QString> notes;
    for (const auto &r : gateway.requests())
        if (r.path.contains("/invoices/"))
            notes.push_back(QString::fromUtf8(QByteArray::fromBase64(
                QByteArray::fromStdString(Json::parse(r.body.toStdString())["invoice"].get<std::string>()))));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(notes[0].contains("<cbc:ID>31</cbc:ID>"));
    EXPECT_EQ(db.store().integer(ZatcaStation::kCounterKey), 1);
    EXPECT_EQ(ZatcaDatabase().getPendingCount(), 0);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(qrRecordsAmong(symbolsOf(printer.jobs[0].pdf)).value(6), zatca_document::invoiceHash(notes[0]));
}

// A return number the server gives as a JSON number is a number: printed and reported as
// the credit note for that return. One that cannot be read is saved and told once, with
// why no credit note was made; that is logged, and no counter is taken.
TEST_F(OnlineReturnsAdd, AReturnNumberGivenAsANumberIsReportedAnUnreadableOneIsLogged)
{
    setLanguage(QStringLiteral("en"));
    ZatcaFakeGateway gateway;
    gateway.setDefaultReply({200, R"({"clearanceStatus":"CLEARED","reportingStatus":"REPORTED"})"});
    ZatcaSettings settings = activeReportingTo(gateway);
    ZatcaDatabase().saveSettings(settings);
    const auto notesSent = [&gateway] {
        std::vector<ZatcaFakeGateway::Request> notes;
        for (const auto &r : gateway.requests())
            if (r.path.contains("/invoices/"))
                notes.push_back(r);
        return notes;
    };

    {
        OnlineReturnsSalesInvoiceAddControllerImp c;
        c.onInit();
        server.reply(kSales, reply(kSalesInvoice));
        pickTwoLines(c, QStringLiteral("7"));
        dialogs.snacks.clear();
        server.reply(kSales, reply(R"({"status":"success","message":"تم","return_invoice_id":31})"));
        dialogs.answer = true;
        coro::wait(c.processReturn());
        ASSERT_EQ(dialogs.snacks.size(), 1u);
        EXPECT_EQ(dialogs.snacks[0].message, trKey("493"));
        ASSERT_EQ(printer.jobs.size(), 1u);
        EXPECT_TRUE(symbolsOf(printer.jobs[0].pdf).contains(QStringLiteral("31")));
        const auto notes = notesSent();
        ASSERT_EQ(notes.size(), 1u);
        const QString note = QString::fromUtf8(QByteArray::fromBase64(
            QByteArray::fromStdString(Json::parse(notes[0].body.toStdString())["invoice"].get<std::string>())));
        EXPECT_TRUE(note.contains("<cbc:ID>31</cbc:ID>\n")) << note.toStdString();
        EXPECT_TRUE(note.contains(R"(<cbc:InvoiceTypeCode name="0100000">381</cbc:InvoiceTypeCode>)"));
        if (zatca_authority::schemaAvailable())
            EXPECT_EQ(zatca_authority::schemaErrors(note), QString());
        if (zatca_authority::rulesAvailable())
            EXPECT_EQ(zatca_authority::ruleErrors({note}).front(), QStringList());
    }

    gateway.clear();
    printer.jobs.clear();
    const qint64 counter = db.store().integer(ZatcaStation::kCounterKey);
    OnlineReturnsSalesInvoiceAddControllerImp c;
    c.onInit();
    server.reply(kSales, reply(kSalesInvoice));
    pickTwoLines(c, QStringLiteral("7"));
    dialogs.snacks.clear();
    server.reply(kSales, reply(R"({"status":"success","message":"تم","return_invoice_id":null})"));
    dialogs.answer = true;
    coro::wait(c.processReturn());
    EXPECT_TRUE(notesSent().empty());
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(db.store().integer(ZatcaStation::kCounterKey), counter);
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_EQ(dialogs.snacks[0].title, trKey("24"));
    const QString told = dialogs.snacks[0].message;
    EXPECT_TRUE(told.startsWith(trKey("493") + QLatin1Char('\n') + online_texts::savedNumberUnread() + QLatin1Char('\n')))
        << told.toStdString();
    EXPECT_TRUE(told.contains("The return of 28.75 (2026-03-05 14:30) is not reported to the authority")) << told.toStdString();
    const SqlRow log = ZatcaDatabase().database().queryFirst(
        "SELECT * FROM zatca_logs WHERE action = 'CREDIT_NOTE_NOT_REPORTED'");
    ASSERT_FALSE(log.is_null());
    EXPECT_EQ(sqlvalue::text(log["invoiceId"]), QString());
    EXPECT_TRUE(sqlvalue::text(log["errorMessage"]).startsWith(QStringLiteral("لم يُبلَّغ عن المرتجع بمبلغ 28.75")));
    EXPECT_EQ(ZatcaInvoiceService().notices().size(), 1u);
}

// The server's lines carry the item sold on them: the return sends that item as each
// line's product, not the line's own id (70 and 71 named no item of the shop).
TEST_F(OnlineReturnsAdd, EachLineIsSentWithTheItemItReturns)
{
    QByteArray invoice = kSalesInvoice;
    invoice.replace(R"("id":70,"invoice_id":7,)", R"("id":70,"invoice_id":7,"product_id":"12",)");
    invoice.replace(R"("id":71,"invoice_id":7,)", R"("id":71,"invoice_id":7,"product_id":"5",)");
    server.reply(kSales, reply(invoice));
    auto &c = *Registry::instance().put(std::make_unique<OnlineReturnsSalesInvoiceAddControllerImp>());
    c.onInit();
    pickTwoLines(c, QStringLiteral("7"));
    server.reply(kSales, reply(R"({"status":"success","message":"تم","return_invoice_id":"31"})"));
    dialogs.answer = true;
    coro::wait(c.processReturn());
    const auto sent = submissions(kSales);
    ASSERT_EQ(sent.size(), 1u);
    QString lines = QString::fromUtf8(kTwoLines).arg("70", "71", R"("كوب")", "null");
    lines.replace(QStringLiteral(R"("original_item_id":70,"product_id":70)"), QStringLiteral(R"("original_item_id":70,"product_id":12)"));
    lines.replace(QStringLiteral(R"("original_item_id":71,"product_id":71)"), QStringLiteral(R"("original_item_id":71,"product_id":5)"));
    EXPECT_EQ(sent[0].body, submission(7, lines, "25.0", "28.75"));
    Registry::instance().remove<OnlineReturnsSalesInvoiceAddControllerImp>();
}

// A sales return the server stored while the station stopped before its credit note
// (killed between the answer and its signing), or whose answer was lost, is told at the
// next start by its amount and time; one with its credit note made, or refused, leaves
// nothing to tell.
TEST_F(OnlineReturnsAdd, AReturnStoredWithoutItsCreditNoteIsToldAtTheNextStart)
{
    setLanguage(QStringLiteral("en"));
    ZatcaFakeGateway gateway;
    gateway.setDefaultReply({200, R"({"clearanceStatus":"CLEARED","reportingStatus":"REPORTED"})"});
    ZatcaSettings settings = activeReportingTo(gateway);
    settings.lastSync = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
    ZatcaDatabase().saveSettings(settings);
    const QByteArray stored = R"({"status":"success","message":"تم","return_invoice_id":"31","created_at":"2026-03-05 14:30:00"})";
    const struct {
        const char *name;
        LoopbackServer::Reply answer;
        bool stopsBeforeItsCreditNote;
        bool told;
    } cases[] = {
        {"stored, then the station stopped", reply(stored), true, true},
        {"stored with its credit note", reply(stored), false, false},
        {"refused", reply(R"({"status":"error","message":"تم إرجاع الفاتورة من قبل"})"), false, false},
        {"the answer lost", {.status = 503, .body = "<html>Service Unavailable</html>", .contentType = "text/html"}, false,
         true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        clock.set(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
        ZatcaDatabase().database().execute("DELETE FROM zatca_logs");
        server.reply(kSales, k.answer);
        if (k.stopsBeforeItsCreditNote) {
            // What a kill leaves: the server's answer came, the credit note's job never ran.
            ReturnForm form;
            form.originalInvoiceId = 7;
            form.returnItems = Json::parse(QString::fromUtf8(kTwoLines).arg(70).arg(71).arg("\"كوب\"", "null").toStdString());
            form.returnReason = QStringLiteral("منتج معيب");
            form.totalReturnAmount = QStringLiteral("25.00");
            form.taxReturnPercent = QStringLiteral("15.00");
            form.finalReturnAmount = QStringLiteral("28.75");
            form.refundMethod = QStringLiteral("نقدي");
            OnlineReturnsAddBackend backend(false);
            const WriteResult written = coro::wait(backend.process(form, QStringLiteral("4")));
            ASSERT_EQ(written.verdict, WriteVerdict::done);
        } else {
            auto &c = *Registry::instance().put(std::make_unique<OnlineReturnsSalesInvoiceAddControllerImp>());
            c.onInit();
            server.reply(kSales, reply(kSalesInvoice));
            pickTwoLines(c, QStringLiteral("INV-7"));
            server.reply(kSales, k.answer);
            dialogs.answer = true;
            coro::wait(c.processReturn());
            Registry::instance().remove<OnlineReturnsSalesInvoiceAddControllerImp>();
        }

        // The next start, two hours on.
        clock.set(QDateTime(QDate(2026, 3, 5), QTime(16, 30)));
        const std::vector<ZatcaInvoiceService::Notice> notices =
            SqliteService::run([] {
                ZatcaInvoiceService::queueUnreported(ZatcaInvoiceService().settlingTime());
                return ZatcaInvoiceService::noticesAfter(0);
            }).result();
        QStringList told;
        for (const ZatcaInvoiceService::Notice &n : notices)
            if (n.invoiceId.isEmpty() && n.kind == ZatcaInvoiceService::Kind::CreditNote)
                told << n.english;
        if (!k.told) {
            EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
            continue;
        }
        EXPECT_EQ(told, QStringList{QStringLiteral(
                            "The return of 28.75 (2026-03-05 14:30) is not reported to the authority: it was sent to the "
                            "server, but its e-invoice was never made (the program stopped or the server's answer was "
                            "lost), so the server may hold it without an e-invoice.")});
    }
}

// The server keeps several returns of one sale. Two pieces at 77,014.105 came to
// 154,028.21, with VAT 177,132.44. The first return of one piece is that piece with its
// VAT, 88,566.23; the second brings the last piece back and takes what remains, 88,566.21:
// together they are the sale, never more.
TEST_F(OnlineReturnsAdd, ReturnsOfOneSaleInPartsComeToTheSale)
{
    // One body answers the search, the returns list, a return's details and the submission.
    const auto answerWith = [this](const char *hasReturns, const char *list, const char *details) {
        server.reply(kSales, reply(QByteArray(R"({"status":"success","return_invoice_id":"41",
 "invoice":{"id":8,"branch_id":"2","customer_name":null,"customer_tax_number":null,"delivery_number":null,
 "created_at":"2026-03-04 10:00:00","selected_payment_method":"cash","total_amount":154028.21,"tax_percent":15,
 "discount_percent":0,"tax_amount":23104.23,"discount_amount":0,"final_amount":177132.44,"paid_amount":177132.44,
 "remaining_amount":0,"has_returns":)") + hasReturns + R"(},
 "items":[{"id":80,"invoice_id":8,"product_name":"جهاز","quantity":2,"unit_price":77014.105,"total_price":154028.21,"unit":null}],
 "data":)" + list + R"(,"return_details":)" + details + "}"));
    };
    const auto returnOnePiece = [this] {
        auto &c = *Registry::instance().put(std::make_unique<OnlineReturnsSalesInvoiceAddControllerImp>());
        c.onInit();
        coro::wait(c.searchInvoiceByBarcode(QStringLiteral("8")));
        EXPECT_TRUE(c.returnedInvoice());
        if (c.returnedInvoice())
            c.addToReturn(80);
        dialogs.answer = true;
        coro::wait(c.processReturn());
        Registry::instance().remove<OnlineReturnsSalesInvoiceAddControllerImp>();
    };
    const char *piece = R"([{"original_item_id":80,"product_id":80,"product_name":"جهاز","return_quantity":1.0,)"
                        R"("unit_price":77014.105,"return_amount":%1,"unit":null}])";

    answerWith("0", "[]", "[]");
    returnOnePiece();
    answerWith("1",
            R"([{"id":41,"created_at":"2026-03-05T14:30:00","final_return_amount":88566.23,"total_return_amount":"77014.11",
                "tax_return_percent":"15.00","original_invoice_number":8,"items_count":1}])",
            R"([{"product_name":"جهاز","unit":null,"unit_price":77014.105,"return_quantity":1,"return_amount":77014.11}])");
    returnOnePiece();

    const auto sent = submissions(kSales);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body, submission(8, QString::fromUtf8(piece).arg("77014.11"), "77014.11", "88566.23"));
    EXPECT_EQ(sent[1].body, submission(8, QString::fromUtf8(piece).arg("77014.1"), "77014.1", "88566.21"));
}

// The server keeps every return of a sale. The part that brings the last pieces back
// takes what remains of the lines, the VAT and the net, so that the parts come to the
// sale to the cent; each line of a part is its share of the sold line counted from the
// line's start, so that no credit note carries a charge the sale never had, nor a line
// whose net is not its quantity times its price.
TEST_F(OnlineReturnsAdd, ReturnsInPartsGiveBackWhatRemainsOfEveryFigure)
{
    setLanguage(QStringLiteral("en"));
    ZatcaFakeGateway gateway;
    gateway.setDefaultReply({200, R"({"reportingStatus":"REPORTED"})"});
    ZatcaDatabase().saveSettings(activeReportingTo(gateway));
    struct Sold {
        const char *name;
        double quantity, price, total;
    };
    struct Part {
        std::vector<int> pieces;   // per sold line
        QStringList lines;         // each line's amount, by hand
        const char *subtotal, *vat, *net;
    };
    const struct {
        const char *name;
        std::vector<Sold> sold;
        double percent, lines, vat, net;
        std::vector<Part> parts;
    } cases[] = {
        // 3.09 with its VAT of 0.4635: 3.55. Each piece is 1.03 with 0.1545, the last the
        // cent that remains.
        {"three pieces at 1.03, one at a time", {{"جهاز", 3, 1.03, 3.09}}, 15, 3.09, 0.46, 3.55,
         {{{1}, {"1.03"}, "1.03", "0.15", "1.18"},
          {{1}, {"1.03"}, "1.03", "0.15", "1.18"},
          {{1}, {"1.03"}, "1.03", "0.16", "1.19"}}},
        // 251.75 × 1.9999 × 0.46 = 231.60, VAT 115.79 of it; a piece is a fifth of the net,
        // 46.32, three pieces 138.96 with the VAT of 69.48 taxable; the last the rest.
        {"five at 50.35, VAT 99.99 %, 54 % off, in 1 + 3 + 1", {{"جهاز", 5, 50.35, 251.75}}, 99.99, 251.75, 115.79,
         231.60,
         {{{1}, {"50.35"}, "50.35", "23.16", "46.32"},
          {{3}, {"151.05"}, "151.05", "69.48", "138.96"},
          {{1}, {"50.35"}, "50.35", "23.15", "46.32"}}},
        // 7.62 × 1.15 × 0.46 = 4.03, VAT 0.53 of it; a piece is 1.34 of it, 0.17 VAT.
        {"three at 2.54, 54 % off, one at a time", {{"جهاز", 3, 2.54, 7.62}}, 15, 7.62, 0.53, 4.03,
         {{{1}, {"2.54"}, "2.54", "0.17", "1.34"},
          {{1}, {"2.54"}, "2.54", "0.17", "1.34"},
          {{1}, {"2.54"}, "2.54", "0.19", "1.35"}}},
        // 3 × 1.005 = 3.015: 3.02 a line. One piece is 1.01, two 2.01, all three 3.02.
        {"two lines of three at 1.005, one of each at a time", {{"شاي", 3, 1.005, 3.02}, {"قهوة", 3, 1.005, 3.02}}, 15,
         6.04, 0.91, 6.95,
         {{{1, 1}, {"1.01", "1.01"}, "2.02", "0.30", "2.32"},
          {{1, 1}, {"1.00", "1.00"}, "2.00", "0.30", "2.30"},
          {{1, 1}, {"1.01", "1.01"}, "2.02", "0.31", "2.33"}}},
        // 2 × 1.0048 = 2.0096: 2.01. The first piece is 1.005: 1.01, a cent over its price.
        {"two at 1.0048, one at a time", {{"جهاز", 2, 1.0048, 2.01}}, 15, 2.01, 0.30, 2.31,
         {{{1}, {"1.01"}, "1.01", "0.15", "1.16"},
          {{1}, {"1.00"}, "1.00", "0.15", "1.15"}}},
        // 51.37 at 0.03 % off: 59.06, VAT 7.70, 0.01 off. The first line's share of the net
        // is 53.56, whose own VAT of 6.99 would take 0.02 off, more than the sale's whole
        // discount: it takes the cent off and 6.98; the second what remains, 0.72.
        {"46.59 and 4.78, 0.03 % off, one line at a time", {{"جهاز", 1, 46.59, 46.59}, {"شاي", 1, 4.78, 4.78}}, 15,
         51.37, 7.70, 59.06,
         {{{1, 0}, {"46.59"}, "46.59", "6.98", "53.56"},
          {{0, 1}, {"4.78"}, "4.78", "0.72", "5.50"}}},
        // 954.90 at 99.99 % off: 0.11, VAT 0.01. A piece's share is 0.04, with a cent of
        // VAT the first time only: the sale charged one.
        {"three at 318.30, 99.99 % off, one at a time", {{"جهاز", 3, 318.30, 954.90}}, 15, 954.90, 0.01, 0.11,
         {{{1}, {"318.30"}, "318.30", "0.01", "0.04"},
          {{1}, {"318.30"}, "318.30", "0.00", "0.04"},
          {{1}, {"318.30"}, "318.30", "0.00", "0.03"}}},
        // 31.58 at 0.03 % off: 36.31, VAT 4.74, 0.01 off, taken by the first line (10.01,
        // VAT 1.31); the second takes none of it (24.12 with 3.14), the last 2.18 with 0.29.
        {"8.71, 20.98 and 1.89, 0.03 % off, one line at a time",
         {{"جهاز", 1, 8.71, 8.71}, {"شاي", 1, 20.98, 20.98}, {"قهوة", 1, 1.89, 1.89}}, 15, 31.58, 4.74, 36.31,
         {{{1, 0, 0}, {"8.71"}, "8.71", "1.31", "10.01"},
          {{0, 1, 0}, {"20.98"}, "20.98", "3.14", "24.12"},
          {{0, 0, 1}, {"1.89"}, "1.89", "0.29", "2.18"}}},
        // 4.251 kg at 2.00: 8.50, VAT 1.28. Four kg are 8.00; the 0.251 kg left, 0.50.
        {"4.251 kg, four then the rest", {{"جبن", 4.251, 2, 8.50}}, 15, 8.50, 1.28, 9.78,
         {{{4}, {"8.00"}, "8.00", "1.20", "9.20"},
          {{1}, {"0.50"}, "0.50", "0.08", "0.58"}}},
    };
    std::vector<QString> notes;
    std::vector<std::string> named;
    // Each case's returns numbered apart, as one server numbers them.
    qint64 firstReturn = 41;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        Json items = Json::array();
        for (size_t i = 0; i < k.sold.size(); ++i)
            items.push_back({{"id", 80 + int(i)}, {"invoice_id", 8}, {"product_name", k.sold[i].name},
                             {"quantity", k.sold[i].quantity}, {"unit_price", k.sold[i].price},
                             {"total_price", k.sold[i].total}, {"unit", nullptr}});
        const Json invoice{{"id", 8}, {"branch_id", "2"}, {"customer_name", nullptr}, {"customer_tax_number", nullptr},
                           {"created_at", "2026-03-04 10:00:00"}, {"selected_payment_method", "cash"},
                           {"total_amount", k.lines}, {"tax_percent", k.percent}, {"tax_amount", k.vat},
                           {"discount_amount", money_round::cents(k.lines + k.vat - k.net)}, {"final_amount", k.net},
                           {"paid_amount", k.net}, {"remaining_amount", 0}};
        KeptReturns kept(server, kSales, invoice, items, firstReturn);
        firstReturn += qint64(k.parts.size());
        const size_t before = submissions(kSales).size();
        double vat = 0, net = 0;
        for (const Part &part : k.parts) {
            kept.serve();
            gateway.clear();
            auto &c = *Registry::instance().put(std::make_unique<OnlineReturnsSalesInvoiceAddControllerImp>());
            c.onInit();
            coro::wait(c.searchInvoiceByBarcode(QStringLiteral("8")));
            ASSERT_TRUE(c.returnedInvoice());
            for (size_t i = 0; i < part.pieces.size(); ++i) {
                if (part.pieces[i] == 0)
                    continue;
                c.addToReturn(80 + qint64(i));
                for (int more = 1; more < part.pieces[i]; ++more)
                    c.increaseReturnQuantity(80 + qint64(i));
            }
            // The screen's figures, which the paper prints: subtotal + VAT - discount = net.
            const ReturnAmounts shown = c.returnAmounts();
            EXPECT_EQ(money_round::text(shown.tax), QLatin1String(part.vat));
            EXPECT_EQ(money_round::text(shown.net), QLatin1String(part.net));
            EXPECT_EQ(money_round::text(shown.total + shown.tax - shown.discount), money_round::text(shown.net));
            printer.jobs.clear();
            dialogs.answer = true;
            coro::wait(c.processReturn());
            Registry::instance().remove<OnlineReturnsSalesInvoiceAddControllerImp>();
            ASSERT_EQ(printer.jobs.size(), 1u);
            const QString paper = textOf(printer.jobs[0].pdf);
            for (const double figure : {shown.total, shown.tax, shown.net})
                EXPECT_TRUE(paper.contains(money_round::text(figure))) << figure << "\n" << paper.toStdString();

            const auto sent = submissions(kSales);
            ASSERT_EQ(sent.size(), before + kept.kept() + 1);
            QMap<QString, QString> fields;
            for (const auto &[key, value] : online_test::fieldsOf(sent.back().body))
                fields[key] = value;
            EXPECT_EQ(money_round::text(fields["total_return_amount"].toDouble()), QLatin1String(part.subtotal));
            EXPECT_EQ(fields["final_return_amount"], QLatin1String(part.net));
            QStringList amounts;
            for (const Json &line : Json::parse(fields["return_items"].toStdString())) {
                amounts << money_round::text(line["return_amount"].get<double>());
                // The quantity as the screen counts it (0.251, not 4.251 - 4 in binary).
                const double quantity = line["return_quantity"].get<double>();
                EXPECT_EQ(QString::number(quantity, 'g', 15).toDouble(), quantity) << line.dump();
            }
            EXPECT_EQ(amounts, part.lines);

            std::vector<ZatcaFakeGateway::Request> reported;
            for (const auto &r : gateway.requests())
                if (r.path.contains("/invoices/"))
                    reported.push_back(r);
            ASSERT_EQ(reported.size(), 1u);
            const QString note = QString::fromUtf8(QByteArray::fromBase64(
                QByteArray::fromStdString(Json::parse(reported[0].body.toStdString())["invoice"].get<std::string>())));
            const QString totals =
                textBetween(note, QStringLiteral("<cac:LegalMonetaryTotal>"), QStringLiteral("</cac:LegalMonetaryTotal>"));
            EXPECT_EQ(xmlValues(note.mid(note.indexOf(QStringLiteral("<cac:InvoiceLine>"))),
                                QStringLiteral("cbc:LineExtensionAmount")),
                      part.lines);
            EXPECT_EQ(xmlValues(note, QStringLiteral("cbc:TaxAmount")).mid(0, 2), (QStringList{part.vat, part.vat}));
            EXPECT_EQ(xmlValues(totals, QStringLiteral("cbc:PayableAmount")), QStringList{part.net});
            const QStringList subtotal = xmlValues(totals, QStringLiteral("cbc:LineExtensionAmount"));
            const QStringList discount = xmlValues(totals, QStringLiteral("cbc:AllowanceTotalAmount"));
            ASSERT_EQ(subtotal.size(), 1);
            ASSERT_EQ(discount.size(), 1);
            EXPECT_EQ(subtotal.front(), QLatin1String(part.subtotal));
            EXPECT_EQ(discount.front(), money_round::text(shown.discount));
            EXPECT_EQ(money_round::text(subtotal.front().toDouble() +
                                        xmlValues(note, QStringLiteral("cbc:TaxAmount")).value(0).toDouble() -
                                        discount.front().toDouble()),
                      xmlValues(totals, QStringLiteral("cbc:PayableAmount")).value(0));
            EXPECT_FALSE(note.contains(QStringLiteral("<cbc:ChargeIndicator>true"))) << note.toStdString();
            notes.push_back(note);
            named.push_back(k.name);
            vat += QString::fromLatin1(part.vat).toDouble();
            net += QString::fromLatin1(part.net).toDouble();
        }
        // Together the sale, to the cent.
        EXPECT_EQ(money_round::text(vat), money_round::text(k.vat));
        EXPECT_EQ(money_round::text(net), money_round::text(k.net));
    }
    if (!zatca_authority::rulesAvailable())
        GTEST_SKIP() << "Java with Saxon-HE is needed for the authority's rule sets";
    const std::vector<QStringList> errors = zatca_authority::ruleErrors(notes);
    const std::vector<QStringList> warnings = zatca_authority::ruleWarnings(notes);
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(errors[i], QStringList()) << named[i] << "\n" << notes[i].toStdString();
        EXPECT_EQ(warnings[i].filter(QRegularExpression(QStringLiteral("^BR-KSA-(20|EN16931-11):"))), QStringList())
            << named[i] << "\n" << notes[i].toStdString();
    }
}

// What the earlier returns of a sale took is read from the server's returns list and each
// return's details: an answer that does not tell it refuses the search in words and leaves
// nothing to pick, never a sale without returns; a list that says there are none, or one
// that was read, lets each line give back what remains of it.
TEST_F(OnlineReturnsAdd, EarlierReturnsThatCannotBeReadRefuseTheSearch)
{
    setLanguage(QStringLiteral("en"));
    QByteArray invoice = kSalesInvoice;
    invoice.replace(R"("remaining_amount":0})", R"("remaining_amount":0,"has_returns":1})");
    const QByteArray header = R"({"id":31,"created_at":"2026-03-05 10:00:00","final_return_amount":12.08,
 "total_return_amount":"10.5","tax_return_percent":"15.00","original_invoice_number":7,"items_count":1})";
    const LoopbackServer::Reply list{200, R"({"status":"success","data":[)" + header + "]}"};
    const LoopbackServer::Reply details{200, R"({"status":"success","return_info":)" + header + R"(,"return_details":
 [{"product_name":"شاي","unit":"كوب","unit_price":10.5,"return_quantity":1,"return_amount":10.5}]})"};
    const LoopbackServer::Reply failed{.status = 500, .body = "<html>Internal Server Error</html>", .contentType = "text/html"};
    const LoopbackServer::Reply refused{200, R"({"status":"error","message":"خطأ"})"};
    QByteArray unnumbered = list.body;
    unnumbered.replace(R"("id":31)", R"("id":"R-31")");
    const struct {
        const char *name;
        LoopbackServer::Reply list, details;
        std::optional<double> teaLeft;   // none: refused
    } cases[] = {
        {"the list answering HTTP 500", failed, details, std::nullopt},
        {"the list refused", refused, details, std::nullopt},
        {"a list that is not one", {200, R"({"status":"success","data":{"id":31}})"}, details, std::nullopt},
        {"a return of the sale without a readable number", {200, unnumbered}, details, std::nullopt},
        {"its details answering HTTP 500", list, failed, std::nullopt},
        {"its details refused", list, refused, std::nullopt},
        {"details that are not a list", list, {200, R"({"status":"success","return_details":{}})"}, std::nullopt},
        {"no returns", {200, R"({"status":"success","data":[]})"}, details, 3},
        {"one tea back", list, details, 2},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        server.respond(kSales, [&](const LoopbackServer::Request &r) {
            if (r.body.startsWith("invoice_barcode="))
                return reply(invoice);
            return r.body.startsWith("return_id=") ? k.details : k.list;
        });
        auto &c = *Registry::instance().put(std::make_unique<OnlineReturnsSalesInvoiceAddControllerImp>());
        c.onInit();
        coro::wait(c.searchInvoiceByBarcode(QStringLiteral("7")));
        if (!k.teaLeft) {
            EXPECT_FALSE(c.returnedInvoice());
            EXPECT_EQ(lastError(), trKey("return_earlier_unread"));
        } else {
            ASSERT_TRUE(c.returnedInvoice());
            c.addToReturn(70);
            for (int i = 0; i < 5; ++i)
                c.increaseReturnQuantity(70);
            ASSERT_TRUE(c.pickOf(70));
            EXPECT_EQ(c.pickOf(70)->quantity, *k.teaLeft);
        }
        Registry::instance().remove<OnlineReturnsSalesInvoiceAddControllerImp>();
    }
    server.respond(kSales, nullptr);
}
