// The Online warehouse's writes whose answer did not say whether they were stored (a
// voucher, a department, an item), through the warehouse screen: the same record is not
// sent again unchanged, by the dialog's button, by the dialog opened again or after a
// restart, until the screen's read shows it was not stored or the user answers that it
// was not saved. The screen both reads the list and writes, from its own dialogs.
#include "controller/local_controller/local_warehouse_controller/local_warehouse_controller.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "screen/local_screen/local_warehouse_view/local_warehouse_view.h"
#include "screen/local_screen/local_warehouse_view/warehouse_dialogs.h"
#include "support/held_forms.h"
#include "support/online_replies.h"
#include "support/settle.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

using namespace std::chrono_literals;

namespace {

using screen_test::waitUntil;

const QString kCategories = QStringLiteral("/api/warehouse/view_categories.php");
const QString kItems = QStringLiteral("/api/warehouse/view_items.php");
const QString kVouchers = QStringLiteral("/api/warehouse/view_transactions.php");

// A record written from one of the screen's dialogs: where it goes, the list read that
// shows it, its row there, and how its dialog is opened and the same record typed in.
struct WarehouseForm {
    const char *name;
    QString path;
    QString listPath;
    const char *row;
    std::function<WarehouseDialog *(LocalWarehouseView &)> type;
};

template <class Dialog>
Dialog *shownDialog(LocalWarehouseView &view)
{
    for (Dialog *d : view.findChildren<Dialog *>())
        if (d->isVisible())
            return d;
    return nullptr;
}

// The dialog left open is cancelled.
void closeDialog(LocalWarehouseView &view)
{
    if (WarehouseDialog *d = shownDialog<WarehouseDialog>(view))
        d->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

WarehouseForm voucher()
{
    return {"voucher", QStringLiteral("/api/warehouse/add_transaction.php"), kVouchers,
            R"({"id":"32","type":"in","invoice_number":"IN-0008","date":"2025-04-20T10:00:00","branch_id":"2",
 "items":[{"item_id":"8","item_code":"FLR-0001","item_name_ar":"دقيق أبيض","item_name_en":"White flour","quantity":"5"}]})",
            [](LocalWarehouseView &view) -> WarehouseDialog * {
                view.showAddTransactionDialog(QStringLiteral("in"));
                auto *d = shownDialog<WarehouseVoucherDialog>(view);
                if (!d)
                    return nullptr;
                d->number()->setText(QStringLiteral("IN-0008"));
                d->lineItem(0)->setCurrentIndex(d->lineItem(0)->findData(QStringLiteral("8")));
                d->lineQuantity(0)->setText(QStringLiteral("5"));
                return d;
            }};
}

WarehouseForm category()
{
    return {"category", QStringLiteral("/api/warehouse/add_categories.php"), kCategories,
            R"({"id":"6","branch_id":"2","name_ar":"حبوب","name_en":"Grains","prefix":"GRN","color":"#2196F3","icon":"category"})",
            [](LocalWarehouseView &view) -> WarehouseDialog * {
                view.showAddCategoryDialog();
                auto *d = shownDialog<WarehouseCategoryDialog>(view);
                if (!d)
                    return nullptr;
                d->nameAr()->setText(QStringLiteral("حبوب"));
                d->nameEn()->setText(QStringLiteral("Grains"));
                d->prefix()->setText(QStringLiteral("GRN"));
                return d;
            }};
}

WarehouseForm item()
{
    return {"item", QStringLiteral("/api/warehouse/add_item.php"), kItems,
            R"({"id":"10","branch_id":"2","code":"FLR-0002","name_ar":"دقيق ذرة","name_en":"Corn flour","category_id":"4",
 "category_name_ar":"دقيق","category_name_en":"Flour","current_stock":"0"})",
            [](LocalWarehouseView &view) -> WarehouseDialog * {
                view.showAddItemDialog();
                auto *d = shownDialog<WarehouseItemDialog>(view);
                if (!d)
                    return nullptr;
                d->department()->setCurrentIndex(d->department()->findData(QStringLiteral("4")));
                d->nameAr()->setText(QStringLiteral("دقيق ذرة"));
                d->nameEn()->setText(QStringLiteral("Corn flour"));
                return d;
            }};
}

