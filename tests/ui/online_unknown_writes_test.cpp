// The Online writes that leave their screen as it was after an answer that did not say
// whether they were stored (an expense, an item, an employee, a salary payment, a stock
// transfer), through their screens: the same record is not sent again unchanged, by the
// same button or through the menu, until the user has opened the list that would hold it
// or has answered that it was not saved.
#include "controller/local_controller/local_employees_controller/local_employees_form_controller.h"
#include "controller/local_controller/local_party/party_form_controller.h"
#include "controller/shared/branches_mixin.h"
#include "controller/local_controller/local_expenses_controller/local_expenses_controller.h"
#include "controller/online_controller/online_items_controller/online_items_add_controller.h"
#include "core/class/server_write.h"
#include "core/class/unknown_writes.h"
#include "core/constant/link_api.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "screen/local_screen/local_employees/local_salary_management_view.h"
#include "screen/local_screen/local_expenses/local_expenses_screens.h"
#include "screen/online_screen/online_employees/online_employees_screens.h"
#include "screen/online_screen/online_items/online_items_screens.h"
#include "screen/online_screen/online_stock/online_stock_screens.h"
#include "screen/online_screen/online_stock/stock_transfer_dialog.h"
#include "screen/local_screen/local_stock/stock_update_dialog.h"
#include "screen/local_screen/categories/local_categories_screens.h"
#include "screen/local_screen/parties/local_party_forms.h"
#include "controller/local_controller/categories/local_category_form_controllers.h"
#include "widget/general/main_layout_frame.h"
#include "support/answering_dialogs.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_replies.h"
#include "support/routed_screens.h"
#include "support/settle.h"
#include "support/station_restart.h"
#include "support/test_env.h"
#include "support/held_forms.h"
#include "support/unknown_writes_screens.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_table_view_screen.h"
#include "widget/general/custom_text_form.h"
#include "widget/general/custom_online_form_screen.h"
#include "widget/general/form_screen_base.h"
#include "widget/general/placeholder_page.h"
#include "widget/general/account_controls.h"
#include "core/services/my_services.h"
#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_add_controller.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "screen/local_screen/local_purchases_invoice/local_purchases_invoice_add.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add.h"
#include "screen/online_screen/online_purchases_invoice/online_purchases_invoice_add.h"
#include "screen/online_screen/online_purchases_invoice/online_purchases_invoice_view.h"
#include "screen/online_screen/online_sales_invoice/online_sales_invoice_add.h"
#include "screen/online_screen/online_sales_invoice/online_sales_invoice_view.h"
#include "support/cart_items.h"
#include "widget/sales_invoice/local/invoice_dialog_card.h"
#include "widget/local_sales_cart/local_sales_payment_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;

namespace {

using screen_test::waitUntil;

// One write: where it goes, the list that would hold it, and how its screen sends it.
struct Write {
    const char *name;
    QString path;        // the server's endpoint
    QString listRoute;   // the list that would hold the record
    // Opens the screen the write is made on, as the menu does.
    std::function<void()> openScreen;
    // Fills in the same record as before and presses the screen's button.
    std::function<void()> send;
    // The write is made from its list (a row's button): opening the screen shows the list.
    bool madeOnTheList = false;
};

// The same expense each time, as typed into its form, once the user's branch is read.
void fillExpense(LocalExpenseForm &form, const QString &title = QStringLiteral("Rent"),
                 const QString &amount = QStringLiteral("1500"))
{
    ExpenseFormController *c = form.controller();
    waitUntil([c] { return c->backend().saveBranch(std::nullopt, std::nullopt).refusal.isEmpty(); });
    c->titleController->setText(title);
    c->descriptionController->setText(QStringLiteral("April"));
    c->amountController->setText(amount);
    c->selectedCategory = QStringLiteral("إيجار");
    c->selectedDate = QDate(2025, 4, 1);
}

// The same item each time, as typed into its form.
void fillItem(OnlineItemsAdd &form)
{
    OnlineItemsAddControllerImp *c = form.controller();
    waitUntil([c] { return !c->categoriesList.empty(); });
    c->nameAr->setText(QStringLiteral("شاي"));
    c->nameEn->setText(QStringLiteral("Tea"));
    c->descriptionAr->setText(QStringLiteral("ساخن"));
    c->descriptionEn->setText(QStringLiteral("Hot"));
    c->categoryId = QStringLiteral("5");
    c->toggleAutoGenerate(false);
    c->barcodeController->setText(QStringLiteral("6281000000011"));
}

// The same employee each time, as typed into the form.
void fillEmployee(OnlineEmployeesForm &form)
{
    LocalEmployeesFormController *c = form.controller();
    c->employeeCodeController->setText(QStringLiteral("EMP100009"));
    c->nameArController->setText(QStringLiteral("ليلى حسن"));
    c->nameEnController->setText(QStringLiteral("Layla Hassan"));
    c->emailController->setText(QStringLiteral("layla@shop.test"));
    c->phoneController->setText(QStringLiteral("0501234567"));
    c->nationalIdController->setText(QStringLiteral("1098765432"));
    c->basicSalaryController->setText(QStringLiteral("4000"));
    c->experienceController->setText(QStringLiteral("3"));
    c->bankAccountController->setText(QStringLiteral("123456789"));
    c->emergencyPhoneController->setText(QStringLiteral("0509876543"));
    QComboBox *department = form.choice(QStringLiteral("805"));
    ASSERT_TRUE(department);
    Q_EMIT department->activated(2);
    QComboBox *position = form.choice(QStringLiteral("806"));
    ASSERT_TRUE(position);
    Q_EMIT position->activated(0);
    c->hireDate = QDate(2024, 3, 5);
}

class OnlineUnknownWrites : public UnknownWritesScreens {
protected:
    OnlineUnknownWrites() : UnknownWritesScreens(QStringLiteral("online_unknown_")) {}

