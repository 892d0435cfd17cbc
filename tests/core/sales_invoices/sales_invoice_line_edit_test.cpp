#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/localization/my_translation.h"
#include "data/data_source/local/returns_sales_invoice_data/local_returns_sales_invoice_data.h"
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/sales_invoices_fixture.h"
#include "support/coro_wait.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The tea and coffee sale (two hours ago unless told), and water, ten in stock, for new lines.
struct SaleOnScreen : TeaAndCoffeeSale {
    qint64 water = 0;

    explicit SaleOnScreen(double ageHours = 2) : TeaAndCoffeeSale(ageHours)
    {
        water = t.addItem(category, "ماء", "Water");
        t.addStock(water, "default", 10);
    }

    qint64 lines() { return t.count("sales_invoice_details"); }

    const SalesInvoiceDetailModel *shownLine(qint64 id)
    {
        for (const SalesInvoiceDetailModel &line : c->currentInvoice()->details)
            if (line.id == id)
                return &line;
        return nullptr;
    }

    // The card shows what the database holds, and the list entry is the same record.
    void expectShownEqualsStored()
    {
        const SalesInvoiceModel &shown = *c->currentInvoice();
        EXPECT_NEAR(shown.totalAmount.value_or(-1), stored("total_amount"), 1e-9);
        EXPECT_NEAR(shown.taxAmount.value_or(-1), stored("tax_amount"), 1e-9);
        EXPECT_NEAR(shown.discountAmount.value_or(-1), stored("discount_amount"), 1e-9);
        EXPECT_NEAR(shown.finalAmount.value_or(-1), stored("final_amount"), 1e-9);
        EXPECT_EQ(c->filteredInvoices().at(c->currentIndex()).finalAmount, shown.finalAmount);
        EXPECT_EQ(c->filteredInvoices().at(c->currentIndex()).details.size(), shown.details.size());
    }
};

Json waterLine(const char *quantity, const char *price)
{
    return Json{{"items_id", 3},
                {"items_name", "ماء"},
                {"quantity", quantity},
                {"unit_price", price},
                {"unit", nullptr},
                {"addons", Json::array({Json{{"addons_id", 7},
                                             {"addons_name", "ثلج"},
                                             {"addons_price", 2.5},
                                             {"addons_quantity", 3},
                                             {"addons_total", 7.5}}})},
                {"addons_total", 7.5},
                {"item_total", 20.0},
                {"grand_total", 27.5}};
}

} // namespace

TEST(SalesInvoiceLineEdits, AChangedLineKeepsItsAddOnsAndTheCardMatchesTheStore)
{
    SaleOnScreen s;
    ASSERT_FALSE(s.c->editLocked());
    coro::wait(s.c->updateInvoiceDetail(s.teaLine, 3, 10));
    // Stored, and said so.
    ASSERT_EQ(s.dialogs.snacks.size(), 1u);
    EXPECT_EQ(s.dialogs.snacks[0].message, trKey("706"));
    const SalesInvoiceDetailModel *line = s.shownLine(s.teaLine);
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->totalPrice.value_or(0), 34);   // 3 × 10 + 4 of add-ons
    EXPECT_DOUBLE_EQ(line->addonsPrice.value_or(0), 4);
    // 50 in lines, 7.5 tax, 10 % of 57.5 off: 51.75.
    EXPECT_NEAR(s.c->currentInvoice()->finalAmount.value_or(0), 51.75, 1e-9);
    s.expectShownEqualsStored();
}

// The change is written on the database worker, not on the interface thread: while the
// worker is busy nothing is stored and the card keeps the line; then both show the change.
TEST(SalesInvoiceLineEdits, AChangeIsWrittenOnTheDatabaseWorker)
{
    SaleOnScreen s;
    const auto storedQuantity = [&s] {
        return sqlvalue::number(s.t.db().queryValue("SELECT quantity FROM sales_invoice_details WHERE id = ?", {s.teaLine}));
    };
    std::optional<QCoro::Task<>> changing;
    {
        first_read::BusyWorker busy;
        changing.emplace(s.c->updateInvoiceDetail(s.teaLine, 3, 10));
        EXPECT_DOUBLE_EQ(storedQuantity(), 2);
        EXPECT_DOUBLE_EQ(s.shownLine(s.teaLine)->quantity.value_or(0), 2);
    }
    coro::wait(std::move(*changing));
    // Stored, and said so.
    ASSERT_EQ(s.dialogs.snacks.size(), 1u);
    EXPECT_EQ(s.dialogs.snacks[0].message, trKey("706"));
    EXPECT_DOUBLE_EQ(storedQuantity(), 3);
    EXPECT_DOUBLE_EQ(s.shownLine(s.teaLine)->quantity.value_or(0), 3);
    s.expectShownEqualsStored();
}

