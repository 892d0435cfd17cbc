/*
 * Reads the closings list and a single closing's details from the station's database and turns the
 * JSON replies into answers for the screen. Both reads run through SqliteService::run, and the
 * coroutine waits for the reply. Exceptions are caught inside the job and become an "error" reply,
 * so one status check covers every failure. Looking up a listed row needs no database, only the
 * rows passed in.
 */
#include "controller/local_controller/local_cashier_closure_controller/closures_history_backend.h"

#include "core/services/database_fault.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/closures_history_data/local_closures_history_data.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>

#include <exception>

QCoro::Task<ClosuresHistoryAnswer> LocalClosuresHistoryBackend::load(ClosuresHistoryQuery query)
{
    ClosuresHistoryAnswer out;
    // This must come before the administrator's id is blanked below: an empty id asks for all
    // users' closings, so a user without one must not reach the read.
    if (query.userId.isEmpty()) {
        out.errorTitle = trKey("105");
        out.error = trKey("1489");
        co_return out;
    }
    const QString userId = query.admin ? QString() : query.userId;
    // The job holds its own copies of the query and the id.
    auto reading = SqliteService::run([query, userId]() -> Json {
        try {
            return LocalClosuresHistoryData().getClosuresHistory(query.cashier, query.number, query.from, query.to, userId);
        } catch (const std::exception &e) {
            return Json{{"status", "error"},
                        {"message", (trKey("1490") + QStringLiteral(" : ") + database_fault::userText(e)).toStdString()}};
        }
    });
    const Json answer = co_await reading;
    // The list may be gone by now: nothing of this backend is touched below.
    if (answer.value("status", "") == "success") {
        std::vector<Json> rows;
        // A successful reply without a "data" array still gives an empty list, which replaces the
        // rows shown; only an unset `closures` keeps them.
        if (answer.contains("data") && answer["data"].is_array())
            for (const Json &row : answer["data"])
                rows.push_back(row);
        out.totals = answer.contains("totals") ? answer["totals"] : Json::object();
        out.status = StatusRequest::success;
        console::line(QStringLiteral("تم تحميل ") + QString::number(rows.size()) + QStringLiteral(" إقفال"));
        out.closures = std::move(rows);
    } else {
        // Not a shop without closings: the read failed.
        out.status = StatusRequest::serverFailure;
        out.errorTitle = trKey("105");
        out.error = answer.contains("message") ? json::toQString(answer["message"]) : trKey("1490");
    }
    co_return out;
}

QCoro::Task<ClosureDetailsAnswer> LocalClosuresHistoryBackend::details(qint64 id, std::vector<Json>)
{
    auto reading = SqliteService::run([id]() -> Json {
        try {
            return LocalClosuresHistoryData().getClosureDetails(id);
        } catch (const std::exception &e) {
            console::line(QStringLiteral("Error in viewClosureDetails: ") + QString::fromUtf8(e.what()));
            // Without a "message" here, the user sees the general text 1491 and the cause goes
            // only to the console.
            return Json{{"status", "error"}};
        }
    });
    const Json answer = co_await reading;
    if (answer.value("status", "") == "success" && answer.contains("closure_info"))
        co_return ClosureDetailsAnswer{answer["closure_info"], {}};
    co_return ClosureDetailsAnswer{std::nullopt,
                                   answer.contains("message") ? json::toQString(answer["message"]) : trKey("1491")};
}

std::optional<Json> LocalClosuresHistoryBackend::listedRow(qint64 id, const std::vector<Json> &listed) const
{
    for (const Json &row : listed)
        if (row.contains("id") && row["id"].is_number() && row["id"].get<qint64>() == id)
            return row;
    return std::nullopt;
}
