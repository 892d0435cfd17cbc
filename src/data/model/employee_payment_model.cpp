/*
 * Reads a salary payment from a map and writes it back under the same nine keys. Reading uses the
 * text form or null, so no kind is checked: the number 500 under "payment_amount" is kept as the
 * text "500". Writing gives texts or JSON nulls, so that amount goes out as "500" in quotes and
 * not as a number.
 */
#include "data/model/employee_payment_model.h"

EmployeePaymentModel EmployeePaymentModel::fromJson(const Json &map)
{
    EmployeePaymentModel m;
    m.id = field::textFormOrNull(map, "id");
    m.salaryId = field::textFormOrNull(map, "salary_id");
    m.paymentAmount = field::textFormOrNull(map, "payment_amount");
    m.paymentDate = field::textFormOrNull(map, "payment_date");
    m.paymentMethod = field::textFormOrNull(map, "payment_method");
    m.transactionReference = field::textFormOrNull(map, "transaction_reference");
    m.referenceNumber = field::textFormOrNull(map, "reference_number");
    m.notes = field::textFormOrNull(map, "notes");
    m.createdAt = field::textFormOrNull(map, "created_at");
    return m;
}

Json EmployeePaymentModel::toJson() const
{
    Json out = Json::object();
    out["id"] = field::write(id);
    out["salary_id"] = field::write(salaryId);
    out["payment_amount"] = field::write(paymentAmount);
    out["payment_date"] = field::write(paymentDate);
    out["payment_method"] = field::write(paymentMethod);
    out["transaction_reference"] = field::write(transactionReference);
    out["reference_number"] = field::write(referenceNumber);
    out["notes"] = field::write(notes);
    out["created_at"] = field::write(createdAt);
    return out;
}
