/*
 * Lays out a purchase invoice for A4 or for a 58 mm roll and sends it to the print output. The
 * same data struct is filled either from a cart snapshot or from a stored invoice, and its reprint
 * flag then changes when the tax number, the payment stamp and the QR code appear. A context adds
 * what belongs to the shop: company, logo, currency image and QR text. Small block functions turn
 * data and context into parts of the page, the two section builders stack them, and print picks
 * the paper from the settings.
 */
#include "controller/local_controller/local_purchases_cart_controller/purchase_invoice_document.h"

#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document_parts.h"
#include "core/functions/money.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "data/model/purchase_invoice_model.h"
#include "dynamic_currency_image/load_dynamic_currency_image.h"
#include "platform/print_output.h"
#include "platform/settings_store.h"
#include "platform/translator.h"
#include "zatca_settings/zatca_qr_service.h"

#include <QCoroFuture>
#include <QFuture>

#include <exception>
#include <stdexcept>

using namespace pdf;
using namespace sales_document::parts;
using sales_document::money;
using sales_document::wholeNumber;

namespace {

// The title follows the tax amount, not the tax switch: a purchase taxed at 0 percent gets the
// title of one without tax.
QString purchaseTitle(double taxAmount)
{
    return trKey(taxAmount > 0 ? "181" : "180");
}

// Whatever is not "cash" gets the second word, also the empty method of a stored invoice that has
// none.
QString paymentWord(const QString &method)
{
    return trKey(method == QLatin1String("cash") ? "142" : "143");
}

// A reprint ties the supplier's number to the tax charged. A new invoice shows any number on A4,
// but on the roll only one that reads as a whole number above 0: "AB12" or "0" prints on A4 and is
// left out on the roll.
bool showsTaxNumber(const PurchaseDocumentData &d, bool thermal)
{
    if (d.supplierTaxNumber.isEmpty())
        return false;
    if (d.reprint)
        return d.taxAmount > 0;
    if (!thermal)
        return true;
    bool whole = false;
    const qlonglong number = d.supplierTaxNumber.trimmed().toLongLong(&whole);
    return whole && number > 0;
}

const StampLook kA4Stamp{.diameter = 130, .rings = {{0, 3}, {8, 2}, {20, 1}}, .titleSize = 18, .amountSize = 10,
                         .signSize = 14, .dateSize = 8, .titleGap = 6, .dateGap = 4, .reprintDots = true};
const StampLook kRollStamp{.diameter = 100, .rings = {{0, 3}, {8, 2}}, .titleSize = 14, .amountSize = 10,
                           .signSize = 12, .dateSize = 8, .titleGap = 4, .dateGap = 3, .receiptDots = true};

QString statusWord(const PurchaseDocumentData &d)
{
    return sales_document::paymentStatus(d.finalAmount, d.paidAmount);
}

// Cash is stamped with the full amount. A credit purchase gets a stamp only on a reprint with
// payments: with 200 paid of 500 in two payments it shows 200, dated with the first of them.
// Otherwise the block is empty, which thermalInvoice tests for.
Block paymentStamp(const PurchaseDocumentData &d, const PurchaseDocumentContext &c, const StampLook &look)
{
    if (d.paymentMethod == QLatin1String("cash"))
        return stamp(look, trKey("288"), money(d.finalAmount), d.stampDate, c.currency);
    if (d.reprint && d.paidAmount > 0 && d.hasPayments)
        return stamp(look, statusWord(d), money(d.paidAmount), d.firstPaymentDate, c.currency);
    return {};
}

// ---- A4 -------------------------------------------------------------------------------

Block infoLine(const QColor &bar, const QString &key, const QString &value)
{
    return barLine(bar, key, value, 5);
}

Block a4Header(const PurchaseDocumentData &d, const PurchaseDocumentContext &c)
{
    std::vector<Block> info{infoLine(kDarkGrey, trKey("210"), d.invoiceNumber), infoLine(kGrey, trKey("183"), d.dateText)};
    // Without a tax number the line is left out, so no key stands there with nothing behind it.
    if (!c.company.taxNumber.isEmpty())
        info.push_back(infoLine(kLineGrey, trKey("184"), c.company.taxNumber));
    const Block titleBlock = column(
        {box(label(purchaseTitle(d.taxAmount), 14, true, Qt::white),
             {.padding = QMarginsF(12, 5, 12, 5), .background = kDarkGrey, .radius = 6}),
         spacer(8),
         box(column(std::move(info), {.cross = CrossAxis::Start, .spacing = 3}),
             {.padding = QMarginsF(8, 6, 8, 6), .background = kNearWhite, .border = {0.5, kLineGrey}, .radius = 4})},
        {.cross = CrossAxis::Start});

    std::vector<Block> company;
    // The frame is drawn even without a logo, so the company block keeps its height. Its 54 are
    // the image's 50 plus 2 of padding on each side.
    company.push_back(box(c.logo.isNull() ? Block() : image(c.logo, 50, 50),
                          {.padding = QMarginsF(2, 2, 2, 2), .width = 54, .height = 54, .border = {0.5, kLineGrey},
                           .alignment = Alignment{}}));
    company.push_back(spacer(6));
    if (!c.company.name.isEmpty())
        company.push_back(centred(c.company.name, 12, true, kDarkGrey));
    if (!c.company.address.isEmpty())
        company.push_back(centred(c.company.address, 7, false, kGrey));
    const Block companyBlock = box(column(std::move(company), {.cross = CrossAxis::Center}),
                                   {.padding = QMarginsF(10, 8, 10, 8), .border = {0.5, kLineGrey}, .radius = 6});

    std::vector<Block> parts;
    if (c.invoiceBarcode) {
        parts.push_back(invoiceBarcode(d.invoiceNumber));
        parts.push_back(spacer(5));
    }
    // Title and company share the width 3 to 2, after the fixed gap of 20 between them.
    parts.push_back(row({expanded(titleBlock, 3), hspace(20), expanded(column({companyBlock}, {.cross = CrossAxis::End}), 2)},
                        {.cross = CrossAxis::Start}));
    parts.push_back(spacer(8));
    parts.push_back(divider(2, kDarkGrey));
    parts.push_back(spacer(12));
    return column(std::move(parts), {.cross = CrossAxis::Stretch});
}

Block a4Supplier(const PurchaseDocumentData &d)
{
    std::vector<Block> lines;
    if (!d.supplierName.isEmpty())
        lines.push_back(keyedLine(trKey("185"), d.supplierName));
    // Unlike on the roll, the number does not depend on a supplier name being there.
    if (showsTaxNumber(d, false))
        lines.push_back(keyedLine(trKey("186"), d.supplierTaxNumber));
    Block key = label(trKey("187").trimmed(), 8, true, kDarkGrey);
    Block badge = box(label(paymentWord(d.paymentMethod), 8, true, kDarkGrey),
                      {.padding = QMarginsF(6, 1, 6, 1), .background = kLightGrey, .radius = 4});
    // Key and badge trade places with the paragraph direction. Both branches hold the same three
    // blocks, so a change to one belongs in the other too.
    lines.push_back(paragraphDirection() == Qt::LeftToRight ? row({badge, hspace(4), key}) : row({key, hspace(4), badge}));
    return box(row({box({.width = 4, .height = 40, .background = kDarkGrey}), hspace(10),
                    expanded(column(std::move(lines), {.cross = CrossAxis::Start, .spacing = 3}))}),
               {.padding = QMarginsF(8, 6, 0, 6), .background = kNearWhite, .radius = 4});
}

Block a4Lines(const PurchaseDocumentData &d)
{
    std::vector<TableRow> rows = lineTableRows(d.lines);
    // The closing row has six cells, four of them blank. The count has its own badge, so the
    // caption is cut at its first colon: a text like "Items: 3" leaves "Items".
    rows.push_back({{Block(), Block(), Block(), Block(), tableCell(itemCount(d.lines.size()).section(QLatin1Char(':'), 0, 0), 7, true),
                     badgeCell(QString::number(d.lines.size()), kDarkGrey, Qt::white, 20)},
                    kLightGrey});
    return lineTable(std::move(rows), 6, 3);
}

const TotalsBoxLook kTotalsLook{.chipAlign = MainAxis::Start, .chipPadding = QMarginsF(8, 2, 8, 2), .chipRadius = 4,
                                 .lineSize = 7, .lineSignSize = 14, .lineGap = 4, .ruleGap = 5, .finalSize = 8,
                                 .finalSignSize = 14, .finalPadding = QMarginsF(5, 3, 5, 3), .finalRadius = 3,
                                 .spacing = 2, .padding = QMarginsF(6, 6, 6, 6), .radius = 6};
const ThanksFooterLook kFooterLook{.ruleGap = 4, .thanksGap = 6, .phoneSize = 8, .phoneBold = true,
                                   .phonePadding = QMarginsF(10, 3, 10, 3), .phoneRadius = 8, .dot = 3};

Block a4Totals(const PurchaseDocumentData &d, const PurchaseDocumentContext &c)
{
    std::vector<TotalsBoxLine> lines{{trKey("198"), money(d.totalAmount)}};
    if (d.taxAmount > 0)
        lines.push_back({trKey("205").trimmed(), money(d.taxAmount)});
    // The discount line is there even without a discount, then as a plain zero with no minus sign.
    // The tax line above is dropped at 0, and the roll drops both.
    lines.push_back({trKey("199"), d.discountAmount > 0 ? QStringLiteral("-") + money(d.discountAmount) : money(0)});
    return totalsBox(kTotalsLook, lines, {trKey("200"), money(d.finalAmount)}, c.currency);
}

// ---- thermal --------------------------------------------------------------------------

Block framed(Block content, double border = 0.5, const QMarginsF &padding = QMarginsF(5, 4, 5, 4))
{
    return box(std::move(content), {.padding = padding, .border = {border, kLineGrey}, .radius = 4});
}

Block stretched(std::vector<Block> children, double spacing = 2)
{
    return column(std::move(children), {.cross = CrossAxis::Stretch, .spacing = spacing});
}

Block rollCompany(const PurchaseDocumentData &d, const PurchaseDocumentContext &c)
{
    std::vector<Block> texts;
    if (!c.company.name.isEmpty())
        texts.push_back(centred(c.company.name, 12, true));
    if (!c.company.address.isEmpty())
        texts.push_back(centred(c.company.address, 8));
    std::vector<Block> head;
    // The gap belongs to the logo, so without one the texts get the full width.
    if (!c.logo.isNull()) {
        head.push_back(image(c.logo, 45, 45));
        head.push_back(hspace(6));
    }
    if (!texts.empty())
        head.push_back(expanded(column(std::move(texts), {.cross = CrossAxis::Stretch})));
    // Number and date pass through the same helper and so get equal shares of the row.
    auto pair = [](const char *key, const QString &value) {
        return expanded(framed(stretched({centred(trKey(key), 8, true), amountText(value, {.size = 9})}), 0.3));
    };
    std::vector<Block> parts;
    // With no logo, name or address there is no row at all, which also avoids the column's spacing
    // around an empty one.
    if (!head.empty())
        parts.push_back(row(std::move(head), {.main = MainAxis::Center}));
    parts.push_back(framed(centred(purchaseTitle(d.taxAmount), 13, true), 0.5));
    parts.push_back(row({pair("230", d.invoiceNumber), hspace(4), pair("231", d.dateText)}));
    if (!c.company.taxNumber.isEmpty())
        parts.push_back(centred(trKey("184") + embedded(c.company.taxNumber), 8));
    return framed(stretched(std::move(parts), 4));
}

Block rollSupplier(const PurchaseDocumentData &d)
{
    std::vector<Block> lines;
    // On the roll the tax number stands under the supplier's heading, so a supplier without a name
    // prints neither. The payment method below prints in any case.
    if (!d.supplierName.isEmpty()) {
        lines.push_back(centred(trKey("232"), 10, true));
        lines.push_back(divider(0.3, kLineGrey, 2));
        lines.push_back(label(trKey("185") + embedded(d.supplierName), 9));
        if (showsTaxNumber(d, true))
            lines.push_back(label(trKey("186") + embedded(d.supplierTaxNumber), 9));
    }
    lines.push_back(label(trKey("187") + paymentWord(d.paymentMethod), 9));
    return framed(stretched(std::move(lines)));
}

Block rollLines(const PurchaseDocumentData &d)
{
    // The shares are 4, 2, 2 and 2 of 10: the name gets two fifths, each figure one fifth. Heading
    // and lines both go through this helper, which keeps the columns aligned.
    auto columns = [](Block name, Block price, Block quantity, Block total) {
        return row({expanded(std::move(name), 4), expanded(std::move(price), 2), expanded(std::move(quantity), 2),
                    expanded(std::move(total), 2)},
                   {.cross = CrossAxis::Start});
    };
    // 7 pt: "Quantity" must fit a fifth of a 58 mm roll without breaking.
    std::vector<Block> parts{columns(label(trKey("188"), 7, true), centred(trKey("58"), 7, true),
                                     centred(trKey("59"), 7, true), centred(trKey("189"), 7, true)),
                             divider(1, Qt::black, 2)};
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        const SalesDocumentLine &line = d.lines[i];
        // The amount is printed as the data carries it, not worked out again from price and
        // quantity, so it agrees with the total it was added into.
        parts.push_back(columns(label(line.name, 8), amountText(money(line.unitPrice), {.size = 8}),
                                centred(wholeNumber(line.quantity), 8), amountText(money(line.amount), {.size = 8})));
        if (!line.unit.isEmpty())
            parts.push_back(label(trKey("190") + embedded(line.unit), 7, false, kGrey));
        // Dividers go between lines only; the frame closes the last one.
        if (i + 1 < d.lines.size())
            parts.push_back(divider(0.3, kLineGrey, 2));
    }
    return framed(stretched(std::move(parts)));
}

