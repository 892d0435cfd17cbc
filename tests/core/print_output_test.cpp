/*
 * Checks the way a document takes to a printer or a shared file: two stored settings, auto_print
 * and printer_configured, choose between sharing, the print dialog and direct printing. A
 * recording service takes the place of real printers; tests set its printers and dialog answer,
 * then read the jobs it kept. Under the default routing a completed dialog print stores
 * printer_configured and so changes the route of the next one, which makes the order of prints
 * within a test matter. Failures arrive as PrintError, with no job recorded.
 */
#include "platform/pdf_document.h"
#include "platform/print_output.h"
#include "support/coro_wait.h"
#include "support/document_tools.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

using Job = RecordingPrintService::Job;

// The smallest document that can be printed. Its own roll width of 72 differs from the 50 used for
// the dialog test, so the two formats can be told apart.
pdf::Document oneLine(const QString &line)
{
    pdf::Document doc;
    doc.addPage({.format = pdf::PageFormat::roll(72), .body = {pdf::text(line)}});
    return doc;
}

// Members are built before the constructor body and destroyed after the destructor body, so the
// service is alive for as long as it is installed.
class PrintOutput : public ::testing::Test {
protected:
    PrintOutput() { PrintService::install(&service); }
    ~PrintOutput() override { PrintService::install(nullptr); }

    // Runs the print to its end and keeps just the route of the Outcome; tests that need printed
    // or cancelled() call printing::output themselves.
    printing::Route output(const pdf::Document &doc, const printing::Output &options = {})
    {
        return coro::wait(printing::output(env.store(), doc, options));
    }

    TestEnv env;
    RecordingPrintService service;
};

// printer_configured matters only while auto_print is on: without auto_print the route is Share
// even if a printer is configured. With it, a missing and a false printer_configured both lead to
// the dialog.
TEST_F(PrintOutput, RouteFollowsAutoPrintAndPrinterConfigured)
{
    const struct {
        std::optional<bool> autoPrint, configured;
        printing::Route route;
    } cases[] = {
        {std::nullopt, std::nullopt, printing::Route::Share},
        {false, true, printing::Route::Share},
        {true, std::nullopt, printing::Route::Dialog},
        {true, false, printing::Route::Dialog},
        {true, true, printing::Route::Direct},
    };
    for (const auto &c : cases) {
        // The rows share one store, and an empty optional stands for an absent key, so values from
        // the previous row must go first.
        env.store().remove(QStringLiteral("auto_print"));
        env.store().remove(QStringLiteral("printer_configured"));
        if (c.autoPrint)
            env.store().setBool(QStringLiteral("auto_print"), *c.autoPrint);
        if (c.configured)
            env.store().setBool(QStringLiteral("printer_configured"), *c.configured);
        EXPECT_EQ(printing::chooseRoute(env.store()), c.route);
    }
}

// This routing never picks Direct: with both settings on, where the default routing would print
// directly, it still opens the dialog.
TEST_F(PrintOutput, DialogOnlyDocumentsLeaveThePrinterSettingAlone)
{
    using printing::Route;
    using printing::Routing;
    const struct {
        bool autoPrint, configured;
        Route route;
    } cases[] = {{false, true, Route::Share}, {true, false, Route::Dialog}, {true, true, Route::Dialog}};
    for (const auto &c : cases) {
        env.store().setBool(QStringLiteral("auto_print"), c.autoPrint);
        env.store().setBool(QStringLiteral("printer_configured"), c.configured);
        EXPECT_EQ(printing::chooseRoute(env.store(), Routing::dialogWhenAutoPrint), c.route);
    }
    // Removed so that the last check means something: a completed dialog print would store this
    // key under the default routing, but must not do so here.
    env.store().remove(QStringLiteral("printer_configured"));
    const printing::Outcome printed = coro::wait(printing::output(
        env.store(), oneLine(QStringLiteral("a")), {.routing = Routing::dialogWhenAutoPrint}));
    EXPECT_TRUE(printed.printed);
    EXPECT_FALSE(env.store().contains(QStringLiteral("printer_configured")));
}

TEST_F(PrintOutput, DirectGoesToTheDefaultPrinterElseTheFirst)
{
    env.store().setBool(QStringLiteral("auto_print"), true);
    env.store().setBool(QStringLiteral("printer_configured"), true);
    // The flag marks the default printer. Counter wins although it is listed second; once no
    // printer is flagged, the first in the list, Kitchen, is used.
    service.installed = {{QStringLiteral("Kitchen"), false}, {QStringLiteral("Counter"), true}};
    EXPECT_EQ(output(oneLine(QStringLiteral("a"))), printing::Route::Direct);
    service.installed = {{QStringLiteral("Kitchen"), false}, {QStringLiteral("Counter"), false}};
    output(oneLine(QStringLiteral("b")), {.jobName = QStringLiteral("Receipt")});
    ASSERT_EQ(service.jobs.size(), 2u);
    EXPECT_EQ(service.jobs[0].kind, Job::Direct);
    EXPECT_EQ(service.jobs[0].printer, QStringLiteral("Counter"));
    EXPECT_EQ(service.jobs[0].jobName, QStringLiteral("Document"));
    EXPECT_EQ(service.jobs[1].printer, QStringLiteral("Kitchen"));
    EXPECT_EQ(service.jobs[1].jobName, QStringLiteral("Receipt"));
}

