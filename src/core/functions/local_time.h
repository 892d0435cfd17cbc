#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Ages of stored records (the 24-hour editing window) are measured between local
// wall-clock readings, so they do not depend on the machine's time zone or daylight
// saving. Both sides are held as zone-less wall-clock values (Qt::UTC).
namespace local_time {

// The pieces of an ISO 8601 time: "yyyy-MM-dd", "yyyy-MM-ddTHH:mm[:ss[.fraction]]" or the
// same with a space for "T", then an optional zone ("Z" or "+HH:MM", "-HHMM"); zone is
// empty when none is written. Nothing when the text is not such a time.
struct StampParts {
    QDate date;
    QTime time;
    QString zone;
};
std::optional<StampParts> splitStamp(const QString &text);

// Reads a stored time: "yyyy-MM-dd", "yyyy-MM-ddTHH:mm[:ss[.ffffff]]" or the same with a
// space for "T" (SQLite's CURRENT_TIMESTAMP form); a trailing "Z" marks UTC, which is
// turned into local wall-clock time. Answers nothing for any other text.
std::optional<QDateTime> parseStored(const QString &text);

// The current local wall-clock time (Clock::current()).
QDateTime wallClockNow();

// Milliseconds from the stored time to now (negative for a time in the future);
// nothing when the text cannot be read.
std::optional<qint64> msSince(const QString &stored);

// A stored time as the screens show it: "yyyy-MM-dd HH:mm" ("yyyy-MM-dd" with
// dateOnly); a text that is no stored time is shown as it came.
QString shown(const QString &stored, bool dateOnly = false);

} // namespace local_time
