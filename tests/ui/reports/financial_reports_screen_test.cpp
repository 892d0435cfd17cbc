// The Local financial reports screen as an owner reads February: every group's views with
// the month's figures, a report that failed or belongs to another period saying so, the
// period bar and the print menu. With MORVITH_SHOTS set to a folder, every group is left
// there as a picture in both languages.
#include "controller/local_controller/local_financial_reports_controller/local_financial_reports_controller.h"
#include "widget/general/handling_data_view.h"
#include "core/local_reports_fixture.h"
#include "core/services/sqlite_service.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/print_service.h"
#include "platform/translator.h"
#include "screen/local_screen/local_financial_reports_view/local_financial_reports_view.h"
#include "support/held_file.h"
#include "support/screen_shop.h"
#include "support/settle.h"
#include "support/report_screen_texts.h"
#include "widget/financial_reports/financial_reports_body.h"
#include "widget/general/form_cells.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QToolButton>
#include <QApplication>
#include <QChildEvent>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using screen_test::plainText;
using screen_test::textsOf;

// Reports of a loaded machine take their time.
void waitUntil(const std::function<bool()> &done, int ms = 30000)
{
    screen_test::waitUntil(done, ms);
}

using screen_test::ScreenShop;

class FinancialReportsScreen : public ::testing::TestWithParam<const char *> {
protected:
    FinancialReportsScreen() : shop(QString::fromLatin1(GetParam()))
    {
        Clock::install(&clock);
        PrintService::install(&printer);
    }
    ~FinancialReportsScreen() override
    {
        delete screen;
        PrintService::install(nullptr);
        Clock::install(nullptr);
    }

    void open()
    {
        screen = new LocalFinancialReportsView;
        screen->resize(1280, 900);
        screen->show();
        waitUntil([this] {
            return loadsEnded() && c()->loaded(QStringLiteral("salaries")).status != StatusRequest::none && !body()->groupBuilding();
        });
    }
    LocalFinancialReportsControllerImp *c() const { return screen->controller(); }
    FinancialReportsBody *body() const { return screen->body(); }
    bool loadsEnded() const { return c()->statusRequest != StatusRequest::loading; }
    void updateAll()
    {
        body()->updateButton()->click();
        waitForUpdate();
    }
    void waitForUpdate()
    {
        waitUntil([this] {
            return loadsEnded() && c()->loaded(QStringLiteral("employee_performance")).status != StatusRequest::none
                && c()->loaded(QStringLiteral("employee_performance")).status != StatusRequest::loading && !body()->groupBuilding();
        });
        screen_test::settle(4);
    }
    QString group(int index)
    {
        c()->changeTab(index);
        screen_test::settle(2);
        waitUntil([this] { return !body()->groupBuilding(); });
        return textsOf(body()->groupBody());
    }
    bool ar() const { return shop.ar(); }
    const char *tr(const char *en, const char *arabic) const { return ar() ? arabic : en; }

    ScreenShop shop;
    FixedClock clock{QDateTime(QDate(2025, 2, 15), QTime(9, 5))};
    RecordingPrintService printer;
    LocalFinancialReportsView *screen = nullptr;
};

