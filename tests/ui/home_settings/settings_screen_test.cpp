/*
 * Drives the settings pages through the router and checks what they draw against what lands in the
 * settings store. A fixed clock, recorded dialogs and a temporary store stand in for the
 * surroundings. A test usually fills the store, calls open() to build the page from it, then finds
 * widgets by object name, clicks them and reads back the store, the printing controller or the
 * recorded messages. Sections come and go as options change, so a widget that cannot be found is a
 * result in itself. A record saved behind an open page is picked up by calling open() again.
 */
#include "controller/settings/printing_settings_controller.h"
#include "dynamic_currency_image/country_currency_model.h"
#include "core/localization/my_translation.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "screen/local_screen/settings/local_settings.h"
#include "screen/online_screen/settings/online_settings.h"
#include "support/bluetooth_fakes.h"
#include "support/temp_database.h"
#include "widget/general/overlay_layer.h"
#include "widget/settings/settings_switch.h"
#include "widget/settings/settings_view.h"
#include "zatca_settings/ui/zatca_logs_screen.h"
#include "zatca_settings/ui/zatca_settings_screen.h"
#include "zatca_settings/zatca_database.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The clock, dialogs, translator and router are shared by the whole process. The constructor
// points them at this fixture's members, so the order of the steps in the destructor matters as
// much as the order here.
class SettingsScreen : public ::testing::Test {
protected:
    // Noon on 10 March 2025 is the "now" from which ages are counted, such as the 59 minutes since
    // a sync at 11:01.
    SettingsScreen() : clock(QDateTime(QDate(2025, 3, 10), QTime(12, 0)))
    {
        Clock::install(&clock);
        Dialogs::install(&dialogs);
        MyTranslation::install();
        Translator::instance().setLanguage(QStringLiteral("en"));
        // The host and the routes have to be in place before open() asks the router for a page.
        Router::instance().setHost(&host);
        registerAppRoutes(Router::instance());
        host.resize(1000, 800);
        host.show();
    }
    ~SettingsScreen() override
    {
        // Pages go first, and settle() runs their deferred deletion while the fake clock and
        // dialogs are still installed, so a page that uses them while closing still finds them.
        Router::instance().clearPages();
        settle();
        Translator::instance().setLanguage(QString());
        QApplication::setLayoutDirection(Qt::LeftToRight);
        // Both pointers lead to members of this fixture, so they are withdrawn before those
        // members are destroyed.
        Dialogs::install(nullptr);
        Clock::install(nullptr);
    }

