/*
 * Carries the state and the outcome handling that the catalogue's forms have in common. The free
 * functions report how a save or delete ended, with deletes run on the database worker and their
 * failures shown afterwards. LocalItemFormBase keeps the text controls, the unit and add-on rows
 * and the picture, and tells its owner to update when rows or the picture change. The controls
 * start as null, so loadItem() or the form itself has to create them before clearFields() or
 * showGeneratedBarcode() is called.
 */
#include "controller/local_controller/items/catalogue_form.h"
#include "core/services/database_fault.h"
#include "platform/number_text.h"

#include "platform/catalogue_window.h"
#include "core/functions/settings_options.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/outcome_unknown.h"
#include "core/functions/upload_files.h"
#include "core/services/sqlite_service.h"
#include "platform/console.h"
#include "platform/controller.h"
#include "platform/translator.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QFuture>
#include <QFileInfo>

#include <chrono>

namespace {

// Guards the row setters and removers: with 3 rows, 0 to 2 pass, while -1 and 3 do not.
bool inRange(const std::vector<Json> &rows, int index)
{
    return index >= 0 && index < int(rows.size());
}

} // namespace

namespace catalogue_form {

double decimalOf(const QString &text)
{
    return number_text::parseNumber(text).value_or(0.0);
}

void logError(const std::exception &error)
{
    console::line(QStringLiteral("❌ ") + QString::fromUtf8(error.what()));
}

bool tellWrite(Controller &form, StatusRequest &status, StatusRequest after, const WriteResult &result)
{
    // The new state is set and drawn before anything is told, so the form behind a message already
    // shows it.
    status = after;
    form.update();
    const QString told = result.userText();
    if (!result.done() && !told.isEmpty())
        console::line(QStringLiteral("❌ ") + told);
    outcome_unknown::tellNotDone(result);
    return result.done();
}

QCoro::Task<bool> remove(std::function<qint64()> erase)
{
    // The rows deleted, or why not, in the screen's language.
    using Erased = std::pair<qint64, QString>;
    // The job catches its own exceptions and brings them back as text, so that the dialogs are
    // opened here after the await and not on the worker. `erase` is moved into the job because it
    // runs there.
    QFuture<Erased> erasing = SqliteService::run([erase = std::move(erase)]() -> Erased {
        try {
            return {erase(), QString()};
        } catch (const std::exception &e) {
            logError(e);
            return {0, database_fault::userText(e)};
        }
    });
    const Erased erased = co_await erasing;
    // A fault whose text came back empty still ends as false: its count is 0, which the next check
    // catches.
    if (!erased.second.isEmpty()) {
        CustomDefaultDialogs::error(trKey("105"), erased.second);
        co_return false;
    }
    // The delete ran without a fault but matched no row.
    if (erased.first < 1) {
        CustomDefaultDialogs::error(trKey("105"), trKey("8"));
        co_return false;
    }
    co_return true;
}

// The route is taken by value because the coroutine is suspended for a second, longer than a
// caller's string may live. The message is closed before the window goes back.
QCoro::Task<> showSavedAndOpen(QString route)
{
    catalogue_window::showSuccessMessage(trKey("24"), trKey("25"));
    co_await QCoro::sleepFor(std::chrono::milliseconds(1000));
    catalogue_window::closeDialog();
    catalogue_window::returnTo(route);
}

} // namespace catalogue_form

LocalItemFormBase::LocalItemFormBase(Controller *owner, std::shared_ptr<ItemFormBackend> backend)
    : m_form(backend ? std::move(backend) : std::make_shared<LocalItemFormBackend>()), m_owner(owner)
{
}

// Meant for one call on a fresh form: the rows are appended to what is there, and new controls
// replace the pointers. The stored prices are texts and become numbers here, "2.50" giving 2.5 and
// an unreadable one 0.0. The category and the picture are not set.
void LocalItemFormBase::loadItem(const ItemsModel &item)
{
    nameAr = new TextController(item.itemsNameAr.value_or(QString()), m_owner);
    nameEn = new TextController(item.itemsNameEn.value_or(QString()), m_owner);
    descriptionAr = new TextController(item.itemsDescriptionAr.value_or(QString()), m_owner);
    descriptionEn = new TextController(item.itemsDescriptionEn.value_or(QString()), m_owner);
    barcodeController = new TextController(item.itemsBarcode.value_or(QString()), m_owner);
    formKey = new FormKey(m_owner);
    for (const ItemUnit &u : item.units)
        unitRows.push_back(Json{{"unit_name_ar", u.unitNameAr.toStdString()},
                                {"unit_name_en", u.unitNameEn.toStdString()},
                                {"unit_price", catalogue_form::decimalOf(u.unitPrice)}});
    for (const ItemAddons &a : item.addons)
        addonRows.push_back(Json{{"addons_name_ar", a.addonsNameAr.toStdString()},
                                 {"addons_name_en", a.addonsNameEn.toStdString()},
                                 {"addons_price", catalogue_form::decimalOf(a.addonsPrice)}});
}

