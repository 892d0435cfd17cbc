#include "controller/local_controller/local_cashier_closure_controller/local_cashier_closure_controller.h"

#include "core/functions/valid_input.h"
#include "core/class/unknown_writes.h"

#include "core/class/server_write.h"
#include "core/functions/money.h"
#include "platform/catalogue_window.h"
#include "core/functions/bounded_text.h"
#include "core/functions/built_in_text.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/outcome_unknown.h"
#include "core/services/my_services.h"
#include "data/data_source/local/cashier_closure_data/local_cashier_closure_data.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/number_text.h"
#include "platform/settings_store.h"
#include "platform/translator.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QVariantMap>


namespace {

QString twoDecimals(double value)
{
    return money_round::text(value);
}

QVariantMap toVariantMap(const Json &row)
{
    return QJsonDocument::fromJson(json::dump(row).toUtf8()).object().toVariantMap();
}

} // namespace

LocalCashierClosureControllerImp::LocalCashierClosureControllerImp()
    : LocalCashierClosureControllerImp(std::make_unique<LocalCashierClosureBackend>())
{
}

LocalCashierClosureControllerImp::LocalCashierClosureControllerImp(std::unique_ptr<CashierClosureBackend> backend)
    : m_services(MyServices::find()), m_backend(std::move(backend))
{
}

namespace {

// The cashier as the signed-in user is named; the first administrator's built-in name in
// the interface's language.
QString signedInName(MyServices *services)
{
    return services ? boundedText(shownPersonName(services->store().string(QStringLiteral("name"))), bounded::kName)
                    : QString();
}

} // namespace

void LocalCashierClosureControllerImp::onInit()
{
    m_backend->opening();
    cashierNameController = new TextController(this);
    openingBalanceController = new TextController(this);
    actualCashController = new TextController(this);
    notesController = new TextController(this);
    const QString name = signedInName(m_services);
    if (!name.isEmpty())
        cashierNameController->setText(name);
    getCashierSummary();
}

void LocalCashierClosureControllerImp::onClose()
{
    // The text controllers are children of the controller and go with it.
}

bool LocalCashierClosureControllerImp::refused() const
{
    const QString refusal = m_backend->refusal();
    if (refusal.isEmpty())
        return false;
    CustomDefaultDialogs::error(trKey("105"), refusal);
    return true;
}

