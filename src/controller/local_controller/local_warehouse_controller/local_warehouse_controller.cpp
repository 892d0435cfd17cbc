/*
 * Loads the warehouse's departments, items and vouchers through a backend, keeps them with
 * filtered copies for the screen, and runs the adds, edits, deletes and prints. The backend
 * defined here hands its database calls to the SQLite worker and turns a thrown standard exception
 * into an answer, so the controller judges results rather than catching errors. A save goes from
 * its checks through saveHeld to write and finishWrite; a delete goes from its question straight
 * to write and finishWrite. A stored write ends in a full reload, which replaces the lists and
 * then redoes filters and figures. Coroutines may outlast the controller, so they hold a QPointer
 * to test after a wait, and a shared copy of the backend.
 */
#include "controller/local_controller/local_warehouse_controller/local_warehouse_controller.h"

#include "controller/local_controller/local_stock_controller/stock_view_rules.h"
#include "controller/local_controller/local_warehouse_controller/warehouse_prints.h"
#include "core/class/local_write.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/delete_question.h"
#include "core/functions/outcome_unknown.h"
#include "core/functions/translate_database.h"
#include "core/services/database_fault.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/warehouse_data/local_warehouse_data.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/json.h"
#include "platform/number_text.h"
#include "platform/print_output.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QRegularExpression>

#include <cmath>
#include <exception>
#include <stdexcept>

namespace {

// Turns rows into models one at a time, each with its own try: a row that cannot be read is logged
// and left out while the rest stay. The result may therefore be shorter than the rows given.
template <class Model>
std::vector<Model> modelsOf(const SqlRows &rows)
{
    std::vector<Model> out;
    out.reserve(rows.size());
    for (const SqlRow &row : rows) {
        try {
            out.push_back(Model::fromJson(row));
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        }
    }
    return out;
}

// What the rows read are called where a record of unknown outcome is named: departments
// and items by their names in both languages, vouchers by their numbers.
QStringList shownNames(const WarehouseLoad &read)
{
    // Both languages are listed because saveHeld is given a department or item name in the
    // language shown at the time of the save, and the language may differ when the list is read.
    QStringList names;
    for (const WarehouseCategoryModel &c : read.categories)
        names << c.nameAr << c.nameEn;
    for (const WarehouseItemModel &item : read.items)
        names << item.nameAr << item.nameEn;
    for (const WarehouseTransactionModel &t : read.transactions)
        names << t.invoiceNumber;
    return names;
}

} // namespace

// Day and month are not padded. A null time has no valid date, so its parts are zero and the text
// is "0/0/0".
QString LocalWarehouseController::formatDate(const QDateTime &at)
{
    return QStringLiteral("%1/%2/%3").arg(at.date().day()).arg(at.date().month()).arg(at.date().year());
}

// Built from the items and not from the departments, so a department without items is not offered.
// The names are in the language now shown, the same form applyItemFilters compares with
// selectedCategory.
QStringList LocalWarehouseController::departmentNames() const
{
    QStringList names;
    for (const WarehouseItemModel &item : items) {
        const QString name = translateDatabase(item.categoryNameAr.value_or(QString()), item.categoryNameEn.value_or(QString()));
        if (!names.contains(name))
            names << name;
    }
    return names;
}

