/*
 * Opens the program's date pickers from their real screens and checks what is drawn: that button
 * words are not cut, that the seven days fit, and that an open screen's picker follows a change of
 * language. The fixture builds a real MainWindow over a temporary database and registers the
 * routes, so a test opens a screen through the Router and presses the button a person would. Two
 * tests share lookAtPicker, which inspects and closes a picker from a timer; the day test drives
 * the picker itself because it measures it while it stays open. Style, font, language and layout
 * direction belong to the whole process, so SetUp sets them before it makes the window.
 */
#include "app/my_app.h"
#include "core/localization/my_translation.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "support/quiet.h"
#include "support/temp_database.h"
#include "widget/general/form_cells.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// A desktop's style, as an X session without a desktop of its own has it: dialog buttons
// carry the system's icons beside their words.
class DesktopStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *data) const override
    {
        // Icons take room beside the word, so this is the tighter case for the check that words
        // are not cut. The answer is the same whatever the base style says.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// The columns of the button's contents that its word and icon ink: what differs from the
// same button drawn bare.
std::pair<int, int> inkedColumns(QPushButton *b)
{
    // Taken before the word and icon are removed. Both pictures are taken within this call, before
    // a posted layout request can resize the button, so the same x and y mean the same spot in
    // each.
    const QImage drawn = b->grab().toImage();
    const QString text = b->text();
    const QIcon icon = b->icon();
    b->setText(QString());
    b->setIcon(QIcon());
    const QImage bare = b->grab().toImage();
    // Put back before anything is compared, because the callers go on to use the button's text, in
    // messages and to find the button that closes the picker.
    b->setText(text);
    b->setIcon(icon);
    // Start values that any differing pixel replaces. If the two pictures are equal the result is
    // {width, -1}, with last below first, meaning that nothing was inked.
    int first = drawn.width(), last = -1;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != bare.pixel(x, y)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// The room the style leaves for word and icon, in the button's own coordinates. The option is
// filled by hand from the button's state, text and icon, and the button's own style is asked, so
// the DesktopStyle proxy takes part in the answer.
QRect contentsRect(QPushButton *b)
{
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    option.icon = b->icon();
    option.iconSize = b->iconSize();
    return b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
}

// The program's window with its routes and faces, in one language.
class DatePickerButtons : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        // Kept by name, since setStyle deletes the style it replaces; TearDown makes a new one
        // from this name.
        m_style = QApplication::style()->name();
        // The proxy owns the base style made here, and the application owns the proxy, so neither
        // is deleted by the test.
        QApplication::setStyle(new DesktopStyle(QStyleFactory::create(m_style)));
        // Where Cairo is not installed, Qt looks for Noto Sans Arabic in its place, so the Arabic
        // widths come from a face that has the letters.
        QFont::insertSubstitution(QStringLiteral("Cairo"), QStringLiteral("Noto Sans Arabic"));
        t.store().setString("id", "1");
        t.store().setString("userType", "admin");
        t.store().setString("mode", "local");
        MyTranslation::install();
        const bool arabic = QLatin1String(GetParam()) == QLatin1String("ar");
        Translator::instance().setLanguage(QString::fromLatin1(GetParam()));
        QApplication::setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        QFont font = QApplication::font();
        font.setFamilies(appFontFamilies(arabic ? QStringLiteral("Cairo") : QString()));
        QApplication::setFont(font);
        // Made after the style, language, direction and font are set, so its widgets are built and
        // measured with them from the start.
        window = std::make_unique<MainWindow>();
        Router::instance().setAccessCheck({});
        // The router needs the window's page stack before a test opens a route; the same stack is
        // where the tests look for the opener.
        Router::instance().setHost(window->pages());
        registerAppRoutes(Router::instance());
        window->resize(1280, 800);
        window->show();
    }
    void TearDown() override
    {
        Router::instance().clearPages();
        // processEvents alone does not deliver deleteLater requests posted outside a running event
        // loop, so they are sent by name. Pages dropped by clearPages are thus gone before the
        // window is.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        window.reset();
        // Comes after the window is destroyed, so no widget of the test has to be restyled.
        // Setting it also deletes the DesktopStyle.
        QApplication::setStyle(QStyleFactory::create(m_style));
    }

    // Opens the picker of the screen shown (by what `openerKey` names, else its first date
    // cell), hands its calendar and card to `look` once shown, then closes it with Cancel.
    void lookAtPicker(const char *openerKey, const std::function<void(QCalendarWidget *, QWidget *)> &look)
    {
        // The first match in child order wins. Buttons hidden within the page stack are passed
        // over, so a page that is not on show cannot supply the opener.
        QAbstractButton *opener = nullptr;
        for (QAbstractButton *b : window->pages()->findChildren<QAbstractButton *>())
            if (!opener && b->isVisibleTo(window->pages())
                && (openerKey ? b->accessibleName() == trKey(openerKey)
                              : qobject_cast<DateCell *>(b->parentWidget()) != nullptr))
                opener = b;
        // A failed ASSERT returns from this helper but not from the test that called it. The
        // caller's lists then stay empty and its own comparisons fail as well.
        ASSERT_NE(opener, nullptr);
        bool seen = false;
        // A picker run as a modal dialog keeps click() from returning until it closes. The timer
        // also fires inside that nested event loop, so it can inspect and close the picker in both
        // cases.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (seen)
                return;
            // All widgets of the application are searched, because a picker may be a window of its
            // own or a card laid inside the main window.
            QCalendarWidget *calendar = nullptr;
            for (QWidget *w : QApplication::allWidgets())
                if (auto *c = qobject_cast<QCalendarWidget *>(w); c && c->isVisible())
                    calendar = c;
            // Not on show yet; the next tick looks again.
            if (!calendar)
                return;
            // Set before look runs, so a tick that arrives while look handles events returns at
            // once instead of inspecting the picker twice.
            seen = true;
            QWidget *card = calendar->parentWidget();
            look(calendar, card);
            // A picker with its own window is rejected directly. One inside the main window has no
            // dialog to reject, so the button worded trKey("141") is pressed.
            if (auto *dialog = qobject_cast<QDialog *>(card->window()))
                dialog->reject();
            else
                for (QPushButton *b : card->findChildren<QPushButton *>())
                    if (b->text() == trKey("141"))
                        b->click();
        });
        // Must start before the click below, or a modal picker would stay open with nothing to
        // close it.
        poll.start(50);
        opener->click();
        // Already true when click() blocked; otherwise this runs the event loop so that the timer
        // can find the picker.
        EXPECT_TRUE(QTest::qWaitFor([&] { return seen; }, 5000));
        poll.stop();
    }

    QString m_style;
    TempDatabase t;
    std::unique_ptr<MainWindow> window;
};

