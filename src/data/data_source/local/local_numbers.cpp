/*
 * Converts JSON amounts to finite doubles and throws on whatever it cannot read exactly as a
 * number.
 */
#include "data/data_source/local/local_numbers.h"

#include <QString>

#include <cmath>
#include <stdexcept>

namespace local_number {

namespace {

[[noreturn]] void refuse(const Json &value)
{
    throw std::invalid_argument("Invalid number: " + (value.is_string() ? value.get<std::string>() : value.dump()));
}

} // namespace

double strict(const Json &value, double nullValue)
{
    if (value.is_null())
        return nullValue;
    if (value.is_number() && std::isfinite(value.get<double>()))
        return value.get<double>();
    if (value.is_string()) {
        bool ok = false;
        // " 12.5 " gives 12.5. Text such as "inf" can parse as a double, hence the finite check
        // that follows; blank text is refused, not treated as null.
        const double d = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
    }
    refuse(value);
}

double required(const Json &value)
{
    if (value.is_null())
        refuse(value);
    return strict(value);
}

} // namespace local_number
