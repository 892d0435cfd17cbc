#pragma once

#include "controller/local_controller/local_cashier_closure_controller/local_cashier_closure_controller.h"

class Crud;

// The signed-in user's shift at the station's branch, summed and closed by the business
// server; the screen, the expected cash and the checks are the Local closing's.
class OnlineCashierClosureControllerImp : public LocalCashierClosureControllerImp {
    Q_OBJECT
public:
    explicit OnlineCashierClosureControllerImp(Crud *crud = nullptr);

    void onInit() override;

    // Without a branch at this station: the warning, then back to the home screen.
    // Answers whether a branch is there.
    bool checkBranchAvailability();
    // The station's branch id; empty when none is chosen (nothing is ever sent then).
    static QString getCurrentBranchId();
    static QString getCurrentBranchName();

    QString branchName() const override { return getCurrentBranchName(); }
};
