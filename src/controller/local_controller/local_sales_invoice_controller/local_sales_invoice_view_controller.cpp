#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"

#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_reprint.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/edit_window.h"
#include "core/functions/invoice_totals.h"
#include "core/functions/local_time.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "data/model/read_rules.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace {

constexpr qint64 kDaySecs = 24LL * 60 * 60;
// Rows read when the screen opens, then per later read of older invoices.
constexpr int kFirstPage = 200;
constexpr int kLaterPage = 10000;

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

LocalSalesInvoiceViewControllerImp::LocalSalesInvoiceViewControllerImp() : m_myServices(MyServices::find()) {}

void LocalSalesInvoiceViewControllerImp::onInit()
{
    getData();
    m_invoiceSearchText.clear();
}

QCoro::Task<> LocalSalesInvoiceViewControllerImp::getData()
{
    QPointer<LocalSalesInvoiceViewControllerImp> alive(this);
    // A newer load, or a closed screen, drops the answers of this one.
    const quint64 load = ++m_loadGeneration;
    m_statusRequest = StatusRequest::loading;
    update();
    try {
        // The newest invoices first, so the card shows at once; the older ones follow
        // from the database worker a page at a time.
        const Json answer = m_salesInvoiceData.getInvoicesPage(0, kFirstPage);
        m_statusRequest = StatusRequest::success;
        if (!succeeded(answer)) {
            m_statusRequest = StatusRequest::empty;
        } else {
            std::vector<SalesInvoiceModel> invoices = field::recordsOf<SalesInvoiceModel>(answer.value("data", Json::array()), "data");
            const bool more = invoices.size() >= std::size_t(kFirstPage);
            m_allInvoices = std::move(invoices);
            m_filteredInvoices = m_allInvoices;
            m_listRule = ListRule::all;
            if (!m_filteredInvoices.empty()) {
                m_currentIndex = 0;
                if (m_filteredInvoices.front().id)
                    co_await loadInvoiceDetails(*m_filteredInvoices.front().id);
            }
            if (more && alive && load == m_loadGeneration) {
                QCoro::Task<> rest = loadOlderInvoices(load);
                co_await rest;
            }
        }
    } catch (const std::exception &e) {
        if (!alive)
            co_return;
        console::line(QStringLiteral("❌ Sales invoices: ") + QString::fromUtf8(e.what()));
        m_statusRequest = StatusRequest::serverFailure;
    }
    if (alive && load == m_loadGeneration)
        update();
}

QCoro::Task<> LocalSalesInvoiceViewControllerImp::loadOlderInvoices(quint64 load)
{
    QPointer<LocalSalesInvoiceViewControllerImp> alive(this);
    qint64 before = m_allInvoices.empty() ? 0 : m_allInvoices.back().id.value_or(0);
    while (before > 1) {
        // Each page is its own short read, so the interface's own reads are never kept
        // waiting long behind the list.
        QFuture<std::vector<SalesInvoiceModel>> page = SqliteService::run([before] {
            const Json answer = LocalSalesInvoiceData().getInvoicesPage(before, kLaterPage);
            if (!succeeded(answer))
                throw std::runtime_error(messageOf(answer).toStdString());
            return field::recordsOf<SalesInvoiceModel>(answer.value("data", Json::array()), "data");
        });
        std::vector<SalesInvoiceModel> invoices = co_await page;
        if (!alive || load != m_loadGeneration)
            co_return;
        if (invoices.empty())
            break;
        before = invoices.back().id.value_or(0);
        const bool last = invoices.size() < std::size_t(kLaterPage);
        for (SalesInvoiceModel &invoice : invoices) {
            if (passesListRule(invoice))
                m_filteredInvoices.push_back(invoice);
            m_allInvoices.push_back(std::move(invoice));
        }
        if (last)
            break;
    }
}

bool LocalSalesInvoiceViewControllerImp::passesListRule(const SalesInvoiceModel &invoice) const
{
    switch (m_listRule) {
    case ListRule::filters:
        return passesFilters(invoice);
    case ListRule::number:
        return invoice.id && QString::number(*invoice.id) == m_numberFilter;
    case ListRule::all:
        break;
    }
    return true;
}

bool LocalSalesInvoiceViewControllerImp::isEditLocked(const QString &createdAt)
{
    return edit_window::isLocked(createdAt);
}

