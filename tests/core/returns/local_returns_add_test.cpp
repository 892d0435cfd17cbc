#include "controller/local_controller/local_returns_purchases_invoice_controller/local_returns_purchases_invoice_add_controller.h"
#include "controller/local_controller/local_returns_sales_invoice_controller/local_returns_sales_invoice_add_controller.h"
#include "core/functions/money.h"
#include "platform/clock.h"
#include "core/services/sqlite_service.h"
#include "platform/registry.h"
#include "support/coro_wait.h"
#include "support/held_file.h"
#include "support/zatca_authority.h"
#include "support/zatca_fake_gateway.h"
#include "support/zatca_seller.h"
#include "zatca_settings/zatca_invoice_document.h"
#include "zatca_settings/zatca_invoice_service.h"
#include "zatca_settings/zatca_qr_service.h"
#include "zatca_settings/zatca_station.h"

#include "../sale_print/sale_print_fixture.h"
#include "../backup/backup_fixture.h"

#include <QRegularExpression>

namespace {

const QString kCash = QStringLiteral("نقدي");
const QString kAccount = QStringLiteral("رصيد عميل");

// A shop at 14:30 on 5 March 2026 with tea, coffee and sugar ten each in stock, a
// customer owing 40 and a supplier owed 500.
class ReturnsAdd : public SalePrintFixture {
protected:
    FixedClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};
    qint64 tea = 0, coffee = 0, sugar = 0, customer = 0, supplier = 0;

    ReturnsAdd()
    {
        Clock::install(&clock);
        db.store().setString("id", "1");
        const qint64 category = db.addCategory();
        tea = db.addItem(category, "شاي", "Tea");
        coffee = db.addItem(category, "قهوة", "Coffee");
        sugar = db.addItem(category, "سكر", "Sugar");
        for (qint64 item : {tea, coffee, sugar})
            db.addStock(item, "default", 10);
        customer = db.addCustomer("محمد أحمد", 40);
        db.db().update("UPDATE customers SET tax_number = '310000000000003' WHERE id = ?", {customer});
        supplier = db.addSupplier("مؤسسة النور", 500);
    }
    ~ReturnsAdd() override { Clock::install(nullptr); }

    // Tea 2 × 50, coffee 1 × 30, sugar 2 × 10: 150; with tax 15 % (22.50) and 10 % off the
    // amount with tax (17.25): 155.25.
    qint64 sell(const QString &method, double taxAmount = 22.5, qint64 party = -1)
    {
        const double final = 150 + taxAmount - (150 + taxAmount) * 0.1;
        const qint64 id = db.db().insert(
            "INSERT INTO sales_invoices (customer_id, total_amount, tax_percent, discount_percent, tax_amount, "
            "discount_amount, final_amount, selected_payment_method, selected_network_or_cash_payment, created_at) "
            "VALUES (?, 150, 15, 10, ?, ?, ?, ?, 'cash_payment', '2026-03-04T10:00:00.000')",
            {QString::number(party < 0 ? customer : party), taxAmount, (150 + taxAmount) * 0.1, final, method});
        addLine("sales_invoice_details", id, tea, "شاي", 2, 50);
        addLine("sales_invoice_details", id, coffee, "قهوة", 1, 30);
        addLine("sales_invoice_details", id, sugar, "سكر", 2, 10);
        return id;
    }

    // Tea 4 × 20 and sugar 5 × 4 on credit from the supplier, no tax: 100.
    qint64 buy()
    {
        const qint64 id = db.db().insert(
            "INSERT INTO purchases_invoices (supplier_id, total_amount, tax_amount, discount_amount, final_amount, "
            "selected_payment_method, created_at) VALUES (?, 100, 0, 0, 100, 'deferred', '2026-03-01T09:00:00.000')",
            {QString::number(supplier)});
        addLine("purchases_invoice_details", id, tea, "شاي", 4, 20);
        addLine("purchases_invoice_details", id, sugar, "سكر", 5, 4);
        return id;
    }

    void addLine(const char *table, qint64 invoice, qint64 item, const char *name, double quantity, double price)
    {
        db.db().insert(std::string("INSERT INTO ") + table +
                           " (invoice_id, product_id, product_name, quantity, unit_price, total_price, unit) "
                           "VALUES (?, ?, ?, ?, ?, ?, '')",
                       {invoice, QString::number(item), QString::fromUtf8(name), quantity, price, quantity * price});
    }

    double balance(const char *table, qint64 id)
    {
        return sqlvalue::number(db.db().queryValue(std::string("SELECT balance FROM ") + table + " WHERE id = ?", {id}));
    }

    qint64 lineId(const LocalReturnsInvoiceAddController &c, int index) { return c.invoiceItems().at(index).id; }

    // E-invoicing on against `gateway`, which reports every document, and a cash sale
    // reported to it: `sale` its number.
    void reportASale(ZatcaFakeGateway &gateway, qint64 &sale)
    {
        gateway.setDefaultReply({200, R"({"reportingStatus":"REPORTED"})"});
        db.store().setString(ZatcaAPIService::kHostKey, gateway.host());
        ZatcaSettings settings = zatcaSellerSettings();
        settings.csid =
            QString::fromLatin1(zatca_authority::certificateFor(ZatcaStation(db.store()).makePrivateKey()).toBase64());
        settings.secret = QStringLiteral("S");
        settings.isActive = true;
        ZatcaDatabase().saveSettings(settings);
        sale = sell("cash", 22.5, 0);
        ZatcaInvoiceService reporting;
        const Json items =
            Json::parse(R"([{"product_id":"1","product_name":"شاي","quantity":2,"unit_price":50,"total_price":100}])");
        ASSERT_EQ(coro::wait(reporting.processInvoice(QString::number(sale), items, "Shop", 22.5, 155.25))["offline"], false);
    }

