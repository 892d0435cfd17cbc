#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSet>

class QLabel;
class QWidget;

// While a question is on screen, a scanner's keys answer nothing: the characters of a
// code never reach its buttons, the Enter (or blank) that ends a code presses none of
// them, and the question says that a scan cannot answer it. A person's Enter or Space
// alone still answers with the button they are on.
class QuestionScanGuard : public QObject {
    Q_OBJECT
public:
    // Hears the keys of `question` while it lives; `notice` is where the refusal is said.
    QuestionScanGuard(QWidget *question, QLabel *notice);
    ~QuestionScanGuard() override;

    // What the question then says, in the interface's language.
    static QString refusalText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool refuse(int key, bool codeStarts);

    QPointer<QWidget> m_question;
    QPointer<QLabel> m_notice;
    QElapsedTimer m_clock;
    // The moment of the last character kept from the question, in the window system's
    // milliseconds (or the guard's own clock when keys carry no stamp); -1: none yet.
    qint64 m_lastCharacter = -1;
    bool m_stamped = false;
    QSet<int> m_heldDown;   // keys whose press was kept: their release is kept too
};
