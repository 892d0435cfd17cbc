#pragma once

#include <QDateTime>
#include <QString>

// Saved sales, purchases and returns may be changed or deleted within 24 hours of their
// creation, in both modes. This is the one place that decides it.
namespace edit_window {

enum class Verdict {
    Open,          // inside the 24 hours (a time in the future too)
    Past,          // 24 hours or more have passed
    Unreadable,    // the creation time cannot be read: unknown age is not opened
    Missing,       // the record is not there
    DatabaseError, // the creation time could not be fetched
};

// Ages are measured between local wall-clock readings, as stored times are kept: a
// zone-less time is the station's wall clock, one with "Z" or an offset is turned into it.
// now is taken as the station's local time.
Verdict verdictAt(const QString &createdAt, const QDateTime &now);
Verdict verdict(const QString &createdAt); // now from the clock

inline bool isLocked(Verdict v) { return v != Verdict::Open; }
inline bool isLocked(const QString &createdAt) { return isLocked(verdict(createdAt)); }

// A short English reason for the console, empty for Open.
QString reason(Verdict v);

} // namespace edit_window
