/*
 * Holds the base address of the server and builds from it the full addresses of the server's
 * scripts and image folders. loadApiUrl sets the base from the settings and setServer replaces it
 * directly; both write the one global that at() reads. Addresses are put together at every call
 * and none is cached, so a new base counts from the next call, while a text fetched earlier keeps
 * the old one. Call loadApiUrl or setServer before the first request: until then the functions
 * give bare paths such as "/stock/viewstock.php".
 */
#include "core/constant/link_api.h"

#include "core/functions/mask_secrets.h"
#include "core/functions/server_address.h"
#include "core/services/my_services.h"
#include "platform/console.h"

namespace {
// No lock guards it, so set it on the thread that reads it.
QString g_server;

// Joins base and path as they are, adding no slash and escaping nothing: a path must begin with
// "/" and the base must not end with one. With a base B, "/auth/login.php" gives B/auth/login.php;
// with B/ it would give two slashes. QLatin1String reads one byte per character, so a path written
// in UTF-8 beyond ASCII would come out garbled.
QString at(const char *path)
{
    return g_server + QLatin1String(path);
}
} // namespace

// Replaces the base whatever the settings hold: with no settings service or no "api_url", an empty
// text goes through cleanServerAddress, and a base given earlier to setServer is lost. Nothing
// here watches the setting, so a changed one counts only after another call.
void AppLink::loadApiUrl()
{
    MyServices *services = MyServices::find();
    // find() may give null, so the store is read only behind this check. The optional keeps "not
    // stored" apart from a stored text, which decides below whether a line is logged.
    const std::optional<QString> stored = services ? services->store().getString(QStringLiteral("api_url")) : std::nullopt;
    // Read as it was stored: an older settings file may end it with slashes.
    g_server = cleanServerAddress(stored.value_or(QString()));
    // Logs the text as stored, before cleaning, so it may differ from g_server. It goes through
    // maskSecrets because an address can carry a user name and password.
    if (stored)
        console::line(QStringLiteral("✅ تم تحميل رابط API: ") + maskSecrets(*stored));
}

// Gives a copy: a later setServer does not change a text already returned.
QString AppLink::server()
{
    return g_server;
}

// Changes the base in memory only; nothing is written to the settings here, so the next loadApiUrl
// puts the stored one back. Unlike there, base does not go through cleanServerAddress: give it
// without a closing slash.
void AppLink::setServer(const QString &base)
{
    g_server = base;
}

// auth
QString AppLink::login() { return at("/auth/login.php"); }

// branches
QString AppLink::branchesView() { return at("/branches/viewbranches.php"); }
QString AppLink::branchesAdd() { return at("/branches/addbranches.php"); }
QString AppLink::branchesEdit() { return at("/branches/editbranches.php"); }
QString AppLink::branchesDelete() { return at("/branches/deletebranches.php"); }

// cashier_closure
QString AppLink::getCashierSummaryByUser() { return at("/cashier_closure/get_cashier_summary_by_user.php"); }
QString AppLink::closeCashierAccount() { return at("/cashier_closure/close_cashier_account.php"); }
QString AppLink::getClosuresHistory() { return at("/cashier_closure/get_closures_history.php"); }

// categories
QString AppLink::categoriesView() { return at("/categories/viewcategories.php"); }
QString AppLink::categoriesAdd() { return at("/categories/addcategories.php"); }
QString AppLink::categoriesEdit() { return at("/categories/editcategories.php"); }
QString AppLink::categoriesDelete() { return at("/categories/deletecategories.php"); }
QString AppLink::categoriesUpdatePrinter() { return at("/categories/update_printer.php"); }

// company_info
QString AppLink::companyInfoView() { return at("/company_info/viewcompanyinfo.php"); }
QString AppLink::companyInfoAdd() { return at("/company_info/addcompanyinfo.php"); }
QString AppLink::companyInfoEdit() { return at("/company_info/editcompanyinfo.php"); }

// customers
QString AppLink::customersView() { return at("/customers/viewcustomers.php"); }
QString AppLink::customersAdd() { return at("/customers/addcustomers.php"); }
QString AppLink::customersEdit() { return at("/customers/editcustomers.php"); }
QString AppLink::customersDelete() { return at("/customers/deletecustomers.php"); }
QString AppLink::getUnpaidISalesInvoices() { return at("/customers/get_unpaid_invoices.php"); }
QString AppLink::addSalesPayment() { return at("/customers/add_payment.php"); }

