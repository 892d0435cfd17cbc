#pragma once

#include "core/class/status_request.h"
#include "core/services/sqlite_service.h"

#include <QCoroFuture>
#include <QCoroTask>

#include <utility>
#include <vector>

namespace list_read {

// What a Local list's read answered: its rows as models with success, or none with
// serverFailure when the read failed (written to the console).
template <class Model>
struct Rows {
    StatusRequest status = StatusRequest::serverFailure;
    std::vector<Model> models;
};

// A Local list's read: `read` runs off the interface thread, on the database worker.
template <class Model, class Read>
QCoro::Task<Rows<Model>> rows(Read read)
{
    auto reading = SqliteService::runOrNothing([read]() -> SqlRows { return read(); });
    const std::optional<SqlRows> rows = co_await reading;
    Rows<Model> answer;
    if (!rows)
        co_return answer;
    answer.status = StatusRequest::success;
    for (const SqlRow &row : *rows)
        answer.models.push_back(Model::fromJson(row));
    co_return answer;
}

} // namespace list_read
