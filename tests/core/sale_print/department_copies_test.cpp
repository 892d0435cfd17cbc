/*
 * Runs department tickets and whole-sale printing against recording printers and checks what was
 * printed, where, in which order and with which pauses. group sorts sale lines into departments
 * using the known categories, printAll sends each department to its Bluetooth or system printer,
 * and printSale combines those tickets with the customer and cashier copies according to the
 * stored settings. Bluetooth calls land in FakeTicketPrinter, system print jobs in the fixture's
 * printer, and waits in pauses. These records and the store last for a whole test, so a test that
 * prints more than once clears what it compares again.
 */
#include "controller/local_controller/categories/local_view_categories_controller.h"
#include "controller/local_controller/local_sales_cart_controller/department_copies.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_run.h"
#include "data/data_source/local/categories_data/local_categories_data.h"
#include "sale_print_fixture.h"
#include "platform/print_output.h"
#include "support/coro_wait.h"

#include <stdexcept>

namespace {

using namespace department_copies;
using Job = RecordingPrintService::Job;

// The Bluetooth printer as the tickets see it: every call in order; addresses that
// connect; a line after which printing fails.
class FakeTicketPrinter : public TicketPrinter {
public:
    QStringList calls;
    QStringList reachable;
    // The number of lines still to be printed before printText throws. At the default of -1 it
    // only counts further down and never meets 0, so printing does not fail.
    int failAfterLines = -1;

    QCoro::Task<bool> connectToPrinter(QString address) override
    {
        calls << QStringLiteral("connect ") + address;
        // The attempt is recorded before the answer, so an unreachable address still leaves a
        // connect entry in calls.
        co_return reachable.contains(address);
    }
    QCoro::Task<void> printText(QString text) override
    {
        // Checked before recording, so the failing line is absent from calls. The counter then
        // stays at 0 and later lines fail too.
        if (failAfterLines == 0)
            throw std::runtime_error("printer lost");
        --failAfterLines;
        calls << text;
        co_return;
    }
    QCoro::Task<void> paperCut() override
    {
        calls << QStringLiteral("cut");
        co_return;
    }
    QCoro::Task<void> disconnect() override
    {
        calls << QStringLiteral("disconnect");
        co_return;
    }
};

// The defaults give a category with printing on but no address or printer name, so each test
// spells out only the setting it is about.
CategoriesModel category(const QString &id, const QString &type, std::optional<QString> mac = {},
                         std::optional<QString> ip = {}, std::optional<QString> name = {}, bool on = true)
{
    CategoriesModel c;
    c.id = id;
    c.nameAr = QStringLiteral("قسم ") + id;
    c.nameEn = QStringLiteral("Dept ") + id;
    c.printerType = type;
    c.printerMacAddress = mac;
    c.printerIp = ip;
    c.printerName = name;
    c.enablePrinting = on;
    return c;
}

Line line(const QString &categoryId, const QString &nameAr, qint64 quantity = 1, std::vector<InvoiceAddonsModel> addons = {})
{
    // The English name is the Arabic one plus " en", which lets a test see from the ticket text
    // which of the two was used.
    return {categoryId, nameAr, nameAr + QStringLiteral(" en"), quantity, std::move(addons)};
}

class DepartmentCopies : public SalePrintFixture {
protected:
    void printAllOf(std::vector<Department> departments)
    {
        // Waits until the whole printing coroutine has finished, so the records can be read
        // straight afterwards.
        coro::wait(printAll(std::move(departments), pdf::PageFormat::roll(50), QStringLiteral("2026-03-01 09:05"),
                            QStringLiteral("125"), bluetooth));
    }

