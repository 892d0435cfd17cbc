#pragma once

#include "controller/form_controls.h"
#include "widget/general/form_scope.h"

#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// What Enter does in a text field before its own handler runs.
enum class EnterAction { Next, Done };

struct TextFormOptions {
    QString hint;                       // placeholder, already translated
    QString label;                      // floating label; "" means none
    QString icon;                       // kit icon at the trailing end
    TextController *controller = nullptr;
    TextValidator validator;
    bool isNumber = false;
    bool decimalOnly = false;           // typing keeps a decimal amount that is not negative
    std::optional<EnterAction> textInputAction;   // none: Next with a next node, else Done
    bool readOnly = false;
    FocusNode *focusNode = nullptr;
    FocusNode *nextFocusNode = nullptr;
    std::function<void()> onSubmit;     // run by Enter when there is no next node
    std::function<void(const QString &)> onChanged;
    int maxLines = 1;
};

// The text field of the forms: an outlined field with a placeholder, an optional label
// floating on its outline, a trailing icon, and one rule for Enter: the focus moves to
// the next node, or, with none, the field submits. Enter never starts a new line.
class CustomTextForm : public FormFieldWidget {
    Q_OBJECT
public:
    explicit CustomTextForm(TextFormOptions options, QWidget *parent = nullptr);
    ~CustomTextForm() override;

    bool validate() override;
    QString errorText() const override;

    void setHint(const QString &hint);
    void setLabel(const QString &label);
    QString text() const;
    // The widget that takes the keyboard (a line edit, or a wrapping box for several lines).
    QWidget *editor() const;
    EnterAction enterAction() const;

    // Enter in the field, as the keyboard gives it.
    void submitFromKeyboard();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Box;
    void setEditorText(const QString &text);
    void alignToLeadingEdge();
    void showError(const QString &message);

    TextFormOptions m_options;
    QPointer<TextController> m_controller;
    QPointer<FocusNode> m_focusNode;
    QPointer<FocusNode> m_nextFocusNode;
    Box *m_box;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_lines = nullptr;
    QLabel *m_error;
    QString m_errorText;
    bool m_syncing = false;
};
