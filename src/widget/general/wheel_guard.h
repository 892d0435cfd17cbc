#pragma once

// The mouse wheel over a closed drop-down or number box that the user has not clicked
// scrolls the page it sits on instead of changing the value: scrolling a long form never
// changes a choice on the way. Once the control has the focus the wheel steps it as usual.
namespace wheel_guard {

// Installs the guard over the whole application, once.
void ensureInstalled();

} // namespace wheel_guard
