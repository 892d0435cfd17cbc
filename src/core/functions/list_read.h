#pragma once

#include "core/class/status_request.h"
#include "core/services/sqlite_service.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QPointer>

#include <optional>
#include <vector>

namespace list_read {

// A Local list's read: the list emptied and loading shown while `read` runs off the
// interface thread, then its rows as models with success, or serverFailure when the read
// failed (written to the console). The owner is not updated at the end. Answers false
// when the owner went away meanwhile: nothing of it may be touched then.
template <class Model, class Owner, class Read>
QCoro::Task<bool> rows(Owner *owner, std::vector<Model> &models, Read read)
{
    models.clear();
    owner->statusRequest = StatusRequest::loading;
    owner->update();
    auto reading = SqliteService::runOrNothing([read]() -> SqlRows { return read(); });
    QPointer<Owner> self(owner);
    const std::optional<SqlRows> rows = co_await reading;
    if (!self)
        co_return false;
    models.clear();
    if (rows)
        for (const SqlRow &row : *rows)
            models.push_back(Model::fromJson(row));
    owner->statusRequest = rows ? StatusRequest::success : StatusRequest::serverFailure;
    co_return true;
}

} // namespace list_read
