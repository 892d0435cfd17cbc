/*
 * Holds a branch as optional texts, filled by fromJson and written back by toJson.
 */
#pragma once

#include "data/model/read_rules.h"

// A branch (Online mode).
struct BranchesModel {
    OptText id;
    OptText nameAr;
    OptText nameEn;
    OptText locationAr;
    OptText locationEn;
    OptText date;

    static BranchesModel fromJson(const Json &map);
    Json toJson() const;
};
