#include "controller/local_controller/local_returns_purchases_invoice_controller/local_returns_purchases_invoice_add_controller.h"
#include "controller/local_controller/local_returns_purchases_invoice_controller/local_returns_purchases_invoice_view_controller.h"
#include "controller/local_controller/local_returns_sales_invoice_controller/local_returns_sales_invoice_add_controller.h"
#include "screen/local_screen/local_returns/local_returns_invoice_add.h"
#include "core/functions/money.h"
#include "support/coro_wait.h"
#include "support/key_stream.h"
#include "support/screen_shop.h"
#include "widget/general/main_layout_frame.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <memory>

using screen_test::ScreenShop;
using screen_test::settle;

namespace {

// A sale of tea 3 × 12.5 and coffee 1 × 8 to a named customer.
qint64 sale(TempDatabase &t)
{
    const qint64 category = t.addCategory();
    const qint64 tea = t.addItem(category, "شاي", "Tea");
    const qint64 coffee = t.addItem(category, "قهوة", "Coffee");
    t.addStock(tea, "default", 5);
    t.addStock(coffee, "default", 5);
    const qint64 customer = t.addCustomer("محمد أحمد", 0);
    const qint64 id = t.db().insert(
        "INSERT INTO sales_invoices (customer_id, total_amount, tax_amount, discount_amount, final_amount, "
        "selected_payment_method, selected_network_or_cash_payment, created_at) "
        "VALUES (?, 45.5, 0, 0, 45.5, 'cash', 'cash_payment', '2026-03-04T10:00:00.000')",
        {QString::number(customer)});
    t.db().insert("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, total_price, unit) "
                  "VALUES (?, ?, 'شاي', 3, 12.5, 37.5, ''), (?, ?, 'قهوة', 1, 8, 8, '')",
                  {id, QString::number(tea), id, QString::number(coffee)});
    return id;
}

QList<QWidget *> cards(LocalReturnsInvoiceAdd &screen)
{
    QList<QWidget *> out;
    for (QWidget *w : screen.linesArea()->findChildren<QWidget *>(QStringLiteral("lineCard"), Qt::FindDirectChildrenOnly))
        out << w;
    return out;
}

// The return screen on show, the invoice searched by its number typed and Enter, as a
// person does; waited for until the search is over.
void findOnScreen(LocalReturnsInvoiceAdd &screen, qint64 invoice)
{
    screen.resize(1000, 900);
    screen.show();
    settle();
    screen.invoiceNumberField()->setText(QString::number(invoice));
    QTest::keyClick(screen.invoiceNumberField(), Qt::Key_Return);
    screen_test::waitUntil([&] { return screen.controller()->returnedInvoice().has_value() && !screen.controller()->isBusy(); });
    settle();
}

// Every label's text, the direction marks left out.
QStringList labelTexts(QWidget &root)
{
    QStringList out;
    for (QLabel *l : root.findChildren<QLabel *>())
        out << l->text().remove(QChar(0x200E)).remove(QChar(0x200F));
    return out;
}

} // namespace

// A cash sale without a customer refunded to an account is refused in the screen's language.
TEST(ReturnsAddScreen, ARefundToAnAccountTheSaleHasNotIsRefusedInTheScreensLanguage)
{
    for (const QString lang : {QStringLiteral("ar"), QStringLiteral("en")}) {
        SCOPED_TRACE(lang.toStdString());
        ScreenShop shop(lang);
        const qint64 invoice = sale(shop.t);
        shop.t.db().execute("UPDATE sales_invoices SET customer_id = NULL WHERE id = ?", {invoice});
        LocalReturnsSalesInvoiceAdd screen;
        findOnScreen(screen, invoice);
        ASSERT_TRUE(screen.controller()->returnedInvoice());
        cards(screen)[0]->findChild<QCheckBox *>(QStringLiteral("pick"))->click();
        settle();
        ASSERT_TRUE(screen.summaryPanel());
        auto *refund = screen.summaryPanel()->findChild<QComboBox *>(QStringLiteral("refundMethod"));
        const int toAccount = refund->findData(QStringLiteral("رصيد عميل"));
        ASSERT_GE(toAccount, 0);
        refund->setCurrentIndex(toAccount);
        Q_EMIT refund->activated(toAccount);   // as a person picks it
        settle();
        shop.dialogs.snacks.clear();
        screen.summaryPanel()->findChild<QPushButton *>(QStringLiteral("confirmReturn"))->click();
        settle();
        ASSERT_FALSE(shop.dialogs.snacks.empty());
        EXPECT_EQ(shop.dialogs.snacks.back().message,
                  lang == QLatin1String("ar") ? QStringLiteral("لا يمكن الاسترداد إلى الرصيد: الفاتورة بلا عميل أو مورد")
                                              : QStringLiteral("The refund cannot go to an account: the invoice has no customer or supplier."));
        EXPECT_EQ(shop.t.count("returns_sales_invoices"), 0);
    }
}

