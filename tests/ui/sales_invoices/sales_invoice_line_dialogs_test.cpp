/*
 * Drives the lines table of a saved sale and its edit, delete, add-on and add-line dialogs through
 * clicks, typed text and keys, then compares the screen, the controller's invoice and the stored
 * rows. LinesOnScreen puts the table in a window that the dialogs open over; AddLineDialog builds
 * on it with its own catalogue and a dialog whose finished line lands in a variable. Changes are
 * written and the catalogue is read on a database worker, so the tests wait for a result before
 * they check it. After a column setting changes, the section is rebuilt before its headings are
 * read.
 */
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "support/quiet.h"
#include "support/invoice_lines.h"
#include "support/key_stream.h"
#include "support/sales_invoices_fixture.h"
#include "support/zatca_support.h"
#include "widget/general/overlay_layer.h"
#include "widget/sales_invoice/local/local_add_invoice_line_dialog.h"
#include "widget/sales_invoice/local/local_invoice_details_section.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// The tea and coffee sale on screen, with a window for the dialogs.
struct LinesOnScreen : TeaAndCoffeeSale {
    QWidget window;
    LocalInvoiceDetailsSection *section = nullptr;

    // An age of 2 hours leaves the sale open to changes; the tests that need a locked one pass 30.
    explicit LinesOnScreen(double ageHours = 2) : TeaAndCoffeeSale(ageHours)
    {
        window.resize(1000, 800);
        auto *layout = new QVBoxLayout(&window);
        section = new LocalInvoiceDetailsSection(c, &window);
        layout->addWidget(section);
        window.show();
    }

    template <class T>
    T *openCard()
    {
        const QList<OverlayLayer *> layers = OverlayLayer::openLayers(&window);
        return layers.isEmpty() ? nullptr : qobject_cast<T *>(layers.front()->card());
    }
    int openLayers() { return int(OverlayLayer::openLayers(&window).size()); }
};

using invoice_lines_test::headings;

QString cellText(LocalInvoiceDetailsSection *section, int row, const char *key)
{
    // Rows go by index and columns by the text key of their heading, so a test still reads the
    // right cell when the settings add columns.
    return invoice_lines_test::text(section, row, key);
}

} // namespace

TEST(SalesInvoiceLineDialogs, TheEditFieldsRefuseWhatIsNoSale)
{
    TestEnv env;
    struct Case {
        QString text;
        const char *quantityKey;   // nullptr: valid
        const char *priceKey;
    };
    // Quantity and price part ways on two kinds of input: 2.5 and 0.01 are fine as a price but not
    // as a quantity, and 0 or -1 gets message 226 as a quantity but 225 as a price. A leading plus
    // is accepted by both.
    const Case cases[] = {
        {"", "223", "223"},      {"abc", "226", "226"}, {"2.5", "226", nullptr}, {"0", "226", "225"},
        {"-1", "226", "225"},    {"3", nullptr, nullptr}, {"+4", nullptr, nullptr}, {"0.01", "226", nullptr},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LocalCustomQuantityPriceEditDialog::quantityMessage(c.text), c.quantityKey ? trKey(c.quantityKey) : QString())
            << c.text;
        EXPECT_EQ(LocalCustomQuantityPriceEditDialog::priceMessage(c.text), c.priceKey ? trKey(c.priceKey) : QString())
            << c.text;
    }
}

