#pragma once

#include <QString>

// The table of server endpoint addresses of Online mode: the base address from
// "api_url", used exactly as stored (no slash added or removed), followed by the path of
// each endpoint. Every getter is computed on each call, so a new base address takes
// effect at once; an unset base gives the bare path.
class AppLink {
public:
    // Reads the base address from the settings key "api_url" (absent leaves it unset).
    static void loadApiUrl();
    static QString server();
    static QString apiUrl() { return server(); }
    static void setServer(const QString &base);

    // auth
    static QString login();

    // branches
    static QString branchesView();
    static QString branchesAdd();
    static QString branchesEdit();
    static QString branchesDelete();

    // cashier_closure
    static QString getCashierSummaryByUser();
    static QString closeCashierAccount();
    static QString getClosuresHistory();

    // categories
    static QString categoriesView();
    static QString categoriesAdd();
    static QString categoriesEdit();
    static QString categoriesDelete();
    static QString categoriesUpdatePrinter();

    // company_info
    static QString companyInfoView();
    static QString companyInfoAdd();
    static QString companyInfoEdit();

    // customers
    static QString customersView();
    static QString customersAdd();
    static QString customersEdit();
    static QString customersDelete();
    static QString getUnpaidISalesInvoices();
    static QString addSalesPayment();

    // employee
    static QString employeeView();
    static QString employeeAdd();
    static QString employeeEdit();
    static QString employeeDelete();
    static QString employeeSalariesView();
    static QString deductionsManagement();
    static QString downloadSalaries();
    static QString salaryProcessing();

    // expenses
    static QString expensesView();
    static QString expensesAdd();
    static QString expensesEdit();
    static QString expensesDelete();

    // items
    static QString itemsView();
    static QString itemsAdd();
    static QString itemsEdit();
    static QString itemsDelete();
    static QString getAddonsForItem();
    static QString getUnitsForItem();

    // managers
    static QString viewManagers();
    static QString addManagers();
    static QString editManagers();
    static QString deleteManagers();

    // purchases_invoice
    static QString purchasesInvoicesView();
    static QString itemsAllPurchasesInvoiceView();
    static QString itemsPurchasesInvoiceView();
    static QString viewPurchasesInvoiceCategories();
    static QString purchasesInvoiceDetailsView();
    static QString addPurchasesInvoice();
    static QString addPurchasesInvoiceDetails();
    static QString purchasesInvoiceDetailUpdate();
    static QString purchasesInvoiceDetailDelete();
    static QString returnsPurchasesInvoice();

    // reports
    static QString salesReport();
    static QString purchasesReport();
    static QString expensesReport();
    static QString salariesReport();
    static QString employeePerformanceReport();
    static QString profitLossReport();
    static QString taxReport();
    static QString returnsReport();
    static QString suppliersReport();
    static QString customersReport();
    static QString topSellingItemsReport();
    static QString inventoryValuationReport();
    static QString cashFlowReport();

    // sales_invoice
    static QString salesInvoicesView();
    static QString salesInvoiceDetailsView();
    static QString itemsAllSalesInvoiceView();
    static QString itemsSalesInvoiceView();
    static QString viewSalesInvoiceCategories();
    static QString addSalesInvoiceDetails();
    static QString addSalesInvoice();
    static QString returnInvoiceAmount();
    static QString salesInvoiceDetailUpdate();
    static QString salesInvoiceDetailDelete();
    static QString returnsSalesInvoice();

    // stock
    static QString stockView();
    static QString stockEdit();

    // supplier
    static QString supplierView();
    static QString supplierAdd();
    static QString supplierEdit();
    static QString supplierDelete();
    static QString getUnpaidIPurchasesInvoices();
    static QString addPurchasesPayment();

    // warehouse
    static QString warehouseItems();
    static QString warehouseCategories();
    static QString warehouseTransactions();
    static QString warehouseAddItem();
    static QString warehouseAddCategory();
    static QString warehouseAddTransaction();
    static QString warehouseUpdateItem();
    static QString warehouseDeleteItem();
    static QString warehouseDeleteTransaction();

    // Upload folders: one image is its folder, "/", and the file name its record carries.
    static QString imageStatic();
    static QString imageItems();
    static QString imageExpenses();
    static QString imageEmployee();
    static QString imageLogo();
};
