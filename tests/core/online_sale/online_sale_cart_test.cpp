#include "controller/online_controller/online_sales_controller/online_sales_cart_backend.h"
#include "controller/online_controller/online_sales_controller/online_sales_cart_controller.h"
#include "core/functions/money.h"
#include "core/services/sqlite_service.h"
#include "core/class/crud.h"
#include "core/services/database_thread.h"
#include "platform/print_output.h"
#include "platform/print_service.h"
#include "platform/translator.h"
#include "support/busy_wait_passes.h"
#include "support/cart_items.h"
#include "support/clock_at.h"
#include "support/coro_wait.h"
#include "support/online_cart_shop.h"
#include "support/cart_backend_meanwhile.h"
#include "support/zatca_authority.h"
#include "support/zatca_fake_gateway.h"
#include "support/zatca_seller.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_invoice_service.h"
#include "zatca_settings/zatca_station.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <string_view>

namespace {

using namespace std::chrono_literals;

const QString kSalePath = QStringLiteral("/api/sales_invoice/add_sales_invoice.php");

// A signed-in cashier at a station of branch 3, selling against the loopback server.
struct OnlineShop : OnlineCartShop<SaleSuccessPresenter, LocalSalesCartController, SavedSaleNotice, OnlineSalesCartController> {
    OnlineShop() : OnlineCartShop(kSalePath)
    {
        t.store().setString("lang", "ar");
        registerOnlineCart();
    }

    // Coffee 2 cups at 10.0 with milk ×2 (3.0), water 1 at 5.5, and cake added twice with
    // cream (3.0 each time): 23 + 5.5 + 14 = 42.5 before tax.
    void ringUp()
    {
        cart->addToCart(cartItem(11, "قهوة", "Coffee"), 2, QStringLiteral("كوب"), 10,
                        {InvoiceAddonsModel(QStringLiteral("حليب"), 1.5, 2)}, 3);
        cart->addToCart(cartItem(12, "ماء", "Water"), 1, std::nullopt, 5.5);
        for (int i = 0; i < 2; ++i)
            cart->addToCart(cartItem(13, "كعك", "Cake"), 1, QStringLiteral("قطعة"), 4,
                            {InvoiceAddonsModel(QStringLiteral("قشطة"), 3, 1)}, 3);
        cart->taxPercentController()->setText("10");
        cart->discountPercentController()->setText("50");
    }
};

// E-invoicing switched on at the station, reporting to the gateway; saved by the caller.
ZatcaSettings activeReportingTo(OnlineShop &s, const ZatcaFakeGateway &gateway)
{
    s.t.store().setString(ZatcaAPIService::kHostKey, gateway.host());
    ZatcaSettings settings = zatcaSellerSettings();
    settings.csid = QString::fromLatin1(zatca_authority::certificateFor(ZatcaStation(s.t.store()).makePrivateKey()).toBase64());
    settings.secret = QStringLiteral("S");
    settings.isActive = true;
    return settings;
}

} // namespace

