/*
 * Picks one of two names by the current language, taking the Arabic when MyServices::find gives
 * null.
 */
#include "core/functions/translate_database.h"

#include "core/services/my_services.h"

QString translateDatabase(const QString &arabic, const QString &english)
{
    const MyServices *services = MyServices::find();
    const QString lang = services ? services->lang() : QStringLiteral("ar");
    return lang == QLatin1String("ar") ? arabic : english;
}
