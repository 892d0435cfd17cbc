#pragma once

#include "controller/local_controller/local_employees_controller/local_salary_controller.h"

class Crud;

// The payroll on the server: the Local salary screen's rows, filters, payments,
// deductions, run and report. The server applies the deductions, runs the month after
// its own permission check and sends the e-mails; a payment carries the station's branch.
class OnlineSalaryControllerImp : public LocalSalaryControllerImp {
    Q_OBJECT
public:
    explicit OnlineSalaryControllerImp(Crud *crud = nullptr);

protected:
    bool completePayment(Json &request) override;
    // A run cannot be undone: a month that has not begun is not sent.
    bool mayStartRun(int month, int year) override;
};
