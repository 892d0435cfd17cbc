/*
 * Reads the server's whole stock list, narrows it here to the rows the current user may see, and
 * sends counts and transfers whose outcome comes from the server's reply. A load first settles the
 * branch state behind m_branches, then fetches, then passes each row through keeps(). Both writes
 * end in judged(), which also decides whether the list must be read again. The controller is
 * itself that branch state, so screen and backend share one user, branch list and scope.
 */
#include "controller/online_controller/online_stock_controller/online_stock_view_controller.h"

#include "core/class/crud.h"
#include "core/functions/translate_database.h"
#include "data/data_source/remote/stock_data/online_stock_data.h"
#include "data/functions/online_company_info.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <exception>

namespace {

StockWriteAnswer judged(const RequestOutcome &outcome)
{
    StockWriteAnswer answer;
    answer.result = judgeByBody(outcome);
    // It may have been stored when unknown: read again rather than send twice.
    answer.reload = answer.result.verdict == WriteVerdict::done || answer.result.verdict == WriteVerdict::unknown;
    return answer;
}

} // namespace

Crud &OnlineStockViewBackend::crud() const
{
    return Crud::givenOrFound(m_crud);
}

QString OnlineStockViewBackend::errorTitle() const
{
    // Titled as every other screen titles its errors.
    return trKey("105");
}

bool OnlineStockViewBackend::mayChange() const
{
    const std::optional<ManagersModel> &manager = m_branches.currentManager;
    // With no user record, or a record without a type, this is an empty text, which matches
    // neither role and so refuses changes.
    const QString type = manager ? manager->userType.value_or(QString()) : QString();
    return type == QLatin1String("admin") || type == QLatin1String("stock");
}

bool OnlineStockViewBackend::keeps(const StockModel &entry) const
{
    const QString branch = QString::number(entry.branchId);
    if (m_branches.canViewAllBranches())
        return true;
    // A scope other than "one" drops the row. With scope branch "3", an entry of branch 3 stays
    // and one of branch 4 goes; the ids are compared as text because the scope holds text.
    const branch_scope::ListScope scope = m_branches.listScope();
    return scope.kind == branch_scope::ListScope::one && branch == scope.branchId;
}

QCoro::Task<StockLoad> OnlineStockViewBackend::load(StockQuery, bool)
{
    StockLoad read;
    if (!co_await m_branches.readAgainIfFailed()) {
        read.asked = false;
        co_return read;
    }
    // Tested ahead of branchesInitialized so that a failed scope reports its own status instead of
    // the silent "not asked" answer.
    if (const branch_scope::ListScope scope = m_branches.listScope(); scope.kind == branch_scope::ListScope::failed) {
        read.status = scope.failure;
        co_return read;
    }
    if (!m_branches.branchesInitialized) {
        // The rows wait for the user: they are read once the user is known.
        read.asked = false;
        co_return read;
    }
    if (m_branches.listScope().kind == branch_scope::ListScope::none) {
        // A user without a record or a branch sees nothing rather than another branch.
        console::line(QStringLiteral("⚠️ لم يتم العثور على فرع المستخدم الحالي"));
        read.status = StatusRequest::empty;
        co_return read;
    }
    OnlineStockData data(crud());
    auto loading = data.getData();
    const RequestResult result = co_await loading;
    if (const std::optional<StatusRequest> failure = statusOf(result)) {
        read.status = readFailure(*failure);
        co_return read;
    }
    const Json &reply = *replyOf(result);
    const Json status = reply.value("status", Json());
    // A "success" whose data is missing or is not an array falls through to serverFailure, so a
    // malformed reply is not shown as empty stock.
    if (status == "success" && reply.value("data", Json()).is_array()) {
        // Rows dropped by keeps() leave `whole` alone; only unreadable ones clear it. Of 10 rows
        // with 2 from a hidden branch and 1 that throws, 7 are listed, the status is success and
        // `whole` is false.
        for (const Json &row : reply.at("data")) {
            try {
                StockModel entry = StockModel::fromJson(row);
                if (keeps(entry))
                    read.rows.push_back(std::move(entry));
            } catch (const std::exception &e) {
                // One unreadable row is left out; the others still show.
                console::line(QStringLiteral("⚠️ خطأ في تحويل السجل: ") + QString::fromUtf8(e.what()));
                read.whole = false;
            }
        }
        read.status = StatusRequest::success;
    } else if (status == "empty") {
        read.status = StatusRequest::empty;
    } else {
        read.status = StatusRequest::serverFailure;
    }
    co_return read;
}

std::optional<QString> OnlineStockViewBackend::scopeCaption(const QString &chosenBranch) const
{
    if (!chosenBranch.isEmpty()) {
        // Starts as the raw id, which remains the caption when no loaded branch matches.
        QString label = chosenBranch;
        for (const BranchesModel &b : m_branches.branches)
            if (b.id == chosenBranch)
                label = translateDatabase(b.nameAr.value_or(QString()), b.nameEn.value_or(QString()));
        return label;
    }
    if (!m_branches.canViewAllBranches())
        return trKey("1446");
    return std::nullopt;
}

QList<BranchesModel> OnlineStockViewBackend::transferTargets(const StockModel &entry) const
{
    QList<BranchesModel> out;
    // Branches without an id are skipped, since nothing could be sent to them. For an entry of
    // branch 2 among "1", "2" and "3", the result is "1" and "3".
    for (const BranchesModel &b : m_branches.branches)
        if (b.id && *b.id != QString::number(entry.branchId))
            out << b;
    return out;
}

QCoro::Task<StockWriteAnswer> OnlineStockViewBackend::writeCount(StockModel entry, double, QString quantityText,
                                                                 QString reason, QString notes)
{
    OnlineStockData data(crud());
    // The quantity goes out as the text passed in; the numeric parameter is ignored.
    auto sending = data.submitStockQuantity(QString::number(entry.id), quantityText, reason, notes);
    const RequestOutcome outcome = co_await sending;
    co_return judged(outcome);
}

QCoro::Task<StockWriteAnswer> OnlineStockViewBackend::transfer(StockModel entry, QString toBranchId,
                                                               QString quantityText, QString notes)
{
    OnlineStockData data(crud());
    // The source is the entry's own branch and the goods are named by itemsId, whereas
    // writeCount() names the stock row by its id.
    auto sending = data.submitTransfer(QString::number(entry.branchId), toBranchId, QString::number(entry.itemsId),
                                       entry.unitName, quantityText, notes);
    const RequestOutcome outcome = co_await sending;
    co_return judged(outcome);
}

QCoro::Task<std::optional<stock_report::Input>> OnlineStockViewBackend::report(StockQuery, ShownStock shown)
{
    auto loading = online_company::header(crud());
    const document_company::Header header = co_await loading;
    // Called only after the header has arrived, so the rows are those shown at that moment; no
    // input means no report.
    std::optional<stock_report::Input> input = shown();
    if (!input)
        co_return std::nullopt;
    input->company = header.company;
    input->logo = header.logo;
    input->noteKey = "1450";
    co_return input;
}

OnlineStockViewControllerImp::OnlineStockViewControllerImp(Crud *crud, QObject *parent)
    : LocalStockViewController(nullptr, parent), BranchesMixinBase(static_cast<Controller &>(*this))
{
    // Installed in the body because the backend keeps a reference to the BranchesMixinBase part,
    // which is built after the stock controller base.
    setBackend(std::make_shared<OnlineStockViewBackend>(*this, crud));
}
