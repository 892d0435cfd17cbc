#pragma once

#include "platform/ui/held_keys.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <memory>
#include <vector>

class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QWidget;

// Keeps a barcode scanner's keys from a dialog that takes no codes. A scanner types a code
// a few milliseconds a key and ends it with Enter; in a question, a date picker, a file
// chooser or the printer's dialog that Enter would answer, pick or print, and the code
// would be typed as a date or a file name. The dialog may be a window of its own or a
// card over the main window.
class DialogScanGuard : public QObject {
    Q_OBJECT
public:
    enum class Kind {
        // No typing answers it: its characters never reach its buttons, the Enter (or
        // blank) that ends a code presses none of them, and `notice` says that a scan
        // cannot answer it. A person's Enter or Space alone still answers with the button
        // they are on.
        Question,
        // It has fields: a person's keys reach them as typed, however quick, and so does
        // what an auto-type tool types without an Enter; a code (a run of characters at a
        // scanner's pace ended by Enter) is taken back out of them and its Enter answers
        // nothing.
        Form,
    };

    // Hears the keys of `dialog` while it lives.
    DialogScanGuard(QWidget *dialog, Kind kind, QLabel *notice = nullptr);
    ~DialogScanGuard() override;

    // The line where a question says that a scan cannot answer it, hidden until one tries,
    // with the question's guard; the question lays it out under its message.
    static QLabel *guardQuestion(QWidget *question);

    // What the question then says, in the interface's language.
    static QString refusalText();

    // From now on every dialog window shown without a guard of its own is kept as a Form,
    // unless it takes codes itself. Installed once, by the router.
    static void guardDialogWindows();
    // A dialog window whose fields take scanned codes (a barcode field): left to hear them.
    static void letCodesIn(QWidget *dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool questionKey(QKeyEvent *key);
    bool formKey(QKeyEvent *key, QWidget *target);
    bool refuse(int key, bool codeStarts);
    void hold(QKeyEvent *key, QWidget *target);
    void giveBackHeld();
    void takeBackField();
    // The run of characters at a scanner's pace ends: a person's (or an auto-type tool's)
    // stays; a code's is undone.
    void endRun();
    void dropRun();

    QPointer<QWidget> m_dialog;
    Kind m_kind;
    QPointer<QLabel> m_notice;
    QElapsedTimer m_clock;
    // The moment of the last character kept from the question, in the window system's
    // milliseconds (or the guard's own clock when keys carry no stamp); -1: none yet.
    qint64 m_lastCharacter = -1;
    bool m_stamped = false;
    QSet<int> m_heldDown;   // keys whose press was kept: their release is kept too

    // Form: the moment of the last character typed into it, and how many characters in a
    // row came at a scanner's pace up to it.
    qint64 m_lastPress = -1;
    int m_runLength = 0;
    // A character typed where it acts at once and cannot be taken back (a calendar, a
    // list) waits here until the next key shows whether it was a person's.
    HeldKeys m_held;
    // The field the run's characters went into and what it held before: a code is taken
    // back out of it.
    QPointer<QLineEdit> m_field;
    QString m_fieldBefore;
};
