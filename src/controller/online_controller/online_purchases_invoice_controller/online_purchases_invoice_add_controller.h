#pragma once

#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_add_controller.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/shared/branches_mixin.h"

#include <QCoro/QCoroTask>

// The item side of the Online purchase screen: the shared purchase picker controller,
// registered under its type, whose categories, items and units come from the server,
// listed by the signed-in user's branch (an administrator sees every branch).
class OnlinePurchasesInvoiceAddControllerImp : public BranchesMixin<LocalPurchasesInvoiceAddControllerImp> {
    Q_OBJECT
public:
    explicit OnlinePurchasesInvoiceAddControllerImp(Crud *crud = nullptr);
    ~OnlinePurchasesInvoiceAddControllerImp() override;

    void onInit() override;
    void getCategories() override;
    void showAllItems() override;
    void getItems(const QString &categoryId) override;
    bool catalogueIsLocal() const override { return false; }
    // The item's units are read from the server before the dialog opens.
    void showAddToCartDialog(QWidget *parent, const ItemsModel &item) override;

    QCoro::Task<> loadCatalogue();
    QCoro::Task<> loadCategories();
    QCoro::Task<> loadAllItems();
    QCoro::Task<> loadItems(QString categoryId);
    QCoro::Task<> openWithUnits(QWidget *parent, ItemsModel item);

    // The form of the three loads: "user_type", the category "id" when given, and the
    // branch of the list scope; nothing while nothing may be listed.
    std::optional<Json> requestBody(const std::optional<QString> &categoryId = std::nullopt) const;

private:
    Crud *m_crud = nullptr;
    RequestTokens m_itemTokens;   // the full list and a category's items share the shown list
};
