#pragma once

#include "platform/ui/page.h"
#include "widget/items/items_table.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class Controller;
class CustomDataTable;
class HandlingDataView;
class LocalViewItemsControllerImp;
class MainLayoutFrame;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
struct ItemsModel;

// The items workbook as the list screen runs it: export, import and their progress, of
// the add form of the list's mode.
struct ItemsWorkbook {
    std::function<void()> exportItems;
    std::function<void()> importItems;
    std::function<bool()> exporting;
    std::function<QString()> exportProgress;
    std::function<bool()> importing;
    std::function<QString()> importProgress;
    // How far an import has come (0 to 1); unset when the form tells no fraction.
    std::function<double()> importFraction;
    // Runs the two on each change of the export's or the import's state.
    std::function<void(QObject *context, std::function<void()> exportChanged, std::function<void()> importChanged)> watch;

    template <class Form>
    static ItemsWorkbook of(Form *form)
    {
        ItemsWorkbook w;
        w.exportItems = [form] { form->exportItemsToExcel(); };
        w.importItems = [form] { form->importItemsFromExcel(); };
        w.exporting = [form] { return form->isExporting(); };
        w.exportProgress = [form] { return form->exportProgress(); };
        w.importing = [form] { return form->isImporting(); };
        w.importProgress = [form] { return form->importProgress(); };
        if constexpr (requires { form->importFraction(); })
            w.importFraction = [form] { return form->importFraction(); };
        w.watch = [form](QObject *context, std::function<void()> exportChanged, std::function<void()> importChanged) {
            QObject::connect(form, &Form::exportStateChanged, context, std::move(exportChanged));
            QObject::connect(form, &Form::importStateChanged, context, std::move(importChanged));
        };
        return w;
    }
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
    void build(LocalViewItemsControllerImp *controller, Controller *form, ItemsWorkbook workbook);
    void retranslate() override;

private:
    void rebuild();
    void refreshExport();
    void refreshImport();

    LocalViewItemsControllerImp *m_controller = nullptr;
    Controller *m_form = nullptr;
    ItemsWorkbook m_workbook;
    MainLayoutFrame *m_frame = nullptr;
    HandlingDataView *m_overlay = nullptr;
    items_table::ToolRow m_tools;
    QProgressBar *m_importBar = nullptr;
    QComboBox *m_category = nullptr;
    QPushButton *m_clear = nullptr;
    CustomDataTable *m_table = nullptr;
    QPushButton *m_more = nullptr;
};