TEST(SalesInvoiceLineDialogs, TheEditDialogOffersAWholeQuantityAndSavesTheLine)
{
    LinesOnScreen s;
    // The fraction is written straight into the row, so the invoice has to be read again and the
    // section rebuilt before the table shows it.
    s.t.db().execute("UPDATE sales_invoice_details SET quantity = 2.5 WHERE id = ?", {s.teaLine});
    s.c->loadInvoiceDetails(s.invoice);
    EXPECT_TRUE(first_read::waitCard(*s.c));
    s.section->rebuild();
    EXPECT_EQ(cellText(s.section, 0, "59"), QString("2"));
    // The total is the stored one, 2 × 40.00 + 4.00 of add-ons, and is not worked out anew from
    // 2.5, which would give 104.00.
    EXPECT_EQ(cellText(s.section, 0, "189"), QString("84.00"));

    ASSERT_TRUE(invoice_lines_test::click(s.section, 0, "32"));
    auto *dialog = s.openCard<LocalCustomQuantityPriceEditDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->quantityField()->text(), QString("2"));
    EXPECT_EQ(dialog->priceField()->text(), QString("40.00"));

    dialog->quantityField()->setText("0");
    dialog->saveButton()->click();
    EXPECT_EQ(dialog->quantityError()->text(), trKey("226"));
    EXPECT_TRUE(dialog->isOpen());

    dialog->quantityField()->setText("3");
    dialog->priceField()->setText("10");
    QTest::keyClick(dialog->priceField(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.openLayers(), 0);
    // The line is written on the database worker; the screen shows it once written.
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.c->currentInvoice()->details.at(0).quantity.value_or(0) == 3; }, 5000));
    s.section->rebuild();
    EXPECT_EQ(cellText(s.section, 0, "189"), QString("34.00"));   // its add-ons stay in its total
    // Tea 34.00 and coffee 16.00 make 50.00; 15 % tax adds 7.50 and the 10 % discount takes 5.75
    // off the 57.50.
    EXPECT_NEAR(s.stored("final_amount"), 51.75, 1e-9);
}

TEST(SalesInvoiceLineDialogs, DeletingALineAsksFirst)
{
    LinesOnScreen s;
    // The question in the screen's language, its own question mark included.
    for (const auto &[language, asked] : {std::pair<const char *, const char *>{"ar", "هل أنت متأكد من حذف \"قهوة\"؟"},
                                          std::pair<const char *, const char *>{"en", "Are you sure you want to delete \"قهوة\"?"}}) {
        SCOPED_TRACE(language);
        // Holds for one turn of the loop and has to be in place before the press that words the
        // question. The item's name is the stored one and stays Arabic in both languages.
        const ZatcaScopedTexts screen{QString::fromLatin1(language)};
        ASSERT_TRUE(invoice_lines_test::click(s.section, 1, "34"));
        auto *card = s.openCard<InvoiceDialogCard>();
        ASSERT_TRUE(card);
        EXPECT_EQ(card->findChild<QLabel *>("message")->text(), QString::fromUtf8(asked));
        card->findChild<QPushButton *>("cancel")->click();
        QCoreApplication::processEvents();
        // Cancelling must leave both rows, which also lets the next turn press the same row 1.
        EXPECT_EQ(s.t.count("sales_invoice_details"), 2);
    }

    ASSERT_TRUE(invoice_lines_test::click(s.section, 1, "34"));
    s.openCard<InvoiceDialogCard>()->findChild<QPushButton *>("delete")->click();
    // Removed on the database worker; the screen drops the line once it is removed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.c->currentInvoice()->details.size() == 1u; }, 5000));
    EXPECT_EQ(s.t.count("sales_invoice_details"), 1);
    ASSERT_FALSE(s.dialogs.snacks.empty());
    EXPECT_EQ(s.dialogs.snacks.back().message, trKey("265"));
}

TEST(SalesInvoiceLineDialogs, ALockedInvoiceWarnsAndOpensNothingButTheAddOns)
{
    LinesOnScreen s(30);
    // The add-ons column exists only with this setting on, and the presses on 445 further down
    // need it.
    s.t.store().setBool("use_additions", true);
    s.section->rebuild();
    ASSERT_TRUE(s.c->editLocked());
    const std::function<bool()> presses[] = {[&] { return invoice_lines_test::click(s.section, 0, "32"); },
                                             [&] { return invoice_lines_test::click(s.section, 0, "34"); },
                                             [&] {
                                                 s.section->addItemButton()->click();
                                                 return true;
                                             }};
    for (const std::function<bool()> &press : presses) {
        // Cleared before each press, so the single message expected below must come from that
        // press alone.
        s.dialogs.snacks.clear();
        ASSERT_TRUE(press());
        ASSERT_EQ(s.dialogs.snacks.size(), 1u);
        EXPECT_EQ(s.dialogs.snacks[0].background, CustomDefaultDialogs::kWarning);
        EXPECT_EQ(s.dialogs.snacks[0].title, trKey("123"));
        EXPECT_EQ(s.dialogs.snacks[0].message, trKey("244"));
        EXPECT_EQ(s.openLayers(), 0);
    }
    // Each cell of the line, not just the buttons, has the grey ground of a locked invoice.
    for (int column = 0; column < s.section->table()->model()->columnCount(); ++column)
        EXPECT_EQ(invoice_lines_test::background(s.section, 0, column), QColor(0xF5, 0xF5, 0xF5));

    ASSERT_TRUE(invoice_lines_test::click(s.section, 0, "445"));
    auto *view = s.openCard<InvoiceDialogCard>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->findChild<QLabel *>("total")->text(), trKey("453") + "4.00");
    view->close();
    QCoreApplication::processEvents();

    // The coffee has no add-ons: a warning instead of the view.
    s.dialogs.snacks.clear();
    ASSERT_TRUE(invoice_lines_test::click(s.section, 1, "445"));
    ASSERT_EQ(s.dialogs.snacks.size(), 1u);
    EXPECT_EQ(s.dialogs.snacks[0].message, trKey("451"));
}

