/*
 * Drives the shop's local customer, supplier, company and user screens over a temporary database
 * and checks both what they show and what reaches the tables. A test first builds a Screens
 * object, which sets up the shop in one language, then writes its rows straight into the database
 * and opens the screens on them. Screens sit in inner blocks where one must be gone before the
 * next opens. The registry, the router and the file chooser are shared by the whole process, so
 * local objects handed to the router or chooser are taken out again before they die.
 */
#include "controller/local_controller/company_info/local_company_info_controllers.h"
#include "controller/local_controller/customers/local_view_customers_controller.h"
#include "controller/local_controller/local_party/party_form_controller.h"
#include "controller/local_controller/local_party/party_payment_controller.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/managers/local_managers_controllers.h"
#include "core/functions/upload_files.h"
#include "core/localization/my_translation.h"
#include "dynamic_currency_image/country_currency_model.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "screen/local_screen/company_info/local_company_info_screens.h"
#include "screen/local_screen/managers/local_managers_screens.h"
#include "screen/local_screen/parties/local_party_forms.h"
#include "screen/local_screen/parties/local_party_list_view.h"
#include "support/shop_company.h"
#include "support/screen_shop.h"
#include "support/temp_database.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_local_form_screen.h"
#include "widget/general/custom_table_view_screen.h"
#include <QScrollArea>
#include "widget/general/custom_text_form.h"
#include "widget/general/overlay_layer.h"
#include "widget/local_sales_cart/local_custom_sales_customer_dialog.h"
#include "widget/parties/party_payment_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

// The default of five rounds is the figure Screens also uses; steps that wait for a list to load
// mostly pass ten.
void settle(int rounds = 5)
{
    screen_test::settle(rounds);
}

// A signed-in administrator's shop in one language, with the screens' texts.
struct Screens : screen_test::ScreenShop {
    // Has to exist before the screens of a test, which rely on the language and database it
    // prepares.
    explicit Screens(const QString &language) : ScreenShop(language) { settleRounds = 5; }
};

QString errorOf(FormScreenBase *form, int index)
{
    return form->textFields().value(index) ? form->textFields()[index]->errorText() : QStringLiteral("<none>");
}

// Answers a file request at once with the path, whatever file types are asked for. The path is
// read at each call, so a test can change it between two clicks.
struct FixedChooser : FileChooser {
    QString path;
    std::optional<QString> chooseFile(const QStringList &) override { return path; }
};

} // namespace

