#include "controller/local_controller/local_stock_controller/local_stock_view_controller.h"

#include "platform/catalogue_window.h"
#include "controller/local_controller/local_stock_controller/stock_report.h"
#include "controller/local_controller/local_stock_controller/stock_view_rules.h"
#include "core/class/unknown_writes.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/outcome_unknown.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "platform/number_text.h"
#include "platform/registry.h"
#include "platform/settings_store.h"
#include "platform/translator.h"

#include <QPointer>
#include <QSet>
#include <QStringList>

#include <optional>

namespace {

bool contains(const OptText &value, const QString &wanted)
{
    return value && value->toLower().contains(wanted);
}

QString itemName(const StockModel &entry)
{
    return translateDatabase(entry.itemNameAr.value_or(QString()), entry.itemNameEn.value_or(QString()));
}

// What became of a write, in words.
void tell(const WriteResult &written, const QString &title, const char *doneKey, const char *failedKey)
{
    if (written.done()) {
        CustomDefaultDialogs::success(trKey("24"), trKey(doneKey));
        return;
    }
    // An unknown outcome may have been stored: the list is read again rather than the
    // change sent twice.
    WriteResult shown = written;
    if (written.verdict == WriteVerdict::refused)
        shown.told = written.serverMessage.isEmpty() ? trKey(failedKey) : written.serverMessage;
    outcome_unknown::tellNotDone(shown, {}, title);
}

// A refusal in the words tell() gives it, so that it reads the same when told wherever the
// user went.
WriteResult worded(WriteResult written, const char *failedKey)
{
    if (written.verdict == WriteVerdict::refused)
        written.told = written.serverMessage.isEmpty() ? trKey(failedKey) : written.serverMessage;
    return written;
}

// A stock row's unit as the list shows it, in Arabic or in English.
QString unitIn(const StockModel &entry, bool arabic)
{
    if (entry.unitName == QLatin1String("default"))
        return arabic ? QStringLiteral("افتراضي") : QStringLiteral("Default");
    const QString ar = entry.unitNameAr.value_or(QString());
    const QString en = entry.unitNameEn.value_or(QString());
    if (ar.isEmpty() && en.isEmpty())
        return entry.unitName;
    return arabic ? (ar.isEmpty() ? en : ar) : (en.isEmpty() ? ar : en);
}

// A stock row as the list reads it holding `quantity`: the item, its unit, the branch and
// the quantity, in Arabic or in English. A count or a transfer of unknown outcome is named
// by the row it leaves; the list shows that name exactly when it was stored.
QString stockShown(const StockModel &entry, double quantity, bool arabic)
{
    const auto pick = [arabic](const OptText &ar, const OptText &en) { return (arabic ? ar : en).value_or(QString()); };
    return pick(entry.itemNameAr, entry.itemNameEn) + QStringLiteral(", ") + unitIn(entry, arabic) + QStringLiteral(", ")
           + pick(entry.branchNameAr, entry.branchNameEn) + QStringLiteral(", ") + stock_rules::quantityText(quantity);
}

QString heldName(const StockModel &entry, double quantity)
{
    return translateDatabase(stockShown(entry, quantity, true), stockShown(entry, quantity, false));
}

// The names a row read goes by, one per language.
QStringList shownNames(const StockModel &row)
{
    return {stockShown(row, row.quantity, true), stockShown(row, row.quantity, false)};
}

// A count or a transfer as unknown_writes::send() settles it, with the words it is told
// in when done.
struct StockWritten {
    WriteResult written;
    bool reload = true;
    QString doneText;
};

QCoro::Task<StockWritten> counted(std::shared_ptr<StockViewBackend> store, StockModel entry, double quantity,
                                  QString quantityText, QString reason, QString notes)
{
    auto sending = store->writeCount(std::move(entry), quantity, quantityText, reason, notes);
    const StockWriteAnswer answer = co_await sending;
    co_return StockWritten{worded(answer.result, "1376"), answer.reload, trKey("1375")};
}

QCoro::Task<StockWritten> moved(std::shared_ptr<StockViewBackend> store, StockModel entry, QString toBranchId,
                                QString quantityText, QString notes, QPointer<StockTransferOnItsWay> way)
{
    auto sending = store->transfer(std::move(entry), toBranchId, quantityText, notes);
    const StockWriteAnswer answer = co_await sending;
    // Ended before it is told: the dialogs that waited for it wake, or close over the list read again.
    if (way) {
        way->onItsWay = false;
        way->listReadAgain = answer.reload;
        way->update();
    }
    co_return StockWritten{worded(answer.result, "1378"), answer.reload, trKey("1377")};
}

} // namespace

