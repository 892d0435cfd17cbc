#include "core/functions/server_address.h"

QString cleanServerAddress(const QString &address)
{
    QString base = address.trimmed();
    while (base.endsWith(QLatin1Char('/')) && !base.endsWith(QLatin1String("://")))
        base.chop(1);
    return base;
}