// employee
QString AppLink::employeeView() { return at("/employee/employee_view.php"); }
QString AppLink::employeeAdd() { return at("/employee/employee_add.php"); }
QString AppLink::employeeEdit() { return at("/employee/employee_edit.php"); }
QString AppLink::employeeDelete() { return at("/employee/employee_delete.php"); }
QString AppLink::employeeSalariesView() { return at("/employee/employee_salaries_view.php"); }
QString AppLink::deductionsManagement() { return at("/employee/deductions_management.php"); }
// Easily confused with salaryProcessing, as the name does not match its script: this one goes to
// salary_manual_processor.php.
QString AppLink::downloadSalaries() { return at("/employee/salary_manual_processor.php"); }
QString AppLink::salaryProcessing() { return at("/employee/salary_processing.php"); }

// expenses
QString AppLink::expensesView() { return at("/expenses/viewexpenses.php"); }
// Add, edit and delete have "expense" in the singular, the view in the plural; the text must match
// the script's name on the server.
QString AppLink::expensesAdd() { return at("/expenses/addexpense.php"); }
QString AppLink::expensesEdit() { return at("/expenses/editexpense.php"); }
QString AppLink::expensesDelete() { return at("/expenses/deleteexpense.php"); }

// items
QString AppLink::itemsView() { return at("/items/viewitems.php"); }
QString AppLink::itemsAdd() { return at("/items/additems.php"); }
QString AppLink::itemsEdit() { return at("/items/edititems.php"); }
QString AppLink::itemsDelete() { return at("/items/deleteitems.php"); }
QString AppLink::getAddonsForItem() { return at("/items/get_addons.php"); }
QString AppLink::getUnitsForItem() { return at("/items/get_units.php"); }

// managers
QString AppLink::viewManagers() { return at("/managers/viewmanagers.php"); }
QString AppLink::addManagers() { return at("/managers/addmanagers.php"); }
QString AppLink::editManagers() { return at("/managers/editmanagers.php"); }
QString AppLink::deleteManagers() { return at("/managers/deletemanagers.php"); }

// purchases_invoice
QString AppLink::purchasesInvoicesView() { return at("/purchases_invoice/view_all_invoices.php"); }
// This script and the next differ by "all" alone; the sales group has the same pair.
QString AppLink::itemsAllPurchasesInvoiceView() { return at("/purchases_invoice/viewallinvoiceitems.php"); }
QString AppLink::itemsPurchasesInvoiceView() { return at("/purchases_invoice/viewinvoiceitems.php"); }
QString AppLink::viewPurchasesInvoiceCategories() { return at("/purchases_invoice/viewinvoicecategories.php"); }
QString AppLink::purchasesInvoiceDetailsView() { return at("/purchases_invoice/get_invoice_details.php"); }
QString AppLink::addPurchasesInvoice() { return at("/purchases_invoice/add_purchases_invoice.php"); }
QString AppLink::addPurchasesInvoiceDetails() { return at("/purchases_invoice/add_purchases_invoice_details.php"); }
// Shares its script name with salesInvoiceDetailUpdate; the folder picks purchases or sales, and
// so it does for the delete scripts.
QString AppLink::purchasesInvoiceDetailUpdate() { return at("/purchases_invoice/update_invoice_detail.php"); }
QString AppLink::purchasesInvoiceDetailDelete() { return at("/purchases_invoice/delete_invoice_detail.php"); }
QString AppLink::returnsPurchasesInvoice() { return at("/purchases_invoice/returns_purchases_invoice.php"); }