TEST(SalesInvoiceLineDialogs, AScreenReaderPressesALineButtonAsAClickDoes)
{
    struct Case {
        double ageHours;
        bool warns;
    };
    // At 2 hours the press opens the edit dialog; at 30 hours it gives the same warning a click
    // gives.
    for (const Case &c : {Case{2, false}, Case{30, true}}) {
        SCOPED_TRACE(c.ageHours);
        LinesOnScreen s(c.ageHours);
        ASSERT_EQ(invoice_lines_test::rows(s.section), 2);
        s.dialogs.snacks.clear();
        ASSERT_TRUE(invoice_lines_test::pressByScreenReader(s.section, 0, "32"));
        QCoreApplication::processEvents();
        if (c.warns) {
            ASSERT_EQ(s.dialogs.snacks.size(), 1u);
            EXPECT_EQ(s.dialogs.snacks[0].message, trKey("244"));
            EXPECT_EQ(s.openLayers(), 0);
        } else {
            auto *dialog = s.openCard<LocalCustomQuantityPriceEditDialog>();
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->priceField()->text(), QString("40.00"));
        }
    }
}

TEST(SalesInvoiceLineDialogs, ALongInvoiceMakesNoWidgetsPerLine)
{
    LinesOnScreen s;
    s.t.store().setBool("use_units", true);
    s.t.store().setBool("use_additions", true);
    s.section->rebuild();
    // The count with two lines is the yardstick: 40 more lines must leave it the same, so a line
    // may not bring child widgets of its own.
    const qsizetype forTwo = s.section->findChildren<QWidget *>().size();
    for (int i = 0; i < 40; ++i)
        s.addLine(s.invoice, s.tea, "شاي", 1, 10);
    s.c->loadInvoiceDetails(s.invoice);
    EXPECT_TRUE(first_read::waitCard(*s.c));
    s.section->rebuild();
    QCoreApplication::processEvents();
    // The 2 lines of the sale and the 40 added; without this check an invoice not yet read again
    // would keep the widget count equal for the wrong reason.
    ASSERT_EQ(invoice_lines_test::rows(s.section), 42);
    EXPECT_EQ(s.section->findChildren<QWidget *>().size(), forTwo);
    // The last line is drawn and answers as the first does.
    EXPECT_EQ(cellText(s.section, 41, "189"), QString("10.00"));
    ASSERT_TRUE(invoice_lines_test::click(s.section, 41, "34"));
    EXPECT_TRUE(s.openCard<InvoiceDialogCard>());
}

TEST(SalesInvoiceLineDialogs, UnitAndAddOnColumnsFollowTheSettings)
{
    LinesOnScreen s;
    const QStringList plain{trKey("188"), trKey("59"), trKey("58"), trKey("189"), trKey("32"), trKey("34")};
    EXPECT_EQ(headings(s.section), plain);
    // The headings were checked as the fixture leaves the settings; with both set to false the
    // same six columns must come out.
    s.t.store().setBool("use_units", false);
    s.t.store().setBool("use_additions", false);
    s.section->rebuild();
    EXPECT_EQ(headings(s.section), plain);
    s.t.store().setBool("use_units", true);
    s.t.store().setBool("use_additions", true);
    s.section->rebuild();
    // The unit column 197 comes right after 188, and the add-on columns 445 and 452 stand just
    // before the total 189.
    EXPECT_EQ(headings(s.section),
              (QStringList{trKey("188"), trKey("197"), trKey("59"), trKey("58"), trKey("445"), trKey("452"), trKey("189"),
                           trKey("32"), trKey("34")}));
    EXPECT_EQ(cellText(s.section, 0, "452"), QString("4.00"));
}

