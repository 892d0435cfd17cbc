// A salary payment, a shift closing, a stock count and a stock transfer of unknown outcome,
// Online, through their screens: the first read of the list that would hold one lets it go
// only when no row shows it; a row showing the figures it would have left says it was
// stored, so sending it again asks first and the question names it.
#include "controller/online_controller/online_cashier_closure_controller/online_cashier_closure_controller.h"
#include "controller/online_controller/online_cashier_closure_controller/online_closures_history_controller.h"
#include "core/class/unknown_writes.h"
#include "core/constant/link_api.h"
#include "screen/local_screen/local_cashier_closure/local_cashier_closure.h"
#include "screen/local_screen/local_cashier_closure/local_closures_history_view.h"
#include "screen/local_screen/local_stock/stock_update_dialog.h"
#include "screen/online_screen/online_stock/stock_transfer_dialog.h"
#include "support/held_forms.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_table_view_screen.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

namespace {

using screen_test::waitUntil;

const QString kSalaries = QStringLiteral("/api/employee/employee_salaries_view.php");
const QString kStock = QStringLiteral("/api/stock/viewstock.php");
const QString kClosures = QStringLiteral("/api/cashier_closure/get_closures_history.php");

// Ahmad Ali's April salary, with what is left of it to pay.
QByteArray salaryRow(const char *paid, const char *remaining, const char *status)
{
    return QByteArray(R"([{"id":"41","employee_id":"1","name_ar":"أحمد علي","name_en":"Ahmad Ali","employee_code":"EMP100001",
  "salary_month":"4","salary_year":"2025","basic_salary":"3000","allowances":"500","deductions":"0","net_salary":"3500",
  "paid_amount":")") + paid + R"(","remaining_balance":")" + remaining + R"(","payment_status":")" + status + R"("}])";
}

// The tea in boxes at the main branch.
QByteArray stockRow(const char *quantity)
{
    return QByteArray(R"([{"id":21,"branch_id":2,"items_id":7,"unit_name":"Box","quantity":")") + quantity
           + R"(","last_updated":"2025-04-01 09:00:00","branch_name_ar":"الفرع الرئيسي","branch_name_en":"Main branch",
  "item_name_ar":"شاي","item_name_en":"Tea","unit_price":"45.5"}])";
}

// Amina's closing of the day, with the cash she counted.
QByteArray closingRow(const char *actualCash)
{
    return QByteArray(R"([{"id":31,"branch_name_ar":"الفرع الرئيسي","branch_name_en":"Main branch","cashier_name":"Amina",
  "shift_start_date":"2025-04-20 08:00:00","shift_end_date":"2025-04-20 18:00:00","opening_balance":"100.00",
  "expected_cash":"340.00","actual_cash":")") + actualCash + R"(","cash_difference":"0"}])";
}

class OnlineHeldByWhatListsShow : public HeldFormsScreens {
protected:
    OnlineHeldByWhatListsShow() : HeldFormsScreens(QStringLiteral("online_held_names_")) {}