Block rollTotals(const PurchaseDocumentData &d, const PurchaseDocumentContext &c)
{
    std::vector<Block> lines{centred(itemCount(d.lines.size()), 9, true), divider(0.3, kLineGrey, 2),
                             totalsLine(trKey("191"), money(d.totalAmount), c.currency, 8, false, 12)};
    // The percent is set into the label: the text of "192" is followed by the percent and then
    // "%):", so its translations have to leave the bracket open.
    if (d.taxAmount > 0)
        lines.push_back(totalsLine(trKey("192") + d.taxPercentText + QStringLiteral("%):"), money(d.taxAmount),
                                   c.currency, 8, false, 12));
    if (d.discountAmount > 0)
        lines.push_back(totalsLine(trKey("212"), QStringLiteral("-") + money(d.discountAmount), c.currency, 8, false, 12));
    lines.push_back(framed(totalsLine(trKey("194"), money(d.finalAmount), c.currency, 11, true, 14), 0.8));
    return framed(stretched(std::move(lines)));
}

// The thermal body stretches its children over the full width; inside this row the stamp and the
// QR frame keep their own width and sit in the middle.
Block centredRow(Block child)
{
    return row({std::move(child)}, {.main = MainAxis::Center});
}

} // namespace

PurchaseDocumentData PurchaseDocumentData::fromSnapshot(const PurchaseSnapshot &p, const QString &invoiceNumber,
                                                        const QDateTime &now)
{
    // The amounts come from the snapshot's own totals, so the paper shows what the save computed
    // from the same copy.
    PurchaseDocumentData d;
    d.invoiceNumber = invoiceNumber;
    d.dateText = now.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    d.stampDate = now.toString(QStringLiteral("yyyy-MM-dd"));
    // Without a supplier both fields stay empty, and the layouts then skip their lines.
    if (p.supplier) {
        d.supplierName = p.supplier->name.value_or(QString());
        d.supplierTaxNumber = p.supplier->taxNumber.value_or(QString()).trimmed();
    }
    d.paymentMethod = p.paymentMethod;
    d.taxEnabled = p.taxEnabled;
    d.taxPercentText = p.taxPercentText;
    d.totalAmount = p.totalAmount();
    d.taxAmount = p.taxAmount();
    d.discountAmount = p.discountAmount();
    d.finalAmount = p.finalAmount();
    for (const CartItemsModel &line : p.lines) {
        SalesDocumentLine l;
        // The name is settled here, when the data is built, from the two stored names; a missing
        // one is passed on as empty text.
        l.name = translateDatabase(line.items.itemsNameAr.value_or(QString()), line.items.itemsNameEn.value_or(QString()));
        l.quantity = static_cast<double>(line.quantity);
        l.unitPrice = line.price;
        l.amount = line.total();
        l.addonsTotal = line.addonsTotal;
        l.unit = line.unit.value_or(QString());
        d.lines.push_back(std::move(l));
    }
    return d;
}

