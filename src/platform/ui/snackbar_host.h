#pragma once

#include <QColor>
#include <QQueue>
#include <QWidget>

class QLabel;
class QTimer;

// Floating message bars at the top of a window: one at a time, three seconds each,
// the rest waiting in order.
class SnackbarHost : public QWidget {
    Q_OBJECT
public:
    explicit SnackbarHost(QWidget *window);

    void enqueue(const QColor &background, const QString &title, const QString &message);
    // A field's refusal: it takes the place of the field's refusal showing or waiting, if
    // any, else waits its turn; another message coming while it shows cuts it short.
    void enqueueRefusal(const QObject *field, const QColor &background, const QString &title, const QString &message);
    // The field's refusal goes, shown or waiting.
    void withdraw(const QObject *field);
    // Closes the message showing now; the next waiting one follows.
    void dismissCurrent();
    int pending() const { return m_queue.size(); }
    bool isShowing() const { return m_showing; }
    QString currentTitle() const;
    QString currentMessage() const;
    static constexpr int kDurationMs = 3000;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *) override;

private:
    struct Item {
        QColor background;
        QString title;
        QString message;
        const QObject *field = nullptr;   // whose refusal it is, if one
        QString language;                 // the language its texts are in
    };
    void showNext();
    // The messages showing and waiting, told in the language chosen now; the one showing is
    // told again, for its whole time.
    void retell();
    void place();

    QQueue<Item> m_queue;
    Item m_current;
    bool m_showing = false;
    QLabel *m_title;
    QLabel *m_message;
    QTimer *m_timer;
};