    // Sent once with an answer that does not say, the record goes again only when the user
    // says it was not saved, or after the list that would hold it was opened.
    void expectHeldBackUntilTheListIsSeen(const Write &w)
    {
        SCOPED_TRACE(w.name);
        server.reply(w.path, {.status = 503, .body = "<html>Service Unavailable</html>", .contentType = "text/html"});
        w.openScreen();
        w.send();
        waitUntil([&] { return posts(w.path) == 1 && !dialogs.snacks.empty(); });
        ASSERT_EQ(posts(w.path), 1);
        ASSERT_FALSE(dialogs.snacks.empty());
        // Told as an answer that did not say, not as one that never came.
        EXPECT_EQ(dialogs.snacks.back().message, online_texts::outcomeUnknown());
        // Under one title on every screen: a warning, not an error.
        EXPECT_EQ(dialogs.snacks.back().title, trKey("483"));
        EXPECT_FALSE(dialogs.snacks.back().message.contains(QStringLiteral("did not answer")));

        // The same button again: the user is asked, and "no" sends nothing.
        dialogs.notSaved = false;
        w.send();
        screen_test::settle(6);
        EXPECT_EQ(posts(w.path), 1);
        EXPECT_EQ(dialogs.askedAboutUnknown, 1);
        // The user says it was not saved: it goes, and its outcome is unknown again.
        dialogs.notSaved = true;
        w.send();
        waitUntil([&] { return posts(w.path) == 2; });
        EXPECT_EQ(posts(w.path), 2);
        EXPECT_EQ(dialogs.askedAboutUnknown, 2);
        screen_test::settle(6);

        dialogs.notSaved = false;
        if (!w.madeOnTheList) {
            // The screen opened again through the menu, without the list: asked again.
            openByMenu(QStringLiteral("/onlineHome"));
            w.openScreen();
            w.send();
            screen_test::settle(6);
            EXPECT_EQ(posts(w.path), 2);
            EXPECT_EQ(dialogs.askedAboutUnknown, 3);
        }
        // Back to the list, then the screen again: the list showed whether it was stored.
        const int asked = dialogs.askedAboutUnknown;
        openByMenu(QStringLiteral("/onlineHome"));
        openByMenu(w.listRoute);
        if (!w.madeOnTheList)
            w.openScreen();
        server.reply(w.path, {.body = R"({"status":"success","message":"ok"})"});
        w.send();
        waitUntil([&] { return posts(w.path) == 3; });
        EXPECT_EQ(posts(w.path), 3);
        EXPECT_EQ(dialogs.askedAboutUnknown, asked);
        // A saved form shows its message for a second, then opens its list: over before
        // the next test.
        QTest::qWait(1300);
        screen_test::settle(10);
    }
};

} // namespace

TEST_P(OnlineUnknownWrites, AnExpenseIsNotSentTwiceUnchanged)
{
    expectHeldBackUntilTheListIsSeen(
        {"expense", QStringLiteral("/api/expenses/addexpense.php"), QStringLiteral("/onlineExpensesView"),
         [this] {
             Router::instance().push(QStringLiteral("/onlineExpensesAdd"));
             QApplication::processEvents();
         },
         [this] {
             auto *form = current<LocalExpenseForm>();
             ASSERT_TRUE(form);
             fillExpense(*form);
             form->saveButton()->click();
         }});
}

TEST_P(OnlineUnknownWrites, AnItemIsNotSentTwiceUnchanged)
{
    expectHeldBackUntilTheListIsSeen({"item", QStringLiteral("/api/items/additems.php"), QStringLiteral("/onlineItemsView"),
                                      [this] {
                                          Router::instance().push(QStringLiteral("/onlineItemsAdd"));
                                          QApplication::processEvents();
                                      },
                                      [this] {
                                          auto *form = current<OnlineItemsAdd>();
                                          ASSERT_TRUE(form);
                                          fillItem(*form);
                                          form->form()->submitButton()->click();
                                      }});
}

TEST_P(OnlineUnknownWrites, AnEmployeeIsNotSentTwiceUnchanged)
{
    expectHeldBackUntilTheListIsSeen(
        {"employee", QStringLiteral("/api/employee/employee_add.php"), QStringLiteral("/onlineEmployeesView"),
         [this] {
             Router::instance().push(QStringLiteral("/onlineEmployeesAdd"));
             QApplication::processEvents();
         },
         [this] {
             auto *form = current<OnlineEmployeesForm>();
             ASSERT_TRUE(form);
             fillEmployee(*form);
             form->form()->submitButton()->click();
         }});
}

// While a form's save is on its way its button rests: neither a second press nor Enter in
// the last field sends the same record again, and once the answer is told the form can be
// sent again.
TEST_P(OnlineUnknownWrites, AFormsButtonRestsWhileItsSaveIsOnItsWay)
{
    struct Form {
        const char *name;
        QString route, path;
        std::function<FormScreenBase *()> fill;
    };
    const std::vector<Form> forms = {
        {"employee", QStringLiteral("/onlineEmployeesAdd"), QStringLiteral("/api/employee/employee_add.php"),
         [this]() -> FormScreenBase * {
             auto *form = current<OnlineEmployeesForm>();
             if (form)
                 fillEmployee(*form);
             return form ? form->form() : nullptr;
         }},
        {"item", QStringLiteral("/onlineItemsAdd"), QStringLiteral("/api/items/additems.php"),
         [this]() -> FormScreenBase * {
             auto *form = current<OnlineItemsAdd>();
             if (form)
                 fillItem(*form);
             return form ? form->form() : nullptr;
         }},
    };
    for (const Form &f : forms) {
        SCOPED_TRACE(f.name);
        // Refused, so nothing is held back for the next form; slow, so the presses below
        // come while it is on its way.
        server.reply(f.path, {.body = R"({"status":"error","message":"refused"})", .delay = 1500ms});
        Router::instance().push(f.route);
        QApplication::processEvents();
        FormScreenBase *form = f.fill();
        ASSERT_TRUE(form);
        dialogs.snacks.clear();
        form->submitButton()->click();
        waitUntil([&] { return posts(f.path) == 1; });
        ASSERT_EQ(posts(f.path), 1);
        EXPECT_FALSE(form->submitButton()->isEnabled());
        form->submitButton()->click();
        QTest::keyClick(form->textFields().last()->editor(), Qt::Key_Return);
        waitUntil([&] { return !dialogs.snacks.empty(); });
        screen_test::settle(4);
        EXPECT_EQ(posts(f.path), 1);
        EXPECT_TRUE(form->submitButton()->isEnabled());
        openByMenu(QStringLiteral("/onlineHome"));
    }
}

