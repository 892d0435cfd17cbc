/*
 * Runs the form that adds an item on the server: it prepares the fields and the branches, draws
 * barcodes, posts the item, and reads the units and add-ons of an item. onInit has to come first,
 * since it makes the text controllers and the form key that saving reads. A save raises isSaving
 * before its first wait, so a second press is ignored until the outcome is known. Methods that go
 * on after a request test a QPointer to the controller first, because it may be destroyed
 * meanwhile.
 */
#include "controller/online_controller/online_items_controller/online_items_add_controller.h"

#include "platform/catalogue_window.h"
#include "controller/local_controller/items/local_add_items_controller.h"
#include "core/class/crud.h"
#include "core/functions/custom_default_dialogs.h"
#include "data/data_source/remote/categories_data/online_categories_data.h"
#include "data/data_source/remote/items_data/items_data.h"
#include "platform/translator.h"

#include <QCoroTimer>
#include <QRandomGenerator>

#include <chrono>

namespace {

// The rows under "data" of a reply, read as models; none when the load failed.
template <class Model>
StatusRequest readRows(const Json &reply, std::vector<Model> &rows)
{
    // Cleared before the status is looked at, so a failed load does not leave the rows of the item
    // asked for before.
    rows.clear();
    if (reply.value("status", Json()) != Json("success"))
        return StatusRequest::failure;
    try {
        for (const Json &row : reply.value("data", Json::array()))
            rows.push_back(Model::fromJson(row));
    } catch (const std::exception &e) {
        rows.clear();
        catalogue_form::logError(e);
        return StatusRequest::failure;
    }
    return StatusRequest::success;
}

} // namespace

OnlineItemsAddControllerImp::OnlineItemsAddControllerImp()
    : OnlineItemsAddController(std::make_shared<OnlineWorkbookBackend>()), LocalItemFormBase(this)
{
    // Without Crud both pointers stay null, and the save and the unit and add-on loads return
    // before using them.
    if (Crud *crud = Crud::find()) {
        m_items = std::make_unique<OnlineItemsData>(*crud);
        m_categoriesData = std::make_unique<OnlineCategoriesData>(*crud);
    }
}

OnlineItemsAddControllerImp::~OnlineItemsAddControllerImp() = default;

void OnlineItemsAddControllerImp::onInit()
{
    online_item_form::checkBranchAvailability();
    // QCoro tasks start when called, so the load is under way from here and goes on after onInit
    // returns, with nothing awaiting it.
    getCategorise();
    nameAr = new TextController(this);
    nameEn = new TextController(this);
    descriptionAr = new TextController(this);
    descriptionEn = new TextController(this);
    barcodeController = new TextController(this);
    if (isAutoGenerate) {
        // The member and the text field are set together, because addItems takes the code from
        // generatedBarcode while isAutoGenerate is on.
        generatedBarcode = generateRandomBarcode();
        barcodeController->setText(*generatedBarcode);
    }
    formKey = new FormKey(this);
    // Only started here; addItems awaits it again before it reads the write branch.
    ensureBranchesInitialized();
    initializeFocusNodes();
    requestInitialFocus(focus1);
}

QCoro::Task<> OnlineItemsAddControllerImp::getCategorise()
{
    return online_item_form::loadCategories(this, m_categoriesData.get(), categoriesList, statusRequest);
}

QString OnlineItemsAddControllerImp::drawBarcode()
{
    // One generator for the process: a fresh seed per call gives no better codes.
    QString code;
    // bounded(10) gives 0 to 9, so a code may begin with zeros and has to stay text.
    for (int i = 0; i < 12; ++i)
        code += QChar(u'0' + QRandomGenerator::global()->bounded(10));
    // The thirteenth digit follows the EAN-13 rule: 123456789012 gets 8, because 26 + 3 × 22 = 92
    // and 8 more makes 100.
    code += QChar(u'0' + LocalAddItemsControllerImp::ean13CheckDigit(code));
    return code;
}

QString OnlineItemsAddControllerImp::generateRandomBarcode()
{
    QString code;
    // The loop stops at the first code not in knownBarcodes. The limit of 20 draws keeps it from
    // running on; if all were known, the last one drawn is returned.
    for (int attempt = 0; attempt < 20; ++attempt) {
        code = drawBarcode();
        if (!knownBarcodes.contains(code))
            break;
    }
    return code;
}

void OnlineItemsAddControllerImp::toggleAutoGenerate(bool on)
{
    isAutoGenerate = on;
    showGeneratedBarcode(on, generatedBarcode, [this] { return generateRandomBarcode(); });
    update();
}

