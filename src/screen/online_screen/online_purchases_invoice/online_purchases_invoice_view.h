#pragma once

#include "screen/local_screen/local_invoices_browser/local_invoices_browser_view.h"

class BranchFilterWidget;
class LocalPurchasesInvoiceDetailsSection;
class OnlinePurchasesInvoiceViewControllerImp;

// "/onlinePurchasesInvoiceView": the purchase invoices of the business server on the
// shared invoices screen, with the branch filter for an administrator.
class OnlinePurchasesInvoiceView : public LocalInvoicesBrowserView {
    Q_OBJECT
public:
    explicit OnlinePurchasesInvoiceView(QWidget *parent = nullptr);

    OnlinePurchasesInvoiceViewControllerImp *controller() const { return m_purchases; }
    LocalPurchasesInvoiceDetailsSection *detailsSection() const;
    BranchFilterWidget *branchFilter() const { return m_branchFilter; }

protected:
    QWidget *makeDetailsSection() override;
    QWidget *makeSideFilter(QWidget *parent) override;

private:
    OnlinePurchasesInvoiceViewControllerImp *m_purchases = nullptr;
    BranchFilterWidget *m_branchFilter = nullptr;
};
