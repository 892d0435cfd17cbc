#include "bindings/initial_bindings.h"
#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "platform/console.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

struct Endpoint {
    const char *getter;
    QString (*address)();
    const char *path;
};

const std::vector<Endpoint> &endpoints()
{
    static const std::vector<Endpoint> table = {
        {"login", &AppLink::login, "/auth/login.php"},
        {"branchesView", &AppLink::branchesView, "/branches/viewbranches.php"},
        {"branchesAdd", &AppLink::branchesAdd, "/branches/addbranches.php"},
        {"branchesEdit", &AppLink::branchesEdit, "/branches/editbranches.php"},
        {"branchesDelete", &AppLink::branchesDelete, "/branches/deletebranches.php"},
        {"getCashierSummaryByUser", &AppLink::getCashierSummaryByUser, "/cashier_closure/get_cashier_summary_by_user.php"},
        {"closeCashierAccount", &AppLink::closeCashierAccount, "/cashier_closure/close_cashier_account.php"},
        {"getClosuresHistory", &AppLink::getClosuresHistory, "/cashier_closure/get_closures_history.php"},
        {"categoriesView", &AppLink::categoriesView, "/categories/viewcategories.php"},
        {"categoriesAdd", &AppLink::categoriesAdd, "/categories/addcategories.php"},
        {"categoriesEdit", &AppLink::categoriesEdit, "/categories/editcategories.php"},
        {"categoriesDelete", &AppLink::categoriesDelete, "/categories/deletecategories.php"},
        {"categoriesUpdatePrinter", &AppLink::categoriesUpdatePrinter, "/categories/update_printer.php"},
        {"companyInfoView", &AppLink::companyInfoView, "/company_info/viewcompanyinfo.php"},
        {"companyInfoAdd", &AppLink::companyInfoAdd, "/company_info/addcompanyinfo.php"},
        {"companyInfoEdit", &AppLink::companyInfoEdit, "/company_info/editcompanyinfo.php"},
        {"customersView", &AppLink::customersView, "/customers/viewcustomers.php"},
        {"customersAdd", &AppLink::customersAdd, "/customers/addcustomers.php"},
        {"customersEdit", &AppLink::customersEdit, "/customers/editcustomers.php"},
        {"customersDelete", &AppLink::customersDelete, "/customers/deletecustomers.php"},
        {"getUnpaidISalesInvoices", &AppLink::getUnpaidISalesInvoices, "/customers/get_unpaid_invoices.php"},
        {"addSalesPayment", &AppLink::addSalesPayment, "/customers/add_payment.php"},
        {"employeeView", &AppLink::employeeView, "/employee/employee_view.php"},
        {"employeeAdd", &AppLink::employeeAdd, "/employee/employee_add.php"},
        {"employeeEdit", &AppLink::employeeEdit, "/employee/employee_edit.php"},
        {"employeeDelete", &AppLink::employeeDelete, "/employee/employee_delete.php"},
        {"employeeSalariesView", &AppLink::employeeSalariesView, "/employee/employee_salaries_view.php"},
        {"deductionsManagement", &AppLink::deductionsManagement, "/employee/deductions_management.php"},
        {"downloadSalaries", &AppLink::downloadSalaries, "/employee/salary_manual_processor.php"},
        {"salaryProcessing", &AppLink::salaryProcessing, "/employee/salary_processing.php"},
        {"expensesView", &AppLink::expensesView, "/expenses/viewexpenses.php"},
        {"expensesAdd", &AppLink::expensesAdd, "/expenses/addexpense.php"},
        {"expensesEdit", &AppLink::expensesEdit, "/expenses/editexpense.php"},
        {"expensesDelete", &AppLink::expensesDelete, "/expenses/deleteexpense.php"},
        {"itemsView", &AppLink::itemsView, "/items/viewitems.php"},
        {"itemsAdd", &AppLink::itemsAdd, "/items/additems.php"},
        {"itemsEdit", &AppLink::itemsEdit, "/items/edititems.php"},
        {"itemsDelete", &AppLink::itemsDelete, "/items/deleteitems.php"},
        {"getAddonsForItem", &AppLink::getAddonsForItem, "/items/get_addons.php"},
        {"getUnitsForItem", &AppLink::getUnitsForItem, "/items/get_units.php"},
        {"viewManagers", &AppLink::viewManagers, "/managers/viewmanagers.php"},
        {"addManagers", &AppLink::addManagers, "/managers/addmanagers.php"},
        {"editManagers", &AppLink::editManagers, "/managers/editmanagers.php"},
        {"deleteManagers", &AppLink::deleteManagers, "/managers/deletemanagers.php"},
        {"purchasesInvoicesView", &AppLink::purchasesInvoicesView, "/purchases_invoice/view_all_invoices.php"},
        {"itemsAllPurchasesInvoiceView", &AppLink::itemsAllPurchasesInvoiceView, "/purchases_invoice/viewallinvoiceitems.php"},
        {"itemsPurchasesInvoiceView", &AppLink::itemsPurchasesInvoiceView, "/purchases_invoice/viewinvoiceitems.php"},
        {"viewPurchasesInvoiceCategories", &AppLink::viewPurchasesInvoiceCategories, "/purchases_invoice/viewinvoicecategories.php"},
        {"purchasesInvoiceDetailsView", &AppLink::purchasesInvoiceDetailsView, "/purchases_invoice/get_invoice_details.php"},
        {"addPurchasesInvoiceDetails", &AppLink::addPurchasesInvoiceDetails, "/purchases_invoice/add_purchases_invoice_details.php"},
        {"purchasesInvoiceDetailUpdate", &AppLink::purchasesInvoiceDetailUpdate, "/purchases_invoice/update_invoice_detail.php"},
        {"purchasesInvoiceDetailDelete", &AppLink::purchasesInvoiceDetailDelete, "/purchases_invoice/delete_invoice_detail.php"},
        {"returnsPurchasesInvoice", &AppLink::returnsPurchasesInvoice, "/purchases_invoice/returns_purchases_invoice.php"},
        {"salesReport", &AppLink::salesReport, "/reports/sales_report.php"},
        {"purchasesReport", &AppLink::purchasesReport, "/reports/purchases_report.php"},
        {"expensesReport", &AppLink::expensesReport, "/reports/expenses_report.php"},
        {"salariesReport", &AppLink::salariesReport, "/reports/salaries_report.php"},
        {"employeePerformanceReport", &AppLink::employeePerformanceReport, "/reports/employee_performance_report.php"},
        {"profitLossReport", &AppLink::profitLossReport, "/reports/profit_loss_report.php"},
        {"taxReport", &AppLink::taxReport, "/reports/tax_report.php"},
        {"returnsReport", &AppLink::returnsReport, "/reports/returns_report.php"},
        {"suppliersReport", &AppLink::suppliersReport, "/reports/suppliers_report.php"},
        {"customersReport", &AppLink::customersReport, "/reports/customers_report.php"},
        {"topSellingItemsReport", &AppLink::topSellingItemsReport, "/reports/top_selling_items_report.php"},
        {"inventoryValuationReport", &AppLink::inventoryValuationReport, "/reports/inventory_valuation_report.php"},
        {"cashFlowReport", &AppLink::cashFlowReport, "/reports/cash_flow_report.php"},
        {"salesInvoicesView", &AppLink::salesInvoicesView, "/sales_invoice/view_all_invoices.php"},
        {"salesInvoiceDetailsView", &AppLink::salesInvoiceDetailsView, "/sales_invoice/get_invoice_details.php"},
        {"itemsAllSalesInvoiceView", &AppLink::itemsAllSalesInvoiceView, "/sales_invoice/viewallinvoiceitems.php"},
        {"itemsSalesInvoiceView", &AppLink::itemsSalesInvoiceView, "/sales_invoice/viewinvoiceitems.php"},
        {"viewSalesInvoiceCategories", &AppLink::viewSalesInvoiceCategories, "/sales_invoice/viewinvoicecategories.php"},
        {"addSalesInvoiceDetails", &AppLink::addSalesInvoiceDetails, "/sales_invoice/add_sales_invoice_details.php"},
        {"salesInvoiceDetailUpdate", &AppLink::salesInvoiceDetailUpdate, "/sales_invoice/update_invoice_detail.php"},
        {"salesInvoiceDetailDelete", &AppLink::salesInvoiceDetailDelete, "/sales_invoice/delete_invoice_detail.php"},
        {"returnsSalesInvoice", &AppLink::returnsSalesInvoice, "/sales_invoice/returns_sales_invoice.php"},
        {"stockView", &AppLink::stockView, "/stock/viewstock.php"},
        {"stockEdit", &AppLink::stockEdit, "/stock/stockedit.php"},
        {"supplierView", &AppLink::supplierView, "/supplier/viewsupplier.php"},
        {"supplierAdd", &AppLink::supplierAdd, "/supplier/addsupplier.php"},
        {"supplierEdit", &AppLink::supplierEdit, "/supplier/editsupplier.php"},
        {"supplierDelete", &AppLink::supplierDelete, "/supplier/deletesupplier.php"},
        {"getUnpaidIPurchasesInvoices", &AppLink::getUnpaidIPurchasesInvoices, "/supplier/get_unpaid_invoices.php"},
        {"addPurchasesPayment", &AppLink::addPurchasesPayment, "/supplier/add_payment.php"},
        {"warehouseItems", &AppLink::warehouseItems, "/warehouse/view_items.php"},
        {"warehouseCategories", &AppLink::warehouseCategories, "/warehouse/view_categories.php"},
        {"warehouseTransactions", &AppLink::warehouseTransactions, "/warehouse/view_transactions.php"},
        {"warehouseAddItem", &AppLink::warehouseAddItem, "/warehouse/add_item.php"},
        {"warehouseAddCategory", &AppLink::warehouseAddCategory, "/warehouse/add_categories.php"},
        {"warehouseAddTransaction", &AppLink::warehouseAddTransaction, "/warehouse/add_transaction.php"},
        {"warehouseUpdateItem", &AppLink::warehouseUpdateItem, "/warehouse/update_item.php"},
        {"warehouseDeleteItem", &AppLink::warehouseDeleteItem, "/warehouse/delete_item.php"},
        {"warehouseDeleteTransaction", &AppLink::warehouseDeleteTransaction, "/warehouse/delete_transaction.php"},
        {"imageStatic", &AppLink::imageStatic, "/upload"},
        {"imageItems", &AppLink::imageItems, "/upload/items"},
        {"imageExpenses", &AppLink::imageExpenses, "/upload/expenses"},
        {"imageEmployee", &AppLink::imageEmployee, "/upload/imageEmployee"},
        {"imageLogo", &AppLink::imageLogo, "/upload/logo"},
    };
    return table;
}

