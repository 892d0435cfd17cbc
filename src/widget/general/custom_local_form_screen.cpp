#include "widget/general/custom_local_form_screen.h"

namespace {
QList<QList<FormScreenBase::Cell>> cells(const QList<LocalFormRowModel> &rows)
{
    QList<QList<FormScreenBase::Cell>> out;
    for (const auto &row : rows) {
        QList<FormScreenBase::Cell> line;
        for (const auto &cell : row.fields) {
            if (const auto *field = std::get_if<local_form::FormFieldModel>(&cell))
                line << FormScreenBase::Cell{*field, nullptr};
            else
                line << FormScreenBase::Cell{std::nullopt, std::get<QWidget *>(cell)};
        }
        out << line;
    }
    return out;
}
} // namespace

CustomLocalFormScreen::CustomLocalFormScreen(const QString &buttonText, FormKey *formKey,
                                             const QList<LocalFormRowModel> &formRows, std::function<void()> onSubmit,
                                             const QString &title, StatusRequest statusRequest,
                                             QWidget *additionalWidget, bool useConfirmationDialog, QWidget *parent)
    : FormScreenBase(false, buttonText, formKey, cells(formRows), std::move(onSubmit), title, statusRequest,
                     additionalWidget, useConfirmationDialog, parent)
{
}
