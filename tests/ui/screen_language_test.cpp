#include "core/localization/locale_controller.h"
#include "core/localization/my_translation.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "support/quiet.h"
#include "support/drawn_tables.h"
#include "support/temp_database.h"
#include "widget/general/account_controls.h"
#include "widget/general/form_cells.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

bool hasArabic(const QString &s)
{
    for (QChar c : s)
        if ((c.unicode() >= 0x0600 && c.unicode() <= 0x06FF) || (c.unicode() >= 0xFE70 && c.unicode() <= 0xFEFF))
            return true;
    return false;
}

// A key left in a text: a word joined by underscores ("online_settings").
bool looksLikeKey(const QString &s)
{
    static const QRegularExpression key(QStringLiteral("\\b[a-z]+_[a-z_]+\\b"));
    return key.match(s.trimmed()).hasMatch();
}

// A number shown raw (a double's noise, "96.88749999999999") or a stored time with its
// "T" ("2026-12-18T14:20:29.927").
bool looksRaw(const QString &s)
{
    static const QRegularExpression raw(QStringLiteral("\\d\\.\\d{4,}|\\d{4}-\\d\\d-\\d\\dT\\d\\d:"));
    return raw.match(s).hasMatch();
}

// Every text a person sees or hears on the visible widgets under w.
QStringList shownTexts(QWidget *w)
{
    QStringList out;
    for (QWidget *child : w->findChildren<QWidget *>()) {
        if (!child->isVisibleTo(w))
            continue;
        if (auto *l = qobject_cast<QLabel *>(child))
            out << l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(child))
            out << b->text();
        if (auto *e = qobject_cast<QLineEdit *>(child))
            out << e->placeholderText();
        if (auto *c = qobject_cast<QComboBox *>(child))
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
        out << child->accessibleName() << child->toolTip();
    }
    out << drawn_tables::texts(w);
    out.removeAll(QString());
    return out;
}

// The one place Arabic belongs on an English screen: the button that switches to it.
bool allowedArabic(const QString &s)
{
    return s == QStringLiteral("عربي") || s == QStringLiteral("العربية");
}

class EnglishScreens : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        t.store().setString("id", "1");
        t.store().setString("userType", "admin");
        t.store().setString("mode", "local");
        t.store().setString("name", "admin");
        MyTranslation::install();
        Translator::instance().setLanguage(QStringLiteral("en"));
        Router::instance().setAccessCheck({});   // an earlier test's guard may still be set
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
        Translator::instance().setLanguage(QString());
    }

    TempDatabase t;
    MainWindow window;
};

TEST_P(EnglishScreens, ShowNoArabicNoRawKeyAndNoRawNumber)
{
    t.store().setString("paper_size", "حراري");
    t.store().setString("printer_type", "شبكة");
    t.store().setBool("use_fixed_price", true);
    t.addSalesReturn();
    // Names and the refund method are stored as typed: the shop's data, not the screen's texts.
    t.db().execute("UPDATE returns_sales_invoices SET created_at = '2026-12-18T14:20:29.927', refund_method = ''");
    const qint64 item = t.addItem(t.addCategory("Drinks", "Drinks"), "Tea", "Tea", "111");
    t.addUnit(item, "Piece", "Piece", 59.8, 3);
    ASSERT_TRUE(Router::instance().clearAllAndOpen(QString::fromLatin1(GetParam())));
    ASSERT_TRUE(station_test::quiet());   // the screen's reads are in and shown
    for (const QString &text : shownTexts(window.pages())) {
        EXPECT_TRUE(!hasArabic(text) || allowedArabic(text)) << text.toStdString();
        EXPECT_FALSE(looksLikeKey(text)) << text.toStdString();
        EXPECT_FALSE(looksRaw(text)) << text.toStdString();
    }
}

