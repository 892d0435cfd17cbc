/*
 * Exercises the Online branch screens and the rules for choosing a branch, with real controllers
 * talking to a loopback server. The fixture connects the client, records snack messages and window
 * calls, and answers the list path with four fixed branches. Tests then change a reply, run one
 * coroutine to its end and compare what was sent, what the controller holds and what the store
 * keeps. The station's default branch lives in the store under selected_branch_id, so it links the
 * list, add, edit and scope tests. The last two tests need no screen: they fill or load a small
 * state object and ask which branch may be listed or written.
 */
#include "platform/catalogue_window.h"
#include "controller/online_controller/online_branches_controller/online_branches_form_controllers.h"
#include "controller/online_controller/online_branches_controller/online_branches_view_controller.h"
#include "controller/shared/branch_manager.h"
#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "core/functions/custom_default_dialogs.h"
#include "controller/shared/branch_scope.h"
#include "controller/shared/branches_mixin.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/quiet.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/shell_support.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

using namespace std::chrono_literals;

namespace {

const QString kList = QStringLiteral("/api/branches/viewbranches.php");
const QString kAdd = QStringLiteral("/api/branches/addbranches.php");
const QString kEdit = QStringLiteral("/api/branches/editbranches.php");
const QString kDelete = QStringLiteral("/api/branches/deletebranches.php");

// Ids come both as numbers and as text, and the dates include one that is no date and one null,
// yet all four rows have to load. The values also serve the search: "1" is found in the ids 1, 10
// and 21, and in the name "East 1" of branch 3.
const QByteArray kBranches = R"({"status":"success","data":[
    {"id":1,"name_ar":"الرئيسي","name_en":"Main","location_ar":"الرياض","location_en":"Riyadh","date":"2024-03-05 10:00:00"},
    {"id":"10","name_ar":"الشمال","name_en":"North","location_ar":"حائل","location_en":"Hail","date":"2024-04-01"},
    {"id":21,"name_ar":"جدة","name_en":"Jeddah","location_ar":"جدة","location_en":"Jeddah","date":"x"},
    {"id":3,"name_ar":"الشرقية","name_en":"East 1","location_ar":"الدمام","location_en":"Dammam","date":null}]})";

class OnlineBranches : public ::testing::Test {
protected:
    void SetUp() override
    {
        crud = connectToLoopback(server);
        Dialogs::install(&dialogs);
        server.reply(kList, {200, kBranches});
    }
    void TearDown() override { Dialogs::install(nullptr); }

    QStringList paths() const
    {
        QStringList out;
        for (const auto &r : server.requests())
            out << r.path;
        return out;
    }
    // Registers a new list controller and hands it back once quiet() has reported true, so tests
    // can read the loaded rows without waiting themselves. A reply meant for this first load must
    // be set before the call.
    OnlineBranchesViewControllerImp *list()
    {
        auto *c = Registry::instance().putNew<OnlineBranchesViewControllerImp>();
        EXPECT_TRUE(station_test::quiet());
        return c;
    }
    // The form on screen, every field valid.
    void bindForm(FormKey *key) { key->bind(&shownForm, [] { return true; }); }
    // The texts go in the order Arabic name, English name, Arabic location, English location. A
    // shorter list leaves the remaining fields empty, because value() returns an empty string past
    // the end. The form is bound as valid, so validation does not stop a submit.
    template <class Form>
    Form *form(Form *made, const QStringList &texts)
    {
        bindForm(made->formKey);
        made->nameAr->setText(texts.value(0));
        made->nameEn->setText(texts.value(1));
        made->locationAr->setText(texts.value(2));
        made->locationEn->setText(texts.value(3));
        return made;
    }
    // A branch without an id appears as an empty string instead of being left out, so the result
    // keeps one entry for each branch, in order.
    static QStringList ids(const std::vector<BranchesModel> &branches)
    {
        QStringList out;
        for (const BranchesModel &b : branches)
            out << b.id.value_or(QString());
        return out;
    }
    // Writes the default straight to the store, past the controller, as if it had been chosen
    // earlier. The location is left unset.
    void storeDefault(const QString &id, const QString &name)
    {
        env.store().setString(QStringLiteral("selected_branch_id"), id);
        env.store().setString(QStringLiteral("selected_branch_name"), name);
    }

    TestEnv env;
    LoopbackServer server;
    ConsoleCapture console;
    RecordingDialogs dialogs;
    RecordingCatalogueWindow window;
    Crud *crud = nullptr;
    QObject shownForm;
};

