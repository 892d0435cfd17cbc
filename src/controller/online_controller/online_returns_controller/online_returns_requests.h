#pragma once

#include "core/class/crud.h"

#include <QCoro/QCoroTask>

// The returns requests of either side, each over the Crud of the moment, so a request
// outlives nothing it needs.
namespace online_returns_requests {

// One request of a data source of the side, built over the Crud of the moment.
template <class Data, class Call>
QCoro::Task<RequestResult> overCrud(Call call)
{
    Crud *crud = Crud::find();
    if (!crud)
        co_return StatusRequest::serverException;
    Data data(*crud);
    QCoro::Task<RequestResult> sending = call(data);
    co_return co_await std::move(sending);
}

template <class Data>
QCoro::Task<RequestResult> returnsList(Json form)
{
    return overCrud<Data>([form = std::move(form)](Data &data) mutable { return data.getReturnsList(std::move(form)); });
}

template <class Data>
QCoro::Task<RequestResult> returnDetails(qint64 id)
{
    return overCrud<Data>([id](Data &data) { return data.getReturnDetails(id); });
}

} // namespace online_returns_requests
