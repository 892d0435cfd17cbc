/*
 * Checks rules the screens share: which menu groups and routes a user sees, what logging out
 * clears, how the focus chain opens and closes, when a form key validates, and who may open an
 * administration route. The menu and logout tests call plain functions. The focus tests on a
 * controller put it into the Registry, which starts it, and then process events, because the
 * opening focus is delivered by the event loop. The access tests use a fake user table that
 * answers at once or on demand.
 */
#include "controller/focus_node_mixin.h"
#include "controller/shared/admin_access.h"
#include "controller/shared/signed_in_user.h"
#include "core/shared/top_menu_table.h"
#include "platform/controller.h"
#include "platform/registry.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

QStringList labels(const QList<TopMenuGroup> &groups)
{
    QStringList out;
    for (const auto &g : groups)
        out << g.labelKey;
    return out;
}

QStringList entryKeys(const TopMenuGroup &g)
{
    QStringList out;
    for (const auto &e : g.entries)
        out << e.labelKey;
    return out;
}

TEST(TopMenu, GroupsForAdministratorsAndOthers)
{
    struct Case {
        bool online, admin;
        QStringList groups;
        int itemsEntries;
    };
    const QStringList everyone{"10", "420", "422", "424", "428", "435"};
    // Administrators get the extra group 397 at index 5, before the last one, so 435 moves from
    // index 5 to 6. Index 4 is 428 in both lists, and there an administrator has six entries
    // instead of five.
    const QStringList admins{"10", "420", "422", "424", "428", "397", "435"};
    for (const Case &c : {Case{false, false, everyone, 5}, Case{true, false, everyone, 5},
                          Case{false, true, admins, 6}, Case{true, true, admins, 6}}) {
        const auto groups = (c.online ? &top_menu::onlineGroups : &top_menu::localGroups)(c.admin);
        EXPECT_EQ(labels(groups), c.groups) << c.online << c.admin;
        EXPECT_EQ(groups[4].entries.size(), c.itemsEntries);
        const QString prefix = c.online ? "/online" : "/local";
        for (const auto &g : groups)
            for (const auto &e : g.entries)
                EXPECT_TRUE(e.route.startsWith(prefix)) << e.route;
    }
    EXPECT_EQ(entryKeys(top_menu::localGroups(true)[5]),
              QStringList({"634", "1455", "33", "26", "431", "432", "875", "433", "434", "159"}));
    // Online: the branch entries sit between Closing Record and Managers.
    EXPECT_EQ(entryKeys(top_menu::onlineGroups(true)[5]),
              QStringList({"634", "1455", "82", "83", "33", "26", "431", "432", "875", "433", "434", "159"}));
    EXPECT_EQ(top_menu::onlineGroups(true)[5].entries[2].route, "/onlineBranchesView");
    EXPECT_EQ(top_menu::localGroups(false)[3].entries[3].route, "/localSupplierAdd");
    EXPECT_EQ(top_menu::localGroups(false)[6 - 1].entries[0].route, "/localFinancialReportsView");
}

TEST(TopMenu, AdministrationRoutesAreTheAdminOnlyEntries)
{
    const QStringList local = top_menu::administrationRoutes(&top_menu::localGroups);
    // The 11 are the ten entries of group 397 and the one entry that group 428 has only for
    // administrators. Online adds the two branch entries, which gives 13.
    EXPECT_EQ(local.size(), 11);
    EXPECT_TRUE(local.contains("/localWarehouseView"));
    EXPECT_TRUE(local.contains("/localViewManagers"));
    EXPECT_TRUE(local.contains("/localCompanyInfoView"));
    EXPECT_FALSE(local.contains("/localStockView"));
    const QStringList online = top_menu::administrationRoutes(&top_menu::onlineGroups);
    EXPECT_EQ(online.size(), 13);
    EXPECT_TRUE(online.contains("/onlineBranchesAdd"));
}

TEST(TopMenu, OnlyTheExactWordAdminIsAnAdministrator)
{
    TestEnv env;
    struct Case {
        std::optional<QString> type;
        bool admin;
    };
    // The stored word is compared as it is: no trimming, no change of letter case, and a missing
    // value is not an administrator.
    for (const Case &c : {Case{std::nullopt, false}, Case{"admin", true}, Case{"Admin", false},
                          Case{"ADMIN", false}, Case{"cashier", false}, Case{"admin ", false}}) {
        if (c.type)
            env.store().setString("userType", *c.type);
        else
            env.store().remove("userType");
        EXPECT_EQ(top_menu::isAdministrator(env.store()), c.admin) << c.type.value_or("<unset>");
    }
}

