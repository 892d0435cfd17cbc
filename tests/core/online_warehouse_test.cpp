// The warehouse of Online mode against a loopback business server: which warehouses a
// user sees, the branch a voucher and its lines are written with, the stock test of an
// out voucher, item writes, and the voucher and inventory prints read back from PDF.
#include "controller/online_controller/online_warehouse_controller/online_warehouse_controller.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "platform/catalogue_window.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "data/functions/online_company_info.h"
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

// These paths serve twice: SetUp and the tests set replies under them, and requestsTo() compares
// them with the recorded path, so a changed endpoint has to be changed here for both.
const QString kAddVoucher = QStringLiteral("/api/warehouse/add_transaction.php");
const QString kAddItem = QStringLiteral("/api/warehouse/add_item.php");
const QString kItems = QStringLiteral("/api/warehouse/view_items.php");

using Fields = QList<std::pair<QString, QString>>;

// Decodes a form body into name and value pairs in the order sent, repeats included. Comparing the
// whole list therefore also catches an extra, missing or moved field.
Fields fieldsOf(QByteArray body)
{
    // QUrlQuery leaves a plus as it is, while form encoding uses it for a space: "Corn+flour" has
    // to become "Corn%20flour" before decoding. A real plus arrives as %2B and is not touched.
    body.replace('+', "%20");
    return QUrlQuery(QString::fromLatin1(body)).queryItems(QUrl::FullyDecoded);
}

QString formValue(const Fields &fields, const QString &name)
{
    for (const auto &[k, v] : fields)
        if (k == name)
            return v;
    return QStringLiteral("<none>");
}

class OnlineWarehouse : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.services().setLang("en");
        connectToLoopback(server);
        Dialogs::install(&dialogs);
        PrintService::install(&printer);
        Clock::install(&clock);
        CatalogueWindow::install(&window);
        // The same id as the manager row that user() writes, so the station's user can be found in
        // the server's list.
        env.store().setString("id", "12");
        env.store().setString("userType", "admin");
        // The station stands at branch 3 while the default user belongs to branch 1. The two
        // differ so that a test can tell which one a request carries.
        env.store().setString("selected_branch_id", "3");
        user("admin", "1");
        server.reply("/api/branches/viewbranches.php",
                     reply(R"({"status":"success","data":[{"id":1,"name_ar":"الأول","name_en":"First"},{"id":2,"name_ar":"الثاني","name_en":"Second"},{"id":3,"name_ar":"الثالث","name_en":"Third"}]})"));
        server.reply("/api/warehouse/view_categories.php",
                     reply(R"({"status":"success","data":[{"id":"4","branch_id":"3","name_ar":"دقيق","name_en":"Flour","prefix":"FLR","color":"#4CAF50","icon":"grain"}]})"));
        // One item at the station's branch with 10 in stock, and one at branch 1 with none. The
        // filter, stock and print tests count on exactly this split.
        server.reply(kItems, reply(R"({"status":"success","data":[
          {"id":"8","branch_id":"3","code":"FLR-0001","name_ar":"دقيق أبيض","name_en":"White flour","category_id":"4","category_name_ar":"دقيق","category_name_en":"Flour","current_stock":"10"},
          {"id":"9","branch_id":"1","code":"FLR-0002","name_ar":"دقيق أسمر","name_en":"Brown flour","category_id":"4","category_name_ar":"دقيق","category_name_en":"Flour","current_stock":"0"}]})"));
        // Voucher 30 fixes the next incoming number at IN-0008. Voucher 31 names branch 7, which
        // the branch list above does not hold.
        server.reply("/api/warehouse/view_transactions.php", reply(R"({"status":"success","data":[
          {"id":"30","type":"in","invoice_number":"IN-0007","date":"2025-04-10T09:00:00","branch_id":"3","notes":"first delivery",
           "items":[{"item_id":"8","item_code":"FLR-0001","item_name_ar":"دقيق أبيض","item_name_en":"White flour","quantity":"10"}]},
          {"id":"31","type":"out","invoice_number":"OUT-0002","date":"2025-04-12T09:00:00","branch_id":"7","items":[]}]})"));
    }
    // The installed pointers lead to members of this fixture, so they are cleared here, before
    // those members are destroyed.
    void TearDown() override
    {
        CatalogueWindow::install(nullptr);
        Clock::install(nullptr);
        PrintService::install(nullptr);
        Dialogs::install(nullptr);
    }
    // Replaces the managers reply, so it has to come before the open() it is meant for. The type
    // goes in as a JSON string, but the branch goes in bare: "1" is sent as the number 1.
    void user(const char *type, const char *branch)
    {
        server.reply("/api/managers/viewmanagers.php",
                     reply(QByteArray(R"({"status":"success","data":[{"id":12,"name":"Amina","user_type":")") + type
                           + R"(","branch_id":)" + branch + "}]}"));
    }
    // The fixture owns the controller. The returned pointer stays good when the vector grows,
    // because only the unique_ptr moves, not the controller it points to.
    OnlineWarehouseControllerImp *open()
    {
        owned.push_back(std::make_unique<OnlineWarehouseControllerImp>());
        OnlineWarehouseControllerImp *c = owned.back().get();
        c->onInit();
        // Keeps the event loop running so that the reads started by onInit() can finish. It is a
        // fixed wait and not a signal: a reply delayed beyond 250 ms would still be pending when
        // open() returns.
        QCoro::waitFor(QCoro::sleepFor(250ms));
        return c;
    }
    // Returns copies, so a list taken earlier does not change when later requests arrive. It may
    // be empty, so a test makes sure of a request before it relies on back().
    std::vector<LoopbackServer::Request> requestsTo(const QString &path) const
    {
        std::vector<LoopbackServer::Request> out;
        for (const auto &r : server.requests())
            if (r.path == path)
                out.push_back(r);
        return out;
    }
    // An empty string stands for "no message yet", so a comparison fails in the ordinary way
    // instead of reading the back of an empty list.
    QString lastSnack() const { return dialogs.snacks.empty() ? QString() : dialogs.snacks.back().message; }

    TestEnv env;
    LoopbackServer server;
    ZatcaScopedTexts texts{QStringLiteral("en")};
    RecordingDialogs dialogs;
    RecordingPrintService printer;
    RecordingCatalogueWindow window;
    // The fixed time makes the voucher date predictable: it is expected as
    // 2025-04-20T10:00:00.000.
    FixedClock clock{QDateTime(QDate(2025, 4, 20), QTime(10, 0))};
    // Declared last and so destroyed first: the controllers go before the server, the recorders
    // and the environment they work with.
    std::vector<std::unique_ptr<OnlineWarehouseControllerImp>> owned;
};

} // namespace

