#pragma once

#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/online_controller/online_purchases_cart_controller/online_purchases_cart_backend.h"
#include "core/class/crud.h"
#include "data/model/company_info_model.h"

#include <optional>

// The cart of the Online purchase screen: the shared purchase cart over the server's
// backend, registered under the shared cart's type. A purchase that got no answer is
// never sent again on its own (the cart stays, locked, and the user is told to look the
// invoice up).
class OnlinePurchasesCartController : public LocalPurchasesCartController {
    Q_OBJECT
public:
    explicit OnlinePurchasesCartController(Crud *crud = nullptr);
    ~OnlinePurchasesCartController() override;

    QCoro::Task<void> loadCompanyInfo() { return server().loadCompanyInfo(); }
    const std::optional<CompanyInfoModel> &companyInfo() const { return server().companyInfo(); }

    // The form of "/purchases_invoice/add_purchases_invoice.php". Throws when a line has
    // no name or no user is signed in.
    Json purchaseForm(const PurchaseSnapshot &purchase) const { return server().purchaseForm(purchase, userId()); }
    // The JSON of the "items" field.
    static Json itemsJson(const std::vector<CartItemsModel> &lines) { return OnlinePurchasesCartBackend::itemsJson(lines); }

private:
    OnlinePurchasesCartBackend &server() const { return static_cast<OnlinePurchasesCartBackend &>(backend()); }
};