TEST(Logout, ForgetsTheUserAndReturnsToTheModesSignIn)
{
    struct Case {
        QString mode, route, stepKey, otherStepKey;
    };
    for (const Case &c : {Case{"online", "/onlineLogin", "online_step", "local_step"},
                          Case{"local", "/localLogin", "local_step", "online_step"},
                          Case{"", "", "", ""}}) {
        TestEnv env;
        auto &s = env.store();
        for (const char *k : {"id", "userName", "name", "userType", "user_token"})
            s.setString(k, "x");
        s.setInt("user_id", 12);
        // Both steps start at 2, so the checks can tell that only the step of the mode in use goes
        // back to 1. Without a mode there is no route and no step to check.
        s.setString("online_step", "2");
        s.setString("local_step", "2");
        if (!c.mode.isEmpty())
            s.setString("mode", c.mode);
        s.setString("lang", "en");
        s.setString("selected_branch_id", "3");
        s.setString("selected_branch_name", "Main");
        EXPECT_EQ(signed_in_user::logout(s), c.route) << c.mode;
        // A shared station keeps no live token of the user who left.
        for (const char *k : {"id", "userName", "name", "userType", "user_token", "user_id"})
            EXPECT_FALSE(s.contains(k)) << k;
        if (!c.stepKey.isEmpty()) {
            EXPECT_EQ(s.string(c.stepKey), "1");
            EXPECT_EQ(s.string(c.otherStepKey), "2");
            EXPECT_EQ(s.string("mode"), c.mode);
        }
        EXPECT_EQ(s.string("lang"), "en");
        EXPECT_EQ(s.string("selected_branch_id"), "3");
        EXPECT_EQ(s.string("selected_branch_name"), "Main");
    }
}

// A form controller with the focus chain, as the add and edit forms make them.
class FormController : public FocusNodeMixin<Controller> {
public:
    int opening = 1;
    void onInit() override
    {
        Controller::onInit();
        initializeFocusNodes();
        requestInitialFocus(focusNode(opening));
    }
};

// One with its own close hook, which releases its own things before the mixin's.
class OwnCloseController : public FormController {
public:
    std::vector<QString> *log = nullptr;
    void onClose() override
    {
        // Reads focus1 on both sides of the base call to record when the nodes go. The log is
        // still written after that, so it has to outlive the controller.
        log->push_back(focus1 ? "own, nodes alive" : "own, nodes gone");
        FormController::onClose();
        log->push_back(focus1 ? "after, nodes alive" : "after, nodes gone");
    }
};

// Plays the input field of a node: it attaches an object and counts the focus requests. The
// connection uses field as context and so ends with the recorder, whose address the lambda holds.
struct FocusRecorder {
    QObject field;
    int requests = 0;
    explicit FocusRecorder(FocusNode *node)
    {
        node->attach(&field);
        QObject::connect(node, &FocusNode::focusRequested, &field, [this] { ++requests; });
    }
};

TEST(FocusChain, OpeningFieldGetsTheFocusAfterTheFormIsDrawn)
{
    TestEnv env;
    auto made = std::make_unique<FormController>();
    // Set before put, because put runs onInit, which reads it.
    made->opening = 2;
    FormController *c = Registry::instance().put(std::move(made));
    for (int n = 1; n <= FocusNodeBank::kNodeCount; ++n)
        ASSERT_NE(c->focusNode(n), nullptr) << n;
    FocusRecorder first(c->focus1), second(c->focus2);
    EXPECT_FALSE(c->initialFocusRequested);   // not while the screen is being built
    EXPECT_EQ(second.requests, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(c->initialFocusRequested);
    EXPECT_EQ(second.requests, 1);
    EXPECT_EQ(first.requests, 0);
    c->requestInitialFocus(c->focus1);   // given once per controller
    QCoreApplication::processEvents();
    EXPECT_EQ(first.requests, 0);
}

TEST(FocusChain, TwoEarlyRequestsRunInOrderAndTheLaterWins)
{
    TestEnv env;
    FocusNodeBank bank;
    bank.initializeFocusNodes();
    FocusNode *winner = nullptr;
    for (FocusNode *n : {bank.focus3, bank.focus5}) {
        QObject::connect(n, &FocusNode::focusRequested, [&winner, n] { winner = n; });
        n->attach(n);
    }
    // The flag is still false while a request waits, so the second one is not turned away as a
    // repeat. Both run in turn and focus5 has the last word.
    bank.requestInitialFocus(bank.focus3);
    bank.requestInitialFocus(bank.focus5);
    QCoreApplication::processEvents();
    EXPECT_EQ(winner, bank.focus5);
    EXPECT_TRUE(bank.initialFocusRequested);
}

TEST(FocusChain, ClosingDisposesAll24NodesOnce)
{
    TestEnv env;
    std::vector<QString> log;
    auto made = std::make_unique<OwnCloseController>();
    made->log = &log;
    OwnCloseController *c = Registry::instance().put(std::move(made));
    int disposed = 0;
    for (int n = 1; n <= FocusNodeBank::kNodeCount; ++n)
        QObject::connect(c->focusNode(n), &FocusNode::disposed, [&disposed] { ++disposed; });
    // remove closes the controller: its own hook logs while the nodes live, then the base hook
    // disposes them. No events were processed before, so the focus request from onInit is still
    // waiting at this point.
    ASSERT_TRUE(Registry::instance().remove<OwnCloseController>());
    EXPECT_EQ(disposed, 24);
    EXPECT_EQ(log, (std::vector<QString>{"own, nodes alive", "after, nodes gone"}));
    QCoreApplication::processEvents();   // the pending opening focus finds no controller
}

TEST(FormKeyTest, ValidatesOnlyWhileAFormIsBound)
{
    FormKey key;
    EXPECT_FALSE(key.hasState());
    EXPECT_FALSE(key.validate());
    int runs = 0;
    {
        QObject form;
        // The binding lasts as long as the form object. At the end of this block the form is
        // destroyed, and the key goes back to answering false without calling the function.
        key.bind(&form, [&runs] { ++runs; return true; });
        EXPECT_TRUE(key.validate());
        EXPECT_EQ(runs, 1);
    }
    EXPECT_FALSE(key.hasState());   // the form went with its screen
    EXPECT_FALSE(key.validate());
}

// The user table of a mode, answering at once or later.
class FakeUsers : public UserRecordLookup {
public:
    QHash<QString, QString> types;   // id → type of an active user
    bool later = false;
    int reads = 0;
    std::vector<std::function<void()>> pending;
    void activeUserType(const QString &id, std::function<void(std::optional<QString>)> done) override
    {
        ++reads;
        std::optional<QString> type;
        if (types.contains(id))
            type = types.value(id);
        if (later)
            pending.push_back([done, type] { done(type); });
        else
            done(type);
    }
    void answer()
    {
        // Moved out before the calls, so a read started from inside a callback goes into pending
        // and not into the list being walked.
        auto calls = std::move(pending);
        for (auto &c : calls)
            c();
    }
};

class AdminAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.store().setString("mode", "local");
        auto users = std::make_unique<FakeUsers>();
        // access takes ownership of the table, so the tests keep only a plain pointer to count
        // reads and to release answers.
        local = users.get();
        local->types = {{"1", "admin"}, {"2", "cashier"}, {"3", "warehouse"}};
        access.setLookup("local", std::move(users));
    }
    void signIn(const QString &id, const QString &storedType)
    {
        env.store().setString("id", id);
        env.store().setString("userType", storedType);
    }

    TestEnv env;
    QStringList retried;
    // Declared after env and retried, since it is built from the store and its callback writes to
    // the list.
    AdminRouteAccess access{env.store(), [this](const QString &r) { retried << r; }};
    FakeUsers *local = nullptr;
};

