/*
 * Builds the table that maps route names to page widgets and hands it to a Router. Each entry
 * pairs a name with a builder that creates a new widget from a QVariantMap of arguments, plus an
 * optional list of guards. One list covers the local screens and another the online ones; both are
 * registered together, along with the mode chooser that belongs to neither. Widgets are created
 * only when a builder is called, whereas the guards and the services pointer they receive are set
 * up while the lists are being built.
 */
#include "routes/app_routes.h"

#include "backup/ui/backup_screen.h"
#include "core/middleware/my_middleware.h"
#include "core/services/my_services.h"
#include "platform/ui/page.h"
#include "screen/about_screen/about_page.h"
#include "screen/choose_mode_page/choose_mode_page.h"
#include "screen/local_screen/auth/local_login.h"
#include "screen/local_screen/home/local_home.h"
#include "screen/local_screen/settings/local_settings.h"
#include "screen/local_screen/local_purchases_invoice/local_purchases_invoice_add.h"
#include "screen/local_screen/local_cashier_closure/local_cashier_closure.h"
#include "screen/local_screen/local_cashier_closure/local_cashier_closure_report.h"
#include "screen/local_screen/local_cashier_closure/local_closures_history_view.h"
#include "screen/local_screen/local_expenses/local_expenses_screens.h"
#include "screen/local_screen/local_financial_reports_view/local_financial_reports_view.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add.h"
#include "screen/local_screen/categories/local_categories_screens.h"
#include "screen/local_screen/company_info/local_company_info_screens.h"
#include "screen/local_screen/items/local_items_add.h"
#include "screen/local_screen/items/local_items_edit.h"
#include "screen/local_screen/items/local_items_view.h"
#include "screen/local_screen/local_returns/local_returns_invoice_add.h"
#include "screen/local_screen/local_returns/local_returns_invoice_view.h"
#include "screen/online_screen/online_returns/online_returns_invoice_add.h"
#include "screen/online_screen/online_returns/online_returns_invoice_view.h"
#include "screen/local_screen/local_purchases_invoice/local_purchases_invoice_view.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_view.h"
#include "screen/local_screen/local_employees/local_employees_form.h"
#include "screen/local_screen/local_employees/local_employees_view.h"
#include "screen/local_screen/local_employees/local_salary_management_view.h"
#include "screen/local_screen/local_stock/local_stock_adjustments_history_view.h"
#include "screen/online_screen/online_stock/online_stock_screens.h"
#include "screen/online_screen/online_purchases_invoice/online_purchases_invoice_add.h"
#include "screen/online_screen/online_purchases_invoice/online_purchases_invoice_view.h"
#include "screen/online_screen/online_sales_invoice/online_sales_invoice_add.h"
#include "screen/online_screen/online_sales_invoice/online_sales_invoice_view.h"
#include "screen/local_screen/local_stock/local_stock_view.h"
#include "screen/local_screen/local_warehouse_view/local_warehouse_view.h"
#include "screen/local_screen/parties/local_party_forms.h"
#include "screen/local_screen/parties/local_party_list_view.h"
#include "screen/local_screen/managers/local_managers_screens.h"
#include "screen/online_screen/auth/online_login.h"
#include "screen/online_screen/home/online_home.h"
#include "screen/online_screen/online_branches/online_branches_screens.h"
#include "screen/online_screen/online_employees/online_employees_screens.h"
#include "screen/online_screen/online_financial_reports/online_financial_reports_view.h"
#include "screen/online_screen/online_categories/online_categories_screens.h"
#include "screen/online_screen/online_company_info/online_company_info_screens.h"
#include "screen/online_screen/online_items/online_items_screens.h"
#include "screen/online_screen/online_managers/online_managers_view.h"
#include "screen/online_screen/online_parties/online_party_forms.h"
#include "screen/online_screen/online_parties/online_party_list_view.h"
#include "screen/online_screen/settings/online_settings.h"
#include "screen/splash_screen/splash_screen.h"
#include "widget/items/qt_catalogue_window.h"

#include <memory>