    // Saves the form with "Confirm" and the print question answered `print`; answers the
    // shared PDF, if any.
    QByteArray confirm(LocalReturnsInvoiceAddController &c, bool print = true)
    {
        printer.jobs.clear();
        dialogs.questions.clear();
        dialogs.answer = true;
        if (!print) {
            // Confirm yes, print no: a replying fake answers both; the print is then skipped by
            // answering no on the second question only.
            struct Replies : RecordingDialogs {
                bool confirm(const QString &t, const QString &m, const QString &y, const QString &n) override
                {
                    RecordingDialogs::confirm(t, m, y, n);
                    return questions.size() == 1;
                }
            } replies;
            Dialogs::install(&replies);
            coro::wait(c.processReturn());
            Dialogs::install(&dialogs);
            return {};
        }
        coro::wait(c.processReturn());
        return printer.jobs.empty() ? QByteArray() : printer.jobs[0].pdf;
    }
};

} // namespace

// Two of three lines of a discounted, taxed cash sale back to the customer's account:
// stock back, the balance lowered by what was paid for them, the document read back with
// its QR, and the invoice refused a second time.
TEST_F(ReturnsAdd, ASalesReturnOfTwoLinesRefundsWhatWasPaidAndPrints)
{
    addCompany();
    setLanguage(QStringLiteral("en"));
    const qint64 sale = sell("cash");
    Registry::instance().put(std::make_unique<LocalReturnsSalesInvoiceAddControllerImp>());
    auto &c = *Registry::instance().find<LocalReturnsSalesInvoiceAddControllerImp>();

    coro::wait(c.searchInvoiceByBarcode(QStringLiteral("  ") + QString::number(sale) + QStringLiteral(" ")));
    ASSERT_TRUE(c.returnedInvoice());
    ASSERT_EQ(c.invoiceItems().size(), 3u);
    EXPECT_EQ(c.returnedInvoice()->partyName, QStringLiteral("محمد أحمد"));

    c.addToReturn(lineId(c, 0));
    c.increaseReturnQuantity(lineId(c, 0));
    c.increaseReturnQuantity(lineId(c, 0));   // no more than the 2 sold
    c.decreaseReturnQuantity(lineId(c, 0));   // back to 1
    c.addToReturn(lineId(c, 2));
    c.increaseReturnQuantity(lineId(c, 2));
    EXPECT_DOUBLE_EQ(c.calculateReturnTotal(), 70);
    c.setSelectedRefundMethod(kAccount);
    c.setReturnNotes(QStringLiteral("علبة مفتوحة"));

    // 80.50 with tax less 10 % = 72.45: what the customer paid for them, 63.00 of it taxable
    // with 9.45 of VAT, as the credit note states it: 70 − 7.00 + 9.45.
    const QByteArray pdf = confirm(c);
    EXPECT_EQ(db.count("returns_sales_invoices"), 1);
    const SqlRow header = db.db().queryFirst("SELECT * FROM returns_sales_invoices");
    EXPECT_DOUBLE_EQ(sqlvalue::number(header["total_return_amount"]), 70);
    EXPECT_DOUBLE_EQ(sqlvalue::number(header["final_return_amount"]), 72.45);
    EXPECT_DOUBLE_EQ(balance("customers", customer), 40 - 72.45);
    EXPECT_EQ(db.stockQuantity(tea, "default"), 11);
    EXPECT_EQ(db.stockQuantity(coffee, "default"), 10);
    EXPECT_EQ(db.stockQuantity(sugar, "default"), 12);
    EXPECT_FALSE(c.returnedInvoice());   // the form is empty again
    EXPECT_EQ(c.selectedRefundMethod(), kCash);

    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].fileName, QStringLiteral("Sales_Return_Invoice1.pdf"));
    keep(pdf, QStringLiteral("sales-return-en"));
    const QString text = textOf(pdf);
    // The refund by its label and the invoice's day as the reprint gives them.
    for (const QString &expected :
         {QStringLiteral("Sales Return Invoice"), QStringLiteral("محمد أحمد"), QStringLiteral("70.00"), QStringLiteral("9.45"),
          QStringLiteral("7.00"), QStringLiteral("72.45"), QStringLiteral("علبة مفتوحة"), trKey("594"), QStringLiteral("04/03/2026")})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text;
    EXPECT_FALSE(text.contains(kAccount)) << text;
    EXPECT_FALSE(text.contains(QStringLiteral("2026-03-04T10:00:00"))) << text;
    const QStringList symbols = symbolsOf(pdf);
    EXPECT_TRUE(symbols.contains(QStringLiteral("1"))) << symbols.join('|');   // Code 39 of the return number
    const QMap<int, QString> qr = qrRecordsAmong(symbols);
    EXPECT_EQ(qr.value(1), QStringLiteral("Al Amal Store"));
    EXPECT_EQ(qr.value(3), ZatcaQRService::timestampText(clock.now()));
    EXPECT_TRUE(qr.value(3).endsWith(QLatin1Char('Z')));
    EXPECT_EQ(qr.value(4), QStringLiteral("72.45"));
    EXPECT_EQ(qr.value(5), QStringLiteral("9.45"));

    // One return per invoice: the blocking warning, nothing else changes.
    QString warned;
    c.alreadyReturnedDialog = [&](const QString &message) { warned = message; };
    coro::wait(c.searchInvoiceByBarcode(QString::number(sale)));
    EXPECT_EQ(warned, trKey("697"));
    EXPECT_FALSE(c.returnedInvoice());
    Registry::instance().remove<LocalReturnsSalesInvoiceAddControllerImp>();
}