// The posted form, field by field and in order, with the lines as JSON text: the merged
// cake line carries both adds' add-ons.
TEST(OnlineSaleCart, ASaleIsPostedAsTheServerReadsItThenShownAndCleared)
{
    OnlineShop s;
    s.ringUp();
    CustomersModel customer;
    customer.id = QStringLiteral("9");
    customer.name = QStringLiteral("سالم");
    s.cart->selectCustomer(customer);
    s.cart->deliveryNumberController()->setText("444");
    s.cart->setSelectedNetworkOrCashPayment("cash_payment");
    s.cart->receivedAmountController()->setText("30");
    // Percents typed in Arabic digits go as the numbers the totals read.
    s.cart->taxPercentController()->setText("١٠");
    s.cart->discountPercentController()->setText("٥٠");
    coro::wait(s.cart->saveInvoice());

    ASSERT_EQ(s.savePosts(), 1);
    const Json items = Json::parse(R"([
        {"product_id":"11","product_name":"قهوة","quantity":2,"unit_price":10.0,"total_price":23.0,"unit":"كوب",
         "addons":[{"id":null,"invoice_detail_id":null,"addons_name":"حليب","addons_price":1.5,"addons_quantity":2.0}],
         "addons_price":"3.0"},
        {"product_id":"12","product_name":"ماء","quantity":1,"unit_price":5.5,"total_price":5.5,"unit":"",
         "addons":[],"addons_price":"0.0"},
        {"product_id":"13","product_name":"كعك","quantity":2,"unit_price":4.0,"total_price":14.0,"unit":"قطعة",
         "addons":[{"id":null,"invoice_detail_id":null,"addons_name":"قشطة","addons_price":3.0,"addons_quantity":1.0}],
         "addons_price":"6.0"}])");
    Json expected = Json::object();
    for (const auto &[name, value] : std::vector<std::pair<const char *, std::string>>{
             {"branch_id", "3"}, {"user_id", "1"}, {"total_amount", "42.5"}, {"tax_percent", "10"},
             {"discount_percent", "50"}, {"tax_amount", "2.13"}, {"discount_amount", "21.25"},
             {"final_amount", "23.38"}, {"selected_payment_method", "cash"},
             {"selected_network_or_cash_payment", "cash_payment"}, {"delivery_number", "444"}, {"notes", ""},
             {"items", json::dump(items).toStdString()}, {"exchange_amount", "0.0"}, {"exchange_invoice_id", ""},
             {"allow_negative_stock", "false"}, {"customer_id", "9"}})
        expected[name] = value;
    const LoopbackServer::Request posted = s.lastSave();
    EXPECT_EQ(posted.method, "POST");
    EXPECT_EQ(QString::fromUtf8(posted.body), QString::fromUtf8(formEncode(expected)));

    ASSERT_EQ(s.presenter.shown.size(), 1u);
    EXPECT_EQ(s.presenter.shown[0].invoiceNumber, "57");
    EXPECT_DOUBLE_EQ(s.presenter.shown[0].finalAmount, 23.38);
    EXPECT_EQ(s.presenter.cartLinesWhenShown[0], 3u);
    EXPECT_TRUE(s.cart->cartItems().empty());
    EXPECT_FALSE(s.cart->selectedCustomer());
    EXPECT_FALSE(s.cart->isSaving());
    // The saved sale stays printable from the dialog although the cart is empty.
    EXPECT_EQ(s.cart->saleToPrint("57").lines.size(), 3u);
}

// The cashier changes the lines and totals after the sale was taken for posting and before
// it is sent: the server gets the sale taken, and the receipt prints it.
TEST(OnlineSaleCart, TheSalePostedIsTheOneTakenNotTheCartAsItIsNow)
{
    OnlineShop s;
    Registry::instance().remove<LocalSalesCartController>();
    auto backend = std::make_unique<SaleBackendMeanwhile>(std::make_unique<OnlineSalesCartBackend>(s.crud));
    SaleBackendMeanwhile *store = backend.get();
    s.cart = Registry::instance().put(std::make_unique<LocalSalesCartController>(std::move(backend)));
    s.ringUp();
    s.cart->deliveryNumberController()->setText("D-1");
    const SaleSnapshot taken = s.cart->snapshot();
    store->meanwhile = [&] {
        s.cart->addToCart(cartItem(14, "شاي", "Tea"), 5, std::nullopt, 2);
        s.cart->deliveryNumberController()->setText("D-2");
        s.cart->taxPercentController()->setText("0");
        s.cart->discountPercentController()->setText("0");
    };
    coro::wait(s.cart->saveInvoice());

    ASSERT_EQ(s.savePosts(), 1);
    const Json expected = OnlineSalesCartBackend(s.crud).saleForm(taken, QStringLiteral("1"));
    EXPECT_EQ(QString::fromUtf8(s.lastSave().body), QString::fromUtf8(formEncode(expected)));
    const SaleSnapshot printed = s.cart->saleToPrint("57");
    EXPECT_EQ(printed.lines.size(), 3u);
    EXPECT_EQ(printed.additionalNumber, "D-1");
    EXPECT_DOUBLE_EQ(printed.finalAmount(), taken.finalAmount());
}

// Only the server's success clears the cart; every other answer keeps it and says why,
// and an answer that never came is not sent again.
TEST(OnlineSaleCart, EveryOutcomeOtherThanSuccessKeepsTheCart)
{
    expectEveryOutcomeOtherThanSuccessKeepsTheCart<OnlineShop>("Stock too low", &OnlineShop::ringUp);
}

// Delete All (both cart modes' button), the lines removed one by one, or a new sale.
TEST(OnlineSaleCart, AnEmptiedCartIsSentAfterAnUnknownOutcome)
{
    expectAnEmptiedCartIsSentAfterAnUnknownOutcome<OnlineShop>(
        &OnlineShop::ringUp, {{"Delete All", [](OnlineShop &s) { s.cart->removeAllLines(); }},
                              {"each line removed", [](OnlineShop &s) {
                                   while (!s.cart->cartItems().empty())
                                       s.cart->removeFromCart(0);
                               }},
                              {"a new sale", [](OnlineShop &s) { s.cart->clearCart(); }}});
}

