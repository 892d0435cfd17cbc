#include "controller/local_controller/local_sales_cart_controller/local_sales_print_context.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_reprint.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_run.h"
#include "platform/clock.h"
#include "sale_print_fixture.h"
#include "support/coro_wait.h"
#include "zatca_settings/zatca_qr_service.h"

namespace {

using Job = RecordingPrintService::Job;

class SavedInvoicePrint : public SalePrintFixture {
protected:
    SalesInvoiceModel invoice(const Json &changes = Json::object())
    {
        Json map = savedInvoiceJson();
        for (auto it = changes.begin(); it != changes.end(); ++it)
            map[it.key()] = it.value();
        return SalesInvoiceModel::fromJson(map);
    }

    QByteArray printedPdf(const SalesInvoiceModel &model)
    {
        printer.jobs.clear();
        EXPECT_TRUE(coro::wait(printSavedSalesInvoice(model)));
        EXPECT_EQ(printer.jobs.size(), 1u);
        if (printer.jobs.empty())
            return {};
        const Job &job = printer.jobs.back();
        return job.kind == Job::Share ? job.pdf : rendered(job.document);
    }

    // The sale's own time, as the QR code states it.
    static QString saleTimeUtc() { return ZatcaQRService::timestampText(QDateTime(QDate(2026, 3, 1), QTime(9, 5))); }
};

// An A4 invoice and a receipt of the same saved invoice, in both languages: the printed
// texts and the QR code carry the invoice's figures and its own time.
TEST_F(SavedInvoicePrint, DocumentsCarryTheInvoiceFiguresInBothLanguages)
{
    addCompany();
    for (const QString lang : {QStringLiteral("ar"), QStringLiteral("en")}) {
        setLanguage(lang);
        for (const QString paper : {QStringLiteral("A4"), QStringLiteral("حراري")}) {
            SCOPED_TRACE((lang + QLatin1Char(' ') + paper).toStdString());
            db.store().setString(QStringLiteral("paper_size"), paper);
            db.store().setBool(QStringLiteral("use_invoice_barcode"), true);
            db.store().setBool(QStringLiteral("use_additions"), true);
            db.store().setString(QStringLiteral("name"), QStringLiteral("سارة"));
            const QByteArray pdf = printedPdf(invoice());
            keep(pdf, QStringLiteral("reprint-%1-%2").arg(lang, paper == QLatin1String("A4") ? "a4" : "thermal"));

            const QString text = textOf(pdf);
            const bool ar = lang == QLatin1String("ar");
            for (const QString &expected :
                 {QStringLiteral("عصير برتقال طازج"), QStringLiteral("Green tea"), QStringLiteral("ثلج إضافي"),
                  QStringLiteral("محمد أحمد"), QStringLiteral("57"), QStringLiteral("2026-03-01"),
                  QStringLiteral("100.00"), QStringLiteral("15.00"), QStringLiteral("110.00"),
                  // line totals without add-ons, the add-on's own amount
                  QStringLiteral("60.00"), QStringLiteral("36.00"), QStringLiteral("4.00"),
                  ar ? QStringLiteral("متجر الأمل") : QStringLiteral("Al Amal Store"),
                  ar ? QStringLiteral("فاتورة مبيعات ضريبية") : QStringLiteral("Sales Tax Invoice"),
                  ar ? QStringLiteral("نقدا") : QStringLiteral("Cash"), QStringLiteral("سارة")})
                EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text;
            // 2.5 pieces print as 2.
            EXPECT_FALSE(text.contains(QStringLiteral("2.5 "))) << text;

            const QStringList symbols = symbolsOf(pdf);
            EXPECT_TRUE(symbols.contains(QStringLiteral("57"))) << symbols.join(QLatin1Char('|'));
            const QMap<int, QString> records = qrRecordsAmong(symbols);
            EXPECT_EQ(records.value(1), ar ? QStringLiteral("متجر الأمل") : QStringLiteral("Al Amal Store"));
            EXPECT_EQ(records.value(2), QStringLiteral("300000000000003"));
            EXPECT_EQ(records.value(3), saleTimeUtc());
            EXPECT_EQ(records.value(4), QStringLiteral("110.00"));
            EXPECT_EQ(records.value(5), QStringLiteral("15.00"));
        }
    }
}

TEST_F(SavedInvoicePrint, RoutesAndPagesFollowThePrintSettings)
{
    addCompany();
    setLanguage(QStringLiteral("en"));
    db.store().setString(QStringLiteral("paper_size"), QStringLiteral("حراري"));
    db.store().setString(QStringLiteral("thermal_paper_size"), QStringLiteral("80mm"));
    db.store().setInt(QStringLiteral("number_of_copies"), 3);
    db.store().setBool(QStringLiteral("print_cashier_copy"), true);

    // Shared file: one receipt page 58 mm wide, named after the invoice and the time of the
    // reprint, never as the document shared after the sale.
    FixedClock clock{QDateTime(QDate(2026, 3, 2), QTime(14, 7, 9))};
    Clock::install(&clock);
    EXPECT_TRUE(coro::wait(printSavedSalesInvoice(invoice())));
    Clock::install(nullptr);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].kind, Job::Share);
    EXPECT_EQ(printer.jobs[0].fileName, QStringLiteral("Sales_Invoice57_2026-03-02_14-07-09.pdf"));
    EXPECT_NE(printer.jobs[0].fileName, sale_print::shareFileName("57"));
    const QList<QSizeF> sizes = doctools::pdfPageSizes(printer.jobs[0].pdf);
    ASSERT_EQ(sizes.size(), 1);
    EXPECT_NEAR(sizes[0].width(), 164.4, 1);

    // Printing with no printer configured yet: the dialog is offered the 72 mm roll.
    printer.jobs.clear();
    db.store().setBool(QStringLiteral("auto_print"), true);
    EXPECT_TRUE(coro::wait(printSavedSalesInvoice(invoice())));
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].kind, Job::Dialog);
    EXPECT_NEAR(printer.jobs[0].format.width, pdf::mm(72), 0.01);
    EXPECT_TRUE(db.store().boolean(QStringLiteral("printer_configured")));

    // No printer installed: the error is shown and nothing is printed.
    printer.jobs.clear();
    db.clearConsole();
    EXPECT_FALSE(coro::wait(printSavedSalesInvoice(invoice())));
    EXPECT_TRUE(printer.jobs.empty());
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_EQ(dialogs.snacks[0].message, QStringLiteral("خطأ في طباعة الفاتورة"));
    EXPECT_TRUE(db.consoleLines().contains(QStringLiteral("خطأ في طباعة الفاتورة: لا توجد طابعات متاحة.")))
        << db.consoleLines().join(QLatin1Char('\n')).toStdString();

    // The default printer takes it.
    printer.installed = {{QStringLiteral("Kitchen"), false}, {QStringLiteral("Front"), true}};
    EXPECT_TRUE(coro::wait(printSavedSalesInvoice(invoice())));
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].printer, QStringLiteral("Front"));
}

