#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"

#include "core/functions/custom_default_dialogs.h"
#include "core/functions/edit_window.h"
#include "core/functions/invoice_totals.h"
#include "data/data_source/local/sales_invoice_data/sale_einvoice.h"
#include "data/model/read_rules.h"
#include "platform/translator.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// A number typed or handed over as text (or as a number); 0 when it is not one.
double decimalOf(const Json &map, const char *key)
{
    return field::parsedDecimal(map, key).value_or(0.0);
}

} // namespace

LocalSalesInvoiceViewControllerImp::LocalSalesInvoiceViewControllerImp(std::shared_ptr<SalesInvoicesBackend> backend)
    : m_backend(backend ? std::move(backend) : std::make_shared<LocalSalesInvoicesBackend>())
{
}

QString LocalSalesInvoiceViewControllerImp::partyOf(const SalesInvoiceModel &invoice) const
{
    return invoice.customerName.value_or(QString());
}

QString LocalSalesInvoiceViewControllerImp::extraOf(const SalesInvoiceModel &invoice) const
{
    return invoice.deliveryNumber.value_or(QString());
}

QCoro::Task<> LocalSalesInvoiceViewControllerImp::applyBranchFilter(QString value)
{
    setBranchFilter(value);
    QCoro::Task<> filtering = applyFilters();
    co_await filtering;
}

bool LocalSalesInvoiceViewControllerImp::isEditLocked(const QString &createdAt)
{
    return edit_window::isLocked(createdAt);
}

// ---- Line changes of the shown invoice ----

bool LocalSalesInvoiceViewControllerImp::isValidLineChange(double quantity, double unitPrice)
{
    return std::isfinite(quantity) && std::isfinite(unitPrice) && quantity >= 1 && std::floor(quantity) == quantity
           && unitPrice > 0;
}

namespace {

// The amounts are recomputed from the lines; `roundedDown` is how the invoice was saved,
// read before its lines changed.
bool savedRoundedDown(const SalesInvoiceModel &invoice)
{
    return invoice_totals::isRoundedDown(invoice.finalAmount.value_or(0),
                                         invoice_totals::sale(invoice.totalAmount.value_or(0), invoice.taxPercent.value_or(0),
                                                              invoice.discountPercent.value_or(0), false));
}

void recalculateTotals(SalesInvoiceModel &invoice, bool roundedDown)
{
    double total = 0;
    for (const SalesInvoiceDetailModel &line : invoice.details)
        total += line.totalPrice.value_or(0.0);
    // The data layer stores the same amounts by the same rule, a net the cart rounded down
    // rounded down again.
    const InvoiceTotals totals = invoice_totals::sale(total, invoice.taxPercent.value_or(0.0),
                                                      invoice.discountPercent.value_or(0.0), roundedDown);
    invoice.totalAmount = totals.totalAmount;
    invoice.taxAmount = totals.taxAmount;
    invoice.discountAmount = totals.discountAmount;
    invoice.finalAmount = totals.finalAmount;
    if (invoice.paidAmount)
        invoice.remainingAmount = totals.finalAmount - *invoice.paidAmount;
}

void changeLine(SalesInvoiceModel &invoice, qint64 detailId, double quantity, double unitPrice)
{
    const bool roundedDown = savedRoundedDown(invoice);
    for (SalesInvoiceDetailModel &line : invoice.details) {
        if (line.id != detailId)
            continue;
        line.quantity = quantity;
        line.unitPrice = unitPrice;
        // The line keeps its add-ons in its total, as the data layer stores it.
        line.totalPrice = invoice_totals::chargedLine(unitPrice, quantity, line.addonsPrice.value_or(0.0));
        break;
    }
    recalculateTotals(invoice, roundedDown);
}

// A return refers to the invoice's lines and amounts as they were: they stay so.
bool refusedForReturns(const std::optional<SalesInvoiceModel> &invoice)
{
    if (!invoice || invoice->hasReturns.value_or(0) == 0)
        return false;
    CustomDefaultDialogs::error(trKey("105"), trKey("sales_lines_returned"));
    return true;
}

// The authority holds the invoice's lines and amounts as they are: a correction is a return.
bool refusedForEInvoice(const std::optional<SalesInvoiceModel> &invoice)
{
    if (!invoice || !invoice->einvoiced)
        return false;
    CustomDefaultDialogs::error(trKey("105"), trKey(sale_einvoice::kLinesRefusedKey));
    return true;
}

} // namespace

bool LocalSalesInvoiceViewControllerImp::refuseEInvoicedLines() const
{
    return refusedForEInvoice(m_currentInvoice);
}

void LocalSalesInvoiceViewControllerImp::_recalculateTotals(bool roundedDown)
{
    if (!m_currentInvoice)
        return;
    recalculateTotals(*m_currentInvoice, roundedDown);
    storeShown();
    update();
}

