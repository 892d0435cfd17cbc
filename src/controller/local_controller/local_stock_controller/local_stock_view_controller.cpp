#include "controller/local_controller/local_stock_controller/local_stock_view_controller.h"

#include "platform/catalogue_window.h"
#include "controller/local_controller/local_stock_controller/stock_report.h"
#include "controller/local_controller/local_stock_controller/stock_view_rules.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/console.h"
#include "platform/settings_store.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QDateTime>
#include <QPointer>

#include <exception>
#include <optional>
#include <stdexcept>

namespace {

struct StockRead {
    std::vector<StockModel> rows;
    StockFigures figures;
};

std::vector<StockModel> modelsOf(const SqlRows &rows)
{
    std::vector<StockModel> out;
    out.reserve(rows.size());
    for (const SqlRow &row : rows) {
        if (row.value("items_id", Json()).is_null()) {
            console::line(QStringLiteral("⚠️ تم تجاهل سجل بدون items_id: ") + sqlvalue::text(row.value("id", Json())));
            continue;
        }
        try {
            out.push_back(StockModel::fromJson(row));
        } catch (const std::exception &e) {
            console::line(QStringLiteral("⚠️ خطأ في تحويل السجل: ") + sqlvalue::text(row.value("id", Json()))
                          + QStringLiteral(", الخطأ: ") + QString::fromUtf8(e.what()));
            console::line(QStringLiteral("البيانات: ") + json::dump(row));
        }
    }
    return out;
}

// One page and, for a first page, the figures over every match; nothing on a failure.
auto readStock(StockQuery query, bool withFigures)
{
    return SqliteService::run([query, withFigures]() -> std::optional<StockRead> {
        try {
            LocalStockData data;
            StockRead read;
            read.rows = modelsOf(data.getPage(query));
            if (withFigures)
                read.figures = data.figuresOf(query);
            return read;
        } catch (const std::exception &e) {
            console::line(QStringLiteral("خطأ في جلب المخزون: ") + QString::fromUtf8(e.what()));
            return std::nullopt;
        }
    });
}

QString signedInUser()
{
    const MyServices *services = MyServices::find();
    return services ? services->store().string(QStringLiteral("id")) : QString();
}

} // namespace

LocalStockViewControllerImp::LocalStockViewControllerImp(QObject *parent) : LocalStockViewController(parent)
{
    if (const MyServices *services = MyServices::find())
        lowThreshold = stock_rules::lowThreshold(services->store());
}

void LocalStockViewControllerImp::onInit()
{
    getData();
}

StockQuery LocalStockViewControllerImp::currentQuery(int offset) const
{
    StockQuery q;
    q.text = searchText;
    q.lowStockOnly = showLowStockOnly;
    q.lowThreshold = lowThreshold;
    q.limit = kPageSize;
    q.offset = offset;
    return q;
}

QCoro::Task<void> LocalStockViewControllerImp::getData()
{
    const int generation = ++m_generation;
    // While a search is typed the table stays in place; the first load shows the overlay.
    if (statusRequest != StatusRequest::success) {
        statusRequest = StatusRequest::loading;
        update();
    }
    auto reading = readStock(currentQuery(0), true);
    QPointer<LocalStockViewControllerImp> self(this);
    std::optional<StockRead> read = co_await reading;
    if (!self || generation != m_generation)
        co_return;
    if (!read) {
        statusRequest = StatusRequest::failure;
        displayedStock.clear();
        totalItems = totalEntries = lowStockCount = outOfStockCount = 0;
        update();
        co_return;
    }
    displayedStock = std::move(read->rows);
    totalItems = read->figures.totalItems;
    totalEntries = read->figures.totalEntries;
    lowStockCount = read->figures.lowStockCount;
    outOfStockCount = read->figures.outOfStockCount;
    // An empty search or filter result still shows the table (and its search field).
    const bool filtered = showLowStockOnly || !searchText.isEmpty();
    statusRequest = displayedStock.empty() && !filtered ? StatusRequest::empty : StatusRequest::success;
    update();
}