TEST_F(OnlineWarehouse, AnAdministratorSeesEveryWarehouseAndAKeeperTheOwn)
{
    auto *admin = open();
    ASSERT_EQ(admin->statusRequest, StatusRequest::success);
    // The exact comparison also shows that no branch_id goes along for an administrator.
    EXPECT_EQ(fieldsOf(requestsTo(kItems).back().body), (Fields{{"user_type", "admin"}}));
    EXPECT_EQ(admin->filteredItems.size(), 2u);
    EXPECT_EQ(admin->filteredTransactions.size(), 2u);
    // A voucher of a branch the list does not hold is not shown as some other branch.
    EXPECT_EQ(admin->branchName("7"), "Unknown");
    EXPECT_EQ(admin->branchName("3"), "Third");
    // Branch 3 leaves item 8 of the two items and voucher 30 of the two vouchers.
    admin->filterByBranch("3");
    EXPECT_EQ(admin->filteredItems.size(), 1u);
    EXPECT_EQ(admin->filteredTransactions.size(), 1u);

    user("warehouse", "1");
    env.store().setString("userType", "warehouse");
    auto *keeper = open();
    // The read carries the keeper's own branch 1, although the station is still set to branch 3.
    EXPECT_EQ(fieldsOf(requestsTo(kItems).back().body), (Fields{{"user_type", "warehouse"}, {"branch_id", "1"}}));
    // The loopback server sends the same two rows whatever branch is asked for, so a single row
    // here means the controller narrows the list itself.
    ASSERT_EQ(keeper->filteredItems.size(), 1u);
    EXPECT_EQ(keeper->filteredItems[0].code, "FLR-0002");
}