TEST_F(PrintOutput, DirectWithoutPrintersFailsBeforePrinting)
{
    env.store().setBool(QStringLiteral("auto_print"), true);
    env.store().setBool(QStringLiteral("printer_configured"), true);
    // Written as try and catch because the message shown to the user is checked too, not just the
    // exception's type.
    try {
        output(oneLine(QStringLiteral("a")));
        FAIL() << "no failure";
    } catch (const PrintError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("لا توجد طابعات متاحة."));
    }
    EXPECT_TRUE(service.jobs.empty());
}

TEST_F(PrintOutput, DialogRouteMarksThePrinterConfiguredOnlyAfterAPrint)
{
    env.store().setBool(QStringLiteral("auto_print"), true);
    const pdf::PageFormat roll = pdf::PageFormat::roll(50);

    // Closing the dialog without printing is a cancel: nothing is stored, and the next
    // print asks again.
    service.dialogAccepts = false;
    const printing::Outcome cancelled = coro::wait(printing::output(env.store(), oneLine(QStringLiteral("a")),
                                                                    {.dialogFormat = roll}));
    EXPECT_EQ(cancelled.route, printing::Route::Dialog);
    EXPECT_FALSE(cancelled.printed);
    EXPECT_TRUE(cancelled.cancelled());
    ASSERT_EQ(service.count(Job::Dialog), 1);
    // The document's page is a roll of 72, so a width of 50 can only have come from dialogFormat.
    EXPECT_DOUBLE_EQ(service.jobs[0].format.width, roll.width);
    EXPECT_TRUE(service.jobs[0].format.isRoll());
    EXPECT_FALSE(env.store().contains(QStringLiteral("printer_configured")));

    // The cancel stored nothing, so this print takes the dialog route again; accepting it is what
    // sets printer_configured.
    service.dialogAccepts = true;
    const printing::Outcome printed = coro::wait(printing::output(env.store(), oneLine(QStringLiteral("b")), {}));
    EXPECT_TRUE(printed.printed);
    EXPECT_FALSE(printed.cancelled());
    EXPECT_EQ(env.store().getBool(QStringLiteral("printer_configured")), std::optional<bool>(true));

    // The next print goes straight to the printer.
    service.installed = {{QStringLiteral("Counter"), false}};
    const printing::Outcome direct = coro::wait(printing::output(env.store(), oneLine(QStringLiteral("c")), {}));
    EXPECT_EQ(direct.route, printing::Route::Direct);
    EXPECT_TRUE(direct.printed);
}

TEST_F(PrintOutput, ShareRendersThePdfUnderItsFileName)
{
    // No setting is stored in this test, and that alone leads to Share.
    EXPECT_EQ(output(oneLine(QStringLiteral("فاتورة مبيعات")), {.shareFileName = QStringLiteral("Sales_Invoice57.pdf")}),
              printing::Route::Share);
    ASSERT_EQ(service.count(Job::Share), 1);
    EXPECT_EQ(service.jobs[0].fileName, QStringLiteral("Sales_Invoice57.pdf"));
    EXPECT_TRUE(service.jobs[0].pdf.startsWith("%PDF"));
    // Reading the line back out of the PDF shows that the Arabic text survives as text that can be
    // extracted, not merely as drawn shapes.
    EXPECT_TRUE(doctools::pdfText(service.jobs[0].pdf).contains(QStringLiteral("فاتورة مبيعات")));
    EXPECT_FALSE(env.store().contains(QStringLiteral("printer_configured")));
}

TEST_F(PrintOutput, ADocumentThatCannotBeBuiltIsNotShared)
{
    pdf::Document broken;
    // The header callback runs when the document is rendered, not when the flow is added, so the
    // error arises inside output, which turns the DocumentError into a PrintError before anything
    // is shared.
    broken.addFlow({.header = [](const pdf::PageContext &) -> pdf::Block {
                        throw pdf::DocumentError(QStringLiteral("no logo"));
                    },
                    .body = {pdf::text(QStringLiteral("x"))}});
    EXPECT_THROW(output(broken, {.shareFileName = QStringLiteral("x.pdf")}), PrintError);
    EXPECT_TRUE(service.jobs.empty());
}

// Slashes, backslashes and line breaks become underscores, leading dots are dropped and .pdf is
// added where it is missing. So "../../etc/passwd" first turns into ".._.._etc_passwd", then loses
// its first two dots and gains the ending. Arabic letters are kept.
TEST(PrintFileName, StaysInsideTheDocumentsFolder)
{
    const struct {
        const char *given;
        const char *safe;
    } cases[] = {
        {"Sales_Invoice57.pdf", "Sales_Invoice57.pdf"},
        {"فاتورة_مبيعات57.pdf", "فاتورة_مبيعات57.pdf"},
        {"Reports_sales_1700000000000", "Reports_sales_1700000000000.pdf"},
        {"../../etc/passwd", "_.._etc_passwd.pdf"},
        {"a\\b\nc.pdf", "a_b_c.pdf"},
        {"", "document.pdf"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(safePdfFileName(QString::fromUtf8(c.given)), QString::fromUtf8(c.safe)) << c.given;
}

} // namespace
