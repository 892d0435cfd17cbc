#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_cart.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_run.h"
#include "controller/settings/printing_settings_controller.h"
#include "platform/clock.h"
#include "sale_print_fixture.h"
#include "support/coro_wait.h"
#include "zatca_settings/zatca_qr_service.h"

namespace {

using Job = RecordingPrintService::Job;

ItemsModel item(const QString &id, const QString &nameAr, const QString &nameEn, const QString &category = {})
{
    ItemsModel m;
    m.itemsId = id;
    m.itemsNameAr = nameAr;
    m.itemsNameEn = nameEn;
    m.itemsCategoriesId = category;
    return m;
}

// Juice: 3 × 2.50 with one add-on of 1.00 twice; tea: 2 × 10.00 without add-ons.
SaleSnapshot cashSale()
{
    SaleSnapshot s;
    s.lines.emplace_back(item("1", QStringLiteral("عصير برتقال"), QStringLiteral("Orange juice"), QStringLiteral("1")),
                         3, 2.5, QStringLiteral("كوب"),
                         std::vector<InvoiceAddonsModel>{InvoiceAddonsModel(QStringLiteral("ثلج"), 1, 2)}, 2.0);
    s.lines.emplace_back(item("2", QStringLiteral("شاي أخضر"), QStringLiteral("Green tea"), QStringLiteral("2")), 2, 10,
                         std::nullopt);
    CustomersModel customer;
    customer.name = QStringLiteral("محمد أحمد");
    customer.taxNumber = QStringLiteral("310000000000003");
    s.customer = customer;
    s.customerName = QStringLiteral("محمد أحمد");
    s.paymentMethod = QStringLiteral("cash");
    s.paymentChoice = QStringLiteral("exchange_payment");
    s.taxEnabled = true;
    s.taxPercentText = QStringLiteral("15");
    s.discountPercentText = QStringLiteral("0");
    return s;
}

class AfterSalePrint : public SalePrintFixture {
protected:
    AfterSalePrint() { Clock::install(&clock); }
    ~AfterSalePrint() override { Clock::install(nullptr); }

    void print(const SaleSnapshot &sale, const QString &number = QStringLiteral("125"))
    {
        coro::wait(sale_print::printSale(sale_print::saleDocumentData(sale, number, clock.now()),
                                         sale_print::departmentLines(sale), saleTime));
    }

    QByteArray jobPdf(const Job &job) { return job.kind == Job::Share ? job.pdf : rendered(job.document); }