// reports
QString AppLink::salesReport() { return at("/reports/sales_report.php"); }
QString AppLink::purchasesReport() { return at("/reports/purchases_report.php"); }
QString AppLink::expensesReport() { return at("/reports/expenses_report.php"); }
QString AppLink::salariesReport() { return at("/reports/salaries_report.php"); }
QString AppLink::employeePerformanceReport() { return at("/reports/employee_performance_report.php"); }
QString AppLink::profitLossReport() { return at("/reports/profit_loss_report.php"); }
QString AppLink::taxReport() { return at("/reports/tax_report.php"); }
QString AppLink::returnsReport() { return at("/reports/returns_report.php"); }
QString AppLink::suppliersReport() { return at("/reports/suppliers_report.php"); }
QString AppLink::customersReport() { return at("/reports/customers_report.php"); }
QString AppLink::topSellingItemsReport() { return at("/reports/top_selling_items_report.php"); }
QString AppLink::inventoryValuationReport() { return at("/reports/inventory_valuation_report.php"); }
QString AppLink::cashFlowReport() { return at("/reports/cash_flow_report.php"); }

// sales_invoice
QString AppLink::salesInvoicesView() { return at("/sales_invoice/view_all_invoices.php"); }
QString AppLink::salesInvoiceDetailsView() { return at("/sales_invoice/get_invoice_details.php"); }
QString AppLink::itemsAllSalesInvoiceView() { return at("/sales_invoice/viewallinvoiceitems.php"); }
QString AppLink::itemsSalesInvoiceView() { return at("/sales_invoice/viewinvoiceitems.php"); }
QString AppLink::viewSalesInvoiceCategories() { return at("/sales_invoice/viewinvoicecategories.php"); }
QString AppLink::addSalesInvoiceDetails() { return at("/sales_invoice/add_sales_invoice_details.php"); }
QString AppLink::addSalesInvoice() { return at("/sales_invoice/add_sales_invoice.php"); }
QString AppLink::returnInvoiceAmount() { return at("/sales_invoice/get_return_invoice_amount.php"); }
QString AppLink::salesInvoiceDetailUpdate() { return at("/sales_invoice/update_invoice_detail.php"); }
QString AppLink::salesInvoiceDetailDelete() { return at("/sales_invoice/delete_invoice_detail.php"); }
QString AppLink::returnsSalesInvoice() { return at("/sales_invoice/returns_sales_invoice.php"); }

// stock
QString AppLink::stockView() { return at("/stock/viewstock.php"); }
QString AppLink::stockEdit() { return at("/stock/stockedit.php"); }

// supplier
QString AppLink::supplierView() { return at("/supplier/viewsupplier.php"); }
QString AppLink::supplierAdd() { return at("/supplier/addsupplier.php"); }
QString AppLink::supplierEdit() { return at("/supplier/editsupplier.php"); }
QString AppLink::supplierDelete() { return at("/supplier/deletesupplier.php"); }
QString AppLink::getUnpaidIPurchasesInvoices() { return at("/supplier/get_unpaid_invoices.php"); }
QString AppLink::addPurchasesPayment() { return at("/supplier/add_payment.php"); }

// warehouse
QString AppLink::warehouseItems() { return at("/warehouse/view_items.php"); }
QString AppLink::warehouseCategories() { return at("/warehouse/view_categories.php"); }
QString AppLink::warehouseTransactions() { return at("/warehouse/view_transactions.php"); }
QString AppLink::warehouseAddItem() { return at("/warehouse/add_item.php"); }
QString AppLink::warehouseAddCategory() { return at("/warehouse/add_categories.php"); }
QString AppLink::warehouseAddTransaction() { return at("/warehouse/add_transaction.php"); }
QString AppLink::warehouseUpdateItem() { return at("/warehouse/update_item.php"); }
QString AppLink::warehouseDeleteItem() { return at("/warehouse/delete_item.php"); }
QString AppLink::warehouseDeleteTransaction() { return at("/warehouse/delete_transaction.php"); }

// A folder, not a script: the image functions below add their subfolder to it, so a change here
// moves them too. None ends with a slash, so a file name needs "/" before it.
QString AppLink::imageStatic() { return at("/upload"); }
QString AppLink::imageItems() { return imageStatic() + QStringLiteral("/items"); }
QString AppLink::imageExpenses() { return imageStatic() + QStringLiteral("/expenses"); }
// Written with a capital E, unlike its lower-case neighbours; on a server with case-sensitive file
// names "/imageemployee" would be another folder.
QString AppLink::imageEmployee() { return imageStatic() + QStringLiteral("/imageEmployee"); }
QString AppLink::imageLogo() { return imageStatic() + QStringLiteral("/logo"); }
