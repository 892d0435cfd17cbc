#pragma once

#include <QString>

#include <functional>

// Console diagnostics: single lines that begin with a symbol ("✅", "❌", "⚠️", …).
namespace console {

void line(const QString &text);

// The four-line block of an uncaught error: a rule, "❌ <label>: <error>",
// "📍 Stack: <trace>" and the rule again.
void errorBlock(const QString &label, const QString &error, const QString &stack);

// Label texts of the two kinds of uncaught errors.
inline constexpr const char *kUncaughtLabel = "Uncaught runtime error";
inline constexpr const char *kToolkitLabel = "Toolkit error";

// The current call stack as text, one frame a line.
QString currentStack();

// Tests capture the console by installing a sink; an empty function restores stdout.
void setSink(std::function<void(const QString &)> sink);

} // namespace console
