/*
 * Sets up the online form screen through FormScreenBase, differing from the Local one in the frame
 * it passes and the field model its rows are converted to.
 */
#include "widget/general/custom_online_form_screen.h"


// The rows are converted during construction, so the caller's list is only read.
CustomOnlineFormScreen::CustomOnlineFormScreen(const QString &buttonText, FormKey *formKey,
                                               const QList<FormRowModel> &formRows, std::function<void()> onSubmit,
                                               const QString &title, StatusRequest statusRequest,
                                               QWidget *additionalWidget, bool useConfirmationDialog, QWidget *parent)
    : FormScreenBase(&MainLayoutFrame::online, buttonText, formKey, cellsOf<online_form::FormFieldModel>(formRows), std::move(onSubmit), title, statusRequest,
                     additionalWidget, useConfirmationDialog, parent)
{
}
