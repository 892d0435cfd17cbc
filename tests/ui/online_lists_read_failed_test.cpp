// The Online lists, reports and forms opened through their routes while the business server's
// answer to their read, or to the read of the signed-in user's record or of the branches before
// it, fails: each says, in the screen's language, that its records could not
// be read, with Read again, and never shows the empty state of a shop with none; once the server
// answers again, Read again shows the records. A real empty answer keeps its empty state.
#include "controller/form_controls.h"
#include "controller/local_controller/local_cashier_closure_controller/local_closures_history_controller.h"
#include "controller/online_controller/online_financial_reports_controller/online_financial_reports_controller.h"
#include "core/constant/link_api.h"
#include "core/localization/locale_controller.h"
#include "core/localization/my_translation.h"
#include "core/localization/report_texts.h"
#include "data/functions/online_company_info.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "screen/local_screen/local_cashier_closure/local_closures_history_view.h"
#include "screen/online_screen/online_financial_reports/online_financial_reports_view.h"
#include "support/quiet.h"
#include "support/drawn_tables.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_walk_replies.h"
#include "support/test_env.h"
#include "widget/financial_reports/financial_reports_body.h"
#include "widget/general/handling_data_view.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <chrono>
#include <functional>
#include <memory>
#include <tuple>

using namespace std::chrono_literals;

namespace {

// How the server's answer to the read failed.
struct Failure {
    const char *name;
    LoopbackServer::Reply reply;
    bool dropped = false;   // the connection closes with no answer
    bool offline = false;   // the station finds no connection: nothing is sent
};

const Failure kFailures[] = {
    {"500 with a JSON body", {500, R"({"status":"error","message":"Database error"})"}},
    {"500 with no body", {500, "", ""}},
    {"HTML 503", {503, "<html><body>Service Unavailable</body></html>", "text/html"}},
    {"dropped connection", {}, true},
    {"timeout", {.delay = 1500ms}},
    {"a reply that is not JSON", {200, "<html><body>Welcome</body></html>", "text/html"}},
    {"status not success", {200, R"({"status":"failure","message":"Something went wrong"})"}},
    {"offline", {}, false, true},
};

// These screens read the signed-in user's record and the branches before their own read:
// when either of those fails, the screen's read has failed too.
const QStringList kNeedTheUserFirst = {
    "/onlineSalesInvoiceView", "/onlinePurchasesInvoiceView", "/onlineReturnsSalesInvoiceView",
    "/onlineReturnsPurchasesInvoiceView", "/onlineCustomersView", "/onlineSupplierView", "/onlineItemsView",
    "/onlineStockView", "/onlineWarehouseView", "/onlineEmployeesView", "/onlineExpensesView", "/onlineClosuresHistoryView"};

const char *const kFirstReads[] = {"/api/managers/viewmanagers.php", "/api/branches/viewbranches.php"};
// The kinds a first read fails with in the table: an error page and a cut connection (offline
// fails every read).
const QStringList kFirstReadFailures = {"500 with a JSON body", "dropped connection"};

// The transfer timeout of the test's connection: the timeout above outlasts it.
constexpr auto kTransferTimeout = 400ms;

struct Screen {
    const char *route;
    const char *path;          // the read that fails
    QStringList records;       // texts of its records, any of which shows once read
    QStringList emptyKeys;     // what the screen says of a shop with none, besides key "46"
    std::vector<std::pair<const char *, QByteArray>> more{};  // replies besides the walk's
    bool saysEmpty = true;     // the server answers "status" "empty" when it has none
    std::function<void(QWidget *screen)> start{};  // what the user does first for the read
    QVariantMap arguments{};   // the route's
    bool cashier = false;      // signed in as Omar, cashier of the North branch, not the administrator
};

// A movement of the stock logs: an adjustment and a transfer read the same rows.
const QByteArray kStockMovement = R"({"status":"success","data":[{"id":5,"item_name_ar":"شاي أخضر","item_name_en":"Green tea",
 "branch_name_ar":"الرئيسي","branch_name_en":"Main","from_branch_name_ar":"الرئيسي","from_branch_name_en":"Main",
 "to_branch_name_ar":"الشمال","to_branch_name_en":"North","old_quantity":"3","new_quantity":"5","difference":"2",
 "quantity":"2","unit_name":"كوب","reason":"Count","user_name":"Omar","created_at":"2026-12-18 09:00:00"}]})";

