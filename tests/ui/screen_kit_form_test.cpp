/*
 * Sends key and mouse events to forms, single fields, buttons and confirmation dialogs, then
 * checks focus, validation, saves and answers. In a form the path runs from text controllers and
 * focus nodes, through Enter or the submit button, to validation and on to the save callback,
 * either directly or after a confirmation. Counters show that a callback ran exactly as often as
 * expected, or not at all. Keyboard tests depend on focus, so their windows are shown and made
 * active before keys are sent.
 */
#include "controller/focus_node_mixin.h"
#include "platform/controller.h"
#include "platform/registry.h"
#include "platform/ui/main_window.h"
#include "support/test_env.h"
#include "widget/general/custom_button.h"
#include "widget/general/custom_confirmation_dialog.h"
#include "widget/general/custom_local_form_screen.h"
#include "widget/general/custom_online_form_screen.h"
#include "widget/general/custom_text_form.h"
#include "widget/general/form_cells.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/overlay_layer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Spaces alone count as empty. A returned text is the error message; no value means the field is
// valid.
std::optional<QString> required(const QString &text)
{
    return text.trimmed().isEmpty() ? std::optional<QString>(QStringLiteral("required")) : std::nullopt;
}

// The controller of a three-field form, as the add and edit controllers are made.
class CustomerFormController : public FocusNodeMixin<Controller> {
public:
    FormKey formKey;
    // The texts belong to the controller and not to the form, so they can be set before a form
    // opens and read after keys were typed into it.
    TextController name, phone, notes;
    int saves = 0;
    void onInit() override
    {
        Controller::onInit();
        // The nodes are made before focus1 is asked for, and openForm() later hands the same nodes
        // to the fields.
        initializeFocusNodes();
        requestInitialFocus(focus1);
    }
    void save() { ++saves; }
};

class ScreenKitForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(1200, 900);
        c = Registry::instance().put(std::make_unique<CustomerFormController>());
    }

    // Name, phone in the first row; notes (three lines) alone in the last.
    CustomLocalFormScreen *openForm(bool confirm, QList<LocalFormCell> lastRow = {})
    {
        using B = LocalCustomFormFieldBuilder;
        // Each field gets its own focus node and that of its follower, which makes the chain Enter
        // walks: focus1, focus2, focus3. The notes field has no follower and no validator, so
        // Enter there submits. A given lastRow replaces the notes row entirely, so a caller that
        // still needs a third text field must put one in it.
        QList<LocalFormRowModel> rows{
            {{B::textField(&c->name, c->focus1, "71", "person", "70", required, 1, c->focus2),
              B::textField(&c->phone, c->focus2, "73", "phone", "72", required, 1, c->focus3)}},
            {lastRow.isEmpty() ? QList<LocalFormCell>{B::textField(&c->notes, c->focus3, "893", "notes", "893", {}, 3)}
                               : lastRow},
        };
        auto *form = new CustomLocalFormScreen("30", &c->formKey, rows, [this] { c->save(); }, "68",
                                               StatusRequest::none, nullptr, confirm);
        // The page stack becomes the form's parent, so the form goes with the window unless a test
        // deletes it earlier.
        window.pages()->addWidget(form);
        window.pages()->setCurrentWidget(form);
        window.show();
        // focusWidget() reports a widget only in an active window; the events processed next let
        // pending focus and layout work finish before the first key.
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        return form;
    }
    QWidget *focused() const { return QApplication::focusWidget(); }
    void typeInto(CustomTextForm *field, const QString &text)
    {
        QTest::keyClicks(field->editor(), text);
    }

    // Members are destroyed in reverse order, so the window and its forms go while the environment
    // still stands. The controller pointer is only borrowed from the registry.
    TestEnv env;
    MainWindow window;
    CustomerFormController *c = nullptr;
};

