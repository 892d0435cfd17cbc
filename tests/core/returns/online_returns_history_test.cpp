#include "controller/online_controller/online_returns_controller/online_returns_invoice_add_controller.h"
#include "controller/online_controller/online_returns_controller/online_returns_invoice_view_controller.h"
#include "core/functions/invoice_totals.h"
#include "core/functions/money.h"
#include "core/constant/link_api.h"
#include "data/functions/online_company_info.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "support/quiet.h"
#include "support/coro_wait.h"
#include "support/loopback_server.h"
#include "support/returns_endpoint.h"

#include "../sale_print/sale_print_fixture.h"

#include <QCoroTimer>

using namespace std::chrono_literals;

namespace {

const QString kSales = QStringLiteral("/api/sales_invoice/returns_sales_invoice.php");
const QString kPurchases = QStringLiteral("/api/purchases_invoice/returns_purchases_invoice.php");
const QString kManagers = QStringLiteral("/api/managers/viewmanagers.php");
const QString kBranches = QStringLiteral("/api/branches/viewbranches.php");
const QString kCompany = QStringLiteral("/api/company_info/viewcompanyinfo.php");

const QByteArray kReturn = R"({"id":31,"created_at":"2026-03-05 10:00:00","final_return_amount":28.75,
 "total_return_amount":"25.00","tax_return_percent":"15.00","refund_method":"نقدي","return_reason":"منتج معيب",
 "notes":"علبة مفتوحة","original_invoice_number":7,"original_invoice_date":"2026-03-04 10:00:00",
 "original_invoice_amount":40.83,"items_count":2,"customer_name":"محمد أحمد"})";

LoopbackServer::Reply reply(const QByteArray &body, int status = 200)
{
    return {status, body};
}

// A station of branch 2 on a loopback server whose cashier 12 works in branch 5.
class OnlineReturnsHistory : public SalePrintFixture {
protected:
    FixedClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};
    LoopbackServer server;

    OnlineReturnsHistory()
    {
        Clock::install(&clock);
        auto made = std::make_unique<Crud>();
        made->setInternetCheck([](QString) -> QCoro::Task<std::optional<bool>> { co_return true; });
        made->setTransferTimeout(400ms);
        Registry::instance().put(std::move(made));
        AppLink::setServer(server.url(QStringLiteral("/api")));
        online_company::forget();
        db.store().setString("id", "12");
        db.store().setString("selected_branch_id", "2");
        setUser("user");
        server.reply(kBranches, reply(R"({"status":"success","data":[{"id":2,"name_ar":"الرئيسي","name_en":"Main"},
            {"id":5,"name_ar":"الشمال","name_en":"North"}]})"));
        server.reply(kCompany, reply(R"({"status":"success","data":[{"id":"1","name_ar":"متجر الندى","name_en":"Nada Shop",
            "address":"Riyadh","phone":"0500000000","tax_number":"300000000000003","logo":""}]})"));
        server.reply(kSales, reply(R"({"status":"success","data":[)" + kReturn +
                                   R"(],"statistics":{"total_returns":"1","total_amount":"28.75","today_returns":1}})"));
    }
    ~OnlineReturnsHistory() override
    {
        Registry::instance().remove<Crud>();
        Clock::install(nullptr);
    }

    void setUser(const char *type, std::chrono::milliseconds delay = 0ms)
    {
        db.store().setString("userType", type);
        LoopbackServer::Reply r = reply(QByteArray(R"({"status":"success","data":[{"id":12,"name":"Amina","user_type":")") +
                                        type + R"(","branch_id":5}]})");
        r.delay = delay;
        server.reply(kManagers, r);
    }

    std::vector<QByteArray> bodiesTo(const QString &path) const
    {
        std::vector<QByteArray> out;
        for (const auto &r : server.requests())
            if (r.path == path)
                out.push_back(r.body);
        return out;
    }

    QString lastError() const
    {
        for (auto it = dialogs.snacks.rbegin(); it != dialogs.snacks.rend(); ++it)
            if (it->title == trKey("105"))
                return it->message;
        return {};
    }
};

} // namespace

