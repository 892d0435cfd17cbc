#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class OverlayLayer;
class QKeyEvent;
class QPushButton;

// The yes-or-no question, answered from the keyboard as quickly as with the mouse: it
// opens with Yes chosen, either arrow key switches between Yes and No, Enter or Space
// answers with the choice shown, Escape backs out. A click beside it does not close it.
//
//   CustomConfirmationDialog::show(trKey("14"), trKey("15"), [c] { c->save(); });
class CustomConfirmationDialog : public QWidget {
    Q_OBJECT
public:
    // Opens the question over the window (the context's, else the active one) and
    // returns at once; onConfirm runs only on Yes, before the question closes.
    static CustomConfirmationDialog *show(const QString &title, const QString &message,
                                          std::function<void()> onConfirm, QWidget *context = nullptr);

    // "yes" or "no".
    QString selectedButton() const { return m_selected; }
    QPushButton *yesButton() const { return m_yes; }
    QPushButton *noButton() const { return m_no; }
    bool isOpen() const;

    // One key from the keyboard (presses only; releases are ignored).
    void handleKey(QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *) override;

private:
    CustomConfirmationDialog(const QString &title, const QString &message, std::function<void()> onConfirm);
    void select(const QString &which);
    void handleAction();
    void confirm();
    void close();
    void startAnimations();
    void paintButtons();

    std::function<void()> m_onConfirm;
    QString m_selected = QStringLiteral("yes");
    QPushButton *m_yes;
    QPushButton *m_no;
    QPointer<OverlayLayer> m_layer;
    bool m_answered = false;
};
