// The Online financial reports screen over the business server, in both languages: every
// view with the server's March figures, the administrator's branch filter reloading with
// the branch posted (and the other groups saying whose figures they still hold), and a
// failed report saying so on its own view with its reload still at hand. With
// MORVITH_SHOTS set to a folder, every group is left there as a picture.
#include "controller/online_controller/online_financial_reports_controller/online_financial_reports_controller.h"
#include "core/class/crud.h"
#include "widget/general/handling_data_view.h"
#include "core/constant/link_api.h"
#include "data/functions/online_company_info.h"
#include "widget/general/branch_filter_widget.h"
#include "platform/print_service.h"
#include "screen/online_screen/online_financial_reports/online_financial_reports_view.h"
#include "support/loopback_server.h"
#include "support/settle.h"
#include "support/online_connection.h"
#include "support/online_replies.h"
#include "support/report_screen_texts.h"
#include "support/online_reports_fixture.h"
#include "support/routed_screens.h"
#include "support/test_env.h"
#include "widget/financial_reports/financial_reports_body.h"
#include "widget/general/main_layout_frame.h"

#include <QAbstractButton>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace online_reports_fixture;

namespace {

using screen_test::plainText;
using screen_test::textsOf;
using online_test::ok;

// Reports of a loaded machine take their time.
void waitUntil(const std::function<bool()> &done, int ms = 30000)
{
    // The qualified name matters: a plain waitUntil here would find this very function and call
    // itself without end.
    screen_test::waitUntil(done, ms);
}

// Fixture for a full run of the screen: the loopback server holds the prepared replies, the router
// builds the page inside the window, and the tests drive it through the real controller and
// widgets. The test parameter is the language code, "en" or "ar". A test must call openScreen()
// before it uses c(), body() or screen.
class OnlineFinancialReportsScreen : public RoutedScreensTest {
protected:
    OnlineFinancialReportsScreen() : RoutedScreensTest(QStringLiteral("online_financial_reports_")) {}

    void SetUp() override
    {
        // Dialogs, clock and printer are replaced before any page exists, so the screen meets the
        // recording versions from its first load.
        enterLanguage(&dialogs, &clock);
        PrintService::install(&printer);
        online_company::forget();
        connectToLoopback(server);
        env.store().setString("id", "12");
        env.store().setString("selected_branch_id", "2");
        // This sets the default user, an administrator of branch 2, in line with the stored id and
        // selected branch. A test that needs another user calls signIn again before openScreen.
        signIn(R"({"id":12,"name":"Amina","user_type":"admin","branch_id":2})");
        server.reply("/api/branches/viewbranches.php",
                     ok(R"([{"id":2,"name_ar":"الفرع الرئيسي","name_en":"Main branch"},{"id":3,"name_ar":"فرع الشمال","name_en":"North branch"}])"));
        server.reply("/api/company_info/viewcompanyinfo.php", ok(R"([{"id":"1","name_ar":"متجر الندى","name_en":"Nada Shop","logo":""}])"));
        // Each report path gets the fixture's reply for its key. kReplies.at throws on a missing
        // key, so a report listed without a reply stops the set-up instead of passing unnoticed.
        for (const auto &[key, file] : kReportFiles)
            server.reply(pathOf(file), {200, success(kReplies.at(QString::fromLatin1(key)))});
        // Salaries are scripted on their own, after the loop. Their 50 is the last part of the 550
        // in costs that the first test expects.
        server.reply(pathOf("salaries"), {200, success(R"({"total_salaries":50,"salary_payments_count":1})")});
        Router &router = Router::instance();
        // The router is shared by the whole process, so pages registered by an earlier test are
        // dropped before this window becomes its host.
        router.clearPages();
        router.setHost(window.pages());
        router.addPage({QStringLiteral("/onlineFinancialReportsView"), [](const QVariantMap &) { return new OnlineFinancialReportsView; }, {}});
        // At this width the period controls and the branch filter fit in one row, which the branch
        // test checks before it narrows the window.
        window.resize(1280, 900);
        window.show();
    }
    void TearDown() override
    {
        // The window is left while the recording printer is still installed. The printer is a
        // member of this fixture, so the service must let go of it before the fixture is
        // destroyed.
        leave(window);
        PrintService::install(nullptr);
        online_company::forget();
    }

