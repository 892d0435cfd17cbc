#include "support/online_connection.h"

#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "platform/registry.h"
#include "support/loopback_server.h"

#include <chrono>
#include <memory>

Crud *connectToLoopback(LoopbackServer &server)
{
    using namespace std::chrono_literals;
    auto made = std::make_unique<Crud>();
    made->setInternetCheck([](QString) -> QCoro::Task<std::optional<bool>> { co_return true; });
    made->setTransferTimeout(2s);
    Crud *crud = Registry::instance().put(std::move(made));
    AppLink::setServer(server.url(QStringLiteral("/api")));
    return crud;
}
