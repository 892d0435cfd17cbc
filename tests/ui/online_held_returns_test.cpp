// A sales return and a purchase return of unknown outcome, Online, through the routed
// returns screens: only a read of the side's returns list that succeeded, could read every
// row and does not show the return lets it go; a list that shows it keeps it held, and the
// same return confirmed again asks first, naming its invoice and net.
#include "controller/local_controller/local_returns_controller/local_returns_invoice_add_controller.h"
#include "core/class/unknown_writes.h"
#include "core/constant/link_api.h"
#include "screen/online_screen/online_returns/online_returns_invoice_add.h"
#include "screen/online_screen/online_returns/online_returns_invoice_view.h"
#include "support/held_forms.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

using screen_test::waitUntil;

// One side's returns endpoint: the invoice's search, the returns list as the test sets it,
// and the submission.
struct Side {
    const char *name;
    QString path, addRoute, listRoute;
    QByteArray invoice;
    const char *party;   // the row's party column
};

const Side kSales{"sales", QStringLiteral("/api/sales_invoice/returns_sales_invoice.php"),
                  QStringLiteral("/onlineReturnsSalesInvoiceAdd"), QStringLiteral("/onlineReturnsSalesInvoiceView"),
                  R"({"status":"success","invoice":{"id":7,"customer_name":"محمد أحمد","customer_tax_number":"310000000000003",
 "created_at":"2025-04-19 10:00:00","selected_payment_method":"cash","total_amount":35.5,"tax_percent":15,"discount_percent":0,
 "tax_amount":5.33,"discount_amount":0,"final_amount":40.83,"paid_amount":40.83,"remaining_amount":0,"has_returns":0},
 "items":[{"id":70,"invoice_id":7,"product_name":"شاي","quantity":3,"unit_price":10.5,"total_price":31.5,"unit":"كوب"},
          {"id":71,"invoice_id":7,"product_name":"سكر","quantity":1,"unit_price":4,"total_price":4,"unit":null}]})",
                  "customer_name"};
const Side kPurchases{"purchases", QStringLiteral("/api/purchases_invoice/returns_purchases_invoice.php"),
                      QStringLiteral("/onlineReturnsPurchasesInvoiceAdd"), QStringLiteral("/onlineReturnsPurchasesInvoiceView"),
                      R"({"status":"success","invoice":{"id":7,"supplier_name":"مؤسسة النور","supplier_tax_number":"",
 "created_at":"2025-04-19 09:00:00","selected_payment_method":"cash","total_amount":35.5,"tax_percent":15,"discount_percent":0,
 "tax_amount":0,"discount_amount":0,"final_amount":35.5,"paid_amount":35.5,"remaining_amount":0,"has_returns":0},
 "items":[{"id":90,"invoice_id":7,"product_name":"شاي","quantity":3,"unit_price":10.5,"total_price":31.5,"unit":"كرتون"},
          {"id":91,"invoice_id":7,"product_name":"سكر","quantity":1,"unit_price":4,"total_price":4,"unit":"كيس"}]})",
                      "supplier_name"};

// A returns list row: a return of invoice 7 of that net.
QByteArray returnRow(const Side &side, const QString &net)
{
    return QByteArray(R"({"id":41,"created_at":"2025-04-20 10:00:00","final_return_amount":")") + net.toUtf8()
           + R"(","total_return_amount":"0","tax_return_percent":"15.00","refund_method":"نقدي","return_reason":"تالف",
  "original_invoice_number":7,"items_count":1,")" + side.party + R"(":"Huda"})";
}
LoopbackServer::Reply listOf(const QByteArray &rows)
{
    return {200, R"({"status":"success","data":[)" + rows + R"(],"statistics":{"total_returns":1,"total_amount":1,"today_returns":0}})"};
}

class OnlineHeldReturns : public HeldFormsScreens {
protected:
    OnlineHeldReturns() : HeldFormsScreens(QStringLiteral("online_held_returns_")) {}

    void SetUp() override
    {
        HeldFormsScreens::SetUp();
        Router &router = Router::instance();
        router.addPage({kSales.addRoute, [](const QVariantMap &) { return new OnlineReturnsSalesInvoiceAdd; }, {}});
        router.addPage({kSales.listRoute, [](const QVariantMap &) { return new OnlineReturnsSalesInvoiceView; }, {}});
        router.addPage({kPurchases.addRoute, [](const QVariantMap &) { return new OnlineReturnsPurchasesInvoiceAdd; }, {}});
        router.addPage({kPurchases.listRoute, [](const QVariantMap &) { return new OnlineReturnsPurchasesInvoiceView; }, {}});
        for (const Side *side : {&kSales, &kPurchases})
            server.respond(side->path, [this, side](const LoopbackServer::Request &r) { return answer(*side, r); });
    }
    void TearDown() override
    {
        for (const Side *side : {&kSales, &kPurchases})
            server.respond(side->path, nullptr);
        HeldFormsScreens::TearDown();
    }

