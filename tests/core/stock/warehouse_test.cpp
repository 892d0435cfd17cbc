/*
 * Tests the warehouse controller from departments and items through vouchers to the printed PDFs.
 * WarehouseShop creates the controller and loads its data; the tests then add a department, items
 * in it and vouchers on those items, in that order, because each step needs the ids or codes of
 * the one before. Results are read from the controller's lists, and where a refusal must leave
 * nothing behind, from the database as well. Messages and print jobs are recorded by the fixture
 * for comparison.
 */
#include "controller/local_controller/local_warehouse_controller/local_warehouse_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/print_service.h"
#include "support/coro_wait.h"
#include "support/document_tools.h"
#include "support/shop_company.h"
#include "../parties/parties_fixture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// Builds on the parties fixture and adds a recording printer and a loaded warehouse controller.
// The printer is installed through a static call and detached in the destructor, so one shop has
// to be gone before the next is made.
struct WarehouseShop : PartiesShop {
    RecordingPrintService printer;
    LocalWarehouseControllerImp *w = nullptr;

    explicit WarehouseShop(const QString &language = QStringLiteral("en")) : PartiesShop(language)
    {
        PrintService::install(&printer);
        w = Registry::instance().putNew<LocalWarehouseControllerImp>();
        coro::wait(w->loadAllData());
    }
    ~WarehouseShop() { PrintService::install(nullptr); }

    // Looks in the full item list, not the filtered one, so a search in progress does not matter.
    // An unknown code gives an empty id.
    QString itemId(const QString &code) const
    {
        for (const WarehouseItemModel &i : w->items)
            if (i.code == code)
                return i.id.value_or(QString());
        return {};
    }
    double stockOf(const QString &code) const
    {
        for (const WarehouseItemModel &i : w->items)
            if (i.code == code)
                return i.currentStock;
        // Marks an unknown code with a value no test expects as a balance, so a missing item
        // cannot pass for one with stock 0.
        return -999;
    }
    // Counts the rows in the database, not the controller's list, so a voucher that was written
    // but not shown would still be noticed.
    qint64 vouchers() { return t.count("warehouse_transactions"); }
};

} // namespace

