#include "controller/local_controller/items/local_edit_items_controller.h"

#include "platform/catalogue_window.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/image_service.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QPointer>

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

LocalEditItemsControllerImp::LocalEditItemsControllerImp(QVariantMap arguments)
    : LocalItemFormBase(this), m_arguments(std::move(arguments))
{
}

void LocalEditItemsControllerImp::onInit()
{
    const QVariant item = m_arguments.value(QStringLiteral("itemsModel"));
    if (item.canConvert<ItemsModel>())
        itemsModel = item.value<ItemsModel>();
    loadItem(itemsModel);
    categoryId = itemsModel.categoriesId;
    m_originalUnits = unitRows;
    m_originalAddons = addonRows;
    initializeFocusNodes();
    requestInitialFocus(focus1);
    getCategorise();
}

bool LocalEditItemsControllerImp::unchanged() const
{
    return nameAr->text() == itemsModel.itemsNameAr.value_or(QString())
        && nameEn->text() == itemsModel.itemsNameEn.value_or(QString())
        && descriptionAr->text() == itemsModel.itemsDescriptionAr.value_or(QString())
        && descriptionEn->text() == itemsModel.itemsDescriptionEn.value_or(QString())
        && barcodeController->text() == itemsModel.itemsBarcode.value_or(QString())
        && categoryId == std::optional<QString>(itemsModel.categoriesId) && unitRows == m_originalUnits
        && addonRows == m_originalAddons && !selectedImage;
}

QCoro::Task<> LocalEditItemsControllerImp::editItems()
{
    if (!formKey || !formKey->validate())
        co_return;
    if (unchanged()) {
        catalogue_window::returnTo(QStringLiteral("/localItemsView"));
        CustomDefaultDialogs::warning(trKey("24"), trKey("35"));
        co_return;
    }
    statusRequest = StatusRequest::loading;
    update();
    const qint64 id = catalogue_form::save(*this, statusRequest, [&] {
        QString image = itemsModel.itemsImage.value_or(QString());
        if (selectedImage)
            image = ImageService().saveImageToLocal(*selectedImage);
        const Json record{{"id", itemsModel.itemsId.toLongLong()},
                          {"name_ar", utf8(nameAr->text())},
                          {"name_en", utf8(nameEn->text())},
                          {"description_ar", utf8(descriptionAr->text())},
                          {"description_en", utf8(descriptionEn->text())},
                          {"barcode", utf8(barcodeController->text())},
                          {"image", utf8(image)},
                          {"categories_id", utf8(categoryId.value_or(QString()))}};
        return m_items.editData(record, Json(unitRows), Json(addonRows));
    });
    if (id < 1)
        co_return;
    QPointer<LocalEditItemsControllerImp> self(this);
    co_await catalogue_form::showSavedAndOpen(QStringLiteral("/localItemsView"));
    // The list shows the saved item, without a filter.
    auto *list = Registry::instance().putNew<LocalViewItemsControllerImp>();
    list->selectedCategoryId.reset();
    list->getData();
    if (self)
        self->update();
}
