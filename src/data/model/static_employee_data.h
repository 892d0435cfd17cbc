#pragma once

#include "platform/json.h"

#include <QString>

#include <optional>
#include <vector>

// The fixed lists the employee forms offer: 24 allowances, and 10 departments with their
// 54 positions. Entries are maps with "id", "name_ar", "name_en" (allowances also "type"
// and "description_ar"). The name lookups always answer the Arabic name.
class StaticEmployeeData {
public:
    static std::vector<Json> getAllowancesList();
    // "id", "name_ar" and "name_en" of every department, in order.
    static std::vector<Json> getDepartmentsList();
    // The first allowance with this id; nothing when none has it.
    static std::optional<Json> getAllowanceById(const QString &id);
    // The department's positions in order; empty for an unknown department.
    static std::vector<Json> getPositionsForDepartment(const QString &departmentId);
    // The position's Arabic name; the position id itself when not found.
    static QString getPositionName(const QString &departmentId, const QString &positionId);
    // The department's Arabic name; the id itself when not found.
    static QString getDepartmentName(const QString &departmentId);
};