// The sales screen in both languages: a number typed and searched, lines ticked with
// their quantities, the summary, and the reasons and refund methods in Arabic.
TEST(ReturnsAddScreen, FindPickAndSummariseInBothLanguages)
{
    for (const QString lang : {QStringLiteral("ar"), QStringLiteral("en")}) {
        SCOPED_TRACE(lang.toStdString());
        ScreenShop shop(lang);
        const qint64 invoice = sale(shop.t);
        LocalReturnsSalesInvoiceAdd screen;
        screen.resize(1000, 900);
        screen.show();
        settle();
        EXPECT_EQ(screen.frame()->title(), trKey("469"));
        EXPECT_EQ(screen.invoiceNumberField()->layoutDirection(), Qt::LeftToRight);
        EXPECT_FALSE(screen.summaryPanel());
        shop.shoot(screen, QStringLiteral("returns_add_empty"));

        // Enter with nothing typed asks nothing.
        screen.searchFromField();
        EXPECT_TRUE(shop.dialogs.snacks.empty());

        screen.invoiceNumberField()->setText(QString::number(invoice));
        QTest::keyClick(screen.invoiceNumberField(), Qt::Key_Return);
        EXPECT_TRUE(screen.invoiceNumberField()->text().isEmpty());
        for (int i = 0; i < 50 && !screen.controller()->returnedInvoice(); ++i)
            settle(1);
        settle();
        ASSERT_TRUE(screen.controller()->returnedInvoice());
        QList<QWidget *> lines = cards(screen);
        ASSERT_EQ(lines.size(), 2);

        lines[0]->findChild<QCheckBox *>(QStringLiteral("pick"))->click();
        settle();
        lines = cards(screen);
        auto *plus = lines[0]->findChild<QToolButton *>(QStringLiteral("plus"));
        ASSERT_TRUE(plus);
        plus->click();
        settle();
        cards(screen)[0]->findChild<QToolButton *>(QStringLiteral("plus"))->click();
        settle();
        lines = cards(screen);
        EXPECT_FALSE(lines[0]->findChild<QToolButton *>(QStringLiteral("plus"))->isEnabled());   // all 3 taken
        EXPECT_EQ(lines[0]->findChild<QLabel *>(QStringLiteral("returnQuantity"))->text().remove(QChar(0x200E)),
                  QStringLiteral("3"));
        // Amounts to the cent, quantities as counted.
        const QStringList shown = labelTexts(screen);
        for (const QString &figure : {QStringLiteral("45.50"), trKey("264") + QStringLiteral("3"), QStringLiteral("12.50"),
                                      trKey("264") + QStringLiteral("1"), QStringLiteral("8.00")})
            EXPECT_TRUE(shown.contains(figure)) << figure.toStdString() << "\n" << shown.join(" | ").toStdString();
        for (const QString &raw : {QStringLiteral("45.5"), trKey("264") + QStringLiteral("3.0"), QStringLiteral("12.5"),
                                   QStringLiteral("8.0")})
            EXPECT_FALSE(shown.contains(raw)) << raw.toStdString();
        ASSERT_TRUE(screen.summaryPanel());
        EXPECT_EQ(screen.summaryPanel()->findChild<QLabel *>(QStringLiteral("itemCount"))->text(), QStringLiteral("1"));
        const QString total = screen.summaryPanel()->findChild<QWidget *>(QStringLiteral("returnTotal"))->findChild<QLabel *>()->text();
        EXPECT_TRUE(total.contains(QStringLiteral("37.50"))) << total.toStdString();
        auto *refund = screen.summaryPanel()->findChild<QComboBox *>(QStringLiteral("refundMethod"));
        // Stored in Arabic, shown by its label.
        EXPECT_EQ(refund->itemData(2).toString(), QStringLiteral("رصيد عميل"));
        EXPECT_EQ(refund->itemText(2), trKey("594"));
        screen.summaryPanel()->findChild<QPlainTextEdit *>(QStringLiteral("notes"))->setPlainText(QStringLiteral("note"));
        lines[1]->findChild<QCheckBox *>(QStringLiteral("pick"))->click();
        settle();
        EXPECT_EQ(screen.summaryPanel()->findChild<QPlainTextEdit *>(QStringLiteral("notes"))->toPlainText(), QStringLiteral("note"));
        shop.shoot(screen, QStringLiteral("returns_add_picked"));

        // Minus at 1 unticks; with nothing ticked the summary goes.
        cards(screen)[1]->findChild<QToolButton *>(QStringLiteral("minus"))->click();
        settle();
        cards(screen)[0]->findChild<QCheckBox *>(QStringLiteral("pick"))->click();
        settle();
        EXPECT_FALSE(screen.summaryPanel());
    }
}

