// A barcode scanner types a code a few milliseconds a key and ends it with Enter. Over a
// dialog that takes no codes (a date picker, a question, the printer's dialog, a file
// chooser) the code is no date, no answer and no file name, while a person's keys work as
// ever. And a question open while the language changes does not stay in the old one.

#include "core/catalogue/catalogue_fixture.h"

#include "backup/ui/qt_backup_dialogs.h"
#include "controller/local_controller/categories/local_category_form_controllers.h"
#include "core/localization/my_translation.h"
#include "platform/pdf_document.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/qt_print_service.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "screen/local_screen/categories/local_categories_screens.h"
#include "support/key_stream.h"
#include "support/temp_database.h"
#include "widget/general/account_controls.h"
#include "widget/general/custom_confirmation_dialog.h"
#include "widget/general/form_cells.h"
#include "widget/general/form_screen_base.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

const QString kCode = QStringLiteral("6281000000011");

// Runs `inside` once a shown widget of type T is found, while `open` opens it (and, for a
// window of its own, waits in its loop); `inside` closes what stays open.
template <class T>
bool whileShown(const std::function<void()> &open, const std::function<void(T *)> &inside)
{
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (seen) {
            // Whatever the answer opened next is closed unread.
            if (auto *next = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                next->reject();
            return;
        }
        for (QWidget *w : QApplication::allWidgets())
            if (auto *found = qobject_cast<T *>(w); found && found->isVisible()) {
                seen = true;
                inside(found);
                return;
            }
    });
    poll.start(50);
    open();
    const bool shown = QTest::qWaitFor([&] { return seen; }, 5000);
    poll.stop();
    return shown;
}

// The program's window with its routes, in one language.
class DialogScans : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        t.store().setString("id", "1");
        t.store().setString("userType", "admin");
        t.store().setString("mode", "local");
        MyTranslation::install();
        Translator::instance().setLanguage(QString::fromLatin1(GetParam()));
        QApplication::setLayoutDirection(Translator::instance().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        Router::instance().setAccessCheck({});
        Router::instance().setHost(window.pages());
        registerAppRoutes(Router::instance());
        window.resize(1280, 800);
        window.show();
    }
    void TearDown() override
    {
        Router::instance().clearPages();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    TempDatabase t;
    MainWindow window;
};

} // namespace

// The date of a new expense (one picker for both modes) and the reports' From: a scan leaves the
// picker open on its day; a typed Enter then picks that day.
TEST_P(DialogScans, ADatePickerTakesNoScanAndATypedEnterPicksItsDay)
{
    struct Picker {
        const char *route;
        const char *openerKey;   // the accessible name of what opens it; none: the first date cell
    };
    const Picker pickers[] = {{"/localExpensesAdd", "231"}, {"/localFinancialReportsView", nullptr}};
    for (const Picker &picker : pickers) {
        SCOPED_TRACE(picker.route);
        ASSERT_TRUE(Router::instance().clearAllAndOpen(QString::fromLatin1(picker.route)));
        QTest::qWait(200);
        QAbstractButton *opener = nullptr;
        for (QAbstractButton *b : window.pages()->findChildren<QAbstractButton *>())
            if (!opener && b->isVisibleTo(window.pages())
                && (picker.openerKey ? b->accessibleName() == trKey(picker.openerKey)
                                   : qobject_cast<DateCell *>(b->parentWidget()) != nullptr))
                opener = b;
        ASSERT_NE(opener, nullptr);
        QDate before, afterScan;
        bool openAfterScan = false, closedByEnter = false;
        const bool shown = whileShown<QCalendarWidget>([&] { opener->click(); }, [&](QCalendarWidget *found) {
            const QPointer<QCalendarWidget> calendar(found);
            before = calendar->selectedDate();
            key_stream::KeyStream keys(calendar->window(), key_stream::KeyStream::Delivery::ThroughWindow);
            keys.scan(kCode);
            openAfterScan = calendar && calendar->isVisible();
            if (!openAfterScan)
                return;
            afterScan = calendar->selectedDate();
            keys.enter();
            closedByEnter = !calendar || !calendar->isVisible();
            if (!closedByEnter)
                if (auto *dialog = qobject_cast<QDialog *>(calendar->window()))
                    dialog->reject();
        });
        ASSERT_TRUE(shown);
        EXPECT_TRUE(openAfterScan);
        EXPECT_EQ(afterScan, before);
        EXPECT_TRUE(closedByEnter);
    }
}

