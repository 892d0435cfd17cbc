// The same amount shows the same cents wherever it is shown or printed: the counter's
// screen, the receipt and the A4 invoice with their QR code, the purchase invoice, the
// return, the printed invoices list and the paid stamp. Each place is compared with one hand
// computation of the cents (half a cent away from zero, on the decimal amount).
#include "controller/local_controller/local_invoices_browser/invoice_list_print.h"
#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/local_controller/local_purchases_cart_controller/purchase_invoice_document.h"
#include "controller/local_controller/local_returns_controller/return_document.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_cart.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_run.h"
#include "platform/clock.h"
#include "sale_print_fixture.h"
#include "support/cart_items.h"
#include "support/coro_wait.h"
#include "core/functions/money.h"

#include <utility>

namespace {

struct Amount {
    double price;          // one line of one piece, VAT 15 %
    const char *vat;       // by hand
    const char *net;
};

// 14.10 × 15 % = 2.115, 4.30 → 0.645, 23.10 → 3.465, 2.30 → 0.345, 41.50 → 6.225, 99.90
// → 14.985: each a half cent that binary arithmetic keeps just below or just above.
const Amount kAmounts[] = {{14.10, "2.12", "16.22"}, {4.30, "0.65", "4.95"},   {23.10, "3.47", "26.57"},
                           {2.30, "0.35", "2.65"},   {41.50, "6.23", "47.73"}, {99.90, "14.99", "114.89"}};

ItemsModel item(const QString &nameAr, const QString &nameEn)
{
    ItemsModel m;
    m.itemsId = QStringLiteral("1");
    m.itemsNameAr = nameAr;
    m.itemsNameEn = nameEn;
    return m;
}

class MoneyPlaces : public SalePrintFixture {
protected:
    MoneyPlaces() { Clock::install(&clock); }
    ~MoneyPlaces() override { Clock::install(nullptr); }

    static SaleSnapshot sale(double price)
    {
        SaleSnapshot s;
        s.lines.emplace_back(item(QStringLiteral("قهوة"), QStringLiteral("Coffee")), 1, price, std::nullopt);
        s.paymentMethod = QStringLiteral("cash");
        s.paymentChoice = QStringLiteral("cash_payment");
        s.taxEnabled = true;
        s.taxPercentText = QStringLiteral("15");
        s.discountPercentText = QStringLiteral("0");
        return s;
    }

    static PurchaseSnapshot purchase(double price)
    {
        PurchaseSnapshot p;
        p.lines.emplace_back(cartItem(1, "قهوة", "Coffee"), 1, price, std::nullopt);
        p.paymentMethod = QStringLiteral("cash");
        p.taxEnabled = true;
        p.taxPercentText = QStringLiteral("15");
        p.discountPercentText = QStringLiteral("0");
        return p;
    }

    FixedClock clock{QDateTime(QDate(2026, 3, 1), QTime(9, 5))};
};

} // namespace

