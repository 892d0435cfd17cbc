#pragma once

#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"

#include <string>

// One tea at 20.00 with 15 % VAT (23.00), paid in cash, of the item `item`.
inline NewSalesInvoice oneTeaSale(qint64 item)
{
    NewSalesInvoice sale;
    sale.items = Json::array({Json{{"product_id", std::to_string(item)}, {"product_name", "شاي"}, {"quantity", 1},
                                   {"unit_price", 20.0}, {"total_price", 20.0}, {"unit", "default"},
                                   {"addons", Json::array()}, {"addons_price", 0}}});
    sale.paymentKind = QStringLiteral("cash_payment");
    sale.paymentMethod = QStringLiteral("cash");
    sale.totalAmount = 20;
    sale.taxPercent = 15;
    sale.taxAmount = 3;
    sale.finalAmount = 23;
    sale.userId = QStringLiteral("1");
    return sale;
}
