/*
 * Checks the frame around the screens: menu rows, title bar, user block, account menu, language
 * and back buttons, and the guard in front of restricted routes. The fixture registers framed
 * pages with the Router; a test that needs a user writes one into the settings store, opens a
 * route and reads the current page's frame. The store is written first, because a page builds its
 * frame when it is made. Router, translator and layout direction are shared by the whole
 * application, so they are put back after a test. The guard test runs on a database, whose user
 * table decides over the store.
 */
#include "controller/shared/admin_access.h"
#include "core/localization/my_translation.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/page.h"
#include "platform/ui/router.h"
#include "platform/ui/snackbar_host.h"
#include "support/temp_database.h"
#include "support/test_env.h"
#include "widget/general/account_controls.h"
#include "widget/general/admin_route_guard.h"
#include "widget/general/custom_local_form_main_layout.h"
#include "widget/general/custom_local_main_layout.h"
#include "widget/general/custom_online_main_layout.h"
#include "widget/general/elided_label.h"
#include "widget/general/menu.h"
#include "widget/general/overlay_layer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Keeps the translator as the test found it.
struct TranslatorState {
    // Copied when the object is made, so it must exist before a test changes tables or language.
    // The layout direction is not saved: the destructor always sets left-to-right.
    QHash<QString, Translator::Table> tables = Translator::instance().tables();
    QString language = Translator::instance().language();
    ~TranslatorState()
    {
        Translator::instance().setTables(tables);
        Translator::instance().setLanguage(language);
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
};

// A screen in the Local screen frame; home has no title and no back button.
class FramedPage : public Page {
public:
    // A route ending in "Home" gets neither title nor back button; another route shows its own
    // name as the title. The "/online" prefix picks the Online frame, and the rest get the Local
    // one.
    FramedPage(const QString &route)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        const bool home = route.endsWith("Home");
        FrameOptions options{!home, home ? QString() : route, {}, nullptr};
        if (route.startsWith("/online"))
            frame = new CustomOnlineMainLayout(new QLabel(route), options);
        else
            frame = new CustomLocalMainLayout(new QLabel(route), options);
        layout->addWidget(frame);
    }
    MainLayoutFrame *frame;
};

QStringList texts(const QList<MenuGroupButton *> &buttons)
{
    QStringList out;
    for (auto *b : buttons)
        out << b->text();
    return out;
}

// The keys are looked up at the moment of the call, so the expected texts follow the language in
// force then.
QStringList translated(std::initializer_list<const char *> keys)
{
    QStringList out;
    for (const char *k : keys)
        out << trKey(k);
    return out;
}

class ScreenKitFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        router.setHost(window.pages());
        // Each page factory captures only a pointer to a string literal, which lives as long as
        // the program and so outlasts the loop.
        for (const char *name : {"/localHome", "/localCustomersView", "/localViewManagers", "/localWarehouseView",
                                 "/localLogin", "/onlineHome", "/onlineLogin", "/localSettings"})
            router.addPage(RoutePage{name, [name](const QVariantMap &) { return new FramedPage(name); }, {}});
        window.resize(1280, 800);
        window.show();
    }
    void TearDown() override
    {
        // The router is a singleton and outlives the fixture. Its pages go here, while the window
        // that hosts them and the environment still exist.
        router.clearPages();
        router.setAccessCheck({});
        QApplication::processEvents();
    }
    // Needs an open page. The cast holds because the fixture registers no other kind of page than
    // FramedPage.
    MainLayoutFrame *frame() const { return static_cast<FramedPage *>(router.currentPage())->frame; }
    void signIn(const QString &type, const QString &mode = "local")
    {
        env.store().setString("id", "1");
        env.store().setString("name", "Sara");
        env.store().setString("userType", type);
        env.store().setString("mode", mode);
    }

    // Declared first and so destroyed last: tables and language are put back once the window and
    // its pages are gone.
    TranslatorState translator;
    TestEnv env;
    MainWindow window;
    Router &router = Router::instance();
};

