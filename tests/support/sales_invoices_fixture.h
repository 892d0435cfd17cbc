#pragma once

#include "core/functions/invoice_totals.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "support/temp_database.h"

#include <QDateTime>
#include <QString>

// A shop's saved sales for the sales invoices screen: a real database file, a fixed
// clock (the 24-hour window) and recorded snackbars.
struct SavedSales {
    TempDatabase t;
    FixedClock clock{QDateTime(QDate(2024, 5, 20), QTime(12, 0))};
    RecordingDialogs dialogs;
    qint64 category = 0;

    SavedSales()
    {
        Clock::install(&clock);
        Dialogs::install(&dialogs);
        t.store().setString("id", "1");
        category = t.addCategory();
    }
    ~SavedSales()
    {
        Dialogs::install(nullptr);
        Clock::install(nullptr);
    }

    // An invoice written as the sales screen stores it: amounts by the one formula from
    // the given lines total.
    qint64 addInvoice(const QDateTime &createdAt, const QString &method = QStringLiteral("cash"), qint64 customer = 0,
                      double total = 100, double taxPercent = 0, double discountPercent = 0,
                      const QString &deliveryNumber = {})
    {
        const InvoiceTotals a = invoice_totals::compute(total, taxPercent, discountPercent);
        return t.db().insert(
            "INSERT INTO sales_invoices (customer_id, delivery_number, total_amount, tax_percent, discount_percent, tax_amount, "
            "discount_amount, final_amount, selected_payment_method, selected_network_or_cash_payment, created_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'cash_payment', ?)",
            {customer ? SqlParam(QString::number(customer)) : SqlParam(nullptr),
             deliveryNumber.isEmpty() ? SqlParam(nullptr) : SqlParam(deliveryNumber), a.totalAmount, taxPercent,
             discountPercent, a.taxAmount, a.discountAmount, a.finalAmount, method, localIsoTimestamp(createdAt)});
    }

    qint64 addLine(qint64 invoice, qint64 item, const QString &name, double quantity, double price, double addons = 0,
                   const QString &unit = {})
    {
        return t.db().insert("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, "
                             "addons_price, total_price, unit) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                             {invoice, QString::number(item), name, quantity, price, addons,
                              invoice_totals::lineTotal(price, quantity, addons), unit.isNull() ? QString("") : unit});
    }

    QDateTime hoursAgo(double hours) const { return clock.now().addSecs(static_cast<qint64>(-hours * 3600)); }
};
