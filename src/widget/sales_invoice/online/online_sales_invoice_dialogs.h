#pragma once

#include "widget/sales_invoice/local/local_add_invoice_line_dialog.h"
#include "widget/sales_invoice/local/local_invoice_details_section.h"

#include <QPointer>

class OnlineSalesInvoiceViewControllerImp;

// The add-line dialog over the server's items of the invoice's branch.
class OnlineCustomAddInvoiceItemDialog : public LocalCustomAddInvoiceItemDialog {
    Q_OBJECT
public:
    OnlineCustomAddInvoiceItemDialog(OnlineSalesInvoiceViewControllerImp *controller, OnSave onItemAdded,
                                     QWidget *parent = nullptr);

    void loadProducts() override;

private:
    QPointer<OnlineSalesInvoiceViewControllerImp> m_controller;
};

// The quantity and price of a saved line: the same dialog and checks as Local mode.
using OnlineCustomQuantityPriceEditDialog = LocalCustomQuantityPriceEditDialog;

// The lines of the shown Online invoice; its add button offers the server's items.
class OnlineInvoiceDetailsSection : public LocalInvoiceDetailsSection {
    Q_OBJECT
public:
    explicit OnlineInvoiceDetailsSection(OnlineSalesInvoiceViewControllerImp *controller, QWidget *parent = nullptr);

    static void showAddItemDialog(OnlineSalesInvoiceViewControllerImp *controller, QWidget *context);

protected:
    void addLine() override;

private:
    OnlineSalesInvoiceViewControllerImp *m_online;
};
