#pragma once

#include "widget/general/form_screen_base.h"

// The Online add and edit screens: as CustomLocalFormScreen, in the Online frame with its
// back button, over rows of FormRowModel.
class CustomOnlineFormScreen : public FormScreenBase {
    Q_OBJECT
public:
    CustomOnlineFormScreen(const QString &buttonText, FormKey *formKey, const QList<FormRowModel> &formRows,
                           std::function<void()> onSubmit, const QString &title, StatusRequest statusRequest,
                           QWidget *additionalWidget = nullptr, bool useConfirmationDialog = true,
                           QWidget *parent = nullptr);
};
