#pragma once

#include "platform/ui/page.h"
#include "widget/items/items_table.h"

#include <QVariantMap>

class CustomDataTable;
class CustomOnlineFormScreen;
class HandlingDataView;
class MainLayoutFrame;
class OnlineItemsAddControllerImp;
class OnlineItemsEditControllerImp;
class OnlineItemsViewControllerImp;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;
struct ItemsModel;

// "/onlineItemsAdd": the item form of the Online catalogue (the Local form's sections).
class OnlineItemsAdd : public Page {
    Q_OBJECT
public:
    explicit OnlineItemsAdd(QWidget *parent = nullptr);
    OnlineItemsAddControllerImp *controller() const { return m_controller; }
    CustomOnlineFormScreen *form() const { return m_form; }

private:
    OnlineItemsAddControllerImp *m_controller;
    CustomOnlineFormScreen *m_form;
};

// "/onlineItemsEdit", given {"itemsModel": the item}: the same form, an administrator's
// branch selector, and the stored picture from the server.
class OnlineItemsEdit : public Page {
    Q_OBJECT
public:
    explicit OnlineItemsEdit(const QVariantMap &arguments, QWidget *parent = nullptr);
    OnlineItemsEditControllerImp *controller() const { return m_controller; }
    CustomOnlineFormScreen *form() const { return m_form; }

private:
    OnlineItemsEditControllerImp *m_controller;
    CustomOnlineFormScreen *m_form;
};

// "/onlineItemsView": the server's items with search, category and branch filters, the
// forms, the workbook, labels, and the picture, units and add-ons dialogs.
class OnlineItemsView : public Page {
    Q_OBJECT
public:
    explicit OnlineItemsView(QWidget *parent = nullptr);

    OnlineItemsViewControllerImp *controller() const { return m_controller; }
    OnlineItemsAddControllerImp *formController() const { return m_form; }
    CustomDataTable *table() const { return m_table; }
    QLineEdit *searchField() const { return m_tools.search; }
    QComboBox *categoryFilter() const { return m_category; }
    QPushButton *exportButton() const { return m_tools.exportButton; }
    QPushButton *importButton() const { return m_tools.importButton; }

    void showUnits(const ItemsModel &item);
    void showAddons(const ItemsModel &item);
    void confirmDelete(const QString &id, const QString &image);

protected:
    void retranslate() override;

private:
    void rebuild();
    void refreshExport();
    void refreshImport();

    OnlineItemsViewControllerImp *m_controller;
    OnlineItemsAddControllerImp *m_form;
    MainLayoutFrame *m_frame = nullptr;
    HandlingDataView *m_overlay = nullptr;
    items_table::ToolRow m_tools;
    QComboBox *m_category = nullptr;
    QPushButton *m_clear = nullptr;
    QWidget *m_branchFilter = nullptr;
    CustomDataTable *m_table = nullptr;
};
