/*
 * Reads and writes the stock screen's entries in the station's own database. The database work is
 * handed to SqliteService::run and awaited, with its arguments copied into the lambda and a
 * LocalStockData made inside it. Rows that are read pass through modelsOf(), which turns them into
 * entries. A failed read leaves in two ways: load() answers it as a status, while report() throws,
 * as an empty report already has another meaning.
 */
#include "controller/local_controller/local_stock_controller/stock_view_backend.h"

#include "core/class/local_write.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/console.h"
#include "platform/settings_store.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>

#include <exception>
#include <stdexcept>

namespace {

// One bad row costs only itself: it is logged and skipped, so the result may be shorter than the
// rows given.
std::vector<StockModel> modelsOf(const SqlRows &rows)
{
    std::vector<StockModel> out;
    out.reserve(rows.size());
    for (const SqlRow &row : rows) {
        // A missing column and a stored null both come out as null here, so both are skipped
        // before the conversion.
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

QString signedInUser()
{
    const MyServices *services = MyServices::find();
    return services ? services->store().string(QStringLiteral("id")) : QString();
}

} // namespace

QCoro::Task<StockLoad> LocalStockViewBackend::load(StockQuery query, bool withFigures)
{
    // One page and, for a first page, the figures over every match; nothing on a failure.
    auto reading = SqliteService::run([query, withFigures]() -> StockLoad {
        StockLoad read;
        try {
            LocalStockData data;
            read.rows = modelsOf(data.getPage(query));
            if (withFigures)
                read.figures = data.figuresOf(query);
            read.status = StatusRequest::success;
        } catch (const std::exception &e) {
            console::line(QStringLiteral("خطأ في جلب المخزون: ") + QString::fromUtf8(e.what()));
            // Drops what was already read: if the page came but the figures threw, no rows go out
            // beside a failed status.
            read = StockLoad{};
            // Not a shop without stock: the read failed.
            read.status = StatusRequest::serverFailure;
        }
        return read;
    });
    co_return co_await reading;
}

QString LocalStockViewBackend::errorTitle() const
{
    return trKey("105");
}

QCoro::Task<StockWriteAnswer> LocalStockViewBackend::writeCount(StockModel entry, double quantity, QString,
                                                                QString reason, QString notes)
{
    // The entry's id and the user are taken before the work is handed over, so the settings are
    // not read inside it. The typed text is ignored here, as the number already read from it is
    // what gets stored.
    const qint64 stockId = entry.id;
    const QString userId = signedInUser();
    auto writing = SqliteService::run([stockId, quantity, reason, notes, userId] {
        return local_write::judge([&] { return LocalStockData().updateStockQuantity(stockId, quantity, reason, notes, userId); });
    });
    StockWriteAnswer out;
    out.result = co_await writing;
    co_return out;
}

QCoro::Task<StockWriteAnswer> LocalStockViewBackend::transfer(StockModel, QString, QString, QString)
{
    // The station keeps one branch: there is nowhere to move stock to.
    StockWriteAnswer out;
    out.reload = false;
    co_return out;
}

QCoro::Task<std::optional<stock_report::Input>> LocalStockViewBackend::report(StockQuery query, ShownStock)
{
    // Every matching entry, not only the pages read so far.
    query.limit = -1;
    auto reading = SqliteService::run([query]() -> std::optional<std::pair<StockLoad, document_company::Header>> {
        try {
            LocalStockData data;
            StockLoad read;
            read.rows = modelsOf(data.getPage(query));
            read.figures = data.figuresOf(query);
            return std::make_pair(std::move(read), document_company::load());
        } catch (const std::exception &e) {
            console::line(QStringLiteral("خطأ في طباعة التقرير: ") + QString::fromUtf8(e.what()));
            return std::nullopt;
        }
    });
    auto read = co_await reading;
    // An empty answer would mean that the screen went, and the print would end without a word.
    // Throwing lets the print tell the user instead; the cause itself is only in the log.
    if (!read)
        throw std::runtime_error(trKey("8").toStdString());
    stock_report::Input input;
    input.rows = std::move(read->first.rows);
    input.figures = read->first.figures;
    // Taken from the query the figures came from, in place of the Input's default of 10, so the
    // row colours and the figures rest on one threshold.
    input.lowThreshold = query.lowThreshold;
    input.company = read->second.company;
    input.logo = read->second.logo;
    co_return input;
}