namespace {

// The catalogue of the add-line dialog, in English.
struct AddLineDialog : LinesOnScreen {
    qint64 juice = 0, water = 0;
    // Empty until the dialog hands a line over, so a refused form can be told from an accepted
    // one.
    std::optional<Json> handed;
    LocalCustomAddInvoiceItemDialog *dialog = nullptr;

    AddLineDialog()
    {
        // Set before the dialog is made; the searches below go by the English names.
        t.env().services().setLang("en");
        juice = t.addItem(category, "عصير", "Orange Juice");
        t.addUnit(juice, "كوب", "Cup", 10, 50);
        t.addUnit(juice, "لتر", "Litre", 25, 50);
        // The order counts: addon(0) is Ice and addon(1) is Mint.
        t.addAddon(juice, "ثلج", "Ice", 2.5);
        t.addAddon(juice, "نعناع", "Mint", 1);
        water = t.addItem(category, "ماء", "Water");
        t.addStock(juice, "Cup", 20);
        t.addStock(water, "default", 20);
        // The callback keeps a copy of the line and stores nothing in the database, so the tests
        // on this fixture look at what the dialog hands over and no further.
        dialog = new LocalCustomAddInvoiceItemDialog([this](const Json &line) { handed = line; });
        dialog->open(&window);
        dialog->loadProducts();
        // The catalogue is read on the database worker.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !dialog->isLoading(); }, 5000));
    }
    Json item(const char *name)
    {
        // Takes the first match for part of a name, so the name has to find something: at(0) has
        // no answer for an empty list.
        return dialog->suggestions(QString::fromUtf8(name)).at(0);
    }
    Json addon(int i) { return item("juice")["addons"][i]; }
};

} // namespace

TEST(SalesInvoiceAddLine, SuggestionsMatchPartOfTheNameInAnyCase)
{
    AddLineDialog d;
    EXPECT_TRUE(d.dialog->suggestions("").empty());
    // Upper case AT is found inside Water and in none of the other names.
    d.dialog->searchField()->setText("AT");
    ASSERT_EQ(d.dialog->suggestionList()->count(), 1);
    EXPECT_EQ(d.dialog->suggestionList()->item(0)->text(), QString("Water"));
    d.dialog->searchField()->setText("e");
    EXPECT_EQ(d.dialog->suggestionList()->count(), 4);   // Tea, Coffee, Orange Juice, Water
    QListWidget *list = d.dialog->suggestionList();
    emit list->itemClicked(list->item(2));
    EXPECT_EQ(d.dialog->searchField()->text(), QString("Orange Juice"));
    EXPECT_FALSE(list->isVisible());
}

TEST(SalesInvoiceAddLine, UnitsFillTheirPriceAndAnItemWithoutUnitsIsPricedByHand)
{
    AddLineDialog d;
    d.dialog->chooseItem(d.item("juice"));
    EXPECT_EQ(d.dialog->unitNames(), (QStringList{"Cup", "Litre"}));
    EXPECT_EQ(d.dialog->chosenUnit(), QString("Cup"));
    // The price comes from the chosen unit, Cup at 10, and the field is closed to typing because
    // the unit fixes it.
    EXPECT_EQ(d.dialog->priceField()->text(), QString("10.0"));
    EXPECT_TRUE(d.dialog->priceField()->isReadOnly());
    EXPECT_TRUE(d.dialog->unitBox()->isVisibleTo(d.dialog));
    d.dialog->chooseUnit("Litre");
    EXPECT_EQ(d.dialog->priceField()->text(), QString("25.0"));

    d.dialog->quantityField()->setText("2");
    d.dialog->chooseItem(d.item("water"));
    EXPECT_FALSE(d.dialog->unitBox()->isVisibleTo(d.dialog));
    // The 25.0 of the litre must not carry over to an item that has no units; the field is emptied
    // and opened for typing.
    EXPECT_TRUE(d.dialog->priceField()->text().isEmpty());
    EXPECT_FALSE(d.dialog->priceField()->isReadOnly());
    EXPECT_EQ(d.dialog->quantityField()->text(), QString("2"));   // the typed quantity stays
    d.dialog->priceField()->setText("3");
    ASSERT_TRUE(d.dialog->submitForm());
    ASSERT_TRUE(d.handed);
    // A missing unit is handed over as null, not as an empty text, and the quantity goes as the
    // text typed.
    EXPECT_TRUE((*d.handed)["unit"].is_null());
    EXPECT_EQ((*d.handed)["items_name"], "Water");
    EXPECT_EQ((*d.handed)["quantity"], "2");
}

