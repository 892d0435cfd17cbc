#include "core/functions/edit_window.h"

#include "core/functions/local_time.h"

namespace edit_window {

bool isLocked(const QString &createdAt)
{
    constexpr qint64 kHourMs = 60LL * 60 * 1000;
    const std::optional<qint64> age = local_time::msSince(createdAt);
    if (!age)
        return true;
    // Whole hours, cut towards zero.
    return *age / kHourMs > 23;
}

} // namespace edit_window