// Every screen of the address book and the users in both languages, as a shop owner sees
// them (pictures under MORVITH_SHOTS), with the messages a wrong entry shows.
TEST(PartiesScreens, EveryScreenInBothLanguages)
{
    // Each pass has its own shop, so the row counts below start afresh in the second language.
    for (const char *language : {"ar", "en"}) {
        Screens s(QString::fromLatin1(language));
        const bool ar = s.code == QLatin1String("ar");
        // The id is kept because the invoice, the payment and the edit form below all concern this
        // customer.
        const qint64 salem = s.t.addCustomer(ar ? "سالم العتيبي" : "Salem Alotaibi", 250);
        s.t.addCustomer(ar ? "هدى" : "Huda", -40);
        s.t.addCustomer(ar ? "عميل نقدي" : "Walk-in", 0);
        // An unpaid invoice that accounts for the customer's balance of 250. Without it the
        // payment dialog would have no invoice to choose.
        s.t.db().insert("INSERT INTO sales_invoices (customer_id, total_amount, tax_amount, discount_amount, final_amount, "
                        "selected_payment_method, selected_network_or_cash_payment) VALUES (?, 250, 0, 0, 250, 'deferred', 'cash_payment')",
                        {QString::number(salem)});
        s.t.addSupplier(ar ? "مؤسسة الخضار" : "Green Farms", 500);
        s.t.addSupplier(ar ? "مورد اللحوم" : "Meat Co", 0);
        {
            LocalCustomersView list;
            list.resize(1280, 760);
            list.show();
            settle(10);
            ASSERT_EQ(list.controller()->rows().size(), 3u);
            s.shoot(list, "customers_list");
            // Typing a name filter narrows the table while the field keeps the keyboard.
            list.nameFilter()->setFocus();
            // keyClicks() sends Latin characters only, so the Arabic run types nothing here and
            // sets its text directly below. Either text matches just one of the three names.
            QTest::keyClicks(list.nameFilter(), ar ? "" : "Hu");
            if (ar)
                list.nameFilter()->setText("هد");
            settle(10);
            // Focus can be judged only in an active window. Where the platform does not activate
            // the window, the second half lets the check pass.
            EXPECT_TRUE(list.nameFilter()->hasFocus() || !list.nameFilter()->window()->isActiveWindow());
            EXPECT_EQ(list.controller()->rows().size(), 1u);
            s.shoot(list, "customers_list_filtered");
            // The table's card hugs its rows.
            EXPECT_LT(list.tableScreen()->sideways()->parentWidget()->height(),
                      list.tableScreen()->sideways()->height() + 60);
            list.nameFilter()->clear();
            settle(10);
            list.controller()->openPayment(QString::number(salem), ar ? "سالم العتيبي" : "Salem Alotaibi");
            settle(10);
            // The dialog is the card of an overlay layer and not a window of its own, so it is
            // reached through the layers open on the list's window.
            auto layers = OverlayLayer::openLayers(list.window());
            ASSERT_FALSE(layers.isEmpty());
            auto *dialog = qobject_cast<PartyPaymentDialog *>(layers.first()->card());
            ASSERT_NE(dialog, nullptr);
            // No invoice is chosen yet, so there is nothing to confirm.
            EXPECT_FALSE(dialog->confirmButton()->isEnabled());
            dialog->invoiceChooser()->setCurrentIndex(0);
            // Setting the index in code does not send activated(), which Qt keeps for a choice
            // made by the user. It is sent by hand so that the dialog reacts and fills in the
            // amount.
            Q_EMIT dialog->invoiceChooser()->activated(0);
            EXPECT_EQ(dialog->amountField()->text(), "250.00");
            dialog->amountField()->clear();
            // More than the 250 owed on the chosen invoice, so confirming must show the error and
            // leave the dialog open.
            QTest::keyClicks(dialog->amountField(), "300");
            dialog->confirmButton()->click();
            settle();
            EXPECT_EQ(dialog->amountError()->text(), trKey("302"));
            EXPECT_TRUE(dialog->amountError()->isVisible());
            s.shoot(list, "customers_payment");
            dialog->close();
            settle();
        }
        {
            LocalCustomersAdd add;
            add.resize(1280, 860);
            add.show();
            settle();
            // Submitted with the name empty: the first field shows the error and the table keeps
            // its three customers.
            add.form()->submitButton()->click();
            settle();
            EXPECT_EQ(errorOf(add.form(), 0), trKey("79"));
            EXPECT_EQ(s.t.count("customers"), 3);
            s.shoot(add, "customers_add");
        }
        {
            // The form gets its customer as a route argument, built from the complete row as it
            // stands in the database.
            LocalCustomersEdit edit(QVariantMap{{"customersModel", QVariant::fromValue(CustomersModel::fromJson(
                                                                       s.t.db().queryFirst("SELECT * FROM customers WHERE id = ?", {salem})))}});
            edit.resize(1280, 860);
            edit.show();
            s.shoot(edit, "customers_edit");
        }
        {
            LocalSupplierView list;
            list.resize(1280, 760);
            list.show();
            settle(10);
            s.shoot(list, "suppliers_list");
            // The same list again at less than half the width, to picture how it copes with a
            // narrow window.
            list.resize(560, 760);
            s.shoot(list, "suppliers_list_narrow");
        }
        {
            LocalSupplierAdd add;
            add.resize(1280, 760);
            add.show();
            s.shoot(add, "suppliers_add");
        }
        {
            // Comes before the company is added further down, since it pictures the screen with no
            // record.
            LocalCompanyInfoView view;
            view.resize(1280, 760);
            view.show();
            settle(10);
            s.shoot(view, "company_empty");
        }
        {
            FixedChooser chooser;
            FileChooser::install(&chooser);
            // The name ends like a picture but the content is plain text, so the form has to look
            // inside the file to refuse it.
            chooser.path = s.t.env().dir() + "/not_a_picture.png";
            QFile bad(chooser.path);
            bad.open(QIODevice::WriteOnly);
            bad.write("no picture here");
            // Closing writes the text out, so the form finds it in the file when the button is
            // clicked.
            bad.close();
            LocalCompanyInfoAdd add;
            add.resize(1280, 1000);
            add.show();
            settle();
            add.logoSection()->chooseButton()->click();
            settle();
            // A refused file must not be kept as the chosen logo, and the reason has to be
            // visible.
            EXPECT_FALSE(add.controller()->chosenLogo.has_value());
            EXPECT_TRUE(add.logoSection()->errorLabel()->isVisible());
            s.shoot(add, "company_add_bad_logo");
            // The same chooser now answers with a real picture, which shows that a refusal does
            // not stop a second try.
            chooser.path = s.t.env().dir() + "/logo.png";
            shop_company::saveRoundLogo(chooser.path, Qt::darkGreen);
            add.logoSection()->chooseButton()->click();
            settle();
            EXPECT_TRUE(add.controller()->chosenLogo.has_value());
            s.shoot(add, "company_add_logo");
            // The chooser is a local object, so it is taken out before this block ends and leaves
            // a dangling pointer behind.
            FileChooser::install(nullptr);
            // The form above is never submitted. The record is added directly, so the company view
            // below has something to show.
            shop_company::add(chooser.path);
        }
        {
            LocalCompanyInfoView view;
            view.resize(1280, 860);
            view.show();
            settle(10);
            s.shoot(view, "company_view");
        }
        {
            // An inactive cashier with some permissions on and others off gives the users list a
            // row unlike the administrator's.
            s.t.db().insert("INSERT INTO myadmin (user_name, name, password, user_type, can_update_stock, can_add_items, "
                            "can_delete_items, is_active) VALUES ('kasir', 'Kasir', 'x', 'cashier', 1, 0, 1, 0)");
            LocalManagersView view;
            view.resize(1280, 760);
            view.show();
            settle(10);
            s.shoot(view, "users_list");
        }
        {
            LocalManagersAdd add;
            add.resize(1100, 900);
            add.show();
            settle();
            add.saveButton()->click();
            settle();
            s.shoot(add, "users_add");
            // The administrator the shop starts with and the cashier inserted above. Saving the
            // empty form must not add a third.
            EXPECT_EQ(s.t.count("myadmin"), 2);
        }
        {
            // User 1 is already there in a new shop; nothing in this test inserts it.
            const ManagersModel admin = ManagersModel::fromJson(s.t.db().queryFirst("SELECT * FROM myadmin WHERE id = 1"));
            LocalManagersEdit edit(QVariantMap{{"managersModel", QVariant::fromValue(admin)}});
            edit.resize(1100, 900);
            edit.show();
            s.shoot(edit, "users_edit");
        }
    }
}

