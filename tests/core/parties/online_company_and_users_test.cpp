// The company information and the users kept on the business server, and the branch the
// party forms write: what each form posts, and what the user sees when the server says
// yes, says no, answers with an error or cannot be reached.
#include "platform/catalogue_window.h"
#include "controller/online_controller/online_company_info_controller/online_company_info_controllers.h"
#include "controller/online_controller/online_managers_controller/online_managers_form_controllers.h"
#include "controller/online_controller/online_managers_controller/online_view_managers_controller.h"
#include "controller/online_controller/online_parties_controller/online_party_forms.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "core/functions/custom_default_dialogs.h"
#include "data/model/customers_model.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/coro_wait.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_replies.h"
#include "support/test_env.h"
#include "support/zatca_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoro/QCoroTimer>
#include <QImage>
#include <QUrlQuery>

using namespace std::chrono_literals;

namespace {

using online_test::reply;

// Replies are registered and requests looked up by path, so both sides share these constants.
const QString kCompany = QStringLiteral("/api/company_info/viewcompanyinfo.php");
const QString kCompanyAdd = QStringLiteral("/api/company_info/addcompanyinfo.php");
const QString kCompanyEdit = QStringLiteral("/api/company_info/editcompanyinfo.php");
const QString kUsers = QStringLiteral("/api/managers/viewmanagers.php");
const QString kUserAdd = QStringLiteral("/api/managers/addmanagers.php");
const QString kUserEdit = QStringLiteral("/api/managers/editmanagers.php");

using Fields = QList<std::pair<QString, QString>>;

// Decodes a form-encoded body into name and value pairs in the order they were posted; tests rely
// on that order when they compare whole lists or pick an entry by index.
Fields fieldsOf(QByteArray body)
{
    // QUrlQuery leaves a plus sign as it is, while form encoding uses it for a blank. "Nada+Shop"
    // becomes "Nada%20Shop" and then "Nada Shop"; a real plus travels as %2B and is not touched
    // here.
    body.replace('+', "%20");
    return QUrlQuery(QString::fromLatin1(body)).queryItems(QUrl::FullyDecoded);
}

// The text parts of an upload, and the file part's name and size.
Fields partsOf(const LoopbackServer::Request &r)
{
    Fields out;
    // A part with a filename yields that filename instead of its bytes, so an uploaded logo
    // appears as {"files", "logo.png"} beside the plain text fields.
    for (const LoopbackServer::Part &p : r.parts)
        out << std::pair{QString::fromUtf8(p.name), p.filename.isEmpty() ? QString::fromUtf8(p.content)
                                                                         : QString::fromUtf8(p.filename)};
    return out;
}

// PNG is lossless, so a test can compare a pixel of the picture it gets back with the exact colour
// given here.
QByteArray pngBytes(const QColor &colour)
{
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// One record serves as the server's answer and, through storedCompany(), as the model an edit form
// opens with. Its id and logo name come back in the edit's posted fields as id and oldlogo.
const QByteArray kRecord = R"({"status":"success","data":[{"id":"1","name_ar":"متجر الندى","name_en":"Nada Shop",
 "address":"Riyadh","phone":"0110000000","return_date":"7","tax_number":"300000000000003","email":"shop@nada.sa",
 "logo":"nada.png","date":"2026-01-01"}]})";

