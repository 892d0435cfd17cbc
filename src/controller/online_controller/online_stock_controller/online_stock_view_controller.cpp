#include "controller/online_controller/online_stock_controller/online_stock_view_controller.h"

#include "platform/catalogue_window.h"
#include "controller/local_controller/local_stock_controller/stock_report.h"
#include "controller/local_controller/local_stock_controller/stock_view_rules.h"
#include "core/class/crud.h"
#include "core/functions/custom_default_dialogs.h"
#include "data/functions/online_company_info.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "data/data_source/remote/stock_data/online_stock_data.h"
#include "platform/console.h"
#include "platform/settings_store.h"
#include "platform/translator.h"

#include <QPointer>
#include <QSet>

#include <exception>

namespace {

QString name(const OptText &ar, const OptText &en)
{
    return translateDatabase(ar.value_or(QString()), en.value_or(QString()));
}

bool contains(const OptText &value, const QString &wanted)
{
    return value && value->toLower().contains(wanted);
}

} // namespace

OnlineStockViewControllerImp::OnlineStockViewControllerImp(Crud *crud, QObject *parent)
    : LocalStockViewController(parent), BranchesMixinBase(static_cast<Controller &>(*this)), m_crud(crud)
{
    if (const MyServices *services = MyServices::find())
        lowThreshold = stock_rules::lowThreshold(services->store());
}

Crud &OnlineStockViewControllerImp::crud() const
{
    return Crud::givenOrFound(m_crud);
}

void OnlineStockViewControllerImp::onInit()
{
    statusRequest = StatusRequest::loading;
    afterBranches([this] { getData(); });
}

bool OnlineStockViewControllerImp::canUpdateStock() const
{
    const QString type = currentManager ? currentManager->userType.value_or(QString()) : QString();
    return type == QLatin1String("admin") || type == QLatin1String("stock");
}

QCoro::Task<void> OnlineStockViewControllerImp::getData()
{
    const quint64 token = m_tokens.next();
    stockList.clear();
    statusRequest = StatusRequest::loading;
    update();
    if (!branchesInitialized) {
        // The rows wait for the user: onInit loads them once the user is known.
        co_return;
    }
    if (listScope().kind == branch_scope::ListScope::none) {
        // A user without a record or a branch sees nothing rather than another branch.
        console::line(QStringLiteral("⚠️ لم يتم العثور على فرع المستخدم الحالي"));
        applyFilters();
        statusRequest = StatusRequest::empty;
        update();
        co_return;
    }
    OnlineStockData data(crud());
    QPointer<OnlineStockViewControllerImp> self(this);
    auto loading = data.getData();
    const RequestResult result = co_await loading;
    if (!self || !m_tokens.isCurrent(token))
        co_return;
    if (const std::optional<StatusRequest> failure = statusOf(result)) {
        statusRequest = *failure;
        applyFilters();
        update();
        co_return;
    }
    const Json &reply = *replyOf(result);
    const Json status = reply.value("status", Json());
    if (status == "success" && reply.value("data", Json()).is_array()) {
        for (const Json &row : reply.at("data")) {
            try {
                StockModel entry = StockModel::fromJson(row);
                if (keeps(entry))
                    stockList.push_back(std::move(entry));
            } catch (const std::exception &e) {
                // One unreadable row is left out; the others still show.
                console::line(QStringLiteral("⚠️ خطأ في تحويل السجل: ") + QString::fromUtf8(e.what()));
            }
        }
        statusRequest = StatusRequest::success;
    } else if (status == "empty") {
        statusRequest = StatusRequest::empty;
    } else {
        statusRequest = StatusRequest::failure;
    }
    applyFilters();
    update();
}

QCoro::Task<void> OnlineStockViewControllerImp::refreshData()
{
    QCoro::Task<void> loading = getData();
    co_await loading;
}