// A department and its first item; an in voucher and an out voucher move the balance;
// an out voucher larger than the stock (also over two lines), a quantity that is zero,
// negative or no number, and a number in use are refused with nothing written and the
// dialog's lines kept for the user.
TEST(Warehouse, VouchersMoveTheBalanceAndRefusalsWriteNothing)
{
    WarehouseShop s;
    EXPECT_EQ(s.w->generateNextInvoiceNumber("in"), "IN-0001");
    EXPECT_EQ(s.w->generateNextInvoiceNumber("out"), "OUT-0001");

    // The two-letter prefix is refused. The three-letter one below is accepted and stored in
    // capitals, and it then starts the item codes: FRT-0001, FRT-0002.
    EXPECT_FALSE(coro::wait(s.w->addCategory("فواكه", "Fruits", "fr", "#2196F3", "category")));
    EXPECT_EQ(s.lastSnack()->message, trKey("1558"));
    ASSERT_TRUE(coro::wait(s.w->addCategory("فواكه", "Fruits", "frt", "#2196F3", "category")));
    ASSERT_EQ(s.w->categories.size(), 1u);
    EXPECT_EQ(s.w->categories.front().prefix, "FRT");
    const QString fruits = s.w->categories.front().id.value_or(QString());
    ASSERT_TRUE(coro::wait(s.w->addItem(fruits, "تفاح", "Apples")));
    EXPECT_EQ(s.lastSnack()->message, trKey("1565") + " : FRT-0001");
    ASSERT_TRUE(coro::wait(s.w->addItem(fruits, "موز", "Bananas")));
    const QString apples = s.itemId("FRT-0001");

    ASSERT_TRUE(coro::wait(s.w->addTransaction("in", "IN-0001", {{apples, "10"}}, "")));
    EXPECT_EQ(s.lastSnack()->message, trKey("139"));
    ASSERT_TRUE(coro::wait(s.w->addTransaction("out", s.w->generateNextInvoiceNumber("out"), {{apples, "4"}}, "")));
    // 10 in and 4 out leave 6, the balance that the refusals below are measured against.
    EXPECT_DOUBLE_EQ(s.stockOf("FRT-0001"), 6);
    EXPECT_DOUBLE_EQ(s.w->totalInQuantity, 10);
    EXPECT_DOUBLE_EQ(s.w->totalOutQuantity, 4);
    EXPECT_EQ(s.w->generateNextInvoiceNumber("in"), "IN-0002");
    EXPECT_EQ(s.w->generateNextInvoiceNumber("out"), "OUT-0002");
    EXPECT_EQ(s.w->statusRequest, StatusRequest::none);

    struct Refusal {
        const char *what;
        const char *type;
        const char *number;
        std::vector<VoucherLineInput> lines;
        const char *titleKey;   // of the message shown
    };
    // With 6 in stock, 7 is too much for one line. In the two-line case each 4 would fit alone,
    // but together they ask for 8, so the lines of one item have to be added up before the check.
    // Input errors are titled with key 105, a lack of stock with 1573.
    const std::vector<Refusal> refusals = {
        {"no number", "in", " ", {{apples, "1"}}, "105"},
        {"a line without item", "in", "IN-0002", {{apples, "1"}, {"", "1"}}, "105"},
        {"a quantity of zero", "in", "IN-0002", {{apples, "0"}}, "105"},
        {"a negative quantity", "out", "OUT-0002", {{apples, "-2"}}, "105"},
        {"no number at all", "in", "IN-0002", {{apples, "two"}}, "105"},
        {"more than the stock", "out", "OUT-0002", {{apples, "7"}}, "1573"},
        {"more than the stock over two lines", "out", "OUT-0002", {{apples, "4"}, {apples, "4"}}, "1573"},
        {"a number already used", "in", "IN-0001", {{apples, "1"}}, "105"},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.what);
        EXPECT_FALSE(coro::wait(s.w->addTransaction(r.type, r.number, r.lines, "")));
        EXPECT_EQ(s.lastSnack()->title, trKey(r.titleKey));
        // The count stays at the two vouchers saved above, and the balance is read straight from
        // the table, so a write made before the refusal would show.
        EXPECT_EQ(s.vouchers(), 2);
        EXPECT_DOUBLE_EQ(s.t.db().queryValue("SELECT current_stock FROM warehouse_items WHERE code = 'FRT-0001'").get<double>(), 6);
    }
    // The last message is still that of the final case, the number in use, so that case has to
    // stay at the end of the table.
    EXPECT_TRUE(s.lastSnack()->message.contains("رقم الفاتورة موجود مسبقاً"));

    // Exactly the stock passes and leaves 0.
    ASSERT_TRUE(coro::wait(s.w->addTransaction("out", "OUT-0002", {{apples, "3"}, {apples, "3"}}, "")));
    // Two lines of 3 add up to the 6 in stock; the limit itself is allowed.
    EXPECT_DOUBLE_EQ(s.stockOf("FRT-0001"), 0);
    EXPECT_EQ(s.w->outOfStockCount, 2);   // and the bananas never came in

    // The in voucher's goods have left: deleting it is refused and nothing moves.
    s.dialogs.answer = true;
    // The confirmation is answered with yes, so the refusal below comes from the stock check and
    // not from the user. Taking back the 10 that came in would turn the balance of 0 into -10.
    QString inId;
    for (const WarehouseTransactionModel &t : s.w->transactions)
        if (t.invoiceNumber == "IN-0001")
            inId = t.id.value_or(QString());
    EXPECT_FALSE(coro::wait(s.w->deleteTransaction(inId)));
    EXPECT_EQ(s.lastSnack()->background, CustomDefaultDialogs::kError);
    // IN-0001, OUT-0001 and OUT-0002 are all still there.
    EXPECT_EQ(s.vouchers(), 3);
    EXPECT_DOUBLE_EQ(s.stockOf("FRT-0001"), 0);

    // The department filter and the search narrow the items; the figures stay whole.
    s.w->search("BAN");
    ASSERT_EQ(s.w->filteredItems.size(), 1u);
    EXPECT_EQ(s.w->filteredItems.front().nameEn, "Bananas");
    // The search for "BAN" is still active. The department alone would list both items, so a
    // single result shows that the two filters combine.
    s.w->filterByCategory(QStringLiteral("Fruits"));
    EXPECT_EQ(s.w->filteredItems.size(), 1u);
    // Clears the search and the department together, which brings both items back.
    s.w->resetFilters();
    EXPECT_EQ(s.w->filteredItems.size(), 2u);
    EXPECT_EQ(s.w->totalItems, 2);
}