TEST_F(OnlineWarehouse, AVoucherAndAllItsLinesGoToTheStationsBranch)
{
    auto *c = open();
    // Two lines of the same item asking 6 + 6 of 10: refused before anything is sent.
    EXPECT_FALSE(coro::wait(c->addTransaction("out", "OUT-0003", {{"8", "6"}, {"8", "6"}}, "")));
    EXPECT_TRUE(requestsTo(kAddVoucher).empty());
    EXPECT_EQ(dialogs.snacks.back().title, "Insufficient quantity");
    // Quantities that are no amount are refused too.
    for (const char *refused : {"abc", "inf", "1e3", "0x10", "1,5,0"}) {
        SCOPED_TRACE(refused);
        // An "in" voucher, so the stock on hand cannot be the reason for the refusal. A lenient
        // parser would take "1e3" as 1000 and "0x10" as 16; "1,5,0" has one comma too many for a
        // decimal.
        EXPECT_FALSE(coro::wait(c->addTransaction("in", "IN-0008", {{"8", refused}}, "")));
        EXPECT_TRUE(requestsTo(kAddVoucher).empty());
    }

    // One above IN-0007; OUT-0002 belongs to the other series. The refused attempts above, made
    // under IN-0008, have not used the number up.
    EXPECT_EQ(c->generateNextInvoiceNumber("in"), "IN-0008");
    // Typed with a decimal comma and in Arabic digits, they go as the numbers they read as.
    EXPECT_TRUE(coro::wait(c->addTransaction("in", "IN-0008", {{"8", "4,5"}, {"9", "٢"}}, "from the mill")));
    const auto sent = requestsTo(kAddVoucher);
    ASSERT_EQ(sent.size(), 1u);
    const Fields fields = fieldsOf(sent[0].body);
    QStringList names;
    for (const auto &[k, v] : fields)
        names << k;
    // The names are compared as a list, so their order counts as well.
    EXPECT_EQ(names, (QStringList{"type", "invoice_number", "date", "branch_id", "items", "notes"}));
    // The station's branch, not the administrator's own branch 1.
    EXPECT_EQ(formValue(fields, "branch_id"), "3");
    EXPECT_EQ(formValue(fields, "date"), "2025-04-20T10:00:00.000");
    // The lines travel as JSON text inside one form field, so they need a second parse after the
    // form is decoded.
    const Json lines = json::parse(formValue(fields, "items"));
    // Item 9 is listed under branch 1 and has no stock, yet its line is accepted and must carry
    // branch 3 like the voucher's head.
    ASSERT_EQ(lines.size(), 2u);
    for (const Json &line : lines)
        EXPECT_EQ(line.value("branch_id", Json()), "3");
    // Quantities are sent as strings with a decimal point: "4,5" becomes "4.5", and the Arabic
    // digit becomes "2".
    EXPECT_EQ(lines[0].value("quantity", Json()), "4.5");
    EXPECT_EQ(lines[1].value("quantity", Json()), "2");
    // The caller gave only the id 9; the code comes from the item list loaded by open().
    EXPECT_EQ(lines[1].value("item_code", Json()), "FLR-0002");
    EXPECT_EQ(lastSnack(), "Invoice saved successfully");

    // A station without a branch writes nothing.
    env.store().remove("selected_branch_id");
    // The branch was removed after open(), so the refusal shows that a write looks at the
    // station's current setting and not at the one it was opened with.
    EXPECT_FALSE(coro::wait(c->addItem("4", "Rye", "Rye")));
    EXPECT_TRUE(requestsTo(kAddItem).empty());
}

// Opened at a station without a branch, the warehouse warns at once and its one button
// leads home; the lists still load. A station with a branch is not warned.
TEST_F(OnlineWarehouse, AStationWithoutABranchIsWarnedOnOpeningAndLedHome)
{
    // Has to come before open(), since the warning is raised while the controller opens.
    env.store().remove("selected_branch_id");
    auto *c = open();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].title, trKey("483"));
    EXPECT_EQ(dialogs.questions[0].message, trKey("1352"));
    EXPECT_EQ(dialogs.questions[0].yes, trKey("1353"));
    // An empty second label is what makes this a question with a single button.
    EXPECT_EQ(dialogs.questions[0].no, QString());
    ASSERT_EQ(window.calls.size(), 1u);
    EXPECT_EQ(window.calls[0].what, "clearAllAndOpen");
    EXPECT_EQ(window.calls[0].route, "/onlineHome");
    // The warning and the way home do not stop the reads: both items are still loaded.
    EXPECT_EQ(c->statusRequest, StatusRequest::success);
    EXPECT_EQ(c->items.size(), 2u);

    env.store().setString("selected_branch_id", "3");
    open();
    // The recorders keep counting through the whole test, so a count still at 1 means the second
    // opening added neither a question nor a navigation.
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(window.calls.size(), 1u);
}

