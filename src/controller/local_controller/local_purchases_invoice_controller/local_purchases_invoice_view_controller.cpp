/*
 * Carries out line changes on the purchase invoice shown and prints the filtered list. A change
 * passes the lock and busy checks, goes to the backend through writeLines(), and touches the shown
 * amounts only once that has reported success. What follows depends on totalsFromStore(): an edit
 * or a removal either reads the invoice again or patches the held copy and recalculates it, while
 * an added line is read back in both cases. The screen can move on during a wait, so values needed
 * later are copied beforehand, and the local patch is made only if the same invoice is still
 * shown.
 */
#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_view_controller.h"

#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/invoice_totals.h"
#include "data/model/read_rules.h"
#include "platform/translator.h"

#include <QPointer>

#include <algorithm>

LocalPurchasesInvoiceViewController::LocalPurchasesInvoiceViewController(std::shared_ptr<PurchasesInvoicesBackend> backend)
    : m_backend(std::move(backend))
{
}

LocalPurchasesInvoiceViewControllerImp::LocalPurchasesInvoiceViewControllerImp()
    : LocalPurchasesInvoiceViewControllerImp(std::make_shared<LocalPurchasesInvoicesBackend>())
{
}

// One backend object serves both pointers: the base holds it as the general interface, m_local as
// the concrete type that purchasesInvoiceData() needs. The base is initialised first and gets a
// copy, so the move into m_local has to come last.
LocalPurchasesInvoiceViewControllerImp::LocalPurchasesInvoiceViewControllerImp(
    std::shared_ptr<LocalPurchasesInvoicesBackend> local)
    : LocalPurchasesInvoiceViewController(local), m_local(std::move(local))
{
}

QString LocalPurchasesInvoiceViewController::partyOf(const PurchaseInvoiceModel &invoice) const
{
    return invoice.supplierName.value_or(QString());
}

void LocalPurchasesInvoiceViewController::applyBranchFilter(const QString &branchId)
{
    // Set before applyFilters(), which takes no argument and so has to find the new branch already
    // in place.
    setBranchFilter(branchId);
    applyFilters();
}

// ---- Line changes of the shown invoice ----

bool LocalPurchasesInvoiceViewController::shownWasRoundedDown() const
{
    if (!m_currentInvoice)
        return false;
    const PurchaseInvoiceModel &invoice = *m_currentInvoice;
    // Compares the stored net with the one computed from the invoice's own total and percentages.
    // The answer is about the amounts before a change, so callers ask for it before sending one;
    // after a patch the old net is gone.
    return invoice_totals::isRoundedDown(invoice.finalAmount.value_or(0),
                                         invoice_totals::compute(invoice.totalAmount.value_or(0),
                                                                 invoice.taxPercent.value_or(0),
                                                                 invoice.discountPercent.value_or(0)));
}

// Restates the amounts of the held invoice from its current lines, so the lines must be patched
// before the call. The percentages stay as they are; the tax and discount amounts follow the new
// total.
void LocalPurchasesInvoiceViewController::_recalculateTotals(bool roundedDown)
{
    if (!m_currentInvoice)
        return;
    // Lines of 30 and 12.5 give a total of 42.5; a line without a total counts as 0, and an
    // invoice with no lines left gives 0.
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
    // Without a recorded payment the remaining amount is left alone. With a new net of 90 and 60
    // paid it becomes 30; it drops below zero when more was paid than the new net.
    if (m_currentInvoice->paidAmount)
        m_currentInvoice->remainingAmount = totals.finalAmount - *m_currentInvoice->paidAmount;
    storeShown();
    update();
}

QCoro::Task<> LocalPurchasesInvoiceViewController::updateInvoiceDetail(qint64 detailId, double quantity, double unitPrice)
{
    // linesOpen() also has to stand for a shown invoice with an id, since the id is read below
    // without a further check. m_writingLine keeps a second change from starting while one is
    // under way.
    if (!linesOpen() || m_writingLine)
        co_return;
    if (!LocalPurchasesInvoiceData::isValidLine(quantity, unitPrice)) {
        CustomDefaultDialogs::error(trKey("105"), trKey("106"));
        co_return;
    }
    QPointer<LocalPurchasesInvoiceViewController> alive(this);
    // The id and the rounding are taken before the first wait: by the time the store answers,
    // another invoice may be shown.
    const qint64 invoiceId = *m_currentInvoice->id;
    const bool roundedDown = shownWasRoundedDown();
    // The call carries its own shared pointer to the backend and copies of the values, so it does
    // not depend on this controller's members while it runs.
    QCoro::Task<bool> sending =
        writeLines(invoiceId, Json{{"line", detailId}, {"quantity", quantity}, {"unit_price", unitPrice}},
                   [backend = m_backend, detailId, quantity, unitPrice] { return backend->changeLine(detailId, quantity, unitPrice); });
    if (!co_await sending)
        co_return;
    if (m_backend->totalsFromStore()) {
        // The store's own totals, not a sum made here.
        QCoro::Task<> reload = loadInvoiceDetails(invoiceId);
        co_await reload;
        // The controller can be destroyed while the invoice is read again; the task then ends
        // without a message.
        if (!alive)
            co_return;
    } else if (m_currentInvoice && m_currentInvoice->id == invoiceId) {
        // Reached only if the edited invoice is still the one shown. Otherwise the patch is
        // skipped, but the message below still appears, because the change itself was stored.
        for (PurchaseInvoiceDetailModel &line : m_currentInvoice->details) {
            if (line.id != detailId)
                continue;
            line.quantity = quantity;
            line.unitPrice = unitPrice;
            // The same helper prices a line from the dialog, so edited and added lines follow one
            // rule.
            line.totalPrice = invoice_totals::chargedLine(unitPrice, quantity);
            break;
        }
        _recalculateTotals(roundedDown);
    }
    // Stored, as an added or a removed line says.
    CustomDefaultDialogs::success(trKey("24"), trKey("706"));
}

