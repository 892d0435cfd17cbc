#include "controller/online_controller/online_returns_controller/online_returns_invoice_add_controller.h"
#include "data/functions/online_company_info.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "screen/online_screen/online_returns/online_returns_invoice_add.h"
#include "support/online_screens.h"
#include "support/returns_endpoint.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <map>
#include <memory>

namespace {

// Says yes to the return and no to its print.
class ReturningDialogs : public RecordingDialogs {
public:
    bool confirm(const QString &title, const QString &message, const QString &yes, const QString &no) override
    {
        RecordingDialogs::confirm(title, message, yes, no);
        return title != trKey("495");
    }
};

struct Line {
    qint64 id;
    const char *name;
    double sold;
};

class OnlineReturnsBound : public OnlineScreensTest {
protected:
    ReturningDialogs answering;

    // Signed in to the loopback server as the admin, with the dialogs answering.
    void signInAsAdmin()
    {
        connectServer();
        Dialogs::install(&answering);
        online_company::forget();
        env.store().setString("id", "12");
        env.store().setString("userType", "admin");
    }

    // The tick of the line of that name, the `nth` of them when the invoice has several.
    static QCheckBox *tickOf(LocalReturnsInvoiceAdd &screen, const QString &name, int nth = 0)
    {
        for (QCheckBox *tick : screen.linesArea()->findChildren<QCheckBox *>(QStringLiteral("pick")))
            if (tick->accessibleName() == name && nth-- == 0)
                return tick;
        return nullptr;
    }
    static QWidget *cardOf(LocalReturnsInvoiceAdd &screen, const QString &name, int nth = 0)
    {
        QCheckBox *tick = tickOf(screen, name, nth);
        for (QWidget *w = tick; w; w = w->parentWidget())
            if (w->objectName() == QLatin1String("lineCard"))
                return w;
        return nullptr;
    }
    // The quantity the line's card offers.
    static QString offered(LocalReturnsInvoiceAdd &screen, const QString &name, int nth = 0)
    {
        QWidget *card = cardOf(screen, name, nth);
        if (!card)
            return QStringLiteral("no card");
        for (QLabel *label : card->findChildren<QLabel *>())
            if (label->text().startsWith(trKey("264")))
                return label->text().mid(trKey("264").size()).remove(QChar(0x200E));
        return QStringLiteral("no quantity");
    }
    void find(LocalReturnsInvoiceAdd &screen, const QString &number)
    {
        const std::size_t told = answering.snacks.size();
        screen.invoiceNumberField()->setText(number);
        QTest::keyClick(screen.invoiceNumberField(), Qt::Key_Return);
        screen_test::waitUntil([&] { return answering.snacks.size() > told && !screen.controller()->isBusy(); });
        screen_test::settle(2);
    }
    // Ticks the line and presses + until it stops or `times` presses.
    static void pick(LocalReturnsInvoiceAdd &screen, const QString &name, int times, int nth = 0)
    {
        if (QCheckBox *tick = tickOf(screen, name, nth))
            tick->click();
        screen_test::settle(1);
        for (int i = 0; i < times; ++i) {
            QToolButton *plus = nullptr;
            if (QWidget *card = cardOf(screen, name, nth))
                plus = card->findChild<QToolButton *>(QStringLiteral("plus"));
            if (!plus || !plus->isEnabled())
                return;
            plus->click();
            screen_test::settle(1);
        }
    }
    // Presses Confirm Return, when the screen offers it; a return that goes is waited for
    // until the form is cleared.
    bool confirm(LocalReturnsInvoiceAdd &screen, bool goes)
    {
        const std::size_t told = answering.snacks.size();
        auto *button = screen.findChild<QPushButton *>(QStringLiteral("confirmReturn"));
        if (!button)
            return false;
        button->click();
        screen_test::waitUntil([&] {
            return answering.snacks.size() > told && !screen.controller()->isBusy()
                   && (!goes || !screen.controller()->returnedInvoice());
        });
        screen_test::settle(2);
        return true;
    }
    QString lastError() const
    {
        for (auto it = answering.snacks.rbegin(); it != answering.snacks.rend(); ++it)
            if (it->title == trKey("105"))
                return it->message;
        return {};
    }
};

// Pieces taken by the kept returns, by the invoice line.
std::map<qint64, double> taken(const std::vector<Json> &kept)
{
    std::map<qint64, double> out;
    for (const Json &r : kept)
        for (const Json &l : Json::parse(r["return_items"].get<std::string>()))
            out[l["original_item_id"].get<qint64>()] += l["return_quantity"].get<double>();
    return out;
}

} // namespace

