/*
 * Declares the sales variant of the shared invoices screen, which makes its own details widget and
 * keeps a typed pointer to its controller.
 */
#pragma once

#include "screen/local_screen/local_invoices_browser/local_invoices_browser_view.h"
#include "widget/sales_invoice/local/local_invoice_details_section.h"

class LocalSalesInvoiceViewControllerImp;

// The saved sales invoices of Local mode on the shared invoices screen.
class LocalSalesInvoiceView : public LocalInvoicesBrowserView {
    Q_OBJECT
public:
    explicit LocalSalesInvoiceView(QWidget *parent = nullptr);

    LocalSalesInvoiceViewControllerImp *controller() const { return m_sales; }
    QLineEdit *customerField() const { return partyField(); }
    LocalInvoiceDetailsSection *detailsSection() const;

protected:
    QWidget *makeDetailsSection() override;

private:
    // Null until the constructor body binds the controller, so not yet usable while the base class
    // is constructed.
    LocalSalesInvoiceViewControllerImp *m_sales = nullptr;
};
