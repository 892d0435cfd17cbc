#pragma once

#include "platform/ui/page.h"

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
    QLineEdit *searchField() const { return m_search; }
    QComboBox *categoryFilter() const { return m_category; }
    QPushButton *exportButton() const { return m_export; }
    QPushButton *importButton() const { return m_import; }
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
    QLineEdit *m_search = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_import = nullptr;
    class QProgressBar *m_importBar = nullptr;
    QComboBox *m_category = nullptr;
    CustomDataTable *m_table = nullptr;
    QPushButton *m_more = nullptr;
};
