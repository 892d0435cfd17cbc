/*
 * Builds the text field rows shared by the item forms and converts them for the Online form
 * screen. itemFormRows() is the single definition of the fields; onlineItemFormRows() passes its
 * result through onlineFormRows(), so a change to a field reaches both screens.
 */
#include "screen/local_screen/items/item_form_rows.h"

#include "controller/focus_node_mixin.h"
#include "core/functions/valid_input.h"

QList<LocalFormRowModel> itemFormRows(TextController *nameAr, TextController *nameEn, TextController *descriptionAr,
                                      TextController *descriptionEn, const FocusNodeBank &focus)
{
    // The same length bounds serve all four fields: an empty text falls below 1 and a text of 51
    // characters goes over 50.
    const TextValidator valid = [](const QString &text) { return validInput(text, 1, 50, QString()); };
    using B = LocalCustomFormFieldBuilder;
    return {
        LocalFormRowModel{{B::textField(nameAr, focus.focus1, "50", "edit", "51", valid, 1, focus.focus2),
                           B::textField(nameEn, focus.focus2, "52", "edit", "53", valid, 1, focus.focus3)}},
        LocalFormRowModel{{B::textField(descriptionAr, focus.focus3, "54", "notes", "55", valid, 1, focus.focus4),
                           B::textField(descriptionEn, focus.focus4, "56", "notes", "57", valid, 1, nullptr)}},
    };
}

QList<FormRowModel> onlineFormRows(const QList<LocalFormRowModel> &localRows)
{
    QList<FormRowModel> rows;
    for (const LocalFormRowModel &local : localRows) {
        FormRowModel row;
        for (const LocalFormCell &cell : local.fields) {
            if (const auto *field = std::get_if<local_form::FormFieldModel>(&cell)) {
                online_form::FormFieldModel online;
                // Only the shared FormFieldSetup part is copied; whatever
                // online_form::FormFieldModel adds to it keeps its default.
                static_cast<FormFieldSetup &>(online) = static_cast<const FormFieldSetup &>(*field);
                row.fields.append(online);
            } else {
                // The pointer itself is passed on, not a new widget. A widget has one parent at a
                // time, so the Local rows must not be shown in a form as well.
                row.fields.append(std::get<QWidget *>(cell));
            }
        }
        rows.append(row);
    }
    return rows;
}

QList<FormRowModel> onlineItemFormRows(TextController *nameAr, TextController *nameEn, TextController *descriptionAr,
                                       TextController *descriptionEn, const FocusNodeBank &focus)
{
    return onlineFormRows(itemFormRows(nameAr, nameEn, descriptionAr, descriptionEn, focus));
}