// With automatic scanning on, a scanned number finds the invoice and scanning stops;
// with it off, scans are not heard.
TEST(ReturnsAddScreen, TheScannerSearchesWhileAutoScanIsOn)
{
    ScreenShop shop(QStringLiteral("en"));
    const qint64 invoice = sale(shop.t);
    LocalReturnsPurchasesInvoiceAdd purchases;   // the twin builds too
    EXPECT_EQ(purchases.frame()->title(), trKey("471"));
    LocalReturnsSalesInvoiceAdd screen;
    screen.show();
    settle();
    screen.scanner()->submit(QString::number(invoice));
    settle();
    EXPECT_FALSE(screen.controller()->returnedInvoice());   // auto scan is off

    screen.autoScanSwitch()->click();
    EXPECT_TRUE(screen.controller()->barcodeListenerActive());
    EXPECT_TRUE(screen.autoScanSwitch()->isChecked());
    screen.scanner()->submit(QStringLiteral(" ") + QString::number(invoice) + QStringLiteral(" "));
    for (int i = 0; i < 50 && !screen.controller()->returnedInvoice(); ++i)
        settle(1);
    EXPECT_TRUE(screen.controller()->returnedInvoice());
    EXPECT_FALSE(screen.controller()->barcodeListenerActive());
    EXPECT_FALSE(screen.autoScanSwitch()->isChecked());
    EXPECT_FALSE(screen.scanner()->isProcessingScan());
}

// With automatic scanning on, a scanner (5 ms a key, stamped as the window system stamps
// keys) finds the invoice whatever control has the keyboard focus, the found invoice's
// lines included, and a field keeps what it held; also with the window not active and the
// keys handed to the window, as on a till without a window manager.
TEST(ReturnsAddScreen, EachScanFindsTheInvoiceWhateverControlHasTheFocus)
{
    using Delivery = key_stream::KeyStream::Delivery;
    for (const Delivery delivery : {Delivery::ToFocusWidget, Delivery::ThroughWindow}) {
        SCOPED_TRACE(delivery == Delivery::ThroughWindow ? "window not active" : "window active");
        ScreenShop shop(QStringLiteral("en"));
        const qint64 invoice = sale(shop.t);
        LocalReturnsSalesInvoiceAdd screen;
        screen.show();
        QApplication::setActiveWindow(&screen);
        settle();
        if (delivery == Delivery::ThroughWindow) {
            QApplication::setActiveWindow(nullptr);
            settle();
            ASSERT_EQ(QApplication::focusWidget(), nullptr);
        }
        key_stream::KeyStream keys(&screen, delivery);
        const auto scanFinds = [&] {
            if (!screen.controller()->barcodeListenerActive())
                screen.autoScanSwitch()->click();
            keys.scan(QString::number(invoice));
            for (int i = 0; i < 50 && screen.controller()->barcodeListenerActive(); ++i)
                settle(1);
            return !screen.controller()->barcodeListenerActive() && screen.controller()->returnedInvoice();
        };
        screen.invoiceNumberField()->setFocus();
        ASSERT_TRUE(scanFinds());
        settle();
        const QList<QWidget *> found = key_stream::focusableControls(&screen);
        // Through the window, first with no control remembered at all.
        const bool withNone = delivery == Delivery::ThroughWindow;
        const int tried = key_stream::eachFocus(&screen, found, withNone, [&](QWidget *, QLineEdit *field, const QString &before) {
            EXPECT_TRUE(scanFinds());
            if (field)
                EXPECT_EQ(field->text(), before);
        }, [] { settle(); });
        EXPECT_GT(tried, 4);
    }
}

