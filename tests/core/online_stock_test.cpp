// The stock of Online mode against a loopback business server: which branches a user
// sees, what a quantity change and a transfer between branches post, who may send them,
// the two logs and the stock report read back from its PDF.
#include "platform/catalogue_window.h"
#include "controller/online_controller/online_stock_controller/online_stock_logs_controller.h"
#include "controller/online_controller/online_stock_controller/online_stock_view_controller.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "data/functions/online_company_info.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/print_service.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/coro_wait.h"
#include "support/document_tools.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_replies.h"
#include "support/test_env.h"
#include "support/zatca_support.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QUrlQuery>

using namespace std::chrono_literals;

namespace {

using online_test::reply;
using online_test::settle;
using online_test::fieldsOf;
using online_test::managers;

const QString kView = QStringLiteral("/api/stock/viewstock.php");
const QString kEdit = QStringLiteral("/api/stock/stockedit.php");
const QString kManagers = QStringLiteral("/api/managers/viewmanagers.php");

// Rows of branches 1 and 5: a box of tea in two units at branch 5, tea at branch 1, and a
// row the station cannot read.
const QByteArray kStock = R"({"status":"success","data":[
 {"id":11,"branch_id":1,"items_id":7,"unit_name":"Box","quantity":"30","last_updated":"2025-04-01 09:00:00",
  "branch_name_ar":"الرئيسي","branch_name_en":"Main","item_name_ar":"شاي","item_name_en":"Tea","barcode":"xabcx","unit_price":"4.5"},
 {"id":51,"branch_id":5,"items_id":7,"unit_name":"Box","quantity":"8","last_updated":"2025-04-02 10:00:00",
  "branch_name_ar":"الشمال","branch_name_en":"North","item_name_ar":"شاي","item_name_en":"Tea","unit_price":"4.5"},
 {"id":52,"branch_id":5,"items_id":7,"unit_name":"Piece","quantity":"0",
  "branch_name_ar":"الشمال","branch_name_en":"North","item_name_ar":"شاي","item_name_en":"Tea"},
 {"id":53,"branch_id":5,"items_id":9,"unit_name":"Bag","quantity":"-3",
  "branch_name_ar":"الشمال","branch_name_en":"North","item_name_ar":"سكر","item_name_en":"Sugar"},
 {"id":"x","branch_id":"north","items_id":"?"}]})";

class OnlineStock : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.services().setLang("en");
        connectToLoopback(server);
        online_company::forget();
        Dialogs::install(&dialogs);
        PrintService::install(&printer);
        CatalogueWindow::install(&window);
        Clock::install(&clock);
        env.store().setString("id", "12");
        env.store().setString("selected_branch_id", "5");
        env.store().setString("selected_branch_name", "North");
        server.reply(kManagers, reply(managers("admin", "1")));
        server.reply("/api/branches/viewbranches.php",
                     reply(R"({"status":"success","data":[{"id":1,"name_ar":"الرئيسي","name_en":"Main"},{"id":5,"name_ar":"الشمال","name_en":"North"},{"id":6,"name_ar":"الجنوب","name_en":"South"}]})"));
        server.reply(kView, reply(kStock));
        server.reply("/api/company_info/viewcompanyinfo.php",
                     reply(R"({"status":"success","data":[{"id":"1","name_ar":"متجر الندى","name_en":"Nada Shop","logo":""}]})"));
    }
    void TearDown() override
    {
        Clock::install(nullptr);
        CatalogueWindow::install(nullptr);
        PrintService::install(nullptr);
        Dialogs::install(nullptr);
    }

    OnlineStockViewControllerImp *open(const char *type, const char *branch,
                                       std::chrono::milliseconds userDelay = 0ms)
    {
        server.reply(kManagers, reply(managers(type, branch), userDelay));
        controllers.push_back(std::make_unique<OnlineStockViewControllerImp>());
        OnlineStockViewControllerImp *c = controllers.back().get();
        c->onInit();
        EXPECT_TRUE(online_test::quiet());
        return c;
    }
    static QList<qint64> ids(const std::vector<StockModel> &rows)
    {
        QList<qint64> out;
        for (const StockModel &s : rows)
            out << s.id;
        return out;
    }
    int posts(const QString &path) const
    {
        int n = 0;
        for (const auto &r : server.requests())
            n += r.path == path;
        return n;
    }
    QString lastSnack() const { return dialogs.snacks.empty() ? QString() : dialogs.snacks.back().message; }
    StockModel row(OnlineStockViewControllerImp *c, qint64 id) const
    {
        for (const StockModel &s : c->displayedStock)
            if (s.id == id)
                return s;
        return {};
    }

    TestEnv env;
    LoopbackServer server;
    std::vector<std::unique_ptr<OnlineStockViewControllerImp>> controllers;
    ZatcaScopedTexts texts{QStringLiteral("en")};
    RecordingDialogs dialogs;
    RecordingPrintService printer;
    RecordingCatalogueWindow window;
    FixedClock clock{QDateTime(QDate(2025, 4, 20), QTime(10, 0))};
};

} // namespace