// Runs the online controllers against a loopback server, with recorders in place of the real
// dialogs and window. SetUp describes a working shop; a test then replaces single replies, flips
// the online flag or changes the store before it acts, and reads the outcome from the requests,
// snacks and window calls.
class OnlineAdministration : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.services().setLang("en");
        // The flag is handed over by address, so a test that sets online later changes the
        // connection state without connecting again.
        connectToLoopback(server, 1s, &online);
        Dialogs::install(&dialogs);
        CatalogueWindow::install(&window);
        // This id belongs to Amina in the user list registered below, so the signed-in user starts
        // as an active administrator whose branch is also the station's.
        env.store().setString("id", "12");
        env.store().setString("selected_branch_id", "2");
        server.reply("/api/branches/viewbranches.php",
                     reply(R"({"status":"success","data":[{"id":2,"name_ar":"الرئيسي","name_en":"Main"},{"id":3,"name_ar":"الشمال","name_en":"North"}]})"));
        users(R"([{"id":12,"name":"Amina","username":"amina","user_type":"admin","branch_id":2,"is_active":1}])");
        server.reply(kCompany, reply(kRecord));
        // The logo is answered with raw image bytes and their type, not with a JSON reply.
        server.reply("/api/upload/logo/nada.png", {200, pngBytes(Qt::darkGreen), "image/png"});
    }
    // Runs while the recorders still exist, so nothing global keeps pointing at them afterwards.
    // The console sink is reset too, because a test may have installed one that refers to its own
    // local list.
    void TearDown() override
    {
        CatalogueWindow::install(nullptr);
        Dialogs::install(nullptr);
        console::setSink({});
    }

    // Wraps the list in a success answer and replaces the earlier one, so a test can change who
    // exists between two saves.
    void users(const QByteArray &list) { server.reply(kUsers, reply(R"({"status":"success","data":)" + list + "}")); }

    // Returns the requests for one path in the order the server lists them, counted from the start
    // of the test. Counts therefore add up over several saves, and an empty result means that
    // nothing was posted at all.
    std::vector<LoopbackServer::Request> sent(const QString &path) const
    {
        std::vector<LoopbackServer::Request> out;
        for (const auto &r : server.requests())
            if (r.path == path)
                out.push_back(r);
        return out;
    }
    QString lastSnack() const { return dialogs.snacks.empty() ? QString() : dialogs.snacks.back().message; }
    // The saved form's message shows a second, then the list opens anew and reads itself.
    bool reopened() const
    {
        // Polls while the event loop runs, for up to ten seconds, and waits for the network to go
        // quiet only once the reopening was seen. It judges by the last recorded call, so a later
        // call of another kind would hide the reopening.
        return QTest::qWaitFor([this] { return !calls().isEmpty() && calls().last().startsWith("clearAllAndOpen"); }, 10000)
               && online_test::quiet();
    }
    // Flattens each recorded call to its kind plus its route, for example "replace
    // /onlineViewManagers", or to the kind alone when the route is empty, as with "closeDialog".
    // For a message the second part is the text shown.
    QStringList calls() const
    {
        QStringList out;
        for (const auto &c : window.calls)
            out << c.what + (c.route.isEmpty() ? QString() : " " + c.route);
        return out;
    }

    // Builds a controller, starts it and waits until its opening requests are done, so a test
    // begins with a loaded form. The fixture owns the controller; the returned pointer stays valid
    // until the fixture is destroyed.
    template <class C, class... Args>
    C *made(Args &&...args)
    {
        auto owned = std::make_unique<C>(std::forward<Args>(args)...);
        // The plain pointer is taken before the move, which leaves owned empty.
        C *c = owned.get();
        controllers.push_back(std::move(owned));
        c->onInit();
        // An ASSERT would not compile here, since it returns without a value and this function
        // returns a pointer.
        EXPECT_TRUE(online_test::quiet());
        return c;
    }

    // Writes a real picture into the test's own directory; the given name is the one the upload
    // should carry.
    QString logoFile(const char *name = "logo.png")
    {
        const QString path = env.dir() + "/" + name;
        QImage picture(32, 32, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        picture.save(path, "PNG");
        return path;
    }

    // The blank after the English name and those around the tax number are deliberate: the tests
    // expect the posted values without them.
    static void fillCompany(LocalCompanyInfoFormController *c)
    {
        c->nameAr->setText(QStringLiteral("متجر الندى"));
        c->nameEn->setText(QStringLiteral("Nada Shop "));
        c->phone->setText(QStringLiteral("0110000000"));
        c->email->setText(QStringLiteral("shop@nada.sa"));
        c->returnDate->setText(QStringLiteral("7"));
        c->address->setText(QStringLiteral("Riyadh"));
        c->taxNumber->setText(QStringLiteral(" 300000000000003 "));
    }

    // Members are destroyed in reverse order, so the controllers go first, while the window,
    // dialogs, server and environment they work with still exist.
    TestEnv env;
    LoopbackServer server;
    ZatcaScopedTexts texts{QStringLiteral("en")};
    RecordingDialogs dialogs;
    RecordingCatalogueWindow window;
    bool online = true;
    std::vector<std::unique_ptr<Controller>> controllers;
};

