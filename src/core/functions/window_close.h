#pragma once

#include <QStringList>

#include <functional>

class Dialogs;
class SettingsStore;
class WindowService;

// The main window's close button: asks whether to log out; on yes shows a progress
// dialog, waits 300 ms, signs the user out (the mode's step key back to "1") and
// destroys the window. `done` runs when the flow has ended either way (tests).
// With a sale under way (`backToSale` set) the question says the sale would be lost and
// offers to go back to it, which `backToSale` does.
void onWindowClose(Dialogs &dialogs, SettingsStore &store, WindowService &window,
                   std::function<void()> done = {}, std::function<void()> backToSale = {});

// The named texts of the question asked with a sale under way.
QStringList windowCloseTextKeys();

// Removes the signed-in user's keys and sets the mode's step key back to "1".
void clearSignedInUser(SettingsStore &store);
