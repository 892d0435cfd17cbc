/*
 * Drives the expenses list and the add form as real widgets over a shop seeded with three
 * expenses, and compares what they show with sums worked out by hand. Input goes in through
 * fields, buttons and scroll bars, and results are read back from the widgets, the list's
 * controller and the expenses table. Rows must be in the database before a list is built, because
 * the list reads its first page and total as it opens. Reading, searching and scrolling finish
 * later, so each step is followed by a settle or a bounded wait before anything is checked.
 */
#include "controller/local_controller/local_expenses_controller/local_expenses_controller.h"
#include "core/localization/my_translation.h"
#include "data/data_source/local/expenses_data/local_expenses_data.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "screen/local_screen/local_expenses/local_expenses_screens.h"
#include "support/screen_shop.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_table_view_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QCalendarWidget>
#include <QDialog>

namespace {

using screen_test::settle;

// The shop behind each test, with three expenses of 1500, 320.75 and 12.50. Their sum, 1833.25,
// and their count, 3, are the base of the figures below, so changing a row here changes the
// expected totals of the long lists too.
struct Office : screen_test::ScreenShop {
    explicit Office(const QString &language) : ScreenShop(language)
    {
        // Only the first entry spells out std::tuple: the element type is deduced from it and the
        // bare braces after it convert to that type.
        for (const auto &[title, amount, category, date] :
             {std::tuple{"إيجار المحل لشهر مارس", "1500", "إيجار", "2025-03-05"}, {"كهرباء", "320.75", "مرافق (ماء، كهرباء، غاز)", "2025-03-08"},
              {"ضيافة", "12.50", "آخرى", "2025-03-10"}})
            LocalExpensesData().addData(Json{{"expense_title", title}, {"expense_description", "وصف"}, {"expense_amount", amount},
                                             {"expense_category", category}, {"expense_date", date}, {"expense_invoice", ""}});
    }
};

} // namespace

// The list with its total and the add form refusing a negative amount, in both languages
// (pictures under MORVITH_SHOTS).
TEST(ExpensesScreens, ListAndFormInBothLanguages)
{
    for (const char *language : {"ar", "en"}) {
        SCOPED_TRACE(language);
        Office o{QString::fromLatin1(language)};
        {
            // The inner block destroys the list before the form is built, so the two are not open
            // together.
            LocalExpensesView list;
            list.resize(1200, 800);
            list.show();
            settle();
            EXPECT_EQ(list.controller()->filteredExpenses.size(), 3u);
            // 1500 + 320.75 + 12.50, with two decimals, no thousands separator and the same digits
            // in both languages.
            EXPECT_EQ(list.totalLabel()->text(), "1833.25");
            // The title column is headed as the form names the field.
            auto *table = list.findChild<CustomDataTable *>();
            ASSERT_TRUE(table);
            auto *head = qobject_cast<QLabel *>(table->header(1));
            ASSERT_TRUE(head);
            EXPECT_EQ(head->text(), trKey("892"));
            o.shoot(list, QStringLiteral("expenses_list"));
        }
        LocalExpenseForm form(std::nullopt);
        form.resize(900, 1000);
        form.show();
        settle();
        // Typed key by key, so whatever the field does on input happens as it would for a user.
        QTest::keyClicks(form.amountField(), "-5");
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        settle();
        // isVisible() is true only when the parents are shown as well, so the form has to be on
        // screen for this to mean anything.
        EXPECT_TRUE(form.amountError()->isVisible());
        // Still the three seeded rows: the refused save wrote nothing.
        EXPECT_EQ(o.t.count("expenses"), 3);
        o.shoot(form, QStringLiteral("expense_add"));
    }
}

