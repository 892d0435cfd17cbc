/*
 * Runs the online item forms and the online list against a loopback server that returns prepared
 * answers and records the requests it gets. Data flows from a controller through Crud to the
 * server, and the tests compare the recorded bodies field by field as well as the messages and
 * window calls that follow. Server address, signed-in user and settings are global state set by
 * the fixture; they must be in place before a controller is created, because it asks the server as
 * soon as it opens. Waiting for quiet lets such background requests finish. Workbook import and
 * export, the picture cache and label printing run in the same setting.
 */
#include "support/first_read.h"
#include "catalogue_fixture.h"

#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "controller/online_controller/online_items_controller/online_items_add_controller.h"
#include "controller/online_controller/online_items_controller/online_items_edit_controller.h"
#include "controller/online_controller/online_items_controller/online_items_view_controller.h"
#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/upload_files.h"
#include "core/services/server_picture_cache.h"
#include "platform/print_service.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/document_tools.h"
#include "support/loopback_server.h"
#include "support/quiet.h"

#include <QCoro/QCoroTimer>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QUrlQuery>

using namespace std::chrono_literals;

namespace {

// These paths serve twice, to prepare the server's answer and to pick out the recorded requests,
// so they carry the /api prefix of the server address.
const QString kAdd = QStringLiteral("/api/items/additems.php");
const QString kEdit = QStringLiteral("/api/items/edititems.php");
const QString kList = QStringLiteral("/api/items/viewitems.php");
const QString kDelete = QStringLiteral("/api/items/deleteitems.php");
const QString kCategories = QStringLiteral("/api/categories/viewcategories.php");
const QString kCategoryAdd = QStringLiteral("/api/categories/addcategories.php");

// Two deliberately uneven items. The first is complete, has a unit without a price and belongs to
// branch 7. The second is in branch 3, has no picture, units or barcode, and names category 6,
// which the prepared categories do not contain.
const QByteArray kItems = R"({"status":"success","data":[
  {"items_id":"1","items_name_ar":"شاي","items_name_en":"Tea","items_image":"tea.png","categories_id":"5",
   "categories_name_ar":"مشروبات","categories_name_en":"Drinks","branch_id":"7","items_barcode":"0042",
   "units":[{"unit_name_ar":"كوب","unit_name_en":"Cup","unit_price":"0","quantity":"4"}],"addons":[]},
  {"items_id":"2","items_name_ar":"كعكة","items_name_en":"Cake","categories_id":"6","branch_id":"3"}]})";

// Answers the file chooser at once with the preset path. While the path is unset it behaves like a
// chooser the user cancelled.
class PresetFile : public FileChooser {
public:
    std::optional<QString> path;
    std::optional<QString> chooseFile(const QStringList &) override { return path; }
};