QCoro::Task<void> LocalCashierClosureControllerImp::getCashierSummary()
{
    if (refused())
        co_return;
    summaryStatusRequest = StatusRequest::loading;
    update();
    const QString id = m_services ? m_services->store().string(QStringLiteral("id")) : QString();
    if (id.isEmpty()) {
        CustomDefaultDialogs::error(trKey("105"), trKey("624"));
        summaryStatusRequest = StatusRequest::failure;
        update();
        co_return;
    }
    auto reading = m_backend->summary(id);
    QPointer<LocalCashierClosureControllerImp> self(this);
    ClosureSummaryAnswer answer = co_await reading;
    if (!self)
        co_return;
    if (!answer.summary) {
        summaryStatusRequest = answer.failure;
        CustomDefaultDialogs::error(trKey("105"), answer.error);
        update();
        co_return;
    }
    summaryStatusRequest = StatusRequest::success;
    summaryData = std::move(*answer.summary);
    isSummaryLoaded = true;
    // The opening is the last closing balance only until the cashier types another one.
    if (summaryData.contains("last_closure_balance") && !summaryData["last_closure_balance"].is_null()
        && openingBalanceController->text().isEmpty())
        openingBalanceController->setText(twoDecimals(safeToDouble(summaryData["last_closure_balance"])));
    const QString name = signedInName(m_services);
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

bool LocalCashierClosureControllerImp::mayClose()
{
    if (closingLocked || closeStatusRequest == StatusRequest::loading)
        return false;
    if (!fieldsValid())
        return false;
    if (!isSummaryLoaded) {
        CustomDefaultDialogs::error(trKey("105"), trKey("627"));
        return false;
    }
    return !refused();
}

QCoro::Task<void> LocalCashierClosureControllerImp::requestClosing()
{
    if (!mayClose())
        co_return;
    // The shift may have grown since the screen opened: the cashier confirms the figures
    // the closing will store.
    QPointer<LocalCashierClosureControllerImp> self(this);
    const ActionScreen screen;
    co_await getCashierSummary();
    if (!self || summaryStatusRequest != StatusRequest::success)
        co_return;
    const QString figures = trKey("653") + twoDecimals(getExpectedCash()) + QLatin1Char('\n') + trKey("654")
                            + twoDecimals(actualCash()) + QLatin1Char('\n') + trKey("655") + twoDecimals(getCashDifference());
    if (!screen.confirm(trKey("659"), trKey("660") + QStringLiteral("\n\n") + figures, trKey("661"), trKey("141")))
        co_return;
    co_await closeCashierAccount();
}

QCoro::Task<void> LocalCashierClosureControllerImp::closeCashierAccount()
{
    if (!mayClose())
        co_return;
    closeStatusRequest = StatusRequest::loading;
    update();
    const QString id = m_services ? m_services->store().string(QStringLiteral("id")) : QString();
    if (id.isEmpty()) {
        CustomDefaultDialogs::error(trKey("105"), trKey("624"));
        closeStatusRequest = StatusRequest::failure;
        update();
        co_return;
    }
    // The amounts sent are the ones the checks read, not the texts as typed ("1,500").
    const QString opening = number_text::plainText(openingBalanceController->text()).value_or(QString());
    const QString actual = number_text::plainText(actualCashController->text()).value_or(QString());
    // A screen opened again does not hold the lock of the one that sent a closing of
    // unknown outcome: the same figures are held back until the history has been seen.
    const Json record{{"cashier_name", cashierNameController->text().toStdString()},
                      {"user_id", id.toStdString()},
                      {"opening_balance", opening.toStdString()},
                      {"actual_cash", actual.toStdString()},
                      {"notes", notesController->text().toStdString()}};
    QPointer<LocalCashierClosureControllerImp> self(this);
    // Named by the cashier and the cash counted, in the history's money text ("1500" typed
    // reads "1500.00" there): a history row shows its name exactly when it was stored.
    const QString name = cashierNameController->text() + QStringLiteral(", ") + twoDecimals(actualCash());
    auto closing = unknown_writes::send(this, QString::fromLatin1(unknown_writes::kShiftClosing), record, name, [&] {
        return m_backend->close({cashierNameController->text(), id, opening, actual, notesController->text()});
    });
    std::optional<ClosingAnswer> closed = co_await closing;
    if (!self)
        co_return;
    if (!closed) {
        closeStatusRequest = StatusRequest::none;
        update();
        co_return;
    }
    ClosingAnswer &answer = *closed;
    if (!answer.written.done()) {
        // Sent without an answer: it may be stored (held), so this screen never sends it
        // again; the closures history tells.
        closingLocked = answer.written.verdict == WriteVerdict::unknown;
        closeStatusRequest = answer.written.status();
        outcome_unknown::tellNotDone(answer.written, trKey("629"));
        update();
        co_return;
    }
    // Written: from here on this screen never offers the closing again.
    closingLocked = true;
    closedId = answer.id;
    closeStatusRequest = StatusRequest::success;
    const QString prefix = m_backend->routePrefix();
    // A closing whose number the store did not give readably is no "Closing Number : 0":
    // it is told as saved without its number, and the closures history shows it.
    const bool numbered = closedId > 0;
    if (numbered && !answer.closure.empty()) {
        // The report replaces this screen.
        actualCashController->clear();
        notesController->clear();
        QVariantMap arguments{{QStringLiteral("closure_id"), closedId},
                              {QStringLiteral("closure_data"), toVariantMap(answer.closure)}};
        const QString branch = branchName();
        if (!branch.isEmpty())
            arguments.insert(QStringLiteral("branch_name"), branch);
        catalogue_window::back();
        catalogue_window::push(prefix + QStringLiteral("CashierClosureReport"), arguments);
    } else {
        // The closing stands; its report can be printed again from the closures history.
        catalogue_window::replace(prefix + QStringLiteral("ClosuresHistoryView"));
    }
    CustomDefaultDialogs::success(trKey("24"), numbered ? trKey("628")
                                                        : trKey("628") + QLatin1Char('\n') + online_texts::savedNumberUnread());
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
    // The difference of the figures shown, so the screen and the closing's paper agree.
    return money_round::cents(money_round::cents(actualCash()) - money_round::cents(getExpectedCash()));
}

double LocalCashierClosureControllerImp::safeToDouble(const Json &value)
{
    return LocalCashierClosureData::safeToDouble(value);
}

std::optional<double> LocalCashierClosureControllerImp::parseAmount(const QString &text)
{
    // Cash counted: a finite amount, never below nothing.
    const std::optional<double> value = number_text::parseNumber(text);
    if (!value || *value < 0)
        return std::nullopt;
    return value;
}

QString LocalCashierClosureControllerImp::validateCashierName(const QString &text)
{
    return text.isEmpty() ? trKey("630") : QString();
}

namespace {

// A float or a count that reads as an amount and is no longer than an expense's amount.
QString amountError(const QString &text)
{
    if (!LocalCashierClosureControllerImp::parseAmount(text))
        return trKey("632");
    return validInput(text, 1, kAmountMaxLength, QString()).value_or(QString());
}

} // namespace

QString LocalCashierClosureControllerImp::validateOpeningBalance(const QString &text)
{
    return text.isEmpty() ? trKey("631") : amountError(text);
}

QString LocalCashierClosureControllerImp::validateActualCash(const QString &text)
{
    return text.isEmpty() ? trKey("633") : amountError(text);
}