// A cashier's list asks for the cashier's branch only, and nothing is asked before the
// user's record has arrived; an administrator's list asks for every branch.
TEST_F(OnlineReturnsHistory, TheListAsksForTheUsersBranchOnlyOnceItIsKnown)
{
    setUser("user", 300ms);
    OnlineReturnsSalesInvoiceViewControllerImp c;
    coro::wait(c.getData());   // before the user is known
    EXPECT_TRUE(bodiesTo(kSales).empty());
    EXPECT_TRUE(c.filteredReturns().empty());

    c.onInit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bodiesTo(kSales).empty(); }, 10000));
    ASSERT_EQ(bodiesTo(kSales).size(), 1u);
    EXPECT_EQ(bodiesTo(kSales)[0], QByteArray("user_type=user&get_returns=true&branch_id=5"));
    ASSERT_TRUE(station_test::quiet());
    ASSERT_EQ(c.filteredReturns().size(), 1u);
    EXPECT_EQ(c.returnsCount(), 1);
    EXPECT_DOUBLE_EQ(c.returnsAmount(), 28.75);
    EXPECT_EQ(c.returnsToday(), 1);

    setUser("admin");
    server.reply(kPurchases, reply(R"({"status":"success"})"));
    OnlineReturnsPurchasesInvoiceViewControllerImp admin;
    coro::wait(admin.ensureBranchesInitialized());
    coro::wait(admin.getData());
    ASSERT_EQ(bodiesTo(kPurchases).size(), 1u);
    EXPECT_EQ(bodiesTo(kPurchases)[0], QByteArray("user_type=admin&get_returns=true"));
    EXPECT_EQ(admin.returnsCount(), 0);   // no "data": none, figures counted

    // Figures as the server writes them: a count that is not whole is recounted from the
    // list; an amount that is no number fails the load.
    struct Stats {
        const char *statistics;
        int count, today;
        double amount;
        bool loads;
    };
    for (const Stats &k : std::vector<Stats>{{R"({"total_returns":7.0,"total_amount":"12.5","today_returns":"2"})", 1, 2, 12.5, true},
                                             {R"({"total_returns":"7.0","today_returns":1.5})", 1, 0, 0, true},
                                             {R"({"total_returns":"3","total_amount":40})", 3, 0, 40, true},
                                             {R"({"total_returns":3,"total_amount":"abc"})", 0, 0, 0, false}}) {
        SCOPED_TRACE(k.statistics);
        dialogs.snacks.clear();
        server.reply(kPurchases, reply(R"({"status":"success","data":[)" + kReturn + R"(],"statistics":)" + k.statistics + "}"));
        coro::wait(admin.getData());
        EXPECT_EQ(admin.returnsCount(), k.count);
        EXPECT_EQ(admin.returnsToday(), k.today);
        EXPECT_DOUBLE_EQ(admin.returnsAmount(), k.amount);
        EXPECT_EQ(admin.filteredReturns().size(), k.loads ? 1u : 0u);
        EXPECT_EQ(lastError(), k.loads ? QString() : trKey("502"));
    }

    server.reply(kPurchases, reply("oops", 500));
    coro::wait(admin.getData());
    EXPECT_EQ(lastError(), trKey("479"));
    EXPECT_FALSE(admin.isBusy());
}