TEST(SalesInvoiceLineEdits, AChangeMustKeepAWholeQuantityAndAPrice)
{
    SaleOnScreen s;
    struct Case {
        double quantity, price;
    };
    const Case refused[] = {{0, 10}, {-1, 10}, {2.5, 10}, {3, 0}, {3, -5}};
    for (const Case &r : refused) {
        s.dialogs.snacks.clear();
        coro::wait(s.c->updateInvoiceDetail(s.teaLine, r.quantity, r.price));
        ASSERT_EQ(s.dialogs.snacks.size(), 1u) << r.quantity << " at " << r.price;
        EXPECT_EQ(s.dialogs.snacks[0].title, trKey("105"));
        EXPECT_EQ(s.dialogs.snacks[0].message, trKey("106"));
    }
    EXPECT_DOUBLE_EQ(s.stored("final_amount"), 103.5);
    EXPECT_DOUBLE_EQ(s.shownLine(s.teaLine)->quantity.value_or(0), 2);
}

TEST(SalesInvoiceLineEdits, DeletingALineAndRefusingTheLastOne)
{
    SaleOnScreen s;
    coro::wait(s.c->deleteInvoiceDetail(s.coffeeLine));
    EXPECT_EQ(s.c->currentInvoice()->details.size(), 1u);
    ASSERT_EQ(s.dialogs.snacks.size(), 1u);
    EXPECT_EQ(s.dialogs.snacks[0].background, CustomDefaultDialogs::kWarning);
    EXPECT_EQ(s.dialogs.snacks[0].message, trKey("265"));
    s.expectShownEqualsStored();

    coro::wait(s.c->deleteInvoiceDetail(s.teaLine));
    ASSERT_EQ(s.dialogs.snacks.size(), 2u);
    EXPECT_EQ(s.dialogs.snacks[1].background, CustomDefaultDialogs::kError);
    EXPECT_EQ(s.dialogs.snacks[1].message, trKey("266"));
    EXPECT_EQ(s.c->currentInvoice()->details.size(), 1u);
    EXPECT_EQ(s.lines(), 1);
}

TEST(SalesInvoiceLineEdits, AnAddedLineIsReadBackFromTheStore)
{
    SaleOnScreen s;
    coro::wait(s.c->addLineFromDialog(waterLine("2", "10")));
    ASSERT_EQ(s.c->currentInvoice()->details.size(), 3u);
    const SalesInvoiceDetailModel &added = s.c->currentInvoice()->details.back();
    EXPECT_EQ(added.productName, QString("ماء"));
    EXPECT_DOUBLE_EQ(added.totalPrice.value_or(0), 27.5);   // 2 × 10 + 7.5 of add-ons
    ASSERT_TRUE(added.addons);
    ASSERT_EQ(added.addons->size(), 1u);
    EXPECT_DOUBLE_EQ(added.addons->front().addonsQuantity, 3);
    EXPECT_DOUBLE_EQ(s.t.stockQuantity(s.water, "default"), 8);
    s.expectShownEqualsStored();
    ASSERT_EQ(s.dialogs.snacks.size(), 1u);
    EXPECT_EQ(s.dialogs.snacks[0].title, trKey("24"));
    EXPECT_EQ(s.dialogs.snacks[0].message, trKey("237"));

    // A quantity of letters or nothing at all is not stored as a line of nothing.
    for (const char *quantity : {"abc", "0", "1.5"}) {
        coro::wait(s.c->addLineFromDialog(waterLine(quantity, "10")));
        EXPECT_EQ(s.dialogs.snacks.back().message, trKey("106")) << quantity;
    }
    EXPECT_EQ(s.lines(), 3);
}