TEST(OnlineSaleCart, ASuccessAnswerStoresTheInvoiceWhateverTheHttpStatus)
{
    expectASuccessAnswerStoresWhateverTheStatus<OnlineShop>(&OnlineShop::ringUp);
}

// Refused before anything is sent: a discount the totals would not apply, no branch at
// the station, no signed-in user, too little cash.
TEST(OnlineSaleCart, ASaleThatCannotStandIsRefusedBeforeAnyRequest)
{
    const std::vector<SpoiledCart<OnlineShop>> cases = {
        {"discount 150", [](OnlineShop &s) { s.cart->discountPercentController()->setText("150"); }, {}},
        {"no branch", [](OnlineShop &s) { s.t.store().remove("selected_branch_id"); }, trKey("1351")},
        {"empty branch", [](OnlineShop &s) { s.t.store().setString("selected_branch_id", ""); }, trKey("1351")},
        {"no user", [](OnlineShop &s) { s.t.store().remove("id"); }, trKey("695")},
        {"too little cash",
         [](OnlineShop &s) {
             s.cart->setSelectedNetworkOrCashPayment("cash_payment");
             s.cart->receivedAmountController()->setText("20");
         },
         trKey("605")},
    };
    expectRefusedBeforeAnyRequest(cases, &OnlineShop::ringUp);
}

// The exchange lookup sends the number as typed (encoded), reads the credit, and says
// what went wrong otherwise, keeping the amount.
TEST(OnlineSaleCart, ExchangeLookupReadsTheReturnsCredit)
{
    OnlineShop s;
    const QString path = QStringLiteral("/api/sales_invoice/get_return_invoice_amount.php");
    s.server.reply(path, {.body = R"({"status":"success","data":{"final_return_amount":75}})"});
    coro::wait(s.cart->searchExchangeInvoice("A&B"));
    QString target;
    for (const LoopbackServer::Request &r : s.server.requests())
        if (r.path == path)
            target = r.target;
    EXPECT_EQ(target, path + "?invoice_id=A%26B");
    EXPECT_EQ(s.cart->exchangeAmountController()->text(), "75.0");

    struct Case {
        const char *name;
        LoopbackServer::Reply reply;
        QString message;
    } cases[] = {
        {"no data, a message", {.body = R"({"status":"failure","message":"Used already"})"}, "Used already"},
        {"no data, no message", {.body = R"({"status":"failure"})"}, trKey("606")},
        {"not JSON", {.body = "<html>"}, trKey("607")},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        s.server.reply(path, k.reply);
        coro::wait(s.cart->searchExchangeInvoice("5"));
        ASSERT_NE(s.lastSnack(), nullptr);
        EXPECT_EQ(s.lastSnack()->message, k.message);
        EXPECT_EQ(s.cart->exchangeAmountController()->text(), "75.0");
    }
}

// Save and Print at a station whose printer is gone: the server keeps the sale once, the
// success dialog carries the print error on its own, and the emptied cart sends nothing more.
TEST(OnlineSaleCart, SaveAndPrintWithoutAPrinterStoresTheSaleOnceAndSaysThePrintFailed)
{
    OnlineShop s;
    RecordingPrintService printer;   // no printer installed
    PrintService::install(&printer);
    s.t.store().setBool("auto_print", true);
    s.t.store().setBool("printer_configured", true);
    // The server names the seller its tax invoice needs.
    s.server.reply("/api/company_info/viewcompanyinfo.php",
                   {.body = R"({"status":"success","data":[{"id":"1","name_ar":"متجر الندى","name_en":"Nada Shop","tax_number":"300000000000003"}]})"});
    coro::wait(static_cast<OnlineSalesCartController *>(s.cart)->loadCompanyInfo());
    s.ringUp();
    coro::wait(s.cart->saveAndPrintInvoice());

    EXPECT_EQ(s.savePosts(), 1);
    ASSERT_EQ(s.presenter.shown.size(), 1u);
    EXPECT_EQ(s.presenter.shown[0].invoiceNumber, "57");
    EXPECT_FALSE(s.presenter.shown[0].printed);
    EXPECT_EQ(s.presenter.shown[0].printError, QString::fromUtf8(printing::kNoPrinters));
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_TRUE(s.cart->cartItems().empty());
    EXPECT_FALSE(s.cart->isSaving());
    for (const RecordingDialogs::Snack &snack : s.dialogs.snacks)
        EXPECT_NE(snack.title, trKey("105")) << snack.message.toStdString();   // no save error

    coro::wait(s.cart->saveInvoice());
    EXPECT_EQ(s.savePosts(), 1);
    ASSERT_NE(s.lastSnack(), nullptr);
    EXPECT_EQ(s.lastSnack()->message, trKey("176"));
    PrintService::install(nullptr);
}