TEST_F(OnlineBranches, ListLoadsSearchesAndFollowsTheServersAnswer)
{
    OnlineBranchesViewControllerImp *c = list();
    EXPECT_EQ(c->statusRequest, StatusRequest::success);
    EXPECT_EQ(ids(c->shownBranches), (QStringList{"1", "10", "21", "3"}));
    EXPECT_EQ(server.lastRequest().body, QByteArray());

    // The search ignores case, as "nOrTh" finds branch 10, and it looks at ids and names but not
    // at locations: "Dammam" is the location of branch 3 and finds nothing. An empty text brings
    // back the whole list.
    const struct {
        const char *text;
        QStringList found;
    } searches[] = {{"1", {"1", "10", "21", "3"}}, {"nOrTh", {"10"}}, {"جدة", {"21"}}, {"Dammam", {}}, {"", {"1", "10", "21", "3"}}};
    for (const auto &s : searches) {
        c->search(QString::fromUtf8(s.text));
        EXPECT_EQ(ids(c->shownBranches), s.found) << s.text;
    }

    const struct {
        const char *name;
        LoopbackServer::Reply reply;
        StatusRequest status;
    } answers[] = {
        {"empty", {200, R"({"status":"empty"})"}, StatusRequest::empty},
        // A refused or unreadable answer is a read that failed, never a list with none.
        {"refused", {200, R"({"status":"fail"})"}, StatusRequest::serverFailure},
        {"HTTP 500", {500, "x", "text/plain"}, StatusRequest::serverFailure},
        {"not JSON", {200, "<html>", "text/html"}, StatusRequest::serverFailure},
    };
    // One controller goes through all the answers, so each status has to replace the one before
    // it. Only the explicit "empty" answer counts as an empty list.
    for (const auto &a : answers) {
        server.reply(kList, a.reply);
        QCoro::waitFor(c->getData());
        EXPECT_EQ(c->statusRequest, a.status) << a.name;
    }
}

TEST_F(OnlineBranches, ALateAnswerForAnEarlierLoadIsDropped)
{
    OnlineBranchesViewControllerImp *c = list();
    LoopbackServer::Reply slow{200, R"({"status":"success","data":[{"id":1,"name_ar":"قديم"}]})"};
    slow.delay = 400ms;
    server.reply(kList, slow);
    const int before = server.requestCount();
    QCoro::Task<> first = c->getData();
    // The first request must have reached the server before the reply is changed. Otherwise the
    // first load could pick up the new, quick answer and there would be no late one to drop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount() > before; }, 10000));
    server.reply(kList, {200, R"({"status":"success","data":[{"id":2,"name_ar":"جديد"}]})"});
    QCoro::waitFor(c->getData());
    // The second load is already finished here. Waiting for the first one as well makes sure its
    // answer, held back 400 ms, has come in before the list is checked; branch 1 from that answer
    // must not replace branch 2.
    QCoro::waitFor(std::move(first));
    EXPECT_EQ(ids(c->shownBranches), QStringList{"2"});
    EXPECT_EQ(c->statusRequest, StatusRequest::success);
}

TEST_F(OnlineBranches, DeleteWaitsForTheServerAndNeverTouchesTheDefault)
{
    storeDefault(QStringLiteral("10"), QStringLiteral("الشمال"));
    OnlineBranchesViewControllerImp *c = list();
    EXPECT_FALSE(c->defaultBranchMissing());
    // This search matches the Arabic names of branches 10 and 3. It stays in force for the rest of
    // the test, which is why shownBranches and allBranches are checked separately below.
    c->search(QStringLiteral("الش"));

    // The station's default branch: refused here, nothing sent.
    const int before = server.requestCount();
    EXPECT_FALSE(QCoro::waitFor(c->deleteBranches(QStringLiteral("10"))));
    EXPECT_EQ(server.requestCount(), before);

    // Refused by the server: the row stays, the reason is shown, no success.
    server.reply(kDelete, {200, R"({"status":"fail","message":"للفرع فواتير"})"});
    EXPECT_FALSE(QCoro::waitFor(c->deleteBranches(QStringLiteral("3"))));
    // The body shows that this request did go out, unlike the one for the default branch, so the
    // refusal comes from the server and its own message is what the snack has to carry.
    EXPECT_EQ(server.lastRequest().body, QByteArray("id=3"));
    EXPECT_TRUE(ids(c->allBranches).contains(QStringLiteral("3")));
    ASSERT_FALSE(dialogs.snacks.empty());
    EXPECT_EQ(dialogs.snacks.back().message, QStringLiteral("للفرع فواتير"));
    EXPECT_EQ(dialogs.snacks.back().background, CustomDefaultDialogs::kError);

    // Confirmed: the row goes, the search in force still applies, and only now success.
    server.reply(kDelete, {200, R"({"status":"success"})"});
    EXPECT_TRUE(QCoro::waitFor(c->deleteBranches(QStringLiteral("3"))));
    // Removing 3 from the two matches leaves 10 on screen, while the full list still holds 1, 10
    // and 21.
    EXPECT_EQ(ids(c->shownBranches), QStringList{"10"});
    EXPECT_EQ(ids(c->allBranches), (QStringList{"1", "10", "21"}));
    // A reload keeps it too (the fixture's server still lists branch 3).
    QCoro::waitFor(c->getData());
    // The loopback server returns its four fixed rows again, so 3 reappears, and the search still
    // hides 1 and 21. The reload adds no message of its own: the last snack is still the one for
    // the delete.
    EXPECT_EQ(ids(c->shownBranches), (QStringList{"10", "3"}));
    EXPECT_EQ(dialogs.snacks.back().background, CustomDefaultDialogs::kSuccess);
    EXPECT_EQ(dialogs.snacks.back().message, trKey("25"));
}