// A credit purchase is refunded to the supplier's account whatever is chosen: the screen
// shows that method from the start and offers no other; a cash purchase offers them all.
TEST(ReturnsAddScreen, ACreditPurchaseShowsTheAccountRefundItStores)
{
    ScreenShop shop(QStringLiteral("ar"));
    const qint64 category = shop.t.addCategory();
    const qint64 tea = shop.t.addItem(category, "شاي", "Tea");
    shop.t.addStock(tea, "default", 10);
    const qint64 supplier = shop.t.addSupplier("مورد الشاي", 1173);
    for (const QString method : {QStringLiteral("deferred"), QStringLiteral("cash")}) {
        SCOPED_TRACE(method.toStdString());
        const qint64 id = shop.t.db().insert(
            "INSERT INTO purchases_invoices (supplier_id, total_amount, tax_amount, discount_amount, final_amount, "
            "selected_payment_method, created_at) VALUES (?, 40, 0, 0, 40, ?, '2026-03-01T09:00:00.000')",
            {QString::number(supplier), method});
        shop.t.db().insert("INSERT INTO purchases_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, "
                           "total_price, unit) VALUES (?, ?, 'شاي', 4, 10, 40, '')",
                           {id, QString::number(tea)});
        LocalReturnsPurchasesInvoiceAdd screen;
        screen.show();
        settle();
        screen.invoiceNumberField()->setText(QString::number(id));
        QTest::keyClick(screen.invoiceNumberField(), Qt::Key_Return);
        for (int i = 0; i < 50 && !screen.controller()->returnedInvoice(); ++i)
            settle(1);
        ASSERT_TRUE(screen.controller()->returnedInvoice());
        cards(screen)[0]->findChild<QCheckBox *>(QStringLiteral("pick"))->click();
        settle();
        ASSERT_TRUE(screen.summaryPanel());
        auto *refund = screen.summaryPanel()->findChild<QComboBox *>(QStringLiteral("refundMethod"));
        const bool credit = method == QLatin1String("deferred");
        EXPECT_EQ(refund->currentData().toString(), credit ? QStringLiteral("رصيد عميل") : QStringLiteral("نقدي"));
        // The account refund of a purchase is the supplier's.
        EXPECT_EQ(refund->currentText(), credit ? QStringLiteral("رصيد مورد") : trKey("592"));
        EXPECT_EQ(refund->isEnabled(), !credit);
        // What is shown is what is saved.
        screen.controller()->setSelectedRefundMethod(QStringLiteral("نقدي"));
        EXPECT_EQ(screen.controller()->selectedRefundMethod(), refund->currentData().toString());
    }
}

namespace {

// Answers yes to the first question (the return's confirmation) and no to the rest.
struct YesThenNo : RecordingDialogs {
    bool confirm(const QString &title, const QString &message, const QString &yes, const QString &no) override
    {
        const bool first = questions.empty();
        RecordingDialogs::confirm(title, message, yes, no);
        return first;
    }
};

struct SoldLine {
    const char *name;
    double quantity, price;
};

// A cash sale at 15% VAT with the lines and amounts as the shop stored them.
qint64 taxedSale(TempDatabase &t, const std::vector<SoldLine> &lines, double total, double tax, double discount,
                 double net)
{
    const qint64 category = t.addCategory();
    const qint64 id = t.db().insert(
        "INSERT INTO sales_invoices (total_amount, tax_percent, tax_amount, discount_amount, final_amount, "
        "selected_payment_method, selected_network_or_cash_payment, created_at) "
        "VALUES (?, 15, ?, ?, ?, 'cash', 'cash_payment', '2026-03-04T10:00:00.000')",
        {total, tax, discount, net});
    for (const SoldLine &l : lines) {
        const qint64 item = t.addItem(category, QString::fromUtf8(l.name));
        t.addStock(item, "default", 10);
        t.db().insert("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, "
                      "total_price, unit) VALUES (?, ?, ?, ?, ?, ?, '')",
                      {id, QString::number(item), QString::fromUtf8(l.name), l.quantity, l.price, l.quantity * l.price});
    }
    return id;
}

} // namespace

