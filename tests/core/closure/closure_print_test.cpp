/*
 * Checks the printed side of a cashier closing: the arithmetic of its figures, the single closing
 * on A4 and on the thermal roll, and the list of closings on landscape A4. A closing is either
 * written through LocalCashierClosureData and read back, or built by hand as Json, then handed to
 * closure_print. The recording printer keeps the resulting job, and the tests read text and page
 * sizes from its PDF. Settings in the store steer the route: paper_size picks the page, and
 * auto_print turns a shared file into a print dialog, so they must be set before the print call.
 */
#include "controller/local_controller/local_cashier_closure_controller/closure_print.h"
#include "controller/local_controller/local_cashier_closure_controller/local_cashier_closure_controller.h"
#include "data/data_source/local/cashier_closure_data/local_cashier_closure_data.h"
#include "platform/print_output.h"
#include "core/functions/money.h"
#include "support/coro_wait.h"
#include "support/document_tools.h"
#include "support/shop_company.h"
#include "closure_fixture.h"

#include <gtest/gtest.h>

namespace {

// Closes the administrator's shift of the morning (a mixed sale among them) and answers
// the stored row.
Json closeMorning(ClosureShop &s)
{
    // Cash sales come to 1234.5 plus the 40 cash part, 1274.50; the network share is 100 - 40 =
    // 60; the deferred 70 does not touch the drawer.
    s.sale("cash", "cash_payment", 1234.5, ClosureShop::at(9));
    s.sale("cash", "network_payment", 100, ClosureShop::at(10), 40);
    s.sale("deferred", "cash_payment", 70, ClosureShop::at(11));
    s.giveBack("نقدي", 30, ClosureShop::at(12));
    LocalCashierClosureData data;
    // Counting 1339.5 against an expected 1344.5 stores a difference of -5.00, which the printed
    // page must repeat.
    const qint64 id = data.closeCashierAccount(Json{{"cashier_name", "سارة"}, {"user_id", "1"},
                                                    {"opening_balance", "100"}, {"actual_cash", "1339.5"}});
    return data.getClosureDetails(id)["closure_info"];
}

// An empty result means that no job was recorded or that the latest one was not a share, so a
// dialog job cannot pass for a shared file.
QByteArray sharedPdf(ClosureShop &s)
{
    if (s.printer.jobs.empty() || s.printer.jobs.back().kind != RecordingPrintService::Job::Share)
        return {};
    return s.printer.jobs.back().pdf;
}

} // namespace

TEST(ClosurePrint, Figures)
{
    ClosureShop s{QStringLiteral("en")};
    // The row mixes numbers, numeric text and null; the sums below hold only if text is converted
    // and null counts as zero.
    const Json row{{"total_cash_sales", 250.0}, {"total_network_sales", "60"}, {"total_deferred_sales", 70},
                   {"total_exchange_sales", 40.0}, {"total_cash_returns", 30.0}, {"total_exchange_returns", nullptr}};
    const closure_print::Figures f = closure_print::Figures::of(row);
    // Sales are 250 + 60 + 70 + 40 = 420. Without credit the net is 420 - 70 - 30 = 320, and the
    // deferred 70 brings it to 390 with credit.
    EXPECT_DOUBLE_EQ(f.totalSales(), 420);
    EXPECT_DOUBLE_EQ(f.totalReturns(), 30);
    EXPECT_DOUBLE_EQ(f.netWithoutCredit(), 320);
    EXPECT_DOUBLE_EQ(f.netWithCredit(), 390);
    EXPECT_EQ(closure_print::differenceText(2.5), "+2.50");
    EXPECT_EQ(closure_print::netLabel("671"), "Net Sales (Cash + Network + Exchange Sales)");
    EXPECT_EQ(closure_print::differenceText(-5), "-5.00");
    EXPECT_EQ(closure_print::differenceText(0), "0.00");
    EXPECT_EQ(closure_print::differenceText(-3.007499999999993), "-3.01");
    // The sign follows the rounded value, not the raw one: -0.001 must not print as -0.00, nor
    // 0.004 as +0.00.
    EXPECT_EQ(closure_print::differenceText(-0.001), "0.00");
    EXPECT_EQ(closure_print::differenceText(0.004), "0.00");
}

