/*
 * Exercises the home dashboard inside a stacked widget that hosts the router's pages, with a fixed
 * clock supplying the time. Tests put the user's type and name in the store, open the dashboard,
 * then read tiles, badges and labels after clicks, keys and language changes. Opening goes through
 * another route first, so each opening gets a new page and controller that start from the store's
 * current values. The final test needs no page and checks the card grid's shape by width.
 */
#include "controller/home/home_controller.h"
#include "core/localization/locale_controller.h"
#include "core/localization/my_translation.h"
#include "platform/clock.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "screen/local_screen/home/local_home.h"
#include "screen/online_screen/home/online_home.h"
#include "support/test_env.h"
#include "widget/general/account_controls.h"
#include "widget/general/elided_label.h"
#include "widget/general/main_layout_frame.h"
#include "widget/home/home_dashboard_view.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Sets up the clock, texts, routes and a visible host before a page is opened, and takes them down
// in an order that lets pages end while what they use still exists.
class HomeDashboard : public ::testing::Test {
protected:
    // Single-digit day, month, hour, minute and second make missing zero padding visible in the
    // time and date labels.
    HomeDashboard() : clock(QDateTime(QDate(2025, 2, 3), QTime(9, 5, 7)))
    {
        Clock::install(&clock);
        MyTranslation::install();
        Translator::instance().setLanguage(QStringLiteral("en"));
        // The host and the routes must both be in place before openHome asks the router for a
        // page.
        Router::instance().setHost(&host);
        registerAppRoutes(Router::instance());
        env.store().setString(QStringLiteral("name"), QStringLiteral("Huda"));
        host.resize(1280, 800);
        host.show();
    }
    ~HomeDashboard() override
    {
        // Pages are cleared first, while the store, the clock and the host are still alive.
        Router::instance().clearPages();
        QApplication::processEvents();
        Translator::instance().setLanguage(QString());
        // The layout direction belongs to the application, so the tests that switch to Arabic
        // would otherwise leave it mirrored for others.
        QApplication::setLayoutDirection(Qt::LeftToRight);
        // The installed pointer refers to a fixture member, so it is withdrawn before that member
        // goes.
        Clock::install(nullptr);
    }