// A return takes of each line at most what was sold less what earlier returns took, on both
// sides, whether or not the server's record says the invoice has returns; when the earlier
// returns cannot be read the search is refused in words and nothing can be sent as if there
// were none. The sale: 2 × 77,014.105 milk and 3 × 12.345 cheese, 5 % off, 15 %; the
// purchase: 10 × 8.00 flour. The first line comes back whole first.
TEST_F(OnlineReturnsBound, AReturnTakesOfEachLineOnlyWhatEarlierReturnsLeft)
{
    signInAsAdmin();
    const Json sale = Json::parse(R"({"id":8,"branch_id":"2","customer_name":null,"customer_tax_number":null,
 "delivery_number":null,"created_at":"2026-03-04 10:00:00","selected_payment_method":"cash","total_amount":154065.25,
 "tax_percent":15,"discount_percent":5,"tax_amount":21954.30,"discount_amount":7703.26,"final_amount":168316.29,
 "paid_amount":168316.29,"remaining_amount":0})");
    const Json saleLines = Json::parse(R"([
 {"id":80,"invoice_id":8,"product_name":"Milk","quantity":2,"unit_price":77014.105,"total_price":154028.21,"unit":null},
 {"id":81,"invoice_id":8,"product_name":"Cheese","quantity":3,"unit_price":12.345,"total_price":37.04,"unit":null}])");
    const Json purchase = Json::parse(R"({"id":9,"supplier_name":"Nour","supplier_tax_number":"",
 "created_at":"2026-03-01 09:00:00","selected_payment_method":"cash","total_amount":80,"tax_percent":0,
 "discount_percent":0,"tax_amount":0,"discount_amount":0,"final_amount":80,"paid_amount":80,"remaining_amount":0})");
    const Json purchaseLines = Json::parse(
        R"([{"id":90,"invoice_id":9,"product_name":"Flour","quantity":10,"unit_price":8,"total_price":80,"unit":null}])");
    const struct Case {
        const char *name;
        QString path;
        std::function<std::unique_ptr<LocalReturnsInvoiceAdd>()> screen;
        Json invoice, items;
        bool tellsHasReturns;
        std::vector<Line> lines;   // the first comes back whole first
    } cases[] = {
        {"sales", QStringLiteral("/api/sales_invoice/returns_sales_invoice.php"),
         [] { return std::make_unique<OnlineReturnsSalesInvoiceAdd>(); }, sale, saleLines, true,
         {{80, "Milk", 2}, {81, "Cheese", 3}}},
        {"purchases", QStringLiteral("/api/purchases_invoice/returns_purchases_invoice.php"),
         [] { return std::make_unique<OnlineReturnsPurchasesInvoiceAdd>(); }, purchase, purchaseLines, false,
         {{90, "Flour", 10}}},
        {"purchases, the record saying it has returns", QStringLiteral("/api/purchases_invoice/returns_purchases_invoice.php"),
         [] { return std::make_unique<OnlineReturnsPurchasesInvoiceAdd>(); }, purchase, purchaseLines, true,
         {{90, "Flour", 10}}},
    };
    for (const Case &k : cases) {
        for (const QString lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
            SCOPED_TRACE(std::string(k.name) + " in " + lang.toStdString());
            language(lang);
            ReturnsEndpoint server(this->server, k.path, k.invoice, k.items, k.tellsHasReturns);
            const QString number = QString::number(k.invoice["id"].get<qint64>());
            const Line &first = k.lines.front();
            std::unique_ptr<LocalReturnsInvoiceAdd> screen = k.screen();
            screen->resize(1000, 900);
            screen->show();
            screen_test::settle();

            find(*screen, number);
            ASSERT_TRUE(screen->controller()->returnedInvoice());
            pick(*screen, first.name, 20);
            ASSERT_TRUE(confirm(*screen, true));
            ASSERT_EQ(server.kept().size(), 1u);
            EXPECT_EQ(taken(server.kept())[first.id], first.sold);

            // What the earlier returns took cannot be told: nothing is offered.
            for (const auto &fail : std::vector<std::function<void(bool)>>{
                     [&](bool on) { server.failList(on); }, [&](bool on) { server.failDetails(on); }}) {
                fail(true);
                find(*screen, number);
                EXPECT_FALSE(screen->controller()->returnedInvoice());
                EXPECT_EQ(lastError(), trKey("return_earlier_unread"));
                pick(*screen, first.name, 20);
                confirm(*screen, false);
                EXPECT_EQ(server.kept().size(), 1u);
                fail(false);
            }

            // Read: the line back whole offers nothing; the others what was sold.
            find(*screen, number);
            ASSERT_TRUE(screen->controller()->returnedInvoice());
            EXPECT_EQ(offered(*screen, first.name), QStringLiteral("0"));
            ASSERT_TRUE(tickOf(*screen, first.name));
            EXPECT_FALSE(tickOf(*screen, first.name)->isEnabled());
            for (std::size_t i = 1; i < k.lines.size(); ++i) {
                EXPECT_EQ(offered(*screen, k.lines[i].name), QString::number(k.lines[i].sold));
                pick(*screen, k.lines[i].name, 20);
            }
            pick(*screen, first.name, 20);
            const std::size_t returns = k.lines.size() > 1 ? 2 : 1;
            EXPECT_EQ(confirm(*screen, returns == 2), returns == 2);
            EXPECT_EQ(server.kept().size(), returns);
            if (returns == 2 && server.kept().size() >= 2) {
                // Each line's own money: the cheese back whole is the cheese's 37.04.
                const Json lines = Json::parse(server.kept()[1]["return_items"].get<std::string>());
                ASSERT_EQ(lines.size(), 1u);
                EXPECT_EQ(lines[0]["original_item_id"], 81);
                EXPECT_DOUBLE_EQ(lines[0]["return_amount"].get<double>(), 37.04);
            }

            // Every piece back: nothing more can go.
            find(*screen, number);
            for (const Line &l : k.lines) {
                EXPECT_EQ(offered(*screen, l.name), QStringLiteral("0")) << l.name;
                pick(*screen, l.name, 20);
            }
            EXPECT_FALSE(confirm(*screen, false));
            EXPECT_EQ(server.kept().size(), returns);
            for (const Line &l : k.lines)
                EXPECT_EQ(taken(server.kept())[l.id], l.sold) << l.name;
        }
    }
    Dialogs::install(nullptr);
}