// A long list shows its first page at once and reads the next ones as the page is scrolled
// to their end; the count and total cover the whole table from the start, and the table
// draws the rows (no widget per cell): the last row reads as the first, with its buttons.
TEST(ExpensesScreens, LongListShowsAPageAndReadsMoreOnScroll)
{
    Office o{QStringLiteral("en")};
    // The recursive query counts i from 1 to 600 and adds 600 rows of 2 each, so the table holds
    // 603 rows worth 1833.25 + 1200 = 3033.25.
    o.t.db().executeScript(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
        "INSERT INTO expenses (expense_title, expense_description, expense_amount, expense_category, expense_date, expense_invoice) "
        "SELECT 'Item ' || i, '', '2', 'إيجار', '2025-04-01', '' FROM n;");
    LocalExpensesView list;
    list.resize(1200, 800);
    list.show();
    settle();
    CustomDataTable *table = list.tableScreen()->table();
    ASSERT_TRUE(table->isDrawn());
    EXPECT_EQ(table->rowCount(), LocalViewExpensesControllerImp::kPageSize);
    // Only one page has been read here, so this total cannot come from adding up the loaded rows.
    EXPECT_EQ(list.totalLabel()->text(), "3033.25");
    EXPECT_LT(table->findChildren<QLabel *>().size(), 12);   // the headers only

    auto *page = list.tableScreen()->findChild<QScrollArea *>(QStringLiteral("tablePage"));
    ASSERT_NE(page, nullptr);
    // The maximum is read again on each pass because it grows as pages arrive. The limit of 40
    // passes makes a list that stops loading fail at the row count below instead of looping for
    // ever.
    for (int i = 0; i < 40 && table->rowCount() < 603; ++i) {
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        settle(5);
    }
    ASSERT_EQ(table->rowCount(), 603);
    // A reference to the controller's own rows, so it follows what the list holds. Index 602 is
    // the last of the 603.
    const auto &shown = list.controller()->filteredExpenses;
    EXPECT_EQ(table->cellText(602, 0), shown[602].id.value_or(QString()));
    EXPECT_EQ(table->cellText(0, 0), shown[0].id.value_or(QString()));
    EXPECT_EQ(table->cellText(602, 1), shown[602].expenseTitle.value_or(QString()));
    EXPECT_EQ(table->cellActions(602, 6), QStringList{trKey("32")});
    EXPECT_EQ(table->cellActions(602, 7), QStringList{trKey("34")});
    EXPECT_EQ(list.totalLabel()->text(), "3033.25");

    // A search narrows through the database; its count and total are its own.
    list.tableScreen()->searchField()->setText(QStringLiteral("Item 59"));
    // The search answers later, so wait for its row count, again with a limit.
    for (int i = 0; i < 50 && table->rowCount() != 11; ++i)
        settle(5);
    EXPECT_EQ(table->rowCount(), 11);   // 59 and 590 to 599
    // 11 matches of 2 each. The three seeded titles are in Arabic and do not match.
    EXPECT_EQ(list.totalLabel()->text(), "22.00");
}

// Scrolled far down a long list and back, the rows drawn are those of the top again (read
// anew), and the list holds a few pages around the view, not every one it came to.
TEST(ExpensesScreens, FarScrollKeepsABoundedWindow)
{
    Office o{QStringLiteral("en")};
    // 2000 rows of 2 on top of the three seeded ones: 2003 rows and 4000 + 1833.25 = 5833.25.
    o.t.db().executeScript(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO expenses (expense_title, expense_description, expense_amount, expense_category, expense_date, expense_invoice) "
        "SELECT 'Item ' || i, '', '2', 'إيجار', '2025-04-01', '' FROM n;");
    LocalExpensesView list;
    list.resize(1200, 800);
    list.show();
    settle();
    CustomDataTable *table = list.tableScreen()->table();
    const auto &held = list.controller()->filteredExpenses;
    // Copied now, since row 0 is expected to leave memory during the scroll and the copies are
    // what its second reading is compared with.
    const QString firstId = held.front().id.value_or(QString());
    const QString firstTitle = table->cellText(0, 1);
    ASSERT_EQ(table->cellText(0, 0), firstId);

    auto *page = list.tableScreen()->findChild<QScrollArea *>(QStringLiteral("tablePage"));
    for (int i = 0; i < 200 && table->rowCount() < 2003; ++i) {
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        settle(3);
    }
    ASSERT_EQ(table->rowCount(), 2003);
    // rowCount() covers the rows reached so far, while heldRows() covers those kept in memory,
    // which may be eight pages at most.
    EXPECT_LE(held.heldRows(), 8 * LocalViewExpensesControllerImp::kPageSize);
    // Row 0 must really be gone, or the return to the top would prove nothing about reading it
    // again.
    EXPECT_FALSE(held.holds(0));
    EXPECT_EQ(list.totalLabel()->text(), "5833.25");

    page->verticalScrollBar()->setValue(0);
    // The top page is read again after the scroll, so its cells are compared only once row 0 is
    // held.
    screen_test::waitUntil([&] { return held.holds(0); });
    settle(2);
    EXPECT_EQ(table->cellText(0, 0), firstId);
    EXPECT_EQ(table->cellText(0, 1), firstTitle);
    // Letting pages go does not shrink the table: its height still stands for all the rows.
    EXPECT_EQ(table->rowCount(), 2003);
    EXPECT_LE(held.heldRows(), 8 * LocalViewExpensesControllerImp::kPageSize);
}

