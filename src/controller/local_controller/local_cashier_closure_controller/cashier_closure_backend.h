#pragma once

#include "core/class/status_request.h"
#include "core/class/write_result.h"
#include "data/functions/document_company.h"
#include "platform/json.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The summary of the open shift, or why there is none.
struct ClosureSummaryAnswer {
    std::optional<Json> summary;  // the summary map
    StatusRequest failure = StatusRequest::failure;
    QString error;                // what the user is told
};

// What the close-shift screen sends: the texts as typed.
struct ClosingFields {
    QString cashierName;
    QString userId;
    QString openingBalance;
    QString actualCash;
    QString notes;
};

// What became of a closing; one that tells no text of its own leaves the screen's own
// words.
struct ClosingAnswer {
    WriteResult written;
    qint64 id = 0;                // its number, 0 when the store did not say
    Json closure = Json::object();// the stored record; empty when it could not be read back
};

// Where the shift is summed and the closing kept: the station's database (Local) or the
// business server (Online). The screens, the expected cash and the prints are one for
// both; only this differs.
class CashierClosureBackend {
public:
    virtual ~CashierClosureBackend() = default;

    // "/local" or "/online": the prefix of the closing screens' routes.
    virtual QString routePrefix() const = 0;
    // Why nothing may be asked now (Online: no branch at this station); empty when ready.
    virtual QString refusal() const { return {}; }
    // The screen opens: a station that cannot close a shift is told so and sent home.
    virtual void opening() {}
    // The branch name handed to the report; none for the station's database.
    virtual QString branchName() const { return {}; }
    virtual QCoro::Task<ClosureSummaryAnswer> summary(QString userId) = 0;
    virtual QCoro::Task<ClosingAnswer> close(ClosingFields fields) = 0;
};

// The shift in the station's database, read and written off the interface thread.
class LocalCashierClosureBackend : public CashierClosureBackend {
public:
    QString routePrefix() const override { return QStringLiteral("/local"); }
    QCoro::Task<ClosureSummaryAnswer> summary(QString userId) override;
    QCoro::Task<ClosingAnswer> close(ClosingFields fields) override;
};