    // Screens left are deleted later; deletes them now, as the event loop would.
    static void settle()
    {
        QApplication::processEvents();
        // Outside a running event loop, processEvents leaves deferred deletions waiting, so they
        // are sent explicitly; a null receiver means those of all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the dashboard afresh, a new controller with it.
    template <class Screen = LocalHome>
    Screen *openHome(const QString &route = QStringLiteral("/localHome"))
    {
        // Moves to an unrelated page and settles, so the old dashboard and its controller are
        // really gone. Any view pointer from an earlier call is dead after this, which is why
        // callers take the view again.
        Router::instance().clearAllAndOpen(QStringLiteral("/aboutPage"));
        settle();
        Router::instance().clearAllAndOpen(route);
        // Gives null when the route opened a screen of another class, which the next line reports.
        auto *home = qobject_cast<Screen *>(Router::instance().currentPage());
        EXPECT_NE(home, nullptr);
        QApplication::processEvents();
        return home;
    }

    // Collects the titles in the order the tiles are listed, so comparisons check order as well as
    // content.
    static QStringList tileTitles(HomeDashboardView *v)
    {
        QStringList out;
        for (HomeCardTile *t : v->cardTiles())
            out << t->text();
        return out;
    }

    // Finds a row by its displayed title, so the title must be in the language currently set. A
    // miss is recorded as a failure and gives null.
    QAbstractButton *categoryRow(HomeDashboardView *v, const QString &title)
    {
        for (QAbstractButton *b : v->categoryRows())
            if (b->text() == title)
                return b;
        ADD_FAILURE() << "no category row " << title.toStdString();
        return nullptr;
    }

    void shot(const QString &name)
    {
        // Does nothing unless the variable names a folder, so ordinary runs skip the wait below.
        const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
        if (dir.isEmpty())
            return;
        QTest::qWait(700);   // the cards' entrance
        host.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    TestEnv env;
    FixedClock clock;
    // Declared last and so destroyed first, before the clock and the environment.
    QStackedWidget host;
};

TEST_F(HomeDashboard, CardsOfAnAdministratorAndOfACashier)
{
    // The user type has to be stored before the dashboard opens, because the set of cards depends
    // on it.
    env.store().setString(QStringLiteral("userType"), QStringLiteral("admin"));
    HomeDashboardView *v = openHome()->view();
    EXPECT_EQ(v->cardTiles().size(), 14);
    EXPECT_EQ(v->countBadge()->text(), QStringLiteral("14 items"));
    EXPECT_EQ(v->headingLabel()->text(), QStringLiteral("All Functions"));
    EXPECT_EQ(v->greetingLabel()->text(), QStringLiteral("Good Morning"));
    EXPECT_EQ(v->nameLabel()->text(), QStringLiteral("Huda"));
    EXPECT_EQ(v->timeLabel()->text(), QStringLiteral("09:05:07"));
    EXPECT_EQ(v->dateLabel()->text(), QStringLiteral("2025-02-03"));
    EXPECT_EQ(v->cardTiles().last()->text(), QStringLiteral("Backup"));
    shot(QStringLiteral("home_admin_en"));

    env.store().setString(QStringLiteral("userType"), QStringLiteral("cashier"));
    // The first view was deleted by this second opening, so the pointer is replaced before it is
    // used again.
    v = openHome()->view();
    EXPECT_EQ(v->cardTiles().size(), 12);
    EXPECT_EQ(v->countBadge()->text(), QStringLiteral("12 items"));

    // Settings holds nothing for a cashier: the empty state, count 0.
    categoryRow(v, QStringLiteral("Settings"))->click();
    EXPECT_TRUE(v->showsEmptyState());
    EXPECT_EQ(v->countBadge()->text(), QStringLiteral("0 items"));
    EXPECT_EQ(v->headingLabel()->text(), QStringLiteral("Settings"));
    EXPECT_EQ(v->emptyTitle()->text(), QStringLiteral("No Results"));
    EXPECT_EQ(v->emptyHint()->text(), QStringLiteral("Try searching with different words"));
    shot(QStringLiteral("home_cashier_settings_en"));
}

// A start with a name of any length already stored (an older version kept what the server
// sent) opens the dashboard with the name cut, never stalling on laying it out.
TEST_F(HomeDashboard, AStoredNameOfAnyLengthIsShownCut)
{
    // 1 << 20 is 1,048,576 characters, far more than any label can show.
    env.store().setString(QStringLiteral("name"), QString(1 << 20, QLatin1Char('x')));
    OnlineHome *home = openHome<OnlineHome>(QStringLiteral("/onlineHome"));
    ASSERT_NE(home, nullptr);
    HomeDashboardView *v = home->view();
    // The first 100 characters stay and a single ellipsis character follows, 101 in all.
    EXPECT_EQ(v->nameLabel()->text(), QString(100, QLatin1Char('x')) + QChar(0x2026));
    // Forces layout and painting, the step where an uncut name would cost the most.
    v->grab();
}

TEST_F(HomeDashboard, TypingFiltersAndTheClockNeverDisturbsTheField)
{
    HomeDashboardView *v = openHome()->view();
    // Fetches the controller the open page registered, so the test can cause a tick itself instead
    // of waiting for a timer.
    auto *controller = Registry::instance().find<LocalHomeController>();
    ASSERT_NE(controller, nullptr);
    categoryRow(v, QStringLiteral("Sales"))->click();
    QLineEdit *field = v->searchField();
    field->setFocus();
    EXPECT_FALSE(v->clearButton()->isVisibleTo(v));
    QTest::keyClicks(field, QStringLiteral("re"));
    EXPECT_TRUE(v->clearButton()->isVisibleTo(v));
    // The search stays inside the chosen category and ignores case: of its three cards only "Sales
    // Returns" contains "re".
    EXPECT_EQ(tileTitles(v), QStringList{QStringLiteral("Sales Returns")});
    // Puts the cursor at 1 of 2. Setting the field's text again would move it to the end, so
    // position 1 after the tick shows that the field was left alone.
    QTest::keyClick(field, Qt::Key_Left);
    // Keeps the tile pointers, not the titles: rebuilding the cards with the same texts would
    // still fail the comparison after the tick.
    const QList<HomeCardTile *> tiles = v->cardTiles();

    // A tick while typing: the clock moves, nothing else does.
    clock.advanceSecs(1);
    controller->updateDateTime();
    EXPECT_EQ(v->timeLabel()->text(), QStringLiteral("09:05:08"));
    EXPECT_EQ(field->text(), QStringLiteral("re"));
    EXPECT_EQ(field->cursorPosition(), 1);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(v->cardTiles(), tiles);
    EXPECT_EQ(controller->selectedCategory(), QStringLiteral("sales"));

    // Emptied by hand: the clear button goes, every card of the category is back.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_FALSE(v->clearButton()->isVisibleTo(v));
    EXPECT_EQ(v->cardTiles().size(), 3);

    // Matches no card, so the empty state appears and the clear button has something to undo.
    QTest::keyClicks(field, QStringLiteral("zz"));
    EXPECT_TRUE(v->showsEmptyState());
    v->clearButton()->click();
    EXPECT_EQ(field->text(), QString());
    EXPECT_FALSE(v->clearButton()->isVisibleTo(v));
    // Clearing drops only the text; the three cards are those of the category, not of the whole
    // dashboard.
    EXPECT_EQ(tileTitles(v), (QStringList{"Sales Invoices", "Sales", "Sales Returns"}));
    EXPECT_EQ(controller->selectedCategory(), QStringLiteral("sales"));
}

TEST_F(HomeDashboard, ACardOpensItsPageOverTheDashboardAndBackKeepsTheFilter)
{
    HomeDashboardView *v = openHome()->view();
    categoryRow(v, QStringLiteral("Products"))->click();
    QTest::keyClicks(v->searchField(), QStringLiteral("st"));
    ASSERT_EQ(tileTitles(v), QStringList{QStringLiteral("Stock")});
    v->cardTiles().first()->click();
    // The new page is stacked above the dashboard, which stays alive underneath, so the view
    // pointer is still good after going back.
    EXPECT_EQ(Router::instance().stackNames(), (QStringList{"/localHome", "/localStockView"}));
    Router::instance().back();
    EXPECT_EQ(Router::instance().currentRoute(), QStringLiteral("/localHome"));
    EXPECT_EQ(v->searchField()->text(), QStringLiteral("st"));
    EXPECT_EQ(tileTitles(v), QStringList{QStringLiteral("Stock")});

    v->newInvoiceButton()->click();
    EXPECT_EQ(Router::instance().currentRoute(), QStringLiteral("/localSalesInvoiceAdd"));
    Router::instance().back();
    v->reportsButton()->click();
    EXPECT_EQ(Router::instance().currentRoute(), QStringLiteral("/localFinancialReportsView"));

    // Leaving the dashboard's route ends its controller and its clock.
    Router::instance().clearAllAndOpen(QStringLiteral("/localLogin"));
    // The page and its controller go with deferred deletion, so the registry can be checked only
    // after this.
    settle();
    EXPECT_FALSE(Registry::instance().has<LocalHomeController>());
}

TEST_F(HomeDashboard, OnlineDashboardOpensOnlineRoutesInArabic)
{
    Translator::instance().setLanguage(QStringLiteral("ar"));
    // The direction is set alongside the language, since this test changes the translator
    // directly.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    env.store().setString(QStringLiteral("userType"), QStringLiteral("admin"));
    OnlineHome *home = openHome<OnlineHome>(QStringLiteral("/onlineHome"));
    HomeDashboardView *v = home->view();
    EXPECT_EQ(v->greetingLabel()->text(), QStringLiteral("صباح الخير"));
    EXPECT_EQ(v->countBadge()->text(), QStringLiteral("14 عنصر"));
    // The clock keeps the same digits in Arabic.
    EXPECT_EQ(v->timeLabel()->text(), QStringLiteral("09:05:07"));
    EXPECT_EQ(v->newInvoiceButton()->text(), QStringLiteral("فاتورة جديدة"));
    // The chosen category says so to a reader in Arabic.
    QStringList said;
    // Gathers the descriptions that aren't empty; a list of exactly one means that a single row is
    // announced as chosen.
    for (QAbstractButton *row : v->categoryRows())
        if (!row->accessibleDescription().isEmpty())
            said << row->accessibleDescription();
    EXPECT_EQ(said, QStringList{QStringLiteral("محدد")});
    shot(QStringLiteral("home_admin_ar"));
    // Counted from zero, the thirteenth of the administrator's 14 cards, just before the last one.
    v->cardTiles()[12]->click();
    EXPECT_EQ(Router::instance().currentRoute(), QStringLiteral("/onlineSettings"));
    Router::instance().back();
    v->newInvoiceButton()->click();
    EXPECT_EQ(Router::instance().currentRoute(), QStringLiteral("/onlineSalesInvoiceAdd"));
}

// Change Language with the dashboard open: its cards, its category list and the heading of
// "All Functions" follow the new language at once, the filter kept.
TEST_F(HomeDashboard, ChangeLanguageRedrawsTheCardsAndCategories)
{
    env.store().setString(QStringLiteral("userType"), QStringLiteral("admin"));
    Translator::instance().setLanguage(QStringLiteral("ar"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    HomeDashboardView *v = openHome()->view();
    // These two are assertions because the checks below prove a redraw only if the dashboard
    // really started in Arabic.
    ASSERT_EQ(v->headingLabel()->text(), QStringLiteral("جميع الوظائف"));
    ASSERT_EQ(tileTitles(v).first(), QStringLiteral("فواتير مبيعات"));
    // The dashboard is not opened again: the same view has to replace its texts.
    Translator::instance().setLanguage(QStringLiteral("en"));
    QApplication::setLayoutDirection(Qt::LeftToRight);
    QApplication::processEvents();
    EXPECT_EQ(v->headingLabel()->text(), QStringLiteral("All Functions"));
    EXPECT_EQ(tileTitles(v).size(), 14);
    EXPECT_EQ(tileTitles(v).first(), QStringLiteral("Sales Invoices"));
    EXPECT_EQ(tileTitles(v).last(), QStringLiteral("Backup"));
    QStringList categories;
    for (QAbstractButton *row : v->categoryRows())
        categories << row->text();
    EXPECT_EQ(categories, QStringList({"All", "Sales", "Purchases", "Customers", "Products", "Reports", "Settings"}));

    // Chosen in English, the category stays chosen in Arabic.
    categoryRow(v, QStringLiteral("Sales"))->click();
    Translator::instance().setLanguage(QStringLiteral("ar"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QApplication::processEvents();
    // The row was picked by its English title, yet the heading is now Arabic, so the choice can't
    // hang on the displayed text.
    EXPECT_EQ(v->headingLabel()->text(), QStringLiteral("المبيعات"));
    EXPECT_EQ(tileTitles(v), QStringList({"فواتير مبيعات", "بيع", "مرتجع بيع"}));
    EXPECT_EQ(v->categoryRows().first()->text(), QStringLiteral("الكل"));
}

// Change Language pressed on Home, in the window the program has: the signed-in first
// administrator's name follows it on the dashboard and in the top bar (whole, the bar has
// room for it), and a reader hears every category and card in the new language.
TEST_F(HomeDashboard, ChangeLanguageOnHomeNamesTheUserAndEveryRowInTheNewLanguage)
{
    env.store().setString(QStringLiteral("userType"), QStringLiteral("admin"));
    env.store().setString(QStringLiteral("name"), QStringLiteral("مدير النظام"));
    // Wider than the fixture's usual window, to give the top bar room for the whole name.
    host.resize(1600, 900);
    // Runs the switch both ways, since a dashboard built in one language could follow a change to
    // the other and still fail the reverse.
    for (const char *from : {"ar", "en"}) {
        // Wrapping the pointer in QByteArray compares the characters; comparing the bare pointers
        // would not.
        const QString to = QByteArray(from) == "ar" ? QStringLiteral("en") : QStringLiteral("ar");
        SCOPED_TRACE(std::string(from) + " to " + to.toStdString());
        // Sets the starting language through the locale controller, so that the toggle below goes
        // from a known language to the other.
        LocaleController::ensure().changLanguage(QString::fromLatin1(from));
        QApplication::setLayoutDirection(QByteArray(from) == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
        LocalHome *home = openHome();
        ASSERT_NE(home, nullptr);
        HomeDashboardView *v = home->view();
        RightControls::toggleLanguage();
        QApplication::setLayoutDirection(to == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        QApplication::processEvents();
        // The same page object must still be current, which rules out passing by opening a fresh
        // dashboard.
        ASSERT_EQ(Router::instance().currentPage(), home);
        // The stored name is the Arabic one in both runs, so the English form can only come from
        // translation at display time.
        const QString name = to == QLatin1String("ar") ? QStringLiteral("مدير النظام") : QStringLiteral("System Administrator");
        EXPECT_EQ(v->nameLabel()->text(), name);
        UserBlock *user = home->frame()->menuBar()->userBlock();
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->text(), name);
        auto *shown = user->findChild<ElidedLabel *>();
        ASSERT_NE(shown, nullptr);
        // Equal text alone doesn't show that it is painted in full, so the label's inner width is
        // compared with the width the name needs.
        EXPECT_GE(shown->contentsRect().width(), shown->fontMetrics().horizontalAdvance(name)) << "cut in " << shown->width();
        const QStringList categories = to == QLatin1String("ar")
            ? QStringList{"الكل", "المبيعات", "المشتريات", "العملاء", "المنتجات", "التقارير", "الإعدادات"}
            : QStringList{"All", "Sales", "Purchases", "Customers", "Products", "Reports", "Settings"};
        QStringList heard;
        for (QAbstractButton *row : v->categoryRows())
            heard << row->accessibleName();
        EXPECT_EQ(heard, categories);
        ASSERT_EQ(v->cardTiles().size(), 14);
        EXPECT_EQ(v->cardTiles().first()->accessibleName(),
                  to == QLatin1String("ar") ? QStringLiteral("فواتير مبيعات") : QStringLiteral("Sales Invoices"));
        // Comparing with the visible text catches a tile whose title changed language while its
        // accessible name stayed behind.
        for (HomeCardTile *tile : v->cardTiles())
            EXPECT_EQ(tile->accessibleName(), tile->text());
    }
}

TEST(HomeCardGridShape, ColumnsAndCellShapeByWidth)
{
    // Width, columns and aspect. Each breakpoint is tested from both sides: 499 still gives 3
    // columns and 500 gives 4, and likewise at 700, 900 and 1200. The aspect stays at 1.0 until
    // the fifth column and then grows by 0.05 a step.
    const std::tuple<int, int, double> cases[] = {
        {320, 3, 1.0}, {499, 3, 1.0}, {500, 4, 1.0}, {699, 4, 1.0}, {700, 5, 1.05},
        {899, 5, 1.05}, {900, 6, 1.1}, {1199, 6, 1.1}, {1200, 7, 1.15}, {2000, 7, 1.15},
    };
    for (const auto &[width, columns, aspect] : cases) {
        EXPECT_EQ(HomeCardGrid::shapeFor(width).columns, columns) << width;
        // Compares with a tolerance of a few units in the last place, so a computed aspect need
        // not match the literal bit for bit.
        EXPECT_DOUBLE_EQ(HomeCardGrid::shapeFor(width).aspect, aspect) << width;
    }
}

} // namespace
