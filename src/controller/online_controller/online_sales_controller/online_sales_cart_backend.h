#pragma once

#include "controller/local_controller/local_sales_cart_controller/sales_cart_backend.h"
#include "data/model/company_info_model.h"

#include <memory>
#include <optional>
#include <vector>

class Crud;
class MyServices;
struct CartItemsModel;

// The sale on the business server, posted with the station's branch. A sale is committed
// only when the server answers success with its number; a request that got no answer may
// have been stored, so it is never sent again on its own.
class OnlineSalesCartBackend : public SalesCartBackend {
public:
    explicit OnlineSalesCartBackend(Crud *crud);

    // Loads the company, not awaited.
    void init() override;
    bool hasBranch() const override;
    bool mayStore() override;
    QCoro::Task<InvoiceStoreAnswer> store(SaleSnapshot sale, QString userId) override;
    // The server's reply carries no time: the receipt prints the moment it was saved.
    std::optional<QDateTime> storedSaleTime(const QString &) override { return std::nullopt; }
    QCoro::Task<sale_print::SaleSources> printSources(QString invoiceNumber) override;
    // The company read from the server, as its record's map; empty until it was read.
    Json companyInfo() override;
    // The company read from the server before; e-invoicing's switch on the database worker.
    QCoro::Task<StoredSale> storedSale(QString invoiceNumber) override;
    QString homeRoute() const override { return QStringLiteral("/onlineHome"); }
    LocalPartyListController *customersList() override;
    const PartySide &customerSide() const override;
    // The return's credit from "/sales_invoice/get_return_invoice_amount.php".
    QCoro::Task<ExchangeCredit> exchangeCredit(QString returnNumber) override;

    const std::optional<CompanyInfoModel> &loadedCompany() const { return *m_company; }
    QCoro::Task<void> loadCompanyInfo();

    // The form of "/sales_invoice/add_sales_invoice.php" for the sale. Throws when a
    // line lacks a name.
    Json saleForm(const SaleSnapshot &sale, const QString &userId) const;
    // The JSON of the "items" field.
    static Json itemsJson(const std::vector<CartItemsModel> &lines);

private:
    Crud *m_crud = nullptr;
    MyServices *m_services = nullptr;
    // Shared with the reads still on their way, which may end after the cart has gone.
    std::shared_ptr<std::optional<CompanyInfoModel>> m_company = std::make_shared<std::optional<CompanyInfoModel>>();
};
