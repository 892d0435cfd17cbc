#pragma once

#include "core/class/status_request.h"
#include "data/data_source/local/purchases_invoice_data/local_purchases_invoice_data.h"
#include "data/model/items_model.h"
#include "platform/controller.h"
#include "platform/json.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <cmath>

#include <optional>
#include <vector>

class MyServices;
class QWidget;

// Opens the widgets of the purchase screen's line dialogs. Controllers link no widget
// code, so the screen library installs the real one; without one nothing is shown.
class PurchaseLineDialogPresenter {
public:
    virtual ~PurchaseLineDialogPresenter() = default;
    // The add-to-cart dialog of the item, its units loaded and the first one chosen.
    virtual void openAddToCart(QWidget *parent, const ItemsModel &item, const std::vector<ItemUnit> &units,
                               const QString &chosenUnit) = 0;
    // The edit dialog of the cart line at that position.
    virtual void openEditLine(QWidget *parent, int lineIndex) = 0;
    // Closes the dialog on top of the screen, if any; true when one was open.
    virtual bool closeOpenDialog() = 0;
    // The widget a dialog is asked over, watched while the item's units are read: empty
    // once that widget is gone. Nothing when it is not watched.
    virtual QPointer<QObject> watch(QWidget *parent) { return {}; }

    static PurchaseLineDialogPresenter *current();
    static void install(PurchaseLineDialogPresenter *presenter);
};

// The item side of the Local purchase screen: categories, every catalogue item, the items
// the picker shows, the scanner's listening flag and the line dialogs' rules.
class LocalPurchasesInvoiceAddControllerImp : public Controller {
    Q_OBJECT
public:
    explicit LocalPurchasesInvoiceAddControllerImp(QObject *parent = nullptr);
    ~LocalPurchasesInvoiceAddControllerImp() override;

    void onInit() override;
    void onClose() override;

    virtual void getCategories();
    virtual void showAllItems();
    void filterData();
    void setSearchQuery(const QString &text);
    void changeCategories(int position, const QString &categoryId);
    // The category's items, read on the database worker.
    virtual void getItems(const QString &categoryId);
    // Whether the items are the shop's database's (Local) or the server's.
    virtual bool catalogueIsLocal() const { return true; }

    // The first item of allItems whose trimmed barcode equals the trimmed code (letter
    // case counts); nullptr when none.
    const ItemsModel *itemByBarcode(const QString &code) const;

    // The units of an item, in stored order; none when they cannot be read. A query: run
    // it on the database worker.
    static std::optional<std::vector<ItemUnit>> unitsOf(const QString &itemId);
    // The same from the units read with the items.
    std::vector<ItemUnit> loadedUnitsOf(const QString &itemId) const { return m_units.value(itemId); }
    // A unit's name as the interface language shows it.
    static QString unitName(const ItemUnit &unit);

    // Loads the item's units (on the database worker when they were not read with the
    // items) and opens the add-to-cart dialog; the scanner pauses while it is open. Only
    // the last item pressed opens, and never over a widget gone meanwhile.
    virtual void showAddToCartDialog(QWidget *parent, const ItemsModel &item);
    // Opens the add-to-cart dialog with the item's units, the first one chosen.
    void openAddToCart(QWidget *parent, const ItemsModel &item, const std::vector<ItemUnit> &units);
    void showEditCartItemDialog(QWidget *parent, int lineIndex);
    // A line dialog closed: the scanner listens again.
    void lineDialogClosed();

    // The line dialogs' Save: a whole quantity above 0 and a cost above 0, else the error
    // snackbar and false (the dialog stays open). On success the cart has the line.
    static bool submitAddToCart(const ItemsModel &item, const QString &quantityText, const QString &costText,
                                const QString &unit);
    static bool submitEditLine(int lineIndex, const QString &quantityText, const QString &costText);
    // The quantity as the dialogs read it: a whole number, or none.
    static std::optional<qint64> readQuantity(const QString &text);

    // While on, scans are taken; off while a line dialog, the supplier picker or a field
    // of the screen holds the keyboard.
    bool barcodeListenerActive() const { return m_listening; }
    void setBarcodeListenerActive(bool on);
    // A field of the screen lost the focus: listening again in 10 seconds.
    void restartListenerRestoreTimer();

    const Json &categories() const { return m_categories; }
    std::optional<int> selectedCategoryIndex() const { return m_selectedCategoryIndex; }
    std::optional<QString> selectedCategoryId() const { return m_selectedCategoryId; }
    const std::vector<ItemsModel> &allItems() const { return m_allItems; }
    const std::vector<ItemsModel> &shownItems() const { return m_shownItems; }
    QString searchQuery() const { return m_searchQuery; }
    StatusRequest statusRequest() const { return m_statusRequest; }
    bool showImages() const { return m_showImages; }
    // The whole catalogue is still being read (showAllItems reads it on the database
    // worker); a barcode finds nothing until it is in.
    bool readingCatalogue() const { return m_readingCatalogue; }
    // The catalogue could not be read and no item is held: a scan cannot be looked up,
    // so its code is never called unknown.
    bool catalogueUnread() const { return !m_readingCatalogue && m_allItems.empty() && readFailed(m_statusRequest); }

Q_SIGNALS:
    void listeningChanged(bool on);

protected:
    void rebuildBarcodeIndex();

    Json m_categories = Json::array();
    std::optional<int> m_selectedCategoryIndex;
    std::optional<QString> m_selectedCategoryId;
    std::vector<ItemsModel> m_allItems;
    std::vector<ItemsModel> m_shownItems;
    QString m_searchQuery;
    StatusRequest m_statusRequest = StatusRequest::none;
    bool m_showImages = true;
    bool m_listening = true;
    QTimer m_listenerRestoreTimer;

private:
    QCoro::Task<> readCategories();
    QCoro::Task<> readCategory(QString categoryId, quint64 shown);
    QCoro::Task<> readAllItems();
    QCoro::Task<> openWithReadUnits(QWidget *parent, ItemsModel item, quint64 press);

    LocalPurchasesInvoiceData m_data;
    QHash<QString, int> m_barcodeIndex;   // trimmed barcode → first position in allItems
    // Every item's units, read with the items: a scan opens its dialog without a query.
    QHash<QString, std::vector<ItemUnit>> m_units;
    bool m_unitsLoaded = false;
    quint64 m_addToCartPress = 0;
    // Counts the reads (only the newest is taken) and the changes of the shown list (a
    // category picked while the catalogue is read keeps its own list).
    quint64 m_categoriesRead = 0;
    quint64 m_catalogueRead = 0;
    quint64 m_shownList = 0;
    bool m_readingCatalogue = false;
};