    void SetUp() override
    {
        HeldFormsScreens::SetUp();
        store().setString("name", "Amina");
        Router::instance().addPage(
            {QStringLiteral("/onlineCashierClosure"), [](const QVariantMap &) { return new OnlineCashierClosure; }, {}});
        Router::instance().addPage({QStringLiteral("/onlineClosuresHistoryView"),
                                    [](const QVariantMap &) { return new OnlineClosuresHistoryView; }, {}});
        server.reply(QStringLiteral("/api/cashier_closure/get_cashier_summary_by_user.php"),
                     {200, R"({"status":"success","data":{"cash_sales":{"total":"250.50","count":4},
                       "network_sales":{"total":80,"count":2},"deferred_sales":{"total":35,"count":1},
                       "exchange_sales":{"total":20,"count":1},"cash_returns":{"total":20.5,"count":1},
                       "exchange_returns":{"total":10,"count":1},"total_returns":{"total":30.5,"count":2},
                       "last_closure_balance":100,"period_info":"2025-04-20 08:00 - 2025-04-20 18:00"}})"});
    }

    bool arabic() const { return QByteArray(GetParam()) == "ar"; }

    // The stock row's action pressed, once the list is read.
    CustomDataTable *stockTable()
    {
        auto *screen = current<OnlineStockView>();
        if (!screen)
            return nullptr;
        CustomDataTable *table = screen->tableScreen()->table();
        waitUntil([table] { return table->rowCount() == 1 && !table->cellActions(0, 8).isEmpty(); });
        return table;
    }
    void payPart()
    {
        openByMenu(QStringLiteral("/onlineHome"));
        openByMenu(QStringLiteral("/onlineSalaryManagementView"));
        auto *screen = current<OnlineSalaryManagementView>();
        ASSERT_TRUE(screen);
        waitUntil([screen] { return screen->table()->rowCount() == 1; });
        ASSERT_TRUE(screen->table()->pressAction(0, 10, trKey("757")));
        QDialog *dialog = screen->lastDialog();
        ASSERT_TRUE(dialog);
        screen->controller()->paymentAmountController->setText(QStringLiteral("1000"));
        for (QPushButton *b : dialog->findChildren<QPushButton *>())
            if (b->accessibleName() == trKey("757")) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no Pay button";
    }
    void closeShift(const QString &cash = QStringLiteral("1500"))
    {
        openByMenu(QStringLiteral("/onlineHome"));
        openByMenu(QStringLiteral("/onlineCashierClosure"));
        auto *screen = current<OnlineCashierClosure>();
        ASSERT_TRUE(screen);
        waitUntil([screen] { return screen->controller()->isSummaryLoaded; });
        ASSERT_TRUE(screen->controller()->isSummaryLoaded);
        screen->actualField()->clear();
        QTest::keyClicks(screen->actualField(), cash);
        screen->closeButton()->click();
    }
    void readClosings(const QDate &from = QDate(2025, 4, 20), const QDate &to = {})
    {
        const int reads = posts(kClosures);
        openByMenu(QStringLiteral("/onlineHome"));
        openByMenu(QStringLiteral("/onlineClosuresHistoryView"));
        auto *history = current<OnlineClosuresHistoryView>();
        ASSERT_TRUE(history);
        if (to.isValid())
            history->pickDate(false, to);
        history->pickDate(true, from);
        waitUntil([&] { return posts(kClosures) > reads && history->controller()->statusRequest == StatusRequest::success; });
        ASSERT_EQ(history->controller()->statusRequest, StatusRequest::success);
        openByMenu(QStringLiteral("/onlineHome"));
    }
    // The closings searched by a text typed in one of the history's search fields.
    void searchClosings(const std::function<QLineEdit *(OnlineClosuresHistoryView &)> &field, const QString &text)
    {
        const int reads = posts(kClosures);
        openByMenu(QStringLiteral("/onlineHome"));
        openByMenu(QStringLiteral("/onlineClosuresHistoryView"));
        auto *history = current<OnlineClosuresHistoryView>();
        ASSERT_TRUE(history);
        QTest::keyClicks(field(*history), text);
        QTest::keyClick(field(*history), Qt::Key_Return);
        waitUntil([&] { return posts(kClosures) > reads && history->controller()->statusRequest == StatusRequest::success; });
        ASSERT_EQ(history->controller()->statusRequest, StatusRequest::success);
        screen_test::settle(6);
        openByMenu(QStringLiteral("/onlineHome"));
    }
    void countStock()
    {
        openByMenu(QStringLiteral("/onlineHome"));
        openByMenu(QStringLiteral("/onlineStockView"));
        CustomDataTable *table = stockTable();
        ASSERT_TRUE(table);
        countFirstStockRow(table, QStringLiteral("25"));
    }
    void transferStock()
    {
        openByMenu(QStringLiteral("/onlineHome"));
        openByMenu(QStringLiteral("/onlineStockView"));
        CustomDataTable *table = stockTable();
        ASSERT_TRUE(table);
        waitUntil([this] { return !current<OnlineStockView>()->controller()->isTransferring(); });
        ASSERT_TRUE(table->pressAction(0, 8, trKey("1383")));
        StockTransferDialog *dialog = nullptr;
        for (StockTransferDialog *d : window.findChildren<StockTransferDialog *>())
            if (d->isVisible())
                dialog = d;
        ASSERT_TRUE(dialog);
        waitUntil([dialog] { return dialog->destinationChooser()->count() == 2; });
        dialog->destinationChooser()->setCurrentIndex(1);
        dialog->quantityField()->setText(QStringLiteral("2"));
        QPointer<StockTransferDialog> shown(dialog);
        dialog->transferButton()->click();
        screen_test::settle(6);
        if (shown && shown->isVisible())
            shown->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// One kind of record: where it goes, the list that would hold it, and the rows of that list
// with the record stored (the figures it leaves) and without it (the figures before).
struct HeldRecord {
    const char *name;
    QString path, listPath;
    std::function<void()> send;       // the same record typed on its screen, opened through the menu
    std::function<void()> readList;   // the list opened and read, where its screen does not read it
    QByteArray stored, notStored;
    QString named;                    // how the question names it
};

} // namespace

