// An add form draws a code of its own on every visit (an employee's code, an item's
// barcode). After a save whose answer did not say whether it was stored, the same data
// typed into the form opened again through the menu is the same record, whatever code the
// form drew this time: the user is asked before it goes. A barcode the user typed himself
// is part of the record: another one is another item, and goes without a question.
#include "controller/local_controller/local_employees_controller/local_employees_form_controller.h"
#include "controller/online_controller/online_items_controller/online_items_add_controller.h"
#include "core/class/server_write.h"
#include "core/class/unknown_writes.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "screen/online_screen/online_employees/online_employees_screens.h"
#include "screen/online_screen/online_items/online_items_screens.h"
#include "support/settle.h"
#include "support/typed_numbers.h"
#include "support/unknown_writes_screens.h"
#include "widget/general/account_controls.h"
#include "widget/general/custom_online_form_screen.h"
#include "widget/general/custom_text_form.h"
#include "widget/general/form_screen_base.h"
#include "widget/items/item_form_sections.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using namespace std::chrono_literals;

namespace {

using screen_test::waitUntil;

// A text field of the page by the label it shows.
QLineEdit *fieldLabelled(QWidget *page, const char *labelKey)
{
    for (CustomTextForm *f : page->findChildren<CustomTextForm *>())
        if (f->editor()->accessibleName() == trKey(labelKey))
            return qobject_cast<QLineEdit *>(f->editor());
    return nullptr;
}

void typeInto(QWidget *page, const char *labelKey, const QString &text)
{
    QLineEdit *line = fieldLabelled(page, labelKey);
    ASSERT_TRUE(line) << labelKey;
    typed_numbers::typeInto(line, text);
}

// The first entry of a drop-down, chosen from the keyboard.
void chooseFirst(QComboBox *box)
{
    ASSERT_TRUE(box);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
}

// One add form as the menu opens it.
struct AddForm {
    const char *name;
    QString route, path;
    QString listRoute;   // the list that would hold the record
    // The form the menu opened, once it can be sent (what it reads first is shown); null
    // while there is none.
    std::function<FormScreenBase *()> ready;
    // The code the form shows as drawn.
    std::function<QString()> drawn;
    // The same record typed in, but the code; `code`: the code typed over the drawn one.
    std::function<void(const std::optional<QString> &code)> type;
};

class OnlineDrawnCodeHold : public UnknownWritesScreens {
protected:
    OnlineDrawnCodeHold() : UnknownWritesScreens(QStringLiteral("online_drawn_code_")) {}

    void SetUp() override
    {
        UnknownWritesScreens::SetUp();
        // The item form shows its barcode, drawn or typed.
        store().setBool(QStringLiteral("use_barcode"), true);
    }

    AddForm employeeForm()
    {
        return {"employee", QStringLiteral("/onlineEmployeesAdd"), QStringLiteral("/api/employee/employee_add.php"),
                QStringLiteral("/onlineEmployeesView"),
                [this]() -> FormScreenBase * {
                    auto *page = current<OnlineEmployeesForm>();
                    if (!page || !page->form()->submitButton()->isEnabled())
                        return nullptr;
                    QLineEdit *code = fieldLabelled(page, "782");
                    return code && code->text().startsWith(QStringLiteral("EMP")) ? page->form() : nullptr;
                },
                [this] {
                    auto *page = current<OnlineEmployeesForm>();
                    QLineEdit *code = page ? fieldLabelled(page, "782") : nullptr;
                    return code ? code->text() : QString();
                },
                [this](const std::optional<QString> &) {
                    auto *page = current<OnlineEmployeesForm>();
                    ASSERT_TRUE(page);
                    typeInto(page, "65", QStringLiteral("ليلى حسن"));
                    typeInto(page, "66", QStringLiteral("Layla Hassan"));
                    typeInto(page, "72", QStringLiteral("layla@shop.test"));
                    typeInto(page, "71", QStringLiteral("0501234567"));
                    typeInto(page, "785", QStringLiteral("1098765432"));
                    typeInto(page, "807", QStringLiteral("4000"));
                    typeInto(page, "814", QStringLiteral("3"));
                    typeInto(page, "817", QStringLiteral("123456789"));
                    typeInto(page, "821", QStringLiteral("0509876543"));
                    chooseFirst(page->choice(QStringLiteral("805")));
                    chooseFirst(page->choice(QStringLiteral("806")));
                    page->datePicker = [](const std::optional<QDate> &, const QDate &) {
                        return std::optional<QDate>(QDate(2024, 3, 5));
                    };
                    QTest::mouseClick(page->dateButton(true), Qt::LeftButton);
                }};
    }

