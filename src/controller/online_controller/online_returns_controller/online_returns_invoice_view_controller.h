#pragma once

#include "controller/local_controller/local_returns_controller/local_returns_invoice_view_controller.h"
#include "controller/shared/branches_mixin.h"

#include <optional>

// The returns of a side on the server: the whole list at once, limited to the user's
// branch unless the user may see every branch, and printed with the server's company.
// Nothing is asked for before the user and the branches are known.
class OnlineReturnsHistoryBackend : public ReturnsHistoryBackend {
public:
    // `branches`: the history's own branch state, alive as long as the history.
    OnlineReturnsHistoryBackend(bool purchase, BranchesMixinBase &branches) : m_purchase(purchase), m_branches(branches) {}

    void whenReady(std::function<void()> then) override { m_branches.afterBranches(std::move(then)); }
    bool pagesInStore() const override { return false; }
    QCoro::Task<RequestResult> list() override;
    // The server does not page: every return is on its one page.
    QCoro::Task<RequestResult> page(Json) override { return list(); }
    QCoro::Task<RequestResult> details(QString returnId) override;
    QCoro::Task<document_company::Header> company() override;
    // The invoice as its search answers it and the returns of it numbered before this one,
    // as the return screen read them when it was made.
    QCoro::Task<std::optional<ReturnedFrom>> returnedFrom(Json header) override;

    // The list request: "user_type", "get_returns" and, for a user kept to a branch, its
    // "branch_id"; nothing while that branch is not known, so no other branch's returns
    // are ever asked for.
    std::optional<Json> listForm() const;

private:
    bool m_purchase;
    BranchesMixinBase &m_branches;
};

// The returns history of Online mode: the shared history over the server.
class OnlineReturnsInvoiceViewController : public BranchesMixin<LocalReturnsInvoiceViewController> {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OnlineReturnsInvoiceViewController)
public:
    explicit OnlineReturnsInvoiceViewController(bool purchase);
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
