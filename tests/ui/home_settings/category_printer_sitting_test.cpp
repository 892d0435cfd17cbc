/*
 * Drives the category printer dialog through its widgets, found by object name, and judges it
 * mainly by the record handed to the save callback. A test opens the dialog on a category built
 * from JSON, clicks or types, and then reads the saved model back. Bluetooth searches run
 * asynchronously against fake hosts, so the tests turn the event loop until the scan ends. Closing
 * also finishes in the event loop, which is why events are processed before looking for leftover
 * layers.
 */
#include "core/localization/my_translation.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "support/bluetooth_fakes.h"
#include "support/test_env.h"
#include "widget/category/local_category_printer_sitting.h"
#include "widget/general/overlay_layer.h"
#include "widget/settings/settings_switch.h"

#include <QApplication>
#include <QCoroTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Shared setup for the dialog tests. The constructor body runs after the members exist and the
// destructor body before they go, so global hooks point at live objects for as long as they are
// installed.
class CategoryPrinterSitting : public ::testing::Test {
protected:
    CategoryPrinterSitting()
    {
        MyTranslation::install();
        Translator::instance().setLanguage(QStringLiteral("en"));
        // The language is set both in the translator and in the services; the picture test
        // switches the two together as well.
        env.services().setLang(QStringLiteral("en"));
        Dialogs::install(&dialogs);
        window.resize(1000, 800);
        window.show();
    }
    ~CategoryPrinterSitting() override
    {
        // The installed pointer refers to a member of this fixture, so it is withdrawn before that
        // member is destroyed.
        Dialogs::install(nullptr);
        Translator::instance().setLanguage(QString());
        // Lets work still queued by a closed dialog run while the window and the environment
        // exist.
        QApplication::processEvents();
    }

    // Builds a category from a fixed row with an id and two names, then lays the given printer
    // fields over it. With the default empty object the row has no printer keys at all, which is
    // the case of a category that was never set up.
    static CategoriesModel category(const Json &printer = Json::object())
    {
        Json row = {{"id", 7}, {"name_ar", "مشروبات"}, {"name_en", "Drinks"}};
        // A key already in the row is replaced and a new one is added: passing enable_printing and
        // printer_type turns three keys into five.
        for (const auto &[k, v] : printer.items())
            row[k] = v;
        return CategoriesModel::fromJson(row);
    }

    LocalCategoryPrinterSitting *open(const CategoriesModel &c)
    {
        // The callback appends a copy of the record, so the size of the list also tells how many
        // times saving happened.
        auto *d = LocalCategoryPrinterSitting::open(c, [this](const CategoriesModel &m) { saved.push_back(m); }, &window);
        EXPECT_NE(d, nullptr);
        return d;
    }

    template <class T>
    T *child(QWidget *d, const char *name)
    {
        // findChild searches all levels, finds hidden widgets too and checks the class, so a
        // widget of the right name but another type is reported as missing.
        T *w = d->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    void waitForScan(LocalCategoryPrinterSitting *d)
    {
        // Turns the event loop at most 100 times and stops as soon as the scan ends. A scan that
        // hangs leaves isScanning true for the caller's checks instead of blocking the run.
        for (int i = 0; i < 100 && d->isScanning(); ++i)
            QApplication::processEvents();
    }

    // Members are destroyed from last to first: the window goes while the recorder and the
    // environment are still alive.
    TestEnv env;
    RecordingDialogs dialogs;
    QWidget window;
    std::vector<CategoriesModel> saved;
};

TEST_F(CategoryPrinterSitting, ACategoryWithoutPrinterOpensOffAndTurnsOnAsANetworkPrinter)
{
    auto *d = open(category());
    EXPECT_EQ(child<QLabel>(d, "categoryName")->text(), QStringLiteral("Drinks"));
    EXPECT_FALSE(d->enablePrinting());
    QLineEdit *name = child<QLineEdit>(d, "printerName");
    // isVisibleTo asks whether the field would show if the dialog did, so the answer doesn't
    // depend on the window being exposed yet.
    EXPECT_FALSE(name->isVisibleTo(d));

    child<SettingsSwitch>(d, "enablePrinting")->click();
    EXPECT_TRUE(d->enablePrinting());
    EXPECT_TRUE(name->isVisibleTo(d));
    EXPECT_EQ(d->printerType(), QStringLiteral("network"));
    EXPECT_TRUE(child<QRadioButton>(d, "typeNetwork")->isChecked());
    EXPECT_TRUE(child<QLineEdit>(d, "printerIp")->isVisibleTo(d));
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(d, "printerIp")->text().isEmpty());

