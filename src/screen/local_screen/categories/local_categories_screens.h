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
class CustomLocalFormScreen;
class CustomTableViewScreen;
class HandlingDataView;
class LocalAddCategoriesControllerImp;
class LocalEditCategoriesControllerImp;
class LocalViewCategoriesControllerImp;
struct CategoriesModel;

// What the Local and Online categories views share: the table with search and add in the
// mode's frame under the status overlay, its texts, and its refill.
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

// "/localCategoriesView": the categories with search, add, edit, delete and each
// category's kitchen printer.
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

    // Back from a form or another screen: the categories are read again.
    void shownAgain() override;

protected:
    void retranslate() override;

private:
    void rebuild();

    LocalViewCategoriesControllerImp *m_controller;
    CategoriesTableFrame m_view;
};

// "/localCategoriesAdd".
class LocalCategoriesAdd : public Page {
    Q_OBJECT
public:
    explicit LocalCategoriesAdd(QWidget *parent = nullptr);
    LocalAddCategoriesControllerImp *controller() const { return m_controller; }
    CustomLocalFormScreen *form() const { return m_form; }

private:
    LocalAddCategoriesControllerImp *m_controller;
    CustomLocalFormScreen *m_form;
};

// "/localCategoriesEdit", given {"categoriesModel": the category}.
class LocalCategoriesEdit : public Page {
    Q_OBJECT
public:
    explicit LocalCategoriesEdit(const QVariantMap &arguments, QWidget *parent = nullptr);
    LocalEditCategoriesControllerImp *controller() const { return m_controller; }
    CustomLocalFormScreen *form() const { return m_form; }

private:
    LocalEditCategoriesControllerImp *m_controller;
    CustomLocalFormScreen *m_form;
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

// The two name rows of the category forms (required, at most 50 long).
QList<LocalFormRowModel> categoryFormRows(TextController *nameAr, TextController *nameEn, const FocusNodeBank &focus);