// Builds the whole online setting: request layer, server address, an administrator signed in, the
// settings and the standard answers.
class OnlineCatalogue : public CatalogueTest {
protected:
    OnlineCatalogue()
    {
        auto made = std::make_unique<Crud>();
        // Reports a connection at once, so requests depend on the loopback server alone and not on
        // the network of the machine.
        made->setInternetCheck([](QString) -> QCoro::Task<std::optional<bool>> { co_return true; });
        // Limits how long an unanswered request can hold up a test; the test about unconfirmed
        // saves shortens it further.
        made->setTransferTimeout(2s);
        crud = Registry::instance().put(std::move(made));
        AppLink::setServer(server.url(QStringLiteral("/api")));
        // Matches the id in the managers answer, which is how the stored user is tied to a type
        // and a branch.
        db.store().setString(QStringLiteral("id"), QStringLiteral("12"));
        db.store().setString(QStringLiteral("selected_branch_id"), QStringLiteral("3"));
        // Written as false so that a test starts without extra requirements and switches on what
        // it needs.
        for (const char *key : {"use_units", "use_additions", "use_barcode", "show_images"})
            db.store().setBool(QString::fromLatin1(key), false);
        signIn("admin", "null");
        server.reply(QStringLiteral("/api/branches/viewbranches.php"),
                     {200, R"({"status":"success","data":[{"id":3,"name_ar":"الرئيسي","name_en":"Main"},
                                                         {"id":7,"name_ar":"الشمال","name_en":"North"}]})"});
        // Holds category 5 alone, so an item of category 6 has no known category name.
        server.reply(kCategories, {200, R"({"status":"success","data":[{"id":5,"name_ar":"مشروبات","name_en":"Drinks"}]})"});
        server.reply(kList, {200, kItems});
        // Both services get the address of a fixture member and are taken out again in the
        // destructor.
        FileChooser::install(&chooser);
        PrintService::install(&printService);
    }
    ~OnlineCatalogue() override
    {
        FileChooser::install(nullptr);
        PrintService::install(nullptr);
        // The address is global and would otherwise outlive the loopback server of this test.
        AppLink::setServer({});
    }

    // Only prepares the answer about the user, so it has to come before the controller that reads
    // it. The branch is inserted as raw JSON: 3 becomes a number and null a real null, which
    // stands for a user without a branch.
    void signIn(const char *type, const char *branch)
    {
        server.reply(QStringLiteral("/api/managers/viewmanagers.php"),
                     {200, QByteArray(R"({"status":"success","data":[{"id":12,"user_type":")") + type
                               + R"(","branch_id":)" + branch + "}]}"});
    }

    // Returns copies in the order of arrival, so back() is the latest request to that path.
    std::vector<LoopbackServer::Request> sentTo(const QString &path) const
    {
        std::vector<LoopbackServer::Request> out;
        for (const auto &r : server.requests())
            if (r.path == path)
                out.push_back(r);
        return out;
    }

    // Leaves out the parts that carry a file name and keeps the others in order, so a comparison
    // checks the order of the fields too.
    static std::vector<std::pair<QByteArray, QByteArray>> textParts(const LoopbackServer::Request &r)
    {
        std::vector<std::pair<QByteArray, QByteArray>> out;
        for (const auto &p : r.parts)
            if (p.filename.isEmpty())
                out.emplace_back(p.name, p.content);
        return out;
    }

    // Writes a real image under a name with Arabic letters and a space, so that sending the file
    // name unharmed is tested as well.
    QString picture()
    {
        const QString path = db.env().dir() + QStringLiteral("/قهوة 1.png");
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        image.save(path);
        return path;
    }

    // Opens a new add form and fills in the texts. The category is left unset, so a caller that
    // wants to save has to choose one.
    OnlineItemsAddControllerImp *addForm()
    {
        auto *c = Registry::instance().putNew<OnlineItemsAddControllerImp>();
        // The form's opening requests have to be answered first; typing starts on a form that has
        // settled.
        EXPECT_TRUE(station_test::quiet());
        bindForm(c->formKey);
        c->nameAr->setText(QStringLiteral("قهوة عربية"));
        c->nameEn->setText(QStringLiteral("Arabic coffee"));
        c->descriptionAr->setText(QStringLiteral("حارة"));
        c->descriptionEn->setText(QStringLiteral("Hot & fresh"));
        return c;
    }

    LoopbackServer server;
    // Owned by the registry; kept here so that a test can change the time-out.
    Crud *crud = nullptr;
    PresetFile chooser;
    RecordingPrintService printService;
};

using Parts = std::vector<std::pair<QByteArray, QByteArray>>;