TEST_F(ScreenKitFrame, MenuRowsByUserAndWidth)
{
    struct Case {
        QString type;
        int width;
        QStringList first, second;
    };
    // The administrator's list is the other one plus key 397 before the last entry.
    const QStringList admin7 = translated({"10", "420", "422", "424", "428", "397", "435"});
    const QStringList other6 = translated({"10", "420", "422", "424", "428", "435"});
    // 900 is the narrowest one-row width and 899 already splits. The first row takes the larger
    // half: seven groups become 4 and 3, six become 3 and 3. "ADMIN" gets the ordinary list, since
    // the type is matched by its exact case.
    const QList<Case> cases{
        {"admin", 900, admin7, {}},
        {"admin", 899, admin7.mid(0, 4), admin7.mid(4)},
        {"cashier", 899, other6.mid(0, 3), other6.mid(3)},
        {"cashier", 1280, other6, {}},
        {"ADMIN", 1280, other6, {}},
    };
    for (const Case &c : cases) {
        signIn(c.type);
        window.resize(c.width, 700);
        ASSERT_TRUE(router.clearAllAndOpen("/localCustomersView"));
        QApplication::processEvents();
        MainMenuBar *bar = frame()->menuBar();
        // The rows depend on this width, so if the window did not take the requested size the
        // comparisons below would prove nothing.
        ASSERT_EQ(bar->width(), c.width) << c.type;
        EXPECT_EQ(bar->isTwoRows(), !c.second.isEmpty()) << c.type << c.width;
        EXPECT_EQ(texts(bar->firstRowGroups()), c.first) << c.type << c.width;
        EXPECT_EQ(texts(bar->secondRowGroups()), c.second) << c.type << c.width;
        // Warehouses closes the Items and Inventory group for administrators only.
        const auto items = bar->groupButtons()[4]->entries();
        EXPECT_EQ(items.last().label == trKey("1545"), c.type == "admin");
    }
}

TEST_F(ScreenKitFrame, MenuBarIsMadeOnceForTheWindowsWidth)
{
    signIn("admin");
    for (const int width : {899, 1280}) {
        window.resize(width, 700);
        QApplication::processEvents();
        // No events are processed between opening the page and counting its buttons: that would
        // let leftover buttons disappear and hide a second build.
        ASSERT_TRUE(router.clearAllAndOpen("/localCustomersView"));
        // Rows made again on showing leave the first ones behind until the loop runs.
        MainMenuBar *bar = frame()->menuBar();
        EXPECT_EQ(bar->findChildren<MenuGroupButton *>().size(), bar->groupButtons().size()) << width;
        EXPECT_EQ(bar->isTwoRows(), width < MainMenuBar::kOneRowMinWidth) << width;
    }
}

TEST_F(ScreenKitFrame, TitleBarByFrameAndParameters)
{
    struct Case {
        int kind;   // 0 screen frame, 1 form frame, 2 Online frame
        QString title;
        bool back;
        bool bar, backShown;
        int height;
    };
    // A title makes the bar show in the Local and Online frames, while the form frame shows bar
    // and back button even with no title and back false. The Online frame with a title but no back
    // shows the bar alone. The height depends on the frame only, 65 for Online and 60 otherwise,
    // and holds for a hidden bar too.
    for (const Case &c : {Case{0, "", false, false, false, 60}, Case{2, "", false, false, false, 65},
                          Case{1, "", false, true, true, 60}, Case{0, "Customers", true, true, true, 60},
                          Case{2, "Branches", false, true, false, 65}}) {
        MainLayoutFrame *f = nullptr;
        FrameOptions o{c.back, c.title, {}, nullptr};
        if (c.kind == 0)
            f = new CustomLocalMainLayout(new QLabel, o);
        else if (c.kind == 1)
            f = new localform::CustomLocalMainLayout(new QLabel, o);
        else
            f = new CustomOnlineMainLayout(new QLabel, o);
        std::unique_ptr<MainLayoutFrame> owner(f);
        f->resize(1000, 600);
        f->show();
        EXPECT_EQ(f->titleBar()->isVisible(), c.bar) << c.kind << c.title;
        // A button that was never made and one that is hidden both count as not shown. isVisible()
        // is true only inside a shown window, hence the show() above.
        EXPECT_EQ(f->backButton() != nullptr && f->backButton()->isVisible(), c.backShown) << c.kind;
        EXPECT_EQ(f->titleBar()->height(), c.height);
    }
}

