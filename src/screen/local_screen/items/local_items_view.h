#pragma once

#include "platform/ui/page.h"
#include "widget/items/items_table.h"

#include <QPointer>

class CustomDataTable;
class HandlingDataView;
class LocalAddItemsControllerImp;
class LocalViewItemsControllerImp;
class MainLayoutFrame;
class QComboBox;
class QLineEdit;
class QPushButton;
struct ItemsModel;

// "/localItemsView": the catalogue table with search, category filter, the add screen,
// the workbook export and import, labels, and the units, add-ons and picture dialogs.
class LocalItemsView : public Page {
    Q_OBJECT
public:
    explicit LocalItemsView(QWidget *parent = nullptr);

    LocalViewItemsControllerImp *controller() const { return m_controller; }
    LocalAddItemsControllerImp *formController() const { return m_form; }
    CustomDataTable *table() const { return m_table; }
    QLineEdit *searchField() const { return m_tools.search; }
    QComboBox *categoryFilter() const { return m_category; }
    QPushButton *exportButton() const { return m_tools.exportButton; }
    QPushButton *importButton() const { return m_tools.importButton; }
    class QProgressBar *importBar() const { return m_importBar; }
    QPushButton *showMoreButton() const { return m_more; }

    // The row actions, as their buttons run them.
    void showUnits(const ItemsModel &item);
    void showAddons(const ItemsModel &item);
    void confirmDelete(const QString &id);

    // Back from a form or another screen: the catalogue is read again.
    void shownAgain() override;

protected:
    void retranslate() override;

private:
    void rebuild();
    void refreshExport();
    void refreshImport();

    LocalViewItemsControllerImp *m_controller;
    LocalAddItemsControllerImp *m_form;
    MainLayoutFrame *m_frame = nullptr;
    HandlingDataView *m_overlay = nullptr;
    items_table::ToolRow m_tools;
    class QProgressBar *m_importBar = nullptr;
    QComboBox *m_category = nullptr;
    CustomDataTable *m_table = nullptr;
    QPushButton *m_more = nullptr;
};
