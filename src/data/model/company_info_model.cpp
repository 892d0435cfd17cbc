/*
 * Converts the company record between JSON and the struct. Both document_company::read and
 * online_company::load take their record from fromJson, so a change to its keys reaches local and
 * Online printouts alike.
 */
#include "data/model/company_info_model.h"

// An exception raised here is caught by online_company::load, which then uses the last record, but
// passes through document_company::read to its caller.
CompanyInfoModel CompanyInfoModel::fromJson(const Json &map)
{
    CompanyInfoModel m;
    m.id = field::textForm(map, "id");
    m.nameAr = field::textOrNull(map, "name_ar");
    m.nameEn = field::textOrNull(map, "name_en");
    m.address = field::textOrNull(map, "address");
    m.phone = field::textOrNull(map, "phone");
    // Despite its key, this is the return period, which the printouts take as returnDays.
    m.returnDate = field::textOrNull(map, "return_date");
    m.taxNumber = field::textOrNull(map, "tax_number");
    m.email = field::textOrNull(map, "email");
    m.logo = field::textOrNull(map, "logo");
    m.date = field::textForm(map, "date");
    return m;
}

Json CompanyInfoModel::toJson() const
{
    Json out = Json::object();
    out["id"] = field::write(id);
    out["name_ar"] = field::write(nameAr);
    out["name_en"] = field::write(nameEn);
    out["address"] = field::write(address);
    out["phone"] = field::write(phone);
    out["return_date"] = field::write(returnDate);
    out["tax_number"] = field::write(taxNumber);
    out["email"] = field::write(email);
    out["logo"] = field::write(logo);
    out["date"] = field::write(date);
    return out;
}
