#pragma once

#include "controller/local_controller/local_returns_controller/local_returns_invoice_view_controller.h"
#include "controller/shared/branches_mixin.h"

#include <optional>

// The returns history of Online mode: the local history over the side's returns endpoint,
// limited to the user's branch unless the user may see every branch, and printed with
// the server's company.
class OnlineReturnsInvoiceViewController : public BranchesMixin<LocalReturnsInvoiceViewController> {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OnlineReturnsInvoiceViewController)
public:
    explicit OnlineReturnsInvoiceViewController(bool purchase);

    // The user first, then the list.
    void onInit() override;

    // The list request: "user_type", "get_returns" and, for a user kept to a branch, its
    // "branch_id"; nothing while that branch is not known, so no other branch's returns
    // are ever asked for.
    std::optional<Json> listForm() const;

private:
    QCoro::Task<> start();
    QCoro::Task<RequestResult> requestList() const;
};

class OnlineReturnsSalesInvoiceViewControllerImp : public OnlineReturnsInvoiceViewController {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OnlineReturnsSalesInvoiceViewControllerImp)
public:
    OnlineReturnsSalesInvoiceViewControllerImp() : OnlineReturnsInvoiceViewController(false) {}
};

class OnlineReturnsPurchasesInvoiceViewControllerImp : public OnlineReturnsInvoiceViewController {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OnlineReturnsPurchasesInvoiceViewControllerImp)
public:
    OnlineReturnsPurchasesInvoiceViewControllerImp() : OnlineReturnsInvoiceViewController(true) {}
};