// Rebuilds the data from the stored record. Nothing is calculated again, so a reprint shows the
// amounts as they were saved, and a missing amount counts as 0.
PurchaseDocumentData PurchaseDocumentData::fromSavedInvoice(const PurchaseInvoiceModel &invoice)
{
    PurchaseDocumentData d;
    d.reprint = true;
    d.invoiceNumber = QString::number(invoice.id.value_or(0));
    const QString created = invoice.createdAt.value_or(QString());
    // Keeps what stands before the "T" of the timestamp; a text without one stays whole. So a
    // reprint carries the date of the purchase, without a time of day.
    d.dateText = created.section(QLatin1Char('T'), 0, 0);
    d.stampDate = d.dateText;
    d.supplierName = invoice.supplierName.value_or(QString());
    d.supplierTaxNumber = invoice.supplierTaxNumber.value_or(QString()).trimmed();
    d.paymentMethod = invoice.selectedPaymentMethod.value_or(QString());
    // Whole percents only: 15.0 prints as "15", and 14.6 does too.
    d.taxPercentText = QString::number(qRound64(invoice.taxPercent.value_or(0)));
    // The switch is not read from the record but inferred from whether tax was charged.
    d.taxEnabled = invoice.taxAmount.value_or(0) != 0;
    d.totalAmount = invoice.totalAmount.value_or(0);
    d.taxAmount = invoice.taxAmount.value_or(0);
    d.discountAmount = invoice.discountAmount.value_or(0);
    d.finalAmount = invoice.finalAmount.value_or(0);
    d.paidAmount = invoice.paidAmount.value_or(0);
    d.hasPayments = !invoice.payments.empty();
    // front() is undefined on an empty list, so the date is read only when there are payments.
    if (d.hasPayments)
        d.firstPaymentDate = invoice.payments.front().paymentDate.value_or(QString());
    for (const PurchaseInvoiceDetailModel &line : invoice.details) {
        SalesDocumentLine l;
        l.name = line.productName.value_or(QString());
        l.quantity = line.quantity.value_or(0);
        l.unitPrice = line.unitPrice.value_or(0);
        l.amount = line.totalPrice.value_or(0);
        l.unit = line.unit.value_or(QString());
        d.lines.push_back(std::move(l));
    }
    return d;
}