// In both languages: the screen's "Return Total" and the confirmation's are the refund,
// what was paid for the lines ticked with the invoice's VAT and discount, the very figure
// the return is stored with, and it asks whether to return them; the receipt lists only
// the lines ticked.
TEST(ReturnsAddScreen, TheConfirmationAndTheReceiptReadAsTheScreenShowsTheReturn)
{
    const struct {
        const char *what;
        std::vector<SoldLine> lines;
        double total, tax, discount, net;
        std::vector<int> ticked;   // the cards ticked, one piece each
        const char *refund;
    } cases[] = {
        {"one tea of three", {{"شاي", 3, 12.5}, {"قهوة", 1, 8}}, 45.5, 6.83, 0, 52.33, {0}, "14.38"},
        {"a whole invoice with a discount", {{"شاي", 1, 37.5}, {"قهوة", 1, 37.83}}, 75.33, 8.47, 18.83, 64.97, {0, 1},
         "64.97"},
        {"one juice of an invoice with a discount", {{"عصير", 1, 59.48}, {"شاي", 3, 12.5}}, 96.98, 13.82, 4.85, 105.95,
         {0}, "64.98"},
    };
    for (const QString lang : {QStringLiteral("ar"), QStringLiteral("en")})
        for (const auto &k : cases) {
            SCOPED_TRACE(lang.toStdString() + " " + k.what);
            ScreenShop shop(lang);
            const qint64 invoice = taxedSale(shop.t, k.lines, k.total, k.tax, k.discount, k.net);
            LocalReturnsSalesInvoiceAdd screen;
            findOnScreen(screen, invoice);
            ASSERT_TRUE(screen.controller()->returnedInvoice());
            ASSERT_EQ(cards(screen).size(), int(k.lines.size()));
            for (int card : k.ticked) {
                cards(screen)[card]->findChild<QCheckBox *>(QStringLiteral("pick"))->click();
                settle();
            }
            ASSERT_TRUE(screen.summaryPanel());
            const QString refund = QString::fromLatin1(k.refund);
            const QString shown =
                screen.summaryPanel()->findChild<QWidget *>(QStringLiteral("returnTotal"))->findChild<QLabel *>()->text();
            EXPECT_TRUE(shown.contains(refund)) << shown.toStdString();

            shop.dialogs.answer = false;
            coro::wait(screen.controller()->processReturn());
            ASSERT_EQ(shop.dialogs.questions.size(), 1u);
            const QString asked = shop.dialogs.questions.back().message;
            EXPECT_TRUE(asked.contains(trKey("492") + refund)) << asked.toStdString();
            // It ends in the question it asks, naming the invoice it returns from.
            const QString question = asked.split(QLatin1Char('\n')).last();
            EXPECT_TRUE(question.endsWith(lang == QLatin1String("ar") ? QStringLiteral("؟") : QStringLiteral("?")))
                << asked.toStdString();
            EXPECT_TRUE(question.contains(QString::number(invoice))) << asked.toStdString();

            const ReturnDocumentData receipt = screen.controller()->documentData(QStringLiteral("1"));
            ASSERT_EQ(receipt.lines.size(), k.ticked.size());
            EXPECT_EQ(receipt.lines[0].name, QString::fromUtf8(k.lines[k.ticked[0]].name));
            EXPECT_DOUBLE_EQ(receipt.lines[0].quantity, 1);

            YesThenNo saving;
            Dialogs::install(&saving);
            coro::wait(screen.controller()->processReturn());
            Dialogs::install(&shop.dialogs);
            EXPECT_EQ(sqlvalue::text(shop.t.db().queryValue("SELECT printf('%.2f', final_return_amount) FROM returns_sales_invoices")),
                      refund);
        }
}

