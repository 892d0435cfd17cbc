#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"

#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_reprint.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/edit_window.h"
#include "core/functions/invoice_totals.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/items_data/local_items_data.h"
#include "data/model/read_rules.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QFuture>
#include <QPointer>
#include <QCoroFuture>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace {

QString messageOf(const Json &answer)
{
    if (!answer.is_object())
        return {};
    const auto it = answer.find("message");
    return it != answer.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

bool succeeded(const Json &answer)
{
    return answer.is_object() && answer.value("status", Json()).is_string() && answer.value("status", "") == "success";
}

// A number typed or handed over as text (or as a number); 0 when it is not one.
double decimalOf(const Json &map, const char *key)
{
    return field::parsedDecimal(map, key).value_or(0.0);
}

} // namespace

LocalSalesInvoiceViewControllerImp::LocalSalesInvoiceViewControllerImp() = default;

void LocalSalesInvoiceViewControllerImp::onInit()
{
    getData();
    m_invoiceSearchText.clear();
}

LocalSalesInvoiceViewControllerImp::FirstPageReader LocalSalesInvoiceViewControllerImp::firstPageReader() const
{
    return [](int limit) -> std::optional<std::vector<SalesInvoiceModel>> {
        const Json answer = LocalSalesInvoiceData().getInvoicesPage(0, limit);
        if (!succeeded(answer))
            return std::nullopt;
        return field::recordsOf<SalesInvoiceModel>(answer.value("data", Json::array()), "data");
    };
}

LocalSalesInvoiceViewControllerImp::InvoiceReader LocalSalesInvoiceViewControllerImp::invoiceReader() const
{
    return [](qint64 invoiceId) -> std::optional<SalesInvoiceModel> {
        const Json answer = LocalSalesInvoiceData().getInvoiceById(invoiceId);
        if (!succeeded(answer))
            return std::nullopt;
        return SalesInvoiceModel::fromJson(answer.value("data", Json::object()));
    };
}

LocalSalesInvoiceViewControllerImp::PageReader LocalSalesInvoiceViewControllerImp::pageReader() const
{
    return [](qint64 before, int limit) {
        const Json answer = LocalSalesInvoiceData().getInvoicesPage(before, limit);
        if (!succeeded(answer))
            throw std::runtime_error(messageOf(answer).toStdString());
        return field::recordsOf<SalesInvoiceModel>(answer.value("data", Json::array()), "data");
    };
}

LocalSalesInvoiceViewControllerImp::ListReader LocalSalesInvoiceViewControllerImp::listReader() const
{
    return [](const InvoiceListFilter &filter, const InvoiceListPage &at) {
        const Json answer = LocalSalesInvoiceData().getInvoicesList(filter, at);
        if (!succeeded(answer))
            throw InvoiceListUnreadable(messageOf(answer).toStdString());
        return field::recordsOf<SalesInvoiceModel>(answer.value("data", Json::array()), "data");
    };
}

LocalSalesInvoiceViewControllerImp::ListCounter LocalSalesInvoiceViewControllerImp::listCounter() const
{
    return [](const InvoiceListFilter &filter) { return LocalSalesInvoiceData().countInvoices(filter); };
}

bool LocalSalesInvoiceViewControllerImp::lockOf(const SalesInvoiceModel &invoice)
{
    return isEditLocked(invoice.createdAt.value_or(QString()));
}

QString LocalSalesInvoiceViewControllerImp::partyOf(const SalesInvoiceModel &invoice) const
{
    return invoice.customerName.value_or(QString());
}

QString LocalSalesInvoiceViewControllerImp::extraOf(const SalesInvoiceModel &invoice) const
{
    return invoice.deliveryNumber.value_or(QString());
}

QString LocalSalesInvoiceViewControllerImp::addRoute() const
{
    return QStringLiteral("/localSalesInvoiceAdd");
}

QString LocalSalesInvoiceViewControllerImp::listName() const
{
    return QStringLiteral("Sales invoices");
}

QCoro::Task<bool> LocalSalesInvoiceViewControllerImp::reprint(SalesInvoiceModel invoice)
{
    // The reprint reports its own failures.
    return printSavedSalesInvoice(std::move(invoice));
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

void recalculateTotals(SalesInvoiceModel &invoice)
{
    double total = 0;
    for (const SalesInvoiceDetailModel &line : invoice.details)
        total += line.totalPrice.value_or(0.0);
    // The data layer stores the same amounts by the same formula.
    const InvoiceTotals totals = invoice_totals::compute(total, invoice.taxPercent.value_or(0.0),
                                                         invoice.discountPercent.value_or(0.0));
    invoice.totalAmount = totals.totalAmount;
    invoice.taxAmount = totals.taxAmount;
    invoice.discountAmount = totals.discountAmount;
    invoice.finalAmount = totals.finalAmount;
    if (invoice.paidAmount)
        invoice.remainingAmount = totals.finalAmount - *invoice.paidAmount;
}

void changeLine(SalesInvoiceModel &invoice, qint64 detailId, double quantity, double unitPrice)
{
    for (SalesInvoiceDetailModel &line : invoice.details) {
        if (line.id != detailId)
            continue;
        line.quantity = quantity;
        line.unitPrice = unitPrice;
        // The line keeps its add-ons in its total, as the data layer stores it.
        line.totalPrice = invoice_totals::lineTotal(unitPrice, quantity, line.addonsPrice.value_or(0.0));
        break;
    }
    recalculateTotals(invoice);
}

} // namespace

