/*
 * Taps the controls of the mode-choosing page and compares three results: the keys in the store,
 * the text or snack the user gets, and the route the router ends on. A fixture puts a recording
 * dialog object and a scripted file chooser in place, so a tap that asks for an icon finishes at
 * once with the path a test has set. Tests about saved state fill the store first and then open
 * the route again. The last test does without the fixture: it needs an exposed window and reads
 * pixels from the screen.
 */
#include "core/constant/link_api.h"
#include "core/localization/locale_controller.h"
#include "dynamic_currency_image/country_currency_model.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "screen/choose_mode_page/choose_mode_page.h"
#include "support/shell_support.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>

namespace {

// Members are destroyed in reverse order, so the host and the widgets in it go before the dialogs
// and the environment they may still use.
class ChooseMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pointer goes to a fixture member while the installation is global, which is why
        // TearDown has to take it out again.
        Dialogs::install(&dialogs);
        Router::instance().setHost(&host);
        registerAppRoutes(Router::instance());
        // The chooser is set on the class, not on one page, so it also serves pages opened later
        // in a test. The lambda holds this fixture and must be replaced before the fixture dies.
        ChooseModePage::setFilePicker([this](QWidget *) {
            ++pickerOpened;
            return nextPick;
        });
        // The tests compare literal English texts, so the language is fixed before the page is
        // built.
        Translator::instance().setLanguage("en");
        Router::instance().clearAllAndOpen("/chooseModePage");
        // The cast gives null when the route lands on another page; the failed assertion then
        // keeps the test body from running.
        page = qobject_cast<ChooseModePage *>(Router::instance().currentPage());
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override
    {
        ChooseModePage::setFilePicker({});
        Router::instance().clearPages();
        Dialogs::install(nullptr);
        // Lets events still queued by the closed page run while the host and the store exist.
        QApplication::processEvents();
        Translator::instance().setLanguage("");
    }
    // 50 by 50 is a size the page accepts; RefusedIconKeepsTheEarlierPath shows that 50 by 51 is
    // not.
    QString validIcon() { return writeFile(env.dir(), "sign.png", pngBytes(50, 50, true)); }

    TestEnv env;
    RecordingDialogs dialogs;
    QStackedWidget host;
    // Names the page opened in SetUp. A test that opens the route again has to fetch the pointer
    // again before using it.
    ChooseModePage *page = nullptr;
    int pickerOpened = 0;
    // Path the chooser returns at its next opening; left empty, it acts as a cancelled choice.
    QString nextPick;
};

// The first tap warns and opens the chooser by itself. As nextPick is still empty, that choice
// counts as cancelled, so there is one snack, one opening and no stored mode.
TEST_F(ChooseMode, LocalCardNeedsTheIconFirst)
{
    page->tapLocalCard();
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_EQ(dialogs.snacks[0].background.rgba(), 0xFFF57C00u);
    EXPECT_EQ(dialogs.snacks[0].message, "Please select currency icon first");
    EXPECT_EQ(pickerOpened, 1);
    EXPECT_FALSE(env.store().contains("mode"));

    nextPick = validIcon();
    page->pickCurrencyImage();
    EXPECT_EQ(env.store().string("currency_image_path"), nextPick);
    EXPECT_EQ(dialogs.snacks.back().title, "Success");
    page->tapLocalCard();
    EXPECT_EQ(env.store().string("mode"), "local");
    EXPECT_EQ(env.store().string("local_step"), "1");
    // A single name in the stack means the login replaced this page instead of being pushed on top
    // of it.
    EXPECT_EQ(Router::instance().stackNames(), QStringList({"/localLogin"}));
}

// A stored path is not enough: gone.png is never written, so the card must treat the icon as
// missing and open the chooser again.
TEST_F(ChooseMode, DeletedIconWarnsAgain)
{
    env.store().setString("currency_image_path", env.dir() + "/gone.png");
    page->tapLocalCard();
    EXPECT_EQ(pickerOpened, 1);
    EXPECT_FALSE(env.store().contains("mode"));
}

TEST_F(ChooseMode, RefusedIconKeepsTheEarlierPath)
{
    env.store().setString("currency_image_path", "/earlier.png");
    // One pixel too high is enough for a refusal, and the refusal must not overwrite the stored
    // path.
    nextPick = writeFile(env.dir(), "big.png", pngBytes(50, 51, true));
    page->pickCurrencyImage();
    EXPECT_EQ(env.store().string("currency_image_path"), "/earlier.png");
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_EQ(dialogs.snacks[0].background.rgba(), 0xFFE53935u);
    EXPECT_EQ(dialogs.snacks[0].title, "Invalid Dimensions");
    nextPick.clear();   // chooser cancelled: nothing at all
    page->pickCurrencyImage();
    EXPECT_EQ(dialogs.snacks.size(), 1u);
}

