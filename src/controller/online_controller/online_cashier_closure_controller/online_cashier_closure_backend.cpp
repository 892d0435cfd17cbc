/*
 * Answers the shared closing's questions from the business server. Every request first needs the
 * station's branch; without one, summary() and close() return the reason and send nothing. The two
 * judge replies differently: summary() reads the status and data itself, while close() leaves the
 * verdict to judgeByBody() and only adds the closing's id and record. The company header for the
 * prints is read separately, through a reader that looks up the server when it runs.
 */
#include "controller/online_controller/online_cashier_closure_controller/online_cashier_closure_backend.h"

#include "controller/shared/branch_manager.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/catalogue_window.h"
#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/constant/link_api.h"
#include "data/functions/online_company_info.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "data/data_source/remote/cashier_closure_data/online_cashier_closure_data.h"
#include "platform/console.h"
#include "platform/translator.h"

namespace online_closure {

Crud &registeredCrud()
{
    return Crud::givenOrFound(nullptr);
}

closure_print::CompanyReader companyReader()
{
    // The lambda captures nothing, so its coroutine does not depend on the reader object staying
    // alive during the waits.
    return []() -> QCoro::Task<std::optional<document_company::Header>> {
        Crud &server = registeredCrud();
        document_company::Header header;
        auto loading = online_company::load(server);
        const std::optional<CompanyInfoModel> info = co_await loading;
        // Without company data the header goes out empty, and without a logo it keeps its texts:
        // neither stops the caller with an error.
        if (info) {
            header.company.name = translateDatabase(info->nameAr.value_or(QString()), info->nameEn.value_or(QString()));
            header.company.address = info->address.value_or(QString());
            header.company.phone = info->phone.value_or(QString());
            header.company.taxNumber = info->taxNumber.value_or(QString());
            auto fetching = online_company::loadLogo(server, *info);
            const std::optional<QByteArray> bytes = co_await fetching;
            if (bytes)
                header.logo.loadFromData(*bytes);
        }
        co_return header;
    };
}

} // namespace online_closure

Crud &OnlineCashierClosureBackend::crud() const
{
    // A request class given to the constructor wins; otherwise the registered one is looked up
    // anew, so one registered later is picked up.
    return m_crud ? *m_crud : online_closure::registeredCrud();
}

std::optional<QString> OnlineCashierClosureBackend::stationBranchId()
{
    if (!MyServices::find())
        return std::nullopt;
    const std::optional<QString> id = BranchManager::getSelectedBranchId();
    if (!id || id->trimmed().isEmpty())
        return std::nullopt;
    // The trim above serves the test only; the id goes out as it is stored.
    return id;
}

QString OnlineCashierClosureBackend::stationBranchName()
{
    const std::optional<QString> name = MyServices::find() ? BranchManager::getSelectedBranchName() : std::nullopt;
    // No services, no stored name and an empty name all end in the same fallback text.
    return name && !name->isEmpty() ? *name : trKey("1354");
}

QString OnlineCashierClosureBackend::refusal() const
{
    // An empty text means that closing is allowed.
    return stationBranchId() ? QString() : trKey("1351");
}

void OnlineCashierClosureBackend::opening()
{
    if (stationBranchId())
        return;
    CustomDefaultDialogs::warning(trKey("483"), trKey("1352"));
    catalogue_window::clearAllAndOpen(QStringLiteral("/onlineHome"));
}

// Ends in one of three ways: a summary, an error text alone (no branch, or a reply that is not a
// success), or an error text with a failure status when no reply came.
QCoro::Task<ClosureSummaryAnswer> OnlineCashierClosureBackend::summary(QString userId)
{
    ClosureSummaryAnswer out;
    const std::optional<QString> branch = stationBranchId();
    if (!branch) {
        out.error = trKey("1351");
        co_return out;
    }
    OnlineCashierClosureData data(crud());
    auto request = data.getCashierSummaryByUser(
        Json{{"user_id", userId.toStdString()}, {"branch_id", branch->toStdString()}});
    const RequestResult result = co_await request;
    const Json *reply = replyOf(result);
    if (!reply) {
        out.failure = statusOf(result).value_or(StatusRequest::serverException);
        out.error = trKey("626");
        co_return out;
    }
    const auto summary = reply->find("data");
    // Both are needed: a "success" whose data is missing or null has no sums to show and goes on
    // to the error below.
    if (reply->value("status", "") == "success" && summary != reply->end() && summary->is_object()) {
        console::line(QString::fromStdString(summary->dump()));
        out.summary = *summary;
        co_return out;
    }
    const auto message = reply->find("message");
    // The server's own words come first; a message that is missing or not a text is replaced by
    // the general one.
    out.error = message != reply->end() && message->is_string() ? QString::fromStdString(message->get<std::string>())
                                                                 : trKey("625");
    console::line(out.error);
    co_return out;
}

QCoro::Task<ClosingAnswer> OnlineCashierClosureBackend::close(ClosingFields fields)
{
    ClosingAnswer out;
    const std::optional<QString> branch = stationBranchId();
    if (!branch) {
        // Nothing was sent, so this is a plain refusal and not an unknown outcome.
        out.written.verdict = WriteVerdict::refused;
        out.written.told = trKey("1351");
        co_return out;
    }
    // The amounts travel as the texts that came in, without passing through a floating-point
    // number here.
    const Json form{{"cashier_name", fields.cashierName.toStdString()},
                    {"user_id", fields.userId.toStdString()},
                    {"branch_id", branch->toStdString()},
                    {"opening_balance", fields.openingBalance.toStdString()},
                    {"actual_cash", fields.actualCash.toStdString()},
                    {"notes", fields.notes.toStdString()}};
    auto sending = crud().submitData(AppLink::closeCashierAccount(), form);
    out.written = judgeByBody(co_await sending);
    switch (out.written.verdict) {
    case WriteVerdict::done: {
        const Json &reply = out.written.reply;
        // The id may come as a number or a text: 42 and " 42 " both give 42, and a text that is no
        // number gives 0. A reply without it is still a stored closing, as the verdict stays done.
        const auto id = reply.find("closure_id");
        if (id != reply.end()) {
            if (id->is_number_integer())
                out.id = id->get<qint64>();
            else if (id->is_string())
                out.id = QString::fromStdString(id->get<std::string>()).trimmed().toLongLong();
        }
        // The record is optional too; closure is set only when the server sent an object.
        const auto record = reply.find("data");
        if (record != reply.end() && record->is_object())
            out.closure = *record;
        break;
    }
    case WriteVerdict::refused:
        if (out.written.serverMessage.isEmpty())
            out.written.told = QString();
        break;
    // Passed on as unknown: the closing may have been stored, so it must not be turned into a
    // refusal here.
    case WriteVerdict::unknown:
        break;
    case WriteVerdict::notDone:
        out.written.told = out.written.userText();
        break;
    }
    co_return out;
}