TEST_F(ScreenKitForm, OpensInTheFirstFieldAndEnterWalksTheChain)
{
    CustomLocalFormScreen *form = openForm(false);
    const auto fields = form->textFields();
    // Stops the test here if the count differs, because the fields are used by index from now on.
    ASSERT_EQ(fields.size(), 3);
    QApplication::processEvents();
    EXPECT_TRUE(c->initialFocusRequested);
    EXPECT_EQ(focused(), fields[0]->editor());
    EXPECT_TRUE(c->focus1->hasFocus());
    typeInto(fields[0], "Sara");
    EXPECT_EQ(c->name.text(), "Sara");
    QTest::keyClick(fields[0]->editor(), Qt::Key_Return);
    EXPECT_EQ(focused(), fields[1]->editor());
    QTest::keyClick(fields[1]->editor(), Qt::Key_Enter);   // the keypad's Enter too
    EXPECT_EQ(focused(), fields[2]->editor());
    // Several lines: Enter never breaks the line; in the last field it submits, and the
    // empty phone keeps the save from running.
    typeInto(fields[2], "door");
    QTest::keyClick(fields[2]->editor(), Qt::Key_Return);
    EXPECT_EQ(c->notes.text(), "door");
    EXPECT_EQ(c->saves, 0);
    // Only the phone is both required and empty: the name holds "Sara" and the notes have no
    // validator.
    EXPECT_EQ(fields[1]->errorText(), "required");
    EXPECT_TRUE(fields[0]->errorText().isEmpty());
}

TEST_F(ScreenKitForm, SubmitValidatesThenSavesOrAsksFirst)
{
    struct Case {
        bool confirm;
        bool byEnter;
    };
    // The four cases pair each way to submit with each confirm setting. The controller outlives
    // the forms, so the counter and both texts are set again first; the phone starts empty to make
    // the first submit fail.
    for (const Case &k : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        c->saves = 0;
        c->name.setText("Sara");
        c->phone.setText("");
        CustomLocalFormScreen *form = openForm(k.confirm);
        // Enter goes to the third field because it ends the last row; from the first two it would
        // only move the focus on.
        auto submit = [&] {
            if (k.byEnter)
                QTest::keyClick(form->textFields()[2]->editor(), Qt::Key_Return);
            else
                form->submitButton()->click();
        };
        EXPECT_EQ(form->textFields()[0]->text(), "Sara");   // the controller's text shows
        submit();
        EXPECT_EQ(c->saves, 0);
        EXPECT_FALSE(form->textFields()[1]->errorText().isEmpty());
        EXPECT_TRUE(OverlayLayer::openLayers(&window).isEmpty());   // no question on invalid input
        c->phone.setText("0551234567");
        submit();
        // With confirm set, a valid submit only opens the question and saves stays 0 until the
        // answer. Without it the save has already run, so both ways must meet at exactly 1 below.
        if (k.confirm) {
            EXPECT_EQ(c->saves, 0);
            OverlayLayer *layer = OverlayLayer::openLayers(&window).value(0);
            ASSERT_NE(layer, nullptr);
            auto *dialog = qobject_cast<CustomConfirmationDialog *>(layer->card());
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->isOpen());
            QTest::keyClick(dialog, Qt::Key_Return);   // Yes is chosen from the start
        }
        EXPECT_EQ(c->saves, 1) << k.confirm << k.byEnter;
        EXPECT_TRUE(form->textFields()[1]->errorText().isEmpty());
        // Pending events run while the form still exists. Deleting it then takes it off the page
        // stack, so the next pass has the shared formKey for its own form alone.
        QApplication::processEvents();
        delete form;
    }
}