// The pointer leads into `items` and is valid only until the next load replaces that list, so it
// must not be kept across a co_await. Null when no loaded item has the id; an item without an id
// is found by an empty one.
const WarehouseItemModel *LocalWarehouseController::itemById(const QString &id) const
{
    for (const WarehouseItemModel &item : items)
        if (item.id.value_or(QString()) == id)
            return &item;
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// The shop's database

namespace {

// A write on the database worker, judged there. A thrown error is refused in its own
// words, as the warehouse has always told it.
WriteResult onWorker(const std::function<Json()> &call)
{
    // The exception is caught on the worker and put in the shape of an ordinary failed answer, so
    // ofAnswer judges both cases and the waiting coroutine receives a WriteResult either way.
    try {
        return local_write::ofAnswer(call());
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        return local_write::ofAnswer(Json{{"status", "failure"}, {"message", database_fault::userText(e).toStdString()}});
    }
}

// The call is taken by value and copied into the worker's lambda, so nothing the worker runs
// refers to a caller's variable that may be gone by then.
QCoro::Task<WriteResult> writeOnWorker(std::function<Json()> call)
{
    auto writing = SqliteService::run([call] { return onWorker(call); });
    co_return co_await writing;
}

} // namespace

// Reads the three lists in one worker call and ignores the field argument, as this backend has
// nothing to narrow by. The status follows the items alone: three departments without a single
// item still answer empty. An exception in any of the three reads drops them all, so no
// half-filled warehouse is returned.
QCoro::Task<WarehouseLoad> LocalWarehouseBackend::load(Json)
{
    auto reading = SqliteService::run([]() -> std::optional<WarehouseLoad> {
        try {
            LocalWarehouseData data;
            WarehouseLoad read;
            read.categories = modelsOf<WarehouseCategoryModel>(data.getCategories());
            read.items = modelsOf<WarehouseItemModel>(data.getItems());
            read.transactions = modelsOf<WarehouseTransactionModel>(data.getTransactions());
            read.status = read.items.empty() ? StatusRequest::empty : StatusRequest::success;
            return read;
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
            return std::nullopt;
        }
    });
    std::optional<WarehouseLoad> read = co_await reading;
    if (read)
        co_return std::move(*read);
    // Not an empty warehouse: the read failed.
    WarehouseLoad failed;
    failed.status = StatusRequest::serverFailure;
    co_return failed;
}

// This and the writes below follow one pattern: the argument is captured by value and the data
// object is created inside the lambda, so it lives only on the worker and only for that call.
QCoro::Task<WriteResult> LocalWarehouseBackend::deleteItem(QString id)
{
    return writeOnWorker([id] { return LocalWarehouseData().deleteItem(id); });
}

QCoro::Task<WriteResult> LocalWarehouseBackend::deleteTransaction(QString id)
{
    return writeOnWorker([id] { return LocalWarehouseData().deleteTransaction(id); });
}

QCoro::Task<WriteResult> LocalWarehouseBackend::addCategory(Json category)
{
    return writeOnWorker([category] { return LocalWarehouseData().addCategory(category); });
}

QCoro::Task<WriteResult> LocalWarehouseBackend::addItem(Json item)
{
    return writeOnWorker([item] { return LocalWarehouseData().addItem(item); });
}

QCoro::Task<WriteResult> LocalWarehouseBackend::updateItem(Json values)
{
    return writeOnWorker([values] { return LocalWarehouseData().updateItem(values); });
}

QCoro::Task<WriteResult> LocalWarehouseBackend::addTransaction(Json voucher)
{
    return writeOnWorker([voucher] { return LocalWarehouseData().addTransaction(voucher); });
}

// A failed read answers a default header instead of an error, so the inventory report can still be
// printed without the company's details.
QCoro::Task<document_company::Header> LocalWarehouseBackend::company()
{
    auto reading = SqliteService::run([]() -> document_company::Header {
        try {
            return document_company::load();
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
            return {};
        }
    });
    co_return co_await reading;
}

// ---------------------------------------------------------------------------------------
// The warehouse

LocalWarehouseControllerImp::LocalWarehouseControllerImp(std::shared_ptr<WarehouseBackend> backend, QObject *parent)
    : LocalWarehouseController(parent), m_backend(backend ? std::move(backend) : std::make_shared<LocalWarehouseBackend>())
{
}

// Loading is set before the backend is ready, so the screen does not start as an empty warehouse.
// The task loadAllData returns is dropped on purpose: a QCoro task starts at once and runs on
// without being awaited.
void LocalWarehouseControllerImp::onInit()
{
    statusRequest = StatusRequest::loading;
    m_backend->whenReady([this] { loadAllData(); });
}

void LocalWarehouseControllerImp::filterByBranch(const QString &branchId)
{
    // The filter's "all" is kept as an empty string, which is what the header promises for every
    // branch. Only the filtered lists change here; the figures are not counted again.
    selectedBranchFilter = branchId == QLatin1String("all") ? QString() : branchId;
    applyTransactionFilters();
    applyItemFilters();
    update();
}

// Runs in stages: the backend's preliminary read, the permission to list, the load itself, then
// the lists, filters and figures. The members holding the lists are untouched until everything has
// been read, so the screen never shows items of one load beside vouchers of another.
QCoro::Task<void> LocalWarehouseControllerImp::loadAllData()
{
    // Each load takes the next number. If load 4 is still waiting when load 5 starts, load 4 finds
    // m_generation at 5 after its wait and leaves without writing anything, so a slow old answer
    // cannot cover a newer one.
    const int generation = ++m_generation;
    statusRequest = StatusRequest::loading;
    update();
    {
        QPointer<LocalWarehouseControllerImp> self(this);
        std::shared_ptr<WarehouseBackend> source = m_backend;
        QCoro::Task<std::optional<StatusRequest>> before = source->readBeforeList();
        const std::optional<StatusRequest> failed = co_await before;
        // The pointer is tested first because m_generation is itself a member: with the controller
        // gone, reading it would touch freed memory. The order of the two conditions matters here
        // and after the load below.
        if (!self || generation != m_generation)
            co_return;
        // The lists loaded earlier stay as they are on this path; only the status changes. A
        // failure of the load further down is different, as its empty lists replace the old ones.
        if (failed) {
            // The warehouse's read failed with it: never a shop without stock.
            statusRequest = *failed;
            update();
            co_return;
        }
    }
    // The status stays at loading when leaving here, since no answer about the warehouse exists
    // yet.
    if (!m_backend->mayList())
        co_return;  // the start-up loads it once it may
    // No value and an empty field object are different answers: the first means nothing may be
    // listed and skips the load, the second would still be sent to the backend.
    const std::optional<Json> fields = m_backend->listFields();
    WarehouseLoad read;
    if (fields) {
        QPointer<LocalWarehouseControllerImp> self(this);
        std::shared_ptr<WarehouseBackend> source = m_backend;
        QCoro::Task<WarehouseLoad> reading = source->load(*fields);
        read = co_await reading;
        // A later load replaces this one as a whole.
        if (!self || generation != m_generation)
            co_return;
        // The user sees here whether a record of unknown outcome was stored: the read after
        // the screen opened, never a reload after a write made on it, nor one short of a row.
        if ((read.status == StatusRequest::success || read.status == StatusRequest::empty) && !m_wrote && read.whole)
            m_heldRead.read(shownNames(read));
    } else {
        // Nothing may be listed (a user without a branch): an empty warehouse, not another's.
        read.status = StatusRequest::empty;
    }
    // From here to the end there is no wait, so lists, filtered copies and figures change together
    // before update() lets the screen read them. The filters must run after the moves, as they
    // copy from the new lists.
    categories = std::move(read.categories);
    items = std::move(read.items);
    transactions = std::move(read.transactions);
    statusRequest = read.status;
    applyItemFilters();
    applyTransactionFilters();
    calculateStatistics();
    update();
}

QCoro::Task<void> LocalWarehouseControllerImp::refreshData()
{
    QCoro::Task<void> loading = loadAllData();
    co_await loading;
}

// Filters in two stages. categoryFilteredItems keeps the branch and department choice, and
// filteredItems narrows that by the search text, so the first list does not depend on what is
// typed.
void LocalWarehouseControllerImp::applyItemFilters()
{
    categoryFilteredItems.clear();
    for (const WarehouseItemModel &item : items) {
        if (!m_backend->keepsBranch(item.branchId.value_or(QString()), selectedBranchFilter))
            continue;
        // Neither an unset nor an empty department filters anything. The comparison uses the name
        // as shown, so a department chosen in one language no longer matches after the language
        // changes.
        if (selectedCategory && !selectedCategory->isEmpty()
            && translateDatabase(item.categoryNameAr.value_or(QString()), item.categoryNameEn.value_or(QString()))
                   != *selectedCategory)
            continue;
        categoryFilteredItems.push_back(item);
    }
    const QString wanted = searchText.toLower();
    filteredItems.clear();
    for (const WarehouseItemModel &item : categoryFilteredItems) {
        // An item is dropped only when all five texts fail: both names, the code and both
        // department names. Both sides are lower-cased, so "ab" finds the code "AB001", and a
        // search in either language works whichever is shown.
        if (!wanted.isEmpty() && !item.nameAr.toLower().contains(wanted) && !item.nameEn.toLower().contains(wanted)
            && !item.code.toLower().contains(wanted) && !item.categoryNameAr.value_or(QString()).toLower().contains(wanted)
            && !item.categoryNameEn.value_or(QString()).toLower().contains(wanted))
            continue;
        filteredItems.push_back(item);
    }
}

void LocalWarehouseControllerImp::applyTransactionFilters()
{
    typeFilteredTransactions.clear();
    for (const WarehouseTransactionModel &t : transactions)
        if (m_backend->keepsBranch(t.branchId.value_or(QString()), selectedBranchFilter)
            && (!selectedTransactionType || selectedTransactionType->isEmpty() || t.type == *selectedTransactionType))
            typeFilteredTransactions.push_back(t);
    // Vouchers have no text search, so the second list is a plain copy of the first.
    filteredTransactions = typeFilteredTransactions;
}

// Counts over the complete loaded lists, not the filtered ones, so a search or a chosen type
// leaves the figures alone. It must run after each replacement of the lists.
void LocalWarehouseControllerImp::calculateStatistics()
{
    totalItems = int(items.size());
    totalCategories = int(categories.size());
    totalInQuantity = totalOutQuantity = 0;
    for (const WarehouseTransactionModel &t : transactions) {
        // Quantities are summed over the lines of each voucher. An "in" voucher with lines of 5
        // and 2.5 adds 7.5 to the incoming total; a type that is neither "in" nor "out" adds to
        // neither.
        for (const TransactionItemModel &line : t.items) {
            if (t.type == QLatin1String("in"))
                totalInQuantity += line.quantity;
            else if (t.type == QLatin1String("out"))
                totalOutQuantity += line.quantity;
        }
    }
    lowStockCount = outOfStockCount = 0;
    for (const WarehouseItemModel &item : items) {
        // Each comparison adds 0 or 1. A balance of 10 counts as low and 10.5 does not; a balance
        // of 0 counts as out of stock and not as low, so no item is in both figures.
        lowStockCount += item.currentStock > 0 && item.currentStock <= 10;
        outOfStockCount += item.currentStock == 0;
    }
}

void LocalWarehouseControllerImp::search(const QString &text)
{
    searchText = text;
    applyItemFilters();
    update();
}

void LocalWarehouseControllerImp::filterByCategory(const std::optional<QString> &displayName)
{
    selectedCategory = displayName;
    applyItemFilters();
    update();
}

void LocalWarehouseControllerImp::filterByTransactionType(const std::optional<QString> &type)
{
    selectedTransactionType = type;
    applyTransactionFilters();
    update();
}

// Clears department, voucher type and search text together. The branch filter is kept, so an
// administrator stays in the chosen branch.
void LocalWarehouseControllerImp::resetFilters()
{
    selectedCategory.reset();
    selectedTransactionType.reset();
    searchText.clear();
    applyItemFilters();
    applyTransactionFilters();
    update();
}

QCoro::Task<WriteResult> LocalWarehouseControllerImp::write(std::function<QCoro::Task<WriteResult>(WarehouseBackend &)> call)
{
    // Set before the write is sent and never cleared, so from the first write on, no load of this
    // controller settles a held record by its name.
    m_wrote = true;
    statusRequest = StatusRequest::loading;
    update();
    // The local copy keeps the backend alive while the write is under way, even if the controller
    // is destroyed. `call` lives in this coroutine as well, so what its lambda captured lasts
    // until the answer is in.
    std::shared_ptr<WarehouseBackend> source = m_backend;
    QCoro::Task<WriteResult> writing = call(*source);
    const WriteResult written = co_await writing;
    co_return written;
}

QCoro::Task<bool> LocalWarehouseControllerImp::saveHeld(const char *kind, Json record, QString name,
                                                        std::function<QCoro::Task<WriteResult>(WarehouseBackend &)> call,
                                                        std::function<QString(const WriteResult &)> success,
                                                        QString fallback)
{
    QPointer<LocalWarehouseControllerImp> self(this);
    // The lambda refers to `call` in this coroutine's own frame, which stays alive because the
    // task is awaited below. write(), and with it the loading state, starts only if the send goes
    // ahead, so a save the user calls off leaves the screen's status alone.
    QCoro::Task<std::optional<WriteResult>> sending =
        unknown_writes::send(this, QString::fromLatin1(kind), std::move(record), std::move(name),
                             [&] { return write(std::move(call)); });
    const std::optional<WriteResult> written = co_await sending;
    // No result means nothing was sent and answers false. If only the controller is gone, the true
    // outcome is still returned, but no dialog or reload follows.
    if (!self || !written)
        co_return written && written->done();
    // The success text is built before the verdict is looked at, so `success` is also called for a
    // refused or unknown write and must cope with a reply that lacks the expected values.
    QCoro::Task<bool> finishing = finishWrite(*written, success(*written), fallback);
    co_return co_await finishing;
}

QCoro::Task<bool> LocalWarehouseControllerImp::finishWrite(WriteResult written, QString successMessage, QString fallback)
{
    QPointer<LocalWarehouseControllerImp> self(this);
    const bool stored = written.done();
    if (stored) {
        CustomDefaultDialogs::success(trKey("24"), successMessage);
        QCoro::Task<void> reload = refreshData();
        co_await reload;
    } else {
        outcome_unknown::tellNotDone(written, fallback);
        if (written.verdict == WriteVerdict::unknown && self) {
            // It may have been stored, and is held: what is there is read again.
            QCoro::Task<void> reload = refreshData();
            co_await reload;
        }
    }
    // write() left the screen in loading, and a plain refusal brings no reload, so this is what
    // ends the loading then. It runs after any reload and replaces the status that reload set.
    if (self) {
        statusRequest = StatusRequest::none;
        update();
    }
    co_return stored;
}

QCoro::Task<bool> LocalWarehouseControllerImp::deleteItem(QString id)
{
    // Deletes do not pass through saveHeld, so one of unknown outcome is not held, only followed
    // by finishWrite's reload. The name is looked up first so that the question can show it; it
    // stays empty for an id not in the list. Without a dialog service there is no consent, and
    // nothing is deleted.
    Dialogs *dialogs = Dialogs::current();
    QString name;
    for (const WarehouseItemModel &item : items)
        if (item.id.value_or(QString()) == id)
            name = translateDatabase(item.nameAr, item.nameEn);
    if (!dialogs || !dialogs->confirm(trKey("125"), delete_question::naming("1569", name), trKey("34"), trKey("141")))
        co_return false;
    QCoro::Task<WriteResult> writing = write([id](WarehouseBackend &b) { return b.deleteItem(id); });
    QPointer<LocalWarehouseControllerImp> self(this);
    const WriteResult written = co_await writing;
    if (!self)
        co_return written.done();
    QCoro::Task<bool> finishing = finishWrite(written, trKey("265"), trKey("1570"));
    co_return co_await finishing;
}

// Works as deleteItem does, with the voucher named by its number in the question.
QCoro::Task<bool> LocalWarehouseControllerImp::deleteTransaction(QString id)
{
    Dialogs *dialogs = Dialogs::current();
    QString number;
    for (const WarehouseTransactionModel &t : transactions)
        if (t.id.value_or(QString()) == id)
            number = t.invoiceNumber;
    if (!dialogs || !dialogs->confirm(trKey("125"), delete_question::naming("1580", number), trKey("34"), trKey("141")))
        co_return false;
    QCoro::Task<WriteResult> writing = write([id](WarehouseBackend &b) { return b.deleteTransaction(id); });
    QPointer<LocalWarehouseControllerImp> self(this);
    const WriteResult written = co_await writing;
    if (!self)
        co_return written.done();
    QCoro::Task<bool> finishing = finishWrite(written, trKey("1581"), trKey("1582"));
    co_return co_await finishing;
}

QCoro::Task<bool> LocalWarehouseControllerImp::addCategory(QString nameAr, QString nameEn, QString prefix, QString color,
                                                           QString icon)
{
    // Upper-cased before the check and the save, so "abc" is stored as "ABC". A prefix of two
    // letters such as "ab" is refused before the backend is asked anything.
    prefix = prefix.toUpper();
    if (nameAr.trimmed().isEmpty() || nameEn.trimmed().isEmpty() || prefix.trimmed().size() != 3) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1558"));
        co_return false;
    }
    // The backend decides which branch a new record belongs to. A refusal arrives as text ready
    // for the user and stops the save; a missing branchId is no error and leaves branch_id out of
    // the record.
    const WarehouseRecordBranch branch = m_backend->newRecordBranch();
    if (!branch.refusal.isEmpty()) {
        CustomDefaultDialogs::error(trKey("105"), branch.refusal);
        co_return false;
    }
    Json category{{"name_ar", nameAr.toStdString()}, {"name_en", nameEn.toStdString()}, {"prefix", prefix.toStdString()},
                  {"color", color.toStdString()},   {"icon", icon.toStdString()},      {"is_active", 1}};
    if (branch.branchId)
        category["branch_id"] = branch.branchId->toStdString();
    QCoro::Task<bool> saving = saveHeld(
        unknown_writes::kWarehouseCategory, category, translateDatabase(nameAr, nameEn),
        [category](WarehouseBackend &b) { return b.addCategory(category); }, [](const WriteResult &) { return trKey("1547"); },
        trKey("1548"));
    co_return co_await saving;
}