QCoro::Task<> LocalPurchasesInvoiceViewController::deleteInvoiceDetail(qint64 detailId)
{
    if (!linesOpen() || m_writingLine)
        co_return;
    QPointer<LocalPurchasesInvoiceViewController> alive(this);
    const qint64 invoiceId = *m_currentInvoice->id;
    // Asked while the line is still in the list and the old net still stands; _recalculateTotals()
    // below needs the earlier answer.
    const bool roundedDown = shownWasRoundedDown();
    QCoro::Task<bool> sending = writeLines(invoiceId, Json{{"line", detailId}, {"removed", true}},
                                           [backend = m_backend, detailId] { return backend->removeLine(detailId); });
    if (!co_await sending)
        co_return;
    if (m_backend->totalsFromStore()) {
        QCoro::Task<> reload = loadInvoiceDetails(invoiceId);
        co_await reload;
        if (!alive)
            co_return;
    } else if (m_currentInvoice && m_currentInvoice->id == invoiceId) {
        auto &lines = m_currentInvoice->details;
        // remove_if only moves the kept lines forward, in their order; erase then cuts off the
        // tail. If no line has this id, the list stays as it was.
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [detailId](const PurchaseInvoiceDetailModel &line) { return line.id == detailId; }),
                    lines.end());
        _recalculateTotals(roundedDown);
    }
    // The backend decides whether a removal is announced; without a message the vanished line is
    // the only sign.
    if (m_backend->confirmsRemoval())
        CustomDefaultDialogs::success(trKey("127"), trKey("265"));
}

// Works for the invoice id it is given rather than assuming the shown one. lineTotal is passed on
// as received, so the caller must have worked it out from the same price and quantity.
QCoro::Task<> LocalPurchasesInvoiceViewController::addNewItemToInvoice(qint64 invoiceId, qint64 productId,
                                                                      QString productName, QString unit, double quantity,
                                                                      double lineTotal, double unitPrice)
{
    if (m_editLocked || m_writingLine)
        co_return;
    if (!LocalPurchasesInvoiceData::isValidLine(quantity, unitPrice)) {
        CustomDefaultDialogs::error(trKey("105"), trKey("106"));
        co_return;
    }
    // The line goes to the invoice's own branch, where the store keeps branches.
    std::optional<QString> invoiceBranch;
    // The branch is known only when the target is the invoice on screen; otherwise, or when it is
    // blank, none is sent. Trimming serves the test alone: the branch goes out exactly as held.
    if (m_currentInvoice && m_currentInvoice->id == invoiceId && !m_currentInvoice->branchId.trimmed().isEmpty())
        invoiceBranch = m_currentInvoice->branchId;
    QPointer<LocalPurchasesInvoiceViewController> alive(this);
    DialogLine line{.invoiceId = invoiceId,
                    .productId = productId,
                    .productName = productName,
                    .unit = unit,
                    .quantity = quantity,
                    .unitPrice = unitPrice,
                    .lineTotal = lineTotal};
    Json record{{"item", productId}, {"unit", unit.toStdString()}, {"quantity", quantity}, {"unit_price", unitPrice}};
    // The lambda is mutable because it moves the line and the branch out of its captures, so it is
    // good for a single run.
    QCoro::Task<bool> sending = writeLines(
        invoiceId, std::move(record),
        [backend = m_backend, line = std::move(line), invoiceBranch = std::move(invoiceBranch)]() mutable {
            return backend->addLine(std::move(line), std::move(invoiceBranch));
        });
    if (!co_await sending)
        co_return;
    // Read again whatever the backend, because the entry sent has no line id; later edits and
    // removals find a line by that id.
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
    // A missing or unreadable number becomes 0 and is left to isValidLine() to judge, as is the
    // price.
    out.quantity = field::parsedDecimal(line, "quantity").value_or(0.0);
    out.unitPrice = field::parsedDecimal(line, "unit_price").value_or(0.0);
    // A refusal here ends addLineFromDialog() before addNewItemToInvoice() makes the same check,
    // so the error is shown once.
    if (!LocalPurchasesInvoiceData::isValidLine(out.quantity, out.unitPrice)) {
        CustomDefaultDialogs::error(trKey("105"), trKey("106"));
        return std::nullopt;
    }
    out.invoiceId = *m_currentInvoice->id;
    // Text such as " 17 " gives 17; text that is no number gives 0.
    out.productId = field::textForm(line, "items_id").trimmed().toLongLong();
    out.productName = field::textOrEmpty(line, "items_name");
    // Stored as an empty text when no unit was chosen.
    out.unit = line.contains("unit") && line["unit"].is_string() ? field::textOrEmpty(line, "unit") : QString("");
    // Computed from the price and quantity just read; a total in the dialog's map would be
    // ignored.
    out.lineTotal = invoice_totals::chargedLine(out.unitPrice, out.quantity);
    return out;
}