namespace purchase_document {

// A new invoice follows the tax switch, a reprint the amount charged. A purchase with tax on at 0
// percent therefore has the QR code when first printed, but not when reprinted from the record.
bool showsQr(const PurchaseDocumentData &data)
{
    return data.reprint ? data.taxAmount != 0 : data.taxEnabled;
}

Section a4Invoice(const PurchaseDocumentData &data, const PurchaseDocumentContext &context)
{
    Section s;
    s.format = PageFormat::a4(15);
    s.theme.face = FontFace::BoldOnly;
    s.theme.direction = Qt::RightToLeft;
    // The lambda holds copies of data and context because the header is drawn during layout, after
    // this function has returned; captured references would dangle by then.
    s.header = [data, context](const PageContext &) { return a4Header(data, context); };
    // The bordered square stays when there is no QR code, only empty, so the row of totals, stamp
    // and code keeps its layout.
    const Block qr = box(showsQr(data) ? qrSymbol(context.qrText) : Block(),
                         {.padding = QMarginsF(3, 3, 3, 3), .width = 66, .height = 66, .border = {0.5, kLineGrey},
                          .radius = 4, .alignment = Alignment{}});
    s.body = {a4Supplier(data),
              spacer(8),
              a4Lines(data),
              spacer(8),
              label(itemCount(data.lines.size()), 10),
              spacer(8),
              row({a4Totals(data, context), paymentStamp(data, context, kA4Stamp), qr},
                  {.main = MainAxis::SpaceBetween, .cross = CrossAxis::Start}),
              spacer(8),
              thanksFooter(kFooterLook, context.company.phone)};
    return s;
}

Section thermalInvoice(const PurchaseDocumentData &data, const PurchaseDocumentContext &context)
{
    std::vector<Block> body;
    if (context.invoiceBarcode)
        body.push_back(box(invoiceBarcode(data.invoiceNumber), {.padding = QMarginsF(0, 4, 0, 0)}));
    body.push_back(rollCompany(data, context));
    body.push_back(rollSupplier(data));
    body.push_back(rollLines(data));
    body.push_back(rollTotals(data, context));
    // Unlike A4, the roll leaves out the whole frame with its heading, so no paper goes to an
    // empty square.
    if (showsQr(data)) {
        body.push_back(spacer(10));
        body.push_back(centredRow(framed(stretched({centred(trKey("233"), 8, true), spacer(2), qrSymbol(context.qrText)}))));
    }
    // Tested before it is added, so an invoice without a stamp does not get the two gaps of 10
    // either.
    if (Block seal = paymentStamp(data, context, kRollStamp); !seal.isEmpty()) {
        body.push_back(spacer(10));
        body.push_back(centredRow(std::move(seal)));
        body.push_back(spacer(10));
    }
    std::vector<Block> footer{centred(trKey("195"), 10, true)};
    if (!context.company.phone.isEmpty())
        footer.push_back(centred(trKey("196") + embedded(context.company.phone), 8));
    footer.push_back(centred(trKey("234"), 8));
    body.push_back(framed(stretched(std::move(footer))));

    Section s;
    s.format = PageFormat::roll(58);
    s.theme.face = FontFace::BoldOnly;
    s.theme.direction = Qt::RightToLeft;
    s.body = {box(stretched(std::move(body), 8), {.padding = QMarginsF(8, 5, 8, 5)})};
    return s;
}

Document document(const PurchaseDocumentData &data, const PurchaseDocumentContext &context, bool thermal)
{
    Document doc;
    // The roll is added as one page, while A4 is added as a flow with its own header.
    if (thermal)
        doc.addPage(thermalInvoice(data, context));
    else
        doc.addFlow(a4Invoice(data, context));
    return doc;
}

// Loads the company on the calling thread and returns when it is done; the print overload below
// that takes a time waits for a worker instead.
PurchaseDocumentContext loadContext(const PurchaseDocumentData &data, const QDateTime &invoiceTime)
{
    return contextOf(data, document_company::load(), invoiceTime);
}

// The QR text gets the time passed in, not the printed date, and both amounts as text from
// money_round.
PurchaseDocumentContext contextOf(const PurchaseDocumentData &data, const document_company::Header &header,
                                  const QDateTime &invoiceTime)
{
    // The barcode flag is not set here, so it keeps the struct's initial value unless a caller
    // changes it.
    PurchaseDocumentContext context;
    context.company = header.company;
    context.logo = header.logo;
    context.currency = loadDynamicCurrencyImage().image;
    context.qrText = ZatcaQRService::generateQRCode(context.company.name, context.company.taxNumber, invoiceTime,
                                                    money_round::text(data.finalAmount),
                                                    money_round::text(data.taxAmount));
    return context;
}

QString shareFileName(const QString &invoiceNumber)
{
    return trKey("179") + invoiceNumber + QStringLiteral(".pdf");
}

// For callers with no context at hand. The data is moved on only after contextOf has read the
// amounts from it; both steps in one call would leave that order open.
QCoro::Task<void> print(PurchaseDocumentData data, QDateTime invoiceTime)
{
    const document_company::Header header = co_await document_company::loadOnWorker();
    PurchaseDocumentContext context = contextOf(data, header, invoiceTime);
    co_await print(std::move(data), std::move(context));
}

QCoro::Task<void> print(PurchaseDocumentData data, PurchaseDocumentContext context)
{
    MyServices *services = MyServices::find();
    // Paper and printer settings come from the store, so without it nothing can be printed. The
    // exception reaches the awaiting caller; the cart controller turns it into a message.
    if (!services)
        throw std::runtime_error("No settings");
    SettingsStore &store = services->store();
    // Read for each print, so a change of paper applies from the next one on, also to a purchase
    // saved before.
    const bool thermal = printing::thermalPaper(store);
    printing::Output options;
    options.shareFileName = shareFileName(data.invoiceNumber);
    options.dialogFormat = printing::paperDialogFormat(store);
    options.jobName = trKey("180").trimmed() + QLatin1Char(' ') + data.invoiceNumber;
    co_await printing::output(store, document(data, context, thermal), options);
}

} // namespace purchase_document
