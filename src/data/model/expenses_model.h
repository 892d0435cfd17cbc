#pragma once

#include "data/model/read_rules.h"

// One expense.
struct ExpensesModel {
    OptText id;
    OptText branchId;
    OptText expenseTitle;
    OptText expenseDescription;
    OptText expenseAmount;  // the text form of the number
    OptText expenseCategory;
    OptText expenseDate;  // as the source delivers it
    OptText expenseInvoice;  // a file path in Local mode, the file name in the server's expenses folder in Online mode
    OptText expenseCreatedAt;
    OptText expenseUpdatedAt;

    static ExpensesModel fromJson(const Json &map);
    Json toJson() const;
};