// One return's details from the server, reprinted with the server's company: Code 39 of
// the return number and a QR whose net and tax agree with the amounts on paper; then the
// printed list.
TEST_F(OnlineReturnsHistory, DetailsAndPrints)
{
    addCompany();   // the station's own company: not the one an Online print shows
    setLanguage(QStringLiteral("en"));
    OnlineReturnsSalesInvoiceViewControllerImp c;
    coro::wait(c.ensureBranchesInitialized());
    coro::wait(c.getData());

    server.reply(kSales, reply(R"({"status":"error","message":"المرتجع غير موجود"})"));
    EXPECT_FALSE(coro::wait(c.getReturnDetails(QStringLiteral("31"))));
    EXPECT_EQ(lastError(), QStringLiteral("المرتجع غير موجود"));

    server.reply(kSales, reply(R"({"status":"success","return_info":)" + kReturn + R"(,"return_details":[
        {"product_name":"شاي","unit":"كوب","unit_price":10.5,"return_quantity":2,"return_amount":21},
        {"product_name":"سكر","unit_price":4,"return_quantity":1,"return_amount":4}]})"));
    ASSERT_TRUE(coro::wait(c.getReturnDetails(QStringLiteral("31"))));
    EXPECT_EQ(bodiesTo(kSales).back(), QByteArray("return_id=31"));
    EXPECT_EQ(c.shownReturnLines().size(), 2u);

    ASSERT_TRUE(coro::wait(c._handlePrintReturnDetails()));
    ASSERT_EQ(printer.jobs.size(), 1u);
    const QByteArray pdf = printer.jobs[0].pdf;
    keep(pdf, QStringLiteral("online-sales-return-reprint-en"));
    const QString text = textOf(pdf);
    for (const QString &expected : {QStringLiteral("Nada Shop"), QStringLiteral("25.00"), QStringLiteral("3.75"),
                                    QStringLiteral("28.75"), QStringLiteral("شاي"), QStringLiteral("كوب")})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text;
    EXPECT_FALSE(text.contains(QStringLiteral("Al Amal Store")));
    const QStringList symbols = symbolsOf(pdf);
    EXPECT_TRUE(symbols.contains(QStringLiteral("31"))) << symbols.join('|');
    const QMap<int, QString> qr = qrRecordsAmong(symbols);
    EXPECT_EQ(qr.value(1), QStringLiteral("Nada Shop"));
    EXPECT_EQ(qr.value(4), QStringLiteral("28.75"));
    EXPECT_EQ(qr.value(5), QStringLiteral("3.75"));

    coro::wait(c.printFilteredResults());
    ASSERT_EQ(printer.jobs.size(), 2u);
    keep(printer.jobs[1].pdf, QStringLiteral("online-sales-returns-list-en"));
    const QString list = textOf(printer.jobs[1].pdf);
    for (const QString &expected : {QStringLiteral("Nada Shop"), QStringLiteral("28.75"), QStringLiteral("#31")})
        EXPECT_TRUE(list.contains(expected)) << expected << "\n" << list;
}

// A return of 100 at 15 % on a sale with 20 % off, made on 4 March and reprinted on the
// 5th: the reply carries no tax of the invoice, and the reprint used to take the net under
// the total for no tax (VAT 0.00, a "discount" of 8.00, no QR) and the print time for the
// return's date. It now prints the return's own date, the invoice's amount, the refund by
// its label, the VAT of the percent sent and the QR, as the Local reprint does: the net of
// 92.00 is 80.00 taxable with 12.00 of VAT, 20.00 off the 100.00.
TEST_F(OnlineReturnsHistory, TheReprintTakesTheVatFromThePercentSentAndShowsTheReturnsOwnDate)
{
    setLanguage(QStringLiteral("en"));
    OnlineReturnsSalesInvoiceViewControllerImp c;
    coro::wait(c.ensureBranchesInitialized());
    server.reply(kSales, reply(R"({"status":"success","return_info":{"id":32,"created_at":"2026-03-04 18:20:00",
        "final_return_amount":92,"total_return_amount":"100.00","tax_return_percent":"15.00","refund_method":"نقدي",
        "return_reason":"منتج معيب","notes":"","original_invoice_number":8,"original_invoice_date":"2026-03-04 10:00:00",
        "original_invoice_amount":184},"return_details":[
        {"product_name":"شاي","unit":"كوب","unit_price":50,"return_quantity":2,"return_amount":100}]})"));
    for (const QString paper : {QStringLiteral("A4"), QStringLiteral("حراري")}) {
        SCOPED_TRACE(paper.toStdString());
        db.store().setString(QStringLiteral("paper_size"), paper);
        printer.jobs.clear();
        ASSERT_TRUE(coro::wait(c.getReturnDetails(QStringLiteral("32"))));
        ASSERT_TRUE(coro::wait(c._handlePrintReturnDetails()));
        ASSERT_EQ(printer.jobs.size(), 1u);
        const QByteArray pdf = printer.jobs[0].pdf;
        keep(pdf, QStringLiteral("online-sales-return-reprint-discounted-") + (paper == QLatin1String("A4") ? "a4" : "roll"));
        const QString text = textOf(pdf);
        for (const QString &expected : {QStringLiteral("Return Date"), QStringLiteral("04/03/2026"), QStringLiteral("Refund Method"),
                                        QStringLiteral("Cash"), QStringLiteral("100.00"), QStringLiteral("12.00"),
                                        QStringLiteral("20.00"), QStringLiteral("92.00")})
            EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text;
        if (paper == QLatin1String("A4")) {
            EXPECT_TRUE(text.contains(QStringLiteral("Returned Invoice Amount"))) << text;
            EXPECT_TRUE(text.contains(QStringLiteral("184.00"))) << text;
        }
        EXPECT_FALSE(text.contains(QStringLiteral("Payment Method"))) << text;
        EXPECT_FALSE(text.contains(QStringLiteral("-8.00"))) << text;
        const QMap<int, QString> qr = qrRecordsAmong(symbolsOf(pdf));
        EXPECT_EQ(qr.value(4), QStringLiteral("92.00"));
        EXPECT_EQ(qr.value(5), QStringLiteral("12.00"));
    }
}