TEST_F(ChooseMode, AddressValidationInOrder)
{
    struct Case {
        QString text;
        QString error;
    };
    const std::vector<Case> cases = {
        {"", "Please enter API URL"},
        {" https://shop.test/api", "URL must start with http:// or https://"},
        {"HTTPS://shop.test/api", "URL must start with http:// or https://"},
        {"ftp://shop.test", "URL must start with http:// or https://"},
    };
    page->tapOnlineCard();
    ASSERT_NE(page->addressDialog(), nullptr);
    for (const Case &c : cases) {
        // A refused save leaves the dialog open, so one opening serves all four rows.
        page->addressField()->setText(c.text);
        page->saveAndContinue();
        EXPECT_EQ(page->addressError()->text(), c.error) << c.text;
        EXPECT_FALSE(env.store().contains("api_url")) << c.text;
    }
}

TEST_F(ChooseMode, ValidAddressWithoutIconStoresModeAndOffersPicker)
{
    page->tapOnlineCard();
    // Only the prefix is required, so a bare scheme passes, and its own two slashes survive the
    // trimming of trailing ones. Address, mode and step are stored although the icon is missing;
    // what the missing icon holds back is leaving the page.
    page->addressField()->setText("https://");
    page->saveAndContinue();
    EXPECT_EQ(env.store().string("api_url"), "https://");
    EXPECT_EQ(env.store().string("mode"), "online");
    EXPECT_EQ(env.store().string("online_step"), "1");
    EXPECT_NE(page->addressDialog(), nullptr);   // still open
    EXPECT_EQ(pickerOpened, 1);
    EXPECT_EQ(dialogs.snacks.back().message, "Please select currency icon first");
}

TEST_F(ChooseMode, SaveAndContinueTrimsAndPointsTheEndpointsAtTheServer)
{
    env.store().setString("currency_image_path", validIcon());
    // Overwrites the process-wide server address, so a value left by an earlier test cannot
    // satisfy the comparison after saving.
    AppLink::setServer("");
    page->tapOnlineCard();
    page->addressField()->setText("http://10.0.0.5/api  ");
    page->saveAndContinue();
    EXPECT_EQ(env.store().string("api_url"), "http://10.0.0.5/api");
    EXPECT_EQ(AppLink::server(), "http://10.0.0.5/api");
    EXPECT_EQ(Router::instance().stackNames(), QStringList({"/onlineLogin"}));
    ASSERT_FALSE(dialogs.snacks.empty());
    EXPECT_EQ(dialogs.snacks.back().message, "API URL saved successfully");
}

// A trailing slash would make every path "//…": it goes once, when the address is stored.
TEST_F(ChooseMode, TrailingSlashesAreDroppedWhenTheAddressIsStored)
{
    env.store().setString("currency_image_path", validIcon());
    page->tapOnlineCard();
    // The blank has to go before the slashes, which are not at the end until then: "api// "
    // becomes "api//", then "api". The login path can then add "/auth/login.php" with a single
    // slash.
    page->addressField()->setText("http://10.0.0.5/api// ");
    page->saveAndContinue();
    EXPECT_EQ(env.store().string("api_url"), "http://10.0.0.5/api");
    EXPECT_EQ(AppLink::login(), "http://10.0.0.5/api/auth/login.php");
}

TEST_F(ChooseMode, CancelStoresNothingAndKeepsTheTypedText)
{
    page->tapOnlineCard();
    page->addressField()->setText("http://typed");
    // Rejecting the dialog discards the save but not the text: the next opening shows it again,
    // although the store has no address.
    page->addressDialog()->reject();
    QApplication::processEvents();
    EXPECT_FALSE(env.store().contains("api_url"));
    page->tapOnlineCard();
    EXPECT_EQ(page->addressField()->text(), "http://typed");
}

TEST_F(ChooseMode, SavedAddressIsShownWithItsNote)
{
    // Leaves the page before the address is stored, so the flag is tested on a page built with the
    // address already there; the one from SetUp was opened without it.
    Router::instance().clearAllAndOpen("/localHome");
    env.store().setString("api_url", "http://saved/api");
    Router::instance().clearAllAndOpen("/chooseModePage");
    page = qobject_cast<ChooseModePage *>(Router::instance().currentPage());
    EXPECT_TRUE(page->savedAddressFlag());
    page->tapOnlineCard();
    EXPECT_EQ(page->addressField()->text(), "http://saved/api");
    bool noted = false;
    // The note is looked up by its text among all labels of the dialog, so the test does not
    // depend on the layout.
    for (QLabel *l : page->addressDialog()->findChildren<QLabel *>())
        noted |= l->text().contains("URL already saved");
    EXPECT_TRUE(noted);
}

