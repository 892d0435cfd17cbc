#pragma once

#include "controller/focus_node_mixin.h"
#include "controller/local_controller/items/catalogue_form.h"
#include "controller/local_controller/items/item_form_backend.h"
#include "core/class/server_write.h"
#include "controller/shared/branches_mixin.h"
#include "data/model/categories_model.h"
#include "data/model/items_model.h"
#include "platform/controller.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class OnlineCategoriesData;
class OnlineItemsData;

// What the Online catalogue forms (items and categories) share: the server's categories of
// the station branch and the branch rule; and the item forms' backend over the server.
namespace online_item_form {

// The units or add-ons rows as the server takes them: a JSON array text, names as
// typed, prices as numbers that keep their decimal point.
QString rowsText(const std::vector<Json> &rows);

// The station's default branch; nothing when none is stored (no branch is invented).
std::optional<QString> stationBranch();

// The warning that the station has no default branch, then home. Answers whether the
// station has one.
bool checkBranchAvailability();

// Loads the categories of the station branch into `into` (the form's status follows).
QCoro::Task<> loadCategories(Controller *owner, OnlineCategoriesData *data, std::vector<CategoriesModel> &into,
                             StatusRequest &status);

// After a save the server confirmed: the list from scratch, reloaded.
QCoro::Task<> openReloadedList();

} // namespace online_item_form

// The item forms over the server: the station branch's categories, a new item in the
// branch of the one write rule, an edit in the item's own branch, and the server alone
// saying whether a save was stored.
class OnlineItemFormBackend : public ItemFormBackend {
public:
    OnlineItemFormBackend();
    ~OnlineItemFormBackend() override;

    // Without the station's branch: the warning, then home.
    void addFormOpened() override;
    bool needsBranches() const override { return true; }
    bool connected() const override { return m_items != nullptr; }
    QCoro::Task<> loadCategories(Controller *owner, std::vector<CategoriesModel> &into, StatusRequest &status) override;
    // The codes seen are the form's own (knownBarcodes).
    bool barcodeInUse(const QString &) override { return false; }
    bool mayAdd() override;
    // Posts the item (an upload with its picture as "files") once the branches are known.
    QCoro::Task<WriteResult> add(BranchesMixinBase &branches, QPointer<QObject> owner, ItemEntry entry) override;
    // A form not saved stays usable with what was typed, whatever the server said.
    StatusRequest stateAfter(const WriteResult &result) const override;
    void openList() override;
    QCoro::Task<> reloadList() override;
    QCoro::Task<ItemRows<ItemUnit>> units(QString itemId) override;
    QCoro::Task<ItemRows<ItemAddons>> addons(QString itemId) override;
    QString categoryOf(const ItemsModel &item) const override { return item.categoryId(); }
    QString pictureUrl(const ItemsModel &item) const override;
    bool picturesOnServer() const override { return true; }
    bool checksChangedItem() const override { return true; }
    bool mayEdit(const QString &branch) override;
    void leaveUnchanged() override;
    // The fields, a new picture as "files" and the old name as "imageold".
    QCoro::Task<WriteResult> edit(ItemEntry entry) override;
    QCoro::Task<> finishEdit() override;

private:
    std::unique_ptr<OnlineItemsData> m_items;
    std::unique_ptr<OnlineCategoriesData> m_categories;
};
