#include "controller/local_controller/local_cashier_closure_controller/local_cashier_closure_controller.h"
#include "core/functions/valid_input.h"
#include "core/localization/my_translation.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "screen/local_screen/local_cashier_closure/local_cashier_closure.h"
#include "screen/local_screen/local_cashier_closure/local_cashier_closure_report.h"
#include "screen/local_screen/local_cashier_closure/local_closures_history_view.h"
#include "widget/general/custom_table_view_screen.h"
#include "controller/local_controller/local_cashier_closure_controller/local_closures_history_controller.h"

#include <QDialog>
#include "support/screen_shop.h"
#include "support/coro_wait.h"
#include "support/typed_numbers.h"
#include "core/functions/money.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

using screen_test::settle;

// The day's clock, in place before the shop opens and taken away after it closes.
struct FixedDay {
    FixedClock clock{QDateTime(QDate(2024, 3, 10), QTime(18, 0))};
    FixedDay() { Clock::install(&clock); }
    ~FixedDay() { Clock::install(nullptr); }
    FixedDay(const FixedDay &) = delete;
    FixedDay &operator=(const FixedDay &) = delete;
};

struct Counter : FixedDay, screen_test::ScreenShop {
    explicit Counter(const QString &language) : ScreenShop(language, "سارة")
    {
        auto sale = [this](const char *method, const char *kind, double amount, double cashPart, int hour) {
            t.db().insert("INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, "
                          "selected_payment_method, selected_network_or_cash_payment, created_at, user_id, cash_amount) "
                          "VALUES (?, 0, 0, ?, ?, ?, ?, 1, ?)",
                          {amount, amount, method, kind, localIsoTimestamp(QDateTime(QDate(2024, 3, 10), QTime(hour, 0))),
                           cashPart});
        };
        sale("cash", "cash_payment", 250, 0, 9);
        sale("cash", "network_payment", 100, 40, 10);
        sale("deferred", "cash_payment", 70, 0, 11);
        sale("cash", "exchange_payment", 40, 0, 12);
    }
};

// The close-shift screen shown, its summary read.
bool shownWithItsSummary(LocalCashierClosure &screen)
{
    screen.resize(1000, 1500);
    screen.show();
    screen_test::waitUntil([&] { return screen.controller()->isSummaryLoaded; });
    return screen.controller()->isSummaryLoaded;
}

} // namespace

// The close-shift screen follows the counted cash as it is typed, and the report shows the
// stored closing; both in both languages (pictures under MORVITH_SHOTS).
TEST(ClosureScreens, CloseShiftAndReportInBothLanguages)
{
    for (const char *language : {"ar", "en"}) {
        SCOPED_TRACE(language);
        Counter c{QString::fromLatin1(language)};
        {
            LocalCashierClosure screen;
            ASSERT_TRUE(shownWithItsSummary(screen));
            EXPECT_TRUE(screen.closeButton()->isVisible());
            EXPECT_EQ(screen.openingField()->text(), "0.00");
            QTest::keyClicks(screen.openingField(), "0");   // 0.000: still zero
            screen.openingField()->clear();
            QTest::keyClicks(screen.openingField(), "100");
            EXPECT_EQ(screen.expectedLabel()->text(), "430.00");   // 100 + 250 + 40 + 40
            QTest::keyClicks(screen.actualField(), "425");
            EXPECT_EQ(screen.differenceLabel()->text(), "-5.00");
            c.shoot(screen, QStringLiteral("close_shift"));
        }
        const QVariantMap row{{"cashier_name", "سارة"}, {"created_at", "2024-03-10T18:00:00.000"},
                              {"total_cash_sales", 290.0}, {"total_network_sales", 60.0}, {"total_deferred_sales", 70.0},
                              {"total_exchange_sales", 40.0}, {"total_cash_returns", 0.0}, {"total_exchange_returns", 0.0},
                              {"total_sales_count", 4}, {"total_returns_count", 0}, {"total_exchange_count", 1},
                              {"opening_balance", 100.0}, {"expected_cash", 430.0}, {"actual_cash", 425.0},
                              {"cash_difference", -5.0}, {"expected_network", 60.0}, {"cashier_closing_balance", 430.0}};
        LocalCashierClosureReport report(QVariantMap{{"closure_id", 7}, {"closure_data", row}});
        report.resize(1000, 1500);
        report.show();
        settle();
        QStringList values;
        for (QLabel *l : report.findChildren<QLabel *>(QStringLiteral("value")))
            values << l->text();
        for (const char *expected : {"290.00", "460.00", "5.00", "430.00", "390.00"})
            EXPECT_TRUE(values.contains(QString::fromLatin1(expected))) << expected << " in " << values.join('|').toStdString();
        c.shoot(report, QStringLiteral("closure_report"));
    }
}

