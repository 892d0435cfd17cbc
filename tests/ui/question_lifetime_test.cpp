// A question waits in an event loop of its own, and a screen reader's activate (or voice
// control) still reaches the window meanwhile: the list under it may be left by its Back
// or by the top menu's Home before the answer. Then Yes, or a scanner's Enter (Yes is the
// default), must never act on the screen that went, nor crash.

#include "backup/backup_manager.h"
#include "backup/backup_security_service.h"
#include "controller/local_controller/local_returns_controller/local_returns_invoice_add_controller.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "controller/shared/admin_access.h"
#include "core/functions/window_close.h"
#include "core/localization/my_translation.h"
#include "data/functions/online_company_info.h"
#include "platform/print_service.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/page.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/router.h"
#include "platform/ui/snackbar_host.h"
#include "platform/window_service.h"
#include "routes/app_routes.h"
#include "screen/local_screen/categories/local_categories_screens.h"
#include "screen/local_screen/local_cashier_closure/local_cashier_closure.h"
#include "screen/local_screen/local_returns/local_returns_invoice_add.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add.h"
#include "screen/local_screen/local_warehouse_view/local_warehouse_view.h"
#include "support/cart_items.h"
#include "support/clock_at.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_walk_replies.h"
#include "support/settle.h"
#include "support/temp_database.h"
#include "support/zatca_authority.h"
#include "support/zatca_fake_gateway.h"
#include "support/zatca_seller.h"
#include "widget/general/admin_route_guard.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/menu.h"
#include "widget/general/ui_texts.h"
#include "widget/general/overlay_layer.h"
#include "widget/sales_invoice/local/local_custom_sales_bottom_bar_summary.h"
#include "zatca_settings/zatca_api_service.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_station.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace {

using screen_test::settle;
using screen_test::waitUntil;

// What a screen reader does on its activate: the control's own press action (a button
// then clicks a moment later, as an animated click).
bool pressAsReader(QWidget *w)
{
    // A null widget, or one without an action interface, gives false, so callers can pass the
    // result of a failed lookup straight in. True means just that the press was started: a push
    // button clicks later, which is why callers wait kClickMs before they look at what the press
    // did.
    QAccessibleInterface *iface = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    if (!iface || !iface->actionInterface())
        return false;
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

// Long enough for a pressed button's animated click.
constexpr int kClickMs = 250;

QAbstractButton *backButton(QWidget *page)
{
    // The warehouse page hands over its own back arrow. Other pages are searched by the name a
    // screen reader hears, in English or Arabic, so the lookup does not depend on the language in
    // use. Hidden buttons are passed over, and null comes back when nothing matches. The page
    // itself must not be null, which callers check first.
    if (auto *warehouse = qobject_cast<LocalWarehouseView *>(page))
        return warehouse->backButton();
    for (QAbstractButton *b : page->findChildren<QAbstractButton *>())
        if ((b->accessibleName() == QLatin1String("Back") || b->accessibleName() == QStringLiteral("رجوع"))
            && b->isVisible())
            return b;
    return nullptr;
}

// The presses that choose an entry of the page's top menu: its group, then the entry.
QList<std::function<bool()>> menuPresses(QPointer<QWidget> page, const char *groupKey, const char *entryKey)
{
    // The two presses share the group button through this pointer: the first stores it, the second
    // opens its popup's entry. It holds a QPointer, so a group destroyed between the presses reads
    // as null and the second press answers false. Both buttons are looked up when pressed, not
    // when the list is built, so the labels follow the language of that moment.
    auto group = std::make_shared<QPointer<MenuGroupButton>>();
    return {[page, group, groupKey] {
                for (MenuGroupButton *g : page ? page->findChildren<MenuGroupButton *>() : QList<MenuGroupButton *>())
                    if (g->text() == trKey(groupKey)) {
                        *group = g;
                        return pressAsReader(g);
                    }
                return false;
            },
            [group, entryKey] {
                // The popup exists once the first press has clicked, so whoever runs the list must
                // let kClickMs pass between the two presses. Run back to back, the second would
                // find no popup and report false.
                if (!*group || !(*group)->popup())
                    return false;
                for (PopupRow *row : (*group)->popup()->rows())
                    if (row->text() == trKey(entryKey))
                        return pressAsReader(row);
                return false;
            }};
}

// The two ways to leave, crossed with the two answers below, make the rounds of the lifetime
// tests.
enum class Leave { back, home };
// yes presses a button of the question and so does nothing once the question has gone. enter is a
// key sent to whatever has the focus, so it also reaches the next screen, which is the harder
// case.
enum class Answer { yes, enter };

// A row's Delete, the table it is in and the row, found by a text the row shows.
struct DeleteSpot {
    // Either the table with its row and column is set, or the button below, or nothing. The
    // pointers are plain ones and do not notice a destroyed page, so a spot has to be found again
    // each time a page is opened.
    CustomDataTable *table = nullptr;
    int row = -1;
    int column = -1;
    QAbstractButton *button = nullptr;   // a list of cards, not a table

    bool found() const { return table || button; }
    void press() const
    {
        // The table runs the action by its label, so the language must still be the one in which
        // findDelete() matched that label. With a button the press clicks a moment later.
        if (table)
            table->pressAction(row, column, trKey("34"));
        else
            pressAsReader(button);
    }
};

DeleteSpot findDelete(QWidget *root, const QString &rowText)
{
    // Tables come first and the first row that both shows the text and offers the action wins.
    // Visible buttons are a fallback for lists made of cards. With "Huda", rows without "Huda" in
    // some cell are skipped; with an empty text the first row offering the action is taken.
    for (CustomDataTable *table : root->findChildren<CustomDataTable *>())
        for (int r = 0; r < table->rowCount(); ++r) {
            // An empty text makes the row count as shown from the start, so the loop over the
            // cells does not run at all.
            bool shows = rowText.isEmpty();
            for (int c = 0; c < table->columnCount() && !shows; ++c)
                shows = table->cellText(r, c).contains(rowText);
            if (!shows)
                continue;
            // The column of the actions differs between tables, so it is searched for. A row that
            // shows the text but has no such action does not end the search: the following rows
            // and tables are still tried.
            for (int c = 0; c < table->columnCount(); ++c)
                if (table->cellActions(r, c).contains(trKey("34")))
                    return {table, r, c};
        }
    // The row text is not compared here. For a list of cards the first visible button of that name
    // is taken, which fits a seed that stores a single record.
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>())
        if (b->accessibleName() == trKey("34") && b->isVisible())
            return {nullptr, -1, -1, b};
    // An empty spot, for which found() is false; the callers poll until that changes or their time
    // is up.
    return {};
}

// One list with a delete: its mode, how it is filled and opened, the row whose Delete is
// pressed, and how many deletes reached the shop's records.
struct ListCase {
    // Also the key by which OwnWordingDeleteQuestions finds a list, and a part of the generated
    // test name. It therefore has to be unique and made of letters and spaces.
    const char *name;
    // The route decides more than the page: its "/online" prefix picks the mode and the home, and
    // its "WarehouseView" ending marks the pages without a top menu.
    const char *route;
    // Called without a check, so it must hold a function even when there is nothing to store;
    // nothing() serves for that.
    std::function<void(TempDatabase &)> seed;
    // Read as Latin-1, so Arabic text cannot stand here. The same text is looked for in the
    // English and the Arabic run, so the row has to show it in both.
    const char *rowText;
    const char *countSql;   // Local: the records that must stand; Online: none, the server counts
    // Opens whatever holds the Delete (the page itself for most lists).
    std::function<QWidget *(QWidget *page)> holder = [](QWidget *page) { return page; };
    // The warehouse has a bar of its own: its back arrow, and no top menu.
    bool warehouse() const { return QByteArray(route).endsWith("WarehouseView"); }

    // For example "/onlineItemsView" is online with "/onlineHome" under it, and "/localItemsView"
    // is local with "/localHome" under it.
    bool online() const { return QByteArray(route).startsWith("/online"); }
    QString home() const { return online() ? QStringLiteral("/onlineHome") : QStringLiteral("/localHome"); }
};

// A ListCase holder: it returns the dialog, in which the Delete is then searched, or null when no
// dialog of that title shows in time. It relies on the click returning while the dialog is open,
// because the wait starts after it.
QWidget *deductionsDialog(QWidget *page)
{
    // The salary screen keeps its deductions in a dialog opened from its panel.
    for (QPushButton *b : page->findChildren<QPushButton *>())
        if (b->accessibleName() == trKey("859") || b->text() == trKey("859")) {
            // One click and out: a second matching button would open the dialog again over the
            // first.
            b->click();
            break;
        }
    QDialog *shown = nullptr;
    waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible() && d->windowTitle() == trKey("768"))
                shown = d;
        return shown != nullptr;
    });
    // Null after the wait ran out; openAtItsDelete() turns that into a failed assertion.
    return shown;
}

// The seed of the online lists, whose records come from the loopback server's replies. An empty
// std::function in its place would throw when the test calls it.
void nothing(TempDatabase &) {}

