#include "controller/online_controller/online_invoice_lines/online_invoice_lines.h"

#include "data/model/read_rules.h"

#include <initializer_list>

namespace online_invoice_lines {

namespace {

// Each key of `wholes` as a whole number and of `decimals` as a decimal, where it is text.
void numbersOf(Json &map, std::initializer_list<const char *> wholes, std::initializer_list<const char *> decimals)
{
    const auto read = [&map](const char *key, bool whole) {
        const Json *value = field::present(map, key);
        if (!value || !value->is_string())
            return;
        const OptReal number = field::parsedDecimal(map, key);
        if (!number)
            map[key] = nullptr;
        else if (whole)
            map[key] = static_cast<qint64>(*number);
        else
            map[key] = *number;
    };
    for (const char *key : wholes)
        read(key, true);
    for (const char *key : decimals)
        read(key, false);
}

} // namespace

Json withLineNumbers(Json invoice)
{
    Json *lines = invoice.is_object() && invoice.contains("details") ? &invoice["details"] : nullptr;
    if (!lines || !lines->is_array())
        return invoice;
    for (Json &line : *lines) {
        if (!line.is_object())
            continue;
        numbersOf(line, {"id", "invoice_id"}, {"quantity", "unit_price", "addons_price", "total_price"});
        Json *addons = line.contains("addons") ? &line["addons"] : nullptr;
        if (!addons || !addons->is_array())
            continue;
        for (Json &addon : *addons)
            if (addon.is_object())
                numbersOf(addon, {"id", "invoice_detail_id"}, {"addons_price", "addons_quantity"});
    }
    return invoice;
}

} // namespace online_invoice_lines
