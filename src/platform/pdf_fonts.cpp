/*
 * Registers the document fonts with Qt once per process and remembers the outcome under a mutex,
 * so later callers, from whichever thread, get the same answer.
 */
#include "platform/pdf_fonts.h"

#include <QFontDatabase>

#include <mutex>

namespace pdf::fonts {
namespace {
std::mutex g_mutex;
bool g_loaded = false;
QString g_error;
} // namespace

bool load(QString *error)
{
    std::lock_guard lock(g_mutex);
    if (!g_loaded) {
        // Set before the attempt, so a failure is final: later calls report the stored error
        // without trying again.
        g_loaded = true;
        for (const char *path : {kArabicRegular, kArabicBold, kLatinRegular, kLatinBold}) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
            if (id < 0) {
                g_error = QStringLiteral("Cannot load the font %1").arg(QString::fromLatin1(path));
                break;
            }
        }
    }
    // The caller's string is left untouched on success.
    if (!g_error.isEmpty() && error)
        *error = g_error;
    return g_error.isEmpty();
}

QStringList families()
{
    return {QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Sans")};
}

} // namespace pdf::fonts