// A return of the invoice's whole net, the server's details naming the invoice's amount but
// not its VAT: the reprint states the VAT of the net as the sale split it (24.00 of 184.00
// at 15 %), never a VAT of 0.00 taken from the VAT it was not told.
TEST_F(OnlineReturnsHistory, AWholeReturnsReprintWithoutTheInvoicesVatStatesTheVatOfItsNet)
{
    setLanguage(QStringLiteral("en"));
    OnlineReturnsSalesInvoiceViewControllerImp c;
    coro::wait(c.ensureBranchesInitialized());
    server.reply(kSales, reply(R"({"status":"success","return_info":{"id":33,"created_at":"2026-03-04 18:20:00",
        "final_return_amount":184,"total_return_amount":"200.00","tax_return_percent":"15.00","refund_method":"نقدي",
        "return_reason":"منتج معيب","notes":"","original_invoice_number":8,"original_invoice_date":"2026-03-04 10:00:00",
        "original_invoice_amount":184},"return_details":[
        {"product_name":"شاي","unit":"كوب","unit_price":50,"return_quantity":4,"return_amount":200}]})"));
    printer.jobs.clear();
    ASSERT_TRUE(coro::wait(c.getReturnDetails(QStringLiteral("33"))));
    ASSERT_TRUE(coro::wait(c._handlePrintReturnDetails()));
    ASSERT_EQ(printer.jobs.size(), 1u);
    const QMap<int, QString> qr = qrRecordsAmong(symbolsOf(printer.jobs[0].pdf));
    EXPECT_EQ(qr.value(4), QStringLiteral("184.00"));
    EXPECT_EQ(qr.value(5), QStringLiteral("24.00"));
    const QString text = textOf(printer.jobs[0].pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("24.00"))) << text;

    // 1.89 of lines with a net of 2.18: the VAT of its net, 0.28, would leave a discount
    // of -0.01; the paper states 1.89 + 0.29 = 2.18, no discount.
    server.reply(kSales, reply(R"({"status":"success","return_info":{"id":34,"created_at":"2026-03-04 18:20:00",
        "final_return_amount":2.18,"total_return_amount":"1.89","tax_return_percent":"15.00","refund_method":"نقدي",
        "return_reason":"منتج معيب","notes":"","original_invoice_number":9,"original_invoice_date":"2026-03-04 10:00:00",
        "original_invoice_amount":36.31},"return_details":[
        {"product_name":"قهوة","unit":null,"unit_price":1.89,"return_quantity":1,"return_amount":1.89}]})"));
    printer.jobs.clear();
    ASSERT_TRUE(coro::wait(c.getReturnDetails(QStringLiteral("34"))));
    ASSERT_TRUE(coro::wait(c._handlePrintReturnDetails()));
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(qrRecordsAmong(symbolsOf(printer.jobs[0].pdf)).value(5), QStringLiteral("0.29"));
    const QString paper = textOf(printer.jobs[0].pdf);
    EXPECT_TRUE(paper.contains(QStringLiteral("0.29"))) << paper;
    EXPECT_FALSE(paper.contains(QStringLiteral("Discount"))) << paper;
}

