#pragma once

#include "core/class/status_request.h"
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"
#include "data/model/invoice_addons_model.h"
#include "data/model/items_model.h"
#include "platform/controller.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class MyServices;
class QWidget;
class SalesLineDialogState;
class LocalAddItemsControllerImp;

// Opens the widgets of the sales screen's dialogs. Controllers link no widget code, so
// the screen library installs the real presenter; without one the dialogs are prepared
// but not shown (headless use and tests).
class SalesLineDialogPresenter {
public:
    virtual ~SalesLineDialogPresenter() = default;
    // Shows the add-to-cart or edit-line dialog over the state; answers at once.
    virtual void openLineDialog(QWidget *parent, std::shared_ptr<SalesLineDialogState> state) = 0;
    // Shows the quick add-item dialog over the catalogue form; answers at once.
    virtual void openAddItemDialog(QWidget *parent) = 0;
    // Closes the modal dialog on top of the application, if any; true when one was open.
    virtual bool closeOpenDialog() = 0;
    // The widget a line dialog is asked over, watched while the item's choices are read:
    // empty once that widget is gone. Nothing when it is not watched.
    virtual QPointer<QObject> watch(QWidget *parent) { return {}; }

    static SalesLineDialogPresenter *current();
    static void install(SalesLineDialogPresenter *presenter);
};

// The item side of the Local sales screen: categories, every catalogue item, the items
// the picker shows (all, one category's or a search's), and the line dialogs.
class LocalSalesInvoiceAddController : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;

    virtual void getCategories() = 0;
    virtual void showAllItems() = 0;
    virtual void filterData() = 0;
    virtual void setSearchQuery(const QString &text) = 0;
    virtual void changeCategories(int position, const QString &categoryId) = 0;
    virtual void getItems(const QString &categoryId) = 0;

    // The add-to-cart dialog for an item: units and add-ons loaded, then shown.
    virtual void showAddToCartDialog(QWidget *parent, const ItemsModel &item) = 0;
    // The edit dialog of the cart line at that position of the registered cart.
    virtual void showEditCartItemDialog(QWidget *parent, int lineIndex) = 0;
    // The quick add-item dialog over the registered catalogue form.
    virtual void showAddItemDialog(QWidget *parent) = 0;
    // Whether the items come from the local database (their units can be read there).
    virtual bool catalogueIsLocal() const { return true; }
    // Whether the picker offers that dialog (it writes the local catalogue).
    virtual bool offersQuickAdd() const { return catalogueIsLocal(); }
};

class LocalSalesInvoiceAddControllerImp : public LocalSalesInvoiceAddController {
    Q_OBJECT
public:
    explicit LocalSalesInvoiceAddControllerImp(QObject *parent = nullptr);
    ~LocalSalesInvoiceAddControllerImp() override;

    // The rows of the catalogue shown first, more than a screen holds, while the whole
    // catalogue is still being read.
    static constexpr int kFirstRows = 120;

    void onInit() override;

    void getCategories() override;
    void showAllItems() override;
    void filterData() override;
    void setSearchQuery(const QString &text) override;
    void changeCategories(int position, const QString &categoryId) override;
    void getItems(const QString &categoryId) override;

    void showAddToCartDialog(QWidget *parent, const ItemsModel &item) override;
    void showEditCartItemDialog(QWidget *parent, int lineIndex) override;
    void showAddItemDialog(QWidget *parent) override;

    // The prepared state of the two line dialogs (units and add-ons loaded into the
    // catalogue form controller), without showing anything; nullptr when the line does
    // not exist, when a later dialog was asked for meanwhile, or when the item's choices
    // could not be read (that is told). The presenter (if any) is handed the same state.
    QCoro::Task<std::shared_ptr<SalesLineDialogState>> prepareAddToCart(ItemsModel item);
    QCoro::Task<std::shared_ptr<SalesLineDialogState>> prepareEditLine(int lineIndex);

    // The add-ons chosen in a line dialog as cart add-ons, in the dialog's order.
    struct ChosenAddon {
        QString name;
        qint64 quantity = 1;
        double price = 0;
    };
    static std::vector<InvoiceAddonsModel> convertAddonsMapToList(const std::vector<ChosenAddon> &chosenAddons);

    // The first item of allItems whose trimmed barcode equals the trimmed code (letter
    // case counts); nullptr when none.
    const ItemsModel *itemByBarcode(const QString &code) const;

    const Json &categories() const { return m_categories; }
    std::optional<int> selectedCategoryIndex() const { return m_selectedCategoryIndex; }
    const std::vector<ItemsModel> &shownItems() const { return m_shownItems; }
    std::optional<QString> selectedCategoryId() const { return m_selectedCategoryId; }
    StatusRequest statusRequest() const { return m_statusRequest; }
    const std::vector<ItemsModel> &allItems() const { return m_allItems; }
    // The whole catalogue is still being read (showAllItems reads it on the database
    // worker); a barcode finds nothing until it is in.
    bool readingCatalogue() const { return m_readingCatalogue; }
    // The catalogue could not be read and no item is held: a scan cannot be looked up,
    // so its code is never called unknown.
    bool catalogueUnread() const { return !m_readingCatalogue && m_allItems.empty() && readFailed(m_statusRequest); }
    QString searchQuery() const { return m_searchQuery; }
    MyServices *myServices() const { return m_myServices; }
    LocalSalesInvoiceData &salesInvoiceData() { return m_salesInvoiceData; }

Q_SIGNALS:
    // A line dialog was prepared (and handed to the presenter, if any).
    void lineDialogOpened(std::shared_ptr<SalesLineDialogState> state);

protected:
    // Loads the item's units and add-ons into the catalogue form of the line dialogs
    // (Local: the database, on its worker; Online: the server). Answers whether they were
    // read: a dialog never offers an item without the units it has.
    virtual QCoro::Task<bool> loadLineChoices(LocalAddItemsControllerImp *form, QString itemId);
    void rebuildBarcodeIndex();

private:
    QCoro::Task<> readAllItems();
    // The categories, and the items of one, read on the database worker.
    QCoro::Task<> readCategories();
    QCoro::Task<> readCategoryItems(QString categoryId);
    QCoro::Task<> openLineDialog(QWidget *parent, QCoro::Task<std::shared_ptr<SalesLineDialogState>> prepared);
    // After the item's choices were read: whether the dialog still opens (the read that
    // failed is told).
    static bool choicesStillWanted(const QPointer<LocalSalesInvoiceAddControllerImp> &self, quint64 token,
                                   const QPointer<LocalAddItemsControllerImp> &form, bool read);

protected:
    // Only the latest line dialog asked for opens: the choices of an earlier item
    // arriving late never fill it.
    quint64 m_lineDialogToken = 0;

    Json m_categories = Json::array();
    std::optional<int> m_selectedCategoryIndex;
    std::vector<ItemsModel> m_shownItems;
    std::optional<QString> m_selectedCategoryId;
    StatusRequest m_statusRequest = StatusRequest::none;
    LocalSalesInvoiceData m_salesInvoiceData;
    std::vector<ItemsModel> m_allItems;
    QString m_searchQuery;
    MyServices *m_myServices = nullptr;
    QHash<QString, int> m_barcodeIndex;   // trimmed barcode → first position in allItems
    // Counts the catalogue reads (only the newest is taken) and the changes of the shown
    // list (a category picked while the catalogue is read keeps its own list).
    quint64 m_catalogueRead = 0;
    quint64 m_shownList = 0;
    bool m_readingCatalogue = false;
};