TEST_F(ScreenKitForm, LastRowEndingInAnotherCellNeverSubmitsOnEnter)
{
    bool picked = false;
    // Starts without a date, and its validator returns a message for as long as none is picked.
    auto *date = LocalCustomFormFieldBuilder::datePicker("231", "231", [&](const QDate &) { picked = true; }, std::nullopt,
                                                         [](const std::optional<QDate> &d) {
                                                             return d ? std::nullopt : std::optional<QString>("895");
                                                         });
    c->name.setText("Sara");
    c->phone.setText("1");
    // The notes field has focus3 and no follower, just as in the usual form. The one difference is
    // the date cell after it, so the row no longer ends in a text field and Enter must not save.
    CustomLocalFormScreen *form = openForm(false, {LocalCustomFormFieldBuilder::textField(&c->notes, c->focus3, "893", "notes", "893", {}), date});
    QTest::keyClick(form->textFields()[2]->editor(), Qt::Key_Return);
    EXPECT_EQ(c->saves, 0);
    // The button validates the date cell too: no date, no save.
    form->submitButton()->click();
    EXPECT_EQ(c->saves, 0);
    EXPECT_EQ(date->errorText(), "895");
    date->pick(QDate(2025, 3, 5));
    EXPECT_TRUE(picked);
    // Day, month and year without leading zeros: 5 March 2025 reads 5/3/2025.
    EXPECT_EQ(date->shownText(), "5/3/2025");
    EXPECT_EQ(date->errorText(), "895");   // the message stays until the next submit
    form->submitButton()->click();
    EXPECT_EQ(c->saves, 1);
    EXPECT_TRUE(date->errorText().isEmpty());
}

