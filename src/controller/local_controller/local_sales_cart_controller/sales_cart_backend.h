#pragma once

#include "controller/local_controller/local_sales_cart_controller/local_sales_print_run.h"
#include "core/class/invoice_store_answer.h"
#include "platform/json.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>

class LocalPartyListController;
struct NewSalesInvoice;
struct PartySide;
struct SaleSnapshot;

// What the lookup of a sales return's credit found.
struct ExchangeCredit {
    enum class Kind {
        found,     // amount is the return's credit
        missing,   // no such return
        used,      // the return paid for an exchange already
        failed,    // no readable answer
        refused,   // the store said why: message
    } kind = Kind::failed;
    double amount = 0;
    QString message;
};

// Where a sale is stored and what the sales screen reads besides the cart: the station's
// database (Local) or the business server (Online). The cart, its totals, the checks of a
// save, e-invoicing and the prints are one for both; only this differs.
class SalesCartBackend {
public:
    virtual ~SalesCartBackend() = default;

    // Once the screen is built.
    virtual void init() {}
    // Whether the station may sell at all (Online: it has a branch).
    virtual bool hasBranch() const { return true; }
    // Checks of the mode before anything is stored (the message is shown); Local has none.
    virtual bool mayStore() { return true; }
    // Stores the sale exactly as handed over, written with that user; errors that keep it
    // unsaved may be thrown.
    virtual QCoro::Task<InvoiceStoreAnswer> store(SaleSnapshot sale, QString userId) = 0;
    // The time the store keeps for the sale (the receipt's QR carries it); nothing when
    // it cannot be read, and the print time stands in.
    virtual std::optional<QDateTime> storedSaleTime(const QString &invoiceNumber) = 0;
    // What a print of the sale reads besides the sale: the company, the categories and the
    // stored time, off the interface thread. A failed read reaches the caller.
    virtual QCoro::Task<sale_print::SaleSources> printSources(QString invoiceNumber) = 0;
    // The company of the success dialog and the e-invoice seller ("name_ar", "name_en",
    // "logo"); an empty object when none.
    virtual Json companyInfo() = 0;
    // What the counter reads after a sale was stored, off the interface thread: the
    // stored time (nothing when it cannot be read), the company as companyInfo() gives it,
    // and whether e-invoicing is active, or that its record could not be read.
    struct StoredSale {
        std::optional<QDateTime> time;
        Json company = Json::object();
        bool eInvoicing = false;
        bool eInvoicingUnread = false;
    };
    virtual QCoro::Task<StoredSale> storedSale(QString invoiceNumber) = 0;
    // Whether e-invoicing is set up and switched on; false when its record cannot be read.
    // For the database worker.
    static bool eInvoicingActive();
    // The same; nothing when its record cannot be read.
    static std::optional<bool> eInvoicingState();
    // Where the success dialog's Home button leads.
    virtual QString homeRoute() const = 0;
    // The customer picker's list (the customers screen's own when it is open) and the
    // add screen it opens.
    virtual LocalPartyListController *customersList() = 0;
    virtual const PartySide &customerSide() const = 0;
    virtual QCoro::Task<ExchangeCredit> exchangeCredit(QString returnNumber) = 0;
};

// The sale in the station's database, written off the interface thread.
class LocalSalesCartBackend : public SalesCartBackend {
public:
    QCoro::Task<InvoiceStoreAnswer> store(SaleSnapshot sale, QString userId) override;
    std::optional<QDateTime> storedSaleTime(const QString &invoiceNumber) override;
    // The company and the stored time, read on the database worker.
    QCoro::Task<sale_print::SaleSources> printSources(QString invoiceNumber) override;
    // The first row of "company_info".
    Json companyInfo() override;
    QCoro::Task<StoredSale> storedSale(QString invoiceNumber) override;
    QString homeRoute() const override { return QStringLiteral("/localHome"); }
    LocalPartyListController *customersList() override;
    const PartySide &customerSide() const override;
    QCoro::Task<ExchangeCredit> exchangeCredit(QString returnNumber) override;

    // The invoice record as the database takes it. Throws std::invalid_argument when the
    // tax or discount percent text does not read.
    static NewSalesInvoice salesInvoice(const SaleSnapshot &sale, const QString &userId);
};