// Checks one complete upload down to its parts: credentials, field order, the JSON of units and
// add-ons, and the bytes of the picture.
TEST_F(OnlineCatalogue, AddingAnItemSendsOneUploadWithUnitsAddOnsAndPicture)
{
    // Set before the form opens, and all on, so that units, add-ons, barcode and picture all take
    // part.
    for (const char *key : {"use_units", "use_additions", "use_barcode", "show_images"})
        db.store().setBool(QString::fromLatin1(key), true);
    // These two settings become the Basic credentials: ck_1 and cs_2 joined by a colon and encoded
    // as Base64.
    db.store().setString(QStringLiteral("upload_user"), QStringLiteral("ck_1"));
    db.store().setString(QStringLiteral("upload_password"), QStringLiteral("cs_2"));
    OnlineItemsAddControllerImp *c = addForm();
    ASSERT_EQ(c->categoriesList.size(), 1u);
    EXPECT_EQ(sentTo(kCategories).at(0).body, "branch_id=3");
    c->categoryId = QStringLiteral("5");
    c->addUnit();
    c->addUnit();
    c->setUnitText(0, "unit_name_ar", QStringLiteral("كوب"));
    // The quotes show that names are escaped inside the JSON text of the units field.
    c->setUnitText(0, "unit_name_en", QStringLiteral("Cup \"small\""));
    c->setUnitPrice(0, QStringLiteral("12"));
    c->setUnitText(1, "unit_name_ar", QStringLiteral("إبريق"));
    c->setUnitText(1, "unit_name_en", QStringLiteral("Pot"));
    // Spaces around a price are ignored, so this is sent as 7.5.
    c->setUnitPrice(1, QStringLiteral(" 7.5 "));
    c->addAddons();
    c->setAddonText(0, "addons_name_ar", QStringLiteral("هيل"));
    c->setAddonText(0, "addons_name_en", QStringLiteral("Cardamom"));
    // A price that is no number is sent as 0.0 instead of stopping the save.
    c->setAddonPrice(0, QStringLiteral("abc"));
    const QString path = picture();
    c->selectedImage = path;
    // Copied before the save, because the form is cleared afterwards. With no code at all the
    // fallback is empty and the size check fails.
    const QString barcode = c->generatedBarcode.value_or(QString());
    ASSERT_EQ(barcode.size(), 13);

    coro::wait(c->addItems());

    const auto sent = sentTo(kAdd);
    ASSERT_EQ(sent.size(), 1u);
    const LoopbackServer::Request &r = sent[0];
    EXPECT_EQ(r.header("Authorization"), "Basic " + QByteArray("ck_1:cs_2").toBase64());
    EXPECT_TRUE(r.header("Content-Type").startsWith("multipart/form-data; boundary="));
    // The order matters, as the lists are compared position by position. Prices travel as numbers,
    // and a unit typed in this form has no quantity field.
    const Parts expected{
        {"namear", "قهوة عربية"},
        {"nameen", "Arabic coffee"},
        {"descriptionar", "حارة"},
        {"descriptionen", "Hot & fresh"},
        {"categoriesid", "5"},
        {"branch_id", "3"},
        {"barcode", barcode.toUtf8()},
        {"units", R"([{"unit_name_ar":"كوب","unit_name_en":"Cup \"small\"","unit_price":12.0},)"
                  R"({"unit_name_ar":"إبريق","unit_name_en":"Pot","unit_price":7.5}])"},
        {"addons", R"([{"addons_name_ar":"هيل","addons_name_en":"Cardamom","addons_price":0.0}])"}};
    EXPECT_EQ(textParts(r), expected);
    // One part beyond the text fields: the picture, which comes last.
    ASSERT_EQ(r.parts.size(), expected.size() + 1);
    EXPECT_EQ(r.parts.back().name, "files");
    // The file name goes out as plain UTF-8, with its space.
    EXPECT_EQ(r.parts.back().filename, QStringLiteral("قهوة 1.png").toUtf8());
    EXPECT_EQ(r.parts.back().contentType, "application/octet-stream");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The picture is sent byte for byte, without being encoded anew.
    EXPECT_EQ(r.parts.back().content, file.readAll());

    // Saved: the list from scratch, reloaded with the user's type; the form is ready anew.
    EXPECT_TRUE(window.trail().contains(QStringLiteral("clearAllAndOpen")));
    EXPECT_EQ(window.calls.back().route, QStringLiteral("/onlineItemsView"));
    // The list reloads by itself after the save, so its request is looked for only once things are
    // quiet.
    EXPECT_TRUE(station_test::quiet());
    ASSERT_FALSE(sentTo(kList).empty());
    // An administrator's request names no branch; a user tied to one also sends branch_id.
    EXPECT_EQ(sentTo(kList).back().body, "user_type=user");
    EXPECT_TRUE(c->nameAr->text().isEmpty());
    EXPECT_TRUE(c->unitRows.empty());
}

