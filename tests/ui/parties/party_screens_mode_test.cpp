// The shared screens of the address book, the company and the users take their frame from
// their controller's mode, and show the branch filter only over the server.
#include "core/class/crud.h"
#include "screen/local_screen/company_info/local_company_info_screens.h"
#include "screen/local_screen/managers/local_managers_screens.h"
#include "screen/local_screen/parties/local_party_forms.h"
#include "screen/local_screen/parties/local_party_list_view.h"
#include "screen/online_screen/online_company_info/online_company_info_screens.h"
#include "screen/online_screen/online_managers/online_managers_view.h"
#include "screen/online_screen/online_parties/online_party_forms.h"
#include "screen/online_screen/online_parties/online_party_list_view.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/screen_shop.h"
#include "support/settle.h"
#include "widget/general/custom_online_form_screen.h"
#include "widget/general/main_layout_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The table of cases is walked by one loop: a page is built, shown and left to settle, then its
// frame is looked up and compared with the mode the case expects. Form pages and list pages are
// told apart by different means, and party lists get one more check for the branch filter.
TEST(PartyScreensMode, EachScreenTakesTheFrameAndBranchFilterOfItsMode)
{
    screen_test::ScreenShop shop(QStringLiteral("en"), "Admin", {{"selected_branch_id", "2"}});
    LoopbackServer server;
    connectToLoopback(server);
    // The answers are set before the first page is built, so an online page finds them however
    // early it asks. The branch served below has id 2, the same as the selected branch of the shop
    // and of the user here.
    server.reply("/api/managers/viewmanagers.php",
                 {200, R"({"status":"success","data":[{"id":1,"name":"Amina","user_type":"admin","branch_id":2,"is_active":1}]})"});
    server.reply("/api/branches/viewbranches.php",
                 {200, R"({"status":"success","data":[{"id":2,"name_ar":"الرئيسي","name_en":"Main"}]})"});
    server.reply("/api/customers/viewcustomers.php", {200, R"({"status":"empty","data":[]})"});
    server.reply("/api/supplier/viewsupplier.php", {200, R"({"status":"empty","data":[]})"});

    struct Case {
        const char *name;
        // A function rather than a ready widget: the page is made inside the loop, after the shop
        // and the server stand, and one page is alive at a time.
        std::function<QWidget *()> make;
        bool online;
        bool form;
    };
    const Case cases[] = {
        {"customers", [] { return new LocalCustomersView; }, false, false},
        {"online customers", [] { return new OnlineCustomersView; }, true, false},
        {"online suppliers", [] { return new OnlineSupplierView; }, true, false},
        {"supplier add", [] { return new LocalSupplierAdd; }, false, true},
        {"online customer add", [] { return new OnlineCustomersAdd; }, true, true},
        {"company", [] { return new LocalCompanyInfoView; }, false, false},
        {"online company", [] { return new OnlineCompanyInfoView; }, true, false},
        {"company add", [] { return new LocalCompanyInfoAdd; }, false, true},
        {"online company add", [] { return new OnlineCompanyInfoAdd; }, true, true},
        {"users", [] { return new LocalManagersView; }, false, false},
        {"online users", [] { return new OnlineManagersView; }, true, false},
    };
    for (const Case &c : cases) {
        // Freed at the end of each turn, while the shop and the server, declared earlier, are
        // still there.
        std::unique_ptr<QWidget> page(c.make());
        page->resize(1280, 760);
        page->show();
        screen_test::settle(8);
        if (c.form) {
            // A local form is known only by the absence of the online screen, so a form page
            // without a frame of either kind would also pass as local.
            EXPECT_EQ(page->findChild<CustomOnlineFormScreen *>() != nullptr, c.online) << c.name;
        } else {
            // List pages hold this frame in both modes and its kind tells them apart. The null
            // check must stop the test, as the next line reads through the pointer.
            auto *frame = page->findChild<MainLayoutFrame *>();
            ASSERT_NE(frame, nullptr) << c.name;
            EXPECT_EQ(frame->kind() == MainLayoutFrame::Kind::Online, c.online) << c.name;
        }
        // A page of another type gives null here and skips the check, as a company page should.
        if (auto *list = dynamic_cast<LocalPartyListView *>(page.get()))
            EXPECT_EQ(list->branchFilter() != nullptr, c.online) << c.name;
    }
}
