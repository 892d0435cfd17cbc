/*
 * Keeps the station's default branch as three text settings: its id, its name and its location.
 * Each function reaches them through store(), which looks the settings service up anew and throws
 * when there is none. Callers that may run without the service therefore ask MyServices::find()
 * first.
 */
#include "controller/shared/branch_manager.h"

#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "data/model/branches_model.h"

#include <stdexcept>

namespace {

SettingsStore &store()
{
    MyServices *services = MyServices::find();
    if (!services)
        throw std::logic_error("the settings service is not registered");
    return services->store();
}

// A missing text is passed on as the empty text, so a branch with one name or none can still be
// stored.
QString inCurrentLanguage(const OptText &arabic, const OptText &english)
{
    return translateDatabase(arabic.value_or(QString()), english.value_or(QString()));
}

} // namespace

bool BranchManager::hasSelectedBranch()
{
    return store().getString(QStringLiteral("selected_branch_id")).has_value();
}

std::optional<QString> BranchManager::getSelectedBranchId()
{
    return store().getString(QStringLiteral("selected_branch_id"));
}

std::optional<QString> BranchManager::getSelectedBranchName()
{
    return store().getString(QStringLiteral("selected_branch_name"));
}

void BranchManager::setSelectedBranch(const BranchesModel &branch)
{
    SettingsStore &settings = store();
    // A branch without an id is stored with the empty text, which hasSelectedBranch() counts as
    // stored.
    settings.setString(QStringLiteral("selected_branch_id"), branch.id.value_or(QString()));
    settings.setString(QStringLiteral("selected_branch_name"), inCurrentLanguage(branch.nameAr, branch.nameEn));
    settings.setString(QStringLiteral("selected_branch_location"),
                       inCurrentLanguage(branch.locationAr, branch.locationEn));
}