TEST_P(OnlineHeldByWhatListsShow, ARecordIsLetGoOnlyByAListReadThatDoesNotShowIt)
{
    const bool ar = arabic();
    const std::vector<HeldRecord> records = {
        {"salary payment", QStringLiteral("/api/employee/salary_processing.php"), kSalaries, [this] { payPart(); }, {},
         salaryRow("1000", "2500", "partially_paid"), salaryRow("0", "3500", "pending"),
         ar ? QStringLiteral("أحمد علي, 4/2025, المتبقي 2500.00") : QStringLiteral("Ahmad Ali, 4/2025, 2500.00 left")},
        {"shift closing", QStringLiteral("/api/cashier_closure/close_cashier_account.php"), kClosures,
         [this] { closeShift(); }, [this] { readClosings(); }, closingRow("1500.00"), closingRow("335.00"),
         QStringLiteral("Amina, 1500.00")},
        // A server that keeps the cash without its cents shows the same closing.
        {"shift closing kept without cents", QStringLiteral("/api/cashier_closure/close_cashier_account.php"), kClosures,
         [this] { closeShift(QStringLiteral("2000")); }, [this] { readClosings(); }, closingRow("2000"), closingRow("335.00"),
         QStringLiteral("Amina, 2000.00")},
        {"stock count", QStringLiteral("/api/stock/stockedit.php"), kStock, [this] { countStock(); }, {}, stockRow("25"),
         stockRow("30"), ar ? QStringLiteral("شاي, Box, الفرع الرئيسي, 25") : QStringLiteral("Tea, Box, Main branch, 25")},
        {"stock transfer", QStringLiteral("/api/stock/stockedit.php"), kStock, [this] { transferStock(); }, {},
         stockRow("28"), stockRow("30"), ar ? QStringLiteral("شاي, Box, الفرع الرئيسي, 28") : QStringLiteral("Tea, Box, Main branch, 28")},
    };
    for (const HeldRecord &r : records) {
        SCOPED_TRACE(r.name);
        // Sent with the list as it was before, and the connection dropped after the request was read.
        server.reply(r.listPath, online_test::ok(r.notStored));
        front.hangUpOn(r.path);
        dialogs.notSaved = false;
        dialogs.snacks.clear();
        const int first = sent(r.path);
        r.send();
        waitUntil([&] { return sent(r.path) == first + 1 && !dialogs.snacks.empty(); });
        ASSERT_EQ(sent(r.path), first + 1) << (dialogs.snacks.empty() ? std::string() : dialogs.snacks.back().message.toStdString());
        ASSERT_FALSE(dialogs.snacks.empty());
        EXPECT_EQ(dialogs.snacks.back().message, online_texts::outcomeUnknown());

        // The list read shows it stored: sent again, it asks, names it, and "no" sends nothing.
        server.reply(r.listPath, online_test::ok(r.stored));
        const int reads = posts(r.listPath);
        if (r.readList)
            r.readList();
        const int asked = dialogs.askedAboutUnknown;
        dialogs.questions.clear();
        r.send();
        waitUntil([&] { return dialogs.askedAboutUnknown > asked || sent(r.path) > first + 1; });
        screen_test::settle(6);
        EXPECT_GT(posts(r.listPath), reads);
        EXPECT_EQ(dialogs.askedAboutUnknown, asked + 1);
        EXPECT_EQ(sent(r.path), first + 1);
        QString question;
        for (const auto &q : dialogs.questions)
            if (q.message.startsWith(unknown_writes::questionText()))
                question = q.message;
        EXPECT_TRUE(question.contains(QStringLiteral("“%1”").arg(r.named)) || question.contains(QStringLiteral("«%1»").arg(r.named)))
            << question.toStdString();

        // The list read without it, as it was before: it was not stored, and goes at once.
        server.reply(r.listPath, online_test::ok(r.notStored));
        if (r.readList)
            r.readList();
        dialogs.snacks.clear();
        r.send();
        waitUntil([&] { return sent(r.path) > first + 1 && !dialogs.snacks.empty(); });
        screen_test::settle(6);
        EXPECT_EQ(sent(r.path), first + 2);
        EXPECT_EQ(dialogs.askedAboutUnknown, asked + 1);
        // Its outcome is unknown again, and told so.
        ASSERT_FALSE(dialogs.snacks.empty());
        EXPECT_EQ(dialogs.snacks.back().message, online_texts::outcomeUnknown());
        openByMenu(QStringLiteral("/onlineHome"));
    }
}