// Without a company record or a readable logo the invoice still prints, blank where they
// would stand.
TEST_F(SavedInvoicePrint, PrintsWithoutCompanyOrLogo)
{
    // Without a company an untaxed invoice still prints; a tax invoice is refused (below).
    const SalesInvoiceModel untaxed = invoice({{"tax_amount", 0.0}, {"final_amount", 95.0}});
    for (const QString paper : {QStringLiteral("A4"), QStringLiteral("حراري")}) {
        db.store().setString(QStringLiteral("paper_size"), paper);
        const QString text = textOf(printedPdf(untaxed));
        EXPECT_TRUE(text.contains(QStringLiteral("95.00"))) << text;
    }
    addCompany(QStringLiteral("300000000000003"), false);
    for (const QString paper : {QStringLiteral("A4"), QStringLiteral("حراري")}) {
        db.store().setString(QStringLiteral("paper_size"), paper);
        const QByteArray pdf = printedPdf(invoice());
        EXPECT_TRUE(textOf(pdf).contains(QStringLiteral("متجر الأمل")));
    }
    EXPECT_TRUE(dialogs.snacks.empty());
}

// A tax invoice without the seller's name or VAT number is not printed, after the sale or
// again later: the message says what to fill in, in the interface language.
TEST_F(SavedInvoicePrint, ATaxInvoiceWithoutItsSellerIsRefusedWithWhatToFillIn)
{
    struct Case {
        const char *name;
        const char *vat;
        const char *key;
    };
    for (const QString language : {QStringLiteral("ar"), QStringLiteral("en")}) {
        setLanguage(language);
        for (const Case &c : {Case{nullptr, nullptr, "seller_missing_name_and_vat"}, Case{"متجر الأمل", "", "seller_missing_vat"},
                              Case{"", "300000000000003", "seller_missing_name"}}) {
            SCOPED_TRACE(language.toStdString() + " " + c.key);
            db.db().execute("DELETE FROM company_info");
            if (c.name)
                db.db().insert("INSERT INTO company_info (name_ar, name_en, address, phone, return_date, tax_number, email, logo) "
                               "VALUES (?, ?, '', '', '', ?, '', '')",
                               {QString::fromUtf8(c.name), QString::fromUtf8(c.name), QString::fromUtf8(c.vat)});
            printer.jobs.clear();
            dialogs.snacks.clear();
            EXPECT_FALSE(coro::wait(printSavedSalesInvoice(invoice())));
            EXPECT_TRUE(printer.jobs.empty());
            ASSERT_FALSE(dialogs.snacks.empty());
            EXPECT_EQ(dialogs.snacks.back().message, trKey(c.key));
            EXPECT_NE(trKey(c.key), QString::fromLatin1(c.key));   // in the table

            // The receipt right after a sale says the same and prints nothing.
            const SalesDocumentData data = SalesDocumentData::fromSavedInvoice(invoice());
            try {
                coro::wait(sale_print::printSale(data, {}, QDateTime(QDate(2026, 3, 1), QTime(9, 5))));
                ADD_FAILURE() << "printed without the seller";
            } catch (const PrintError &e) {
                EXPECT_EQ(e.text(), trKey(c.key));
            }
            EXPECT_TRUE(printer.jobs.empty());
        }
    }
}

