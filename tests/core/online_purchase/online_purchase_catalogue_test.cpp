#include "controller/online_controller/online_purchases_invoice_controller/online_purchases_invoice_add_controller.h"
#include "core/class/crud.h"
#include "core/localization/my_translation.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/coro_wait.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

const QString kAll = QStringLiteral("/api/purchases_invoice/viewallinvoiceitems.php");
const QString kCategory = QStringLiteral("/api/purchases_invoice/viewinvoiceitems.php");
const QString kCategories = QStringLiteral("/api/purchases_invoice/viewinvoicecategories.php");

struct Catalogue {
    TempDatabase t;
    RecordingDialogs dialogs;
    LoopbackServer server;
    OnlinePurchasesInvoiceAddControllerImp *picker = nullptr;

    explicit Catalogue(const char *userType, const char *branch)
    {
        Dialogs::install(&dialogs);
        t.store().setString("id", "7");
        t.store().setString("selected_branch_id", "3");
        if (*userType)
            t.store().setString("userType", userType);
        connectToLoopback(server);
        server.reply("/api/managers/viewmanagers.php",
                     {.body = QStringLiteral(R"({"status":"success","data":[{"id":"7","user_type":"%1","branch_id":"%2"}]})")
                                  .arg(QString::fromLatin1(*userType ? userType : "user"), QString::fromLatin1(branch))
                                  .toUtf8()});
        server.reply("/api/branches/viewbranches.php",
                     {.body = R"({"status":"success","data":[{"id":"5","name_ar":"الفرع","name_en":"Branch"}]})"});
        server.reply(kCategories, {.body = R"({"status":"success","categories":{"data":[{"id":"4","name_ar":"مشروبات","name_en":"Drinks"}]}})"});
        server.reply(kAll, {.body = R"({"status":"success","data":[
            {"items_id":"11","items_name_ar":"شاي","items_name_en":"green Tea","items_barcode":"6281000000011"},
            {"items_id":"12","items_name_ar":"قهوة","items_name_en":"Coffee"}]})"});
        // A category's reply may hold one item as an object.
        server.reply(kCategory, {.body = R"({"status":"success","data":{"items_id":"12","items_name_ar":"قهوة","items_name_en":"Coffee"}})"});
        picker = Registry::instance().put(std::make_unique<OnlinePurchasesInvoiceAddControllerImp>());
        // Registering starts the picker's own loads once the branch is known; awaited loads
        // begin only after its item list was asked for, so that one cannot overtake them.
        QElapsedTimer clock;
        clock.start();
        while (lastBody(kAll).isEmpty() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        coro::wait(picker->loadAllItems());
        coro::wait(picker->loadCategories());
    }
    ~Catalogue()
    {
        Registry::instance().clear();
        Dialogs::install(nullptr);
    }
    QByteArray lastBody(const QString &path) const
    {
        QByteArray body;
        for (const LoopbackServer::Request &r : server.requests())
            if (r.path == path)
                body = r.body;
        return body;
    }
};

} // namespace

// Who sees what: a user of a branch asks for that branch in all three loads (after the
// category's id); an administrator, who has no branch filter in the picker, asks for no
// branch and buys from every branch's items; an unset user type is "user".
TEST(OnlinePurchaseCatalogue, LoadsCarryTheUsersBranchScope)
{
    {
        Catalogue c("", "3");
        coro::wait(c.picker->loadItems(QStringLiteral("4")));
        EXPECT_EQ(c.lastBody(kAll), "user_type=user&branch_id=3");
        EXPECT_EQ(c.lastBody(kCategories), "user_type=user&branch_id=3");
        EXPECT_EQ(c.lastBody(kCategory), "user_type=user&id=4&branch_id=3");
    }
    {
        Catalogue c("admin", "");
        EXPECT_EQ(c.lastBody(kAll), "user_type=admin");
        EXPECT_EQ(c.lastBody(kCategories), "user_type=admin");
    }
}

// The lists read: categories from their wrapper, a one-object category reply as one item,
// and the search over all items by either name or barcode, whatever the letter case.
TEST(OnlinePurchaseCatalogue, RepliesFillTheListsAndTheSearchFindsByNameOrBarcode)
{
    Catalogue c("user", "3");
    ASSERT_EQ(c.picker->categories().size(), 1u);
    ASSERT_EQ(c.picker->allItems().size(), 2u);
    ASSERT_NE(c.picker->itemByBarcode(QStringLiteral(" 6281000000011 ")), nullptr);
    EXPECT_EQ(c.picker->itemByBarcode(QStringLiteral("6281000000011"))->itemsId, "11");
    EXPECT_EQ(c.picker->itemByBarcode(QString()), nullptr);

    c.picker->changeCategories(0, QStringLiteral("4"));
    coro::wait(c.picker->loadItems(QStringLiteral("4")));
    ASSERT_EQ(c.picker->shownItems().size(), 1u);
    EXPECT_EQ(c.picker->shownItems()[0].itemsId, "12");
    for (const char *query : {"GREEN", "628100"}) {
        SCOPED_TRACE(query);
        c.picker->setSearchQuery(QString::fromLatin1(query));
        ASSERT_EQ(c.picker->shownItems().size(), 1u);
        EXPECT_EQ(c.picker->shownItems()[0].itemsId, "11");
    }
    // A failed load says so on the list's overlay.
    c.server.reply(kAll, {.status = 500, .body = "oops"});
    coro::wait(c.picker->loadAllItems());
    EXPECT_EQ(c.picker->statusRequest(), StatusRequest::serverFailure);
    EXPECT_EQ(c.picker->allItems().size(), 2u);
}

// A user whose record has no branch is told so once, with whom to ask, and nothing is asked
// for (the server would answer every branch's items).
TEST(OnlinePurchaseCatalogue, AUserWithoutABranchIsToldAndAsksForNothing)
{
    const auto savedTables = Translator::instance().tables();
    Translator::instance().setTables(MyTranslation::keys());
    const std::pair<const char *, QString> languages[] = {
        {"en", QStringLiteral("No branch assigned. Please contact the administrator.")},
        {"ar", QStringLiteral("لم يتم تعيين فرع. يرجى الاتصال بالمدير.")}};
    for (const auto &[language, told] : languages) {
        SCOPED_TRACE(language);
        TempDatabase t;
        RecordingDialogs dialogs;
        Dialogs::install(&dialogs);
        Translator::instance().setLanguage(QString::fromLatin1(language));
        LoopbackServer server;
        t.store().setString("id", "7");
        t.store().setString("selected_branch_id", "3");
        connectToLoopback(server);
        server.reply("/api/managers/viewmanagers.php",
                     {.body = R"({"status":"success","data":[{"id":"7","user_type":"user","branch_id":null}]})"});
        server.reply("/api/branches/viewbranches.php",
                     {.body = R"({"status":"success","data":[{"id":"5","name_ar":"الفرع","name_en":"Branch"}]})"});
        auto *picker = Registry::instance().put(std::make_unique<OnlinePurchasesInvoiceAddControllerImp>());
        coro::wait(picker->loadCatalogue());
        coro::wait(picker->loadAllItems());
        for (const LoopbackServer::Request &r : server.requests())
            EXPECT_TRUE(r.path.endsWith("viewmanagers.php") || r.path.endsWith("viewbranches.php")) << r.path.toStdString();
        ASSERT_EQ(dialogs.snacks.size(), 1u);
        EXPECT_EQ(dialogs.snacks[0].message, told);
        Registry::instance().clear();
        Dialogs::install(nullptr);
        Translator::instance().setLanguage(QString());
    }
    Translator::instance().setTables(savedTables);
}