TEST_F(AdminAccessTest, TheUsersOwnRecordDecidesNotTheSettingsFile)
{
    struct Case {
        QString id, storedType, route;
        bool allowed;
    };
    // User 2 is a cashier in the table, so a stored admin does not open the managers view, while
    // the customers view is open because it is no administration route. An unknown or empty id
    // opens no administration route. The table answers at once, so no route has to be retried.
    for (const Case &c : {Case{"1", "admin", "/localViewManagers", true},
                          Case{"2", "admin", "/localViewManagers", false},   // the settings file says admin
                          Case{"2", "cashier", "/localCustomersView", true},
                          Case{"2", "cashier", "/localCashierClosure", false},
                          Case{"3", "warehouse", "/localWarehouseView", true},
                          Case{"3", "warehouse", "/localEmployeesView", false},
                          Case{"9", "admin", "/localCompanyInfoView", false},   // no active user 9
                          Case{"", "admin", "/localExpensesAdd", false}}) {
        signIn(c.id, c.storedType);
        EXPECT_EQ(access.allows(c.route), c.allowed) << c.id << " " << c.route;
    }
    EXPECT_TRUE(retried.isEmpty());
}

TEST_F(AdminAccessTest, ARecordReadLaterOpensTheRouteThen)
{
    local->later = true;
    signIn("1", "admin");
    EXPECT_FALSE(access.allows("/localEmployeesView"));
    EXPECT_FALSE(access.allows("/localEmployeesView"));
    EXPECT_EQ(local->reads, 1);   // one read at a time
    local->answer();
    // Asked for twice but retried once, and by then the answer is known, so the next question
    // needs no read.
    EXPECT_EQ(retried, QStringList{"/localEmployeesView"});
    EXPECT_TRUE(access.allows("/localEmployeesView"));   // known now
    EXPECT_EQ(local->reads, 1);

    // Signed out while the record was read: nothing opens.
    access.forget();
    // forget dropped the known type, so user 2 is read anew. The id is gone when the answer
    // arrives, and the list keeps its one entry from before.
    signIn("2", "cashier");
    EXPECT_FALSE(access.allows("/localSalaryManagementView"));
    env.store().remove("id");
    local->answer();
    EXPECT_EQ(retried.size(), 1);
}

TEST_F(AdminAccessTest, AnotherUserOrModeIsReadAfresh)
{
    signIn("1", "admin");
    access.prefetch();
    EXPECT_EQ(local->reads, 1);
    EXPECT_TRUE(access.allows("/localViewManagers"));
    signIn("2", "admin");
    EXPECT_FALSE(access.allows("/localViewManagers"));
    // The second read comes from the change of user: the question for user 1 used the type that
    // prefetch had read.
    EXPECT_EQ(local->reads, 2);
    env.store().setString("mode", "online");   // no Online lookup installed: closed
    EXPECT_FALSE(access.allows("/onlineViewManagers"));
    EXPECT_TRUE(access.allows("/onlineHome"));
}

} // namespace