QCoro::Task<> LocalPurchasesInvoiceViewController::addLineFromDialog(Json line)
{
    // An empty result means the line was refused or there was nothing to add to, and nothing is
    // sent.
    const std::optional<DialogLine> l = readDialogLine(line);
    if (!l)
        co_return;
    QCoro::Task<> adding =
        addNewItemToInvoice(l->invoiceId, l->productId, l->productName, l->unit, l->quantity, l->lineTotal, l->unitPrice);
    co_await adding;
}

QCoro::Task<std::optional<Json>> LocalPurchasesInvoiceViewController::lineProducts()
{
    return m_backend->lineProducts();
}

// ---- The printed list ----

invoice_list_print::Sheet LocalPurchasesInvoiceViewController::listSheet(const std::vector<PurchaseInvoiceModel> &invoices,
                                                                          const std::optional<QDateTime> &fromDate,
                                                                          const std::optional<QDateTime> &toDate)
{
    invoice_list_print::Sheet sheet;
    sheet.title = trKey("283");
    sheet.columns = {{trKey("231"), 1.5}, {trKey("279"), 2}, {trKey("280"), 2}, {trKey("281"), 1.5}, {trKey("45"), 1}};
    // The sum under the amounts, "Subtotal" beside it, as on the sales list.
    sheet.amountColumn = 2;
    // Columns count from zero, so 2 is the third one, the amount, and 3 is the payment column
    // beside it. Reordering the columns means changing these indexes and the cells below.
    sheet.totalColumn = 2;
    sheet.totalLabelColumn = 3;
    sheet.fromDate = fromDate;
    sheet.toDate = toDate;
    for (const PurchaseInvoiceModel &invoice : invoices) {
        const QString number = QString::number(invoice.id.value_or(0));
        const QString date = sales_document::datePart(invoice.createdAt);
        const QString supplier = invoice.supplierName.value_or(QString());
        // The payment in the reader's language rather than the stored word.
        const QString method = invoice.selectedPaymentMethod.value_or(QString());
        // Exactly "cash" gets text 142 and any other non-empty method gets 143; an invoice without
        // a method prints a blank.
        const QString payment = method.isEmpty() ? QString() : trKey(method == QLatin1String("cash") ? "142" : "143");
        invoice_list_print::Entry entry;
        entry.amount = invoice.finalAmount.value_or(0.0);
        // The cells must keep the order of sheet.columns. The printed amount is formatted from
        // entry.amount, so the text and the number agree; a missing net counts as 0 in both.
        entry.cells = {date, supplier, sales_document::money(entry.amount), payment, number};
        entry.rollLines = {{trKey("175"), number}, {trKey("187"), payment}, {trKey("183"), date}, {trKey("185"), supplier}};
        sheet.entries.push_back(std::move(entry));
    }
    return sheet;
}

QCoro::Task<> LocalPurchasesInvoiceViewController::printFilteredInvoices()
{
    // A second request during a running print is dropped, not queued.
    if (isPrintingList())
        co_return;
    QPointer<LocalPurchasesInvoiceViewController> alive(this);
    // The whole filtered list, not only the rows read for the screen.
    QCoro::Task<std::vector<PurchaseInvoiceModel>> reading = wholeFilteredList();
    const std::vector<PurchaseInvoiceModel> invoices = co_await reading;
    // Reading the whole list may outlast the screen. The check must come before the members are
    // used and this is handed to the printer.
    if (!alive)
        co_return;
    QCoro::Task<> printing = m_backend->printList(this, listSheet(invoices, m_fromDate, m_toDate), trKey("290"));
    co_await printing;
}