    // Blanks are typed around both values on purpose: the saved record is expected without them,
    // so the dialog has to trim.
    QTest::keyClicks(name, QStringLiteral("  Kitchen  "));
    QTest::keyClicks(child<QLineEdit>(d, "printerIp"), QStringLiteral(" 192.168.1.50 "));
    child<QPushButton>(d, "save")->click();
    ASSERT_EQ(saved.size(), 1u);
    const Json out = saved[0].toJson();
    // The id went in as the number 7 and comes out as text.
    EXPECT_EQ(out["id"], "7");
    EXPECT_EQ(out["name_ar"], "مشروبات");
    EXPECT_EQ(out["printer_name"], "Kitchen");
    EXPECT_EQ(out["printer_ip"], "192.168.1.50");
    // The unused address is written as null, not as an empty string.
    EXPECT_TRUE(out["printer_mac_address"].is_null());
    EXPECT_EQ(out["printer_type"], "network");
    EXPECT_EQ(out["enable_printing"], true);
    // The layer is gone only after the event loop has run, so this must come before the check for
    // open layers.
    QApplication::processEvents();
    EXPECT_TRUE(OverlayLayer::openLayers(&window).isEmpty());
}

TEST_F(CategoryPrinterSitting, SavedRecordKeepsOnlyTheAddressOfTheChosenType)
{
    // One stored record, an optional click on a type button, and the four printer fields expected
    // after saving.
    struct Case {
        const char *name;
        Json stored;
        const char *clickType;   // nullptr: leave the type as stored
        Json expected;           // printer_ip, printer_mac_address, printer_type, printer_name
    };
    // A network printer keeps the IP and loses the MAC address, a bluetooth printer the reverse,
    // and an unknown type keeps neither. A row without printer_type counts as network, and a
    // missing name is saved as null.
    const Case cases[] = {
        {"stored bluetooth saved without a search keeps its address",
         {{"enable_printing", 1}, {"printer_type", "bluetooth"}, {"printer_mac_address", "AA:BB"}, {"printer_ip", "10.0.0.9"}},
         nullptr,
         {{"printer_ip", nullptr}, {"printer_mac_address", "AA:BB"}, {"printer_type", "bluetooth"}, {"printer_name", nullptr}}},
        {"switched to network drops the address",
         {{"enable_printing", 1}, {"printer_type", "bluetooth"}, {"printer_mac_address", "AA:BB"}, {"printer_ip", "10.0.0.9"}},
         "typeNetwork",
         {{"printer_ip", "10.0.0.9"}, {"printer_mac_address", nullptr}, {"printer_type", "network"}, {"printer_name", nullptr}}},
        {"switched to bluetooth drops the IP",
         {{"enable_printing", 1}, {"printer_ip", "10.0.0.9"}, {"printer_name", "Bar"}},
         "typeBluetooth",
         {{"printer_ip", nullptr}, {"printer_mac_address", nullptr}, {"printer_type", "bluetooth"}, {"printer_name", "Bar"}}},
        {"printing off still saves the hidden values",
         {{"enable_printing", 0}, {"printer_ip", "10.0.0.9"}, {"printer_name", "Bar"}},
         nullptr,
         {{"printer_ip", "10.0.0.9"}, {"printer_mac_address", nullptr}, {"printer_type", "network"}, {"printer_name", "Bar"}}},
        {"an unknown type is written back unchanged",
         {{"enable_printing", 1}, {"printer_type", "usb"}, {"printer_ip", "10.0.0.9"}, {"printer_mac_address", "AA:BB"}},
         nullptr,
         {{"printer_ip", nullptr}, {"printer_mac_address", nullptr}, {"printer_type", "usb"}, {"printer_name", nullptr}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through all cases, so the list is emptied for the check on exactly one
        // saved record to hold each time.
        saved.clear();
        auto *d = open(category(c.stored));
        if (c.clickType)
            child<QRadioButton>(d, c.clickType)->click();
        // The empty default covers rows without a type, and value() then returns a std::string, so
        // the comparison is by text.
        if (c.stored.value("printer_type", "") == "bluetooth" && !c.clickType) {
            EXPECT_TRUE(child<QLabel>(d, "noDevices")->isVisibleTo(d));   // no search on opening
            EXPECT_TRUE(d->bluetoothDevices().isEmpty());
        }
        // With an unknown type neither button is checked and neither section shows, yet saving
        // must still write the type back.
        if (c.stored.value("printer_type", "") == "usb") {
            EXPECT_FALSE(child<QRadioButton>(d, "typeNetwork")->isChecked());
            EXPECT_FALSE(child<QRadioButton>(d, "typeBluetooth")->isChecked());
            EXPECT_FALSE(child<QLineEdit>(d, "printerIp")->isVisibleTo(d));
            EXPECT_FALSE(child<QLabel>(d, "noDevices")->isVisibleTo(d));
        }
        child<QPushButton>(d, "save")->click();
        ASSERT_EQ(saved.size(), 1u);
        const Json out = saved[0].toJson();
        // Only the listed keys are compared; the id and the category names are left to the test
        // above.
        for (const auto &[k, v] : c.expected.items())
            EXPECT_EQ(out[k], v) << k;
        // Lets the closed dialog's layer go before the next case opens one on the same window.
        QApplication::processEvents();
    }
}

TEST_F(CategoryPrinterSitting, CancelCloseAndEscapeDiscardEveryChange)
{
    // The first two words are also the object names of the buttons. They are looked up separately
    // below because one is a QPushButton and the other a QToolButton.
    for (const char *how : {"cancel", "closeButton", "escape"}) {
        SCOPED_TRACE(how);
        auto *d = open(category());
        child<SettingsSwitch>(d, "enablePrinting")->click();
        QTest::keyClicks(child<QLineEdit>(d, "printerName"), QStringLiteral("X"));
        // Escape is sent to the overlay layer, not to the dialog inside it.
        if (QString::fromLatin1(how) == QLatin1String("escape"))
            QTest::keyClick(OverlayLayer::openLayers(&window).value(0), Qt::Key_Escape);
        else if (QString::fromLatin1(how) == QLatin1String("cancel"))
            child<QPushButton>(d, how)->click();
        else
            child<QToolButton>(d, how)->click();
        QApplication::processEvents();
        EXPECT_TRUE(OverlayLayer::openLayers(&window).isEmpty());
    }
    // Checked after the loop, so it covers all three ways of leaving at once.
    EXPECT_TRUE(saved.empty());
}

TEST_F(CategoryPrinterSitting, SearchListsPairedPrintersAndChoosingOneIsSaved)
{
    PrinterChannelHostGuard host;
    // The three devices have both fields, only an address, and only a name. The dialog's list
    // keeps all three, while the choices offered leave out the last.
    host.setPaired({{QStringLiteral("XP-58"), QStringLiteral("66:02:BD:06:18:7B")},
                    {QString(), QStringLiteral("00:11:22:33:44:55")},
                    {QStringLiteral("No address"), QString()}});
    auto *d = open(category({{"enable_printing", 1}, {"printer_type", "bluetooth"}, {"printer_mac_address", "00:11:22:33:44:55"}}));
    child<QPushButton>(d, "searchDevices")->click();
    waitForScan(d);
    ASSERT_EQ(d->bluetoothDevices().size(), 3);
    EXPECT_FALSE(child<QLabel>(d, "noDevices")->isVisibleTo(d));
    QList<QRadioButton *> choices;
    // The two type buttons are radio buttons as well; only a device choice carries the address
    // property, and property() gives an invalid variant where it was not set.
    for (QRadioButton *r : d->findChildren<QRadioButton *>())
        if (r->property("address").isValid())
            choices << r;
    // The device without an address cannot be stored as a kitchen printer: not offered.
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices[0]->text(), QStringLiteral("XP-58\n66:02:BD:06:18:7B"));
    // A device without a name gets a translated placeholder on the first line, with its address on
    // the second.
    EXPECT_EQ(choices[1]->text(), QStringLiteral("Not Specified\n00:11:22:33:44:55"));
    EXPECT_FALSE(choices[0]->isChecked());
    EXPECT_TRUE(choices[1]->isChecked());   // the stored address

    // Picks the device that was not stored, so the saved address can only have come from this
    // click.
    choices[0]->click();
    EXPECT_EQ(d->selectedMacAddress(), std::optional<QString>(QStringLiteral("66:02:BD:06:18:7B")));
    child<QPushButton>(d, "save")->click();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].printerMacAddress, std::optional<QString>(QStringLiteral("66:02:BD:06:18:7B")));
    EXPECT_TRUE(dialogs.snacks.empty());
}

