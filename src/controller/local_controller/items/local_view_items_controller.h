#pragma once

#include "controller/local_controller/items/catalogue_form.h"
#include "controller/shared/branches_mixin.h"
#include "core/class/server_write.h"
#include "core/class/unknown_writes.h"
#include "core/class/status_request.h"
#include "data/model/items_model.h"
#include "platform/controller.h"
#include "platform/pdf_document.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class MyServices;
class ThermalPrinterChannel;

// What an items load was answered; `how` as catalogue_form::readListReply tells it.
struct ItemsAnswer {
    catalogue_form::ListReply how = catalogue_form::ListReply::read;
    StatusRequest status = StatusRequest::failure;
    std::vector<ItemsModel> items;
    // Unread: the rows on screen go too.
    bool dropRows = false;
    // Nothing was asked for a user who may see no branch: told once the list updated.
    bool noBranch = false;
};

// What became of an item's delete; its words are empty when they were shown already.
struct ItemDeleted {
    WriteResult written;
    bool done() const { return written.done(); }
};

// An entry of the category filter.
struct ItemsCategoryEntry {
    QString id;
    QString name;
};

// Where the items live: the shop's database (Local) or the business server within the
// user's branch reach (Online). The list, its narrowing and its delete are the same for
// both; what the user sees differ only by these answers.
class ItemsBackend {
public:
    virtual ~ItemsBackend() = default;

    // "/local" or "/online": the forms' routes are this and "ItemsAdd", "ItemsEdit".
    virtual QString routePrefix() const = 0;
    // The pictures come from the business server.
    virtual bool picturesOnServer() const = 0;
    // The list is narrowed by a branch too (its filter stands beside the categories').
    virtual bool filtersByBranch() const = 0;
    // The first rows are read on their own and shown a page at a time, the whole
    // catalogue following; the rows go as a load starts and when it fails.
    virtual bool readsInPages() const = 0;
    // Search, category and branch filters apply together and stay applied over a load
    // or a delete. Otherwise the latest search or category choice replaces the other,
    // a load or a delete shows every item again.
    virtual bool combinesFilters() const = 0;
    // The list is asked for once the user and the branches are known.
    virtual bool needsBranches() const = 0;
    // The list is read again whenever its screen is shown again.
    virtual bool readsAgainOnReturn() const = 0;

    // The item's category as the filter compares it.
    virtual QString categoryOf(const ItemsModel &item) const = 0;
    // The category filter's entries of the catalogue.
    virtual std::vector<ItemsCategoryEntry> categoryEntries(const std::vector<ItemsModel> &items) const = 0;
    // The address of an item's picture on the server; empty when it has none or it is
    // stored with the shop.
    virtual QString pictureUrl(const ItemsModel &item) const = 0;

    // Reads the items, only the first `firstRows` when given. `branches` is the list's
    // branch state, read before the first suspension only.
    virtual QCoro::Task<ItemsAnswer> load(BranchesMixinBase &branches, std::optional<int> firstRows) = 0;
    // The whole catalogue was read.
    virtual void loaded(const std::vector<ItemsModel> &items) = 0;
    // Deletes the item with its picture's name.
    virtual QCoro::Task<ItemDeleted> remove(QString id, QString image) = 0;
};

// The shop's database.
class LocalItemsBackend : public ItemsBackend {
public:
    QString routePrefix() const override { return QStringLiteral("/local"); }
    bool picturesOnServer() const override { return false; }
    bool filtersByBranch() const override { return false; }
    bool readsInPages() const override { return true; }
    bool combinesFilters() const override { return false; }
    bool needsBranches() const override { return false; }
    bool readsAgainOnReturn() const override { return true; }
    QString categoryOf(const ItemsModel &item) const override { return item.categoriesId; }
    // Distinct category ids in the order each first occurs, with the name (current
    // language) of the last item that carried it.
    std::vector<ItemsCategoryEntry> categoryEntries(const std::vector<ItemsModel> &items) const override;
    QString pictureUrl(const ItemsModel &) const override { return {}; }
    QCoro::Task<ItemsAnswer> load(BranchesMixinBase &branches, std::optional<int> firstRows) override;
    void loaded(const std::vector<ItemsModel> &) override {}
    QCoro::Task<ItemDeleted> remove(QString id, QString image) override;
};