TEST_F(ScreenKitForm, FieldsAreSpacedOnlyBetweenNeighboursInBothDirections)
{
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        // The direction belongs to the whole application. It is set before the form is built and
        // put back to left-to-right after the loop, or later tests would run mirrored.
        QApplication::setLayoutDirection(dir);
        TextController a, b, d;
        using B = CustomFormFieldBuilder;
        QList<FormRowModel> rows{{{B::textField(&a, nullptr, "1", "person", "1", {}),
                                   B::textField(&b, nullptr, "2", "person", "2", {}),
                                   B::textField(&d, nullptr, "3", "person", "3", {})}}};
        CustomOnlineFormScreen form("30", &c->formKey, rows, [] {}, "83", StatusRequest::none);
        form.resize(1000, 700);
        form.show();
        QApplication::processEvents();
        const auto fields = form.textFields();
        // A field's parent is its cell and the cell's parent is the row. Both are mapped to the
        // form's coordinates so that their edges can be compared directly.
        QList<QRect> cells;
        for (auto *f : fields)
            cells << QRect(f->parentWidget()->mapTo(&form, QPoint(0, 0)), f->parentWidget()->size());
        const QRect row = QRect(fields[0]->parentWidget()->parentWidget()->mapTo(&form, QPoint(0, 0)),
                                fields[0]->parentWidget()->parentWidget()->size());
        const bool rtl = dir == Qt::RightToLeft;
        // The first cell sits at the row's start edge, the last at its end edge.
        EXPECT_EQ(rtl ? cells[0].right() : cells[0].left(), rtl ? row.right() : row.left());
        EXPECT_EQ(rtl ? cells[2].left() : cells[2].right(), rtl ? row.left() : row.right());
        // QRect::right() is left + width - 1, hence the extra - 1: a cell whose right() is 299 and
        // a neighbour starting at 316 leave 316 - 299 - 1 = 16 free pixels. In right-to-left the
        // second cell lies to the left of the first, so the two change places in the sum.
        const int gap = rtl ? cells[0].left() - cells[1].right() - 1 : cells[1].left() - cells[0].right() - 1;
        EXPECT_EQ(gap, 16);
        // A row's width need not divide evenly among three cells, so one pixel of rounding is
        // allowed.
        EXPECT_NEAR(cells[0].width(), cells[1].width(), 1);
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST_F(ScreenKitForm, LoadingDimsTheWholeScreenFrameIncluded)
{
    CustomLocalFormScreen *form = openForm(false);
    EXPECT_EQ(form->statusCover(), nullptr);
    form->setStatusRequest(StatusRequest::loading);
    QWidget *cover = form->statusCover();
    ASSERT_NE(cover, nullptr);
    // The cover must match the form's whole rectangle, menu bar included, and not only the content
    // area.
    EXPECT_EQ(QRect(cover->mapTo(form, QPoint(0, 0)), cover->size()), form->rect());
    // A click on the menu bar lands on the cover.
    const QPoint onMenu = form->frame()->menuBar()->mapTo(form, QPoint(20, 20));
    // childAt() returns the deepest child at the point, which may be something inside the cover,
    // so descendants of the cover count as well.
    auto coverTakes = [&] {
        QWidget *hit = form->childAt(onMenu);
        return hit == cover || cover->isAncestorOf(hit);
    };
    EXPECT_TRUE(coverTakes());
    form->setStatusRequest(StatusRequest::success);
    EXPECT_EQ(form->statusCover(), nullptr);
    EXPECT_FALSE(coverTakes());
}

TEST(ScreenKitTextForm, EnterRulesOfTheField)
{
    TestEnv env;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    FocusNode next;
    int submits = 0;
    TextController text;
    // Has both a follower and a submit callback. Enter must prefer the follower, which is why
    // submits is still 0 after the key.
    auto *both = new CustomTextForm({.hint = "h", .label = "Label", .icon = "person", .controller = &text,
                                     .nextFocusNode = &next, .onSubmit = [&] { ++submits; }});
    auto *neither = new CustomTextForm({.hint = "h", .label = "", .icon = "person"});
    // Holds the very node that the first field names as its follower, so focus arriving in this
    // editor proves the jump went through the node.
    auto *target = new CustomTextForm({.hint = "h", .label = "", .icon = "person", .focusNode = &next});
    auto *readOnly = new CustomTextForm({.hint = "h", .label = "", .icon = "person", .controller = &text,
                                         .validator = required, .readOnly = true});
    for (auto *f : {both, neither, target, readOnly})
        layout->addWidget(f);
    window.show();
    QApplication::setActiveWindow(&window);
    both->editor()->setFocus();
    QTest::keyClick(both->editor(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), target->editor());
    EXPECT_EQ(submits, 0);
    neither->editor()->setFocus();
    QTest::keyClick(neither->editor(), Qt::Key_Return);
    // With no follower and no callback, Enter makes the field give up the focus.
    EXPECT_NE(QApplication::focusWidget(), neither->editor());
    // Read-only: typing changes nothing, the validator still runs.
    readOnly->editor()->setFocus();
    QTest::keyClicks(readOnly->editor(), "abc");
    // The controller is shared with the first field, where only Enter was pressed, so an empty
    // text shows that "abc" was dropped. Text set from code still reaches the read-only field, as
    // the next lines check.
    EXPECT_EQ(text.text(), "");
    EXPECT_FALSE(readOnly->validate());
    text.setText("kept");
    EXPECT_EQ(readOnly->text(), "kept");
    EXPECT_TRUE(readOnly->validate());
}

TEST(ScreenKitButton, FullWidthAndPressedByKeyboard)
{
    TestEnv env;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    int presses = 0;
    auto *button = new CustomButton("Close Account", QString(), [&] { ++presses; });
    layout->addWidget(button);
    window.resize(500, 200);
    window.show();
    EXPECT_GE(button->button()->height(), 50);
    // The window is 500 wide, so 460 leaves some room for the layout's margins and still requires
    // the button to fill the rest.
    EXPECT_GE(button->button()->width(), 460);
    EXPECT_TRUE(button->button()->icon().isNull());
    EXPECT_EQ(button->button()->accessibleName(), "Close Account");
    QTest::keyClick(button->button(), Qt::Key_Return);
    QTest::keyClick(button->button(), Qt::Key_Space);
    // One press for each key: an exact 2 also rules out a key that counts twice.
    EXPECT_EQ(presses, 2);
}

// Puts a focused button beneath the dialog and counts its presses, so that a key or click leaking
// through the overlay shows up in underPresses.
class ScreenKitDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(900, 700);
        auto *layout = new QVBoxLayout(&window);
        under = new QPushButton("under", &window);
        layout->addWidget(under);
        QObject::connect(under, &QPushButton::clicked, [this] { ++underPresses; });
        window.show();
        QApplication::setActiveWindow(&window);
        under->setFocus();
    }
    CustomConfirmationDialog *open()
    {
        auto *d = CustomConfirmationDialog::show("Confirm", "Are you sure?", [this] { ++confirms; }, &window);
        // Lets the focus settle in the dialog before a test starts to send keys.
        QApplication::processEvents();
        return d;
    }
    void key(Qt::Key k)
    {
        // Keys go to whatever holds the focus, as from a real keyboard; sending them straight to
        // the dialog would hide a leak to the button below. The window is the target when nothing
        // has the focus.
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &window, k);
    }

    TestEnv env;
    QWidget window;
    QPushButton *under = nullptr;
    int confirms = 0;
    int underPresses = 0;
};