QCoro::Task<> LocalSalesInvoiceViewControllerImp::updateInvoiceDetail(qint64 detailId, double quantity, double unitPrice)
{
    // One change at a time: a press while the last one is on its way would send it twice.
    if (!linesOpen() || m_writingLine || refusedForReturns(m_currentInvoice) || refusedForEInvoice(m_currentInvoice))
        co_return;
    if (!isValidLineChange(quantity, unitPrice)) {
        CustomDefaultDialogs::error(trKey("105"), trKey("106"));
        co_return;
    }
    const std::optional<qint64> invoiceId = m_currentInvoice->id;
    QPointer<LocalSalesInvoiceViewControllerImp> alive(this);
    QCoro::Task<bool> writing =
        writeLines(invoiceId, Json{{"line", detailId}, {"quantity", quantity}, {"unit_price", unitPrice}},
                   [backend = m_backend, detailId, quantity, unitPrice] { return backend->changeLine(detailId, quantity, unitPrice); });
    if (!co_await writing)
        co_return;
    if (m_backend->totalsFromStore()) {
        // The store's totals keep the add-ons and the invoice's own discount rule.
        QCoro::Task<> reload = reloadIfShown(invoiceId);
        co_await reload;
        if (!alive)
            co_return;
    } else if (m_currentInvoice && m_currentInvoice->id == invoiceId) {
        // The reads asked for first may have shown another invoice meanwhile: the change
        // goes to the edited invoice, on the card or in the list.
        changeLine(*m_currentInvoice, detailId, quantity, unitPrice);
        storeShown();
        update();
    } else {
        for (SalesInvoiceModel &listed : m_filteredInvoices)
            if (listed.id == invoiceId)
                changeLine(listed, detailId, quantity, unitPrice);
        update();
    }
    // Stored, as an added or a removed line says.
    CustomDefaultDialogs::success(trKey("24"), trKey("706"));
}

QCoro::Task<> LocalSalesInvoiceViewControllerImp::deleteInvoiceDetail(qint64 detailId)
{
    if (!linesOpen() || m_writingLine || refusedForReturns(m_currentInvoice) || refusedForEInvoice(m_currentInvoice))
        co_return;
    const std::optional<qint64> invoiceId = m_currentInvoice->id;
    QPointer<LocalSalesInvoiceViewControllerImp> alive(this);
    // "Cannot delete the last item" when the store gave no reason of its own.
    QCoro::Task<bool> removing = writeLines(invoiceId, Json{{"line", detailId}, {"removed", true}},
                                            [backend = m_backend, detailId] { return backend->removeLine(detailId); },
                                            trKey("266"));
    if (!co_await removing)
        co_return;
    if (m_backend->totalsFromStore()) {
        QCoro::Task<> reload = reloadIfShown(invoiceId);
        co_await reload;
        if (!alive)
            co_return;
    } else if (m_currentInvoice && m_currentInvoice->id == invoiceId) {
        const bool roundedDown = savedRoundedDown(*m_currentInvoice);
        auto &lines = m_currentInvoice->details;
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [detailId](const SalesInvoiceDetailModel &line) { return line.id == detailId; }),
                    lines.end());
        _recalculateTotals(roundedDown);
    }
    CustomDefaultDialogs::warning(trKey("127"), trKey("265"));
}

QCoro::Task<> LocalSalesInvoiceViewControllerImp::addNewItemToInvoice(Json addons, qint64 invoiceId, qint64 itemId,
                                                                      QString productName, QString unit, double addonsTotal,
                                                                      double quantity, double lineTotal, double unitPrice)
{
    if (m_editLocked || m_writingLine)
        co_return;
    if (m_currentInvoice && m_currentInvoice->id == invoiceId
        && (refusedForReturns(m_currentInvoice) || refusedForEInvoice(m_currentInvoice)))
        co_return;
    QPointer<LocalSalesInvoiceViewControllerImp> alive(this);
    SalesInvoiceLine line;
    line.invoiceId = invoiceId;
    line.productId = QString::number(itemId);
    line.productName = productName;
    line.quantity = quantity;
    line.unitPrice = unitPrice;
    line.addonsPrice = addonsTotal;
    line.totalPrice = lineTotal;
    line.unit = unit;
    line.addons = std::move(addons);
    Json record{{"item", line.productId.toStdString()}, {"unit", line.unit.toStdString()}, {"quantity", quantity},
                {"unit_price", unitPrice}, {"addons", line.addons}};
    QCoro::Task<bool> adding = writeLines(
        invoiceId, std::move(record),
        [backend = m_backend, line = std::move(line)]() mutable { return backend->addLine(std::move(line)); }, trKey("238"));
    if (!co_await adding)
        co_return;
    QCoro::Task<> reload = reloadIfShown(invoiceId);
    co_await reload;
    if (alive)
        CustomDefaultDialogs::success(trKey("24"), trKey("237"));
}

QCoro::Task<std::optional<Json>> LocalSalesInvoiceViewControllerImp::loadCatalogue()
{
    return LocalSalesInvoicesBackend::loadCatalogue();
}

QCoro::Task<std::optional<Json>> LocalSalesInvoiceViewControllerImp::lineCatalogue()
{
    return m_backend->catalogue(m_currentInvoice ? m_currentInvoice->branchId : QString());
}

QCoro::Task<> LocalSalesInvoiceViewControllerImp::addLineFromDialog(Json line)
{
    if (!m_currentInvoice || !m_currentInvoice->id || !line.is_object())
        co_return;
    const double quantity = decimalOf(line, "quantity");
    const double unitPrice = decimalOf(line, "unit_price");
    const double addonsTotal = decimalOf(line, "addons_total");
    // A line of nothing, or given away, is not a sale.
    if (!isValidLineChange(quantity, unitPrice)) {
        CustomDefaultDialogs::error(trKey("105"), trKey("106"));
        co_return;
    }
    const qint64 itemId = field::textForm(line, "items_id").trimmed().toLongLong();
    const QString productName = field::textOrEmpty(line, "items_name");
    // Stored as an empty text when the item has no unit.
    const QString unit = line.contains("unit") && line["unit"].is_string() ? field::textOrEmpty(line, "unit") : QString("");
    Json addons = line.contains("addons") && line["addons"].is_array() ? line["addons"] : Json::array();
    const double lineTotal = invoice_totals::chargedLine(unitPrice, quantity, addonsTotal);
    QCoro::Task<> adding = addNewItemToInvoice(std::move(addons), *m_currentInvoice->id, itemId, productName, unit,
                                               addonsTotal, quantity, lineTotal, unitPrice);
    co_await adding;
}
