#include "core/services/busy_wait.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace busy_wait {

namespace {
std::mutex g_mutex;
Pause g_pause;
} // namespace

void install(Pause pause)
{
    std::lock_guard lock(g_mutex);
    g_pause = std::move(pause);
}

int onBusy(void *, int attempt)
{
    // SQLite counts the attempts of one wait; the steps are even, so they tell the time.
    if (attempt >= kLimitMs / kStepMs)
        return 0;
    Pause pause;
    {
        std::lock_guard lock(g_mutex);
        pause = g_pause;
    }
    if (pause)
        pause(kStepMs);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
    return 1;
}

} // namespace busy_wait
