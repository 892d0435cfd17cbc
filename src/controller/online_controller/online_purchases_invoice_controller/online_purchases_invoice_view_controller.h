#pragma once

#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_view_controller.h"
#include "controller/local_controller/local_purchases_invoice_controller/purchases_invoices_backend.h"
#include "controller/shared/branches_mixin.h"
#include "core/class/server_write.h"
#include "data/model/company_info_model.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

class Crud;

// The purchase invoices of the business server that the signed-in user may see: the list
// by the branch rule (a cashier's own branch, an administrator's all), the invoice's lines
// changed by the server within 24 hours of the purchase, the company header for prints
// from the server. Nothing is asked for before the user is known.
class OnlinePurchasesInvoicesBackend : public PurchasesInvoicesBackend {
public:
    // `branches`: the screen's own branch state, alive as long as the screen.
    // `owner`: the screen's controller, which the warning of a station without a branch
    // waits for.
    OnlinePurchasesInvoicesBackend(Crud *crud, BranchesMixinBase &branches, QObject *owner)
        : m_crud(crud), m_branches(branches), m_owner(owner)
    {
    }
    ~OnlinePurchasesInvoicesBackend() override { *m_alive = false; }
    OnlinePurchasesInvoicesBackend(const OnlinePurchasesInvoicesBackend &) = delete;
    OnlinePurchasesInvoicesBackend &operator=(const OnlinePurchasesInvoicesBackend &) = delete;

    std::optional<FileReads> fileReads() const override { return std::nullopt; }
    QCoro::Task<WholeInvoiceList<PurchaseInvoiceModel>> loadAll() override;
    QCoro::Task<InvoiceRead<PurchaseInvoiceModel>> readInvoice(qint64 invoiceId) override;
    void whenReady(std::function<void()> then) override { m_branches.afterBranches(std::move(then)); }
    // The company for the prints, and the warning when the station has no default branch.
    void opened() override;
    bool lockOf(const PurchaseInvoiceModel &invoice) const override;
    QString addRoute() const override { return QStringLiteral("/onlinePurchasesInvoiceAdd"); }
    QString listName() const override { return QStringLiteral("Online purchase invoices"); }
    QCoro::Task<bool> reprint(PurchaseInvoiceModel invoice) override;
    QCoro::Task<> printList(LocalInvoicesBrowser *screen, invoice_list_print::Sheet sheet, QString fileName) override;

    bool totalsFromStore() const override { return true; }
    bool confirmsRemoval() const override { return true; }
    QCoro::Task<WriteResult> changeLine(qint64 detailId, double quantity, double unitPrice) override;
    QCoro::Task<WriteResult> removeLine(qint64 detailId) override;
    // The line goes to the invoice's own branch, not the station's.
    QCoro::Task<WriteResult> addLine(PurchaseLineEntry line, std::optional<QString> invoiceBranch) override;
    QCoro::Task<std::optional<Json>> lineProducts() override;

    QCoro::Task<> loadCompanyInfo();
    void checkBranchAvailability();
    const std::optional<CompanyInfoModel> &companyInfo() const { return *m_company; }

    // Past the editing window (edit_window) at now: 24 hours or more, or a creation time
    // that cannot be read (the server decides in the end).
    static bool lockedAt(const std::optional<QString> &createdAt, const QDateTime &now);

private:
    Crud &crud() const;
    QString userId() const;

    Crud *m_crud;
    BranchesMixinBase &m_branches;
    QObject *m_owner;
    // False once the screen is gone, for a read still waiting for the branches.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Shared with a read still out, so a closed screen leaves it somewhere to land.
    std::shared_ptr<std::optional<CompanyInfoModel>> m_company = std::make_shared<std::optional<CompanyInfoModel>>();
};

// "/onlinePurchasesInvoiceView": the shared purchase invoices screen over the server, with
// the branch state its branch filter reads.
class OnlinePurchasesInvoiceViewControllerImp : public LocalPurchasesInvoiceViewController, public BranchesMixinBase {
    Q_OBJECT
public:
    explicit OnlinePurchasesInvoiceViewControllerImp(Crud *crud = nullptr);
    Q_DISABLE_COPY_MOVE(OnlinePurchasesInvoiceViewControllerImp)

    QCoro::Task<> loadCompanyInfo() { return m_server->loadCompanyInfo(); }
    void checkBranchAvailability() { m_server->checkBranchAvailability(); }
    const std::optional<CompanyInfoModel> &companyInfo() const { return m_server->companyInfo(); }

    static bool lockedAt(const std::optional<QString> &createdAt, const QDateTime &now)
    {
        return OnlinePurchasesInvoicesBackend::lockedAt(createdAt, now);
    }

private:
    OnlinePurchasesInvoiceViewControllerImp(Crud *crud, std::shared_ptr<OnlinePurchasesInvoicesBackend> server);

    std::shared_ptr<OnlinePurchasesInvoicesBackend> m_server;
};
