/*
 * Writes diagnostic lines to stdout, or to a sink when one is set, and formats error blocks and
 * call stacks; one mutex guards the sink and keeps each line whole.
 */
#include "platform/console.h"

#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace console {
namespace {
std::mutex g_mutex;
std::function<void(const QString &)> g_sink;
} // namespace

void line(const QString &text)
{
    // The lock is held while the sink runs, so a sink must not call line or setSink itself.
    std::lock_guard lock(g_mutex);
    if (g_sink) {
        g_sink(text);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, utf8.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void errorBlock(const QString &label, const QString &error, const QString &stack)
{
    const QString rule(35, QChar(0x2501));
    line(rule);
    line(QStringLiteral("❌ %1: %2").arg(label, error));
    line(QStringLiteral("📍 Stack: ") + (stack.isEmpty() ? QStringLiteral("null") : stack));
    line(rule);
}

QString currentStack()
{
    void *frames[64];
    const int count = backtrace(frames, 64);
    char **symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return {};
    QString out;
    // Frame 0 is this function, so the trace starts at its caller.
    for (int i = 1; i < count; ++i) {
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        out += QString::fromLocal8Bit(symbols[i]);
    }
    // One block holds the array and its strings, so one free is enough.
    std::free(symbols);
    return out;
}

void setSink(std::function<void(const QString &)> sink)
{
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

} // namespace console