    FixedClock clock{QDateTime(QDate(2026, 3, 1), QTime(9, 5))};
    QDateTime saleTime{QDate(2026, 3, 1), QTime(9, 4, 30)};
};

// The receipt and the A4 invoice carry the sale's figures in their texts and QR code, in
// both languages; the QR code's time is the sale's.
TEST_F(AfterSalePrint, ReceiptAndA4CarryTheSaleFigures)
{
    addCompany();
    db.store().setBool(QStringLiteral("use_additions"), true);
    db.store().setBool(QStringLiteral("use_stamp"), true);
    db.store().setBool(QStringLiteral("use_invoice_barcode"), true);
    db.store().setString(QStringLiteral("name"), QStringLiteral("سارة"));
    // 7.50 + 2.00 + 20.00 = 29.50; VAT 4.425 and net 33.925 print as 4.43 and 33.93 on paper
    // and in the QR code alike (the half cent of the decimal amount away from zero).
    for (const QString lang : {QStringLiteral("ar"), QStringLiteral("en")}) {
        setLanguage(lang);
        const bool ar = lang == QLatin1String("ar");
        for (const QString paper : {QStringLiteral("حراري"), QStringLiteral("A4")}) {
            SCOPED_TRACE((lang + QLatin1Char(' ') + paper).toStdString());
            const bool thermal = paper != QLatin1String("A4");
            db.store().setString(QStringLiteral("paper_size"), paper);
            printer.jobs.clear();
            print(cashSale());
            ASSERT_EQ(printer.jobs.size(), 1u);
            const QByteArray pdf = printer.jobs[0].pdf;
            EXPECT_EQ(printer.jobs[0].fileName, ar ? QStringLiteral("فاتورة_مبيعات_125.pdf") : QStringLiteral("Sales_Invoice125.pdf"));
            keep(pdf, QStringLiteral("sale-%1-%2").arg(lang, thermal ? "thermal" : "a4"));
            if (thermal) {
                // The receipt, then the cashier copy.
                ASSERT_EQ(doctools::pdfPageSizes(pdf).size(), 2);
                const QString cashier = doctools::pdfText(pdf, 2).simplified();
                EXPECT_TRUE(cashier.contains(ar ? QStringLiteral("نسخة الكاشير") : QStringLiteral("Cashier Copy"))) << cashier;
                EXPECT_TRUE(cashier.contains(QStringLiteral("9.50"))) << cashier;   // 7.50 + its add-ons
                EXPECT_TRUE(cashier.contains(QStringLiteral("33.93"))) << cashier;
            }
            const QString text = doctools::pdfText(pdf, 1).simplified();
            for (const QString &expected :
                 {ar ? QStringLiteral("عصير برتقال") : QStringLiteral("Orange juice"), QStringLiteral("ثلج"),
                  QStringLiteral("7.50"), QStringLiteral("2.00"), QStringLiteral("20.00"), QStringLiteral("29.50"),
                  QStringLiteral("4.43"), QStringLiteral("33.93"), QStringLiteral("125"), QStringLiteral("2026-03-01 09:05"),
                  QStringLiteral("محمد أحمد"), ar ? QStringLiteral("شبكة") : QStringLiteral("Network"),
                  ar ? QStringLiteral("مدفوع") : QStringLiteral("Paid"), QStringLiteral("سارة")})
                EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text;

            const QStringList symbols = symbolsOf(pdf);
            EXPECT_TRUE(symbols.contains(QStringLiteral("125"))) << symbols.join(QLatin1Char('|'));
            const QMap<int, QString> records = qrRecordsAmong(symbols);
            EXPECT_EQ(records.value(1), ar ? QStringLiteral("متجر الأمل") : QStringLiteral("Al Amal Store"));
            EXPECT_EQ(records.value(2), QStringLiteral("300000000000003"));
            EXPECT_EQ(records.value(3), ZatcaQRService::timestampText(saleTime));
            EXPECT_EQ(records.value(4), QStringLiteral("33.93"));
            EXPECT_EQ(records.value(5), QStringLiteral("4.43"));
        }
    }
}

// What the layouts leave out: tax off drops the title, tax lines and QR; no customer
// drops the payment line; no stamp unless switched on; no add-on rows unless switched on.
// Subtotal 59.25, VAT 15 % and a 10 % discount on the amount with VAT: 61.32375, a net of
// 61.32 whose taxable part is 53.32 with 8.00 of VAT, as its e-invoice states them. Paper
// prints them and their QR code, with the discount before VAT that makes the printed
// figures add up to the cent: 59.25 − 5.93 + 8.00 = 61.32. A net rounded down to 61.00
// is 53.04 + 7.96, its rounding in the discount.
TEST_F(AfterSalePrint, PrintedTotalsAddUpToTheCent)
{
    addCompany();
    setLanguage(QStringLiteral("en"));
    struct Case {
        bool roundDown;
        const char *discount, *vat, *net;
    };
    for (const Case &c : {Case{false, "-5.93", "8.00", "61.32"}, Case{true, "-6.21", "7.96", "61.00"}}) {
        SaleSnapshot sale = cashSale();
        sale.lines.clear();
        sale.lines.emplace_back(item("3", QStringLiteral("قهوة"), QStringLiteral("Coffee")), 3, 19.75, std::nullopt);
        sale.discountPercentText = QStringLiteral("10");
        sale.roundDown = c.roundDown;
        for (const QString paper : {QStringLiteral("حراري"), QStringLiteral("A4")}) {
            SCOPED_TRACE((paper + (c.roundDown ? " rounded down" : "")).toStdString());
            db.store().setString(QStringLiteral("paper_size"), paper);
            printer.jobs.clear();
            print(sale);
            ASSERT_EQ(printer.jobs.size(), 1u);
            const QByteArray pdf = printer.jobs[0].pdf;
            keep(pdf, QStringLiteral("sale-totals-%1%2").arg(paper == "A4" ? "a4" : "thermal", c.roundDown ? "-down" : ""));
            const QString text = doctools::pdfText(pdf, 1).simplified();
            for (const QString &expected : {QStringLiteral("59.25"), QString::fromLatin1(c.vat), QString::fromLatin1(c.net)})
                EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text;
            // The thermal receipt prints the discount without its sign.
            const QString discount = QString::fromLatin1(c.discount).mid(paper == "A4" ? 0 : 1);
            EXPECT_TRUE(text.contains(discount)) << discount.toStdString() << "\n" << text;
            EXPECT_FALSE(text.contains(QStringLiteral("8.89"))) << text;
            const QMap<int, QString> records = qrRecordsAmong(symbolsOf(pdf));
            EXPECT_EQ(records.value(4), QString::fromLatin1(c.net));
            EXPECT_EQ(records.value(5), QString::fromLatin1(c.vat));
        }
    }
}

TEST_F(AfterSalePrint, OptionalBlocksFollowTheSaleAndSettings)
{
    addCompany(QString(), true, QStringLiteral("0"));
    setLanguage(QStringLiteral("en"));
    SaleSnapshot sale = cashSale();
    sale.customer.reset();
    sale.taxEnabled = false;
    for (const QString paper : {QStringLiteral("حراري"), QStringLiteral("A4")}) {
        SCOPED_TRACE(paper.toStdString());
        db.store().setString(QStringLiteral("paper_size"), paper);
        printer.jobs.clear();
        print(sale);
        ASSERT_EQ(printer.jobs.size(), 1u);
        const QByteArray pdf = printer.jobs[0].pdf;
        const QString text = doctools::pdfText(pdf, 1).simplified();
        EXPECT_TRUE(text.contains(QStringLiteral("Sales Invoice"))) << text;
        for (const char *absent : {"Sales Tax Invoice", "Payment Method", "Paid", "ثلج", "Return Terms", "Tax Number"})
            EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent << "\n" << text;
        EXPECT_TRUE(text.contains(QStringLiteral("29.50"))) << text;
        for (const QString &s : symbolsOf(pdf))
            EXPECT_LT(s.size(), 20) << "no QR code expected";
    }
}

TEST_F(AfterSalePrint, CopiesRoutesAndPausesFollowThePrintSettings)
{
    addCompany();
    db.store().setString(QStringLiteral("paper_size"), QStringLiteral("حراري"));

    // Two copies, printing on, no printer configured yet: the first receipt asks, and the
    // printer chosen there takes its cashier copy and the second copy, never the system's
    // default; one second before each cashier copy.
    db.store().setBool(QStringLiteral("auto_print"), true);
    db.store().setInt(QStringLiteral("number_of_copies"), 2);
    printer.installed = {{QStringLiteral("Office A4"), true}, {QStringLiteral("Receipt 80mm"), false}};
    printer.dialogChooses = QStringLiteral("Receipt 80mm");
    print(cashSale());
    ASSERT_EQ(printer.jobs.size(), 4u);
    EXPECT_EQ(printer.jobs[0].kind, Job::Dialog);
    EXPECT_NEAR(printer.jobs[0].format.width, pdf::mm(50), 0.01);
    for (std::size_t i = 0; i < printer.jobs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(printer.jobs[i].printer, QStringLiteral("Receipt 80mm"));
        if (i > 0)
            EXPECT_EQ(printer.jobs[i].kind, Job::Direct);
    }
    // The second and fourth jobs are the one-page cashier copies.
    for (std::size_t i : {1u, 3u})
        EXPECT_TRUE(doctools::pdfText(rendered(printer.jobs[i].document), 1).contains(QStringLiteral("نسخة الكاشير")));
    EXPECT_EQ(pauses, (std::vector<int>{1000, 1000}));
    EXPECT_TRUE(db.store().boolean(QStringLiteral("printer_configured")));
    printer.dialogChooses.clear();

    // Configured, 80 mm paper, no cashier copy: straight to the first printer, 72 mm pages.
    printer.jobs.clear();
    pauses.clear();
    printer.installed = {{QStringLiteral("First"), false}, {QStringLiteral("Second"), false}};
    db.store().setString(QStringLiteral("thermal_paper_size"), QStringLiteral("80mm"));
    db.store().setBool(QStringLiteral("print_cashier_copy"), false);
    print(cashSale());
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_EQ(printer.jobs[0].kind, Job::Direct);
    EXPECT_EQ(printer.jobs[0].printer, QStringLiteral("First"));
    EXPECT_NEAR(doctools::pdfPageSizes(rendered(printer.jobs[0].document)).value(0).width(), 204.1, 1);
    EXPECT_TRUE(pauses.empty());

    // A4 with two copies: one document holding the invoice twice; the receipt counts do not apply.
    printer.jobs.clear();
    db.store().setString(QStringLiteral("paper_size"), QStringLiteral("A4"));
    db.store().setInt(QStringLiteral("number_of_a4_copies"), 2);
    print(cashSale());
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].document.sections().size(), 2u);

    // No printer listed: the print fails before anything is printed.
    printer.jobs.clear();
    printer.installed.clear();
    try {
        print(cashSale());
        ADD_FAILURE() << "expected a failure";
    } catch (const PrintError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("لا توجد طابعات متاحة."));
    }
    EXPECT_TRUE(printer.jobs.empty());
}