    LoopbackServer::Reply answer(const Side &side, const LoopbackServer::Request &r)
    {
        std::lock_guard lock(m_mutex);
        if (r.body.startsWith("invoice_barcode="))
            return {200, side.invoice};
        if (r.body.contains("get_returns="))
            return m_list;
        return {200, R"({"status":"success","return_invoice_id":"41","created_at":"2025-04-20 10:00:00"})"};
    }
    void setList(const LoopbackServer::Reply &reply)
    {
        std::lock_guard lock(m_mutex);
        m_list = reply;
    }

    // The returns confirmed of the side, stored or hung up on.
    int submits(const Side &side) const
    {
        int n = 0;
        for (const auto &r : server.requests())
            n += r.path == side.path && r.body.contains("original_invoice_id=");
        for (const auto &r : front.hungUp())
            n += r.path == side.path && r.body.contains("original_invoice_id=");
        return n;
    }
    // The net of the last return hung up on, as it was sent.
    QString sentNet(const Side &side) const
    {
        for (const auto &r : front.hungUp())
            if (r.path == side.path && r.body.contains("original_invoice_id="))
                return QUrlQuery(QString::fromUtf8(r.body)).queryItemValue(QStringLiteral("final_return_amount"));
        return {};
    }
    int listReads(const Side &side) const
    {
        int n = 0;
        for (const auto &r : server.requests())
            n += r.path == side.path && r.body.contains("get_returns=");
        return n;
    }

    // Create Return from the menu: invoice 7 found, its tea (or its sugar) ticked, Confirm
    // Return pressed with the connection dropped after the server read it.
    void returnTheTea(const Side &side, int line = 0)
    {
        AppLink::setServer(server.url(QStringLiteral("/api")));
        openByMenu(QStringLiteral("/onlineHome"));
        openByMenu(side.addRoute);
        auto *screen = current<LocalReturnsInvoiceAdd>();
        ASSERT_TRUE(screen);
        screen->invoiceNumberField()->setText(QStringLiteral("7"));
        QTest::keyClick(screen->invoiceNumberField(), Qt::Key_Return);
        waitUntil([screen] { return screen->controller()->returnedInvoice().has_value(); });
        screen_test::settle(4);
        ASSERT_TRUE(screen->controller()->returnedInvoice());
        const auto picks = screen->linesArea()->findChildren<QCheckBox *>(QStringLiteral("pick"));
        ASSERT_EQ(picks.size(), 2);
        picks[line]->click();
        screen_test::settle(2);
        auto *confirm = screen->findChild<QPushButton *>(QStringLiteral("confirmReturn"));
        ASSERT_TRUE(confirm);
        front.hangUpOn(side.path);
        AppLink::setServer(front.url(QStringLiteral("/api")));
        const int before = submits(side);
        const int asked = dialogs.askedAboutUnknown;
        confirm->click();
        waitUntil([&] { return submits(side) > before || dialogs.askedAboutUnknown > asked; });
        waitUntil([screen] { return !screen->controller()->isBusy(); });
        screen_test::settle(6);
        AppLink::setServer(server.url(QStringLiteral("/api")));
    }
    // The returns history opened from the menu, once its read was answered.
    void openHistory(const Side &side)
    {
        AppLink::setServer(server.url(QStringLiteral("/api")));
        const int reads = listReads(side);
        openByMenu(QStringLiteral("/onlineHome"));
        openByMenu(side.listRoute);
        waitUntil([&] { return listReads(side) > reads; });
        ASSERT_GT(listReads(side), reads);
        screen_test::settle(6);
    }
    // The same return confirmed again: held, it asks and "no" sends nothing (the question
    // is returned); let go, it goes at once.
    QString confirmedAgain(const Side &side, bool held, int line = 0)
    {
        const int asked = dialogs.askedAboutUnknown;
        const int before = submits(side);
        dialogs.notSaved = false;
        dialogs.questions.clear();
        returnTheTea(side, line);
        EXPECT_EQ(submits(side), held ? before : before + 1);
        EXPECT_EQ(dialogs.askedAboutUnknown, held ? asked + 1 : asked);
        for (const auto &q : dialogs.questions)
            if (q.message.startsWith(unknown_writes::questionText()))
                return q.message;
        return {};
    }

