/*
 * Waits through one replaceable function shared by all callers, or through a QCoro timer while
 * none is installed.
 */
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_pause.h"

#include <QCoroTimer>

#include <chrono>

namespace sale_print {
namespace {

PauseFunction &installed()
{
    static PauseFunction pause;
    return pause;
}

} // namespace

void setPause(PauseFunction pause)
{
    installed() = std::move(pause);
}

QCoro::Task<void> pause(int milliseconds)
{
    // Held as a copy, so a setPause during the wait cannot destroy the function still being
    // awaited.
    if (const PauseFunction pauseNow = installed()) {
        co_await pauseNow(milliseconds);
        co_return;
    }
    co_await QCoro::sleepFor(std::chrono::milliseconds(milliseconds));
}

} // namespace sale_print
