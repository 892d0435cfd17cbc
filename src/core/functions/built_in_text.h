#pragma once

#include <QString>

// A text the controllers build in code rather than take from the translation tables:
// the Arabic one unless the interface speaks English.
QString builtInText(const char *arabic, const char *english);
