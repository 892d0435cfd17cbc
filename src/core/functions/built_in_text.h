#pragma once

#include <QString>

// A text the controllers build in code rather than take from the translation tables:
// the Arabic one unless the interface speaks English.
QString builtInText(const char *arabic, const char *english);

// A person's name as shown: the name the first administrator is created with is the
// application's own text, so it shows in the interface's language; any other name as stored.
QString shownPersonName(const QString &stored);