// A reprint on a later day, by another user: the A4 page shows the closing's own date and
// cashier, and the shared file is named after the closing. Read back in both languages.
TEST(ClosurePrint, OneClosingAgainOnA4AndOnTheRoll)
{
    for (const char *language : {"ar", "en"}) {
        SCOPED_TRACE(language);
        ClosureShop s{QString::fromLatin1(language)};
        const QString logo = s.t.env().dir() + "/logo.png";
        shop_company::saveRoundLogo(logo, Qt::darkBlue);
        shop_company::add(logo);
        const Json closure = closeMorning(s);
        // Clock and user name change after the closing is stored, so a page that read them instead
        // of the row would show 2024-04-02 or Omar.
        s.clock.set(QDateTime(QDate(2024, 4, 2), QTime(9, 30)));
        s.t.store().setString("name", "Omar");

        // Neither paper_size nor auto_print has been set by the test at this point, and the
        // outcome is an A4 page that is shared.
        coro::wait(closure_print::printClosure(closure, closure["id"].get<qint64>()));
        QByteArray pdf = sharedPdf(s);
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_EQ(s.printer.jobs.back().fileName, trKey("684") + "1.pdf");
        doctools::keepPdf(pdf, QStringLiteral("closure_a4_%1").arg(language), true);
        EXPECT_EQ(doctools::pdfPageSizes(pdf).first().toSize(), QSize(595, 842));
        // The signatures close the one page of the closing, never alone on a second.
        EXPECT_EQ(doctools::pdfPageSizes(pdf).size(), 1);
        // simplified() folds line breaks and runs of blanks into single spaces, so an expected
        // text that wraps on the page can still match.
        QString text = doctools::pdfText(pdf).simplified();
        for (const QString &expected : {trKey("662"), QStringLiteral("2024-03-10 18:00"), QStringLiteral("سارة"),
                                        QStringLiteral("1274.50"),     // cash: 1234.5 + the 40 cash part
                                        QStringLiteral("60.00"), QStringLiteral("70.00"),
                                        QStringLiteral("1344.50"),     // expected: 100 + 1234.5 + 40 - 30
                                        QStringLiteral("-5.00"), trKey("1465")})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains("2024-04-02")) << "a reprint shows the closing's date";
        EXPECT_FALSE(text.contains("Omar")) << "the closing's cashier signs, not the one who prints";
        ASSERT_NE(s.lastSnack(), nullptr);
        EXPECT_EQ(s.lastSnack()->message, trKey("685"));

        s.t.store().setString("paper_size", "حراري");
        coro::wait(closure_print::printClosure(closure, 1));
        pdf = sharedPdf(s);
        doctools::keepPdf(pdf, QStringLiteral("closure_roll_%1").arg(language), true);
        // The test sets no thermal_paper_size, and the roll comes out 58 mm wide.
        EXPECT_NEAR(doctools::pdfPageSizes(pdf).first().width(), pdf::mm(58), 1);
        text = doctools::pdfText(pdf).simplified();
        for (const QString &expected : {trKey("689"), QStringLiteral("1274.50"), QStringLiteral("2024-03-10 18:00"),
                                        QStringLiteral("سارة")})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }
}

