#pragma once

#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/sales_invoices_backend.h"
#include "controller/shared/branches_mixin.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "data/model/company_info_model.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// The sales invoices kept on the server: the list is held to the user's branch unless the
// user may see every branch (then a branch filter narrows it), and the lines of an
// invoice younger than a day are changed by the server, which then gives the invoice
// back. A change whose answer is lost is never sent again on its own. Nothing is listed
// before the user and the branches are known.
class OnlineSalesInvoicesBackend : public SalesInvoicesBackend {
public:
    // `branches`: the screen's own branch state, alive as long as the screen.
    OnlineSalesInvoicesBackend(Crud *crud, BranchesMixinBase &branches) : m_crud(crud), m_branches(branches) {}

    std::optional<FileReads> fileReads() const override { return std::nullopt; }
    QCoro::Task<WholeInvoiceList<SalesInvoiceModel>> loadAll() override;
    QCoro::Task<InvoiceRead<SalesInvoiceModel>> readInvoice(qint64 invoiceId) override;
    void whenReady(std::function<void()> then) override { m_branches.afterBranches(std::move(then)); }
    // The company for the prints.
    void opened() override { loadCompanyInfo(); }
    bool lockOf(const SalesInvoiceModel &invoice) const override;
    QString addRoute() const override { return QStringLiteral("/onlineSalesInvoiceAdd"); }
    QString listName() const override { return QStringLiteral("Sales invoices"); }
    QCoro::Task<bool> reprint(SalesInvoiceModel invoice) override;
    QCoro::Task<> printList(LocalInvoicesBrowser *screen, invoice_list_print::Sheet sheet, QString fileName) override;

    bool totalsFromStore() const override { return true; }
    QCoro::Task<WriteResult> changeLine(qint64 detailId, double quantity, double unitPrice) override;
    QCoro::Task<WriteResult> removeLine(qint64 detailId) override;
    QCoro::Task<WriteResult> addLine(SalesInvoiceLine line) override;
    // The items of the invoice's own branch, never every branch's; without one, the
    // user's list scope.
    QCoro::Task<std::optional<Json>> catalogue(QString invoiceBranch) override;

    QCoro::Task<> loadCompanyInfo();
    const std::optional<CompanyInfoModel> &companyInfo() const { return *m_company; }
    Crud *crud() const { return m_crud; }

private:
    QString userType() const;
    QString userId() const;

    Crud *m_crud;
    BranchesMixinBase &m_branches;
    // Shared with a read still out, so a closed screen leaves it somewhere to land.
    std::shared_ptr<std::optional<CompanyInfoModel>> m_company = std::make_shared<std::optional<CompanyInfoModel>>();
};

// "/onlineSalesInvoiceView": the shared sales invoices screen over the server, with the
// branch state its branch filter reads.
class OnlineSalesInvoiceViewControllerImp : public LocalSalesInvoiceViewControllerImp, public BranchesMixinBase {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OnlineSalesInvoiceViewControllerImp)
public:
    explicit OnlineSalesInvoiceViewControllerImp(Crud *crud = nullptr);

    QCoro::Task<> loadCompanyInfo() { return server().loadCompanyInfo(); }
    // The items the add-line dialog offers: the catalogue of the shown invoice's branch.
    // Nothing when the server could not be read.
    QCoro::Task<std::optional<Json>> loadCatalogue() { return lineCatalogue(); }

    const std::optional<CompanyInfoModel> &companyInfo() const { return server().companyInfo(); }
    Crud *crud() const { return server().crud(); }

private:
    OnlineSalesInvoiceViewControllerImp(Crud *crud, std::shared_ptr<OnlineSalesInvoicesBackend> server);
    OnlineSalesInvoicesBackend &server() const { return *m_server; }

    std::shared_ptr<OnlineSalesInvoicesBackend> m_server;
};
