#pragma once

#include "widget/general/form_screen_base.h"

// The Local add and edit screens: rows of cells in the Local form frame, one submit
// button, and the submit routine. The controller owns the form key, the texts, the focus
// nodes and the save; the screen calls setStatusRequest() when the controller updates.
//
//   auto *form = new CustomLocalFormScreen("30", c->formKey, rows, [c] { c->save(); }, "38",
//                                          c->statusRequest, nullptr, /*useConfirmationDialog*/ false);
class CustomLocalFormScreen : public FormScreenBase {
    Q_OBJECT
public:
    CustomLocalFormScreen(const QString &buttonText, FormKey *formKey, const QList<LocalFormRowModel> &formRows,
                          std::function<void()> onSubmit, const QString &title, StatusRequest statusRequest,
                          QWidget *additionalWidget = nullptr, bool useConfirmationDialog = true,
                          QWidget *parent = nullptr);
};
