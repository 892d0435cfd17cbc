#include "controller/local_controller/categories/local_category_form_controllers.h"

#include "controller/local_controller/categories/local_view_categories_controller.h"
#include "controller/local_controller/items/catalogue_window.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QPointer>
#include <QTimer>

#include <QCoroTimer>

namespace {

QCoro::Task<> pause(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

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
    qint64 id = 0;
    try {
        id = m_data.addData(Json{{"name_ar", nameAr->text().toStdString()}, {"name_en", nameEn->text().toStdString()}});
    } catch (const std::exception &e) {
        statusRequest = StatusRequest::none;
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        CustomDefaultDialogs::error(trKey("105"), QString::fromUtf8(e.what()));
        update();
        co_return;
    }
    if (id < 1) {
        statusRequest = StatusRequest::failure;
        update();
        co_return;
    }
    QPointer<LocalAddCategoriesControllerImp> self(this);
    catalogue_window::showSuccessMessage(trKey("24"), trKey("25"));
    co_await pause(1000);
    catalogue_window::closeDialog();
    catalogue_window::clearAllAndOpen(QStringLiteral("/localCategoriesView"));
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
        catalogue_window::replace(QStringLiteral("/localCategoriesView"));
        CustomDefaultDialogs::warning(trKey("24"), trKey("35"));
        co_return;
    }
    statusRequest = StatusRequest::loading;
    update();
    qint64 changed = 0;
    try {
        changed = m_data.editData(Json{{"id", categoriesModel.id.toLongLong()},
                                       {"name_ar", nameAr->text().toStdString()},
                                       {"name_en", nameEn->text().toStdString()}});
    } catch (const std::exception &e) {
        statusRequest = StatusRequest::none;
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        CustomDefaultDialogs::error(trKey("105"), QString::fromUtf8(e.what()));
        update();
        co_return;
    }
    if (changed < 1) {
        statusRequest = StatusRequest::failure;
        update();
        co_return;
    }
    QPointer<LocalEditCategoriesControllerImp> self(this);
    catalogue_window::clearAllAndOpen(QStringLiteral("/localCategoriesView"));
    reloadList();
    CustomDefaultDialogs::success(trKey("24"), trKey("25"));
    if (self)
        self->update();
}