    FakeTicketPrinter bluetooth;
};

TEST_F(DepartmentCopies, LinesGroupByCategoryInTheOrderFirstMet)
{
    int reads = 0;
    // The categories are handed over as a function, so the counter shows whether and how often
    // they are really fetched.
    const auto known = [&reads] {
        ++reads;
        return std::vector<CategoriesModel>{category("A", "network"), category("B", "bluetooth")};
    };
    // Five lines give three groups: A with two lines, B and Z. The line without a category belongs
    // to no department and is left out, while Z, which no known category matches, still gets a
    // group.
    const std::vector<Department> groups =
        group({line("A", "شاي"), line("", "بلا قسم"), line("B", "كعك"), line("A", "قهوة"), line("Z", "مجهول")}, known);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].categoryId, QStringLiteral("A"));
    ASSERT_EQ(groups[0].lines.size(), 2u);
    EXPECT_EQ(groups[0].lines[1].nameAr, QStringLiteral("قهوة"));
    EXPECT_EQ(groups[1].category.printerType, QStringLiteral("bluetooth"));
    EXPECT_EQ(groups[2].category.nameEn, QStringLiteral("Unknown Category"));
    // The placeholder category has printing off, so such a group would produce no ticket.
    EXPECT_FALSE(groups[2].category.enablePrinting);
    // One read serves the whole cart, not one for each line.
    EXPECT_EQ(reads, 1);

    // A cart without categories never reads them.
    EXPECT_TRUE(group({line("", "x")}, known).empty());
    EXPECT_EQ(reads, 1);
}

// Without the categories screen open the categories come from the database; with it,
// from its list.
TEST_F(DepartmentCopies, CategoriesComeFromTheOpenScreenElseTheDatabase)
{
    const qint64 id = db.addCategory(QStringLiteral("مطبخ"), QStringLiteral("Kitchen"));
    // The arguments after the id are the printing switch, IP address, Bluetooth address, printer
    // name and printer type, as the categories read back here and in the tests below show.
    LocalCategoriesData().updatePrinterSettings(id, 1, std::nullopt, QStringLiteral("AA:BB"), std::nullopt,
                                                QStringLiteral("bluetooth"));
    std::vector<CategoriesModel> known = knownCategories();
    ASSERT_EQ(known.size(), 1u);
    EXPECT_TRUE(known[0].enablePrinting);
    EXPECT_EQ(known[0].printerMacAddress, QStringLiteral("AA:BB"));

    auto *screen = Registry::instance().putNew<LocalViewCategoriesControllerImp>();
    // The database still holds the kitchen category, so finding only id 9 proves that the open
    // screen's list replaces the stored one and is not merged with it.
    screen->allCategories = {category("9", "network")};
    known = knownCategories();
    ASSERT_EQ(known.size(), 1u);
    EXPECT_EQ(known[0].id, QStringLiteral("9"));
}

TEST_F(DepartmentCopies, BluetoothTicketTextCutAndPause)
{
    bluetooth.reachable = {QStringLiteral("AA:BB")};
    printAllOf({{QStringLiteral("1"), category("1", "bluetooth", QStringLiteral("AA:BB")),
                 {line("1", QStringLiteral("برجر"), 2, {InvoiceAddonsModel(QStringLiteral("جبن"), 3, 1)})}}});
    const QString equals = QString(32, QLatin1Char('=')) + QLatin1Char('\n');
    const QString hyphens = QString(32, QLatin1Char('-')) + QLatin1Char('\n');
    // The full call sequence fixes the layout: rules 32 characters wide, add-ons indented under
    // their item with their own quantity, and a footer counting lines rather than pieces, hence 1
    // for a single item of quantity 2. Cutting comes after the trailing blank lines and before
    // disconnecting.
    EXPECT_EQ(bluetooth.calls, (QStringList{QStringLiteral("connect AA:BB"), QStringLiteral("\n"), equals,
                                            QStringLiteral("       قسم 1\n"), equals,
                                            QStringLiteral("رقم الفاتورة: #125\n"),
                                            QStringLiteral("التاريخ: 2026-03-01 09:05\n"), hyphens,
                                            QStringLiteral("برجر\n"), QStringLiteral("   الكمية: 2\n"),
                                            QStringLiteral("   + جبن (1)\n"), hyphens,
                                            QStringLiteral("عدد الأصناف: 1\n"), equals, QStringLiteral("\n\n"),
                                            QStringLiteral("cut"), QStringLiteral("disconnect")}));
    // The half second follows the ticket even when no other department comes after it.
    EXPECT_EQ(pauses, std::vector<int>{500});

    // English interface: the item name follows it, the labels stay Arabic.
    setLanguage(QStringLiteral("en"));
    // The first ticket's calls must go, or the checks below would search both tickets at once.
    bluetooth.calls.clear();
    printAllOf({{QStringLiteral("1"), category("1", "bluetooth", QStringLiteral("AA:BB")), {line("1", QStringLiteral("برجر"))}}});
    EXPECT_TRUE(bluetooth.calls.contains(QStringLiteral("برجر en\n")));
    EXPECT_TRUE(bluetooth.calls.contains(QStringLiteral("       Dept 1\n")));
}