    void signIn(const char *manager)
    {
        // The endpoint answers with a list, so the single manager object is wrapped in brackets.
        // Only the reply is set here; it has to be in place before the screen asks for it.
        server.reply("/api/managers/viewmanagers.php", ok(QByteArray("[") + manager + "]"));
    }

    // Opens the screen and waits for its start-up loads.
    OnlineFinancialReportsView *openScreen()
    {
        // A failure here is an EXPECT because ASSERT cannot be used in a function that returns a
        // value. Callers therefore assert on the returned pointer before they go on.
        screen = open<OnlineFinancialReportsView>("/onlineFinancialReportsView");
        EXPECT_TRUE(screen);
        if (screen)
            waitUntil([this] { return settled("salaries"); });
        return screen;
    }
    // This and body() dereference screen unchecked, so they are valid only after openScreen() has
    // returned a page.
    OnlineFinancialReportsControllerImp *c() const { return screen->controller(); }
    FinancialReportsBody *body() const { return screen->body(); }
    // True once the report has an outcome, no load is running in the controller and the visible
    // group is fully built. A failed report counts as settled too, so waits also end when the
    // server answers with a failure; tests check the status separately.
    bool settled(const char *key) const
    {
        const StatusRequest s = c()->loaded(QString::fromLatin1(key)).status;
        return s != StatusRequest::none && s != StatusRequest::loading && c()->statusRequest != StatusRequest::loading
            && !body()->groupBuilding();
    }
    // Presses the update button, which loads the reports of every group, and takes
    // employee_performance as the sign that the run is over. In the branch test this adds 13
    // requests to the 5 made on opening.
    void updateAll()
    {
        body()->updateButton()->click();
        waitUntil([this] { return settled("employee_performance"); });
        // Gives events still queued after the last reply a moment to run before the texts are
        // read.
        QTest::qWait(20);
    }
    // Switches to the group and returns the texts of its body as one string. The events are
    // processed first so that a build queued by the tab change can begin; otherwise the wait could
    // end before it started. The string is a snapshot and must be fetched again after a reload.
    QString group(int index)
    {
        c()->changeTab(index);
        QApplication::processEvents();
        waitUntil([this] { return !body()->groupBuilding(); });
        return textsOf(body()->groupBody());
    }
    // Does nothing unless MORVITH_SHOTS is set. It moves through the four groups and ends on the
    // last one, so a caller that needs another group must select it again.
    void shootGroups(const QString &name)
    {
        if (qEnvironmentVariable("MORVITH_SHOTS").isEmpty())
            return;
        for (int g = 0; g < 4; ++g) {
            group(g);
            shot(screen, name + QStringLiteral("_group%1").arg(g));
            QWidget *b = body()->groupBody();
            // A group can be taller than the window, so its body is also saved in strips 1000
            // pixels high. A body of 2500 pixels gives parts 0, 1 and 2, starting at 0, 1000 and
            // 2000.
            for (int y = 0, n = 0; y < b->height(); y += 1000, ++n)
                b->grab(QRect(0, y, b->width(), 1000))
                    .save(qEnvironmentVariable("MORVITH_SHOTS") + QStringLiteral("/%1%2_group%3_part%4_%5.png")
                              .arg(shotPrefix, name).arg(g).arg(n).arg(QString::fromLatin1(GetParam())));
        }
    }
    // Copies the requests whose path is under /api/reports/, in the order the server holds them.
    // Managers, branches and company details are left out, so the counts in the tests are of
    // reports alone.
    std::vector<LoopbackServer::Request> reportRequests() const
    {
        std::vector<LoopbackServer::Request> out;
        for (const auto &r : server.requests())
            if (r.path.startsWith(QStringLiteral("/api/reports/")))
                out.push_back(r);
        return out;
    }
    // GetParam() is a plain char pointer, so one side is made a QByteArray to compare the letters
    // and not the addresses.
    bool ar() const { return QByteArray(GetParam()) == "ar"; }
    const char *tr(const char *en, const char *arabic) const { return ar() ? arabic : en; }

