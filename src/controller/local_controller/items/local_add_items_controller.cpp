#include "controller/local_controller/items/local_add_items_controller.h"

#include "platform/catalogue_window.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/image_service.h"
#include "core/services/my_services.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "core/functions/settings_options.h"

#include <QPointer>

#include <QCoroTimer>

#include <chrono>
#include <random>

namespace {

// The rows under `key` of the item `read` answers, in place of the old ones. A missing
// item or a failed read leaves none and answers failure.
template <class Model, class Read>
StatusRequest readItemRows(Read read, const char *key, std::vector<Model> &rows)
{
    rows.clear();
    try {
        const Json item = read();
        if (item.is_null())
            return StatusRequest::failure;
        if (const auto it = item.find(key); it != item.end() && it->is_array())
            for (const Json &row : *it)
                rows.push_back(Model::fromJson(row));
        return StatusRequest::success;
    } catch (const std::exception &) {
        rows.clear();
        return StatusRequest::failure;
    }
}

} // namespace

LocalAddItemsControllerImp::LocalAddItemsControllerImp()
    : LocalAddItemsController(std::make_shared<LocalWorkbookBackend>()), LocalItemFormBase(this)
{
}

void LocalAddItemsControllerImp::onInit()
{
    nameAr = new TextController(this);
    nameEn = new TextController(this);
    descriptionAr = new TextController(this);
    descriptionEn = new TextController(this);
    barcodeController = new TextController(this);
    if (autoGenerateBarcode) {
        generatedBarcode = generateRandomBarcode();
        barcodeController->setText(*generatedBarcode);
    }
    formKey = new FormKey(this);
    initializeFocusNodes();
    requestInitialFocus(focus1);
    getCategorise();
}

bool LocalAddItemsControllerImp::settingOn(const char *key)
{
    return settings_options::isOn(QString::fromLatin1(key));
}

int LocalAddItemsControllerImp::ean13CheckDigit(const QString &twelveDigits)
{
    int sum = 0;
    for (int i = 0; i < twelveDigits.size(); ++i)
        sum += twelveDigits.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    return (10 - sum % 10) % 10;
}

QString LocalAddItemsControllerImp::generateRandomBarcode()
{
    return uniqueBarcode({});
}

QString LocalAddItemsControllerImp::drawBarcode()
{
    std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> digit(0, 9);
    QString code;
    for (int i = 0; i < 12; ++i)
        code += QChar(u'0' + digit(generator));
    code += QChar(u'0' + ean13CheckDigit(code));
    return code;
}

QString LocalAddItemsControllerImp::uniqueBarcode(const QSet<QString> &taken)
{
    QString code;
    for (int attempt = 0; attempt < 20; ++attempt) {
        code = drawBarcode();
        if (taken.contains(code))
            continue;
        try {
            if (!m_items.barcodeExists(code))
                return code;
        } catch (const std::exception &) {
            // Without the database the code cannot be compared; it is still a valid code.
            return code;
        }
    }
    return code;
}

void LocalAddItemsControllerImp::toggleAutoGenerate(bool on)
{
    autoGenerateBarcode = on;
    showGeneratedBarcode(on, generatedBarcode, [this] { return generateRandomBarcode(); });
    update();
}

QCoro::Task<> LocalAddItemsControllerImp::addItems(bool shouldNavigate)
{
    if (!formKey || !formKey->validate())
        co_return;
    const std::optional<QString> barcode =
        autoGenerateBarcode ? generatedBarcode : std::optional<QString>(barcodeController->text());
    if (!categoryId) {
        CustomDefaultDialogs::error(trKey("8"), trKey("173"));
        co_return;
    }
    if (!hasWhatSettingsAsk(barcode))
        co_return;

    statusRequest = StatusRequest::loading;
    update();
    Json record{{"name_ar", nameAr->text().toStdString()},
                {"name_en", nameEn->text().toStdString()},
                {"description_ar", descriptionAr->text().toStdString()},
                {"description_en", descriptionEn->text().toStdString()},
                {"barcode", barcode.value_or(QString()).toStdString()},
                {"categories_id", categoryId->toStdString()},
                {"image", ""}};
    isSaving = true;
    const qint64 id = catalogue_form::save(*this, statusRequest, [&] {
        if (selectedImage)
            record["image"] = ImageService().saveImageToLocal(*selectedImage).toStdString();
        return m_items.addData(record, Json(unitRows), Json(addonRows));
    });
    isSaving = false;
    update();
    if (id < 1)
        co_return;

    QCoro::Task<> finishing = catalogue_form::finishAdd(
        this, shouldNavigate, [] { catalogue_window::returnTo(QStringLiteral("/localItemsView")); },
        []() -> QCoro::Task<> {
            auto *list = Registry::instance().putNew<LocalViewItemsControllerImp>();
            list->selectedCategoryId.reset();
            list->getData();
            co_return;
        });
    co_await std::move(finishing);
}

void LocalAddItemsControllerImp::clearAddItemsForm()
{
    clearFields();
    autoGenerateBarcode = true;
    generatedBarcode = generateRandomBarcode();
    barcodeController->setText(*generatedBarcode);
    update();
}

QCoro::Task<> LocalAddItemsControllerImp::getUnitsForItemLocal(QString itemId)
{
    statusRequest = StatusRequest::loading;
    update();
    statusRequest = readItemRows([&] { return m_items.getUnitsForItem(itemId.toLongLong()); }, "units", itemUnits);
    selectedUnit.reset();
    update();
    co_return;
}

QCoro::Task<> LocalAddItemsControllerImp::getAddonsForItemLocal(QString itemId)
{
    statusRequest = StatusRequest::loading;
    update();
    statusRequest = readItemRows([&] { return m_items.getAddonsForItem(itemId.toLongLong()); }, "addons", itemAddons);
    selectedAddons.reset();
    update();
    co_return;
}