namespace {

using Builder = std::function<QWidget *(const QVariantMap &)>;

// Makes an entry with no guards. The builder is taken by value and moved, so a lambda, a static
// member function or a Builder from the helpers below can all be passed. A route that needs a
// guard has to be stored in a variable first and have the guard appended, as the two list
// functions do.
RoutePage page(const QString &name, Builder builder)
{
    return RoutePage{name, std::move(builder), {}};
}

// Shared by both route lists, which register the same name for it, so the two entries cannot drift
// apart. The lambda returns a SplashScreen pointer that std::function converts to QWidget *. No
// parent is passed to the widget, so the code that calls the builder has to take ownership of it.
Builder splash()
{
    return [](const QVariantMap &) { return new SplashScreen; };
}

// Used by both lists under the same name, like splash(). The argument map is ignored, so anything
// passed along with this route has no effect on the page.
Builder about()
{
    return [](const QVariantMap &) { return new AboutPage; };
}

// Serves two routes: the guarded "/local" entry and the plain "/localLogin". Each call creates a
// separate LocalLogin, so the two routes never share a widget or its state.
Builder localLogin()
{
    return [](const QVariantMap &) { return new LocalLogin; };
}

// Online counterpart of localLogin(), used for the guarded "/online" entry and for the unguarded
// "/onlineLogin".
Builder onlineLogin()
{
    return [](const QVariantMap &) { return new OnlineLogin; };
}

// Turns a middleware class into a RouteGuard. Guard must be constructible from a MyServices
// pointer and have a redirect(name) whose result converts to what RouteGuard returns; a class
// lacking either fails to compile at the call in the list functions.
template <class Guard>
RouteGuard guardOf(MyServices *services)
{
    // The guard object is created once, here, and not per navigation. Holding it in a shared_ptr
    // keeps the closure copyable, and copies of the RoutePage made while the lists are built and
    // registered all refer to this same object, so any state it has is common to them. It lives
    // until the last copy of the closure is gone.
    auto guard = std::make_shared<Guard>(services);
    // Captures the pointer by value, which is what keeps the guard alive after this function
    // returns. Capturing by reference would leave the closure with a dangling local.
    return [guard](const QString &name) { return guard->redirect(name); };
}

} // namespace

// Kept apart from both lists because it is registered once, whichever mode is used. It carries no
// guard, so no middleware from here is consulted for this route.
RoutePage chooseModePage()
{
    return page(QStringLiteral("/chooseModePage"), [](const QVariantMap &) { return new ChooseModePage; });
}

