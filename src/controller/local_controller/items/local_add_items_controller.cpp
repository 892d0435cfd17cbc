/*
 * Runs the item add form: it prepares the fields, draws barcodes, saves a new item and loads one
 * item's units or add-ons for the cart dialogs. What is read or stored goes through the
 * ItemFormBackend in m_form, so the same steps serve both modes. onInit must run first, as it
 * creates the text controllers and the form key that addItems reads. The form can be destroyed
 * while a read or save is awaited; each coroutine therefore holds the backend by shared pointer
 * and looks at a QPointer before it touches a member again.
 */
#include "controller/local_controller/items/local_add_items_controller.h"

#include "core/class/unknown_writes.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/settings_options.h"
#include "core/functions/translate_database.h"
#include "platform/translator.h"

#include <QPointer>
#include <QRandomGenerator>

namespace {

// One item's units or add-ons into `into`, the form's status following. Answers the read's
// status; nothing when the form went meanwhile.
template <class Row>
QCoro::Task<std::optional<StatusRequest>> readRows(LocalAddItemsControllerImp *form,
                                                   QCoro::Task<ItemRows<Row>> (ItemFormBackend::*read)(QString),
                                                   std::shared_ptr<ItemFormBackend> store, QString itemId,
                                                   std::vector<Row> &into)
{
    // Taken before the read starts, because `form` and `into` may both dangle afterwards: `into`
    // is a member of the form. `store` is a parameter by value and keeps the backend alive even
    // when the form goes.
    QPointer<LocalAddItemsControllerImp> self(form);
    form->statusRequest = StatusRequest::loading;
    form->update();
    QCoro::Task<ItemRows<Row>> reading = ((*store).*read)(std::move(itemId));
    ItemRows<Row> got = co_await std::move(reading);
    if (!self)
        co_return std::nullopt;
    form->statusRequest = got.status;
    // The rows are replaced whatever the status, so a read that brought none leaves no rows of the
    // item before. The screen isn't refreshed here; the callers do that once they have cleared the
    // selection too.
    into = std::move(got.rows);
    co_return got.status;
}

} // namespace

// A missing workbook backend is replaced here, while a missing form backend is handed on as null
// to LocalItemFormBase.
LocalAddItemsControllerImp::LocalAddItemsControllerImp(std::shared_ptr<ItemFormBackend> form,
                                                       std::shared_ptr<CatalogueWorkbookBackend> workbook)
    : LocalAddItemsController(workbook ? std::move(workbook) : std::make_shared<LocalWorkbookBackend>()),
      LocalItemFormBase(this, std::move(form))
{
}

void LocalAddItemsControllerImp::onInit()
{
    m_form->addFormOpened();
    // The task isn't awaited: the rest of the form is set up without waiting for the categories.
    getCategorise();
    nameAr = new TextController(this);
    nameEn = new TextController(this);
    descriptionAr = new TextController(this);
    descriptionEn = new TextController(this);
    barcodeController = new TextController(this);
    if (autoGenerateBarcode) {
        // The drawn code is kept in generatedBarcode as well as shown, since addItems saves that
        // member and not the field while the automatic code is on.
        generatedBarcode = generateRandomBarcode();
        barcodeController->setText(*generatedBarcode);
    }
    formKey = new FormKey(this);
    if (m_form->needsBranches())
        ensureBranchesInitialized();
    initializeFocusNodes();
    requestInitialFocus(focus1);
}

bool LocalAddItemsControllerImp::settingOn(const char *key)
{
    return settings_options::isOn(QString::fromLatin1(key));
}

// Weights the digits 1, 3, 1, 3 from the left and answers what lifts the sum to the next multiple
// of ten. For 123456789012 the sum is 92, so the digit is 8. The outer % 10 turns 10 into 0 when
// the sum is already a multiple. The weights are right for exactly 12 digits, all of them decimal.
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
    // One generator for the process: a fresh seed per call gives no better codes.
    QString code;
    for (int i = 0; i < 12; ++i)
        code += QChar(u'0' + QRandomGenerator::global()->bounded(10));
    // The check digit is computed over the 12 digits drawn so far, before it is appended itself.
    code += QChar(u'0' + ean13CheckDigit(code));
    return code;
}