// New records go to the station's branch, whoever adds them; without one every add is
// refused in the same words and nothing is sent.
TEST_F(OnlineWarehouse, NewRecordsGoToTheStationsBranchForEveryUser)
{
    struct Case {
        const char *type;
        const char *ownBranch;
        const char *station;  // null: none chosen
        QString branchSent;   // empty: refused
    };
    // In the rows that are stored, the user's own branch differs from the station's, 1 or 2
    // against 3. A write that took the user's branch would be seen at once.
    const Case cases[] = {
        {"admin", "1", "3", "3"},
        {"warehouse", "1", "3", "3"},
        {"cashier", "2", "3", "3"},
        {"admin", "1", nullptr, {}},
        {"warehouse", "1", nullptr, {}},
    };
    const QString kAddCategory = QStringLiteral("/api/warehouse/add_categories.php");
    // The server would accept all three adds in every case, so a false result for a station
    // without a branch comes from the controller.
    server.reply(kAddItem, reply(R"({"status":"success","code":"FLR-0003"})"));
    server.reply(kAddCategory, reply(R"({"status":"success"})"));
    server.reply(kAddVoucher, reply(R"({"status":"success"})"));
    for (const Case &k : cases) {
        // The null station is replaced by "none" first, because a string cannot be built from a
        // null pointer.
        SCOPED_TRACE(std::string(k.type) + " at station " + (k.station ? k.station : "none"));
        user(k.type, k.ownBranch);
        env.store().setString("userType", k.type);
        if (k.station)
            env.store().setString("selected_branch_id", k.station);
        else
            env.store().remove("selected_branch_id");
        auto *c = open();
        // The server keeps the requests of earlier cases, so the checks below compare with these
        // counts and not with zero.
        const size_t items = requestsTo(kAddItem).size(), categories = requestsTo(kAddCategory).size(),
                     vouchers = requestsTo(kAddVoucher).size();
        const bool stored = !k.branchSent.isEmpty();
        EXPECT_EQ(coro::wait(c->addItem("4", "دقيق ذرة", "Corn flour")), stored);
        EXPECT_EQ(coro::wait(c->addCategory("بقول", "Pulses", "PLS", "#4CAF50", "grain")), stored);
        EXPECT_EQ(coro::wait(c->addTransaction("in", "IN-0008", {{"8", "2"}}, "")), stored);
        if (stored) {
            // ASSERT ends the test here if nothing was sent, so the back() calls below do not read
            // an empty list.
            ASSERT_EQ(requestsTo(kAddItem).size(), items + 1);
            ASSERT_EQ(requestsTo(kAddCategory).size(), categories + 1);
            ASSERT_EQ(requestsTo(kAddVoucher).size(), vouchers + 1);
            EXPECT_EQ(formValue(fieldsOf(requestsTo(kAddItem).back().body), "branch_id"), k.branchSent);
            EXPECT_EQ(formValue(fieldsOf(requestsTo(kAddCategory).back().body), "branch_id"), k.branchSent);
            const Fields voucher = fieldsOf(requestsTo(kAddVoucher).back().body);
            EXPECT_EQ(formValue(voucher, "branch_id"), k.branchSent);
            // The branch is checked in the voucher's line as well as in its head, as the two are
            // written separately.
            EXPECT_EQ(json::parse(formValue(voucher, "items"))[0].value("branch_id", Json()), k.branchSent.toStdString());
        } else {
            EXPECT_EQ(requestsTo(kAddItem).size(), items);
            EXPECT_EQ(requestsTo(kAddCategory).size(), categories);
            EXPECT_EQ(requestsTo(kAddVoucher).size(), vouchers);
            ASSERT_FALSE(dialogs.snacks.empty());
            EXPECT_EQ(dialogs.snacks.back().title, trKey("105"));
            // The last message is that of addTransaction, which ran after the other two adds.
            EXPECT_EQ(lastSnack(), trKey("1351"));
        }
    }
}

