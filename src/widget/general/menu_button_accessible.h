#pragma once

class QToolButton;

// A tool button that opens its menu at a press names the menu as its one child for a
// screen reader, so that the menu's entries are in the accessibility tree (Qt lists a
// menu under a split button only). Its press opens the menu once the press is answered.
namespace menu_button_accessible {

// Marks the button; call as soon as it is made: Qt settles a widget's accessible
// interface at its first change (a text set), and keeps it.
void expose(QToolButton *button);

} // namespace menu_button_accessible