// The same sale of 155.25 stored as the counter stores it (VAT 20.25 after the discount of
// 15 before VAT) and as it was stored before (VAT 22.50, 17.25 off the amount with VAT):
// the coffee of 30 comes back at what was paid for it, 30 × 1.15 less 10 % = 31.05.
TEST_F(ReturnsAdd, AReturnRefundsWhatWasPaidHoweverTheSaleSplitItsDiscount)
{
    const struct {
        const char *stored;
        double tax, discount;
    } cases[] = {{"VAT after the discount", 20.25, 15}, {"discount on the amount with VAT", 22.5, 17.25}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.stored);
        db.db().execute("DELETE FROM returns_sales_invoice_details");
        db.db().execute("DELETE FROM returns_sales_invoices");
        const qint64 sale = sell("deferred");
        db.db().update("UPDATE sales_invoices SET tax_amount = ?, discount_amount = ?, final_amount = 155.25 WHERE id = ?",
                       {k.tax, k.discount, sale});
        LocalReturnsSalesInvoiceAddControllerImp c;
        c.onInit();
        coro::wait(c.searchInvoiceByBarcode(QString::number(sale)));
        ASSERT_TRUE(c.returnedInvoice());
        c.addToReturn(lineId(c, 1));
        // 27.00 of it taxable with 4.05 of VAT, on the paper and on the credit note alike.
        const ReturnAmounts a = c.returnAmounts();
        EXPECT_NEAR(a.net, 31.05, 1e-9);
        EXPECT_EQ(money_round::text(a.tax), "4.05");
        EXPECT_EQ(money_round::text(a.discount), "3.00");
        zatca_document::Document note;
        note.items = Json::array({Json{{"product_name", "قهوة"}, {"quantity", 1}, {"unit_price", 30}, {"total_price", 30}}});
        note.taxAmount = a.tax;
        note.totalAmount = a.net;
        note.taxPercent = 15;
        EXPECT_EQ(money_round::text(zatca_document::amountsOf(note).tax), "4.05");
        confirm(c, false);
        EXPECT_NEAR(sqlvalue::number(db.db().queryValue("SELECT final_return_amount FROM returns_sales_invoices")), 31.05,
                    1e-9);
    }
}

// A credit sale was never paid: a cash refund goes to the account instead, once.
TEST_F(ReturnsAdd, ACreditInvoiceIsRefundedToTheAccountOnly)
{
    const qint64 sale = sell("deferred");
    LocalReturnsSalesInvoiceAddControllerImp c;
    c.onInit();
    coro::wait(c.searchInvoiceByBarcode(QString::number(sale)));
    c.addToReturn(lineId(c, 1));   // coffee 30: 30 + 4.50 − 3.45 = 31.05
    c.setSelectedRefundMethod(kCash);
    confirm(c, false);
    EXPECT_EQ(db.db().queryValue("SELECT refund_method FROM returns_sales_invoices"), kAccount.toStdString());
    EXPECT_DOUBLE_EQ(balance("customers", customer), 40 - 31.05);
    EXPECT_TRUE(printer.jobs.empty());
}

// Tax percent 15 on an invoice that carried no tax: no tax row, no VAT QR, net = total
// less the discount, on both papers.
TEST_F(ReturnsAdd, AnUntaxedReturnPrintsNoTaxAndNoQr)
{
    addCompany();
    setLanguage(QStringLiteral("en"));
    for (const QString paper : {QStringLiteral("A4"), QStringLiteral("حراري")}) {
        SCOPED_TRACE(paper.toStdString());
        db.store().setString(QStringLiteral("paper_size"), paper);
        const qint64 sale = sell("cash", 0);
        LocalReturnsSalesInvoiceAddControllerImp c;
        c.onInit();
        coro::wait(c.searchInvoiceByBarcode(QString::number(sale)));
        c.addToReturn(lineId(c, 1));   // 30 − 3.00
        const QByteArray pdf = confirm(c);
        ASSERT_FALSE(pdf.isEmpty());
        keep(pdf, QStringLiteral("sales-return-untaxed-") + (paper == QLatin1String("A4") ? "a4" : "thermal"));
        EXPECT_EQ(sqlvalue::number(db.db().queryValue("SELECT final_return_amount FROM returns_sales_invoices ORDER BY id DESC")),
                  27.0);
        EXPECT_NEAR(doctools::pdfPageSizes(pdf).value(0).width(), paper == QLatin1String("A4") ? 595.28 : 164.41, 0.5);
        const QString text = textOf(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("27.00"))) << text;
        EXPECT_FALSE(text.contains(QStringLiteral("Tax ("))) << text;
        EXPECT_FALSE(text.contains(QStringLiteral("QR Code"))) << text;
        EXPECT_FALSE(text.contains(QStringLiteral("310000000000003"))) << text;   // no party tax number untaxed
        const QStringList symbols = symbolsOf(pdf);
        EXPECT_TRUE(qrRecordsAmong(symbols).isEmpty()) << symbols.join('|');
    }
}