// A count or a transfer sent, then its screen left before the answer: it is told once,
// where the user went, in the stock screen's own words.
TEST_P(OnlineHeldByWhatListsShow, AStockChangeLeftWhileOnItsWayIsToldInItsOwnWords)
{
    using namespace std::chrono_literals;
    const QString path = QStringLiteral("/api/stock/stockedit.php");
    struct Change {
        const char *name;
        std::function<void()> send;
        const char *doneKey;
    };
    const std::vector<Change> changes = {{"stock count", [this] { countStock(); }, "1375"},
                                         {"stock transfer", [this] { transferStock(); }, "1377"}};
    server.reply(path, {.body = R"({"status":"success","message":"ok"})", .delay = 1200ms});
    for (const Change &c : changes) {
        SCOPED_TRACE(c.name);
        const int before = posts(path);
        dialogs.snacks.clear();
        c.send();
        waitUntil([&] { return posts(path) == before + 1; });
        ASSERT_EQ(posts(path), before + 1);
        openByMenu(QStringLiteral("/onlineHome"));
        ASSERT_TRUE(dialogs.snacks.empty());
        waitUntil([&] { return !dialogs.snacks.empty(); }, 8000);
        screen_test::settle(10);
        ASSERT_EQ(dialogs.snacks.size(), 1u);
        EXPECT_EQ(dialogs.snacks.back().title, trKey("24"));
        EXPECT_EQ(dialogs.snacks.back().message, trKey(c.doneKey));
    }
}

// A stock list with a row the station cannot read still shows the rows it can, but was not
// read whole: the row left out may be the count or the transfer held, so nothing is let go.
TEST_P(OnlineHeldByWhatListsShow, AStockListWithAnUnreadableRowLetsNoStockChangeGo)
{
    const QString path = QStringLiteral("/api/stock/stockedit.php");
    // The tea as it was before, beside coffee whose number is text.
    QByteArray partly = stockRow("30");
    partly.chop(1);
    partly += R"(,{"id":"S-22","branch_id":2,"items_id":8,"unit_name":"Box","quantity":"25",
  "last_updated":"2025-04-01 09:00:00","branch_name_ar":"الفرع الرئيسي","branch_name_en":"Main branch",
  "item_name_ar":"قهوة","item_name_en":"Coffee","unit_price":"60"}])";
    const std::vector<std::pair<const char *, std::function<void()>>> changes = {
        {"stock count", [this] { countStock(); }}, {"stock transfer", [this] { transferStock(); }}};
    for (const auto &[name, send] : changes) {
        SCOPED_TRACE(name);
        server.reply(kStock, online_test::ok(stockRow("30")));
        front.hangUpOn(path);
        dialogs.notSaved = false;
        dialogs.snacks.clear();
        const int first = sent(path);
        send();
        waitUntil([&] { return sent(path) == first + 1 && !dialogs.snacks.empty(); });
        ASSERT_EQ(sent(path), first + 1);
        ASSERT_FALSE(dialogs.snacks.empty());
        EXPECT_EQ(dialogs.snacks.back().message, online_texts::outcomeUnknown());

        // Read with the coffee left out: the tea shows, and the same change asks first.
        server.reply(kStock, online_test::ok(partly));
        const int reads = posts(kStock);
        const int asked = dialogs.askedAboutUnknown;
        send();
        waitUntil([&] { return dialogs.askedAboutUnknown > asked || sent(path) > first + 1; });
        screen_test::settle(6);
        EXPECT_GT(posts(kStock), reads);
        auto *screen = current<OnlineStockView>();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->tableScreen()->table()->rowCount(), 1);
        EXPECT_EQ(dialogs.askedAboutUnknown, asked + 1);
        EXPECT_EQ(sent(path), first + 1);

        // Read whole without it: it goes at once.
        server.reply(kStock, online_test::ok(stockRow("30")));
        dialogs.snacks.clear();
        send();
        waitUntil([&] { return sent(path) > first + 1 && !dialogs.snacks.empty(); });
        screen_test::settle(6);
        EXPECT_EQ(sent(path), first + 2);
        EXPECT_EQ(dialogs.askedAboutUnknown, asked + 1);
        openByMenu(QStringLiteral("/onlineHome"));
    }
}