// Goes through four saves of the same item: unchanged, without units, without a category, and
// finally changed. Only the last may reach the server.
TEST_F(OnlineCatalogue, EditingKeepsTheItemsBranchAndSendsTheNewPictureWithTheOldName)
{
    // Replaces the administrator of the fixture before the list is created, so the list asks for
    // branch 3 alone.
    signIn("cashier", "3");
    auto *list = Registry::instance().putNew<OnlineItemsViewControllerImp>();
    EXPECT_TRUE(station_test::quiet());
    ASSERT_EQ(list->allItems.size(), 2u);
    EXPECT_EQ(sentTo(kList).back().body, "user_type=user&branch_id=3");
    // A copy, used to open several forms, so each starts from the same item as the server sent it.
    const ItemsModel tea = list->allItems[0];

    // Removes the form opened before and makes a new one from the same item. Pointers to the
    // earlier form are invalid afterwards, which is why c is assigned again each time.
    auto makeForm = [&] {
        Registry::instance().remove<OnlineItemsEditControllerImp>();
        auto *c = Registry::instance().put(std::make_unique<OnlineItemsEditControllerImp>(
            QVariantMap{{QStringLiteral("itemsModel"), QVariant::fromValue(tea)}}));
        EXPECT_TRUE(station_test::quiet());
        bindForm(c->formKey);
        return c;
    };

    // Nothing changed: nothing sent, back to the list with the warning.
    OnlineItemsEditControllerImp *c = makeForm();
    // The fallback of -1 tells a missing price from a real 0: the server's text 0 has to arrive as
    // the number 0.
    EXPECT_EQ(c->unitRows.at(0).value("unit_price", -1.0), 0.0);
    coro::wait(c->editItems());
    EXPECT_TRUE(sentTo(kEdit).empty());
    EXPECT_EQ(window.calls.back().what, QStringLiteral("replace"));
    EXPECT_EQ(snackTexts().back(), trKey("24") + "|" + trKey("35"));

    // The add form's checks: a category, and a unit while units are in use.
    c = makeForm();
    db.store().setBool(QStringLiteral("use_units"), true);
    // Takes away the only unit, so the rule that units are required is broken.
    c->removeUnit(0);
    coro::wait(c->editItems());
    EXPECT_EQ(snackTexts().back(), trKey("105") + "|" + trKey("539"));
    // Now category and units are both missing, and the category's message appears: that check
    // comes first.
    c->categoryId.reset();
    coro::wait(c->editItems());
    EXPECT_EQ(snackTexts().back(), trKey("8") + "|" + trKey("173"));
    EXPECT_TRUE(sentTo(kEdit).empty());
    // Switched off again so that the setting does not influence the save that follows.
    db.store().setBool(QStringLiteral("use_units"), false);

    // A cashier of branch 3 edits an item of branch 7: it stays in branch 7.
    c = makeForm();
    // A new price and a new picture, so there is a change to send and the request goes out as an
    // upload.
    c->setUnitPrice(0, QStringLiteral("3.25"));
    c->selectedImage = picture();
    coro::wait(c->editItems());
    const auto sent = sentTo(kEdit);
    ASSERT_EQ(sent.size(), 1u);
    // Fields that were not edited are sent as well, including the barcode with its leading zeros.
    // The old picture's name follows in imageold, and the unit goes without the quantity the
    // server had listed.
    const Parts expected{{"namear", "شاي"},
                         {"nameen", "Tea"},
                         {"descriptionar", ""},
                         {"descriptionen", ""},
                         {"categoriesid", "5"},
                         {"branch_id", "7"},
                         {"barcode", "0042"},
                         {"id", "1"},
                         {"units", R"([{"unit_name_ar":"كوب","unit_name_en":"Cup","unit_price":3.25}])"},
                         {"addons", "[]"},
                         {"imageold", "tea.png"}};
    EXPECT_EQ(textParts(sent[0]), expected);
    EXPECT_EQ(sent[0].parts.back().name, "files");
    EXPECT_EQ(window.calls.back().what, QStringLiteral("clearAllAndOpen"));
    // The address is built from the server address, the folder for item pictures and the stored
    // name, here tea.png.
    EXPECT_EQ(c->storedImageUrl(), server.url(QStringLiteral("/api/upload/items/tea.png")));
}

