#include "zatca_settings/zatca_settings.h"

#include "platform/clock.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <stdexcept>

namespace {

std::optional<QString> textOf(const Json &map, const char *key)
{
    const auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return std::nullopt;
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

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
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)?(Z|[+-]\d{2}:?\d{2})?$)"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    int ms = 0;
    if (m.hasCaptured(7))
        ms = (m.captured(7) + QStringLiteral("00")).left(3).toInt();
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    if (!m.hasCaptured(8))
        return QDateTime(date, time, Qt::LocalTime);
    const QString zone = m.captured(8);
    int offset = 0;
    if (zone != QLatin1String("Z")) {
        QString digits = zone.mid(1);
        digits.remove(QLatin1Char(':'));
        offset = digits.left(2).toInt() * 3600 + digits.mid(2).toInt() * 60;
        if (zone.startsWith(QLatin1Char('-')))
            offset = -offset;
    }
    return QDateTime(date, time, QTimeZone(offset)).toLocalTime();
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