TEST(SalesInvoiceAddLine, AddOnsCountTheirOwnQuantities)
{
    AddLineDialog d;
    d.dialog->chooseItem(d.item("juice"));
    EXPECT_TRUE(d.dialog->addonsSection()->isVisibleTo(d.dialog));
    // Ticking an add-on starts it at 1, and two increases make 3: 3 × 2.5 = 7.5. Mint then adds 1
    // × 1, giving 8.5.
    d.dialog->toggleAddon(d.addon(0), true);
    d.dialog->increaseAddon("Ice");
    d.dialog->increaseAddon("Ice");
    EXPECT_EQ(d.dialog->addonQuantity("Ice"), 3);
    EXPECT_DOUBLE_EQ(d.dialog->addonsTotal(), 7.5);
    d.dialog->toggleAddon(d.addon(1), true);
    d.dialog->decreaseAddon("Mint");   // at 1 nothing happens
    EXPECT_EQ(d.dialog->addonQuantity("Mint"), 1);
    EXPECT_DOUBLE_EQ(d.dialog->addonsTotal(), 8.5);
    // Unticking is the way to take an add-on out, since decreasing stops at 1.
    d.dialog->toggleAddon(d.addon(1), false);
    EXPECT_DOUBLE_EQ(d.dialog->addonsTotal(), 7.5);

    d.dialog->quantityField()->setText("2");
    d.dialog->priceField()->setText("10");
    // Add-ons count once for the line, not per item: 2 × 10 + 7.50 = 27.50, where multiplying them
    // too would give 35.00.
    EXPECT_EQ(d.dialog->totalsTexts(), (QStringList{trKey("460") + " 20.00", trKey("461") + " 7.50", trKey("462") + " 27.50"}));
    // With quantity 0 the item's own amount disappears from the texts, and the total is the
    // add-ons alone.
    d.dialog->quantityField()->setText("0");
    EXPECT_EQ(d.dialog->totalsTexts(), (QStringList{trKey("461") + " 7.50", trKey("462") + " 7.50"}));

    // Another item starts without add-ons; the quantity typed stays.
    d.dialog->chooseItem(d.item("water"));
    EXPECT_DOUBLE_EQ(d.dialog->addonsTotal(), 0);
    EXPECT_FALSE(d.dialog->addonQuantity("Ice"));
    EXPECT_FALSE(d.dialog->addonsSection()->isVisibleTo(d.dialog));
    EXPECT_TRUE(d.dialog->totalsTexts().isEmpty());
}

TEST(SalesInvoiceAddLine, SaveItemChecksTheFormAndHandsTheLineOver)
{
    AddLineDialog d;
    d.dialog->quantityField()->clear();
    EXPECT_FALSE(d.dialog->submitForm());
    EXPECT_EQ(d.dialog->errorOf("item"), trKey("221"));
    EXPECT_EQ(d.dialog->errorOf("quantity"), trKey("223"));
    d.dialog->chooseItem(d.item("juice"));
    d.dialog->quantityField()->setText("abc");
    EXPECT_FALSE(d.dialog->submitForm());
    EXPECT_EQ(d.dialog->errorOf("item"), QString());
    EXPECT_EQ(d.dialog->errorOf("quantity"), trKey("226"));
    // Neither refused submission may have called the callback.
    EXPECT_FALSE(d.handed);

    d.dialog->quantityField()->setText("2");
    d.dialog->toggleAddon(d.addon(0), true);
    d.dialog->increaseAddon("Ice");
    d.dialog->increaseAddon("Ice");
    d.dialog->saveButton()->click();
    ASSERT_TRUE(d.handed);
    const Json &line = *d.handed;
    // The id and the totals are numbers, while the unit price travels as the text of its field.
    EXPECT_EQ(line["items_id"], d.juice);
    EXPECT_EQ(line["unit"], "Cup");
    EXPECT_EQ(line["unit_price"], "10.0");
    EXPECT_DOUBLE_EQ(line["addons_total"].get<double>(), 7.5);
    EXPECT_DOUBLE_EQ(line["grand_total"].get<double>(), 27.5);
    ASSERT_EQ(line["addons"].size(), 1u);
    EXPECT_EQ(line["addons"][0]["addons_name"], "Ice");
    EXPECT_EQ(line["addons"][0]["addons_quantity"], 3);
    EXPECT_EQ(d.openLayers(), 0);
}

