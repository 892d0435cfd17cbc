#pragma once

#include <QString>

class SettingsStore;

// The signed-in user as the settings store keeps it, and signing out.
namespace signed_in_user {

// Forgets the signed-in user ("id", "userName", "name", "userType"), sets the current
// mode's sign-in step back to "1" and answers that mode's sign-in route ("/localLogin"
// or "/onlineLogin"); an empty text when "mode" is neither. Every other key stays.
QString logout(SettingsStore &store);

} // namespace signed_in_user
