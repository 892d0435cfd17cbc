/*
 * Answers the party list screens from the shop's database: a page of parties with an optional
 * count, a delete, and the printout. load() and remove() hand their SQL to SqliteService and wait
 * for it, so the caller gets a plain answer and no exception from a failed query. print() goes
 * straight to party_list_print with the query.
 */
#include "controller/local_controller/local_party/party_list_backend.h"

#include "core/class/local_write.h"
#include "core/functions/built_in_text.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/local_party_data.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>

#include <exception>

QCoro::Task<PartyListAnswer> LocalPartyListBackend::load(PartyQuery query, bool withCount)
{
    // The worker gets a pointer to the side and not `this`, and nothing after the wait touches a
    // member. The PartySide itself must outlive the read.
    const PartySide *side = &m_side;
    auto reading = SqliteService::run([query, side, withCount]() -> PartyListAnswer {
        try {
            auto data = side->data();
            PartyListAnswer answer;
            answer.rows = data->getPage(query);
            // Without `withCount` the count stays 0, which then says nothing about how many
            // parties match.
            if (withCount)
                answer.count = data->countOf(query);
            answer.status = StatusRequest::success;
            return answer;
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
            return PartyListAnswer{StatusRequest::serverFailure, {}, 0};
        }
    });
    co_return co_await reading;
}

QCoro::Task<WriteResult> LocalPartyListBackend::remove(QString id)
{
    const PartySide *side = &m_side;
    auto deleting = SqliteService::run([side, id] {
        return local_write::judge([&] {
            // Text that is not a number becomes id 0 here.
            switch (side->data()->deleteParty(id.toLongLong())) {
            case PartyDelete::Deleted:
                return Json{{"status", "success"}};
            case PartyDelete::InUse:
                return Json{{"status", "error"}, {"in_use", true}};
            // Leaves the switch for the plain error below, which carries no "in_use" and so gets
            // the general message.
            case PartyDelete::NotFound:
                break;
            }
            return Json{{"status", "error"}};
        });
    });
    // `told` is filled for a refused verdict alone. is_object() is tested first because value()
    // throws on JSON that is not an object.
    WriteResult answer = co_await deleting;
    // A refusal is the row's; a busy or refusing file is told as such.
    if (answer.verdict == WriteVerdict::refused)
        answer.told = answer.reply.is_object() && answer.reply.value("in_use", false)
            ? builtInText("لا يمكن الحذف: له رصيد أو فواتير مسجلة", "Cannot delete: it has a balance or invoices")
            : trKey("8");
    co_return answer;
}

QCoro::Task<void> LocalPartyListBackend::print(PartyQuery query, std::vector<party_list_print::PartyLine>)
{
    // The printout reads every party the filters keep, not only the pages read.
    QCoro::Task<void> printing = party_list_print::print(m_side, query);
    co_await printing;
}