// Parses the sample record afresh on each call, so every edit form starts from the same unchanged
// values.
CompanyInfoModel storedCompany()
{
    return CompanyInfoModel::fromJson(Json::parse(kRecord.toStdString())["data"][0]);
}

} // namespace

TEST_F(OnlineAdministration, TheCompanyScreenShowsTheServersRecordAndItsLogo)
{
    struct Case {
        const char *name;
        LoopbackServer::Reply reply;
        bool online;
        StatusRequest status;
        size_t records;
    };
    // An empty data list is a success with no records, while the word "empty" has a status of its
    // own. The offline case keeps a good reply registered, so its zero records can only come from
    // the flag.
    for (const Case &k : std::vector<Case>{{"record", reply(kRecord), true, StatusRequest::success, 1},
                                           {"none yet", reply(R"({"status":"success","data":[]})"), true, StatusRequest::success, 0},
                                           {"empty", reply(R"({"status":"empty"})"), true, StatusRequest::empty, 0},
                                           {"refused", reply(R"({"status":"failure"})"), true, StatusRequest::serverFailure, 0},
                                           {"HTTP 500", reply("oops", 500), true, StatusRequest::serverFailure, 0},
                                           {"offline", reply(kRecord), false, StatusRequest::offlineFailure, 0}}) {
        server.reply(kCompany, k.reply);
        online = k.online;
        // A new controller for each case keeps records and status of the previous case from
        // leaking into the next.
        OnlineCompanyInfoViewControllerImp view;
        coro::wait(view.getData());
        EXPECT_EQ(view.statusRequest, k.status) << k.name;
        // Must stop the test on a mismatch, because the first record is indexed right after it.
        ASSERT_EQ(view.records.size(), k.records) << k.name;
        if (k.records) {
            EXPECT_EQ(view.records[0].nameEn, QStringLiteral("Nada Shop"));
            EXPECT_EQ(view.logoPicture(view.records[0]).pixelColor(1, 1), QColor(Qt::darkGreen)) << k.name;
        }
    }
    // Only the first case yields a record with a logo name, so the whole loop asks for the picture
    // once.
    EXPECT_EQ(sent(QStringLiteral("/api/upload/logo/nada.png")).size(), 1u);
}

