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
#include <QTest>

namespace {

using screen_test::settle;

struct Office : screen_test::ScreenShop {
    explicit Office(const QString &language) : ScreenShop(language)
    {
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
            LocalExpensesView list;
            list.resize(1200, 800);
            list.show();
            settle();
            EXPECT_EQ(list.controller()->filteredExpenses.size(), 3u);
            EXPECT_EQ(list.totalLabel()->text(), "1833.25");
            o.shoot(list, QStringLiteral("expenses_list"));
        }
        LocalExpenseForm form(std::nullopt);
        form.resize(900, 1000);
        form.show();
        settle();
        QTest::keyClicks(form.amountField(), "-5");
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        settle();
        EXPECT_TRUE(form.amountError()->isVisible());
        EXPECT_EQ(o.t.count("expenses"), 3);
        o.shoot(form, QStringLiteral("expense_add"));
    }
}
