#pragma once

#include "screen/local_screen/local_invoices_browser/local_invoices_browser_view.h"

#include <QPointer>

class BranchFilterWidget;
class LocalInvoiceDetailsSection;
using OnlineInvoiceDetailsSection = LocalInvoiceDetailsSection;
class OnlineSalesInvoiceViewControllerImp;

// "/onlineSalesInvoiceView": the server's sales invoices on the shared invoices screen,
// with the branch filter for a user who may see every branch.
class OnlineSalesInvoiceView : public LocalInvoicesBrowserView {
    Q_OBJECT
public:
    explicit OnlineSalesInvoiceView(QWidget *parent = nullptr);

    OnlineSalesInvoiceViewControllerImp *controller() const { return m_sales; }
    BranchFilterWidget *branchFilter() const { return m_branchFilter; }
    OnlineInvoiceDetailsSection *detailsSection() const;

protected:
    QWidget *makeDetailsSection() override;
    QWidget *makeSideFilter(QWidget *parent) override;

private:
    OnlineSalesInvoiceViewControllerImp *m_sales = nullptr;
    BranchFilterWidget *m_branchFilter = nullptr;
    QPointer<OnlineInvoiceDetailsSection> m_detailsSection;
};
