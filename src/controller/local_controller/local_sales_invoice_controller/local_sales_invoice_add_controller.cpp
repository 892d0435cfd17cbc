/*
 * Runs the item side of the sales screen: it reads categories and items, narrows them by category
 * or search text, and prepares the dialogs that add an item to the cart or edit a cart line. Reads
 * run through SqliteService, and their results are applied after a co_await, once a QPointer shows
 * that the controller still lives. Item reads and dialogs also compare counters, so that an answer
 * overtaken by a later request is dropped. m_allItems holds the whole catalogue for search and
 * barcodes, m_shownItems the list on display. Dialogs are opened through the installed
 * SalesLineDialogPresenter.
 */
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "core/functions/money.h"
#include "data/functions/item_search.h"

#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller_line_dialog.h"
#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QCoroFuture>
#include <QPointer>
#include "core/functions/settings_options.h"

namespace {

// Null until install() is called, so users of current() test it first. The pointer is only
// borrowed: nothing here deletes it.
SalesLineDialogPresenter *g_presenter = nullptr;

} // namespace

SalesLineDialogPresenter *SalesLineDialogPresenter::current()
{
    return g_presenter;
}

void SalesLineDialogPresenter::install(SalesLineDialogPresenter *presenter)
{
    g_presenter = presenter;
}

LocalSalesInvoiceAddControllerImp::LocalSalesInvoiceAddControllerImp(QObject *parent)
    : LocalSalesInvoiceAddController(parent), m_myServices(MyServices::find())
{
}

LocalSalesInvoiceAddControllerImp::~LocalSalesInvoiceAddControllerImp() = default;

// Starts both reads without waiting for either, so their answers may come in any order;
// m_readingCatalogue keeps the categories from reporting success while the items are still on
// their way.
void LocalSalesInvoiceAddControllerImp::onInit()
{
    getCategories();
    showAllItems();
}

void LocalSalesInvoiceAddControllerImp::getCategories()
{
    m_statusRequest = StatusRequest::loading;
    update();
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle. That is why the coroutine must check for itself that the controller still exists.
    readCategories();
}

QCoro::Task<> LocalSalesInvoiceAddControllerImp::readCategories()
{
    QPointer<LocalSalesInvoiceAddControllerImp> alive(this);
    // The lambda runs off the interface thread, so it captures nothing of the controller and hands
    // its result back in a shared pointer.
    QFuture<std::shared_ptr<std::pair<StatusRequest, Json>>> reading = SqliteService::run([] {
        // Starts as success with an empty array, so a good reply that has no "categories" array
        // counts as a shop without categories.
        auto answer = std::make_shared<std::pair<StatusRequest, Json>>(StatusRequest::success, Json::array());
        try {
            const Json reply = LocalSalesInvoiceData().getCategories();
            const auto it = reply.find("categories");
            // The data source answers a read that failed so: it is said as one.
            if (reply.value("status", "") != "success")
                answer->first = StatusRequest::serverFailure;
            else if (it != reply.end() && it->is_array())
                answer->second = *it;
        } catch (const std::exception &) {
            // Exceptions end here and become a status, so the waiting coroutine has one way to
            // learn of a failure.
            answer->first = StatusRequest::serverFailure;
        }
        return answer;
    });
    const std::shared_ptr<std::pair<StatusRequest, Json>> answer = co_await reading;
    if (!alive)
        co_return;
    // Read again, the categories replace those shown.
    if (answer->first == StatusRequest::success)
        m_categories = std::move(answer->second);
    // The catalogue's own read, still out, tells its state when it comes.
    if (!m_readingCatalogue || answer->first != StatusRequest::success)
        m_statusRequest = answer->first;
    update();
}

// Drops the category but keeps the search text, which readAllItems applies again through
// filterData.
void LocalSalesInvoiceAddControllerImp::showAllItems()
{
    m_selectedCategoryIndex.reset();
    m_selectedCategoryId.reset();
    m_statusRequest = StatusRequest::loading;
    update();
    readAllItems();
}

namespace {

// The catalogue as the database worker answers it.
struct CatalogueRead {
    StatusRequest status = StatusRequest::success;
    std::optional<std::vector<ItemsModel>> items;   // none: no list in the answer
};

} // namespace