// The stored selected branch is 3 while the item belongs to 7, so a form that sent the selection
// instead of the item's branch would move the item unasked.
TEST_F(OnlineCatalogue, AnAdministratorMovesAnItemOnlyByChoosingAnotherBranch)
{
    auto *list = Registry::instance().putNew<OnlineItemsViewControllerImp>();
    EXPECT_TRUE(station_test::quiet());
    const ItemsModel tea = list->allItems.at(0);
    const struct {
        const char *name;
        // Empty means the branch field is not touched at all, which differs from choosing the same
        // branch again.
        std::optional<QString> chosen;
        QString nameEn;
        QByteArray branch;
    } cases[] = {{"a new name only", std::nullopt, QStringLiteral("Green tea"), "7"},
                 {"the branch only", QStringLiteral("3"), QStringLiteral("Tea"), "3"}};
    for (const auto &t : cases) {
        SCOPED_TRACE(t.name);
        // Each case needs a form of its own, opened from the unchanged item.
        Registry::instance().remove<OnlineItemsEditControllerImp>();
        auto *c = Registry::instance().put(std::make_unique<OnlineItemsEditControllerImp>(
            QVariantMap{{QStringLiteral("itemsModel"), QVariant::fromValue(tea)}}));
        EXPECT_TRUE(station_test::quiet());
        bindForm(c->formKey);
        // Shows the item's own branch rather than the selected one.
        EXPECT_EQ(c->branchShown(), QStringLiteral("7"));
        c->nameEn->setText(t.nameEn);
        if (t.chosen)
            c->chooseBranch(t.chosen);
        // Requests add up over the cases, so each case is measured against the count before it.
        const size_t before = sentTo(kEdit).size();
        coro::wait(c->editItems());
        const auto sent = sentTo(kEdit);
        ASSERT_EQ(sent.size(), before + 1);
        // Without a picture the fields are sent as an ordinary encoded form, not as multipart, so
        // the body can be read like a query.
        const QUrlQuery form(QString::fromUtf8(sent.back().body));
        EXPECT_EQ(form.queryItemValue(QStringLiteral("branch_id")).toUtf8(), t.branch);
    }
}

// Separates a refusal, where nothing was stored, from an unknown outcome, where it may have been.
// The first shows an error, the second a warning. In both cases there is one request and the form
// keeps its contents.
TEST_F(OnlineCatalogue, ASaveTheServerDidNotConfirmKeepsTheFormAndIsNeverResent)
{
    LoopbackServer::Reply silent;
    // The server takes the request and never answers, which leads to the time-out.
    silent.never = true;
    const struct {
        const char *name;
        LoopbackServer::Reply reply;
        // Selects the way of sending, an upload or an ordinary form, because both have to treat a
        // failure alike.
        bool withPicture;
        QString message;
        QColor colour;
    } cases[] = {
        {"refused", {200, R"({"status":"failure","message":"الباركود مستخدم"})"}, false, QStringLiteral("الباركود مستخدم"),
         CustomDefaultDialogs::kError},
        {"refused with HTTP 500", {500, R"({"status":"failure","message":"الباركود مستخدم"})"}, false,
         QStringLiteral("الباركود مستخدم"), CustomDefaultDialogs::kError},
        {"HTTP 400", {400, "oops", "text/html"}, true, online_texts::serverError(), CustomDefaultDialogs::kError},
        // A server error without a readable answer may have come after the item was stored.
        {"HTTP 500", {500, "oops", "text/html"}, true, online_texts::outcomeUnknown(), CustomDefaultDialogs::kWarning},
        {"HTTP 500 without a picture", {500, "oops", "text/html"}, false, online_texts::outcomeUnknown(),
         CustomDefaultDialogs::kWarning},
        {"time-out", silent, false, online_texts::outcomeUnknown(), CustomDefaultDialogs::kWarning},
        {"time-out of an upload", silent, true, online_texts::outcomeUnknown(), CustomDefaultDialogs::kWarning},
    };
    // Shortened because two of the cases have to wait for it to run out.
    crud->setTransferTimeout(400ms);
    for (const auto &t : cases) {
        SCOPED_TRACE(t.name);
        const QString path = QStringLiteral("/api/items/additems.php");
        server.reply(path, t.reply);
        // addForm registers a new form, so the one from the case before is removed first.
        Registry::instance().remove<OnlineItemsAddControllerImp>();
        OnlineItemsAddControllerImp *c = addForm();
        c->categoryId = QStringLiteral("5");
        if (t.withPicture)
            c->selectedImage = picture();
        const int before = int(sentTo(kAdd).size());
        dialogs.snacks.clear();
        // Emptied after the form has opened, so that a call found later belongs to the save.
        window.calls.clear();

        coro::wait(c->addItems());
        // Gives a repeated request time to arrive before the requests are counted.
        EXPECT_TRUE(station_test::quiet());

        EXPECT_EQ(int(sentTo(kAdd).size()), before + 1);
        ASSERT_FALSE(dialogs.snacks.empty());
        EXPECT_EQ(dialogs.snacks.back().message, t.message);
        EXPECT_EQ(dialogs.snacks.back().background, t.colour);
        // The typed text is still there and the form is no longer saving, so the user can try
        // again.
        EXPECT_EQ(c->nameAr->text(), QStringLiteral("قهوة عربية"));
        EXPECT_EQ(c->statusRequest, StatusRequest::none);
        EXPECT_FALSE(c->isSaving);
        EXPECT_TRUE(window.calls.empty());
    }
}

