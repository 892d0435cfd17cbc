/*
 * Builds the top menu of both modes from one table, in which the mode supplies the route prefix
 * and its extra administration entries, and the administrator flag adds the restricted ones. The
 * administration routes are not listed a second time: administrationRoutes() builds a table with
 * and without the flag and takes the difference. AdminRouteAccess guards the routes obtained that
 * way, so where an entry stands in groups() also decides who may open it.
 */
#include "core/shared/top_menu_table.h"

#include "platform/settings_store.h"

#include <QSet>

namespace {

struct Row {
    const char *labelKey;
    const char *suffix;   // the route after "/local" or "/online"
    const char *icon;
};

// Prefix and suffix are joined with nothing between them: "/local" and "ItemsView" give
// "/localItemsView".
TopMenuEntry entry(const QString &prefix, const Row &r)
{
    return TopMenuEntry{QString::fromLatin1(r.labelKey), prefix + QString::fromLatin1(r.suffix),
                        QString::fromLatin1(r.icon)};
}

QList<TopMenuEntry> entries(const QString &prefix, std::initializer_list<Row> rows)
{
    QList<TopMenuEntry> out;
    for (const Row &r : rows)
        out << entry(prefix, r);
    return out;
}

// The groups of a mode: its routes' prefix, and the entries Administration adds after
// the closing screens.
QList<TopMenuGroup> groups(const QString &prefix, std::initializer_list<Row> modeAdministration, bool administrator)
{
    QList<TopMenuGroup> out;
    out << TopMenuGroup{QStringLiteral("10"), entries(prefix, {{"10", "Home", "home"}})};
    out << TopMenuGroup{QStringLiteral("420"),
                        entries(prefix, {{"419", "SalesInvoiceView", "receipt"},
                                         {"421", "SalesInvoiceAdd", "receipt_add"},
                                         {"468", "ReturnsSalesInvoiceView", "undo"},
                                         {"469", "ReturnsSalesInvoiceAdd", "undo_add"}})};
    out << TopMenuGroup{QStringLiteral("422"),
                        entries(prefix, {{"208", "PurchasesInvoiceView", "bag"},
                                         {"423", "PurchasesInvoiceAdd", "bag_add"},
                                         {"470", "ReturnsPurchasesInvoiceView", "redo"},
                                         {"471", "ReturnsPurchasesInvoiceAdd", "redo_add"}})};
    out << TopMenuGroup{QStringLiteral("424"),
                        entries(prefix, {{"425", "CustomersView", "people"},
                                         {"426", "CustomersAdd", "person_add"},
                                         {"427", "SupplierView", "store"},
                                         {"110", "SupplierAdd", "store_add"}})};
    TopMenuGroup items{QStringLiteral("428"),
                       entries(prefix, {{"12", "CategoriesView", "category"},
                                        {"38", "CategoriesAdd", "category_add"},
                                        {"429", "ItemsView", "box"},
                                        {"48", "ItemsAdd", "box_add"},
                                        {"430", "StockView", "inventory"}})};
    // The one administrator entry placed in a group that everyone sees. AdminRouteAccess compares
    // the finished routes "/localWarehouseView" and "/onlineWarehouseView" by name, so a change of
    // this suffix must be made there too.
    if (administrator)
        items.entries << entry(prefix, {"1545", "WarehouseView", "warehouse"});
    out << items;
    // An entry added inside this block becomes a restricted route by itself; one added to a group
    // outside the administrator tests is open to every user.
    if (administrator) {
        TopMenuGroup admin{QStringLiteral("397"),
                           entries(prefix, {{"634", "CashierClosure", "cash"},
                                            {"1455", "ClosuresHistoryView", "history"}})};
        // Empty for local, which leaves 10 entries in this group; online passes its two branch
        // screens and has 12.
        admin.entries << entries(prefix, modeAdministration);
        admin.entries << entries(prefix, {{"33", "ViewManagers", "manager"},
                                          {"26", "AddManagers", "manager_add"},
                                          {"431", "EmployeesView", "badge"},
                                          {"432", "EmployeesAdd", "badge_add"},
                                          {"875", "SalaryManagementView", "payments"},
                                          {"433", "ExpensesView", "expense"},
                                          {"434", "ExpensesAdd", "expense_add"},
                                          {"159", "CompanyInfoView", "business"}});
        out << admin;
    }
    out << TopMenuGroup{QStringLiteral("435"), entries(prefix, {{"899", "FinancialReportsView", "chart"}})};
    return out;
}

} // namespace

namespace top_menu {

QList<TopMenuGroup> localGroups(bool administrator)
{
    return groups(QStringLiteral("/local"), {}, administrator);
}

QList<TopMenuGroup> onlineGroups(bool administrator)
{
    return groups(QStringLiteral("/online"), {{"82", "BranchesView", "branch"}, {"83", "BranchesAdd", "branch_add"}},
                  administrator);
}

// Calls the table twice, once for each value of the flag, and compares routes only, not labels or
// icons. For localGroups this gives 11 routes: WarehouseView and the 10 of the administration
// group. A route also present in the everyday menu is left out, even if an administrator group
// repeats it.
QStringList administrationRoutes(Table table)
{
    QSet<QString> everyone;
    for (const auto &g : table(false))
        for (const auto &e : g.entries)
            everyone.insert(e.route);
    // A list filled by walking the table, so the result keeps the menu order; the set serves only
    // the membership test.
    QStringList out;
    for (const auto &g : table(true))
        for (const auto &e : g.entries)
            if (!everyone.contains(e.route))
                out << e.route;
    return out;
}

bool isAdministrator(const SettingsStore &store)
{
    // A missing "userType" compares unequal and counts as no administrator. The match is exact, so
    // "Admin" fails. This reads the stored setting, whereas AdminRouteAccess goes by the type its
    // lookup answers.
    return store.getString(QStringLiteral("userType")) == QStringLiteral("admin");
}

} // namespace top_menu