TEST(SalesInvoiceAddLine, TheAddedLineIsStoredWithItsAddOnsAndShown)
{
    LinesOnScreen s;
    s.t.env().services().setLang("en");
    const qint64 juice = s.t.addItem(s.category, "عصير", "Juice");
    s.t.addStock(juice, "default", 20);
    // Opened from the table's own button, so the line is really stored, unlike with
    // AddLineDialog's callback.
    s.section->addItemButton()->click();
    auto *dialog = s.openCard<LocalCustomAddInvoiceItemDialog>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(QTest::qWaitFor([dialog] { return !dialog->isLoading(); }, 5000));
    dialog->chooseItem(dialog->suggestions("juice").at(0));
    dialog->quantityField()->setText("2");
    dialog->priceField()->setText("10");
    dialog->saveButton()->click();
    // Added on the database worker, then the invoice is read again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.c->currentInvoice() && s.c->currentInvoice()->details.size() == 3u; }, 5000));
    EXPECT_TRUE(first_read::waitCard(*s.c));
    ASSERT_EQ(s.c->currentInvoice()->details.size(), 3u);
    EXPECT_DOUBLE_EQ(s.c->currentInvoice()->details.back().totalPrice.value_or(0), 20);
    // The earlier 100.00 plus 20.00 is 120.00; 15 % tax is 18.00 and the discount is 10 % of
    // 138.00.
    EXPECT_NEAR(s.c->currentInvoice()->finalAmount.value_or(0), 124.2, 1e-9);   // 120 + 18 − 13.8
    EXPECT_EQ(s.dialogs.snacks.back().message, trKey("237"));
}

// A keyboard-only cashier of a riyal shop in the saved invoice's Edit Item dialog: what is
// typed stays as typed, and a quantity that is not a positive whole number is refused with
// a message, the dialog left open and the line unchanged. The price carries the shop's
// currency sign, never a dollar.
TEST(SalesInvoiceLineDialogs, TheEditDialogRefusesATypedQuantityThatIsNoSaleInTheShopsCurrency)
{
    LinesOnScreen s;
    s.t.store().setString("selected_country",
                          R"({"countryCode":"SA","countryNameAr":"السعودية","countryNameEn":"Saudi Arabia",)"
                          R"("currencyCode":"SAR","currencyNameAr":"ريال سعودي","currencyNameEn":"Saudi Riyal",)"
                          R"("currencySymbol":"ر.س","iconAssetPath":"assets/currencies/sar.png"})");
    // Typed keys reach the focused widget only in an active window, so the test stops here if
    // activation fails.
    QApplication::setActiveWindow(&s.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.window));
    ASSERT_TRUE(invoice_lines_test::click(s.section, 0, "32"));
    auto *dialog = s.openCard<LocalCustomQuantityPriceEditDialog>();
    ASSERT_TRUE(dialog);
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        EXPECT_FALSE(label->text().contains(QLatin1Char('$'))) << label->text().toStdString();
    auto *sign = dialog->priceField()->findChild<DynamicCurrencyImage *>();
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->shownAsset(), "assets/currencies/sar.png");

    key_stream::KeyStream keys(&s.window);
    for (const char *typed : {"abc", "-1", "0"}) {
        SCOPED_TRACE(typed);
        dialog->quantityField()->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), dialog->quantityField());
        keys.type(QString::fromLatin1(typed));
        // The text must be exactly what was typed, so the previous value has to give way and a
        // letter or a minus sign must not be filtered out.
        EXPECT_EQ(dialog->quantityField()->text(), QString::fromLatin1(typed));
        // Pressed twice: neither the first nor the second Enter may close the dialog or save.
        keys.enter();
        keys.enter();
        ASSERT_TRUE(dialog->isOpen());
        EXPECT_EQ(dialog->quantityError()->text(), trKey("226"));
        EXPECT_TRUE(dialog->quantityError()->isVisible());
    }
    ASSERT_TRUE(station_test::quiet());   // nothing was written meanwhile
    // The row itself still has the 2 of the tea line, so no refused value got past the dialog.
    EXPECT_EQ(sqlvalue::number(s.t.db().queryValue("SELECT quantity FROM sales_invoice_details WHERE id = ?", {s.teaLine})), 2);
}
