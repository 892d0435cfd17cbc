#include "controller/local_controller/customers/local_view_customers_controller.h"
#include "core/functions/valid_input.h"
#include "controller/local_controller/local_party/party_form_controllers.h"
#include "controller/local_controller/suppliers/local_view_supplier_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "dynamic_currency_image/country_currency_model.h"
#include "support/coro_wait.h"
#include "parties_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <functional>

namespace {

QStringList names(const std::vector<CustomersModel> &list)
{
    QStringList out;
    for (const CustomersModel &c : list)
        out << c.name.value_or(QString());
    return out;
}

void fill(LocalPartyFormController &form, std::initializer_list<std::pair<const char *, const char *>> values)
{
    for (const auto &[column, text] : values)
        form.field(column)->setText(QString::fromUtf8(text));
}

} // namespace

// Balances 250, -40 and 0: each balance filter lists exactly the rows whose label it
// names (a positive balance is owed), and the name filter is taken literally.
TEST(PartyLists, FiltersAndLabelsAgree)
{
    PartiesShop s;
    s.t.addCustomer("Ali Hassan", 250);
    s.t.addCustomer("Khalil", -40);
    s.t.addCustomer("Omar", 0);
    s.t.addCustomer("100% Juice", 0);
    auto *list = Registry::instance().putNew<LocalViewCustomersControllerImp>();
    coro::wait(list->getData());
    ASSERT_EQ(list->shown.size(), 4u);

    struct Case {
        const char *filter;
        QStringList shown;
        const char *label;
    };
    for (const Case &c : {Case{"positive", {"Ali Hassan"}, "316"}, Case{"negative", {"Khalil"}, "315"},
                          Case{"zero", {"Omar", "100% Juice"}, ""}, Case{"all", {"Ali Hassan", "Khalil", "Omar", "100% Juice"}, nullptr}}) {
        SCOPED_TRACE(c.filter);
        list->balanceFilter = QString::fromLatin1(c.filter);
        coro::wait(list->getData());
        EXPECT_EQ(names(list->shown), c.shown);
        if (c.label)
            for (const CustomersModel &m : list->shown)
                EXPECT_EQ(party_balance::labelKey(party_balance::of(m.balance.value_or(QString()))), c.label);
    }
    list->balanceFilter = "all";
    for (const auto &[typed, expected] : std::vector<std::pair<QString, QStringList>>{
             {"ali", {"Ali Hassan", "Khalil"}}, {"%", {"100% Juice"}}, {"_", {}}}) {
        list->nameFilter = typed;
        coro::wait(list->getData());
        EXPECT_EQ(names(list->shown), expected) << typed.toStdString();
    }
    EXPECT_EQ(party_balance::text(250), "250.00");
    EXPECT_EQ(party_balance::text(-40), "-40.00");
}

// A party with a balance or an invoice is kept; a settled one goes, and only then is
// success shown.
TEST(PartyLists, DeletingKeepsPartiesInUse)
{
    PartiesShop s;
    const qint64 owes = s.t.addCustomer("مدين", 250);
    const qint64 invoiced = s.t.addCustomer("له فاتورة", 0);
    const qint64 settled = s.t.addCustomer("بلا رصيد", 0);
    s.t.db().insert("INSERT INTO sales_invoices (customer_id, total_amount, tax_amount, discount_amount, final_amount, "
                    "selected_payment_method, selected_network_or_cash_payment) VALUES (?, 10, 0, 0, 10, 'cash', 'cash_payment')",
                    {QString::number(invoiced)});
    auto *list = Registry::instance().putNew<LocalViewCustomersControllerImp>();
    coro::wait(list->getData());
    for (qint64 id : {owes, invoiced}) {
        EXPECT_FALSE(coro::wait(list->deleteCustomers(QString::number(id))));
        EXPECT_EQ(s.lastSnack()->background, CustomDefaultDialogs::kError);
    }
    EXPECT_TRUE(coro::wait(list->deleteCustomers(QString::number(settled))));
    EXPECT_EQ(s.lastSnack()->background, CustomDefaultDialogs::kSuccess);
    EXPECT_EQ(s.t.count("customers"), 2);
    EXPECT_EQ(list->shown.size(), 2u);
}