const QList<ListCase> &lists()
{
    // Built on first use inside the function, so the parameter range, which needs the size while
    // the tests are being registered, does not depend on the order in which globals are
    // initialised. Test parameters are positions in this list.
    static const QList<ListCase> lists = {
        {"managers", "/localViewManagers",
         [](TempDatabase &t) {
             // A user other than the signed-in administrator, whose stored name is Admin; the row
             // text "kasir" then picks out this one among the managers.
             t.db().insert("INSERT INTO myadmin (user_name, name, password, user_type, is_active) "
                           "VALUES ('kasir', 'Kasir', 'x', 'cashier', 1)");
         },
         "kasir", "SELECT COUNT(*) FROM myadmin"},
        {"customers", "/localCustomersView", [](TempDatabase &t) { t.addCustomer(QStringLiteral("Huda"), 0); }, "Huda",
         "SELECT COUNT(*) FROM customers"},
        {"suppliers", "/localSupplierView", [](TempDatabase &t) { t.addSupplier(QStringLiteral("Green Farms"), 0); },
         "Green Farms", "SELECT COUNT(*) FROM supplier"},
        {"categories", "/localCategoriesView",
         [](TempDatabase &t) { t.addCategory(QStringLiteral("خضار"), QStringLiteral("Greens")); }, "Greens",
         "SELECT COUNT(*) FROM categories"},
        {"items", "/localItemsView",
         [](TempDatabase &t) {
             // Built from the top down, since the item takes the category's id and the unit takes
             // the item's.
             const qint64 c = t.addCategory(QStringLiteral("خضار"), QStringLiteral("Greens"));
             const qint64 item = t.addItem(c, QStringLiteral("طماطم"), QStringLiteral("Tomatoes"), QStringLiteral("6281000000017"));
             t.addUnit(item, QStringLiteral("كيلو"), QStringLiteral("Kilo"), 5, 1);
         },
         "", "SELECT COUNT(*) FROM items"},
        {"expenses", "/localExpensesView",
         [](TempDatabase &t) {
             t.db().insert("INSERT INTO expenses (expense_title, expense_description, expense_amount, expense_category, "
                           "expense_date, expense_invoice) VALUES ('Rent', '', '900', 'إيجار', '2025-04-10', '')");
         },
         "", "SELECT COUNT(*) FROM expenses"},
        {"employees", "/localEmployeesView",
         [](TempDatabase &t) {
             t.db().execute("INSERT INTO employees (employee_code, name_ar, name_en, basic_salary) "
                            "VALUES ('E1', 'سالم', 'Salem', 3000)");
         },
         "", "SELECT COUNT(*) FROM employees"},
        {"salary deductions", "/localSalaryManagementView",
         [](TempDatabase &t) {
             // The entry below refers to an employee and a deduction type by id, so both are
             // stored before it and their ids kept.
             const qint64 e = t.db().insert("INSERT INTO employees (employee_code, name_ar, name_en, basic_salary) "
                                            "VALUES ('E1', 'سالم', 'Salem', 3000)");
             const qint64 type = t.db().insert("INSERT INTO employee_deduction_types (deduction_name_ar, deduction_name_en) "
                                               "VALUES ('سلفة', 'Advance')");
             // Month 4 of 2025 is the month of the clock a local ShopWindow runs on. The count
             // that goes with this list looks at entries with is_active = 1, so a delete that just
             // clears the flag would be noticed as well as one that removes the row.
             t.db().insert("INSERT INTO employee_deduction_entries (employee_id, deduction_type_id, deduction_amount, "
                           "salary_month, salary_year, deduction_reason) VALUES (?, ?, 150, 4, 2025, 'x')",
                           {e, type});
         },
         "", "SELECT COUNT(*) FROM employee_deduction_entries WHERE is_active = 1", &deductionsDialog},
        {"warehouse items", "/localWarehouseView",
         [](TempDatabase &t) {
             // The category is stored first because the item carries its id. The item's code is
             // the text by which its row is found.
             const qint64 c = t.db().insert("INSERT INTO warehouse_categories (name_ar, name_en, prefix, is_active, sort_order) "
                                            "VALUES ('خام', 'Raw', 'RAW', 1, 1)");
             t.db().insert("INSERT INTO warehouse_items (code, name_ar, name_en, category_id, created_at) "
                           "VALUES ('RAW-0001', 'دقيق', 'Flour', ?, '2025-04-01')",
                           {c});
         },
         "RAW-0001", "SELECT COUNT(*) FROM warehouse_items"},
        {"warehouse vouchers", "/localWarehouseView",
         [](TempDatabase &t) {
             // The voucher has no lines: its items column holds an empty JSON list. The number
             // IN-0001 is enough to find the row.
             t.db().insert("INSERT INTO warehouse_transactions (type, invoice_number, date, items, created_at) "
                           "VALUES ('in', 'IN-0001', '2025-04-01', '[]', '2025-04-01')");
         },
         "IN-0001", "SELECT COUNT(*) FROM warehouse_transactions"},
        // The same lists of the server's records.
        {"online managers", "/onlineViewManagers", &nothing, "omar", nullptr},
        {"online customers", "/onlineCustomersView", &nothing, "Huda", nullptr},
        {"online suppliers", "/onlineSupplierView", &nothing, "Water Co", nullptr},
        {"online categories", "/onlineCategoriesView", &nothing, "Sweets", nullptr},
        {"online items", "/onlineItemsView", &nothing, "Cake", nullptr},
        {"online expenses", "/onlineExpensesView", &nothing, "Power", nullptr},
        {"online employees", "/onlineEmployeesView", &nothing, "", nullptr},
        {"online warehouse items", "/onlineWarehouseView", &nothing, "FLR-0001", nullptr},
        {"online warehouse vouchers", "/onlineWarehouseView", &nothing, "IN-0007", nullptr},
    };
    return lists;
}

// The real window over a signed-in administrator's shop, its routes and questions, in one
// mode and language.
// Opens the list from its home's menu and finds the Delete of its row.
void openAtItsDelete(const ListCase &list, QPointer<QWidget> &page, DeleteSpot &spot)
{
    // A failed ASSERT leaves just this function, which is why the results go out through
    // references and callers have to look at HasFatalFailure() before they use them.
    Router &router = Router::instance();
    // Home is opened first and the list from its menu, so the list lies over Home. That is what
    // lets both Back and Home end on list.home(), the route the tests compare with.
    ASSERT_TRUE(router.clearAllAndOpen(list.home()));
    settle(2);
    ASSERT_TRUE(router.openFromMenu(QString::fromLatin1(list.route)));
    page = router.currentPage();
    ASSERT_TRUE(page);
    settle(2);
    // Most lists are their own holder; the salary screen gives a dialog instead. A QPointer,
    // because the wait below runs events in which the holder could be destroyed.
    QPointer<QWidget> holder = list.holder(page);
    ASSERT_TRUE(holder);
    // The rows may arrive after the page is shown, from the server for instance, so the search is
    // repeated. Every poll overwrites the spot, and a holder that has gone gives an empty one
    // instead of being searched.
    waitUntil([&] {
        spot = holder ? findDelete(holder, QString::fromLatin1(list.rowText)) : DeleteSpot{};
        return spot.found();
    });
    ASSERT_TRUE(spot.found()) << list.name;
}