// Every date picker, opened from its screen, draws the whole of "إلغاء" and "موافق" (or
// Cancel and OK) inside its buttons: nothing of a word reaches the edge of the room the
// button gives it, where it would be cut.
TEST_P(DatePickerButtons, DrawTheirWholeWords)
{
    struct Picker {
        const char *route;
        const char *openerKey;   // the accessible name of what opens it; none: the first date cell
    };
    const Picker pickers[] = {{"/localExpensesAdd", "231"},
                              {"/localClosuresHistoryView", "1313"},
                              {"/localEmployeesAdd", "808"},
                              {"/localFinancialReportsView", nullptr}};
    for (const Picker &picker : pickers) {
        SCOPED_TRACE(picker.route);
        ASSERT_TRUE(Router::instance().clearAllAndOpen(QString::fromLatin1(picker.route)));
        ASSERT_TRUE(station_test::quiet());
        QStringList texts, cut;
        lookAtPicker(picker.openerKey, [&](QCalendarWidget *calendar, QWidget *card) {
            for (QPushButton *b : card->findChildren<QPushButton *>()) {
                // Leaves the buttons under the card that are not part of the calendar itself.
                if (calendar->isAncestorOf(b) || !b->isVisible())
                    continue;
                texts << b->text();
                const QRect room = contentsRect(b);
                const auto [first, last] = inkedColumns(b);
                // Two bare columns are required at either end. With a room of 10..89, ink over
                // 12..87 passes, while ink that starts at 11 or ends at 88 is reported, since a
                // clipped word inks right up to the edge.
                if (first <= room.left() + 1 || last >= room.right() - 1)
                    cut << QStringLiteral("%1: inked %2..%3 of %4..%5")
                               .arg(b->text()).arg(first).arg(last).arg(room.left()).arg(room.right());
            }
            // Pictures are written when the variable names a folder. mid(1) drops the route's
            // leading slash, which would otherwise be read as a folder in the file name.
            if (const QString dir = qEnvironmentVariable("MORVITH_SHOTS"); !dir.isEmpty())
                card->window()->grab().save(QStringLiteral("%1/date_picker_%2_%3_%4.png")
                                                .arg(dir, QGuiApplication::platformName(), QLatin1String(GetParam()),
                                                     QString::fromLatin1(picker.route).mid(1)));
        });
        // Both lists are sorted because the order of the two buttons depends on the style and
        // layout. The comparison also fails if no picker was seen, so an empty list of cut words
        // cannot pass by itself.
        texts.sort();
        QStringList expected{trKey("141"), trKey("1353")};
        expected.sort();
        EXPECT_EQ(texts, expected);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(" | ")).toStdString();
    }
}

