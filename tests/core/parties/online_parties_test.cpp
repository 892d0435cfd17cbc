// The customers and suppliers kept on the business server: what the lists ask for and
// show, what a delete and a payment post, and what the user is told when the server says
// yes, says no, answers with an error or cannot be reached.
#include "platform/catalogue_window.h"
#include "controller/local_controller/local_party/party_payment_controller.h"
#include "controller/online_controller/online_managers_controller/online_view_managers_controller.h"
#include "controller/online_controller/online_parties_controller/online_party_forms.h"
#include "platform/console.h"
#include "controller/online_controller/online_parties_controller/online_party_list.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "data/functions/online_company_info.h"
#include "platform/dialogs.h"
#include "platform/print_service.h"
#include "support/document_tools.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/coro_wait.h"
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
using online_test::fieldsOf;

// Customers and suppliers use the same script names for unpaid invoices and payments, so only the
// directory tells the two apart. The supplier payment test relies on this: a request sent to the
// wrong party still has a plausible name but is not found under its own path.
const QString kCustomers = QStringLiteral("/api/customers/viewcustomers.php");
const QString kCustomerDelete = QStringLiteral("/api/customers/deletecustomers.php");
const QString kCustomerUnpaid = QStringLiteral("/api/customers/get_unpaid_invoices.php");
const QString kCustomerPay = QStringLiteral("/api/customers/add_payment.php");
const QString kSuppliers = QStringLiteral("/api/supplier/viewsupplier.php");
const QString kSupplierUnpaid = QStringLiteral("/api/supplier/get_unpaid_invoices.php");
const QString kSupplierPay = QStringLiteral("/api/supplier/add_payment.php");

// The rows differ on purpose in form as well as value: one balance is a JSON number and two are
// strings, and the last row has neither a branch_id nor a tax_number. The ids 1, 112 and 7 are not
// in numeric order, so comparing them also checks that the server's order is kept.
const QByteArray kCustomerList = R"({"status":"success","data":[
 {"id":"1","branch_id":"2","name":"Khalid","phone":"0500000001","tax_number":"300000000000003","balance":150},
 {"id":"112","branch_id":"3","name":"ALI","phone":"0500000002","tax_number":"","balance":"-20"},
 {"id":"7","name":"Sara","phone":"","balance":"0"}]})";

using Fields = QList<std::pair<QString, QString>>;