// A ticket that stops half-way is still cut and the printer let go; the failure goes to
// the console and the next department follows at once.
TEST_F(DepartmentCopies, TicketStoppedHalfWayStillCutsAndDisconnects)
{
    bluetooth.reachable = {QStringLiteral("AA:BB")};
    // Three lines are printed and the fourth throws, in the middle of the ticket header.
    bluetooth.failAfterLines = 3;
    printAllOf({{QStringLiteral("1"), category("1", "bluetooth", QStringLiteral("AA:BB")), {line("1", QStringLiteral("برجر"))}},
                {QStringLiteral("2"), category("2", "network"), {line("2", QStringLiteral("عصير"))}}});
    ASSERT_GE(bluetooth.calls.size(), 3);
    EXPECT_EQ(bluetooth.calls.mid(bluetooth.calls.size() - 2), (QStringList{QStringLiteral("cut"), QStringLiteral("disconnect")}));
    // One connect, three printed lines, then the cut and the disconnect: nothing else is attempted
    // after the failure.
    EXPECT_EQ(bluetooth.calls.size(), 1 + 3 + 2);
    EXPECT_TRUE(db.consoleLines().contains(QStringLiteral("خطأ في طباعة القسم قسم 1: printer lost")))
        << db.consoleLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(printer.count(Job::Dialog), 1);
    // The only pause belongs to the second department. An exception skips the wait after the
    // first.
    EXPECT_EQ(pauses, std::vector<int>{500});
}

TEST_F(DepartmentCopies, EachPrinterKindAndWhatIsSkipped)
{
    printAllOf({
        {QStringLiteral("1"), category("1", "network", {}, QStringLiteral("10.0.0.5")), {line("1", QStringLiteral("برجر"), 2, {InvoiceAddonsModel(QStringLiteral("جبن"), 3, 1)})}},
        {QStringLiteral("2"), category("2", "network", {}, QStringLiteral("10.0.0.6"), QStringLiteral("Grill")), {line("2", QStringLiteral("لحم"))}},
        {QStringLiteral("3"), category("3", "network"), {line("3", QStringLiteral("عصير"))}},
        {QStringLiteral("4"), category("4", "bluetooth"), {line("4", QStringLiteral("كعك"))}},                        // no address
        {QStringLiteral("5"), category("5", "bluetooth", QStringLiteral("CC:DD")), {line("5", QStringLiteral("خبز"))}},  // unreachable
        {QStringLiteral("6"), category("6", "network", {}, {}, {}, false), {line("6", QStringLiteral("ماء"))}},         // printing off
    });
    // Six departments give three system jobs: 4 and 5 are Bluetooth without a usable connection
    // and 6 has printing off.
    ASSERT_EQ(printer.jobs.size(), 3u);
    // The job name falls back in steps: the printer name if there is one, a general department
    // name if only an IP address is set, and a plain document name if neither is.
    EXPECT_EQ(printer.jobs[0].jobName, QStringLiteral("Department Printer"));
    EXPECT_EQ(printer.jobs[1].jobName, QStringLiteral("Grill"));
    EXPECT_EQ(printer.jobs[2].jobName, QStringLiteral("Document"));
    const QByteArray pdf = rendered(printer.jobs[0].document);
    keep(pdf, QStringLiteral("department-ticket"));
    const QString ticket = textOf(pdf);
    for (const char *expected : {"قسم 1", "#125", "2026-03-01 09:05", "برجر", "x2", "جبن", "عدد الأصناف"})
        EXPECT_TRUE(ticket.contains(QString::fromUtf8(expected))) << expected << "\n" << ticket;
    // Department 4 has no address, so no connection is tried. Department 5 is tried once and,
    // since it never connected, is neither cut nor disconnected.
    EXPECT_EQ(bluetooth.calls, QStringList{QStringLiteral("connect CC:DD")});
    EXPECT_TRUE(db.consoleLines().contains(QStringLiteral("فشل الاتصال بطابعة البلوتوث: قسم 5")));
    // Departments 1 to 5 each take a pause, including the two that printed nothing. Only the
    // switched-off one is passed over without waiting.
    EXPECT_EQ(pauses, (std::vector<int>{500, 500, 500, 500, 500}));
}

