#pragma once

#include "controller/local_controller/local_financial_reports_controller/financial_reports_backend.h"

// The reports read from the shop's own database on the database worker.
class LocalFinancialReportsBackend final : public FinancialReportsBackend {
public:
    QCoro::Task<Answer> fetch(Query query) override;
    // A large map takes a while to free: freed on the worker.
    void discard(Json old) override;
    bool clearsOnClose() const override { return true; }
    QCoro::Task<std::optional<Company>> company() override;
    // The sales and the best-selling reports read the period's sale lines once.
    std::shared_ptr<void> shareReads() override;
    QString loadNote(const char *sequence, bool starting) const override;
};