// Checks how branch filter and search work together, and that a row leaves the list only after the
// server has reported success.
TEST_F(OnlineCatalogue, TheListFiltersAndDeletesOnlyWhatTheServerConfirmed)
{
    auto *list = Registry::instance().putNew<OnlineItemsViewControllerImp>();
    EXPECT_TRUE(station_test::quiet());
    // An administrator asks for every branch.
    EXPECT_EQ(sentTo(kList).back().body, "user_type=user");
    // Reads the rows shown at the moment of the call, so it can be used again after each step.
    auto ids = [&] {
        QStringList out;
        for (const ItemsModel &i : list->shownItems)
            out << i.itemsId;
        return out;
    };
    list->applyBranchFilter(QStringLiteral("7"));
    EXPECT_EQ(ids(), QStringList{"1"});
    // The case is mixed because the search ignores it. Cake matches but belongs to branch 3, so
    // with the filter on branch 7 nothing is left.
    list->search(QStringLiteral("cAk"));
    EXPECT_EQ(ids(), QStringList{});
    // Clears the branch filter but not the search text, which is why only the cake is shown.
    list->clearFilters();
    EXPECT_EQ(ids(), QStringList{"2"});
    list->search(QString());

    // The refusal comes with HTTP 200: what counts is the status inside the answer.
    server.reply(kDelete, {200, R"({"status":"failure","message":"in use"})"});
    EXPECT_FALSE(coro::wait(list->deleteItem(QStringLiteral("1"), QStringLiteral("tea.png"))));
    EXPECT_EQ(ids(), (QStringList{"1", "2"}));
    EXPECT_EQ(snackTexts().back(), trKey("105") + "|in use");
    // The picture's name goes along with the id.
    EXPECT_EQ(sentTo(kDelete).back().body, "id=1&image=tea.png");

    server.reply(kDelete, {200, R"({"status":"success"})"});
    EXPECT_TRUE(coro::wait(list->deleteItem(QStringLiteral("1"), QStringLiteral("tea.png"))));
    EXPECT_EQ(ids(), QStringList{"2"});
}