// A server that keeps a return's unit price to the cent (77,014.105 milk comes back as
// 77,014.11): the pieces earlier returns took are still counted against the line, so none
// goes back twice; once every piece is back the search says, in the screen's language,
// that nothing is left to return.
TEST_F(OnlineReturnsBound, EarlierReturnsCountWhateverCentsTheServerKeepsForTheirPrice)
{
    signInAsAdmin();
    const Json sale = Json::parse(R"({"id":8,"branch_id":"2","customer_name":null,"customer_tax_number":null,
 "delivery_number":null,"created_at":"2026-03-04 10:00:00","selected_payment_method":"cash","total_amount":231042.32,
 "tax_percent":0,"discount_percent":0,"tax_amount":0,"discount_amount":0,"final_amount":231042.32,
 "paid_amount":231042.32,"remaining_amount":0})");
    const Json lines = Json::parse(R"([
 {"id":80,"invoice_id":8,"product_name":"Milk","quantity":3,"unit_price":77014.105,"total_price":231042.32,"unit":null}])");
    for (const QString lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
        SCOPED_TRACE(lang.toStdString());
        language(lang);
        ReturnsEndpoint server(this->server, QStringLiteral("/api/sales_invoice/returns_sales_invoice.php"), sale, lines, true);
        server.keepPricesToTheCent(true);
        OnlineReturnsSalesInvoiceAdd screen;
        screen.resize(1000, 900);
        screen.show();
        screen_test::settle();

        // One piece back, then what remains.
        find(screen, QStringLiteral("8"));
        ASSERT_TRUE(screen.controller()->returnedInvoice());
        pick(screen, QStringLiteral("Milk"), 0);
        ASSERT_TRUE(confirm(screen, true));
        find(screen, QStringLiteral("8"));
        EXPECT_EQ(answering.snacks.back().message, trKey("478"));
        EXPECT_EQ(offered(screen, QStringLiteral("Milk")), QStringLiteral("2"));
        pick(screen, QStringLiteral("Milk"), 20);
        ASSERT_TRUE(confirm(screen, true));
        ASSERT_EQ(server.kept().size(), 2u);

        // Every piece is back: the search says so, and nothing more goes.
        find(screen, QStringLiteral("8"));
        EXPECT_EQ(answering.snacks.back().message, trKey("return_nothing_left"));
        EXPECT_NE(answering.snacks.back().message, trKey("478"));
        EXPECT_EQ(offered(screen, QStringLiteral("Milk")), QStringLiteral("0"));
        pick(screen, QStringLiteral("Milk"), 20);
        EXPECT_FALSE(confirm(screen, false));
        EXPECT_EQ(server.kept().size(), 2u);
        EXPECT_EQ(taken(server.kept())[80], 3);
    }
    Dialogs::install(nullptr);
}