// The sales screen's "add customer" opens the real add form; the saved customer comes back
// to the open sale and the form goes.
TEST(PartiesScreens, AddCustomerFromTheSaleSelectsIt)
{
    Screens s(QStringLiteral("en"));
    // With the link off a name is enough to save a customer, and the name is the one field this
    // test fills in.
    s.t.store().setBool("link_zatca", false);
    QStackedWidget host;
    host.resize(1100, 760);
    Router &router = Router::instance();
    router.setHost(&host);
    // A bare widget will do for the sale, because just its route and the return to it are checked.
    router.addPage(RoutePage{"/sale", [](const QVariantMap &) { return new QWidget; }, {}});
    router.addPage(RoutePage{"/localCustomersAdd", [](const QVariantMap &a) { return new LocalCustomersAdd(a); }, {}});
    host.show();
    router.clearAllAndOpen("/sale");
    // The registry takes ownership and hands back a plain pointer, which stays usable while the
    // controller is registered.
    auto *cart = Registry::instance().put(std::make_unique<LocalSalesCartController>());
    LocalCustomSalesCustomerDialog::addCustomer(cart);
    // Checked without waiting: the form's page must be current by the time addCustomer() returns.
    ASSERT_EQ(router.currentRoute(), "/localCustomersAdd");
    auto *form = qobject_cast<LocalCustomersAdd *>(router.currentPage());
    ASSERT_NE(form, nullptr);
    form->controller()->field("name")->setText("Noura");
    form->form()->submitButton()->click();
    // Saving and returning take an unknown number of rounds. The loop stops as soon as the sale is
    // back and gives up after 100, when the check below reports the failure.
    for (int i = 0; i < 100 && router.currentRoute() != "/sale"; ++i)
        settle(1);
    EXPECT_EQ(router.currentRoute(), "/sale");
    // Stops the test here when no customer was selected, since the lines below read through the
    // result.
    ASSERT_TRUE(cart->selectedCustomer());
    EXPECT_EQ(cart->customerNameController()->text(), "Noura");
    // The table holds just the one customer, so the query needs no condition. Both ids are
    // compared as text.
    EXPECT_EQ(cart->selectedCustomer()->id, sqlvalue::text(s.t.db().queryValue("SELECT id FROM customers")));
    // The router outlives this test and the host does not, so the pages are cleared and the host
    // is detached before it is destroyed.
    router.clearPages();
    router.setHost(nullptr);
}