QCoro::Task<bool> LocalWarehouseControllerImp::addItem(QString categoryId, QString nameAr, QString nameEn)
{
    if (categoryId.isEmpty() || nameAr.trimmed().isEmpty() || nameEn.trimmed().isEmpty()) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1564"));
        co_return false;
    }
    const WarehouseRecordBranch branch = m_backend->newRecordBranch();
    if (!branch.refusal.isEmpty()) {
        CustomDefaultDialogs::error(trKey("105"), branch.refusal);
        co_return false;
    }
    Json item{{"name_ar", nameAr.toStdString()}, {"name_en", nameEn.toStdString()}, {"category_id", categoryId.toStdString()}};
    if (branch.branchId)
        item["branch_id"] = branch.branchId->toStdString();
    // The success names the code the store gave the item.
    const auto coded = [](const WriteResult &written) {
        // Also reached when the write failed, so the reply may be no object or may lack the code.
        // Either case falls back to a null value, whereas asking a non-object for "code" would
        // throw.
        const Json code = written.reply.is_object() ? written.reply.value("code", Json()) : Json();
        return trKey("1565") + QStringLiteral(" : ") + sqlvalue::text(code);
    };
    QCoro::Task<bool> saving = saveHeld(unknown_writes::kWarehouseItem, item, translateDatabase(nameAr, nameEn),
                                        [item](WarehouseBackend &b) { return b.addItem(item); }, coded, trKey("238"));
    co_return co_await saving;
}

