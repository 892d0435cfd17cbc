#pragma once

#include <QString>

// Keys of the texts the financial reports look up beside the numbered ones: the
// empty-period message and the Gregorian month names of the monthly breakdowns.
namespace report_texts {

// "No Expenses for the Selected Period".
QString noExpensesKey();

// "Sales, closures and returns cannot be credited to employees ...": the employee
// performance report of a shop whose cashier accounts are linked to no employee.
QString noEmployeeLinkKey();

// What a report view says above figures that are not the chosen period's: never loaded,
// failed (with and without earlier figures, "{from}" and "{to}" to fill) and loaded for
// another period; and the loading line of the screen ("{report}" to fill).
QString viewNotLoadedKey();
QString viewFailedKey();
QString viewFailedOldKey();
QString viewStaleKey();
// Figures loaded for another branch than the chosen one ("{branch}" to fill).
QString viewOtherBranchKey();
QString loadingKey();
// Under the period bar's end date when it is before the start.
QString periodReversedKey();

// The label of a row its data names by a type ("sales_tax", "sales_returns", …): the
// interface's language for the Arabic description this application's own data gives,
// else the description as sent.
QString typedLabel(const QString &type, const QString &description);

// The key of the month's name for 1..12; an empty text for any other number.
QString monthKey(int month);

} // namespace report_texts
