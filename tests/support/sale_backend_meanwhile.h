/*
 * Wraps a sales backend and forwards every call to it, so a test gets the wrapped one's own
 * answers and writes. Only store() adds something: it runs a callback first, which lets a test
 * change things at that point.
 */
#pragma once

#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"

#include <functional>
#include <memory>
#include <utility>

// The mode's own sales backend, with a moment between the sale being taken for storing
// and the mode writing it: `meanwhile` runs there (the cashier changing the cart).
struct SaleBackendMeanwhile : SalesCartBackend {
    // Owned, and used without a check, so it must not be null.
    std::unique_ptr<SalesCartBackend> mode;
    std::function<void()> meanwhile;

    explicit SaleBackendMeanwhile(std::unique_ptr<SalesCartBackend> backend) : mode(std::move(backend)) {}

    QCoro::Task<SaleStoreAnswer> store(SaleSnapshot sale, QString userId) override
    {
        // Runs inside the call itself, before any task is returned, and again on each later
        // store() while it is set. When it is empty, the sale goes straight on.
        if (meanwhile)
            meanwhile();
        return mode->store(std::move(sale), std::move(userId));
    }
    void init() override { mode->init(); }
    bool hasBranch() const override { return mode->hasBranch(); }
    bool mayStore() override { return mode->mayStore(); }
    std::optional<QDateTime> storedSaleTime(const QString &number) override { return mode->storedSaleTime(number); }
    QCoro::Task<sale_print::SaleSources> printSources() override { return mode->printSources(); }
    Json companyInfo() override { return mode->companyInfo(); }
    QString homeRoute() const override { return mode->homeRoute(); }
    LocalPartyListController *customersList() override { return mode->customersList(); }
    const PartySide &customerSide() const override { return mode->customerSide(); }
    QCoro::Task<ExchangeCredit> exchangeCredit(QString number) override { return mode->exchangeCredit(std::move(number)); }
};
