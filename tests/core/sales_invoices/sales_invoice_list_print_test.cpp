/*
 * Filters the sales list, prints it and reads text and page sizes back out of the PDF that the
 * recording printer kept. ListToPrint stores the sales, sets the language and creates the
 * controller; a test then adds the company, sets filters and paper settings, and prints. The
 * settings store picks the route: by default the job is shared, auto_print alone leads to the
 * print dialog, and with printer_configured set as well it goes straight to a printer. Printer and
 * translator are process-wide, so the fixture uninstalls the one and restores the other.
 */
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/sales_invoice_list_print.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/localization/my_translation.h"
#include "data/data_source/local/company_info_data/local_company_info_data.h"
#include "platform/pdf_render.h"
#include "platform/print_service.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/coro_wait.h"
#include "support/document_tools.h"
#include "support/sales_invoices_fixture.h"
#include "support/shop_company.h"
#include "support/first_read.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

namespace {

// The shop's sales on the invoices screen, with the recording printer and the texts of
// the language in use.
struct ListToPrint : SavedSales {
    // Installed by address in the constructor, so the destructor has to uninstall it before this
    // member is destroyed.
    RecordingPrintService printer;
    // Member initialisers run before the constructor body, so these two hold the tables and
    // language from before the fixture replaced them.
    QHash<QString, Translator::Table> savedTables = Translator::instance().tables();
    QString savedLanguage = Translator::instance().language();
    LocalSalesInvoiceViewControllerImp *c = nullptr;
    qint64 sara = 0;

    explicit ListToPrint(int sales = 4, const QString &language = QStringLiteral("ar"))
    {
        Translator::instance().setTables(MyTranslation::keys());
        setLanguage(language);
        PrintService::install(&printer);
        sara = t.addCustomer("سارة أحمد");
        const qint64 tea = t.addItem(category, "شاي", "Tea");
        // Even positions are credit sales: the default four give invoices 1 and 3 on credit and 2
        // and 4 for cash, and 70 sales give 35 of each. The dates cycle through 10 to 14 May.
        for (int i = 0; i < sales; ++i) {
            // 115.5, 116.5, …; every other one on credit to Sara with her phone as the additional number.
            const bool credit = i % 2 == 0;
            // 15.5 works as a percentage on the amount: 100 gives 115.50, 101 gives 116.655,
            // printed as 116.66, and 102 gives 117.81. The tests look for these figures in the PDF
            // text.
            const qint64 id = addInvoice(QDateTime(QDate(2024, 5, 10 + i % 5), QTime(10, 0)), credit ? "deferred" : "cash",
                                         credit ? sara : 0, 100 + i, 15.5, 0, credit ? "0551234567" : QString());
            addLine(id, tea, "شاي", 1, 100 + i);
        }
        // Creating the controller starts its first read, so the sales must be stored by now, and
        // the read must finish before a test touches the list.
        c = Registry::instance().putNew<LocalSalesInvoiceViewControllerImp>();
        EXPECT_TRUE(first_read::wait(*c));
    }
    ~ListToPrint()
    {
        PrintService::install(nullptr);
        Translator::instance().setLanguage(savedLanguage);
        Translator::instance().setTables(savedTables);
    }

    void setLanguage(const QString &code)
    {
        Translator::instance().setLanguage(code);
        t.env().services().setLang(code);
    }

    void addCompany(bool withLogo = true)
    {
        const QString logoPath = withLogo ? t.env().dir() + QStringLiteral("/logo.png") : QString();
        if (withLogo)
            shop_company::saveRoundLogo(logoPath, QColor(0x2E, 0x7D, 0x32));
        shop_company::add(logoPath);
    }

    // Sets all three filters on every call, so an argument left out clears that filter instead of
    // keeping its last value. Nothing is selected until applyFilters has run.
    void filterBy(std::optional<QString> method, std::optional<QDate> from = {}, std::optional<QDate> to = {})
    {
        c->setPaymentMethod(method);
        c->setFromDate(from ? std::optional<QDateTime>(from->startOfDay()) : std::nullopt);
        c->setToDate(to ? std::optional<QDateTime>(to->startOfDay()) : std::nullopt);
        coro::wait(c->applyFilters());
    }

    // Prints and answers the shared PDF.
    QByteArray printShared()
    {
        // The answer is empty when no job was recorded or the last one took another route than
        // sharing.
        coro::wait(c->printFilteredInvoices());
        EXPECT_FALSE(c->isPrintingList());
        if (printer.jobs.empty() || printer.jobs.back().kind != RecordingPrintService::Job::Share)
            return {};
        return printer.jobs.back().pdf;
    }
};

// simplified() folds line breaks and runs of spaces into single spaces, so a phrase split over two
// lines of the page still matches.
QString textOf(const QByteArray &pdf)
{
    return doctools::pdfText(pdf).simplified();
}

} // namespace

