#include "controller/local_controller/local_cashier_closure_controller/local_cashier_closure_controller.h"

#include "controller/local_controller/items/catalogue_window.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QVariantMap>

#include <exception>
#include <type_traits>
#include <variant>

namespace {

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

QVariantMap toVariantMap(const Json &row)
{
    return QJsonDocument::fromJson(json::dump(row).toUtf8()).object().toVariantMap();
}

// What a worker answers: the value, or the error's text.
template <class T>
struct Answer {
    std::optional<T> value;
    QString error;
};

// Runs a call of the closures store on the database worker, its exception turned into
// the answer's error text.
template <class F>
auto onWorker(F call)
{
    using T = std::invoke_result_t<F &>;
    return SqliteService::run([call = std::move(call)]() -> Answer<T> {
        try {
            return {call(), {}};
        } catch (const std::exception &e) {
            return {std::nullopt, QString::fromUtf8(e.what())};
        }
    });
}

// A call of the store that failed: logged under its name, its status failed and the
// error's text shown.
template <class T>
bool failed(const Answer<T> &answer, StatusRequest &status, const char *call)
{
    if (answer.value)
        return false;
    console::line(QStringLiteral("Error in ") + QLatin1String(call) + QStringLiteral(": ") + answer.error);
    status = StatusRequest::failure;
    CustomDefaultDialogs::error(trKey("105"), answer.error);
    return true;
}

} // namespace

LocalCashierClosureControllerImp::LocalCashierClosureControllerImp() : m_services(MyServices::find()) {}

void LocalCashierClosureControllerImp::onInit()
{
    cashierNameController = new TextController(this);
    openingBalanceController = new TextController(this);
    actualCashController = new TextController(this);
    notesController = new TextController(this);
    getCashierSummary();
}

void LocalCashierClosureControllerImp::onClose()
{
    // The text controllers are children of the controller and go with it.
}

QCoro::Task<void> LocalCashierClosureControllerImp::getCashierSummary()
{
    summaryStatusRequest = StatusRequest::loading;
    update();
    const QString id = m_services ? m_services->store().string(QStringLiteral("id")) : QString();
    if (id.isEmpty()) {
        CustomDefaultDialogs::error(trKey("105"), trKey("624"));
        summaryStatusRequest = StatusRequest::failure;
        update();
        co_return;
    }
    auto reading = onWorker([id] { return LocalCashierClosureData().getCashierSummaryByUser(id); });
    QPointer<LocalCashierClosureControllerImp> self(this);
    Answer<Json> answer = co_await reading;
    if (!self)
        co_return;
    // The data source's message already starts with the summary's error text.
    if (failed(answer, summaryStatusRequest, "getCashierSummary")) {
        update();
        co_return;
    }
    summaryStatusRequest = StatusRequest::success;
    summaryData = *answer.value;
    isSummaryLoaded = true;
    // The opening is the last closing balance only until the cashier types another one.
    if (summaryData.contains("last_closure_balance") && openingBalanceController->text().isEmpty())
        openingBalanceController->setText(twoDecimals(safeToDouble(summaryData["last_closure_balance"])));
    const QString name = m_services ? m_services->store().string(QStringLiteral("name")) : QString();
    if (!name.isEmpty())
        cashierNameController->setText(name);
    update();
}

bool LocalCashierClosureControllerImp::fieldsValid()
{
    const bool valid = validateCashierName(cashierNameController->text()).isEmpty()
                       && validateOpeningBalance(openingBalanceController->text()).isEmpty()
                       && validateActualCash(actualCashController->text()).isEmpty();
    if (!valid)
        Q_EMIT validationFailed();
    return valid;
}

QCoro::Task<void> LocalCashierClosureControllerImp::requestClosing()
{
    if (closedId > 0 || closeStatusRequest == StatusRequest::loading)
        co_return;
    if (!fieldsValid())
        co_return;
    if (!isSummaryLoaded) {
        CustomDefaultDialogs::error(trKey("105"), trKey("627"));
        co_return;
    }
    // The shift may have grown since the screen opened: the cashier confirms the figures
    // the closing will store.
    QPointer<LocalCashierClosureControllerImp> self(this);
    co_await getCashierSummary();
    if (!self || summaryStatusRequest != StatusRequest::success)
        co_return;
    Dialogs *dialogs = Dialogs::current();
    const QString figures = trKey("653") + twoDecimals(getExpectedCash()) + QLatin1Char('\n') + trKey("654")
                            + twoDecimals(actualCash()) + QLatin1Char('\n') + trKey("655") + twoDecimals(getCashDifference());
    if (!dialogs || !dialogs->confirm(trKey("659"), trKey("660") + QStringLiteral("\n\n") + figures, trKey("661"), trKey("141")))
        co_return;
    co_await closeCashierAccount();
}