TEST_F(OnlineBranches, SettingTheDefaultStoresItInTheLanguageOfTheMoment)
{
    OnlineBranchesViewControllerImp *c = list();
    EXPECT_EQ(OnlineBranchesViewControllerImp::defaultBranchName(), std::nullopt);
    env.services().setLang(QStringLiteral("en"));
    // Index 1 is branch 10. With the language set to English, its English name and location are
    // the texts that go to the store.
    c->setDefaultBranch(c->allBranches[1]);
    EXPECT_EQ(env.store().getString(QStringLiteral("selected_branch_id")), QStringLiteral("10"));
    EXPECT_EQ(env.store().getString(QStringLiteral("selected_branch_name")), QStringLiteral("North"));
    EXPECT_EQ(env.store().getString(QStringLiteral("selected_branch_location")), QStringLiteral("Hail"));
    EXPECT_TRUE(OnlineBranchesViewControllerImp::isDefaultBranch(c->allBranches[1]));
    EXPECT_FALSE(OnlineBranchesViewControllerImp::isDefaultBranch(c->allBranches[0]));
    EXPECT_EQ(dialogs.snacks.back().message, trKey("1371") + " \"الشمال\" " + trKey("1372"));
    env.services().setLang(QStringLiteral("ar"));
    // The stored name is a copy made when the default was set, so changing the language afterwards
    // does not translate it: it still reads "North" under Arabic.
    EXPECT_EQ(OnlineBranchesViewControllerImp::defaultBranchName(), QStringLiteral("North"));

    // A default that the server no longer lists is told.
    storeDefault(QStringLiteral("99"), QStringLiteral("قديم"));
    // The missing default is worked out against the loaded list. Id 99 is not among 1, 10, 21 and
    // 3, so after this load the flag is true; with the default on 10 the delete test sees it
    // false.
    QCoro::waitFor(c->getData());
    EXPECT_TRUE(c->defaultBranchMissing());
}