// Each test talks to a loopback server over a connection that it can switch off. Members are
// destroyed in reverse order of declaration, so the controllers in lists and forms go before the
// window, dialogs, server and environment declared above them. Keep those two vectors last when
// adding members.
class OnlineParties : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.services().setLang("en");
        // The connection gets a limit of one second and the address of online. Tests change the
        // flag between calls to go offline, without building a new connection. The lost payment
        // case depends on the limit being shorter than its 1.5 second delay.
        crud = connectToLoopback(server, 1s, &online);
        Dialogs::install(&dialogs);
        // This id must equal the id in the managers replies, 12, because that row stands for the
        // signed-in user in every test here.
        env.store().setString("id", "12");
        env.store().setString("userType", "admin");
        env.store().setString("selected_branch_id", "2");
        env.store().setString("selected_branch_name", "Main");
        admin(true);
        server.reply("/api/branches/viewbranches.php",
                     reply(R"({"status":"success","data":[{"id":2,"name_ar":"الرئيسي","name_en":"Main"},{"id":3,"name_ar":"الشمال","name_en":"North"}]})"));
        server.reply(kCustomers, reply(kCustomerList));
    }
    void TearDown() override { Dialogs::install(nullptr); }

    // Sets who the server says user 12 is: an administrator of branch 2, or an ordinary user of
    // branch 3. The station's stored branch stays 2 in both cases, so a request that carries
    // branch 3 shows that the branch came from this reply.
    void admin(bool yes)
    {
        server.reply("/api/managers/viewmanagers.php",
                     reply(yes ? R"({"status":"success","data":[{"id":12,"name":"Amina","user_type":"admin","branch_id":2}]})"
                               : R"({"status":"success","data":[{"id":12,"name":"Omar","user_type":"user","branch_id":3}]})"));
    }

    // A list as its screen starts it: the user and the branches, then the list.
    template <class C>
    C *started()
    {
        // The raw pointer is taken before the move, because made is null afterwards. The fixture
        // keeps ownership through the base type while the test gets the concrete one, valid until
        // the fixture is destroyed.
        auto made = std::make_unique<C>();
        C *c = made.get();
        lists.push_back(std::move(made));
        // The branches come first because the list request carries the user's branch and the rows
        // show branch names. Both calls are waited for, so a test sees a finished load.
        coro::wait(c->ensureBranchesInitialized());
        coro::wait(c->getData());
        return c;
    }

    // Gives copies of the requests for one path in the order the server holds them, so size()
    // counts the posts and back() is the latest one. Requests from earlier steps of the same test
    // are included.
    std::vector<LoopbackServer::Request> sent(const QString &path) const
    {
        std::vector<LoopbackServer::Request> out;
        for (const auto &r : server.requests())
            if (r.path == path)
                out.push_back(r);
        return out;
    }
    // Reads the rows as currently shown, after filters and deletes, and keeps their order.
    // Comparing the result therefore checks both membership and sequence.
    static QStringList ids(const LocalPartyListController &c)
    {
        QStringList out;
        for (const PartyRow &r : c.rows())
            out << r.id;
        return out;
    }
    // An empty string means that no message has been shown yet. Messages add up over a test, so a
    // step that shows nothing leaves the previous message here.
    QString lastSnack() const { return dialogs.snacks.empty() ? QString() : dialogs.snacks.back().message; }

    // Returns null when no payment dialog was offered, which is how the nothing-owed case is
    // recognised. The name passed on is the same for any party, so only the id matters to the
    // checks.
    PartyPaymentController *openPayment(LocalPartyListController *list, const QString &id)
    {
        PartyPaymentController *ready = nullptr;
        QObject::connect(list, &LocalPartyListController::paymentReady, list,
                         [&ready](PartyPaymentController *p) { ready = p; });
        coro::wait(list->openPayment(id, QStringLiteral("Khalid")));
        return ready;
    }

    TestEnv env;
    LoopbackServer server;
    ZatcaScopedTexts texts{QStringLiteral("en")};
    RecordingDialogs dialogs;
    Crud *crud = nullptr;
    // A form as its screen starts it, once the user and the branches are known.
    template <class C>
    C *form(QVariantMap arguments = {})
    {
        auto made = std::make_unique<C>(std::move(arguments));
        C *c = made.get();
        forms.push_back(std::move(made));
        c->onInit();
        // onInit() is not a call that can be waited for here, so the form is given time to settle
        // before a test fills it. EXPECT is used because an ASSERT cannot return from a function
        // that yields a value.
        EXPECT_TRUE(online_test::quiet());
        return c;
    }
    // Columns not listed keep the text they have. The keys are the form's own column names, which
    // can differ from the posted ones: tax_number is sent as taxnumber.
    static void fill(LocalPartyFormController *c, const std::vector<std::pair<const char *, QString>> &values)
    {
        for (const auto &[column, text] : values)
            c->field(column)->setText(text);
    }

    bool online = true;
    RecordingCatalogueWindow window;
    std::vector<std::unique_ptr<OnlinePartyFormController>> forms;
    std::vector<std::unique_ptr<OnlinePartyListController>> lists;
};

} // namespace

