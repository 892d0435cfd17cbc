#pragma once

#include <QString>

// A piece of left-to-right text (a path, a number, "#12") isolated inside a line of either
// direction, so the line's own direction neither reorders it nor is reordered by it.
QString ltrIsolated(const QString &text);