// A purchase return takes the goods out again and lowers what is owed to the supplier.
TEST_F(ReturnsAdd, APurchaseReturnLowersStockAndTheSupplierBalance)
{
    addCompany();
    setLanguage(QStringLiteral("ar"));
    const qint64 purchase = buy();
    LocalReturnsPurchasesInvoiceAddControllerImp c;
    c.onInit();
    coro::wait(c.searchInvoiceByBarcode(QString::number(purchase)));
    ASSERT_EQ(c.invoiceItems().size(), 2u);
    c.addToReturn(lineId(c, 0));
    c.increaseReturnQuantity(lineId(c, 0));
    c.increaseReturnQuantity(lineId(c, 0));   // 3 × 20
    const QByteArray pdf = confirm(c);
    EXPECT_EQ(db.stockQuantity(tea, "default"), 7);
    EXPECT_EQ(db.stockQuantity(sugar, "default"), 10);
    EXPECT_DOUBLE_EQ(balance("supplier", supplier), 440);
    const SqlRow header = db.db().queryFirst("SELECT * FROM returns_purchases_invoices");
    EXPECT_DOUBLE_EQ(sqlvalue::number(header["final_return_amount"]), 60);
    EXPECT_EQ(header["refund_method"], kAccount.toStdString());   // a credit purchase

    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].fileName, trKey("532") + QStringLiteral("1.pdf"));
    keep(pdf, QStringLiteral("purchase-return-ar"));
    const QString text = textOf(pdf);
    for (const QString &expected : {QStringLiteral("مؤسسة النور"), QStringLiteral("60.00"), trKey("499"), QStringLiteral("رصيد مورد")})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text;
    EXPECT_FALSE(text.contains(kAccount)) << text;   // a supplier, not a customer

    coro::wait(c.searchInvoiceByBarcode(QString::number(purchase)));
    EXPECT_FALSE(c.returnedInvoice());
    EXPECT_EQ(dialogs.snacks.back().message, trKey("484") + QLatin1Char('\n') + trKey("485"));
}

// On an English screen the supplier's account reads as a supplier's, and the purchase's day
// as the reprint prints it.
TEST_F(ReturnsAdd, AnEnglishPurchaseReturnPrintsTheSuppliersAccountAndTheInvoiceDay)
{
    addCompany();
    setLanguage(QStringLiteral("en"));
    const qint64 purchase = buy();
    LocalReturnsPurchasesInvoiceAddControllerImp c;
    c.onInit();
    coro::wait(c.searchInvoiceByBarcode(QString::number(purchase)));
    ASSERT_EQ(c.invoiceItems().size(), 2u);
    c.addToReturn(lineId(c, 0));
    const QByteArray pdf = confirm(c);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].fileName, QStringLiteral("Purchase_Return_Invoice1.pdf"));
    keep(pdf, QStringLiteral("purchase-return-en"));
    const QString text = textOf(pdf);
    for (const QString &expected : {QStringLiteral("Supplier Credit"), QStringLiteral("01/03/2026"), QStringLiteral("20.00")})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text;
    for (const QString &raw : {kAccount, QStringLiteral("رصيد مورد"), QStringLiteral("2026-03-01T09:00:00")})
        EXPECT_FALSE(text.contains(raw)) << raw << "\n" << text;
}

// Failures leave the form usable: an unknown number, an empty one, nothing picked.
TEST_F(ReturnsAdd, RefusalsKeepTheFormAndNeverStayBusy)
{
    LocalReturnsSalesInvoiceAddControllerImp c;
    c.onInit();
    coro::wait(c.searchInvoiceByBarcode(QStringLiteral("   ")));
    EXPECT_EQ(dialogs.snacks.back().message, trKey("477"));
    coro::wait(c.searchInvoiceByBarcode(QStringLiteral("999")));
    EXPECT_EQ(dialogs.snacks.back().message, trKey("696") + QStringLiteral("999"));
    EXPECT_FALSE(c.isBusy());
    coro::wait(c.processReturn());
    EXPECT_EQ(dialogs.snacks.back().message, trKey("488"));

    // A sale without customer cannot be refunded to an account.
    const qint64 sale = sell("cash", 22.5, 0);
    db.db().update("UPDATE sales_invoices SET customer_id = NULL WHERE id = ?", {sale});
    coro::wait(c.searchInvoiceByBarcode(QString::number(sale)));
    c.addToReturn(lineId(c, 0));
    c.setSelectedRefundMethod(kAccount);
    confirm(c, false);
    EXPECT_EQ(db.count("returns_sales_invoices"), 0);
    EXPECT_TRUE(c.returnedInvoice());
    EXPECT_FALSE(c.isBusy());
}

