/*
 * Runs the online category controllers against a loopback HTTP server and checks both ends: what
 * the server received and what the controller shows afterwards. The fixture registers a Crud whose
 * connectivity check answers yes, points AppLink at the server and stores branch 3, so controllers
 * created later in a test pick these up. A test scripts the reply for a path, awaits the
 * controller's coroutine, then reads the recorded requests, the snack texts or the window calls. A
 * status of failure inside an HTTP 200 answer counts as a refusal.
 */
#include "catalogue_fixture.h"

#include "controller/local_controller/categories/local_view_categories_controller.h"
#include "controller/online_controller/online_categories_controller/online_categories_controllers.h"
#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/loopback_server.h"

#include <QCoro/QCoroTimer>
#include <QUrl>

using namespace std::chrono_literals;

namespace {

// Paths are compared with what the server records, so they carry the /api prefix that the address
// given to AppLink also ends in.
const QString kList = QStringLiteral("/api/categories/viewcategories.php");
const QString kAdd = QStringLiteral("/api/categories/addcategories.php");
const QString kEdit = QStringLiteral("/api/categories/editcategories.php");
const QString kDelete = QStringLiteral("/api/categories/deletecategories.php");
const QString kPrinter = QStringLiteral("/api/categories/update_printer.php");

class OnlineCategories : public CatalogueTest {
protected:
    OnlineCategories()
    {
        auto made = std::make_unique<Crud>();
        made->setInternetCheck([](QString) -> QCoro::Task<std::optional<bool>> { co_return true; });
        made->setTransferTimeout(2s);
        Registry::instance().put(std::move(made));
        AppLink::setServer(server.url(QStringLiteral("/api")));
        db.store().setString(QStringLiteral("selected_branch_id"), QStringLiteral("3"));
        // The list reply must be in place before a test creates the list controller, because that
        // controller loads without being asked.
        server.reply(kList, {200, R"({"status":"success","data":[
            {"id":5,"name_ar":"مشروبات","name_en":"Drinks","enable_printing":1,"printer_type":"network","printer_ip":"192.168.100.200:9100"},
            {"id":6,"name_ar":"حلويات","name_en":"Sweets"}]})"});
    }
    // This body runs before the server member is destroyed, so AppLink lets go of the loopback
    // address while the server still exists.
    ~OnlineCategories() override { AppLink::setServer({}); }

    int sent(const QString &path) const
    {
        int n = 0;
        for (const auto &r : server.requests())
            n += r.path == path;
        return n;
    }
    // Later matches overwrite earlier ones, so the result is the newest body for the path, or an
    // empty array if nothing was sent there.
    QByteArray lastTo(const QString &path) const
    {
        QByteArray body;
        for (const auto &r : server.requests())
            if (r.path == path)
                body = r.body;
        return body;
    }
    QStringList shown(const OnlineCategoriesViewControllerImp *c) const
    {
        QStringList out;
        for (const CategoriesModel &m : c->shownCategories)
            out << m.id;
        return out;
    }

    LoopbackServer server;
};

TEST_F(OnlineCategories, TheListLoadsForTheStationBranchAndChangesOnlyOnTheServersWord)
{
    auto *c = Registry::instance().putNew<OnlineCategoriesViewControllerImp>();
    // The wait gives the load begun by creating the controller time to finish before the list is
    // read.
    QCoro::waitFor(QCoro::sleepFor(150ms));
    EXPECT_EQ(server.lastRequest().body, "branch_id=3");
    EXPECT_EQ(shown(c), (QStringList{"5", "6"}));
    c->search(QStringLiteral("SWE"));
    EXPECT_EQ(shown(c), QStringList{"6"});

    server.reply(kDelete, {200, R"({"status":"failure","message":"للفئة أصناف"})"});
    EXPECT_FALSE(coro::wait(c->deleteCategories(QStringLiteral("6"))));
    // The search for SWE is still in force, so 6 alone is the full expected view; a refused delete
    // must not drop the row.
    EXPECT_EQ(shown(c), QStringList{"6"});
    EXPECT_EQ(snackTexts().back(), trKey("105") + QStringLiteral("|للفئة أصناف"));
    server.reply(kDelete, {200, R"({"status":"success"})"});
    EXPECT_TRUE(coro::wait(c->deleteCategories(QStringLiteral("6"))));
    // Clearing the filter shows that 6 has left the whole list and not merely the filtered view.
    c->search(QString());
    EXPECT_EQ(shown(c), QStringList{"5"});

    // This is a copy, so the new name can reach allCategories only through the controller's own
    // update.
    CategoriesModel printer = c->allCategories[0];
    printer.printerName = QStringLiteral("مطبخ");
    EXPECT_TRUE(coro::wait(c->updateCategoryPrinter(printer)));
    EXPECT_TRUE(lastTo(kPrinter).endsWith("&enable_printing=1&branch_id=3")) << lastTo(kPrinter).toStdString();
    EXPECT_EQ(c->allCategories[0].printerName, QStringLiteral("مطبخ"));

    // Without the station's branch nothing is sent under an invented one.
    db.store().remove(QStringLiteral("selected_branch_id"));
    // A printer request has already gone out above, so the check compares counts instead of
    // expecting zero.
    const int before = sent(kPrinter);
    EXPECT_FALSE(coro::wait(c->updateCategoryPrinter(printer)));
    EXPECT_EQ(sent(kPrinter), before);
}

TEST_F(OnlineCategories, FormsSendTheirNamesAndKeepThemWhenRefused)
{
    auto *add = Registry::instance().putNew<OnlineCategoriesAddControllerImp>();
    bindForm(add->formKey);
    add->nameAr->setText(QStringLiteral("مخبوزات"));
    add->nameEn->setText(QStringLiteral("Bakery"));
    server.reply(kAdd, {200, R"({"status":"failure","message":"الاسم مكرر"})"});
    coro::wait(add->addCategories());
    EXPECT_EQ(sent(kAdd), 1);
    EXPECT_EQ(add->nameAr->text(), QStringLiteral("مخبوزات"));
    EXPECT_EQ(snackTexts().back(), trKey("105") + QStringLiteral("|الاسم مكرر"));

    server.reply(kAdd, {200, R"({"status":"success"})"});
    coro::wait(add->addCategories());
    EXPECT_EQ(lastTo(kAdd), QByteArray("namear=") + QUrl::toPercentEncoding(QStringLiteral("مخبوزات")) + "&nameen=Bakery&branch_id=3");
    EXPECT_EQ(window.calls.back().route, QStringLiteral("/onlineCategoriesView"));

    CategoriesModel drinks;
    drinks.id = QStringLiteral("5");
    drinks.nameAr = QStringLiteral("مشروبات");
    drinks.nameEn = QStringLiteral("Drinks");
    auto *edit = Registry::instance().put(std::make_unique<OnlineCategoriesEditControllerImp>(
        QVariantMap{{QStringLiteral("categoriesModel"), QVariant::fromValue(drinks)}}));
    bindForm(edit->formKey);
    coro::wait(edit->editCategories());
    EXPECT_EQ(sent(kEdit), 0);
    EXPECT_EQ(snackTexts().back(), trKey("24") + "|" + trKey("35"));
    edit->nameEn->setText(QStringLiteral("Hot drinks"));
    coro::wait(edit->editCategories());
    // The space travels as a plus sign and the Arabic name percent-encoded; unlike the add form,
    // the edit body ends with the category id and carries no branch.
    EXPECT_EQ(lastTo(kEdit), QByteArray("namear=") + QUrl::toPercentEncoding(QStringLiteral("مشروبات")) + "&nameen=Hot+drinks&id=5");
}

} // namespace
