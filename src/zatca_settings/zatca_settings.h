#pragma once

#include "platform/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The e-invoicing settings record: the seller's data and the gateway credentials. Callers
// change the fields in place and save the record whole. The credentials (otp, csid,
// secret) are held plain in memory; the store protects them at rest.
class ZatcaSettings {
public:
    std::optional<QString> companyNameAr;
    std::optional<QString> companyNameEn;
    std::optional<QString> vatNumber;
    std::optional<QString> buildingNumber;
    std::optional<QString> streetName;
    std::optional<QString> district;
    std::optional<QString> city;
    QString country = QStringLiteral("SA");
    std::optional<QString> postalCode;
    std::optional<QString> additionalNumber;
    std::optional<QString> otp;
    std::optional<QString> csid;
    std::optional<QString> secret;
    std::optional<QString> csr;
    bool isProduction = false;
    bool isActive = false;
    std::optional<QDateTime> lastSync;   // local time
    std::optional<QString> certificateExpiry;

    // A missing or null country gives "SA", a missing or null flag false; lastSync is read
    // as ISO 8601 (throws std::runtime_error when it does not parse).
    static ZatcaSettings fromJson(const Json &map);
    // The eighteen keys in column order; flags as true/false, lastSync as text or null.
    Json toJson() const;

    // "yyyy-MM-ddTHH:mm:ss.zzz" of a local time, as the store writes times.
    static QString isoText(const QDateTime &local);
    // Reads a stored local time (a trailing "Z" or offset is honoured and turned into
    // local time); nothing when the text is not ISO 8601.
    static std::optional<QDateTime> parseIso(const QString &text);
};

// A present, non-empty value.
inline bool hasText(const std::optional<QString> &value)
{
    return value.has_value() && !value->isEmpty();
}
