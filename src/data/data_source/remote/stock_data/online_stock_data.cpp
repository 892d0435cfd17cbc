/*
 * Sends the stock requests: reads go to stockView and writes to stockEdit, and on both the
 * "action" field tells the operations apart. Quantities arrive as texts and go out as they are,
 * with no parsing or range check here. Both writes add the signed-in user's id from the settings
 * to the caller's values.
 */
#include "data/data_source/remote/stock_data/online_stock_data.h"

#include "core/constant/link_api.h"
#include "core/services/my_services.h"

OnlineStockData::OnlineStockData(Crud &crud)
    : RemoteDataSource(crud)
    , m_services(MyServices::find())
{
}

// Gives the empty text when there are no services, so a write then goes out with an empty
// "user_id".
QString OnlineStockData::currentUserId() const
{
    return m_services ? m_services->store().string(QStringLiteral("id")) : QString();
}

QCoro::Task<RequestResult> OnlineStockData::getData()
{
    // Three reads share this address, so "action" must be present and exact: "list" here,
    // "adjustments_history" and "transfers_history" below.
    return post(&AppLink::stockView, formOf({{"action", QStringLiteral("list")}}));
}

QCoro::Task<RequestResult> OnlineStockData::getAdjustmentsHistory(QString stockId)
{
    return post(&AppLink::stockView,
                formOf({{"action", QStringLiteral("adjustments_history")}, {"stock_id", stockId}}));
}

QCoro::Task<RequestResult> OnlineStockData::getTransfersHistory(QString itemId)
{
    return post(&AppLink::stockView,
                formOf({{"action", QStringLiteral("transfers_history")}, {"item_id", itemId}}));
}

namespace {

// All parameters are strings of one type, so swapped arguments still compile; a change to the
// order must be made at the call in submitStockQuantity too.
Json updateForm(const QString &stockId, const QString &newQuantity, const QString &reason, const QString &notes,
                const QString &userId)
{
    return formOf({{"action", QStringLiteral("update")},
                   {"stock_id", stockId},
                   {"new_quantity", newQuantity},
                   {"reason", reason},
                   {"notes", notes},
                   {"user_id", userId}});
}

Json transferForm(const QString &fromBranchId, const QString &toBranchId, const QString &itemId, const QString &unitName,
                  const QString &quantity, const QString &notes, const QString &userId)
{
    // The source branch comes before the target in the parameters as in submitTransfer. Swapping
    // the two would compile and send the transfer the other way round.
    return formOf({{"action", QStringLiteral("transfer")},
                   {"from_branch_id", fromBranchId},
                   {"to_branch_id", toBranchId},
                   {"item_id", itemId},
                   {"unit_name", unitName},
                   {"quantity", quantity},
                   {"notes", notes},
                   {"user_id", userId}});
}

} // namespace

QCoro::Task<RequestOutcome> OnlineStockData::submitStockQuantity(QString stockId, QString newQuantity, QString reason,
                                                                 QString notes)
{
    // The user id is read while the form is built, so it is the setting as it stands at this call.
    return submit(&AppLink::stockEdit, updateForm(stockId, newQuantity, reason, notes, currentUserId()));
}

QCoro::Task<RequestOutcome> OnlineStockData::submitTransfer(QString fromBranchId, QString toBranchId, QString itemId,
                                                            QString unitName, QString quantity, QString notes)
{
    // Shares the stockEdit address with the quantity change; only the "transfer" action set by the
    // form builder marks it as a move between branches.
    return submit(&AppLink::stockEdit,
                  transferForm(fromBranchId, toBranchId, itemId, unitName, quantity, notes, currentUserId()));
}
