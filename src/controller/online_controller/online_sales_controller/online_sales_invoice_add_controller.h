#pragma once

#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/shared/branches_mixin.h"

// The item side of the Online sales screen: the shared picker controller, registered
// under its type, whose categories, items and line choices come from the server, listed
// by the signed-in user's branch (an administrator sees every branch).
class OnlineSalesInvoiceAddControllerImp : public BranchesMixin<LocalSalesInvoiceAddControllerImp> {
    Q_OBJECT
public:
    explicit OnlineSalesInvoiceAddControllerImp(Crud *crud = nullptr);
    ~OnlineSalesInvoiceAddControllerImp() override;

    void onInit() override;
    void getCategories() override;
    void showAllItems() override;
    void getItems(const QString &categoryId) override;
    // The items are the server's: their units come with them, and the quick add-item
    // dialog adds to the server's catalogue.
    bool catalogueIsLocal() const override { return false; }
    bool offersQuickAdd() const override { return true; }
    void showAddItemDialog(QWidget *parent) override;

    QCoro::Task<> loadCatalogue();
    QCoro::Task<> loadCategories();
    QCoro::Task<> loadAllItems();
    QCoro::Task<> loadItems(QString categoryId);

    // The form of the three loads: "user_type", the category "id" when given, and the
    // branch of the list scope; nothing while nothing may be listed.
    std::optional<Json> requestBody(const std::optional<QString> &categoryId = std::nullopt) const;

protected:
    QCoro::Task<> loadLineChoices(LocalAddItemsControllerImp *form, QString itemId) override;

private:
    Crud *m_crud = nullptr;
    RequestTokens m_itemTokens;   // the full list and a category's items share the shown list
};
