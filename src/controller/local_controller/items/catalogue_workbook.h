#pragma once

#include "data/model/categories_model.h"
#include "data/model/items_model.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <vector>

namespace catalogue_workbook {

// Writes the categories, the items and their units (with each unit's stock) into the
// three sheets, asks where to save, writes the file beside its final name and moves it
// there, and shows what was exported. `progress` follows every step (on, text); `alive`
// answers whether the asking screen is still there. A cancelled save dialog ends quietly;
// a failure throws.
QCoro::Task<> writeAndSave(std::vector<CategoriesModel> categories, std::vector<ItemsModel> items,
                           std::function<void(bool, const QString &)> progress, std::function<bool()> alive);

} // namespace catalogue_workbook