    AddForm itemForm()
    {
        const auto sections = [this]() -> ItemFormSections * {
            auto *page = current<OnlineItemsAdd>();
            return page ? page->findChild<ItemFormSections *>() : nullptr;
        };
        const auto barcode = [sections]() -> QLineEdit * {
            ItemFormSections *s = sections();
            auto *field = s ? s->findChild<CustomTextForm *>(QStringLiteral("barcodeField")) : nullptr;
            return field ? qobject_cast<QLineEdit *>(field->editor()) : nullptr;
        };
        return {"item", QStringLiteral("/onlineItemsAdd"), QStringLiteral("/api/items/additems.php"),
                QStringLiteral("/onlineItemsView"),
                [this, sections, barcode]() -> FormScreenBase * {
                    auto *page = current<OnlineItemsAdd>();
                    // The categories are read from the server; the button rests meanwhile.
                    if (!page || !page->form()->submitButton()->isEnabled() || !sections()
                        || !sections()->categoryBox() || sections()->categoryBox()->count() != 1)
                        return nullptr;
                    return barcode() && !barcode()->text().isEmpty() ? page->form() : nullptr;
                },
                [barcode] { return barcode() ? barcode()->text() : QString(); },
                [this, sections, barcode](const std::optional<QString> &code) {
                    auto *page = current<OnlineItemsAdd>();
                    ASSERT_TRUE(page);
                    typeInto(page, "51", QStringLiteral("شاي"));
                    typeInto(page, "53", QStringLiteral("Tea"));
                    typeInto(page, "55", QStringLiteral("ساخن"));
                    typeInto(page, "57", QStringLiteral("Hot"));
                    chooseFirst(sections()->categoryBox());
                    ASSERT_EQ(page->controller()->categoryId, QStringLiteral("5"));
                    if (!code)
                        return;
                    auto *automatic = sections()->findChild<QCheckBox *>(QStringLiteral("autoGenerate"));
                    ASSERT_TRUE(automatic);
                    automatic->setFocus();
                    QTest::keyClick(automatic, Qt::Key_Space);
                    ASSERT_TRUE(barcode());
                    ASSERT_FALSE(barcode()->isReadOnly());
                    typed_numbers::typeInto(barcode(), *code);
                    ASSERT_EQ(page->controller()->barcodeController->text(), *code);
                }};
    }

    // Add pressed, as the user does.
    static void pressAdd(FormScreenBase *form) { QTest::mouseClick(form->submitButton(), Qt::LeftButton); }
};

} // namespace

