/*
 * Runs the add and edit forms for a category with one controller, where a flag set at construction
 * decides how onInit() prepares the fields. Both actions validate, pass the texts to send() and go
 * on to the saved list only when it returns true. Storage and navigation go through a backend
 * object, the local one unless another is given. Each action can outlive the controller, so it
 * holds the backend itself and checks a QPointer before touching members after a wait.
 */
#include "controller/local_controller/categories/local_category_form_controllers.h"

#include "core/class/unknown_writes.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/translate_database.h"
#include "platform/catalogue_window.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QCoroTimer>
#include <QPointer>

#include <chrono>

LocalCategoryFormController::LocalCategoryFormController(bool edit, QVariantMap arguments,
                                                         std::shared_ptr<CategoriesBackend> backend)
    : m_edit(edit), m_arguments(std::move(arguments)),
      m_backend(backend ? std::move(backend) : std::make_shared<LocalCategoriesBackend>())
{
}

void LocalCategoryFormController::onInit()
{
    if (m_edit) {
        const QVariant category = m_arguments.value(QStringLiteral("categoriesModel"));
        if (category.canConvert<CategoriesModel>())
            categoriesModel = category.value<CategoriesModel>();
    } else {
        m_backend->addFormOpened();
    }
    // The model must be read first, since the texts start from it; an absent name becomes an empty
    // field.
    nameAr = new TextController(categoriesModel.nameAr.value_or(QString()), this);
    nameEn = new TextController(categoriesModel.nameEn.value_or(QString()), this);
    formKey = new FormKey(this);
    initializeFocusNodes();
    // Needs the nodes made just above: a null node is ignored and no focus would be requested.
    requestInitialFocus(focus1);
}

QCoro::Task<bool> LocalCategoryFormController::send(bool add, CategoryEntry entry)
{
    const std::shared_ptr<CategoriesBackend> store = m_backend;
    QPointer<LocalCategoryFormController> self(this);
    // The record and the shown name are taken from the entry before the callback below moves it
    // into the store.
    const Json record{{"id", entry.id.toStdString()},
                      {"name_ar", entry.nameAr.toStdString()},
                      {"name_en", entry.nameEn.toStdString()}};
    const QString name = translateDatabase(entry.nameAr, entry.nameEn);
    QCoro::Task<std::optional<WriteResult>> storing =
        unknown_writes::send(this, unknown_writes::kCategory, record, name, [&] {
            statusRequest = StatusRequest::loading;
            update();
            return store->store(add, std::move(entry));
        });
    const std::optional<WriteResult> sent = co_await storing;
    // Covers both a controller that went away during the wait and a send that brought no result;
    // callers then stop without a success message.
    if (!self || !sent)
        co_return false;
    co_return catalogue_form::tellWrite(*this, statusRequest, store->stateAfter(*sent), *sent);
}

QCoro::Task<> LocalCategoryFormController::addCategories()
{
    if (!m_backend->mayAdd())
        co_return;
    if (!formKey || !formKey->validate())
        co_return;
    const std::shared_ptr<CategoriesBackend> store = m_backend;
    QPointer<LocalCategoryFormController> self(this);
    QCoro::Task<bool> sending = send(true, CategoryEntry{{}, nameAr->text(), nameEn->text()});
    if (!co_await std::move(sending))
        co_return;
    catalogue_window::showSuccessMessage(trKey("24"), trKey("25"));
    // The success message stays up for one second before it is closed and the list opens.
    co_await QCoro::sleepFor(std::chrono::milliseconds(1000));
    catalogue_window::closeDialog();
    co_await store->openSavedList();
    if (self)
        self->update();
}

QCoro::Task<> LocalCategoryFormController::editCategories()
{
    if (!formKey || !formKey->validate())
        co_return;
    // An absent stored name counts as empty, so a record without an English name and a blank
    // English field are equal. When both names match, nothing is sent and the user gets a warning
    // instead.
    if (nameAr->text() == categoriesModel.nameAr.value_or(QString())
        && nameEn->text() == categoriesModel.nameEn.value_or(QString())) {
        m_backend->leaveUnchanged();
        CustomDefaultDialogs::warning(trKey("24"), trKey("35"));
        co_return;
    }
    const std::shared_ptr<CategoriesBackend> store = m_backend;
    QPointer<LocalCategoryFormController> self(this);
    QCoro::Task<bool> sending = send(false, CategoryEntry{categoriesModel.id, nameAr->text(), nameEn->text()});
    if (!co_await std::move(sending))
        co_return;
    // Called through the local pointer, so the list opens even if this controller has gone since
    // the write.
    co_await store->openSavedList();
    CustomDefaultDialogs::success(trKey("24"), trKey("25"));
    if (self)
        self->update();
}