// The printer's dialog prints nothing on a scan, and the file chooser takes no file name
// from one; both stay open for the person to answer.
TEST_P(DialogScans, ThePrinterDialogAndTheFileChooserTakeNoScan)
{
    QtPrintService printing(&window);
    QtBackupDialogs backups(&window);
    struct Case {
        const char *name;
        std::function<bool()> answered;   // opens the dialog; whether it came back with an answer
    };
    const Case cases[] = {
        {"print inventory", [&] {
             pdf::Document doc;
             doc.addPage({.format = pdf::PageFormat::a4(40), .body = {pdf::text(QStringLiteral("Inventory"))}});
             return printing.printWithDialog(doc, pdf::PageFormat::a4(40), QStringLiteral("Inventory"));
         }},
        {"backup file", [&] { return backups.saveFile(QStringLiteral("Backup"), QStringLiteral("backup.db"), QStringLiteral("db")).has_value(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool openAfterScan = false, answered = true;
        QStringList fieldsBefore, fieldsAfter;
        const auto fields = [](QWidget *dialog) {
            QStringList out;
            for (QLineEdit *line : dialog->findChildren<QLineEdit *>())
                out << line->text();
            return out;
        };
        const bool shown = whileShown<QDialog>([&] { answered = c.answered(); }, [&](QDialog *found) {
            const QPointer<QDialog> dialog(found);
            fieldsBefore = fields(dialog);
            key_stream::KeyStream keys(dialog, key_stream::KeyStream::Delivery::ThroughWindow);
            keys.scan(kCode);
            openAfterScan = dialog && dialog->isVisible();
            if (dialog) {
                fieldsAfter = fields(dialog);
                dialog->reject();
            }
        });
        ASSERT_TRUE(shown);
        EXPECT_TRUE(openAfterScan);
        EXPECT_FALSE(answered);
        EXPECT_EQ(fieldsAfter, fieldsBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, DialogScans, ::testing::Values("en", "ar"));

namespace {

class EditFormQuestion : public CatalogueTest {
protected:
    EditFormQuestion()
    {
        drinks = db.addCategory(QStringLiteral("مشروبات"), QStringLiteral("Drinks"));
    }
    qint64 drinks = 0;
};

CustomConfirmationDialog *openQuestion()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *d = qobject_cast<CustomConfirmationDialog *>(w); d && d->isOpen())
            return d;
    return nullptr;
}

} // namespace

// The edit forms ask "Are you sure?" with Yes chosen: a scan answers nothing and the
// question says why; the cashier's Enter answers Yes and the change is saved.
TEST_F(EditFormQuestion, AScanIsNotTheCashiersEnter)
{
    struct Form {
        const char *name;
        std::function<Page *()> open;   // the edit screen with an English name changed
        std::function<bool()> saved;
    };
    const Form forms[] = {
        {"category",
         [&]() -> Page * {
             CategoriesModel model;
             model.id = QString::number(drinks);
             model.nameAr = QStringLiteral("مشروبات");
             model.nameEn = QStringLiteral("Drinks");
             auto *edit = new LocalCategoriesEdit(QVariantMap{{QStringLiteral("categoriesModel"), QVariant::fromValue(model)}});
             edit->controller()->nameEn->setText(QStringLiteral("Beverages"));
             return edit;
         },
         [&] { return db.db().queryValue("SELECT name_en FROM categories WHERE id = ?", {drinks}) == "Beverages"; }},
    };
    for (const char *language : {"en", "ar"}) {
        Translator::instance().setLanguage(QString::fromLatin1(language));
        for (const Form &form : forms) {
            SCOPED_TRACE(std::string(language) + " " + form.name);
            std::unique_ptr<Page> screen(form.open());
            ASSERT_TRUE(screen);
            screen->resize(1000, 800);
            screen->show();
            QApplication::processEvents();
            if (auto *base = dynamic_cast<LocalCategoriesEdit *>(screen.get()))
                base->form()->submit();
            QTest::qWait(50);
            const QPointer<CustomConfirmationDialog> question(openQuestion());
            ASSERT_TRUE(question);
            EXPECT_EQ(question->selectedButton(), QStringLiteral("yes"));

            key_stream::KeyStream keys(screen.get(), key_stream::KeyStream::Delivery::ThroughWindow);
            keys.scan(kCode);
            keys.scan(kCode + QLatin1Char(' '));
            ASSERT_TRUE(question && question->isOpen());
            EXPECT_FALSE(form.saved());
            auto *refusal = question->findChild<QLabel *>(QStringLiteral("scanRefused"));
            ASSERT_TRUE(refusal);
            EXPECT_TRUE(refusal->isVisibleTo(question));
            EXPECT_EQ(refusal->text().contains(QStringLiteral("scan")), QLatin1String(language) == QLatin1String("en"))
                << refusal->text();

            keys.wait(600);
            keys.enter();
            EXPECT_TRUE(!question || !question->isOpen());
            EXPECT_TRUE(QTest::qWaitFor([&] { return form.saved(); }, 3000));
            db.db().execute("UPDATE categories SET name_en = 'Drinks'");
        }
    }
}

// A question open while the language changes (the window's language button, heard by a
// screen reader while it waits) is withdrawn, answered No: none stays in the old language
// over the screen shown anew.
TEST(QuestionAndLanguage, AQuestionOpenWhileTheLanguageChangesIsWithdrawn)
{
    TempDatabase t;
    MyTranslation::install();
    MainWindow window;
    window.resize(1000, 700);
    window.show();
    QtDialogs dialogs(&window, nullptr);
    struct Case {
        const char *name;
        std::function<QWidget *()> open;   // null: the window's own question, found as it shows
    };
    bool confirmAnswer = true;
    const Case cases[] = {
        {"window question", nullptr},
        {"edit form question", [&]() -> QWidget * {
             return CustomConfirmationDialog::show(trKey("14"), trKey("15"), [] {}, &window);
         }},
        {"logout question", [&]() -> QWidget * { return LogoutDialog::open(&window); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Translator::instance().setLanguage(QStringLiteral("en"));
        bool standing = true;
        if (!c.open) {
            const bool shown = whileShown<QDialog>(
                [&] { confirmAnswer = dialogs.confirm(trKey("14"), trKey("15"), trKey("16"), trKey("17")); },
                [&](QDialog *found) {
                    const QPointer<QDialog> question(found);
                    RightControls::toggleLanguage();
                    QApplication::processEvents();
                    standing = question && question->isVisible();
                    if (standing)
                        question->reject();
                });
            ASSERT_TRUE(shown);
            EXPECT_FALSE(confirmAnswer);
        } else {
            const QPointer<QWidget> question(c.open());
            ASSERT_TRUE(question);
            QApplication::processEvents();
            RightControls::toggleLanguage();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            standing = question && question->isVisible();
        }
        EXPECT_FALSE(standing);
    }
}
