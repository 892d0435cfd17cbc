#pragma once

#include "widget/general/form_screen_base.h"

#include <vector>

// Makes the form screen of a mode (each in its own frame) over rows of text fields, for
// screens whose fields are the same in both modes; a shared form page is handed the
// maker of its mode.
using TextFieldForm = FormScreenBase *(*)(const QString &buttonText, FormKey *formKey,
                                          const std::vector<std::vector<FormFieldSetup>> &rows,
                                          std::function<void()> onSubmit, const QString &title,
                                          StatusRequest statusRequest, QWidget *additionalWidget,
                                          bool useConfirmationDialog);

namespace text_field_form {

// The Local form screen in the Local form frame.
FormScreenBase *local(const QString &buttonText, FormKey *formKey, const std::vector<std::vector<FormFieldSetup>> &rows,
                      std::function<void()> onSubmit, const QString &title, StatusRequest statusRequest,
                      QWidget *additionalWidget, bool useConfirmationDialog);
// The Online form screen in the Online frame.
FormScreenBase *online(const QString &buttonText, FormKey *formKey, const std::vector<std::vector<FormFieldSetup>> &rows,
                       std::function<void()> onSubmit, const QString &title, StatusRequest statusRequest,
                       QWidget *additionalWidget, bool useConfirmationDialog);

} // namespace text_field_form