// The picker over the reports screen shows all seven days, in a wide window and in one as
// narrow as the window goes: every column of its month lies whole inside the card, the card
// inside the window, and each day's name fits its column (the Arabic ones are long:
// "الأربعاء", "الثلاثاء").
TEST_P(DatePickerButtons, ShowEveryDayWhole)
{
    ASSERT_TRUE(Router::instance().clearAllAndOpen(QStringLiteral("/localFinancialReportsView")));
    // A width of 0 is held by Qt at the window's minimum width.
    for (const int width : {1280, 0}) {
        SCOPED_TRACE(width);
        window->resize(width, 800);
        ASSERT_TRUE(station_test::quiet());   // laid out anew
        QAbstractButton *from = nullptr;
        for (QAbstractButton *b : window->pages()->findChildren<QAbstractButton *>())
            if (!from && b->isVisibleTo(window->pages()) && qobject_cast<DateCell *>(b->parentWidget())
                && b->accessibleName().startsWith(trKey("271")))
                from = b;
        ASSERT_NE(from, nullptr);
        QTest::mouseClick(from, Qt::LeftButton);
        // Becomes null by itself if closing the picker deletes the calendar, which the last wait
        // of this loop relies on.
        QPointer<QCalendarWidget> calendar;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (QCalendarWidget *c : window->findChildren<QCalendarWidget *>())
                if (c->isVisible())
                    calendar = c;
            return !calendar.isNull();
        }, 5000));
        QApplication::processEvents();
        QWidget *card = calendar->parentWidget();
        // The name Qt gives the table inside QCalendarWidget; the widget offers no public accessor
        // for it.
        auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_NE(view, nullptr);
        if (const QString dir = qEnvironmentVariable("MORVITH_SHOTS"); !dir.isEmpty())
            window->grab().save(QStringLiteral("%1/calendar_overlay_%2_%3_%4.png")
                                    .arg(dir, QGuiApplication::platformName(), QLatin1String(GetParam()))
                                    .arg(width));

        // mapTo needs the window to be an ancestor of the card, so this holds for a picker laid
        // inside the window.
        const QRect cardInWindow(card->mapTo(window.get(), QPoint(0, 0)), card->size());
        EXPECT_TRUE(window->rect().contains(cardInWindow))
            << "card " << cardInWindow.left() << ".." << cardInWindow.right() << " in a window of " << window->width();
        // Row 0 of this model holds the day names. A column without a name there, such as the one
        // for week numbers, is not counted as a day.
        const QAbstractItemModel *model = view->model();
        int days = 0;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex header = model->index(0, c);
            const QString name = header.data(Qt::DisplayRole).toString();
            if (name.isEmpty())
                continue;
            ++days;
            SCOPED_TRACE(name.toStdString());
            // visualRect answers in viewport coordinates, so the cell is checked against the
            // viewport as it is and against the card after mapping. A column scrolled partly out
            // of view fails the first check.
            const QRect cell = view->visualRect(header);
            const QRect inCard(view->viewport()->mapTo(card, cell.topLeft()), cell.size());
            EXPECT_TRUE(view->viewport()->rect().contains(cell) && card->rect().contains(inCard))
                << "column " << inCard.left() << ".." << inCard.right() << " of a card 0.." << card->width() - 1;
            // The header's font may set just some attributes, such as weight; resolve takes the
            // rest from the view, giving the font to measure with.
            const QFont font = qvariant_cast<QFont>(header.data(Qt::FontRole)).resolve(view->font());
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(name), cell.width());
        }
        EXPECT_EQ(days, 7);
        // Closed and waited for, so that the next width starts without an open calendar that its
        // search could mistake for the new one.
        for (QPushButton *b : card->findChildren<QPushButton *>())
            if (b->text() == trKey("141"))
                b->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !calendar || !calendar->isVisible(); }, 5000));
    }
}

