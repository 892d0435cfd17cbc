#pragma once

#include <QString>

// The Arabic or the English one of a record's two names, by the current language of
// MyServices ("ar" gives the first). No fall-back when the chosen one is empty.
QString translateDatabase(const QString &arabic, const QString &english);