TEST_P(FinancialReportsScreen, EveryViewShowsTheMonthsFigures)
{
    reports_fixture::seedFebruary(shop.t);
    open();
    // On opening only the basic group is loaded; the others say so instead of showing zeros.
    EXPECT_TRUE(group(3).contains(tr("Not loaded for this period yet", "لم يُحمَّل هذا التقرير")));
    EXPECT_TRUE(group(0).contains("680.00"));
    // "Update Report" says what it loads and how far it has come, over a layer that holds
    // off other clicks meanwhile.
    body()->updateButton()->click();
    EXPECT_TRUE(body()->progressNotice()->isVisible());
    EXPECT_TRUE(plainText(textsOf(body()->progressNotice())).contains(" / 13)"));
    EXPECT_EQ(body()->overlay()->statusRequest(), StatusRequest::loading);
    waitForUpdate();
    EXPECT_FALSE(body()->progressNotice()->isVisible());
    for (const QString &key : {"profit_loss", "cash_flow", "tax", "employee_performance"})
        EXPECT_EQ(c()->loaded(key).status, StatusRequest::success) << key.toStdString();

    struct Case {
        int group;
        std::vector<const char *> texts;
    };
    // Revenue 680 − 100 returns = 580; costs 300 − 50 + 60 + 120 = 430; net 150 on 580: 25.86 %.
    const std::vector<Case> cases{
        {0, {"580.00", "430.00", "150.00", "25.86% ", "680.00", "-100.00", "-50.00", "120.00", "25.86%", "340.00", "Ali", "Cake",
             "Flour", "Nile", "60.00", "مصروف", "2025-02-01", "(28 "}},
        // January's 999 brought forward; cash in 460, out 300 + 60 + 120 salary = 480, net -20;
        // stock 700 over two units; best sellers by revenue.
        {1, {"999.00", "460.00", "480.00", "-20.00", "979.00", "700.00", "350.00", "500.00", tr("Cake", "كعك"), tr("Tea", "شاي"), "Cake",
             "400.00", "Tea", "200.00", "600.00"}},
        {2, {"Ali", "460.00", "Nile", "300.00", "2025-02-01"}},
        // Output 90, input 40, returned tax 20 and 10: owed (90 − 20) − (40 − 10) = 40.
        {3, {"100.00", "50.00", "90.00", "40.00", "-20.00", "10.00", "120.00"}},
    };
    for (const Case &k : cases) {
        const QString shown = group(k.group);
        for (const char *t : k.texts)
            EXPECT_TRUE(shown.contains(QString::fromUtf8(t))) << "group " << k.group << ": " << t << "\n" << shown.toStdString();
        EXPECT_FALSE(shown.contains(tr("not the chosen period", "ليست للفترة المختارة"))) << k.group;
        shop.shoot(*screen, QStringLiteral("financial_reports_group%1").arg(k.group));
        // The whole group, in pieces a screen high.
        if (!shop.shots.isEmpty())
            for (int y = 0, n = 0; y < body()->groupBody()->height(); y += 1000, ++n)
                body()->groupBody()->grab(QRect(0, y, body()->groupBody()->width(), 1000))
                    .save(shop.shots + QStringLiteral("/financial_reports_group%1_part%2_%3.png").arg(k.group).arg(n).arg(shop.code));
    }
    const QString basic = group(0);
    EXPECT_TRUE(basic.contains(tr("Revenue 580", "الإيرادات 580")));   // the green slice is the revenue
    EXPECT_TRUE(basic.contains(tr("Costs 430", "التكاليف 430")));
    EXPECT_FALSE(basic.contains("0.30000000000000004"));
    EXPECT_TRUE(group(3).contains(tr("Amount Due to the Government", "مبلغ مستحق للدولة")));
    // No cashier account is linked to an employee: the view says so rather than crediting sales.
    EXPECT_TRUE(group(3).contains(tr("cannot be credited to employees", "لا يمكن نسب المبيعات")));
}

// The cash flow's rows and the stock's categories and items are named in the screen's
// language, as the best sellers and the printed reports are; the application's own data
// keeps them in Arabic.
TEST_P(FinancialReportsScreen, CashFlowAndStockRowsAreInTheScreensLanguage)
{
    reports_fixture::seedFebruary(shop.t);
    open();
    updateAll();
    const QString shown = group(1);
    const std::vector<std::pair<const char *, const char *>> names{
        {"Cash from Sales", "النقد من المبيعات"}, {"Customer Payments", "مدفوعات العملاء"},
        {"Cash for Purchases", "النقد للمشتريات"}, {"Supplier Payments", "مدفوعات الموردين"},
        {"Drinks", "مشروبات"}};
    for (const auto &[english, arabic] : names) {
        EXPECT_TRUE(shown.contains(QString::fromUtf8(tr(english, arabic)))) << english << "\n" << shown.toStdString();
        EXPECT_FALSE(shown.contains(QString::fromUtf8(ar() ? english : arabic))) << english;
    }
    // The stock's items: the most valuable in the screen's language.
    EXPECT_EQ(shown.contains(QStringLiteral("كعك")), ar());
    EXPECT_EQ(shown.contains(QStringLiteral("شاي")), ar());
}