LocalStockViewController::LocalStockViewController(std::shared_ptr<StockViewBackend> backend, QObject *parent)
    : Controller(parent), m_backend(std::move(backend))
{
    if (const MyServices *services = MyServices::find())
        lowThreshold = stock_rules::lowThreshold(services->store());
}

void LocalStockViewController::onInit()
{
    statusRequest = StatusRequest::loading;
    m_backend->whenReady([this] { getData(); });
}

StockQuery LocalStockViewController::currentQuery(int offset) const
{
    StockQuery q;
    q.text = searchText;
    q.lowStockOnly = showLowStockOnly;
    q.lowThreshold = lowThreshold;
    q.limit = kPageSize;
    q.offset = offset;
    return q;
}

QCoro::Task<void> LocalStockViewController::getData()
{
    const int generation = ++m_generation;
    const std::shared_ptr<StockViewBackend> store = m_backend;
    const bool paged = store->pagesInStore();
    if (!paged) {
        stockList.clear();
        statusRequest = StatusRequest::loading;
        figuresRead = false;
        update();
    } else if (statusRequest != StatusRequest::success) {
        // While a search is typed the table stays in place; the first load shows the overlay.
        statusRequest = StatusRequest::loading;
        figuresRead = false;
        update();
    }
    QPointer<LocalStockViewController> self(this);
    auto loading = store->load(currentQuery(0), true);
    StockLoad read = co_await loading;
    if (!self || generation != m_generation || !read.asked)
        co_return;
    if (!paged) {
        stockList = std::move(read.rows);
        statusRequest = read.status;
        figuresRead = read.status == StatusRequest::success;
        // The user sees here whether a transfer or a count of unknown outcome was made: a
        // row holding what it would have left shows it. A row left out may have been that
        // row, so a read short of one lets nothing go.
        if ((read.status == StatusRequest::success || read.status == StatusRequest::empty) && read.whole)
            m_heldRead.read(stockList, shownNames);
        applyFilters();
        update();
        co_return;
    }
    if (read.status != StatusRequest::success) {
        // A read that failed says so; a refused one is a failure.
        statusRequest = read.status == StatusRequest::serverFailure ? StatusRequest::serverFailure : StatusRequest::failure;
        displayedStock.clear();
        totalItems = totalEntries = lowStockCount = outOfStockCount = 0;
        figuresRead = false;
        update();
        co_return;
    }
    if (read.whole)
        m_heldRead.read(read.rows, shownNames);
    displayedStock = std::move(read.rows);
    totalItems = read.figures.totalItems;
    totalEntries = read.figures.totalEntries;
    lowStockCount = read.figures.lowStockCount;
    outOfStockCount = read.figures.outOfStockCount;
    figuresRead = true;
    // An empty search or filter result still shows the table (and its search field).
    const bool filtered = showLowStockOnly || !searchText.isEmpty();
    statusRequest = displayedStock.empty() && !filtered ? StatusRequest::empty : StatusRequest::success;
    update();
}

QCoro::Task<void> LocalStockViewController::refreshData()
{
    statusRequest = StatusRequest::loading;
    QCoro::Task<void> loading = getData();
    co_await loading;
}

QCoro::Task<void> LocalStockViewController::showMore()
{
    if (!hasMore() || !m_backend->pagesInStore())
        co_return;
    const int generation = m_generation;
    const std::shared_ptr<StockViewBackend> store = m_backend;
    QPointer<LocalStockViewController> self(this);
    auto reading = store->load(currentQuery(int(displayedStock.size())), false);
    StockLoad read = co_await reading;
    if (!self || generation != m_generation || read.status != StatusRequest::success)
        co_return;
    for (StockModel &m : read.rows)
        displayedStock.push_back(std::move(m));
    update();
}