bool OnlineStockViewControllerImp::keeps(const StockModel &entry) const
{
    const QString branch = QString::number(entry.branchId);
    if (canViewAllBranches())
        return true;
    const branch_scope::ListScope scope = listScope();
    return scope.kind == branch_scope::ListScope::one && branch == scope.branchId;
}

void OnlineStockViewControllerImp::applyFilters()
{
    displayedStock.clear();
    const QString wanted = searchText.toLower();
    QSet<qint64> items;
    totalItems = totalEntries = lowStockCount = outOfStockCount = 0;
    for (const StockModel &entry : stockList) {
        if (!selectedBranchFilter.isEmpty() && QString::number(entry.branchId) != selectedBranchFilter)
            continue;
        if (showLowStockOnly && !(entry.quantity <= lowThreshold))
            continue;
        if (!wanted.isEmpty() && !contains(entry.itemNameAr, wanted) && !contains(entry.itemNameEn, wanted)
            && !contains(entry.branchNameAr, wanted) && !contains(entry.barcode, wanted)
            && !entry.unitName.toLower().contains(wanted))
            continue;
        displayedStock.push_back(entry);
        items.insert(entry.itemsId);
        lowStockCount += entry.quantity > 0 && entry.quantity <= lowThreshold;
        outOfStockCount += entry.quantity == 0;
    }
    totalItems = items.size();
    totalEntries = qint64(displayedStock.size());
}

void OnlineStockViewControllerImp::search(const QString &text)
{
    searchText = text;
    applyFilters();
    update();
}

void OnlineStockViewControllerImp::filterByLowStock()
{
    showLowStockOnly = !showLowStockOnly;
    applyFilters();
    update();
}

void OnlineStockViewControllerImp::filterByBranch(const QString &branchId)
{
    if (!canViewAllBranches())
        return;
    selectedBranchFilter = branchId;
    applyFilters();
    update();
}

QString OnlineStockViewControllerImp::countsLabel() const
{
    QStringList parts;
    if (!selectedBranchFilter.isEmpty()) {
        QString label = selectedBranchFilter;
        for (const BranchesModel &b : branches)
            if (b.id == selectedBranchFilter)
                label = name(b.nameAr, b.nameEn);
        parts << label;
    } else if (!canViewAllBranches()) {
        parts << trKey("1446");
    }
    if (showLowStockOnly)
        parts << trKey("1347");
    if (!searchText.isEmpty())
        parts << trKey("553");
    return parts.isEmpty() ? trKey("1447") : parts.join(QStringLiteral(" • "));
}

QList<BranchesModel> OnlineStockViewControllerImp::transferTargets(const StockModel &entry) const
{
    QList<BranchesModel> out;
    for (const BranchesModel &b : branches)
        if (b.id && *b.id != QString::number(entry.branchId))
            out << b;
    return out;
}

QCoro::Task<bool> OnlineStockViewControllerImp::finishWrite(RequestOutcome outcome, const char *doneKey,
                                                            const char *failedKey)
{
    const WriteResult written = judgeWrite(outcome);
    statusRequest = StatusRequest::none;
    switch (written.verdict) {
    case WriteVerdict::done:
        CustomDefaultDialogs::success(trKey("24"), trKey(doneKey));
        break;
    case WriteVerdict::refused:
        CustomDefaultDialogs::error(trKey("150"),
                                    written.serverMessage.isEmpty() ? trKey(failedKey) : written.serverMessage);
        break;
    case WriteVerdict::notDone:
        CustomDefaultDialogs::error(trKey("150"), trKey("626"));
        break;
    case WriteVerdict::unknown:
        // It may have been stored: the list is read again rather than the change sent twice.
        CustomDefaultDialogs::error(trKey("150"), online_texts::outcomeUnknown());
        break;
    }
    if (written.verdict == WriteVerdict::done || written.verdict == WriteVerdict::unknown) {
        QCoro::Task<void> reload = refreshData();
        co_await reload;
    } else {
        update();
    }
    co_return written.done();
}