TEST_F(OnlineAdministration, ANewCompanyIsUploadedWithItsLogoUnderTheServersNames)
{
    auto *c = made<OnlineCompanyInfoAddControllerImp>();
    fillCompany(c);
    // Every field is filled but no logo is chosen, so the missing logo is the only reason for the
    // refusal, and it is found before anything is sent.
    coro::wait(c->addCompanyInfo());
    EXPECT_TRUE(sent(kCompanyAdd).empty());
    EXPECT_EQ(dialogs.snacks.back().title, trKey("8"));
    EXPECT_EQ(lastSnack(), trKey("47"));

    ASSERT_TRUE(c->dropImage({logoFile()}));
    struct Case {
        const char *name;
        LoopbackServer::Reply reply;
        StatusRequest status;
        QString told;
    };
    // The body decides more than the HTTP code: a 500 with a readable failure is a plain refusal
    // and shows the server's own message, while a 500 with "oops" leaves the outcome unknown. A
    // 400 without a readable answer counts as a server error.
    for (const Case &k : std::vector<Case>{
             {"refused", reply(R"({"status":"failure","message":"no space"})"), StatusRequest::failure, "no space"},
             {"HTTP 500 saying why", reply(R"({"status":"failure","message":"no space"})", 500), StatusRequest::failure, "no space"},
             {"HTTP 400", reply("oops", 400), StatusRequest::serverFailure, online_texts::serverError()},
             // A server error without a readable answer may have come after the record was stored.
             {"HTTP 500", reply("oops", 500), StatusRequest::none, online_texts::outcomeUnknown()}}) {
        server.reply(kCompanyAdd, k.reply);
        coro::wait(c->addCompanyInfo());
        EXPECT_EQ(c->statusRequest, k.status) << k.name;
        EXPECT_EQ(lastSnack(), k.told) << k.name;
        // No window call means the form stays open after each failure, so the user can try again.
        EXPECT_TRUE(window.calls.empty()) << k.name;
        // The typed text keeps its trailing blank: trimming applies to the posted value, not to
        // the field.
        EXPECT_EQ(c->nameEn->text(), QStringLiteral("Nada Shop ")) << k.name;
    }
    server.reply(kCompanyAdd, reply(R"({"status":"success"})"));
    coro::wait(c->addCompanyInfo());
    ASSERT_TRUE(reopened());
    const auto posted = sent(kCompanyAdd);
    // Four failed attempts and one success make five; the attempt without a logo never reached the
    // server.
    ASSERT_EQ(posted.size(), 5u);
    // Blanks around a value never reach printed headers or the e-invoice.
    EXPECT_EQ(partsOf(posted.back()),
              (Fields{{"namear", "متجر الندى"}, {"nameen", "Nada Shop"}, {"taxnumber", "300000000000003"},
                      {"address", "Riyadh"}, {"phone", "0110000000"}, {"return_date", "7"}, {"email", "shop@nada.sa"},
                      {"files", "logo.png"}}));
    // The whole list is compared, so the order counts and an additional or missing step fails as
    // well.
    EXPECT_EQ(calls(), (QStringList{"back", "message " + trKey("25"), "closeDialog",
                                    "clearAllAndOpen /onlineCompanyInfoView"}));
    // The company view is registered after the reopening, and the request checked next shows that
    // its record was read from the server.
    EXPECT_NE(Registry::instance().find<OnlineCompanyInfoViewControllerImp>(), nullptr);
    EXPECT_FALSE(sent(kCompany).empty());
}