void LocalStockViewController::applyFilters()
{
    displayedStock.clear();
    const QString wanted = searchText.toLower();
    QSet<qint64> items;
    totalItems = totalEntries = lowStockCount = outOfStockCount = 0;
    for (const StockModel &entry : stockList) {
        if (!selectedBranchFilter.isEmpty() && QString::number(entry.branchId) != selectedBranchFilter)
            continue;
        if (showLowStockOnly && !(entry.quantity <= lowThreshold))
            continue;
        if (!wanted.isEmpty() && !contains(entry.itemNameAr, wanted) && !contains(entry.itemNameEn, wanted)
            && !contains(entry.branchNameAr, wanted) && !contains(entry.barcode, wanted)
            && !entry.unitName.toLower().contains(wanted))
            continue;
        displayedStock.push_back(entry);
        items.insert(entry.itemsId);
        lowStockCount += entry.quantity > 0 && entry.quantity <= lowThreshold;
        outOfStockCount += entry.quantity == 0;
    }
    totalItems = items.size();
    totalEntries = qint64(displayedStock.size());
}

void LocalStockViewController::filtersChanged()
{
    if (m_backend->pagesInStore()) {
        getData();
        return;
    }
    applyFilters();
    update();
}

void LocalStockViewController::search(const QString &text)
{
    searchText = text;
    filtersChanged();
}

void LocalStockViewController::filterByLowStock()
{
    showLowStockOnly = !showLowStockOnly;
    filtersChanged();
}

void LocalStockViewController::filterByBranch(const QString &branchId)
{
    if (!m_backend->choosesBranch())
        return;
    selectedBranchFilter = branchId;
    filtersChanged();
}

QString LocalStockViewController::countsLabel() const
{
    QStringList parts;
    if (const std::optional<QString> scope = m_backend->scopeCaption(selectedBranchFilter))
        parts << *scope;
    if (showLowStockOnly)
        parts << trKey("1347");
    if (!searchText.isEmpty())
        parts << trKey("553");
    return parts.isEmpty() ? trKey("1447") : parts.join(QStringLiteral(" • "));
}

QCoro::Task<bool> LocalStockViewController::finishWrite(StockWriteAnswer answer, const char *doneKey,
                                                        const char *failedKey)
{
    tell(answer.result, m_backend->errorTitle(), doneKey, failedKey);
    if (answer.reload) {
        QCoro::Task<void> reload = refreshData();
        co_await reload;
    } else {
        statusRequest = StatusRequest::none;
        update();
    }
    co_return answer.result.done();
}

QCoro::Task<bool> LocalStockViewController::updateStock(StockModel entry, QString quantityText, QString reason,
                                                        QString notes)
{
    const std::shared_ptr<StockViewBackend> store = m_backend;
    if (!store->mayChange()) {
        CustomDefaultDialogs::error(store->errorTitle(), trKey("1374"));
        co_return false;
    }
    const std::optional<double> quantity =
        quantityText.trimmed().isEmpty() ? std::nullopt : stock_rules::readCount(quantityText);
    if (!quantity) {
        CustomDefaultDialogs::error(store->errorTitle(), trKey("1387"));
        co_return false;
    }
    const Json record{{"stock", entry.id}, {"quantity", quantityText.trimmed().toStdString()},
                      {"reason", reason.toStdString()}, {"notes", notes.toStdString()}};
    const QString name = heldName(entry, *quantity);
    QPointer<LocalStockViewController> self(this);
    auto sending = unknown_writes::send(this, QString::fromLatin1(unknown_writes::kStockQuantity), record, name, [&] {
        statusRequest = StatusRequest::loading;
        update();
        return counted(store, std::move(entry), *quantity, *number_text::plainText(quantityText), reason, notes);
    });
    const std::optional<StockWritten> answer = co_await sending;
    // Held back, nothing went; sent from a screen that went meanwhile, it was told wherever
    // the user went, as it may have been stored.
    if (!answer || !self)
        co_return answer && answer->written.done();
    QCoro::Task<bool> finishing = finishWrite({answer->written, answer->reload}, "1375", "1376");
    co_return co_await finishing;
}

