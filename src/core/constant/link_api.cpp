#include "core/constant/link_api.h"

#include "core/services/my_services.h"

namespace {
QString g_server;
}

void AppLink::loadApiUrl()
{
    MyServices *services = MyServices::find();
    g_server = services ? services->store().string(QStringLiteral("api_url")) : QString();
}

QString AppLink::server()
{
    return g_server;
}

void AppLink::setServer(const QString &base)
{
    g_server = base;
}
