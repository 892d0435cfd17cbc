#pragma once

#include "controller/form_controls.h"
#include "core/class/crud.h"
#include "core/class/status_request.h"
#include "core/services/database.h"
#include "controller/local_controller/items/item_form_backend.h"
#include "core/class/write_result.h"
#include "data/model/categories_model.h"
#include "data/model/items_model.h"
#include "platform/json.h"

#include "platform/catalogue_window.h"
#include "platform/translator.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <exception>
#include <functional>
#include <stdexcept>
#include <memory>
#include <optional>
#include <vector>

class Controller;

// What the catalogue's lists and forms (items and categories) do alike.
namespace catalogue_form {

// A typed decimal, 0.0 when the text is not one.
double decimalOf(const QString &text);

// Writes the error to the console ("❌ " and its text).
void logError(const std::exception &error);

// Appends the rows `read` answers as models; nothing is appended when the read or a row
// fails, and the failure is written to the console. Answers whether it succeeded.
template <class Model, class Read>
bool readInto(std::vector<Model> &models, Read read)
{
    try {
        std::vector<Model> loaded;
        for (const SqlRow &row : read())
            loaded.push_back(Model::fromJson(row));
        models.insert(models.end(), loaded.begin(), loaded.end());
        return true;
    } catch (const std::exception &e) {
        logError(e);
        return false;
    }
}

// Replaces `models` with the entries of a server reply's list, read as models. When an
// entry cannot be read, `models` is left as it was, the failure is written to the console
// and the answer is false.
template <class Model>
bool readReplyInto(std::vector<Model> &models, const Json &entries)
{
    try {
        std::vector<Model> loaded;
        if (!entries.is_array())
            throw std::runtime_error("the list is not a list");
        for (const Json &entry : entries) {
            if (!entry.is_object())
                throw std::runtime_error("an entry of the list is not a map");
            loaded.push_back(Model::fromJson(entry));
        }
        models = std::move(loaded);
        return true;
    } catch (const std::exception &e) {
        logError(e);
        return false;
    }
}

// How an Online list's reply was taken by readListReply.
enum class ListReply { failed, read, notListed };

// An Online list's reply: a failed request gives its read failure (failed); a success
// reply fills `models` from its "data" with success, or a failed read when an entry cannot
// be read (read); any other reply gives empty when its "status" says so, else a failed read
// (notListed). Nothing is updated.
template <class Model>
ListReply readListReply(const RequestResult &result, std::vector<Model> &models, StatusRequest &status)
{
    if (const std::optional<StatusRequest> failure = statusOf(result)) {
        status = readFailure(*failure);
        return ListReply::failed;
    }
    status = StatusRequest::success;
    const Json &reply = *replyOf(result);
    if (isSuccessReply(result)) {
        if (!readReplyInto(models, reply.value("data", Json::array())))
            status = StatusRequest::serverFailure;
        return ListReply::read;
    }
    status = reply.value("status", Json()) == Json("empty") ? StatusRequest::empty : StatusRequest::serverFailure;
    return ListReply::notListed;
}

// A form's save as its store judged it: the form in `after`'s state and updated, then a
// save not done told (the store's reason, or that the outcome is unknown). Answers whether
// it was done.
bool tellWrite(Controller &form, StatusRequest &status, StatusRequest after, const WriteResult &result);

// Runs a list's delete on the database worker and answers whether it deleted a row; a
// failure is shown.
QCoro::Task<bool> remove(std::function<qint64()> erase);

// The success message for a second, then back to the list's route (see returnTo).
QCoro::Task<> showSavedAndOpen(QString route);

// After an item was added. With `next` the form is emptied for the next item and
// `toList` leaves it (the list keeps it); without, the window goes back to where the form
// was opened. Then the success message for a second and, with `next`, `reload` of the
// list; without, the item form's quick-add signal when the message closed a dialog.
template <class Form>
QCoro::Task<> finishAdd(Form *form, bool next, std::function<void()> toList, std::function<QCoro::Task<>()> reload)
{
    // Going back may close the screen that owns the form: nothing below may touch it
    // unless it is still there.
    QPointer<Form> self(form);
    if (next) {
        form->clearAddItemsForm();
        form->categoryId.reset();
        form->statusRequest = StatusRequest::none;
        toList();
    } else {
        form->statusRequest = StatusRequest::none;
        catalogue_window::back();
    }
    catalogue_window::showSuccessMessage(trKey("24"), trKey("25"));
    co_await QCoro::sleepFor(std::chrono::milliseconds(1000));
    if (next) {
        catalogue_window::closeDialog();
        co_await reload();
    } else if (catalogue_window::closeDialog() && self) {
        Q_EMIT self->quickAddSaved();
    }
    if (self)
        self->update();
}

} // namespace catalogue_form

// The fields and the category, unit, add-on and picture handling the item add and edit
// forms share. Rows of units hold "unit_name_ar", "unit_name_en" (texts) and "unit_price"
// (double); rows of add-ons "addons_name_ar", "addons_name_en" and "addons_price".
class LocalItemFormBase {
public:
    // Without a backend, the shop's database.
    LocalItemFormBase(Controller *owner, std::shared_ptr<ItemFormBackend> backend);

    StatusRequest statusRequest = StatusRequest::none;
    FormKey *formKey = nullptr;
    TextController *nameAr = nullptr;
    TextController *nameEn = nullptr;
    TextController *descriptionAr = nullptr;
    TextController *descriptionEn = nullptr;
    TextController *barcodeController = nullptr;
    std::optional<QString> categoryId;
    std::vector<CategoriesModel> categoriesList;
    std::vector<Json> unitRows;
    std::vector<Json> addonRows;
    std::optional<QString> selectedImage;   // the picture chosen or dropped in this form

    // Loads the categories the form offers.
    QCoro::Task<> getCategorise();
    void addUnit();
    void removeUnit(int index);
    void addAddons();
    void removeAddons(int index);
    // A row's name field changed ("unit_name_ar" …); the text is kept as typed.
    void setUnitText(int index, const char *key, const QString &text);
    void setAddonText(int index, const char *key, const QString &text);
    // A row's price field changed: read as a decimal, 0.0 when it is not one.
    void setUnitPrice(int index, const QString &text);
    void setAddonPrice(int index, const QString &text);
    void chooseImage();
    // The edit forms' fields and unit and add-on rows, as the stored item has them.
    void loadItem(const ItemsModel &item);
    // Empties the fields, the rows and the picture (the add form, ready for the next item).
    void clearFields();
    // A drop on the empty picture area: the first file, when it ends in ".png", ".jpg"
    // or ".jpeg" (lower case); anything else is ignored. Answers whether it was taken.
    bool dropImage(const QStringList &paths);
    void _removeImage();

    // The add forms' checks of the settings: units when "use_units" is on, a barcode when
    // "use_barcode", a picture when "show_images". The first one missing is shown;
    // answers whether all are there.
    bool hasWhatSettingsAsk(const std::optional<QString> &barcode) const;
    // Auto-generate switched: a freshly drawn code in the barcode field, or the field and
    // `generated` emptied.
    void showGeneratedBarcode(bool on, std::optional<QString> &generated, const std::function<QString()> &draw);

    ItemFormBackend &itemBackend() const { return *m_form; }

protected:
    std::shared_ptr<ItemFormBackend> m_form;

private:
    Controller *m_owner;
};