TEST_P(FinancialReportsScreen, AFailedOrOtherPeriodsReportSaysSoOnItsOwnView)
{
    reports_fixture::seedFebruary(shop.t);
    open();
    updateAll();
    // January is chosen but not loaded: every view keeps February's figures and says whose.
    c()->setCustomDateRange(QDate(2025, 1, 1), QDate(2025, 1, 31));
    screen_test::settle(2);
    const QString stale = group(2);
    EXPECT_TRUE(stale.contains(tr("These figures are for 1/2/2025 - 28/2/2025", "هذه الأرقام للفترة 1/2/2025 - 28/2/2025"))) << stale.toStdString();
    EXPECT_TRUE(stale.contains("460.00"));

    // The purchases query now fails; the others load January.
    shop.t.db().execute("DROP TABLE purchases_invoice_details");
    updateAll();
    EXPECT_EQ(c()->loaded(QStringLiteral("purchases")).status, StatusRequest::failure);
    // The layer only covers running loads: nothing blocks the bar after a failure.
    EXPECT_EQ(body()->overlay()->statusRequest(), StatusRequest::none);
    EXPECT_TRUE(body()->updateButton()->isEnabled());
    const QString basic = group(0);
    EXPECT_TRUE(basic.contains(tr("could not be loaded. The figures below are still those of 1/2/2025 - 28/2/2025",
                                  "تعذّر تحميل هذا التقرير. الأرقام أدناه ما زالت أرقام الفترة 1/2/2025 - 28/2/2025")))
        << basic.toStdString();
    EXPECT_TRUE(basic.contains("999.00"));   // January's sale
    EXPECT_FALSE(group(2).contains(tr("not the chosen period", "ليست للفترة المختارة")));
    shop.shoot(*screen, QStringLiteral("financial_reports_failed"));
}

TEST_P(FinancialReportsScreen, PeriodBarSetsThePeriodAndGroupWithoutLoading)
{
    open();
    EXPECT_EQ(body()->periodButton("month")->styleSheet().contains("#3498DB"), true);
    EXPECT_EQ(body()->startBox()->shownText(), "1/2/2025");
    EXPECT_EQ(body()->endBox()->shownText(), "28/2/2025");
    body()->periodButton("quarter")->click();
    EXPECT_EQ(c()->startDate, QDate(2025, 1, 1));
    EXPECT_EQ(c()->endDate, QDate(2025, 3, 31));
    EXPECT_EQ(body()->endBox()->shownText(), "31/3/2025");
    // An end before the start is kept as picked; no period button stays lit.
    body()->endBox()->pick(QDate(2024, 12, 10));
    EXPECT_EQ(c()->selectedPeriod, "custom");
    EXPECT_EQ(c()->startDate, QDate(2025, 1, 1));
    EXPECT_EQ(c()->endDate, QDate(2024, 12, 10));
    EXPECT_FALSE(body()->periodButton("quarter")->styleSheet().contains("#3498DB"));
    EXPECT_EQ(body()->endBox()->errorText(), tr("The end is before the start: no day falls in this period.",
                                                "تاريخ النهاية قبل تاريخ البداية: لا يقع أي يوم في هذه الفترة."));
    body()->periodButton("quarter")->click();
    EXPECT_TRUE(body()->endBox()->errorText().isEmpty());
    body()->endBox()->pick(QDate(2024, 12, 10));
    EXPECT_EQ(c()->statusRequest, StatusRequest::success);   // nothing reloaded

    QComboBox *groups = body()->groupChooser();
    ASSERT_EQ(groups->count(), 4);
    EXPECT_EQ(groups->itemText(2), tr("Customer and Supplier Reports", "تقارير العملاء والموردين"));
    groups->setCurrentIndex(1);
    emit groups->activated(1);
    EXPECT_EQ(c()->currentTabIndex, 1);
    EXPECT_TRUE(textsOf(body()->groupBody()).contains(tr("Cash Flow Report", "تقرير التدفقات النقدية")));

    EXPECT_TRUE(body()->periodBarIsOneRow());
    screen->resize(760, 900);
    screen_test::settle(2);
    EXPECT_FALSE(body()->periodBarIsOneRow());
    shop.shoot(*screen, QStringLiteral("financial_reports_narrow"));
}

// A screen reader finds the print menu's entries under the print button, before the
// menu is opened, in the screen's language; its press opens the menu.
TEST_P(FinancialReportsScreen, ThePrintMenusEntriesAreInTheAccessibilityTree)
{
    open();
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(body()->printButton());
    ASSERT_TRUE(button);
    ASSERT_EQ(button->childCount(), 1);
    QAccessibleInterface *menu = button->child(0);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->object(), body()->printMenu());
    QStringList entries;
    for (int i = 0; i < menu->childCount(); ++i)
        if (QAccessibleInterface *entry = menu->child(i))
            entries << entry->text(QAccessible::Name);
    for (const char *key : {"1002", "1003", "935", "940"})
        EXPECT_TRUE(entries.contains(trKey(key))) << key << ": " << entries.join(" | ").toStdString();
    ASSERT_TRUE(button->actionInterface());
    bool shown = false;
    QMenu *printMenu = body()->printMenu();
    QTimer::singleShot(300, printMenu, [&shown, printMenu] {
        shown = printMenu->isVisible();
        printMenu->hide();
    });
    button->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_FALSE(printMenu->isVisible());   // the action is answered first, the menu opens after
    waitUntil([&shown] { return shown; }, 3000);
    EXPECT_TRUE(shown);
}