QCoro::Task<bool> LocalWarehouseControllerImp::updateItem(WarehouseItemModel item, QString categoryId, QString nameAr,
                                                          QString nameEn)
{
    if (categoryId.isEmpty() || nameAr.trimmed().isEmpty() || nameEn.trimmed().isEmpty()) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1564"));
        co_return false;
    }
    // Only the id is taken from the item passed in; the names and department come from the form.
    // Code, balance and branch are not sent, so this edit asks for no change to them.
    const Json values{{"id", item.id.value_or(QString()).toStdString()}, {"name_ar", nameAr.toStdString()},
                      {"name_en", nameEn.toStdString()}, {"category_id", categoryId.toStdString()}};
    QCoro::Task<bool> saving = saveHeld(
        unknown_writes::kWarehouseItem, values, translateDatabase(nameAr, nameEn),
        [values](WarehouseBackend &b) { return b.updateItem(values); }, [](const WriteResult &) { return trKey("538"); },
        trKey("1568"));
    co_return co_await saving;
}

// Takes the highest number among the loaded vouchers of this type and adds one. With IN-0007 and
// IN-0012 loaded the answer is "IN-0013"; gaps are not filled, and without vouchers it is
// "IN-0001". The number is a proposal from the list in memory and reserves nothing in the store.
QString LocalWarehouseControllerImp::generateNextInvoiceNumber(const QString &type) const
{
    const QString prefix = type == QLatin1String("in") ? QStringLiteral("IN") : QStringLiteral("OUT");
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    qint64 largest = 0;
    for (const WarehouseTransactionModel &t : transactions) {
        if (t.type != type || !t.invoiceNumber.startsWith(prefix))
            continue;
        QString rest = t.invoiceNumber;
        const qsizetype at = rest.indexOf(prefix + QLatin1Char('-'));
        if (at >= 0)
            rest.remove(at, prefix.size() + 1);
        // Numbers a person typed in another form are passed over: "IN-12A" leaves "12A", and
        // "IN0042" has no dash to remove and keeps its letters. Digits too long for 64 bits
        // convert to 0 and so do not raise the maximum.
        if (!digits.match(rest).hasMatch())
            continue;
        largest = std::max(largest, rest.toLongLong());
    }
    // Four digits is a minimum width, so 9999 is followed by "IN-10000" without being cut.
    return prefix + QLatin1Char('-') + QStringLiteral("%1").arg(largest + 1, 4, 10, QLatin1Char('0'));
}