namespace {

// The application's pages in a main window, a return screen opened by its route.
class RoutedWindow {
public:
    RoutedWindow()
    {
        Router &router = Router::instance();
        router.clearPages();
        router.setAccessCheck({});
        router.setHost(window.pages());
        registerAppRoutes(router);
        window.resize(1280, 900);
        window.show();
    }
    ~RoutedWindow()
    {
        Router::instance().clearPages();
        window.hide();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    LocalReturnsInvoiceAdd *open(const QString &route)
    {
        Router::instance().clearAllAndOpen(route);
        auto *screen = qobject_cast<LocalReturnsInvoiceAdd *>(Router::instance().currentPage());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        screen_test::settle(2);
        return screen;
    }

private:
    MainWindow window;
};

// Two lines of one item and unit a cent apart: 2 × 4.345 and 3 × 4.335 milk, on a sale and
// on a purchase. A server keeping a return's price to the cent gives back a return of the
// second line at 4.34, within half a cent of both.
struct TwoMilks {
    const char *name;
    QString path, route;
    Json invoice, items;
    bool tellsHasReturns;
    qint64 first, second;   // the lines' ids
};

std::vector<TwoMilks> twoMilks()
{
    const Json sale = Json::parse(R"({"id":8,"branch_id":"2","customer_name":null,"customer_tax_number":null,
 "delivery_number":null,"created_at":"2026-03-04 10:00:00","selected_payment_method":"cash","total_amount":21.70,
 "tax_percent":0,"discount_percent":0,"tax_amount":0,"discount_amount":0,"final_amount":21.70,
 "paid_amount":21.70,"remaining_amount":0})");
    const Json saleLines = Json::parse(R"([
 {"id":80,"invoice_id":8,"product_name":"Milk","quantity":2,"unit_price":4.345,"total_price":8.69,"unit":"box"},
 {"id":81,"invoice_id":8,"product_name":"Milk","quantity":3,"unit_price":4.335,"total_price":13.01,"unit":"box"}])");
    const Json purchase = Json::parse(R"({"id":9,"supplier_name":"Nour","supplier_tax_number":"",
 "created_at":"2026-03-01 09:00:00","selected_payment_method":"cash","total_amount":21.70,"tax_percent":0,
 "discount_percent":0,"tax_amount":0,"discount_amount":0,"final_amount":21.70,"paid_amount":21.70,"remaining_amount":0})");
    const Json purchaseLines = Json::parse(R"([
 {"id":90,"invoice_id":9,"product_name":"Milk","quantity":2,"unit_price":4.345,"total_price":8.69,"unit":"box"},
 {"id":91,"invoice_id":9,"product_name":"Milk","quantity":3,"unit_price":4.335,"total_price":13.01,"unit":"box"}])");
    return {{"sales", QStringLiteral("/api/sales_invoice/returns_sales_invoice.php"),
             QStringLiteral("/onlineReturnsSalesInvoiceAdd"), sale, saleLines, true, 80, 81},
            {"purchases", QStringLiteral("/api/purchases_invoice/returns_purchases_invoice.php"),
             QStringLiteral("/onlineReturnsPurchasesInvoiceAdd"), purchase, purchaseLines, false, 90, 91}};
}

// A return of `pieces` of one milk line as a station posts it.
Json milkReturned(qint64 lineId, double pieces, double price)
{
    const Json line{{"original_item_id", lineId}, {"product_id", lineId},       {"product_name", "Milk"},
                    {"return_quantity", pieces},  {"unit_price", price},        {"return_amount", pieces * price},
                    {"unit", "box"}};
    const std::string amount = QString::number(pieces * price, 'f', 2).toStdString();
    return Json{{"return_items", Json::array({line}).dump()},
                {"total_return_amount", amount},
                {"tax_return_percent", "0.00"},
                {"final_return_amount", amount}};
}

} // namespace

