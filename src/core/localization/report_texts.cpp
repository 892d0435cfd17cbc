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

QString viewNotLoadedKey()
{
    return QStringLiteral("report_view_not_loaded");
}

QString viewFailedKey()
{
    return QStringLiteral("report_view_failed");
}

QString viewFailedOldKey()
{
    return QStringLiteral("report_view_failed_old");
}

QString viewStaleKey()
{
    return QStringLiteral("report_view_stale");
}

QString viewOtherBranchKey()
{
    return QStringLiteral("report_view_other_branch");
}

QString loadingKey()
{
    return QStringLiteral("report_loading");
}

QString periodReversedKey()
{
    return QStringLiteral("report_period_reversed");
}

QString monthKey(int month)
{
    if (month < 1 || month > 12)
        return {};
    return QStringLiteral("report_month_%1").arg(month);
}

} // namespace report_texts