    // Members are destroyed in reverse order, so the window goes before the printer, dialogs,
    // clock, server and environment that its pages may still use. Keep it declared after them.
    TestEnv env;
    LoopbackServer server;
    // The fixed day, 15 March 2026, gives the period the tests expect: 1/3/2026 to 31/3/2026.
    FixedClock clock{QDateTime(QDate(2026, 3, 15), QTime(9, 5))};
    RecordingDialogs dialogs;
    RecordingPrintService printer;
    MainWindow window;
    // Points to the page made by the router's factory. The fixture never deletes it.
    OnlineFinancialReportsView *screen = nullptr;
};

// Loads everything once, then looks in each group for text fragments taken from the server's
// replies. Fragments are matched anywhere in the group's text, so the layout may change without
// breaking the test.
TEST_P(OnlineFinancialReportsScreen, EveryViewShowsTheServersFigures)
{
    ASSERT_TRUE(openScreen());
    updateAll();
    for (const char *key : {"profit_loss", "cash_flow", "tax", "employee_performance"})
        EXPECT_EQ(c()->loaded(key).status, StatusRequest::success) << key;

    // One group by its tab index, with the fragments that must all appear in it. These hold in
    // both languages, being numbers or names from the data.
    struct Case {
        int group;
        std::vector<const char *> texts;
    };
    // Revenue 1500.5 − 80 returns = 1420.5; costs 400 + 100 + 50 = 550; net 870.5 (61.28 %).
    const std::vector<Case> cases{
        {0, {"1420.50", "550.00", "870.50", "61.28%", "Rent", "1500.50", "Ali", "Tea", "800.00", "Nile", "Flour", "160.00",
             "March rent", "(31 "}},
        {1, {"1160.00", "1000.00", "Cash sales", "700.00", "Cake", "Juice", "400.00"}},
        {2, {"Sara", "250.00", "1001.00", "Nile", "Delta", "800.00"}},
        // The second returns-tax entry shows though the first has no returns.
        {3, {"Damaged", "1200.50", "250.50", "90.00", "13.50", "Salem", "Hind"}},
    };
    for (const Case &k : cases) {
        const QString shown = group(k.group);
        for (const char *t : k.texts)
            EXPECT_TRUE(shown.contains(QString::fromUtf8(t))) << "group " << k.group << ": " << t << "\n" << shown.toStdString();
        // Every view holds this branch's and this period's figures: no notice anywhere.
        EXPECT_FALSE(shown.contains(tr("not the chosen", "ليست لل"))) << k.group;
        EXPECT_FALSE(shown.contains(tr("could not be loaded", "تعذّر تحميل"))) << k.group;
    }
    const QString basic = group(0);
    // The ring labels are whole numbers: 1420.5 is rounded up to 1421, while the figures above
    // keep 1420.50.
    EXPECT_TRUE(basic.contains(tr("Revenue 1421", "الإيرادات 1421"))) << basic.toStdString();   // the ring's green slice
    EXPECT_TRUE(basic.contains(tr("Costs 550", "التكاليف 550")));
    // A sale by card is "Credit" by its choice and "Network" by its kind.
    EXPECT_TRUE(basic.contains(tr("Credit", "آجل")));
    EXPECT_TRUE(basic.contains(tr("Network", "شبكة")));
    // The server credits sales to its employees: no word of unlinked cashier accounts.
    EXPECT_FALSE(group(3).contains(tr("cannot be credited", "لا يمكن نسب")));
    // Seven taxed sales sent as the text "7".
    EXPECT_TRUE(group(3).contains(tr("Number of Transactions : 7", "عدد المعاملات : 7"))) << group(3).toStdString();
    shootGroups(QStringLiteral("march"));
}

// Follows one session: opening posts branch 2, a full update fills every group, and each change of
// the filter then reloads only the five basic reports. The other groups keep the main branch's
// figures and must say so until they are reloaded.
TEST_P(OnlineFinancialReportsScreen, ChangingTheBranchReloadsWithTheBranchPosted)
{
    ASSERT_TRUE(openScreen());
    BranchFilterWidget *filter = screen->branchFilter();
    waitUntil([&] { return filter->shows() == BranchFilterWidget::Shows::Choice; });
    // Asserted, because the steps below pick entries by their index in the filter.
    ASSERT_EQ(filter->shows(), BranchFilterWidget::Shows::Choice);
    // The order gives the indexes used below: 0 is all branches, 1 is branch 2 and 2 is branch 3.
    EXPECT_EQ(filter->entryValues(), (QStringList{"all", "2", "3"}));
    EXPECT_EQ(filter->shownValue(), "2");
    EXPECT_EQ(plainText(screen->infoLine()->text()),
              tr("Branch : Main branch | From : 1/3/2026 To : 31/3/2026", "الفرع : الفرع الرئيسي | من : 1/3/2026 إلى : 31/3/2026"));
    const QByteArray period = "from_date=2026-03-01&to_date=2026-03-31";
    EXPECT_EQ(reportRequests().size(), 5u);
    // The whole body is compared, so an extra, missing or reordered field fails as well.
    for (const auto &r : reportRequests())
        EXPECT_EQ(r.body, period + "&branch_id=2") << r.path.toStdString();
    updateAll();
    ASSERT_EQ(reportRequests().size(), 18u);

    struct Case {
        int entry;          // in the filter
        QByteArray posted;  // what the basic reports carry
        const char *label;  // the branch on the info line
        const char *held;   // the branch the other groups' figures still belong to
    };
    // The cases run in order on the same screen. All branches is posted by leaving branch_id out.
    // The held branch stays the main one in both, since only the full update has loaded the other
    // groups.
    const std::vector<Case> cases{
        {0, period, "All Branches", "Main branch"},
        {2, period + "&branch_id=3", "North branch", "Main branch"},
    };
    for (const Case &k : cases) {
        const size_t before = reportRequests().size();
        filter->comboBox()->setCurrentIndex(k.entry);
        // QComboBox sends activated only when a user picks an entry. Setting the index in code
        // does not, so the signal is emitted by hand.
        Q_EMIT filter->comboBox()->activated(k.entry);
        // The count is needed as well as the settled state, because salaries are still settled
        // from the previous load until the new one starts.
        waitUntil([&] { return reportRequests().size() == before + 5 && settled("salaries"); });
        const auto asked = reportRequests();
        ASSERT_EQ(asked.size(), before + 5);
        for (size_t i = before; i < asked.size(); ++i)
            EXPECT_EQ(asked[i].body, k.posted) << asked[i].path.toStdString();
        EXPECT_EQ(asked[before].path, pathOf("profit_loss"));
        EXPECT_TRUE(screen->infoLine()->text().contains(k.entry == 0 ? trKey("1349") : QString(tr("North branch", "فرع الشمال"))));
        // The basic group is this branch's; the others say they are still another's.
        EXPECT_FALSE(group(0).contains(tr("not the chosen branch", "وليست أرقام الفرع المختار")));
        const QString advanced = group(1);
        // The case names the branch in English; in the Arabic run it is swapped for the server's
        // Arabic name before the notice is compared.
        const QString held = QString::fromUtf8(ar() ? (QByteArray(k.held) == "Main branch" ? "الفرع الرئيسي" : k.held) : k.held);
        EXPECT_TRUE(advanced.contains(tr("These figures are for ", "هذه أرقام ") + held + tr(", not the chosen branch", " وليست أرقام الفرع المختار")))
            << advanced.toStdString();
        EXPECT_TRUE(advanced.contains("1160.00"));   // marked, not hidden
    }
    shot(screen, QStringLiteral("other_branch"));
    // The advanced group is still open from the last case. Its cash flow, stock and best sellers
    // each carry their own notice, which makes three.
    EXPECT_EQ(textsOf(body()->groupBody()).count(tr("not the chosen branch", "وليست أرقام الفرع المختار")), 3);

    // A reload button brings the group to the chosen branch.
    for (QPushButton *b : body()->groupBody()->findChildren<QPushButton *>())
        if (b->text() == trKey("933"))
            b->click();
    waitUntil([&] { return settled("cash_flow"); });
    // The last request is the cash flow's, with branch 3 posted: the button reloads its own report
    // for the branch now chosen.
    EXPECT_EQ(reportRequests().back().path, pathOf("cash_flow"));
    EXPECT_EQ(reportRequests().back().body, period + "&branch_id=3");
    // The cash flow is North's now; the stock and the best sellers still say they are not.
    EXPECT_EQ(textsOf(body()->groupBody()).count(tr("not the chosen branch", "وليست أرقام الفرع المختار")), 2);

    // A narrow window keeps the filter row under the period controls.
    EXPECT_TRUE(body()->periodBarIsOneRow());
    window.resize(760, 900);
    // The bar is rearranged through the event loop after the resize, so the test polls for up to
    // ten seconds instead of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !body()->periodBarIsOneRow(); }, 10000));
    EXPECT_TRUE(filter->isVisible());
    shot(screen, QStringLiteral("narrow"));
}

// The stored selected branch is still 2, while this cashier's record says 3. The branch name and
// the posted id must both follow the record.
TEST_P(OnlineFinancialReportsScreen, AUserOutsideAdministrationSeesNoFilterAndTheOwnBranch)
{
    signIn(R"({"id":12,"name":"Omar","user_type":"cashier","branch_id":3})");
    ASSERT_TRUE(openScreen());
    // Waits for the branches first; before that, a filter without a choice would prove nothing.
    waitUntil([&] { return c()->branchesInitialized; });
    EXPECT_NE(screen->branchFilter()->shows(), BranchFilterWidget::Shows::Choice);
    EXPECT_TRUE(plainText(screen->infoLine()->text()).startsWith(tr("Branch : North branch |", "الفرع : فرع الشمال |")));
    // front() on an empty vector is undefined, so the test stops here if no report was asked for.
    ASSERT_FALSE(reportRequests().empty());
    EXPECT_TRUE(reportRequests().front().body.endsWith("&branch_id=3"));
}

TEST_P(OnlineFinancialReportsScreen, AFailedReportSaysSoOnItsViewAndCanBeLoadedAgain)
{
    // The HTTP status is 200 and only the status field in the body says failure, so this covers a
    // refusal by the server and not a broken connection.
    server.reply(pathOf("tax"), {200, R"({"status":"failure","message":"Tax table is being rebuilt"})"});
    ASSERT_TRUE(openScreen());
    updateAll();
    EXPECT_EQ(c()->loaded(QStringLiteral("tax")).status, StatusRequest::failure);
    // The layer only covers running loads: the bar and the reload buttons stay usable.
    EXPECT_EQ(body()->overlay()->statusRequest(), StatusRequest::none);
    const QString other = group(3);
    EXPECT_TRUE(other.contains(tr("This report could not be loaded", "تعذّر تحميل هذا التقرير"))) << other.toStdString();
    EXPECT_TRUE(other.contains("Tax table is being rebuilt"));
    EXPECT_TRUE(other.contains("Damaged"));   // the returns beside it loaded
    EXPECT_FALSE(group(1).contains(tr("could not be loaded", "تعذّر تحميل")));
    // The check just above moved to group 1. The picture, the notices and the reload button below
    // all belong to group 3, so it is opened again.
    group(3);
    shot(screen, QStringLiteral("tax_failed"));
    if (!qEnvironmentVariable("MORVITH_SHOTS").isEmpty())
        for (QWidget *notice : body()->groupBody()->findChildren<QWidget *>(QStringLiteral("reportNotice"))) {
            // The notice's position is translated to the group body's coordinates, and the picture
            // starts 10 pixels above it.
            const QPoint at = notice->mapTo(body()->groupBody(), QPoint(0, 0));
            body()->groupBody()->grab(QRect(0, at.y() - 10, body()->groupBody()->width(), 600))
                .save(qEnvironmentVariable("MORVITH_SHOTS") + QStringLiteral("/%1tax_failed_view_%2.png").arg(shotPrefix, GetParam()));
        }

    // The good reply must be in place before the click, or the reload would receive the failure
    // again.
    server.reply(pathOf("tax"), {200, success(kReplies.at(QStringLiteral("tax")))});
    QPushButton *taxButton = nullptr;
    for (QPushButton *b : body()->groupBody()->findChildren<QPushButton *>())
        if (b->text() == trKey("939"))
            taxButton = b;
    ASSERT_TRUE(taxButton);
    taxButton->click();
    waitUntil([&] { return settled("tax"); });
    // The text is read afresh, since the earlier string still holds the failure notice.
    const QString again = group(3);
    EXPECT_FALSE(again.contains(tr("could not be loaded", "تعذّر تحميل")));
    EXPECT_TRUE(again.contains("1200.50"));
}

// Framed like every other Online page: the title in the top bar, with Back.
TEST_P(OnlineFinancialReportsScreen, TheTopBarHasTheTitleAndBack)
{
    ASSERT_TRUE(openScreen());
    MainLayoutFrame *frame = screen->frame();
    EXPECT_TRUE(frame->titleBar()->isVisible());
    EXPECT_EQ(frame->title(), trKey("899"));
    // Asserted, since the next line dereferences the button.
    ASSERT_NE(frame->backButton(), nullptr);
    EXPECT_TRUE(frame->backButton()->isVisible());
}

// Every test above runs once per language. A value other than "ar" would make tr() expect the
// English texts.
INSTANTIATE_TEST_SUITE_P(Languages, OnlineFinancialReportsScreen, ::testing::Values("en", "ar"));

} // namespace