TEST_F(OnlineAdministration, TheCompanyEditPostsOnlyAChangeAndKeepsTheOldLogoByName)
{
    auto *c = made<OnlineCompanyInfoEditControllerImp>(
        QVariantMap{{"companyInfoModel", QVariant::fromValue(storedCompany())}});
    EXPECT_EQ(c->nameEn->text(), QStringLiteral("Nada Shop"));
    // The stored logo is fetched by the name in the record and must be awaited, unlike the text
    // fields, which are filled when the form opens.
    EXPECT_EQ(coro::wait(c->storedLogo()).pixelColor(0, 0), QColor(Qt::darkGreen));

    // A blank at the end is no change: the record is kept trimmed.
    c->address->setText(QStringLiteral("Riyadh "));
    coro::wait(c->editCompanyInfo());
    EXPECT_TRUE(sent(kCompanyEdit).empty());
    EXPECT_EQ(calls(), QStringList{"replace /onlineCompanyInfoView"});
    EXPECT_EQ(dialogs.snacks.back().title, trKey("24"));
    EXPECT_EQ(lastSnack(), trKey("35"));
    // Drops the "replace" of the unchanged save, so the first and last calls checked further down
    // belong to the real save.
    window.calls.clear();

    // The seller's VAT number is held to the customers' rule while e-invoicing is on.
    env.store().setBool("link_zatca", true);
    // Two digits break the rule, so the save must stop in the form, before any request.
    c->taxNumber->setText(QStringLiteral("12"));
    coro::wait(c->editCompanyInfo());
    EXPECT_TRUE(sent(kCompanyEdit).empty());
    // Puts the stored number back; otherwise the tax check would also block the saves below.
    c->taxNumber->setText(QStringLiteral("300000000000003"));

    // Differs from the stored 7, so from here on there is a change to post.
    c->returnDate->setText(QStringLiteral("14"));
    online = false;
    coro::wait(c->editCompanyInfo());
    EXPECT_EQ(c->statusRequest, StatusRequest::offlineFailure);
    EXPECT_TRUE(sent(kCompanyEdit).empty());
    // The form is still the same one: after the offline failure the typed 14 is kept and goes out
    // with the next save.
    online = true;
    server.reply(kCompanyEdit, reply(R"({"status":"success"})"));
    coro::wait(c->editCompanyInfo());
    ASSERT_TRUE(reopened());
    // The unchanged, the invalid and the offline attempts sent nothing, so this is the first edit
    // the server sees.
    ASSERT_EQ(sent(kCompanyEdit).size(), 1u);
    // Without a new picture the edit travels as an ordinary form body, and oldlogo tells the
    // server which logo the record has.
    EXPECT_EQ(fieldsOf(sent(kCompanyEdit).back().body),
              (Fields{{"namear", "متجر الندى"}, {"nameen", "Nada Shop"}, {"taxnumber", "300000000000003"},
                      {"address", "Riyadh"}, {"phone", "0110000000"}, {"return_date", "14"},
                      {"email", "shop@nada.sa"}, {"id", "1"}, {"oldlogo", "nada.png"}}));
    EXPECT_EQ(calls().last(), "clearAllAndOpen /onlineCompanyInfoView");
    EXPECT_EQ(calls().first(), "message " + trKey("25"));

    // A new logo alone is a change, and travels as the upload's file.
    auto *again = made<OnlineCompanyInfoEditControllerImp>(
        QVariantMap{{"companyInfoModel", QVariant::fromValue(storedCompany())}});
    ASSERT_TRUE(again->dropImage({logoFile("new.png")}));
    coro::wait(again->editCompanyInfo());
    ASSERT_EQ(sent(kCompanyEdit).size(), 2u);
    const Fields parts = partsOf(sent(kCompanyEdit).back());
    // The nine text fields of the earlier edit plus the file make ten. The check stops the test
    // before entries 8 and 9 are read.
    ASSERT_EQ(parts.size(), 10);
    EXPECT_EQ(parts[8], (std::pair<QString, QString>{"oldlogo", "nada.png"}));
    EXPECT_EQ(parts[9].first, "files");
}

