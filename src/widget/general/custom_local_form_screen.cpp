/*
 * Turns the Local form's rows into cells and hands them, with the frame to use, to FormScreenBase,
 * which receives all the other arguments unchanged.
 */
#include "widget/general/custom_local_form_screen.h"


// onSubmit is taken by value and moved on to the base.
CustomLocalFormScreen::CustomLocalFormScreen(const QString &buttonText, FormKey *formKey,
                                             const QList<LocalFormRowModel> &formRows, std::function<void()> onSubmit,
                                             const QString &title, StatusRequest statusRequest,
                                             QWidget *additionalWidget, bool useConfirmationDialog, QWidget *parent)
    : FormScreenBase(&MainLayoutFrame::localForm, buttonText, formKey, cellsOf<local_form::FormFieldModel>(formRows), std::move(onSubmit), title, statusRequest,
                     additionalWidget, useConfirmationDialog, parent)
{
}