// The roll keeps the true rate and, without a party, still prints the refund method and
// the reason.
TEST_F(ReturnsAdd, TheRollPrintsTheTrueRateAndTheRefundWithoutAParty)
{
    addCompany();
    setLanguage(QStringLiteral("en"));
    EXPECT_EQ(return_document::percentText(15.5), QStringLiteral("15.5"));
    EXPECT_EQ(return_document::percentText(7.5), QStringLiteral("7.5"));
    EXPECT_EQ(return_document::percentText(15), QStringLiteral("15"));
    ReturnDocumentData d;
    d.returnNumber = QStringLiteral("7");
    d.invoiceNumber = QStringLiteral("15");
    d.returnTime = clock.now();
    d.refundMethod = QStringLiteral("تحويل بنكي");
    d.reason = QStringLiteral("منتج معيب");
    d.taxed = true;
    d.taxPercent = 15.5;
    d.amounts = return_amounts::compute(10.40, 15.5, true, 0);
    d.lines.push_back({QStringLiteral("Tea"), QString(), 1, 10.40, 10.40});
    const ReturnDocumentContext context = return_document::loadContext(d);
    const QString text = textOf(rendered(return_document::document(d, context, true)));
    // The refund by its label; the reason, which has none, as stored.
    for (const QString &expected : {QStringLiteral("(15.5%)"), QStringLiteral("1.61"), QStringLiteral("12.01"), trKey("593"),
                                    QStringLiteral("منتج معيب")})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text;
}

// A return of a sale reported to the authority goes to it as a credit note of the returned
// line, and the return's receipt carries the note's nine-field QR.
TEST_F(ReturnsAdd, AReturnOfAReportedSaleIsReportedAsACreditNoteAndPrintsItsQr)
{
    addCompany();
    setLanguage(QStringLiteral("en"));
    ZatcaFakeGateway gateway;
    gateway.setDefaultReply({200, R"({"reportingStatus":"REPORTED"})"});
    db.store().setString(ZatcaAPIService::kHostKey, gateway.host());
    ZatcaSettings settings = zatcaSellerSettings();
    settings.csid = QString::fromLatin1(zatca_authority::certificateFor(ZatcaStation(db.store()).makePrivateKey()).toBase64());
    settings.secret = QStringLiteral("S");
    settings.isActive = true;
    ZatcaDatabase().saveSettings(settings);

    const qint64 sale = sell("cash", 22.5, 0);   // no customer: a simplified invoice
    ZatcaInvoiceService reporting;
    const Json items = Json::parse(R"([{"product_id":"1","product_name":"شاي","quantity":2,"unit_price":50,"total_price":100},)"
                                   R"({"product_id":"2","product_name":"قهوة","quantity":1,"unit_price":30,"total_price":30},)"
                                   R"({"product_id":"3","product_name":"سكر","quantity":2,"unit_price":10,"total_price":20}])");
    ASSERT_EQ(coro::wait(reporting.processInvoice(QString::number(sale), items, "Shop", 22.5, 155.25))["offline"], false);

    Registry::instance().put(std::make_unique<LocalReturnsSalesInvoiceAddControllerImp>());
    auto &c = *Registry::instance().find<LocalReturnsSalesInvoiceAddControllerImp>();
    coro::wait(c.searchInvoiceByBarcode(QString::number(sale)));
    ASSERT_TRUE(c.returnedInvoice());
    c.addToReturn(lineId(c, 1));   // the coffee
    c.setSelectedReason(LocalReturnsInvoiceAddController::returnReasons().at(0));
    const QByteArray pdf = confirm(c);

    ASSERT_EQ(gateway.requests().size() > 0, true);
    const auto &sent = gateway.lastRequest();
    EXPECT_TRUE(sent.path.endsWith("/invoices/reporting/single"));
    const QString note = QString::fromUtf8(QByteArray::fromBase64(
        QByteArray::fromStdString(Json::parse(sent.body.toStdString())["invoice"].get<std::string>())));
    EXPECT_TRUE(note.contains(R"(<cbc:InvoiceTypeCode name="0200000">381</cbc:InvoiceTypeCode>)"));
    EXPECT_TRUE(note.contains(QStringLiteral("<cbc:ID>%1</cbc:ID>\n").arg(sale))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("<cbc:InstructionNote>%1</cbc:InstructionNote>")
                                  .arg(LocalReturnsInvoiceAddController::returnReasons().at(0))));
    EXPECT_TRUE(note.contains("<cbc:Name>قهوة</cbc:Name>"));
    EXPECT_FALSE(note.contains("<cbc:Name>شاي</cbc:Name>"));
    EXPECT_EQ(ZatcaDatabase().getPendingCount(), 0);

    const QMap<int, QString> qr = qrRecordsAmong(symbolsOf(pdf));
    EXPECT_EQ(qr.size(), 9) << qr.keys().size();
    EXPECT_EQ(qr.value(6), zatca_document::invoiceHash(note));
    Registry::instance().remove<LocalReturnsSalesInvoiceAddControllerImp>();
}

namespace {

// What the gateway was sent, decoded.
QString documentOf(const ZatcaFakeGateway::Request &r)
{
    return QString::fromUtf8(QByteArray::fromBase64(
        QByteArray::fromStdString(Json::parse(r.body.toStdString())["invoice"].get<std::string>())));
}

} // namespace

