#pragma once

#include "widget/general/form_screen_base.h"

#include <vector>

// The form screen of the mode (Online or Local, each in its own frame) over rows of text
// fields, for screens whose fields are the same in both modes.
FormScreenBase *textFieldForm(bool online, const QString &buttonText, FormKey *formKey,
                              const std::vector<std::vector<FormFieldSetup>> &rows, std::function<void()> onSubmit,
                              const QString &title, StatusRequest statusRequest, QWidget *additionalWidget,
                              bool useConfirmationDialog);