// Runs the program's window with process-wide services pointed at this object's members. open()
// installs them and close() takes them off again, so close() has to run while the members are
// alive. Tests that use several shops in a row close one before they open the next.
class ShopWindow {
public:
    void open(bool online, const QString &language)
    {
        if (online) {
            // The replies are in place before the program is connected to the server, so the first
            // request already finds an answer.
            online_walk::answerEveryList(server);
            connectToLoopback(server);
            online_company::forget();
            // Moves the clock from the local date below to the online one. The server's invoices
            // used further down are dated 2026-12-18, the day before.
            clock.set(QDateTime(QDate(2026, 12, 19), QTime(10, 0)));
            // The first pair alone names its type; the others are bare braces that convert to it.
            // If the first entry lost its std::pair, the list would have no type and the loop
            // would not compile.
            for (const auto &[k, v] : {std::pair{"mode", "online"}, {"online_step", "2"}, {"id", "1"}, {"userName", "admin"},
                                       {"userType", "admin"}, {"selected_branch_id", "3"}, {"name", "Admin"}})
                t.store().setString(k, v);
        } else {
            // The same administrator without a server: no step and no branch are stored, and the
            // clock stays at its local date.
            for (const auto &[k, v] : {std::pair{"id", "1"}, {"name", "Admin"}, {"userType", "admin"}, {"mode", "local"}})
                t.store().setString(k, v);
        }
        // The language is held in several places, which have to agree: the environment's services,
        // the translator and Qt's layout direction. The tables go in before the language that is
        // looked up in them.
        t.env().services().setLang(language);
        Translator::instance().setTables(MyTranslation::keys());
        Translator::instance().setLanguage(language);
        QApplication::setLayoutDirection(language == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        // From here on questions open as real windows over this shop's window, while prints land
        // in printer.jobs, which the tests count instead of looking for paper.
        Dialogs::install(&dialogs);
        PrintService::install(&printer);
        Router &router = Router::instance();
        // The router outlives a shop, so the pages and the access check of an earlier one are
        // dropped before this window becomes the host. Routes and the administrators' guard are
        // then set up anew.
        router.clearPages();
        router.setAccessCheck({});
        router.setHost(window.pages());
        registerAppRoutes(router);
        installAdminRouteGuard(router);
        // The window must be shown, since the lookups for Back, Delete and other buttons skip what
        // is not visible, and a child counts as visible only when its window is.
        window.resize(1280, 800);
        window.show();
    }
    void close()
    {
        // Dialogs left open by a failed round are rejected one after another. A modal widget that
        // is no QDialog cannot be rejected this way, so the loop ends there instead of spinning on
        // the same widget.
        while (QWidget *modal = QApplication::activeModalWidget())
            if (auto *d = qobject_cast<QDialog *>(modal))
                d->reject();
            else
                break;
        Router::instance().clearPages();
        window.hide();
        QApplication::processEvents();
        // processEvents() does not reliably carry out deleteLater(), so the pending deletions are
        // sent by hand. The pages are then gone before the registry with the controllers is
        // cleared on the next line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Registry::instance().clear();
        // Both were given addresses of members of this object, so they are reset before the
        // members are destroyed.
        Dialogs::install(nullptr);
        PrintService::install(nullptr);
        // Puts back what was in use before open(), so that tests running later in the same process
        // are not left in this shop's language.
        Translator::instance().setTables(savedTables);
        Translator::instance().setLanguage(savedLanguage);
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // Read while the object is constructed, hence before open() replaces the tables and the
    // language. Filling these two in open() after setTables() would save the shop's own values.
    QHash<QString, Translator::Table> savedTables = Translator::instance().tables();
    QString savedLanguage = Translator::instance().language();
    // The local seeds carry dates of April 2025, so the shop's today falls in the same month.
    // open() sets another date for the online mode.
    ClockAt clock{QDateTime(QDate(2025, 4, 15), QTime(10, 0))};
    TempDatabase t;
    LoopbackServer server;
    MainWindow window;
    // Takes the address of the window and its snackbar host, so it has to stay declared after the
    // window: members are built in this order and destroyed in the reverse one.
    QtDialogs dialogs{&window, window.snackbars()};
    RecordingPrintService printer;
};

// While the question waits in its loop the reader leaves the page, and then the answer
// comes: Yes pressed, or a scanner's Enter. What was seen meanwhile.
struct WhileAsked {
    bool asked = false;        // a question was open when the reader acted
    QString title;             // its title
    bool left = false;         // the reader could leave the page
    bool stillAsked = false;   // a question was still open once the page had gone
    bool answered = false;     // the answer came (or there was no way to leave)
    int waitedMs = 0;          // waited after the last press for the question to go
};

// How long after the last press the page may take to go: a menu entry may open its screen
// only once the signed-in user's record has been read.
constexpr int kLeaveMs = 3000;
// With 3000 ms in all, the question is looked for up to 150 times before it counts as still there.
constexpr int kLeavePollMs = 20;

// Runs the presses one after another, each once the last one's click is done, then
// answers the question if one is still open.
void answerAfterLeaving(WhileAsked &seen, QList<std::function<bool()>> presses, Answer answer, QWidget *window)
{
    // Calls itself through timers: one press per turn, then polls, then the answer. The struct is
    // held by reference all the while, so the caller must keep it alive until answered is true.
    // The question and its title are noted once, on the first turn that finds one.
    if (QWidget *question = QApplication::activeModalWidget(); question && !seen.asked) {
        seen.asked = true;
        seen.title = question->windowTitle();
    }
    if (!presses.isEmpty()) {
        // The list is a copy, shortened by one each turn and handed on. Two menu presses thus take
        // three turns: group, entry, and the turn with an empty list that goes on to the answer.
        const std::function<bool()> press = presses.takeFirst();
        // Overwritten by each press, so in the end it tells whether the last one tried could be
        // made. A failed press ends the chain.
        seen.left = press();
        // The wait is a timer and not a pause here: this code runs inside the question's own event
        // loop, and that loop cannot return to its caller while a callback it started is still
        // running. A failed press still sets answered, so the test stops waiting and reports the
        // missing way out.
        QTimer::singleShot(kClickMs, [&seen, presses, answer, window] {
            if (seen.left)
                answerAfterLeaving(seen, presses, answer, window);
            else
                seen.answered = true;
        });
        return;
    }
    QWidget *question = QApplication::activeModalWidget();
    // The question may take a moment to go with its page. Polling goes on with an empty list of
    // presses, so no press is made twice, and it stops as soon as no modal widget is left or the
    // time is used up.
    if (question && seen.waitedMs < kLeaveMs) {
        seen.waitedMs += kLeavePollMs;
        QTimer::singleShot(kLeavePollMs, [&seen, answer, window] { answerAfterLeaving(seen, {}, answer, window); });
        return;
    }
    // Noted before the answer is given, because the answer itself would close a question that had
    // wrongly stayed.
    seen.stillAsked = question != nullptr;
    if (answer == Answer::yes) {
        // The default button is the Yes. When the question has gone there is nothing to press, and
        // the round just checks that the page went and the record stayed.
        if (question)
            for (QPushButton *b : question->findChildren<QPushButton *>())
                if (b->isDefault())
                    pressAsReader(b);
    } else {
        // The key is sent whether or not a question is left. Without one it goes to the focused
        // widget of the new screen, or to the window when nothing has the focus, as a scanner's
        // Enter would.
        QWidget *target = question ? question : QApplication::focusWidget();
        QTest::keyClick(target ? target : window, Qt::Key_Return);
    }
    // Set last, since the test takes it as the sign that it may check the results.
    seen.answered = true;
}

// The parameter is a position in lists() and a language. Each test gets a shop of its own, opened
// in the mode the list's route asks for, and its rounds share that shop.
class QuestionLifetime : public ::testing::TestWithParam<std::tuple<int, const char *>> {
protected:
    const ListCase &list() const { return lists()[std::get<0>(GetParam())]; }

    void SetUp() override { shop.open(list().online(), QString::fromLatin1(std::get<1>(GetParam()))); }
    void TearDown() override { shop.close(); }
    // The records a delete would take: stored rows (Local), or deletes sent (Online).
    qint64 records()
    {
        // Both modes give a number that goes down when a delete gets through, so the test can
        // compare it before and after in the same way.
        if (!list().online())
            return sqlvalue::integer(shop.t.db().queryValue(list().countSql));
        qint64 deletes = 0;
        // Any request with "delete" in its path counts, in either case of letters.
        for (const LoopbackServer::Request &r : shop.server.requests())
            deletes += r.path.contains(QLatin1String("delete"), Qt::CaseInsensitive) ? 1 : 0;
        // Negative, to match the stored rows: the count begins at 0 and one delete sent makes it
        // -1.
        return -deletes;
    }

    ShopWindow shop;
};

TEST_P(QuestionLifetime, ADeleteAskedAsTheListIsLeftIsNeverCarriedOut)
{
    const ListCase &list = this->list();
    list.seed(shop.t);
    // The figure that has to be the same after each round. Locally it must be above 0, as with an
    // empty table the comparison would hold even if deletes went through.
    const qint64 stored = records();
    ASSERT_TRUE(list.online() || stored > 0);
    Router &router = Router::instance();
    // Up to four rounds over one record. The record is meant to survive each of them, which is
    // also what lets the next round find its Delete again.
    for (Leave leave : {Leave::back, Leave::home})
        for (Answer answer : {Answer::yes, Answer::enter}) {
            if (leave == Leave::home && list.warehouse())
                continue;
            SCOPED_TRACE(std::string(leave == Leave::back ? "back, " : "home, ") + (answer == Answer::yes ? "yes" : "enter"));
            // New for each round: the page of the previous round is gone and the spot's plain
            // pointers with it.
            QPointer<QWidget> page;
            DeleteSpot spot;
            openAtItsDelete(list, page, spot);
            // The assertions inside the helper return from the helper alone; without this check
            // the round would go on with an empty spot.
            if (HasFatalFailure())
                return;

            WhileAsked seen;
            // Queued before the press, because press() may not return until the question is
            // answered. The timer then fires inside the question's loop, which is the moment the
            // test is about.
            QTimer::singleShot(0, [&] {
                // Back needs one press and Home two. Group and entry are both found by the same
                // text, since the Home group holds an entry of its own name. The page is checked
                // first because backButton() does not take null.
                const QList<std::function<bool()>> presses =
                    leave == Leave::back ? QList<std::function<bool()>>{[page] { return page && pressAsReader(backButton(page)); }}
                                         : menuPresses(page, "10", "10");
                answerAfterLeaving(seen, presses, answer, &shop.window);
            });
            spot.press();
            // 8000 ms in all: the 3000 the page may take to go, and 5000 for the presses, the
            // polls and slow machines.
            waitUntil([&] { return seen.answered && !QApplication::activeModalWidget(); }, kLeaveMs + 5000);
            // Gives a delete that was wrongly started time to reach the records before they are
            // counted.
            settle(4);
            EXPECT_TRUE(seen.asked) << "no question was asked";
            EXPECT_TRUE(seen.left) << "the page could not be left";
            EXPECT_FALSE(seen.stillAsked) << "the question stayed over the next screen";
            // Both ways end here, as the list was opened over its own home.
            EXPECT_EQ(router.currentRoute(), list.home());
            EXPECT_EQ(records(), stored);
            // Nothing is left waiting for an answer.
            while (QWidget *modal = QApplication::activeModalWidget()) {
                // Counts as a failure, but the dialog is rejected too, so that it does not answer
                // for the next round's question.
                ADD_FAILURE() << "a dialog stayed open";
                if (auto *d = qobject_cast<QDialog *>(modal))
                    d->reject();
                else
                    break;
                settle(1);
            }
        }
}

// 19 lists in two languages give 38 tests. Adding a list above is enough to have it tested.
INSTANTIATE_TEST_SUITE_P(EveryListWithADelete, QuestionLifetime,
                         ::testing::Combine(::testing::Range(0, int(lists().size())), ::testing::Values("en", "ar")),
                         [](const ::testing::TestParamInfo<std::tuple<int, const char *>> &info) {
                             // Test names may hold letters, digits and underscores, so "salary
                             // deductions" in English becomes "salary_deductions_en".
                             QString name = QString::fromLatin1(lists()[std::get<0>(info.param)].name);
                             name.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return (name + QLatin1Char('_') + QString::fromLatin1(std::get<1>(info.param))).toStdString();
                         });

// The delete questions of their own wording ("… delete this employee?") name the record
// too, on a line of their own, in both modes and languages: read from the window as the
// question opens, and answered No.
TEST(OwnWordingDeleteQuestions, NameTheRecord)
{
    // The list is given by its ListCase name; en and ar are the record's name as the question
    // should quote it in that language.
    struct Named {
        const char *list;
        const char *en;
        const char *ar;
    };
    // Where the two columns are equal, the record is named by its number, which is the same in
    // both languages.
    const Named named[] = {
        {"employees", "Salem", "سالم"},
        // As its card shows it: the employee as the record names them, the amount as stored.
        {"salary deductions", "سالم: Advance - 150.0", "سالم: سلفة - 150.0"},
        {"warehouse items", "Flour", "دقيق"},
        {"warehouse vouchers", "IN-0001", "IN-0001"},
        {"online employees", "Ahmad Ali", "أحمد علي"},
        {"online warehouse items", "White flour", "دقيق أبيض"},
        {"online warehouse vouchers", "IN-0007", "IN-0007"},
    };
    for (const char *language : {"en", "ar"})
        for (const Named &n : named) {
            SCOPED_TRACE(std::string(n.list) + ", " + language);
            // QByteArray compares the characters; comparing the two pointers would depend on where
            // the literals lie. A list renamed above without its entry here fails on the assertion
            // that follows.
            const auto found = std::find_if(lists().begin(), lists().end(),
                                            [&](const ListCase &c) { return QByteArray(c.name) == n.list; });
            ASSERT_NE(found, lists().end());
            const ListCase &list = *found;
            // A new shop for each case, because mode, language and stored records differ. The seed
            // may run after open(), since the list is opened later still.
            ShopWindow shop;
            shop.open(list.online(), QString::fromLatin1(language));
            list.seed(shop.t);
            QPointer<QWidget> page;
            DeleteSpot spot;
            openAtItsDelete(list, page, spot);
            if (::testing::Test::HasFatalFailure())
                return;
            QStringList asked;
            // Set up before the press for the same reason as in the test above, but it waits
            // inside the timer, so a question that opens a little later is still caught.
            QTimer::singleShot(0, [&] {
                waitUntil([] { return QApplication::activeModalWidget() != nullptr; });
                QWidget *question = QApplication::activeModalWidget();
                // Leaves the texts empty; the wait below then runs out and the comparison fails,
                // showing that nothing was asked.
                if (!question)
                    return;
                // The texts are copied while the question is open, as its labels may be gone once
                // it is answered.
                for (QLabel *label : question->findChildren<QLabel *>())
                    asked << label->text();
                // Escape stands for No, so the record has to stay.
                QTest::keyClick(question, Qt::Key_Escape);
            });
            spot.press();
            waitUntil([&] { return !asked.isEmpty() && !QApplication::activeModalWidget(); });
            // The name is looked for with its quotation marks, for example "Flour" in quotes. A
            // text that mentions the word in passing, without the quotes, does not pass.
            const QString name = QString::fromUtf8(QByteArray(language) == "ar" ? n.ar : n.en);
            EXPECT_TRUE(asked.join(QLatin1Char('\n')).contains(QLatin1Char('"') + name + QLatin1Char('"')))
                << asked.join(QLatin1Char('|')).toStdString();
            if (!list.online()) {
                // These seeds store a single record for each list, so 1 is what an answer of No
                // leaves. Online lists have no table to count.
                const qint64 stored = sqlvalue::integer(shop.t.db().queryValue(list.countSql));
                EXPECT_EQ(stored, 1) << "No deleted the record";
            }
            shop.close();
        }
}

// A purchase of four teas in the shop, and its return screen opened from Home's menu with
// the invoice found.
QPointer<LocalReturnsInvoiceAdd> openTheTeasReturn(TempDatabase &t)
{
    // Ten teas in stock and four of them bought at 10 each make the total of 40, with no tax or
    // discount to blur it. The invoice is dated the day before the local clock. The result is null
    // if the screen does not open or the invoice is not found, so callers assert on it first.
    const qint64 tea = t.addItem(t.addCategory(), QStringLiteral("شاي"), QStringLiteral("Tea"));
    t.addStock(tea, QStringLiteral("default"), 10);
    const qint64 supplier = t.addSupplier(QStringLiteral("Tea House"), 0);
    const qint64 invoice = t.db().insert(
        "INSERT INTO purchases_invoices (supplier_id, total_amount, tax_amount, discount_amount, final_amount, "
        "selected_payment_method, created_at) VALUES (?, 40, 0, 0, 40, 'cash', '2025-04-14T09:00:00.000')",
        {QString::number(supplier)});
    // The line carries the invoice's id and the item's id from the inserts above, so it comes
    // last. 4 times 10 is the same 40 as in the header.
    t.db().insert("INSERT INTO purchases_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, "
                  "total_price, unit) VALUES (?, ?, 'شاي', 4, 10, 40, '')",
                  {invoice, QString::number(tea)});
    Router &router = Router::instance();
    // Evaluated left to right: the return screen is opened from the menu only once Home is open.
    if (!router.clearAllAndOpen(QStringLiteral("/localHome"))
        || !router.openFromMenu(QStringLiteral("/localReturnsPurchasesInvoiceAdd")))
        return nullptr;
    QPointer<LocalReturnsInvoiceAdd> screen = qobject_cast<LocalReturnsInvoiceAdd *>(router.currentPage());
    if (!screen)
        return nullptr;
    settle(2);
    screen->invoiceNumberField()->setText(QString::number(invoice));
    // Enter in the number field starts the search; the invoice arrives later, hence the wait for
    // returnedInvoice().
    QTest::keyClick(screen->invoiceNumberField(), Qt::Key_Return);
    waitUntil([&] { return screen && screen->controller()->returnedInvoice().has_value(); });
    // The screen is checked again, as events have run since; a screen without its invoice counts
    // as a failure too.
    return screen && screen->controller()->returnedInvoice() ? screen : nullptr;
}

// After Confirm Return the print question waits; the user leaves through the top menu for
// Add Sales Invoice. The question goes with the return screen, and no Yes, pressed or
// scanned, prints the return over the sale.
TEST(QuestionLifetimeReturn, ThePrintQuestionOfAReturnGoesWithItsScreen)
{
    // Each answer gets a shop of its own, because the return is really stored and the invoice
    // could not be returned in full a second time.
    for (Answer answer : {Answer::yes, Answer::enter}) {
        SCOPED_TRACE(answer == Answer::yes ? "yes" : "enter");
        ShopWindow shop;
        shop.open(false, QStringLiteral("en"));
        TempDatabase &t = shop.t;
        QPointer<LocalReturnsInvoiceAdd> screen = openTheTeasReturn(t);
        ASSERT_TRUE(screen);
        Router &router = Router::instance();
        // The invoice has one line and so one box to pick; without it there would be nothing to
        // return.
        QCheckBox *pick = screen->linesArea()->findChild<QCheckBox *>(QStringLiteral("pick"));
        ASSERT_TRUE(pick);
        pick->click();
        settle(2);

        // Yes to the return itself; the print question then waits, and the user leaves.
        WhileAsked seen;
        // Two questions follow each other, so a repeating timer watches for whichever is open
        // instead of a single shot. It keeps ticking inside the loops the questions run.
        QTimer watch;
        watch.setInterval(5);
        QPointer<QWidget> confirmed;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            // The Yes clicks some time after its press while the timer comes back every 5 ms, so
            // the question already answered is remembered. Otherwise its button would be pressed
            // over and over.
            if (modal->windowTitle() == trKey("489") && confirmed != modal) {
                confirmed = modal;
                for (QPushButton *b : modal->findChildren<QPushButton *>())
                    if (b->text() == trKey("14"))
                        pressAsReader(b);
            } else if (modal->windowTitle() == trKey("495") && !seen.asked) {
                // Sets seen.asked before it returns, so the following ticks do not start a second
                // chain. The presses are given the screen while it is still there and find its
                // menu buttons when they run.
                answerAfterLeaving(seen, menuPresses(screen.data(), "420", "421"), answer, &shop.window);
            }
        });
        watch.start();
        auto returning = screen->controller()->processReturn();
        waitUntil([&] { return seen.answered && !QApplication::activeModalWidget(); }, kLeaveMs + 5000);
        settle(6);
        watch.stop();
        EXPECT_TRUE(seen.asked) << "the print question was not asked";
        EXPECT_TRUE(seen.left);
        EXPECT_FALSE(seen.stillAsked) << "the print question stayed over the sale";
        // Reached through the menu during the print question, so it shows that leaving worked.
        EXPECT_EQ(router.currentRoute(), QStringLiteral("/localSalesInvoiceAdd"));
        EXPECT_TRUE(shop.printer.jobs.empty()) << "the return was printed over the sale";
        // The return was confirmed before the user left, so it stays stored; what must not happen
        // is the print.
        EXPECT_EQ(sqlvalue::integer(t.db().queryValue("SELECT COUNT(*) FROM returns_purchases_invoices")), 1);
        shop.close();
    }
}

