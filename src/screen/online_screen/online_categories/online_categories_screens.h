#pragma once

#include "platform/ui/page.h"
#include "screen/local_screen/categories/local_categories_screens.h"

#include <QVariantMap>

class CustomOnlineFormScreen;
class CustomTableViewScreen;
class HandlingDataView;
class MainLayoutFrame;
class OnlineCategoriesAddControllerImp;
class OnlineCategoriesEditControllerImp;
class OnlineCategoriesViewControllerImp;
struct CategoriesModel;

// "/onlineCategoriesView": the Local categories table over the server's categories.
class OnlineCategoriesView : public Page {
    Q_OBJECT
public:
    explicit OnlineCategoriesView(QWidget *parent = nullptr);
    OnlineCategoriesViewControllerImp *controller() const { return m_controller; }
    CustomTableViewScreen *tableScreen() const { return m_view.table; }
    void confirmDelete(const QString &id);
    void openPrinterSettings(const CategoriesModel &category);

protected:
    void retranslate() override;

private:
    void rebuild();

    OnlineCategoriesViewControllerImp *m_controller;
    CategoriesTableFrame m_view;
};

// "/onlineCategoriesAdd".
class OnlineCategoriesAdd : public Page {
    Q_OBJECT
public:
    explicit OnlineCategoriesAdd(QWidget *parent = nullptr);
    OnlineCategoriesAddControllerImp *controller() const { return m_controller; }

private:
    OnlineCategoriesAddControllerImp *m_controller;
    CustomOnlineFormScreen *m_form;
};

// "/onlineCategoriesEdit", given {"categoriesModel": the category}.
class OnlineCategoriesEdit : public Page {
    Q_OBJECT
public:
    explicit OnlineCategoriesEdit(const QVariantMap &arguments, QWidget *parent = nullptr);
    OnlineCategoriesEditControllerImp *controller() const { return m_controller; }

private:
    OnlineCategoriesEditControllerImp *m_controller;
    CustomOnlineFormScreen *m_form;
};