// A return made while another program holds the shop's file: the interface thread runs
// no statement, and once the file is free the return is stored, signed as the credit
// note after its sale's invoice in the chain, reported, and printed with the note's QR.
TEST_F(ReturnsAdd, AReturnMadeWhileTheFileIsHeldIsACreditNoteOffTheInterfaceThread)
{
    addCompany();
    setLanguage(QStringLiteral("en"));
    ZatcaFakeGateway gateway;
    qint64 sale = 0;
    ASSERT_NO_FATAL_FAILURE(reportASale(gateway, sale));

    Registry::instance().put(std::make_unique<LocalReturnsSalesInvoiceAddControllerImp>());
    auto &c = *Registry::instance().find<LocalReturnsSalesInvoiceAddControllerImp>();
    coro::wait(c.searchInvoiceByBarcode(QString::number(sale)));
    ASSERT_TRUE(c.returnedInvoice());
    c.addToReturn(lineId(c, 1));
    QByteArray pdf;
    {
        HeldFileAWhile held(db.file(), std::chrono::milliseconds(300));
        InterfaceStatements statements;
        pdf = confirm(c);
        EXPECT_TRUE(statements.seen().isEmpty()) << statements.text();
    }
    SqliteService::workerPool().waitForDone();

    EXPECT_EQ(db.count("returns_sales_invoices"), 1);
    ASSERT_EQ(gateway.requests().empty(), false);
    const QString note = documentOf(gateway.lastRequest());
    EXPECT_TRUE(note.contains(R"(<cbc:InvoiceTypeCode name="0200000">381</cbc:InvoiceTypeCode>)"));
    EXPECT_EQ(db.store().integer(ZatcaStation::kCounterKey), 2);
    EXPECT_EQ(db.db().queryValue("SELECT COUNT(*) FROM zatca_documents WHERE kind = 'credit_note' AND status = 'reported'"), 1);
    EXPECT_EQ(ZatcaDatabase().getPendingCount(), 0);
    const QMap<int, QString> qr = qrRecordsAmong(symbolsOf(pdf));
    EXPECT_EQ(qr.value(6), zatca_document::invoiceHash(note));
    Registry::instance().remove<LocalReturnsSalesInvoiceAddControllerImp>();
}


// A backup restored right after a return is saved, before its credit note is made, holds
// its own unreported return of that number: the screen's credit note signs nothing in the
// restored file, and the authority gets that file's return, once, at the next resend.
TEST_F(ReturnsAdd, AReturnWhoseFileARestoreReplacedBeforeItsCreditNoteIsNotSignedInTheRestoredOne)
{
    addCompany();
    setLanguage(QStringLiteral("en"));
    ZatcaFakeGateway gateway;
    qint64 sale = 0;
    ASSERT_NO_FATAL_FAILURE(reportASale(gateway, sale));

    FakeBackupDialogs backupDialogs;
    BackupDialogs::install(&backupDialogs);
    const SignedInUserType administrator(db.store());
    const auto backup = [this] {
        clock.advanceSecs(60);   // a backup's name is its minute
        BackupManager::instance().lastBackupTime.reset();
        return coro::wait(BackupManager::instance().createEnhancedBackup(false, false, {}));
    };
    const auto restore = [](const QString &path) {
        BackupManager::instance().lastRestoreTime.reset();
        return coro::wait(BackupManager::instance().restoreWithRollback(path, {}));
    };
    const Result older = backup();
    ASSERT_TRUE(older.success) << older.error.toStdString();
    // Its own return of one piece at 10 (11.50), whose program stopped before the credit note.
    const qint64 theirs = db.db().insert("INSERT INTO returns_sales_invoices (original_invoice_id, total_return_amount, "
                                         "tax_return_percent, final_return_amount, created_at) VALUES (?, 10, 15, 11.5, ?)",
                                         {sale, localIsoTimestamp(clock.now())});
    const Result newer = backup();
    ASSERT_TRUE(newer.success) << newer.error.toStdString();
    ASSERT_TRUE(restore(older.data.toString()).success);

    Registry::instance().put(std::make_unique<LocalReturnsSalesInvoiceAddControllerImp>());
    auto &c = *Registry::instance().find<LocalReturnsSalesInvoiceAddControllerImp>();
    coro::wait(c.searchInvoiceByBarcode(QString::number(sale)));
    ASSERT_TRUE(c.returnedInvoice());
    c.addToReturn(lineId(c, 1));
    // The newer backup restored as the return's save is told.
    struct RestoreOnSaved : RecordingDialogs {
        std::function<void()> then;
        void showSnackbar(const QColor &background, const QString &title, const QString &message) override
        {
            RecordingDialogs::showSnackbar(background, title, message);
            if (message == trKey("493") && then)
                std::exchange(then, nullptr)();
        }
    } saving;
    bool restored = false;
    saving.then = [&] { restored = restore(newer.data.toString()).success; };
    gateway.clear();
    Dialogs::install(&saving);
    coro::wait(c.processReturn());
    SqliteService::workerPool().waitForDone();
    Dialogs::install(&dialogs);
    BackupDialogs::install(nullptr);
    Registry::instance().remove<LocalReturnsSalesInvoiceAddControllerImp>();
    ASSERT_TRUE(restored);
    EXPECT_EQ(db.count("returns_sales_invoices"), 1);

    clock.advanceSecs(3600);
    ZatcaInvoiceService resending;
    coro::wait(resending.processPendingInvoices());
    std::vector<QString> notes;
    for (const ZatcaFakeGateway::Request &r : gateway.requests())
        if (r.path.contains("/invoices/"))
            notes.push_back(documentOf(r));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(notes[0].contains(R"(<cbc:InvoiceTypeCode name="0200000">381</cbc:InvoiceTypeCode>)"));
    EXPECT_TRUE(notes[0].contains(QStringLiteral("<cbc:ID>%1</cbc:ID>\n").arg(theirs)));
    EXPECT_TRUE(notes[0].contains(QStringLiteral(">11.50</cbc:PayableAmount>"))) << notes[0].toStdString();
    EXPECT_EQ(db.db().queryValue("SELECT COUNT(*) FROM zatca_documents WHERE kind = 'credit_note'"), 1);
}