TEST_F(ScreenKitFrame, UserBlockShowsNameAndStationBranch)
{
    struct Case {
        bool online;
        std::optional<QString> name, branch;
        QString shown;
    };
    // The Local bar leaves the branch out, and without a name it shows nothing. The Online bar
    // adds the branch in parentheses and keeps them when there is none, giving "Sara ()".
    for (const Case &c : {Case{false, std::nullopt, "Main", ""}, Case{false, "Sara", "Main", "Sara"},
                          Case{true, "Sara", "Main", "Sara (Main)"}, Case{true, "Sara", std::nullopt, "Sara ()"}}) {
        // A missing value removes the key, so the previous case's name or branch does not linger
        // in the store.
        c.name ? env.store().setString("name", *c.name) : env.store().remove("name");
        c.branch ? env.store().setString("selected_branch_name", *c.branch) : env.store().remove("selected_branch_name");
        UserBlock block(c.online ? MenuBarMode::online() : MenuBarMode::local());
        EXPECT_EQ(block.text(), c.shown);
    }
}

TEST_F(ScreenKitFrame, MenuEntriesPushTheirRoute)
{
    signIn("cashier");
    router.clearAllAndOpen("/localHome");
    MainMenuBar *bar = frame()->menuBar();
    // Home on the home screen: nothing happens.
    PopupMenu *popup = bar->groupButtons()[0]->openPopup();
    ASSERT_EQ(popup->rows().size(), 1);
    popup->rows()[0]->click();
    // Had the entry pushed its route anyway, the stack would hold "/localHome" twice.
    EXPECT_EQ(router.stackNames(), QStringList{"/localHome"});
    QApplication::processEvents();
    EXPECT_TRUE(OverlayLayer::openLayers(&window).isEmpty());

    // A press beside the popup closes it and opens nothing.
    popup = bar->groupButtons()[3]->openPopup();
    OverlayLayer *layer = OverlayLayer::openLayers(&window).value(0);
    ASSERT_NE(layer, nullptr);
    // The bottom left corner of the window lies far from the popup, which opens at the menu bar.
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, window.height() - 5));
    EXPECT_FALSE(layer->isOpen());
    EXPECT_EQ(router.stackNames(), QStringList{"/localHome"});

    // Customers from the keyboard: down to the row, Enter.
    popup = bar->groupButtons()[3]->openPopup();
    QApplication::processEvents();
    QTest::keyClick(popup->rows()[0], Qt::Key_Return);
    EXPECT_EQ(router.stackNames(), QStringList({"/localHome", "/localCustomersView"}));
    frame()->backButton()->click();
    EXPECT_EQ(router.stackNames(), QStringList{"/localHome"});
}

TEST_F(ScreenKitFrame, BackClosesAShowingBannerFirst)
{
    signIn("cashier");
    router.clearAllAndOpen("/localCustomersView");
    frame()->backButton()->click();   // the only screen: nothing happens
    // Back must not empty the stack: the last screen stays.
    EXPECT_EQ(router.depth(), 1);
    router.clearAllAndOpen("/localHome");
    router.push("/localCustomersView");
    window.snackbars()->enqueue(Qt::red, "Error", "failed");
    // Without a showing banner the first press would leave the screen, and the checks after it
    // would test something else.
    ASSERT_TRUE(window.snackbars()->isShowing());
    frame()->backButton()->click();
    EXPECT_FALSE(window.snackbars()->isShowing());
    EXPECT_EQ(router.currentRoute(), "/localCustomersView");
    frame()->backButton()->click();
    EXPECT_EQ(router.currentRoute(), "/localHome");
}

TEST_F(ScreenKitFrame, LanguageButtonSwitchesAndStores)
{
    // A table with the one key this test reads keeps it independent of the real texts; the
    // fixture's TranslatorState restores those.
    Translator::instance().setTables({{"ar", {{"10", "الرئيسية"}}}, {"en", {{"10", "Home"}}}});
    Translator::instance().setLanguage("ar");
    signIn("cashier");
    router.clearAllAndOpen("/localHome");
    EXPECT_EQ(frame()->menuBar()->groupButtons()[0]->text(), "الرئيسية");
    frame()->menuBar()->rightControls()->languageButton()->click();
    EXPECT_EQ(Translator::instance().language(), "en");
    EXPECT_EQ(env.store().string("lang"), "en");
    // frame() is asked again after the switch, so the text is read from whichever frame is current
    // by then.
    EXPECT_EQ(frame()->menuBar()->groupButtons()[0]->text(), "Home");
    frame()->menuBar()->rightControls()->languageButton()->click();
    EXPECT_EQ(env.store().string("lang"), "ar");
    EXPECT_EQ(frame()->menuBar()->groupButtons()[0]->text(), "الرئيسية");
}