QCoro::Task<> OnlineItemsAddControllerImp::addItems(bool shouldNavigate)
{
    if (isSaving || !formKey || !formKey->validate())
        co_return;
    // In automatic mode the member counts and not the field's text. Manual mode gives a value even
    // for an empty field, so `barcode` can be unset only in automatic mode.
    const std::optional<QString> barcode =
        isAutoGenerate ? generatedBarcode : std::optional<QString>(barcodeController->text());
    if (!categoryId) {
        CustomDefaultDialogs::error(trKey("8"), trKey("173"));
        co_return;
    }
    // This asks only whether the station has a branch; the one the item goes to is settled by
    // writeBranch once the branches are loaded.
    if (!online_item_form::stationBranch()) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1351"));
        co_return;
    }
    if (!hasWhatSettingsAsk(barcode))
        co_return;
    if (!m_items)
        co_return;

    QPointer<OnlineItemsAddControllerImp> self(this);
    // The checks above return before the flag is raised. From here on, each way out that finds the
    // form alive must lower it, or later saves would be ignored.
    isSaving = true;
    statusRequest = StatusRequest::loading;
    update();
    // The branch a new item goes to follows the one rule of the Online screens.
    co_await ensureBranchesInitialized();
    if (!self)
        co_return;
    const branch_scope::WriteBranch branch = writeBranch();
    if (!branch.ok()) {
        // The state is reset before the dialog opens, so the form behind it no longer counts as
        // loading.
        isSaving = false;
        statusRequest = StatusRequest::none;
        update();
        CustomDefaultDialogs::error(trKey("105"), branch.refusal);
        co_return;
    }
    const Json fields{{"namear", nameAr->text().toStdString()},
                      {"nameen", nameEn->text().toStdString()},
                      {"descriptionar", descriptionAr->text().toStdString()},
                      {"descriptionen", descriptionEn->text().toStdString()},
                      {"categoriesid", categoryId->toStdString()},
                      {"branch_id", branch.branchId->toStdString()},
                      {"barcode", barcode.value_or(QString()).toStdString()},
                      {"units", online_item_form::rowsText(unitRows).toStdString()},
                      {"addons", online_item_form::rowsText(addonRows).toStdString()}};
    QCoro::Task<RequestOutcome> request = m_items->submitAdd(fields, selectedImage.value_or(QString()));
    const RequestOutcome outcome = co_await request;
    if (!self)
        co_return;
    isSaving = false;
    const WriteResult result = judgeByBody(outcome);
    if (!result.done()) {
        online_item_form::showNotSaved(*this, statusRequest, result);
        co_return;
    }
    statusRequest = StatusRequest::success;
    // Remembered only after a confirmed save: later draws skip this code, and a refused save does
    // not use one up.
    if (barcode)
        knownBarcodes.insert(*barcode);
    update();
    // Both ways of leaving are passed as callbacks, and `shouldNavigate` goes along unread;
    // finishAdd decides what to run.
    QCoro::Task<> finishing = catalogue_form::finishAdd(this, shouldNavigate, [] { catalogue_window::back(); },
                                                        [] { return online_item_form::openReloadedList(); });
    co_await std::move(finishing);
}

void OnlineItemsAddControllerImp::clearAddItemsForm()
{
    // Clearing comes first so that it cannot wipe the new code. Automatic mode is switched back on
    // even if the user had turned it off.
    clearFields();
    isAutoGenerate = true;
    generatedBarcode = generateRandomBarcode();
    barcodeController->setText(*generatedBarcode);
    update();
}

QCoro::Task<> OnlineItemsAddControllerImp::getUnitsForItem(QString itemId)
{
    if (!m_items)
        co_return;
    QPointer<OnlineItemsAddControllerImp> self(this);
    statusRequest = StatusRequest::loading;
    update();
    QCoro::Task<Json> request = m_items->getUnitsForItem(itemId);
    const Json reply = co_await request;
    if (!self)
        co_return;
    statusRequest = readRows(reply, itemUnits);
    // The chosen unit belonged to the former list, so it is dropped even when the load failed and
    // itemUnits is now empty.
    selectedUnit.reset();
    update();
}

QCoro::Task<> OnlineItemsAddControllerImp::getAddonsForItem(QString itemId)
{
    if (!m_items)
        co_return;
    QPointer<OnlineItemsAddControllerImp> self(this);
    statusRequest = StatusRequest::loading;
    update();
    QCoro::Task<Json> request = m_items->getAddonsForItem(itemId);
    const Json reply = co_await request;
    if (!self)
        co_return;
    // A failed or unreadable reply ends with no add-ons and a failure status; a successful one
    // without "data" gives an empty list and success.
    statusRequest = readRows(reply, itemAddons);
    update();
}
