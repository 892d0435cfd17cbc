/*
 * Builds the Online item and category screens (list, add form, edit form) against a loopback
 * server and checks what they show, once in English and once in Arabic. The fixture stores the
 * signed-in user, the selected branch and the feature switches, then queues one canned answer for
 * each list address, all before a screen exists. Each pass opens the list first, because the
 * record given to the edit form is taken from the list controller once the server's rows have
 * arrived. Controllers sit in a process-wide registry, so each block removes its own before the
 * next begins.
 */
#include "controller/local_controller/items/local_view_items_controller.h"
#include "controller/local_controller/categories/local_view_categories_controller.h"
#include "controller/online_controller/online_categories_controller/online_categories_controllers.h"
#include "controller/online_controller/online_items_controller/online_items_add_controller.h"
#include "controller/online_controller/online_items_controller/online_items_edit_controller.h"
#include "controller/online_controller/online_items_controller/online_items_view_controller.h"
#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "widget/general/branch_selector_widget.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "screen/online_screen/online_categories/online_categories_screens.h"
#include "screen/online_screen/online_items/online_items_screens.h"
#include "support/loopback_server.h"
#include "support/online_screens.h"
#include "support/test_env.h"
#include "support/zatca_support.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_table_view_screen.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Two rows of different shape: the tea fills every field, with one unit and one add-on, while the
// cake has no descriptions, picture, units or add-ons, so the list must also cope with absent
// keys. The ids are strings here but numbers in the category and branch answers, and must still
// match: "5" is Drinks, "7" is North.
const QByteArray kItems = R"({"status":"success","data":[
  {"items_id":"1","items_name_ar":"شاي أخضر","items_name_en":"Green tea","items_description_ar":"ساخن","items_description_en":"Hot",
   "items_image":"tea.png","categories_id":"5","categories_name_ar":"مشروبات","categories_name_en":"Drinks","branch_id":"7",
   "branches_name_ar":"الشمال","branches_name_en":"North","items_barcode":"6221234567890",
   "units":[{"unit_name_ar":"كوب","unit_name_en":"Cup","unit_price":"4.5","quantity":"12"}],
   "addons":[{"addons_name_ar":"نعناع","addons_name_en":"Mint","addons_price":"1"}]},
  {"items_id":"2","items_name_ar":"كعكة الشوكولاتة","items_name_en":"Chocolate cake","categories_id":"6",
   "categories_name_ar":"حلويات","categories_name_en":"Sweets","branch_id":"3","branches_name_ar":"الرئيسي",
   "branches_name_en":"Main","items_barcode":"0042"}]})";

using screen_test::settle;

class OnlineCatalogueScreens : public OnlineScreensTest {
protected:
    void SetUp() override
    {
        connectServer();
        env.store().setString(QStringLiteral("id"), QStringLiteral("12"));
        env.store().setString(QStringLiteral("selected_branch_id"), QStringLiteral("3"));
        // The picture, units, add-ons and barcode columns counted in the test belong to these
        // features.
        for (const char *key : {"use_units", "use_additions", "use_barcode", "show_images", "use_fixed_price"})
            env.store().setBool(QString::fromLatin1(key), true);
        // The id equals the one stored above, so the signed-in user is found in this answer as an
        // admin.
        server.reply(QStringLiteral("/api/managers/viewmanagers.php"),
                     {200, R"({"status":"success","data":[{"id":12,"user_type":"admin"}]})"});
        server.reply(QStringLiteral("/api/branches/viewbranches.php"),
                     {200, R"({"status":"success","data":[{"id":3,"name_ar":"الرئيسي","name_en":"Main"},
                                                         {"id":7,"name_ar":"الشمال","name_en":"North"}]})"});
        // Only Drinks carries printer settings; it comes first because the edit form is opened
        // with the first category.
        server.reply(QStringLiteral("/api/categories/viewcategories.php"),
                     {200, R"({"status":"success","data":[{"id":5,"name_ar":"مشروبات","name_en":"Drinks","enable_printing":1,
                              "printer_type":"bluetooth","printer_name":"Kitchen","printer_mac_address":"AA:BB:CC:DD:EE:FF:00"},
                              {"id":6,"name_ar":"حلويات","name_en":"Sweets"}]})"});
        server.reply(QStringLiteral("/api/items/viewitems.php"), {200, kItems});
    }
    void TearDown() override
    {
        OnlineScreensTest::TearDown();
        // The server address is static state, so it is emptied to keep it from reaching a later
        // test in the same process.
        AppLink::setServer({});
    }
};