TEST_F(OnlineStock, ACashierSeesOnlyTheOwnBranchEvenWhenTheUserArrivesLate)
{
    auto *c = open("cashier", "5", 600ms);
    ASSERT_EQ(c->statusRequest, StatusRequest::success);
    // The stock is asked for once the user is known, and shows branch 5 only; the row the
    // station cannot read is left out instead of stopping the list.
    EXPECT_EQ(ids(c->displayedStock), (QList<qint64>{51, 52, 53}));
    EXPECT_FALSE(c->canUpdateStock());
    EXPECT_EQ(c->countsLabel(), "My Branch");
    EXPECT_EQ(c->totalItems, 2);
    EXPECT_EQ(c->totalEntries, 3);
    EXPECT_EQ(c->outOfStockCount, 1);
    EXPECT_EQ(c->lowStockCount, 1);  // 8 at the threshold of 10; -3 is neither low nor out

    // A user without a branch sees nothing rather than some other branch.
    auto *stranger = open("cashier", "null");
    EXPECT_TRUE(stranger->displayedStock.empty());
    EXPECT_EQ(stranger->statusRequest, StatusRequest::empty);
}

TEST_F(OnlineStock, AnAdministratorNarrowsByBranchLowStockAndSearch)
{
    auto *c = open("admin", "1");
    EXPECT_EQ(ids(c->displayedStock), (QList<qint64>{11, 51, 52, 53}));
    EXPECT_EQ(c->countsLabel(), "All Data");
    c->filterByBranch("5");
    EXPECT_EQ(ids(c->displayedStock), (QList<qint64>{51, 52, 53}));
    c->filterByLowStock();
    EXPECT_EQ(c->countsLabel(), "North • Low Stock");
    c->filterByLowStock();
    c->filterByBranch({});
    c->search("ABC");  // the barcode xabcx
    EXPECT_EQ(ids(c->displayedStock), QList<qint64>{11});
    c->search("North");  // the English branch name is not searched
    EXPECT_TRUE(c->displayedStock.empty());
    c->search({});
    // The filters stay in force over a reload.
    c->filterByBranch("1");
    coro::wait(c->refreshData());
    EXPECT_EQ(ids(c->displayedStock), QList<qint64>{11});
}

TEST_F(OnlineStock, AQuantityChangePostsTheTypedCountForUsersWithTheRight)
{
    auto *c = open("stock", "5");
    ASSERT_TRUE(c->canUpdateStock());
    const int before = server.requestCount();
    for (const char *refused : {"abc", "inf", "1e1", "-2"}) {
        EXPECT_FALSE(coro::wait(c->updateStock(row(c, 51), refused, "damage", "x"))) << refused;
        EXPECT_EQ(server.requestCount(), before) << refused;
    }

    // Typed with a decimal comma, the count goes as the number it reads as.
    EXPECT_TRUE(coro::wait(c->updateStock(row(c, 51), "3,5", "damage", "shelf 2")));
    const auto edits = [&] {
        std::vector<LoopbackServer::Request> out;
        for (const auto &r : server.requests())
            if (r.path == kEdit)
                out.push_back(r);
        return out;
    }();
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(fieldsOf(edits[0].body), (QList<std::pair<QString, QString>>{{"action", "update"},
                                                                           {"stock_id", "51"},
                                                                           {"new_quantity", "3.5"},
                                                                           {"reason", "damage"},
                                                                           {"notes", "shelf 2"},
                                                                           {"user_id", "12"}}));
    EXPECT_EQ(lastSnack(), "Stock updated successfully");
    EXPECT_EQ(server.lastRequest().path, kView);  // the list is read again

    // The server's refusal is told with its own words, and nothing is read again.
    server.reply(kEdit, reply(R"({"status":"fail","message":"Stock is locked"})"));
    EXPECT_FALSE(coro::wait(c->updateStock(row(c, 51), "4", "found", "")));
    EXPECT_EQ(lastSnack(), "Stock is locked");
    // Titled as every screen titles its errors, not "Units".
    EXPECT_EQ(dialogs.snacks.back().title, trKey("105"));

    // A cashier is refused before anything is sent.
    auto *cashier = open("cashier", "5");
    const int sent = posts(kEdit);
    EXPECT_FALSE(coro::wait(cashier->updateStock(row(cashier, 51), "4", "found", "")));
    EXPECT_FALSE(coro::wait(cashier->transferStock(row(cashier, 51), "1", "2", "")));
    EXPECT_EQ(posts(kEdit), sent);
    EXPECT_EQ(lastSnack(), "You do not have permission to transfer stock");
}