TEST_F(ScreenKitFrame, LogoutAsksThenSignsOutOfTheCurrentMode)
{
    signIn("cashier", "online");
    // Both steps start at 2 so that the end of the test can tell them apart: signing out in online
    // mode sets online_step to 1 and leaves local_step at 2.
    env.store().setString("online_step", "2");
    env.store().setString("local_step", "2");
    env.store().setString("selected_branch_id", "4");
    router.clearAllAndOpen("/onlineHome");
    // The account menu: Settings, Backup, Logout, the same for a cashier.
    PopupMenu *menu = frame()->menuBar()->rightControls()->openAccountMenu();
    ASSERT_EQ(menu->rows().size(), 3);
    EXPECT_EQ(menu->rows()[0]->text(), trKey("329"));
    EXPECT_EQ(menu->rows()[1]->text(), trKey("440"));
    // Rows count from 0, so 2 is Logout, the third.
    menu->choose(2);
    LogoutDialog *dialog = window.findChild<LogoutDialog *>();
    ASSERT_NE(dialog, nullptr);
    // No while a banner shows: the banner goes, the question stays.
    window.snackbars()->enqueue(Qt::green, "Done", "saved");
    dialog->noButton()->click();
    EXPECT_FALSE(window.snackbars()->isShowing());
    EXPECT_TRUE(dialog->layer()->isOpen());
    dialog->noButton()->click();
    EXPECT_FALSE(dialog->layer()->isOpen());
    // Answering No leaves the user signed in.
    EXPECT_EQ(env.store().string("id"), "1");

    LogoutDialog::open(frame())->yesButton()->click();
    // The whole stack is replaced and not just its top, so Back cannot return to a screen of the
    // user who signed out.
    EXPECT_EQ(router.stackNames(), QStringList{"/onlineLogin"});
    for (const char *k : {"id", "userName", "name", "userType"})
        EXPECT_FALSE(env.store().contains(k)) << k;
    EXPECT_EQ(env.store().string("online_step"), "1");
    EXPECT_EQ(env.store().string("local_step"), "2");
    EXPECT_EQ(env.store().string("selected_branch_id"), "4");
    EXPECT_EQ(env.store().string("mode"), "online");
}

TEST(ScreenKitAdminRoutes, RefusedUnlessTheUserTableSaysAdmin)
{
    TempDatabase db;
    Database &d = db.db();
    const qint64 cashier = d.insert("INSERT INTO myadmin (user_name, name, password, user_type) VALUES ('c', 'C', 'x', 'cashier')");
    const qint64 store = d.insert("INSERT INTO myadmin (user_name, name, password, user_type) VALUES ('w', 'W', 'x', 'warehouse')");
    // Has the administrator type but is inactive, so the type alone must not open the route.
    const qint64 retired = d.insert(
        "INSERT INTO myadmin (user_name, name, password, user_type, is_active) VALUES ('r', 'R', 'x', 'admin', 0)");
    // An active administrator is already in the database. The is_active condition is needed
    // because the retired user inserted above has the same type.
    const qint64 admin = d.queryValue("SELECT id FROM myadmin WHERE user_type = 'admin' AND is_active = 1").get<qint64>();
    QStackedWidget host;
    Router &router = Router::instance();
    router.setHost(&host);
    for (const char *name : {"/localHome", "/localViewManagers", "/localWarehouseView", "/localLogin"})
        router.addPage(RoutePage{name, [](const QVariantMap &) { return new QLabel; }, {}});
    installAdminRouteGuard(router);
    db.store().setString("mode", "local");
    struct Case {
        qint64 id;
        QString route;
        bool opens;
    };
    // The warehouse user appears twice to show that access goes by route: the warehouse opens, the
    // managers' list does not. The cashier's home shows that the guard leaves ordinary routes
    // open.
    for (const Case &c : {Case{admin, "/localViewManagers", true}, Case{cashier, "/localViewManagers", false},
                          Case{retired, "/localViewManagers", false}, Case{store, "/localWarehouseView", true},
                          Case{store, "/localViewManagers", false}, Case{cashier, "/localHome", true}}) {
        // The settings file claims an administrator every time; the table decides.
        db.store().setString("id", QString::number(c.id));
        db.store().setString("userType", "admin");
        // Starting each case at the sign-in screen gives a refusal a known place to stay. The id
        // is written anew each time because a refusal may have removed it.
        router.clearAllAndOpen("/localLogin");
        // The table is read on the database worker: the route opens once it allows it; a
        // refusal at the sign-in signs the station's user out (a warehouse user's other
        // screens are refused at once).
        if (!router.push(c.route))
            QTest::qWaitFor([&] { return router.currentRoute() == c.route || !db.store().contains("id"); }, 2000);
        // A refused push gets here when the route has opened, when the id is gone, or after 2000
        // ms at the latest.
        EXPECT_EQ(router.currentRoute(), c.opens ? c.route : QString("/localLogin")) << c.id << " " << c.route;
    }
    // The router outlives the local host and database, so its pages and its guard are taken away
    // while both still exist.
    router.clearPages();
    router.setAccessCheck({});
}

} // namespace