TEST_P(OnlineUnknownWrites, ASalaryPaymentIsNotPaidTwiceFromTheSameRow)
{
    const auto pay = [this] {
        auto *screen = current<OnlineSalaryManagementView>();
        ASSERT_TRUE(screen) << Router::instance().currentRoute().toStdString() << " "
                            << Router::instance().stackNames().join(",").toStdString();
        waitUntil([screen] { return screen->table()->rowCount() == 1; });
        ASSERT_TRUE(screen->table()->pressAction(0, 10, trKey("870")));
        QDialog *dialog = screen->lastDialog();
        ASSERT_TRUE(dialog);
        for (QPushButton *b : dialog->findChildren<QPushButton *>())
            if (b->accessibleName() == trKey("756")) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no Pay button";
    };
    expectHeldBackUntilTheListIsSeen({"salary payment", QStringLiteral("/api/employee/salary_processing.php"),
                                      QStringLiteral("/onlineSalaryManagementView"),
                                      [this] { openByMenu(QStringLiteral("/onlineSalaryManagementView")); }, pay, true});
}

TEST_P(OnlineUnknownWrites, AStockTransferIsNotMadeTwiceAndItsDialogClosesAtOnce)
{
    const auto transfer = [this] {
        auto *screen = current<OnlineStockView>();
        ASSERT_TRUE(screen);
        CustomDataTable *table = screen->tableScreen()->table();
        waitUntil([table] { return table->rowCount() == 1 && !table->cellActions(0, 8).isEmpty(); });
        ASSERT_TRUE(table->pressAction(0, 8, trKey("1383")));
        auto *dialog = window.findChild<StockTransferDialog *>();
        ASSERT_TRUE(dialog);
        waitUntil([dialog] { return dialog->destinationChooser()->count() == 2; });
        dialog->destinationChooser()->setCurrentIndex(1);
        dialog->quantityField()->setText(QStringLiteral("2"));
        QPointer<StockTransferDialog> shown(dialog);
        dialog->transferButton()->click();
        // Sent, it closes without waiting for the answer; held back, it stays.
        const bool sent = screen->controller()->isTransferring();
        EXPECT_EQ(shown && shown->isVisible(), !sent);
        if (shown && shown->isVisible())
            shown->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    expectHeldBackUntilTheListIsSeen({"stock transfer", QStringLiteral("/api/stock/stockedit.php"),
                                      QStringLiteral("/onlineStockView"),
                                      [this] { openByMenu(QStringLiteral("/onlineStockView")); }, transfer, true});
}

// A transfer on its way awaits its answer: the row's Transfer opened again meanwhile, on
// the same screen or on the screen left and opened again, neither sends nor asks. The
// answer that never came is told once, where the user is, the dialog opened meanwhile
// closes with the list read again, and the same transfer typed again asks.
TEST_P(OnlineUnknownWrites, AStockTransferOnItsWayIsAwaitedAndItsDropIsTold)
{
    const QString path = QStringLiteral("/api/stock/stockedit.php");
    // The row's Transfer pressed, the same record typed into the dialog it opens.
    const auto typeTransfer = [this]() -> QPointer<StockTransferDialog> {
        auto *screen = current<OnlineStockView>();
        if (!screen)
            return nullptr;
        CustomDataTable *table = screen->tableScreen()->table();
        waitUntil([table] { return table->rowCount() == 1 && !table->cellActions(0, 8).isEmpty(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!table->pressAction(0, 8, trKey("1383")))
            return nullptr;
        StockTransferDialog *dialog = nullptr;
        for (StockTransferDialog *d : window.findChildren<StockTransferDialog *>())
            if (d->isVisible())
                dialog = d;
        if (!dialog)
            return nullptr;
        waitUntil([dialog] { return dialog->destinationChooser()->count() == 2; });
        dialog->destinationChooser()->setCurrentIndex(1);
        dialog->quantityField()->setText(QStringLiteral("2"));
        return dialog;
    };
    const auto warnings = [this] {
        int n = 0;
        for (const auto &s : dialogs.snacks)
            n += s.title == trKey("483") && s.message == online_texts::outcomeUnknown();
        return n;
    };
    struct Road {
        const char *name;
        bool screenOpenedAgain;  // the Stock screen left and opened again while it is on its way
    };
    for (const Road &road : {Road{"the same screen", false}, Road{"the screen opened again", true}}) {
        SCOPED_TRACE(road.name);
        // Read whole, held a while, then hung up on: no answer says whether it was stored.
        HangUpFront front(server);
        front.hangUpOn(path, 1500ms);
        AppLink::setServer(front.url(QStringLiteral("/api")));
        openByMenu(QStringLiteral("/onlineStockView"));
        dialogs.snacks.clear();
        dialogs.askedAboutUnknown = 0;
        dialogs.notSaved = false;

        QPointer<StockTransferDialog> first = typeTransfer();
        ASSERT_TRUE(first);
        first->transferButton()->click();
        waitUntil([&] { return front.hungUpCount(path) == 1; });
        ASSERT_EQ(front.hungUpCount(path), 1);
        if (road.screenOpenedAgain) {
            openByMenu(QStringLiteral("/onlineHome"));
            openByMenu(QStringLiteral("/onlineStockView"));
        }
        // Opened again meanwhile: its Transfer rests, and neither a press nor Enter sends or asks.
        QPointer<StockTransferDialog> again = typeTransfer();
        ASSERT_TRUE(again);
        EXPECT_FALSE(again->transferButton()->isEnabled());
        again->transferButton()->click();
        QTest::keyClick(again->quantityField(), Qt::Key_Return);
        if (again)
            QTest::keyClick(again->quantityField(), Qt::Key_Enter);
        screen_test::settle(6);
        EXPECT_EQ(dialogs.askedAboutUnknown, 0);
        EXPECT_EQ(warnings(), 0);

        // The drop: told once, and nothing offers the transfer as if nothing had happened.
        waitUntil([&] { return warnings() > 0; }, 8000);
        screen_test::settle(10);
        QTest::qWait(300);
        EXPECT_EQ(warnings(), 1);
        EXPECT_EQ(dialogs.askedAboutUnknown, 0);
        EXPECT_FALSE(again && again->isVisible());
        const int sent = front.hungUpCount(path);
        EXPECT_EQ(sent, 1);

        // Typed again, the same transfer asks, and "no" sends nothing.
        QPointer<StockTransferDialog> later = typeTransfer();
        ASSERT_TRUE(later);
        EXPECT_TRUE(later->transferButton()->isEnabled());
        later->transferButton()->click();
        screen_test::settle(6);
        EXPECT_EQ(dialogs.askedAboutUnknown, 1);
        EXPECT_EQ(front.hungUpCount(path), sent);
        if (later)
            later->reject();
        // The Stock list opened again shows whether it was stored: nothing held for the next road.
        openByMenu(QStringLiteral("/onlineHome"));
        AppLink::setServer(server.url(QStringLiteral("/api")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    openByMenu(QStringLiteral("/onlineStockView"));
}

// A stock count sent, then the Stock screen left and opened again before its answer: a
// drop is still told, under the one warning title.
TEST_P(OnlineUnknownWrites, AStockCountLeftWhileOnItsWayIsToldWhenItDrops)
{
    const QString path = QStringLiteral("/api/stock/stockedit.php");
    HangUpFront front(server);
    front.hangUpOn(path, 800ms);
    AppLink::setServer(front.url(QStringLiteral("/api")));
    openByMenu(QStringLiteral("/onlineStockView"));
    dialogs.snacks.clear();
    auto *screen = current<OnlineStockView>();
    ASSERT_TRUE(screen);
    CustomDataTable *table = screen->tableScreen()->table();
    waitUntil([table] { return table->rowCount() == 1 && !table->cellActions(0, 8).isEmpty(); });
    ASSERT_TRUE(table->pressAction(0, 8, trKey("32")));
    auto *dialog = window.findChild<StockUpdateDialog *>();
    ASSERT_TRUE(dialog);
    dialog->quantityField()->setText(QStringLiteral("25"));
    dialog->updateButton()->click();
    waitUntil([&] { return front.hungUpCount(path) == 1; });
    ASSERT_EQ(front.hungUpCount(path), 1);
    openByMenu(QStringLiteral("/onlineHome"));
    openByMenu(QStringLiteral("/onlineStockView"));
    waitUntil([&] { return !dialogs.snacks.empty(); }, 8000);
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_EQ(dialogs.snacks.back().title, trKey("483"));
    EXPECT_EQ(dialogs.snacks.back().message, online_texts::outcomeUnknown());
    AppLink::setServer(server.url(QStringLiteral("/api")));
}

TEST_P(OnlineUnknownWrites, AStockQuantityIsNotChangedTwiceFromTheSameRow)
{
    const auto change = [this] {
        auto *screen = current<OnlineStockView>();
        ASSERT_TRUE(screen);
        CustomDataTable *table = screen->tableScreen()->table();
        waitUntil([table] { return table->rowCount() == 1 && !table->cellActions(0, 8).isEmpty(); });
        countFirstStockRow(table, QStringLiteral("25"), [screen] {
            waitUntil([screen] { return screen->controller()->statusRequest != StatusRequest::loading; });
        });
    };
    expectHeldBackUntilTheListIsSeen({"stock quantity", QStringLiteral("/api/stock/stockedit.php"),
                                      QStringLiteral("/onlineStockView"),
                                      [this] { openByMenu(QStringLiteral("/onlineStockView")); }, change, true});
}

// A record of unknown outcome is held for the station: the same record typed again asks,
// after Back and the menu, after a sign-out (whose question says a record may have been
// saved) and after a restart, until the list that would hold it has been read.
TEST_P(OnlineUnknownWrites, ARecordStaysHeldThroughANewFormASignOutAndARestart)
{
    struct Held {
        const char *name;
        QString path, listRoute, addRoute;
        std::function<void()> send;   // the same record typed again, with what the form drew
    };
    const std::vector<Held> writes = {
        {"expense", QStringLiteral("/api/expenses/addexpense.php"), QStringLiteral("/onlineExpensesView"),
         QStringLiteral("/onlineExpensesAdd"),
         [this] {
             auto *form = current<LocalExpenseForm>();
             ASSERT_TRUE(form);
             fillExpense(*form);
             form->saveButton()->click();
         }},
    };
    // Onto the station's settings file, as the program runs.
    restart();
    signIn();
    stationSettings();
    for (const Held &w : writes) {
        SCOPED_TRACE(w.name);
        dialogs.askedAboutUnknown = 0;
        dialogs.notSaved = false;
        const int before = posts(w.path);
        server.reply(w.path, {.status = 503, .body = "<html>Service Unavailable</html>", .contentType = "text/html"});
        openByMenu(w.addRoute);
        w.send();
        waitUntil([&] { return posts(w.path) == before + 1 && !dialogs.snacks.empty(); });
        ASSERT_EQ(posts(w.path), before + 1);
        // The form opened anew through the menu, typed the same, asks; "no" sends nothing.
        const auto typedAgain = [&](int asked) {
            openByMenu(QStringLiteral("/onlineHome"));
            openByMenu(w.addRoute);
            w.send();
            screen_test::settle(6);
            EXPECT_EQ(posts(w.path), before + 1);
            EXPECT_EQ(dialogs.askedAboutUnknown, asked);
        };
        typedAgain(1);

        // Logout says a record may have been saved; the same user signs in again.
        LogoutDialog *logout = LogoutDialog::open(&window);
        ASSERT_TRUE(logout);
        QStringList said;
        for (QLabel *l : logout->findChildren<QLabel *>())
            said << l->text();
        EXPECT_TRUE(said.join('\n').contains(unknown_writes::heldNotice())) << said.join(" | ").toStdString();
        logout->answerYes();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Router::instance().currentRoute(), QStringLiteral("/onlineLogin"));
        signIn();
        typedAgain(2);

        restart();
        typedAgain(3);

        // The list read, the same record goes without a question.
        openByMenu(w.listRoute);
        openByMenu(w.addRoute);
        server.reply(w.path, {.body = R"({"status":"success","message":"ok"})"});
        w.send();
        waitUntil([&] { return posts(w.path) == before + 2; });
        EXPECT_EQ(posts(w.path), before + 2);
        EXPECT_EQ(dialogs.askedAboutUnknown, 3);
        waitUntil([&] { return Router::instance().currentRoute() == w.listRoute; });
        screen_test::settle(6);
    }
}

// Every record of unknown outcome is held on its own: a second one of the same kind does
// not release the first, a sign-out and a restart keep them all, and reading one kind's
// list releases that kind only.
TEST_P(OnlineUnknownWrites, EveryRecordOfUnknownOutcomeIsHeldUntilItsOwnListIsRead)
{
    const QString expenses = QStringLiteral("/api/expenses/addexpense.php");
    const QString items = QStringLiteral("/api/items/additems.php");
    struct Record {
        const char *name;
        QString path, addRoute;
        std::function<void()> send;
    };
    const auto expense = [this](QString title) {
        return [this, title] {
            auto *form = current<LocalExpenseForm>();
            ASSERT_TRUE(form);
            fillExpense(*form, title, QStringLiteral("40.5"));
            form->saveButton()->click();
        };
    };
    const std::vector<Record> records = {
        {"Rent ZQ Dec", expenses, QStringLiteral("/onlineExpensesAdd"), expense(QStringLiteral("Rent ZQ Dec"))},
        {"Rent ZQ Dec B", expenses, QStringLiteral("/onlineExpensesAdd"), expense(QStringLiteral("Rent ZQ Dec B"))},
        {"Tea", items, QStringLiteral("/onlineItemsAdd"),
         [this] {
             auto *form = current<OnlineItemsAdd>();
             ASSERT_TRUE(form);
             fillItem(*form);
             form->form()->submitButton()->click();
         }},
    };
    // Read whole, then hung up on; onto the station's settings file, as the program runs.
    HangUpFront front(server);
    front.hangUpOn(expenses);
    front.hangUpOn(items);
    restart();
    signIn();
    stationSettings();
    AppLink::setServer(front.url(QStringLiteral("/api")));
    dialogs.notSaved = false;
    for (const Record &r : records) {
        SCOPED_TRACE(r.name);
        const int sent = front.hungUpCount(r.path);
        dialogs.snacks.clear();
        openByMenu(r.addRoute);
        r.send();
        waitUntil([&] { return front.hungUpCount(r.path) == sent + 1 && !dialogs.snacks.empty(); });
        ASSERT_EQ(front.hungUpCount(r.path), sent + 1);
        ASSERT_FALSE(dialogs.snacks.empty());
        EXPECT_EQ(dialogs.snacks.back().message, online_texts::outcomeUnknown());
    }
    // Typed again through the menu: asked, and "no" sends nothing; `held` says whether it asks.
    const auto typedAgain = [&](const Record &r, bool held) {
        SCOPED_TRACE(r.name);
        const int asked = dialogs.askedAboutUnknown;
        const int sent = front.hungUpCount(r.path);
        openByMenu(QStringLiteral("/onlineHome"));
        openByMenu(r.addRoute);
        r.send();
        if (held)
            screen_test::settle(6);
        else
            waitUntil([&] { return front.hungUpCount(r.path) == sent + 1; });
        EXPECT_EQ(front.hungUpCount(r.path), held ? sent : sent + 1);
        EXPECT_EQ(dialogs.askedAboutUnknown, held ? asked + 1 : asked);
        screen_test::settle(6);
    };
    for (const Record &r : records)
        typedAgain(r, true);

    LogoutDialog *logout = LogoutDialog::open(&window);
    ASSERT_TRUE(logout);
    logout->answerYes();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    signIn();
    restart();
    AppLink::setServer(front.url(QStringLiteral("/api")));
    for (const Record &r : records)
        typedAgain(r, true);

    // The expenses list read: both expenses go without a question, the item is still held.
    openByMenu(QStringLiteral("/onlineExpensesView"));
    typedAgain(records[0], false);
    typedAgain(records[1], false);
    typedAgain(records[2], true);
    AppLink::setServer(server.url(QStringLiteral("/api")));
}

// A station that kept one record per kind, as the older version did, still holds it.
TEST_P(OnlineUnknownWrites, ARecordHeldByTheOlderVersionStaysHeld)
{
    const QString path = QStringLiteral("/api/expenses/addexpense.php");
    const auto send = [this] {
        auto *form = current<LocalExpenseForm>();
        ASSERT_TRUE(form);
        fillExpense(*form);
        form->saveButton()->click();
    };
    restart();
    signIn();
    stationSettings();
    server.reply(path, {.status = 503, .body = "<html>Service Unavailable</html>", .contentType = "text/html"});
    openByMenu(QStringLiteral("/onlineExpensesAdd"));
    send();
    waitUntil([&] { return posts(path) == 1 && !dialogs.snacks.empty(); });
    ASSERT_EQ(posts(path), 1);
    // The older version's entry: the kind and the digest of its one record, as a text.
    Json kept = json::parse(store().string(QStringLiteral("unknown_writes")));
    ASSERT_TRUE(kept.is_object() && kept.contains("expense"));
    if (kept["expense"].is_array()) {
        ASSERT_EQ(kept["expense"].size(), 1u);
        const Json one = kept["expense"][0];
        kept["expense"] = one.is_object() ? one["digest"] : one;
    }
    ASSERT_TRUE(kept["expense"].is_string());
    store().setString(QStringLiteral("unknown_writes"), json::dump(kept));
    restart();
    dialogs.notSaved = false;
    openByMenu(QStringLiteral("/onlineExpensesAdd"));
    send();
    screen_test::settle(6);
    EXPECT_EQ(posts(path), 1);
    EXPECT_EQ(dialogs.askedAboutUnknown, 1);
}

namespace {

// The customer or supplier form, once the branch it writes under is read.
std::function<void()> sendParty(const QString &name)
{
    return [name] {
        auto *form = qobject_cast<LocalPartyFormPage *>(Router::instance().currentPage());
        ASSERT_TRUE(form);
        BranchesMixinBase *branches = form->controller()->branchState();
        ASSERT_TRUE(branches);
        waitUntil([branches] { return branches->branchesInitialized && branches->currentManager; });
        form->controller()->field("name")->setText(name);
        form->controller()->field("phone")->setText(QStringLiteral("0501112233"));
        form->controller()->field("email")->setText(QStringLiteral("shop@trade.test"));
        form->controller()->field("address")->setText(QStringLiteral("Riyadh"));
        form->controller()->field("tax_number")->setText(QStringLiteral("300000000000003"));
        // A customer's national address, checked while the e-invoicing link is on.
        const std::pair<const char *, const char *> address[] = {
            {"building_number", "1234"}, {"street_name", "King Fahd"}, {"district", "Olaya"},
            {"city", "Riyadh"},          {"postal_code", "12345"},     {"additional_number", "1234"}};
        for (const auto &[column, text] : address)
            if (TextController *field = form->controller()->field(column))
                field->setText(QString::fromLatin1(text));
        form->form()->submitButton()->click();
    };
}

} // namespace

// An invoice of the sales or the purchases list at branch 2, of that net.
QByteArray invoiceRows(const char *party, const char *net)
{
    return QByteArray(R"([{"id":57,"branch_id":"2","customer_name":")") + party + R"(","supplier_name":")" + party
           + R"(","created_at":"2025-04-20 10:00:00","selected_payment_method":"cash","final_amount":")" + net + R"("}])";
}

class OnlineHeldForms : public HeldFormsScreens {
protected:
    OnlineHeldForms() : HeldFormsScreens(QStringLiteral("online_unknown_")) {}

    void SetUp() override
    {
        HeldFormsScreens::SetUp();
        Router &router = Router::instance();
        router.addPage({QStringLiteral("/onlineSalesInvoiceAdd"), &OnlineSalesInvoiceAdd::create, {}});
        router.addPage({QStringLiteral("/onlineSalesInvoiceView"), [](const QVariantMap &) { return new OnlineSalesInvoiceView; }, {}});
        router.addPage({QStringLiteral("/onlinePurchasesInvoiceAdd"), &OnlinePurchasesInvoiceAdd::create, {}});
        router.addPage({QStringLiteral("/onlinePurchasesInvoiceView"),
                        [](const QVariantMap &) { return new OnlinePurchasesInvoiceView; }, {}});
        for (const char *side : {"sales_invoice", "purchases_invoice"}) {
            server.reply(QStringLiteral("/api/%1/viewallinvoiceitems.php").arg(side), online_test::ok(R"([
 {"items_id":"11","items_name_ar":"شاي","items_name_en":"Tea","items_barcode":"6281000000011","items_categories_id":"5"}])"));
            server.reply(QStringLiteral("/api/%1/viewinvoicecategories.php").arg(side),
                         {.body = R"({"status":"success","categories":{"data":[{"id":"5","name_ar":"مشروبات","name_en":"Drinks"}]}})"});
            server.reply(QStringLiteral("/api/%1/view_all_invoices.php").arg(side), online_test::ok("[]"));
        }
        server.reply("/api/company_info/viewcompanyinfo.php",
                     online_test::ok(R"([{"id":"1","name_ar":"متجر الأمل","name_en":"Hope Store","tax_number":"300000000000003"}])"));
    }

    // Two teas at 2.50, paid in cash, through the payment dialog's Save.
    HeldForm sale()
    {
        return {"sale", QStringLiteral("/api/sales_invoice/add_sales_invoice.php"), QStringLiteral("/onlineSalesInvoiceAdd"),
                QStringLiteral("/onlineSalesInvoiceView"), QStringLiteral("/api/sales_invoice/view_all_invoices.php"), [this] {
                    auto *screen = current<LocalSalesInvoiceAdd>();
                    ASSERT_TRUE(screen);
                    waitUntil([] {
                        auto *picker = Registry::instance().find<LocalSalesInvoiceAddControllerImp>();
                        return picker && picker->allItems().size() == 1;
                    });
                    auto *cart = Registry::instance().find<LocalSalesCartController>();
                    ASSERT_TRUE(cart);
                    cart->clearCart();
                    cart->addToCart(cartItem(11, "شاي", "Tea"), 2, std::nullopt, 2.5);
                    LocalSalesPaymentDialog *payment = LocalSalesPaymentDialog::open(cart, screen);
                    ASSERT_TRUE(payment);
                    payment->saveButton()->click();
                }};
    }
    // Two teas at 30, paid in cash, through the invoice options' Save.
    HeldForm purchase()
    {
        return {"purchase", QStringLiteral("/api/purchases_invoice/add_purchases_invoice.php"),
                QStringLiteral("/onlinePurchasesInvoiceAdd"), QStringLiteral("/onlinePurchasesInvoiceView"),
                QStringLiteral("/api/purchases_invoice/view_all_invoices.php"), [this] {
                    auto *screen = current<LocalPurchasesInvoiceAdd>();
                    ASSERT_TRUE(screen);
                    waitUntil([] {
                        auto *picker = Registry::instance().find<LocalPurchasesInvoiceAddControllerImp>();
                        return picker && picker->allItems().size() == 1;
                    });
                    auto *cart = Registry::instance().find<LocalPurchasesCartController>();
                    ASSERT_TRUE(cart);
                    cart->clearCart();
                    cart->addToCart(cartItem(11, "شاي", "Tea"), 2, std::nullopt, 30);
                    InvoiceDialogCard *options = screen->showInvoiceOptionsDialog(screen);
                    ASSERT_TRUE(options);
                    auto *save = options->findChild<QPushButton *>(QStringLiteral("save"));
                    ASSERT_TRUE(save);
                    save->click();
                }};
    }

    std::function<void()> sendExpense(const QString &title)
    {
        return [this, title] {
            auto *form = current<LocalExpenseForm>();
            ASSERT_TRUE(form);
            fillExpense(*form, title);
            form->saveButton()->click();
        };
    }
    HeldForm expense(const QString &title = QStringLiteral("Rent"))
    {
        return {"expense", QStringLiteral("/api/expenses/addexpense.php"), QStringLiteral("/onlineExpensesAdd"),
                QStringLiteral("/onlineExpensesView"), QStringLiteral("/api/expenses/viewexpenses.php"),
                sendExpense(title)};
    }
    HeldForm item()
    {
        return {"item", QStringLiteral("/api/items/additems.php"), QStringLiteral("/onlineItemsAdd"),
                QStringLiteral("/onlineItemsView"), QStringLiteral("/api/items/viewitems.php"), [this] {
                    auto *form = current<OnlineItemsAdd>();
                    ASSERT_TRUE(form);
                    fillItem(*form);
                    form->form()->submitButton()->click();
                }};
    }
    HeldForm employee()
    {
        return {"employee", QStringLiteral("/api/employee/employee_add.php"), QStringLiteral("/onlineEmployeesAdd"),
                QStringLiteral("/onlineEmployeesView"), QStringLiteral("/api/employee/employee_view.php"), [this] {
                    auto *form = current<OnlineEmployeesForm>();
                    ASSERT_TRUE(form);
                    fillEmployee(*form);
                    form->form()->submitButton()->click();
                }};
    }
    HeldForm customer()
    {
        return {"customer", QStringLiteral("/api/customers/addcustomers.php"), QStringLiteral("/onlineCustomersAdd"),
                QStringLiteral("/onlineCustomersView"), QStringLiteral("/api/customers/viewcustomers.php"),
                sendParty(QStringLiteral("Huda Saleh"))};
    }
    HeldForm category()
    {
        return {"category", QStringLiteral("/api/categories/addcategories.php"), QStringLiteral("/onlineCategoriesAdd"),
                QStringLiteral("/onlineCategoriesView"), QStringLiteral("/api/categories/viewcategories.php"), [this] {
                    auto *form = current<LocalCategoriesFormPage>();
                    ASSERT_TRUE(form);
                    form->controller()->nameAr->setText(QStringLiteral("معجنات"));
                    form->controller()->nameEn->setText(QStringLiteral("Pastries"));
                    form->form()->submitButton()->click();
                }};
    }
    HeldForm supplier()
    {
        return {"supplier", QStringLiteral("/api/supplier/addsupplier.php"), QStringLiteral("/onlineSupplierAdd"),
                QStringLiteral("/onlineSupplierView"), QStringLiteral("/api/supplier/viewsupplier.php"),
                sendParty(QStringLiteral("Nile Traders"))};
    }
};

// A list that could not be read shows nothing of the records it would hold: they stay held
// until it is read.
TEST_P(OnlineHeldForms, AListThatCouldNotBeReadLetsNothingGo)
{
    const LoopbackServer::Reply refused{.status = 500, .body = "oops"};
    // A list whose rows the station cannot read (the invoice's number as text) was not read,
    // though the row is another invoice than the one held.
    const LoopbackServer::Reply unreadable = online_test::ok(R"([{"id":"57","branch_id":"2","created_at":"2025-04-20 10:00:00",
  "selected_payment_method":"cash","final_amount":"10.00"}])");
    const std::vector<std::pair<HeldForm, std::vector<LoopbackServer::Reply>>> cases = {
        {expense(), {refused}},
        {item(), {refused}},
        {sale(), {refused, unreadable}},
        {purchase(), {refused, unreadable}},
    };
    for (const auto &[form, failed] : cases)
        expectNothingLetGoByAFailedRead(form, failed);
}

