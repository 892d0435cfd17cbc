#pragma once

#include "data/model/read_rules.h"

// A user account with its branch and stock permissions.
struct ManagersModel {
    OptText id;
    OptText userName;  // sign-in name
    OptText name;      // display name
    OptText password;  // as the source delivers it; never printed
    OptText userType;  // "admin", "cashier", "stock" or "warehouse"
    OptText branchId;
    OptText branchNameAr;
    OptText branchNameEn;
    bool canViewAllBranches = false;
    bool canTransferStock = false;
    bool canUpdateStock = false;
    bool canAddItems = false;
    bool canDeleteItems = false;
    OptDateTime createdAt;
    OptDateTime updatedAt;
    bool isActive = false;

    static ManagersModel fromJson(const Json &map);
    // Flags as the texts "1"/"0", dates as ISO-8601 text.
    Json toJson() const;

    // The five permissions a new user of this type starts with ("admin": all; "stock":
    // view, transfer and update; anything else, compared exactly: none).
    static Json getDefaultPermissions(const QString &userType);
    // The user type's label in the current language.
    QString getUserTypeDisplayName() const;
    // Without the password.
    QString toString() const;
};
