#include "controller/local_controller/categories/local_category_form_controllers.h"

#include "controller/local_controller/categories/local_view_categories_controller.h"
#include "controller/local_controller/items/catalogue_form.h"
#include "platform/catalogue_window.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QPointer>

namespace {

// The list shows the saved category: the open list's controller, or a new one.
void reloadList()
{
    Registry::instance().putNew<LocalViewCategoriesControllerImp>()->getData();
}

} // namespace

void LocalAddCategoriesControllerImp::onInit()
{
    nameAr = new TextController(this);
    nameEn = new TextController(this);
    formKey = new FormKey(this);
    initializeFocusNodes();
    requestInitialFocus(focus1);
}

QCoro::Task<> LocalAddCategoriesControllerImp::addCategories()
{
    if (!formKey->validate())
        co_return;
    statusRequest = StatusRequest::loading;
    update();
    const qint64 id = catalogue_form::save(*this, statusRequest, [this] {
        return m_data.addData(Json{{"name_ar", nameAr->text().toStdString()}, {"name_en", nameEn->text().toStdString()}});
    });
    if (id < 1)
        co_return;
    QPointer<LocalAddCategoriesControllerImp> self(this);
    co_await catalogue_form::showSavedAndOpen(QStringLiteral("/localCategoriesView"));
    reloadList();
    if (self)
        self->update();
}

LocalEditCategoriesControllerImp::LocalEditCategoriesControllerImp(QVariantMap arguments)
    : m_arguments(std::move(arguments))
{
}

void LocalEditCategoriesControllerImp::onInit()
{
    const QVariant category = m_arguments.value(QStringLiteral("categoriesModel"));
    if (category.canConvert<CategoriesModel>())
        categoriesModel = category.value<CategoriesModel>();
    nameAr = new TextController(categoriesModel.nameAr.value_or(QString()), this);
    nameEn = new TextController(categoriesModel.nameEn.value_or(QString()), this);
    formKey = new FormKey(this);
    initializeFocusNodes();
    requestInitialFocus(focus1);
}

QCoro::Task<> LocalEditCategoriesControllerImp::editCategories()
{
    if (!formKey->validate())
        co_return;
    if (nameAr->text() == categoriesModel.nameAr.value_or(QString())
        && nameEn->text() == categoriesModel.nameEn.value_or(QString())) {
        catalogue_window::returnTo(QStringLiteral("/localCategoriesView"));
        CustomDefaultDialogs::warning(trKey("24"), trKey("35"));
        co_return;
    }
    statusRequest = StatusRequest::loading;
    update();
    const qint64 changed = catalogue_form::save(*this, statusRequest, [this] {
        return m_data.editData(Json{{"id", categoriesModel.id.toLongLong()},
                                    {"name_ar", nameAr->text().toStdString()},
                                    {"name_en", nameEn->text().toStdString()}});
    });
    if (changed < 1)
        co_return;
    QPointer<LocalEditCategoriesControllerImp> self(this);
    catalogue_window::returnTo(QStringLiteral("/localCategoriesView"));
    reloadList();
    CustomDefaultDialogs::success(trKey("24"), trKey("25"));
    if (self)
        self->update();
}
