#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_view_controller.h"

#include "controller/local_controller/local_purchases_cart_controller/purchase_invoice_document.h"
#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/invoice_totals.h"
#include "core/services/sqlite_service.h"
#include "data/model/read_rules.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QCoroFuture>
#include <QPointer>

#include <algorithm>
#include <exception>

namespace {

std::vector<PurchaseInvoiceModel> invoicesOf(const SqlRows &rows)
{
    std::vector<PurchaseInvoiceModel> invoices;
    invoices.reserve(rows.size());
    for (const SqlRow &row : rows)
        invoices.push_back(PurchaseInvoiceModel::fromJson(row));
    return invoices;
}

QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

void LocalPurchasesInvoiceViewControllerImp::onInit()
{
    getData();
    m_invoiceSearchText.clear();
}

LocalPurchasesInvoiceViewControllerImp::FirstPageReader LocalPurchasesInvoiceViewControllerImp::firstPageReader() const
{
    return [](int limit) -> std::optional<std::vector<PurchaseInvoiceModel>> {
        return invoicesOf(LocalPurchasesInvoiceData().getInvoicesPage(0, limit));
    };
}

LocalPurchasesInvoiceViewControllerImp::InvoiceReader LocalPurchasesInvoiceViewControllerImp::invoiceReader() const
{
    return [](qint64 invoiceId) -> std::optional<PurchaseInvoiceModel> {
        const Json invoice = LocalPurchasesInvoiceData().getInvoiceDetails(invoiceId);
        if (!invoice.is_object())
            return std::nullopt;
        return PurchaseInvoiceModel::fromJson(invoice);
    };
}

LocalPurchasesInvoiceViewControllerImp::PageReader LocalPurchasesInvoiceViewControllerImp::pageReader() const
{
    return [](qint64 before, int limit) { return invoicesOf(LocalPurchasesInvoiceData().getInvoicesPage(before, limit)); };
}

LocalPurchasesInvoiceViewControllerImp::ListReader LocalPurchasesInvoiceViewControllerImp::listReader() const
{
    return [](const InvoiceListFilter &filter, const InvoiceListPage &at) {
        return invoicesOf(LocalPurchasesInvoiceData().getInvoicesList(filter, at));
    };
}

LocalPurchasesInvoiceViewControllerImp::ListCounter LocalPurchasesInvoiceViewControllerImp::listCounter() const
{
    return [](const InvoiceListFilter &filter) { return LocalPurchasesInvoiceData().countInvoices(filter); };
}

bool LocalPurchasesInvoiceViewControllerImp::lockOf(const PurchaseInvoiceModel &invoice)
{
    // The stored creation time came with the invoice; the edits check it again on save.
    return LocalPurchasesInvoiceData::isExpiredAt(invoice.createdAt.value_or(QString()));
}

QString LocalPurchasesInvoiceViewControllerImp::partyOf(const PurchaseInvoiceModel &invoice) const
{
    return invoice.supplierName.value_or(QString());
}

QString LocalPurchasesInvoiceViewControllerImp::addRoute() const
{
    return QStringLiteral("/localPurchasesInvoiceAdd");
}

QString LocalPurchasesInvoiceViewControllerImp::listName() const
{
    return QStringLiteral("Purchase invoices");
}

QCoro::Task<bool> LocalPurchasesInvoiceViewControllerImp::reprint(PurchaseInvoiceModel invoice)
{
    QString failure;
    try {
        // The QR code carries the moment of this print.
        QCoro::Task<void> printing =
            purchase_document::print(PurchaseDocumentData::fromSavedInvoice(invoice), Clock::current().now());
        co_await printing;
        co_return true;
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    console::line(QStringLiteral("❌ ") + failure);
    CustomDefaultDialogs::error(trKey("105"), failure);
    co_return false;
}

// ---- Line changes of the shown invoice ----

bool LocalPurchasesInvoiceViewControllerImp::shownWasRoundedDown() const
{
    if (!m_currentInvoice)
        return false;
    const PurchaseInvoiceModel &invoice = *m_currentInvoice;
    return invoice_totals::isRoundedDown(invoice.finalAmount.value_or(0),
                                         invoice_totals::compute(invoice.totalAmount.value_or(0),
                                                                 invoice.taxPercent.value_or(0),
                                                                 invoice.discountPercent.value_or(0)));
}

void LocalPurchasesInvoiceViewControllerImp::_recalculateTotals(bool roundedDown)
{
    if (!m_currentInvoice)
        return;
    double total = 0;
    for (const PurchaseInvoiceDetailModel &line : m_currentInvoice->details)
        total += line.totalPrice.value_or(0.0);
    // The data source stores the same amounts by the same rule.
    const InvoiceTotals totals = invoice_totals::restate(total, m_currentInvoice->taxPercent.value_or(0.0),
                                                         m_currentInvoice->discountPercent.value_or(0.0), roundedDown);
    m_currentInvoice->totalAmount = totals.totalAmount;
    m_currentInvoice->taxAmount = totals.taxAmount;
    m_currentInvoice->discountAmount = totals.discountAmount;
    m_currentInvoice->finalAmount = totals.finalAmount;
    if (m_currentInvoice->paidAmount)
        m_currentInvoice->remainingAmount = totals.finalAmount - *m_currentInvoice->paidAmount;
    storeShown();
    update();
}

QCoro::Task<> LocalPurchasesInvoiceViewControllerImp::updateInvoiceDetail(qint64 detailId, double quantity, double unitPrice)
{
    if (m_editLocked)
        co_return;
    if (!LocalPurchasesInvoiceData::isValidLine(quantity, unitPrice)) {
        CustomDefaultDialogs::error(trKey("105"), trKey("106"));
        co_return;
    }
    try {
        const bool roundedDown = shownWasRoundedDown();
        m_data.updateInvoiceDetail(detailId, quantity, unitPrice);
        if (m_currentInvoice) {
            for (PurchaseInvoiceDetailModel &line : m_currentInvoice->details) {
                if (line.id != detailId)
                    continue;
                line.quantity = quantity;
                line.unitPrice = unitPrice;
                line.totalPrice = invoice_totals::lineTotal(unitPrice, quantity);
                break;
            }
        }
        _recalculateTotals(roundedDown);
    } catch (const std::exception &e) {
        CustomDefaultDialogs::error(trKey("105"), errorText(e));
    }
}

QCoro::Task<> LocalPurchasesInvoiceViewControllerImp::deleteInvoiceDetail(qint64 detailId)
{
    if (m_editLocked)
        co_return;
    try {
        const bool roundedDown = shownWasRoundedDown();
        m_data.deleteInvoiceDetail(detailId);
        if (m_currentInvoice) {
            auto &lines = m_currentInvoice->details;
            lines.erase(std::remove_if(lines.begin(), lines.end(),
                                       [detailId](const PurchaseInvoiceDetailModel &line) { return line.id == detailId; }),
                        lines.end());
        }
        _recalculateTotals(roundedDown);
    } catch (const std::exception &e) {
        CustomDefaultDialogs::error(trKey("105"), errorText(e));
    }
}

QCoro::Task<> LocalPurchasesInvoiceViewControllerImp::addNewItemToInvoice(qint64 invoiceId, qint64 productId,
                                                                          QString productName, QString unit, double quantity,
                                                                          double lineTotal, double unitPrice)
{
    if (m_editLocked)
        co_return;
    QPointer<LocalPurchasesInvoiceViewControllerImp> alive(this);
    QString failure;
    try {
        m_data.addInvoiceDetail(Json{{"invoice_id", invoiceId},
                                     {"product_id", QString::number(productId).toStdString()},
                                     {"product_name", productName.toStdString()},
                                     {"quantity", quantity},
                                     {"unit_price", unitPrice},
                                     {"total_price", lineTotal},
                                     {"unit", unit.toStdString()}});
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (!failure.isEmpty()) {
        // The reason (a closed invoice, a return, a refused stock movement) helps more
        // than a bare "failed".
        CustomDefaultDialogs::error(trKey("105"), trKey("238") + QStringLiteral("\n") + failure);
        co_return;
    }
    QCoro::Task<> reload = loadInvoiceDetails(invoiceId);
    co_await reload;
    if (alive)
        CustomDefaultDialogs::success(trKey("24"), trKey("237"));
}

std::optional<LocalPurchasesInvoiceViewController::DialogLine>
LocalPurchasesInvoiceViewController::readDialogLine(const Json &line) const
{
    if (!m_currentInvoice || !m_currentInvoice->id || !line.is_object())
        return std::nullopt;
    DialogLine out;
    out.quantity = field::parsedDecimal(line, "quantity").value_or(0.0);
    out.unitPrice = field::parsedDecimal(line, "unit_price").value_or(0.0);
    if (!LocalPurchasesInvoiceData::isValidLine(out.quantity, out.unitPrice)) {
        CustomDefaultDialogs::error(trKey("105"), trKey("106"));
        return std::nullopt;
    }
    out.invoiceId = *m_currentInvoice->id;
    out.productId = field::textForm(line, "items_id").trimmed().toLongLong();
    out.productName = field::textOrEmpty(line, "items_name");
    // Stored as an empty text when no unit was chosen.
    out.unit = line.contains("unit") && line["unit"].is_string() ? field::textOrEmpty(line, "unit") : QString("");
    out.lineTotal = invoice_totals::lineTotal(out.unitPrice, out.quantity);
    return out;
}

QCoro::Task<> LocalPurchasesInvoiceViewControllerImp::addLineFromDialog(Json line)
{
    const std::optional<DialogLine> l = readDialogLine(line);
    if (!l)
        co_return;
    QCoro::Task<> adding =
        addNewItemToInvoice(l->invoiceId, l->productId, l->productName, l->unit, l->quantity, l->lineTotal, l->unitPrice);
    co_await adding;
}

QCoro::Task<std::optional<Json>> LocalPurchasesInvoiceViewControllerImp::lineProducts()
{
    // The whole catalogue with its units: read on the database worker.
    QFuture<std::optional<Json>> reading = SqliteService::run([]() -> std::optional<Json> {
        try {
            Json products = Json::array();
            for (SqlRow &row : LocalPurchasesInvoiceData().getItemsAndUnit())
                products.push_back(std::move(row));
            return products;
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ خطأ في تحميل المنتجات: ") + errorText(e));
        }
        return std::nullopt;
    });
    co_return co_await reading;
}

// ---- The printed list ----

invoice_list_print::Sheet LocalPurchasesInvoiceViewControllerImp::listSheet(const std::vector<PurchaseInvoiceModel> &invoices,
                                                                          const std::optional<QDateTime> &fromDate,
                                                                          const std::optional<QDateTime> &toDate)
{
    invoice_list_print::Sheet sheet;
    sheet.title = trKey("283");
    sheet.columns = {{trKey("231"), 1.5}, {trKey("279"), 2}, {trKey("280"), 2}, {trKey("281"), 1.5}, {trKey("45"), 1}};
    sheet.amountColumn = 2;
    sheet.totalLabelColumn = 2;
    sheet.totalColumn = 3;
    sheet.fromDate = fromDate;
    sheet.toDate = toDate;
    for (const PurchaseInvoiceModel &invoice : invoices) {
        const QString number = QString::number(invoice.id.value_or(0));
        const QString date = sales_document::datePart(invoice.createdAt);
        const QString supplier = invoice.supplierName.value_or(QString());
        // The payment in the reader's language rather than the stored word.
        const QString method = invoice.selectedPaymentMethod.value_or(QString());
        const QString payment = method.isEmpty() ? QString() : trKey(method == QLatin1String("cash") ? "142" : "143");
        invoice_list_print::Entry entry;
        entry.amount = invoice.finalAmount.value_or(0.0);
        entry.cells = {date, supplier, sales_document::money(entry.amount), payment, number};
        entry.rollLines = {{trKey("175"), number}, {trKey("187"), payment}, {trKey("183"), date}, {trKey("185"), supplier}};
        sheet.entries.push_back(std::move(entry));
    }
    return sheet;
}

QCoro::Task<> LocalPurchasesInvoiceViewControllerImp::printFilteredInvoices()
{
    if (isPrintingList())
        co_return;
    QPointer<LocalPurchasesInvoiceViewControllerImp> alive(this);
    // The whole filtered list, not only the rows read for the screen.
    QCoro::Task<std::vector<PurchaseInvoiceModel>> reading = wholeFilteredList();
    const std::vector<PurchaseInvoiceModel> invoices = co_await reading;
    if (!alive)
        co_return;
    QCoro::Task<> printing = invoice_list_print::print(this, listSheet(invoices, m_fromDate, m_toDate), trKey("290"));
    co_await printing;
}