TEST_F(MoneyPlaces, EveryPlaceShowsTheHandComputedCents)
{
    addCompany();
    setLanguage(QStringLiteral("en"));
    for (const Amount &a : kAmounts) {
        SCOPED_TRACE(a.price);
        const QString vat = QLatin1String(a.vat);
        const QString net = QLatin1String(a.net);

        // The counter's screen writes money with the one formatter the papers use.
        const SaleSnapshot s = sale(a.price);
        EXPECT_EQ(money_round::text(s.taxAmount()), vat);
        EXPECT_EQ(money_round::text(s.finalAmount()), net);

        // The receipt and the A4 invoice, and the QR code each carries.
        for (const QString paper : {QStringLiteral("حراري"), QStringLiteral("A4")}) {
            SCOPED_TRACE(paper.toStdString());
            db.store().setString(QStringLiteral("paper_size"), paper);
            printer.jobs.clear();
            coro::wait(sale_print::printSale(sale_print::saleDocumentData(s, QStringLiteral("17"), clock.now()),
                                             sale_print::departmentLines(s), clock.now()));
            ASSERT_EQ(printer.jobs.size(), 1u);
            const QByteArray pdf = printer.jobs[0].pdf;
            const QString text = doctools::pdfText(pdf, 1).simplified();
            EXPECT_TRUE(text.contains(vat)) << text;
            EXPECT_TRUE(text.contains(net)) << text;
            const QMap<int, QString> records = qrRecordsAmong(symbolsOf(pdf));
            EXPECT_EQ(records.value(4), net);
            EXPECT_EQ(records.value(5), vat);
        }

        // The purchase invoice of the same figures, and its QR code.
        db.store().setString(QStringLiteral("paper_size"), QStringLiteral("A4"));
        printer.jobs.clear();
        const QDateTime savedAt = clock.now();
        coro::wait(purchase_document::print(PurchaseDocumentData::fromSnapshot(purchase(a.price), QStringLiteral("12"), savedAt), savedAt));
        ASSERT_EQ(printer.jobs.size(), 1u);
        const QString text = textOf(printer.jobs[0].pdf);
        EXPECT_TRUE(text.contains(vat)) << text;
        EXPECT_TRUE(text.contains(net)) << text;
        const QMap<int, QString> records = qrRecordsAmong(symbolsOf(printer.jobs[0].pdf));
        EXPECT_EQ(records.value(4), net);
        EXPECT_EQ(records.value(5), vat);

        // The return of that line, on the roll and on A4, and its QR code.
        ReturnDocumentData returned;
        returned.returnNumber = QStringLiteral("7");
        returned.invoiceNumber = QStringLiteral("17");
        returned.returnTime = clock.now();
        returned.refundMethod = QStringLiteral("نقدي");
        returned.taxed = true;
        returned.taxPercent = 15;
        returned.amounts = return_amounts::compute(a.price, 15, true, 0);
        returned.lines.push_back({QStringLiteral("Coffee"), QString(), 1, a.price, a.price});
        for (const bool roll : {true, false}) {
            SCOPED_TRACE(roll ? "return on the roll" : "return on A4");
            const QByteArray pdf = rendered(return_document::document(returned, return_document::loadContext(returned), roll));
            const QString printed = textOf(pdf);
            EXPECT_TRUE(printed.contains(vat)) << printed.toStdString();
            EXPECT_TRUE(printed.contains(net)) << printed.toStdString();
            const QMap<int, QString> returnRecords = qrRecordsAmong(symbolsOf(pdf));
            EXPECT_EQ(returnRecords.value(4), net);
            EXPECT_EQ(returnRecords.value(5), vat);
        }

        // Paid what the paper asks for, the invoice reads as paid; a cent less, partly paid:
        // the status and the credit purchase's reprinted stamp alike.
        const double stored = purchase(a.price).finalAmount();
        for (const auto &[paid, status] : {std::pair{net.toDouble(), "288"}, std::pair{net.toDouble() - 0.01, "289"}}) {
            SCOPED_TRACE(status);
            EXPECT_EQ(sales_document::paymentStatus(stored, paid), trKey(status));
            PurchaseDocumentData reprint = PurchaseDocumentData::fromSnapshot(purchase(a.price), QStringLiteral("12"), savedAt);
            reprint.reprint = true;
            reprint.paymentMethod = QStringLiteral("deferred");
            reprint.paidAmount = paid;
            reprint.hasPayments = true;
            reprint.firstPaymentDate = QStringLiteral("2026-03-02");
            printer.jobs.clear();
            coro::wait(purchase_document::print(reprint, savedAt));
            ASSERT_EQ(printer.jobs.size(), 1u);
            const QString stamped = textOf(printer.jobs[0].pdf);
            // The stamp: the status word above the amount paid.
            EXPECT_TRUE(stamped.contains(trKey(status) + QLatin1Char(' ') + money_round::text(paid))) << stamped.toStdString();
        }
    }
}

// A purchase of 165.50 with VAT 15 % (24.825) and 5 % off (9.51625): its paper prints each
// figure in cents and they add up, 165.50 + 24.83 − 9.52 = 180.81, the net of the QR code.
TEST_F(MoneyPlaces, APurchasePaperAddsUpInTheCentsItPrints)
{
    addCompany();
    setLanguage(QStringLiteral("en"));
    db.store().setString(QStringLiteral("paper_size"), QStringLiteral("A4"));
    PurchaseSnapshot p = purchase(165.50);
    p.discountPercentText = QStringLiteral("5");
    const QDateTime savedAt = clock.now();
    coro::wait(purchase_document::print(PurchaseDocumentData::fromSnapshot(p, QStringLiteral("12"), savedAt), savedAt));
    ASSERT_EQ(printer.jobs.size(), 1u);
    const QString text = textOf(printer.jobs[0].pdf);
    for (const char *figure : {"165.50", "24.83", "9.52", "180.81"})
        EXPECT_TRUE(text.contains(QLatin1String(figure))) << figure << "\n" << text.toStdString();
    const QMap<int, QString> records = qrRecordsAmong(symbolsOf(printer.jobs[0].pdf));
    EXPECT_EQ(records.value(4), QStringLiteral("180.81"));
    EXPECT_EQ(records.value(5), QStringLiteral("24.83"));
}

// Three sales of 41.50 with VAT (47.725 each) print 47.73 three times, and the list's total
// is their sum: 143.19.
TEST_F(MoneyPlaces, APrintedListTotalsTheRowsItPrints)
{
    invoice_list_print::Sheet sheet;
    for (int i = 0; i < 3; ++i) {
        invoice_list_print::Entry e;
        e.amount = sale(41.50).finalAmount();
        sheet.entries.push_back(e);
    }
    EXPECT_EQ(sales_document::money(sheet.entries[0].amount), "47.73");
    EXPECT_EQ(sales_document::money(invoice_list_print::totalOf(sheet)), "143.19");
}
