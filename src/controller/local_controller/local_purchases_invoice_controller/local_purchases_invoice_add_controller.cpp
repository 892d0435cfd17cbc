/*
 * Feeds the item picker of a purchase: it reads categories, items and units on the database
 * worker, keeps them in memory for search and barcode lookup, and passes a picked item through the
 * line dialog into the cart. Each list read takes a number from a counter before it starts, and an
 * answer whose number is no longer the latest is dropped or kept off the screen. Asking for a line
 * dialog pauses barcode listening, and lineDialogClosed resumes it, so a path that ends without a
 * dialog has to call it too.
 */
#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_add_controller.h"
#include "data/functions/item_search.h"

#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/local_controller/local_sales_cart_controller/line_quantity.h"
#include "core/functions/settings_options.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/console.h"
#include "platform/number_text.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QCoroFuture>
#include <QPointer>

#include <memory>

namespace {

// Not owned: whoever installs a presenter keeps it alive, or installs null before it goes.
PurchaseLineDialogPresenter *g_presenter = nullptr;

constexpr int kListenerRestoreMs = 10000;

// Accepts only a cost above zero. Written as !(x > 0) so that NaN is refused along with 0 and -3;
// a test for x <= 0 would let NaN through.
std::optional<double> readCost(const QString &text)
{
    const std::optional<double> value = number_text::parseNumber(text);
    if (!value || !(*value > 0))
        return std::nullopt;
    return value;
}

} // namespace

PurchaseLineDialogPresenter *PurchaseLineDialogPresenter::current()
{
    return g_presenter;
}

void PurchaseLineDialogPresenter::install(PurchaseLineDialogPresenter *presenter)
{
    g_presenter = presenter;
}

LocalPurchasesInvoiceAddControllerImp::LocalPurchasesInvoiceAddControllerImp(QObject *parent) : Controller(parent)
{
    m_showImages = settings_options::isOn(QStringLiteral("show_images"));
    m_listenerRestoreTimer.setSingleShot(true);
    m_listenerRestoreTimer.setInterval(kListenerRestoreMs);
    // Brings listening back by itself once the time has run out, even if no dialog reports its
    // closing.
    connect(&m_listenerRestoreTimer, &QTimer::timeout, this, [this] { setBarcodeListenerActive(true); });
}

LocalPurchasesInvoiceAddControllerImp::~LocalPurchasesInvoiceAddControllerImp() = default;

// The two reads run side by side and may end in either order; m_readingCatalogue settles which of
// them sets the status.
void LocalPurchasesInvoiceAddControllerImp::onInit()
{
    getCategories();
    showAllItems();
}

void LocalPurchasesInvoiceAddControllerImp::onClose()
{
    // A timer still running would turn listening on again for a closed screen.
    m_listenerRestoreTimer.stop();
}

void LocalPurchasesInvoiceAddControllerImp::getCategories()
{
    m_statusRequest = StatusRequest::loading;
    update();
    readCategories();
}

namespace {

// The categories as the database worker answers them.
struct CategoriesRead {
    // Starts as success; only the worker's catch changes it.
    StatusRequest status = StatusRequest::success;
    Json rows = Json::array();
};

// The catalogue and every item's units as the database worker answers them.
struct CatalogueRead {
    StatusRequest status = StatusRequest::success;
    std::vector<ItemsModel> items;
    QHash<QString, std::vector<ItemUnit>> units;
};

} // namespace

QCoro::Task<> LocalPurchasesInvoiceAddControllerImp::readCategories()
{
    QPointer<LocalPurchasesInvoiceAddControllerImp> alive(this);
    const quint64 read = ++m_categoriesRead;
    // The job captures nothing of the controller, so it may outlive the screen. The result travels
    // in a shared pointer, which spares copying the rows between threads.
    QFuture<std::shared_ptr<CategoriesRead>> reading = SqliteService::run([] {
        auto answer = std::make_shared<CategoriesRead>();
        try {
            for (SqlRow &row : SqliteService::db().query("SELECT * FROM categories ORDER BY id"))
                answer->rows.push_back(std::move(row));
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ Error in getCategories: ") + QString::fromUtf8(e.what()));
            answer->status = StatusRequest::serverFailure;
        }
        return answer;
    });
    std::shared_ptr<CategoriesRead> answer = co_await reading;
    // The pointer is tested first, since the counter belongs to an object that may be gone by now.
    if (!alive || read != m_categoriesRead)
        co_return;
    // After a failed read the categories loaded earlier stay in place.
    if (answer->status == StatusRequest::success)
        m_categories = std::move(answer->rows);
    // While the catalogue is still read the screen says loading; its answer sets the status.
    if (!m_readingCatalogue)
        m_statusRequest = answer->status;
    update();
}

