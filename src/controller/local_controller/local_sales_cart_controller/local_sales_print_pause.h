#pragma once

#include <QCoroTask>

#include <functional>

// The pauses a print awaits between copies (before a cashier copy, between customer and
// department copies). Tests replace them so nothing waits.
namespace sale_print {

using PauseFunction = std::function<QCoro::Task<void>(int milliseconds)>;

// An empty function restores the real wait.
void setPause(PauseFunction pause);
QCoro::Task<void> pause(int milliseconds);

} // namespace sale_print
