#pragma once

#include "screen/local_screen/local_invoices_browser/local_invoices_browser_view.h"

class LocalPurchasesInvoiceDetailsSection;
class LocalPurchasesInvoiceViewControllerImp;

// The saved purchase invoices of Local mode on the shared invoices screen: a purchase's
// lines are corrected within 24 hours, the invoice reprinted and the filtered list printed.
class LocalPurchasesInvoiceView : public LocalInvoicesBrowserView {
    Q_OBJECT
public:
    explicit LocalPurchasesInvoiceView(QWidget *parent = nullptr);

    LocalPurchasesInvoiceViewControllerImp *controller() const { return m_purchases; }
    QLineEdit *supplierField() const { return partyField(); }
    LocalPurchasesInvoiceDetailsSection *detailsSection() const;

protected:
    QWidget *makeDetailsSection() override;

private:
    LocalPurchasesInvoiceViewControllerImp *m_purchases = nullptr;
};