// Every return made after e-invoicing was switched on goes to the authority as a credit
// note, whatever became of its sale: signed elsewhere, made before e-invoicing, rejected,
// or with a date that cannot be read. Its buyer is the customer's record, address included.
TEST_F(ReturnsAdd, EveryReturnOfASaleIsACreditNoteWhateverBecameOfTheSale)
{
    addCompany();
    setLanguage(QStringLiteral("en"));
    ZatcaFakeGateway gateway;
    gateway.setDefaultReply({200, R"({"reportingStatus":"REPORTED","clearanceStatus":"CLEARED"})"});
    db.store().setString(ZatcaAPIService::kHostKey, gateway.host());
    ZatcaSettings settings = zatcaSellerSettings();
    settings.csid = QString::fromLatin1(zatca_authority::certificateFor(ZatcaStation(db.store()).makePrivateKey()).toBase64());
    settings.secret = QStringLiteral("S");
    settings.isActive = true;
    settings.lastSync = QDateTime(QDate(2026, 3, 1), QTime(9, 0));   // switched on then
    ZatcaDatabase().saveSettings(settings);
    db.db().update("UPDATE customers SET address = 'King Abdulaziz Road' WHERE id = ?", {customer});
    Registry::instance().put(std::make_unique<LocalReturnsSalesInvoiceAddControllerImp>());
    auto &c = *Registry::instance().find<LocalReturnsSalesInvoiceAddControllerImp>();

    const struct {
        const char *name;
        const char *soldAt;
        bool rejected;           // the sale was reported here and refused
        const char *day;         // the invoice's day the note states, empty for none
    } cases[] = {
        {"signed on another station", "2026-03-04T10:00:00.000", false, "2026-03-04"},
        {"before e-invoicing", "2026-02-20T10:00:00.000", false, "2026-02-20"},
        {"rejected", "2026-03-04T11:00:00.000", true, "2026-03-05"},   // its document's day
        {"unreadable date", "soon", false, ""},
    };
    for (const auto &k : cases) {
        const qint64 sale = sell("cash");
        db.db().update("UPDATE sales_invoices SET created_at = ? WHERE id = ?", {QString::fromLatin1(k.soldAt), sale});
        if (k.rejected) {
            gateway.reply("/e-invoicing/developer-portal/invoices/clearance/single",
                          {400, R"({"validationResults":{"errorMessages":[{"code":"BR-KSA-37","message":"x"}]}})"});
            ZatcaInvoiceService reporting;
            coro::wait(reporting.processInvoice(QString::number(sale), Json::array(), "Shop", 22.5, 155.25,
                                                {QStringLiteral("محمد أحمد"), QStringLiteral("310000000000003"), std::nullopt}));
            gateway.reply("/e-invoicing/developer-portal/invoices/clearance/single",
                          {200, R"({"clearanceStatus":"CLEARED"})"});
        }
        gateway.clear();
        dialogs.snacks.clear();
        db.db().execute("DELETE FROM zatca_logs");
        const qint64 counter = db.store().integer(ZatcaStation::kCounterKey);
        const QString previous = db.store().string(ZatcaStation::kPreviousHashKey);
        coro::wait(c.searchInvoiceByBarcode(QString::number(sale)));
        ASSERT_TRUE(c.returnedInvoice()) << k.name;
        c.addToReturn(lineId(c, 1));   // the coffee
        c.setSelectedReason(LocalReturnsInvoiceAddController::returnReasons().at(0));
        confirm(c);
        const QString returnNumber = db.db().queryValue("SELECT MAX(id) FROM returns_sales_invoices").dump().c_str();

        std::vector<ZatcaFakeGateway::Request> notes;
        for (const auto &r : gateway.requests())
            if (r.path.contains("/invoices/"))
                notes.push_back(r);
        // The buyer had a VAT number: a standard note, cleared.
        ASSERT_EQ(notes.size(), 1u) << k.name;
        EXPECT_TRUE(notes[0].path.endsWith("/invoices/clearance/single")) << k.name;
        const QString note = documentOf(notes[0]);
        EXPECT_TRUE(note.contains(R"(<cbc:InvoiceTypeCode name="0100000">381</cbc:InvoiceTypeCode>)")) << k.name;
        EXPECT_TRUE(note.contains(QStringLiteral("<cbc:ID>%1</cbc:ID>\n").arg(returnNumber))) << note.toStdString();
        const QString reference = note.section(QStringLiteral("<cac:InvoiceDocumentReference>"), 1)
                                      .section(QStringLiteral("</cac:InvoiceDocumentReference>"), 0, 0);
        EXPECT_TRUE(reference.contains(QStringLiteral("<cbc:ID>%1</cbc:ID>").arg(sale))) << reference.toStdString();
        EXPECT_EQ(reference.contains(QStringLiteral("<cbc:IssueDate>%1</cbc:IssueDate>").arg(k.day)), *k.day != 0)
            << k.name << reference.toStdString();
        EXPECT_EQ(reference.contains(QStringLiteral("IssueDate")), *k.day != 0) << k.name;
        EXPECT_TRUE(note.contains("<cbc:CompanyID>310000000000003</cbc:CompanyID>")) << k.name;
        EXPECT_TRUE(note.contains("<cbc:RegistrationName>محمد أحمد</cbc:RegistrationName>")) << k.name;
        EXPECT_TRUE(note.contains("<cbc:StreetName>King Abdulaziz Road</cbc:StreetName>")) << k.name;
        EXPECT_TRUE(note.contains("<cbc:Name>قهوة</cbc:Name>")) << k.name;
        EXPECT_FALSE(note.contains("<cbc:Name>شاي</cbc:Name>")) << k.name;
        EXPECT_TRUE(note.contains(QStringLiteral("<cbc:UUID>%1</cbc:UUID>").arg(counter + 1))) << k.name;
        EXPECT_TRUE(note.contains(previous)) << k.name;
        if (zatca_authority::schemaAvailable())
            EXPECT_EQ(zatca_authority::schemaErrors(note), QString()) << k.name;
        if (zatca_authority::rulesAvailable())
            EXPECT_EQ(zatca_authority::ruleErrors({note}).front(), QStringList()) << k.name;
        EXPECT_EQ(db.db().queryValue("SELECT COUNT(*) FROM zatca_logs WHERE action = 'CREDIT_NOTE_NOT_REPORTED'"), 0);
        EXPECT_EQ(ZatcaDatabase().getPendingCount(), 0) << k.name;
    }
    Registry::instance().remove<LocalReturnsSalesInvoiceAddControllerImp>();
}

