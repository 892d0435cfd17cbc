#pragma once

#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "data/model/company_info_model.h"

#include <QImage>

#include <optional>

// The cart of the Online purchase screen: the shared purchase cart, registered under its
// type, whose invoice is posted to the server with the station's branch. A purchase is
// committed only when the server answers success; a request that got no answer may have
// been stored, so it is never sent again on its own (the cart stays, locked, and the user
// is told to look the invoice up).
class OnlinePurchasesCartController : public LocalPurchasesCartController {
    Q_OBJECT
public:
    explicit OnlinePurchasesCartController(Crud *crud = nullptr);
    ~OnlinePurchasesCartController() override;

    // Loads the company (not awaited) and checks the station's branch once the screen
    // is built.
    void onInit() override;
    QCoro::Task<void> loadCompanyInfo();
    const std::optional<CompanyInfoModel> &companyInfo() const { return m_company; }
    // Answers whether the station has a branch; tells the screen when it has none.
    bool checkBranchAvailability();

    document_company::Header dialogCompany() const override;
    QString homeRoute() const override { return QStringLiteral("/onlineHome"); }
    LocalPartyListController *suppliersList() override;
    const PartySide &supplierSide() const override;

    // The form of "/purchases_invoice/add_purchases_invoice.php". Throws when a line has
    // no name or no user is signed in.
    Json purchaseForm(const PurchaseSnapshot &purchase) const;
    // The JSON of the "items" field.
    static Json itemsJson(const std::vector<CartItemsModel> &lines);

protected:
    QCoro::Task<StoreAnswer> storePurchase(PurchaseSnapshot purchase) override;
    bool mayStore() override;
    QCoro::Task<PurchaseDocumentContext> printContext(PurchaseDocumentData data, QDateTime invoiceTime) override;

private:
    Crud *m_crud = nullptr;
    std::optional<CompanyInfoModel> m_company;
    QImage m_logo;
};
