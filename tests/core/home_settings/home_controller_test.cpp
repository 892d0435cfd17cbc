/*
 * Checks the dashboard's controller: which cards a user sees, how category and search narrow them,
 * the greeting, the headings and the ticking clock. The fixture puts a fixed clock in place of the
 * real one, and a test writes the user's type or name to the store before it starts a controller.
 * The registry owns that controller, so a test that needs another removes the first one before
 * starting again. Clock and language are shared by the whole process and are reset after each
 * test.
 */
#include "controller/home/home_controller.h"
#include "platform/clock.h"
#include "platform/translator.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

class HomeControllerTest : public ::testing::Test {
protected:
    // Hour, minute, second, month and day have one digit each, so missing leading zeros would show
    // in the clock test.
    HomeControllerTest() : clock(QDateTime(QDate(2025, 2, 3), QTime(9, 5, 7))) { Clock::install(&clock); }
    // This body runs before the members are destroyed, so the shared clock pointer is cleared
    // while the clock still exists.
    ~HomeControllerTest() override
    {
        Clock::install(nullptr);
        Translator::instance().setLanguage(QString());
    }

    // A registered controller of the mode, as the dashboard screen makes it.
    template <class T = LocalHomeController>
    T *start(const QString &language = QStringLiteral("en"))
    {
        // Set before the controller is made, so that whatever it prepares while starting is
        // already in this language.
        Translator::instance().setLanguage(language);
        // The registry takes ownership. The returned pointer is good until the controller is
        // removed.
        return Registry::instance().put(std::make_unique<T>());
    }

    static QStringList titles(const QList<HomeCard> &cards)
    {
        QStringList out;
        for (const HomeCard &c : cards)
            out << c.title;
        return out;
    }

    TestEnv env;
    FixedClock clock;
};

TEST_F(HomeControllerTest, AdministratorsGetSettingsAndBackupLastOthersTheFirstTwelve)
{
    struct Case {
        std::optional<QString> userType;
        int cards;
    };
    // The type is compared exactly: "Admin" with a capital gets the twelve cards of an ordinary
    // user, as does a user with no type stored.
    const Case cases[] = {{QStringLiteral("admin"), 14}, {QStringLiteral("cashier"), 12},
                          {QStringLiteral("Admin"), 12}, {std::nullopt, 12}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.userType.value_or(QStringLiteral("(absent)")).toStdString());
        if (c.userType)
            env.store().setString(QStringLiteral("userType"), *c.userType);
        else
            env.store().remove(QStringLiteral("userType"));
        HomeController *h = start();
        // Stops on a wrong count, because the fixed indexes below would otherwise reach past the
        // end.
        ASSERT_EQ(h->allCards().size(), c.cards);
        EXPECT_EQ(h->visibleCards().size(), c.cards);
        EXPECT_EQ(h->allCards().first().route, QStringLiteral("/localSalesInvoiceView"));
        EXPECT_EQ(h->allCards().first().color, QColor::fromRgba(0xFF4CAF50));
        // The twelfth card is the same for both kinds of user; an administrator's two extra cards
        // follow it and shift nothing.
        EXPECT_EQ(h->allCards()[11].title, QStringLiteral("Financial Reports"));
        if (c.cards == 14) {
            EXPECT_EQ(h->allCards()[12].route, QStringLiteral("/localSettings"));
            EXPECT_EQ(h->allCards()[13].route, QStringLiteral("/localBackup"));
            EXPECT_EQ(h->allCards()[13].category, QStringLiteral("settings"));
        }
        // The next case needs a new controller that starts with its own user type.
        Registry::instance().remove<LocalHomeController>();
    }
}

TEST_F(HomeControllerTest, OnlineCardsOpenTheOnlineRoutes)
{
    // As an administrator, so that the settings and backup cards are among the routes checked.
    env.store().setString(QStringLiteral("userType"), QStringLiteral("admin"));
    HomeController *h = start<OnlineHomeController>();
    for (const HomeCard &c : h->allCards())
        EXPECT_TRUE(c.route.startsWith(QStringLiteral("/online"))) << c.route;
    EXPECT_EQ(h->allCards()[4].route, QStringLiteral("/onlinePurchasesInvoiceAdd"));
    EXPECT_EQ(h->newInvoiceRoute(), QStringLiteral("/onlineSalesInvoiceAdd"));
    EXPECT_EQ(h->reportsRoute(), QStringLiteral("/onlineFinancialReportsView"));
}