TEST_F(ChooseMode, CountryChoiceIsStoredShownAndFollowsTheLanguage)
{
    EXPECT_EQ(page->countryButton()->text(), "Select Country");
    LocaleController::ensure().changLanguage("ar");
    page->showCountrySelector();
    ASSERT_NE(page->countrySheet(), nullptr);
    // The object name carries the country code and not the translated name, so the lookup works in
    // Arabic too.
    auto *egypt = page->countrySheet()->findChild<QPushButton *>("country_EG");
    ASSERT_NE(egypt, nullptr);
    egypt->click();
    EXPECT_EQ(readSelectedCountry({})->countryCode, "EG");
    EXPECT_EQ(page->countryButton()->text(), QStringLiteral("مصر"));
    EXPECT_TRUE(page->toastText().contains(QStringLiteral("تم اختيار مصر")));
    // The page stays open during the switch: the button must change from the Arabic name to
    // "Egypt" without a new choice, and the language itself is stored.
    LocaleController::ensure().changLanguage("en");
    EXPECT_EQ(page->countryButton()->text(), "Egypt");
    EXPECT_EQ(env.store().string("lang"), "en");
}

// The page goes (the window closes, the route is replaced) while its dialogs are open:
// they go with it, and none calls back into a page that is already half destroyed.
TEST_F(ChooseMode, PageDestroyedWithItsDialogsOpenTakesThemWithoutCallingBackIntoItself)
{
    page->tapOnlineCard();
    page->showCountrySelector();
    page->showCurrencyInfo();
    // QPointer turns null when its object is destroyed, so the dialogs can be checked after the
    // page is gone without touching freed memory.
    QList<QPointer<QDialog>> open{page->addressDialog(), page->countrySheet(), page->infoDialog()};
    for (const QPointer<QDialog> &d : open)
        ASSERT_FALSE(d.isNull());
    // A direct delete destroys the page at once. No events run before the check, so the dialogs
    // must already be gone when the destructor returns.
    delete page;
    page = nullptr;
    for (const QPointer<QDialog> &d : open)
        EXPECT_TRUE(d.isNull());
}

TEST_F(ChooseMode, UnreadableCountryCountsAsNone)
{
    // The text is cut-off JSON. The page must open as if nothing were chosen, and the info dialog
    // must say so in words.
    env.store().setString("selected_country", "{broken");
    Router::instance().clearAllAndOpen("/localHome");
    Router::instance().clearAllAndOpen("/chooseModePage");
    page = qobject_cast<ChooseModePage *>(Router::instance().currentPage());
    EXPECT_EQ(page->countryButton()->text(), "Select Country");
    page->showCurrencyInfo();
    ASSERT_NE(page->infoDialog(), nullptr);
    bool said = false;
    for (QLabel *l : page->infoDialog()->findChildren<QLabel *>())
        said |= l->text() == "No country selected yet";
    EXPECT_TRUE(said);
}

TEST_F(ChooseMode, EveryControlHasAName)
{
    // A button that shows only an icon passes through its accessible name; one with neither is
    // reported by its object name.
    for (QPushButton *b : page->findChildren<QPushButton *>())
        EXPECT_FALSE(b->text().isEmpty() && b->accessibleName().isEmpty()) << b->objectName().toStdString();
}

} // namespace

TEST(ChooseModeWindow, ShownAfterTheSplashPaintsOverEveryOldPixel)
{
    TestEnv env;
    QStackedWidget host;
    host.resize(1000, 700);
    Router &router = Router::instance();
    router.setHost(&host);
    registerAppRoutes(router);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // What the window's backing store holds, as the screen shows it (not a fresh render).
    auto onScreen = [&host] { return host.screen()->grabWindow(host.winId()).toImage(); };
    auto *stale = new QWidget;
    // A plain QWidget child does not paint its palette background unless this is set, and the red
    // would never reach the screen.
    stale->setAutoFillBackground(true);
    QPalette red = stale->palette();
    red.setColor(QPalette::Window, Qt::red);
    stale->setPalette(red);
    router.pushWidget(stale);
    // Proves that red was really on the screen; otherwise finding none later would mean nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen().pixelColor(500, 500) == QColor(Qt::red); }, 10000));
    // Samples every tenth pixel both ways, about 100 by 70 points for a 1000 by 700 image. Only
    // pure red counts, so a pixel blended during the fade is not counted.
    const auto redPixels = [&onScreen] {
        const QImage shown = onScreen();
        int red = 0;
        for (int y = 0; y < shown.height(); y += 10)
            for (int x = 0; x < shown.width(); x += 10)
                red += shown.pixelColor(x, y) == QColor(Qt::red);
        return red;
    };
    router.clearAllAndOpen("/chooseModePage");
    // The fade-in ends with nothing of the old page left on the screen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return redPixels() == 0; }, 10000));
    // Takes a fresh grab, so the result does not rest on the one that ended the wait.
    EXPECT_EQ(redPixels(), 0);
    router.clearPages();
    QApplication::processEvents();
}