// A return line names the item it gives back, not the invoice line: the tea carton sold on
// line 3 used to be stored as product 3 (sugar), so sugar's carton count rose and tea's
// stayed behind its stock; bought on line 2 it named coffee and tea's carton count stayed.
TEST_F(ReturnsAdd, EachReturnLineNamesTheItemItGivesBackAndMovesItsUnit)
{
    const qint64 teaCarton = db.addUnit(tea, "كرتون", "Carton", 60, 10);
    const qint64 sugarCarton = db.addUnit(sugar, "كرتون", "Carton", 30, 10);
    db.addStock(tea, "كرتون", 10);
    const qint64 sale = db.db().insert(
        "INSERT INTO sales_invoices (total_amount, tax_percent, discount_percent, tax_amount, discount_amount, "
        "final_amount, selected_payment_method, selected_network_or_cash_payment, created_at) "
        "VALUES (180, 0, 0, 0, 0, 180, 'cash', 'cash_payment', '2026-03-04T10:00:00.000')");
    addLine("sales_invoice_details", sale, coffee, "قهوة", 1, 30);
    addLine("sales_invoice_details", sale, coffee, "قهوة", 1, 30);
    const qint64 soldCartons = db.db().insert(
        "INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, total_price, unit) "
        "VALUES (?, ?, 'شاي', 2, 60, 120, 'Carton')",
        {sale, QString::number(tea)});
    ASSERT_EQ(soldCartons, sugar);

    LocalReturnsSalesInvoiceAddControllerImp sales;
    sales.onInit();
    coro::wait(sales.searchInvoiceByBarcode(QString::number(sale)));
    ASSERT_EQ(sales.invoiceItems().size(), 3u);
    sales.addToReturn(soldCartons);
    confirm(sales, false);
    ASSERT_EQ(db.count("returns_sales_invoice_details"), 1);
    EXPECT_EQ(sqlvalue::text(db.db().queryValue("SELECT product_id FROM returns_sales_invoice_details")), QString::number(tea));
    EXPECT_DOUBLE_EQ(db.stockQuantity(tea, "كرتون"), 11);
    EXPECT_EQ(db.unitQuantity(teaCarton), 11);
    EXPECT_EQ(db.unitQuantity(sugarCarton), 10);

    const qint64 purchase = db.db().insert(
        "INSERT INTO purchases_invoices (total_amount, tax_amount, discount_amount, final_amount, selected_payment_method, "
        "created_at) VALUES (150, 0, 0, 150, 'cash', '2026-03-01T09:00:00.000')");
    addLine("purchases_invoice_details", purchase, sugar, "سكر", 1, 30);
    const qint64 boughtCartons = db.db().insert(
        "INSERT INTO purchases_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, total_price, unit) "
        "VALUES (?, ?, 'شاي', 3, 40, 120, 'كرتون')",
        {purchase, QString::number(tea)});
    ASSERT_NE(boughtCartons, tea);
    LocalReturnsPurchasesInvoiceAddControllerImp purchases;
    purchases.onInit();
    coro::wait(purchases.searchInvoiceByBarcode(QString::number(purchase)));
    ASSERT_EQ(purchases.invoiceItems().size(), 2u);
    purchases.addToReturn(boughtCartons);
    purchases.increaseReturnQuantity(boughtCartons);
    confirm(purchases, false);
    ASSERT_EQ(db.count("returns_purchases_invoice_details"), 1);
    EXPECT_EQ(sqlvalue::text(db.db().queryValue("SELECT product_id FROM returns_purchases_invoice_details")),
              QString::number(tea));
    EXPECT_DOUBLE_EQ(db.stockQuantity(tea, "كرتون"), 9);
    EXPECT_EQ(db.unitQuantity(teaCarton), 9);
    EXPECT_EQ(db.unitQuantity(sugarCarton), 10);
}
