#pragma once

#include "controller/local_controller/items/catalogue_workbook_form.h"
#include "platform/ui/page.h"
#include "widget/general/main_layout_frame.h"
#include "widget/items/items_table.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class Controller;
class CustomDataTable;
class HandlingDataView;
class LocalViewItemsControllerImp;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
struct ItemsModel;

// How the list stands in its mode's frame; the mode's screen hands it in.
struct ItemsListLook {
    MainLayoutFrame::Maker makeFrame;
    int margin;
    int spacing;
    // Icon-and-text tool buttons, export before import.
    bool iconButtons;
    // The units and add-ons dialogs rule their title off.
    bool ruledLists;
    // An item without add-ons is told as a warning, else as a notice.
    bool noAddonsWarns;
};

// "/localItemsView" (and the Online list): the catalogue table with search, category
// filter (and the branch filter over the server), the add screen, the workbook export and
// import, labels, and the units, add-ons and picture dialogs, in the frame of the
// controller's mode.
class LocalItemsView : public Page {
    Q_OBJECT
public:
    explicit LocalItemsView(QWidget *parent = nullptr);

    LocalViewItemsControllerImp *controller() const { return m_controller; }
    Controller *formController() const { return m_form; }
    CustomDataTable *table() const { return m_table; }
    QLineEdit *searchField() const { return m_tools.search; }
    QComboBox *categoryFilter() const { return m_category; }
    QPushButton *exportButton() const { return m_tools.exportButton; }
    QPushButton *importButton() const { return m_tools.importButton; }
    // How far an import has come; none when the workbook tells no fraction.
    QProgressBar *importBar() const { return m_importBar; }
    QPushButton *showMoreButton() const { return m_more; }

    // The row actions, as their buttons run them.
    void showUnits(const ItemsModel &item);
    void showAddons(const ItemsModel &item);
    void confirmDelete(const QString &id, const QString &image = {});

    // Back from a form or another screen: the catalogue is read again where the backend
    // asks it.
    void shownAgain() override;

protected:
    // For a twin that binds its own controllers and then builds.
    struct Unbuilt {};
    LocalItemsView(Unbuilt, QWidget *parent) : Page(parent) {}
    // `form` is the item add form of the list's mode, whose workbook the buttons run.
    void build(LocalViewItemsControllerImp *controller, CatalogueWorkbookForm *form, const ItemsListLook &look);
    static ItemsListLook localLook();
    static ItemsListLook onlineLook();
    void retranslate() override;

private:
    void rebuild();
    void refreshExport();
    void refreshImport();

    LocalViewItemsControllerImp *m_controller = nullptr;
    CatalogueWorkbookForm *m_form = nullptr;
    ItemsListLook m_look{};
    MainLayoutFrame *m_frame = nullptr;
    HandlingDataView *m_overlay = nullptr;
    items_table::ToolRow m_tools;
    QProgressBar *m_importBar = nullptr;
    QComboBox *m_category = nullptr;
    QPushButton *m_clear = nullptr;
    CustomDataTable *m_table = nullptr;
    QPushButton *m_more = nullptr;
};
