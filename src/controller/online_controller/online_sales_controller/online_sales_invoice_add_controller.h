#pragma once

#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "controller/online_controller/online_catalogue_mixin.h"
#include "data/data_source/remote/sales_invoice_data/online_sales_invoice_data.h"

// The item side of the Online sales screen: the shared picker controller, registered
// under its type, whose categories, items and line choices come from the server, listed
// by the signed-in user's branch (an administrator sees every branch).
class OnlineSalesInvoiceAddControllerImp
    : public OnlineCatalogueMixin<LocalSalesInvoiceAddControllerImp, OnlineSalesInvoiceData> {
    Q_OBJECT
public:
    explicit OnlineSalesInvoiceAddControllerImp(Crud *crud = nullptr);
    ~OnlineSalesInvoiceAddControllerImp() override;

    // The items are the server's: their units come with them, and the quick add-item
    // dialog adds to the server's catalogue.
    bool offersQuickAdd() const override { return true; }
    void showAddItemDialog(QWidget *parent) override;

protected:
    QCoro::Task<bool> loadLineChoices(LocalAddItemsControllerImp *form, QString itemId) override;
    MyServices *userServices() const override { return m_myServices; }

private:
    // Whether the request itself failed (no reply from the server); the console says why.
    static bool failed(const RequestResult &read);
};
