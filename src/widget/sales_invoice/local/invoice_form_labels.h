#pragma once

#include <QString>

class QLabel;
class QWidget;

// The labels of the invoice line forms.
namespace invoice_form {

// The caption over a field.
QLabel *fieldLabel(const QString &text, QWidget *parent);

// The red message under a field; hidden until a check fails.
QLabel *errorLabel(QWidget *parent);

} // namespace invoice_form