namespace {

// The catalogue's rows in id order, the first `limit` of them when given, turned into
// records on the database worker.
std::shared_ptr<CatalogueRead> readCatalogue(std::optional<int> limit)
{
    // Three outcomes matter to the caller: a failed read leaves items unset, a reply without a
    // list sets an empty one, and a good read sets the records.
    auto answer = std::make_shared<CatalogueRead>();
    try {
        const Json reply = limit ? LocalSalesInvoiceData().getFirstItems(*limit) : LocalSalesInvoiceData().getItemsView();
        if (reply.value("status", "") != "success") {
            answer->status = StatusRequest::serverFailure;
            return answer;
        }
        const auto it = reply.find("data");
        if (it == reply.end() || !it->is_array()) {
            answer->status = StatusRequest::failure;
            // An empty list is set on purpose: readAllItems then empties the catalogue, whereas
            // after a failed read it keeps the one it has.
            answer->items.emplace();
            return answer;
        }
        std::vector<ItemsModel> items;
        items.reserve(it->size());
        for (const Json &row : *it)
            items.push_back(ItemsModel::fromJson(row));
        // Set only after every row has been converted. A row that throws leaves items unset, so
        // half a catalogue is never taken for a whole one.
        answer->items = std::move(items);
    } catch (const std::exception &) {
        answer->status = StatusRequest::serverFailure;
    }
    return answer;
}

} // namespace

QCoro::Task<> LocalSalesInvoiceAddControllerImp::readAllItems()
{
    QPointer<LocalSalesInvoiceAddControllerImp> alive(this);
    // Two counters, because there are two questions. m_catalogueRead tells whether a later
    // catalogue read has begun; then this one stops. m_shownList tells whether the list on screen
    // is still this one. If a category is chosen meanwhile, shown may be 4 and m_shownList 5: the
    // answer still fills m_allItems but leaves the display alone.
    const quint64 read = ++m_catalogueRead;
    const quint64 shown = ++m_shownList;
    m_readingCatalogue = true;
    // Ten thousand items of a year's shop: read and turned into records off the
    // interface thread, the first screenful first so that the list shows at once.
    QFuture<std::shared_ptr<CatalogueRead>> first = SqliteService::run([] { return readCatalogue(kFirstRows); });
    QFuture<std::shared_ptr<CatalogueRead>> reading = SqliteService::run([] { return readCatalogue(std::nullopt); });
    const std::shared_ptr<CatalogueRead> firstRows = co_await first;
    if (!alive || read != m_catalogueRead)
        co_return;
    // Shown only while nothing narrows the list; the whole catalogue replaces them.
    bool showedFirst = false;
    // The first rows are not filtered, hence the test for an empty search text. They go to
    // m_shownItems only; m_allItems and the barcode index wait for the full read.
    if (shown == m_shownList && m_readingCatalogue && m_searchQuery.isEmpty() && firstRows->items
        && firstRows->status == StatusRequest::success && !firstRows->items->empty()) {
        m_shownItems = std::move(*firstRows->items);
        m_statusRequest = StatusRequest::success;
        showedFirst = true;
        update();
    }
    std::shared_ptr<CatalogueRead> answer = co_await reading;
    if (!alive || read != m_catalogueRead)
        co_return;
    // Reached only by the latest read. An overtaken one has returned above and leaves the flag to
    // its successor.
    m_readingCatalogue = false;
    const bool showsIt = shown == m_shownList;
    if (answer->items) {
        m_allItems = std::move(*answer->items);
        // The index holds positions in m_allItems, so it must be rebuilt whenever that vector is
        // replaced, even if the list on screen is another.
        rebuildBarcodeIndex();
        if (showsIt)
            filterData();
    } else if (showsIt && showedFirst) {
        m_shownItems.clear();   // a part of a catalogue that could not be read is not shown
    }
    // If a category is shown by now, its own read sets the status.
    if (showsIt)
        m_statusRequest = answer->status;
    update();
}

void LocalSalesInvoiceAddControllerImp::filterData()
{
    // Filters the whole catalogue in memory, not the rows on display, so shortening the search
    // text brings items back without a new read.
    m_shownItems = item_search::matching(m_allItems, m_searchQuery);
}

void LocalSalesInvoiceAddControllerImp::setSearchQuery(const QString &text)
{
    m_searchQuery = text;
    filterData();
    update();
}

void LocalSalesInvoiceAddControllerImp::changeCategories(int position, const QString &categoryId)
{
    m_selectedCategoryIndex = position;
    m_selectedCategoryId = categoryId;
    getItems(categoryId);
    update();
}