// Exports a local catalogue to a workbook and imports that file into the online form. The import
// has to match categories by name, create the missing one, skip a barcode the server already has,
// and send the remaining items with their unit quantities.
TEST_F(OnlineCatalogue, ALocalWorkbookImportsThroughTheServerWithItsUnitQuantitiesOnce)
{
    // Local ids play no part on the server: this category is matched to the server's 5 by its
    // Arabic name.
    const qint64 drinks = db.addCategory(QStringLiteral("مشروبات"), QStringLiteral("Drinks"));
    const qint64 sweets = db.addCategory(QStringLiteral("حلويات"), QStringLiteral("Sweets"));
    const qint64 tea = db.addItem(drinks, QStringLiteral("شاي"), QStringLiteral("Tea"), QStringLiteral("6221234567890"));
    db.addUnit(tea, QStringLiteral("كوب"), QStringLiteral("Cup"), 0, 4);
    db.addUnit(tea, QStringLiteral("إبريق"), QStringLiteral("Pot"), 12.5, 2);
    // The code is that of the server's tea, not of its cake. The skip therefore goes by barcode,
    // and the leading zeros have to survive the workbook.
    const qint64 cake = db.addItem(sweets, QStringLiteral("كعكة"), QStringLiteral("Cake"), QStringLiteral("0042"));
    db.addUnit(cake, QStringLiteral("قطعة"), QStringLiteral("Slice"), 3, 9);
    // Has no units and belongs to the category still to be created, so it depends on the id the
    // server returns for it.
    db.addItem(sweets, QStringLiteral("بسكويت"), QStringLiteral("Biscuit"), QStringLiteral("99"));

    auto *local = Registry::instance().put(std::make_unique<LocalAddItemsControllerImp>());
    // The local form's own read has to finish before the export is started.
    ASSERT_TRUE(first_read::wait(*local));
    const QString file = db.env().dir() + QStringLiteral("/catalogue.xlsx");
    // The path the window gives when the export asks where to save.
    window.savePath = file;
    coro::wait(local->exportItemsToExcel());
    ASSERT_TRUE(QFile::exists(file));

    // The server knows "مشروبات" and an item with the code 0042 already.
    server.reply(kCategoryAdd, {200, R"({"status":"success","data":{"id":"41"}})"});
    auto *form = Registry::instance().putNew<OnlineItemsAddControllerImp>();
    EXPECT_TRUE(station_test::quiet());
    chooser.path = file;
    coro::wait(form->importItemsFromExcel());

    const auto categories = sentTo(kCategoryAdd);
    // One request, for the sweets: the drinks exist already, and two items sharing the new
    // category do not create it twice.
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories[0].body, QByteArray("namear=") + QUrl::toPercentEncoding(QStringLiteral("حلويات"))
                                      + "&nameen=Sweets&branch_id=3");
    const auto items = sentTo(kAdd);
    ASSERT_EQ(items.size(), 2u);   // the cake is on the server already
    // The tea takes the server's id 5, and the biscuit the 41 returned for the new category.
    // Quantities are whole numbers, unlike the prices beside them.
    const struct {
        const char *nameEn, *category, *barcode, *units;
    } expected[] = {
        {"Tea", "5", "6221234567890",
         R"([{"unit_name_ar":"كوب","unit_name_en":"Cup","unit_price":0.0,"quantity":4},)"
         R"({"unit_name_ar":"إبريق","unit_name_en":"Pot","unit_price":12.5,"quantity":2}])"},
        {"Biscuit", "41", "99", "[]"},
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const QUrlQuery form(QString::fromUtf8(items[i].body));
        // QUrlQuery leaves a plus sign as it is, while an encoded form uses it for a space, so it
        // is replaced after decoding.
        auto value = [&](const char *key) {
            return form.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded).replace(QLatin1Char('+'), QLatin1Char(' '));
        };
        EXPECT_EQ(value("nameen"), QString::fromLatin1(expected[i].nameEn));
        EXPECT_EQ(value("categoriesid"), QString::fromLatin1(expected[i].category));
        EXPECT_EQ(value("branch_id"), QStringLiteral("3"));
        EXPECT_EQ(value("barcode"), QString::fromLatin1(expected[i].barcode));
        EXPECT_EQ(value("units"), QString::fromUtf8(expected[i].units));
        EXPECT_EQ(value("addons"), QStringLiteral("[]"));
    }
    // The import has to give up its busy state when it is done.
    EXPECT_FALSE(form->isImporting());
    EXPECT_TRUE(snackTexts().back().contains(trKey("1929")));
}