// A long sale runs over several A4 pages: the barcode and header stand on every page, the
// totals and footer follow the last line.
TEST_F(AfterSalePrint, LongA4InvoiceRepeatsItsHeaderOnEveryPage)
{
    addCompany();
    setLanguage(QStringLiteral("en"));
    db.store().setBool(QStringLiteral("use_invoice_barcode"), true);
    SaleSnapshot sale = cashSale();
    for (int i = 0; i < 60; ++i)
        sale.lines.emplace_back(item(QString::number(10 + i), QStringLiteral("صنف %1").arg(i), QStringLiteral("Item %1").arg(i)),
                                1, 1.0, std::nullopt);
    print(sale);
    ASSERT_EQ(printer.jobs.size(), 1u);
    const QByteArray pdf = printer.jobs[0].pdf;
    const int pages = doctools::pdfPageSizes(pdf).size();
    ASSERT_GE(pages, 2);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(doctools::pdfText(pdf, page).contains(QStringLiteral("#125")));
        EXPECT_TRUE(symbolsOf(pdf, page, 120).contains(QStringLiteral("125")));
    }
    const QString last = doctools::pdfText(pdf, pages).simplified();
    EXPECT_TRUE(last.contains(QStringLiteral("Item 59"))) << last;
    EXPECT_TRUE(last.contains(QStringLiteral("Thank you for your business"))) << last;
    EXPECT_FALSE(doctools::pdfText(pdf, 1).contains(QStringLiteral("Thank you for your business")));
}