TEST(SalesInvoiceLineEdits, PastTwentyFourHoursNothingChanges)
{
    SaleOnScreen s(24);
    ASSERT_TRUE(s.c->editLocked());
    coro::wait(s.c->updateInvoiceDetail(s.teaLine, 3, 10));
    coro::wait(s.c->deleteInvoiceDetail(s.coffeeLine));
    coro::wait(s.c->addLineFromDialog(waterLine("2", "10")));
    EXPECT_TRUE(s.dialogs.snacks.empty());   // the screen has warned already
    EXPECT_EQ(s.lines(), 2);
    EXPECT_DOUBLE_EQ(s.stored("final_amount"), 103.5);
}

TEST(SalesInvoiceLineEdits, TheStoreRefusesWhenTheWindowClosedWhileShown)
{
    SaleOnScreen s(23.5);
    ASSERT_FALSE(s.c->editLocked());
    s.clock.advanceSecs(3600);   // now 24.5 hours old, the card still open
    coro::wait(s.c->updateInvoiceDetail(s.teaLine, 3, 10));
    ASSERT_EQ(s.dialogs.snacks.size(), 1u);
    EXPECT_EQ(s.dialogs.snacks[0].title, trKey("105"));
    EXPECT_EQ(s.dialogs.snacks[0].message, trKey("244"));
    EXPECT_DOUBLE_EQ(s.shownLine(s.teaLine)->quantity.value_or(0), 2);
    EXPECT_DOUBLE_EQ(s.stored("final_amount"), 103.5);
}

namespace {

// One tea of the sale's two, given back for cash, as the returns screen records it.
void returnOneTea(SaleOnScreen &s)
{
    ReturnForm form;
    form.originalInvoiceId = s.invoice;
    form.returnItems = Json::array({{{"original_item_id", s.teaLine}, {"product_id", s.tea}, {"product_name", "شاي"},
                                     {"return_quantity", 1.0}, {"unit_price", 40.0}, {"return_amount", 40.0}}});
    form.returnReason = QStringLiteral("منتج معيب");
    form.refundMethod = QStringLiteral("نقدي");
    form.totalReturnAmount = QStringLiteral("40.0");
    form.taxReturnPercent = QStringLiteral("15.00");
    form.finalReturnAmount = QStringLiteral("20.00");
    const Json done = LocalReturnsSalesInvoiceData().processReturn(form, QStringLiteral("1"));
    ASSERT_EQ(done["status"], "success") << done.dump();
}

} // namespace

// A returned sale keeps its lines in both languages: deleting the returned line used to
// take the return's own lines with it (foreign keys on) and put the returned tea back in
// stock a second time, while the return kept its refund.
TEST(SalesInvoiceLineEdits, ALineOfAReturnedSaleCannotBeChangedOrDeleted)
{
    const QHash<QString, Translator::Table> savedTables = Translator::instance().tables();
    const QString savedLanguage = Translator::instance().language();
    Translator::instance().setTables(MyTranslation::keys());
    struct Case {
        const char *language, *refusal;
    };
    for (const Case &c : {Case{"en", "This invoice has a return: its lines can no longer be changed"},
                          Case{"ar", "لا يمكن تعديل أصناف فاتورة عليها مرتجع"}}) {
        SCOPED_TRACE(c.language);
        Translator::instance().setLanguage(c.language);
        SaleOnScreen s;
        returnOneTea(s);
        const double teaStock = s.t.stockQuantity(s.tea, "default");
        const auto returnLines = [&s] { return s.t.count("returns_sales_invoice_details"); };
        ASSERT_EQ(returnLines(), 1);

        coro::wait(s.c->deleteInvoiceDetail(s.teaLine));
        coro::wait(s.c->updateInvoiceDetail(s.teaLine, 1, 40));
        coro::wait(s.c->updateInvoiceDetail(s.coffeeLine, 2, 16));
        coro::wait(s.c->deleteInvoiceDetail(s.coffeeLine));
        coro::wait(s.c->addLineFromDialog(waterLine("2", "10")));
        ASSERT_EQ(s.dialogs.snacks.size(), 5u);
        for (const auto &snack : s.dialogs.snacks) {
            EXPECT_EQ(snack.background, CustomDefaultDialogs::kError);
            EXPECT_TRUE(snack.message.contains(QString::fromUtf8(c.refusal))) << snack.message;
        }
        EXPECT_EQ(returnLines(), 1);
        EXPECT_EQ(s.lines(), 2);
        EXPECT_DOUBLE_EQ(s.t.stockQuantity(s.tea, "default"), teaStock);
        EXPECT_DOUBLE_EQ(s.t.stockQuantity(s.water, "default"), 10);
        EXPECT_DOUBLE_EQ(s.stored("final_amount"), 103.5);

        // The data layer refuses any caller by itself, and says so in the screen's language.
        LocalSalesInvoiceData data;
        for (const Json &answer : {data.deleteInvoiceItem(s.teaLine), data.updateInvoiceItem(s.coffeeLine, 3, 16),
                                   data.addItemToInvoice(s.invoice, QString::number(s.water), "ماء", 1, 10, 0, 10, "")}) {
            EXPECT_EQ(answer["status"], "error");
            EXPECT_EQ(QString::fromStdString(answer["message"].get<std::string>()), QString::fromUtf8(c.refusal));
        }
        EXPECT_EQ(returnLines(), 1);
        EXPECT_EQ(s.lines(), 2);
        EXPECT_DOUBLE_EQ(s.t.stockQuantity(s.tea, "default"), teaStock);
    }
    Translator::instance().setTables(savedTables);
    Translator::instance().setLanguage(savedLanguage);
}