TEST(SalesInvoicesListPrint, TheA4ListCarriesEveryFilteredInvoiceAndTheirSum)
{
    for (const char *language : {"ar", "en"}) {
        ListToPrint s(4, QString::fromLatin1(language));
        s.addCompany();
        s.filterBy(QStringLiteral("deferred"), QDate(2024, 5, 1), QDate(2024, 5, 31));
        const QByteArray pdf = s.printShared();
        ASSERT_FALSE(pdf.isEmpty()) << language;
        doctools::keepPdf(pdf, QStringLiteral("sales_list_a4_%1").arg(QString::fromLatin1(language)), true);
        EXPECT_EQ(s.printer.jobs.back().fileName, trKey("463") + ".pdf");
        EXPECT_EQ(doctools::pdfPageSizes(pdf).size(), 1);
        // A4 is 210 mm wide: 210 / 25.4 × 72 = 595.28 points.
        EXPECT_NEAR(doctools::pdfPageSizes(pdf).front().width(), 595.28, 0.5);
        const QString text = textOf(pdf);
        EXPECT_TRUE(text.contains(trKey("463").simplified())) << text;
        EXPECT_TRUE(text.contains("2024-05-01")) << text;   // the period line
        EXPECT_TRUE(text.contains("2024-05-31")) << text;
        // Invoices 1 and 3 on credit: 115.50 and 117.81 (1.5 % more tax on 102), 233.31 together.
        EXPECT_TRUE(text.contains("115.50")) << text;
        EXPECT_TRUE(text.contains("117.81")) << text;
        EXPECT_TRUE(text.contains("233.31")) << text;
        EXPECT_FALSE(text.contains("116.")) << text;   // the cash sale is not listed
        EXPECT_TRUE(text.contains("0551234567")) << text;
        EXPECT_TRUE(text.contains(trKey("143"))) << text;   // credit, not the stored word
        EXPECT_FALSE(text.contains("deferred")) << text;
        EXPECT_TRUE(text.contains(trKey("198").simplified())) << text;
        EXPECT_TRUE(text.contains("Al Amal Store") || text.contains(QStringLiteral("متجر الأمل"))) << text;
    }
}

TEST(SalesInvoicesListPrint, ALongListRunsOverPagesWithItsHeadingOnEach)
{
    ListToPrint s(70);
    s.addCompany();
    s.filterBy(QStringLiteral("cash"));
    ASSERT_EQ(s.c->filteredInvoices().size(), 35u);
    s.c->setPaymentMethod(std::nullopt);
    // This date lies before every sale, so a filter stays set while all 70 invoices pass.
    s.c->setFromDate(QDate(2000, 1, 1).startOfDay());
    coro::wait(s.c->applyFilters());
    ASSERT_EQ(s.c->filteredInvoices().size(), 70u);
    const QByteArray pdf = s.printShared();
    const int pages = doctools::pdfPageSizes(pdf).size();
    ASSERT_GE(pages, 2);
    for (int page = 1; page <= pages; ++page) {
        const QString text = doctools::pdfText(pdf, page).simplified();
        EXPECT_TRUE(text.contains(trKey("463").simplified())) << page;
        EXPECT_TRUE(text.contains(trKey("444").simplified())) << page;   // the table heading again
    }
    // The sum and the footer come after the last row.
    EXPECT_TRUE(doctools::pdfText(pdf, pages).contains(trKey("198").simplified()));
    // Holds only for a list of at least two pages, as asserted above; on a single page the sum
    // would stand on page 1.
    EXPECT_FALSE(doctools::pdfText(pdf, 1).contains(trKey("198").simplified()));
}

