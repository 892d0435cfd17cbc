/*
 * Prints a purchase built in memory, without the cart controller, and checks the PDF's text, page
 * size and QR code. Each test sets language and, where it matters, paper size first, because the
 * document is laid out from those settings at print time. PurchasePrint::print turns the snapshot
 * into document data, sends it to the recording printer and hands back the bytes, which the tests
 * then search for figures worked out by hand.
 */
#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/local_controller/local_purchases_cart_controller/purchase_invoice_document.h"
#include "support/cart_items.h"
#include "support/coro_wait.h"
#include "zatca_settings/zatca_qr_service.h"

#include "../sale_print/sale_print_fixture.h"

namespace {

class PurchasePrint : public SalePrintFixture {
protected:
    // Month, day, hour and minute have one digit each, so the expected 2026-03-05 09:07 also tests
    // the zero padding.
    const QDateTime savedAt{QDate(2026, 3, 5), QTime(9, 7)};

    // Tea 3 cartons at 20, coffee 2 at 15, sugar 4 bags at 2.5; tax 15 %, discount 10 %:
    // 100.00, 15.00, 11.50, 103.50.
    static PurchaseSnapshot purchase(const QString &method, bool taxOn = true)
    {
        // The lines give 3 × 20 + 2 × 15 + 4 × 2.5 = 100. The discount is taken after tax: 10 % of
        // 115 = 11.50, net 103.50. With the tax off it is 10 % of 100, which leaves 90.00. The
        // coffee has no unit, so a line without one is printed too.
        PurchaseSnapshot p;
        p.lines.emplace_back(cartItem(1, "شاي أخضر", "Green tea"), 3, 20, QStringLiteral("كرتون"));
        p.lines.emplace_back(cartItem(2, "قهوة", "Coffee"), 2, 15, std::nullopt);
        p.lines.emplace_back(cartItem(3, "سكر", "Sugar"), 4, 2.5, QStringLiteral("كيس"));
        SupplierModel supplier;
        supplier.id = QStringLiteral("4");
        supplier.name = QStringLiteral("مؤسسة النور");
        supplier.taxNumber = QStringLiteral("311111111100003");
        p.supplier = supplier;
        p.paymentMethod = method;
        p.taxEnabled = taxOn;
        p.taxPercentText = taxOn ? QStringLiteral("15") : QStringLiteral("0");
        p.discountPercentText = QStringLiteral("10");
        return p;
    }

    QByteArray print(const PurchaseSnapshot &p, const QString &number = QStringLiteral("12"))
    {
        // Earlier prints of the same test are dropped, so that jobs[0] is the one made here. If
        // nothing was printed, the failed EXPECT does not stop the function, and the check on
        // return avoids reading an empty list.
        printer.jobs.clear();
        coro::wait(purchase_document::print(PurchaseDocumentData::fromSnapshot(p, number, savedAt), savedAt));
        EXPECT_EQ(printer.jobs.size(), 1u);
        return printer.jobs.empty() ? QByteArray() : printer.jobs[0].pdf;
    }
};

} // namespace