// Fractional stock: a refusal names both quantities as they are, so the clerk sees why.
TEST(Warehouse, ARefusedOutVoucherShowsTheQuantitiesWithTheirFractions)
{
    WarehouseShop s;
    ASSERT_TRUE(coro::wait(s.w->addCategory("فواكه", "Fruits", "frt", "#2196F3", "category")));
    ASSERT_TRUE(coro::wait(s.w->addItem(s.w->categories.front().id.value_or(QString()), "تفاح", "Apples")));
    const QString apples = s.itemId("FRT-0001");
    ASSERT_TRUE(coro::wait(s.w->addTransaction("in", "IN-0001", {{apples, "12"}}, "")));
    // 12.5 against a stock of 12 is refused for half a unit; rounded to whole numbers, the message
    // could hide the difference. A whole quantity is shown without a decimal part, as 12.
    EXPECT_FALSE(coro::wait(s.w->addTransaction("out", "OUT-0001", {{apples, "12.5"}}, "")));
    ASSERT_NE(s.lastSnack(), nullptr);
    EXPECT_EQ(s.lastSnack()->title, trKey("1573"));
    EXPECT_TRUE(s.lastSnack()->message.contains(trKey("1574") + " : 12.5\n" + trKey("1380") + " : 12\n"))
        << s.lastSnack()->message.toStdString();
    ASSERT_TRUE(coro::wait(s.w->addTransaction("in", "IN-0002", {{apples, "13.5"}}, "")));
    // The stock is now 12 + 13.5 = 25.5. Rounded up, the message would say that 26 were asked for
    // and 26 were there. OUT-0001 can be used again because the refused voucher did not take the
    // number.
    EXPECT_FALSE(coro::wait(s.w->addTransaction("out", "OUT-0001", {{apples, "26"}}, "")));
    EXPECT_TRUE(s.lastSnack()->message.contains(trKey("1380") + " : 25.5\n")) << s.lastSnack()->message.toStdString();
}

// An in voucher naming an item that was taken away meanwhile (another window of the
// station) moves no stock: it is refused, not reported saved.
TEST(Warehouse, AnInVoucherForAnItemNoLongerThereIsNotSaved)
{
    WarehouseShop s(QStringLiteral("ar"));
    ASSERT_TRUE(coro::wait(s.w->addCategory("فواكه", "Fruits", "frt", "#2196F3", "category")));
    const QString fruits = s.w->categories.front().id.value_or(QString());
    ASSERT_TRUE(coro::wait(s.w->addItem(fruits, "تفاح", "Apples")));
    ASSERT_TRUE(coro::wait(s.w->addItem(fruits, "موز", "Bananas")));
    // The id is fetched while the item still exists. The delete below goes straight to the
    // database, behind the controller's back, so the voucher can still name the item.
    const QString apples = s.itemId("FRT-0001");
    const QString bananas = s.itemId("FRT-0002");
    s.t.db().execute("DELETE FROM warehouse_items WHERE id = ?", {apples});
    // The valid line comes first and the missing item second, so the voucher has to be refused as
    // a whole: neither the bananas' 5 nor the voucher itself may remain.
    EXPECT_FALSE(coro::wait(s.w->addTransaction("in", "IN-0001", {{bananas, "5"}, {apples, "10"}}, "")));
    EXPECT_EQ(s.lastSnack()->background, CustomDefaultDialogs::kError);
    EXPECT_EQ(s.lastSnack()->message, QStringLiteral("الصنف غير موجود"));
    EXPECT_EQ(s.vouchers(), 0);
    EXPECT_DOUBLE_EQ(s.stockOf("FRT-0002"), 0);
}