// Opened in Arabic, then Change Language pressed over it: the screen speaks English as one
// opened in English does, the first administrator's shown name included.
TEST_P(EnglishScreens, AfterChangeLanguageFromArabicShowNoArabic)
{
    t.store().setString("name", QStringLiteral("مدير النظام"));
    const qint64 item = t.addItem(t.addCategory("Drinks", "Drinks"), "Tea", "Tea", "111");
    t.addUnit(item, "Piece", "Piece", 59.8, 3);
    // As the application does, the direction turns before the screens hear of the switch.
    QObject::connect(&Translator::instance(), &Translator::languageChanged, &window, [] {
        QApplication::setLayoutDirection(Translator::instance().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    });
    LocaleController::ensure().changLanguage(QStringLiteral("ar"));
    ASSERT_TRUE(Router::instance().clearAllAndOpen(QString::fromLatin1(GetParam())));
    ASSERT_TRUE(station_test::quiet());
    RightControls::toggleLanguage();
    ASSERT_EQ(Translator::instance().language(), QStringLiteral("en"));
    ASSERT_TRUE(station_test::quiet());
    // A screen that draws its groups again in turns has them all within the bound.
    const auto arabicLeft = [this] {
        QStringList out;
        for (const QString &text : shownTexts(window.pages()))
            if (hasArabic(text) && !allowedArabic(text))
                out << text;
        return out;
    };
    QTest::qWaitFor([&] { return arabicLeft().isEmpty(); }, 3000);
    EXPECT_EQ(arabicLeft(), QStringList());
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

INSTANTIATE_TEST_SUITE_P(LocalRoutes, EnglishScreens,
                         ::testing::Values("/localHome", "/localSettings", "/localSalesInvoiceAdd",
                                           "/localSalesInvoiceView", "/localPurchasesInvoiceAdd",
                                           "/localPurchasesInvoiceView", "/localReturnsSalesInvoiceView",
                                           "/localReturnsSalesInvoiceAdd", "/localReturnsPurchasesInvoiceView",
                                           "/localReturnsPurchasesInvoiceAdd", "/localCustomersView",
                                           "/localCustomersAdd", "/localSupplierView", "/localItemsView",
                                           "/localItemsAdd", "/localCategoriesView", "/localStockView",
                                           "/localWarehouseView", "/localCashierClosure", "/localClosuresHistoryView",
                                           "/localViewManagers", "/localAddManagers", "/localEmployeesView",
                                           "/localEmployeesAdd", "/localExpensesView", "/localExpensesAdd", "/localCompanyInfoView", "/localFinancialReportsView",
                                           "/localBackup"),
                         [](const auto &info) { return std::string(info.param).substr(6); });

} // namespace

namespace {

bool hasArabicLetters(const QString &s)
{
    return hasArabic(s);
}

bool hasEasternDigits(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x0660 && c.unicode() <= 0x0669)
            return true;
    return false;
}

// Qt's own widgets in an Arabic screen: the date picker names the month and the days in
// Arabic with Western digits, and dialog buttons speak Arabic.
class ArabicQtWidgets : public ::testing::Test {
protected:
    void SetUp() override
    {
        MyTranslation::install();
        Translator::instance().setLanguage(QStringLiteral("ar"));
        QApplication::setLayoutDirection(Qt::RightToLeft);
    }
    void TearDown() override
    {
        Translator::instance().setLanguage(QString());
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
};

TEST_F(ArabicQtWidgets, TheDatePickerNamesMonthsAndDaysInArabicWithWesternDigits)
{
    QWidget window;
    window.resize(800, 600);
    auto *cell = new DateCell(QStringLiteral("التاريخ"), QStringLiteral("التاريخ"), {}, QDate(2026, 3, 5), {}, &window);
    window.show();
    cell->openPicker();
    QApplication::processEvents();
    auto *calendar = window.findChild<QCalendarWidget *>();
    ASSERT_NE(calendar, nullptr);
    QStringList shown;
    for (QToolButton *b : calendar->findChildren<QToolButton *>())
        if (!b->text().isEmpty())
            shown << b->text();
    auto *days = calendar->findChild<QTableView *>();
    ASSERT_NE(days, nullptr);
    for (int column = 0; column < 7; ++column)
        shown << days->model()->data(days->model()->index(0, column)).toString();
    shown << days->model()->data(days->model()->index(2, 3)).toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("مارس"))) << shown.join(' ').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("2026"))) << shown.join(' ').toStdString();
    for (const QString &text : shown)
        EXPECT_FALSE(hasEasternDigits(text)) << text.toStdString();
    int arabicDayNames = 0;
    for (int column = 0; column < 7; ++column)
        arabicDayNames += hasArabicLetters(days->model()->data(days->model()->index(0, column)).toString());
    EXPECT_EQ(arabicDayNames, 7);
}

// The picker's Cancel and OK have room for their whole words in the weight they are
// drawn in: an Arabic "إلغاء" is never cut to its first letters.
TEST_F(ArabicQtWidgets, TheDatePickersButtonsShowTheirWholeWords)
{
    QWidget window;
    window.resize(800, 600);
    auto *cell = new DateCell(QStringLiteral("التاريخ"), QStringLiteral("التاريخ"), {}, QDate(2026, 3, 5), {}, &window);
    window.show();
    cell->openPicker();
    QApplication::processEvents();
    int checked = 0;
    for (QPushButton *b : window.findChildren<QPushButton *>()) {
        if (b->text() != trKey("141") && b->text() != trKey("1353"))
            continue;
        QFont drawn = b->font();
        drawn.setWeight(QFont::DemiBold);
        EXPECT_GE(b->width(), QFontMetrics(drawn).horizontalAdvance(b->text()) + 2 * 14) << b->text().toStdString();
        ++checked;
    }
    EXPECT_EQ(checked, 2);
}

TEST_F(ArabicQtWidgets, DialogButtonsSpeakArabic)
{
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ar.qm")))
        GTEST_SKIP() << "Qt's Arabic translations are not installed";
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    for (QAbstractButton *b : buttons.buttons())
        EXPECT_TRUE(hasArabicLetters(b->text())) << b->text().toStdString();
}

} // namespace