QCoro::Task<bool> OnlineStockViewControllerImp::updateStock(StockModel entry, QString quantityText, QString reason,
                                                            QString notes)
{
    if (!canUpdateStock()) {
        CustomDefaultDialogs::error(trKey("150"), trKey("1374"));
        co_return false;
    }
    if (quantityText.trimmed().isEmpty() || !stock_rules::readCount(quantityText)) {
        CustomDefaultDialogs::error(trKey("150"), trKey("1387"));
        co_return false;
    }
    statusRequest = StatusRequest::loading;
    update();
    OnlineStockData data(crud());
    QPointer<OnlineStockViewControllerImp> self(this);
    auto sending = data.submitStockQuantity(QString::number(entry.id), quantityText.trimmed(), reason, notes);
    const RequestOutcome outcome = co_await sending;
    if (!self)
        co_return judgeWrite(outcome).done();
    QCoro::Task<bool> finishing = finishWrite(outcome, "1375", "1376");
    co_return co_await finishing;
}

QCoro::Task<bool> OnlineStockViewControllerImp::transferStock(StockModel entry, QString toBranchId, QString quantityText,
                                                              QString notes)
{
    if (!canUpdateStock()) {
        CustomDefaultDialogs::error(trKey("150"), trKey("1370"));
        co_return false;
    }
    if (isTransferring || toBranchId.isEmpty() || toBranchId == QString::number(entry.branchId))
        co_return false;
    const std::optional<double> quantity = stock_rules::readCount(quantityText);
    if (!quantity || *quantity <= 0 || *quantity > entry.quantity) {
        CustomDefaultDialogs::error(trKey("150"), trKey("1380") + QStringLiteral(" : ")
                                                      + stock_rules::quantityText(entry.quantity));
        co_return false;
    }
    isTransferring = true;
    statusRequest = StatusRequest::loading;
    update();
    OnlineStockData data(crud());
    QPointer<OnlineStockViewControllerImp> self(this);
    auto sending = data.submitTransfer(QString::number(entry.branchId), toBranchId, QString::number(entry.itemsId),
                                       entry.unitName, quantityText.trimmed(), notes);
    const RequestOutcome outcome = co_await sending;
    if (!self)
        co_return judgeWrite(outcome).done();
    isTransferring = false;
    QCoro::Task<bool> finishing = finishWrite(outcome, "1377", "1378");
    co_return co_await finishing;
}

QCoro::Task<void> OnlineStockViewControllerImp::printStockReport()
{
    QCoro::Task<void> printing = stock_report::print(this, [this]() -> QCoro::Task<std::optional<stock_report::Input>> {
        QPointer<OnlineStockViewControllerImp> self(this);
        auto loading = online_company::header(crud());
        const document_company::Header header = co_await loading;
        if (!self)
            co_return std::nullopt;
        stock_report::Input input;
        input.rows = displayedStock;
        input.figures = {totalItems, totalEntries, lowStockCount, outOfStockCount};
        input.lowThreshold = lowThreshold;
        input.company = header.company;
        input.logo = header.logo;
        input.noteKey = "1450";
        co_return input;
    });
    co_await std::move(printing);
}

void OnlineStockViewControllerImp::openAdjustmentLog(const StockModel &entry)
{
    catalogue_window::push(QStringLiteral("/online_stock_adjustments_history_view"),
                           QVariantMap{{QStringLiteral("stock_id"), QString::number(entry.id)},
                                       {QStringLiteral("item_name"), name(entry.itemNameAr, entry.itemNameEn)}});
}

void OnlineStockViewControllerImp::openTransferLog(const StockModel &entry)
{
    catalogue_window::push(QStringLiteral("/online_stock_transfers_history_view"),
                           QVariantMap{{QStringLiteral("item_id"), QString::number(entry.itemsId)},
                                       {QStringLiteral("item_name"), name(entry.itemNameAr, entry.itemNameEn)}});
}