TEST_F(OnlineWarehouse, ItemWritesAndBothPrints)
{
    user("warehouse", "3");
    auto *c = open();
    server.reply(kAddItem, reply(R"({"status":"success","code":"FLR-0003"})"));
    EXPECT_TRUE(coro::wait(c->addItem("4", "دقيق ذرة", "Corn flour")));
    EXPECT_EQ(fieldsOf(requestsTo(kAddItem).back().body),
              (Fields{{"name_ar", QString::fromUtf8("دقيق ذرة")}, {"name_en", "Corn flour"}, {"category_id", "4"}, {"branch_id", "3"}}));
    // The code in the message is the one the server's reply assigned, not one worked out at the
    // station.
    EXPECT_EQ(lastSnack(), "The item has been added with a code : FLR-0003");
    // A name of spaces only is no name.
    const size_t before = requestsTo(kAddItem).size();
    // The Arabic name is the blank one; a proper English name does not make up for it.
    EXPECT_FALSE(coro::wait(c->addItem("4", "  ", "Corn")));
    EXPECT_EQ(requestsTo(kAddItem).size(), before);
    server.reply(kAddItem, reply(R"({"status":"fail","message":"Name taken"})"));
    EXPECT_FALSE(coro::wait(c->addItem("4", "x", "x")));
    EXPECT_EQ(lastSnack(), "Name taken");

    // Guards the front() taken for the voucher print below.
    ASSERT_FALSE(c->filteredTransactions.empty());
    // The company details are held outside the fixture, so they are dropped here to have the reply
    // set next read afresh.
    online_company::forget();
    server.reply("/api/company_info/viewcompanyinfo.php",
                 reply(R"({"status":"success","data":[{"id":"1","name_ar":"بيت الدقيق","name_en":"Flour House","tax_number":"311111111111113","logo":""}]})"));
    coro::wait(c->printTransactionInvoice(c->filteredTransactions.front()));
    coro::wait(c->printInventoryReport());
    // The jobs are recorded in the order of the calls: the voucher is job 0 and the inventory job
    // 1.
    ASSERT_EQ(printer.jobs.size(), 2u);
    const QString voucher = doctools::pdfText(printer.jobs[0].pdf);
    doctools::keepPdf(printer.jobs[0].pdf, "online_warehouse_voucher", true);
    for (const char *expected : {"IN-0007", "White flour", "first delivery", "Warehouse : Third"})
        EXPECT_TRUE(voucher.contains(QString::fromUtf8(expected))) << expected;
    const QString inventory = doctools::pdfText(printer.jobs[1].pdf);
    doctools::keepPdf(printer.jobs[1].pdf, "online_warehouse_inventory", true);
    EXPECT_TRUE(inventory.contains("FLR-0001"));
    EXPECT_TRUE(inventory.contains("Flour House")) << inventory.toStdString();   // the company heads the list
    // The tax number occurs only in the company reply, so finding it shows that the details were
    // read from there.
    EXPECT_TRUE(inventory.contains("311111111111113"));
    EXPECT_FALSE(inventory.contains("FLR-0002"));  // another branch's item
}

// An item write is judged by what the reply says, whatever its HTTP status; a server error
// without a readable answer may have stored the item, and says so.
TEST_F(OnlineWarehouse, AnItemWriteIsJudgedByWhatTheReplySays)
{
    user("warehouse", "3");
    auto *c = open();
    struct Case {
        const char *name;
        LoopbackServer::Reply reply;
        bool stored;
        QString told;
    };
    // The first two rows share status 500 and differ only in the body, which decides between
    // stored and refused. The third body is not JSON, so the outcome stays unknown: it returns
    // false, but with its own message.
    const Case cases[] = {
        {"success with HTTP 500", reply(R"({"status":"success","code":"FLR-0004"})", 500), true,
         "The item has been added with a code : FLR-0004"},
        {"refused with HTTP 500", reply(R"({"status":"fail","message":"Name taken"})", 500), false, "Name taken"},
        {"HTTP 500", {500, "oops", "text/plain"}, false, online_texts::outcomeUnknown()},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        server.reply(kAddItem, k.reply);
        const size_t before = requestsTo(kAddItem).size();
        EXPECT_EQ(coro::wait(c->addItem("4", "دقيق ذرة", "Corn flour")), k.stored);
        // Exactly one request per call, so an unclear answer does not make the controller send the
        // item again.
        EXPECT_EQ(requestsTo(kAddItem).size(), before + 1);
        EXPECT_EQ(lastSnack(), k.told);
    }
}