TEST_F(OnlineStock, ATransferMovesTheItemAndUnitBetweenBranchesWithinWhatIsThere)
{
    auto *c = open("admin", "1");
    const StockModel north = row(c, 51);  // 8 boxes at branch 5
    QStringList targets;
    for (const BranchesModel &b : c->transferTargets(north))
        targets << b.id.value_or(QString());
    EXPECT_EQ(targets, (QStringList{"1", "6"}));

    // More than the branch holds, nothing, zero or no destination: nothing is sent.
    for (const auto &[to, quantity] : std::vector<std::pair<QString, QString>>{
             {"1", "9"}, {"1", ""}, {"1", "0"}, {"1", "-2"}, {"", "2"}, {"5", "2"}})
        EXPECT_FALSE(coro::wait(c->transferStock(north, to, quantity, ""))) << to.toStdString() << quantity.toStdString();
    EXPECT_EQ(posts(kEdit), 0);

    EXPECT_TRUE(coro::wait(c->transferStock(north, "1", "٢٫٥", "for the weekend")));   // in Arabic digits
    ASSERT_EQ(posts(kEdit), 1);
    for (const auto &r : server.requests())
        if (r.path == kEdit)
            EXPECT_EQ(fieldsOf(r.body), (QList<std::pair<QString, QString>>{{"action", "transfer"},
                                                                            {"from_branch_id", "5"},
                                                                            {"to_branch_id", "1"},
                                                                            {"item_id", "7"},
                                                                            {"unit_name", "Box"},
                                                                            {"quantity", "2.5"},
                                                                            {"notes", "for the weekend"},
                                                                            {"user_id", "12"}}));
    EXPECT_EQ(lastSnack(), "Stock transferred successfully");

    // A second transfer while the first is on its way is not sent.
    server.reply(kEdit, reply(R"({"status":"success"})", 300ms));
    auto first = c->transferStock(north, "1", "1", "");
    EXPECT_FALSE(coro::wait(c->transferStock(north, "1", "1", "")));
    EXPECT_TRUE(coro::wait(std::move(first)));
    EXPECT_EQ(posts(kEdit), 2);
}

// A transfer is judged by what the reply says: a success body under HTTP 5xx moved the
// stock, and an unreadable 5xx may have; both read the list again rather than have the
// cashier send it twice, and neither speaks of a connection that failed.
TEST_F(OnlineStock, ATransferAnsweredWithAServerErrorIsJudgedByItsBody)
{
    auto *c = open("admin", "1");
    const StockModel north = row(c, 51);
    struct Case {
        const char *name;
        LoopbackServer::Reply reply;
        bool done;
        QString told;
    };
    const Case cases[] = {
        {"success body with HTTP 500", reply(R"({"status":"success"})", 500), true, "Stock transferred successfully"},
        {"unreadable HTTP 502", {502, "<html>bad gateway</html>", "text/html"}, false, online_texts::outcomeUnknown()},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        server.reply(kEdit, k.reply);
        const int reads = posts(kView);
        EXPECT_EQ(coro::wait(c->transferStock(north, "1", "1", "")), k.done);
        EXPECT_EQ(lastSnack(), k.told);
        // An unknown outcome under the one title every screen gives it.
        EXPECT_EQ(dialogs.snacks.back().title, k.done ? trKey("24") : trKey("483"));
        EXPECT_EQ(posts(kView), reads + 1);
    }
}

