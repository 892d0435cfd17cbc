#pragma once

#include "controller/local_controller/local_purchases_cart_controller/purchase_invoice_document.h"
#include "core/class/invoice_store_answer.h"
#include "data/functions/document_company.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

class LocalPartyListController;
struct NewPurchaseInvoice;
struct PartySide;
struct PurchaseSnapshot;

// Where a purchase is stored and what the purchase screen reads besides the cart: the
// station's database (Local) or the business server (Online). The cart, its totals, the
// checks of a save and the prints are one for both; only this differs.
class PurchasesCartBackend {
public:
    virtual ~PurchasesCartBackend() = default;

    // Once the screen is built.
    virtual void init() {}
    // Whether the station may buy at all (Online: it has a branch).
    virtual bool hasBranch() const { return true; }
    // Checks of the mode on the purchase about to be stored (the message is shown); Local
    // has none.
    virtual bool mayStore(const PurchaseSnapshot &) { return true; }
    // Stores the purchase exactly as handed over, written with that user (empty when none
    // is signed in); errors that keep it unsaved may be thrown.
    virtual QCoro::Task<InvoiceStoreAnswer> store(PurchaseSnapshot purchase, QString userId) = 0;
    // The company, logo, currency sign and QR of a print.
    virtual QCoro::Task<PurchaseDocumentContext> printContext(PurchaseDocumentData data, QDateTime invoiceTime) = 0;
    // The company of the saved-invoice dialog, read off the interface thread (an empty
    // header when it cannot be read: the dialog then names no company).
    virtual QCoro::Task<document_company::Header> dialogCompany() const = 0;
    // Where the saved-invoice dialog's Home leads.
    virtual QString homeRoute() const = 0;
    // The supplier picker's list (the suppliers screen's own when it is open) and the add
    // screen it opens.
    virtual LocalPartyListController *suppliersList() = 0;
    virtual const PartySide &supplierSide() const = 0;
};

// The purchase in the station's database, in one transaction off the interface thread.
class LocalPurchasesCartBackend : public PurchasesCartBackend {
public:
    QCoro::Task<InvoiceStoreAnswer> store(PurchaseSnapshot purchase, QString userId) override;
    QCoro::Task<PurchaseDocumentContext> printContext(PurchaseDocumentData data, QDateTime invoiceTime) override;
    QCoro::Task<document_company::Header> dialogCompany() const override;
    QString homeRoute() const override { return QStringLiteral("/localHome"); }
    LocalPartyListController *suppliersList() override;
    const PartySide &supplierSide() const override;

    // The invoice record as the database takes it.
    static NewPurchaseInvoice purchaseInvoice(const PurchaseSnapshot &purchase, const QString &userId);
};