// Department mode: the customer copies go to the print dialog even with printing off,
// before or after the department copies.
TEST_F(DepartmentCopies, DepartmentModeOrdersCustomerAndDepartmentCopies)
{
    addCompany();
    const qint64 id = db.addCategory(QStringLiteral("مطبخ"), QStringLiteral("Kitchen"));
    LocalCategoriesData().updatePrinterSettings(id, 1, QStringLiteral("10.0.0.5"), std::nullopt, QStringLiteral("Kitchen printer"),
                                                QStringLiteral("network"));
    db.store().setString(QStringLiteral("paper_size"), QStringLiteral("حراري"));
    db.store().setBool(QStringLiteral("enable_department_printing"), true);
    // Two copies mean two pairs of receipt and cashier copy, so four customer jobs beside the one
    // kitchen ticket.
    db.store().setInt(QStringLiteral("number_of_copies"), 2);

    SalesDocumentData data;
    data.invoiceNumber = QStringLiteral("125");
    data.dateText = QStringLiteral("2026-03-01 09:05");
    data.paymentMethod = QStringLiteral("cash");
    data.lines.push_back({QStringLiteral("برجر"), 1, 10, 10, 0, {}, {}});
    // The sale is passed in two forms: data.lines feed the receipt, while these lines carry the
    // category id, as text, that decides the department.
    const std::vector<Line> lines{line(QString::number(id), QStringLiteral("برجر"))};
    const QDateTime saleTime(QDate(2026, 3, 1), QTime(9, 5));

    for (const bool customerFirst : {true, false}) {
        SCOPED_TRACE(customerFirst);
        // Both orders run in the same test, so the jobs and pauses of the first round must not
        // count in the second.
        printer.jobs.clear();
        pauses.clear();
        db.store().setBool(QStringLiteral("print_customer_copy_first"), customerFirst);
        coro::wait(sale_print::printSale(data, lines, saleTime, &bluetooth));
        QStringList order;
        for (const Job &job : printer.jobs) {
            EXPECT_EQ(job.kind, Job::Dialog);
            order << job.jobName;
        }
        // Each customer copy's job is named by the invoice and its number.
        const QString invoice = trKey("409").trimmed() + QStringLiteral(" 125");
        const QStringList customer{invoice, invoice, invoice, invoice};
        EXPECT_EQ(order, customerFirst ? customer + QStringList{QStringLiteral("Kitchen printer")}
                                       : QStringList{QStringLiteral("Kitchen printer")} + customer);
        // A second before each cashier copy, half a second between customer copies and
        // after the department copy.
        const std::vector<int> expected =
            customerFirst ? std::vector<int>{1000, 500, 1000, 500} : std::vector<int>{500, 1000, 500, 1000};
        EXPECT_EQ(pauses, expected);
    }
    // Printing through dialogs, without auto_print, must not mark a printer as configured.
    EXPECT_FALSE(db.store().contains(QStringLiteral("printer_configured")));
}

} // namespace