// Both papers in both languages: the lines, the figures, the supplier and a QR code that
// carries the time the invoice was stored.
TEST_F(PurchasePrint, A4AndRollCarryThePurchase)
{
    addCompany();
    for (const QString lang : {QStringLiteral("ar"), QStringLiteral("en")}) {
        setLanguage(lang);
        const bool ar = lang == QLatin1String("ar");
        for (const QString paper : {QStringLiteral("A4"), QStringLiteral("حراري")}) {
            SCOPED_TRACE((lang + QLatin1Char(' ') + paper).toStdString());
            const bool thermal = paper != QLatin1String("A4");
            db.store().setString(QStringLiteral("paper_size"), paper);
            const QByteArray pdf = print(purchase(QStringLiteral("cash")));
            keep(pdf, QStringLiteral("purchase-%1-%2").arg(lang, thermal ? "thermal" : "a4"));
            EXPECT_EQ(printer.jobs[0].fileName, ar ? QStringLiteral("فاتورة_مشتريات_12.pdf") : QStringLiteral("Purchase_Invoice_12.pdf"));
            const QList<QSizeF> pages = doctools::pdfPageSizes(pdf);
            ASSERT_EQ(pages.size(), 1);
            EXPECT_NEAR(pages[0].width(), thermal ? 164.41 : 595.28, 0.5);

            const QString text = textOf(pdf);
            // 60.00 is the tea line alone, 3 × 20; the figures after it are the totals. On the
            // roll just the time is looked for, on A4 the date and time together.
            for (const QString &expected :
                 {ar ? QStringLiteral("فاتورة مشتريات ضريبية") : QStringLiteral("Tax Purchase Invoice"),
                  ar ? QStringLiteral("شاي أخضر") : QStringLiteral("Green tea"), QStringLiteral("كرتون"),
                  QStringLiteral("مؤسسة النور"), QStringLiteral("311111111100003"), QStringLiteral("60.00"),
                  QStringLiteral("100.00"), QStringLiteral("15.00"), QStringLiteral("11.50"), QStringLiteral("103.50"),
                  thermal ? QStringLiteral("09:07") : QStringLiteral("2026-03-05 09:07"), ar ? QStringLiteral("مدفوع") : QStringLiteral("Paid"),
                  ar ? QStringLiteral("كاش") : QStringLiteral("Cash")})
                EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text;

            const QMap<int, QString> records = qrRecordsAmong(symbolsOf(pdf));
            // The records are looked up by tag: 1 and 2 are the company's name and tax number,
            // hence addCompany at the start, 3 the time of saving, 4 the net with tax and 5 the
            // tax alone.
            EXPECT_EQ(records.value(1), ar ? QStringLiteral("متجر الأمل") : QStringLiteral("Al Amal Store"));
            EXPECT_EQ(records.value(2), QStringLiteral("300000000000003"));
            EXPECT_EQ(records.value(3), ZatcaQRService::timestampText(savedAt));
            EXPECT_EQ(records.value(4), QStringLiteral("103.50"));
            EXPECT_EQ(records.value(5), QStringLiteral("15.00"));
        }
    }
}

// Untaxed: the plain title, no tax line and no QR code; a credit purchase has no stamp.
TEST_F(PurchasePrint, UntaxedCreditPurchase)
{
    addCompany();
    setLanguage(QStringLiteral("en"));
    for (const QString paper : {QStringLiteral("A4"), QStringLiteral("حراري")}) {
        SCOPED_TRACE(paper.toStdString());
        db.store().setString(QStringLiteral("paper_size"), paper);
        const QByteArray pdf = print(purchase(QStringLiteral("deferred"), false));
        const QString text = textOf(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Purchase Invoice"))) << text;
        // "Purchase Invoice" is also part of "Tax Purchase Invoice", so the check above would pass
        // with either title; this one proves that the plain title was used.
        EXPECT_FALSE(text.contains(QStringLiteral("Tax Purchase Invoice"))) << text;
        EXPECT_FALSE(text.contains(QStringLiteral("Paid"))) << text;
        EXPECT_TRUE(text.contains(QStringLiteral("Credit"))) << text;
        EXPECT_TRUE(text.contains(QStringLiteral("90.00"))) << text;   // 100 less 10 %
        EXPECT_TRUE(symbolsOf(pdf).isEmpty());
    }
}

// A shop without company information still prints.
TEST_F(PurchasePrint, NoCompanyStillPrints)
{
    setLanguage(QStringLiteral("ar"));
    // addCompany is left out on purpose here, so the document has to cope with missing company
    // details; finding the net of 103.50 shows that the page was filled in down to the totals.
    const QByteArray pdf = print(purchase(QStringLiteral("cash")));
    EXPECT_TRUE(textOf(pdf).contains(QStringLiteral("103.50")));
}
