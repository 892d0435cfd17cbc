#pragma once

#include "core/class/crud.h"

#include <QCoro/QCoroTask>

// The returns list and a return's details of either side, over the Crud of the moment, so
// a request outlives nothing it needs.
namespace online_returns_requests {

template <class Data>
QCoro::Task<RequestResult> returnsList(Json form)
{
    Crud *crud = Crud::find();
    if (!crud)
        co_return StatusRequest::serverException;
    Data data(*crud);
    co_return co_await data.getReturnsList(std::move(form));
}

template <class Data>
QCoro::Task<RequestResult> returnDetails(qint64 id)
{
    Crud *crud = Crud::find();
    if (!crud)
        co_return StatusRequest::serverException;
    Data data(*crud);
    co_return co_await data.getReturnDetails(id);
}

} // namespace online_returns_requests
