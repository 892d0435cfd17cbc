/*
 * Converts the settings record to and from JSON, and its sync time to and from ISO text. Reading
 * goes through small helpers that tolerate missing, null and differently typed values, while
 * writing puts out each key even when its value is absent. The two directions must name the same
 * keys, or a field is lost when a record is saved and read back.
 */
#include "zatca_settings/zatca_settings.h"

#include "core/functions/local_time.h"
#include "platform/clock.h"

#include <QTimeZone>

#include <stdexcept>

namespace {

// Missing and null both give nothing, but an empty string stays a present value, which is why
// hasText exists beside has_value.
std::optional<QString> textOf(const Json &map, const char *key)
{
    const auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return std::nullopt;
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    // A value that is not a string is kept as its JSON text, so the number 12345 reads as "12345"
    // and true as "true".
    return QString::fromStdString(it->dump());
}

// Accepts a JSON boolean or a number equal to 1. Other numbers, and strings such as "true" or "1",
// read as false.
bool flagOf(const Json &map, const char *key)
{
    const auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return false;
    if (it->is_boolean())
        return it->get<bool>();
    if (it->is_number())
        return it->get<double>() == 1;
    return false;
}

Json textJson(const std::optional<QString> &value)
{
    return value ? Json(value->toStdString()) : Json(nullptr);
}

} // namespace

QString ZatcaSettings::isoText(const QDateTime &local)
{
    return localIsoTimestamp(local);
}

std::optional<QDateTime> ZatcaSettings::parseIso(const QString &text)
{
    const auto parts = local_time::splitStamp(text);
    if (!parts)
        return std::nullopt;
    // A stamp without a zone is taken as local time, which matches what isoText writes; the stored
    // text therefore depends on the machine's time zone.
    if (parts->zone.isEmpty())
        return QDateTime(parts->date, parts->time, Qt::LocalTime);
    int offset = 0;
    if (parts->zone != QLatin1String("Z")) {
        QString digits = parts->zone.mid(1);
        digits.remove(QLatin1Char(':'));
        // Seconds east of UTC: "+03:00" becomes "0300", then 3 * 3600 + 0 = 10800. "-05:30" gives
        // 19800, negated below. With hours alone the minutes part is empty and toInt returns 0.
        offset = digits.left(2).toInt() * 3600 + digits.mid(2).toInt() * 60;
        if (parts->zone.startsWith(QLatin1Char('-')))
            offset = -offset;
    }
    return QDateTime(parts->date, parts->time, QTimeZone(offset)).toLocalTime();
}

ZatcaSettings ZatcaSettings::fromJson(const Json &map)
{
    ZatcaSettings s;
    s.companyNameAr = textOf(map, "companyNameAr");
    s.companyNameEn = textOf(map, "companyNameEn");
    s.vatNumber = textOf(map, "vatNumber");
    s.buildingNumber = textOf(map, "buildingNumber");
    s.streetName = textOf(map, "streetName");
    s.district = textOf(map, "district");
    s.city = textOf(map, "city");
    // The default replaces only a missing or null country; an empty string is kept as it is.
    s.country = textOf(map, "country").value_or(QStringLiteral("SA"));
    s.postalCode = textOf(map, "postalCode");
    s.additionalNumber = textOf(map, "additionalNumber");
    s.otp = textOf(map, "otp");
    s.csid = textOf(map, "csid");
    s.secret = textOf(map, "secret");
    s.csr = textOf(map, "csr");
    s.isProduction = flagOf(map, "isProduction");
    s.isActive = flagOf(map, "isActive");
    if (const auto sync = textOf(map, "lastSync")) {
        s.lastSync = parseIso(*sync);
        // Text that is present but unreadable stops the whole load, rather than passing for a
        // station that has never synced.
        if (!s.lastSync)
            throw std::runtime_error("Invalid date format: " + sync->toStdString());
    }
    s.certificateExpiry = textOf(map, "certificateExpiry");
    return s;
}

Json ZatcaSettings::toJson() const
{
    Json j = Json::object();
    j["companyNameAr"] = textJson(companyNameAr);
    j["companyNameEn"] = textJson(companyNameEn);
    j["vatNumber"] = textJson(vatNumber);
    j["buildingNumber"] = textJson(buildingNumber);
    j["streetName"] = textJson(streetName);
    j["district"] = textJson(district);
    j["city"] = textJson(city);
    // Always text, since country is not optional and has no null form.
    j["country"] = country.toStdString();
    j["postalCode"] = textJson(postalCode);
    j["additionalNumber"] = textJson(additionalNumber);
    j["otp"] = textJson(otp);
    j["csid"] = textJson(csid);
    j["secret"] = textJson(secret);
    j["csr"] = textJson(csr);
    j["isProduction"] = isProduction;
    j["isActive"] = isActive;
    j["lastSync"] = lastSync ? Json(isoText(*lastSync).toStdString()) : Json(nullptr);
    j["certificateExpiry"] = textJson(certificateExpiry);
    return j;
}