TEST_P(FinancialReportsScreen, PrintMenuPrintsTheChosenReport)
{
    reports_fixture::seedFebruary(shop.t);
    open();
    body()->buildPrintMenu();
    QStringList keys, headings;
    for (QAction *a : body()->printMenu()->actions()) {
        if (a->data().isValid())
            keys << a->data().toString();
        else if (!a->isSeparator())
            headings << a->objectName();
    }
    EXPECT_EQ(keys, QStringList({"profit_loss", "sales", "purchases", "expenses", "cash_flow", "inventory", "top_selling", "customers",
                                 "suppliers", "returns", "tax", "employee_performance"}));
    EXPECT_EQ(headings.size(), 4);
    if (!shop.shots.isEmpty()) {
        body()->printMenu()->popup(screen->mapToGlobal(QPoint(900, 200)));
        shop.shoot(*body()->printMenu(), QStringLiteral("financial_reports_print_menu"));
        body()->printMenu()->hide();
    }
    for (const char *key : {"top_selling", "tax"}) {
        const size_t before = printer.jobs.size();
        for (QAction *a : body()->printMenu()->actions())
            if (a->data().toString() == QLatin1String(key))
                a->trigger();
        waitUntil([&] { return printer.jobs.size() > before && !c()->isPrinting; });
        ASSERT_EQ(printer.jobs.size(), before + 1) << key;
        EXPECT_TRUE(printer.jobs.back().fileName.contains(QStringLiteral("_%1_").arg(key))) << printer.jobs.back().fileName.toStdString();
    }
    // The report printed was loaded for the period first; the screen now shows it too.
    EXPECT_TRUE(c()->isCurrent(QStringLiteral("tax")));
    EXPECT_FALSE(body()->printingNotice()->isVisible());
}

// With Auto Print on, every report opens the print dialog, as the employees and salaries
// reports do: a shop without a system printer prints to a file from it, even once a print
// from the dialog has marked a printer as configured.
TEST_P(FinancialReportsScreen, WithAutoPrintEveryReportOpensThePrintDialog)
{
    reports_fixture::seedFebruary(shop.t);
    shop.t.store().setBool("auto_print", true);
    shop.t.store().setBool("printer_configured", true);
    printer.installed.clear();
    open();
    body()->buildPrintMenu();
    QStringList keys;
    for (QAction *a : body()->printMenu()->actions())
        if (a->data().isValid())
            keys << a->data().toString();
    ASSERT_EQ(keys.size(), 12);
    for (const QString &key : keys) {
        SCOPED_TRACE(key.toStdString());
        const size_t before = printer.jobs.size();
        shop.dialogs.snacks.clear();
        for (QAction *a : body()->printMenu()->actions())
            if (a->data().toString() == key)
                a->trigger();
        waitUntil([&] { return !c()->isPrinting && (printer.jobs.size() > before || !shop.dialogs.snacks.empty()); });
        ASSERT_EQ(printer.jobs.size(), before + 1);
        EXPECT_EQ(printer.jobs.back().kind, RecordingPrintService::Job::Dialog);
        for (const auto &snack : shop.dialogs.snacks)
            EXPECT_NE(snack.message, trKey("1012"));
    }
}

TEST_P(FinancialReportsScreen, LeavingWhileReportsLoadLeavesNothingRunningOnTheClosedScreen)
{
    reports_fixture::seedFebruary(shop.t);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Another program holds the file until the screen is gone, so the reads are surely
        // still on their way when it is left, however fast or busy the machine. It takes the
        // file once the last round's reads have let go of it.
        ASSERT_TRUE(SqliteService::workerPool().waitForDone(30000));
        HeldFileAWhile held(shop.t.file(), std::nullopt);
        screen = new LocalFinancialReportsView;
        screen->show();
        if (round > 0)
            screen->body()->updateButton()->click();
        QTest::qWait(round * 5);
        QPointer<LocalFinancialReportsControllerImp> controller = screen->controller();
        ASSERT_FALSE(controller.isNull());
        ASSERT_EQ(controller->statusRequest, StatusRequest::loading);   // left while the reports load
        delete screen;
        screen = nullptr;
        held.release();
        // The closed screen's controller goes with it, whatever it was still reading.
        EXPECT_EQ(Registry::instance().find<LocalFinancialReportsControllerImp>(), nullptr);
        waitUntil([&] { return controller.isNull(); }, 10000);
        EXPECT_TRUE(controller.isNull());
        screen_test::settle(10);
    }
    // Its reads end; a screen opened afterwards loads its own reports.
    EXPECT_TRUE(SqliteService::workerPool().waitForDone(30000));
    open();
    EXPECT_EQ(c()->loaded(QStringLiteral("sales")).status, StatusRequest::success);
}

