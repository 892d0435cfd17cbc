#include "core/shared/top_menu_table.h"

#include "platform/settings_store.h"

#include <QSet>

namespace {

struct Row {
    const char *labelKey;
    const char *suffix;   // the route after "/local" or "/online"
    const char *icon;
};

TopMenuEntry entry(bool online, const Row &r)
{
    const QString prefix = online ? QStringLiteral("/online") : QStringLiteral("/local");
    return TopMenuEntry{QString::fromLatin1(r.labelKey), prefix + QString::fromLatin1(r.suffix),
                        QString::fromLatin1(r.icon)};
}

QList<TopMenuEntry> entries(bool online, std::initializer_list<Row> rows)
{
    QList<TopMenuEntry> out;
    for (const Row &r : rows)
        out << entry(online, r);
    return out;
}

} // namespace

namespace top_menu {

QList<TopMenuGroup> groups(bool online, bool administrator)
{
    QList<TopMenuGroup> out;
    out << TopMenuGroup{QStringLiteral("10"), entries(online, {{"10", "Home", "home"}})};
    out << TopMenuGroup{QStringLiteral("420"),
                        entries(online, {{"419", "SalesInvoiceView", "receipt"},
                                         {"421", "SalesInvoiceAdd", "receipt_add"},
                                         {"468", "ReturnsSalesInvoiceView", "undo"},
                                         {"469", "ReturnsSalesInvoiceAdd", "undo_add"}})};
    out << TopMenuGroup{QStringLiteral("422"),
                        entries(online, {{"208", "PurchasesInvoiceView", "bag"},
                                         {"423", "PurchasesInvoiceAdd", "bag_add"},
                                         {"470", "ReturnsPurchasesInvoiceView", "redo"},
                                         {"471", "ReturnsPurchasesInvoiceAdd", "redo_add"}})};
    out << TopMenuGroup{QStringLiteral("424"),
                        entries(online, {{"425", "CustomersView", "people"},
                                         {"426", "CustomersAdd", "person_add"},
                                         {"427", "SupplierView", "store"},
                                         {"110", "SupplierAdd", "store_add"}})};
    TopMenuGroup items{QStringLiteral("428"),
                       entries(online, {{"12", "CategoriesView", "category"},
                                        {"38", "CategoriesAdd", "category_add"},
                                        {"429", "ItemsView", "box"},
                                        {"48", "ItemsAdd", "box_add"},
                                        {"430", "StockView", "inventory"}})};
    if (administrator)
        items.entries << entry(online, {"1545", "WarehouseView", "warehouse"});
    out << items;
    if (administrator) {
        TopMenuGroup admin{QStringLiteral("397"),
                           entries(online, {{"634", "CashierClosure", "cash"},
                                            {"1455", "ClosuresHistoryView", "history"}})};
        if (online)
            admin.entries << entries(online, {{"82", "BranchesView", "branch"},
                                              {"83", "BranchesAdd", "branch_add"}});
        admin.entries << entries(online, {{"33", "ViewManagers", "manager"},
                                          {"26", "AddManagers", "manager_add"},
                                          {"431", "EmployeesView", "badge"},
                                          {"432", "EmployeesAdd", "badge_add"},
                                          {"875", "SalaryManagementView", "payments"},
                                          {"433", "ExpensesView", "expense"},
                                          {"434", "ExpensesAdd", "expense_add"},
                                          {"159", "CompanyInfoView", "business"}});
        out << admin;
    }
    out << TopMenuGroup{QStringLiteral("435"), entries(online, {{"899", "FinancialReportsView", "chart"}})};
    return out;
}

QStringList administrationRoutes(bool online)
{
    QSet<QString> everyone;
    for (const auto &g : groups(online, false))
        for (const auto &e : g.entries)
            everyone.insert(e.route);
    QStringList out;
    for (const auto &g : groups(online, true))
        for (const auto &e : g.entries)
            if (!everyone.contains(e.route))
                out << e.route;
    return out;
}

bool isAdministrator(const SettingsStore &store)
{
    return store.getString(QStringLiteral("userType")) == QStringLiteral("admin");
}

} // namespace top_menu
