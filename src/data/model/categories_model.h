#pragma once

#include "data/model/read_rules.h"

// A category of the catalogue with its kitchen (department) printer.
struct CategoriesModel {
    QString id;
    OptText nameAr;
    OptText nameEn;
    OptText printerIp;          // a network printer's address
    OptText printerName;
    OptText printerMacAddress;  // a Bluetooth printer's address
    OptText printerType = QStringLiteral("network");  // "network" or "bluetooth"
    bool enablePrinting = false;

    static CategoriesModel fromJson(const Json &map);
    Json toJson() const;
};
