#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class SettingsStore;

// The entries of the top menu of the main window frames: which groups and screens a
// user sees, by mode and by whether the user is an administrator.
struct TopMenuEntry {
    QString labelKey;   // translation key
    QString route;
    QString icon;       // icon name of the screen kit
};

struct TopMenuGroup {
    QString labelKey;
    QList<TopMenuEntry> entries;
};

namespace top_menu {

// The menu of one mode: its groups in menu order, by whether the user is an administrator.
using Table = QList<TopMenuGroup> (*)(bool administrator);

// The Local menu, over the "/local" routes.
QList<TopMenuGroup> localGroups(bool administrator);
// The Online menu, over the "/online" routes; it adds the branch entries to Administration.
QList<TopMenuGroup> onlineGroups(bool administrator);

// Routes the menu shows to administrators only: the administration screens.
QStringList administrationRoutes(Table table);

// The signed-in user is an administrator when "userType" holds exactly "admin".
bool isAdministrator(const SettingsStore &store);

} // namespace top_menu