// Sales that carry fractions of a cent: each row shows its amount to the cent, and the
// totals are the sums of the rows as shown, not of the unrounded amounts.
TEST(ClosureScreens, TheTotalsAreTheSumsOfTheRowsAsShown)
{
    for (const char *language : {"ar", "en"}) {
        SCOPED_TRACE(language);
        screen_test::ScreenShop shop(QString::fromLatin1(language));
        const QVariantMap row{{"cashier_name", "سارة"}, {"created_at", "2024-03-10T18:00:00.000"},
                              {"total_cash_sales", 290.005}, {"total_network_sales", 60.005}, {"total_deferred_sales", 70.0},
                              {"total_exchange_sales", 40.0}, {"total_cash_returns", 0.005}, {"total_exchange_returns", 0.005},
                              {"total_sales_count", 4}, {"opening_balance", 0.0}, {"expected_cash", 290.0}, {"actual_cash", 290.0}};
        LocalCashierClosureReport report(QVariantMap{{"closure_id", 7}, {"closure_data", row}});
        report.resize(1000, 1500);
        report.show();
        screen_test::waitUntil([&] { return !report.findChildren<QLabel *>(QStringLiteral("value")).isEmpty(); });
        QStringList values;
        for (QLabel *l : report.findChildren<QLabel *>(QStringLiteral("value")))
            values << l->text();
        // Rows 290.01, 60.01, 40.00, 70.00; returns 0.01 and 0.01.
        for (const char *expected : {"290.01", "60.01", "460.02", "0.02", "390.00", "460.00"})
            EXPECT_TRUE(values.contains(QString::fromLatin1(expected))) << expected << " in " << values.join('|').toStdString();
    }
}

// The cash counted, typed key by key: the difference shown and the check take the number
// the text reads as; a text that reads as no amount is refused with the field's message.
// "1,500" closes the shift with 1500 stored.
TEST(ClosureScreens, TheCountedCashIsTheTypedNumber)
{
    Counter c{QStringLiteral("en")};
    LocalCashierClosure screen;
    ASSERT_TRUE(shownWithItsSummary(screen));
    LocalCashierClosureControllerImp *controller = screen.controller();
    const double expected = 330;   // an opening of 0, 250 + 40 + 40 in cash
    for (const typed_numbers::Typed &t : typed_numbers::cases()) {
        SCOPED_TRACE(t.text);
        typed_numbers::typeInto(screen.actualField(), QString::fromUtf8(t.text));
        const QString check = LocalCashierClosureControllerImp::validateActualCash(controller->actualCashController->text());
        if (t.amount) {
            EXPECT_EQ(check, QString());
            EXPECT_DOUBLE_EQ(controller->actualCash(), *t.amount);
            EXPECT_EQ(screen.differenceLabel()->text(), money_round::text(*t.amount - expected));
        } else {
            EXPECT_FALSE(check.isEmpty());
        }
    }
    typed_numbers::typeInto(screen.actualField(), QStringLiteral("1,500"));
    coro::wait(controller->requestClosing());
    EXPECT_EQ(c.t.db().queryValue("SELECT actual_cash FROM cashier_closures ORDER BY id DESC LIMIT 1"), Json(1500.0));
}