TEST_F(OnlineAdministration, ANewUserIsPostedWithTheTypesPermissionsAndNeverLogsThePassword)
{
    QStringList logged;
    // Installed before the controller is made, so lines logged while the form opens are collected
    // too.
    console::setSink([&logged](const QString &line) { logged << line; });
    auto *c = made<OnlineAddManagersControllerImp>();
    EXPECT_EQ(c->selectedType, "cashier");
    EXPECT_FALSE(c->canViewAllBranches || c->canTransferStock || c->canUpdateStock || c->canAddItems || c->canDeleteItems);
    EXPECT_TRUE(c->isActive);
    EXPECT_EQ(c->branches.size(), 2);
    // On the add form, picking a type also sets the permissions that belong to it: stock switches
    // on three and leaves adding and deleting items off.
    c->updatePermissions("stock");
    EXPECT_TRUE(c->canViewAllBranches && c->canTransferStock && c->canUpdateStock);
    EXPECT_FALSE(c->canAddItems || c->canDeleteItems);
    c->userName->setText("omar");
    c->name->setText(QStringLiteral("عمر"));
    // The start of the password has only letters and digits, which URL encoding leaves alone, so
    // the search for "Pa55" at the end also finds it in a logged request body.
    c->password->setText("Pa55-word!");

    // Only an administrator sees every branch, so anyone else needs one.
    coro::wait(c->addManagers());
    EXPECT_TRUE(sent(kUserAdd).empty());
    EXPECT_EQ(lastSnack(), trKey("1355"));
    // Branch ids are text in the form although the server lists them as numbers; 3 also differs
    // from the station's branch 2, so the posted value must come from this choice.
    c->chooseBranch(QStringLiteral("3"));

    struct Case {
        const char *name;
        LoopbackServer::Reply reply;
        bool online;
        StatusRequest status;
        QString told;
    };
    // A refusal with a reason gives the same result with HTTP 200 and 500: the form returns to no
    // status and shows the server's words. The offline case has a success reply waiting, which
    // must not be reached.
    for (const Case &k : std::vector<Case>{
             {"fail", reply(R"({"status":"fail","message":"username taken"})"), true, StatusRequest::none, "username taken"},
             {"HTTP 500 saying why", reply(R"({"status":"fail","message":"username taken"})", 500), true, StatusRequest::none, "username taken"},
             {"HTTP 400", reply("oops", 400), true, StatusRequest::serverFailure, online_texts::serverError()},
             {"HTTP 500", reply("oops", 500), true, StatusRequest::none, online_texts::outcomeUnknown()},
             {"offline", reply(R"({"status":"success"})"), false, StatusRequest::offlineFailure, trKey("737")}}) {
        server.reply(kUserAdd, k.reply);
        online = k.online;
        coro::wait(c->addManagers());
        EXPECT_EQ(c->statusRequest, k.status) << k.name;
        EXPECT_EQ(lastSnack(), k.told) << k.name;
        EXPECT_TRUE(window.calls.empty()) << k.name;
    }
    online = true;
    server.reply(kUserAdd, reply(R"({"status":"success"})"));
    coro::wait(c->addManagers());
    ASSERT_TRUE(reopened());
    // Permissions and the active state are posted as "1" or "0", and the ones that are off are
    // sent as well.
    EXPECT_EQ(fieldsOf(sent(kUserAdd).back().body),
              (Fields{{"username", "omar"}, {"name", "عمر"}, {"password", "Pa55-word!"}, {"usertype", "stock"},
                      {"branch_id", "3"}, {"can_view_all_branches", "1"}, {"can_transfer_stock", "1"},
                      {"can_update_stock", "1"}, {"can_add_items", "0"}, {"can_delete_items", "0"}, {"is_active", "1"}}));
    EXPECT_EQ(calls(), (QStringList{"message " + trKey("25"), "closeDialog", "clearAllAndOpen /onlineViewManagers"}));

    // An administrator may be saved without a branch.
    auto *admin = made<OnlineAddManagersControllerImp>();
    // No branch is chosen for this user; the save passes only because the type is administrator.
    admin->updatePermissions("admin");
    admin->userName->setText("boss");
    admin->name->setText("Boss");
    admin->password->setText("x");
    coro::wait(admin->addManagers());
    const Fields sentAdmin = fieldsOf(sent(kUserAdd).back().body);
    EXPECT_EQ(sentAdmin[3], (std::pair<QString, QString>{"usertype", "admin"}));
    // The field is still posted, with an empty value, so the entries after it keep their
    // positions.
    EXPECT_EQ(sentAdmin[4], (std::pair<QString, QString>{"branch_id", ""}));

    // Without any logged line the loop below would pass while proving nothing.
    ASSERT_FALSE(logged.isEmpty());
    for (const QString &line : logged)
        EXPECT_FALSE(line.contains("Pa55")) << line.toStdString();
}