// After a switch to the other language, every picker opened again from its screen names
// its months and days, and its buttons, in the new language; the closings history's says
// which date it picks.
TEST_P(DatePickerButtons, SpeakTheScreensLanguageAfterASwitch)
{
    struct Picker {
        const char *route;
        const char *openerKey;   // the accessible name of what opens it; none: the first date cell
        const char *titleKey;    // the picker's title; none: not checked
    };
    const Picker pickers[] = {{"/localExpensesAdd", "231", nullptr},
                              {"/localClosuresHistoryView", "1313", "1313"},
                              {"/localEmployeesAdd", "808", nullptr},
                              {"/localFinancialReportsView", nullptr, nullptr}};
    const QString other = QLatin1String(GetParam()) == QLatin1String("ar") ? QStringLiteral("en") : QStringLiteral("ar");
    // For the "ar" run other is "en" and English is expected; for the "en" run it is the reverse.
    const QLocale::Language expected = other == QLatin1String("ar") ? QLocale::Arabic : QLocale::English;
    for (const Picker &picker : pickers) {
        SCOPED_TRACE(picker.route);
        // The previous round ended in the other language, so the starting one is set again before
        // the screen opens. The switch below then happens with the screen already built, which
        // tests its change in place rather than a fresh build.
        Translator::instance().setLanguage(QString::fromLatin1(GetParam()));
        QApplication::setLayoutDirection(QLatin1String(GetParam()) == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        ASSERT_TRUE(Router::instance().clearAllAndOpen(QString::fromLatin1(picker.route)));
        ASSERT_TRUE(station_test::quiet());
        Translator::instance().setLanguage(other);
        QApplication::setLayoutDirection(other == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        ASSERT_TRUE(station_test::quiet());
        // A value that neither run expects, so the check fails if the picker never appeared.
        QLocale::Language spoken = QLocale::AnyLanguage;
        QString month, title;
        QStringList buttons;
        // For the named openers, the helper compares accessible names with trKey in the new
        // language, so the opener is found only if the screen has renamed it too.
        lookAtPicker(picker.openerKey, [&](QCalendarWidget *calendar, QWidget *card) {
            spoken = calendar->locale().language();
            if (auto *m = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton")))
                month = m->text();
            // A picker inside the main window has no title of its own; the main window's title
            // must not be taken for it.
            title = card->window() == window.get() ? QString() : card->window()->windowTitle();
            for (QPushButton *b : card->findChildren<QPushButton *>())
                if (!calendar->isAncestorOf(b) && b->isVisible())
                    buttons << b->text();
        });
        EXPECT_EQ(spoken, expected);
        // The picker is expected to open on the current month: in June the run that switches to
        // English needs "June".
        EXPECT_EQ(month, QLocale(expected).standaloneMonthName(QDate::currentDate().month())) << month.toStdString();
        buttons.sort();
        // Looked up after the switch, so these are the words of the new language.
        QStringList words{trKey("141"), trKey("1353")};
        words.sort();
        EXPECT_EQ(buttons, words);
        if (picker.titleKey)
            EXPECT_EQ(title, trKey(picker.titleKey));
    }
    Translator::instance().setLanguage(QString::fromLatin1(GetParam()));
    QApplication::setLayoutDirection(QLatin1String(GetParam()) == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
}

// Runs the three tests once per language, six runs in all; GetParam gives the language the run
// starts in.
INSTANTIATE_TEST_SUITE_P(Languages, DatePickerButtons, ::testing::Values("ar", "en"));

} // namespace