// Builds the local route table from scratch on each call, including a new guard object. Route
// names are plain string keys: renaming one here also means changing every place that navigates by
// that string. All names start with "/local" except "/splash" and "/aboutPage", which the online
// list contains too.
QList<RoutePage> localRoutes()
{
    // Built ahead of the list because page() leaves the guards empty and the entries inside the
    // braces cannot be modified afterwards. The page behind "/local" is the login page, so that is
    // what its builder creates when it is run.
    RoutePage guarded = page(QStringLiteral("/local"), localLogin());
    // MyServices::find() runs now, while the table is built, and not when the route is visited.
    // The services object therefore has to be available before the routes are registered, and has
    // to outlive the guard if the guard holds on to the pointer.
    guarded.guards << guardOf<LocalMyMiddleWare>(MyServices::find());
    // Three forms of builder appear below. A lambda with an unnamed parameter discards the
    // navigation arguments; one that names it "a" passes the map to the page constructor, as the
    // edit pages do to receive their data; and a static create function gets the map directly and
    // decides itself what to build. For instance, arguments sent to "/localItemsAdd" are dropped,
    // while those sent to "/localSupplierAdd" reach the page. When a page starts to need
    // arguments, its lambda has to change as well as its constructor.
    return {
        page(QStringLiteral("/splash"), splash()),
        guarded,
        page(QStringLiteral("/localLogin"), localLogin()),
        page(QStringLiteral("/localAddManagers"), [](const QVariantMap &) { return new LocalManagersAdd; }),
        page(QStringLiteral("/localEditManagers"), [](const QVariantMap &a) { return new LocalManagersEdit(a); }),
        page(QStringLiteral("/localViewManagers"), [](const QVariantMap &) { return new LocalManagersView; }),
        page(QStringLiteral("/localHome"), [](const QVariantMap &) { return new LocalHome; }),
        page(QStringLiteral("/localCategoriesView"), [](const QVariantMap &) { return new LocalCategoriesView; }),
        page(QStringLiteral("/localCategoriesAdd"), [](const QVariantMap &) { return new LocalCategoriesAdd; }),
        page(QStringLiteral("/localCategoriesEdit"), [](const QVariantMap &a) { return new LocalCategoriesEdit(a); }),
        page(QStringLiteral("/localStockView"), [](const QVariantMap &) { return new LocalStockView; }),
        page(QStringLiteral("/local_stock_adjustments_history_view"),
             [](const QVariantMap &a) { return new LocalStockAdjustmentsHistoryView(a); }),
        page(QStringLiteral("/localSupplierView"), [](const QVariantMap &) { return new LocalSupplierView; }),
        page(QStringLiteral("/localSupplierAdd"), [](const QVariantMap &a) { return new LocalSupplierAdd(a); }),
        page(QStringLiteral("/localSupplierEdit"), [](const QVariantMap &a) { return new LocalSupplierEdit(a); }),
        page(QStringLiteral("/localCustomersView"), [](const QVariantMap &) { return new LocalCustomersView; }),
        page(QStringLiteral("/localCustomersAdd"), [](const QVariantMap &a) { return new LocalCustomersAdd(a); }),
        page(QStringLiteral("/localCustomersEdit"), [](const QVariantMap &a) { return new LocalCustomersEdit(a); }),
        page(QStringLiteral("/localItemsView"), [](const QVariantMap &) { return new LocalItemsView; }),
        page(QStringLiteral("/localItemsAdd"), [](const QVariantMap &) { return new LocalItemsAdd; }),
        page(QStringLiteral("/localItemsEdit"), [](const QVariantMap &a) { return new LocalItemsEdit(a); }),
        page(QStringLiteral("/localCompanyInfoView"), [](const QVariantMap &) { return new LocalCompanyInfoView; }),
        page(QStringLiteral("/localCompanyInfoAdd"), [](const QVariantMap &) { return new LocalCompanyInfoAdd; }),
        page(QStringLiteral("/localCompanyInfoEdit"), [](const QVariantMap &a) { return new LocalCompanyInfoEdit(a); }),
        page(QStringLiteral("/localPurchasesInvoiceAdd"), &LocalPurchasesInvoiceAdd::create),
        page(QStringLiteral("/localPurchasesInvoiceView"), [](const QVariantMap &) { return new LocalPurchasesInvoiceView; }),
        page(QStringLiteral("/localReturnsPurchasesInvoiceView"), [](const QVariantMap &) { return new LocalReturnsPurchasesInvoiceView; }),
        page(QStringLiteral("/localReturnsPurchasesInvoiceAdd"), [](const QVariantMap &) { return new LocalReturnsPurchasesInvoiceAdd; }),
        page(QStringLiteral("/localSalesInvoiceAdd"), &LocalSalesInvoiceAdd::create),
        page(QStringLiteral("/localSalesInvoiceView"), [](const QVariantMap &) { return new LocalSalesInvoiceView; }),
        page(QStringLiteral("/localReturnsSalesInvoiceView"), [](const QVariantMap &) { return new LocalReturnsSalesInvoiceView; }),
        page(QStringLiteral("/localReturnsSalesInvoiceAdd"), [](const QVariantMap &) { return new LocalReturnsSalesInvoiceAdd; }),
        page(QStringLiteral("/localSettings"), [](const QVariantMap &) { return new LocalSettings; }),
        page(QStringLiteral("/localCashierClosure"), [](const QVariantMap &) { return new LocalCashierClosure; }),
        page(QStringLiteral("/localCashierClosureReport"),
             [](const QVariantMap &a) { return new LocalCashierClosureReport(a); }),
        page(QStringLiteral("/localClosuresHistoryView"), [](const QVariantMap &) { return new LocalClosuresHistoryView; }),
        page(QStringLiteral("/localEmployeesView"), [](const QVariantMap &) { return new LocalEmployeesView; }),
        page(QStringLiteral("/localEmployeesAdd"), &LocalEmployeesForm::createAdd),
        page(QStringLiteral("/localEmployeesEdit"), &LocalEmployeesForm::createEdit),
        page(QStringLiteral("/localSalaryManagementView"), [](const QVariantMap &) { return new LocalSalaryManagementView; }),
        page(QStringLiteral("/localExpensesView"), [](const QVariantMap &) { return new LocalExpensesView; }),
        page(QStringLiteral("/localExpensesAdd"), &LocalExpenseForm::createAdd),
        page(QStringLiteral("/localExpensesEdit"), &LocalExpenseForm::createEdit),
        page(QStringLiteral("/localFinancialReportsView"), [](const QVariantMap &) { return new LocalFinancialReportsView; }),
        page(QStringLiteral("/localWarehouseView"), [](const QVariantMap &) { return new LocalWarehouseView; }),
        page(QStringLiteral("/localBackup"), [](const QVariantMap &) { return new BackupScreen; }),
        page(QStringLiteral("/aboutPage"), about()),
    };
}

