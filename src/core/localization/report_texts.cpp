/*
 * Supplies the fixed text keys of the financial reports and turns a row's type into a label in the
 * interface's language.
 */
#include "core/localization/report_texts.h"

#include "core/functions/built_in_text.h"

namespace report_texts {

QString typedLabel(const QString &type, const QString &description)
{
    struct Label {
        const char *type, *arabic, *english;
    };
    static const Label kLabels[] = {
        {"sales", "النقد من المبيعات", "Cash from Sales"},
        {"customer_payments", "مدفوعات العملاء", "Customer Payments"},
        {"purchases", "النقد للمشتريات", "Cash for Purchases"},
        {"supplier_payments", "مدفوعات الموردين", "Supplier Payments"},
        {"expenses", "المصروفات", "Expenses"},
        {"salaries", "الرواتب", "Salaries"},
        {"sales_tax", "ضرائب المبيعات (مستحقة)", "Sales Taxes (Payable)"},
        {"purchases_tax", "ضرائب المشتريات (قابلة للاسترداد)", "Purchase Taxes (Recoverable)"},
        {"sales_returns", "مرتجعات المبيعات", "Sales Returns"},
        {"purchase_returns", "مرتجعات المشتريات", "Purchase Returns"},
    };
    // A label is swapped only when the description is empty or exactly the Arabic of that type.
    // Type "expenses" with an empty description gives the built-in label, while "expenses" with
    // "Rent" stays "Rent". A type outside the table falls through to its description, which may be
    // empty.
    for (const Label &l : kLabels)
        if (type == QLatin1String(l.type) && (description.isEmpty() || description == QString::fromUtf8(l.arabic)))
            return builtInText(l.arabic, l.english);
    return description;
}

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
    // Month 3 gives "report_month_3", without a leading zero; 0 and 13 give an empty text, so the
    // caller has to expect one.
    if (month < 1 || month > 12)
        return {};
    return QStringLiteral("report_month_%1").arg(month);
}

} // namespace report_texts