TEST(SalesInvoicesListPrint, TheThermalListIsAlways58mmWide)
{
    for (const char *language : {"ar", "en"}) {
        ListToPrint s(4, QString::fromLatin1(language));
        s.addCompany();
        // The stored value is the Arabic word for thermal and stays the same in the English run;
        // the paper layout follows this setting, not the language.
        s.t.store().setString("paper_size", QStringLiteral("حراري"));
        // The shared list does not follow this width: 58 / 25.4 × 72 = 164.41 points is expected
        // below although 80 mm is stored.
        s.t.store().setString("thermal_paper_size", "80mm");
        // Both days count whole, so the 10:00 sales of 10 and 11 May are in and those of 12 and 13
        // May are out.
        s.filterBy(std::nullopt, QDate(2024, 5, 10), QDate(2024, 5, 11));
        const QByteArray pdf = s.printShared();
        ASSERT_FALSE(pdf.isEmpty());
        doctools::keepPdf(pdf, QStringLiteral("sales_list_thermal_%1").arg(QString::fromLatin1(language)), true);
        const QList<QSizeF> sizes = doctools::pdfPageSizes(pdf);
        ASSERT_EQ(sizes.size(), 1);
        EXPECT_NEAR(sizes.front().width(), 164.41, 0.5);
        const QString text = textOf(pdf);
        EXPECT_TRUE(text.contains(trKey("286").simplified())) << text;
        EXPECT_TRUE(text.contains("232.16")) << text;   // invoices 1 and 2: 115.50 + 116.66
        EXPECT_TRUE(text.contains("116.66")) << text;
        EXPECT_TRUE(text.contains("2024-05-10")) << text;   // the period keeps its dates in order
        EXPECT_TRUE(text.contains("2024-05-11")) << text;
        EXPECT_TRUE(text.contains(QStringLiteral("سارة أحمد").left(3)) || text.contains(QStringLiteral("سارة"))) << text;
    }

    // Printed through the dialog, the dialog is offered 72 mm for 80 mm paper.
    ListToPrint s;
    s.addCompany();
    s.t.store().setString("paper_size", QStringLiteral("حراري"));
    s.t.store().setString("thermal_paper_size", "80mm");
    // printer_configured is not set yet, so the dialog opens. Printing through it sets that flag,
    // as the last check shows, and a later print would take the direct route.
    s.t.store().setBool("auto_print", true);
    s.filterBy(QStringLiteral("cash"));
    coro::wait(s.c->printFilteredInvoices());
    ASSERT_EQ(s.printer.count(RecordingPrintService::Job::Dialog), 1);
    EXPECT_NEAR(s.printer.jobs.back().format.width, pdf::mm(72), 0.01);
    EXPECT_TRUE(s.t.store().getBool("printer_configured").value_or(false));
}

TEST(SalesInvoicesListPrint, NothingFoundStillPrintsZeroTotals)
{
    ListToPrint s(2);
    s.addCompany();
    // The sales are all from May 2024, so this range matches none and the totals are taken over an
    // empty list.
    s.filterBy(QStringLiteral("cash"), QDate(2030, 1, 1), QDate(2030, 1, 2));
    ASSERT_TRUE(s.c->filteredInvoices().empty());
    EXPECT_TRUE(textOf(s.printShared()).contains("0.00"));
    s.t.store().setString("paper_size", QStringLiteral("حراري"));
    const QString thermal = textOf(s.printShared());
    EXPECT_TRUE(thermal.contains("0.00")) << thermal;
    // Asks for a 0 that stands alone, between spaces or at the very start, so neither 0.00 nor 10
    // can satisfy it.
    EXPECT_TRUE(thermal.contains(QRegularExpression("(^| )0 "))) << thermal;   // no invoice counted
}

TEST(SalesInvoicesListPrint, AShopWithoutLogoOrCompanyRecordStillPrints)
{
    ListToPrint s(2);
    // This print has to come before addCompany. The same list is then printed with a record that
    // has no logo, on A4 and on thermal paper, and the empty snack list at the end covers all
    // three.
    s.filterBy(QStringLiteral("cash"));
    EXPECT_FALSE(s.printShared().isEmpty());   // no company record at all
    s.addCompany(false);
    EXPECT_FALSE(s.printShared().isEmpty());
    s.t.store().setString("paper_size", QStringLiteral("حراري"));
    EXPECT_FALSE(s.printShared().isEmpty());
    EXPECT_TRUE(s.dialogs.snacks.empty());
}

TEST(SalesInvoicesListPrint, AFailedPrintShowsTheErrorAndEnds)
{
    ListToPrint s(2);
    s.addCompany();
    s.filterBy(QStringLiteral("cash"));
    s.t.store().setBool("auto_print", true);
    s.t.store().setBool("printer_configured", true);   // direct, but no printer installed
    // The failure must not escape the task: it ends in one error message, the printing flag is
    // down again and no job is recorded.
    coro::wait(s.c->printFilteredInvoices());
    EXPECT_FALSE(s.c->isPrintingList());
    ASSERT_EQ(s.dialogs.snacks.size(), 1u);
    EXPECT_EQ(s.dialogs.snacks[0].background, CustomDefaultDialogs::kError);
    EXPECT_EQ(s.dialogs.snacks[0].title, trKey("105"));
    EXPECT_EQ(s.dialogs.snacks[0].message, trKey("1012"));
    EXPECT_TRUE(s.printer.jobs.empty());
}

TEST(SalesInvoicesListPrint, ThePrintButtonReprintsTheShownInvoice)
{
    ListToPrint s(3);
    s.addCompany();
    // Dates rise with the ids here, so invoice 3, the newest, is already on the card and its
    // number goes into the file name.
    ASSERT_TRUE(s.c->currentInvoice());
    coro::wait(s.c->printInvoice());
    EXPECT_FALSE(s.c->isPrintingInvoice());
    ASSERT_EQ(s.printer.count(RecordingPrintService::Job::Share), 1);
    EXPECT_TRUE(s.printer.jobs.back().fileName.startsWith(trKey("408") + "3_"));
    EXPECT_TRUE(textOf(s.printer.jobs.back().pdf).contains("117.81"));   // invoice 3's net
}
