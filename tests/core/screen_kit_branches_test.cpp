/*
 * Loads branches through BranchesMixin against a loopback HTTP server and checks which branch a
 * list screen ends up with. The fixture puts a Crud into the Registry, points AppLink at the
 * server and stores the signed-in id 12. A test then scripts the manager and branch replies, and
 * only afterwards loads a controller. The results are read from the controller and from the
 * captured console once the load has finished.
 */
#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "controller/shared/branches_mixin.h"
#include "platform/controller.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/loopback_server.h"
#include "support/shell_support.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

using namespace std::chrono_literals;

namespace {

// An Online list controller with the branch handling mixed in.
class BranchListController : public BranchesMixin<Controller> {
public:
    int rebuilds = 0;
    BranchListController()
    {
        // With this as context object the connection ends with the controller whose counter it
        // raises.
        QObject::connect(this, &Controller::updated, this, [this] { ++rebuilds; });
    }
};

class ScreenKitBranches : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto made = std::make_unique<Crud>();
        // The check reads online when it is called, so a test can go offline or come back after
        // Crud has moved into the Registry.
        made->setInternetCheck([this](QString) -> QCoro::Task<std::optional<bool>> { co_return online; });
        made->setTransferTimeout(3s);
        Registry::instance().put(std::move(made));
        AppLink::setServer(server.url("/api"));
        env.store().setString("id", "12");
    }
    void users(const QByteArray &list)
    {
        LoopbackServer::Reply r;
        r.body = R"({"status":"success","data":)" + list + "}";
        server.reply("/api/managers/viewmanagers.php", r);
    }
    void branchList(const QByteArray &list)
    {
        LoopbackServer::Reply r;
        r.body = R"({"status":"success","data":)" + list + "}";
        server.reply("/api/branches/viewbranches.php", r);
    }
    // The preset goes in before the load, as for a record that already has a branch, because the
    // load decides whether to keep or replace it. waitFor runs the event loop until the task is
    // done, so callers see the final state.
    std::unique_ptr<BranchListController> load(std::optional<QString> preset = std::nullopt)
    {
        auto c = std::make_unique<BranchListController>();
        c->selectedBranchId = preset;
        QCoro::waitFor(c->ensureBranchesInitialized());
        return c;
    }
    QStringList paths() const
    {
        QStringList out;
        for (const auto &r : server.requests())
            out << r.path;
        return out;
    }

    TestEnv env;
    LoopbackServer server;
    std::optional<bool> online = true;
    ConsoleCapture console;
};

// One id is a number and the other a string, and the second English name is null; both entries
// still have to become branches.
const QByteArray kTwoBranches = R"([{"id":5,"name_ar":"الرئيسي","name_en":"Main"},{"id":"6","name_ar":"الشمال","name_en":null}])";

TEST_F(ScreenKitBranches, BranchOfTheControllerByUserRecord)
{
    struct Case {
        const char *name;
        QByteArray user;   // the signed-in user's entry (id 12)
        std::optional<QString> preset;
        QByteArray branches;
        std::optional<QString> selected;
        bool all;
    };
    // An admin keeps a non-empty preset, else gets the first branch of the list: with branch_id 6
    // in the record and no preset the answer is 5. For others the record's own branch beats the
    // preset, 7 over 6, and the preset stays only when the record names none.
    const QList<Case> cases{
        {"admin takes the first branch", R"({"id":12,"name":"Amina","user_type":"admin","branch_id":6})", std::nullopt, kTwoBranches, "5", true},
        {"admin keeps the edited record's branch", R"({"id":"12","user_type":"admin"})", "6", kTwoBranches, "6", true},
        {"admin with an empty preset", R"({"id":12,"user_type":"admin"})", "", kTwoBranches, "5", true},
        {"admin without branches", R"({"id":12,"user_type":"admin"})", std::nullopt, "[]", std::nullopt, true},
        {"cashier gets the own branch", R"({"id":12,"user_type":"cashier","branch_id":7})", "6", kTwoBranches, "7", false},
        {"cashier without a branch keeps the preset", R"({"id":12,"user_type":"cashier","branch_id":null})", "6", kTwoBranches, "6", false},
        {"letter case is not an administrator", R"({"id":12,"user_type":"Admin","branch_id":"9"})", std::nullopt, kTwoBranches, "9", false},
        {"user not in the list", R"({"id":13,"user_type":"admin"})", std::nullopt, kTwoBranches, std::nullopt, false},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so the warning looked for after the loop must come from the last
        // case, the user who is not in the list.
        console.lines.clear();
        // Another user's entry stands first, so the record has to be found by id; taking the first
        // entry would select branch 1.
        users("[" + QByteArray(R"({"id":1,"user_type":"cashier","branch_id":1},)") + c.user + "]");
        branchList(c.branches);
        auto controller = load(c.preset);
        EXPECT_EQ(controller->selectedBranchId, c.selected) << c.name;
        EXPECT_EQ(controller->canViewAllBranches(), c.all) << c.name;
        EXPECT_TRUE(controller->branchesInitialized) << c.name;
        EXPECT_FALSE(controller->isLoadingBranches);
        EXPECT_EQ(controller->rebuilds, 2) << c.name;   // at the start and at the end of the load
        EXPECT_EQ(controller->branches.size(), c.branches == "[]" ? 0 : 2);
    }
    EXPECT_TRUE(console.lines.contains("⚠️ لم يتم العثور على المدير في القائمة"));
}