// Voucher numbers go on from the highest of their kind; odd numbers are passed over.
TEST(Warehouse, TheNextVoucherNumber)
{
    WarehouseShop s;
    struct Case {
        std::vector<std::pair<const char *, const char *>> vouchers;   // type, number
        const char *nextIn;
        const char *nextOut;
    };
    // Four digits are a minimum width: 9 leads to 0010, while 9999 leads to 10000. In the last
    // case IN-5A and X-7 do not fit the pattern and are skipped, so 50 leads to 51, and the out
    // vouchers count on their own from 3 to 4.
    const std::vector<Case> cases = {
        {{{"in", "IN-0009"}}, "IN-0010", "OUT-0001"},
        {{{"in", "IN-9999"}}, "IN-10000", "OUT-0001"},
        {{{"in", "IN-0050"}, {"in", "IN-5A"}, {"in", "X-7"}, {"out", "OUT-0003"}}, "IN-0051", "OUT-0004"},
    };
    for (const Case &c : cases) {
        // The list is filled by hand, with nothing written to the database: the next number is
        // worked out from the loaded vouchers. Clearing it keeps one case's numbers out of the
        // next.
        s.w->transactions.clear();
        for (const auto &[type, number] : c.vouchers) {
            WarehouseTransactionModel t;
            t.type = QString::fromLatin1(type);
            t.invoiceNumber = QString::fromLatin1(number);
            s.w->transactions.push_back(t);
        }
        EXPECT_EQ(s.w->generateNextInvoiceNumber("in"), c.nextIn);
        EXPECT_EQ(s.w->generateNextInvoiceNumber("out"), c.nextOut);
    }
}