void LocalPurchasesInvoiceAddControllerImp::showAllItems()
{
    m_selectedCategoryIndex.reset();
    m_selectedCategoryId.reset();
    m_statusRequest = StatusRequest::loading;
    update();
    readAllItems();
}

QCoro::Task<> LocalPurchasesInvoiceAddControllerImp::readAllItems()
{
    QPointer<LocalPurchasesInvoiceAddControllerImp> alive(this);
    // Two counters with different jobs: m_catalogueRead tells whether this is the newest
    // catalogue, m_shownList whether its list still belongs on the screen. If this read takes 1
    // and the user then picks a category, which takes 2, the answer still fills the items,
    // barcodes and units but leaves the shown list and the status alone.
    const quint64 read = ++m_catalogueRead;
    const quint64 shown = ++m_shownList;
    m_readingCatalogue = true;
    // Tens of thousands of item rows and their units: read and turned into records off
    // the interface thread.
    QFuture<std::shared_ptr<CatalogueRead>> reading = SqliteService::run([] {
        auto answer = std::make_shared<CatalogueRead>();
        try {
            const SqlRows rows = LocalPurchasesInvoiceData().getAllItems();
            answer->items.reserve(rows.size());
            for (const SqlRow &row : rows)
                answer->items.push_back(ItemsModel::fromJson(row));
            // Ordered by id, so the first unit of each item is the one with the lowest id;
            // openAddToCart preselects that one.
            for (const SqlRow &row : SqliteService::db().query("SELECT * FROM items_units ORDER BY id"))
                answer->units[sqlvalue::text(row["items_id"])].push_back(ItemUnit::fromJson(row));
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ Error in showAllItems: ") + QString::fromUtf8(e.what()));
            answer->status = StatusRequest::serverFailure;
        }
        return answer;
    });
    std::shared_ptr<CatalogueRead> answer = co_await reading;
    // An outdated answer leaves m_readingCatalogue set, because the newer read is still to come.
    if (!alive || read != m_catalogueRead)
        co_return;
    m_readingCatalogue = false;
    const bool showsIt = shown == m_shownList;
    if (answer->status == StatusRequest::success) {
        m_allItems = std::move(answer->items);
        // The index holds positions in m_allItems, so it must be rebuilt whenever that list is
        // replaced, before anything looks up a code.
        rebuildBarcodeIndex();
        m_units = std::move(answer->units);
        // From here on an item missing from m_units simply has no units, and the dialog opens
        // without a further read.
        m_unitsLoaded = true;
        if (showsIt)
            filterData();
    }
    if (showsIt)
        m_statusRequest = answer->status;
    update();
}

void LocalPurchasesInvoiceAddControllerImp::rebuildBarcodeIndex()
{
    m_barcodeIndex.clear();
    for (int i = 0; i < int(m_allItems.size()); ++i) {
        const QString code = m_allItems[std::size_t(i)].itemsBarcode.value_or(QString()).trimmed();
        // The first item keeps a shared barcode: with the same code at positions 3 and 9, a lookup
        // finds 3. Blank codes are left out, so they can never match.
        if (!code.isEmpty() && !m_barcodeIndex.contains(code))
            m_barcodeIndex.insert(code, i);
    }
}

// Searches the whole catalogue, whichever category is selected. The query is kept in
// m_searchQuery, so a catalogue that arrives later is filtered by it as well.
void LocalPurchasesInvoiceAddControllerImp::filterData()
{
    m_shownItems = item_search::matching(m_allItems, m_searchQuery);
}

void LocalPurchasesInvoiceAddControllerImp::setSearchQuery(const QString &text)
{
    m_searchQuery = text;
    filterData();
    update();
}

void LocalPurchasesInvoiceAddControllerImp::changeCategories(int position, const QString &categoryId)
{
    m_selectedCategoryIndex = position;
    m_selectedCategoryId = categoryId;
    getItems(categoryId);
    update();
}

void LocalPurchasesInvoiceAddControllerImp::getItems(const QString &categoryId)
{
    // Taking a new number here also keeps a catalogue read still under way from replacing the
    // category's items.
    const quint64 shown = ++m_shownList;
    m_shownItems.clear();
    m_statusRequest = StatusRequest::loading;
    update();
    readCategory(categoryId, shown);
}