// Draws at most 20 times. The two sets in memory are looked at first, so the store is asked only
// about codes that passed them. As barcodeInUse answers false when it cannot tell, the code is
// then accepted.
QString LocalAddItemsControllerImp::uniqueBarcode(const QSet<QString> &taken)
{
    QString code;
    for (int attempt = 0; attempt < 20; ++attempt) {
        code = drawBarcode();
        if (taken.contains(code) || knownBarcodes.contains(code))
            continue;
        if (!m_form->barcodeInUse(code))
            return code;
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
    // isSaving stops a second save while one is under way, and formKey is null until onInit has
    // run.
    if (isSaving || !formKey || !formKey->validate())
        co_return;
    // Typed text gives a value even when it is empty; the optional is empty only when the
    // automatic code is on and none was drawn.
    const std::optional<QString> barcode =
        autoGenerateBarcode ? generatedBarcode : std::optional<QString>(barcodeController->text());
    if (!categoryId) {
        CustomDefaultDialogs::error(trKey("8"), trKey("173"));
        co_return;
    }
    if (!m_form->mayAdd())
        co_return;
    if (!hasWhatSettingsAsk(barcode))
        co_return;
    if (!m_form->connected())
        co_return;

    Json record{{"name_ar", nameAr->text().toStdString()},
                {"name_en", nameEn->text().toStdString()},
                {"description_ar", descriptionAr->text().toStdString()},
                {"description_en", descriptionEn->text().toStdString()},
                {"barcode", barcode.value_or(QString()).toStdString()},
                {"category", categoryId->toStdString()},
                {"units", unitRows},
                {"addons", addonRows},
                {"picture", selectedImage.value_or(QString()).toStdString()}};
    // A barcode the form drew is drawn anew on every visit: the item held is the one typed.
    if (autoGenerateBarcode)
        record.erase("barcode");
    const std::shared_ptr<ItemFormBackend> store = m_form;
    QPointer<LocalAddItemsControllerImp> self(this);
    ItemEntry entry{{},
                    nameAr->text(),
                    nameEn->text(),
                    descriptionAr->text(),
                    descriptionEn->text(),
                    barcode.value_or(QString()),
                    *categoryId,
                    unitRows,
                    addonRows,
                    selectedImage};
    const QString name = translateDatabase(nameAr->text(), nameEn->text());
    QCoro::Task<std::optional<WriteResult>> saving =
        unknown_writes::send(this, unknown_writes::kItem, record, name, [&] {
            // The form is marked busy inside the callback, so it stays usable if send doesn't get
            // as far as calling it. The captures by reference hold because this coroutine's frame
            // outlives the awaited send. entry is moved out, so the callback can store it only
            // once.
            isSaving = true;
            statusRequest = StatusRequest::loading;
            update();
            return store->add(*this, QPointer<QObject>(self), std::move(entry));
        });
    const std::optional<WriteResult> sent = co_await std::move(saving);
    if (!self || !sent)
        co_return;
    const WriteResult &result = *sent;
    // Cleared before the outcome is told, so that a refused or failed save can be tried again from
    // the same form.
    isSaving = false;
    if (!catalogue_form::tellWrite(*this, statusRequest, store->stateAfter(result), result))
        co_return;
    // Remembered so that uniqueBarcode passes over the code in later draws without asking the
    // store.
    if (barcode)
        knownBarcodes.insert(*barcode);
    // The callbacks capture the backend and not the form, which may be gone by the time the list
    // is read again.
    QCoro::Task<> finishing = catalogue_form::finishAdd(
        this, shouldNavigate, [store] { store->openList(); }, [store] { return store->reloadList(); });
    co_await std::move(finishing);
}

// Turns the automatic code back on even if the user had switched it off. The new code is written
// after clearFields, so it is what the barcode field ends up showing.
void LocalAddItemsControllerImp::clearAddItemsForm()
{
    clearFields();
    autoGenerateBarcode = true;
    generatedBarcode = generateRandomBarcode();
    barcodeController->setText(*generatedBarcode);
    update();
}

QCoro::Task<bool> LocalAddItemsControllerImp::getUnitsForItemLocal(QString itemId)
{
    // Answers false before the form's status or the rows of the last item are touched.
    if (!m_form->connected())
        co_return false;
    QCoro::Task<std::optional<StatusRequest>> reading =
        readRows(this, &ItemFormBackend::units, m_form, std::move(itemId), itemUnits);
    const std::optional<StatusRequest> status = co_await std::move(reading);
    // An empty status means the form is gone, so no member may be used from here on.
    if (!status)
        co_return false;
    selectedUnit.reset();
    update();
    co_return *status == StatusRequest::success;
}

QCoro::Task<bool> LocalAddItemsControllerImp::getAddonsForItemLocal(QString itemId)
{
    if (!m_form->connected())
        co_return false;
    QCoro::Task<std::optional<StatusRequest>> reading =
        readRows(this, &ItemFormBackend::addons, m_form, std::move(itemId), itemAddons);
    const std::optional<StatusRequest> status = co_await std::move(reading);
    if (!status)
        co_return false;
    // The chosen add-ons belonged to the rows just replaced, so they are dropped before the screen
    // is refreshed.
    selectedAddons.reset();
    update();
    co_return *status == StatusRequest::success;
}
