#pragma once

#include "controller/local_controller/local_purchases_cart_controller/purchases_cart_backend.h"
#include "data/model/company_info_model.h"

#include <QImage>

#include <memory>
#include <optional>
#include <vector>

class Crud;
struct CartItemsModel;

// The purchase on the business server, posted with the station's branch. A purchase is
// committed only when the server answers success; a request that got no answer may have
// been stored, so it is never sent again on its own.
class OnlinePurchasesCartBackend : public PurchasesCartBackend {
public:
    explicit OnlinePurchasesCartBackend(Crud *crud);

    // Loads the company, not awaited.
    void init() override;
    bool hasBranch() const override;
    // The station's branch, and percents the totals apply.
    bool mayStore(const PurchaseSnapshot &purchase) override;
    QCoro::Task<InvoiceStoreAnswer> store(PurchaseSnapshot purchase, QString userId) override;
    QCoro::Task<PurchaseDocumentContext> printContext(PurchaseDocumentData data, QDateTime invoiceTime) override;
    QCoro::Task<document_company::Header> dialogCompany() const override;
    QString homeRoute() const override { return QStringLiteral("/onlineHome"); }
    LocalPartyListController *suppliersList() override;
    const PartySide &supplierSide() const override;

    QCoro::Task<void> loadCompanyInfo();
    const std::optional<CompanyInfoModel> &companyInfo() const { return m_company->info; }

    // The form of "/purchases_invoice/add_purchases_invoice.php". Throws when a line has
    // no name or no user is signed in (an empty id).
    Json purchaseForm(const PurchaseSnapshot &purchase, const QString &userId) const;
    // The JSON of the "items" field.
    static Json itemsJson(const std::vector<CartItemsModel> &lines);

private:
    struct Company {
        std::optional<CompanyInfoModel> info;
        QImage logo;
    };
    Crud *m_crud = nullptr;
    // Shared with the reads still on their way, which may end after the cart has gone.
    std::shared_ptr<Company> m_company = std::make_shared<Company>();
};