TEST_F(OnlineBranches, AddingPostsTheFourTextsAndSetsTheFirstDefaultByTheServersId)
{
    // Each row pairs the default stored beforehand with the server's reply, and gives the default
    // expected afterwards. Message 1368 belongs to the case where the new branch becomes the
    // default, 1369 to the two where it does not. In the second row the server returns id 13, but
    // the station keeps 1 because it already had a default.
    const struct {
        const char *name;
        std::optional<QString> storedDefault;
        QByteArray reply;
        std::optional<QString> defaultAfter;
        const char *messageKey;
        bool noIdNote;
    } cases[] = {
        {"first branch of the station", std::nullopt, R"({"status":"success","branch_id":12})", "12", "1368", false},
        {"the station has a default", "1", R"({"status":"success","branch_id":13})", "1", "1369", false},
        {"no id in the reply: nothing invented", std::nullopt, R"({"status":"success"})", std::nullopt, "1369", true},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.name);
        // The store has to be in its starting state before the controller is made, because
        // setAsDefault is already decided right after construction: true when no default is
        // stored, false when there is one.
        env.store().remove(QStringLiteral("selected_branch_id"));
        if (t.storedDefault)
            storeDefault(*t.storedDefault, QStringLiteral("الرئيسي"));
        window.calls.clear();
        server.reply(kAdd, {200, t.reply});
        auto *add = Registry::instance().put(std::make_unique<OnlineBranchesAddControllerImp>());
        EXPECT_EQ(add->setAsDefault, !t.storedDefault.has_value());
        form(add, {"فرع  الخبر ", "Khobar & Co", "الخبر", "Khobar+1"});
        const int before = server.requestCount();
        QCoro::waitFor(add->addBranches());
        EXPECT_TRUE(station_test::quiet());

        ASSERT_GT(server.requestCount(), before);
        // The request at index before is the first one sent by this submit. The reload of the list
        // follows it, so lastRequest() would give the list call instead of the add.
        ASSERT_EQ(server.requests()[before].path, kAdd);
        // The texts travel exactly as typed, form-encoded: both inner spaces and the trailing one
        // of the Arabic name become plus signs, the ampersand becomes %26 and the typed plus
        // becomes %2B. Without that encoding an ampersand would split the field and a plus would
        // be read as a space.
        EXPECT_EQ(server.requests()[before].body,
                  QByteArray("namear=%D9%81%D8%B1%D8%B9++%D8%A7%D9%84%D8%AE%D8%A8%D8%B1+&nameen=Khobar+%26+Co"
                             "&locationar=%D8%A7%D9%84%D8%AE%D8%A8%D8%B1&locationen=Khobar%2B1"));
        EXPECT_EQ(env.store().getString(QStringLiteral("selected_branch_id")), t.defaultAfter);
        if (t.defaultAfter && !t.storedDefault) {
            // The language was not changed in this test, and the Arabic texts are the ones stored,
            // with their spaces kept.
            EXPECT_EQ(env.store().getString(QStringLiteral("selected_branch_name")), QStringLiteral("فرع  الخبر "));
            EXPECT_EQ(env.store().getString(QStringLiteral("selected_branch_location")), QStringLiteral("الخبر"));
        }
        // The order matters: the message is shown, its dialog is closed, and then the branch list
        // opens with the earlier screens cleared.
        EXPECT_EQ(window.trail(), (QStringList{"message", "closeDialog", "clearAllAndOpen"}));
        ASSERT_FALSE(window.calls.empty());
        const QString message = window.calls.front().route;
        EXPECT_TRUE(message.startsWith(trKey(t.messageKey))) << message.toStdString();
        // The extra note appears just when the reply has no branch_id. In that case the default
        // stays unset, since there is no id to store.
        EXPECT_EQ(message.contains(online_texts::noBranchIdInReply()), t.noIdNote);
        EXPECT_EQ(window.calls.back().route, QStringLiteral("/onlineBranchesView"));
        EXPECT_EQ(server.lastRequest().path, kList);   // the list loads again
        // Takes the controller out of the registry so that the next case starts with a new one,
        // which reads the store again.
        Registry::instance().remove<OnlineBranchesAddControllerImp>();
    }
}

TEST_F(OnlineBranches, AFailedAddKeepsTheFormAndIsNeverSentAgainByItself)
{
    // The silent reply never arrives, so the first case lasts as long as the time-out. A short one
    // keeps the test quick.
    crud->setTransferTimeout(300ms);
    LoopbackServer::Reply silent;
    silent.never = true;
    // The notice depends on what can be known about the outcome. With no answer, or a 500 that
    // cannot be read, the branch may have been stored, so the user is told the outcome is unknown.
    // A 400 gives the plain server error. Where the body holds a readable refusal its own message
    // is shown, whether the HTTP status is 200 or 500.
    const struct {
        const char *name;
        LoopbackServer::Reply reply;
        QString notice;
    } cases[] = {
        {"time-out after sending", silent, online_texts::outcomeUnknown()},
        // A server error without a readable answer may have come after the branch was stored.
        {"HTTP 500", {500, "x", "text/plain"}, online_texts::outcomeUnknown()},
        {"HTTP 400", {400, "x", "text/plain"}, online_texts::serverError()},
        {"refused with HTTP 500", {500, R"({"status":"fail","message":"الاسم مستخدم"})"}, QStringLiteral("الاسم مستخدم")},
        {"refused", {200, R"({"status":"fail","message":"الاسم مستخدم"})"}, QStringLiteral("الاسم مستخدم")},
    };
    // One controller and one filled form serve all five cases, so every later case also shows that
    // the failure before it left the form ready for another submit.
    auto *add = Registry::instance().put(std::make_unique<OnlineBranchesAddControllerImp>());
    form(add, {"الخبر", "Khobar", "الخبر", "Khobar"});
    for (const auto &t : cases) {
        SCOPED_TRACE(t.name);
        server.reply(kAdd, t.reply);
        const int before = server.requestCount();
        QCoro::waitFor(add->addBranches());
        EXPECT_TRUE(station_test::quiet());
        // A second request would risk storing the branch twice, since the first may have succeeded
        // without an answer. Another try is left to the user.
        EXPECT_EQ(server.requestCount() - before, 1);
        EXPECT_EQ(add->notice, t.notice);
        // The status returns to none, so the form is on screen again instead of a loading or error
        // view, and the reason is carried by notice.
        EXPECT_EQ(add->statusRequest, StatusRequest::none);
        EXPECT_EQ(add->nameEn->text(), QStringLiteral("Khobar"));
    }
    // Checked after all five failures: no window call, no default stored and no snack message.
    EXPECT_TRUE(window.calls.empty());
    EXPECT_FALSE(env.store().contains(QStringLiteral("selected_branch_id")));
    EXPECT_TRUE(dialogs.snacks.empty());
}