// The credit of an exchange is the one the server gave for the number looked up: another
// number, or none, drops it, so it is never posted against a return it does not belong to.
TEST(OnlineSaleCart, AnExchangeCreditStaysWithTheReturnItWasFoundFor)
{
    OnlineShop s;
    const QString path = QStringLiteral("/api/sales_invoice/get_return_invoice_amount.php");
    s.server.reply(path, {.body = R"({"status":"success","data":{"final_return_amount":75}})"});
    s.ringUp();
    s.cart->setSelectedNetworkOrCashPayment("exchange_payment");
    s.cart->exchangeInvoiceIdController()->setText("41");
    coro::wait(s.cart->searchExchangeInvoice("41"));
    EXPECT_EQ(s.cart->exchangeAmountController()->text(), "75.0");

    s.cart->exchangeInvoiceIdController()->setText("42");
    EXPECT_EQ(s.cart->exchangeAmount(), 0);
    s.cart->exchangeInvoiceIdController()->setText("41");
    EXPECT_EQ(s.cart->exchangeAmount(), 0);   // looked up again before it counts
    s.cart->exchangeInvoiceIdController()->clear();
    coro::wait(s.cart->saveInvoice());
    EXPECT_EQ(s.savePosts(), 0);
    EXPECT_EQ(s.lastSnack()->message, trKey("605"));

    s.cart->exchangeInvoiceIdController()->setText("41");
    coro::wait(s.cart->searchExchangeInvoice("41"));
    s.cart->receivedAmountController()->setText("0");
    coro::wait(s.cart->saveInvoice());
    ASSERT_EQ(s.savePosts(), 1);
    for (const LoopbackServer::Request &r : s.server.requests())
        if (r.path == kSalePath) {
            const QString body = QString::fromUtf8(r.body);
            EXPECT_TRUE(body.contains("exchange_amount=75.0")) << body.toStdString();
            EXPECT_TRUE(body.contains("exchange_invoice_id=41")) << body.toStdString();
        }
}

// A sale the server stored without a readable number is shown as saved, but it is never
// signed: no counter is used, nothing goes to the authority, and the success dialog and
// the log say why. The next sale with its number (text or a JSON number) is the chain's
// first link.
TEST(OnlineSaleCart, ASaleWithoutAReadableNumberIsNotSignedAndSaysWhy)
{
    const QString languageBefore = Translator::instance().language();
    struct Told {
        const char *language;
        QString opening;
    };
    const Told told[] = {{"ar", QStringLiteral("لم يُبلَّغ عن فاتورة المبيعات بمبلغ")},
                         {"en", QStringLiteral("The sale of ")}};
    for (const Told &t : told) {
        for (const char *answer : {R"({"status":"success","invoice_id":null})", R"({"status":"success"})",
                                   R"({"status":"success","invoice_id":" "})"}) {
            SCOPED_TRACE(std::string(t.language) + ", " + answer);
            Translator::instance().setLanguage(QString::fromLatin1(t.language));
            OnlineShop s;
            ZatcaFakeGateway gateway;
            gateway.setDefaultReply({200, R"({"reportingStatus":"REPORTED"})"});
            ZatcaSettings settings = activeReportingTo(s, gateway);
            ZatcaDatabase().saveSettings(settings);
            const auto documentsSent = [&gateway] {
                std::vector<QString> out;
                for (const auto &r : gateway.requests())
                    if (r.path.contains("/invoices/"))
                        out.push_back(QString::fromUtf8(QByteArray::fromBase64(
                            QByteArray::fromStdString(Json::parse(r.body.toStdString())["invoice"].get<std::string>()))));
                return out;
            };

            s.server.reply(kSalePath, {.body = answer});
            s.ringUp();
            coro::wait(s.cart->saveInvoice());
            ASSERT_EQ(s.presenter.shown.size(), 1u);
            EXPECT_TRUE(s.presenter.shown[0].eInvoice.startsWith(t.opening)) << s.presenter.shown[0].eInvoice.toStdString();
            EXPECT_TRUE(s.presenter.shown[0].eInvoiceRejected);
            EXPECT_TRUE(documentsSent().empty());
            EXPECT_EQ(s.t.store().integer(ZatcaStation::kCounterKey), 0);
            EXPECT_EQ(s.t.db().queryValue("SELECT COUNT(*) FROM zatca_queue"), 0);
            EXPECT_EQ(s.t.db().queryValue("SELECT COUNT(*) FROM zatca_logs WHERE action = 'INVOICE_NOT_REPORTED'"), 1);

            s.server.reply(kSalePath, {.body = R"({"status":"success","invoice_id":57})"});
            s.ringUp();
            coro::wait(s.cart->saveInvoice());
            const std::vector<QString> sent = documentsSent();
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_TRUE(sent[0].contains(QStringLiteral("<cbc:ID>57</cbc:ID>\n"))) << sent[0].toStdString();
            EXPECT_TRUE(sent[0].contains(QStringLiteral("<cbc:UUID>1</cbc:UUID>")));
            EXPECT_TRUE(sent[0].contains(QString::fromLatin1(ZatcaStation::kFirstPreviousHash)));
            if (zatca_authority::schemaAvailable())
                EXPECT_EQ(zatca_authority::schemaErrors(sent[0]), QString());
            if (zatca_authority::rulesAvailable())
                EXPECT_EQ(zatca_authority::ruleErrors({sent[0]}).front(), QStringList());
        }
    }
    Translator::instance().setLanguage(languageBefore);
}