// The window's Change Language, as a screen reader presses it.
bool pressChangeLanguage(QWidget *window)
{
    // Found by its label in the language now in use, so after a switch the same call finds it
    // under its new name. False if no visible button has that label or it cannot be pressed.
    for (QToolButton *b : window->findChildren<QToolButton *>())
        if (b->accessibleName() == trKey("401") && b->isVisible())
            return pressAsReader(b);
    return false;
}

// Takes the place of the real window service when a test asks to close: the call is counted and
// the test's window stays open to be looked at.
struct NoWindow : WindowService {
    int destroyed = 0;
    void setPreventClose(bool) override {}
    void destroyWindow() override { ++destroyed; }
};

// A question is open: the return's print question after Confirm Return, or the close
// question with a sale under way. A screen reader presses Change Language behind it. The
// question stays, asks in the new language, and its Yes does what it would have done: the
// return is printed, the window closes.
TEST(QuestionAndTheSwitch, AnOpenQuestionStaysInTheNewLanguageUntilItIsAnswered)
{
    struct Case {
        const char *name;
        QStringList keys;   // title, message, Yes, No
    };
    // The keys are read by position: 0 is the title that identifies the question and 2 the Yes
    // that is pressed. All four are compared at the end.
    const Case cases[] = {
        {"return print", {"495", "496", "16", "17"}},
        {"close with a sale", {"14", "sale_in_progress_close", "sale_in_progress_leave", "sale_in_progress_back"}},
    };
    for (const char *language : {"en", "ar"})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + language);
            const bool printing = QByteArray(c.name) == "return print";
            ShopWindow shop;
            shop.open(false, QString::fromLatin1(language));
            const QString other = QLatin1String(language) == QLatin1String("ar") ? QStringLiteral("en") : QStringLiteral("ar");
            // Its text() takes a language, so both the old and the new wording can be asked for
            // whichever language is in use.
            const Translator &tr = Translator::instance();
            QPointer<LocalReturnsInvoiceAdd> screen;
            if (printing) {
                screen = openTheTeasReturn(shop.t);
                ASSERT_TRUE(screen);
                QCheckBox *pick = screen->linesArea()->findChild<QCheckBox *>(QStringLiteral("pick"));
                ASSERT_TRUE(pick);
                pick->click();
                settle(2);
            } else {
                ASSERT_TRUE(Router::instance().clearAllAndOpen(QStringLiteral("/localHome")));
                settle(2);
            }
            // Filled from timer callbacks by reference, and declared before the timer that uses
            // them.
            bool switched = false, stood = false, yes = false;
            QStringList said;
            QPointer<QWidget> question;
            QTimer watch;
            watch.setInterval(5);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                QWidget *modal = QApplication::activeModalWidget();
                if (!modal)
                    return;
                if (modal->windowTitle() == tr.text(QString::fromLatin1(language), QStringLiteral("489"))) {
                    // The confirmation of the return comes first and is answered to get to the
                    // print question. isDown() keeps the 5 ms ticks from pressing the button again
                    // while its animated click is still under way.
                    for (QPushButton *b : modal->findChildren<QPushButton *>())
                        if (b->text() == trKey("14") && !b->isDown())
                            pressAsReader(b);
                } else if (!switched && modal->windowTitle() == tr.text(QString::fromLatin1(language), c.keys[0])) {
                    // Once the press has worked, switched stays true and this branch is not
                    // entered again. The title was compared in the starting language, which is the
                    // one the question opens in.
                    switched = pressChangeLanguage(&shop.window);
                    question = modal;
                    // 350 ms, enough for the click of Change Language and for the question to take
                    // on its new texts. A timer again, so the question's loop goes on running
                    // meanwhile.
                    QTimer::singleShot(kClickMs + 100, [&] {
                        // The same window must be there, visible and still the active one. A
                        // question closed and asked anew would be another object and would not
                        // pass.
                        stood = question && question->isVisible() && QApplication::activeModalWidget() == question;
                        if (!question)
                            return;
                        // Title, labels and buttons are gathered before Yes is pressed, as the
                        // question closes after it.
                        said << question->windowTitle();
                        for (QLabel *l : question->findChildren<QLabel *>())
                            said << l->text();
                        for (QPushButton *b : question->findChildren<QPushButton *>())
                            said << b->text();
                        // The Yes is searched by its new text. A button that kept its old wording
                        // is not pressed, and yes stays false.
                        for (QPushButton *b : question->findChildren<QPushButton *>())
                            if (b->text() == tr.text(other, c.keys[2]))
                                yes = pressAsReader(b);
                        // Without a Yes the question would hold its loop for good; rejecting it
                        // lets the test finish and report.
                        if (!yes && question)
                            if (auto *d = qobject_cast<QDialog *>(question.data()))
                                d->reject();
                    });
                }
            });
            watch.start();
            NoWindow none;
            bool closed = false;
            // The return is started through its controller, the close through onWindowClose() with
            // the counting window service. Both lead to questions which the timer, already
            // running, answers.
            if (printing)
                screen->controller()->processReturn();
            else
                onWindowClose(shop.dialogs, shop.t.store(), none, [&] { closed = true; }, [] {});
            // Waits for the effect of the Yes, a print job or the closing callback, and not just
            // for the question to go.
            waitUntil([&] { return printing ? !shop.printer.jobs.empty() : closed; }, 5000);
            watch.stop();
            settle(2);
            EXPECT_TRUE(switched) << "Change Language could not be pressed";
            EXPECT_EQ(tr.language(), other);
            EXPECT_TRUE(stood) << "the question vanished at the switch";
            // The list is searched for whole texts, so each key has to appear as the full text of
            // a label, a button or the title. The old wording must be absent, which also requires
            // that the two languages differ for these keys.
            for (const QString &key : c.keys) {
                EXPECT_TRUE(said.contains(tr.text(other, key))) << key.toStdString() << " not said in the new language: "
                                                                << said.join(QLatin1Char('|')).toStdString();
                EXPECT_FALSE(said.contains(tr.text(QString::fromLatin1(language), key))) << key.toStdString();
            }
            EXPECT_TRUE(yes) << "no Yes in the new language";
            if (printing) {
                // One job shows that Yes printed and that it did so once; the switch did not make
                // the question answer twice.
                EXPECT_EQ(shop.printer.jobs.size(), 1) << "Yes did not print the return";
                EXPECT_EQ(sqlvalue::integer(shop.t.db().queryValue("SELECT COUNT(*) FROM returns_purchases_invoices")), 1);
            } else {
                EXPECT_EQ(none.destroyed, 1) << "Leave did not close the window";
            }
            shop.close();
        }
}