QCoro::Task<void> LocalCashierClosureControllerImp::closeCashierAccount()
{
    if (closedId > 0 || closeStatusRequest == StatusRequest::loading)
        co_return;
    if (!fieldsValid())
        co_return;
    if (!isSummaryLoaded) {
        CustomDefaultDialogs::error(trKey("105"), trKey("627"));
        co_return;
    }
    closeStatusRequest = StatusRequest::loading;
    update();
    const QString id = m_services ? m_services->store().string(QStringLiteral("id")) : QString();
    if (id.isEmpty()) {
        CustomDefaultDialogs::error(trKey("105"), trKey("624"));
        closeStatusRequest = StatusRequest::failure;
        update();
        co_return;
    }
    const Json data{{"cashier_name", cashierNameController->text().toStdString()},
                    {"user_id", id.toStdString()},
                    {"opening_balance", openingBalanceController->text().toStdString()},
                    {"actual_cash", actualCashController->text().toStdString()},
                    {"notes", notesController->text().toStdString()}};
    auto closing = onWorker([data] { return LocalCashierClosureData().closeCashierAccount(data); });
    QPointer<LocalCashierClosureControllerImp> self(this);
    Answer<qint64> written = co_await closing;
    if (!self)
        co_return;
    if (failed(written, closeStatusRequest, "closeCashierAccount")) {
        update();
        co_return;
    }
    if (*written.value < 1) {
        closeStatusRequest = StatusRequest::failure;
        CustomDefaultDialogs::error(trKey("105"), trKey("629"));
        update();
        co_return;
    }
    // Written: from here on this screen never offers the closing again.
    closedId = *written.value;
    closeStatusRequest = StatusRequest::success;
    const qint64 closureId = closedId;
    auto reading = onWorker([closureId] { return LocalCashierClosureData().getClosureDetails(closureId); });
    Answer<Json> details = co_await reading;
    if (!self)
        co_return;
    if (details.value && details.value->contains("closure_info")) {
        // The report replaces this screen.
        catalogue_window::back();
        catalogue_window::push(QStringLiteral("/localCashierClosureReport"),
                               QVariantMap{{QStringLiteral("closure_id"), closureId},
                                           {QStringLiteral("closure_data"), toVariantMap((*details.value)["closure_info"])}});
    } else {
        // The closing stands; its report can be printed again from the closures history.
        console::line(QStringLiteral("Error in closeCashierAccount: ") + details.error);
        catalogue_window::replace(QStringLiteral("/localClosuresHistoryView"));
    }
    CustomDefaultDialogs::success(trKey("24"), trKey("628"));
    update();
}

double LocalCashierClosureControllerImp::totalOf(const char *kind) const
{
    if (!summaryData.is_object() || !summaryData.contains(kind))
        return 0;
    const Json &entry = summaryData[kind];
    return entry.is_object() && entry.contains("total") ? safeToDouble(entry["total"]) : 0;
}

QString LocalCashierClosureControllerImp::countOf(const char *kind) const
{
    if (!summaryData.is_object() || !summaryData.contains(kind) || !summaryData[kind].is_object()
        || !summaryData[kind].contains("count"))
        return QStringLiteral("0");
    const Json &count = summaryData[kind]["count"];
    return count.is_string() ? QString::fromStdString(count.get<std::string>()) : QString::number(safeToDouble(count), 'f', 0);
}

double LocalCashierClosureControllerImp::getExpectedCash() const
{
    if (!isSummaryLoaded)
        return 0;
    const double opening = parseAmount(openingBalanceController->text()).value_or(0);
    return opening + totalOf("cash_sales") + totalOf("exchange_sales") - totalOf("cash_returns") - totalOf("exchange_returns");
}

double LocalCashierClosureControllerImp::actualCash() const
{
    return parseAmount(actualCashController->text()).value_or(0);
}

double LocalCashierClosureControllerImp::getCashDifference() const
{
    return actualCash() - getExpectedCash();
}

double LocalCashierClosureControllerImp::safeToDouble(const Json &value)
{
    return LocalCashierClosureData::safeToDouble(value);
}

std::optional<double> LocalCashierClosureControllerImp::parseAmount(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || text.trimmed().isEmpty())
        return std::nullopt;
    return value;
}

QString LocalCashierClosureControllerImp::validateCashierName(const QString &text)
{
    return text.isEmpty() ? trKey("630") : QString();
}

QString LocalCashierClosureControllerImp::validateOpeningBalance(const QString &text)
{
    if (text.isEmpty())
        return trKey("631");
    return parseAmount(text) ? QString() : trKey("632");
}

QString LocalCashierClosureControllerImp::validateActualCash(const QString &text)
{
    if (text.isEmpty())
        return trKey("633");
    return parseAmount(text) ? QString() : trKey("632");
}