void LocalSalesInvoiceAddControllerImp::getItems(const QString &categoryId)
{
    // Marks a new list before the read starts: a catalogue read still under way then no longer
    // touches the display. readCategoryItems picks up this number, so it must be raised first.
    ++m_shownList;
    m_shownItems.clear();
    m_statusRequest = StatusRequest::loading;
    update();
    readCategoryItems(categoryId);
}

QCoro::Task<> LocalSalesInvoiceAddControllerImp::readCategoryItems(QString categoryId)
{
    QPointer<LocalSalesInvoiceAddControllerImp> alive(this);
    // Only read here, not raised; the value is taken before the first wait, while it still belongs
    // to this request.
    const quint64 shown = m_shownList;
    QFuture<std::shared_ptr<CatalogueRead>> reading = SqliteService::run([categoryId] {
        auto answer = std::make_shared<CatalogueRead>();
        // Set from the start, so the list can be moved out below on every path; a failed read
        // shows an empty list with its status.
        answer->items.emplace();
        try {
            bool ok = false;
            // The id arrives as text: " 12 " is read as 12, while "12a" or an empty text throws
            // and is reported as serverFailure by the catch below.
            const qint64 id = categoryId.trimmed().toLongLong(&ok);
            if (!ok)
                throw std::invalid_argument("category id is not a whole number");
            const Json reply = LocalSalesInvoiceData().getItemsByCategory(id);
            if (reply.value("status", "") == "success") {
                const auto it = reply.find("data");
                if (it != reply.end() && it->is_array()) {
                    for (const Json &row : *it)
                        answer->items->push_back(ItemsModel::fromJson(row));
                } else if (it != reply.end() && it->is_object()) {
                    // A single object instead of an array is taken as a list of one item.
                    answer->items->push_back(ItemsModel::fromJson(*it));
                }
            } else {
                answer->status = StatusRequest::serverFailure;
            }
        } catch (const std::exception &) {
            answer->status = StatusRequest::serverFailure;
        }
        return answer;
    });
    const std::shared_ptr<CatalogueRead> answer = co_await reading;
    // A later choice of category, or the whole catalogue, is shown instead.
    if (!alive || shown != m_shownList)
        co_return;
    m_shownItems = std::move(*answer->items);
    m_statusRequest = answer->status;
    update();
}

void LocalSalesInvoiceAddControllerImp::rebuildBarcodeIndex()
{
    // The first item with a code keeps it: if items 0 and 4 both have "123", the index leads to 0.
    // Codes are stored trimmed, and itemByBarcode trims its key the same way.
    m_barcodeIndex.clear();
    m_barcodeIndex.reserve(static_cast<qsizetype>(m_allItems.size()));
    for (int i = 0; i < static_cast<int>(m_allItems.size()); ++i) {
        const QString code = m_allItems[i].itemsBarcode.value_or(QString()).trimmed();
        // An item without a barcode is never found by one.
        if (!code.isEmpty() && !m_barcodeIndex.contains(code))
            m_barcodeIndex.insert(code, i);
    }
}

// The pointer leads into m_allItems and is good only until the catalogue is next replaced; callers
// should not keep it across a wait. An empty or unknown code gives null.
const ItemsModel *LocalSalesInvoiceAddControllerImp::itemByBarcode(const QString &code) const
{
    const QString key = code.trimmed();
    if (key.isEmpty())
        return nullptr;
    const auto it = m_barcodeIndex.constFind(key);
    if (it == m_barcodeIndex.constEnd() || *it >= static_cast<int>(m_allItems.size()))
        return nullptr;
    return &m_allItems[*it];
}

// Keeps the order and the number of the chosen add-ons; prepareEditLine turns them back when a
// cart line is edited.
std::vector<InvoiceAddonsModel>
LocalSalesInvoiceAddControllerImp::convertAddonsMapToList(const std::vector<ChosenAddon> &chosenAddons)
{
    std::vector<InvoiceAddonsModel> out;
    out.reserve(chosenAddons.size());
    for (const ChosenAddon &a : chosenAddons)
        out.emplace_back(a.name, a.price, static_cast<double>(a.quantity));
    return out;
}

namespace {

LocalAddItemsControllerImp *itemForm()
{
    return Registry::instance().putNew<LocalAddItemsControllerImp>();
}

bool useCustomKeyboard()
{
    const MyServices *services = MyServices::find();
    // Without the services the custom keyboard counts as switched on.
    return services ? settings_options::isOn(services->store(), QStringLiteral("use_custom_keyboard")) : true;
}

// An unknown name falls back to the first unit, so the result is null only for an empty list. The
// pointer leads into the given vector.
const ItemUnit *unitNamed(const std::vector<ItemUnit> &units, const QString &name)
{
    for (const ItemUnit &u : units)
        if (SalesLineDialogState::unitName(u) == name)
            return &u;
    return units.empty() ? nullptr : &units.front();
}

} // namespace

