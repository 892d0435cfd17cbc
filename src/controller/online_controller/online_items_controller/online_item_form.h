#pragma once

#include "controller/focus_node_mixin.h"
#include "controller/local_controller/items/catalogue_form.h"
#include "core/class/server_write.h"
#include "controller/shared/branches_mixin.h"
#include "data/model/categories_model.h"
#include "data/model/items_model.h"
#include "platform/controller.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class OnlineCategoriesData;
class OnlineItemsData;

// What the Online item add and edit forms share beyond the Local form's rows and
// picture: the server's categories of the station branch, the branch rule and the
// judging of a save by the server's reply.
namespace online_item_form {

// The units or add-ons rows as the server takes them: a JSON array text, names as
// typed, prices as numbers that keep their decimal point.
QString rowsText(const std::vector<Json> &rows);

// The station's default branch; nothing when none is stored (no branch is invented).
std::optional<QString> stationBranch();

// The warning that the station has no default branch, then home. Answers whether the
// station has one.
bool checkBranchAvailability();

// Loads the categories of the station branch into `into` (the form's status follows).
QCoro::Task<> loadCategories(Controller *owner, OnlineCategoriesData *data, std::vector<CategoriesModel> &into,
                             StatusRequest &status);

// After a save the server confirmed: the list from scratch, reloaded.
QCoro::Task<> openReloadedList();

// A save the server did not confirm: the form keeps what was typed, shows the status and
// the reason (the server's message, or that the outcome is unknown and nothing was
// resent).
void showNotSaved(Controller &owner, StatusRequest &status, const WriteResult &result);

} // namespace online_item_form
