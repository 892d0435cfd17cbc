/*
 * Carries state between a controller and the widgets bound to it by signals, which are sent only
 * on a real change so that two-way bindings settle. A focus request made with no field attached is
 * remembered and replayed by attach(). Detaching and unbinding act only for the current owner, so
 * a late call from a replaced widget changes nothing.
 */
#include "controller/form_controls.h"

void TextController::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged(m_text);
}

void FocusNode::requestFocus()
{
    if (!isAttached()) {
        m_pendingRequest = true;
        return;
    }
    m_pendingRequest = false;
    Q_EMIT focusRequested();
}

void FocusNode::unfocus()
{
    m_pendingRequest = false;
    if (isAttached())
        Q_EMIT unfocusRequested();
}

void FocusNode::dispose()
{
    // Listeners are told while the node still exists; after this call the caller's pointer
    // dangles.
    Q_EMIT disposed();
    m_field.clear();
    delete this;
}

void FocusNode::attach(QObject *field)
{
    m_field = field;
    if (m_pendingRequest)
        requestFocus();
}

void FocusNode::detach(QObject *field)
{
    if (m_field == field) {
        m_field.clear();
        setHasFocus(false);
    }
}

void FocusNode::setHasFocus(bool focused)
{
    if (focused == m_hasFocus)
        return;
    m_hasFocus = focused;
    Q_EMIT focusChanged(focused);
}

void FormKey::bind(QObject *form, std::function<bool()> validate)
{
    m_form = form;
    m_validate = std::move(validate);
}

void FormKey::unbind(QObject *form)
{
    if (m_form == form) {
        m_form.clear();
        m_validate = nullptr;
    }
}

bool FormKey::validate()
{
    return hasState() && m_validate();
}