TEST_F(OnlineStock, TheLogsReadTheServersRowsAndCountThem)
{
    OnlineStockAdjustmentsHistoryController adjustments("51");
    server.reply(kView, reply(R"({"status":"success","data":[
      {"item_name_ar":"شاي","branch_name_ar":"الشمال","old_quantity":"8","new_quantity":"10","difference":"2","reason":"transfer_in","created_at":"2025-04-19 09:00:00"},
      {"item_name_ar":"شاي","branch_name_ar":"الشمال","old_quantity":"10","new_quantity":"9","difference":-1,"reason":"sale","created_at":"2025-03-01T09:00:00"}]})"));
    coro::wait(adjustments.getData());
    EXPECT_EQ(fieldsOf(server.lastRequest().body),
              (QList<std::pair<QString, QString>>{{"action", "adjustments_history"}, {"stock_id", "51"}}));
    ASSERT_EQ(adjustments.statusRequest, StatusRequest::success);
    EXPECT_EQ(adjustments.totalAdjustments, 2);
    EXPECT_EQ(adjustments.saleCount, 1);
    EXPECT_EQ(LocalStockAdjustmentsHistoryController::formatReason("transfer_in"), "Incoming Transfer");
    adjustments.filterByDate("week");
    EXPECT_EQ(adjustments.totalAdjustments, 1);
    adjustments.search("الشمال");
    EXPECT_EQ(adjustments.totalAdjustments, 1);

    server.reply(kView, reply(R"({"status":"success","data":[
      {"item_name_en":"Tea","from_branch_id":1,"to_branch_id":"2","from_branch_name_ar":"الرئيسي","to_branch_name_ar":"الشمال","quantity":"2.5","created_at":"2025-04-14 10:00:01"},
      {"item_name_en":"Tea","from_branch_id":"2","to_branch_id":3,"quantity":1.2,"notes":"urgent","created_at":"2025-04-13 10:00:00"},
      {"item_name_en":"Tea","quantity":"x"}]})"));
    OnlineStockTransfersHistoryController transfers({});
    coro::wait(transfers.getData());
    EXPECT_EQ(fieldsOf(server.lastRequest().body),
              (QList<std::pair<QString, QString>>{{"action", "transfers_history"}, {"item_id", ""}}));
    EXPECT_EQ(transfers.totalTransfers, 3);
    EXPECT_DOUBLE_EQ(transfers.totalQuantity, 3.7);
    EXPECT_EQ(transfers.branchesCount, 4);  // 1, 2, 3 and the missing ids together
    // A rolling week: 6 days 23:59:59 back stays, 7 days back goes, a row without a date goes.
    transfers.filterByDate("week");
    EXPECT_EQ(transfers.totalTransfers, 1);
    transfers.resetFilters();
    transfers.search("urgent");
    EXPECT_EQ(transfers.totalTransfers, 1);
    transfers.search("North");
    EXPECT_EQ(transfers.totalTransfers, 0);

    // The server refuses: a read that failed, neither a load without end nor a log without
    // movements; its own "empty" is the no-data view.
    server.reply(kView, reply(R"({"status":"fail"})"));
    coro::wait(transfers.getData());
    EXPECT_EQ(transfers.statusRequest, StatusRequest::serverFailure);
    server.reply(kView, reply(R"({"status":"empty"})"));
    coro::wait(transfers.getData());
    EXPECT_EQ(transfers.statusRequest, StatusRequest::empty);
}

TEST_F(OnlineStock, TheReportPrintsTheRowsAndFiguresOnScreen)
{
    auto *c = open("admin", "1");
    c->filterByBranch("5");
    coro::wait(c->printStockReport());
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_TRUE(printer.jobs[0].fileName.startsWith("Stock_Report_"));
    const QString report = doctools::pdfText(printer.jobs[0].pdf);
    doctools::keepPdf(printer.jobs[0].pdf, "online_stock_report", true);
    for (const char *expected : {"Inventory Report", "Nada Shop", "North", "Tea", "Sugar", "Piece", "36.00"})
        EXPECT_TRUE(report.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(report.contains("Main"));
    EXPECT_EQ(lastSnack(), "Report Printed Successfully");
    EXPECT_FALSE(c->isPrinting);
}
