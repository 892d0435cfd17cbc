#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// Modal questions, the blocking progress dialog and the snackbar queue, as the rules
// see them. The window supplies the real one; tests install a fake.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A modal question that a click outside does not close. Answers true for yes.
    virtual bool confirm(const QString &title, const QString &message,
                         const QString &yesText, const QString &noText) = 0;

    // A modal notice in white on the background colour, with one button that closes it;
    // a click outside does not. Without a drawing of its own it is a question whose
    // answer does not matter.
    virtual void notice(const QColor &background, const QString &title, const QString &message,
                        const QString &okText)
    {
        (void)background;
        confirm(title, message, okText, QString());
    }

    // A modal dialog holding only a progress indicator; the answer closes it.
    virtual std::function<void()> showProgress() = 0;

    // Queues a snackbar: shown at the top of the window for three seconds, one after
    // another.
    virtual void showSnackbar(const QColor &background, const QString &title,
                              const QString &message) = 0;
    // A field's refusal of the value it holds: at most one for the field, showing or
    // waiting, a new one taking the place of the one before, and withdrawn when the field
    // is put right. A refusal on show gives way to the next message.
    virtual void showRefusal(const QObject *field, const QColor &background, const QString &title,
                             const QString &message)
    {
        (void)field;
        showSnackbar(background, title, message);
    }
    virtual void withdrawRefusal(const QObject *field) { (void)field; }

    // What is on show now: the page, and the card or dialog open over it. Without a
    // window (the fakes) nothing is known, and every screen counts as on show.
    struct OnShow {
        bool known = false;
        QPointer<QObject> page;
        QPointer<QObject> cover;
    };
    virtual OnShow onShow() const { return {}; }

    static Dialogs *current();
    static void install(Dialogs *dialogs);
};

// The screen an action began on, taken before its first wait. A wait (the server's or the
// gateway's answer, a worker's) may end once the user has left that screen or covered it
// with a card or another page: the action's questions are then answered No without being
// asked, so that nothing of it stands over the screen the user went to, where a Yes or a
// scanner's Enter would act on the one left.
class ActionScreen {
public:
    ActionScreen();

    // Whether the screen is still the one on show, with nothing new over it.
    bool onShow() const;
    bool confirm(const QString &title, const QString &message, const QString &yesText,
                 const QString &noText) const;

private:
    Dialogs::OnShow m_began;
};

// Records everything and answers questions from a preset reply (tests).
class RecordingDialogs : public Dialogs {
public:
    struct Snack {
        QColor background;
        QString title;
        QString message;
    };
    struct Question {
        QString title, message, yes, no;
    };

    bool answer = true;
    std::vector<Question> questions;
    std::vector<Snack> snacks;
    int progressShown = 0;
    int progressClosed = 0;

    bool confirm(const QString &title, const QString &message, const QString &yesText,
                 const QString &noText) override
    {
        questions.push_back({title, message, yesText, noText});
        return answer;
    }
    std::function<void()> showProgress() override
    {
        ++progressShown;
        return [this] { ++progressClosed; };
    }
    void showSnackbar(const QColor &background, const QString &title, const QString &message) override
    {
        snacks.push_back({background, title, message});
    }
};