// A text the counted cash or the float cannot read as an amount stays as typed and is
// refused in words under its field, in the screen's language, as the closing refuses it:
// never mended out of sight into another figure ("1e3" into 13) or emptied to 0.00.
TEST(ClosureScreens, ATypedTextThatIsNoAmountStaysAndIsRefusedInWords)
{
    for (const char *language : {"ar", "en"}) {
        SCOPED_TRACE(language);
        Counter c{QString::fromLatin1(language)};
        LocalCashierClosure screen;
        ASSERT_TRUE(shownWithItsSummary(screen));
        const auto refused = [&screen] {
            for (QLabel *l : screen.findChildren<QLabel *>())
                if (l->isVisible() && l->text() == trKey("632"))
                    return true;
            return false;
        };
        for (QLineEdit *field : {screen.actualField(), screen.openingField()})
            for (const char *text : {"1e3", "inf", "-5"}) {
                SCOPED_TRACE(text);
                typed_numbers::typeInto(field, QString::fromLatin1(text));
                EXPECT_EQ(field->text(), QString::fromLatin1(text));
                EXPECT_TRUE(refused());
                typed_numbers::typeInto(field, QStringLiteral("١٢"));
                EXPECT_FALSE(refused());
            }
        EXPECT_EQ(screen.differenceLabel()->text(), "-330.00");   // 12 counted against 12 + 250 + 40 + 40
    }
}

// The counted cash and the float take no longer a figure than an expense's amount does:
// twenty nines are refused in words under the field, in the screen's language, and the
// shift stays open.
TEST(ClosureScreens, AnAmountLongerThanAnExpensesIsRefusedInWords)
{
    const QString tooLong = QStringLiteral("99999999999999999999");
    for (const char *language : {"ar", "en"}) {
        SCOPED_TRACE(language);
        Counter c{QString::fromLatin1(language)};
        LocalCashierClosure screen;
        ASSERT_TRUE(shownWithItsSummary(screen));
        const QString words = lengthAtMostText(10);
        const auto refused = [&screen, &words] {
            for (QLabel *l : screen.findChildren<QLabel *>())
                if (l->isVisible() && l->text() == words)
                    return true;
            return false;
        };
        for (QLineEdit *field : {screen.actualField(), screen.openingField()}) {
            SCOPED_TRACE(field == screen.actualField() ? "actual cash" : "starting balance");
            typed_numbers::typeInto(screen.actualField(), QStringLiteral("330"));
            typed_numbers::typeInto(screen.openingField(), QStringLiteral("0"));
            typed_numbers::typeInto(field, tooLong);
            EXPECT_TRUE(refused());
            coro::wait(screen.controller()->requestClosing());
            EXPECT_EQ(c.t.count("cashier_closures"), 0);
            typed_numbers::typeInto(field, QStringLiteral("9999999999"));   // ten characters, as an expense takes
            EXPECT_FALSE(refused());
        }
    }
}

// A figure too long for the field is told as a count of characters, never as an amount
// ("Maximum value 10" reads as ten riyals), in both languages.
TEST(ClosureScreens, ALengthLimitIsToldInCharacters)
{
    for (const char *language : {"ar", "en"}) {
        SCOPED_TRACE(language);
        Counter c{QString::fromLatin1(language)};
        LocalCashierClosure screen;
        ASSERT_TRUE(shownWithItsSummary(screen));
        typed_numbers::typeInto(screen.actualField(), QStringLiteral("99999999999"));
        const QString characters = c.code == QLatin1String("ar") ? QStringLiteral("أحرف") : QStringLiteral("characters");
        QStringList shown;
        bool told = false;
        for (QLabel *l : screen.findChildren<QLabel *>())
            if (l->isVisible()) {
                shown << l->text();
                told = told || (l->text().contains(QLatin1String("10")) && l->text().contains(characters));
            }
        EXPECT_TRUE(told) << shown.join('|').toStdString();
    }
}