TEST_F(CategoryPrinterSitting, SearchWithoutAHostShowsTheSearchErrorAndARefusedPermissionShowsTheHint)
{
    // No channel host is installed yet, so the first search has nothing to answer it and must end
    // in the error message.
    auto *d = open(category({{"enable_printing", 1}, {"printer_type", "bluetooth"}}));
    child<QPushButton>(d, "searchDevices")->click();
    waitForScan(d);
    EXPECT_FALSE(d->isScanning());
    // A failed search has to release the button, or the second search below could not be started.
    EXPECT_TRUE(child<QPushButton>(d, "searchDevices")->isEnabled());
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_EQ(dialogs.snacks[0].title, QStringLiteral("❌ Error"));
    EXPECT_TRUE(dialogs.snacks[0].message.startsWith(QStringLiteral("Failed to search for devices : No implementation")))
        << dialogs.snacks[0].message;

    // Now a host with a paired printer exists, so an empty list after the next search comes from
    // the refused permission and not from a lack of devices.
    PrinterChannelHostGuard host;
    host.setPaired({{QStringLiteral("XP-58"), QStringLiteral("66:02:BD:06:18:7B")}});
    ScriptedPermissions permissions;
    permissions.answers[Permission::BluetoothScan] = PermissionStatus::Denied;
    child<QPushButton>(d, "searchDevices")->click();
    waitForScan(d);
    EXPECT_TRUE(d->bluetoothDevices().isEmpty());
    EXPECT_TRUE(child<QLabel>(d, "noDevices")->isVisibleTo(d));
    // Still the one message from the first search: a refusal shows the hint label and adds no
    // error.
    EXPECT_EQ(dialogs.snacks.size(), 1u);
}