// A list read that shows the record held says it was stored: sending it again asks first.
// A list read without it says it was not: the same record then goes at once.
TEST_P(OnlineHeldForms, AListLetsGoOnlyTheRecordsItDoesNotShow)
{
    struct Case {
        HeldForm form;
        QByteArray shown;         // the list's rows, the record among them
        QByteArray none = "[]";   // its rows without it
    };
    const std::vector<Case> cases = {
        {expense(), R"([{"id":"9","branch_id":"2","expense_title":"Rent","expense_description":"April",
  "expense_amount":"1500","expense_category":"إيجار","expense_date":"2025-04-01"}])"},
        {item(), R"([{"items_id":"31","items_name_ar":"شاي","items_name_en":"Tea","items_categories_id":"5",
  "categories_id":"5","categories_name_ar":"مشروبات","categories_name_en":"Drinks","branch_id":"2"}])"},
        {customer(), R"([{"id":"44","name":"Huda Saleh","phone":"0501112233","email":"shop@trade.test",
  "address":"Riyadh","tax_number":"300000000000003","branch_id":"2"}])"},
        // The invoice the cart would have made, by its net; another net is another invoice.
        {sale(), invoiceRows("", "5.75"), invoiceRows("", "5.70")},
        {purchase(), invoiceRows("", "69"), invoiceRows("", "60.00")},
    };
    for (const Case &c : cases)
        expectLetGoOnlyWhenNotShown(c.form, c.shown.constData(), c.none.constData());
}