// Stored sums with binary residue and fractions of a cent (the tax) print as money on
// both pages, and the labels keep their words whole on the narrow roll.
TEST(ClosurePrint, EveryAmountPrintsAsMoney)
{
    for (const char *language : {"ar", "en"}) {
        SCOPED_TRACE(language);
        ClosureShop s{QString::fromLatin1(language)};
        // Built by hand so that these raw doubles reach the printing code unrounded: 123.0075 has
        // to appear as 123.01 and -3.007499999999993 as -3.01.
        const Json closure{{"id", 3}, {"cashier_name", "سارة"}, {"created_at", "2024-03-10T18:00:00.000"},
                           {"total_cash_sales", 123.00749999999999}, {"total_network_sales", 0.30000000000000004},
                           {"opening_balance", 0.0}, {"expected_cash", 123.0075}, {"actual_cash", 120.0},
                           {"cash_difference", -3.007499999999993}, {"cashier_closing_balance", 123.0075}};
        for (const char *paper : {"A4", "حراري"}) {
            SCOPED_TRACE(paper);
            s.t.store().setString("paper_size", QString::fromUtf8(paper));
            coro::wait(closure_print::printClosure(closure, 3));
            const QByteArray pdf = sharedPdf(s);
            ASSERT_FALSE(pdf.isEmpty());
            // The first byte tells the two settings apart: the Arabic word does not begin with the
            // letter A, so its file gets the roll name.
            doctools::keepPdf(pdf, QStringLiteral("closure_money_%1_%2").arg(language).arg(paper[0] == 'A' ? "a4" : "roll"), true);
            const QString text = doctools::pdfText(pdf).simplified();
            for (const QString &expected : {QStringLiteral("123.01"), QStringLiteral("120.00"), QStringLiteral("-3.01"),
                                            QStringLiteral("0.30"), QStringLiteral("0.00"), trKey("679")})
                EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
            // The blank after 0.0 and 120.0 matters: it catches an amount printed with one decimal
            // without matching the correct 0.00 and 120.00.
            for (const QString &residue : {QStringLiteral("123.0075"), QStringLiteral("0.0 "), QStringLiteral("120.0 "),
                                           QStringLiteral("3.0074"), QStringLiteral("0.30000")})
                EXPECT_FALSE(text.contains(residue)) << residue.toStdString() << "\n" << text.toStdString();
        }
    }
}

// Sales whose exact sum is 341.535: the screen and both papers show the expected cash as
// 341.54, and a drawer counted at that figure is even everywhere, not "+0.01" on paper.
TEST(ClosurePrint, TheDifferenceIsThatOfTheFiguresShown)
{
    ClosureShop s{QStringLiteral("en")};
    // The sum is rounded, not the single sales: rounding those first would give 100.11 + 120.22 +
    // 121.22 = 341.55 in place of 341.54.
    s.sale("cash", "cash_payment", 100.105, ClosureShop::at(9));
    s.sale("cash", "cash_payment", 120.215, ClosureShop::at(10));
    s.sale("cash", "cash_payment", 121.215, ClosureShop::at(11));
    auto *c = Registry::instance().putNew<LocalCashierClosureControllerImp>();
    coro::wait(c->getCashierSummary());
    ASSERT_TRUE(c->isSummaryLoaded);
    c->openingBalanceController->setText("0");
    c->actualCashController->setText("341.54");
    EXPECT_EQ(money_round::text(c->getExpectedCash()), "341.54");
    // The count is compared with the rounded expectation. Against the raw 341.535 it would leave
    // 0.005, which would show as +0.01.
    EXPECT_EQ(closure_print::differenceText(c->getCashDifference()), "0.00");
    c->actualCashController->setText("341.53");
    EXPECT_EQ(closure_print::differenceText(c->getCashDifference()), "-0.01");

    LocalCashierClosureData data;
    // This closing is written directly through the data class, so the stored row has to come out
    // even without help from the screen's controller.
    const qint64 id = data.closeCashierAccount(Json{{"cashier_name", "سارة"}, {"user_id", "1"},
                                                    {"opening_balance", "0"}, {"actual_cash", "341.54"}});
    const Json closure = data.getClosureDetails(id)["closure_info"];
    EXPECT_EQ(closure_print::differenceText(closure_print::difference(closure)), "0.00");
    for (const char *paper : {"A4", "حراري"}) {
        SCOPED_TRACE(paper);
        s.t.store().setString("paper_size", QString::fromUtf8(paper));
        coro::wait(closure_print::printClosure(closure, id));
        const QByteArray pdf = sharedPdf(s);
        ASSERT_FALSE(pdf.isEmpty());
        const QString text = doctools::pdfText(pdf).simplified();
        EXPECT_TRUE(text.contains("341.54")) << text.toStdString();
        EXPECT_FALSE(text.contains("341.53")) << text.toStdString();
        EXPECT_FALSE(text.contains("0.01")) << text.toStdString();
    }
}

