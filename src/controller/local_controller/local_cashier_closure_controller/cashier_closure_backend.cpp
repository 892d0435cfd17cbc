/*
 * Sums a cashier's shift and stores its closing through LocalCashierClosureData, with every store
 * call run on the database worker. Both coroutines go through onWorker, which turns a
 * std::exception into text, so a failed store call comes back as part of the answer. A closing
 * takes two trips: the write, then a read of the stored record by its new number. When only that
 * read fails, the closing still counts as written.
 */
#include "controller/local_controller/local_cashier_closure_controller/cashier_closure_backend.h"

#include "core/class/local_write.h"
#include "core/services/database_fault.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/cashier_closure_data/local_cashier_closure_data.h"
#include "platform/console.h"

#include <QCoro/QCoroFuture>

#include <exception>
#include <type_traits>

namespace {

// What a worker answers: the value, or the error's text.
template <class T>
struct Answer {
    // Empty means the call failed; callers test this and not the error text.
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
            // Caught on the worker itself, so the awaiting coroutine meets no std::exception from
            // the call.
            return {std::nullopt, database_fault::userText(e)};
        }
    });
}

} // namespace

QCoro::Task<ClosureSummaryAnswer> LocalCashierClosureBackend::summary(QString userId)
{
    // The lambda owns a copy of userId and creates its data object inside the call, so that object
    // lives wholly on the worker.
    auto reading = onWorker([userId] { return LocalCashierClosureData().getCashierSummaryByUser(userId); });
    Answer<Json> answer = co_await reading;
    ClosureSummaryAnswer out;
    if (answer.value) {
        out.summary = std::move(*answer.value);
        co_return out;
    }
    // The data source's message already starts with the summary's error text.
    console::line(QStringLiteral("Error in getCashierSummary: ") + answer.error);
    out.error = answer.error;
    co_return out;
}

QCoro::Task<ClosingAnswer> LocalCashierClosureBackend::close(ClosingFields fields)
{
    // The amounts travel as typed, with no parsing here; reading them as numbers is left to the
    // store.
    const Json data{{"cashier_name", fields.cashierName.toStdString()},
                    {"user_id", fields.userId.toStdString()},
                    {"opening_balance", fields.openingBalance.toStdString()},
                    {"actual_cash", fields.actualCash.toStdString()},
                    {"notes", fields.notes.toStdString()}};
    auto closing = onWorker([data] { return LocalCashierClosureData().closeCashierAccount(data); });
    Answer<qint64> written = co_await closing;
    ClosingAnswer out;
    if (!written.value) {
        console::line(QStringLiteral("Error in closeCashierAccount: ") + written.error);
        // Refused in the error's own words, as the closing has always told it.
        out.written = local_write::ofAnswer(Json{{"status", "failure"}, {"message", written.error.toStdString()}});
        co_return out;
    }
    // The number the store returns serves twice: judged as a count for the result, and kept as the
    // closing's id once the result is done. On refusal id stays 0.
    out.written = local_write::ofCount(*written.value);
    if (!out.written.done())
        co_return out;
    out.id = *written.value;
    const qint64 id = out.id;
    auto reading = onWorker([id] { return LocalCashierClosureData().getClosureDetails(id); });
    Answer<Json> details = co_await reading;
    if (details.value && details.value->contains("closure_info") && (*details.value)["closure_info"].is_object())
        out.closure = (*details.value)["closure_info"];
    else
        console::line(QStringLiteral("Error in closeCashierAccount: ") + details.error);
    co_return out;
}