TEST_F(ScreenKitBranches, CashierWithoutBranchIsReported)
{
    users(R"([{"id":12,"user_type":"cashier"}])");
    branchList(kTwoBranches);
    auto c = load("3");
    EXPECT_EQ(c->selectedBranchId, "3");
    EXPECT_TRUE(console.lines.contains("⚠️ موظف بدون فرع محدد!"));
    EXPECT_TRUE(console.lines.contains("✅ تم تحميل 2 فرع"));
}

TEST_F(ScreenKitBranches, NoSignedInIdSendsNoUserRequest)
{
    env.store().remove("id");
    branchList(kTwoBranches);
    auto c = load();
    EXPECT_EQ(paths(), QStringList{"/api/branches/viewbranches.php"});
    EXPECT_FALSE(c->canViewAllBranches());
    EXPECT_EQ(c->branches.size(), 2);
    EXPECT_FALSE(c->selectedBranchId.has_value());
    EXPECT_TRUE(console.lines.contains("⚠️ لم يتم العثور على ID المستخدم"));
}

// A user record that could not be read ends the load as a failed read, never as a user
// without a branch, and the next load reads it again.
TEST_F(ScreenKitBranches, UnreachableServerEndsTheLoadAsAFailedReadThatIsReadAgain)
{
    online = false;
    auto c = load("4");
    EXPECT_FALSE(c->branchesInitialized);
    EXPECT_FALSE(c->isLoadingBranches);
    EXPECT_FALSE(c->canViewAllBranches());
    EXPECT_TRUE(c->branches.isEmpty());
    // The preset survives the failed read but is not taken for the user's branch: the scope is
    // failed and offers no filter fields.
    EXPECT_EQ(c->selectedBranchId, "4");
    EXPECT_EQ(c->readFailed, StatusRequest::offlineFailure);
    EXPECT_EQ(c->listScope().kind, branch_scope::ListScope::failed);
    EXPECT_EQ(c->listScope().failure, StatusRequest::offlineFailure);
    EXPECT_FALSE(c->listScope().fields().has_value());
    EXPECT_EQ(server.requestCount(), 0);

    online = true;
    users(R"([{"id":12,"user_type":"cashier","branch_id":4}])");
    branchList(kTwoBranches);
    // The failed load left branchesInitialized false, and the same call now loads again. Both
    // requests counted below belong to this second try.
    QCoro::waitFor(c->ensureBranchesInitialized());
    EXPECT_TRUE(c->branchesInitialized);
    EXPECT_FALSE(c->readFailed.has_value());
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_EQ(c->listScope().kind, branch_scope::ListScope::one);
    EXPECT_EQ(c->listScope().branchId, "4");
}

TEST_F(ScreenKitBranches, BranchLabelForPrintouts)
{
    auto c = std::make_unique<BranchListController>();
    EXPECT_EQ(c->getBranchNameForPDF("5"), "5");   // before the branches are loaded
    c->branches = {BranchesModel::fromJson(Json::parse(R"({"id":5,"name_ar":"الرئيسي","name_en":"Main"})")),
                   BranchesModel::fromJson(Json::parse(R"({"id":6,"name_ar":"الشمال"})"))};
    struct Case {
        std::optional<QString> id;
        QString lang;
        QString label;
    };
    // No id, an empty id and all share one label, and an unknown id such as 9 is printed as it is.
    // Branch 6 has no English name, so English gives the id and not the Arabic name; with no
    // language stored the Arabic name is used.
    for (const Case &k : {Case{std::nullopt, "ar", trKey("1349")}, Case{"", "ar", trKey("1349")},
                          Case{"all", "en", trKey("1349")}, Case{"9", "ar", "9"}, Case{"5", "ar", "الرئيسي"},
                          Case{"5", "en", "Main"}, Case{"6", "en", "6"}, Case{"6", "", "الشمال"}}) {
        if (k.lang.isEmpty())
            env.store().remove("lang");
        else
            env.store().setString("lang", k.lang);
        EXPECT_EQ(c->getBranchNameForPDF(k.id), k.label) << k.id.value_or("<absent>") << " " << k.lang;
    }
    c->onBranchChanged("6");
    EXPECT_EQ(c->selectedBranchId, "6");
    EXPECT_EQ(c->rebuilds, 1);
    EXPECT_TRUE(console.lines.contains("🔄 تم تغيير الفرع إلى: 6"));
}

} // namespace