namespace {

// Printing on, no printer configured yet: the printer chosen in the first receipt's dialog
// takes the cashier copy and the kitchen ticket of a department whose printer the system
// does not list; a department naming a listed printer prints there. Nothing asks twice.
TEST_F(DepartmentCopies, WithAutoPrintEveryPrintOfTheSaleGoesToItsChosenPrinter)
{
    addCompany();
    const qint64 kitchen = db.addCategory(QStringLiteral("مطبخ"), QStringLiteral("Kitchen"));
    const qint64 bar = db.addCategory(QStringLiteral("مشروبات"), QStringLiteral("Bar"));
    LocalCategoriesData().updatePrinterSettings(kitchen, 1, QStringLiteral("10.0.0.5"), std::nullopt,
                                                QStringLiteral("Kitchen printer"), QStringLiteral("network"));
    LocalCategoriesData().updatePrinterSettings(bar, 1, QString(), std::nullopt, QStringLiteral("Bar 58mm"),
                                                QStringLiteral("network"));
    db.store().setString(QStringLiteral("paper_size"), QStringLiteral("حراري"));
    db.store().setBool(QStringLiteral("enable_department_printing"), true);
    db.store().setBool(QStringLiteral("auto_print"), true);
    // "Kitchen printer" is missing from this list on purpose, while "Bar 58mm" is in it, so the
    // two departments take different routes.
    printer.installed = {{QStringLiteral("Office A4"), true}, {QStringLiteral("Receipt 80mm"), false},
                         {QStringLiteral("Bar 58mm"), false}};
    printer.dialogChooses = QStringLiteral("Receipt 80mm");

    SalesDocumentData data;
    data.invoiceNumber = QStringLiteral("125");
    data.dateText = QStringLiteral("2026-03-01 09:05");
    data.paymentMethod = QStringLiteral("cash");
    data.lines.push_back({QStringLiteral("برجر"), 1, 10, 10, 0, {}, {}});
    data.lines.push_back({QStringLiteral("شاي"), 1, 5, 5, 0, {}, {}});
    // One line for each department gives two tickets. The number of copies and the customer-first
    // setting are not stored here, so their defaults apply: one receipt with its cashier copy,
    // before the tickets.
    const std::vector<Line> lines{line(QString::number(kitchen), QStringLiteral("برجر")),
                                  line(QString::number(bar), QStringLiteral("شاي"))};
    coro::wait(sale_print::printSale(data, lines, QDateTime(QDate(2026, 3, 1), QTime(9, 5)), &bluetooth));

    // Receipt (asked), cashier copy, kitchen ticket, bar ticket.
    ASSERT_EQ(printer.jobs.size(), 4u);
    EXPECT_EQ(printer.jobs[0].kind, Job::Dialog);
    const QStringList expected{QStringLiteral("Receipt 80mm"), QStringLiteral("Receipt 80mm"),
                               QStringLiteral("Receipt 80mm"), QStringLiteral("Bar 58mm")};
    for (std::size_t i = 0; i < printer.jobs.size(); ++i) {
        SCOPED_TRACE(i);
        // The kitchen's IP address does not lead its ticket elsewhere: with its printer not
        // listed, it goes to the one chosen for the receipt.
        EXPECT_EQ(printer.jobs[i].printer, expected[int(i)]);
        if (i > 0)
            EXPECT_EQ(printer.jobs[i].kind, Job::Direct);
    }
    // The redirected ticket keeps the department's printer name as its job name; only the
    // destination changes.
    EXPECT_EQ(printer.jobs[2].jobName, QStringLiteral("Kitchen printer"));
    EXPECT_TRUE(db.store().boolean(QStringLiteral("printer_configured")));
}

} // namespace

