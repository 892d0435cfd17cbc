#include "controller/local_controller/items/local_edit_items_controller.h"

#include "controller/local_controller/items/catalogue_window.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/upload_files.h"
#include "core/services/image_service.h"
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

double decimalOf(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

LocalEditItemsControllerImp::LocalEditItemsControllerImp(QVariantMap arguments) : m_arguments(std::move(arguments))
{
}

void LocalEditItemsControllerImp::onInit()
{
    const QVariant item = m_arguments.value(QStringLiteral("itemsModel"));
    if (item.canConvert<ItemsModel>())
        itemsModel = item.value<ItemsModel>();
    nameAr = new TextController(itemsModel.itemsNameAr.value_or(QString()), this);
    nameEn = new TextController(itemsModel.itemsNameEn.value_or(QString()), this);
    descriptionAr = new TextController(itemsModel.itemsDescriptionAr.value_or(QString()), this);
    descriptionEn = new TextController(itemsModel.itemsDescriptionEn.value_or(QString()), this);
    barcodeController = new TextController(itemsModel.itemsBarcode.value_or(QString()), this);
    formKey = new FormKey(this);
    categoryId = itemsModel.categoriesId;
    for (const ItemUnit &u : itemsModel.units)
        unitRows.push_back(Json{{"unit_name_ar", utf8(u.unitNameAr)},
                                {"unit_name_en", utf8(u.unitNameEn)},
                                {"unit_price", decimalOf(u.unitPrice)}});
    for (const ItemAddons &a : itemsModel.addons)
        addonRows.push_back(Json{{"addons_name_ar", utf8(a.addonsNameAr)},
                                 {"addons_name_en", utf8(a.addonsNameEn)},
                                 {"addons_price", decimalOf(a.addonsPrice)}});
    m_originalUnits = unitRows;
    m_originalAddons = addonRows;
    initializeFocusNodes();
    requestInitialFocus(focus1);
    getCategorise();
}

void LocalEditItemsControllerImp::getCategorise()
{
    statusRequest = StatusRequest::loading;
    update();
    try {
        for (const SqlRow &row : m_categories.getData())
            categoriesList.push_back(CategoriesModel::fromJson(row));
        statusRequest = StatusRequest::success;
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        statusRequest = StatusRequest::none;
    }
    update();
}

void LocalEditItemsControllerImp::addUnit()
{
    unitRows.push_back(Json{{"unit_name_ar", ""}, {"unit_name_en", ""}, {"unit_price", 0.0}});
    update();
}

void LocalEditItemsControllerImp::removeUnit(int index)
{
    if (index >= 0 && index < int(unitRows.size()))
        unitRows.erase(unitRows.begin() + index);
    update();
}

void LocalEditItemsControllerImp::addAddons()
{
    addonRows.push_back(Json{{"addons_name_ar", ""}, {"addons_name_en", ""}, {"addons_price", 0.0}});
    update();
}

void LocalEditItemsControllerImp::removeAddons(int index)
{
    if (index >= 0 && index < int(addonRows.size()))
        addonRows.erase(addonRows.begin() + index);
    update();
}

void LocalEditItemsControllerImp::setUnitText(int index, const char *key, const QString &text)
{
    if (index >= 0 && index < int(unitRows.size()))
        unitRows[index][key] = utf8(text);
}

void LocalEditItemsControllerImp::setAddonText(int index, const char *key, const QString &text)
{
    if (index >= 0 && index < int(addonRows.size()))
        addonRows[index][key] = utf8(text);
}

void LocalEditItemsControllerImp::setUnitPrice(int index, const QString &text)
{
    if (index >= 0 && index < int(unitRows.size()))
        unitRows[index]["unit_price"] = decimalOf(text);
}

void LocalEditItemsControllerImp::setAddonPrice(int index, const QString &text)
{
    if (index >= 0 && index < int(addonRows.size()))
        addonRows[index]["addons_price"] = decimalOf(text);
}

void LocalEditItemsControllerImp::chooseImage()
{
    selectedImage = fileUploadGallery();
    update();
}

bool LocalEditItemsControllerImp::dropImage(const QStringList &paths)
{
    if (paths.isEmpty())
        return false;
    const QString &path = paths.first();
    if (!path.endsWith(QLatin1String(".png")) && !path.endsWith(QLatin1String(".jpg"))
        && !path.endsWith(QLatin1String(".jpeg")))
        return false;
    selectedImage = path;
    update();
    return true;
}

void LocalEditItemsControllerImp::_removeImage()
{
    selectedImage.reset();
    update();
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
        catalogue_window::replace(QStringLiteral("/localItemsView"));
        CustomDefaultDialogs::warning(trKey("24"), trKey("35"));
        co_return;
    }
    statusRequest = StatusRequest::loading;
    update();
    qint64 id = 0;
    try {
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
        Json units = Json::array();
        for (const Json &row : unitRows)
            units.push_back(row);
        Json addons = Json::array();
        for (const Json &row : addonRows)
            addons.push_back(row);
        id = m_items.editData(record, units, addons);
    } catch (const std::exception &e) {
        // The form comes back usable with the reason shown.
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
    QPointer<LocalEditItemsControllerImp> self(this);
    catalogue_window::showSuccessMessage(trKey("24"), trKey("25"));
    co_await pause(1000);
    catalogue_window::closeDialog();
    catalogue_window::clearAllAndOpen(QStringLiteral("/localItemsView"));
    // The list comes back as a new one, without a filter.
    auto *list = Registry::instance().putNew<LocalViewItemsControllerImp>();
    list->selectedCategoryId.reset();
    list->getData();
    if (self)
        self->update();
}
