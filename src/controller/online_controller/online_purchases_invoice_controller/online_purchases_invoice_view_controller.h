#pragma once

#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_view_controller.h"
#include "core/class/server_write.h"
#include "controller/shared/branches_mixin.h"
#include "data/model/company_info_model.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class Crud;

// The saved purchase invoices of Online mode on the shared invoices screen.
class OnlinePurchasesInvoiceViewController : public LocalPurchasesInvoiceViewController {
    Q_OBJECT
};

// The purchase invoices of the business server that the signed-in user may see: the list
// by the branch rule (a cashier's own branch, an administrator's all), the invoice's lines
// changed by the server within 24 hours of the purchase, the company header for prints
// from the server. Stepping, the filters and the prints are the shared invoices screen's.
class OnlinePurchasesInvoiceViewControllerImp : public BranchesMixin<OnlinePurchasesInvoiceViewController> {
    Q_OBJECT
public:
    explicit OnlinePurchasesInvoiceViewControllerImp(Crud *crud = nullptr);
    Q_DISABLE_COPY_MOVE(OnlinePurchasesInvoiceViewControllerImp)

    // The branches and the user first, then the list and the company, and the warning
    // when the station has no default branch.
    void onInit() override;

    QCoro::Task<> getData() override;
    QCoro::Task<> loadInvoiceDetails(qint64 invoiceId) override;
    QCoro::Task<> loadCompanyInfo();
    void checkBranchAvailability();

    // "all" or a branch id; narrows the loaded invoices (an administrator's choice).
    QString branchFilter() const { return m_branchFilter; }
    void applyBranchFilter(const QString &branchId);

    // Line changes, sent to the server while the invoice is open to changes. Nothing is
    // changed on screen until the server says it has done it; the invoice is then read
    // again with the server's totals. A change whose answer was lost is not sent again.
    QCoro::Task<> updateInvoiceDetail(qint64 detailId, double quantity, double unitPrice) override;
    QCoro::Task<> deleteInvoiceDetail(qint64 detailId) override;
    QCoro::Task<> addNewItemToInvoice(qint64 invoiceId, qint64 productId, QString productName, QString unit,
                                      double quantity, double lineTotal, double unitPrice);
    QCoro::Task<> addLineFromDialog(Json line) override;
    QCoro::Task<std::optional<Json>> lineProducts() override;

    QCoro::Task<> printFilteredInvoices() override;

    const std::optional<CompanyInfoModel> &companyInfo() const { return m_companyInfo; }
    // A line change is on its way to the server.
    bool isWritingLine() const { return m_writingLine; }

    // Past the editing window (edit_window) at now: 24 hours or more, or a creation time
    // that cannot be read (the server decides in the end).
    static bool lockedAt(const std::optional<QString> &createdAt, const QDateTime &now);

protected:
    // The server's list is read by getData; the database readers are never asked for.
    FirstPageReader firstPageReader() const override { return nullptr; }
    InvoiceReader invoiceReader() const override { return nullptr; }
    PageReader pageReader() const override { return nullptr; }
    bool lockOf(const PurchaseInvoiceModel &invoice) override;
    QString partyOf(const PurchaseInvoiceModel &invoice) const override;
    QString addRoute() const override;
    QString listName() const override;
    bool fromDayIncluded() const override { return false; }
    QCoro::Task<bool> reprint(PurchaseInvoiceModel invoice) override;
    bool passesSideFilter(const PurchaseInvoiceModel &invoice) const override;
    bool sideFilterActive() const override;
    void clearSideFilter() override;

private:
    Crud &crud() const;
    QString userId() const;
    // Sends one line change and answers whether the server did it; says what went wrong.
    QCoro::Task<bool> sendLineChange(QCoro::Task<RequestOutcome> request, QString failureText);

    Crud *m_crud;
    QString m_branchFilter = QStringLiteral("all");
    std::optional<CompanyInfoModel> m_companyInfo;
    RequestTokens m_listTokens;
    RequestTokens m_detailTokens;
    bool m_writingLine = false;
};
