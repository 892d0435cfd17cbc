// The Arabic counter screen in both modes as a person types into it: a Latin name, an
// Arabic name and digits keyed into each of its text fields land in the field, and the
// value starts at the right edge whatever its script.
#include "core/localization/locale_controller.h"
#include "core/localization/my_translation.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add.h"
#include "screen/online_screen/online_sales_invoice/online_sales_invoice_add.h"
#include "support/key_stream.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_station_replies.h"
#include "support/temp_database.h"
#include "widget/general/placeholder_page.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs the same typing test on the local and the online sales screen, the mode chosen by the test
// parameter. SetUp seeds a signed-in cashier and one tea item in both the temporary database and
// the loopback server, switches to Arabic, and registers the routes. The test then opens the
// screen, collects its editable fields and types into each. TearDown takes the screen down first,
// then resets the process-wide state that SetUp changed.
class ArabicSalesScreenTyping : public ::testing::TestWithParam<const char *> {
protected:
    // The parameter is a plain char pointer; wrapping it in QByteArray makes == compare the text,
    // not the address.
    bool online() const { return QByteArray(GetParam()) == "online"; }
    QString route() const { return online() ? QStringLiteral("/onlineSalesInvoiceAdd") : QStringLiteral("/localSalesInvoiceAdd"); }

    void SetUp() override
    {
        Dialogs::install(&dialogs);
        Clock::install(&clock);
        MyTranslation::install();
        for (const auto &[k, v] : {std::pair{"id", "7"}, {"userName", "cashier"}, {"name", "Cashier"}, {"userType", "user"},
                                   {"selected_branch_id", "3"}, {"local_step", "2"}})
            db.store().setString(k, v);
        const qint64 drinks = db.addCategory("مشروبات", "Drinks");
        db.addUnit(db.addItem(drinks, "شاي", "Tea", "6281000000011"), "حبة", "Piece", 2.5, 10);
        connectToLoopback(server);
        replyAsBranchThreeServer(server, QStringLiteral("sales_invoice"));
        server.reply("/api/sales_invoice/viewallinvoiceitems.php", {.body = R"({"status":"success","data":[
            {"items_id":"11","items_name_ar":"شاي","items_name_en":"Tea","items_barcode":"6281000000011","items_categories_id":"4",
             "units":[{"unit_name_ar":"حبة","unit_name_en":"Piece","unit_price":"2.5"}]}]})"});
        LocaleController::ensure().changLanguage(QStringLiteral("ar"));
        QApplication::setLayoutDirection(Qt::RightToLeft);
        Router &router = Router::instance();
        router.clearPages();
        router.setHost(window.pages());
        router.addPage({route(), online() ? &OnlineSalesInvoiceAdd::create : &LocalSalesInvoiceAdd::create, {}});
        // TearDown opens /onlineHome in both modes, so that route has to exist even when the local
        // screen is tested.
        for (const char *path : {"/localSalesInvoiceView", "/onlineSalesInvoiceView", "/onlineHome"})
            router.addPage({QString::fromLatin1(path), [](const QVariantMap &) { return new PlaceholderPage(QStringLiteral("419")); }, {}});
        window.resize(1280, 800);
    }
    void TearDown() override
    {
        Router::instance().clearAllAndOpen(QStringLiteral("/onlineHome"));
        // Runs the pending deleteLater deletions now, while the database, server and dialogs the
        // screen may use still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Router::instance().clearPages();
        window.hide();
        QApplication::processEvents();
        Registry::instance().clear();
        // The clock and dialogs are members of this fixture, so the global pointers to them are
        // dropped before they are destroyed.
        Clock::install(nullptr);
        Dialogs::install(nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
        Translator::instance().setLanguage(QString());
    }

    // Members are destroyed in reverse order: the window goes first and the database last.
    TempDatabase db;
    RecordingDialogs dialogs;
    FixedClock clock{QDateTime(QDate(2026, 3, 1), QTime(10, 0))};
    LoopbackServer server;
    MainWindow window;
};

TEST_P(ArabicSalesScreenTyping, EachFieldTakesLatinArabicAndDigitsStartingAtTheRight)
{
    ASSERT_TRUE(Router::instance().clearAllAndOpen(route()));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // At least 300 ms in all, with events running, before the fields are collected.
    for (int i = 0; i < 5; ++i) {
        QTest::qWait(60);
        QApplication::processEvents();
    }
    QPointer<QWidget> screen = Router::instance().currentPage();
    ASSERT_FALSE(screen.isNull());
    // QPointer turns null if typing deletes a widget, so the checks below fail cleanly instead of
    // reading a dead object.
    QList<QPointer<QLineEdit>> fields;
    // An editable combo box holds a line edit of its own, which the parent check leaves out.
    for (QLineEdit *edit : screen->findChildren<QLineEdit *>())
        if (edit->isVisibleTo(screen) && edit->isEnabled() && !edit->isReadOnly() && !qobject_cast<QComboBox *>(edit->parentWidget()))
            fields << edit;
    // Without a minimum, an empty list would let the loop below pass with nothing tested.
    ASSERT_GE(fields.size(), 2) << "the search and the note";
    key_stream::KeyStream keys(&window);
    for (const QPointer<QLineEdit> &edit : fields) {
        ASSERT_FALSE(edit.isNull());
        const std::string name = edit->accessibleName().toStdString();
        for (const QString &typed : {QStringLiteral("Ahmed"), QStringLiteral("أحمد"), QStringLiteral("2026")}) {
            SCOPED_TRACE(name + " <- " + typed.toStdString());
            // Each text needs an empty field: without this, "2026" would be added to the text
            // typed before it.
            edit->clear();
            // The key stream is given only the window, so focus decides which field receives the
            // keys.
            edit->setFocus(Qt::TabFocusReason);
            keys.type(typed);
            ASSERT_FALSE(screen.isNull());
            ASSERT_FALSE(edit.isNull());
            if (edit->validator())
                continue;   // a number field keeps its own rules and alignment
            EXPECT_EQ(edit->text(), typed);
            // Position 0 is where the value starts. In a field 300 wide, a cursor centred at 290
            // passes, while one at 150 does not, as the comparison is strict.
            edit->setCursorPosition(0);
            const bool atRight = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() > edit->width() / 2;
            // Both flags are required: in a right-to-left layout Qt mirrors a plain AlignRight to
            // the left, and AlignAbsolute prevents that.
            const bool setRight = edit->alignment().testFlags(Qt::AlignRight | Qt::AlignAbsolute);
            EXPECT_TRUE(atRight || setRight) << "a value at the left";
        }
        edit->clear();
    }
}

// The generator names the cases by mode, so they end in /local and /online instead of /0 and /1.
INSTANTIATE_TEST_SUITE_P(BothModes, ArabicSalesScreenTyping, ::testing::Values("local", "online"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