// The flour item renamed.
WarehouseForm itemEdit()
{
    return {"item edit", QStringLiteral("/api/warehouse/update_item.php"), kItems,
            R"({"id":"8","branch_id":"2","code":"FLR-0001","name_ar":"دقيق فاخر","name_en":"Fine flour","category_id":"4",
 "category_name_ar":"دقيق","category_name_en":"Flour","current_stock":"10"})",
            [](LocalWarehouseView &view) -> WarehouseDialog * {
                const WarehouseItemModel *flour = view.controller()->itemById(QStringLiteral("8"));
                if (!flour)
                    return nullptr;
                view.showEditItemDialog(*flour);
                auto *d = shownDialog<WarehouseItemDialog>(view);
                if (!d)
                    return nullptr;
                d->nameAr()->setText(QStringLiteral("دقيق فاخر"));
                d->nameEn()->setText(QStringLiteral("Fine flour"));
                return d;
            }};
}

class OnlineHeldWarehouse : public HeldFormsScreens {
protected:
    OnlineHeldWarehouse() : HeldFormsScreens(QStringLiteral("online_held_warehouse_")) {}

    void SetUp() override
    {
        HeldFormsScreens::SetUp();
        Router::instance().addPage({QStringLiteral("/onlineWarehouseView"), &LocalWarehouseView::createOnline, {}});
        serve({});
    }

    // The server's lists, the rows of `shown` among them.
    // `unreadableIn`: that list also holds an element that cannot be read.
    void serve(const std::vector<WarehouseForm> &shown, const QString &unreadableIn = {})
    {
        const std::pair<QString, QByteArray> lists[] = {
            {kCategories, R"({"id":"4","branch_id":"2","name_ar":"دقيق","name_en":"Flour","prefix":"FLR","color":"#4CAF50","icon":"grain"})"},
            {kItems, R"({"id":"8","branch_id":"2","code":"FLR-0001","name_ar":"دقيق أبيض","name_en":"White flour","category_id":"4",
 "category_name_ar":"دقيق","category_name_en":"Flour","current_stock":"10"})"},
            {kVouchers, R"({"id":"30","type":"in","invoice_number":"IN-0007","date":"2025-04-10T09:00:00","branch_id":"2","items":[]})"},
        };
        for (const auto &[path, rows] : lists) {
            QByteArray data = rows;
            for (const WarehouseForm &f : shown)
                if (f.listPath == path)
                    data += "," + QByteArray(f.row);
            if (path == unreadableIn)
                data += ",42";
            server.reply(path, online_test::ok("[" + data + "]"));
        }
    }

    // The warehouse screen opened through the menu, once its read was answered.
    LocalWarehouseView *openWarehouse()
    {
        const int reads = posts(kVouchers);
        openByMenu(QStringLiteral("/onlineHome"));
        openByMenu(QStringLiteral("/onlineWarehouseView"));
        LocalWarehouseView *view = current<LocalWarehouseView>();
        waitUntil([&] {
            return view && posts(kVouchers) > reads && view->controller()->statusRequest != StatusRequest::loading;
        });
        screen_test::settle(6);
        EXPECT_TRUE(view && posts(kVouchers) > reads);
        return view;
    }

    // Typed in and saved on the screen shown, the connection dropped after the request was
    // read: told as unknown, and the dialog stays open with what was typed.
    void sendUnknown(const WarehouseForm &f)
    {
        SCOPED_TRACE(f.name);
        LocalWarehouseView *view = current<LocalWarehouseView>();
        ASSERT_TRUE(view);
        const int before = sent(f.path);
        front.hangUpOn(f.path);
        dialogs.snacks.clear();
        closeDialog(*view);
        QPointer<WarehouseDialog> d = f.type(*view);
        ASSERT_TRUE(d);
        d->saveButton()->click();
        waitUntil([&] { return sent(f.path) == before + 1 && !dialogs.snacks.empty() && d && d->saveButton()->isEnabled(); });
        ASSERT_EQ(sent(f.path), before + 1);
        ASSERT_FALSE(dialogs.snacks.empty());
        EXPECT_EQ(dialogs.snacks.back().message, online_texts::outcomeUnknown());
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->isVisible());
        screen_test::settle(6);
    }

    // The same record saved again on the screen shown, by the button of the dialog still
    // open or in the dialog opened again and typed the same, a minute later: held, it asks
    // and "no" sends nothing; let go, it goes at once.
    void sentAgain(const WarehouseForm &f, bool held, bool sameDialog = false)
    {
        SCOPED_TRACE(f.name);
        SCOPED_TRACE(sameDialog ? "the same dialog" : "the dialog opened again");
        LocalWarehouseView *view = current<LocalWarehouseView>();
        ASSERT_TRUE(view);
        QPointer<WarehouseDialog> d = shownDialog<WarehouseDialog>(*view);
        if (!sameDialog) {
            closeDialog(*view);
            d = f.type(*view);
        }
        ASSERT_TRUE(d);
        clock.advanceSecs(60);
        const int asked = dialogs.askedAboutUnknown;
        const int before = sent(f.path);
        dialogs.notSaved = false;
        d->saveButton()->click();
        if (held)
            waitUntil([&] { return dialogs.askedAboutUnknown > asked; });
        else
            waitUntil([&] { return sent(f.path) > before; });
        waitUntil([&] { return d && d->saveButton()->isEnabled(); });
        screen_test::settle(6);
        EXPECT_EQ(sent(f.path), held ? before : before + 1);
        EXPECT_EQ(dialogs.askedAboutUnknown, held ? asked + 1 : asked);
    }
};

} // namespace