TEST_F(OnlineParties, TheListAsksForTheBranchAndIsNarrowedOnTheStation)
{
    auto *c = started<OnlineCustomersViewControllerImp>();
    const auto asked = sent(kCustomers);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(fieldsOf(asked[0].body), (Fields{{"user_type", "admin"}, {"branch_id", "2"}}));
    EXPECT_EQ(c->statusRequest, StatusRequest::success);
    EXPECT_EQ(ids(*c), (QStringList{"1", "112", "7"}));
    EXPECT_TRUE(c->showsBranch());
    EXPECT_EQ(c->rows()[0].branch, QStringLiteral("Main"));
    // The third row came without a branch_id, so it shows a fixed text instead of an empty cell or
    // another row's branch.
    EXPECT_EQ(c->rows()[2].branch, trKey("457"));
    // This balance arrived as the string "-20", so the check covers the conversion to a number as
    // well as the sign.
    EXPECT_DOUBLE_EQ(c->rows()[1].balance, -20);

    struct Case {
        QString name, branch, balance;
        QStringList shown;
    };
    // The three filters apply together. The name "ali" is found inside Khalid and in ALI, so case
    // and position do not matter, and adding the positive balance filter leaves only Khalid with
    // 150. Branch 9 has no rows and gives an empty list, not the full one.
    for (const Case &k : std::vector<Case>{{"", "all", "positive", {"1"}},
                                           {"", "all", "negative", {"112"}},
                                           {"", "all", "zero", {"7"}},
                                           {"ali", "all", "all", {"1", "112"}},
                                           {"ali", "all", "positive", {"1"}},
                                           {"", "3", "all", {"112"}},
                                           {"", "9", "all", {}}}) {
        // Every case sets all three filters, so nothing is left over from the case before. The
        // rows are compared only after the last one is set.
        c->applyBranchFilter(k.branch);
        c->applyBalanceFilter(k.balance);
        c->applyNameFilter(k.name);
        EXPECT_EQ(ids(*c), k.shown) << k.name.toStdString() << k.branch.toStdString() << k.balance.toStdString();
    }
    c->clearFilters();
    EXPECT_EQ(ids(*c), (QStringList{"1", "112", "7"}));
    // In the row that is found, "12" occurs only in the id 112, so the search looks inside ids and
    // does not need the whole id. Neither 1 nor 7 contains it.
    c->search(QStringLiteral("12"));
    EXPECT_EQ(ids(*c), (QStringList{"112"}));

    // A user who is not an administrator asks for the own branch and sees no branch column.
    admin(false);
    // The stored type has to change together with the managers reply. The customers reply stays as
    // it was, so the first row still carries branch 2; its branch text is empty because of who is
    // asking.
    env.store().setString("userType", "user");
    auto *own = started<OnlineCustomersViewControllerImp>();
    EXPECT_EQ(fieldsOf(sent(kCustomers).back().body), (Fields{{"user_type", "user"}, {"branch_id", "3"}}));
    EXPECT_FALSE(own->showsBranch());
    EXPECT_TRUE(own->rows()[0].branch.isEmpty());
}

TEST_F(OnlineParties, ALoadThatFailsSaysHow)
{
    struct Case {
        const char *name;
        LoopbackServer::Reply reply;
        bool online;
        StatusRequest status;
    };
    // An empty answer is a state of its own, while a refusal and an HTTP 500 share one status. The
    // offline case has a full list waiting at the server, so its empty rows show that nothing was
    // read.
    for (const Case &k : std::vector<Case>{{"empty", reply(R"({"status":"empty"})"), true, StatusRequest::empty},
                                           {"refused", reply(R"({"status":"failure"})"), true, StatusRequest::serverFailure},
                                           {"HTTP 500", reply("oops", 500), true, StatusRequest::serverFailure},
                                           {"offline", reply(kCustomerList), false, StatusRequest::offlineFailure}}) {
        server.reply(kSuppliers, k.reply);
        // The previous case may have left the connection off. It is on while the branches load and
        // takes the case's value only before getData(), so the failure belongs to the list request
        // alone. That is why started() is not used here.
        online = true;
        lists.push_back(std::make_unique<OnlineSupplierViewControllerImp>());
        auto *c = lists.back().get();
        coro::wait(c->ensureBranchesInitialized());
        online = k.online;
        coro::wait(c->getData());
        EXPECT_EQ(c->statusRequest, k.status) << k.name;
        EXPECT_TRUE(c->rows().empty()) << k.name;
    }
}