// Checks the branch, the number, every line and, for an outgoing voucher, the balances, and sends
// nothing until all of them pass. The branch comes first so that a user who may not add records
// hears that before any complaint about the input.
QCoro::Task<bool> LocalWarehouseControllerImp::addTransaction(QString type, QString number,
                                                              std::vector<VoucherLineInput> lines, QString notes)
{
    const WarehouseRecordBranch branch = m_backend->newRecordBranch();
    if (!branch.refusal.isEmpty()) {
        CustomDefaultDialogs::error(trKey("105"), branch.refusal);
        co_return false;
    }
    if (number.trimmed().isEmpty() || lines.empty()) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1567"));
        co_return false;
    }
    for (const VoucherLineInput &line : lines) {
        if (line.itemId.isEmpty() || line.quantity.trimmed().isEmpty()) {
            CustomDefaultDialogs::error(trKey("105"), trKey("1572"));
            co_return false;
        }
        // Only a quantity above zero moves stock the way the voucher says.
        const std::optional<double> q = number_text::parseNumber(line.quantity);
        if (!q || *q <= 0) {
            CustomDefaultDialogs::error(trKey("105"), trKey("1572"));
            co_return false;
        }
    }
    if (type == QLatin1String("out")) {
        // Each item's lines together, as the database checks them.
        std::vector<std::pair<QString, double>> asked;
        for (const VoucherLineInput &line : lines) {
            auto it = std::find_if(asked.begin(), asked.end(), [&](const auto &a) { return a.first == line.itemId; });
            // Every quantity was parsed successfully in the loop above, so the fallback of 0 does
            // not come into play.
            const double q = number_text::parseNumber(line.quantity).value_or(0);
            if (it == asked.end())
                asked.emplace_back(line.itemId, q);
            else
                it->second += q;
        }
        for (const auto &[itemId, quantity] : asked) {
            const WarehouseItemModel *item = itemById(itemId);
            // Two lines of 6 for an item with a balance of 10 ask for 12 together and are refused,
            // though each would fit alone. Asking for exactly 10 passes. An item not in the loaded
            // list has no balance to compare with and is left to the store.
            if (!item || quantity <= item->currentStock)
                continue;
            const QStringList message{trKey("188") + QStringLiteral(" : ") + translateDatabase(item->nameAr, item->nameEn),
                                      trKey("1574") + QStringLiteral(" : ") + stock_rules::quantityText(quantity),
                                      trKey("1380") + QStringLiteral(" : ") + stock_rules::quantityText(item->currentStock), trKey("1575")};
            CustomDefaultDialogs::warning(trKey("1573"), message.join(QLatin1Char('\n')));
            co_return false;
        }
    }
    Json itemsJson = Json::array();
    for (const VoucherLineInput &line : lines) {
        const WarehouseItemModel *item = itemById(line.itemId);
        // The code and names are copied into the line beside the id, and are empty when the item
        // is not loaded. The quantity is sent as text, with the typed text itself as the fallback.
        Json entry{{"item_id", line.itemId.toStdString()},
                   {"item_code", item ? item->code.toStdString() : std::string()},
                   {"item_name_ar", item ? item->nameAr.toStdString() : std::string()},
                   {"item_name_en", item ? item->nameEn.toStdString() : std::string()},
                   {"quantity", number_text::plainText(line.quantity).value_or(line.quantity).toStdString()}};
        // The voucher and every line in one warehouse.
        if (branch.branchId)
            entry["branch_id"] = branch.branchId->toStdString();
        itemsJson.push_back(std::move(entry));
    }
    // The lines travel as one JSON text inside the voucher, not as a nested array, so a reader of
    // "items" has to parse it again.
    Json voucher{{"type", type.toStdString()},
                 {"invoice_number", number.toStdString()},
                 {"date", Clock::current().now().toString(Qt::ISODateWithMs).toStdString()},
                 {"items", json::dump(itemsJson).toStdString()},
                 {"notes", notes.toStdString()}};
    if (branch.branchId)
        voucher["branch_id"] = branch.branchId->toStdString();
    // The voucher as typed: the date is the moment of each send, and the same voucher sent
    // a minute later is still the same.
    Json typed = voucher;
    typed.erase("date");
    QCoro::Task<bool> saving = saveHeld(
        unknown_writes::kWarehouseTransaction, std::move(typed), number,
        [voucher](WarehouseBackend &b) { return b.addTransaction(voucher); }, [](const WriteResult &) { return trKey("139"); },
        trKey("149"));
    co_return co_await saving;
}

