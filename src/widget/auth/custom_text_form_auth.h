#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;

// A labelled sign-in field: the label above, a hint, an icon at the end (optionally
// pressable), the validator's message below. Its text always runs left to right.
class CustomTextFormAuth : public QWidget {
    Q_OBJECT
public:
    explicit CustomTextFormAuth(QWidget *parent = nullptr);

    void setTexts(const QString &label, const QString &hint);
    void setIcon(const QIcon &icon, const QString &iconName = {}, std::function<void()> onIconClick = {});
    void setHidden(bool hidden);
    void setError(const std::optional<QString> &message);

    QLineEdit *field() const { return m_field; }
    QLabel *errorLabel() const { return m_error; }
    QAction *iconAction() const { return m_icon; }

private:
    QLabel *m_label;
    QLineEdit *m_field;
    QLabel *m_error;
    QAction *m_icon = nullptr;
};
