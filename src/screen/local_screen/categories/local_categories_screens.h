#pragma once

#include "widget/general/form_cells.h"

#include <functional>
#include <vector>

class FocusNodeBank;

#include "core/class/status_request.h"
#include "platform/ui/page.h"
#include "widget/general/main_layout_frame.h"

#include <QVariantMap>

struct CategoryRowActions;
class CustomTableViewScreen;
class FormScreenBase;
class HandlingDataView;
class LocalCategoryFormController;
class LocalViewCategoriesControllerImp;
struct CategoriesModel;

// The categories view's table with search and add in the mode's frame under the status
// overlay, its texts, and its refill.
struct CategoriesTableFrame {
    CustomTableViewScreen *table = nullptr;
    MainLayoutFrame *frame = nullptr;
    HandlingDataView *overlay = nullptr;

    CategoriesTableFrame() = default;
    CategoriesTableFrame(QWidget *page, MainLayoutFrame::Maker makeFrame, std::function<void(const QString &)> search,
                         std::function<void()> add, StatusRequest status);
    void retranslate();
    void fill(StatusRequest status, const std::vector<CategoriesModel> &categories, const CategoryRowActions &actions);
};

// "/localCategoriesView" (and the Online list): the categories with search, add, edit,
// delete and each category's kitchen printer, in the frame of the controller's mode.
class LocalCategoriesView : public Page {
    Q_OBJECT
public:
    explicit LocalCategoriesView(QWidget *parent = nullptr);

    LocalViewCategoriesControllerImp *controller() const { return m_controller; }
    CustomTableViewScreen *tableScreen() const { return m_view.table; }

    // The row actions, as their buttons run them.
    void confirmDelete(const QString &id);
    void openPrinterSettings(const CategoriesModel &category);
    // The kitchen printer dialog handed back a category.
    void savePrinter(const CategoriesModel &category);

    // Back from a form or another screen: the categories are read again where the
    // backend asks it.
    void shownAgain() override;

protected:
    // For a twin that binds its own controller and then builds.
    struct Unbuilt {};
    LocalCategoriesView(Unbuilt, QWidget *parent) : Page(parent) {}
    void build(LocalViewCategoriesControllerImp *controller, MainLayoutFrame::Maker makeFrame);
    void retranslate() override;

private:
    void rebuild();

    LocalViewCategoriesControllerImp *m_controller = nullptr;
    CategoriesTableFrame m_view;
};

// The category add and edit screens of both modes, in the form of the mode they are
// handed.
class LocalCategoriesFormPage : public Page {
    Q_OBJECT
public:
    LocalCategoryFormController *controller() const { return m_controller; }
    FormScreenBase *form() const { return m_form; }

protected:
    // Makes the form of a mode around the category's rows.
    using FormMaker = FormScreenBase *(*)(LocalCategoryFormController *controller, bool edit,
                                          const QList<LocalFormRowModel> &rows, std::function<void()> submit);
    static FormScreenBase *localForm(LocalCategoryFormController *controller, bool edit,
                                     const QList<LocalFormRowModel> &rows, std::function<void()> submit);
    static FormScreenBase *onlineForm(LocalCategoryFormController *controller, bool edit,
                                      const QList<LocalFormRowModel> &rows, std::function<void()> submit);

    explicit LocalCategoriesFormPage(QWidget *parent = nullptr) : Page(parent) {}
    void build(LocalCategoryFormController *controller, bool edit, FormMaker makeForm);

private:
    LocalCategoryFormController *m_controller = nullptr;
    FormScreenBase *m_form = nullptr;
};

// "/localCategoriesAdd".
class LocalCategoriesAdd : public LocalCategoriesFormPage {
    Q_OBJECT
public:
    explicit LocalCategoriesAdd(QWidget *parent = nullptr);
};

// "/localCategoriesEdit", given {"categoriesModel": the category}.
class LocalCategoriesEdit : public LocalCategoriesFormPage {
    Q_OBJECT
public:
    explicit LocalCategoriesEdit(const QVariantMap &arguments, QWidget *parent = nullptr);
};

// The printer status cell's texts: the first line, the second (empty: none), and the kind
// ("bluetooth", "network" or "off").
struct CategoryPrinterStatus {
    QString kind;
    QString firstLine;
    QString secondLine;
    static CategoryPrinterStatus of(const CategoriesModel &category);
};

// The categories table, the same for the Local and the Online list.
struct CategoryRowActions {
    std::function<void(const CategoriesModel &)> edit;
    std::function<void(const QString &)> remove;
    std::function<void(const CategoriesModel &)> printer;
};
void fillCategoryTable(CustomTableViewScreen *table, const std::vector<CategoriesModel> &categories,
                       const CategoryRowActions &actions);