// The history with a date filter set, its table, totals and the details of one closing.
TEST(ClosureScreens, HistoryAndDetailsInBothLanguages)
{
    for (const char *language : {"ar", "en"}) {
        SCOPED_TRACE(language);
        Counter c{QString::fromLatin1(language)};
        for (int i = 0; i < 2; ++i)
            c.t.db().insertRow("cashier_closures",
                               Json{{"cashier_name", "سارة"}, {"user_id", 1}, {"shift_start_date", "2024-03-09T08:00:00.000"},
                                    {"shift_end_date", "2024-03-09T18:00:00.000"}, {"total_cash_sales", 1234.5},
                                    {"opening_balance", 100.0}, {"expected_cash", 1334.5}, {"actual_cash", 1330.0},
                                    {"cash_difference", i == 0 ? -4.5 : 0.0}, {"total_sales_count", 12}});
        LocalClosuresHistoryView screen;
        screen.resize(1100, 900);
        screen.show();
        settle();
        EXPECT_FALSE(screen.printButton()->isEnabled());
        EXPECT_FALSE(screen.totalsCard()->isVisible());
        screen.pickDate(true, QDate(2024, 3, 9));
        settle();
        EXPECT_TRUE(screen.printButton()->isEnabled());
        EXPECT_TRUE(screen.totalsCard()->isVisible());
        EXPECT_EQ(screen.controller()->closures.size(), 2u);
        // A window of 1280 by 800 keeps whole rows in view: the totals card does not squeeze
        // the table to a sliver.
        screen.resize(1280, 800);
        settle();
        EXPECT_GE(screen.findChild<CustomTableViewScreen *>()->height(), 200);
        c.shoot(screen, QStringLiteral("closures_history_1280"));
        screen.resize(1100, 900);
        settle();
        c.shoot(screen, QStringLiteral("closures_history"));
        QDialog *details = screen.detailsDialog(screen.controller()->closures.front());
        details->show();
        c.shoot(*details, QStringLiteral("closure_details"));
        QStringList values;
        for (QLabel *l : details->findChildren<QLabel *>(QStringLiteral("value")))
            values << l->text().remove(QChar(0x200E));
        EXPECT_TRUE(values.contains("1,234.50")) << values.join('|').toStdString();
        delete details;
    }
}

namespace {

// The first administrator closes the shift under the built-in name in the screen's
// language, not the Arabic one it was created with.
TEST(ClosureScreens, TheBuiltInAdministratorIsNamedInTheScreensLanguage)
{
    for (const auto &[language, shown] : {std::pair{"en", "System Administrator"}, std::pair{"ar", "مدير النظام"}}) {
        SCOPED_TRACE(language);
        FixedDay day;
        screen_test::ScreenShop shop(QString::fromLatin1(language), "مدير النظام");
        LocalCashierClosure screen;
        ASSERT_TRUE(shownWithItsSummary(screen));
        EXPECT_EQ(screen.controller()->cashierNameController->text(), QString::fromUtf8(shown));
        bool fieldShowsIt = false;
        for (QLineEdit *field : screen.findChildren<QLineEdit *>())
            fieldShowsIt = fieldShowsIt || field->text() == QString::fromUtf8(shown);
        EXPECT_TRUE(fieldShowsIt);
        shop.shoot(screen, QStringLiteral("close_shift_administrator"));
    }
}

} // namespace

// The difference of a closure's details is green only when it reads as a number of zero or
// more: a shortfall, and a stored difference that is no number at all, are red.
TEST(ClosureScreens, DetailsShowADifferenceThatIsNoNumberInRed)
{
    Counter c{QStringLiteral("en")};
    LocalClosuresHistoryView screen;
    struct Case {
        const char *name;
        Json difference;
        bool red;
    };
    const Case cases[] = {
        {"shortfall", -4.5, true},  {"even", 0.0, false},     {"surplus", 3.25, false}, {"text shortfall", "-5", true},
        {"letters", "abc", true},   {"empty text", "", true}, {"not a number", "NaN", true},
        {"absent", Json(), false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        Json closure{{"id", 7}, {"cashier_name", "سارة"}};
        if (!k.difference.is_null())
            closure["cash_difference"] = k.difference;
        std::unique_ptr<QDialog> details(screen.detailsDialog(closure));
        int red = 0, green = 0;
        for (QLabel *l : details->findChildren<QLabel *>(QStringLiteral("value"))) {
            red += l->styleSheet().contains(QStringLiteral("#d32f2f"));
            green += l->styleSheet().contains(QStringLiteral("#388e3c"));
        }
        EXPECT_EQ(red, k.red ? 1 : 0);
        EXPECT_EQ(green, k.red ? 0 : 1);
    }
}
