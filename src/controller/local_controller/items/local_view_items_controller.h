#pragma once

#include "core/class/status_request.h"
#include "data/data_source/local/items_data/local_items_data.h"
#include "data/model/items_model.h"
#include "platform/controller.h"
#include "platform/pdf_document.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <vector>

class MyServices;
class ThermalPrinterChannel;

// The items list: every item of the catalogue, narrowed by a search text or a category;
// delete, the add and edit screens, and the barcode labels.
class LocalViewItemsController : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;
    virtual void getData() = 0;
    virtual void search(const QString &text) = 0;
    virtual void filter() = 0;
    virtual bool deleteItem(const QString &id) = 0;
};

class LocalViewItemsControllerImp : public LocalViewItemsController {
    Q_OBJECT
public:
    LocalViewItemsControllerImp();

    void onInit() override;

    StatusRequest statusRequest = StatusRequest::none;
    MyServices *services = nullptr;
    std::vector<ItemsModel> allItems;
    std::vector<ItemsModel> shownItems;
    std::optional<QString> selectedCategoryId;
    // The table shows the first rows of shownItems, a page more on each request: a
    // catalogue of thousands is not laid out at once.
    static constexpr int kPageRows = 100;
    int shownRows = kPageRows;
    void showMore();
    // Whether the catalogue beyond its first page is still being read.
    bool readingRest() const { return m_readingRest; }
    ThermalPrinterChannel *printer = nullptr;

    // Reloads every item on the database worker: the status is loading until the answer
    // is in; a failed read shows the error and the failure status. Of two reloads, only
    // the later one's answer is taken.
    void getData() override;
    void search(const QString &text) override;
    void filter() override;
    // Deletes the item; answers true only when the database deleted it (a failure is
    // shown and the table keeps its rows).
    bool deleteItem(const QString &id) override;

    // The category filter's entries: distinct category ids of allItems in the order each
    // first occurs, with the name (current language) of the last item that carried it.
    struct CategoryEntry {
        QString id;
        QString name;
    };
    std::vector<CategoryEntry> categoryEntries() const;
    void selectCategory(const std::optional<QString> &categoryId);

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
    // shownItems from allItems by the chosen category, and the search text when asked.
    void narrow(bool byText);

    LocalItemsData m_items;
    QString m_searchText;
    quint64 m_loadGeneration = 0;
    // The last search or category choice, applied again to a catalogue that comes later.
    enum class Narrowing { none, search, filter };
    Narrowing m_narrowing = Narrowing::none;
    bool m_readingRest = false;
    void take(std::vector<ItemsModel> items, bool keepPage);
};

Q_DECLARE_METATYPE(ItemsModel)