TEST_F(OnlineParties, ARowIsDeletedOnlyWhenTheServerSaysSo)
{
    // The list is loaded once and used for every case. A row wrongly removed by one failure would
    // therefore also show in the cases after it.
    auto *c = started<OnlineCustomersViewControllerImp>();
    struct Case {
        const char *name;
        LoopbackServer::Reply reply;
        bool online;
        QString told;
    };
    // A message from the server is shown whatever the HTTP status. Without a readable body, 400 is
    // reported as a server error, but 500 as an unknown outcome, because the delete may have been
    // carried out before the failure.
    for (const Case &k : std::vector<Case>{
             {"refused", reply(R"({"status":"failure","message":"has invoices"})"), true, QStringLiteral("has invoices")},
             {"HTTP 500 saying why", reply(R"({"status":"failure","message":"has invoices"})", 500), true, QStringLiteral("has invoices")},
             {"HTTP 400", reply("oops", 400), true, online_texts::serverError()},
             {"HTTP 500", reply("oops", 500), true, online_texts::outcomeUnknown()},
             {"offline", reply(R"({"status":"success"})"), false, QString()}}) {
        server.reply(kCustomerDelete, k.reply);
        online = k.online;
        EXPECT_FALSE(coro::wait(c->deleteParty(QStringLiteral("112")))) << k.name;
        EXPECT_EQ(ids(*c), (QStringList{"1", "112", "7"})) << k.name;
        // The offline case leaves told empty, so its wording is not compared. Its title is still
        // checked on the next statement.
        if (!k.told.isEmpty())
            EXPECT_EQ(lastSnack(), k.told) << k.name;
        // Only the unknown outcome has a title of its own, text 483. Every other failure, offline
        // included, uses text 105.
        EXPECT_EQ(dialogs.snacks.back().title, k.told == online_texts::outcomeUnknown() ? trKey("483") : trKey("105"))
            << k.name;
    }
    online = true;
    server.reply(kCustomerDelete, reply(R"({"status":"success"})"));
    EXPECT_TRUE(coro::wait(c->deleteParty(QStringLiteral("112"))));
    EXPECT_EQ(fieldsOf(sent(kCustomerDelete).back().body), (Fields{{"id", "112"}}));
    // The row disappears without the list being loaded again by the test, and the two others keep
    // their order.
    EXPECT_EQ(ids(*c), (QStringList{"1", "7"}));
    EXPECT_EQ(lastSnack(), trKey("25"));
}