// Through the cart: the sale kept at saving time prints, and the QR code carries the time
// the invoice was stored with, not the later time of the print.
TEST_F(AfterSalePrint, CartPrintsTheSavedSaleWithItsStoredTime)
{
    addCompany();
    db.db().query("INSERT INTO sales_invoices (total_amount, tax_amount, discount_amount, final_amount, "
                  "selected_payment_method, selected_network_or_cash_payment, created_at) "
                  "VALUES (1, 0, 0, 1, 'cash', 'cash_payment', '2026-03-01T09:05:00.000')");
    const QString number = QStringLiteral("1");
    clock.advanceSecs(600);

    LocalSalesCartController *cart = Registry::instance().putNew<LocalSalesCartController>();
    const SaleSnapshot sale = cashSale();
    for (const CartItemsModel &line : sale.lines)
        cart->addToCart(line.items, line.quantity, line.unit, line.price, line.selectedAddons, line.addonsTotal);
    coro::wait(cart->printInvoice(number));
    ASSERT_EQ(printer.jobs.size(), 1u);
    const QByteArray pdf = printer.jobs[0].pdf;
    EXPECT_TRUE(textOf(pdf).contains(QStringLiteral("2026-03-01 09:15"))) << textOf(pdf);
    EXPECT_EQ(qrRecordsAmong(symbolsOf(pdf)).value(3), ZatcaQRService::timestampText(QDateTime(QDate(2026, 3, 1), QTime(9, 5))));
}

} // namespace

