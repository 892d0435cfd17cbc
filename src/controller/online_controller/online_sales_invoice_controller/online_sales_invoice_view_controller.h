#pragma once

#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "controller/shared/branches_mixin.h"
#include "data/model/company_info_model.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The sales invoices kept on the server, on the same browsing as Local mode: the list
// and each invoice come from the server, the list is held to the user's branch unless the
// user may see every branch (then a branch filter narrows it), and the lines of an
// invoice younger than a day are changed by the server, which then gives the invoice
// back. A change whose answer is lost is never sent again on its own.
class OnlineSalesInvoiceViewControllerImp : public BranchesMixin<LocalSalesInvoiceViewControllerImp> {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OnlineSalesInvoiceViewControllerImp)
public:
    explicit OnlineSalesInvoiceViewControllerImp(Crud *crud = nullptr);

    // The user and the branches first, then the list and the company.
    void onInit() override;

    QCoro::Task<> getData() override;
    QCoro::Task<> loadInvoiceDetails(qint64 invoiceId) override;
    QCoro::Task<> loadCompanyInfo();
    void clearAllFilters() override;
    QCoro::Task<> printFilteredInvoices() override;

    // "all" or the one branch whose invoices pass.
    QString selectedBranchFilter() const { return m_branchFilter; }
    QCoro::Task<> applyBranchFilter(QString value);

    QCoro::Task<> updateInvoiceDetail(qint64 detailId, double quantity, double unitPrice) override;
    QCoro::Task<> deleteInvoiceDetail(qint64 detailId) override;
    QCoro::Task<> addNewItemToInvoice(Json addons, qint64 invoiceId, qint64 itemId, QString productName, QString unit,
                                      double addonsTotal, double quantity, double lineTotal, double unitPrice) override;

    // The items the add-line dialog offers: the catalogue of the shown invoice's branch.
    // Nothing when the server could not be read.
    QCoro::Task<std::optional<Json>> loadCatalogue();

    const std::optional<CompanyInfoModel> &companyInfo() const { return m_company; }
    Crud *crud() const { return m_crud; }

protected:
    QString addRoute() const override;
    // The server's list is handed over whole and filtered here.
    ListReader listReader() const override { return nullptr; }
    ListCounter listCounter() const override { return nullptr; }
    QCoro::Task<bool> reprint(SalesInvoiceModel invoice) override;
    bool passesSideFilter(const SalesInvoiceModel &invoice) const override;
    bool sideFilterActive() const override { return m_branchFilter != QLatin1String("all"); }

private:
    // Tells the user what became of a line change that was not done; reloads the invoice
    // when the server may have made it.
    QCoro::Task<> reportWrite(WriteResult result, qint64 invoiceId, QString refusalText);
    QString userType() const;
    QString userId() const;
    QString allowNegativeStock() const;

    Crud *m_crud;
    QString m_branchFilter = QStringLiteral("all");
    std::optional<CompanyInfoModel> m_company;
    RequestTokens m_listLoads;
    RequestTokens m_detailLoads;
};
