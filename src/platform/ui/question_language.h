#pragma once

class QString;
class QWidget;

namespace question_language {

// A question is asked in the interface's language: when the language changes while it is
// open it stays open, waiting for its answer as before, and its texts are told anew in the
// new language.
void followTheScreen(QWidget *question);

// From now on every dialog window and every card over a window that is open when the
// language changes follows the switch as the screen under it does: its texts in the new
// language (its direction follows the application's). Installed once, by the router.
void followTheSwitchWhileOpen();

// Tells the texts of `root` and of the widgets in it, shown in `language`, in the current
// language (labels, buttons, titles, hints, list entries, names heard and tips).
void retell(QWidget *root, const QString &language);

} // namespace question_language