TEST_F(HomeControllerTest, FilterByCategoryAndUntrimmedCaseBlindTitle)
{
    struct Case {
        const char *language;
        const char *category;
        QString query;
        QStringList expected;
    };
    // In the order of the cards. With the purchases category chosen the same word finds nothing,
    // since a card must pass both tests.
    const QStringList sales{"Sales Invoices", "Sales", "Sales Returns"};
    // A leading space is searched for as typed, and no title has one before "sales". The search
    // looks at the titles in the language shown: "sales" finds nothing on the Arabic screen, where
    // the Arabic word for invoices finds two cards.
    const Case cases[] = {
        {"en", "all", QStringLiteral("SaLeS"), sales},
        {"en", "all", QStringLiteral("sales"), sales},
        {"en", "purchases", QStringLiteral("sales"), {}},
        {"en", "all", QStringLiteral(" sales"), {}},
        {"en", "customers", QString(), {"Customers", "Add Customer", "Suppliers"}},
        {"en", "settings", QString(), {}},   // not an administrator
        {"ar", "all", QStringLiteral("sales"), {}},
        {"ar", "all", QStringLiteral("فواتير"), {"فواتير مبيعات", "فواتير مشتريات"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 '%3'").arg(c.language, c.category, c.query).toStdString());
        HomeController *h = start(QString::fromLatin1(c.language));
        h->selectCategory(QString::fromLatin1(c.category));
        h->filterItems(c.query);
        EXPECT_EQ(titles(h->visibleCards()), c.expected);
        Registry::instance().remove<LocalHomeController>();
    }
}

TEST_F(HomeControllerTest, ClearingKeepsTheCategoryAndSelectingKeepsTheQuery)
{
    HomeController *h = start();
    int updates = 0;
    // Connected after the start, so only the changes made below are counted.
    QObject::connect(h, &Controller::updated, [&] { ++updates; });
    h->filterItems(QStringLiteral("s"));
    h->selectCategory(QStringLiteral("products"));
    EXPECT_EQ(h->searchQuery(), QStringLiteral("s"));
    // All three product cards contain an "s", so choosing the category has kept the search without
    // hiding any of them.
    EXPECT_EQ(titles(h->visibleCards()), (QStringList{"Categories", "Products", "Stock"}));
    h->clearSearch();
    EXPECT_EQ(h->selectedCategory(), QStringLiteral("products"));
    EXPECT_EQ(h->searchQuery(), QString());
    // Three and not twelve: clearing the search leaves the category in force.
    EXPECT_EQ(h->visibleCards().size(), 3);
    EXPECT_EQ(updates, 3);   // each change asks for a redraw
}

TEST_F(HomeControllerTest, GreetingByHourAndLanguage)
{
    struct Case {
        QTime at;
        const char *english;
        const char *arabic;
    };
    // Both sides of each boundary: morning ends at 12:00 and the afternoon at 18:00. Arabic has
    // one greeting for afternoon and evening, so its text changes once a day.
    const Case cases[] = {
        {QTime(0, 0), "Good Morning", "صباح الخير"},      {QTime(11, 59), "Good Morning", "صباح الخير"},
        {QTime(12, 0), "Good Afternoon", "مساء الخير"},   {QTime(17, 59), "Good Afternoon", "مساء الخير"},
        {QTime(18, 0), "Good Evening", "مساء الخير"},     {QTime(23, 59), "Good Evening", "مساء الخير"},
    };
    // One controller serves all cases, so the greeting has to be worked out from clock and
    // language at each call.
    HomeController *h = start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.at.toString().toStdString());
        clock.set(QDateTime(QDate(2025, 2, 3), c.at));
        Translator::instance().setLanguage(QStringLiteral("en"));
        EXPECT_EQ(h->getGreeting(), QString::fromUtf8(c.english));
        Translator::instance().setLanguage(QStringLiteral("ar"));
        EXPECT_EQ(h->getGreeting(), QString::fromUtf8(c.arabic));
    }
}

TEST_F(HomeControllerTest, DisplayNameAndHeadings)
{
    HomeController *h = start(QStringLiteral("ar"));
    // Nothing is stored under "name" yet, so the translated word for a user stands in.
    EXPECT_EQ(h->displayName(), QStringLiteral("المستخدم"));
    EXPECT_EQ(h->getCurrentCategoryTitle(), QStringLiteral("جميع الوظائف"));
    EXPECT_EQ(h->cardCategories().first().title, QStringLiteral("الكل"));
    EXPECT_EQ(h->cardCategories().size(), 7);
    Registry::instance().remove<LocalHomeController>();

    h = start(QStringLiteral("en"));
    EXPECT_EQ(h->displayName(), QStringLiteral("User"));
    EXPECT_EQ(h->getCurrentCategoryTitle(), QStringLiteral("All Functions"));
    h->selectCategory(QStringLiteral("reports"));
    EXPECT_EQ(h->getCurrentCategoryTitle(), QStringLiteral("Reports"));
    Registry::instance().remove<LocalHomeController>();

    env.store().setString(QStringLiteral("name"), QString());
    EXPECT_EQ(start()->displayName(), QString());   // a stored empty name stays empty
    Registry::instance().remove<LocalHomeController>();
    env.store().setString(QStringLiteral("name"), QStringLiteral("هدى"));
    EXPECT_EQ(start()->displayName(), QStringLiteral("هدى"));
    Registry::instance().remove<LocalHomeController>();
    // A name of any length, as an older version stored it, is shown cut.
    env.store().setString(QStringLiteral("name"), QString(1 << 20, QLatin1Char('x')));
    // Of 1,048,576 characters the first 100 are kept and an ellipsis is added, which makes 101.
    EXPECT_EQ(start()->displayName(), QString(100, QLatin1Char('x')) + QChar(0x2026));
}

TEST_F(HomeControllerTest, TheClockTicksEverySecondWithWesternDigitsAndStopsWithTheController)
{
    HomeController *h = start(QStringLiteral("ar"));
    EXPECT_EQ(h->currentTime(), QStringLiteral("09:05:07"));
    EXPECT_EQ(h->currentDate(), QStringLiteral("2025-02-03"));
    // A QPointer turns null when its object is destroyed, which lets the last check ask about the
    // timer after the controller is gone.
    QPointer<QTimer> timer = h->clockTimer();
    ASSERT_FALSE(timer.isNull());
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);

    // The time is moved first, so that the tick below has something new to show.
    clock.set(QDateTime(QDate(2025, 2, 3), QTime(21, 0, 59)));
    int updates = 0;
    QObject::connect(h, &Controller::updated, [&] { ++updates; });
    const int revision = h->cardsRevision();
    // Fires the tick by hand and at once, without waiting a real second.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(h->currentTime(), QStringLiteral("21:00:59"));
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(h->cardsRevision(), revision);   // a tick leaves the cards alone

    // Destroys the controller, so h must not be used from here on. The timer has to go at the same
    // moment, not at a later turn of the event loop.
    Registry::instance().remove<LocalHomeController>();
    EXPECT_TRUE(timer.isNull());
}

} // namespace
