#pragma once

#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/online_controller/online_sales_controller/online_sales_cart_backend.h"
#include "core/class/crud.h"
#include "data/model/company_info_model.h"

#include <optional>

// The cart of the Online sales screen: the shared cart over the server's backend,
// registered under the shared cart's type. A sale that got no answer is never sent again
// on its own (the cart stays, locked, and the cashier is told to look the invoice up).
class OnlineSalesCartController : public LocalSalesCartController {
    Q_OBJECT
public:
    explicit OnlineSalesCartController(Crud *crud = nullptr);
    ~OnlineSalesCartController() override;

    const std::optional<CompanyInfoModel> &loadedCompany() const { return server().loadedCompany(); }
    QCoro::Task<void> loadCompanyInfo() { return server().loadCompanyInfo(); }

    // The form of "/sales_invoice/add_sales_invoice.php" for the sale. Throws when a
    // line lacks a name or no user is signed in.
    Json saleForm(const SaleSnapshot &sale) const { return server().saleForm(sale, signedInUserId()); }
    // The JSON of the "items" field.
    static Json itemsJson(const std::vector<CartItemsModel> &lines) { return OnlineSalesCartBackend::itemsJson(lines); }

private:
    OnlineSalesCartBackend &server() const { return static_cast<OnlineSalesCartBackend &>(backend()); }
};
