#pragma once

#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"
#include "core/functions/invoice_totals.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "support/temp_database.h"
#include "support/first_read.h"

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

// A sale on the invoices screen, its controller registered: 2 tea at 40 with milk for 4
// and one coffee at 16, ten of each in stock; 15 % tax and 10 % discount:
// 100 + 15 − 11.5 = 103.5.
struct TeaAndCoffeeSale : SavedSales {
    qint64 tea = 0, coffee = 0, invoice = 0, teaLine = 0, coffeeLine = 0;
    LocalSalesInvoiceViewControllerImp *c = nullptr;

    explicit TeaAndCoffeeSale(double ageHours = 2)
    {
        tea = t.addItem(category, "شاي", "Tea");
        coffee = t.addItem(category, "قهوة", "Coffee");
        t.addStock(tea, "default", 10);
        t.addStock(coffee, "default", 10);
        invoice = addInvoice(hoursAgo(ageHours), "cash", 0, 100, 15, 10);
        teaLine = addLine(invoice, tea, "شاي", 2, 40, 4);
        t.db().insert("INSERT INTO sales_invoice_addons (invoice_detail_id, addons_name, addons_price, addons_quantity) "
                      "VALUES (?, 'حليب', 4, 1)",
                      {teaLine});
        coffeeLine = addLine(invoice, coffee, "قهوة", 1, 16);
        c = Registry::instance().putNew<LocalSalesInvoiceViewControllerImp>();
        EXPECT_TRUE(first_read::wait(*c));
    }

    // A column of the sale's stored invoice row.
    double stored(const char *column)
    {
        return sqlvalue::number(
            t.db().queryValue(std::string("SELECT ") + column + " FROM sales_invoices WHERE id = ?", {invoice}));
    }
};
