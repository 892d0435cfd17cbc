/*
 * Sends the sales invoice requests: reads through post, writes through submit, and the return
 * credit as a GET. The list reads and the new sale pass the caller's map on unchanged, while the
 * line changes build their own forms. Adding or updating a line also sends the negative-stock
 * setting, read afresh for each form, so a changed setting applies to the next request.
 */
#include "data/data_source/remote/sales_invoice_data/online_sales_invoice_data.h"

#include "core/constant/link_api.h"
#include "core/services/my_services.h"
#include "core/functions/settings_options.h"

// The services pointer may be null; userId and allowNegativeStock both test it and fall back to a
// default.
OnlineSalesInvoiceData::OnlineSalesInvoiceData(Crud &crud)
    : RemoteDataSource(crud)
    , m_services(MyServices::find())
{
}

QCoro::Task<RequestResult> OnlineSalesInvoiceData::getAllInvoices(Json data)
{
    return post(&AppLink::salesInvoicesView, std::move(data));
}

QCoro::Task<RequestResult> OnlineSalesInvoiceData::getItemsData(Json data)
{
    return post(&AppLink::itemsSalesInvoiceView, std::move(data));
}

QCoro::Task<RequestResult> OnlineSalesInvoiceData::getAllItemsData(Json data)
{
    return post(&AppLink::itemsAllSalesInvoiceView, std::move(data));
}

QCoro::Task<RequestResult> OnlineSalesInvoiceData::getCategoriesData(Json data)
{
    return post(&AppLink::viewSalesInvoiceCategories, std::move(data));
}

QCoro::Task<RequestOutcome> OnlineSalesInvoiceData::addSalesInvoice(Json form)
{
    return submit(&AppLink::addSalesInvoice, std::move(form));
}

QCoro::Task<RequestResult> OnlineSalesInvoiceData::getReturnInvoiceAmount(QString returnNumber)
{
    // Goes to Crud directly because the base class helpers only post. The address is still asked
    // at the moment of the call.
    return m_crud.getData(AppLink::returnInvoiceAmount(), {{QStringLiteral("invoice_id"), returnNumber}});
}

Json OnlineSalesInvoiceData::lineForm(const SalesInvoiceLine &line) const
{
    // Prices and total are copied from the line, not worked out here, so the caller must keep them
    // in step: 2 at 10 with an add-ons total of 3 needs a totalPrice of 23. The add-ons travel as
    // one text field, since formOf takes only texts.
    return formOf({{"invoice_id", QString::number(line.invoiceId)},
                   {"product_id", line.productId},
                   {"product_name", line.productName},
                   {"quantity", json::formNumber(line.quantity)},
                   {"unit_price", json::formNumber(line.unitPrice)},
                   {"addons_price", json::formNumber(line.addonsPrice)},
                   {"total_price", json::formNumber(line.totalPrice)},
                   {"unit", line.unit},
                   {"addons", json::formValue(line.addons)},
                   {"allow_negative_stock", allowNegativeStock()}});
}

// The server's keys are "detailId" and "unitPrice" here, unlike the other line forms.
Json OnlineSalesInvoiceData::updateForm(qint64 detailId, double quantity, double unitPrice) const
{
    // The user id comes from the settings here, unlike in submitDetailDelete, where the caller
    // gives it.
    return formOf({{"detailId", QString::number(detailId)},
                   {"quantity", json::formNumber(quantity)},
                   {"unitPrice", json::formNumber(unitPrice)},
                   {"user_id", userId()},
                   {"allow_negative_stock", allowNegativeStock()}});
}

QCoro::Task<RequestResult> OnlineSalesInvoiceData::getInvoiceDetails(qint64 invoiceId)
{
    return post(&AppLink::salesInvoiceDetailsView, formOf({{"id", QString::number(invoiceId)}}));
}

QCoro::Task<RequestOutcome> OnlineSalesInvoiceData::submitInvoiceItem(SalesInvoiceLine line)
{
    return submit(&AppLink::addSalesInvoiceDetails, lineForm(line));
}

QCoro::Task<RequestOutcome> OnlineSalesInvoiceData::submitDetailUpdate(qint64 detailId, double quantity, double unitPrice)
{
    return submit(&AppLink::salesInvoiceDetailUpdate, updateForm(detailId, quantity, unitPrice));
}

QCoro::Task<RequestOutcome> OnlineSalesInvoiceData::submitDetailDelete(qint64 detailId, QString userId)
{
    // The parameter userId hides the member function of that name, so the id sent is the caller's
    // and the setting is not read.
    return submit(&AppLink::salesInvoiceDetailDelete,
                  formOf({{"detailId", QString::number(detailId)}, {"user_id", userId}}));
}

QString OnlineSalesInvoiceData::userId() const
{
    // Without services the user is the empty text, and the request is still sent.
    return m_services ? m_services->store().string(QStringLiteral("id")) : QString();
}

QString OnlineSalesInvoiceData::allowNegativeStock() const
{
    // The null test comes first, so without services the answer is "false" and the setting is
    // never looked up.
    const bool allowed = m_services && settings_options::isOn(m_services->store(), QStringLiteral("allow_negative_stock"));
    return allowed ? QStringLiteral("true") : QStringLiteral("false");
}
