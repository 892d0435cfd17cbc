#pragma once

#include <functional>

class QWidget;

namespace question_language {

// A question is asked in the interface's language: when the language changes while it is
// open it is withdrawn, answered No by `answerNo` (a dialog window is rejected), and never
// stands in the old language over the screens shown anew.
void followTheScreen(QWidget *question, std::function<void()> answerNo = {});

} // namespace question_language