// With "auto_print" on, a cancelled print dialog is no success; the dialog is offered the
// roll width of the setting.
TEST(ClosurePrint, ACancelledDialogIsNoSuccess)
{
    ClosureShop s;
    const Json closure = closeMorning(s);
    s.t.store().setBool("auto_print", true);
    s.t.store().setString("paper_size", "حراري");
    s.t.store().setString("thermal_paper_size", "80mm");
    s.printer.dialogAccepts = false;
    coro::wait(closure_print::printClosure(closure, 1));
    ASSERT_EQ(s.printer.jobs.size(), 1u);
    // The 80mm setting yields a format 72 mm wide, narrower than the paper itself.
    EXPECT_NEAR(s.printer.jobs[0].format.width, pdf::mm(72), 0.5);
    // The job is recorded even though the dialog was refused, so success must show in neither a
    // message nor the printer_configured flag.
    EXPECT_TRUE(s.dialogs.snacks.empty());
    EXPECT_FALSE(s.t.store().boolean("printer_configured"));
}

// The closings list on A4 landscape with its filters and totals; the print dialog is
// offered landscape too.
TEST(ClosurePrint, TheClosingsListOnLandscape)
{
    ClosureShop s{QStringLiteral("en")};
    closure_print::HistoryInput input;
    // The second row has a null cashier, an unreadable start date and missing sums; it must not
    // stop the list from printing.
    input.closures = {Json{{"cashier_name", "سارة"}, {"shift_start_date", "2024-03-10T08:00:00.000"},
                           {"shift_end_date", "2024-03-10T18:00:00.000"}, {"total_cash_sales", 1234.5},
                           {"cash_difference", -5.0}, {"expected_cash", 350.0}},
                      Json{{"cashier_name", nullptr}, {"shift_start_date", "garbage"}, {"cash_difference", 0.0}}};
    input.totals = Json{{"total_cash_sales", 1234.5}, {"total_cash_difference", -5.0}, {"total_expected_cash", 350.0}};
    input.filters.cashier = "سارة";
    input.filters.from = "2024-03-01";
    input.filtered = true;
    coro::wait(closure_print::printHistory(input));
    const QByteArray pdf = sharedPdf(s);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(s.printer.jobs.back().fileName, "Closings_Report20240310.pdf");
    doctools::keepPdf(pdf, QStringLiteral("closings_landscape"), true);
    EXPECT_EQ(doctools::pdfPageSizes(pdf).first().toSize(), QSize(842, 595));
    const QString text = doctools::pdfText(pdf).simplified();
    // The list groups thousands, as in 1,234.50, whereas a single closing prints 1274.50 without a
    // comma.
    for (const QString &expected : {trKey("1475"), trKey("529"), QStringLiteral("1,234.50"), QStringLiteral("-5.00"),
                                    QStringLiteral("2024-03-01"), QStringLiteral("03-10 08:00"), trKey("1480")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();

    s.t.store().setBool("auto_print", true);
    coro::wait(closure_print::printHistory(input));
    ASSERT_EQ(s.printer.jobs.back().kind, RecordingPrintService::Job::Dialog);
    EXPECT_GT(s.printer.jobs.back().format.width, s.printer.jobs.back().format.height);

    // Totals and filters are still set, but without rows the outcome is message 1473.
    input.closures.clear();
    coro::wait(closure_print::printHistory(input));
    EXPECT_EQ(s.lastSnack()->message, trKey("1473"));
}