// The voucher print and the inventory report as PDF read back; the inventory lists only
// the found items under the figures of the whole warehouse; a cancelled print dialog is
// not reported as printed. The inventory is headed with the company's name and VAT number.
TEST(Warehouse, PrintsReadBack)
{
    // Both languages run the same steps, each in a new shop, so the job counts below start from
    // zero.
    for (const char *language : {"ar", "en"}) {
        WarehouseShop s(QString::fromLatin1(language));
        const bool english = QString::fromLatin1(language) == QLatin1String("en");
        ASSERT_TRUE(coro::wait(s.w->addCategory("فواكه", "Fruits", "FRT", "#4CAF50", "apple")));
        const QString fruits = s.w->categories.front().id.value_or(QString());
        ASSERT_TRUE(coro::wait(s.w->addItem(fruits, "تفاح", "Apples")));
        ASSERT_TRUE(coro::wait(s.w->addItem(fruits, "موز", "Bananas")));
        ASSERT_TRUE(coro::wait(s.w->addTransaction("in", "IN-0001", {{s.itemId("FRT-0001"), "3"}, {s.itemId("FRT-0002"), "12.5"}},
                                                   "رف 4")));
        // A copy of the one voucher saved so far, with its two lines of 3 and 12.5.
        const WarehouseTransactionModel voucher = s.w->transactions.front();

        coro::wait(s.w->printTransactionInvoice(voucher));
        ASSERT_EQ(s.printer.jobs.size(), 1u);
        EXPECT_EQ(s.printer.jobs.back().fileName, trKey("1585") + "IN-0001.pdf");
        EXPECT_EQ(s.lastSnack()->message, trKey("1586"));
        const QByteArray voucherPdf = s.printer.jobs.back().pdf;
        doctools::keepPdf(voucherPdf, QStringLiteral("warehouse_voucher_%1").arg(language), true);
        const QString voucherText = doctools::pdfText(voucherPdf).remove(QRegularExpression(QStringLiteral("\\s")));
        // Quantities on the voucher carry one decimal, so 3 is printed as 3.0. The label of key
        // 1591 is compared just up to its colon, and spaces are removed on both sides, as in the
        // PDF text.
        for (QString expected : {trKey("1576"), QStringLiteral("IN-0001"), QStringLiteral("FRT-0001"), QStringLiteral("3.0"),
                                 QStringLiteral("12.5"), english ? QStringLiteral("Bananas") : QStringLiteral("موز"),
                                 QStringLiteral("رف"), trKey("1591").section(QLatin1Char(':'), 0, 0)})
            EXPECT_TRUE(voucherText.contains(expected.remove(QLatin1Char(' '))))
                << language << " " << expected.toStdString() << "\n" << voucherText.toStdString();

        // The company is added before the report is printed, as its heading is checked below for
        // the name and the VAT number.
        shop_company::add(QString());
        // Narrows the list to the bananas; the report has to follow this search and leave the
        // apples out.
        s.w->search("ban");
        coro::wait(s.w->printInventoryReport());
        ASSERT_EQ(s.printer.jobs.size(), 2u);
        EXPECT_TRUE(s.printer.jobs.back().fileName.startsWith(trKey("1583")));
        EXPECT_EQ(s.lastSnack()->message, trKey("1011"));
        const QString inventory = doctools::pdfText(s.printer.jobs.back().pdf).remove(QRegularExpression(QStringLiteral("\\s")));
        doctools::keepPdf(s.printer.jobs.back().pdf, QStringLiteral("warehouse_inventory_%1").arg(language), true);
        EXPECT_TRUE(inventory.contains(english ? QStringLiteral("Bananas") : QStringLiteral("موز"))) << inventory.toStdString();
        EXPECT_FALSE(inventory.contains(english ? QStringLiteral("Apples") : QStringLiteral("تفاح")));
        EXPECT_TRUE(inventory.contains(trKey("1587").remove(QLatin1Char(' '))));
        // The name is written without spaces because all whitespace was removed from the extracted
        // text.
        EXPECT_TRUE(inventory.contains(english ? QStringLiteral("AlAmalStore") : QStringLiteral("متجرالأمل")));
        EXPECT_TRUE(inventory.contains(QStringLiteral("300000000000003")));
        EXPECT_TRUE(inventory.contains(trKey("1451") + QStringLiteral("1") + trKey("271") + QStringLiteral("1")));
    }

    // "auto_print" on: the print dialog; cancelled, no success and no printer marked.
    WarehouseShop s;
    s.t.store().setBool("auto_print", true);
    s.printer.dialogAccepts = false;
    // Not saved anywhere and without lines: printing works from the model it is given.
    WarehouseTransactionModel voucher;
    voucher.invoiceNumber = "OUT-0001";
    voucher.type = "out";
    coro::wait(s.w->printTransactionInvoice(voucher));
    coro::wait(s.w->printInventoryReport());
    // One dialog for the voucher and one for the inventory. Both are cancelled, so no message may
    // appear.
    EXPECT_EQ(s.printer.count(RecordingPrintService::Job::Dialog), 2);
    EXPECT_TRUE(s.dialogs.snacks.empty());
    // A cancelled dialog must also reset both flags; one left on would show a print still running.
    EXPECT_FALSE(s.w->isPrintingInvoice);
    EXPECT_FALSE(s.w->isPrintingInventory);
    // Asks that the setting was not written at all, which is stricter than finding it false.
    EXPECT_FALSE(s.t.store().getBool("printer_configured").has_value());
}