TEST_F(OnlineParties, APaymentIsOfferedOnlyForWhatIsOwedAndJudgedByTheReply)
{
    auto *c = started<OnlineCustomersViewControllerImp>();
    // Nothing owed, or nothing readable: the warning and no dialog.
    server.reply(kCustomerUnpaid, reply(R"({"status":"success","data":[{"id":5,"remaining":0}]})"));
    EXPECT_EQ(openPayment(c, "1"), nullptr);
    EXPECT_EQ(lastSnack(), trKey("402"));

    // One invoice owes 100 and the other has -20 remaining. Only what is above zero can be paid,
    // so the dialog gets invoice 9 alone.
    server.reply(kCustomerUnpaid, reply(R"({"status":"success","data":[{"id":9,"remaining":100},{"id":10,"remaining":-20}]})"));
    PartyPaymentController *pay = openPayment(c, "1");
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(fieldsOf(sent(kCustomerUnpaid).back().body), (Fields{{"customer_id", "1"}}));
    ASSERT_EQ(pay->invoices.size(), 1u);
    EXPECT_EQ(pay->invoices[0].id, QStringLiteral("9"));
    // Choosing an invoice fills in the whole remaining amount with two decimals: 100 becomes
    // "100.00".
    pay->choose(QStringLiteral("9"));
    EXPECT_EQ(pay->amount->text(), QStringLiteral("100.00"));
    // Half a unit more than the 100 owed is stopped on the station. The error belongs to the
    // amount field and no request is sent, which keeps the post counts below starting from zero.
    pay->amount->setText(QStringLiteral("100.5"));
    EXPECT_FALSE(coro::wait(pay->confirm()));
    EXPECT_EQ(pay->amountError, trKey("302"));
    EXPECT_TRUE(sent(kCustomerPay).empty());

    pay->amount->setText(QStringLiteral("60"));
    pay->setPaymentMethod(QStringLiteral("bank"));
    pay->notes->setText(QStringLiteral("  "));
    // The posted form differs from what was typed: "60" goes out as "60.0" and notes of two spaces
    // as an empty string. The fields are compared as an ordered list, so their sequence matters
    // too.
    const Fields expected{{"customer_id", "1"}, {"invoice_id", "9"}, {"paid_amount", "60.0"}, {"payment_method", "bank"}, {"notes", ""}};
    struct Case {
        const char *name;
        LoopbackServer::Reply reply;
        bool online;
        QString told;
        size_t posts;   // payments the server saw in all
    };
    // The posts column is a running total, so the order of the cases matters: four cases reach the
    // server and bring it to 4, and the offline one leaves it there. Inserting a case means
    // renumbering those after it.
    for (const Case &k : std::vector<Case>{{"refused", reply(R"({"status":"failure"})"), true, trKey("304"), 1},
                                           {"refused with HTTP 500", reply(R"({"status":"failure"})", 500), true, trKey("304"), 2},
                                           {"HTTP 400", reply("oops", 400), true, trKey("304"), 3},
                                           {"HTTP 500", reply("oops", 500), true, online_texts::outcomeUnknown(), 4},
                                           {"offline", reply(R"({"status":"success"})"), false, trKey("304"), 4}}) {
        server.reply(kCustomerPay, k.reply);
        online = k.online;
        EXPECT_FALSE(coro::wait(pay->confirm())) << k.name;
        EXPECT_EQ(lastSnack(), k.told) << k.name;
        EXPECT_EQ(sent(kCustomerPay).size(), k.posts) << k.name;
        // The dialog keeps what was chosen and typed.
        EXPECT_EQ(pay->chosenInvoice, QStringLiteral("9")) << k.name;
        EXPECT_EQ(pay->amount->text(), QStringLiteral("60")) << k.name;
    }
    online = true;

    // No answer in time: perhaps recorded, so it is not sent again and the user is told.
    LoopbackServer::Reply lost = reply(R"({"status":"success"})");
    // The delay is longer than the one second limit set in SetUp, so the station gives up although
    // the server has received the payment.
    lost.delay = 1500ms;
    server.reply(kCustomerPay, lost);
    EXPECT_FALSE(coro::wait(pay->confirm()));
    EXPECT_TRUE(online_test::quiet());
    // Four posts came from the table and one from this attempt. A sixth would be a repeat, which
    // could record the same payment twice. The count is taken after quiet() so that a later repeat
    // would be seen as well.
    EXPECT_EQ(sent(kCustomerPay).size(), 5u);
    EXPECT_EQ(lastSnack(), online_texts::outcomeUnknown());

    server.reply(kCustomerPay, reply(R"({"status":"success"})"));
    // The same dialog is confirmed again after all the failures, so none of them may leave it
    // blocked or change its fields.
    EXPECT_TRUE(coro::wait(pay->confirm()));
    EXPECT_EQ(fieldsOf(sent(kCustomerPay).back().body), expected);
    EXPECT_EQ(lastSnack(), trKey("303"));
}

