#include "data/data_source/local/local_fields.h"

#include "core/services/my_services.h"

namespace local_fields {

Json member(const Json &map, const char *key)
{
    if (!map.is_object())
        return nullptr;
    const auto it = map.find(key);
    return it == map.end() ? Json(nullptr) : *it;
}

Json valueOr(const Json &map, const char *key, const Json &fallback)
{
    if (!map.is_object())
        return fallback;
    const auto it = map.find(key);
    return it == map.end() || it->is_null() ? fallback : *it;
}

QString signedInUserId()
{
    const MyServices *services = MyServices::find();
    return services ? services->store().string(QStringLiteral("id")) : QString();
}

QString likeContains(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += QLatin1Char('%');
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += ch;
    }
    escaped += QLatin1Char('%');
    return escaped;
}

} // namespace local_fields