// Mirrors localRoutes() with the "/online" prefix and its own middleware class. The two tables are
// written out separately, so a screen added to one does not appear in the other. Online alone has
// routes for branches and for the stock transfer history.
QList<RoutePage> onlineRoutes()
{
    // Same arrangement as "/local": the guarded entry and "/onlineLogin" build the same kind of
    // page, and only this one has a guard attached. Code that must reach the login form without
    // the middleware being consulted uses the "/onlineLogin" name.
    RoutePage guarded = page(QStringLiteral("/online"), onlineLogin());
    // Appended before the list is built, because the braces below copy the entry; a guard added to
    // this variable later would not reach the returned list.
    guarded.guards << guardOf<OnlineMyMiddleWare>(MyServices::find());
    // Not every online route has a class of its own. Expenses and the warehouse reuse the Local
    // classes through their createOnline functions, and the backup route builds the same
    // BackupScreen as the local one, with nothing passed to tell the modes apart. A change to
    // those classes therefore affects both modes. The expense add and edit routes point to
    // createOnlineAdd and createOnlineEdit; using createAdd or createEdit here would compile just
    // as well but select the local variant.
    return {
        page(QStringLiteral("/splash"), splash()),
        guarded,
        page(QStringLiteral("/onlineLogin"), onlineLogin()),
        page(QStringLiteral("/onlineAddManagers"), [](const QVariantMap &) { return new OnlineManagersAdd; }),
        page(QStringLiteral("/onlineEditManagers"), [](const QVariantMap &a) { return new OnlineManagersEdit(a); }),
        page(QStringLiteral("/onlineViewManagers"), [](const QVariantMap &) { return new OnlineManagersView; }),
        page(QStringLiteral("/onlineHome"), [](const QVariantMap &) { return new OnlineHome; }),
        page(QStringLiteral("/onlineCategoriesView"), [](const QVariantMap &) { return new OnlineCategoriesView; }),
        page(QStringLiteral("/onlineCategoriesAdd"), [](const QVariantMap &) { return new OnlineCategoriesAdd; }),
        page(QStringLiteral("/onlineCategoriesEdit"), [](const QVariantMap &a) { return new OnlineCategoriesEdit(a); }),
        page(QStringLiteral("/onlineStockView"), [](const QVariantMap &) { return new OnlineStockView; }),
        page(QStringLiteral("/online_stock_adjustments_history_view"),
             [](const QVariantMap &a) { return new OnlineStockAdjustmentsHistoryView(a); }),
        page(QStringLiteral("/online_stock_transfers_history_view"),
             [](const QVariantMap &a) { return new OnlineStockTransfersHistoryView(a); }),
        page(QStringLiteral("/onlinePurchasesInvoiceAdd"), &OnlinePurchasesInvoiceAdd::create),
        page(QStringLiteral("/onlinePurchasesInvoiceView"), [](const QVariantMap &) { return new OnlinePurchasesInvoiceView; }),
        page(QStringLiteral("/onlineReturnsPurchasesInvoiceAdd"), [](const QVariantMap &) { return new OnlineReturnsPurchasesInvoiceAdd; }),
        page(QStringLiteral("/onlineReturnsPurchasesInvoiceView"), [](const QVariantMap &) { return new OnlineReturnsPurchasesInvoiceView; }),
        page(QStringLiteral("/onlineSalesInvoiceAdd"), &OnlineSalesInvoiceAdd::create),
        page(QStringLiteral("/onlineSalesInvoiceView"), [](const QVariantMap &) { return new OnlineSalesInvoiceView; }),
        page(QStringLiteral("/onlineReturnsSalesInvoiceAdd"), [](const QVariantMap &) { return new OnlineReturnsSalesInvoiceAdd; }),
        page(QStringLiteral("/onlineReturnsSalesInvoiceView"), [](const QVariantMap &) { return new OnlineReturnsSalesInvoiceView; }),
        page(QStringLiteral("/onlineBranchesView"), [](const QVariantMap &) { return new OnlineBranchesView; }),
        page(QStringLiteral("/onlineBranchesAdd"), [](const QVariantMap &) { return new OnlineBranchesAdd; }),
        page(QStringLiteral("/onlineBranchesEdit"), [](const QVariantMap &a) { return new OnlineBranchesEdit(a); }),
        page(QStringLiteral("/onlineSupplierView"), [](const QVariantMap &) { return new OnlineSupplierView; }),
        page(QStringLiteral("/onlineSupplierAdd"), [](const QVariantMap &a) { return new OnlineSupplierAdd(a); }),
        page(QStringLiteral("/onlineSupplierEdit"), [](const QVariantMap &a) { return new OnlineSupplierEdit(a); }),
        page(QStringLiteral("/onlineItemsView"), [](const QVariantMap &) { return new OnlineItemsView; }),
        page(QStringLiteral("/onlineItemsAdd"), [](const QVariantMap &) { return new OnlineItemsAdd; }),
        page(QStringLiteral("/onlineItemsEdit"), [](const QVariantMap &a) { return new OnlineItemsEdit(a); }),
        page(QStringLiteral("/onlineCompanyInfoView"), [](const QVariantMap &) { return new OnlineCompanyInfoView; }),
        page(QStringLiteral("/onlineCompanyInfoAdd"), [](const QVariantMap &) { return new OnlineCompanyInfoAdd; }),
        page(QStringLiteral("/onlineCompanyInfoEdit"), [](const QVariantMap &a) { return new OnlineCompanyInfoEdit(a); }),
        page(QStringLiteral("/onlineCustomersView"), [](const QVariantMap &) { return new OnlineCustomersView; }),
        page(QStringLiteral("/onlineCustomersAdd"), [](const QVariantMap &a) { return new OnlineCustomersAdd(a); }),
        page(QStringLiteral("/onlineCustomersEdit"), [](const QVariantMap &a) { return new OnlineCustomersEdit(a); }),
        page(QStringLiteral("/onlineSettings"), [](const QVariantMap &) { return new OnlineSettings; }),
        page(QStringLiteral("/onlineCashierClosure"), [](const QVariantMap &) { return new OnlineCashierClosure; }),
        page(QStringLiteral("/onlineCashierClosureReport"),
             [](const QVariantMap &a) { return new OnlineCashierClosureReport(a); }),
        page(QStringLiteral("/onlineClosuresHistoryView"), [](const QVariantMap &) { return new OnlineClosuresHistoryView; }),
        page(QStringLiteral("/onlineEmployeesView"), [](const QVariantMap &) { return new OnlineEmployeesView; }),
        page(QStringLiteral("/onlineEmployeesAdd"), &OnlineEmployeesForm::createAdd),
        page(QStringLiteral("/onlineEmployeesEdit"), &OnlineEmployeesForm::createEdit),
        page(QStringLiteral("/onlineSalaryManagementView"), [](const QVariantMap &) { return new OnlineSalaryManagementView; }),
        page(QStringLiteral("/onlineFinancialReportsView"), [](const QVariantMap &) { return new OnlineFinancialReportsView; }),
        page(QStringLiteral("/onlineExpensesView"), &LocalExpensesView::createOnline),
        page(QStringLiteral("/onlineExpensesAdd"), &LocalExpenseForm::createOnlineAdd),
        page(QStringLiteral("/onlineExpensesEdit"), &LocalExpenseForm::createOnlineEdit),
        page(QStringLiteral("/onlineWarehouseView"), &LocalWarehouseView::createOnline),
        page(QStringLiteral("/onlineBackup"), [](const QVariantMap &) { return new BackupScreen; }),
        page(QStringLiteral("/aboutPage"), about()),
    };
}

// Adds the pages of both modes to the router, whichever mode the user later picks, so switching
// modes needs no new registration. The services that MyServices::find() looks up must be in place
// before this call, since building each list fetches them for its guard.
void registerAppRoutes(Router &router)
{
    // Runs ahead of the registrations, so it has finished before any builder added below can be
    // called.
    QtCatalogueWindow::ensureInstalled();
    router.addPage(chooseModePage());
    // The list is a temporary that lasts only for the loop, so whatever the router keeps has to be
    // a copy of the entry. Copies are cheap in state terms: a copied guard still points to the one
    // shared guard object.
    for (const auto &p : onlineRoutes())
        router.addPage(p);
    // "/splash" and "/aboutPage" come round a second time here, after the online list. Both lists
    // make them with the same helpers and without guards, so either entry builds the same page;
    // giving one of them a different builder or a guard would make the outcome depend on how the
    // router treats repeated names and on the order of these loops.
    for (const auto &p : localRoutes())
        router.addPage(p);
}