// The item is taken by value: the coroutine outlives the call, and the list the item came from may
// be replaced while the choices are read.
QCoro::Task<std::shared_ptr<SalesLineDialogState>> LocalSalesInvoiceAddControllerImp::prepareAddToCart(ItemsModel item)
{
    auto state = std::make_shared<SalesLineDialogState>(SalesLineDialogState::Kind::addToCart, item);
    state->setUseCustomKeyboard(useCustomKeyboard());
    // The record's own first unit first; the loaded units take over below.
    QString price = item.units.empty() ? QString() : item.units.front().unitPrice;
    if (price.trimmed().isEmpty())
        price.clear();
    LocalAddItemsControllerImp *form = itemForm();
    state->setForm(form);
    state->setActiveField(SalesLineDialogState::Field::quantity);
    // Each dialog request takes the next number. If two items are pressed quickly, the first holds
    // 1 while the counter stands at 2, and it gives up after its read.
    const quint64 token = ++m_lineDialogToken;
    QPointer<LocalSalesInvoiceAddControllerImp> self(this);
    // The form is watched as well as the controller, since either may be gone when the read
    // returns.
    QPointer<LocalAddItemsControllerImp> formAlive(form);
    QCoro::Task<bool> loading = loadLineChoices(form, item.itemsId);
    const bool read = co_await std::move(loading);
    if (!choicesStillWanted(self, token, formAlive, read))
        co_return std::shared_ptr<SalesLineDialogState>();
    // The units just read win over the price from the item's record; if there are none, that price
    // stays and no unit is selected.
    if (!form->itemUnits.empty()) {
        form->selectedUnit = SalesLineDialogState::unitName(form->itemUnits.front());
        price = form->itemUnits.front().unitPrice;
    } else {
        form->selectedUnit.reset();
    }
    state->setChosenAddons({}, 0);
    // The test for an empty list also guarantees that unitNamed does not return null here.
    if (!form->itemUnits.empty() && form->selectedUnit)
        price = unitNamed(form->itemUnits, *form->selectedUnit)->unitPrice;
    state->setPriceText(SalesLineDialogState::shownPrice(price));
    co_return state;
}

QCoro::Task<std::shared_ptr<SalesLineDialogState>> LocalSalesInvoiceAddControllerImp::prepareEditLine(int lineIndex)
{
    auto *cart = Registry::instance().find<LocalSalesCartController>();
    const CartItemsModel *found = cart ? cart->lineAt(lineIndex) : nullptr;
    // Without a cart or a line at this index the state is null, and openLineDialog then opens
    // nothing.
    if (!found)
        co_return std::shared_ptr<SalesLineDialogState>();
    // A copy, not the pointer: the cart may change during the wait, and the copy is what the line
    // is compared with afterwards.
    const CartItemsModel line = *found;
    auto state = std::make_shared<SalesLineDialogState>(SalesLineDialogState::Kind::editLine, line.items);
    state->setLineIndex(lineIndex);
    state->setQuantityText(QString::number(line.quantity));
    QString price = money_round::fieldText(line.price);
    state->setUseCustomKeyboard(useCustomKeyboard());
    LocalAddItemsControllerImp *form = itemForm();
    state->setForm(form);
    const quint64 token = ++m_lineDialogToken;
    QPointer<LocalSalesInvoiceAddControllerImp> self(this);
    QPointer<LocalAddItemsControllerImp> formAlive(form);
    QCoro::Task<bool> loading = loadLineChoices(form, line.items.itemsId);
    const bool read = co_await std::move(loading);
    if (!choicesStillWanted(self, token, formAlive, read))
        co_return std::shared_ptr<SalesLineDialogState>();
    // The cart stays open to the cashier while the item is read: a line changed or taken
    // out meanwhile is not the one pressed, and its place is never written over.
    cart = Registry::instance().find<LocalSalesCartController>();
    // The line counts as unchanged only if item, unit, quantity and price all equal the copy. If
    // its quantity went from 2 to 3 meanwhile, the dialog is given up.
    const CartItemsModel *now = cart ? cart->lineAt(lineIndex) : nullptr;
    if (!now || now->items.itemsId != line.items.itemsId || now->unit != line.unit || now->quantity != line.quantity
        || now->price != line.price)
        co_return std::shared_ptr<SalesLineDialogState>();
    if (!form->itemUnits.empty()) {
        // A line that names its unit keeps it together with the price agreed in the cart. One
        // without a unit gets the first unit and that unit's price.
        if (line.unit && !line.unit->isEmpty()) {
            form->selectedUnit = line.unit;
        } else {
            form->selectedUnit = SalesLineDialogState::unitName(form->itemUnits.front());
            price = SalesLineDialogState::shownPrice(form->itemUnits.front().unitPrice);
        }
    } else {
        form->selectedUnit.reset();
    }
    std::vector<ChosenAddon> chosen;
    for (const InvoiceAddonsModel &a : line.selectedAddons)
        chosen.push_back(ChosenAddon{a.addonsName, static_cast<qint64>(a.addonsQuantity), a.addonsPrice});
    state->setChosenAddons(std::move(chosen), line.addonsTotal);
    state->setPriceText(price);
    co_return state;
}

