#pragma once

#include "platform/ui/page.h"

#include <utility>

class HandlingDataView;
class BranchFilterWidget;
class CustomDataTable;
class LocalWarehouseController;
class LocalWarehouseControllerImp;
class OnlineWarehouseControllerImp;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
struct WarehouseItemModel;
struct WarehouseTransactionModel;

// "/localWarehouseView": the raw-material warehouse in three tabs (control panel, items,
// vouchers). A "warehouse" user works here only; an administrator comes from the menu
// and goes back with the arrow.
class LocalWarehouseView : public Page {
    Q_OBJECT
public:
    explicit LocalWarehouseView(QWidget *parent = nullptr);
    // Online ("/onlineWarehouseView"): the server's warehouses, an administrator's branch
    // filter and the warehouse column, and signing out for the warehouse user.
    static Page *createOnline(const QVariantMap &);
    BranchFilterWidget *branchFilter() const { return m_branchFilter; }
    QToolButton *logoutButton() const { return m_logout; }

    LocalWarehouseController *controller() const { return m_controller; }
    QTabWidget *tabs() const { return m_tabs; }
    QToolButton *backButton() const { return m_back; }
    QLabel *figureLabel(int index) const { return m_figures[index]; }
    CustomDataTable *itemsTable() const { return m_itemsTable; }
    CustomDataTable *vouchersTable() const { return m_vouchersTable; }
    QPushButton *quickButton(int index) const { return m_quick[index]; }

    // The dialogs, as the buttons open them.
    void showAddCategoryDialog();
    void showAddItemDialog();
    void showEditItemDialog(const WarehouseItemModel &item);
    void showAddTransactionDialog(const QString &type);
    void showDetails(const WarehouseTransactionModel &voucher);

protected:
    LocalWarehouseView(std::in_place_type_t<OnlineWarehouseControllerImp>, QWidget *parent);
    void retranslate() override;

private:
    void build();
    QWidget *buildDashboard();
    QWidget *buildItemsTab();
    QWidget *buildVouchersTab();
    void rebuild();
    void rebuildItems();
    void rebuildVouchers();

    LocalWarehouseController *m_controller = nullptr;
    LocalWarehouseControllerImp *m_warehouse = nullptr;
    BranchFilterWidget *m_branchFilter = nullptr;
    QToolButton *m_logout = nullptr;
    QToolButton *m_back = nullptr;
    QLabel *m_title = nullptr;
    QTabWidget *m_tabs = nullptr;
    QStackedWidget *m_body = nullptr;   // the loading page, then the tabs
    HandlingDataView *m_overlay = nullptr;
    QLabel *m_loading = nullptr;
    QLabel *m_quickHeading = nullptr;
    QPushButton *m_quick[7] = {};
    QLabel *m_figures[6] = {};
    QLabel *m_figureNames[6] = {};
    QLabel *m_updating = nullptr;
    QLineEdit *m_search = nullptr;
    QComboBox *m_department = nullptr;
    QToolButton *m_itemsReset = nullptr;
    QToolButton *m_itemsAdd = nullptr;
    QStackedWidget *m_itemsStack = nullptr;
    CustomDataTable *m_itemsTable = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyText = nullptr;
    QPushButton *m_emptyAdd = nullptr;
    QComboBox *m_type = nullptr;
    QToolButton *m_vouchersReset = nullptr;
    QToolButton *m_inButton = nullptr;
    QToolButton *m_outButton = nullptr;
    QStackedWidget *m_vouchersStack = nullptr;
    CustomDataTable *m_vouchersTable = nullptr;
    QLabel *m_noVouchers = nullptr;
};