// An earlier return counts against the line it returned, whether or not the server names
// that line in the return's details: the 3 × 4.335 line back, whole at once or 1 then 2,
// each kept as 4.34, leaves the 2 × 4.345 line whole to return, and nothing more of its own.
TEST_F(OnlineReturnsBound, AnEarlierReturnCountsOnlyAgainstTheLineItReturned)
{
    signInAsAdmin();
    RoutedWindow window;
    const QString milk = QStringLiteral("Milk");
    for (const TwoMilks &k : twoMilks()) {
        for (const bool named : {true, false}) {
            for (const std::vector<int> &parts : {std::vector<int>{3}, std::vector<int>{1, 2}}) {
                for (const QString lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
                    SCOPED_TRACE(std::string(k.name) + (named ? ", the line named, " : ", no line named, ")
                                 + std::to_string(parts.front()) + " first, in " + lang.toStdString());
                    language(lang);
                    ReturnsEndpoint server(this->server, k.path, k.invoice, k.items, k.tellsHasReturns);
                    server.keepPricesToTheCent(true);
                    server.giveLineIds(named);
                    const QString number = QString::number(k.invoice["id"].get<qint64>());
                    LocalReturnsInvoiceAdd *screen = window.open(k.route);
                    ASSERT_TRUE(screen);

                    // The second line back in its parts; the first stays whole to return.
                    int back = 0;
                    for (const int part : parts) {
                        find(*screen, number);
                        ASSERT_TRUE(screen->controller()->returnedInvoice());
                        EXPECT_EQ(answering.snacks.back().message, trKey("478"));
                        EXPECT_EQ(offered(*screen, milk, 0), QStringLiteral("2"));
                        EXPECT_EQ(offered(*screen, milk, 1), QString::number(3 - back));
                        pick(*screen, milk, part - 1, 1);
                        ASSERT_TRUE(confirm(*screen, true));
                        back += part;
                        EXPECT_EQ(taken(server.kept())[k.second], back);
                    }
                    find(*screen, number);
                    ASSERT_TRUE(screen->controller()->returnedInvoice());
                    EXPECT_EQ(offered(*screen, milk, 0), QStringLiteral("2"));
                    EXPECT_EQ(offered(*screen, milk, 1), QStringLiteral("0"));
                    ASSERT_TRUE(tickOf(*screen, milk, 0) && tickOf(*screen, milk, 1));
                    EXPECT_TRUE(tickOf(*screen, milk, 0)->isEnabled());
                    EXPECT_FALSE(tickOf(*screen, milk, 1)->isEnabled());
                    pick(*screen, milk, 20, 1);
                    pick(*screen, milk, 20, 0);
                    ASSERT_TRUE(confirm(*screen, true));
                    ASSERT_EQ(server.kept().size(), parts.size() + 1);

                    // Every piece back, each line what it sold.
                    find(*screen, number);
                    EXPECT_EQ(answering.snacks.back().message, trKey("return_nothing_left"));
                    for (int nth : {0, 1}) {
                        EXPECT_EQ(offered(*screen, milk, nth), QStringLiteral("0")) << nth;
                        pick(*screen, milk, 20, nth);
                    }
                    EXPECT_FALSE(confirm(*screen, false));
                    EXPECT_EQ(server.kept().size(), parts.size() + 1);
                    EXPECT_EQ(taken(server.kept())[k.first], 2);
                    EXPECT_EQ(taken(server.kept())[k.second], 3);
                }
            }
        }
    }
    Dialogs::install(nullptr);
}

// Earlier returns that no line of the invoice can hold, as a fault once let through (the
// 3 × 4.335 line returned 3 and then 2 more; or twice whole, by a server that names no
// line): what is left of each line cannot be told, so the search is refused in words and
// nothing can be sent.
TEST_F(OnlineReturnsBound, EarlierReturnsNoLineCanHoldRefuseTheSearch)
{
    signInAsAdmin();
    RoutedWindow window;
    const QString milk = QStringLiteral("Milk");
    for (const TwoMilks &k : twoMilks()) {
        for (const bool named : {true, false}) {
            for (const QString lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
                SCOPED_TRACE(std::string(k.name) + (named ? ", the line named" : ", no line named") + " in " + lang.toStdString());
                language(lang);
                ReturnsEndpoint server(this->server, k.path, k.invoice, k.items, k.tellsHasReturns);
                server.keepPricesToTheCent(true);
                server.giveLineIds(named);
                server.keep(milkReturned(k.second, 3, 4.335));
                server.keep(milkReturned(k.second, named ? 2 : 3, 4.335));
                LocalReturnsInvoiceAdd *screen = window.open(k.route);
                ASSERT_TRUE(screen);

                find(*screen, QString::number(k.invoice["id"].get<qint64>()));
                EXPECT_FALSE(screen->controller()->returnedInvoice());
                EXPECT_EQ(lastError(), trKey("return_earlier_unmatched"));
                for (int nth : {0, 1})
                    pick(*screen, milk, 20, nth);
                confirm(*screen, false);
                EXPECT_EQ(server.kept().size(), 2u);
            }
        }
    }
    Dialogs::install(nullptr);
}
