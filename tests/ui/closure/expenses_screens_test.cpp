#include "controller/local_controller/local_expenses_controller/local_expenses_controller.h"
#include "core/localization/my_translation.h"
#include "data/data_source/local/expenses_data/local_expenses_data.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "screen/local_screen/local_expenses/local_expenses_screens.h"
#include "support/temp_database.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_table_view_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

void settle(int rounds = 8)
{
    for (int i = 0; i < rounds; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

struct Office {
    TempDatabase t;
    RecordingDialogs dialogs;
    QHash<QString, Translator::Table> savedTables = Translator::instance().tables();
    QString savedLanguage = Translator::instance().language();
    QString shots = qEnvironmentVariable("MORVITH_SHOTS");
    QString code;

    explicit Office(const QString &language) : code(language)
    {
        Translator::instance().setTables(MyTranslation::keys());
        Translator::instance().setLanguage(language);
        t.env().services().setLang(language);
        QApplication::setLayoutDirection(language == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        Dialogs::install(&dialogs);
        for (const auto &[k, v] : {std::pair{"id", "1"}, {"name", "Admin"}, {"userType", "admin"}, {"mode", "local"}})
            t.store().setString(k, v);
        for (const auto &[title, amount, category, date] :
             {std::tuple{"إيجار المحل لشهر مارس", "1500", "إيجار", "2025-03-05"}, {"كهرباء", "320.75", "مرافق (ماء، كهرباء، غاز)", "2025-03-08"},
              {"ضيافة", "12.50", "آخرى", "2025-03-10"}})
            LocalExpensesData().addData(Json{{"expense_title", title}, {"expense_description", "وصف"}, {"expense_amount", amount},
                                             {"expense_category", category}, {"expense_date", date}, {"expense_invoice", ""}});
    }
    ~Office()
    {
        Registry::instance().clear();
        Dialogs::install(nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
        Translator::instance().setLanguage(savedLanguage);
        Translator::instance().setTables(savedTables);
    }
    void shoot(QWidget &w, const QString &name)
    {
        settle();
        if (!shots.isEmpty())
            w.grab().save(shots + "/" + name + "_" + code + ".png");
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
