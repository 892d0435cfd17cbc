#include "core/localization/report_texts.h"

namespace report_texts {

QString noExpensesKey()
{
    return QStringLiteral("report_no_expenses");
}

QString noEmployeeLinkKey()
{
    return QStringLiteral("report_no_employee_link");
}

QString monthKey(int month)
{
    if (month < 1 || month > 12)
        return {};
    return QStringLiteral("report_month_%1").arg(month);
}

} // namespace report_texts
