#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// The controller side of a form: the texts of its fields, their keyboard focus nodes and
// the key of the form that validates them. Controllers own these; the screen's widgets
// bind to them and follow them both ways.

// Validation of one text: a message to show under the field, or nothing when valid.
using TextValidator = std::function<std::optional<QString>(const QString &text)>;

// The text of one input field.
class TextController : public QObject {
    Q_OBJECT
public:
    explicit TextController(QObject *parent = nullptr) : QObject(parent) {}
    explicit TextController(const QString &text, QObject *parent = nullptr) : QObject(parent), m_text(text) {}

    QString text() const { return m_text; }
    void setText(const QString &text);
    void clear() { setText(QString()); }

Q_SIGNALS:
    void textChanged(const QString &text);

private:
    QString m_text;
};

// The keyboard focus of one input field. The field bound to it takes the focus when the
// node asks for it and reports when it gains or loses it. A request made while no field
// is bound is kept until one binds.
class FocusNode : public QObject {
    Q_OBJECT
public:
    explicit FocusNode(QObject *parent = nullptr) : QObject(parent) {}

    void requestFocus();
    void unfocus();
    bool hasFocus() const { return m_hasFocus; }

    // Ends the node: bound fields let it go, and it deletes itself.
    void dispose();

    // Field side.
    void attach(QObject *field);
    void detach(QObject *field);
    bool isAttached() const { return !m_field.isNull(); }
    void setHasFocus(bool focused);

Q_SIGNALS:
    void focusRequested();
    void unfocusRequested();
    void focusChanged(bool focused);
    void disposed();

private:
    QPointer<QObject> m_field;
    bool m_hasFocus = false;
    bool m_pendingRequest = false;
};

// The key of a form: the form on screen binds its validation to it, and the controller
// asks it to validate when the user submits.
class FormKey : public QObject {
    Q_OBJECT
public:
    explicit FormKey(QObject *parent = nullptr) : QObject(parent) {}

    void bind(QObject *form, std::function<bool()> validate);
    void unbind(QObject *form);
    // True while a form is on screen for this key.
    bool hasState() const { return !m_form.isNull() && bool(m_validate); }
    // Runs every field's validator (each shows its message); false when any fails or
    // when no form is bound.
    bool validate();

private:
    QPointer<QObject> m_form;
    std::function<bool()> m_validate;
};