TEST_F(OnlineParties, ASupplierPaymentGoesToTheSupplierAddresses)
{
    server.reply(kSuppliers, reply(R"({"status":"success","data":[{"id":"4","branch_id":"2","name":"Nile","balance":"75.5"}]})"));
    auto *c = started<OnlineSupplierViewControllerImp>();
    EXPECT_EQ(ids(*c), (QStringList{"4"}));
    // Here the invoices come under "invoices" instead of "data", with the id and the amount as
    // strings. Both shapes must be understood, since the customer test uses the other one.
    server.reply(kSupplierUnpaid, reply(R"({"status":"success","invoices":[{"id":"31","remaining":"75.5"}]})"));
    PartyPaymentController *pay = openPayment(c, "4");
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(fieldsOf(sent(kSupplierUnpaid).back().body), (Fields{{"supplier_id", "4"}}));
    pay->choose(QStringLiteral("31"));
    EXPECT_EQ(pay->amount->text(), QStringLiteral("75.50"));
    server.reply(kSupplierPay, reply(R"({"status":"success"})"));
    EXPECT_TRUE(coro::wait(pay->confirm()));
    // The amount is shown as "75.50" but posted as "75.5". The method was never chosen, so "cash"
    // is the default.
    EXPECT_EQ(fieldsOf(sent(kSupplierPay).back().body),
              (Fields{{"supplier_id", "4"}, {"invoice_id", "31"}, {"paid_amount", "75.5"}, {"payment_method", "cash"}, {"notes", ""}}));
}

TEST_F(OnlineParties, ANewCustomerIsPostedUnderTheServersNamesWithTheStationBranch)
{
    env.store().setBool("link_zatca", false);
    const QString kAdd = QStringLiteral("/api/customers/addcustomers.php");
    auto *c = form<OnlineCustomersAddControllerImp>(QVariantMap{{"fromInvoice", true}});
    // The spaces show which fields are trimmed: the name is posted with its trailing space, the
    // tax number without the spaces around it.
    fill(c, {{"name", "Huda "}, {"tax_number", "  300000000000003 "}});
    const Fields expected{{"name", "Huda "}, {"address", ""}, {"phone", ""}, {"taxnumber", "300000000000003"},
                          {"email", ""}, {"branch_id", "2"}, {"building_number", ""}, {"street_name", ""},
                          {"district", ""}, {"city", ""}, {"postal_code", ""}, {"additional_number", ""}};
    struct Case {
        const char *name;
        LoopbackServer::Reply reply;
        bool online;
        StatusRequest status;
        QString told;
    };
    // The status separates the outcomes: a refusal with a message is failure, an unreadable 400 is
    // serverFailure, and an unreadable 500 goes back to none with the unknown outcome message,
    // since the customer may have been stored.
    for (const Case &k : std::vector<Case>{
             {"refused", reply(R"({"status":"failure","message":"duplicate"})"), true, StatusRequest::failure, "duplicate"},
             {"HTTP 500 saying why", reply(R"({"status":"failure","message":"duplicate"})", 500), true, StatusRequest::failure, "duplicate"},
             {"HTTP 400", reply("oops", 400), true, StatusRequest::serverFailure, online_texts::serverError()},
             {"HTTP 500", reply("oops", 500), true, StatusRequest::none, online_texts::outcomeUnknown()},
             {"offline", reply(R"({"status":"success"})"), false, StatusRequest::offlineFailure, QString()}}) {
        server.reply(kAdd, k.reply);
        online = k.online;
        // Posts are counted from here because the path is shared by all cases. An online case adds
        // exactly one, so a repeated save would fail, and the offline case adds none.
        const size_t before = sent(kAdd).size();
        coro::wait(c->addCustomers());
        EXPECT_EQ(c->statusRequest, k.status) << k.name;
        if (!k.told.isEmpty())
            EXPECT_EQ(lastSnack(), k.told) << k.name;
        EXPECT_EQ(sent(kAdd).size(), before + (k.online ? 1 : 0)) << k.name;
        // After any failure the form stays open with its text, so the user can try again without
        // retyping.
        EXPECT_EQ(c->field("name")->text(), QStringLiteral("Huda ")) << k.name;
        EXPECT_TRUE(window.calls.empty()) << k.name;
    }
    online = true;
    server.reply(kAdd, reply(R"({"status":"success","data":{"id":"55","name":"Huda","branch_id":"2","balance":"0"}})"));
    coro::wait(c->addCustomers());
    EXPECT_EQ(fieldsOf(sent(kAdd).back().body), expected);
    ASSERT_FALSE(window.calls.empty());
    ASSERT_EQ(window.calls.back().what, "closeWith");
    // The id 55 exists only in the server's reply, so the window is handed the stored customer and
    // not just the typed values.
    EXPECT_EQ(window.calls.back().result.value<CustomersModel>().id, QStringLiteral("55"));
}