// A credit sale saved with "Change Discount": 41.5 of lines and 15 % tax make 47.725,
// stored as 47.00. An edit that changes nothing used to store 47.725 and raise the
// customer's balance by 0.725; an edit that changes the lines rounds down as the cart did.
TEST(SalesInvoiceLineEdits, AnEditKeepsTheRoundingTheSaleWasSavedWith)
{
    SavedSales s;
    const qint64 tea = s.t.addItem(s.category, "شاي", "Tea");
    s.t.addStock(tea, "default", 10);
    const qint64 customer = s.t.addCustomer("أحمد", 47);
    const qint64 invoice = s.addInvoice(s.hoursAgo(1), "deferred", customer, 41.5, 15, 0);
    s.t.db().update("UPDATE sales_invoices SET final_amount = 47 WHERE id = ?", {invoice});
    const qint64 line = s.addLine(invoice, tea, "شاي", 1, 41.5);
    auto *c = Registry::instance().putNew<LocalSalesInvoiceViewControllerImp>();
    ASSERT_TRUE(first_read::wait(*c));
    const auto stored = [&](const char *column) {
        return sqlvalue::number(
            s.t.db().queryValue(std::string("SELECT ") + column + " FROM sales_invoices WHERE id = ?", {invoice}));
    };
    const auto balance = [&] {
        return sqlvalue::number(s.t.db().queryValue("SELECT balance FROM customers WHERE id = ?", {customer}));
    };

    coro::wait(c->updateInvoiceDetail(line, 1, 41.5));
    // Stored, and said so.
    ASSERT_EQ(s.dialogs.snacks.size(), 1u);
    EXPECT_EQ(s.dialogs.snacks[0].message, trKey("706"));
    EXPECT_DOUBLE_EQ(stored("final_amount"), 47);
    EXPECT_DOUBLE_EQ(c->currentInvoice()->finalAmount.value_or(0), 47);
    EXPECT_NEAR(balance(), 47, 1e-9);

    // Two at 41.5: 83 + 12.45 = 95.45, stored 95, of which 82.61 is taxable and 12.39 VAT;
    // the 0.39 rounded off is a discount.
    coro::wait(c->updateInvoiceDetail(line, 2, 41.5));
    EXPECT_DOUBLE_EQ(stored("final_amount"), 95);
    EXPECT_NEAR(stored("tax_amount"), 12.39, 1e-9);
    EXPECT_NEAR(stored("discount_amount"), 0.39, 1e-9);
    EXPECT_DOUBLE_EQ(c->currentInvoice()->finalAmount.value_or(0), 95);
    EXPECT_NEAR(balance(), 95, 1e-9);
}