namespace {

// Kitchen tickets first ("customer copy first" off), printing on and no printer configured
// yet: the first dialog is the kitchen ticket's, and the printer chosen there takes the
// receipt and the cashier copy; nothing asks again, and the station's own printer is not
// changed by a ticket. A cancel in that first dialog stops every other print of the sale.
TEST_F(DepartmentCopies, TheFirstDialogOfASaleChoosesWhereAllOfItGoes)
{
    addCompany();
    const qint64 kitchen = db.addCategory(QStringLiteral("مطبخ"), QStringLiteral("Kitchen"));
    const qint64 bar = db.addCategory(QStringLiteral("مشروبات"), QStringLiteral("Bar"));
    // Both departments name the same unlisted printer, so neither ticket has a destination of its
    // own and both depend on the choice made in the first dialog.
    for (const qint64 id : {kitchen, bar})
        LocalCategoriesData().updatePrinterSettings(id, 1, QStringLiteral("10.0.0.5"), std::nullopt,
                                                    QStringLiteral("Kitchen printer"), QStringLiteral("network"));
    db.store().setString(QStringLiteral("paper_size"), QStringLiteral("حراري"));
    db.store().setBool(QStringLiteral("enable_department_printing"), true);
    db.store().setBool(QStringLiteral("print_customer_copy_first"), false);
    db.store().setBool(QStringLiteral("auto_print"), true);
    printer.installed = {{QStringLiteral("Office A4"), true}, {QStringLiteral("Receipt 80mm"), false}};

    SalesDocumentData data;
    data.invoiceNumber = QStringLiteral("125");
    data.dateText = QStringLiteral("2026-03-01 09:05");
    data.paymentMethod = QStringLiteral("cash");
    data.lines.push_back({QStringLiteral("برجر"), 1, 10, 10, 0, {}, {}});
    data.lines.push_back({QStringLiteral("شاي"), 1, 5, 5, 0, {}, {}});
    const std::vector<Line> lines{line(QString::number(kitchen), QStringLiteral("برجر")),
                                  line(QString::number(bar), QStringLiteral("شاي"))};
    const QDateTime saleTime(QDate(2026, 3, 1), QTime(9, 5));

    // Cancelled: the first dialog is the only one.
    printer.dialogAccepts = false;
    coro::wait(sale_print::printSale(data, lines, saleTime, &bluetooth));
    // The cancelled dialog is itself recorded as a job, hence 1 and not 0. The bar ticket, the
    // receipt and the cashier copy must not appear.
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].kind, Job::Dialog);
    EXPECT_FALSE(db.store().contains(QStringLiteral("printer_configured")));

    // Printed on the receipt printer: the bar ticket, the receipt and its cashier copy follow there.
    printer.jobs.clear();
    printer.dialogAccepts = true;
    printer.dialogChooses = QStringLiteral("Receipt 80mm");
    // The same sale is printed again with the same store. The dialog must open once more, which
    // shows that a cancel holds only for the sale it happened in.
    coro::wait(sale_print::printSale(data, lines, saleTime, &bluetooth));
    ASSERT_EQ(printer.jobs.size(), 4u);
    EXPECT_EQ(printer.jobs[0].kind, Job::Dialog);
    EXPECT_EQ(printer.jobs[0].jobName, QStringLiteral("Kitchen printer"));
    // Starts at 1 because job 0 is the dialog itself; the bar ticket, receipt and cashier copy
    // after it must print directly.
    for (std::size_t i = 1; i < printer.jobs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(printer.jobs[i].kind, Job::Direct);
        EXPECT_EQ(printer.jobs[i].printer, QStringLiteral("Receipt 80mm"));
    }
    EXPECT_NE(db.store().string(QString::fromLatin1(printing::kDirectPrinterKey)), QStringLiteral("Office A4"));
}

} // namespace
