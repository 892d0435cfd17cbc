/*
 * Converts a category and its printer settings between JSON and the struct. Reading fills in a
 * printer type when the map gives none, so writing the result back is not a plain copy of the
 * input.
 */
#include "data/model/categories_model.h"

CategoriesModel CategoriesModel::fromJson(const Json &map)
{
    CategoriesModel m;
    m.id = field::textForm(map, "id");
    m.nameAr = field::textOrNull(map, "name_ar");
    m.nameEn = field::textOrNull(map, "name_en");
    m.printerIp = field::textOrNull(map, "printer_ip");
    m.printerName = field::textOrNull(map, "printer_name");
    m.printerMacAddress = field::textOrNull(map, "printer_mac_address");
    // Replaces only an absent value: a map without a type is read, and later written, as
    // "network", while "bluetooth" is kept.
    m.printerType = field::textOrNull(map, "printer_type").value_or(QStringLiteral("network"));
    m.enablePrinting = field::flag(map, "enable_printing");
    return m;
}

Json CategoriesModel::toJson() const
{
    Json out = Json::object();
    out["id"] = field::write(id);
    out["name_ar"] = field::write(nameAr);
    out["name_en"] = field::write(nameEn);
    out["printer_ip"] = field::write(printerIp);
    out["printer_name"] = field::write(printerName);
    out["printer_mac_address"] = field::write(printerMacAddress);
    out["printer_type"] = field::write(printerType);
    // Written as a JSON boolean, without field::write.
    out["enable_printing"] = enablePrinting;
    return out;
}