// The stamp of a credit invoice by what was paid, in cents: 40 of 100 is partial, a net
// stored as 99.999999 with 100.00 paid is paid, more than the net reads credit.
TEST_F(SavedInvoicePrint, CreditStampShowsThePaymentStatus)
{
    addCompany();
    setLanguage(QStringLiteral("en"));
    db.store().setString(QStringLiteral("paper_size"), QStringLiteral("حراري"));
    const struct {
        double finalAmount;
        double paid;
        const char *status;   // nullptr: no stamp
    } cases[] = {{100, 0, nullptr}, {100, 40, "Partially Paid"}, {99.99999999, 100, "Paid"}, {100, 120, "Credit"}};
    for (const auto &c : cases) {
        Json payments = Json::array();
        if (c.paid > 0)
            payments.push_back(Json{{"paid_amount", c.paid}, {"payment_date", "2026-03-02 10:00:00"}});
        const QString text = textOf(printedPdf(invoice(Json{{"selected_payment_method", "deferred"},
                                                            {"final_amount", c.finalAmount},
                                                            {"paid_amount", c.paid},
                                                            {"payments", payments}})));
        SCOPED_TRACE(c.paid);
        if (!c.status) {
            EXPECT_FALSE(text.contains(QStringLiteral("2026-03-02"))) << text;
            continue;
        }
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.status))) << text;
        EXPECT_TRUE(text.contains(QStringLiteral("2026-03-02"))) << text;
    }
}

} // namespace

// A reprint whose dialog is closed without printing is not a reprint.
TEST_F(SavedInvoicePrint, ACancelledDialogIsNotHandedOver)
{
    addCompany();
    db.store().setBool(QStringLiteral("auto_print"), true);
    printer.dialogAccepts = false;
    EXPECT_FALSE(coro::wait(printSavedSalesInvoice(invoice())));
    EXPECT_FALSE(db.store().contains(QStringLiteral("printer_configured")));
}
