#pragma once

#include "data/model/items_model.h"

#include <QString>

#include <vector>

namespace item_search {

// The items whose Arabic name, English name or barcode holds `query`, whatever the letter
// case, in their order; every item for an empty query.
std::vector<ItemsModel> matching(const std::vector<ItemsModel> &items, const QString &query);

} // namespace item_search