// 2.75 kg of cheese sold: the plus takes the return to 2 kg and then to the 2.75 sold, no
// further; the whole line comes back, and with it the whole sale, the one return the
// invoice may have.
TEST(ReturnsAddScreen, AKgLineComesBackWholeWhateverItsFraction)
{
    ScreenShop shop(QStringLiteral("en"));
    // 2.75 × 12.40 = 34.10, with VAT 5.115: 39.22.
    const qint64 invoice = taxedSale(shop.t, {{"جبن", 2.75, 12.4}}, 34.1, 5.12, 0, 39.22);
    LocalReturnsSalesInvoiceAdd screen;
    findOnScreen(screen, invoice);
    ASSERT_TRUE(screen.controller()->returnedInvoice());
    cards(screen)[0]->findChild<QCheckBox *>(QStringLiteral("pick"))->click();
    settle();
    for (int press = 0; press < 2; ++press) {
        cards(screen)[0]->findChild<QToolButton *>(QStringLiteral("plus"))->click();
        settle();
    }
    EXPECT_EQ(cards(screen)[0]->findChild<QLabel *>(QStringLiteral("returnQuantity"))->text().remove(QChar(0x200E)),
              QStringLiteral("2.75"));
    EXPECT_FALSE(cards(screen)[0]->findChild<QToolButton *>(QStringLiteral("plus"))->isEnabled());
    const QString shown =
        screen.summaryPanel()->findChild<QWidget *>(QStringLiteral("returnTotal"))->findChild<QLabel *>()->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("39.22"))) << shown.toStdString();

    YesThenNo saving;
    Dialogs::install(&saving);
    screen.summaryPanel()->findChild<QPushButton *>(QStringLiteral("confirmReturn"))->click();
    screen_test::waitUntil([&] { return shop.t.count("returns_sales_invoices") == 1 && !screen.controller()->returnedInvoice(); });
    Dialogs::install(&shop.dialogs);
    EXPECT_EQ(sqlvalue::number(shop.t.db().queryValue("SELECT return_quantity FROM returns_sales_invoice_details")), 2.75);
    EXPECT_EQ(sqlvalue::text(shop.t.db().queryValue("SELECT printf('%.2f', final_return_amount) FROM returns_sales_invoices")),
              QStringLiteral("39.22"));
}

namespace {

// An invoice of one side with the lines and figures as the shop stored them.
qint64 storedInvoice(TempDatabase &t, bool purchase, const std::vector<SoldLine> &lines, double total, double taxPercent,
                     double tax, double discountPercent, double discount, double net)
{
    const qint64 category = t.addCategory();
    const char *invoices = purchase ? "purchases_invoices" : "sales_invoices";
    Json row{{"total_amount", total}, {"tax_percent", taxPercent}, {"tax_amount", tax},
             {"discount_percent", discountPercent}, {"discount_amount", discount}, {"final_amount", net},
             {"selected_payment_method", "cash"}, {"created_at", "2026-03-04T10:00:00.000"}};
    if (!purchase)
        row["selected_network_or_cash_payment"] = "cash_payment";
    const qint64 id = t.db().insertRow(invoices, row);
    for (const SoldLine &l : lines) {
        const qint64 item = t.addItem(category, QString::fromUtf8(l.name));
        t.addStock(item, "default", 20);
        t.db().insert(std::string("INSERT INTO ") + (purchase ? "purchases_invoice_details" : "sales_invoice_details") +
                          " (invoice_id, product_id, product_name, quantity, unit_price, total_price, unit) "
                          "VALUES (?, ?, ?, ?, ?, ?, '')",
                      {id, QString::number(item), QString::fromUtf8(l.name), l.quantity, l.price,
                       money_round::cents(l.quantity * l.price)});
    }
    return id;
}

void tick(LocalReturnsInvoiceAdd &screen, int card)
{
    cards(screen)[card]->findChild<QCheckBox *>(QStringLiteral("pick"))->click();
    settle();
}

} // namespace