class AppLinkTest : public ::testing::Test {
protected:
    ~AppLinkTest() override
    {
        AppLink::setServer(QString());
        console::setSink({});
    }
    TestEnv env;
};

TEST_F(AppLinkTest, EveryEndpointIsTheBaseFollowedByItsPath)
{
    ASSERT_EQ(endpoints().size(), 97u);
    const QString bases[] = {QString(), QStringLiteral("https://pos.example.com/api"),
                             QStringLiteral("http://192.168.1.5/api/")};
    for (const QString &base : bases) {
        AppLink::setServer(base);
        for (const Endpoint &e : endpoints())
            EXPECT_EQ(e.address(), base + QLatin1String(e.path)) << e.getter;
    }
}

TEST_F(AppLinkTest, LoadsTheBaseFromTheSettingsWithoutTrailingSlashes)
{
    QStringList lines;
    console::setSink([&lines](const QString &line) { lines << line; });

    AppLink::setServer(QStringLiteral("http://old"));
    AppLink::loadApiUrl();
    EXPECT_EQ(AppLink::apiUrl(), QString());
    EXPECT_EQ(AppLink::login(), QStringLiteral("/auth/login.php"));
    EXPECT_TRUE(lines.isEmpty());

    // An older settings file kept the address as typed, trailing slashes and all: they
    // go when it is read, so no path starts with "//".
    env.store().setString(QStringLiteral("api_url"), QStringLiteral("http://10.0.0.2/pos///"));
    AppLink::loadApiUrl();
    EXPECT_EQ(AppLink::login(), QStringLiteral("http://10.0.0.2/pos/auth/login.php"));
    EXPECT_EQ(AppLink::viewManagers(), QStringLiteral("http://10.0.0.2/pos/managers/viewmanagers.php"));
    EXPECT_EQ(AppLink::imageLogo(), QStringLiteral("http://10.0.0.2/pos/upload/logo"));
    EXPECT_EQ(lines, QStringList{QStringLiteral("✅ تم تحميل رابط API: http://10.0.0.2/pos///")});
    env.store().setString(QStringLiteral("api_url"), QStringLiteral(" https://shop.example/ "));
    AppLink::loadApiUrl();
    EXPECT_EQ(AppLink::login(), QStringLiteral("https://shop.example/auth/login.php"));

    // A new address takes effect at once.
    env.store().setString(QStringLiteral("api_url"), QStringLiteral("https://shop.example"));
    AppLink::loadApiUrl();
    EXPECT_EQ(AppLink::stockEdit(), QStringLiteral("https://shop.example/stock/stockedit.php"));
}

// The line that announces the address hides its user and password; the address itself
// keeps them.
TEST_F(AppLinkTest, TheLoadedAddressIsAnnouncedWithoutItsPassword)
{
    QStringList lines;
    console::setSink([&lines](const QString &line) { lines << line; });
    env.store().setString(QStringLiteral("api_url"), QStringLiteral("http://shop:secret@10.0.0.2/pos"));
    AppLink::loadApiUrl();
    EXPECT_EQ(AppLink::login(), QStringLiteral("http://shop:secret@10.0.0.2/pos/auth/login.php"));
    EXPECT_EQ(lines, QStringList{QStringLiteral("✅ تم تحميل رابط API: http://***@10.0.0.2/pos")});
}

TEST_F(AppLinkTest, BindingsRegisterOneCrud)
{
    EXPECT_EQ(Crud::find(), nullptr);
    InitialBindings::dependencies();
    Crud *crud = Crud::find();
    ASSERT_NE(crud, nullptr);
    InitialBindings::dependencies();
    EXPECT_EQ(Crud::find(), crud);
    EXPECT_EQ(crud->transferTimeout(), std::chrono::milliseconds(30000));
}

} // namespace
