#include "widget/general/custom_online_form_screen.h"

namespace {
QList<QList<FormScreenBase::Cell>> cells(const QList<FormRowModel> &rows)
{
    QList<QList<FormScreenBase::Cell>> out;
    for (const auto &row : rows) {
        QList<FormScreenBase::Cell> line;
        for (const auto &cell : row.fields) {
            if (const auto *field = std::get_if<online_form::FormFieldModel>(&cell))
                line << FormScreenBase::Cell{*field, nullptr};
            else
                line << FormScreenBase::Cell{std::nullopt, std::get<QWidget *>(cell)};
        }
        out << line;
    }
    return out;
}
} // namespace

CustomOnlineFormScreen::CustomOnlineFormScreen(const QString &buttonText, FormKey *formKey,
                                               const QList<FormRowModel> &formRows, std::function<void()> onSubmit,
                                               const QString &title, StatusRequest statusRequest,
                                               QWidget *additionalWidget, bool useConfirmationDialog, QWidget *parent)
    : FormScreenBase(true, buttonText, formKey, cells(formRows), std::move(onSubmit), title, statusRequest,
                     additionalWidget, useConfirmationDialog, parent)
{
}
