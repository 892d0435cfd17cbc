#pragma once

#include "zatca_settings/zatca_settings.h"

// A shop whose seller data is filled in as the onboarding form asks; no credentials yet.
inline ZatcaSettings zatcaSellerSettings()
{
    ZatcaSettings s;
    s.companyNameAr = QStringLiteral("متجر الأمل");
    s.companyNameEn = QStringLiteral("Hope Store");
    s.vatNumber = QStringLiteral("300000000000003");
    s.buildingNumber = QStringLiteral("1234");
    s.streetName = QStringLiteral("King Fahd");
    s.district = QStringLiteral("Olaya");
    s.city = QStringLiteral("Riyadh");
    s.postalCode = QStringLiteral("12345");
    return s;
}
