#pragma once

#include <QPointer>

class QDialog;
class QObject;
class QWidget;

// A dialog that waits in an event loop of its own (a question, a chooser, the printer's
// dialog) belongs to the page shown when it opens. A screen reader's or voice control's
// action on the window still goes through while it waits, so that page may leave the
// window before the answer: the dialog is then rejected, and every page (and the
// controllers it held) that leaves while such a loop runs is deleted only once the
// outermost loop is over. The code waiting for the answer returns to living objects,
// with No, and never acts on a screen that has gone.
namespace page_question {

// Runs the dialog's exec() as a question of the page on top; the dialog's answer, or
// Rejected when the page left meanwhile.
int exec(QDialog *dialog);

// The same around a loop run elsewhere; the dialog, when known, is rejected.
class Scope {
public:
    explicit Scope(QDialog *dialog = nullptr);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

    // Whether the page the question belongs to left the window while it was open.
    bool pageLeft() const;

private:
    class Watch;
    Watch *m_watch;
};

// From now on every dialog window shown over a page (opened with exec(), open() or
// show()) is rejected when that page leaves the window: none stays over the next screen,
// where its buttons would act on the one that went. Installed once, by the router.
void closeDialogsWithTheirPage();

// deleteLater(), held back while a question's loop runs.
void deleteLater(QObject *object);

// How many question loops are running now.
int openCount();

} // namespace page_question