QCoro::Task<> LocalSalesInvoiceViewControllerImp::loadInvoiceDetails(qint64 invoiceId)
{
    try {
        const Json answer = m_salesInvoiceData.getInvoiceById(invoiceId);
        if (succeeded(answer)) {
            SalesInvoiceModel invoice = SalesInvoiceModel::fromJson(answer.value("data", Json::object()));
            m_editLocked = isEditLocked(invoice.createdAt.value_or(QString()));
            if (m_currentIndex >= 0 && m_currentIndex < static_cast<int>(m_filteredInvoices.size()))
                m_filteredInvoices[m_currentIndex] = invoice;
            m_currentInvoice = std::move(invoice);
        }
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ Sales invoice %1: ").arg(invoiceId) + QString::fromUtf8(e.what()));
    }
    update();
    co_return;
}

void LocalSalesInvoiceViewControllerImp::setCustomerName(const QString &name)
{
    m_customerName = name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

bool LocalSalesInvoiceViewControllerImp::passesFilters(const SalesInvoiceModel &invoice) const
{
    const OptDateTime created = invoice.createdAt ? field::parseDateTime(*invoice.createdAt) : std::nullopt;
    if (m_fromDate && !(created && *created > *m_fromDate))
        return false;
    if (m_toDate && !(created && *created < m_toDate->addSecs(kDaySecs)))
        return false;
    if (m_customerName && !(invoice.customerName && *invoice.customerName == *m_customerName))
        return false;
    if (m_paymentMethod && !(invoice.selectedPaymentMethod && *invoice.selectedPaymentMethod == *m_paymentMethod))
        return false;
    return true;
}

QCoro::Task<> LocalSalesInvoiceViewControllerImp::showFirstOrNothing()
{
    m_currentIndex = 0;
    if (!m_filteredInvoices.empty() && m_filteredInvoices.front().id)
        co_await loadInvoiceDetails(*m_filteredInvoices.front().id);
    else if (m_filteredInvoices.empty())
        m_currentInvoice.reset();
}

QCoro::Task<> LocalSalesInvoiceViewControllerImp::applyFilters()
{
    QPointer<LocalSalesInvoiceViewControllerImp> alive(this);
    m_isFiltering = true;
    update();
    co_await QCoro::sleepFor(std::chrono::milliseconds(500));
    if (!alive)
        co_return;

    std::vector<SalesInvoiceModel> filtered;
    for (const SalesInvoiceModel &invoice : m_allInvoices)
        if (passesFilters(invoice))
            filtered.push_back(invoice);
    m_filtersActive = m_fromDate || m_toDate || m_customerName || m_paymentMethod;
    m_listRule = ListRule::filters;
    std::stable_sort(filtered.begin(), filtered.end(), [](const SalesInvoiceModel &a, const SalesInvoiceModel &b) {
        return a.id.value_or(0) > b.id.value_or(0);
    });
    m_filteredInvoices = std::move(filtered);
    co_await showFirstOrNothing();
    if (!alive)
        co_return;
    m_isFiltering = false;
    update();
}

QCoro::Task<> LocalSalesInvoiceViewControllerImp::filterByInvoiceNumber(QString text)
{
    m_listRule = text.isEmpty() ? ListRule::all : ListRule::number;
    m_numberFilter = text;
    if (!text.isEmpty()) {
        std::vector<SalesInvoiceModel> found;
        for (const SalesInvoiceModel &invoice : m_allInvoices)
            if (invoice.id && QString::number(*invoice.id) == text)
                found.push_back(invoice);
        m_filteredInvoices = std::move(found);
    } else {
        m_filteredInvoices = m_allInvoices;
    }
    co_await showFirstOrNothing();
    update();
}

void LocalSalesInvoiceViewControllerImp::clearAllFilters()
{
    m_fromDate.reset();
    m_toDate.reset();
    m_customerName.reset();
    m_paymentMethod.reset();
    m_filtersActive = false;
    update();
}

QCoro::Task<> LocalSalesInvoiceViewControllerImp::nextInvoice()
{
    if (m_currentIndex > 0 && m_currentIndex <= static_cast<int>(m_filteredInvoices.size())) {
        --m_currentIndex;
        if (const OptWhole id = m_filteredInvoices[m_currentIndex].id)
            co_await loadInvoiceDetails(*id);
    }
}

QCoro::Task<> LocalSalesInvoiceViewControllerImp::previousInvoice()
{
    if (m_currentIndex < static_cast<int>(m_filteredInvoices.size()) - 1) {
        ++m_currentIndex;
        if (const OptWhole id = m_filteredInvoices[m_currentIndex].id)
            co_await loadInvoiceDetails(*id);
    }
}

QCoro::Task<> LocalSalesInvoiceViewControllerImp::toFirstInvoice()
{
    if (m_filteredInvoices.empty())
        co_return;
    m_currentIndex = static_cast<int>(m_filteredInvoices.size()) - 1;
    if (const OptWhole id = m_filteredInvoices[m_currentIndex].id)
        co_await loadInvoiceDetails(*id);
}

QCoro::Task<> LocalSalesInvoiceViewControllerImp::toLastInvoice()
{
    if (m_filteredInvoices.empty())
        co_return;
    m_currentIndex = 0;
    if (const OptWhole id = m_filteredInvoices.front().id)
        co_await loadInvoiceDetails(*id);
}

void LocalSalesInvoiceViewControllerImp::showMore()
{
    m_shownRows += 5;
    const int listed = static_cast<int>(m_filteredInvoices.size());
    if (m_shownRows >= listed)
        m_shownRows = listed;
    update();
}

QCoro::Task<> LocalSalesInvoiceViewControllerImp::showDetails(qint64 invoiceId)
{
    clearAllFilters();
    m_invoiceSearchText = QString::number(invoiceId);
    // Awaited tasks are named first: GCC 12 mishandles temporaries inside co_await.
    QCoro::Task<> search = filterByInvoiceNumber(m_invoiceSearchText);
    co_await search;
}

void LocalSalesInvoiceViewControllerImp::goToAddInvoice()
{
    if (m_navigator)
        m_navigator(QStringLiteral("/localSalesInvoiceAdd"));
}

void LocalSalesInvoiceViewControllerImp::setPrintingInvoice(bool printing)
{
    m_isPrintingInvoice = printing;
    update();
}

void LocalSalesInvoiceViewControllerImp::setPrintingList(bool printing)
{
    m_isPrintingList = printing;
    update();
}

QCoro::Task<> LocalSalesInvoiceViewControllerImp::printInvoice()
{
    if (m_isPrintingInvoice || !m_currentInvoice)
        co_return;
    QPointer<LocalSalesInvoiceViewControllerImp> alive(this);
    setPrintingInvoice(true);
    // The reprint reports its own failures.
    QCoro::Task<bool> printing = printSavedSalesInvoice(*m_currentInvoice);
    co_await printing;
    if (alive)
        setPrintingInvoice(false);
}

// ---- Line changes of the shown invoice ----

bool LocalSalesInvoiceViewControllerImp::isValidLineChange(double quantity, double unitPrice)
{
    return std::isfinite(quantity) && std::isfinite(unitPrice) && quantity >= 1 && std::floor(quantity) == quantity
           && unitPrice > 0;
}

void LocalSalesInvoiceViewControllerImp::_recalculateTotals()
{
    if (!m_currentInvoice)
        return;
    double total = 0;
    for (const SalesInvoiceDetailModel &line : m_currentInvoice->details)
        total += line.totalPrice.value_or(0.0);
    // The data layer stores the same amounts by the same formula.
    const InvoiceTotals totals = invoice_totals::compute(total, m_currentInvoice->taxPercent.value_or(0.0),
                                                         m_currentInvoice->discountPercent.value_or(0.0));
    m_currentInvoice->totalAmount = totals.totalAmount;
    m_currentInvoice->taxAmount = totals.taxAmount;
    m_currentInvoice->discountAmount = totals.discountAmount;
    m_currentInvoice->finalAmount = totals.finalAmount;
    if (m_currentInvoice->paidAmount)
        m_currentInvoice->remainingAmount = totals.finalAmount - *m_currentInvoice->paidAmount;
    if (m_currentIndex >= 0 && m_currentIndex < static_cast<int>(m_filteredInvoices.size()))
        m_filteredInvoices[m_currentIndex] = *m_currentInvoice;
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
    try {
        const Json answer = m_salesInvoiceData.updateInvoiceItem(detailId, quantity, unitPrice);
        if (!succeeded(answer)) {
            CustomDefaultDialogs::error(trKey("105"), messageOf(answer));
            co_return;
        }
        if (m_currentInvoice) {
            for (SalesInvoiceDetailModel &line : m_currentInvoice->details) {
                if (line.id != detailId)
                    continue;
                line.quantity = quantity;
                line.unitPrice = unitPrice;
                // The line keeps its add-ons in its total, as the data layer stores it.
                line.totalPrice = invoice_totals::lineTotal(unitPrice, quantity, line.addonsPrice.value_or(0.0));
                break;
            }
        }
        _recalculateTotals();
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