TEST_F(OnlineBranches, EditingPostsTheIdLastAndUnchangedSendsNothing)
{
    storeDefault(QStringLiteral("10"), QStringLiteral("الشمال"));
    // Holds the same values as branch 10 in the server's list. The edit form is filled from this
    // record, and the same record is what decides whether anything was changed.
    BranchesModel branch{QStringLiteral("10"), QStringLiteral("الشمال"), QStringLiteral("North"), QStringLiteral("حائل"),
                         QStringLiteral("Hail"), QStringLiteral("2024-04-01")};
    auto *edit = Registry::instance().put(std::make_unique<OnlineBranchesEditControllerImp>(
        QVariantMap{{QStringLiteral("branchesModel"), QVariant::fromValue(branch)}}));
    EXPECT_EQ(edit->locationEn->text(), QStringLiteral("Hail"));
    bindForm(edit->formKey);

    const int before = server.requestCount();
    QCoro::waitFor(edit->editBranches());
    // Nothing was typed, so the submit ends with a message and a return to the list, without a
    // request.
    EXPECT_EQ(server.requestCount(), before);
    EXPECT_EQ(window.trail(), QStringList{"replace"});
    EXPECT_EQ(dialogs.snacks.back().message, trKey("35"));

    edit->nameEn->setText(QStringLiteral("North Gate"));
    QCoro::waitFor(edit->editBranches());
    ASSERT_GE(server.requestCount(), before + 2);   // the edit, then the list
    EXPECT_EQ(server.requests()[before].path, kEdit);
    // All four texts are sent although only the English name was changed, and the id comes after
    // them.
    EXPECT_EQ(server.requests()[before].body,
              QByteArray("namear=%D8%A7%D9%84%D8%B4%D9%85%D8%A7%D9%84&nameen=North+Gate"
                         "&locationar=%D8%AD%D8%A7%D8%A6%D9%84&locationen=Hail&id=10"));
    EXPECT_EQ(window.trail(), (QStringList{"replace", "clearAllAndOpen"}));
    EXPECT_EQ(dialogs.snacks.back().message, trKey("1373"));
    // The stored default keeps its name until it is set again.
    EXPECT_EQ(env.store().getString(QStringLiteral("selected_branch_name")), QStringLiteral("الشمال"));

    // Opened without a branch: nothing to send.
    Registry::instance().remove<OnlineBranchesEditControllerImp>();
    auto *empty = Registry::instance().put(std::make_unique<OnlineBranchesEditControllerImp>());
    // The form is filled and valid, so the missing branch is the reason left for sending nothing.
    form(empty, {"أ", "b", "c", "d"});
    const int after = server.requestCount();
    QCoro::waitFor(empty->editBranches());
    EXPECT_EQ(server.requestCount(), after);
}

// A controller with the branch state, filled by hand.
class ScopeState : public BranchesMixin<Controller> {};