// The customers list opened again after a credit sale shows the balance the sale left,
// though the sales screen's customer picker read the list before it.
TEST(PartiesScreens, TheCustomersListReopenedShowsTheBalanceAfterASale)
{
    Screens s(QStringLiteral("ar"));
    const qint64 salem = s.t.addCustomer("سالم", 17.0875);
    // Gives -1 unless there is exactly one row, so a missing or doubled customer fails the
    // comparison instead of being read as a balance.
    const auto shownBalance = [](LocalCustomersView &list) {
        const auto rows = list.controller()->rows();
        return rows.size() == 1 ? rows[0].balance : -1.0;
    };
    {
        // This list is closed again before the sale. It confirms that the starting balance is read
        // correctly.
        LocalCustomersView list;
        list.show();
        settle(10);
        EXPECT_DOUBLE_EQ(shownBalance(list), 17.0875);
    }
    QWidget window;
    window.show();
    auto *cart = Registry::instance().put(std::make_unique<LocalSalesCartController>());
    auto *picker = LocalCustomSalesCustomerDialog::open(cart, &window);
    settle(10);
    // The controller left in the registry holds rows from before the sale. This is the state in
    // which a reopened list could show the old balance.
    auto *kept = Registry::instance().find<LocalViewCustomersControllerImp>();
    ASSERT_TRUE(kept);   // the picker keeps the customers list it read
    ASSERT_EQ(kept->rows().size(), 1u);
    picker->close();
    settle();
    // The credit sale's write: a deferred invoice of 37.0875 on the customer's account.
    s.t.db().insert("INSERT INTO sales_invoices (customer_id, total_amount, tax_amount, discount_amount, final_amount, "
                    "selected_payment_method, selected_network_or_cash_payment) VALUES (?, 37.0875, 0, 0, 37.0875, 'deferred', 'cash_payment')",
                    {QString::number(salem)});
    // The balance is a column of its own, so it is raised together with the invoice inserted
    // above.
    s.t.db().execute("UPDATE customers SET balance = balance + 37.0875 WHERE id = ?", {salem});

    LocalCustomersView again;
    again.show();
    settle(10);
    // The sum is 54.175. The comparison allows for the last digits of a floating-point sum, as the
    // database did the addition itself.
    EXPECT_DOUBLE_EQ(shownBalance(again), 17.0875 + 37.0875);
}

