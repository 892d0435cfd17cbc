/*
 * Turns a sale snapshot into the records its printouts are built from: the invoice data and the
 * department lines. Both functions only read the snapshot and keep no state between calls.
 * LocalSalesCartController::printInvoice calls them before its first co_await, then puts the
 * signed QR into the invoice record itself.
 */
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_cart.h"

#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_run.h"
#include "core/functions/translate_database.h"

namespace sale_print {

SalesDocumentData saleDocumentData(const SaleSnapshot &sale, const QString &invoiceNumber, const QDateTime &now)
{
    SalesDocumentData d;
    d.kind = SalesDocumentData::Kind::AfterSale;
    d.invoiceNumber = invoiceNumber;
    // Both date texts come from the print time; the time the sale was stored with travels
    // separately, as the invoice time of the QR.
    d.dateText = dateTimeText(now);
    d.stampDate = now.toString(QStringLiteral("yyyy-MM-dd"));
    if (sale.customer) {
        d.customerName = sale.customer->name.value_or(QString());
        d.customerTaxNumber = sale.customer->taxNumber.value_or(QString());
    }
    // A chosen customer without a name counts as none here, though the tax number is still copied.
    d.hasCustomer = sale.customer && !d.customerName.isEmpty();
    d.deliveryNumber = sale.additionalNumber;
    d.paymentMethod = sale.paymentMethod;
    d.cashOrNetwork = sale.paymentChoice;
    d.taxEnabled = sale.taxEnabled;
    d.taxPercentText = sale.taxPercentText;
    d.totalAmount = sale.totalAmount();
    d.taxAmount = sale.taxAmount();
    d.discountAmount = sale.discountAmount();
    d.finalAmount = sale.finalAmount();
    for (const CartItemsModel &item : sale.lines) {
        SalesDocumentLine line;
        line.name = translateDatabase(item.items.itemsNameAr.value_or(QString()), item.items.itemsNameEn.value_or(QString()));
        line.quantity = static_cast<double>(item.quantity);
        line.unitPrice = item.price;
        // 3 pieces at 10.0 with add-ons of 4.5 give an amount of 30.0, the 4.5 staying in
        // addonsTotal.
        line.amount = item.price * static_cast<double>(item.quantity);
        line.addonsTotal = item.addonsTotal;
        line.unit = item.unit.value_or(QString());
        line.addons = item.selectedAddons;
        d.lines.push_back(std::move(line));
    }
    return d;
}

std::vector<department_copies::Line> departmentLines(const SaleSnapshot &sale)
{
    std::vector<department_copies::Line> out;
    // One entry per cart line, in cart order; both names go along, where the invoice line carries
    // a single translated one.
    for (const CartItemsModel &item : sale.lines)
        out.push_back({item.items.categoryId(), item.items.itemsNameAr.value_or(QString()),
                       item.items.itemsNameEn.value_or(QString()), item.quantity, item.selectedAddons});
    return out;
}

} // namespace sale_print