// A department's delete question names it and says what goes with it. A screen reader
// presses Change Language behind it: every line of it is told in the new language, the
// department still named as asked.
TEST(QuestionAndTheSwitch, AQuestionNamingItsRecordIsToldInTheNewLanguageWithTheName)
{
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        ShopWindow shop;
        shop.open(false, QString::fromLatin1(language));
        // Both names are stored, so the test can tell the name as it was asked from the name in
        // the new language.
        const qint64 drinks = shop.t.addCategory(QStringLiteral("مشروبات"), QStringLiteral("Drinks"));
        Router &router = Router::instance();
        ASSERT_TRUE(router.clearAllAndOpen(QStringLiteral("/localHome")));
        ASSERT_TRUE(router.openFromMenu(QStringLiteral("/localCategoriesView")));
        settle(4);
        auto *list = qobject_cast<LocalCategoriesView *>(router.currentPage());
        ASSERT_TRUE(list);
        // The name in the starting language. Begun in Arabic, the question is expected in English
        // afterwards with the Arabic name still in it.
        const QString name = QLatin1String(language) == QLatin1String("ar") ? QStringLiteral("مشروبات") : QStringLiteral("Drinks");
        QStringList said;
        bool seen = false;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *question = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (seen || !question)
                return;
            // Set before Change Language is pressed, so that a tick arriving while the press is
            // handled does not press it a second time and switch back.
            seen = true;
            const QPointer<QDialog> asked(question);
            pressChangeLanguage(&shop.window);
            // The pointer is captured by value because it is local to this callback, which has
            // ended by the time the timer fires; the rest belongs to the test and outlives it.
            QTimer::singleShot(kClickMs + 100, [&, asked] {
                if (!asked)
                    return;
                for (QLabel *l : asked->findChildren<QLabel *>())
                    said << l->text();
                // Answers No and ends the question's loop. The texts have been copied by then.
                asked->reject();
            });
        });
        watch.start();
        // The timer is stopped right after this call, so the test counts on it returning once the
        // question has been answered, not while it is open.
        list->confirmDelete(QString::number(drinks));
        watch.stop();
        settle(2);
        ASSERT_TRUE(seen) << "no question";
        const QString other = QLatin1String(language) == QLatin1String("ar") ? QStringLiteral("en") : QStringLiteral("ar");
        EXPECT_EQ(Translator::instance().language(), other);
        // The expected text is built now, in the new language, but with the name taken before the
        // switch. Comparing whole labels also catches a question that was only partly told again.
        EXPECT_TRUE(said.contains(ui_texts::departmentDeleteQuestion(name)))
            << "asked now: " << ui_texts::departmentDeleteQuestion(name).toStdString() << "\nshown: "
            << said.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(shop.t.count("categories"), 1);
        shop.close();
    }
}

// Everything open over the window: the dialog windows on the screen and the cards laid over
// it.
QList<QWidget *> openOver(QWidget *window)
{
    // Two kinds are gathered, since a dialog is a window of its own while a card is a layer inside
    // the given window. Dialogs marked as not shown on the screen are left out: Qt reports them
    // visible although the user sees nothing.
    QList<QWidget *> open;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog *>(w) && w->isVisible() && !w->testAttribute(Qt::WA_DontShowOnScreen))
            open << w;
    for (OverlayLayer *layer : OverlayLayer::openLayers(window))
        if (layer->isVisible())
            open << layer;
    return open;
}

// A screen reader presses a button that opens a dialog, and presses it again while the
// dialog is open (the dialog holds back the mouse and the keys, not the reader): one copy
// stays open, the one first opened, and it closes as usual.
TEST(OneCopy, AButtonWhoseDialogIsOpenOpensNoSecondCopy)
{
    struct Case {
        const char *name;
        const char *route;
        const char *key;   // the button's text or its name heard
    };
    const Case cases[] = {
        {"backup's security settings", "/localBackup", "1769"},
        {"returns instructions", "/localReturnsSalesInvoiceView", "388"},
        {"filter return invoices", "/localReturnsSalesInvoiceView", "568"},
    };
    for (const char *language : {"en", "ar"})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + language);
            ShopWindow shop;
            shop.open(false, QString::fromLatin1(language));
            Router &router = Router::instance();
            ASSERT_TRUE(router.clearAllAndOpen(QStringLiteral("/localHome")));
            ASSERT_TRUE(router.openFromMenu(QString::fromLatin1(c.route)));
            settle(4);
            // A QPointer, since the page may rebuild its buttons while dialogs open and close.
            // Both the text and the heard name are compared, as some buttons show an icon alone.
            QPointer<QAbstractButton> button;
            for (QAbstractButton *b : router.currentPage()->findChildren<QAbstractButton *>())
                if ((b->text() == trKey(c.key) || b->accessibleName() == trKey(c.key)) && b->isVisible())
                    button = b;
            ASSERT_TRUE(button);
            // Counts the presses and drives the timer below: 0 before the start, 1 after the first
            // press, 2 once the second is on its way.
            int pressed = 0;
            QList<QWidget *> first, whileOpen;
            bool closed = false;
            QTimer watch;
            watch.setInterval(10);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                const QList<QWidget *> open = openOver(&shop.window);
                // The first tick that finds something open after the first press keeps it for
                // comparison and goes on to the second press. Raising the count here keeps later
                // ticks out.
                if (pressed == 1 && !open.isEmpty()) {
                    first = open;
                    ++pressed;
                    // Before the press: a tool button's press clicks at once, into its
                    // dialog's own loop.
                    QTimer::singleShot(kClickMs + 300, [&] {
                        // 550 ms after the second press, time for its click and for a second copy
                        // to open if one did. What is open is recorded first and then rejected, so
                        // the loops can end.
                        whileOpen = openOver(&shop.window);
                        for (QWidget *w : whileOpen)
                            if (auto *d = qobject_cast<QDialog *>(w))
                                d->reject();
                        closed = true;
                    });
                    pressAsReader(button);
                }
            });
            watch.start();
            // Set before the press, because the press may run the dialog's loop at once and the
            // timer has to find the count at 1 in there.
            pressed = 1;
            pressAsReader(button);
            // closed alone would not do: it is set as soon as the dialogs are told to close, and
            // they may take a moment to go.
            waitUntil([&] { return closed && openOver(&shop.window).isEmpty(); }, 5000);
            settle(4);
            watch.stop();
            // Fatal, as the comparisons below mean nothing if the first press opened no dialog.
            ASSERT_EQ(first.size(), 1) << "the first press opened no dialog";
            EXPECT_EQ(whileOpen.size(), 1) << "the second press opened a second copy";
            // Compares the objects, so a dialog that was closed and replaced by a new one fails
            // too. value(0) gives null on an empty list instead of reading past its end.
            EXPECT_EQ(whileOpen.value(0), first.value(0)) << "the first copy is not the one open";
            EXPECT_TRUE(openOver(&shop.window).isEmpty()) << "a copy stayed open";
            shop.close();
        }
}

// Every text a card or dialog shows or says: its labels, buttons, hints, list entries and
// title.
QStringList saidBy(QWidget *card)
{
    // Hidden parts are read as well, such as the entries of a closed list box, so a text left in
    // the old language is found even where the user would see it later.
    QStringList said{card->windowTitle()};
    for (QWidget *w : card->findChildren<QWidget *>()) {
        if (auto *l = qobject_cast<QLabel *>(w))
            said << l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            said << b->text();
        if (auto *e = qobject_cast<QLineEdit *>(w))
            said << e->placeholderText();
        if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                said << c->itemText(i);
        // Taken from each child whatever its type, as this is what a screen reader says for
        // buttons without a text.
        said << w->accessibleName();
    }
    // Widgets without a text would fill the failure message with blank lines.
    said.removeAll(QString());
    return said;
}

// The dialog window of that name once it shows.
QWidget *dialogNamed(const QString &name)
{
    // Searched by object name, which does not change with the language as the title does. Null if
    // no such dialog shows in time.
    QWidget *found = nullptr;
    waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(w) && w->isVisible() && w->objectName() == name)
                found = w;
        return found != nullptr;
    });
    return found;
}

// The card laid over the window once it shows.
QWidget *cardOver(QWidget *window)
{
    // Looks again until a layer is open, as the card comes some time after the press. The first
    // layer is taken, so the tests open one card at a time.
    QWidget *found = nullptr;
    waitUntil([&] {
        const QList<OverlayLayer *> layers = OverlayLayer::openLayers(window);
        found = layers.isEmpty() ? nullptr : layers.first()->card();
        return found != nullptr;
    });
    return found;
}

QAbstractButton *buttonSaying(QWidget *root, const char *key)
{
    // Compares with the label in the language now in use, so it has to be called before the switch
    // or with the new language in place. The first visible match wins; null if there is none.
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>())
        if ((b->text() == trKey(key) || b->accessibleName() == trKey(key)) && b->isVisible())
            return b;
    return nullptr;
}