// A save is judged by what the reply says, whatever its HTTP status.
TEST_F(OnlineParties, ASuccessAnswerStoresTheCustomerWhateverTheHttpStatus)
{
    env.store().setBool("link_zatca", false);
    const QString kAdd = QStringLiteral("/api/customers/addcustomers.php");
    for (const int status : {201, 400, 500}) {
        SCOPED_TRACE(status);
        auto *c = form<OnlineCustomersAddControllerImp>(QVariantMap{{"fromInvoice", true}});
        fill(c, {{"name", "Huda"}});
        // Calls recorded in the previous pass are dropped. Otherwise an old closeWith carrying the
        // same id 56 would satisfy the checks for this status.
        window.calls.clear();
        server.reply(kAdd, reply(R"({"status":"success","data":{"id":"56","name":"Huda","branch_id":"2","balance":"0"}})", status));
        coro::wait(c->addCustomers());
        ASSERT_FALSE(window.calls.empty());
        ASSERT_EQ(window.calls.back().what, "closeWith");
        EXPECT_EQ(window.calls.back().result.value<CustomersModel>().id, QStringLiteral("56"));
    }
}

TEST_F(OnlineParties, WithoutABranchNothingIsPosted)
{
    server.reply("/api/managers/viewmanagers.php",
                 reply(R"({"status":"success","data":[{"id":12,"name":"Omar","user_type":"user"}]})"));
    // Both sources of a branch are taken away: the managers reply has no branch_id and the station
    // no longer stores one. The user sees an error, and no post goes out with an empty branch.
    env.store().remove("selected_branch_id");
    auto *c = form<OnlineSupplierAddControllerImp>();
    fill(c, {{"name", "Nile"}, {"phone", "0500000009"}, {"email", "a@b.co"}, {"address", "Cairo"}, {"tax_number", "300000000000003"}});
    coro::wait(c->addSupplier());
    EXPECT_TRUE(sent(QStringLiteral("/api/supplier/addsupplier.php")).empty());
    EXPECT_EQ(dialogs.snacks.back().title, trKey("105"));
    EXPECT_FALSE(lastSnack().isEmpty());
}

TEST_F(OnlineParties, AnEditedSupplierKeepsItsOwnBranch)
{
    const QString kEdit = QStringLiteral("/api/supplier/editsupplier.php");
    // The supplier belongs to branch 3 while the station is on branch 2, so the posted branch_id
    // shows which of the two was used.
    SupplierModel nile = SupplierModel::fromJson(Json{{"id", "4"}, {"branch_id", "3"}, {"name", "Nile"}, {"phone", "0500000009"},
                                                      {"email", "a@b.co"}, {"address", "Cairo"}, {"tax_number", "300000000000003"}, {"balance", "0"}});
    auto *c = form<OnlineSupplierEditControllerImp>(QVariantMap{{"supplierModel", QVariant::fromValue(nile)}});
    coro::wait(c->editSupplier());
    EXPECT_TRUE(sent(kEdit).empty());   // nothing changed
    c->field("address")->setText(QStringLiteral("Giza"));
    server.reply(kEdit, reply(R"({"status":"success"})"));
    coro::wait(c->editSupplier());
    ASSERT_EQ(sent(kEdit).size(), 1u);
    // One changed address sends the whole record, with the unchanged fields, the id and the
    // supplier's own branch.
    EXPECT_EQ(fieldsOf(sent(kEdit).back().body),
              (Fields{{"name", "Nile"}, {"address", "Giza"}, {"phone", "0500000009"}, {"taxnumber", "300000000000003"},
                      {"email", "a@b.co"}, {"id", "4"}, {"branch_id", "3"}}));
    EXPECT_EQ(window.calls.back().what, "clearAllAndOpen");
    EXPECT_EQ(window.calls.back().route, "/onlineSupplierView");
}