// The add form opened from a sale hands the new customer back to the open invoice; opened
// from the list it ends on the list. An empty name writes nothing.
TEST(PartyForms, AddFromInvoiceReturnsTheNewRecord)
{
    PartiesShop s;
    s.t.store().setBool("link_zatca", false);
    LocalAddCustomersControllerImp form(QVariantMap{{"fromInvoice", true}});
    form.onInit();
    EXPECT_EQ(form.check("name", ""), trKey("79"));
    coro::wait(form.addCustomers());
    EXPECT_EQ(s.t.count("customers"), 0);

    fill(form, {{"name", "نورة"}, {"phone", "0551112222"}});
    coro::wait(form.addCustomers());
    ASSERT_EQ(s.t.count("customers"), 1);
    ASSERT_FALSE(s.window.calls.empty());
    const RecordingCatalogueWindow::Call &last = s.window.calls.back();
    ASSERT_EQ(last.what, "closeWith");
    ASSERT_TRUE(last.result.canConvert<CustomersModel>());
    const CustomersModel returned = last.result.value<CustomersModel>();
    EXPECT_EQ(returned.id, sqlvalue::text(s.t.db().queryValue("SELECT id FROM customers")));
    EXPECT_EQ(returned.name, "نورة");
    EXPECT_EQ(returned.phone, "0551112222");
    EXPECT_EQ(sqlvalue::text(s.t.db().queryValue("SELECT street_name FROM customers")), "");

    LocalAddSupplierControllerImp supplier;
    supplier.onInit();
    fill(supplier, {{"name", "مورد"}, {"phone", "0551112222"}, {"email", "a@b.co"}, {"address", "جدة"},
                    {"tax_number", "300000000000003"}});
    coro::wait(supplier.addSupplier());
    EXPECT_EQ(s.t.count("supplier"), 1);
    EXPECT_EQ(s.window.calls.back().what, "clearAllAndOpen");
    EXPECT_EQ(s.window.calls.back().route, "/localSupplierView");
}