// A card or dialog is open over the screen when a screen reader presses Change Language:
// it stays open and follows the switch as the screen under it does, every text of it in the
// new language and its direction the new one.
TEST(CardsAndTheSwitch, ACardOpenAtTheSwitchFollowsIt)
{
    struct Case {
        const char *name;
        const char *route;
        // Gives the opened card, or null if a step on the way failed; the test then stops with
        // "the card did not open".
        std::function<QWidget *(QWidget *page, QWidget *window)> open;
        QStringList keys;   // texts the card shows
    };
    // Makes the opener for a card that a button of the page brings up: the first key is the
    // button's, the second name the dialog's object name. Both are string literals and so outlive
    // the stored function.
    const auto pressing = [](const char *key, const char *dialog) {
        return [key, dialog](QWidget *page, QWidget *) -> QWidget * {
            QAbstractButton *b = buttonSaying(page, key);
            return b && pressAsReader(b) ? dialogNamed(QString::fromLatin1(dialog)) : nullptr;
        };
    };
    const Case cases[] = {
        {"returns instructions", "/localReturnsSalesInvoiceView", pressing("388", "instructions"),
         {"573", "574", "575", "576", "579", "580", "141", "581"}},
        {"filter return invoices", "/localReturnsSalesInvoiceView", pressing("568", "filterDialog"),
         {"586", "587", "527", "591", "536", "490", "141", "318", "597"}},
        {"department printer", "/localCategoriesView",
         [](QWidget *page, QWidget *window) -> QWidget * {
             // The action sits in the first row, in a column that is searched for. The check of
             // the row count comes before the cell is read, so an empty table leads to null.
             for (CustomDataTable *table : page->findChildren<CustomDataTable *>())
                 for (int c = 0; c < table->columnCount(); ++c)
                     if (table->rowCount() > 0 && table->cellActions(0, c).contains(trKey("1513"))) {
                         table->pressAction(0, c, trKey("1513"));
                         return cardOver(window);
                     }
             return nullptr;
         },
         {"1504", "1505", "141"}},
        {"add to cart from the grid", "/localSalesInvoiceAdd",
         [](QWidget *page, QWidget *window) -> QWidget * {
             // The card is opened through the controller found in the registry, with the first
             // item. The items are loaded after the page, so they are waited for, and an empty
             // list gives null instead of a call to front() on nothing.
             auto *picker = Registry::instance().find<LocalSalesInvoiceAddControllerImp>();
             waitUntil([&] { return picker && !picker->allItems().empty(); });
             if (!picker || picker->allItems().empty())
                 return nullptr;
             picker->showAddToCartDialog(page, picker->allItems().front());
             return cardOver(window);
         },
         {"102", "141", "30", "58", "103"}},
        {"top menu popup", "/localHome",
         [](QWidget *page, QWidget *window) -> QWidget * {
             // The menu's popup lies in an overlay layer like the cards, so cardOver() finds it
             // too.
             QAbstractButton *group = buttonSaying(page, "420");
             return group && pressAsReader(group) ? cardOver(window) : nullptr;
         },
         {"421"}},
    };
    for (const char *language : {"en", "ar"})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + language);
            ShopWindow shop;
            shop.open(false, QString::fromLatin1(language));
            // One department with one item and one unit serves the cases that need records: the
            // department's row for its printer and the item for the cart.
            const qint64 category = shop.t.addCategory(QStringLiteral("مشروبات"), QStringLiteral("Drinks"));
            const qint64 tea = shop.t.addItem(category, QStringLiteral("شاي"), QStringLiteral("Tea"));
            shop.t.addUnit(tea, QStringLiteral("كوب"), QStringLiteral("Cup"), 5, 1);
            Router &router = Router::instance();
            ASSERT_TRUE(router.clearAllAndOpen(QStringLiteral("/localHome")));
            // The popup's case plays on Home itself, which is already open.
            if (QByteArray(c.route) != "/localHome")
                ASSERT_TRUE(router.openFromMenu(QString::fromLatin1(c.route)));
            settle(4);
            // As the program turns its layout over at the switch.
            QObject::connect(&Translator::instance(), &Translator::languageChanged, &shop.window, [](const QString &code) {
                // The connection is tied to this shop's window and goes with it. Tied to nothing,
                // one more would be left on the translator after each round.
                QApplication::setLayoutDirection(code == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
            });
            // Kept as a QPointer, so a card that is closed and destroyed at the switch reads as
            // null in the check below.
            const QPointer<QWidget> card(c.open(router.currentPage(), &shop.window));
            ASSERT_TRUE(card) << "the card did not open";
            settle(2);
            const QString other = QLatin1String(language) == QLatin1String("ar") ? QStringLiteral("en") : QStringLiteral("ar");
            ASSERT_TRUE(pressChangeLanguage(&shop.window));
            waitUntil([&] { return Translator::instance().language() == other; });
            settle(4);
            ASSERT_TRUE(card && card->isVisible()) << "the card closed at the switch";
            // Joined into one string, so the search is for a part of it: a key's text may stand
            // inside a longer label. The keys are trimmed because a label may drop the blanks
            // around its text.
            const QString said = saidBy(card).join(QLatin1Char('\n'));
            const Translator &tr = Translator::instance();
            for (const QString &key : c.keys) {
                EXPECT_TRUE(said.contains(tr.text(other, key).trimmed()))
                    << key.toStdString() << " not in the new language: " << said.toStdString();
                // Because parts of texts match here, a key whose old wording also occurs in the
                // new language could not be used in the lists above.
                EXPECT_FALSE(said.contains(tr.text(QString::fromLatin1(language), key).trimmed()))
                    << key.toStdString() << " still in the old language: " << said.toStdString();
            }
            // Checked on the card itself, as a card could take on the new texts and still be laid
            // out the old way round.
            EXPECT_EQ(card->isRightToLeft(), other == QLatin1String("ar")) << "the card kept its direction";
            shop.close();
        }
}

// The bottom bar refuses a discount above 100, and the refusal is on show when a screen
// reader presses Change Language: it is told again, in the new language, and shows it.
TEST(CardsAndTheSwitch, ARefusalOnShowIsToldAgainInTheNewLanguage)
{
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        ShopWindow shop;
        shop.open(false, QString::fromLatin1(language));
        Router &router = Router::instance();
        ASSERT_TRUE(router.clearAllAndOpen(QStringLiteral("/localHome")));
        ASSERT_TRUE(router.openFromMenu(QStringLiteral("/localSalesInvoiceAdd")));
        settle(4);
        auto *bar = router.currentPage()->findChild<LocalCustomSalesBottomBarSummary *>();
        ASSERT_TRUE(bar);
        SnackbarHost *snackbars = shop.window.snackbars();
        // The old figure is selected, so typing replaces it. Of "1", "15" and "150" just the last
        // is above 100, so the refusal is due at the third key; the 60 ms between keys mimic a
        // person typing.
        bar->discountField()->setFocus();
        bar->discountField()->selectAll();
        QTest::keyClicks(bar->discountField(), QStringLiteral("150"), Qt::NoModifier, 60);
        // A copy in the starting language, kept to compare with after the switch.
        const QString refusedBefore = LocalSalesCartController::discountRangeText();
        waitUntil([&] { return snackbars->isShowing() && snackbars->currentMessage() == refusedBefore; });
        // Makes sure that the refusal is on show before the switch, as the test is about a message
        // already there.
        ASSERT_EQ(snackbars->currentMessage(), refusedBefore);
        ASSERT_TRUE(pressChangeLanguage(&shop.window));
        const QString other = QLatin1String(language) == QLatin1String("ar") ? QStringLiteral("en") : QStringLiteral("ar");
        waitUntil([&] { return Translator::instance().language() == other; });
        const QString refused = LocalSalesCartController::discountRangeText();
        // If both languages had the same wording, the checks below would pass without anything
        // having been told again.
        ASSERT_NE(refused, refusedBefore);
        // What a screen reader hears of it.
        const auto heard = [&] {
            // The interface is asked for anew on each call and may be null, in which case nothing
            // counts as heard.
            QAccessibleInterface *told = QAccessible::queryAccessibleInterface(snackbars);
            return told ? told->text(QAccessible::Name) : QString();
        };
        // What is heard may follow the painted text a little later, so it gets up to 1500 ms of
        // its own.
        waitUntil([&] { return heard().contains(refused); }, 1500);
        EXPECT_TRUE(snackbars->isShowing()) << "the refusal went at the switch";
        EXPECT_EQ(snackbars->currentMessage(), refused);
        EXPECT_EQ(snackbars->currentTitle(), trKey("105"));
        // The message is checked in three places, since each could lag behind alone: the host's
        // current message, the labels it paints and the name a screen reader hears.
        QStringList shown;
        for (QLabel *l : snackbars->findChildren<QLabel *>())
            shown << l->text();
        EXPECT_TRUE(shown.contains(refused)) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(heard().contains(refused)) << "not told in the new language: " << heard().toStdString();
        shop.close();
    }
}

// Reports to a fake gateway of the tax authority that answers as given.
void reportTo(ZatcaFakeGateway &gateway, TempDatabase &t)
{
    // Must run after the shop is open, as it writes into that shop's store and settings. The
    // certificate is made for the private key that the station creates here, so the two belong
    // together, and the settings are saved once they are complete and active.
    t.store().setString(ZatcaAPIService::kHostKey, gateway.host());
    ZatcaSettings settings = zatcaSellerSettings();
    settings.csid = QString::fromLatin1(zatca_authority::certificateFor(ZatcaStation(t.store()).makePrivateKey()).toBase64());
    settings.secret = QStringLiteral("S");
    settings.isActive = true;
    ZatcaDatabase().saveSettings(settings);
}

// After Confirm Return a wait: the report to the tax authority's gateway, or the server's
// answer to the return itself, comes late; or the print question was answered Yes and the
// shop's header for the receipt comes late. Meanwhile the user leaves for Add Sales
// Invoice through the top menu, or only opens the menu over the return. When the answer
// comes neither the print question nor the printer's dialog comes over what is on show,
// and no Yes, pressed or scanned, prints the return.
enum class Slow { gateway, server, header };

// One wait to be tried: which screen the return is made on, which side answers late and what the
// user does meanwhile. The name goes into the failure message.
struct LateReturn {
    const char *name;
    bool online;
    bool purchase;
    Slow slow;
    bool leave;   // to Add Sales Invoice; else the menu is left open over the return
};

// The local case waits for the gateway, as it has no server to wait for. The last two cases leave
// the menu open, where the route does not change and so cannot by itself tell that the user is
// busy elsewhere.
const LateReturn kLateReturns[] = {
    {"local sale, slow gateway, left", false, false, Slow::gateway, true},
    {"online sale, slow gateway, left", true, false, Slow::gateway, true},
    {"online sale, slow server, left", true, false, Slow::server, true},
    {"online purchase, slow server, left", true, true, Slow::server, true},
    {"online purchase, slow header, left", true, true, Slow::header, true},
    {"local sale, slow gateway, menu open", false, false, Slow::gateway, false},
    {"online purchase, slow server, menu open", true, true, Slow::server, false},
};

// Longer than the two menu presses of 250 ms each, so the user has left some 700 ms before the
// late answer comes.
constexpr int kLateMs = 1200;

// Four teas at 10 make 40, 15 percent tax adds 6, and the invoice stands at 46, fully paid. It is
// the invoice numbered 7 that the test types in for a sale.
const QByteArray kServerSale = R"({"status":"success","invoice":{"id":7,"branch_id":"3","customer_name":"Huda",
 "created_at":"2026-12-18 10:00:00","selected_payment_method":"cash","total_amount":40,"tax_percent":15,
 "discount_percent":0,"tax_amount":6,"discount_amount":0,"final_amount":46,"paid_amount":46,"remaining_amount":0},
 "items":[{"id":70,"invoice_id":7,"product_id":"1","product_name":"Tea","quantity":4,"unit_price":10,"total_price":40,"unit":null}]})";
// Invoice 9, the one typed in for a purchase: 4 times 10 without tax, so total and final amount
// are both 40.
const QByteArray kServerPurchase = R"({"status":"success","invoice":{"id":9,"branch_id":"3","supplier_name":"Water Co",
 "created_at":"2026-12-18 10:00:00","selected_payment_method":"cash","total_amount":40,"tax_percent":0,"tax_amount":0,
 "discount_amount":0,"final_amount":40},
 "items":[{"id":90,"invoice_id":9,"product_id":"1","product_name":"Water","quantity":4,"unit_price":10,"total_price":40,"unit":null}]})";
// The shop's header for the receipt, sent at once or late depending on the case.
const QByteArray kServerCompany = R"({"status":"success","data":[{"id":"1","name_ar":"متجر الندى","name_en":"Nada Shop"}]})";