QCoro::Task<void> LocalStockViewControllerImp::refreshData()
{
    statusRequest = StatusRequest::loading;
    QCoro::Task<void> loading = getData();
    co_await loading;
}

QCoro::Task<void> LocalStockViewControllerImp::showMore()
{
    if (!hasMore())
        co_return;
    const int generation = m_generation;
    auto reading = readStock(currentQuery(int(displayedStock.size())), false);
    QPointer<LocalStockViewControllerImp> self(this);
    std::optional<StockRead> read = co_await reading;
    if (!self || generation != m_generation || !read)
        co_return;
    for (StockModel &m : read->rows)
        displayedStock.push_back(std::move(m));
    update();
}

void LocalStockViewControllerImp::search(const QString &text)
{
    searchText = text;
    getData();
}

void LocalStockViewControllerImp::filterByLowStock()
{
    showLowStockOnly = !showLowStockOnly;
    getData();
}

QCoro::Task<bool> LocalStockViewControllerImp::updateStock(StockModel entry, QString quantityText, QString reason,
                                                           QString notes)
{
    if (quantityText.trimmed().isEmpty()) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1387"));
        co_return false;
    }
    const std::optional<double> quantity = stock_rules::readCount(quantityText);
    if (!quantity) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1387"));
        co_return false;
    }
    statusRequest = StatusRequest::loading;
    update();
    const qint64 stockId = entry.id;
    const QString userId = signedInUser();
    auto writing = SqliteService::run([stockId, q = *quantity, reason, notes, userId] {
        return LocalStockData().updateStockQuantity(stockId, q, reason, notes, userId);
    });
    QPointer<LocalStockViewControllerImp> self(this);
    const Json answer = co_await writing;
    const bool stored = answer.value("status", Json()) == "success";
    if (stored) {
        CustomDefaultDialogs::success(trKey("24"), trKey("1375"));
    } else {
        const QString message = sqlvalue::text(answer.value("message", Json()));
        CustomDefaultDialogs::error(trKey("105"), message.isEmpty() ? trKey("1376") : message);
    }
    if (self) {
        QCoro::Task<void> reload = self->refreshData();
        co_await reload;
    }
    co_return stored;
}

QCoro::Task<void> LocalStockViewControllerImp::printStockReport()
{
    QCoro::Task<void> printing = stock_report::print(this, [this]() -> QCoro::Task<std::optional<stock_report::Input>> {
        StockQuery query = currentQuery(0);
        query.limit = -1;
        auto reading = SqliteService::run([query]() -> std::optional<std::pair<StockRead, document_company::Header>> {
            try {
                LocalStockData data;
                StockRead read{modelsOf(data.getPage(query)), data.figuresOf(query)};
                return std::make_pair(std::move(read), document_company::load());
            } catch (const std::exception &e) {
                console::line(QStringLiteral("خطأ في طباعة التقرير: ") + QString::fromUtf8(e.what()));
                return std::nullopt;
            }
        });
        auto read = co_await reading;
        if (!read)
            throw std::runtime_error(trKey("8").toStdString());
        stock_report::Input input;
        input.rows = std::move(read->first.rows);
        input.figures = read->first.figures;
        input.lowThreshold = query.lowThreshold;
        input.company = read->second.company;
        input.logo = read->second.logo;
        co_return input;
    });
    co_await std::move(printing);
}

void LocalStockViewControllerImp::openAdjustmentLog(const StockModel &entry)
{
    catalogue_window::push(QStringLiteral("/local_stock_adjustments_history_view"),
                           QVariantMap{{QStringLiteral("stock_id"), QString::number(entry.id)},
                                       {QStringLiteral("item_name"),
                                        translateDatabase(entry.itemNameAr.value_or(QString()),
                                                          entry.itemNameEn.value_or(QString()))}});
}
