#pragma once

#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_view_controller.h"
#include "core/functions/invoice_totals.h"
#include "core/functions/local_time.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "support/temp_database.h"
#include "support/first_read.h"

#include <QDateTime>
#include <QString>

// A shop's saved purchases for the purchase invoices screen: a real database file, a
// fixed clock (the 24-hour window) and recorded snackbars.
struct SavedPurchases {
    TempDatabase t;
    FixedClock clock{QDateTime(QDate(2024, 5, 20), QTime(12, 0))};
    RecordingDialogs dialogs;
    qint64 category = 0;

    SavedPurchases()
    {
        Clock::install(&clock);
        Dialogs::install(&dialogs);
        t.store().setString("id", "1");
        category = t.addCategory();
    }
    ~SavedPurchases()
    {
        Dialogs::install(nullptr);
        Clock::install(nullptr);
    }

    // A purchase as the cart stores it; roundDown: "Change Discount" was on and the net
    // was rounded down.
    qint64 addInvoice(const QDateTime &createdAt, const QString &method = QStringLiteral("cash"), qint64 supplier = 0,
                      double total = 100, double taxPercent = 0, double discountPercent = 0, bool roundDown = false)
    {
        const InvoiceTotals a = invoice_totals::restate(total, taxPercent, discountPercent, roundDown);
        return t.db().insert(
            "INSERT INTO purchases_invoices (supplier_id, total_amount, tax_percent, discount_percent, tax_amount, "
            "discount_amount, final_amount, selected_payment_method, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {supplier ? SqlParam(QString::number(supplier)) : SqlParam(nullptr), a.totalAmount, taxPercent, discountPercent,
             a.taxAmount, a.discountAmount, a.finalAmount, method, localIsoTimestamp(createdAt)});
    }

    qint64 addLine(qint64 invoice, qint64 item, const QString &name, double quantity, double cost, const QString &unit = {})
    {
        return t.db().insert("INSERT INTO purchases_invoice_details (invoice_id, product_id, product_name, quantity, "
                             "unit_price, total_price, unit) VALUES (?, ?, ?, ?, ?, ?, ?)",
                             {invoice, QString::number(item), name, quantity, cost, cost * quantity,
                              unit.isNull() ? QString("") : unit});
    }

    QDateTime hoursAgo(double hours) const { return clock.now().addSecs(static_cast<qint64>(-hours * 3600)); }
};

// A credit purchase on the invoices screen, its controller registered: 10 cartons of tea
// at 5 and 4 bags of sugar at 2.5 (60), 15 % tax and 10 % discount on the amount with tax:
// 60 + 9 − 6.9 = 62.1, owed to the supplier. Tea: 10 cartons in stock and on its unit.
struct TeaAndSugarPurchase : SavedPurchases {
    qint64 tea = 0, sugar = 0, carton = 0, supplier = 0, invoice = 0, teaLine = 0, sugarLine = 0;
    LocalPurchasesInvoiceViewControllerImp *c = nullptr;

    explicit TeaAndSugarPurchase(double ageHours = 2, bool roundDown = false)
    {
        tea = t.addItem(category, "شاي", "Tea");
        sugar = t.addItem(category, "سكر", "Sugar");
        carton = t.addUnit(tea, "كرتون", "Carton", 5, 10);
        t.addStock(tea, "كرتون", 10);
        t.addStock(sugar, "default", 4);
        const InvoiceTotals a = invoice_totals::restate(60, 15, 10, roundDown);
        supplier = t.addSupplier("مورد الشاي", a.finalAmount);
        invoice = addInvoice(hoursAgo(ageHours), "deferred", supplier, 60, 15, 10, roundDown);
        teaLine = addLine(invoice, tea, "شاي", 10, 5, "كرتون");
        sugarLine = addLine(invoice, sugar, "سكر", 4, 2.5);
        c = Registry::instance().putNew<LocalPurchasesInvoiceViewControllerImp>();
        EXPECT_TRUE(first_read::wait(*c));
    }

    double stored(const char *column)
    {
        return sqlvalue::number(
            t.db().queryValue(std::string("SELECT ") + column + " FROM purchases_invoices WHERE id = ?", {invoice}));
    }
    double balance()
    {
        return sqlvalue::number(t.db().queryValue("SELECT balance FROM supplier WHERE id = ?", {supplier}));
    }
    double teaStock() { return t.stockQuantity(tea, "كرتون"); }
    qint64 movements()
    {
        return sqlvalue::integer(t.db().queryValue("SELECT COUNT(*) FROM stock_adjustments"));
    }
};