// Counts the group bodies the screen puts in its scroll area.
class BodyCounter : public QObject {
public:
    int bodies = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded
            && static_cast<QChildEvent *>(event)->child()->objectName() == QLatin1String("groupBody"))
            ++bodies;
        return false;
    }
};

// Reports that arrive one after another draw their group once, after the last of them,
// rather than once per report (each drawing holds the window), and "Update Report" with
// its thirteen reports does the same.
TEST_P(FinancialReportsScreen, ASeriesOfReportsDrawsTheGroupOnce)
{
    reports_fixture::seedFebruary(shop.t);
    screen = new LocalFinancialReportsView;
    BodyCounter counter;
    body()->groupBody()->parentWidget()->installEventFilter(&counter);
    screen->resize(1280, 900);
    screen->show();
    waitUntil([this] {
        return loadsEnded() && c()->loaded(QStringLiteral("salaries")).status == StatusRequest::success && !body()->groupBuilding();
    });
    EXPECT_EQ(counter.bodies, 1);
    EXPECT_TRUE(textsOf(body()->groupBody()).contains("680.00"));

    counter.bodies = 0;
    updateAll();
    EXPECT_EQ(counter.bodies, 1);
    EXPECT_TRUE(textsOf(body()->groupBody()).contains("680.00"));
}

// The group drawn in turns as reports come in (its long lists a few rows per turn, the
// body it replaces taken away in turns too) reads row for row as the same group drawn at
// once, and leaves one body behind.
TEST_P(FinancialReportsScreen, AGroupDrawnInTurnsReadsAsTheGroupDrawnAtOnce)
{
    reports_fixture::seedFebruary(shop.t);
    open();
    const QString inTurns = textsOf(body()->groupBody());
    group(1);
    const QString atOnce = group(0);
    EXPECT_EQ(inTurns, atOnce);
    EXPECT_TRUE(atOnce.contains("680.00"));

    updateAll();
    EXPECT_EQ(textsOf(body()->groupBody()), atOnce);
    EXPECT_EQ(screen->findChildren<QWidget *>(QStringLiteral("groupBody")).size(), 1);

    // Every other group, drawn in turns as its reports come in, then picked again and drawn at once.
    struct Case {
        int group;
        int other;
    };
    for (const Case &k : {Case{1, 2}, Case{2, 3}, Case{3, 1}}) {
        group(k.group);
        updateAll();
        const QString drawnInTurns = textsOf(body()->groupBody());
        group(k.other);
        EXPECT_EQ(drawnInTurns, group(k.group)) << k.group;
        EXPECT_EQ(screen->findChildren<QWidget *>(QStringLiteral("groupBody")).size(), 1) << k.group;
    }
}

// Change Language while the screen is open, shown or under another screen: the switch
// leaves the views to the turns after it, as a load does (the window keeps answering),
// and the group then reads as the group drawn afresh in the new language.
TEST_P(FinancialReportsScreen, ChangeLanguageDrawsTheGroupAgainInTurns)
{
    reports_fixture::seedFebruary(shop.t);
    open();
    const QString before = textsOf(body()->groupBody());
    const QString other = QString::fromLatin1(ar() ? "en" : "ar");
    Translator::instance().setLanguage(other);
    QApplication::setLayoutDirection(ar() ? Qt::LeftToRight : Qt::RightToLeft);
    EXPECT_TRUE(body()->groupBuilding());
    waitUntil([this] { return !body()->groupBuilding(); });
    const QString switched = textsOf(body()->groupBody());
    EXPECT_NE(switched, before);
    group(1);
    EXPECT_EQ(switched, group(0));
    EXPECT_EQ(screen->findChildren<QWidget *>(QStringLiteral("groupBody")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Languages, FinancialReportsScreen, ::testing::Values("en", "ar"));

} // namespace