TEST_F(OnlineAdministration, AnEditedUserKeepsThePasswordUnlessANewOneIsTyped)
{
    // Permissions left out of this record count as off: they are posted as "0" further down.
    const ManagersModel omar = ManagersModel::fromJson(
        Json{{"id", "14"}, {"user_name", "omar"}, {"name", "Omar"}, {"user_type", "cashier"}, {"branch_id", "3"},
             {"can_update_stock", "1"}, {"is_active", "1"}});
    auto *c = made<OnlineEditManagersControllerImp>(QVariantMap{{"managersModel", QVariant::fromValue(omar)}});
    // The password starts empty, so an empty field can stand for "keep the old one".
    EXPECT_TRUE(c->password->text().isEmpty());
    EXPECT_EQ(c->branchId, QStringLiteral("3"));
    coro::wait(c->editManagers());
    EXPECT_TRUE(sent(kUserEdit).empty());
    EXPECT_EQ(calls(), QStringList{"replace /onlineViewManagers"});
    EXPECT_EQ(lastSnack(), trKey("35"));
    EXPECT_EQ(dialogs.snacks.back().background, CustomDefaultDialogs::kWarning);

    // On the edit form the type changes alone.
    c->chooseType("stock");
    EXPECT_FALSE(c->canViewAllBranches);
    EXPECT_TRUE(c->canUpdateStock);
    server.reply(kUserEdit, reply(R"({"status":"success"})"));
    coro::wait(c->editManagers());
    ASSERT_EQ(sent(kUserEdit).size(), 1u);
    // The password is left out altogether rather than sent empty, so usertype directly follows
    // name, at index 2.
    EXPECT_EQ(fieldsOf(sent(kUserEdit).back().body),
              (Fields{{"username", "omar"}, {"name", "Omar"}, {"usertype", "stock"}, {"branch_id", "3"},
                      {"can_view_all_branches", "0"}, {"can_transfer_stock", "0"}, {"can_update_stock", "1"},
                      {"can_add_items", "0"}, {"can_delete_items", "0"}, {"is_active", "1"}, {"id", "14"}}));
    EXPECT_EQ(window.calls.back().route, "/onlineViewManagers");

    c->password->setText("n3w");
    coro::wait(c->editManagers());
    ASSERT_EQ(sent(kUserEdit).size(), 2u) << lastSnack().toStdString();
    // With a typed password the field appears between name and usertype and takes index 2.
    EXPECT_EQ(fieldsOf(sent(kUserEdit).back().body)[2], (std::pair<QString, QString>{"password", "n3w"}));
}

TEST_F(OnlineAdministration, TheLastActiveAdministratorKeepsTheRole)
{
    const ManagersModel amina = ManagersModel::fromJson(
        Json{{"id", "12"}, {"user_name", "amina"}, {"name", "Amina"}, {"user_type", "admin"}, {"branch_id", "2"},
             {"is_active", "1"}});
    server.reply(kUserEdit, reply(R"({"status":"success"})"));
    // The second administrator is inactive, so Amina is the only one who counts.
    users(R"([{"id":12,"name":"Amina","user_type":"admin","branch_id":2,"is_active":1},
              {"id":15,"name":"Old","user_type":"admin","is_active":0}])");
    auto *c = made<OnlineEditManagersControllerImp>(QVariantMap{{"managersModel", QVariant::fromValue(amina)}});
    c->chooseType("cashier");
    coro::wait(c->editManagers());
    EXPECT_TRUE(sent(kUserEdit).empty());
    EXPECT_EQ(lastSnack(), LocalManagersFormController::lastAdministratorText());
    EXPECT_EQ(c->statusRequest, StatusRequest::none);

    OnlineViewManagersControllerImp list;
    coro::wait(list.getData());
    // Signs in as someone else, so the refused deletion is about the last administrator and not
    // about removing oneself.
    env.store().setString("id", "99");
    EXPECT_FALSE(coro::wait(list.deleteManagers("12")));
    EXPECT_EQ(lastSnack(), LocalManagersFormController::lastAdministratorText());
    EXPECT_TRUE(sent(QStringLiteral("/api/managers/deletemanagers.php")).empty());

    // With a second active administrator the change goes through.
    users(R"([{"id":12,"name":"Amina","user_type":"admin","branch_id":2,"is_active":1},
              {"id":16,"name":"Sami","user_type":"admin","is_active":1}])");
    c->chooseBranch(QStringLiteral("2"));
    // The edit form is the one refused above. It goes through now without being reopened, so the
    // save does not rely on the user list as it was when the form opened.
    coro::wait(c->editManagers());
    ASSERT_EQ(sent(kUserEdit).size(), 1u);
    EXPECT_EQ(fieldsOf(sent(kUserEdit).back().body)[2], (std::pair<QString, QString>{"usertype", "cashier"}));
}