TEST_F(OnlineCatalogueScreens, EveryScreenShowsTheServersCatalogueInBothLanguages)
{
    for (const QString lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
        SCOPED_TRACE(lang.toStdString());
        // Set before any screen is built, so that each one is created in the language of this
        // pass.
        language(lang);
        {
            OnlineItemsView view;
            view.resize(1400, 700);
            view.show();
            settle(15);
            CustomDataTable *table = view.table();
            // Fatal on a mismatch, since the lines below read row 0 and the first item.
            ASSERT_EQ(table->rowCount(), 2);
            // Number, two names, picture, units, add-ons, category, branch, barcode, edit, delete.
            ASSERT_EQ(table->columnCount(), 11);
            EXPECT_EQ(qobject_cast<QLabel *>(table->header(7))->text(), trKey("95"));
            // Columns count from zero, so 7 is the branch. The tea belongs to branch 7 while the
            // selected branch is 3: the cell must show the item's own branch.
            EXPECT_EQ(table->cellText(0, 7),
                      lang == QLatin1String("ar") ? QStringLiteral("الشمال") : QStringLiteral("North"));
            // One entry more than the two categories served.
            EXPECT_EQ(view.categoryFilter()->count(), 3);
            shot(&view, "online_items_view_" + lang);
            // A copy, handed to the edit form below as its argument.
            ItemsModel tea = view.controller()->allItems.at(0);

            OnlineItemsAdd add;
            add.resize(1100, 1400);
            add.show();
            settle(10);
            add.controller()->addUnit();
            add.controller()->addAddons();
            settle();
            shot(&add, "online_items_add_" + lang);

            OnlineItemsEdit edit({{QStringLiteral("itemsModel"), QVariant::fromValue(tea)}});
            edit.resize(1100, 1500);
            edit.show();
            settle(15);
            auto *selector = edit.findChild<BranchSelectorWidget *>();
            ASSERT_NE(selector, nullptr);
            EXPECT_EQ(selector->shows(), BranchSelectorWidget::Shows::Choice);
            shot(&edit, "online_items_edit_" + lang);
            // Done while the three screens still exist, as they are destroyed only at the closing
            // brace. Without it the Arabic pass would start with the English pass's controllers
            // still registered.
            Registry::instance().remove<OnlineItemsEditControllerImp>();
            Registry::instance().remove<OnlineItemsAddControllerImp>();
            Registry::instance().remove<OnlineItemsViewControllerImp>();
        }
        {
            OnlineCategoriesView view;
            view.resize(1100, 500);
            view.show();
            settle(10);
            EXPECT_EQ(view.tableScreen()->table()->rowCount(), 2);
            shot(&view, "online_categories_view_" + lang);
            OnlineCategoriesAdd add;
            add.resize(900, 500);
            add.show();
            shot(&add, "online_categories_add_" + lang);
            // Drinks, the category with printer fields, so the edit form opens on a fully filled
            // record.
            CategoriesModel drinks = view.controller()->allCategories.at(0);
            OnlineCategoriesEdit edit({{QStringLiteral("categoriesModel"), QVariant::fromValue(drinks)}});
            edit.resize(900, 500);
            edit.show();
            shot(&edit, "online_categories_edit_" + lang);
            Registry::instance().remove<OnlineCategoriesEditControllerImp>();
            Registry::instance().remove<OnlineCategoriesAddControllerImp>();
            Registry::instance().remove<OnlineCategoriesViewControllerImp>();
        }
    }
}

} // namespace
