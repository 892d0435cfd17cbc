#pragma once

#include <QString>

#include <optional>

struct BranchesModel;

// The station's default branch in Online mode, kept in the settings so that it survives
// sign-out and restarts. The name is stored in the language current when it was chosen.
class BranchManager {
public:
    // True when "selected_branch_id" is stored (even as the empty text).
    static bool hasSelectedBranch();
    static std::optional<QString> getSelectedBranchId();
    static std::optional<QString> getSelectedBranchName();
    // Stores the id, then the name and the location in the current language.
    static void setSelectedBranch(const BranchesModel &branch);
};
