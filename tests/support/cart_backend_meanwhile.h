/*
 * Wraps a cart's backend so that a test can act after the cart has handed over its invoice and
 * before the wrapped backend's store begins. Both wrappers own the backend they are given and pass
 * each call on to it, so the mode's behaviour stays as it is; store alone first runs the test's
 * callback.
 */
#pragma once

#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"

#include <functional>
#include <memory>
#include <utility>

// The mode's own backend, with a moment between the invoice being taken for storing and
// the mode writing it: `meanwhile` runs there (the cashier changing the cart).
struct SaleBackendMeanwhile : SalesCartBackend {
    // Must not be null: the calls below go through it unchecked.
    std::unique_ptr<SalesCartBackend> mode;
    // Stays set after it has run, so a second store runs it again; a test that wants one change
    // only clears it or counts.
    std::function<void()> meanwhile;

    explicit SaleBackendMeanwhile(std::unique_ptr<SalesCartBackend> backend) : mode(std::move(backend)) {}

    QCoro::Task<InvoiceStoreAnswer> store(SaleSnapshot sale, QString userId) override
    {
        // An empty std::function throws when called, so an unset callback is skipped. This
        // function is no coroutine: the callback runs to its end inside the call itself, before
        // the mode's task is created, while the snapshot already sits in the parameter.
        if (meanwhile)
            meanwhile();
        return mode->store(std::move(sale), std::move(userId));
    }
    void init() override { mode->init(); }
    bool hasBranch() const override { return mode->hasBranch(); }
    bool mayStore() override { return mode->mayStore(); }
    std::optional<QDateTime> storedSaleTime(const QString &number) override { return mode->storedSaleTime(number); }
    QCoro::Task<sale_print::SaleSources> printSources(QString number) override { return mode->printSources(std::move(number)); }
    Json companyInfo() override { return mode->companyInfo(); }
    QCoro::Task<StoredSale> storedSale(QString number) override { return mode->storedSale(std::move(number)); }
    QString homeRoute() const override { return mode->homeRoute(); }
    LocalPartyListController *customersList() override { return mode->customersList(); }
    const PartySide &customerSide() const override { return mode->customerSide(); }
    QCoro::Task<ExchangeCredit> exchangeCredit(QString number) override { return mode->exchangeCredit(std::move(number)); }
};

struct PurchaseBackendMeanwhile : PurchasesCartBackend {
    std::unique_ptr<PurchasesCartBackend> mode;
    std::function<void()> meanwhile;

    explicit PurchaseBackendMeanwhile(std::unique_ptr<PurchasesCartBackend> backend) : mode(std::move(backend)) {}

    QCoro::Task<InvoiceStoreAnswer> store(PurchaseSnapshot purchase, QString userId) override
    {
        // The same moment as in the sale wrapper: the purchase snapshot is already a parameter
        // here, and the mode's store has not been called.
        if (meanwhile)
            meanwhile();
        return mode->store(std::move(purchase), std::move(userId));
    }
    void init() override { mode->init(); }
    bool hasBranch() const override { return mode->hasBranch(); }
    bool mayStore(const PurchaseSnapshot &purchase) override { return mode->mayStore(purchase); }
    QCoro::Task<PurchaseDocumentContext> printContext(PurchaseDocumentData data, QDateTime invoiceTime) override
    {
        return mode->printContext(std::move(data), std::move(invoiceTime));
    }
    QCoro::Task<document_company::Header> dialogCompany() const override { return mode->dialogCompany(); }
    QString homeRoute() const override { return mode->homeRoute(); }
    LocalPartyListController *suppliersList() override { return mode->suppliersList(); }
    const PartySide &supplierSide() const override { return mode->supplierSide(); }
};