void LocalSalesInvoiceViewControllerImp::_recalculateTotals()
{
    if (!m_currentInvoice)
        return;
    recalculateTotals(*m_currentInvoice);
    storeShown();
    update();
}

QCoro::Task<> LocalSalesInvoiceViewControllerImp::updateInvoiceDetail(qint64 detailId, double quantity, double unitPrice)
{
    if (m_editLocked)
        co_return;
    if (!isValidLineChange(quantity, unitPrice)) {
        CustomDefaultDialogs::error(trKey("105"), trKey("106"));
        co_return;
    }
    const std::optional<qint64> invoiceId = m_currentInvoice ? m_currentInvoice->id : std::nullopt;
    QPointer<LocalSalesInvoiceViewControllerImp> alive(this);
    try {
        // Written on the database worker, behind any read already asked for.
        QFuture<Json> writing = SqliteService::run([detailId, quantity, unitPrice]() -> Json {
            try {
                return LocalSalesInvoiceData().updateInvoiceItem(detailId, quantity, unitPrice);
            } catch (const std::exception &e) {
                return Json{{"status", "error"}, {"message", e.what()}};
            }
        });
        const Json answer = co_await writing;
        if (!alive)
            co_return;
        if (!succeeded(answer)) {
            CustomDefaultDialogs::error(trKey("105"), messageOf(answer));
            co_return;
        }
        // The reads asked for first may have shown another invoice meanwhile: the change
        // goes to the edited invoice, on the card or in the list.
        if (m_currentInvoice && m_currentInvoice->id == invoiceId) {
            changeLine(*m_currentInvoice, detailId, quantity, unitPrice);
            storeShown();
            update();
        } else {
            for (SalesInvoiceModel &listed : m_filteredInvoices)
                if (invoiceId && listed.id == invoiceId)
                    changeLine(listed, detailId, quantity, unitPrice);
            update();
        }
    } catch (const std::exception &e) {
        CustomDefaultDialogs::error(trKey("105"), QString::fromUtf8(e.what()));
    }
}

QCoro::Task<> LocalSalesInvoiceViewControllerImp::deleteInvoiceDetail(qint64 detailId)
{
    if (m_editLocked)
        co_return;
    try {
        const Json answer = m_salesInvoiceData.deleteInvoiceItem(detailId);
        if (!succeeded(answer)) {
            const QString message = messageOf(answer);
            CustomDefaultDialogs::error(trKey("105"), message.isEmpty() ? trKey("266") : message);
            co_return;
        }
        if (m_currentInvoice) {
            auto &lines = m_currentInvoice->details;
            lines.erase(std::remove_if(lines.begin(), lines.end(),
                                       [detailId](const SalesInvoiceDetailModel &line) { return line.id == detailId; }),
                        lines.end());
        }
        _recalculateTotals();
        CustomDefaultDialogs::warning(trKey("127"), trKey("265"));
    } catch (const std::exception &e) {
        CustomDefaultDialogs::error(trKey("105"), QString::fromUtf8(e.what()));
    }
}

QCoro::Task<> LocalSalesInvoiceViewControllerImp::addNewItemToInvoice(Json addons, qint64 invoiceId, qint64 itemId,
                                                                      QString productName, QString unit, double addonsTotal,
                                                                      double quantity, double lineTotal, double unitPrice)
{
    if (m_editLocked)
        co_return;
    QPointer<LocalSalesInvoiceViewControllerImp> alive(this);
    try {
        const Json answer = m_salesInvoiceData.addItemToInvoice(invoiceId, QString::number(itemId), productName, quantity,
                                                                unitPrice, addonsTotal, lineTotal, unit, addons);
        if (!succeeded(answer)) {
            const QString message = messageOf(answer);
            CustomDefaultDialogs::error(trKey("105"), message.isEmpty() ? trKey("238") : message);
            co_return;
        }
        co_await loadInvoiceDetails(invoiceId);
        if (alive)
            CustomDefaultDialogs::success(trKey("24"), trKey("237"));
    } catch (const std::exception &e) {
        CustomDefaultDialogs::error(trKey("105"), QString::fromUtf8(e.what()));
    }
}

QCoro::Task<std::optional<Json>> LocalSalesInvoiceViewControllerImp::loadCatalogue()
{
    QFuture<std::optional<Json>> reading = SqliteService::run([]() -> std::optional<Json> {
        try {
            Json products = Json::array();
            for (SqlRow &row : LocalItemsData().getData())
                products.push_back(std::move(row));
            return products;
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ Items: ") + QString::fromUtf8(e.what()));
        }
        return std::nullopt;
    });
    co_return co_await reading;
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
    const double lineTotal = invoice_totals::lineTotal(unitPrice, quantity, addonsTotal);
    QCoro::Task<> adding = addNewItemToInvoice(std::move(addons), *m_currentInvoice->id, itemId, productName, unit,
                                               addonsTotal, quantity, lineTotal, unitPrice);
    co_await adding;
}