// The id is taken by value because the coroutine goes on after the caller's string may have gone.
// An empty result means the read failed, which keeps it apart from a category that holds no items.
QCoro::Task<> LocalPurchasesInvoiceAddControllerImp::readCategory(QString categoryId, quint64 shown)
{
    QPointer<LocalPurchasesInvoiceAddControllerImp> alive(this);
    using Read = std::optional<std::vector<ItemsModel>>;
    QFuture<Read> reading = SqliteService::run([categoryId]() -> Read {
        try {
            std::vector<ItemsModel> items;
            for (const SqlRow &row : LocalPurchasesInvoiceData().getItemsByCategory(categoryId))
                items.push_back(ItemsModel::fromJson(row));
            return items;
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ Error in getItems: ") + QString::fromUtf8(e.what()));
            return std::nullopt;
        }
    });
    Read items = co_await reading;
    // A later choice of category, or the screen gone, drops this answer.
    if (!alive || shown != m_shownList)
        co_return;
    if (items) {
        m_shownItems = std::move(*items);
        m_statusRequest = StatusRequest::success;
    } else {
        // The list stays empty, as getItems cleared it before the read.
        m_statusRequest = StatusRequest::serverFailure;
    }
    update();
}

// Trims the code just as the index does. The result points into m_allItems and is valid only until
// the next catalogue answer, so callers must not hold on to it.
const ItemsModel *LocalPurchasesInvoiceAddControllerImp::itemByBarcode(const QString &code) const
{
    const QString key = code.trimmed();
    if (key.isEmpty())
        return nullptr;
    const auto it = m_barcodeIndex.constFind(key);
    if (it == m_barcodeIndex.constEnd() || *it >= static_cast<int>(m_allItems.size()))
        return nullptr;
    return &m_allItems[std::size_t(*it)];
}

