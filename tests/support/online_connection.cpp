/*
 * Builds a Crud, sets it up fully and only then moves it into the registry; the returned pointer
 * does not own it.
 */
#include "support/online_connection.h"

#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "platform/registry.h"
#include "support/loopback_server.h"

#include <chrono>
#include <memory>

Crud *connectToLoopback(LoopbackServer &server, std::chrono::milliseconds transferTimeout, const bool *online)
{
    auto made = std::make_unique<Crud>();
    // `online` is read afresh at each check, so it must outlive the Crud.
    made->setInternetCheck([online](QString) -> QCoro::Task<std::optional<bool>> { co_return !online || *online; });
    made->setTransferTimeout(transferTimeout);
    Crud *crud = Registry::instance().put(std::move(made));
    AppLink::setServer(server.url(QStringLiteral("/api")));
    return crud;
}