// A list read with an element that cannot be read was not read whole: that element may be
// the record held, which stays held however the other rows read.
TEST_P(OnlineHeldForms, AListWithAnUnreadableRowLetsNothingGo)
{
    struct Case {
        HeldForm form;
        QByteArray other;   // a row of another record
    };
    const std::vector<Case> cases = {
        {expense(), R"({"id":"8","branch_id":"2","expense_title":"Water","expense_description":"April",
  "expense_amount":"90","expense_category":"مرافق","expense_date":"2025-04-01"})"},
        {customer(), R"({"id":"43","name":"Omar Zaid","phone":"0507778899","branch_id":"2"})"},
        {supplier(), R"({"id":"45","name":"Gulf Foods","phone":"0507778800","branch_id":"2"})"},
        {item(), R"({"items_id":"30","items_name_ar":"قهوة","items_name_en":"Coffee","items_categories_id":"5",
  "categories_id":"5","categories_name_ar":"مشروبات","categories_name_en":"Drinks","branch_id":"2"})"},
        {category(), R"({"id":5,"name_ar":"مشروبات","name_en":"Drinks"})"},
        {employee(), R"({"id":"3","name_ar":"سالم","name_en":"Salem","employee_code":"EMP100003","status":"active"})"},
    };
    for (const Case &c : cases)
        expectNothingLetGoByAReadShortOfARow(c.form, c.other);
}