// With MORVITH_SHOTS set to a folder, leaves pictures of the dialog in both languages.
TEST_F(CategoryPrinterSitting, PicturesInBothLanguages)
{
    const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "MORVITH_SHOTS not set";
    PrinterChannelHostGuard host;
    host.setPaired({{QStringLiteral("XP-58"), QStringLiteral("66:02:BD:06:18:7B")}, {QString(), QStringLiteral("00:11:22:33:44:55")}});
    for (const char *lang : {"ar", "en"}) {
        Translator::instance().setLanguage(QString::fromLatin1(lang));
        env.services().setLang(QString::fromLatin1(lang));
        // The direction is set by hand before the dialog opens, since the pictures should show the
        // mirrored layout for Arabic.
        window.setLayoutDirection(QString::fromLatin1(lang) == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        auto *d = open(category({{"enable_printing", 1}, {"printer_type", "network"}, {"printer_name", "Kitchen"}}));
        QApplication::processEvents();
        window.grab().save(dir + QStringLiteral("/category_printer_network_%1.png").arg(QString::fromLatin1(lang)));
        // The dialog opens as a network printer, so one opening serves both pictures once the type
        // is switched.
        child<QRadioButton>(d, "typeBluetooth")->click();
        child<QPushButton>(d, "searchDevices")->click();
        QApplication::processEvents();
        window.grab().save(dir + QStringLiteral("/category_printer_bluetooth_%1.png").arg(QString::fromLatin1(lang)));
        // Closes without saving, so the next language starts with a fresh dialog.
        d->cancel();
        QApplication::processEvents();
    }
}

// Answers the paired list only after a pause, as a real host does.
class SlowHost : public ChannelHost {
public:
    // Raised after the pause, so a test can tell a request still waiting from one already
    // answered.
    int answered = 0;
    QCoro::Task<QVariant> handle(QString, QVariant) override
    {
        // Suspends the request and returns to the event loop, leaving a gap in which the dialog
        // can be closed before the reply.
        co_await QCoro::sleepFor(std::chrono::milliseconds(30));
        ++answered;
        co_return QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("XP-58")},
                                           {QStringLiteral("address"), QStringLiteral("66:02:BD:06:18:7B")}}};
    }
};

TEST_F(CategoryPrinterSitting, ASearchEndingAfterTheDialogClosedChangesNothing)
{
    const QString channel = QString::fromLatin1(ThermalPrinterChannel::kChannel);
    // The test holds its own reference, so the counter can still be read after the dialog is gone.
    auto host = std::make_shared<SlowHost>();
    MessageChannels::setHost(channel, host);
    // QPointer turns null when the dialog is deleted, which makes it possible to test for that
    // without touching a dead object.
    QPointer<LocalCategoryPrinterSitting> d = open(category({{"enable_printing", 1}, {"printer_type", "bluetooth"}}));
    child<QPushButton>(d, "searchDevices")->click();
    // The search is marked as running as soon as the click returns, and the disabled button keeps
    // a second one from starting meanwhile.
    EXPECT_TRUE(d->isScanning());
    EXPECT_FALSE(child<QPushButton>(d, "searchDevices")->isEnabled());
    d->cancel();
    // Waits at most 200 x 5 ms, about a second, for a reply due after 30 ms. qWait runs the event
    // loop, which the host's timer needs.
    for (int i = 0; i < 200 && host->answered == 0; ++i)
        QTest::qWait(5);
    // One more round gives whatever follows the reply a chance to run, so that a late message
    // would be seen by the checks below.
    QApplication::processEvents();
    EXPECT_EQ(host->answered, 1);
    EXPECT_TRUE(d.isNull());
    EXPECT_TRUE(dialogs.snacks.empty());
    // The host was registered globally, so it is taken out again; the test for a search without a
    // host relies on none being there.
    MessageChannels::setHost(channel, nullptr);
}

} // namespace
