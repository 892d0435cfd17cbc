/*
 * Shared helpers for the local data sources: tolerant lookups in JSON maps, the signed-in user's
 * id, LIKE patterns, and the joining of add-ons to sale lines.
 */
#include "data/data_source/local/local_fields.h"

#include "core/services/database.h"
#include "core/services/my_services.h"

#include <QHash>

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
    // Only a missing or null value falls back; 0, false and blank text are kept as they are.
    return it == map.end() || it->is_null() ? fallback : *it;
}

QString signedInUserId()
{
    const MyServices *services = MyServices::find();
    return services ? services->store().string(QStringLiteral("id")) : QString();
}

// The escape character itself is escaped too, so 5%_a becomes %5\%\_a%.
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

void attachSalesLineAddons(Database &db, const Json &invoiceId, std::vector<Json> &lines)
{
    // Add-ons are grouped by the text form of their line id, so a number and its text spelling
    // meet under one key. The query's id order is kept inside each group.
    QHash<QString, Json> byLine;
    for (SqlRow &addon : db.query("SELECT * FROM sales_invoice_addons WHERE invoice_detail_id IN "
                                  "(SELECT id FROM sales_invoice_details WHERE invoice_id = ?) ORDER BY id",
                                  {invoiceId})) {
        Json &addons = byLine[sqlvalue::text(addon["invoice_detail_id"])];
        if (!addons.is_array())
            addons = Json::array();
        addons.push_back(std::move(addon));
    }
    for (Json &line : lines) {
        const auto it = byLine.find(sqlvalue::text(line["id"]));
        // A line without add-ons gets an empty array, so readers can loop over it without a null
        // check.
        line["addons"] = it == byLine.end() ? Json::array() : std::move(*it);
    }
}

} // namespace local_fields