TEST(QuestionLifetimeReturn, AReturnAnsweredLateAsksNothingOverTheNextScreen)
{
    // Seven waits with two answers each make 14 rounds, each in a new shop because a return is
    // stored in it.
    for (const LateReturn &k : kLateReturns)
        for (Answer answer : {Answer::yes, Answer::enter}) {
            SCOPED_TRACE(std::string(k.name) + (answer == Answer::yes ? ", yes" : ", enter"));
            ShopWindow shop;
            shop.open(k.online, QStringLiteral("en"));
            TempDatabase &t = shop.t;
            // The printer is not chosen yet: a print opens the printer's dialog.
            t.store().setBool(QStringLiteral("auto_print"), true);
            ZatcaFakeGateway gateway;
            // The gateway accepts the report in each case and holds its answer back only where it
            // is the slow side.
            gateway.setDefaultReply({200, R"({"reportingStatus":"REPORTED"})", false, k.slow == Slow::gateway ? kLateMs : 0});
            reportTo(gateway, t);

            const QString side = k.purchase ? QStringLiteral("Purchases") : QStringLiteral("Sales");
            // For an online purchase this gives "/onlineReturnsPurchasesInvoiceAdd", for a local
            // sale "/localReturnsSalesInvoiceAdd".
            const QString route = QStringLiteral("/%1Returns%2InvoiceAdd").arg(k.online ? "online" : "local", side);
            const QString path = k.purchase ? QStringLiteral("/api/purchases_invoice/returns_purchases_invoice.php")
                                            : QStringLiteral("/api/sales_invoice/returns_sales_invoice.php");
            const QString companyPath = QStringLiteral("/api/company_info/viewcompanyinfo.php");
            QString number = k.purchase ? QStringLiteral("9") : QStringLiteral("7");
            if (k.online) {
                // The same path serves the search for the invoice and the return itself. It
                // answers with the invoice for now and is given the other reply once the invoice
                // is on the screen.
                shop.server.reply(path, {200, k.purchase ? kServerPurchase : kServerSale});
            } else {
                // The local counterpart of the server's sale, with the same figures: 40, 6 of tax,
                // 46 in all. Its number is the id the database gives, so it replaces the one set
                // above.
                const qint64 tea = t.addItem(t.addCategory(), QStringLiteral("شاي"), QStringLiteral("Tea"));
                const qint64 sale = t.db().insert(
                    "INSERT INTO sales_invoices (total_amount, tax_percent, discount_percent, tax_amount, discount_amount, "
                    "final_amount, selected_payment_method, selected_network_or_cash_payment, created_at) "
                    "VALUES (40, 15, 0, 6, 0, 46, 'cash', 'cash_payment', '2025-04-14T09:00:00.000')");
                t.db().insert("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, "
                              "total_price, unit) VALUES (?, ?, 'شاي', 4, 10, 40, '')",
                              {sale, QString::number(tea)});
                number = QString::number(sale);
            }
            // Counts the requests to a path whose body holds a given text. An empty text is
            // contained in any body, so it counts them all.
            const auto requestsTo = [&](const QString &to, const char *holding) {
                qint64 sent = 0;
                for (const LoopbackServer::Request &r : shop.server.requests())
                    sent += r.path == to && r.body.contains(holding);
                return sent;
            };
            const auto returnsStored = [&] {
                if (!k.online)
                    return sqlvalue::integer(t.db().queryValue("SELECT COUNT(*) FROM returns_sales_invoices"));
                // The search and the return go to one path, so the return is told apart by the
                // field it sends. Locally the table of sales returns is enough, as the local cases
                // are sales.
                return requestsTo(path, "original_invoice_id");
            };

            Router &router = Router::instance();
            ASSERT_TRUE(router.clearAllAndOpen(k.online ? QStringLiteral("/onlineHome") : QStringLiteral("/localHome")));
            settle(2);
            ASSERT_TRUE(router.openFromMenu(route));
            QPointer<LocalReturnsInvoiceAdd> screen = qobject_cast<LocalReturnsInvoiceAdd *>(router.currentPage());
            ASSERT_TRUE(screen);
            settle(2);
            screen->invoiceNumberField()->setText(number);
            QTest::keyClick(screen->invoiceNumberField(), Qt::Key_Return);
            waitUntil([&] { return screen->controller()->returnedInvoice().has_value(); });
            ASSERT_TRUE(screen->controller()->returnedInvoice());
            QCheckBox *pick = screen->linesArea()->findChild<QCheckBox *>(QStringLiteral("pick"));
            ASSERT_TRUE(pick);
            pick->click();
            settle(2);
            if (k.online) {
                // Set after the invoice was found, or the search would have got this reply. From
                // now on the path answers as to a stored return, late if the server is the slow
                // side.
                shop.server.reply(path, {.body = R"({"status":"success","return_invoice_id":"31","created_at":"2026-12-19 10:00:00"})",
                                         .delay = std::chrono::milliseconds(k.slow == Slow::server ? kLateMs : 0)});
                shop.server.reply(companyPath, {.body = kServerCompany,
                                                .delay = std::chrono::milliseconds(k.slow == Slow::header ? kLateMs : 0)});
                // A header remembered from opening the screen would be used without a request, and
                // there would be no wait to test.
                online_company::forget();
            }
            // The header may have been read before, so the wait is recognised by a request beyond
            // this number.
            const qint64 headersAsked = requestsTo(companyPath, "");

            // Yes to the return. The print question is answered Yes on the return; anywhere
            // else it is answered as the case says.
            QString printAskedOver;
            // Tells the wanted print question, on the return screen with a slow header, from one
            // that comes too late.
            bool printYes = false;
            QTimer watch;
            watch.setInterval(5);
            QPointer<QWidget> confirmed;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                QWidget *modal = QApplication::activeModalWidget();
                if (!modal)
                    return;
                const auto press = [modal](const char *key) {
                    for (QPushButton *b : modal->findChildren<QPushButton *>())
                        if (b->text() == trKey(key))
                            pressAsReader(b);
                };
                // A press clicks a moment later: each question is answered once.
                if (confirmed == modal)
                    return;
                // Remembered before the press, since ticks keep coming until the click closes the
                // question.
                confirmed = modal;
                // The order of the branches matters. The expected print question of the
                // slow-header case is taken first; if it fell through to the last branch it would
                // be recorded as asked at the wrong time.
                if (modal->windowTitle() == trKey("489")) {
                    press("14");
                } else if (modal->windowTitle() == trKey("495") && router.currentRoute() == route && k.slow == Slow::header
                           && !printYes) {
                    printYes = true;
                    press("16");
                } else if (modal->windowTitle() == trKey("495") && printAskedOver.isEmpty()) {
                    // Keeps the route on which the question came up. It is recorded even if the
                    // route is still the return's, which is what the cases with the open menu rely
                    // on. The answer is then given, to see whether it prints.
                    printAskedOver = router.currentRoute();
                    if (answer == Answer::enter)
                        QTest::keyClick(modal, Qt::Key_Return);
                    else
                        press("16");
                }
            });
            watch.start();
            screen->controller()->processReturn();
            // The wait has begun once the slow side holds the request.
            const auto waiting = [&] {
                // For the gateway and the server the request itself is the sign. For the header
                // the print question must have been answered as well, since the header is asked
                // for after it.
                switch (k.slow) {
                case Slow::gateway:
                    return !gateway.requests().empty();
                case Slow::server:
                    return returnsStored() > 0;
                case Slow::header:
                    return printYes && requestsTo(companyPath, "") > headersAsked;
                }
                return false;
            };
            waitUntil(waiting);
            // The wait above ends quietly when its time is up, so the condition is checked again
            // here.
            ASSERT_TRUE(waiting());
            // Group, then Add Sales Invoice. Without the second press the menu stays open over the
            // return.
            QList<std::function<bool()>> presses = menuPresses(screen.data(), "420", "421");
            if (!k.leave)
                presses.removeLast();
            for (const std::function<bool()> &press : presses) {
                // Pressed straight from the test, as no question is running a loop at this point,
                // with a pause for each click.
                ASSERT_TRUE(press());
                QTest::qWait(kClickMs);
            }
            // The return has run its course when its screen has gone or the screen has let go of
            // the invoice. 4200 ms leaves the late answer ample time.
            waitUntil([&] { return !screen || !screen->controller()->returnedInvoice(); }, kLateMs + 3000);
            settle(6);
            watch.stop();
            EXPECT_EQ(printAskedOver, QString()) << "the print question was asked over what was on show";
            // auto_print is on, so a print that slipped through would have reached the recording
            // printer even without a question.
            EXPECT_TRUE(shop.printer.jobs.empty()) << "the return was printed";
            EXPECT_EQ(router.currentRoute(),
                      k.leave ? QStringLiteral("/%1SalesInvoiceAdd").arg(k.online ? "online" : "local") : route);
            // The late answer must not undo the return or send it again: leaving the screen stops
            // the questions, not the return.
            EXPECT_EQ(returnsStored(), 1);
            shop.close();
        }
}

// Other actions that ask once a wait is over: the closing confirms the shift's figures as
// read again from the server; a backup of a shop with a password asks for it once the
// user's record is read; a sale shows its success dialog (whose buttons print it) once the
// authority's gateway has answered. Meanwhile the user goes elsewhere through the top
// menu, or back: no question, dialog or card of the action comes over what is on show,
// and the action is not carried out.
struct LateAsk {
    // Describes one action with a wait in it. The test runs before, opens the route, runs start,
    // moves the user away while the slow side holds its answer, and compares done with its value
    // from before the start.
    const char *name;
    bool online;
    const char *route;
    const char *slowPath;   // the server's late answer; none: the gateway's
    const char *slowBody;
    const char *menuGroup;  // the top menu's group and entry the user goes to; none: Back
    const char *menuEntry;
    const char *yesKey;     // the button a Yes presses
    std::function<void(ShopWindow &)> before;
    // Must bring the action to the point where the slow request goes out; the test waits for that
    // request and fails without it.
    std::function<void(ShopWindow &, QWidget *page)> start;
    std::function<qint64(ShopWindow &)> done;   // what the action did that it should not have
};

qint64 requestsTo(ShopWindow &shop, const QString &path)
{
    // Counts by the exact path and whatever the body, unlike the counter inside the test above.
    qint64 n = 0;
    for (const LoopbackServer::Request &r : shop.server.requests())
        n += r.path == path;
    return n;
}