// `busy` points to one of the two printing flags, so the same steps serve both prints while each
// kind blocks only itself. successKey already holds the translated message and is shown as it is.
QCoro::Task<void> LocalWarehouseControllerImp::print(bool LocalWarehouseController::*busy,
                                                     std::function<pdf::Document()> document,
                                                     printing::Output options, QString successKey)
{
    // A second request of the same kind is dropped without a message while the first is running.
    // Test and set have no wait between them, so two requests cannot both pass.
    if (this->*busy)
        co_return;
    this->*busy = true;
    update();
    QPointer<LocalWarehouseControllerImp> self(this);
    QString failure;
    try {
        MyServices *services = MyServices::find();
        if (!services)
            throw std::runtime_error("No settings");
        // The document is built inside the try, so an exception while laying it out ends in the
        // same failure dialog as one from the printer. A cancelled print shows neither success nor
        // failure.
        QCoro::Task<printing::Outcome> output = printing::output(services->store(), document(), std::move(options));
        const printing::Outcome outcome = co_await output;
        if (!outcome.cancelled())
            CustomDefaultDialogs::success(trKey("24"), successKey);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty()) {
        console::line(QStringLiteral("❌ ") + failure);
        CustomDefaultDialogs::error(trKey("105"), trKey("1584") + QStringLiteral(" : ") + failure);
    }
    // Reached after success, cancelling and a caught exception alike; a flag left set would block
    // this kind of print for as long as the controller lives.
    if (self) {
        self->*busy = false;
        self->update();
    }
}