// Tells a failed read (nullopt) from an item without units (an empty list). It runs on the
// database worker when called from openWithReadUnits, so it must not touch the controller's state.
std::optional<std::vector<ItemUnit>> LocalPurchasesInvoiceAddControllerImp::unitsOf(const QString &itemId)
{
    std::vector<ItemUnit> units;
    try {
        for (const SqlRow &row : SqliteService::db().query("SELECT * FROM items_units WHERE items_id = ? ORDER BY id", {itemId}))
            units.push_back(ItemUnit::fromJson(row));
    } catch (const std::exception &e) {
        console::line(QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    return units;
}

QString LocalPurchasesInvoiceAddControllerImp::unitName(const ItemUnit &unit)
{
    const MyServices *services = MyServices::find();
    // Arabic is also the choice when the services are not there yet.
    const bool arabic = !services || services->lang() == QLatin1String("ar");
    return arabic ? unit.unitNameAr : unit.unitNameEn;
}

void LocalPurchasesInvoiceAddControllerImp::showAddToCartDialog(QWidget *parent, const ItemsModel &item)
{
    // Paused from the press on, not only once the dialog is up, since the units may still have to
    // be read.
    setBarcodeListenerActive(false);
    // Outdates an earlier press whose units are still being read. That one then ends without
    // resuming the listening, which now belongs to this press.
    const quint64 press = ++m_addToCartPress;
    if (m_unitsLoaded)
        openAddToCart(parent, item, m_units.value(item.itemsId));
    else
        openWithReadUnits(parent, item, press);
}

QCoro::Task<> LocalPurchasesInvoiceAddControllerImp::openWithReadUnits(QWidget *parent, ItemsModel item, quint64 press)
{
    QPointer<LocalPurchasesInvoiceAddControllerImp> self(this);
    PurchaseLineDialogPresenter *presenter = PurchaseLineDialogPresenter::current();
    const QPointer<QObject> over = presenter && parent ? presenter->watch(parent) : QPointer<QObject>();
    // Remembers whether there was a widget to watch; after the wait, a null pointer alone could
    // not tell a widget that went from one that was never watched.
    const bool watched = !over.isNull();
    QFuture<std::optional<std::vector<ItemUnit>>> reading = SqliteService::run([id = item.itemsId] { return unitsOf(id); });
    const std::optional<std::vector<ItemUnit>> units = co_await reading;
    // A later press opens its own dialog.
    if (!self || press != m_addToCartPress)
        co_return;
    if (!units)
        CustomDefaultDialogs::error(trKey("105"), trKey("read_failed"));
    // Without the item's units no line is offered; nor over a widget that went.
    if (!units || (watched && !over)) {
        // No dialog will open and report its closing, so listening is resumed here.
        lineDialogClosed();
        co_return;
    }
    // An unwatched parent is not passed on, as nothing tells whether it still exists after the
    // wait.
    openAddToCart(watched ? parent : nullptr, item, *units);
}

void LocalPurchasesInvoiceAddControllerImp::openAddToCart(QWidget *parent, const ItemsModel &item,
                                                          const std::vector<ItemUnit> &units)
{
    const QString chosen = units.empty() ? QString() : unitName(units.front());
    if (PurchaseLineDialogPresenter *presenter = PurchaseLineDialogPresenter::current())
        presenter->openAddToCart(parent, item, units, chosen);
    else
        lineDialogClosed();
}

void LocalPurchasesInvoiceAddControllerImp::showEditCartItemDialog(QWidget *parent, int lineIndex)
{
    setBarcodeListenerActive(false);
    ++m_addToCartPress;   // an item still read opens no dialog over this one
    if (PurchaseLineDialogPresenter *presenter = PurchaseLineDialogPresenter::current())
        presenter->openEditLine(parent, lineIndex);
    else
        lineDialogClosed();
}

void LocalPurchasesInvoiceAddControllerImp::lineDialogClosed()
{
    setBarcodeListenerActive(true);
}

std::optional<qint64> LocalPurchasesInvoiceAddControllerImp::readQuantity(const QString &text)
{
    return number_text::parseWhole(text);
}

// Returns true only once the line has been handed to the cart; on false a message has been shown
// and the cart is untouched.
bool LocalPurchasesInvoiceAddControllerImp::submitAddToCart(const ItemsModel &item, const QString &quantityText,
                                                            const QString &costText, const QString &unit)
{
    // Unreadable text becomes 0 and so fails the same check as a zero or negative quantity.
    const qint64 quantity = readQuantity(quantityText).value_or(0);
    const std::optional<double> cost = readCost(costText);
    auto *cart = Registry::instance().find<LocalPurchasesCartController>();
    if (quantity <= 0 || !cost || !cart) {
        CustomDefaultDialogs::error(trKey("105"), trKey("225"));
        return false;
    }
    // The line it merges into (same item, same unit) holds no more than a line can.
    qint64 inCart = 0;
    for (const CartItemsModel &line : cart->cartItems())
        if (line.items.itemsId == item.itemsId && line.unit.value_or(QString()).trimmed() == unit.trimmed())
            inCart = line.quantity;
    // Compared by subtraction, because adding a huge typed quantity to the one in the cart could
    // overflow. With a limit of 100 and 30 in the cart, 70 passes and 71 is refused.
    if (quantity > line_quantity::kMax - inCart) {
        // A figure no line holds (a code that reached the quantity): the cart stays as it is.
        const line_quantity::Refusal refusal = line_quantity::tooLarge();
        CustomDefaultDialogs::error(refusal.title, refusal.message);
        return false;
    }
    // An empty unit goes in as no unit; the comparison above treats the two as equal.
    cart->addToCart(item, quantity, unit.isEmpty() ? OptText() : OptText(unit), *cost);
    CustomDefaultDialogs::success(trKey("107"), trKey("108"));
    return true;
}

bool LocalPurchasesInvoiceAddControllerImp::submitEditLine(int lineIndex, const QString &quantityText,
                                                           const QString &costText)
{
    const qint64 quantity = readQuantity(quantityText).value_or(0);
    const std::optional<double> cost = readCost(costText);
    auto *cart = Registry::instance().find<LocalPurchasesCartController>();
    // The line is looked up again because the index comes from when the dialog was opened. The
    // cart is tested first, so lineAt is not called on null.
    if (quantity <= 0 || !cost || !cart || !cart->lineAt(lineIndex)) {
        CustomDefaultDialogs::error(trKey("105"), trKey("106"));
        return false;
    }
    // Unlike adding, the line's present quantity is not counted in: the typed figure is checked
    // against the limit by itself.
    if (quantity > line_quantity::kMax) {
        const line_quantity::Refusal refusal = line_quantity::tooLarge();
        CustomDefaultDialogs::error(refusal.title, refusal.message);
        return false;
    }
    cart->editLine(lineIndex, quantity, *cost);
    CustomDefaultDialogs::success(trKey("113"), trKey("114"));
    return true;
}

void LocalPurchasesInvoiceAddControllerImp::setBarcodeListenerActive(bool on)
{
    // The timer is stopped before the early return, so a call that finds listening already on
    // still cancels a pending restore. The signal goes out only on a real change.
    if (on)
        m_listenerRestoreTimer.stop();
    if (m_listening == on)
        return;
    m_listening = on;
    Q_EMIT listeningChanged(on);
}

void LocalPurchasesInvoiceAddControllerImp::restartListenerRestoreTimer()
{
    // Starting a running timer begins the full time anew: calls at 0 s and 6 s bring listening
    // back at 16 s, not at 10 s.
    m_listenerRestoreTimer.start();
}
