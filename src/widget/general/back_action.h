#pragma once

class QWidget;

// The frames' default back action: a message banner showing in the window is closed
// first and nothing else happens; otherwise the screen underneath comes back, when there
// is one.
namespace back_action {

// Closes the banner showing in the widget's window; false when none shows.
bool closeShowingBanner(QWidget *context);
void runDefault(QWidget *context);

} // namespace back_action
