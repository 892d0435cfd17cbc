#pragma once

#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_add_controller.h"
#include "controller/online_controller/online_catalogue_mixin.h"
#include "data/data_source/remote/purchases_invoice_data/online_purchases_invoice_data.h"

#include <QCoro/QCoroTask>

// The item side of the Online purchase screen: the shared purchase picker controller,
// registered under its type, whose categories, items and units come from the server,
// listed by the signed-in user's branch (an administrator sees every branch).
class OnlinePurchasesInvoiceAddControllerImp
    : public OnlineCatalogueMixin<LocalPurchasesInvoiceAddControllerImp, OnlinePurchasesInvoiceData> {
    Q_OBJECT
public:
    explicit OnlinePurchasesInvoiceAddControllerImp(Crud *crud = nullptr);
    ~OnlinePurchasesInvoiceAddControllerImp() override;

    // The item's units are read from the server before the dialog opens.
    void showAddToCartDialog(QWidget *parent, const ItemsModel &item) override;
    QCoro::Task<> openWithUnits(QWidget *parent, ItemsModel item);
};
