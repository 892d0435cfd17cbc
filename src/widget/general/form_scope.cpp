/*
 * Ties a group of field widgets to a form key. The key holds a callback to validate(), which asks
 * the fields whose nearest enclosing scope is this one, and the destructor withdraws it.
 */
#include "widget/general/form_scope.h"

#include "controller/form_controls.h"

FormScope::FormScope(FormKey *key, QWidget *parent) : QWidget(parent), m_key(key)
{
    if (m_key)
        m_key->bind(this, [this] { return validate(); });
}

FormScope::~FormScope()
{
    if (m_key)
        m_key->unbind(this);
}

bool FormScope::validate()
{
    bool valid = true;
    for (FormFieldWidget *field : findChildren<FormFieldWidget *>()) {
        // Fields of a form nested inside belong to that form.
        if (of(field) != this)
            continue;
        // The field is asked before `valid` is looked at, so an earlier failure does not cut the
        // round short and later fields still show their messages.
        valid = field->validate() && valid;
    }
    return valid;
}

FormScope *FormScope::of(QWidget *widget)
{
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto *scope = qobject_cast<FormScope *>(w))
            return scope;
    return nullptr;
}
