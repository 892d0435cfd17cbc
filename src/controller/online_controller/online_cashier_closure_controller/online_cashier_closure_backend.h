#pragma once

#include "controller/local_controller/local_cashier_closure_controller/cashier_closure_backend.h"
#include "controller/local_controller/local_cashier_closure_controller/closure_print.h"

#include <optional>

class Crud;

// The shift on the business server: the server sums the shift of the user at the
// station's branch and keeps the closing. A closing is posted once and judged by the
// server's reply only.
class OnlineCashierClosureBackend : public CashierClosureBackend {
public:
    // Without a request class, the one registered for the process at each call.
    explicit OnlineCashierClosureBackend(Crud *crud = nullptr) : m_crud(crud) {}

    QString routePrefix() const override { return QStringLiteral("/online"); }
    QString refusal() const override;
    // Without a branch at this station: the warning, then back to the home screen.
    void opening() override;
    QString branchName() const override { return stationBranchName(); }
    QCoro::Task<ClosureSummaryAnswer> summary(QString userId) override;
    QCoro::Task<ClosingAnswer> close(ClosingFields fields) override;

    // The station's branch; nothing when none is chosen (no branch is ever made up).
    static std::optional<QString> stationBranchId();
    // The station's branch name, or the text of "Default Branch".
    static QString stationBranchName();

private:
    Crud &crud() const;
    Crud *m_crud;
};

namespace online_closure {

// The request class registered for the process (an unbound one before the bindings ran).
Crud &registeredCrud();
// The company header of the Online closing prints: the server's company and logo; an
// empty header when the server cannot give one.
closure_print::CompanyReader companyReader();

} // namespace online_closure