namespace {

// The user's name in the top bar is cut only when the bar has no room for it: where the
// groups and the controls leave room, the first administrator's whole name shows, in the
// screen's language (English needs a wider window than Arabic: its group titles are longer).
TEST_F(ScreenKitFrame, TheUserNameIsCutOnlyWhenTheBarHasNoRoom)
{
    // The real titles are needed here, since their widths decide how much room is left for the
    // name.
    Translator::instance().setTables(MyTranslation::keys());
    signIn("admin");
    env.store().setString("name", QStringLiteral("مدير النظام"));
    struct Case {
        const char *language;
        int width;
        bool whole;
    };
    for (const Case &c : {Case{"en", 1600, true}, Case{"ar", 1280, true}, Case{"en", 1280, false}}) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.width));
        Translator::instance().setLanguage(QString::fromLatin1(c.language));
        QApplication::setLayoutDirection(QByteArray(c.language) == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
        window.resize(c.width, 800);
        ASSERT_TRUE(router.clearAllAndOpen("/localHome"));
        QApplication::processEvents();
        MainMenuBar *bar = frame()->menuBar();
        auto *name = bar->findChild<ElidedLabel *>();
        ASSERT_NE(name, nullptr);
        // The stored name is the Arabic one in all three cases, yet the English bar is expected to
        // show it as "System Administrator".
        const QString whole = QByteArray(c.language) == "ar" ? QStringLiteral("مدير النظام") : QStringLiteral("System Administrator");
        EXPECT_EQ(name->text(), whole);
        // text() returns the whole name even when the label paints it cut, so the cut is judged by
        // comparing the room inside the label with the width the full text needs.
        const bool fits = name->contentsRect().width() >= name->fontMetrics().horizontalAdvance(whole);
        EXPECT_EQ(fits, c.whole) << "bar " << bar->width() << ", name " << name->width();
        if (!fits) {
            // Cut: the groups and the controls leave it no more than it has.
            int others = 0;
            // A scroll area can be narrower than what it holds, so the wish of the widget inside
            // it is counted, not the area's own size.
            for (QScrollArea *row : bar->findChildren<QScrollArea *>())
                others += row->widget()->sizeHint().width();
            others += bar->rightControls()->sizeHint().width();
            // Name block, groups and controls together must fill the bar, with 2 pixels allowed
            // for rounding: at 1280 they need at least 1278. A smaller sum would mean the name was
            // cut while room was left.
            EXPECT_GE(bar->userBlock()->width() + others, bar->width() - 2);
        }
        // A picture is saved only when the variable names a folder, so an ordinary run writes no
        // file. The English case at 1600 becomes top_bar_name_en_1600.png.
        if (const QString dir = qEnvironmentVariable("MORVITH_SHOTS"); !dir.isEmpty())
            window.grab().save(dir + QStringLiteral("/top_bar_name_%1_%2.png").arg(c.language).arg(c.width));
    }
}

} // namespace
