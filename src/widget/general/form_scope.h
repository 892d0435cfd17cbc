#pragma once

#include <QPointer>
#include <QWidget>

class FormKey;

// A field that takes part in the validation of the form around it.
class FormFieldWidget : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Runs the field's validator and shows its message (or clears it); true when valid.
    virtual bool validate() = 0;
    // The message shown now; empty when none.
    virtual QString errorText() const = 0;
};

// The form around fields: validates every field inside it when asked, never by itself.
// Bound to the controller's form key while it exists, so the controller can ask too.
class FormScope : public QWidget {
    Q_OBJECT
public:
    explicit FormScope(FormKey *key = nullptr, QWidget *parent = nullptr);
    ~FormScope() override;

    // Every field runs its validator and shows its message; true when none failed.
    bool validate();
    // The form around a widget; nullptr when none.
    static FormScope *of(QWidget *widget);

private:
    QPointer<FormKey> m_key;
};