// A voucher, a department, an item and an item's new names of unknown outcome are held on
// the screen, through a restart, and while the screen's read shows them; a read without
// them lets them go.
TEST_P(OnlineHeldWarehouse, RecordsOfUnknownOutcomeAreHeldThroughARestartUntilTheReadDoesNotShowThem)
{
    const std::vector<WarehouseForm> forms = {voucher(), category(), item(), itemEdit()};
    onTheStationsSettings();
    ASSERT_TRUE(openWarehouse());
    for (const WarehouseForm &f : forms) {
        sendUnknown(f);
        sentAgain(f, true, true);
        // The reload after the drop read the lists without it: that lets nothing go.
        sentAgain(f, true);
    }
    restartHere();
    serve(forms);
    ASSERT_TRUE(openWarehouse());
    for (const WarehouseForm &f : forms)
        sentAgain(f, true);
    serve({});
    ASSERT_TRUE(openWarehouse());
    for (const WarehouseForm &f : forms)
        sentAgain(f, false);
}

// The screen left by Back while a voucher's save is on its way: the drop is told where the
// user is, and the voucher is held.
TEST_P(OnlineHeldWarehouse, AScreenLeftWhileAVoucherIsSavedTellsItAndHoldsIt)
{
    const WarehouseForm f = voucher();
    LocalWarehouseView *view = openWarehouse();
    ASSERT_TRUE(view);
    const int before = sent(f.path);
    front.hangUpOn(f.path, 1500ms);
    dialogs.snacks.clear();
    QPointer<WarehouseDialog> d = f.type(*view);
    ASSERT_TRUE(d);
    d->saveButton()->click();
    waitUntil([&] { return sent(f.path) == before + 1; });
    ASSERT_EQ(sent(f.path), before + 1);
    // The dialog closed and Back pressed while the save waits.
    d->reject();
    ASSERT_TRUE(view->backButton()->isVisible());
    view->backButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(Router::instance().currentRoute(), QStringLiteral("/onlineHome"));
    waitUntil([&] { return !dialogs.snacks.empty(); });
    ASSERT_FALSE(dialogs.snacks.empty());
    EXPECT_EQ(dialogs.snacks.back().title, trKey("483"));
    EXPECT_EQ(dialogs.snacks.back().message, online_texts::outcomeUnknown());
    serve({f});
    ASSERT_TRUE(openWarehouse());
    sentAgain(f, true);
}

// A read that failed lets nothing go, nor does the reload after a write on the screen it
// left without rows; the next read without the record does.
TEST_P(OnlineHeldWarehouse, AReadThatFailedLetsNothingGo)
{
    for (const WarehouseForm &f : {voucher(), item()}) {
        SCOPED_TRACE(f.name);
        server.reply(f.listPath, {.status = 500, .body = "oops"});
        ASSERT_TRUE(openWarehouse());
        serve({});
        sendUnknown(f);
        sentAgain(f, true);
        server.reply(f.listPath, {.status = 500, .body = "oops"});
        ASSERT_TRUE(openWarehouse());
        sentAgain(f, true);
        serve({});
        ASSERT_TRUE(openWarehouse());
        sentAgain(f, false);
    }
}

// A read with an element of one of its three lists that cannot be read was not read whole:
// the record held may be that element, and stays held.
TEST_P(OnlineHeldWarehouse, AReadWithAnUnreadableRowLetsNothingGo)
{
    for (const WarehouseForm &f : {voucher(), item()}) {
        SCOPED_TRACE(f.name);
        serve({});
        ASSERT_TRUE(openWarehouse());
        sendUnknown(f);
        for (const QString &list : {kCategories, kItems, kVouchers}) {
            SCOPED_TRACE(list.toStdString());
            serve({}, list);
            ASSERT_TRUE(openWarehouse());
            sentAgain(f, true);
        }
        serve({});
        ASSERT_TRUE(openWarehouse());
        sentAgain(f, false);
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, OnlineHeldWarehouse, ::testing::Values("en", "ar"));