// Two suppliers and one customer: the numbers differ, so a message that counted the wrong kind of
// party would not match.
TEST(PartiesScreens, ThePrintConfirmationSaysHowManyPartiesItPrints)
{
    for (const char *language : {"ar", "en"}) {
        SCOPED_TRACE(language);
        Screens s(QString::fromLatin1(language));
        s.t.addSupplier("Green Farms", 500);
        s.t.addSupplier("Meat Co", 0);
        s.t.addCustomer("Huda", -40);
        s.dialogs.answer = false;   // the question is read, nothing printed
        {
            LocalSupplierView list;
            list.resize(1280, 760);
            list.show();
            settle(10);
            // The click asks for confirmation first. The recorded answer is no, so the question
            // can be read and the list stays open.
            QTest::mouseClick(list.printButton(), Qt::LeftButton);
            ASSERT_EQ(s.dialogs.questions.size(), 1u);
            s.shoot(list, QStringLiteral("suppliers_list_print"));
            EXPECT_EQ(s.dialogs.questions.back().message, trKey("320") + QStringLiteral("\n") + trKey("321") + QStringLiteral("2"));
        }
        {
            LocalCustomersView list;
            list.resize(1280, 760);
            list.show();
            settle(10);
            QTest::mouseClick(list.printButton(), Qt::LeftButton);
            // The recorded questions add up over both screens, so the second is expected as number
            // two and read from the end.
            ASSERT_EQ(s.dialogs.questions.size(), 2u);
            EXPECT_EQ(s.dialogs.questions.back().message,
                      trKey("407") + QStringLiteral("\n") + trKey("406") + QStringLiteral(" : 1"));
        }
    }
}

// A customer's mobile, when typed, is a phone number whether or not e-invoicing is linked:
// a word or a figure is refused under the field in the screen's language and nothing is
// stored; a real number, or none, passes (the name left empty keeps the form from saving).
TEST(PartiesScreens, ACustomersMobileIsAPhoneNumber)
{
    for (const char *language : {"ar", "en"}) {
        Screens s(QString::fromLatin1(language));
        s.t.store().setBool("link_zatca", false);
        // The refused entries, the signed and hexadecimal ones included, can be read as numbers by
        // a general number parser, so a check that merely tried to convert the text could let them
        // through.
        const struct {
            const char *phone;
            bool passes;
        } cases[] = {{"NaN", false}, {"1e308", false}, {"0x1A", false}, {"-0.01", false},
                     {"0551234567", true}, {"", true}};
        for (const auto &k : cases) {
            SCOPED_TRACE(std::string(language) + " '" + k.phone + "'");
            LocalCustomersAdd add;
            add.resize(1280, 860);
            add.show();
            // An accepted phone goes with an empty name, so the form is refused for the name
            // alone. A refused phone goes with a valid name, so the phone is the reason.
            add.controller()->field("name")->setText(k.passes ? QString() : QStringLiteral("Noura"));
            add.controller()->field("phone")->setText(QString::fromLatin1(k.phone));
            add.form()->submitButton()->click();
            // Waits for the error that must appear: under the name (0) for an accepted phone,
            // under the phone (1) for a refused one. For "0551234567" the name's error shows that
            // checking has run, so the phone's empty error means something.
            screen_test::waitUntil([&] { return !errorOf(add.form(), k.passes ? 0 : 1).isEmpty(); });
            EXPECT_EQ(errorOf(add.form(), 1), k.passes ? QString() : trKey("78"));
            // Neither kind of case may save, so the table stays empty over the whole loop.
            EXPECT_EQ(s.t.count("customers"), 0);
        }
    }
}