QCoro::Task<void> LocalWarehouseControllerImp::printTransactionInvoice(WarehouseTransactionModel voucher)
{
    printing::Output options{.shareFileName = trKey("1585") + voucher.invoiceNumber + QStringLiteral(".pdf"),
                             .jobName = trKey(voucher.type == QLatin1String("in") ? "1576" : "1577"),
                             .routing = printing::Routing::dialogWhenAutoPrint};
    // The lambda owns a copy of the voucher and the branch name already looked up, so building the
    // document needs nothing from the controller. The name is empty when the backend does not name
    // branches. The date handed over is the day of printing, separate from the voucher's own.
    std::function<pdf::Document()> document = [voucher, warehouse = namesBranches() ? branchName(voucher.branchId.value_or(QString())) : QString()] {
        return warehouse_prints::voucherDocument(voucher, Clock::current().now().date(), warehouse);
    };
    QCoro::Task<void> printing = print(&LocalWarehouseController::isPrintingInvoice, std::move(document),
                                       std::move(options), trKey("1586"));
    co_await printing;
}

QCoro::Task<void> LocalWarehouseControllerImp::printInventoryReport()
{
    // The figures are taken when the print is asked for, as the screen shows them then.
    warehouse_prints::Inventory inventory{filteredItems, totalItems, totalCategories, lowStockCount, outOfStockCount,
                                          Clock::current().now()};
    QPointer<LocalWarehouseControllerImp> self(this);
    std::shared_ptr<WarehouseBackend> backend = m_backend;
    QCoro::Task<document_company::Header> reading = backend->company();
    inventory.company = co_await reading;
    if (!self)
        co_return;
    // The milliseconds in the file name keep reports shared one after another from having the same
    // name.
    printing::Output options{.shareFileName = trKey("1583") + QString::number(QDateTime::currentMSecsSinceEpoch())
                                 + QStringLiteral(".pdf"),
                             .jobName = trKey("1587"),
                             .routing = printing::Routing::dialogWhenAutoPrint};
    std::function<pdf::Document()> document = [inventory = std::move(inventory)] {
        return warehouse_prints::inventoryDocument(inventory);
    };
    QCoro::Task<void> printing = print(&LocalWarehouseController::isPrintingInventory, std::move(document),
                                       std::move(options), trKey("1011"));
    co_await printing;
}