namespace {

// In Arabic a text field's value starts at the right edge, whatever its script: a Latin
// name or address is still the shop's text in a right-to-left form.
class ArabicTextFields : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.store().setString("id", "1");
        t.store().setString("userType", "admin");
        t.store().setString("mode", "local");
        MyTranslation::install();
        Translator::instance().setLanguage(QStringLiteral("ar"));
        QApplication::setLayoutDirection(Qt::RightToLeft);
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
        Translator::instance().setLanguage(QString());
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    TempDatabase t;
    MainWindow window;
};

struct TextFields {
    const char *route;
    std::vector<const char *> labels;   // fields holding names and addresses
};

TEST_F(ArabicTextFields, ALatinValueStartsAtTheRight)
{
    const TextFields forms[] = {{"/localCustomersAdd", {"الاسم", "العنوان"}},
                                {"/localEmployeesAdd", {"الاسم باللغة العربية", "الاسم باللغة الانجليزية"}}};
    for (const TextFields &form : forms) {
        ASSERT_TRUE(Router::instance().clearAllAndOpen(QString::fromLatin1(form.route)));
        ASSERT_TRUE(station_test::quiet());
        for (const char *label : form.labels) {
            QLineEdit *edit = nullptr;
            for (QLineEdit *e : window.pages()->findChildren<QLineEdit *>())
                if (e->isVisibleTo(window.pages()) && e->accessibleName() == QString::fromUtf8(label))
                    edit = e;
            ASSERT_NE(edit, nullptr) << form.route << " " << label;
            edit->setText(QStringLiteral("Ahmed"));
            edit->setCursorPosition(0);
            QApplication::processEvents();
            // The start of the value (the cursor before its first letter) stands in the right half.
            EXPECT_GT(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(), edit->width() / 2)
                << form.route << " " << label;
        }
    }
}


// Every date picker of the Arabic screens, opened from its screen, names its buttons in the
// system's own words, "إلغاء" and "موافق", each wide enough for its whole word: Qt's own
// "ألغِ" reads as a cut "إلغاء".
using ArabicDatePickers = ArabicTextFields;

TEST_F(ArabicDatePickers, CancelAndOkAreTheSystemsWholeWordsOnEveryScreen)
{
    struct Picker {
        const char *route;
        const char *buttonKey;   // the accessible name of what opens it
    };
    const Picker pickers[] = {{"/localExpensesView", "1313"},       {"/localExpensesAdd", "231"},
                              {"/localClosuresHistoryView", "1313"}, {"/localEmployeesAdd", "808"},
                              {"/localFinancialReportsView", nullptr}};
    for (const Picker &picker : pickers) {
        SCOPED_TRACE(picker.route);
        ASSERT_TRUE(Router::instance().clearAllAndOpen(QString::fromLatin1(picker.route)));
        ASSERT_TRUE(station_test::quiet());
        QAbstractButton *opener = nullptr;
        for (QAbstractButton *b : window.pages()->findChildren<QAbstractButton *>()) {
            if (!b->isVisibleTo(window.pages()))
                continue;
            const bool reportsDate = !picker.buttonKey && qobject_cast<DateCell *>(b->parentWidget());
            if (reportsDate || (picker.buttonKey && b->accessibleName() == trKey(picker.buttonKey))) {
                opener = b;
                break;
            }
        }
        ASSERT_NE(opener, nullptr);
        // The buttons beside the calendar, read while it shows; a modal one is then closed.
        QStringList texts;
        bool fits = true;
        const auto read = [&] {
            QCalendarWidget *calendar = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->isVisible())
                    if (auto *c = top->findChild<QCalendarWidget *>(); c && c->isVisible())
                        calendar = c;
            if (!calendar)
                return false;
            QWidget *card = calendar->parentWidget();
            for (QPushButton *b : card->findChildren<QPushButton *>()) {
                if (calendar->isAncestorOf(b) || !b->isVisible())
                    continue;
                texts << b->text();
                QFont drawn = b->font();
                drawn.setWeight(QFont::DemiBold);
                fits = fits && b->width() >= QFontMetrics(drawn).horizontalAdvance(b->text());
            }
            const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
            if (!dir.isEmpty())
                card->window()->grab().save(dir + QStringLiteral("/arabic_date_picker_")
                                            + QString::fromLatin1(picker.route).mid(1) + QStringLiteral(".png"));
            if (auto *dialog = qobject_cast<QDialog *>(card->window()))
                dialog->reject();
            return true;
        };
        bool seen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] { seen = seen || read(); });
        poll.start(50);
        opener->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return seen; }, 3000));
        poll.stop();
        texts.sort();
        QStringList expected{trKey("141"), trKey("1353")};
        expected.sort();
        EXPECT_EQ(texts, expected) << texts.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(fits) << texts.join(QStringLiteral(" | ")).toStdString();
    }
}

} // namespace
