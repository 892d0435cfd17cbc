#include "core/services/busy_wait.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace busy_wait {

namespace {
std::mutex g_mutex;
Pause g_pause;
Now g_now;

// One wait per thread at a time: SQLite calls the handler on the waiting connection's thread.
struct Wait {
    std::chrono::steady_clock::time_point deadline;
    std::chrono::steady_clock::time_point toldNow;   // the time the pauses passed
};
thread_local Wait t_wait;
} // namespace

void install(Pause pause)
{
    std::lock_guard lock(g_mutex);
    g_pause = std::move(pause);
}

void installClock(Now now)
{
    std::lock_guard lock(g_mutex);
    g_now = std::move(now);
}

int onBusy(void *, int attempt)
{
    Pause pause;
    Now now;
    {
        std::lock_guard lock(g_mutex);
        pause = g_pause;
        now = g_now;
    }
    using namespace std::chrono;
    auto clock = [&] { return now ? now() : pause ? t_wait.toldNow : steady_clock::now(); };
    // SQLite starts counting again at 0 for every new wait.
    if (attempt == 0) {
        t_wait.toldNow = steady_clock::now();
        t_wait.deadline = clock() + milliseconds(kLimitMs);
    }
    const auto left = duration_cast<milliseconds>(t_wait.deadline - clock()).count();
    if (left <= 0)
        return 0;
    const int step = int(std::min<long long>(kStepMs, left));
    if (pause) {
        pause(step);
        t_wait.toldNow += milliseconds(step);
    } else {
        std::this_thread::sleep_for(milliseconds(step));
    }
    return 1;
}

} // namespace busy_wait