// A Saudi shop that never touched the e-invoicing switch holds a customer's VAT number to
// the Saudi rule on the add and the edit form: a word, a number in another notation,
// blanks or an overlong text is refused under the field in the screen's language and
// nothing is stored. Where the country hides the switch, the number is the shop's to type.
TEST(PartiesScreens, ACustomersVatNumberIsCheckedWhileTheLinkWasNeverSwitched)
{
    // The three blanks check that spaces are not taken for an empty field. The last entry is 300
    // digits long and so wrong by its length alone.
    const QString typed[] = {QStringLiteral("NaN"), QStringLiteral("1e20"), QStringLiteral("-0"),
                             QStringLiteral("0x1A"), QStringLiteral("12,5"), QStringLiteral("   "),
                             QString(300, QLatin1Char('3'))};
    // Gives the other fields acceptable entries, so that the tax number is the one reason left for
    // a refusal. It works for the add and edit forms alike, since both controllers can be passed
    // as the same base type.
    const auto fill = [](LocalPartyFormController *form, const QString &tax) {
        const std::pair<const char *, const char *> rest[] = {
            {"name", "Noura"},          {"phone", "0551234567"}, {"email", "noura@shop.sa"},
            {"address", "Riyadh"},      {"building_number", "1234"}, {"street_name", "King Fahd"},
            {"district", "Olaya"},      {"city", "Riyadh"},      {"postal_code", "12345"},
            {"additional_number", "1234"}};
        for (const auto &[column, text] : rest)
            form->field(column)->setText(QString::fromUtf8(text));
        form->field("tax_number")->setText(tax);
    };
    for (const char *language : {"ar", "en"}) {
        Screens s(QString::fromLatin1(language));
        // Removed and not set to false: a switch that was never touched is a different state from
        // one turned off. The country goes too, so no stored choice takes part.
        s.t.store().remove("link_zatca");
        s.t.store().remove("selected_country");
        // This customer is edited below and is also the one row that the count after each refused
        // add expects.
        const qint64 salem = s.t.addCustomer("Salem");
        // Read before the first attempt, so each refused edit can be compared with the untouched
        // value.
        const QString stored = sqlvalue::text(s.t.db().queryValue("SELECT tax_number FROM customers WHERE id = ?", {salem}));
        for (const QString &tax : typed) {
            // Cut to 20 characters to keep the 300-digit entry from flooding the failure message.
            SCOPED_TRACE(std::string(language) + " '" + tax.left(20).toStdString() + "'");
            // The expected message comes from the validator itself, in the current language. The
            // check after it makes sure the entry really is refused; an empty message would make
            // the comparisons below meaningless.
            const QString refusal = LocalPartyFormController::validTaxNumber(tax).value_or(QString());
            ASSERT_FALSE(refusal.isEmpty());
            {
                LocalCustomersAdd add;
                add.resize(1280, 860);
                add.show();
                fill(add.controller(), tax);
                add.form()->submitButton()->click();
                // The tax number is the fifth field, index 4, on both forms.
                screen_test::waitUntil([&] { return !errorOf(add.form(), 4).isEmpty(); });
                EXPECT_EQ(errorOf(add.form(), 4), refusal);
                // Gives a save that was wrongly started the time to reach the table before the
                // rows are counted.
                settle();
                EXPECT_EQ(s.t.count("customers"), 1);
            }
            {
                LocalCustomersEdit edit(QVariantMap{{"customersModel", QVariant::fromValue(CustomersModel::fromJson(
                                                        s.t.db().queryFirst("SELECT * FROM customers WHERE id = ?", {salem})))}});
                edit.resize(1280, 860);
                edit.show();
                fill(edit.controller(), tax);
                edit.form()->submitButton()->click();
                screen_test::waitUntil([&] { return !errorOf(edit.form(), 4).isEmpty(); });
                EXPECT_EQ(errorOf(edit.form(), 4), refusal);
                // As on the add form, a late write would have landed before the stored number is
                // read again.
                settle();
                EXPECT_EQ(sqlvalue::text(s.t.db().queryValue("SELECT tax_number FROM customers WHERE id = ?", {salem})), stored);
            }
        }

        // Abroad the switch is hidden and the link off: what is typed is stored.
        CountryCurrency emirates = countryCurrencies().first();
        // Just the country code is changed, so the stored choice keeps the other details of the
        // first country in the list.
        emirates.countryCode = QStringLiteral("AE");
        s.t.store().setString("selected_country", QString::fromStdString(emirates.toJson().dump()));
        LocalCustomersAdd add;
        add.resize(1280, 860);
        add.show();
        // The same entry was refused above. With this country stored it must go through.
        fill(add.controller(), QStringLiteral("12,5"));
        add.form()->submitButton()->click();
        // Two rows are the first customer and the new one. The check is repeated below so that a
        // wait that ended without the second row counts as a failure.
        screen_test::waitUntil([&] { return s.t.count("customers") == 2; });
        EXPECT_EQ(s.t.count("customers"), 2);
    }
}