    static void settle()
    {
        // processEvents() does not deliver deferred deletions when no event loop is running, so
        // they are sent by hand. The second pass handles whatever the deletions themselves queued.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    SettingsView *open(const QString &route = QStringLiteral("/localSettings"))
    {
        // Going through another route first takes the earlier settings page away, so a second
        // open() in one test builds a new view from the current store. Pointers taken from the
        // earlier view must not be used afterwards.
        Router::instance().clearAllAndOpen(QStringLiteral("/aboutPage"));
        settle();
        Router::instance().clearAllAndOpen(route);
        settle();
        QWidget *page = Router::instance().currentPage();
        SettingsView *v = page ? page->findChild<SettingsView *>() : nullptr;
        // The ASSERT macros need a function returning void, so a missing view is recorded as a
        // failure here and the null pointer is still returned.
        EXPECT_NE(v, nullptr);
        // The e-invoicing status is read on the database worker, then drawn.
        if (v && QTest::qWaitFor([&] { return !v->readingEInvoicing(); }, 5000))
            settle();
        // If the status is still being read after five seconds, the view is returned as it stands,
        // and the test's own checks show what is missing.
        return v;
    }

    template <class T = QWidget>
    T *find(SettingsView *v, const QString &name)
    {
        // Gives null when no child has both this type and this name. Tests rely on that to show
        // that a section is not drawn.
        return v->findChild<T *>(name);
    }

    SettingsSwitch *toggle(SettingsView *v, const QString &key)
    {
        // A switch is named after the store key it edits, so the same key serves for finding the
        // switch and for reading the stored value.
        return find<SettingsSwitch>(v, QStringLiteral("switch:") + key);
    }

    // Clicks and lets the queued redraw happen.
    void click(QAbstractButton *b)
    {
        // A failed ASSERT leaves click() only, not the test that called it: the failure is
        // recorded and the test goes on with its next line.
        ASSERT_NE(b, nullptr);
        b->click();
        settle();
    }

    void shot(const QString &name)
    {
        // Pictures are written only when the variable names a folder, so an ordinary run leaves no
        // files behind.
        const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
        if (dir.isEmpty())
            return;
        settle();
        host.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // Members are destroyed in reverse order, so the store, declared first, outlives the clock,
    // the dialogs and the host with its pages.
    TempDatabase db;
    FixedClock clock;
    RecordingDialogs dialogs;
    QStackedWidget host;
};

TEST_F(SettingsScreen, AnEmptyStoreShowsTheDefaultsAndWritesNothing)
{
    SettingsView *v = open();
    const QStringList before = db.store().keys();
    // Unset options show what the screens reading them do: the item form's and the paper's
    // off; the number pad, the stock alert and the e-invoicing link (the customer forms
    // check the VAT number) on.
    for (const char *key : {"use_custom_keyboard", "low_stock_warning", "link_zatca"}) {
        ASSERT_NE(toggle(v, key), nullptr) << key;
        EXPECT_TRUE(toggle(v, key)->isChecked()) << key;
    }
    for (const char *key : {"show_images", "use_barcode", "use_units", "use_additions", "use_stamp", "use_invoice_barcode",
                            "allow_negative_stock"}) {
        ASSERT_NE(toggle(v, key), nullptr) << key;
        EXPECT_FALSE(toggle(v, key)->isChecked()) << key;
    }
    // The fixed price row depends on use_units, which is unset here, so the switch is absent
    // rather than off.
    EXPECT_EQ(toggle(v, "use_fixed_price"), nullptr);
    ASSERT_NE(find<QLineEdit>(v, "lowStockThreshold"), nullptr);
    // The stock alert counts as on when unset, so its threshold field is drawn, with 10 as the
    // value shown for a missing key.
    EXPECT_EQ(find<QLineEdit>(v, "lowStockThreshold")->text(), QStringLiteral("10"));
    EXPECT_NE(find(v, "linkZatcaSection"), nullptr);
    EXPECT_EQ(find(v, "zatcaSection"), nullptr);   // link_zatca unset: shown on, no status section until stored
    EXPECT_EQ(db.store().keys(), before);
    shot(QStringLiteral("settings_defaults_en"));
}

TEST_F(SettingsScreen, UnitsBringTheFixedPriceRowOnlyWhenStoredTrue)
{
    SettingsView *v = open();
    EXPECT_EQ(toggle(v, "use_fixed_price"), nullptr);
    click(toggle(v, "use_units"));
    // The getters return an optional, so this tells a stored true from a key that was never
    // written. A plain bool would hide that difference.
    EXPECT_EQ(db.store().getBool("use_units"), std::optional<bool>(true));
    ASSERT_NE(toggle(v, "use_fixed_price"), nullptr);
    EXPECT_FALSE(toggle(v, "use_fixed_price")->isChecked());
    click(toggle(v, "use_fixed_price"));
    EXPECT_EQ(db.store().getBool("use_fixed_price"), std::optional<bool>(true));
    click(toggle(v, "use_fixed_price"));
    EXPECT_EQ(db.store().getBool("use_fixed_price"), std::optional<bool>(false));
    click(toggle(v, "use_units"));
    // Turning units off removes the row but not its value: the false stored two clicks earlier is
    // still there, ready for when units come back.
    EXPECT_EQ(toggle(v, "use_fixed_price"), nullptr);
    EXPECT_EQ(db.store().getBool("use_fixed_price"), std::optional<bool>(false));   // kept
}

TEST_F(SettingsScreen, StockControlThresholdAndTheNegativeStockWarning)
{
    SettingsView *v = open();
    QLineEdit *field = find<QLineEdit>(v, "lowStockThreshold");
    // The field starts with the default 10. Selecting it and deleting empties the text, then the
    // keys build "2" and "25", and the store follows each one without a Save.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_FALSE(db.store().contains("low_stock_threshold"));   // an empty text writes nothing
    QTest::keyClick(field, Qt::Key_2);
    EXPECT_EQ(db.store().getInt("low_stock_threshold"), std::optional<qint64>(2));
    QTest::keyClick(field, Qt::Key_5);
    EXPECT_EQ(db.store().getInt("low_stock_threshold"), std::optional<qint64>(25));
    // A decimal point is no part of a whole threshold: the stored number stays 25, and the field
    // drawn again below shows "25" too.
    QTest::keyClick(field, Qt::Key_Period);
    EXPECT_EQ(db.store().getInt("low_stock_threshold"), std::optional<qint64>(25));

    click(toggle(v, "low_stock_warning"));
    // Switching the alert off takes the box away and leaves 25 in the store, which is where the
    // new field gets its text once the alert is on again.
    EXPECT_EQ(find(v, "thresholdBox"), nullptr);
    EXPECT_EQ(db.store().getInt("low_stock_threshold"), std::optional<qint64>(25));
    click(toggle(v, "low_stock_warning"));
    EXPECT_EQ(find<QLineEdit>(v, "lowStockThreshold")->text(), QStringLiteral("25"));

    // Turning negative stock on warns once; turning it off says nothing.
    click(toggle(v, "allow_negative_stock"));
    EXPECT_EQ(db.store().getBool("allow_negative_stock"), std::optional<bool>(true));
    QList<OverlayLayer *> layers = OverlayLayer::openLayers(host.window());
    // ASSERT rather than EXPECT, because the lines below index the list and would read past its
    // end if no warning had opened.
    ASSERT_EQ(layers.size(), 1);
    EXPECT_EQ(layers[0]->findChild<QLabel *>("warningText")->text(), trKey("1840"));
    shot(QStringLiteral("settings_negative_stock_warning_en"));
    layers[0]->findChild<QPushButton *>("understood")->click();
    settle();
    EXPECT_TRUE(OverlayLayer::openLayers(host.window()).isEmpty());
    click(toggle(v, "allow_negative_stock"));
    EXPECT_EQ(db.store().getBool("allow_negative_stock"), std::optional<bool>(false));
    EXPECT_TRUE(OverlayLayer::openLayers(host.window()).isEmpty());
}

TEST_F(SettingsScreen, WidthDecidesColumnsAndMargins)
{
    SettingsView *v = open();
    // Both bounds are exclusive: 1201 gives two columns and 1200 does not, 601 gives the wide
    // margin of 24 and 600 the narrow one of 16.
    const std::tuple<int, bool, int> cases[] = {{1201, true, 24}, {1200, false, 24}, {601, false, 24}, {600, false, 16}};
    for (const auto &[width, side, margin] : cases) {
        EXPECT_EQ(SettingsView::sideBySide(width), side) << width;
        EXPECT_EQ(SettingsView::margin(width), margin) << width;
    }
    // The static functions above only compute. Resizing a live view shows that it applies the rule
    // again when its width changes, from 1300 with two columns to 900 with one.
    v->resize(1300, 700);
    settle();
    EXPECT_TRUE(v->showsSideBySide());
    v->resize(900, 700);
    settle();
    EXPECT_FALSE(v->showsSideBySide());
}

TEST_F(SettingsScreen, PrintingSectionsFollowTheControllerAndSaveWritesThem)
{
    // "USB" is not among the choices of the box. The screen falls back to showing PDF, but the
    // controller keeps the stored word, and the save at the end must write "USB" back because
    // nobody picked another type.
    db.store().setString("printer_type", "USB");
    SettingsView *v = open();
    auto *c = Registry::instance().find<LocalPrintingSettingsController>();
    ASSERT_NE(c, nullptr);
    QComboBox *type = find<QComboBox>(v, "printerType");
    EXPECT_EQ(type->currentText(), QStringLiteral("PDF"));   // unknown type shows the first choice
    EXPECT_EQ(c->printerType(), QStringLiteral("USB"));
    // A4: copies and return policy; no thermal width.
    EXPECT_NE(find(v, "a4Copies.value"), nullptr);
    EXPECT_NE(toggle(v, "print_return_policy"), nullptr);
    EXPECT_EQ(find(v, "thermalPaperSize"), nullptr);
    EXPECT_NE(find(v, "otherSection"), nullptr);

    // Nothing is stored for the copies, so the count starts at 1 and two clicks bring it to 3. The
    // number stays in the controller until Save.
    click(find<QToolButton>(v, "copies.plus"));
    click(find<QToolButton>(v, "copies.plus"));
    EXPECT_EQ(find<QLabel>(v, "copies.value")->text(), QStringLiteral("3"));
    click(find<QToolButton>(v, "a4Copies.minus"));
    EXPECT_EQ(find<QLabel>(v, "a4Copies.value")->text(), QStringLiteral("1"));

    QComboBox *paper = find<QComboBox>(v, "paperSize");
    paper->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it to reach the view's handler.
    Q_EMIT paper->activated(1);
    settle();
    // The paper is held as this Arabic word even though the screen is in English: it is a stored
    // value, not a translated label.
    EXPECT_EQ(c->paperSize(), QStringLiteral("حراري"));
    EXPECT_NE(find(v, "thermalPaperSize"), nullptr);
    EXPECT_NE(toggle(v, "print_cashier_copy"), nullptr);
    EXPECT_EQ(find(v, "a4Copies.value"), nullptr);
    EXPECT_EQ(toggle(v, "print_return_policy"), nullptr);

    // The return policy writes at once, without Save.
    paper = find<QComboBox>(v, "paperSize");
    // The handler goes by the index carried in the signal, so the selection need not be moved
    // first. Index 0 brings the A4 sections back.
    Q_EMIT paper->activated(0);
    settle();
    click(toggle(v, "print_return_policy"));
    // One click stores false, which means the unset option was shown as on.
    EXPECT_EQ(db.store().getBool("print_return_policy"), std::optional<bool>(false));

    EXPECT_EQ(find(v, "reselectPrinter"), nullptr);
    click(toggle(v, "auto_print"));
    // The button exists only while automatic printing is on. It clears printer_configured in the
    // store at once and reports it with a message.
    ASSERT_NE(find(v, "reselectPrinter"), nullptr);
    db.store().setBool("printer_configured", true);
    click(find<QPushButton>(v, "reselectPrinter"));
    EXPECT_EQ(db.store().getBool("printer_configured"), std::optional<bool>(false));
    ASSERT_FALSE(dialogs.snacks.empty());
    EXPECT_EQ(dialogs.snacks.back().title, trKey("1896"));

    // The copies were raised to 3 above, yet the key is still absent. That shows the controller's
    // values reach the store through Save, unlike the return policy.
    EXPECT_FALSE(db.store().contains("number_of_copies"));
    click(find<QPushButton>(v, "saveSettings"));
    EXPECT_EQ(db.store().getInt("number_of_copies"), std::optional<qint64>(3));
    EXPECT_EQ(db.store().getString("printer_type"), std::optional<QString>("USB"));   // not picked: kept
    EXPECT_EQ(db.store().getBool("auto_print"), std::optional<bool>(true));
    EXPECT_EQ(dialogs.snacks.back().title, trKey("107"));
    EXPECT_EQ(dialogs.snacks.back().message, trKey("341"));
}

TEST_F(SettingsScreen, BluetoothSectionSearchConnectTestAndDisconnect)
{
    // This local hides the fixture's member of the same name: in this test "host" is the fake
    // printer channel, while open() and shot() still use the widget.
    PrinterChannelHostGuard host;
    host.setPaired({{"XP-58", "66:02:BD:06:18:7B"}, {"", "00:11:22:33:44:55"}});
    host->replies.insert("isConnected", true);
    db.store().setString("printer_type", "Bluetooth");
    SettingsView *v = open();
    auto *c = Registry::instance().find<LocalPrintingSettingsController>();
    // With no settling time the connection is complete by the time click() returns, so the state
    // can be checked on the next line.
    c->setConnectSettleTime(std::chrono::milliseconds(0));
    ASSERT_NE(find(v, "bluetoothSection"), nullptr);
    EXPECT_EQ(find<QLabel>(v, "bluetoothState")->text(), trKey("1537"));
    EXPECT_EQ(find(v, "testBluetooth"), nullptr);

    click(find<QPushButton>(v, "searchBluetooth"));
    ASSERT_NE(find(v, "device:1"), nullptr);
    // The second paired device has an empty name, so its button is announced with a translated
    // text instead.
    EXPECT_EQ(find<QPushButton>(v, "device:1")->accessibleName(), trKey("457"));
    click(find<QPushButton>(v, "device:0"));
    EXPECT_TRUE(c->isBluetoothConnected());
    EXPECT_EQ(find<QLabel>(v, "bluetoothState")->text(), trKey("1536"));
    EXPECT_TRUE(find<QPushButton>(v, "device:0")->property("selected").toBool());
    shot(QStringLiteral("settings_bluetooth_connected_en"));

    // Earlier calls are dropped so that an empty list proves that pressing the selected device
    // sent nothing to the channel.
    host->calls.clear();
    click(find<QPushButton>(v, "device:0"));   // the selected one: nothing
    EXPECT_TRUE(host->calls.empty());
    click(find<QPushButton>(v, "testBluetooth"));
    // The test print ends with the paper cut, so that is the last call the channel receives.
    EXPECT_EQ(host->methods().last(), QStringLiteral("paperCut"));

    click(find<QToolButton>(v, "disconnectBluetooth"));
    EXPECT_FALSE(c->isBluetoothConnected());
    EXPECT_EQ(find(v, "testBluetooth"), nullptr);
    EXPECT_TRUE(find<QPushButton>(v, "device:0")->property("selected").toBool());   // address still held

    // Another type hides the section.
    QComboBox *type = find<QComboBox>(v, "printerType");
    Q_EMIT type->activated(0);
    settle();
    EXPECT_EQ(find(v, "bluetoothSection"), nullptr);
}

TEST_F(SettingsScreen, EInvoicingSectionsByCountryLinkAndRecord)
{
    db.store().setBool("link_zatca", true);
    SettingsView *v = open();
    ASSERT_NE(find(v, "zatcaSection"), nullptr);
    EXPECT_NE(find(v, "zatcaDisabled"), nullptr);   // no record: not active
    EXPECT_EQ(find(v, "zatcaLogsEntry"), nullptr);
    EXPECT_EQ(find<QPushButton>(v, "zatcaSettingsEntry")->accessibleName(), trKey("1619"));

    ZatcaDatabase zatca;
    ZatcaSettings record;
    record.isActive = true;
    record.isProduction = true;
    // With the clock fixed at 12:00, a sync at 11:01 is 59 minutes old, the number expected in the
    // text below.
    record.lastSync = QDateTime(QDate(2025, 3, 10), QTime(11, 1));
    zatca.saveSettings(record);
    // The open page read the status before the record was saved, so the page is opened again to
    // show it.
    v = open();
    EXPECT_EQ(find<QLabel>(v, "zatcaEnvironment")->text(), trKey("1616") + ": " + trKey("1392"));
    EXPECT_EQ(find<QLabel>(v, "zatcaLastSync")->text(),
              trKey("1617") + ": " + trKey("1624") + " 59 " + trKey("1625"));
    ASSERT_NE(find(v, "zatcaLogsEntry"), nullptr);
    shot(QStringLiteral("settings_zatca_active_en"));
    click(find<QPushButton>(v, "zatcaLogsEntry"));
    EXPECT_NE(qobject_cast<ZatcaLogsScreen *>(Router::instance().currentPage()), nullptr);
    Router::instance().back();
    settle();

    // Another country: no link section, the status section still shows.
    CountryCurrency emirates = countryCurrencies().first();
    emirates.countryCode = QStringLiteral("AE");
    db.store().setString("selected_country", QString::fromStdString(emirates.toJson().dump()));
    v = open(QStringLiteral("/onlineSettings"));
    EXPECT_EQ(find(v, "linkZatcaSection"), nullptr);
    // link_zatca is still stored as true and the record is still active, so the status section
    // does not depend on the country as the link section does.
    EXPECT_NE(find(v, "zatcaSection"), nullptr);
    EXPECT_NE(Registry::instance().find<OnlinePrintingSettingsController>(), nullptr);
}

TEST_F(SettingsScreen, ASaveTheStoreRefusesShowsAnErrorInsteadOfEndingTheProgram)
{
    class RefusingStore : public MemorySettingsStore {
    public:
        // Only writing a string fails. The other operations keep working from memory, so the page
        // can open and the error appears at Save.
        void setString(const QString &, const QString &) override { throw std::runtime_error("disk full"); }
    };
    // The registered services are replaced before open(), so that the page and its controller are
    // built on the store that refuses.
    Registry::instance().remove<MyServices>();
    initialServices(std::make_unique<RefusingStore>());
    SettingsView *v = open();
    click(find<QPushButton>(v, "saveSettings"));
    // Exactly one message: the error, with the exception's own text, and no success message beside
    // it.
    ASSERT_EQ(dialogs.snacks.size(), 1u);
    EXPECT_EQ(dialogs.snacks[0].title, trKey("105"));
    EXPECT_EQ(dialogs.snacks[0].message, QStringLiteral("disk full"));
}

TEST_F(SettingsScreen, PicturesInArabic)
{
    if (qEnvironmentVariableIsEmpty("MORVITH_SHOTS"))
        GTEST_SKIP() << "MORVITH_SHOTS not set";
    Translator::instance().setLanguage(QStringLiteral("ar"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    db.store().setString("paper_size", "حراري");
    db.store().setBool("use_units", true);
    host.resize(1280, 900);
    open();
    shot(QStringLiteral("settings_ar"));
    // The host goes from 1280, above the two-column bound of 1200, to 500, below the margin bound
    // of 600, without opening the page again.
    host.resize(500, 900);
    shot(QStringLiteral("settings_narrow_ar"));

    PrinterChannelHostGuard channel;
    channel.setPaired({{"XP-58", "66:02:BD:06:18:7B"}, {"", "00:11:22:33:44:55"}});
    channel->replies.insert("isConnected", true);
    db.store().setString("printer_type", "Bluetooth");
    // The stored address equals that of the first paired device.
    db.store().setString("bluetooth_printer_address", "66:02:BD:06:18:7B");
    db.store().setString("bluetooth_printer_name", "XP-58");
    for (const char *lang : {"ar", "en"}) {
        Translator::instance().setLanguage(QString::fromLatin1(lang));
        // Language and layout direction are separate settings, so both are set before open()
        // builds the page for this pass.
        QApplication::setLayoutDirection(QString::fromLatin1(lang) == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        host.resize(1000, 900);
        SettingsView *v = open();
        click(find<QPushButton>(v, "searchBluetooth"));
        QScrollArea *scroll = v->findChild<QScrollArea *>();
        // A shot holds only what the host shows at that moment, so the page is scrolled to each
        // section before its picture is taken.
        scroll->ensureWidgetVisible(find(v, "bluetoothSection"), 0, 0);
        shot(QStringLiteral("settings_bluetooth_%1").arg(QString::fromLatin1(lang)));
        scroll->ensureWidgetVisible(find(v, "saveSettings"), 0, 0);
        shot(QStringLiteral("settings_bottom_%1").arg(QString::fromLatin1(lang)));
    }
}

} // namespace