// Reads the units first and the add-ons only if that worked and the form still exists. The result
// is true only when both reads succeed.
QCoro::Task<bool> LocalSalesInvoiceAddControllerImp::loadLineChoices(LocalAddItemsControllerImp *form, QString itemId)
{
    QPointer<LocalAddItemsControllerImp> alive(form);
    QCoro::Task<bool> units = form->getUnitsForItemLocal(itemId);
    if (!co_await std::move(units) || !alive)
        co_return false;
    QCoro::Task<bool> addons = form->getAddonsForItemLocal(itemId);
    co_return co_await std::move(addons);
}

// Works through self because the controller may have been destroyed during the wait. Being
// outdated is tested before the failed read, so a dialog nobody waits for any more raises no error
// message.
bool LocalSalesInvoiceAddControllerImp::choicesStillWanted(const QPointer<LocalSalesInvoiceAddControllerImp> &self,
                                                           quint64 token, const QPointer<LocalAddItemsControllerImp> &form,
                                                           bool read)
{
    // A later dialog asked for meanwhile, or the screen gone: this one never opens.
    if (!self || token != self->m_lineDialogToken || !form)
        return false;
    if (!read)
        CustomDefaultDialogs::error(trKey("105"), trKey("read_failed"));
    return read;
}

QCoro::Task<> LocalSalesInvoiceAddControllerImp::openLineDialog(
    QWidget *parent, QCoro::Task<std::shared_ptr<SalesLineDialogState>> prepared)
{
    // The item's choices are read on the database worker or the server: the screen the
    // dialog belongs to may have closed by the time they are in.
    QPointer<LocalSalesInvoiceAddControllerImp> self(this);
    SalesLineDialogPresenter *presenter = SalesLineDialogPresenter::current();
    // The watch is set up before the wait, while the parent surely exists. Without a presenter or
    // a parent there is nothing to watch, and the dialog later opens with a null parent.
    const QPointer<QObject> context = presenter && parent ? presenter->watch(parent) : QPointer<QObject>();
    const bool watched = !context.isNull();
    std::shared_ptr<SalesLineDialogState> state = co_await std::move(prepared);
    // A watched context that has become null means the parent may be gone, so its raw pointer must
    // not be used below.
    if (!state || !self || (watched && !context))
        co_return;
    // Asked for again, because the presenter may have been replaced or removed during the wait.
    if (SalesLineDialogPresenter *shown = SalesLineDialogPresenter::current())
        shown->openLineDialog(watched ? parent : nullptr, state);
    // Sent even when no presenter is installed, so listeners get the prepared state either way.
    Q_EMIT lineDialogOpened(state);
}

void LocalSalesInvoiceAddControllerImp::showAddToCartDialog(QWidget *parent, const ItemsModel &item)
{
    // prepareAddToCart already runs up to its first wait while the argument is evaluated, so the
    // item's read is under way when openLineDialog begins.
    openLineDialog(parent, prepareAddToCart(item));
}

void LocalSalesInvoiceAddControllerImp::showEditCartItemDialog(QWidget *parent, int lineIndex)
{
    openLineDialog(parent, prepareEditLine(lineIndex));
}

void LocalSalesInvoiceAddControllerImp::showAddItemDialog(QWidget *parent)
{
    // The form is emptied before the dialog opens, and this happens even if no presenter is there
    // to open it.
    itemForm()->clearAddItemsForm();
    if (SalesLineDialogPresenter *presenter = SalesLineDialogPresenter::current())
        presenter->openAddItemDialog(parent);
}