// A sale of 5 × 50.35 at 99.99 % with 54 % off, returned in 1 + 3 + 1 pieces on the Online
// screen: the last part gave back what remained of the sale's VAT, a cent away from the VAT
// of its own net. Its reprint states what it gave back, read as its save read it: the
// invoice and the returns made before it. Should either read fail, the reprint still goes
// out, with the VAT of its net.
TEST_F(OnlineReturnsHistory, TheReprintOfAReturnThatTookWhatRemainedStatesTheVatItGaveBack)
{
    setLanguage(QStringLiteral("en"));
    const InvoiceTotals sold = invoice_totals::sale(251.75, 99.99, 54, false);
    const Json invoice{{"id", 8}, {"branch_id", "2"}, {"customer_name", nullptr}, {"customer_tax_number", nullptr},
                       {"delivery_number", nullptr}, {"created_at", "2026-03-04 10:00:00"},
                       {"selected_payment_method", "cash"}, {"total_amount", sold.totalAmount}, {"tax_percent", 99.99},
                       {"discount_percent", 54}, {"tax_amount", sold.taxAmount}, {"discount_amount", sold.discountAmount},
                       {"final_amount", sold.finalAmount}, {"paid_amount", sold.finalAmount}, {"remaining_amount", 0}};
    EXPECT_EQ(money_round::text(sold.taxAmount), QStringLiteral("115.79"));
    const Json items = Json::parse(
        R"([{"id":80,"invoice_id":8,"product_name":"Tea","quantity":5,"unit_price":50.35,"total_price":251.75,"unit":null}])");
    ReturnsEndpoint endpoint(server, kSales, invoice, items, true);

    // The three parts as the screen saves them, and the VAT each gave back.
    std::vector<double> given;
    {
        OnlineReturnsSalesInvoiceAddControllerImp add;
        add.onInit();
        for (const int pieces : {1, 3, 1}) {
            coro::wait(add.searchInvoiceByBarcode(QStringLiteral("8")));
            ASSERT_TRUE(add.returnedInvoice());
            add.addToReturn(80);
            for (int more = 1; more < pieces; ++more)
                add.increaseReturnQuantity(80);
            given.push_back(add.returnAmounts().tax);
            ASSERT_TRUE(coro::wait(add._submitReturn()));
        }
    }
    ASSERT_EQ(endpoint.kept().size(), 3u);
    EXPECT_EQ(money_round::text(given[0] + given[1] + given[2]), QStringLiteral("115.79"));
    const Json last = endpoint.kept()[2];
    const double ownNet = return_amounts::fromNet(std::stod(last["total_return_amount"].get<std::string>()), 99.99, true,
                                                  std::stod(last["final_return_amount"].get<std::string>()))
                              .tax;
    ASSERT_NE(money_round::text(given[2]), money_round::text(ownNet));   // the cent this is about

    OnlineReturnsSalesInvoiceViewControllerImp c;
    coro::wait(c.ensureBranchesInitialized());
    const struct Row {
        const char *name;
        QString id;
        std::function<void(bool)> fail;
        double vat;
    } rows[] = {
        {"the last part", QStringLiteral("43"), nullptr, given[2]},
        {"the first part", QStringLiteral("41"), nullptr, given[0]},
        {"the invoice unread", QStringLiteral("43"), [&](bool on) { endpoint.failSearch(on); }, ownNet},
        {"the returns list unread", QStringLiteral("43"), [&](bool on) { endpoint.failList(on); }, ownNet},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        printer.jobs.clear();
        ASSERT_TRUE(coro::wait(c.getReturnDetails(r.id)));
        if (r.fail)
            r.fail(true);
        ASSERT_TRUE(coro::wait(c._handlePrintReturnDetails()));
        if (r.fail)
            r.fail(false);
        ASSERT_EQ(printer.jobs.size(), 1u);
        const QString text = textOf(printer.jobs[0].pdf);
        EXPECT_TRUE(text.contains(money_round::text(r.vat))) << money_round::text(r.vat) << "\n" << text;
        const QMap<int, QString> qr = qrRecordsAmong(symbolsOf(printer.jobs[0].pdf));
        EXPECT_EQ(qr.value(5), money_round::text(r.vat));
    }
}