// A salaries read with an element it cannot read beside Ahmad Ali's row was not read whole:
// the payment held stays held, and goes once the list is read whole without it.
TEST_P(OnlineHeldByWhatListsShow, ASalariesReadShortOfARowLetsNoPaymentGo)
{
    const QString path = QStringLiteral("/api/employee/salary_processing.php");
    QByteArray partly = salaryRow("0", "3500", "pending");
    partly.chop(1);
    partly += ",42]";
    server.reply(kSalaries, online_test::ok(salaryRow("0", "3500", "pending")));
    front.hangUpOn(path);
    dialogs.notSaved = false;
    dialogs.snacks.clear();
    const int first = sent(path);
    payPart();
    waitUntil([&] { return sent(path) == first + 1 && !dialogs.snacks.empty(); });
    ASSERT_EQ(sent(path), first + 1);
    server.reply(kSalaries, online_test::ok(partly));
    const int reads = posts(kSalaries);
    int asked = dialogs.askedAboutUnknown;
    payPart();
    waitUntil([&] { return dialogs.askedAboutUnknown > asked || sent(path) > first + 1; });
    screen_test::settle(6);
    EXPECT_GT(posts(kSalaries), reads);
    EXPECT_EQ(dialogs.askedAboutUnknown, asked + 1);
    EXPECT_EQ(sent(path), first + 1);
    server.reply(kSalaries, online_test::ok(salaryRow("0", "3500", "pending")));
    asked = dialogs.askedAboutUnknown;
    payPart();
    waitUntil([&] { return sent(path) > first + 1; });
    screen_test::settle(6);
    EXPECT_EQ(sent(path), first + 2);
    EXPECT_EQ(dialogs.askedAboutUnknown, asked);
    openByMenu(QStringLiteral("/onlineHome"));
}

// A closing held stays held through a closings read with an element it cannot read, and
// through a read narrowed so that it would not show it: a search by a closing number (its
// number is not known), by another cashier, or days without the one it was sent. Only a
// read whole that would have shown it, and does not, lets it go.
TEST_P(OnlineHeldByWhatListsShow, AClosingsReadShortOfARowOrNarrowedAwayFromItLetsItNotGo)
{
    const QString path = QStringLiteral("/api/cashier_closure/close_cashier_account.php");
    QByteArray partly = closingRow("335.00");
    partly.chop(1);
    partly += ",42]";
    const std::vector<std::pair<const char *, std::function<void()>>> reads = {
        {"a row that cannot be read", [&] {
             server.reply(kClosures, online_test::ok(partly));
             readClosings();
         }},
        {"Search by Closing Number 999", [&] {
             server.reply(kClosures, online_test::ok("[]"));
             searchClosings([](OnlineClosuresHistoryView &h) { return h.numberField(); }, QStringLiteral("999"));
         }},
        {"another cashier searched", [&] {
             server.reply(kClosures, online_test::ok("[]"));
             searchClosings([](OnlineClosuresHistoryView &h) { return h.cashierField(); }, QStringLiteral("Omar"));
         }},
        {"the days before it", [&] {
             server.reply(kClosures, online_test::ok(closingRow("335.00")));
             readClosings(QDate(2025, 4, 1), QDate(2025, 4, 19));
         }},
    };
    server.reply(kClosures, online_test::ok(closingRow("335.00")));
    front.hangUpOn(path);
    dialogs.notSaved = false;
    dialogs.snacks.clear();
    const int first = sent(path);
    closeShift();
    waitUntil([&] { return sent(path) == first + 1 && !dialogs.snacks.empty(); });
    ASSERT_EQ(sent(path), first + 1);
    for (const auto &[name, read] : reads) {
        SCOPED_TRACE(name);
        const int lists = posts(kClosures);
        read();
        EXPECT_GT(posts(kClosures), lists);
        const int asked = dialogs.askedAboutUnknown;
        closeShift();
        waitUntil([&] { return dialogs.askedAboutUnknown > asked || sent(path) > first + 1; });
        screen_test::settle(6);
        EXPECT_EQ(dialogs.askedAboutUnknown, asked + 1);
        EXPECT_EQ(sent(path), first + 1);
    }
    // The day's closings read whole without it: it goes at once.
    server.reply(kClosures, online_test::ok(closingRow("335.00")));
    readClosings();
    const int asked = dialogs.askedAboutUnknown;
    closeShift();
    waitUntil([&] { return sent(path) > first + 1; });
    screen_test::settle(6);
    EXPECT_EQ(sent(path), first + 2);
    EXPECT_EQ(dialogs.askedAboutUnknown, asked);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, OnlineHeldByWhatListsShow, ::testing::Values("en", "ar"));
