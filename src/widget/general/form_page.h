#pragma once

#include "platform/controller.h"
#include "widget/general/form_screen_base.h"

#include <QVBoxLayout>

namespace form_page {

// An add or edit page: the form fills the page edge to edge and its status follows the
// controller's on every update.
template <class FormController>
void fill(QWidget *page, FormScreenBase *form, FormController *controller)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
    QObject::connect(controller, &Controller::updated, form,
                     [form, controller] { form->setStatusRequest(controller->statusRequest); });
}

} // namespace form_page