// A purchase's lines come back as the purchase figured them: 2 × 100.00 at 15 % with half
// off, one line back is 100.00 + 15.00 less 57.50 on the screen, the paper and the stored
// row and its reprint, in both languages (not the VAT of its share of the net, 7.50).
TEST(ReturnsAddScreen, APurchaseLineComesBackAsThePurchaseFiguredIt)
{
    for (const QString lang : {QStringLiteral("ar"), QStringLiteral("en")}) {
        SCOPED_TRACE(lang.toStdString());
        ScreenShop shop(lang);
        const qint64 invoice = storedInvoice(shop.t, true, {{"شاي", 1, 100}, {"قهوة", 1, 100}}, 200, 15, 30, 50, 115, 115);
        LocalReturnsPurchasesInvoiceAdd screen;
        findOnScreen(screen, invoice);
        ASSERT_TRUE(screen.controller()->returnedInvoice());
        tick(screen, 1);
        const QString shown =
            screen.summaryPanel()->findChild<QWidget *>(QStringLiteral("returnTotal"))->findChild<QLabel *>()->text();
        EXPECT_TRUE(shown.contains(QStringLiteral("57.50"))) << shown.toStdString();
        const ReturnAmounts paper = screen.controller()->documentData(QStringLiteral("1")).amounts;
        EXPECT_EQ((QStringList{money_round::text(paper.total), money_round::text(paper.tax),
                               money_round::text(paper.discount), money_round::text(paper.net)}),
                  (QStringList{"100.00", "15.00", "57.50", "57.50"}));

        YesThenNo saving;
        Dialogs::install(&saving);
        screen.summaryPanel()->findChild<QPushButton *>(QStringLiteral("confirmReturn"))->click();
        screen_test::waitUntil([&] { return shop.t.count("returns_purchases_invoices") == 1; });
        Dialogs::install(&shop.dialogs);
        EXPECT_EQ(sqlvalue::text(shop.t.db().queryValue(
                      "SELECT printf('%.2f|%.2f', total_return_amount, final_return_amount) FROM returns_purchases_invoices")),
                  QStringLiteral("100.00|57.50"));
        // Reprinted from the history, it states the same.
        LocalReturnsPurchasesInvoiceViewControllerImp history;
        ASSERT_TRUE(coro::wait(history.getReturnDetails(
            sqlvalue::text(shop.t.db().queryValue("SELECT id FROM returns_purchases_invoices")))));
        const ReturnAmounts reprinted = history.reprintData(history.shownReturn(), history.shownReturnLines()).amounts;
        EXPECT_EQ((QStringList{money_round::text(reprinted.total), money_round::text(reprinted.tax),
                               money_round::text(reprinted.discount), money_round::text(reprinted.net)}),
                  (QStringList{"100.00", "15.00", "57.50", "57.50"}));
    }
}

// The minus takes a weighed line back a piece in the decimals it was counted in: 1.001 kg
// picked whole, one less is 0.001 on the screen, the paper and the stored row, on both sides.
TEST(ReturnsAddScreen, AWeighedLineStepsInTheDecimalsItWasCountedIn)
{
    for (const bool purchase : {false, true}) {
        SCOPED_TRACE(purchase ? "purchase" : "sale");
        ScreenShop shop(QStringLiteral("en"));
        const qint64 invoice = storedInvoice(shop.t, purchase, {{"جبن", 1.001, 10}}, 10.01, 0, 0, 0, 0, 10.01);
        std::unique_ptr<LocalReturnsInvoiceAdd> screen;
        if (purchase)
            screen = std::make_unique<LocalReturnsPurchasesInvoiceAdd>();
        else
            screen = std::make_unique<LocalReturnsSalesInvoiceAdd>();
        findOnScreen(*screen, invoice);
        ASSERT_TRUE(screen->controller()->returnedInvoice());
        tick(*screen, 0);
        cards(*screen)[0]->findChild<QToolButton *>(QStringLiteral("plus"))->click();
        settle();
        cards(*screen)[0]->findChild<QToolButton *>(QStringLiteral("minus"))->click();
        settle();
        EXPECT_EQ(cards(*screen)[0]->findChild<QLabel *>(QStringLiteral("returnQuantity"))->text().remove(QChar(0x200E)),
                  QStringLiteral("0.001"));
        const ReturnDocumentData paper = screen->controller()->documentData(QStringLiteral("1"));
        ASSERT_EQ(paper.lines.size(), 1u);
        EXPECT_EQ(paper.lines[0].quantity, 0.001);

        YesThenNo saving;
        Dialogs::install(&saving);
        screen->summaryPanel()->findChild<QPushButton *>(QStringLiteral("confirmReturn"))->click();
        const char *details = purchase ? "returns_purchases_invoice_details" : "returns_sales_invoice_details";
        screen_test::waitUntil([&] { return shop.t.count(details) == 1; });
        Dialogs::install(&shop.dialogs);
        EXPECT_EQ(sqlvalue::number(shop.t.db().queryValue(std::string("SELECT return_quantity FROM ") + details)), 0.001);
    }
}