// The invoice the invoices screens open first, with its lines.
QByteArray invoice(int id)
{
    return QByteArray(R"({"status":"success","data":{"id":)") + QByteArray::number(id) + R"(,"branch_id":"3","customer_name":"Sara",
 "supplier_name":"Nile Traders","created_at":"2026-12-18 14:20:29","selected_payment_method":"cash","total_amount":"100",
 "tax_percent":"15","discount_percent":"0","tax_amount":"15","discount_amount":"0","final_amount":"115","paid_amount":"115",
 "details":[{"id":31,"product_name":"Green tea","quantity":"4","unit_price":"25","total_price":"100","unit":"Box"}],
 "payments":[{"paid_amount":"115","payment_date":"2026-12-18","payment_method":"cash"}]}})";
}

const Screen kScreens[] = {
    {"/onlineSalesInvoiceView", "/api/sales_invoice/view_all_invoices.php", {"Green tea"}, {"215", "245"},
     {{"/api/sales_invoice/get_invoice_details.php", invoice(12)}}},
    {"/onlinePurchasesInvoiceView", "/api/purchases_invoice/view_all_invoices.php", {"Green tea"}, {"215", "245"},
     {{"/api/purchases_invoice/get_invoice_details.php", invoice(9)}}},
    {"/onlineReturnsSalesInvoiceView", "/api/sales_invoice/returns_sales_invoice.php", {"Damaged"}, {"569", "571"}, {},
     false},
    {"/onlineReturnsPurchasesInvoiceView", "/api/purchases_invoice/returns_purchases_invoice.php", {"Damaged"},
     {"569", "571"}, {}, false},
    {"/onlineCustomersView", "/api/customers/viewcustomers.php", {"Salem"}, {}},
    {"/onlineSupplierView", "/api/supplier/viewsupplier.php", {"Nile Traders"}, {}},
    {"/onlineCategoriesView", "/api/categories/viewcategories.php", {"Drinks", "مشروبات"}, {}},
    {"/onlineItemsView", "/api/items/viewitems.php", {"Green tea", "شاي أخضر"}, {}},
    {"/onlineStockView", "/api/stock/viewstock.php", {"Green tea", "شاي أخضر"}, {}},
    {"/online_stock_adjustments_history_view", "/api/stock/viewstock.php", {"Omar"}, {}, {{"/api/stock/viewstock.php", kStockMovement}},
     true, {}, {{"stock_id", "21"}, {"item_name", "Green tea"}}},
    {"/online_stock_transfers_history_view", "/api/stock/viewstock.php", {"Omar"}, {}, {{"/api/stock/viewstock.php", kStockMovement}},
     true, {}, {{"item_id", "1"}, {"item_name", "Green tea"}}},
    {"/onlineWarehouseView", "/api/warehouse/view_items.php", {"1|Total Items", "1|إجمالي الأصناف"}, {"1600", "1601"}},
    // The closings are read, and shown, when a filter is applied.
    {"/onlineClosuresHistoryView", "/api/cashier_closure/get_closures_history.php", {"Omar"}, {"1485"}, {}, false,
     [](QWidget *screen) {
         LocalClosuresHistoryControllerImp *history = static_cast<LocalClosuresHistoryView *>(screen)->controller();
         history->cashierFilterController->setText(QStringLiteral("Omar"));
         history->applyFilters();
     }},
    // A cashier's history is his branch's: without his record it is not known.
    {"/onlineClosuresHistoryView", "/api/cashier_closure/get_closures_history.php", {"Omar"}, {"1485"}, {}, false,
     [](QWidget *screen) {
         LocalClosuresHistoryControllerImp *history = static_cast<LocalClosuresHistoryView *>(screen)->controller();
         history->fromDate = QDate(2026, 12, 1);
         history->applyFilters();
     },
     {}, true},
    {"/onlineBranchesView", "/api/branches/viewbranches.php", {"الشمال"}, {}},
    {"/onlineViewManagers", "/api/managers/viewmanagers.php", {"omar"}, {}},
    {"/onlineEmployeesView", "/api/employee/employee_view.php", {"Ahmad Ali"}, {}},
    {"/onlineSalaryManagementView", "/api/employee/employee_salaries_view.php", {"Ahmad Ali", "أحمد علي"}, {}},
    {"/onlineExpensesView", "/api/expenses/viewexpenses.php", {"Rent"}, {}},
    // A form that needs a list: the item form's categories.
    {"/onlineItemsAdd", "/api/categories/viewcategories.php", {"Drinks", "مشروبات"}, {}},
    {"/onlineCompanyInfoView", "/api/company_info/viewcompanyinfo.php", {"Nada Shop", "متجر الندى"}, {"355", "356"}},
};