// Every form's record of unknown outcome is held, before and after a restart, until its
// list is read.
TEST_P(OnlineHeldForms, EveryFormsRecordOfUnknownOutcomeIsHeldThroughARestart)
{
    expectHeldThroughARestart({customer(), supplier(), category()});
}

// A form left by Back while its save is on its way: the drop is told where the user is,
// and the record is held.
TEST_P(OnlineHeldForms, AFormLeftWhileItsSaveIsOnItsWayIsToldAndHeld)
{
    for (const HeldForm &f : {expense(), item(), employee(), customer()})
        expectToldAndHeldWhenLeft(f);
}

// Several records held: the sign-out question and the question before sending again name
// each of them.
TEST_P(OnlineHeldForms, TheQuestionsNameEachRecordHeld)
{
    const QStringList titles = {QStringLiteral("Rent KX1"), QStringLiteral("Water KX2"), QStringLiteral("Power KX3")};
    for (const QString &title : titles)
        sendUnknown(expense(title));
    LogoutDialog *logout = LogoutDialog::open(&window);
    ASSERT_TRUE(logout);
    QStringList said;
    for (QLabel *l : logout->findChildren<QLabel *>())
        said << l->text();
    const QString question = said.join('\n');
    for (const QString &title : titles)
        EXPECT_TRUE(question.contains(title)) << question.toStdString();
    logout->answerNo();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    dialogs.questions.clear();
    typedAgain(expense(titles[1]), true);
    ASSERT_FALSE(dialogs.questions.empty());
    const QString asked = dialogs.questions.back().message;
    EXPECT_TRUE(asked.startsWith(unknown_writes::questionText()));
    EXPECT_TRUE(asked.contains(titles[1])) << asked.toStdString();
    EXPECT_FALSE(asked.contains(titles[0])) << asked.toStdString();

    // A sale and a purchase are named by their net, as their invoices list shows them.
    for (const auto &[form, net] : {std::pair{sale(), "5.75"}, std::pair{purchase(), "69.00"}}) {
        SCOPED_TRACE(form.name);
        sendUnknown(form);
        dialogs.questions.clear();
        typedAgain(form, true);
        ASSERT_FALSE(dialogs.questions.empty());
        const QString question = dialogs.questions.back().message;
        EXPECT_TRUE(question.startsWith(unknown_writes::questionText()));
        EXPECT_TRUE(question.contains(QStringLiteral("“%1”").arg(net)) || question.contains(QStringLiteral("«%1»").arg(net)))
            << question.toStdString();
    }
}

// Answering for one held record lets that one go: the other of its kind is still held,
// after a restart too.
TEST_P(OnlineHeldForms, AnsweringForOneRecordLetsGoThatOneOnly)
{
    onTheStationsSettings();
    const HeldForm first = expense(QStringLiteral("Rent KY1"));
    const HeldForm second = expense(QStringLiteral("Rent KY2"));
    sendUnknown(first);
    sendUnknown(second);
    const int before = sent(first.path);
    dialogs.notSaved = true;
    openByMenu(first.addRoute);
    first.send();
    waitUntil([&] { return sent(first.path) == before + 1; });
    ASSERT_EQ(sent(first.path), before + 1);
    screen_test::settle(6);
    restartHere();
    typedAgain(second, true);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, OnlineUnknownWrites, ::testing::Values("en", "ar"));
INSTANTIATE_TEST_SUITE_P(BothLanguages, OnlineHeldForms, ::testing::Values("en", "ar"));
