/*
 * Runs the closings history: it turns the filter fields into a query, loads matching closings
 * through the backend, and serves details and prints from the result. applyFilters and
 * applyBranchFilter lead to getData, which prepares the backend, awaits the answer and stores
 * closures and closuresTotals; clearFilters empties both without loading. viewClosureDetails,
 * printClosure and printClosuresHistory work from that stored list. m_generation ties an answer to
 * the load that asked for it, so a late one is dropped. onInit has to run first, because the
 * filter text controllers are null until then.
 */
#include "controller/local_controller/local_cashier_closure_controller/local_closures_history_controller.h"
#include "core/class/unknown_writes.h"

#include "controller/local_controller/local_cashier_closure_controller/closure_print.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/local_time.h"
#include "core/functions/money.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/cashier_closure_data/local_cashier_closure_data.h"
#include "data/data_source/local/closures_history_data/local_closures_history_data.h"
#include "platform/console.h"
#include "platform/settings_store.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QLocale>
#include <QPointer>

#include <cmath>
#include <exception>

namespace {

// An unset day becomes an empty text, a set one reads like "2024-03-05". heldWithin parses these
// texts back as ISO dates, so the format has to stay ISO.
QString dayText(const std::optional<QDate> &d)
{
    return d ? d->toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

} // namespace

LocalClosuresHistoryControllerImp::LocalClosuresHistoryControllerImp(std::shared_ptr<ClosuresHistoryBackend> backend)
    : m_services(MyServices::find()), m_backend(backend ? std::move(backend) : std::make_shared<LocalClosuresHistoryBackend>())
{
}

void LocalClosuresHistoryControllerImp::onInit()
{
    cashierFilterController = new TextController(this);
    closuresIdFilterController = new TextController(this);
    m_backend->opening();
}

bool LocalClosuresHistoryControllerImp::isAdmin() const
{
    // Without services nobody counts as an administrator.
    return m_services && m_services->store().string(QStringLiteral("userType")) == QLatin1String("admin");
}

QCoro::Task<void> LocalClosuresHistoryControllerImp::getData()
{
    // Starting a load makes every earlier number stale. The local copy is compared after both
    // waits, since a newer load or clearFilters may have raised the member meanwhile.
    const int generation = ++m_generation;
    statusRequest = StatusRequest::loading;
    update();
    // The controller may be destroyed while the coroutine is suspended; the pointer then turns
    // null and no member may be touched.
    QPointer<LocalClosuresHistoryControllerImp> self(this);
    const bool admin = isAdmin();
    auto preparing = m_backend->prepare(admin);
    co_await preparing;
    if (!self || generation != m_generation)
        co_return;
    const SettingsStore *store = m_services ? &m_services->store() : nullptr;
    ClosuresHistoryQuery query;
    // The filters are read after the preparation, so the query carries what the fields hold by
    // then, while the administrator flag is the one prepare received.
    query.cashier = cashierFilterController->text();
    query.number = closuresIdFilterController->text();
    query.from = dayText(fromDate);
    query.to = dayText(toDate);
    query.userId = store ? store->string(QStringLiteral("id")) : QString();
    query.userType = store ? store->string(QStringLiteral("userType")) : QString();
    query.admin = admin;
    query.branchFilter = selectedBranchFilter;
    // Taken before the query is moved into load, which may leave its texts empty.
    const unknown_writes::Within within = heldWithin(query);
    auto reading = m_backend->load(std::move(query));
    const ClosuresHistoryAnswer answer = co_await reading;
    // Typing starts one load per key: only the last one started decides the list.
    if (!self || generation != m_generation)
        co_return;
    // The user sees here whether a closing of unknown outcome was stored: a row of its
    // cashier and cash counted shows it. A row left out may have been that one.
    if (answer.closures && answer.whole)
        m_heldRead.read(*answer.closures, [](const Json &row) {
            // A missing key and a null value are treated alike. A row lacking the cashier or the
            // cash gives an empty list and so names no closing.
            const auto field = [&row](const char *key) {
                return row.is_object() && row.contains(key) && !row[key].is_null() ? std::optional<Json>(row[key]) : std::nullopt;
            };
            const std::optional<Json> cashier = field("cashier_name");
            const std::optional<Json> cash = field("actual_cash");
            if (!cashier || !cash)
                return QStringList();
            // Gives for example "Sara, 120.50". heldWithin splits such a name at its last comma
            // and space, so the two have to change together.
            return QStringList{json::toQString(*cashier) + QStringLiteral(", ") + money(*cash)};
        }, within);
    // An answer without closings leaves the previous list and totals in place; the status and the
    // error still change.
    if (answer.closures) {
        closures = *answer.closures;
        closuresTotals = answer.totals;
    }
    statusRequest = answer.status;
    if (!answer.error.isEmpty())
        CustomDefaultDialogs::error(answer.errorTitle, answer.error);
    update();
}

unknown_writes::Within LocalClosuresHistoryControllerImp::heldWithin(const ClosuresHistoryQuery &query)
{
    // A closing held is named by its cashier and cash; its number and branch are not known,
    // so a search by number or by another branch may have left it out. Its day is the
    // day it was sent.
    const QDate from = QDate::fromString(query.from, Qt::ISODate);
    const QDate to = QDate::fromString(query.to, Qt::ISODate);
    const QString cashier = query.cashier.trimmed();
    const bool narrowedAway = !query.number.trimmed().isEmpty() || (query.admin && query.branchFilter != QLatin1String("all"));
    // The captures are copies, because the returned function is used after the query has been
    // moved away.
    return [=](const QString &name, const QDateTime &sent) {
        if (narrowedAway)
            return false;
        // Cutting at the last separator keeps a comma inside the cashier's name: "Ali, Jr, 50.00"
        // gives "Ali, Jr". Only the whole name matches, ignoring case.
        if (!cashier.isEmpty() && name.left(name.lastIndexOf(QStringLiteral(", "))).trimmed().compare(cashier, Qt::CaseInsensitive) != 0)
            return false;
        // Both limits are inclusive and compared with the local day of sending. With a limit set,
        // a closing without a valid time cannot be placed and counts as not shown.
        if (from.isValid() || to.isValid()) {
            if (!sent.isValid())
                return false;
            const QDate day = sent.toLocalTime().date();
            if ((from.isValid() && day < from) || (to.isValid() && day > to))
                return false;
        }
        return true;
    };
}

void LocalClosuresHistoryControllerImp::applyFilters()
{
    hasActiveFilters = fromDate || toDate || !cashierFilterController->text().isEmpty()
                       || !closuresIdFilterController->text().isEmpty()
                       || (isAdmin() && selectedBranchFilter != QLatin1String("all"));
    // The task is not awaited, so loads can overlap; getData sorts them out by generation.
    getData();
}

void LocalClosuresHistoryControllerImp::applyBranchFilter(const QString &value)
{
    selectedBranchFilter = value.isEmpty() ? QStringLiteral("all") : value;
    applyFilters();
}

void LocalClosuresHistoryControllerImp::clearFilters()
{
    ++m_generation;   // a load still running no longer counts
    // For other users the branch choice is left as it is; applyFilters ignores it for them too.
    if (isAdmin())
        selectedBranchFilter = QStringLiteral("all");
    cashierFilterController->clear();
    closuresIdFilterController->clear();
    fromDate.reset();
    toDate.reset();
    hasActiveFilters = false;
    closures.clear();
    closuresTotals = Json::object();
    statusRequest = StatusRequest::none;
    update();
}

QCoro::Task<void> LocalClosuresHistoryControllerImp::viewClosureDetails(qint64 id)
{
    // Details leave the generation alone, so a reload of the list meanwhile does not discard them.
    auto reading = m_backend->details(id, closures);
    QPointer<LocalClosuresHistoryControllerImp> self(this);
    const ClosureDetailsAnswer answer = co_await reading;
    if (!self)
        co_return;
    if (answer.closure) {
        Q_EMIT detailsReady(*answer.closure);
        co_return;
    }
    if (!answer.error.isEmpty())
        CustomDefaultDialogs::error(trKey("105"), answer.error);
}

void LocalClosuresHistoryControllerImp::printClosure(qint64 id)
{
    // Prints the row as listed, without reading the closing again; an id not in the list ends in
    // the error dialog.
    if (const std::optional<Json> row = rowOf(id)) {
        closure_print::printClosure(*row, id, m_backend->companyReader());
        return;
    }
    CustomDefaultDialogs::error(trKey("105"), trKey("698"));
}

QCoro::Task<void> LocalClosuresHistoryControllerImp::printClosuresHistory()
{
    // The list, totals and filters are copied before the wait, so later filtering cannot change a
    // print under way.
    closure_print::HistoryInput input;
    input.closures = closures;
    input.totals = closuresTotals;
    input.filters = {cashierFilterController->text(), closuresIdFilterController->text(), dayText(fromDate), dayText(toDate)};
    input.filtered = hasActiveFilters;
    input.withBranch = m_backend->namesBranches();
    co_await closure_print::printHistory(std::move(input), m_backend->companyReader());
}

double LocalClosuresHistoryControllerImp::parseDouble(const Json &value)
{
    return LocalCashierClosureData::safeToDouble(value);
}

QString LocalClosuresHistoryControllerImp::money(const Json &value)
{
    const double v = parseDouble(value);
    return money_round::text(v);
}

QString LocalClosuresHistoryControllerImp::formatMoney(const Json &value)
{
    const double v = parseDouble(value);
    // The locale is fixed, so 1234.5 gives "1,234.50" in any interface language. Rounding to cents
    // comes first, leaving the formatter nothing to round.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(money_round::cents(v), 'f', 2);
}

QString LocalClosuresHistoryControllerImp::formatDateTime(const Json &value)
{
    if (value.is_null())
        return QStringLiteral("-");
    const QString text = json::toQString(value);
    const auto at = local_time::parseStored(text);
    return at ? at->toString(QStringLiteral("yyyy-MM-dd HH:mm")) : text;
}