// Every text a person sees on the visible widgets under w, the tables' drawn words included.
QStringList seenTexts(QWidget *w)
{
    QStringList out;
    for (QWidget *child : w->findChildren<QWidget *>()) {
        if (!child->isVisibleTo(w))
            continue;
        if (auto *label = qobject_cast<QLabel *>(child))
            out << label->text();
        if (auto *box = qobject_cast<QComboBox *>(child))
            for (int i = 0; i < box->count(); ++i)
                out << box->itemText(i);
        if (auto *view = qobject_cast<QAbstractItemView *>(child); view && view->model()) {
            const QAbstractItemModel *m = view->model();
            for (int r = 0; r < qMin(m->rowCount(), 50); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    out << m->data(m->index(r, c)).toString();
        }
    }
    out << drawn_tables::texts(w);
    out.removeAll(QString());
    return out;
}

// Whether any of the texts shows, alone or as neighbours ("1|Total Items").
bool showsAny(const QStringList &seen, const QStringList &texts)
{
    const QString all = seen.join(QLatin1Char('|'));
    for (const QString &text : texts)
        if (all.contains(text))
            return true;
    return false;
}

// The Read again button of a failed read showing on the page; nullptr when none shows.
QPushButton *readAgainOn(QWidget *page)
{
    for (HandlingDataView *view : page->findChildren<HandlingDataView *>())
        if (view->isVisibleTo(page) && view->readAgainButton() && view->readAgainButton()->isVisibleTo(page))
            return view->readAgainButton();
    return nullptr;
}

// The main window with the app's routes, signed in Online as the administrator, over the
// loopback server, in the language of the test's parameter.
template <class Param>
class OnlineRoutedWindow : public ::testing::TestWithParam<Param> {
protected:
    virtual QString language() const = 0;
    // The replies the server starts with.
    virtual void answerEveryList() { online_walk::answerEveryList(server); }

    void SetUp() override
    {
        answerEveryList();
        connectToLoopback(server, kTransferTimeout, &online);
        online_company::forget();
        Dialogs::install(&dialogs);
        Clock::install(&clock);
        for (const auto &[k, v] : {std::pair{"mode", "online"}, {"online_step", "2"}, {"id", "1"}, {"userName", "admin"},
                                   {"userType", "admin"}, {"selected_branch_id", "3"}, {"selected_branch_name", "Main"}})
            env.store().setString(k, v);
        MyTranslation::install();
        LocaleController::ensure().changLanguage(language());
        QApplication::setLayoutDirection(language() == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        Router::instance().clearPages();
        Router::instance().setAccessCheck({});
        Router::instance().setHost(window.pages());
        registerAppRoutes(Router::instance());
        window.resize(1280, 860);
        window.show();
    }
    void TearDown() override
    {
        Router::instance().clearPages();
        window.hide();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppLink::setServer({});
        Translator::instance().setLanguage(QString());
        Registry::instance().clear();
        Clock::install(nullptr);
        Dialogs::install(nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    TestEnv env;
    LoopbackServer server;
    bool online = true;
    FixedClock clock{QDateTime(QDate(2026, 12, 19), QTime(10, 0))};
    RecordingDialogs dialogs;
    MainWindow window;
};

class OnlineListsReadFailed : public OnlineRoutedWindow<std::tuple<const char *, Screen>> {
protected:
    QString language() const override { return QString::fromLatin1(std::get<0>(GetParam())); }
    const Screen &screen() const { return std::get<1>(GetParam()); }

    // The walk's replies and the screen's own.
    void answerEveryList() override
    {
        online_walk::answerEveryList(server);
        for (const auto &[path, body] : screen().more)
            server.reply(QString::fromLatin1(path), {200, body});
    }
    QWidget *open()
    {
        if (screen().cashier)
            for (const auto &[k, v] : {std::pair{"id", "14"}, {"userType", "cashier"}})
                env.store().setString(k, v);
        EXPECT_TRUE(Router::instance().clearAllAndOpen(QString::fromLatin1(screen().route), screen().arguments));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (screen().start)
            screen().start(Router::instance().currentPage());
        return window.pages();
    }
};

TEST_P(OnlineListsReadFailed, SaysSoWithReadAgainNeverAShopWithNoneAndReadsAgain)
{
    const QString path = QString::fromLatin1(screen().path);
    QStringList emptyTexts{trKey("46")};
    for (const QString &key : screen().emptyKeys)
        emptyTexts << trKey(key);
    const bool arabic = language() == QLatin1String("ar");

    QStringList failing{path};
    if (kNeedTheUserFirst.contains(QString::fromLatin1(screen().route)))
        for (const char *first : kFirstReads)
            failing << QString::fromLatin1(first);
    for (const QString &failed : failing) {
        for (const Failure &failure : kFailures) {
            // Arabic: a representative few; English: every kind.
            if (arabic && failure.reply.delay > 0ms)
                continue;
            if (failed != path && !kFirstReadFailures.contains(QString::fromLatin1(failure.name)))
                continue;
            SCOPED_TRACE(failed.toStdString() + ": " + failure.name);
            answerEveryList();
            // A front of its own each time: it hangs up on this read alone.
            std::unique_ptr<HangUpFront> front;
            if (failure.dropped) {
                front = std::make_unique<HangUpFront>(server);
                front->hangUpOn(failed);
                AppLink::setServer(front->url(QStringLiteral("/api")));
            } else if (failure.offline) {
                online = false;
            } else {
                server.reply(failed, failure.reply);
            }
            QWidget *page = open();
            QPushButton *again = nullptr;
            QTest::qWaitFor([&] { return (again = readAgainOn(page)) != nullptr; }, 2500);
            QApplication::processEvents();
            const QStringList seen = seenTexts(page);
            EXPECT_TRUE(seen.contains(trKey("read_failed"))) << seen.join(QLatin1Char('|')).toStdString();
            for (const QString &empty : emptyTexts)
                EXPECT_FALSE(showsAny(seen, {empty})) << "the empty state: " << empty.toStdString();
            EXPECT_FALSE(showsAny(seen, screen().records));
            if (!again) {
                ADD_FAILURE() << "no Read again";
                continue;
            }
            EXPECT_EQ(again->text(), trKey("read_again"));

            // The server answers again.
            answerEveryList();
            AppLink::setServer(server.url(QStringLiteral("/api")));
            online = true;
            QTest::mouseClick(again, Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([&] { return showsAny(seenTexts(page), screen().records); }, 4000))
                << seenTexts(page).join(QLatin1Char('|')).toStdString();
            QApplication::processEvents();
            EXPECT_FALSE(seenTexts(page).contains(trKey("read_failed")));
        }
    }

    // A server that has none answers so: the screen keeps its empty state, no failed read.
    SCOPED_TRACE("a real empty list");
    answerEveryList();
    for (const QByteArray &none : {QByteArray(R"({"status":"success","data":[]})"), QByteArray(R"({"status":"empty"})")}) {
        if (!screen().saysEmpty && none.contains("empty"))
            continue;
        server.reply(path, {200, none});
        QWidget *page = open();
        ASSERT_TRUE(station_test::quiet());
        EXPECT_EQ(readAgainOn(page), nullptr) << none.toStdString();
        EXPECT_FALSE(seenTexts(page).contains(trKey("read_failed"))) << none.toStdString();
    }
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<const char *, Screen>> &info)
{
    QString route = QString::fromLatin1(std::get<1>(info.param).route).mid(1);
    route.remove(QLatin1Char('_'));
    return std::string(std::get<0>(info.param)) + "_" + route.toStdString() + (std::get<1>(info.param).cashier ? "_cashier" : "");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, OnlineListsReadFailed,
                         ::testing::Combine(::testing::Values("en", "ar"), ::testing::ValuesIn(kScreens)), caseName);

// The financial reports, which read the signed-in user's record and the branches before
// asking for any figures.
class OnlineReportsReadFailed : public OnlineRoutedWindow<const char *> {
protected:
    QString language() const override { return QString::fromLatin1(GetParam()); }
};

// The reports under w that say they could not be read.
std::vector<HandlingDataView *> unreadReports(QWidget *w)
{
    std::vector<HandlingDataView *> out;
    for (HandlingDataView *view : w->findChildren<HandlingDataView *>())
        if (view->isVisibleTo(w) && view->failureLabel() && view->readAgainButton())
            out.push_back(view);
    return out;
}

TEST_P(OnlineReportsReadFailed, NoFiguresNeverNoBranchAndReadAgainReadsTheUserThenTheReport)
{
    // What the first group shows once its reports are read.
    const QStringList figures{"1420.50", "1500.50", "March rent", "Flour"};
    const char *const basic[] = {"profit_loss", "sales", "purchases", "expenses", "salaries"};
    const auto reportsAskedSince = [&](int from) {
        QStringList paths;
        const std::vector<LoopbackServer::Request> requests = server.requests();
        for (std::size_t i = std::size_t(from); i < requests.size(); ++i)
            paths << requests[i].path;
        return paths;
    };
    for (const char *first : kFirstReads) {
        for (const Failure &failure : kFailures) {
            if (!failure.offline && !kFirstReadFailures.contains(QString::fromLatin1(failure.name)))
                continue;
            SCOPED_TRACE(std::string(first) + ": " + failure.name);
            answerEveryList();
            AppLink::setServer(server.url(QStringLiteral("/api")));
            online = true;
            std::unique_ptr<HangUpFront> front;
            if (failure.dropped) {
                front = std::make_unique<HangUpFront>(server);
                front->hangUpOn(QString::fromLatin1(first));
                AppLink::setServer(front->url(QStringLiteral("/api")));
            } else if (failure.offline) {
                online = false;
            } else {
                server.reply(QString::fromLatin1(first), failure.reply);
            }
            const int before = server.requestCount();
            ASSERT_TRUE(Router::instance().clearAllAndOpen(QStringLiteral("/onlineFinancialReportsView")));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            auto *view = qobject_cast<OnlineFinancialReportsView *>(Router::instance().currentPage());
            ASSERT_NE(view, nullptr);
            OnlineFinancialReportsControllerImp *c = view->controller();
            FinancialReportsBody *body = view->body();
            const auto settled = [&] { return c->statusRequest != StatusRequest::loading && !body->groupBuilding(); };
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    const StatusRequest s = c->loaded(QStringLiteral("salaries")).status;
                    return s != StatusRequest::none && s != StatusRequest::loading && settled();
                },
                10000));
            QApplication::processEvents();

            // Nothing was asked for: neither the branch's figures nor every branch's.
            for (const QString &path : reportsAskedSince(before))
                EXPECT_FALSE(path.startsWith(QLatin1String("/api/reports/"))) << path.toStdString();
            for (const char *key : basic)
                EXPECT_EQ(c->loaded(QString::fromLatin1(key)).status,
                          failure.offline ? StatusRequest::offlineFailure : StatusRequest::serverFailure)
                    << key;
            const std::vector<HandlingDataView *> unread = unreadReports(body->groupBody());
            EXPECT_EQ(unread.size(), 4u);
            const QStringList seen = seenTexts(body->groupBody());
            const QString all = seen.join(QLatin1Char('|'));
            EXPECT_TRUE(all.contains(trKey(report_texts::viewFailedKey()))) << all.toStdString();
            EXPECT_TRUE(seen.contains(trKey("read_failed"))) << all.toStdString();
            EXPECT_FALSE(all.contains(trKey("1351"))) << "no branch: " << all.toStdString();
            EXPECT_FALSE(showsAny(seen, figures)) << all.toStdString();
            EXPECT_FALSE(all.contains(QStringLiteral("0.00"))) << all.toStdString();
            for (const RecordingDialogs::Snack &told : dialogs.snacks)
                EXPECT_NE(told.message, trKey("1351"));
            if (unread.empty())
                continue;
            EXPECT_EQ(unread.front()->readAgainButton()->text(), trKey("read_again"));

            // The server answers again: the user and the branches are read, then the report.
            answerEveryList();
            AppLink::setServer(server.url(QStringLiteral("/api")));
            online = true;
            const int again = server.requestCount();
            QTest::mouseClick(unread.front()->readAgainButton(), Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([&] { return settled() && showsAny(seenTexts(body->groupBody()), figures); }, 10000))
                << seenTexts(body->groupBody()).join(QLatin1Char('|')).toStdString();
            const QStringList asked = reportsAskedSince(again);
            const auto report = std::find_if(asked.begin(), asked.end(),
                                             [](const QString &p) { return p.startsWith(QLatin1String("/api/reports/")); });
            ASSERT_NE(report, asked.end()) << asked.join(QLatin1Char(' ')).toStdString();
            for (const char *read : kFirstReads)
                EXPECT_TRUE(std::find(asked.begin(), report, QString::fromLatin1(read)) != report)
                    << read << " before " << report->toStdString();
            EXPECT_EQ(unreadReports(body->groupBody()).size(), 3u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, OnlineReportsReadFailed, ::testing::Values("en", "ar"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

} // namespace
