/*
 * Prints purchases through the view controller into a recording printer and reads the PDFs back as
 * text, so the filtered list and the single reprint are checked by what lands on the page.
 * PurchasesToPrint stores five purchases, installs the printer and waits for the controller's
 * first read. The list tests then set filters, let applyFilters finish and print, because the
 * print takes the list as last filtered. Translator and print service are shared by the whole
 * process, so the fixture undoes its changes when destroyed.
 */
#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_view_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/localization/my_translation.h"
#include "platform/print_service.h"
#include "platform/translator.h"
#include "support/coro_wait.h"
#include "support/document_tools.h"
#include "support/purchase_invoices_fixture.h"
#include "support/shop_company.h"
#include "support/first_read.h"

#include <gtest/gtest.h>

namespace {

// Four purchases in May (every other one on credit to one supplier) and one in June,
// with the recording printer and the texts of the language in use.
struct PurchasesToPrint : SavedPurchases {
    RecordingPrintService printer;
    // Both initialisers run before the constructor body, so they hold the tables and the language
    // as they were before this fixture changed them. Filled in after setTables, they would make
    // the destructor restore the test's own texts.
    QHash<QString, Translator::Table> savedTables = Translator::instance().tables();
    QString savedLanguage = Translator::instance().language();
    LocalPurchasesInvoiceViewControllerImp *c = nullptr;

    explicit PurchasesToPrint(const QString &language = QStringLiteral("ar"))
    {
        Translator::instance().setTables(MyTranslation::keys());
        Translator::instance().setLanguage(language);
        t.env().services().setLang(language);
        // The service gets the address of a member, so the destructor has to uninstall it before
        // printer goes away.
        PrintService::install(&printer);
        const qint64 supplier = t.addSupplier(QStringLiteral("مورد الشاي"));
        const qint64 tea = t.addItem(category, "شاي", "Tea");
        for (int i = 0; i < 4; ++i) {
            // 115, 116.15, 117.3, 118.45: 15 % tax on 100 + i.
            const bool credit = i % 2 == 0;
            // i = 0 and 2 are credit purchases on 1 and 21 May, i = 1 and 3 cash ones on 11 and 31
            // May. A payment filter thus splits May into 115 + 117.3 = 232.30 and 116.15 + 118.45
            // = 234.60.
            const qint64 id = addInvoice(QDateTime(QDate(2024, 5, 1 + i * 10), QTime(0, 0)), credit ? "deferred" : "cash",
                                         credit ? supplier : 0, 100 + i, 15);
            addLine(id, tea, "شاي", 1, 100 + i);
        }
        const qint64 june = addInvoice(QDateTime(QDate(2024, 6, 1), QTime(8, 0)), "deferred", supplier, 200, 15);
        addLine(june, tea, "شاي", 2, 100);
        shop_company::add(QString());
        // Created last, once the purchases and the company are stored, so that its first read
        // finds them.
        c = Registry::instance().putNew<LocalPurchasesInvoiceViewControllerImp>();
        EXPECT_TRUE(first_read::wait(*c));
    }
    ~PurchasesToPrint()
    {
        PrintService::install(nullptr);
        Translator::instance().setLanguage(savedLanguage);
        Translator::instance().setTables(savedTables);
    }

    QByteArray lastShared() const
    {
        // An empty array means that nothing was printed or that the last job was not shared; the
        // tests assert on it before they parse the PDF.
        if (printer.jobs.empty() || printer.jobs.back().kind != RecordingPrintService::Job::Share)
            return {};
        return printer.jobs.back().pdf;
    }
};

QString textOf(const QByteArray &pdf)
{
    return doctools::pdfText(pdf).simplified();
}

} // namespace

