/*
 * Fills the item form from a given item, works out whether the user changed anything and sends the
 * result to the server. onInit loads the item and keeps copies of its unit and addon rows, which
 * unchanged later compares with the rows on the form. editItems runs the checks, sends one
 * request, then either shows why nothing was saved or opens the reloaded list. The branch that is
 * shown, compared and sent comes from branchToWrite in all three cases, so they cannot disagree.
 */
#include "controller/online_controller/online_items_controller/online_items_edit_controller.h"

#include "platform/catalogue_window.h"
#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "core/functions/custom_default_dialogs.h"
#include "data/data_source/remote/categories_data/online_categories_data.h"
#include "data/data_source/remote/items_data/items_data.h"
#include "platform/translator.h"

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

// Without a Crud both data objects stay null; a changed item then ends in an error dialog in
// editItems instead of being sent.
OnlineItemsEditControllerImp::OnlineItemsEditControllerImp(QVariantMap arguments)
    : LocalItemFormBase(this), m_arguments(std::move(arguments))
{
    if (Crud *crud = Crud::find()) {
        m_items = std::make_unique<OnlineItemsData>(*crud);
        m_categoriesData = std::make_unique<OnlineCategoriesData>(*crud);
    }
}

OnlineItemsEditControllerImp::~OnlineItemsEditControllerImp() = default;

void OnlineItemsEditControllerImp::onInit()
{
    const QVariant item = m_arguments.value(QStringLiteral("itemsModel"));
    if (item.canConvert<ItemsModel>())
        itemsModel = item.value<ItemsModel>();
    // Not awaited: the category list arrives on its own time, and the item's branch and category
    // are set below without waiting for it.
    getCategorise();
    loadItem(itemsModel);
    if (!itemsModel.branchId.isEmpty())
        selectedBranchId = itemsModel.branchId;
    const QString category = itemsModel.categoryId();
    if (!category.isEmpty())
        categoryId = category;
    // Copied after loadItem has filled the rows; copied earlier, an untouched item with units or
    // addons would count as changed.
    m_originalUnits = unitRows;
    m_originalAddons = addonRows;
    initializeFocusNodes();
    requestInitialFocus(focus1);
    ensureBranchesInitialized();
}

QCoro::Task<> OnlineItemsEditControllerImp::getCategorise()
{
    return online_item_form::loadCategories(this, m_categoriesData.get(), categoriesList, statusRequest);
}

// A name of blanks only counts as no picture, so no address ending in a bare slash is built.
QString OnlineItemsEditControllerImp::storedImageUrl() const
{
    const QString name = itemsModel.itemsImage.value_or(QString()).trimmed();
    if (name.isEmpty())
        return {};
    return AppLink::imageItems() + QLatin1Char('/') + name;
}

// The flag marks a choice made by the user. Without it branchToWrite could not tell that choice
// from a branch the loading selected, and would keep the item where it is.
void OnlineItemsEditControllerImp::chooseBranch(const std::optional<QString> &branchId)
{
    m_branchChosen = true;
    onBranchChanged(branchId);
}

std::optional<QString> OnlineItemsEditControllerImp::branchShown() const
{
    const QString branch = branchToWrite();
    return branch.isEmpty() ? std::nullopt : std::optional<QString>(branch);
}

QString OnlineItemsEditControllerImp::branchToWrite() const
{
    // The item keeps its branch (whatever the branch loading picks for the screen); an
    // administrator may move it on purpose.
    if (m_branchChosen && canViewAllBranches() && selectedBranchId && !selectedBranchId->isEmpty())
        return *selectedBranchId;
    // An item of branch 3 stays in 3 when the loading selects 5, and also when a user who may not
    // view all branches picks 5.
    return itemsModel.branchId;
}

// A missing text in the item equals an empty field, so null against "" is no change. A newly
// picked image is always a change, whatever its content.
bool OnlineItemsEditControllerImp::unchanged() const
{
    const QString category = itemsModel.categoryId();
    return nameAr->text() == itemsModel.itemsNameAr.value_or(QString())
        && nameEn->text() == itemsModel.itemsNameEn.value_or(QString())
        && descriptionAr->text() == itemsModel.itemsDescriptionAr.value_or(QString())
        && descriptionEn->text() == itemsModel.itemsDescriptionEn.value_or(QString())
        && barcodeController->text() == itemsModel.itemsBarcode.value_or(QString())
        && categoryId.value_or(QString()) == category && branchToWrite() == itemsModel.branchId
        && unitRows == m_originalUnits && addonRows == m_originalAddons && !selectedImage;
}

QCoro::Task<> OnlineItemsEditControllerImp::editItems()
{
    if (!formKey || !formKey->validate())
        co_return;
    // Nothing is sent for an untouched item; the list opens again with a warning in place of the
    // success message.
    if (unchanged()) {
        catalogue_window::replace(QStringLiteral("/onlineItemsView"));
        CustomDefaultDialogs::warning(trKey("24"), trKey("35"));
        co_return;
    }
    // The add form's checks hold for a changed item too.
    if (!categoryId || categoryId->isEmpty()) {
        CustomDefaultDialogs::error(trKey("8"), trKey("173"));
        co_return;
    }
    if (LocalAddItemsControllerImp::settingOn("use_units") && unitRows.empty()) {
        CustomDefaultDialogs::error(trKey("105"), trKey("539"));
        co_return;
    }
    const QString branch = branchToWrite();
    if (branch.trimmed().isEmpty() || !m_items) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1355"));
        co_return;
    }
    // The controller can be destroyed while the request is under way, so self is tested before any
    // member is touched again.
    QPointer<OnlineItemsEditControllerImp> self(this);
    statusRequest = StatusRequest::loading;
    update();
    // Units and addons travel as text inside their fields, not as nested lists. "imageold" names
    // the picture the item has now, also when a new one is sent.
    const Json fields{{"namear", utf8(nameAr->text())},
                      {"nameen", utf8(nameEn->text())},
                      {"descriptionar", utf8(descriptionAr->text())},
                      {"descriptionen", utf8(descriptionEn->text())},
                      {"categoriesid", utf8(categoryId.value_or(QString()))},
                      {"branch_id", utf8(branch)},
                      {"barcode", utf8(barcodeController->text())},
                      {"id", utf8(itemsModel.itemsId)},
                      {"units", utf8(online_item_form::rowsText(unitRows))},
                      {"addons", utf8(online_item_form::rowsText(addonRows))},
                      {"imageold", utf8(itemsModel.itemsImage.value_or(QString()))}};
    // An empty path stands for no newly picked image.
    QCoro::Task<RequestOutcome> request = m_items->submitEdit(fields, selectedImage.value_or(QString()));
    const RequestOutcome outcome = co_await request;
    if (!self)
        co_return;
    const WriteResult result = judgeByBody(outcome);
    if (!result.done()) {
        online_item_form::showNotSaved(*this, statusRequest, result);
        co_return;
    }
    statusRequest = StatusRequest::success;
    update();
    // No member is used after this wait, so self needs no second test.
    co_await online_item_form::openReloadedList();
    CustomDefaultDialogs::success(trKey("24"), trKey("25"));
}