TEST_F(OnlineAdministration, APartyAddFormAtAStationWithoutABranchSendsTheUserHome)
{
    env.store().remove("selected_branch_id");
    // Opening the form is enough to raise the question; no field is filled and nothing is saved.
    made<OnlineSupplierAddControllerImp>();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].title, trKey("483"));
    EXPECT_EQ(dialogs.questions[0].message, trKey("1352"));
    EXPECT_EQ(dialogs.questions[0].yes, trKey("1353"));
    EXPECT_EQ(calls(), QStringList{"clearAllAndOpen /onlineHome"});

    env.store().setString("selected_branch_id", "2");
    made<OnlineCustomersAddControllerImp>();
    // The count still includes the first form's question, so one means that the second form,
    // opened with a branch, asked nothing.
    EXPECT_EQ(dialogs.questions.size(), 1u);
}

TEST_F(OnlineAdministration, AnAdministratorMovesAPartyToTheBranchChosenOthersKeepItsOwn)
{
    const QString kEdit = QStringLiteral("/api/customers/editcustomers.php");
    // Huda has no tax number or address details; with the link off, the e-invoicing rules cannot
    // be what stops these saves.
    env.store().setBool("link_zatca", false);
    server.reply(kEdit, reply(R"({"status":"success"})"));
    // The customer's branch 3 differs from the station's and the user's branch 2, so the posted id
    // shows which of them was used.
    const CustomersModel huda = CustomersModel::fromJson(
        Json{{"id", "9"}, {"branch_id", "3"}, {"name", "Huda"}, {"phone", ""}, {"email", ""}, {"address", ""},
             {"tax_number", ""}, {"building_number", ""}, {"street_name", ""}, {"district", ""}, {"city", ""},
             {"postal_code", ""}, {"additional_number", ""}, {"balance", "0"}});
    auto *c = made<OnlineCustomersEditControllerImp>(QVariantMap{{"customersModel", QVariant::fromValue(huda)}});
    EXPECT_EQ(c->selectedBranchId, QStringLiteral("3"));
    // Opening and saving without a change posts nothing, which also shows that the form did not
    // quietly switch to the station's branch.
    coro::wait(c->editCustomers());
    EXPECT_TRUE(sent(kEdit).empty());
    c->onBranchChanged(QStringLiteral("2"));
    coro::wait(c->editCustomers());
    ASSERT_EQ(sent(kEdit).size(), 1u);
    EXPECT_EQ(fieldsOf(sent(kEdit).back().body)[1], (std::pair<QString, QString>{"branch_id", "2"}));

    // A cashier's edit keeps the customer where it is.
    users(R"([{"id":12,"name":"Omar","user_type":"cashier","branch_id":2,"is_active":1}])");
    // The signed-in id is still 12, but the server now lists that user as a cashier, and a new
    // form picks up the new role.
    auto *cashier = made<OnlineCustomersEditControllerImp>(QVariantMap{{"customersModel", QVariant::fromValue(huda)}});
    // A changed name is needed, since an unchanged record would not be posted and there would be
    // no branch to check.
    cashier->field("name")->setText("Huda A");
    coro::wait(cashier->editCustomers());
    ASSERT_EQ(sent(kEdit).size(), 2u);
    // The customer's own branch 3 is posted, not the cashier's 2, and not the 2 that the
    // administrator's form sent before.
    EXPECT_EQ(fieldsOf(sent(kEdit).back().body)[1], (std::pair<QString, QString>{"branch_id", "3"}));
}
