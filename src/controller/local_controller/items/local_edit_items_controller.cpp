/*
 * Fills the edit form from an item, decides whether the user changed anything and saves through
 * the backend m_form. itemsModel is the baseline: unchanged() compares the fields with it, and
 * branchToWrite() falls back to its branch. editItems() stops at the first failed check, then
 * waits twice, and the controller may be gone after either wait.
 */
#include "controller/local_controller/items/local_edit_items_controller.h"

#include "controller/local_controller/items/local_add_items_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/translator.h"

#include <QPointer>

LocalEditItemsControllerImp::LocalEditItemsControllerImp(QVariantMap arguments, std::shared_ptr<ItemFormBackend> backend)
    : LocalItemFormBase(this, std::move(backend)), m_arguments(std::move(arguments))
{
}

void LocalEditItemsControllerImp::onInit()
{
    const QVariant item = m_arguments.value(QStringLiteral("itemsModel"));
    // A missing or foreign argument leaves itemsModel as constructed, and the steps below still
    // run with it.
    if (item.canConvert<ItemsModel>())
        itemsModel = item.value<ItemsModel>();
    getCategorise();
    loadItem(itemsModel);
    if (!itemsModel.branchId.isEmpty())
        selectedBranchId = itemsModel.branchId;
    const QString category = m_form->categoryOf(itemsModel);
    if (!category.isEmpty())
        categoryId = category;
    m_originalUnits = unitRows;
    m_originalAddons = addonRows;
    initializeFocusNodes();
    requestInitialFocus(focus1);
    if (m_form->needsBranches())
        ensureBranchesInitialized();
}

void LocalEditItemsControllerImp::chooseBranch(const std::optional<QString> &branchId)
{
    // Set first, so a branchShown() call made while onBranchChanged() runs already counts the
    // choice.
    m_branchChosen = true;
    onBranchChanged(branchId);
}

std::optional<QString> LocalEditItemsControllerImp::branchShown() const
{
    const QString branch = branchToWrite();
    return branch.isEmpty() ? std::nullopt : std::optional<QString>(branch);
}

// With an item of branch "3" and selectedBranchId "5", this answers "3" until chooseBranch() has
// run, then "5" for a user who can view all branches.
QString LocalEditItemsControllerImp::branchToWrite() const
{
    // The item keeps its branch (whatever the branch loading picks for the screen); an
    // administrator may move it on purpose.
    if (m_branchChosen && canViewAllBranches() && selectedBranchId && !selectedBranchId->isEmpty())
        return *selectedBranchId;
    return itemsModel.branchId;
}

bool LocalEditItemsControllerImp::unchanged() const
{
    // An absent text equals an empty field. Rows compare in order, so the same units rearranged
    // count as a change, as does any newly chosen picture.
    return nameAr->text() == itemsModel.itemsNameAr.value_or(QString())
        && nameEn->text() == itemsModel.itemsNameEn.value_or(QString())
        && descriptionAr->text() == itemsModel.itemsDescriptionAr.value_or(QString())
        && descriptionEn->text() == itemsModel.itemsDescriptionEn.value_or(QString())
        && barcodeController->text() == itemsModel.itemsBarcode.value_or(QString())
        && categoryId.value_or(QString()) == m_form->categoryOf(itemsModel) && branchToWrite() == itemsModel.branchId
        && unitRows == m_originalUnits && addonRows == m_originalAddons && !selectedImage;
}

QCoro::Task<> LocalEditItemsControllerImp::editItems()
{
    if (!formKey || !formKey->validate())
        co_return;
    // Comes before the category and unit checks, so an untouched item that would fail them can
    // still be left.
    if (unchanged()) {
        m_form->leaveUnchanged();
        CustomDefaultDialogs::warning(trKey("24"), trKey("35"));
        co_return;
    }
    if (m_form->checksChangedItem()) {
        if (!categoryId || categoryId->isEmpty()) {
            CustomDefaultDialogs::error(trKey("8"), trKey("173"));
            co_return;
        }
        if (LocalAddItemsControllerImp::settingOn("use_units") && unitRows.empty()) {
            CustomDefaultDialogs::error(trKey("105"), trKey("539"));
            co_return;
        }
    }
    // Read once before the wait, so the branch mayEdit() accepts is the one written.
    const QString branch = branchToWrite();
    if (!m_form->mayEdit(branch))
        co_return;
    // This copy keeps the backend alive for finishEdit() even if the controller is destroyed
    // during the save.
    const std::shared_ptr<ItemFormBackend> store = m_form;
    QPointer<LocalEditItemsControllerImp> self(this);
    statusRequest = StatusRequest::loading;
    update();
    // The stored picture's name travels beside selectedImage; the local backend keeps it unless a
    // new picture is given.
    ItemEntry entry{itemsModel.itemsId,
                    nameAr->text(),
                    nameEn->text(),
                    descriptionAr->text(),
                    descriptionEn->text(),
                    barcodeController->text(),
                    categoryId.value_or(QString()),
                    unitRows,
                    addonRows,
                    selectedImage,
                    itemsModel.itemsImage.value_or(QString()),
                    branch};
    QCoro::Task<WriteResult> saving = store->edit(std::move(entry));
    const WriteResult result = co_await std::move(saving);
    if (!self)
        co_return;
    if (!catalogue_form::tellWrite(*this, statusRequest, store->stateAfter(result), result))
        co_return;
    co_await store->finishEdit();
    // finishEdit() may return to the list and close this form, hence the second check.
    if (self)
        self->update();
}