TEST(PurchaseInvoicesListPrint, TheFilteredListIsWhatIsPrinted)
{
    for (const char *language : {"ar", "en"}) {
        SCOPED_TRACE(language);
        // Built anew on each pass; its destructor restores the translator before the next language
        // is set.
        PurchasesToPrint s(QString::fromLatin1(language));
        s.c->setPaymentMethod(QStringLiteral("deferred"));
        s.c->setFromDate(QDate(2024, 5, 1).startOfDay());
        s.c->setToDate(QDate(2024, 5, 31).startOfDay());
        coro::wait(s.c->applyFilters());
        ASSERT_EQ(s.c->filteredInvoices().size(), 2u);   // 1 May at midnight and 21 May
        coro::wait(s.c->printFilteredInvoices());
        EXPECT_FALSE(s.c->isPrintingList());
        const QByteArray pdf = s.lastShared();
        ASSERT_FALSE(pdf.isEmpty());
        doctools::keepPdf(pdf, QStringLiteral("purchase_list_a4_%1").arg(QString::fromLatin1(language)), true);
        EXPECT_EQ(s.printer.jobs.back().fileName, trKey("290"));
        EXPECT_NEAR(doctools::pdfPageSizes(pdf).front().width(), 595.28, 0.5);
        const QString text = textOf(pdf);
        EXPECT_TRUE(text.contains(trKey("283").simplified())) << text;
        EXPECT_TRUE(text.contains("2024-05-01")) << text;
        EXPECT_TRUE(text.contains("2024-05-31")) << text;
        EXPECT_TRUE(text.contains("115.0")) << text;      // invoice 1
        EXPECT_TRUE(text.contains("117.3")) << text;      // invoice 3
        EXPECT_TRUE(text.contains("232.30")) << text;     // their sum
        // Each absent figure tests one filter: 116.15 lies inside the dates but was paid in cash,
        // while 230.0 below is on credit but dated June.
        EXPECT_FALSE(text.contains("116.15")) << text;    // the cash purchase
        EXPECT_FALSE(text.contains("230.0")) << text;     // June's
        EXPECT_TRUE(text.contains(trKey("143"))) << text;
        EXPECT_TRUE(text.contains(trKey("198").simplified())) << text;
    }
}

TEST(PurchaseInvoicesListPrint, TheRollIs58mmAndCountsTheInvoices)
{
    PurchasesToPrint s;
    s.t.store().setString("paper_size", QStringLiteral("حراري"));
    // The stored roll width is 80mm, yet the page is expected at 58 mm, which is 58 / 25.4 * 72 =
    // 164.41 points: this list does not follow the setting.
    s.t.store().setString("thermal_paper_size", "80mm");
    s.c->setPaymentMethod(QStringLiteral("cash"));
    coro::wait(s.c->applyFilters());
    coro::wait(s.c->printFilteredInvoices());
    const QByteArray pdf = s.lastShared();
    ASSERT_FALSE(pdf.isEmpty());
    doctools::keepPdf(pdf, QStringLiteral("purchase_list_thermal"), true);
    EXPECT_NEAR(doctools::pdfPageSizes(pdf).front().width(), 164.41, 0.5);
    const QString text = textOf(pdf);
    EXPECT_TRUE(text.contains("116.15")) << text;
    EXPECT_TRUE(text.contains("118.45")) << text;
    EXPECT_TRUE(text.contains("234.60")) << text;
    EXPECT_TRUE(text.contains(trKey("286").simplified())) << text;
}

TEST(PurchaseInvoicesListPrint, AFailedPrintSaysSoAndAllowsTheNext)
{
    PurchasesToPrint s;
    s.c->setPaymentMethod(QStringLiteral("cash"));
    coro::wait(s.c->applyFilters());
    s.t.store().setBool("auto_print", true);
    s.t.store().setBool("printer_configured", true);   // straight to a printer, but none is installed
    coro::wait(s.c->printFilteredInvoices());
    // The flag has to drop after a failure as well, since a raised flag makes the next print call
    // return without doing anything.
    EXPECT_FALSE(s.c->isPrintingList());
    ASSERT_EQ(s.dialogs.snacks.size(), 1u);
    EXPECT_EQ(s.dialogs.snacks[0].background, CustomDefaultDialogs::kError);
    EXPECT_TRUE(s.printer.jobs.empty());

    // A second press while a print runs does nothing.
    s.c->setPrintingList(true);
    // The flag was raised by hand to stand for a running print. This call must leave it up,
    // because it belongs to the print that raised it.
    coro::wait(s.c->printFilteredInvoices());
    EXPECT_EQ(s.dialogs.snacks.size(), 1u);
    EXPECT_TRUE(s.c->isPrintingList());
}

