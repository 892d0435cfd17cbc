#pragma once

#include <QDateTime>
#include <QString>

// Relative times of the e-invoicing screens, in the current language.
namespace zatca_time_texts {

// The age of the last sync on the active card: "Since N Minutes/Hour/Day" in whole
// units, or the date (yyyy-MM-dd) once it is more than six days old.
QString syncAge(const QDateTime &lastSync, const QDateTime &now);

// The age of a log row's createdAt: "Not Specified" when absent, the stored text when it
// does not parse, "Now" under a minute (also in the future), then minutes, hours and
// days, and from seven days on the local date and time ("2024-03-05 9:07").
QString logDate(const QString &createdAt, bool present, const QDateTime &now);

} // namespace zatca_time_texts