TEST_F(ScreenKitDialog, AnsweredFromTheKeyboard)
{
    struct Case {
        std::vector<Qt::Key> keys;
        int confirms;
    };
    // Yes is chosen at the start, and Left and Right each move to the other button. One Left and
    // Return therefore answer No, while Left twice is back on Yes and Space confirms. Up followed
    // by Down leaves Yes chosen, and Escape closes without confirming.
    const QList<Case> cases{
        {{Qt::Key_Return}, 1},
        {{Qt::Key_Left, Qt::Key_Return}, 0},
        {{Qt::Key_Left, Qt::Key_Left, Qt::Key_Space}, 1},
        {{Qt::Key_Right, Qt::Key_Space}, 0},
        {{Qt::Key_Escape}, 0},
        {{Qt::Key_Up, Qt::Key_Down, Qt::Key_Return}, 1},
    };
    for (const Case &c : cases) {
        confirms = 0;
        CustomConfirmationDialog *dialog = open();
        EXPECT_EQ(dialog->selectedButton(), "yes");
        EXPECT_EQ(QApplication::focusWidget(), dialog->yesButton());
        // A QPointer turns null when its object is deleted, so the check below holds whether
        // answering destroys the dialog or only closes it.
        QPointer<CustomConfirmationDialog> alive(dialog);
        for (Qt::Key k : c.keys)
            key(k);
        EXPECT_EQ(confirms, c.confirms);
        EXPECT_FALSE(alive && alive->isOpen());
        EXPECT_EQ(underPresses, 0);   // the screen underneath never answers
        QApplication::processEvents();
    }
}

TEST_F(ScreenKitDialog, SelectionNotFocusDecidesAndTheMouseAnswersByButton)
{
    CustomConfirmationDialog *dialog = open();
    // Tab moves the focus to No; Enter still answers with the chosen Yes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog->noButton());
    EXPECT_EQ(dialog->selectedButton(), "yes");
    key(Qt::Key_Return);
    EXPECT_EQ(confirms, 1);

    // The counter is not reset between the dialogs of this test: it reads 1 after the first, 2
    // after the second, and must stay 2 when the third is answered No.
    dialog = open();
    key(Qt::Key_Left);
    EXPECT_EQ(dialog->selectedButton(), "no");
    QTest::mouseClick(dialog->yesButton(), Qt::LeftButton);   // Yes by mouse while No is chosen
    EXPECT_EQ(confirms, 2);

    dialog = open();
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(5, 5));   // beside the card
    OverlayLayer *layer = OverlayLayer::openLayers(&window).value(0);
    ASSERT_NE(layer, nullptr);
    // QTest delivers a mouse event straight to the widget it is given, whatever lies on top, so
    // the layer that covers the window is clicked separately.
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(dialog->isOpen());
    QTest::mouseClick(dialog->noButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isOpen() );
    EXPECT_EQ(confirms, 2);
    EXPECT_EQ(underPresses, 0);
}

} // namespace
