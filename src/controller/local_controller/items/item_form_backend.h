#pragma once

#include "core/class/status_request.h"
#include "core/class/write_result.h"
#include "data/model/categories_model.h"
#include "data/model/items_model.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

class BranchesMixinBase;
class Controller;

// An item as the add and edit forms save it.
struct ItemEntry {
    QString id;   // on edit
    QString nameAr;
    QString nameEn;
    QString descriptionAr;
    QString descriptionEn;
    QString barcode;
    QString categoryId;
    std::vector<Json> units;
    std::vector<Json> addons;
    std::optional<QString> picture;   // a picture chosen in the form
    QString storedPicture;            // on edit: the item's picture as stored
    QString branchId;                 // on edit: the branch it is saved to
};

// One item's units or add-ons as a cart dialog reads them.
template <class Row>
struct ItemRows {
    StatusRequest status = StatusRequest::failure;
    std::vector<Row> rows;
};

// Where the item forms read and save: the shop's database (Local) or the business server
// within the station's branch (Online). The forms, their checks and their messages are
// the same for both.
class ItemFormBackend {
public:
    virtual ~ItemFormBackend() = default;

    // The add form opened.
    virtual void addFormOpened() = 0;
    // The forms ask for the user and the branches as they open.
    virtual bool needsBranches() const = 0;
    // Whether anything can be read or saved at all (nothing is told).
    virtual bool connected() const = 0;

    // The categories the forms offer, into `into`, the form's status following.
    virtual QCoro::Task<> loadCategories(Controller *owner, std::vector<CategoriesModel> &into,
                                         StatusRequest &status) = 0;
    // Whether the store holds an item with the code; false when it cannot tell.
    virtual bool barcodeInUse(const QString &code) = 0;

    // Whether a new item may be sent; a refusal is told here.
    virtual bool mayAdd() = 0;
    // Stores a new item; `branches` is the form's branch state.
    virtual QCoro::Task<WriteResult> add(BranchesMixinBase &branches, QPointer<QObject> owner, ItemEntry entry) = 0;
    // The form's state after a write.
    virtual StatusRequest stateAfter(const WriteResult &result) const = 0;
    // After an add for the next item: the list is left open behind the form.
    virtual void openList() = 0;
    // After an add for the next item: the list read again. The form may be gone.
    virtual QCoro::Task<> reloadList() = 0;

    virtual QCoro::Task<ItemRows<ItemUnit>> units(QString itemId) = 0;
    virtual QCoro::Task<ItemRows<ItemAddons>> addons(QString itemId) = 0;

    // The item's category as the edit form shows it.
    virtual QString categoryOf(const ItemsModel &item) const = 0;
    // The address of the stored picture; empty when it has none or it is kept with the shop.
    virtual QString pictureUrl(const ItemsModel &item) const = 0;
    virtual bool picturesOnServer() const = 0;
    // A changed item is held to the add form's checks (a category, units when asked).
    virtual bool checksChangedItem() const = 0;
    // Whether the item may be saved to `branch`; a refusal is told here.
    virtual bool mayEdit(const QString &branch) = 0;
    // An edit with nothing changed leaves for the list.
    virtual void leaveUnchanged() = 0;
    virtual QCoro::Task<WriteResult> edit(ItemEntry entry) = 0;
    // After a saved edit: the success told and the list read again. The form may be gone.
    virtual QCoro::Task<> finishEdit() = 0;
};

// The shop's database.
class LocalItemFormBackend : public ItemFormBackend {
public:
    void addFormOpened() override {}
    bool needsBranches() const override { return false; }
    bool connected() const override { return true; }
    QCoro::Task<> loadCategories(Controller *owner, std::vector<CategoriesModel> &into, StatusRequest &status) override;
    bool barcodeInUse(const QString &code) override;
    bool mayAdd() override { return true; }
    // The picture is copied to the shop's pictures first.
    QCoro::Task<WriteResult> add(BranchesMixinBase &branches, QPointer<QObject> owner, ItemEntry entry) override;
    // A saved form keeps showing its work until the list is back; one not saved stays usable.
    StatusRequest stateAfter(const WriteResult &result) const override;
    void openList() override;
    QCoro::Task<> reloadList() override;
    QCoro::Task<ItemRows<ItemUnit>> units(QString itemId) override;
    QCoro::Task<ItemRows<ItemAddons>> addons(QString itemId) override;
    QString categoryOf(const ItemsModel &item) const override { return item.categoriesId; }
    QString pictureUrl(const ItemsModel &) const override { return {}; }
    bool picturesOnServer() const override { return false; }
    bool checksChangedItem() const override { return false; }
    bool mayEdit(const QString &) override { return true; }
    void leaveUnchanged() override;
    QCoro::Task<WriteResult> edit(ItemEntry entry) override;
    QCoro::Task<> finishEdit() override;
};
