// A customer's, supplier's or department's name pasted with control characters, a line
// break or marks that turn the text's direction, or typed as blanks alone, is refused under its field in every form that takes
// one, in both modes: nothing is stored and nothing is sent.
#include "screen/local_screen/categories/local_categories_screens.h"
#include "screen/local_screen/parties/local_party_forms.h"
#include "screen/online_screen/online_categories/online_categories_screens.h"
#include "screen/online_screen/online_parties/online_party_forms.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/screen_shop.h"
#include "widget/general/custom_text_form.h"
#include "widget/general/form_screen_base.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

// One row of the table of forms. In the rows below exactly one of table and path is set, and the
// null one switches its check off: a local form is checked by counting rows, an online one by
// looking through the server's requests.
struct NameForm {
    const char *name;
    std::function<QWidget *()> make;
    std::function<FormScreenBase *(QWidget *)> form;
    int nameFields;     // the department has an Arabic and an English name
    const char *table;  // Local: where it would be stored
    const char *path;   // Online: where it would be sent
};

// Builds the row from the page's type alone. The static_cast has no check at run time; it holds
// because make and form come from the same Page, so a row must not mix the functions of two pages.
template <class Page>
NameForm formOf(const char *name, int nameFields, const char *table, const char *path)
{
    return {name, [] { return new Page; }, [](QWidget *w) { return static_cast<Page *>(w)->form(); }, nameFields,
            table, path};
}

} // namespace

TEST(PartyAndDepartmentNames, ControlCharactersLineBreaksAndBlanksAreRefusedInEveryForm)
{
    // Shop and server are made anew for each language, so the request list starts empty with it.
    // Within a language the list keeps growing over the forms and names, and one forbidden request
    // would fail the later names of that form as well.
    for (const char *language : {"ar", "en"}) {
        screen_test::ScreenShop shop(QString::fromLatin1(language), "Admin", {{"selected_branch_id", "2"}});
        LoopbackServer server;
        connectToLoopback(server);
        server.reply("/api/branches/viewbranches.php",
                     {200, R"({"status":"success","data":[{"id":2,"name_ar":"الرئيسي","name_en":"Main"}]})"});
        const QString refused = shop.code == QLatin1String("ar")
            ? QStringLiteral("لا يقبل الاسم أحرف التحكم ولا فواصل الأسطر")
            : QStringLiteral("A name cannot hold control characters or line breaks");
        const struct {
            const char *what;
            QString typed;
            QString message;
        } names[] = {
            {"control characters", QString::fromLatin1("ZQ\x01\x07\x1b[31m"), refused},
            {"a pasted line break", QStringLiteral("Salem\nAli"), refused},
            {"blanks alone", QStringLiteral("   "), trKey("79")},
            {"a right-to-left mark", QStringLiteral("Salem") + QChar(0x200F) + QStringLiteral(" Ali"), trKey("name_direction_marks")},
            {"a right-to-left override", QChar(0x202E) + QStringLiteral("ilA melaS"), trKey("name_direction_marks")},
        };
        const NameForm forms[] = {
            formOf<LocalCustomersAdd>("customer", 1, "customers", nullptr),
            formOf<LocalSupplierAdd>("supplier", 1, "supplier", nullptr),
            formOf<LocalCategoriesAdd>("department", 2, "categories", nullptr),
            formOf<OnlineCustomersAdd>("online customer", 1, nullptr, "/api/customers/addcustomers.php"),
            formOf<OnlineSupplierAdd>("online supplier", 1, nullptr, "/api/supplier/addsupplier.php"),
            formOf<OnlineCategoriesAdd>("online department", 2, nullptr, "/api/categories/addcategories.php"),
        };
        for (const NameForm &f : forms) {
            for (const auto &n : names) {
                SCOPED_TRACE(std::string(language) + ", " + f.name + ", " + n.what);
                std::unique_ptr<QWidget> page(f.make());
                page->resize(1280, 860);
                page->show();
                screen_test::settle();
                FormScreenBase *form = f.form(page.get());
                ASSERT_NE(form, nullptr);
                // Counted before the typing, so rows already in the table do not matter; only
                // growth fails the test.
                const int stored = f.table ? shop.t.count(f.table) : 0;
                // A department gets the same bad text in both of its name fields, though only the
                // first field's error is read below.
                for (int i = 0; i < f.nameFields; ++i) {
                    auto *line = qobject_cast<QLineEdit *>(form->textFields().value(i)->editor());
                    ASSERT_NE(line, nullptr);
                    line->setFocus();
                    // With everything selected, insert replaces what the field held instead of
                    // adding to it.
                    line->selectAll();
                    line->insert(n.typed);   // as a paste puts it
                }
                form->submitButton()->click();
                screen_test::settle();
                EXPECT_EQ(form->textFields()[0]->errorText(), n.message);
                if (f.table)
                    EXPECT_EQ(shop.t.count(f.table), stored);
                if (f.path)
                    for (const LoopbackServer::Request &r : server.requests())
                        EXPECT_NE(r.path, QString::fromLatin1(f.path));
            }
        }
    }
}