QCoro::Task<bool> LocalStockViewController::transferStock(StockModel entry, QString toBranchId, QString quantityText,
                                                          QString notes)
{
    const std::shared_ptr<StockViewBackend> store = m_backend;
    if (!store->mayChange()) {
        CustomDefaultDialogs::error(store->errorTitle(), trKey("1370"));
        co_return false;
    }
    if (isTransferring() || toBranchId.isEmpty() || toBranchId == QString::number(entry.branchId))
        co_return false;
    const std::optional<double> quantity = stock_rules::readCount(quantityText);
    if (!quantity || *quantity <= 0 || *quantity > entry.quantity) {
        CustomDefaultDialogs::error(store->errorTitle(), trKey("1380") + QStringLiteral(" : ")
                                                             + stock_rules::quantityText(entry.quantity));
        co_return false;
    }
    const Json record{{"from", entry.branchId},    {"to", toBranchId.toStdString()},
                      {"item", entry.itemsId},      {"unit", entry.unitName.toStdString()},
                      {"quantity", quantityText.trimmed().toStdString()}, {"notes", notes.toStdString()}};
    // Named by the source row as it reads once the quantity has left it.
    const QString name = heldName(entry, entry.quantity - *quantity);
    QPointer<StockTransferOnItsWay> way(transferWatch());
    QPointer<LocalStockViewController> self(this);
    auto sending = unknown_writes::send(this, QString::fromLatin1(unknown_writes::kStockTransfer), record, name, [&] {
        way->onItsWay = true;
        way->update();
        statusRequest = StatusRequest::loading;
        update();
        return moved(store, std::move(entry), toBranchId, *number_text::plainText(quantityText), notes, way);
    });
    const std::optional<StockWritten> answer = co_await sending;
    // Held back, nothing went; sent from a screen that went meanwhile, it was told wherever
    // the user went: every stock screen's Transfer waited for this answer.
    if (!answer || !self)
        co_return answer && answer->written.done();
    QCoro::Task<bool> finishing = finishWrite({answer->written, answer->reload}, "1377", "1378");
    co_return co_await finishing;
}

StockTransferOnItsWay *LocalStockViewController::transferWatch()
{
    return Registry::instance().putNew<StockTransferOnItsWay>();
}

QCoro::Task<void> LocalStockViewController::printStockReport()
{
    QCoro::Task<void> printing = stock_report::print(this, [this]() -> QCoro::Task<std::optional<stock_report::Input>> {
        const std::shared_ptr<StockViewBackend> store = m_backend;
        QPointer<LocalStockViewController> self(this);
        auto gathering = store->report(currentQuery(0), [self]() -> std::optional<stock_report::Input> {
            if (!self)
                return std::nullopt;
            stock_report::Input shown;
            shown.rows = self->displayedStock;
            shown.figures = {self->totalItems, self->totalEntries, self->lowStockCount, self->outOfStockCount};
            shown.lowThreshold = self->lowThreshold;
            return shown;
        });
        co_return co_await gathering;
    });
    co_await std::move(printing);
}

void LocalStockViewController::openAdjustmentLog(const StockModel &entry)
{
    catalogue_window::push(m_backend->adjustmentLogRoute(),
                           QVariantMap{{QStringLiteral("stock_id"), QString::number(entry.id)},
                                       {QStringLiteral("item_name"), itemName(entry)}});
}

void LocalStockViewController::openTransferLog(const StockModel &entry)
{
    const QString route = m_backend->transferLogRoute();
    if (route.isEmpty())
        return;
    catalogue_window::push(route, QVariantMap{{QStringLiteral("item_id"), QString::number(entry.itemsId)},
                                              {QStringLiteral("item_name"), itemName(entry)}});
}

LocalStockViewControllerImp::LocalStockViewControllerImp(QObject *parent)
    : LocalStockViewController(std::make_shared<LocalStockViewBackend>(), parent)
{
}