namespace {

// A sale signed for the tax authority prints the QR of its signed document, whatever the
// paper.
TEST_F(AfterSalePrint, ASignedSalePrintsItsDocumentsQr)
{
    addCompany();
    setLanguage(QStringLiteral("en"));
    const QString signedQr = QString::fromLatin1(
        (QByteArray("\x01\x0aHope Store\x02\x0f" "300000000000003\x03\x14" "2026-03-01T06:04:30Z\x04\x05" "33.92\x05\x04" "4.42\x06\x2c")
         + QByteArray(44, 'h') + QByteArray("\x07\x60") + QByteArray(96, 's') + QByteArray("\x08\x58") + QByteArray(88, 'k')
         + QByteArray("\x09\x46") + QByteArray(70, 'c'))
            .toBase64());
    for (const QString paper : {QStringLiteral("حراري"), QStringLiteral("A4")}) {
        SCOPED_TRACE(paper.toStdString());
        db.store().setString(QStringLiteral("paper_size"), paper);
        printer.jobs.clear();
        SalesDocumentData data = sale_print::saleDocumentData(cashSale(), QStringLiteral("126"), clock.now());
        data.signedQrText = signedQr;
        coro::wait(sale_print::printSale(std::move(data), sale_print::departmentLines(cashSale()), saleTime));
        ASSERT_EQ(printer.jobs.size(), 1u);
        EXPECT_TRUE(symbolsOf(printer.jobs[0].pdf).contains(signedQr)) << symbolsOf(printer.jobs[0].pdf).join('|').toStdString();
    }
}

} // namespace

// A print dialog closed without printing: the user is told, and the printer is not taken
// as configured, on thermal paper and on A4 alike.
TEST_F(AfterSalePrint, ACancelledPrintDialogIsToldAndConfiguresNothing)
{
    addCompany();
    db.store().setBool(QStringLiteral("auto_print"), true);
    printer.dialogAccepts = false;
    for (const char *paper : {"حراري", "A4"}) {
        SCOPED_TRACE(paper);
        dialogs.snacks.clear();
        printer.jobs.clear();
        db.store().setString(QStringLiteral("paper_size"), QString::fromUtf8(paper));
        print(cashSale());
        ASSERT_FALSE(printer.jobs.empty());
        EXPECT_EQ(printer.jobs[0].kind, Job::Dialog);
        EXPECT_FALSE(db.store().contains(QStringLiteral("printer_configured")));
        ASSERT_FALSE(dialogs.snacks.empty());
        EXPECT_EQ(dialogs.snacks[0].message, trKey("1728"));
    }
    // Printed from the dialog: now it counts as configured, and nothing is said.
    printer.dialogAccepts = true;
    dialogs.snacks.clear();
    print(cashSale());
    EXPECT_TRUE(db.store().boolean(QStringLiteral("printer_configured")));
    EXPECT_TRUE(dialogs.snacks.empty());
}

