#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

// The full-width action button: accent blue, white bold text after an optional icon,
// with 10 of space above and below.
class CustomButton : public QWidget {
    Q_OBJECT
public:
    // icon: a kit icon name, or empty for text alone.
    CustomButton(const QString &text, const QString &icon, std::function<void()> onPressed,
                 QWidget *parent = nullptr);

    void setText(const QString &text);
    QPushButton *button() const { return m_button; }

    // Enter presses a focused button too, as Space does (outside dialogs Qt leaves Enter
    // to the default button).
    static void pressOnEnter(class QAbstractButton *button);

private:
    QPushButton *m_button;
    std::function<void()> m_onPressed;
};
