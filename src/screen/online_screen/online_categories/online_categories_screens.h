#pragma once

#include "screen/local_screen/categories/local_categories_screens.h"

#include <QVariantMap>

// "/onlineCategoriesView": the categories list over the server's categories.
class OnlineCategoriesView : public LocalCategoriesView {
    Q_OBJECT
public:
    explicit OnlineCategoriesView(QWidget *parent = nullptr);
};

// "/onlineCategoriesAdd".
class OnlineCategoriesAdd : public LocalCategoriesFormPage {
    Q_OBJECT
public:
    explicit OnlineCategoriesAdd(QWidget *parent = nullptr);
};

// "/onlineCategoriesEdit", given {"categoriesModel": the category}.
class OnlineCategoriesEdit : public LocalCategoriesFormPage {
    Q_OBJECT
public:
    explicit OnlineCategoriesEdit(const QVariantMap &arguments, QWidget *parent = nullptr);
};