// With e-invoicing linked every customer field is checked; the tax number by its own rule.
TEST(PartyForms, CustomerChecksFollowTheEInvoicingLink)
{
    PartiesShop s;
    s.t.store().setBool("link_zatca", true);
    LocalAddCustomersControllerImp form;
    form.onInit();
    struct Case {
        const char *column;
        QString text;   // owned: a pointer into a temporary would be read after it is gone
        std::optional<QString> message;
    };
    const std::vector<Case> cases{
        {"tax_number", "300000000000003", std::nullopt},
        {"tax_number", " 300000000000003 ", std::nullopt},
        {"tax_number", "30000000000003", QStringLiteral("يجب أن يكون الرقم الضريبي مكونًا من 15 رقمًا")},
        {"tax_number", "400000000000003", QStringLiteral("يجب أن يبدأ الرقم الضريبي بالرقم 3")},
        {"tax_number", "30000000000000a", QStringLiteral("الرقم الضريبي يجب أن يحتوي على أرقام فقط")},
        {"phone", "", trKey("78")},
        {"street_name", "a", lengthAtLeastText(2)},
        {"address", QString(100, 'a'), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(form.check(c.column, c.text), c.message) << c.column << " " << c.text.toStdString();
    coro::wait(form.addCustomers());
    EXPECT_EQ(s.t.count("customers"), 0);
}

// A VAT number is checked by one rule on the customer and the supplier forms: a 14-digit
// number is refused on both.
TEST(PartyForms, TheVatNumberFollowsOneRuleOnBothForms)
{
    PartiesShop s;
    s.t.store().setBool("link_zatca", true);
    LocalAddCustomersControllerImp customer;
    customer.onInit();
    LocalAddSupplierControllerImp supplier;
    supplier.onInit();
    struct Case {
        const char *text;
        std::optional<QString> message;
    };
    const Case cases[] = {
        {"300000000000003", std::nullopt},
        {"30000000000003", QStringLiteral("يجب أن يكون الرقم الضريبي مكونًا من 15 رقمًا")},
        {"3000000000000031", QStringLiteral("يجب أن يكون الرقم الضريبي مكونًا من 15 رقمًا")},
        {"400000000000003", QStringLiteral("يجب أن يبدأ الرقم الضريبي بالرقم 3")},
        {"30000000000000a", QStringLiteral("الرقم الضريبي يجب أن يحتوي على أرقام فقط")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(customer.check("tax_number", QString::fromLatin1(c.text)), c.message);
        EXPECT_EQ(supplier.check("tax_number", QString::fromLatin1(c.text)), c.message);
    }
    fill(supplier, {{"name", "مورد"}, {"phone", "0551112222"}, {"email", "a@b.co"}, {"address", "جدة"},
                    {"tax_number", "30000000000003"}});
    coro::wait(supplier.addSupplier());
    EXPECT_EQ(s.t.count("supplier"), 0);

    // Never switched, in Saudi Arabia the link counts as on, as its switch shows it.
    s.t.store().remove("link_zatca");
    EXPECT_EQ(customer.check("tax_number", QStringLiteral("30000000000003")), cases[1].message);
    EXPECT_EQ(supplier.check("tax_number", QStringLiteral("30000000000003")), cases[1].message);

    // Without the e-invoicing link, switched off, or stored on or never switched where the
    // country hides its switch, neither form holds the number to that rule; the supplier's
    // is still a number.
    CountryCurrency emirates = countryCurrencies().first();
    emirates.countryCode = QStringLiteral("AE");
    const std::function<void()> unlinked[] = {
        [&] { s.t.store().setBool("link_zatca", false); },
        [&] {
            s.t.store().remove("link_zatca");
            s.t.store().setString("selected_country", QString::fromStdString(emirates.toJson().dump()));
        },
        [&] {
            s.t.store().setBool("link_zatca", true);
            s.t.store().setString("selected_country", QString::fromStdString(emirates.toJson().dump()));
        },
    };
    for (const auto &unlink : unlinked) {
        SCOPED_TRACE(&unlink - unlinked);
        unlink();
        EXPECT_EQ(customer.check("tax_number", QStringLiteral("30000000000003")), std::nullopt);
        EXPECT_EQ(supplier.check("tax_number", QStringLiteral("30000000000003")), std::nullopt);
        EXPECT_EQ(supplier.check("tax_number", QStringLiteral("3000a")), trKey("1544"));
    }
}

// A long list is read a page at a time; the picker's search still finds a customer who is
// not on the pages read.
TEST(PartyLists, PagesAndSearchBeyondThem)
{
    PartiesShop s;
    {
        Transaction txn(s.t.db());
        for (int i = 1; i <= 150; ++i)
            txn.insert("INSERT INTO customers (name, address, phone, tax_number, building_number, street_name, district, city, "
                   "postal_code, additional_number, email) VALUES (?, '', '', '', '', '', '', '', '', '', '')",
                       {QStringLiteral("Customer %1").arg(i)});
        txn.commit();
    }
    auto *list = Registry::instance().putNew<LocalViewCustomersControllerImp>();
    coro::wait(list->getData());
    EXPECT_EQ(list->shown.size(), std::size_t(LocalPartyListController::kPageSize));
    EXPECT_EQ(list->matchCount, 150);
    EXPECT_TRUE(list->hasMoreRows());
    coro::wait(list->showMore());
    EXPECT_EQ(list->shown.size(), 150u);
    EXPECT_FALSE(list->hasMoreRows());

    coro::wait(list->getData());
    list->search("Customer 149");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->shown.empty(); }, 10000));
    ASSERT_EQ(list->shown.size(), 1u);
    EXPECT_EQ(list->shown[0].name, "Customer 149");
    list->search("");
    EXPECT_EQ(list->shown.size(), std::size_t(LocalPartyListController::kPageSize));
}
