/*
 * Turns rows of field setups into the row models of one mode and creates that mode's form screen;
 * both makers fit TextFieldForm, so a page can be handed either.
 */
#include "widget/general/text_field_form.h"

#include "widget/general/custom_local_form_screen.h"
#include "widget/general/custom_online_form_screen.h"

namespace {

// Row needs a fields list that accepts Field, and Field must be buildable from a FormFieldSetup in
// braces. Order and grouping are kept: inner vectors of two and one setups give two rows, with two
// fields and one added. An empty inner vector still yields a row.
template <class Row, class Field>
QList<Row> rowsOf(const std::vector<std::vector<FormFieldSetup>> &setups)
{
    QList<Row> rows;
    for (const auto &cells : setups) {
        Row model;
        for (const FormFieldSetup &cell : cells)
            model.fields << Field{cell};
        rows << model;
    }
    return rows;
}

} // namespace

namespace text_field_form {

FormScreenBase *local(const QString &buttonText, FormKey *formKey, const std::vector<std::vector<FormFieldSetup>> &rows,
                      std::function<void()> onSubmit, const QString &title, StatusRequest statusRequest,
                      QWidget *additionalWidget, bool useConfirmationDialog)
{
    // No parent is passed here, so the caller must place the returned screen or delete it.
    return new CustomLocalFormScreen(buttonText, formKey, rowsOf<LocalFormRowModel, local_form::FormFieldModel>(rows),
                                     std::move(onSubmit), title, statusRequest, additionalWidget, useConfirmationDialog);
}

FormScreenBase *online(const QString &buttonText, FormKey *formKey, const std::vector<std::vector<FormFieldSetup>> &rows,
                       std::function<void()> onSubmit, const QString &title, StatusRequest statusRequest,
                       QWidget *additionalWidget, bool useConfirmationDialog)
{
    return new CustomOnlineFormScreen(buttonText, formKey, rowsOf<FormRowModel, online_form::FormFieldModel>(rows),
                                      std::move(onSubmit), title, statusRequest, additionalWidget, useConfirmationDialog);
}

} // namespace text_field_form
