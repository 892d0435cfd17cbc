#pragma once

#include "controller/local_controller/items/local_edit_items_controller.h"
#include "controller/online_controller/online_items_controller/online_item_form.h"

#include <QVariantMap>

// "/onlineItemsEdit", given {"itemsModel": the item}: the shared item edit form over the
// server.
class OnlineItemsEditControllerImp : public LocalEditItemsControllerImp {
    Q_OBJECT
public:
    explicit OnlineItemsEditControllerImp(QVariantMap arguments = {})
        : LocalEditItemsControllerImp(std::move(arguments), std::make_shared<OnlineItemFormBackend>())
    {
    }
};
