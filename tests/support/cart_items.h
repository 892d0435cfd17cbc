#pragma once

#include "data/model/items_model.h"

#include <QString>

// An item as the sales screen hands it to the cart: its id and both names.
inline ItemsModel cartItem(qint64 id, const char *ar, const char *en)
{
    ItemsModel m;
    m.itemsId = QString::number(id);
    m.itemsNameAr = QString::fromUtf8(ar);
    m.itemsNameEn = QString::fromUtf8(en);
    return m;
}