    std::mutex m_mutex;
    LoopbackServer::Reply m_list = listOf({});
};

} // namespace

TEST_P(OnlineHeldReturns, AReturnIsLetGoOnlyByAReturnsListReadThatDoesNotShowIt)
{
    for (const Side *side : {&kSales, &kPurchases}) {
        SCOPED_TRACE(side->name);
        setList(listOf({}));
        const int first = submits(*side);
        dialogs.snacks.clear();
        returnTheTea(*side);
        ASSERT_EQ(submits(*side), first + 1);
        ASSERT_FALSE(dialogs.snacks.empty());
        EXPECT_EQ(dialogs.snacks.back().message, online_texts::outcomeUnknown());
        const QString net = sentNet(*side);
        ASSERT_FALSE(net.isEmpty());
        const QString named = QStringLiteral("#7, ") + net;

        // A list that could not be read, and one with a row that cannot be read beside
        // another return of the invoice, tell nothing: the return stays held.
        const std::vector<std::pair<const char *, LoopbackServer::Reply>> failed = {
            {"HTTP 500", {.status = 500, .body = "<html>Internal Server Error</html>", .contentType = "text/html"}},
            {"a row that is no record", listOf(returnRow(*side, QStringLiteral("3.00")) + ",42")},
        };
        for (const auto &[name, reply] : failed) {
            SCOPED_TRACE(name);
            setList(reply);
            openHistory(*side);
            confirmedAgain(*side, true);
        }

        // A list that shows it: held, and the question names its invoice and net.
        setList(listOf(returnRow(*side, QStringLiteral("3.00")) + "," + returnRow(*side, net)));
        openHistory(*side);
        const QString question = confirmedAgain(*side, true);
        EXPECT_TRUE(question.contains(QStringLiteral("“%1”").arg(named)) || question.contains(QStringLiteral("«%1»").arg(named)))
            << question.toStdString();

        // Read whole without it: it was not stored, and goes at once.
        setList(listOf(returnRow(*side, QStringLiteral("3.00"))));
        openHistory(*side);
        confirmedAgain(*side, false);
        openByMenu(QStringLiteral("/onlineHome"));
    }
}

// A return held without a name, as this station kept them before: it cannot be told among
// the rows, so a good read of its list lets it go; a failed one does not.
TEST_P(OnlineHeldReturns, AReturnHeldWithoutANameIsLetGoByAGoodRead)
{
    onTheStationsSettings();
    for (const Side *side : {&kSales, &kPurchases}) {
        SCOPED_TRACE(side->name);
        setList(listOf({}));
        const int first = submits(*side);
        returnTheTea(*side);
        ASSERT_EQ(submits(*side), first + 1);
        // Its name taken away, as the older entry had none.
        Json kept = json::parse(store().string(QStringLiteral("unknown_writes")));
        const std::string kind = side == &kSales ? unknown_writes::kSalesReturn : unknown_writes::kPurchaseReturn;
        ASSERT_TRUE(kept.is_object() && kept.contains(kind) && kept[kind].is_array());
        for (Json &entry : kept[kind])
            entry["name"] = "";
        store().setString(QStringLiteral("unknown_writes"), json::dump(kept));
        restartHere();
        setList({.status = 500, .body = "oops"});
        openHistory(*side);
        confirmedAgain(*side, true);
        setList(listOf(returnRow(*side, QStringLiteral("3.00"))));
        openHistory(*side);
        confirmedAgain(*side, false);
        openByMenu(QStringLiteral("/onlineHome"));
    }
}

// Two returns of the invoice held, the tea's and the sugar's: "it was not saved" for the
// tea's sends it again and lets that one go only; the sugar's still asks.
TEST_P(OnlineHeldReturns, AnsweringForOneReturnLetsGoThatOneOnly)
{
    for (const Side *side : {&kSales, &kPurchases}) {
        SCOPED_TRACE(side->name);
        const int first = submits(*side);
        returnTheTea(*side, 0);
        returnTheTea(*side, 1);
        ASSERT_EQ(submits(*side), first + 2);
        dialogs.notSaved = true;
        const int asked = dialogs.askedAboutUnknown;
        returnTheTea(*side, 0);
        EXPECT_EQ(submits(*side), first + 3);
        EXPECT_EQ(dialogs.askedAboutUnknown, asked + 1);
        confirmedAgain(*side, true, 1);
        openByMenu(QStringLiteral("/onlineHome"));
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, OnlineHeldReturns, ::testing::Values("en", "ar"));