// The items list in both modes: every item within reach, narrowed by a search text, a
// category and (Online) a branch; delete, the add and edit screens, and the barcode labels.
class LocalViewItemsControllerImp : public BranchesMixin<Controller> {
    Q_OBJECT
public:
    // Without a backend, the shop's database.
    explicit LocalViewItemsControllerImp(std::shared_ptr<ItemsBackend> backend = nullptr);
    Q_DISABLE_COPY_MOVE(LocalViewItemsControllerImp)

    void onInit() override;

    ItemsBackend &backend() const { return *m_backend; }

    StatusRequest statusRequest = StatusRequest::none;
    MyServices *services = nullptr;
    std::vector<ItemsModel> allItems;
    std::vector<ItemsModel> shownItems;
    std::optional<QString> selectedCategoryId;
    QString currentBranchFilter = QStringLiteral("all");
    // Read in pages, the table shows the first rows of shownItems, a page more on each
    // request: a catalogue of thousands is not laid out at once.
    static constexpr int kPageRows = 100;
    int shownRows = kPageRows;
    void showMore();
    // The rows of shownItems the table shows.
    int rowsOnScreen() const;
    // Whether the catalogue beyond its first page is still being read.
    bool readingRest() const { return m_readingRest; }
    ThermalPrinterChannel *printer = nullptr;

    // Reloads every item: the status is loading until the answer is in; a failed read
    // shows its status. Of two reloads, only the later one's answer is taken, and the
    // narrowing in force is applied to it.
    QCoro::Task<> getData();
    // The text stays in force (as it stays in the field) over later filter changes.
    void search(const QString &text);
    // The filters applied again, as a category choice does.
    void filter();
    void selectCategory(const std::optional<QString> &categoryId);
    void applyBranchFilter(const QString &branchId);
    void clearFilters();
    // Deletes the item and, once its store confirmed, drops it from the list; a refusal
    // or failure keeps the row and is told. Answers whether it was deleted (the screen
    // tells the success).
    QCoro::Task<bool> deleteItem(QString id, QString image = {});
    bool isDeleting(const QString &id) const { return m_deleting.contains(id); }
    QString searchText() const { return m_searchText; }

    using CategoryEntry = ItemsCategoryEntry;
    std::vector<CategoryEntry> categoryEntries() const { return m_backend->categoryEntries(allItems); }

    void goToEditItem(const ItemsModel &item);
    void goToAddItem();

    // Barcode labels. The copy count travels as an argument (1 to 100); the stored
    // "number_of_copies" is only the options dialog's starting value.
    static constexpr int kMaxLabelCopies = 100;
    // The copies field read as a whole number; a text that is not one counts as 1.
    static int readCopies(const QString &text);
    // The message key refusing a copy count ("1877", "1878"); empty when it is accepted.
    static QString copiesRefusal(int copies);
    // The dialog's starting copy count: "number_of_copies", 1 when unset.
    int savedCopies() const;
    // One 58 mm page per copy: rules, the item number, the name, the Code 128 symbol
    // and the code as text, and "Copy i From n" from two copies on.
    static pdf::Document barcodeLabels(const QString &barcode, const QString &name, const QString &id, int copies);

    QCoro::Task<> printBarcode(QString barcode, QString nameAr, QString nameEn, QString id, int copies);
    QCoro::Task<> _printBarcodeThermalPDF(QString barcode, QString nameAr, QString nameEn, QString id, int copies,
                                          bool autoPrint);
    QCoro::Task<> _printBarcodeThermalBluetooth(QString barcode, QString nameAr, QString nameEn, QString id,
                                                int copies);

private:
    unknown_writes::ListRead m_heldRead{{QString::fromLatin1(unknown_writes::kItem)}};
    // shownItems from allItems by the filters the narrowing in force asks for.
    void narrow();
    // A read answer taken; the pages shown stay when it only completes them.
    void take(ItemsAnswer answer, bool keepPage);
    bool passes(const ItemsModel &item, bool byText) const;

    std::shared_ptr<ItemsBackend> m_backend;
    RequestTokens m_loads;
    QString m_searchText;
    // The last search or category choice, applied again to a catalogue that comes later
    // (when the filters do not combine).
    enum class Narrowing { none, search, filter };
    Narrowing m_narrowing = Narrowing::none;
    bool m_readingRest = false;
    QStringList m_deleting;
};

Q_DECLARE_METATYPE(ItemsModel)
