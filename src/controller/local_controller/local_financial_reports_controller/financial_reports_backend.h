#pragma once

#include "core/class/status_request.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// What the financial reports controller asks of its mode: how a report is fetched, which
// branch the figures are for, whose company heads the printout and how the console names
// a load sequence.
class FinancialReportsBackend {
public:
    virtual ~FinancialReportsBackend() = default;

    // One load: the report's key (also "salaries") and the period and limit it is for.
    struct Query {
        QString key;
        QDate from, to;
        int limit = 20;
    };
    // How a load went. With a success, `figures` is the report's map to hold; none: the
    // report is judged but not kept.
    struct Answer {
        StatusRequest outcome = StatusRequest::failure;
        std::optional<Json> figures;
        QString message;     // why it failed, in the user's words; empty: nothing to say
        QStringList notes;   // console lines, told only when the answer still counts
    };
    struct Company {
        QString name;   // in the interface language; may be empty
        QImage logo;    // null: the application's own logo
    };

    // Whether a load may be asked for now; otherwise it waits for prepare() first.
    virtual bool ready() const { return true; }
    // What the screen's start, and a load before ready(), wait for.
    virtual QCoro::Task<> prepare() { co_return; }
    // The screen starts, once prepared.
    virtual void starting() {}
    virtual QCoro::Task<Answer> fetch(Query query) = 0;
    // Figures a newer load replaced.
    virtual void discard(Json) {}
    // Whether the figures go when the screen closes.
    virtual bool clearsOnClose() const { return false; }

    // The branch a load started now is for; empty where reports have no branches.
    virtual QString scope() const { return {}; }
    // The name of the branch of figures held for `scope`.
    virtual QString scopeName(const QString &) const { return {}; }
    // The branch line of the page header; empty: none.
    virtual QString branchLabel() const { return {}; }

    // The company at the head of every page; nothing when the print cannot go on.
    virtual QCoro::Task<std::optional<Company>> company() = 0;
    // The map as the report body reads it.
    virtual Json printable(const QString &, const Json &map) const { return map; }
    // Held while "Update Report" runs: what the loads may share meanwhile.
    virtual std::shared_ptr<void> shareReads() { return nullptr; }
    // How the console names a sequence ("onInit", "loadAllReports" ...) at its start and end.
    virtual QString loadNote(const char *sequence, bool) const { return QString::fromLatin1(sequence); }
};