// While another program holds the station's local file (where Online keeps the
// e-invoicing records), a sale saved and printed leaves that file to the database worker:
// the interface thread runs no statement, the server stores the sale once, and its
// receipt prints.
TEST(OnlineSaleCart, ASaleSavedAndPrintedWhileTheLocalFileIsHeldLeavesItToTheDatabaseWorker)
{
    OnlineShop s;
    RecordingPrintService printer;
    printer.installed = {PrinterInfo{QStringLiteral("Counter"), true}};
    PrintService::install(&printer);
    s.t.store().setBool("auto_print", true);
    s.t.store().setBool("printer_configured", true);
    s.t.store().setString("selected_printer", "Counter");
    s.server.reply("/api/company_info/viewcompanyinfo.php",
                   {.body = R"({"status":"success","data":[{"id":"1","name_ar":"متجر الندى","name_en":"Nada Shop","tax_number":"300000000000003"}]})"});
    coro::wait(static_cast<OnlineSalesCartController *>(s.cart)->loadCompanyInfo());
    s.ringUp();
    const BusyWaitPasses passing;
    sqlite3 *other = nullptr;
    sqlite3_open_v2(QFile::encodeName(s.t.file()).constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE myadmin SET name = name;", nullptr, nullptr, nullptr), SQLITE_OK);
    QStringList seen;
    database_thread::watch([&](std::string_view what) { seen << QString::fromUtf8(what.data(), qsizetype(what.size())); });
    coro::wait(s.cart->saveAndPrintInvoice());
    database_thread::watch(nullptr);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    PrintService::install(nullptr);

    EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(s.savePosts(), 1);
    ASSERT_EQ(s.presenter.shown.size(), 1u);
    EXPECT_EQ(s.presenter.shown[0].invoiceNumber, "57");
    EXPECT_TRUE(s.presenter.shown[0].printed) << s.presenter.shown[0].printError.toStdString();
}

// The Online sale posts a three-decimal price's line as its cent amount, and the lines add
// up to the total it posts (the discount table of the sale's prints covers the rest).
TEST(OnlineSaleCart, ThreeDecimalPricesPostTheirLinesToTheCent)
{
    OnlineShop s;
    s.cart->addToCart(cartItem(11, "قهوة", "Coffee"), 3, std::nullopt, 1.235);
    s.cart->addToCart(cartItem(12, "ماء", "Water"), 7, std::nullopt, 2.675);
    s.cart->taxPercentController()->setText("15");
    s.cart->discountPercentController()->setText("0");
    coro::wait(s.cart->saveInvoice());
    ASSERT_EQ(s.savePosts(), 1);
    const QByteArray body = s.lastSave().body;
    // 3.71 + 18.73 = 22.44; × 1.15 = 25.806 → 25.81, of which 3.37 is VAT.
    for (const auto &[field, value] : std::vector<std::pair<const char *, const char *>>{
             {"total_amount", "22.44"}, {"tax_amount", "3.37"}, {"discount_amount", "0.0"}, {"final_amount", "25.81"}})
        EXPECT_TRUE(body.contains(formEncode(Json{{field, value}}))) << field << " " << value << "\n" << body.toStdString();
    const QString items = QUrl::fromPercentEncoding(QByteArray(body).replace('+', ' '));
    for (const char *line : {"\"total_price\":3.71", "\"total_price\":18.73"})
        EXPECT_TRUE(items.contains(QLatin1String(line))) << items.toStdString();
}

// A sale the server stored while the station stopped before its e-invoice (killed between
// the answer and its signing), or whose answer was lost, is told at the next start, in
// the screen's language, by its amount and time; a sale signed, or refused, leaves
// nothing to tell.
TEST(OnlineSaleCart, ASaleStoredWithoutItsEInvoiceIsToldAtTheNextStart)
{
    const struct {
        const char *name;
        LoopbackServer::Reply answer;
        bool stopsBeforeItsEInvoice;
        bool told;
    } cases[] = {
        {"stored, then the station stopped", {.body = R"({"status":"success","invoice_id":57})"}, true, true},
        {"the answer lost", {.status = 503, .body = "<html>Service Unavailable</html>", .contentType = "text/html"}, false,
         true},
        {"an answer without status", {.body = R"({"invoice_id":57})"}, false, true},
        {"stored and signed", {.body = R"({"status":"success","invoice_id":57})"}, false, false},
        {"refused", {.body = R"({"status":"error","message":"لا يوجد مخزون"})"}, false, false},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        ClockAt clock(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
        OnlineShop s;
        ZatcaFakeGateway gateway;
        gateway.setDefaultReply({200, R"({"reportingStatus":"REPORTED"})"});
        ZatcaSettings settings = activeReportingTo(s, gateway);
        settings.lastSync = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
        ZatcaDatabase().saveSettings(settings);

        s.server.reply(kSalePath, k.answer);
        s.ringUp();
        const QString total = money_round::text(s.cart->snapshot().finalAmount());
        if (k.stopsBeforeItsEInvoice) {
            // What a kill leaves: the server's answer came, its e-invoice job never ran.
            OnlineSalesCartBackend backend(s.crud);
            const InvoiceStoreAnswer answer = coro::wait(backend.store(s.cart->snapshot(), QStringLiteral("4")));
            ASSERT_EQ(answer.invoiceNumber, QStringLiteral("57"));
        } else {
            coro::wait(s.cart->saveInvoice());
        }

        // The next start, two hours on: the sales screen's count of what waits.
        clock.set(QDateTime(QDate(2026, 3, 5), QTime(16, 30)));
        const auto startAgain = [] {
            return SqliteService::run([] {
                       ZatcaInvoiceService::queueUnreported(ZatcaInvoiceService().settlingTime());
                       return ZatcaInvoiceService::noticesAfter(0);
                   })
                .result();
        };
        std::vector<ZatcaInvoiceService::Notice> unnumbered;
        for (ZatcaInvoiceService::Notice &n : startAgain())
            if (n.invoiceId.isEmpty())
                unnumbered.push_back(std::move(n));
        if (!k.told) {
            EXPECT_TRUE(unnumbered.empty()) << unnumbered.front().english.toStdString();
            continue;
        }
        ASSERT_EQ(unnumbered.size(), 1u);
        EXPECT_EQ(unnumbered[0].kind, ZatcaInvoiceService::Kind::Invoice);
        EXPECT_EQ(unnumbered[0].english,
                  QStringLiteral("The sale of %1 (2026-03-05 14:30) is not reported to the authority: it was sent to the "
                                 "server, but its e-invoice was never made (the program stopped or the server's answer "
                                 "was lost), so the server may hold it without an e-invoice.")
                      .arg(total));
        EXPECT_TRUE(unnumbered[0].arabic.startsWith(QStringLiteral("لم يُبلَّغ عن فاتورة المبيعات بمبلغ %1").arg(total)))
            << unnumbered[0].arabic.toStdString();
        // Told once: a later start finds it among the notices, not told again.
        std::vector<ZatcaInvoiceService::Notice> again = startAgain();
        EXPECT_EQ(std::count_if(again.begin(), again.end(), [](const auto &n) { return n.invoiceId.isEmpty(); }), 1);
    }
}