// The record sent once with an answer that did not say; home; the menu to the form again,
// which draws another code; the same data; Add. Held also after a sign-out and a restart.
TEST_P(OnlineDrawnCodeHold, TheSameDataInANewFormIsHeldWhateverCodeTheFormDrew)
{
    struct Row {
        AddForm form;
        // The codes typed over the drawn one on the two visits; none: left as drawn.
        std::optional<QString> firstCode, secondCode;
        bool asked;   // the second visit asks, and "no" sends nothing
    };
    const std::vector<Row> rows = {
        {employeeForm(), std::nullopt, std::nullopt, true},
        {itemForm(), std::nullopt, std::nullopt, true},
        {itemForm(), QStringLiteral("6281000000011"), QStringLiteral("6281000000028"), false},
    };
    // Onto the station's settings file, as the program runs; the shop uses barcodes, so the
    // item form draws one.
    restart();
    signIn();
    stationSettings();
    store().setBool("use_barcode", true);
    dialogs.notSaved = false;
    for (const Row &row : rows) {
        const AddForm &f = row.form;
        SCOPED_TRACE(std::string(f.name) + (row.firstCode ? " with a code typed" : " with its drawn code"));
        // Late, as a loaded server's answer may be: each step waits for what the user is shown.
        server.reply(f.path, {.status = 503, .body = "<html>Service Unavailable</html>", .contentType = "text/html",
                              .delay = 300ms});
        const int sent = posts(f.path);
        const int asked = dialogs.askedAboutUnknown;

        openByMenu(f.route);
        // The form goes with its screen (a sign-out, a restart): never used after it.
        QPointer<FormScreenBase> form;
        waitUntil([&] { return (form = f.ready()) != nullptr; });
        ASSERT_FALSE(form.isNull());
        const QString firstDrawn = f.drawn();
        f.type(row.firstCode);
        size_t told = dialogs.snacks.size();
        pressAdd(form);
        // Told, and the form's button back from resting: the answer was handled.
        waitUntil([&] { return dialogs.snacks.size() > told && form && form->submitButton()->isEnabled(); });
        ASSERT_GT(dialogs.snacks.size(), told);
        ASSERT_FALSE(form.isNull());
        EXPECT_EQ(dialogs.snacks.back().message, online_texts::outcomeUnknown());
        ASSERT_EQ(posts(f.path), sent + 1);
        EXPECT_EQ(dialogs.askedAboutUnknown, asked);
        EXPECT_TRUE(unknown_writes::anyHeld());

        openByMenu(QStringLiteral("/onlineHome"));
        openByMenu(f.route);
        form = nullptr;
        waitUntil([&] { return (form = f.ready()) != nullptr; });
        ASSERT_FALSE(form.isNull());
        // Another visit, another code drawn.
        EXPECT_NE(f.drawn(), firstDrawn);
        f.type(row.secondCode);
        told = dialogs.snacks.size();
        pressAdd(form);
        waitUntil([&] { return dialogs.askedAboutUnknown > asked || posts(f.path) > sent + 1; });
        if (row.asked) {
            EXPECT_EQ(dialogs.askedAboutUnknown, asked + 1);
            screen_test::settle(4);
            EXPECT_EQ(posts(f.path), sent + 1);
            ASSERT_FALSE(form.isNull());
            EXPECT_TRUE(form->submitButton()->isEnabled());
            EXPECT_EQ(Router::instance().currentRoute(), f.route);
            // After a sign-out and after a restart, with yet another code drawn: asked again.
            const auto typedAgain = [&](int timesAsked) {
                openByMenu(QStringLiteral("/onlineHome"));
                openByMenu(f.route);
                FormScreenBase *again = nullptr;
                waitUntil([&] { return (again = f.ready()) != nullptr; });
                ASSERT_TRUE(again);
                f.type(row.secondCode);
                pressAdd(again);
                waitUntil([&] { return dialogs.askedAboutUnknown > asked + timesAsked - 1 || posts(f.path) > sent + 1; });
                screen_test::settle(4);
                EXPECT_EQ(dialogs.askedAboutUnknown, asked + timesAsked);
                EXPECT_EQ(posts(f.path), sent + 1);
            };
            LogoutDialog *logout = LogoutDialog::open(&window);
            ASSERT_TRUE(logout);
            logout->answerYes();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            signIn();
            typedAgain(2);
            if (HasFatalFailure())
                return;
            restart();
            typedAgain(3);
            if (HasFatalFailure())
                return;
            // The list read lets the record go, for the next row.
            openByMenu(f.listRoute);
        } else {
            EXPECT_EQ(dialogs.askedAboutUnknown, asked);
            EXPECT_EQ(posts(f.path), sent + 2);
        }
        // Whatever went is answered before the next row.
        if (posts(f.path) > sent + 1)
            waitUntil([&] { return dialogs.snacks.size() > told && (!form || form->submitButton()->isEnabled()); });
        openByMenu(QStringLiteral("/onlineHome"));
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, OnlineDrawnCodeHold, ::testing::Values("en", "ar"));
