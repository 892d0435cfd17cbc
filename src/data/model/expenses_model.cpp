/*
 * Reads an expense from a map and writes it back under the same keys. The id, branch and amount
 * take a number or a text, while the other keys must hold a text or null, and a number there
 * throws ReadError.
 */
#include "data/model/expenses_model.h"

ExpensesModel ExpensesModel::fromJson(const Json &map)
{
    ExpensesModel m;
    // The member is optional, but textForm does not give null: a missing id becomes the four
    // letters "null", and toJson writes them as a text. The amount below follows the same rule.
    m.id = field::textForm(map, "id");
    m.branchId = field::textFormOrNull(map, "branch_id");
    m.expenseTitle = field::textOrNull(map, "expense_title");
    m.expenseDescription = field::textOrNull(map, "expense_description");
    m.expenseAmount = field::textForm(map, "expense_amount");
    m.expenseCategory = field::textOrNull(map, "expense_category");
    m.expenseDate = field::textOrNull(map, "expense_date");
    m.expenseInvoice = field::textOrNull(map, "expense_invoice");
    m.expenseCreatedAt = field::textOrNull(map, "expense_created_at");
    m.expenseUpdatedAt = field::textOrNull(map, "expense_updated_at");
    return m;
}

Json ExpensesModel::toJson() const
{
    Json out = Json::object();
    out["id"] = field::write(id);
    out["branch_id"] = field::write(branchId);
    out["expense_title"] = field::write(expenseTitle);
    out["expense_description"] = field::write(expenseDescription);
    out["expense_amount"] = field::write(expenseAmount);
    out["expense_category"] = field::write(expenseCategory);
    out["expense_date"] = field::write(expenseDate);
    out["expense_invoice"] = field::write(expenseInvoice);
    out["expense_created_at"] = field::write(expenseCreatedAt);
    out["expense_updated_at"] = field::write(expenseUpdatedAt);
    return out;
}