TEST_F(OnlineParties, ThePrintedListHoldsTheRowsShownUnderTheServersCompany)
{
    RecordingPrintService printer;
    PrintService::install(&printer);
    online_company::forget();
    server.reply("/api/company_info/viewcompanyinfo.php",
                 reply(R"({"status":"success","data":[{"id":"1","name_ar":"متجر الندى","name_en":"Nada Shop","address":"Riyadh","phone":"0110000000","tax_number":"300000000000003","logo":""}]})"));
    auto *c = started<OnlineCustomersViewControllerImp>();
    c->applyNameFilter(QStringLiteral("ali"));
    coro::wait(c->print());
    // The service is detached before the first ASSERT, which can leave the test early and destroy
    // the local printer.
    PrintService::install(nullptr);
    ASSERT_FALSE(printer.jobs.empty());
    EXPECT_EQ(printer.jobs.back().fileName, trKey("404"));
    const QString text = doctools::pdfText(printer.jobs.back().pdf).simplified();
    // The filter "ali" keeps Khalid and ALI, with 150 and -20. Looking for "20.00" accepts the
    // second balance with or without its minus sign.
    for (const QString expected : {"Nada Shop", "Khalid", "ALI", "150.00", "20.00"})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Sara"));
    EXPECT_FALSE(c->isPrinting);
}

TEST_F(OnlineParties, AUsersPasswordIsNeverListedNorLoggedAndDeletesFollowTheServer)
{
    QStringList logged;
    console::setSink([&logged](const QString &line) { logged << line; });
    const QString kUsers = QStringLiteral("/api/managers/viewmanagers.php");
    const QString kDelete = QStringLiteral("/api/managers/deletemanagers.php");
    server.reply(kUsers, reply(R"({"status":"success","data":[
 {"id":12,"name":"Amina","username":"amina","password":"s3cret-hash","user_type":"admin","branch_id":2,"is_active":1},
 {"id":14,"name":"Omar","username":"omar","password":"0mar-pass","user_type":"cashier","branch_id":3,"is_active":1}]})"));
    OnlineViewManagersControllerImp users;
    coro::wait(users.getData());
    ASSERT_EQ(users.shownManagers.size(), 2u);
    for (const ManagersModel &m : users.shownManagers) {
        // The reply did contain both passwords, so they must be dropped while the rows are read.
        // The JSON form is checked too, because it could carry the value even if the field were
        // hidden on screen.
        EXPECT_FALSE(m.password.has_value());
        EXPECT_FALSE(QString::fromStdString(m.toJson().dump()).contains("s3cret"));
    }

    // The signed-in user is never deleted; the server's refusal keeps the row.
    EXPECT_FALSE(coro::wait(users.deleteManagers(QStringLiteral("12"))));
    // User 12 is the one stored by SetUp, so this delete is refused on the station before any
    // request is made.
    EXPECT_TRUE(sent(kDelete).empty());
    server.reply(kDelete, reply(R"({"status":"failure","message":"last admin"})"));
    EXPECT_FALSE(coro::wait(users.deleteManagers(QStringLiteral("14"))));
    EXPECT_EQ(lastSnack(), QStringLiteral("last admin"));
    EXPECT_EQ(users.shownManagers.size(), 2u);
    server.reply(kDelete, reply(R"({"status":"success"})"));
    EXPECT_TRUE(coro::wait(users.deleteManagers(QStringLiteral("14"))));
    EXPECT_EQ(fieldsOf(sent(kDelete).back().body), (Fields{{"id", "14"}}));
    EXPECT_EQ(users.shownManagers.size(), 1u);

    console::setSink({});
    for (const QString &line : logged) {
        EXPECT_FALSE(line.contains("s3cret")) << line.toStdString();
        EXPECT_FALSE(line.contains("0mar-pass")) << line.toStdString();
    }
}
