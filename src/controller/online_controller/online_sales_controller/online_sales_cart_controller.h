#pragma once

#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "data/model/company_info_model.h"

#include <optional>

// The cart of the Online sales screen: the shared cart, registered under its type, whose
// sale is posted to the server with the station's branch. A sale is committed only when
// the server answers success with its number; a request that got no answer may have been
// stored, so it is never sent again on its own (the cart stays, locked, and the cashier is
// told to look the invoice up).
class OnlineSalesCartController : public LocalSalesCartController {
    Q_OBJECT
public:
    explicit OnlineSalesCartController(Crud *crud = nullptr);
    ~OnlineSalesCartController() override;

    // Loads the company (not awaited) and checks the station's branch once the screen
    // is built.
    void onInit() override;

    // The return's credit from "/sales_invoice/get_return_invoice_amount.php".
    QCoro::Task<void> fetchExchangeInvoiceAmount(QString returnNumber) override;
    // The company read from the server, as its record's map; empty until it was read.
    Json companyInfo() override;
    const std::optional<CompanyInfoModel> &loadedCompany() const { return m_company; }
    QCoro::Task<void> loadCompanyInfo();
    QString homeRoute() const override { return QStringLiteral("/onlineHome"); }
    LocalPartyListController *customersList() override;
    const PartySide &customerSide() const override;
    // Answers whether the station has a branch; tells the screen when it has none.
    bool checkBranchAvailability();

    // The form of "/sales_invoice/add_sales_invoice.php" for the sale. Throws when a
    // line lacks a name or no user is signed in.
    Json saleForm(const SaleSnapshot &sale) const;
    // The JSON of the "items" field.
    static Json itemsJson(const std::vector<CartItemsModel> &lines);

protected:
    QCoro::Task<StoreAnswer> storeSale(SaleSnapshot sale) override;
    bool mayStore() override;
    // The server's reply carries no time: the receipt prints the moment it was saved.
    std::optional<QDateTime> storedSaleTime(const QString &) override { return std::nullopt; }
    QCoro::Task<sale_print::SaleSources> printSources() override;

private:
    Crud *m_crud = nullptr;
    std::optional<CompanyInfoModel> m_company;
    RequestTokens m_exchangeTokens;
};