// The printer chosen in the print dialog is the one every later direct print goes to,
// whichever printer the system calls its default, on both papers; choosing again from the
// settings asks again. Each job is named by the invoice and its number.
TEST_F(AfterSalePrint, DirectPrintsGoToThePrinterChosenInTheDialog)
{
    addCompany();
    db.store().setBool(QStringLiteral("auto_print"), true);
    db.store().setBool(QStringLiteral("print_cashier_copy"), false);
    printer.installed = {{QStringLiteral("Office A4"), true}, {QStringLiteral("Receipt 80mm"), false}};
    printer.dialogChooses = QStringLiteral("Receipt 80mm");
    const QString job = trKey("410").trimmed() + QStringLiteral(" 125");
    for (const char *paper : {"حراري", "A4"}) {
        SCOPED_TRACE(paper);
        db.store().setString(QStringLiteral("paper_size"), QString::fromUtf8(paper));
        db.store().setBool(QStringLiteral("printer_configured"), false);
        printer.jobs.clear();
        print(cashSale());
        print(cashSale());
        print(cashSale());
        ASSERT_EQ(printer.jobs.size(), 3u);
        EXPECT_EQ(printer.jobs[0].kind, Job::Dialog);
        for (const Job &direct : {printer.jobs[1], printer.jobs[2]}) {
            EXPECT_EQ(direct.kind, Job::Direct);
            EXPECT_EQ(direct.printer, QStringLiteral("Receipt 80mm"));
        }
        for (const Job &each : printer.jobs)
            EXPECT_EQ(each.jobName, job);
    }

    // Reselected in the settings: the next print asks, and the new choice is kept.
    LocalPrintingSettingsController settings;
    settings.resetPrinterConfig();
    printer.jobs.clear();
    printer.dialogChooses = QStringLiteral("Office A4");
    print(cashSale());
    print(cashSale());
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_EQ(printer.jobs[0].kind, Job::Dialog);
    EXPECT_EQ(printer.jobs[1].kind, Job::Direct);
    EXPECT_EQ(printer.jobs[1].printer, QStringLiteral("Office A4"));

    // A printer no longer listed gives way to the system's default.
    printer.installed = {{QStringLiteral("Receipt 80mm"), false}, {QStringLiteral("Spare"), true}};
    printer.jobs.clear();
    print(cashSale());
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].printer, QStringLiteral("Spare"));
}

namespace {

// The first administrator's name is the application's own: an English receipt names them
// in English, an Arabic one in Arabic; another cashier's name prints as stored.
TEST_F(AfterSalePrint, TheEmployeeIsNamedInTheReceiptsLanguage)
{
    addCompany();
    db.store().setString(QStringLiteral("paper_size"), QStringLiteral("حراري"));
    struct Case {
        const char *lang, *stored, *printed, *absent;
    };
    for (const Case &c : {Case{"en", "مدير النظام", "System Administrator", "مدير النظام"},
                          Case{"ar", "مدير النظام", "مدير النظام", "System Administrator"},
                          Case{"en", "سارة", "سارة", "System Administrator"}}) {
        SCOPED_TRACE(c.lang);
        setLanguage(QString::fromLatin1(c.lang));
        db.store().setString(QStringLiteral("name"), QString::fromUtf8(c.stored));
        printer.jobs.clear();
        print(cashSale());
        ASSERT_EQ(printer.jobs.size(), 1u);
        const QString text = doctools::pdfText(printer.jobs[0].pdf, 1).simplified();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.printed))) << text;
        EXPECT_FALSE(text.contains(QString::fromUtf8(c.absent))) << text;
    }
}

} // namespace