const QList<LateAsk> &lateAsks()
{
    // Built once and kept, as the test holds references to its entries while it runs.
    static const QList<LateAsk> asks = {
        {"closing", true, "/onlineCashierClosure", "/api/cashier_closure/get_cashier_summary_by_user.php",
         R"({"status":"success","data":{"cash_sales":{"total":"300.0","count":4},"network_sales":{"total":0,"count":0},
            "deferred_sales":{"total":0,"count":0},"exchange_sales":{"total":0,"count":0},"cash_returns":{"total":0,"count":0},
            "exchange_returns":{"total":0,"count":0},"total_returns":{"total":0,"count":0},"last_closure_balance":100}})",
         "420", "421", "661", [](ShopWindow &) {},
         [](ShopWindow &, QWidget *page) {
             // 400 equals the 300.0 of cash sales plus the last closure balance of 100 in the
             // reply above, so the figure typed fits the summary.
             auto *closing = qobject_cast<LocalCashierClosure *>(page);
             QTest::keyClicks(closing->actualField(), QStringLiteral("400"));
             closing->closeButton()->click();
         },
         [](ShopWindow &shop) { return requestsTo(shop, QStringLiteral("/api/cashier_closure/close_cashier_account.php")); }},
        {"backup with a password", true, "/onlineBackup", "/api/managers/viewmanagers.php",
         R"({"status":"success","data":[{"id":"1","name":"Admin","user_name":"admin","user_type":"admin","branch_id":"3",
            "is_active":1}]})",
         nullptr, nullptr, "14", [](ShopWindow &) { BackupSecurityService::instance().savePasswordHash(QStringLiteral("secret12")); },
         [](ShopWindow &, QWidget *page) {
             // The user's record is read again (the last reading failed).
             Registry::instance().find<AdminRouteAccess>()->forget();
             // The button is known by the name heard, in the language now in use. The forget()
             // above comes first, so the click has to wait for the slow record.
             for (QAbstractButton *b : page->findChildren<QAbstractButton *>())
                 if (b->accessibleName() == trKey("1761"))
                     b->click();
         },
         [](ShopWindow &) { return qint64(BackupManager::instance().getBackupsList().size()); }},
        {"sale", false, "/localSalesInvoiceAdd", nullptr, nullptr, "420", "469", "213",
         [](ShopWindow &shop) {
             // The stock is kept under the same unit name as the unit sold, and the cart below
             // uses that name too.
             const qint64 tea = shop.t.addItem(shop.t.addCategory(), QStringLiteral("شاي"), QStringLiteral("Tea"));
             shop.t.addUnit(tea, QStringLiteral("كوب"), QStringLiteral("Cup"), 10, 1);
             shop.t.addStock(tea, QStringLiteral("كوب"), 10);
         },
         [](ShopWindow &shop, QWidget *page) {
             // The cart is the one the sales screen registered, so it can be found only when that
             // screen is open.
             auto *cart = Registry::instance().find<LocalSalesCartController>();
             // The two functions share no variable, so the item stored in the first is found again
             // as the newest one.
             const qint64 tea = sqlvalue::integer(shop.t.db().queryValue("SELECT MAX(id) FROM items"));
             cart->addToCart(cartItem(tea, "شاي", "Tea"), 1, QStringLiteral("كوب"), 10);
             settle(2);
             // Pay, then Save in the payment card.
             qobject_cast<LocalSalesInvoiceAdd *>(page)->bottomBar()->actionButton()->click();
             // The payment card has to be open before its layer can be searched for the Save
             // button.
             settle(2);

             // Searched in the open layers and by the name heard, so a button of the screen below
             // with the same name is not pressed.
             for (OverlayLayer *layer : OverlayLayer::openLayers(&shop.window))
                 for (QPushButton *b : layer->findChildren<QPushButton *>())
                     if (b->accessibleName() == trKey("104"))
                         b->click();
         },
         [](ShopWindow &) { return qint64(0); }},
    };
    return asks;
}

TEST(QuestionLifetimeLate, AnActionAnsweredLateAsksNothingOverTheNextScreen)
{
    // Three actions with two answers each make six rounds.
    for (const LateAsk &k : lateAsks())
        for (Answer answer : {Answer::yes, Answer::enter}) {
            SCOPED_TRACE(std::string(k.name) + (answer == Answer::yes ? ", yes" : ", enter"));
            ShopWindow shop;
            shop.open(k.online, QStringLiteral("en"));
            ZatcaFakeGateway gateway;
            // An action without a slow path waits for the gateway, so the reporting is set up just
            // for it. This comes before the page is opened, which then finds the settings in
            // place.
            if (!k.slowPath) {
                gateway.setDefaultReply({200, R"({"reportingStatus":"REPORTED"})", false, kLateMs});
                reportTo(gateway, shop.t);
            }
            k.before(shop);
            Router &router = Router::instance();
            ASSERT_TRUE(router.clearAllAndOpen(k.online ? QStringLiteral("/onlineHome") : QStringLiteral("/localHome")));
            settle(2);
            ASSERT_TRUE(router.openFromMenu(QString::fromLatin1(k.route)));
            QPointer<QWidget> page = router.currentPage();
            ASSERT_TRUE(page);
            settle(4);
            // The figure to compare with at the end. For the sale it is a constant 0, because
            // saving it is rightly done before the user leaves; there the dialogs and the print
            // jobs are what counts.
            const qint64 before = k.done(shop);
            // One count for both kinds of slow side, so the rest of the test need not tell them
            // apart.
            const auto slowAsked = [&] {
                return k.slowPath ? requestsTo(shop, QString::fromLatin1(k.slowPath)) : qint64(gateway.requests().size());
            };
            // The late reply is put in after the page has opened and settled, so the page's own
            // loading is not slowed down, just the action.
            if (k.slowPath)
                shop.server.reply(QString::fromLatin1(k.slowPath), {.body = k.slowBody, .delay = std::chrono::milliseconds(kLateMs)});
            // The same path may have been asked while the page loaded, so the wait is for one
            // request more than this.
            const qint64 asked = slowAsked();

            // Whatever opens once the page is left is answered as the case says.
            QStringList shownElsewhere;
            QPointer<QWidget> answered;
            QTimer watch;
            watch.setInterval(5);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                // On the starting page questions and cards belong to the action, such as the
                // payment card of the sale, and are left alone. Once the route changes, they count
                // as shown in the wrong place.
                if (router.currentRoute() == QLatin1String(k.route))
                    return;
                QWidget *shown = QApplication::activeModalWidget();
                // Cards are looked at when no modal window is open. The popup of the top menu is
                // passed over, since the user opened it on the way out.
                for (OverlayLayer *layer : OverlayLayer::openLayers(&shop.window))
                    if (!shown && !qobject_cast<PopupMenu *>(layer->card()))
                        shown = layer->card();
                if (!shown || shown == answered)
                    return;
                // Remembered before the answer, so each window or card is listed and answered
                // once.
                answered = shown;
                // Some cards have no title; their class name then tells in the failure message
                // what was shown.
                shownElsewhere << (shown->windowTitle().isEmpty() ? QString::fromLatin1(shown->metaObject()->className())
                                                                  : shown->windowTitle());
                if (answer == Answer::enter) {
                    QWidget *focus = QApplication::focusWidget();
                    // The key goes to the focused widget if that lies in what is shown, as real
                    // typing would, and otherwise to the card or dialog itself.
                    QTest::keyClick(focus && shown->isAncestorOf(focus) ? focus : shown, Qt::Key_Return);
                } else {
                    for (QPushButton *b : shown->findChildren<QPushButton *>())
                        if (b->text() == trKey(k.yesKey))
                            pressAsReader(b);
                }
            });
            watch.start();
            k.start(shop, page);
            // The user may leave only once the request is out. Leaving earlier would test an
            // action that had not begun to wait.
            waitUntil([&] { return slowAsked() > asked; });
            ASSERT_GT(slowAsked(), asked);
            // Without a menu group the way out is the page's Back, pressed through a page pointer
            // that may have become null.
            const QList<std::function<bool()>> presses =
                k.menuGroup ? menuPresses(page, k.menuGroup, k.menuEntry)
                            : QList<std::function<bool()>>{[page] { return page && pressAsReader(backButton(page)); }};
            for (const std::function<bool()> &press : presses) {
                ASSERT_TRUE(press());
                QTest::qWait(kClickMs);
            }
            // The gateway may be asked twice (the station's check, then the report).
            QTest::qWait(2 * kLateMs + 500);
            // With 2 x 1200 + 500 = 2900 ms gone, both late answers are in; what they set off
            // still gets time to show before the timer stops.
            settle(6);
            watch.stop();
            // The list holds the titles of what came up, so a failure names the dialog at once.
            EXPECT_EQ(shownElsewhere, QStringList()) << "asked over the next screen";
            EXPECT_EQ(k.done(shop), before) << "the action was carried out";
            EXPECT_TRUE(shop.printer.jobs.empty()) << "printed over the next screen";
            shop.close();
        }
}

// A question drawn over the window rather than in a loop of its own (the branches' delete)
// belongs to its page just the same: left by Back or Home, it goes, and neither a Yes nor
// a scanner's Enter deletes the branch.
TEST(QuestionLifetimeOverlay, TheBranchDeleteQuestionGoesWithItsList)
{
    // Two languages, two ways to leave and two answers make eight rounds, each with a new shop and
    // so with a fresh list of requests.
    for (const char *language : {"en", "ar"})
        for (Leave leave : {Leave::back, Leave::home})
            for (Answer answer : {Answer::yes, Answer::enter}) {
                SCOPED_TRACE(std::string(language) + (leave == Leave::back ? ", back, " : ", home, ")
                             + (answer == Answer::yes ? "yes" : "enter"));
                ShopWindow shop;
                shop.open(true, QString::fromLatin1(language));
                Router &router = Router::instance();
                ASSERT_TRUE(router.clearAllAndOpen(QStringLiteral("/onlineHome")));
                settle(2);
                ASSERT_TRUE(router.openFromMenu(QStringLiteral("/onlineBranchesView")));
                QPointer<QWidget> page = router.currentPage();
                DeleteSpot spot;
                // The branches come from the server, so the row showing "North" is waited for. A
                // page that has gone gives an empty spot.
                waitUntil([&] {
                    spot = page ? findDelete(page, QStringLiteral("North")) : DeleteSpot{};
                    return spot.found();
                });
                ASSERT_TRUE(spot.found());
                // No timer is needed around this press: the question is a layer over the window,
                // so the call returns and the test goes on in a straight line.
                spot.press();
                settle(2);
                // Makes sure the question is open before the user leaves; otherwise its absence
                // later would prove nothing.
                ASSERT_EQ(OverlayLayer::openLayers(&shop.window).size(), 1);
                const QList<std::function<bool()>> presses =
                    leave == Leave::back ? QList<std::function<bool()>>{[page] { return page && pressAsReader(backButton(page)); }}
                                         : menuPresses(page, "10", "10");
                for (const std::function<bool()> &press : presses) {
                    ASSERT_TRUE(press());
                    QTest::qWait(kClickMs);
                }
                // Taken once after leaving. It should be empty; if it is not, the answers below
                // still go to what stayed, to see whether a delete follows.
                const QList<OverlayLayer *> open = OverlayLayer::openLayers(&shop.window);
                EXPECT_TRUE(open.isEmpty()) << "the question stayed over the next screen";
                if (answer == Answer::yes) {
                    for (OverlayLayer *layer : open)
                        if (auto *yes = layer->findChild<QPushButton *>(QStringLiteral("questionYes")))
                            pressAsReader(yes);
                } else {
                    // With the question gone the key reaches the focused widget of Home, or the
                    // window if none has the focus, and must not delete there either.
                    QWidget *target = QApplication::focusWidget();
                    QTest::keyClick(target ? target : &shop.window, Qt::Key_Return);
                }
                // Leaves time for a delete request to reach the server before the requests are
                // looked through.
                settle(10);
                EXPECT_EQ(router.currentRoute(), QStringLiteral("/onlineHome"));
                for (const LoopbackServer::Request &r : shop.server.requests())
                    EXPECT_FALSE(r.path.contains(QLatin1String("delete"))) << r.path.toStdString();
                shop.close();
            }
}

} // namespace