// The checks stop at the first one missing, so one message is shown at a time: units, then
// barcode, then picture. The barcode is the caller's value, not read from the field.
bool LocalItemFormBase::hasWhatSettingsAsk(const std::optional<QString> &barcode) const
{
    if (settings_options::isOn(QStringLiteral("use_units")) && unitRows.empty()) {
        CustomDefaultDialogs::error(trKey("105"), trKey("539"));
        return false;
    }
    if (settings_options::isOn(QStringLiteral("use_barcode")) && (!barcode || barcode->isEmpty())) {
        CustomDefaultDialogs::error(trKey("105"), trKey("172"));
        return false;
    }
    if (settings_options::isOn(QStringLiteral("show_images")) && !selectedImage) {
        CustomDefaultDialogs::error(trKey("8"), trKey("47"));
        return false;
    }
    return true;
}

void LocalItemFormBase::showGeneratedBarcode(bool on, std::optional<QString> &generated,
                                             const std::function<QString()> &draw)
{
    // `generated` and the field change together. Switching off also clears a code typed by hand,
    // and `draw` is not called then.
    if (on) {
        generated = draw();
        barcodeController->setText(*generated);
    } else {
        generated.reset();
        barcodeController->clear();
    }
}

// The barcode text and categoryId stay as they are; finishAdd resets categoryId itself. The owner
// is not updated here either, so the caller does that.
void LocalItemFormBase::clearFields()
{
    nameAr->clear();
    nameEn->clear();
    descriptionAr->clear();
    descriptionEn->clear();
    unitRows.clear();
    addonRows.clear();
    selectedImage.reset();
}

QCoro::Task<> LocalItemFormBase::getCategorise()
{
    // The backend's task is returned as it is, working on this form's list and status, so the form
    // has to live until it ends.
    return m_form->loadCategories(m_owner, categoriesList, statusRequest);
}

void LocalItemFormBase::addUnit()
{
    unitRows.push_back(Json{{"unit_name_ar", ""}, {"unit_name_en", ""}, {"unit_price", 0.0}});
    m_owner->update();
}

void LocalItemFormBase::removeUnit(int index)
{
    // An index out of range removes nothing, but the owner is still updated.
    if (inRange(unitRows, index))
        unitRows.erase(unitRows.begin() + index);
    m_owner->update();
}

void LocalItemFormBase::addAddons()
{
    addonRows.push_back(Json{{"addons_name_ar", ""}, {"addons_name_en", ""}, {"addons_price", 0.0}});
    m_owner->update();
}

void LocalItemFormBase::removeAddons(int index)
{
    if (inRange(addonRows, index))
        addonRows.erase(addonRows.begin() + index);
    m_owner->update();
}

void LocalItemFormBase::setUnitText(int index, const char *key, const QString &text)
{
    // The key has to be one of the row's own names, since indexing with another would add an entry
    // to it. Unlike adding or removing a row, typing does not update the owner.
    if (inRange(unitRows, index))
        unitRows[index][key] = text.toStdString();
}

void LocalItemFormBase::setAddonText(int index, const char *key, const QString &text)
{
    if (inRange(addonRows, index))
        addonRows[index][key] = text.toStdString();
}

void LocalItemFormBase::setUnitPrice(int index, const QString &text)
{
    // Kept as a number at every change: "12.5" stores 12.5, and a half-typed text that is no
    // number stores 0.0 until it is one.
    if (inRange(unitRows, index))
        unitRows[index]["unit_price"] = catalogue_form::decimalOf(text);
}

void LocalItemFormBase::setAddonPrice(int index, const QString &text)
{
    if (inRange(addonRows, index))
        addonRows[index]["addons_price"] = catalogue_form::decimalOf(text);
}

namespace {

// The picture area promises "Up to 5 MB": a larger file is refused with that text.
bool withinPictureLimit(const QString &path)
{
    // The limit itself still passes: 5242880 bytes are taken, one more is refused.
    if (QFileInfo(path).size() <= 5LL * 1024 * 1024)
        return true;
    CustomDefaultDialogs::error(trKey("105"), trKey("364"));
    return false;
}

} // namespace

void LocalItemFormBase::chooseImage()
{
    // The chooser's answer replaces the earlier picture at once, so an empty answer or a file over
    // the limit leaves the form without one.
    selectedImage = fileUploadGallery();
    if (selectedImage && !withinPictureLimit(*selectedImage))
        selectedImage.reset();
    m_owner->update();
}

bool LocalItemFormBase::dropImage(const QStringList &paths)
{
    if (paths.isEmpty())
        return false;
    const QString &path = paths.first();
    if (!path.endsWith(QLatin1String(".png")) && !path.endsWith(QLatin1String(".jpg"))
        && !path.endsWith(QLatin1String(".jpeg")))
        return false;
    // A refused drop leaves the earlier picture in place, unlike a refused choice in
    // chooseImage(). Here the size message is shown, while a wrong ending is passed over silently.
    if (!withinPictureLimit(path))
        return false;
    selectedImage = path;
    m_owner->update();
    return true;
}

void LocalItemFormBase::_removeImage()
{
    selectedImage.reset();
    m_owner->update();
}
