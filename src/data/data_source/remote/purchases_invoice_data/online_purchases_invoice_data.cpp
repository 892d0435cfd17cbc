/*
 * Sends the purchase invoice requests, one POST per call. The list reads and the new invoice pass
 * the caller's map on as it is, while the single-invoice read and the line changes build their own
 * form. Each line change runs in two steps: a static form builder writes the values as texts, then
 * submit posts them and answers with the outcome. User and branch come from the caller, since
 * nothing here reads the settings.
 */
#include "data/data_source/remote/purchases_invoice_data/online_purchases_invoice_data.h"

#include "core/constant/link_api.h"

QCoro::Task<RequestResult> OnlinePurchasesInvoiceData::getAllInvoices(Json data)
{
    return post(&AppLink::purchasesInvoicesView, std::move(data));
}

QCoro::Task<RequestResult> OnlinePurchasesInvoiceData::getItemsData(Json data)
{
    return post(&AppLink::itemsPurchasesInvoiceView, std::move(data));
}

QCoro::Task<RequestResult> OnlinePurchasesInvoiceData::getAllItemsData(Json data)
{
    return post(&AppLink::itemsAllPurchasesInvoiceView, std::move(data));
}

QCoro::Task<RequestResult> OnlinePurchasesInvoiceData::getCategoriesData(Json data)
{
    return post(&AppLink::viewPurchasesInvoiceCategories, std::move(data));
}

QCoro::Task<RequestResult> OnlinePurchasesInvoiceData::getInvoiceById(qint64 id)
{
    return post(&AppLink::purchasesInvoiceDetailsView, formOf({{"id", QString::number(id)}}));
}

// The form goes out untouched, so the caller answers for its keys and values.
QCoro::Task<RequestOutcome> OnlinePurchasesInvoiceData::addPurchasesInvoice(Json form)
{
    return submit(&AppLink::addPurchasesInvoice, std::move(form));
}

Json OnlinePurchasesInvoiceData::lineForm(const PurchaseInvoiceLine &line)
{
    // The total is copied from the line, not worked out here, so a caller that changes the
    // quantity or the unit price must set totalPrice as well: 3 at 2.5 needs 7.5.
    return formOf({{"invoice_id", QString::number(line.invoiceId)},
                   {"branch_id", line.branchId},
                   {"user_id", line.userId},
                   {"product_id", line.productId},
                   {"product_name", line.productName},
                   {"quantity", json::formNumber(line.quantity)},
                   {"unit_price", json::formNumber(line.unitPrice)},
                   {"total_price", json::formNumber(line.totalPrice)},
                   {"unit", line.unit}});
}

// The server's keys are "detailId" and "unitPrice" here, unlike the added line's.
Json OnlinePurchasesInvoiceData::updateForm(qint64 detailId, const QString &userId, double quantity, double unitPrice)
{
    // No total goes with a changed line, only the new quantity and unit price.
    return formOf({{"detailId", QString::number(detailId)},
                   {"user_id", userId},
                   {"quantity", json::formNumber(quantity)},
                   {"unitPrice", json::formNumber(unitPrice)}});
}

Json OnlinePurchasesInvoiceData::deleteForm(qint64 detailId, const QString &userId)
{
    // Names the line by the same "detailId" key as the update form.
    return formOf({{"detailId", QString::number(detailId)}, {"user_id", userId}});
}

QCoro::Task<RequestOutcome> OnlinePurchasesInvoiceData::submitInvoiceItem(PurchaseInvoiceLine line)
{
    return submit(&AppLink::addPurchasesInvoiceDetails, lineForm(line));
}

QCoro::Task<RequestOutcome> OnlinePurchasesInvoiceData::submitInvoiceDetailUpdate(qint64 detailId, QString userId,
                                                                                  double quantity, double unitPrice)
{
    return submit(&AppLink::purchasesInvoiceDetailUpdate, updateForm(detailId, userId, quantity, unitPrice));
}

QCoro::Task<RequestOutcome> OnlinePurchasesInvoiceData::submitInvoiceDetailDelete(qint64 detailId, QString userId)
{
    return submit(&AppLink::purchasesInvoiceDetailDelete, deleteForm(detailId, userId));
}