// The form opens with the keyboard in the description; Enter walks title, description,
// amount and never saves; Shift+Enter breaks the description's line.
TEST(ExpensesScreens, TheFormOpensInTheDescriptionAndEnterWalksTheFields)
{
    Office o{QStringLiteral("en")};
    LocalExpenseForm form(std::nullopt);
    form.resize(900, 1000);
    form.show();
    // There is no focus widget to ask about until the window is active, so the test stops here if
    // it never becomes so.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    settle();
    // Fields are told apart by accessible name, and an empty string means that nothing has the
    // focus.
    const auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName() : QString(); };
    EXPECT_EQ(focused(), trKey("893"));
    QLineEdit *title = nullptr;
    for (QLineEdit *line : form.findChildren<QLineEdit *>())
        if (line->accessibleName() == trKey("892"))
            title = line;
    ASSERT_TRUE(title);
    // Keys go to whichever widget has the focus, so a form that opened elsewhere would leave the
    // description empty.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
    EXPECT_EQ(form.controller()->descriptionController->text(), "a\nb");
    // Plain Enter moves on to the amount and leaves no line break behind, as the unchanged text
    // below shows.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(focused(), trKey("280"));
    EXPECT_EQ(form.controller()->descriptionController->text(), "a\nb");
    title->setFocus();
    QTest::keyClick(title, Qt::Key_Return);
    EXPECT_EQ(focused(), trKey("893"));
    form.amountField()->setFocus();
    QTest::keyClicks(form.amountField(), "15");
    QTest::keyClick(form.amountField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(focused(), trKey("280"));
    EXPECT_FALSE(form.amountError()->isVisible());   // nothing was checked: Enter never saves
    EXPECT_EQ(o.t.count("expenses"), 3);
}

// The form's date picker, its calendar and its month arrows are named for a screen reader.
TEST(ExpensesScreens, TheDatePickerAndItsMonthArrowsAreNamed)
{
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        Office o{QString::fromLatin1(language)};
        LocalExpenseForm form(std::nullopt);
        form.resize(900, 1000);
        form.show();
        settle();
        QPushButton *date = nullptr;
        for (QPushButton *b : form.findChildren<QPushButton *>())
            if (b->accessibleName() == trKey("231"))
                date = b;
        ASSERT_TRUE(date);
        QStringList names;
        // Set before the click, because the picker is modal and its own event loop holds click()
        // until it closes. The timer fires inside that loop, collects the names and rejects the
        // dialog to let the click return.
        QTimer::singleShot(200, [&names] {
            auto *picker = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!picker)
                return;
            names << picker->accessibleName();
            for (QCalendarWidget *calendar : picker->findChildren<QCalendarWidget *>())
                names << calendar->accessibleName();
            // Qt gives the calendar's two month buttons these object names itself.
            for (const char *arrow : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"})
                if (auto *b = picker->findChild<QToolButton *>(QString::fromLatin1(arrow)))
                    names << b->accessibleName();
            picker->reject();
        });
        date->click();
        const QString previous = QLatin1String(language) == QLatin1String("ar") ? QStringLiteral("الشهر السابق")
                                                                                : QStringLiteral("Previous month");
        const QString next = QLatin1String(language) == QLatin1String("ar") ? QStringLiteral("الشهر التالي")
                                                                            : QStringLiteral("Next month");
        // The dialog, its calendar, then the two arrows. Comparing the whole list also catches a
        // missing arrow or a second calendar. The extra parentheses keep the commas in the braces
        // from splitting the macro's arguments.
        EXPECT_EQ(names, (QStringList{trKey("231"), trKey("231"), previous, next}));
    }
}