TEST_F(OnlineBranches, OneRuleForTheBranchListedAndWritten)
{
    // Builds a user record with the given type and branch. Empty braces for the branch mean that
    // the record has none, which differs from the text "null" used in one case.
    auto manager = [](const char *type, std::optional<QString> branch) {
        ManagersModel m;
        m.id = QStringLiteral("12");
        m.userType = QString::fromLatin1(type);
        m.branchId = branch;
        return m;
    };
    using K = branch_scope::ListScope;
    // The filter is the branch picked on screen, station the default in the store. For an admin
    // the list follows the filter and a new record goes to the station's branch, if that branch
    // still exists: with filter 10 and station 1, branch 10 is listed and 1 is written. For other
    // users both come from their own record, so a cashier of 21 lists and writes 21 even with
    // filter 1 and station 10. The text "null" counts as having no branch.
    const struct {
        const char *name;
        bool loaded;
        std::optional<ManagersModel> user;
        std::optional<QString> filter;
        std::optional<QString> station;
        K::Kind list;
        QString listBranch;
        std::optional<QString> write;
    } cases[] = {
        {"still loading", false, manager("admin", "1"), "1", "1", K::waiting, {}, "1"},
        {"user record unknown", true, std::nullopt, "1", "1", K::none, {}, std::nullopt},
        {"admin on one branch", true, manager("admin", "1"), "10", "1", K::one, "10", "1"},
        {"admin on all branches", true, manager("admin", {}), "all", "10", K::all, {}, "10"},
        {"admin without a station branch", true, manager("admin", {}), "all", std::nullopt, K::all, {}, std::nullopt},
        {"admin whose station branch is gone", true, manager("admin", {}), "1", "99", K::one, "1", std::nullopt},
        {"cashier: own branch, whatever the station", true, manager("cashier", "21"), "1", "10", K::one, "21", "21"},
        {"cashier without a branch", true, manager("cashier", {}), "1", "10", K::none, {}, std::nullopt},
        {"cashier with the text null", true, manager("stock", "null"), {}, "10", K::none, {}, std::nullopt},
    };
    // The known branches are 1, 10 and 21. Station 99 is therefore gone, and an admin there can
    // list but has no branch to write to.
    const QList<BranchesModel> branches{BranchesModel{QStringLiteral("1")}, BranchesModel{QStringLiteral("10")},
                                        BranchesModel{QStringLiteral("21")}};
    for (const auto &t : cases) {
        SCOPED_TRACE(t.name);
        env.store().remove(QStringLiteral("selected_branch_id"));
        if (t.station)
            env.store().setString(QStringLiteral("selected_branch_id"), *t.station);
        ScopeState state;
        state.branchesInitialized = t.loaded;
        state.currentManager = t.user;
        state.selectedBranchId = t.filter;
        state.branches = branches;
        const K scope = branch_scope::listScope(state);
        // The kind also decides the request fields: one gives a branch_id, all gives an empty
        // object, and waiting or none give no value at all. The last two must stay distinct,
        // because an empty object stands for a list without a branch limit.
        EXPECT_EQ(scope.kind, t.list);
        EXPECT_EQ(scope.branchId, t.listBranch);
        if (t.list == K::one)
            EXPECT_EQ(scope.fields(), Json({{"branch_id", t.listBranch.toStdString()}}));
        else if (t.list == K::all)
            EXPECT_EQ(scope.fields(), Json::object());
        else
            EXPECT_EQ(scope.fields(), std::nullopt);
        const branch_scope::WriteBranch write = branch_scope::writeBranch(state);
        EXPECT_EQ(write.branchId, t.write);
        // A result carries either a branch or a reason for refusing, so the refusal text is empty
        // exactly when a branch is present.
        EXPECT_EQ(write.refusal.isEmpty(), t.write.has_value());
        // A record keeps its own branch.
        EXPECT_EQ(branch_scope::writeBranch(state, QStringLiteral("21")).branchId, QStringLiteral("21"));
    }
}

TEST_F(OnlineBranches, AnAdministratorsListStartsOnTheStationsBranch)
{
    env.store().setString(QStringLiteral("id"), QStringLiteral("12"));
    server.reply(QStringLiteral("/api/managers/viewmanagers.php"),
                 {200, R"({"status":"success","data":[{"id":12,"user_type":"admin"}]})"});
    // Station 21 is in the server's list and becomes the starting filter. Station 99 is not, so
    // the filter falls to 1, the branch at the head of that list.
    for (const auto &[station, expected] : {std::pair<const char *, const char *>{"21", "21"}, {"99", "1"}}) {
        env.store().setString(QStringLiteral("selected_branch_id"), QString::fromLatin1(station));
        // A new state for each round, because a state that is already initialized could keep the
        // branch of the round before.
        ScopeState state;
        QCoro::waitFor(state.ensureBranchesInitialized());
        EXPECT_EQ(state.selectedBranchId, QString::fromLatin1(expected)) << station;
    }
}

} // namespace