TEST(PurchaseInvoicesListPrint, TheCardsPrintButtonReprintsTheStoredPurchase)
{
    for (const char *language : {"ar", "en"}) {
        SCOPED_TRACE(language);
        PurchasesToPrint s(QString::fromLatin1(language));
        ASSERT_TRUE(s.c->currentInvoice());   // the June purchase, two at 100
        const QString number = QString::number(*s.c->currentInvoice()->id);
        // 30 paid of 230 leaves 200 owing, which gives the partly paid text below. The row goes in
        // by SQL, behind the controller's back, so the details are loaded again before printing.
        s.t.db().execute("INSERT INTO supplier_payments (supplier_id, invoice_id, paid_amount, payment_method) "
                         "VALUES (1, ?, 30, 'cash')",
                         {*s.c->currentInvoice()->id});
        coro::wait(s.c->loadInvoiceDetails(*s.c->currentInvoice()->id));
        coro::wait(s.c->printInvoice());
        EXPECT_FALSE(s.c->isPrintingInvoice());
        const QByteArray pdf = s.lastShared();
        ASSERT_FALSE(pdf.isEmpty());
        doctools::keepPdf(pdf, QStringLiteral("purchase_reprint_%1").arg(QString::fromLatin1(language)), true);
        EXPECT_EQ(s.printer.jobs.back().fileName, trKey("179") + number + ".pdf");
        const QString text = textOf(pdf);
        EXPECT_TRUE(text.contains("230.00")) << text;      // the net
        EXPECT_TRUE(text.contains("2024-06-01")) << text;  // the day it was saved
        EXPECT_TRUE(text.contains(trKey("289").simplified())) << text;   // partly paid
        EXPECT_FALSE(text.contains("-0.00")) << text;                     // no discount given
        EXPECT_TRUE(s.dialogs.snacks.empty());
    }
}

// The A4 list's totals row puts the sum under "Amount" and "Subtotal" beside it under
// "Payment", as the sales list does; it used to print "Subtotal" under Amount and the
// sum under Payment.
TEST(PurchaseInvoicesListPrint, TheSumStandsUnderTheAmountsAndItsLabelBesideIt)
{
    PurchasesToPrint s(QStringLiteral("en"));
    s.c->setPaymentMethod(QStringLiteral("deferred"));
    s.c->setFromDate(QDate(2024, 5, 1).startOfDay());
    s.c->setToDate(QDate(2024, 5, 31).startOfDay());
    coro::wait(s.c->applyFilters());
    coro::wait(s.c->printFilteredInvoices());
    const QByteArray pdf = s.lastShared();
    ASSERT_FALSE(pdf.isEmpty());
    // Where each word stands across its line, laid out as on the page.
    const QStringList lines = doctools::pdfText(pdf, 1, true).split(QLatin1Char('\n'));
    // Returns the middle of the word, in characters from the start of the first line that holds
    // it: a six-letter word found at column 40 gives 43. An absent word gives -1000, which the
    // ASSERT_GT checks on the two headings turn into a failure.
    const auto centreOf = [&lines](const QString &word) {
        for (const QString &line : lines) {
            const int at = line.indexOf(word);
            if (at >= 0)
                return at + word.size() / 2.0;
        }
        return -1000.0;
    };
    const double amount = centreOf(QStringLiteral("Amount")), payment = centreOf(QStringLiteral("Payment"));
    const double sum = centreOf(QStringLiteral("232.30")), label = centreOf(QStringLiteral("Subtotal"));
    ASSERT_GT(amount, 0);
    ASSERT_GT(payment, 0);
    // Compares distances instead of exact columns, so the alignment inside a column may shift: the
    // sum has to be nearer to Amount than to Payment, and the label the other way round.
    EXPECT_LT(std::abs(sum - amount), std::abs(sum - payment)) << lines.join('\n').toStdString();
    EXPECT_LT(std::abs(label - payment), std::abs(label - amount)) << lines.join('\n').toStdString();
}