// Reads the exported workbook back with the import's own reader, so the test covers what a later
// import would get.
TEST_F(OnlineCatalogue, AnExportAsksOnlyForTheUsersBranchAndKeepsUnitStock)
{
    // A user tied to a branch; the list request of the export must name that branch.
    signIn("cashier", "3");
    auto *form = Registry::instance().putNew<OnlineItemsAddControllerImp>();
    EXPECT_TRUE(station_test::quiet());
    const QString file = db.env().dir() + QStringLiteral("/server.xlsx");
    window.savePath = file;
    coro::wait(form->exportItemsToExcel());
    EXPECT_EQ(sentTo(kList).back().body, "user_type=user&branch_id=3");
    ASSERT_TRUE(QFile::exists(file));
    const catalogue_import::Records read = catalogue_import::readFile(file);
    ASSERT_EQ(read.items.size(), 2u);
    EXPECT_EQ(read.items[0].categoryNameAr, QStringLiteral("مشروبات"));
    EXPECT_EQ(read.items[1].categoryNameAr, QString());   // not among the branch's categories
    ASSERT_EQ(read.items[0].units.size(), 1u);
    // The server sends the quantity as the text 4, and it comes back from the workbook as a
    // number.
    EXPECT_EQ(read.items[0].units[0].quantity, 4);
    EXPECT_FALSE(form->isExporting());
}

// Covers a picture that is kept, an answer that is no picture, and a path for which no answer was
// prepared.
TEST_F(OnlineCatalogue, AServerPictureIsFetchedOnceAndOnlyAPictureIsKept)
{
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    {
        // The inner block ends the buffer's life, so the bytes are complete before they are given
        // to the server.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    server.reply(QStringLiteral("/api/upload/items/tea.png"), {200, png, "image/png"});
    // Answers with 200, so success of the request alone must not be enough to store the content.
    server.reply(QStringLiteral("/api/upload/items/broken.png"), {200, "<html>", "text/html"});
    const ServerPictureCache cache(db.env().dir() + QStringLiteral("/pictures"));
    const QString url = server.url(QStringLiteral("/api/upload/items/tea.png"));
    EXPECT_EQ(coro::wait(cache.fetch(url)), std::optional<QByteArray>(png));
    EXPECT_EQ(coro::wait(cache.fetch(url)), std::optional<QByteArray>(png));
    // Both calls returned the picture but the server was asked once: the second came from the
    // folder.
    EXPECT_EQ(sentTo(QStringLiteral("/api/upload/items/tea.png")).size(), 1u);

    const QString broken = server.url(QStringLiteral("/api/upload/items/broken.png"));
    EXPECT_EQ(coro::wait(cache.fetch(broken)), std::nullopt);
    // Nothing stays on disk for the refused content, so a later fetch would not be served from it.
    EXPECT_FALSE(QFile::exists(cache.cachedPath(broken)));
    EXPECT_EQ(coro::wait(cache.fetch(server.url(QStringLiteral("/api/upload/items/none.png")))), std::nullopt);
}

TEST_F(OnlineCatalogue, LabelsOfAServerItemAreAReadableCode128)
{
    // Set to a value other than the 3 copies requested, to show that labels neither use nor change
    // it.
    db.store().setInt(QStringLiteral("number_of_copies"), 2);
    auto *list = Registry::instance().putNew<OnlineItemsViewControllerImp>();
    EXPECT_TRUE(station_test::quiet());
    coro::wait(list->printBarcode(QStringLiteral("0042"), QStringLiteral("شاي"), QStringLiteral("Tea"),
                                  QStringLiteral("1"), 3));
    ASSERT_EQ(printService.jobs.size(), 1u);
    EXPECT_EQ(printService.jobs[0].fileName, QStringLiteral("barcode_1.pdf"));
    const QByteArray pdf = printService.jobs[0].pdf;
    EXPECT_EQ(doctools::pdfPageSizes(pdf).size(), 3);
    // The last copy is decoded, which shows that the code is readable on it too and keeps its
    // leading zeros.
    EXPECT_EQ(doctools::decodeSymbols(doctools::pdfPageImage(pdf, 3, 300)), QStringList{QStringLiteral("0042")});
    EXPECT_EQ(db.store().getInt(QStringLiteral("number_of_copies")), 2);
}

} // namespace
