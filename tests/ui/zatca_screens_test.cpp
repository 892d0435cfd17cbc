/*
 * Drives the ZATCA settings screen, the log screen and the pending-documents banner through their
 * widgets, against a fake gateway, a temporary database and a fixed clock. The base fixture
 * installs the clock and the dialog recorder, stores the fake gateway's address as the host, and
 * offers helpers that find a widget by object name, click it and wait. A test scripts gateway
 * replies by path, acts on a screen, then compares the recorded snacks, the stored rows and the
 * requests the gateway received. Screens and banner load their data asynchronously, so each must
 * be waited for after opening or refreshing, before its state is checked. One derived fixture
 * starts from a seller already activated, another runs one long story with and without an early
 * sale.
 */
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ui/router.h"
#include "support/coro_wait.h"
#include "support/tea_sale.h"
#include "support/temp_database.h"
#include "support/zatca_authority.h"
#include "support/zatca_fake_gateway.h"
#include "support/zatca_seller.h"
#include "support/zatca_support.h"
#include "zatca_settings/ui/zatca_logs_screen.h"
#include "zatca_settings/zatca_station.h"
#include "zatca_settings/ui/zatca_pending_invoices_widget.h"
#include "zatca_settings/ui/zatca_settings_screen.h"
#include "zatca_settings/zatca_api_service.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_invoice_service.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The banner reads on the database worker: its answer is in once it is not reading.
void readBanner(const ZatcaPendingInvoicesWidget &banner)
{
    // qWaitFor keeps the event loop running, so the worker's answer can be delivered; 5000 ms is
    // the upper limit, not a fixed delay. A timeout marks the test as failed but returns from this
    // helper alone: the calling test goes on to its next line.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !banner.reading(); }, 5000));
}

using namespace std::chrono_literals;
using Reply = ZatcaFakeGateway::Reply;

// Replies and recorded requests are matched by full path, so a test must script the prefix its
// settings lead to: the sandbox one while isProduction is false, the core one once it is true.
const QByteArray kSandbox = "/e-invoicing/developer-portal";
const QByteArray kCore = "/e-invoicing/core";

class ZatcaScreens : public ::testing::Test {
protected:
    ZatcaScreens() : clock(QDateTime(QDate(2024, 3, 12), QTime(9, 0), Qt::LocalTime))
    {
        // The body runs after all members are built, so the pointers installed here refer to
        // finished objects. The time is fixed at 2024-03-12 09:00 and moves on only through
        // advanceSecs; expected texts such as "(2024-03-12 09:00)" depend on it.
        Clock::install(&clock);
        Dialogs::install(&dialogs);
        // The host is a stored setting and not an argument of the screens, which is how a test can
        // point an open screen at another address between two clicks.
        t.store().setString(ZatcaAPIService::kHostKey, gateway.host());
    }
    ~ZatcaScreens() override
    {
        // A destructor's body runs before the members are destroyed, so both globals are taken
        // back while clock and dialogs still exist.
        Dialogs::install(nullptr);
        Clock::install(nullptr);
        // Delivers what is still queued while the database and the gateway are alive, instead of
        // leaving it for the next test's event loop.
        QApplication::processEvents();
    }

    // Searches the whole tree below root for an object with this name that is also a T. A miss is
    // reported with the name, and the null is still returned; callers chain on the result, so name
    // and type must both match the screen's.
    template <class T>
    T *find(QWidget *root, const QString &name)
    {
        T *w = root->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    // Returns as soon as the click has been handled. Use it where the effect is immediate, such as
    // a warning or a change of step, and act where the screen has to finish something first. Qt
    // ignores click() on a disabled button.
    void click(QWidget *root, const QString &name) { find<QAbstractButton>(root, name)->click(); }

    // The screen reads the stored settings on the database worker: they are in once it is not busy.
    void opened(const ZatcaSettingsScreen &screen)
    {
        // Until the stored settings are in, the fields and record() don't yet show them, so each
        // test calls this right after building a screen.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.isBusy(); }, 5000));
    }

    // Clicks and waits for the action to end.
    void act(ZatcaSettingsScreen &screen, const QString &name)
    {
        // The spy has to exist before the click, or a signal emitted during the click itself would
        // be missed.
        QSignalSpy finished(&screen, &ZatcaSettingsScreen::actionFinished);
        click(&screen, name);
        // wait() looks for a further emission and ignores those already counted, so it would run
        // into its timeout if the action had ended inside the click.
        if (finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(5000)) << name.toStdString();
        }
    }

    // Reading also empties the recorder, so each comparison covers just the messages since the
    // previous call, and a bare call throws away what has piled up. Each entry has the form "title
    // / message".
    QStringList snackTexts()
    {
        QStringList texts;
        for (const auto &s : dialogs.snacks)
            texts << s.title + " / " + s.message;
        dialogs.snacks.clear();
        return texts;
    }

    void fillCompany(ZatcaSettingsScreen &screen, const QStringList &values)
    {
        // Value i goes to the field named zatcaField followed by i. A shorter list leaves the
        // remaining fields as they were: seven values fill fields 0 to 6 and don't touch field 7.
        for (int i = 0; i < values.size(); ++i)
            find<QLineEdit>(&screen, QStringLiteral("zatcaField%1").arg(i))->setText(values[i]);
    }

    // Counts the recorded requests whose path is exactly this one; a longer path with the same
    // prefix doesn't count. gateway.clear() starts the count again.
    int requestsTo(const QByteArray &path)
    {
        int n = 0;
        for (const auto &r : gateway.requests())
            n += r.path == path;
        return n;
    }

    // Members are built in this order and destroyed in reverse. t comes before store, which works
    // on the same database without being handed it: rows written with store.saveLog are read back
    // through t.db().
    FixedClock clock;
    TempDatabase t;
    RecordingDialogs dialogs;
    ZatcaFakeGateway gateway;
    ZatcaDatabase store;
    // Sets the language of the texts for the fixture's lifetime. A test may open an inner scope
    // with "ar"; when that ends, the texts are English again.
    ZatcaScopedTexts english{QStringLiteral("en")};
    // In the order of zatcaField0 to zatcaField7. The value at index 2, "abc", is the one that
    // comes back from the store as vatNumber.
    const QStringList company = {"متجر الأمل", "Hope Store", "abc", "1234", "King Fahd", "Olaya", "Riyadh", "12345"};
};

// One long test because each step feeds the next: leaving step 2 needs the CSR, leaving step 3
// needs the CSID, and the activation sends back the request number that came with the CSID.
TEST_F(ZatcaScreens, OnboardingWalksTheFourSteps)
{
    ZatcaSettingsScreen screen;
    opened(screen);
    screen.setGatewayTimeouts(500ms, 500ms);
    EXPECT_EQ(screen.currentStep(), 0);
    EXPECT_EQ(screen.record().country, "SA");
    EXPECT_FALSE(screen.record().isProduction);
    EXPECT_FALSE(screen.record().isActive);
    EXPECT_EQ(find<QLabel>(&screen, "zatcaStepCircle4")->text(), "4");
    EXPECT_TRUE(find<QLineEdit>(&screen, "zatcaField0")->text().isEmpty());

    // Step 1: one empty field keeps the step and stores nothing.
    fillCompany(screen, company.mid(0, 7));
    // mid(0, 7) above leaves zatcaField7 empty. The refusal is given within the click, so its
    // snack can be read at once; the accepted step below stores data and is therefore waited for
    // with act.
    click(&screen, "zatcaNext");
    EXPECT_EQ(snackTexts(), QStringList{"Warning / Please Fill in All Required Fields"});
    EXPECT_EQ(screen.currentStep(), 0);
    EXPECT_FALSE(store.getSettings().has_value());
    fillCompany(screen, company);
    act(screen, "zatcaNext");
    EXPECT_EQ(snackTexts(), QStringList{"Success / Settings saved successfully"});
    EXPECT_EQ(screen.currentStep(), 1);
    ASSERT_TRUE(store.getSettings().has_value());
    EXPECT_EQ(store.getSettings()->vatNumber, QStringLiteral("abc"));
    EXPECT_EQ(find<QLabel>(&screen, "zatcaStepCircle1")->text(), "✓");

    // Step 2: the CSR.
    click(&screen, "zatcaNext");
    EXPECT_EQ(snackTexts(), QStringList{"Warning / Please Generate CSR First Before Proceeding to Step 1 Next"});
    act(screen, "zatcaGenerateCsr");
    EXPECT_EQ(snackTexts(), QStringList{"Success / CSR Generated Successfully"});
    const QString csr = store.getSettings()->csr.value_or(QString());
    // What is stored is the base64 of the whole PEM text, header line included, so it has to be
    // decoded once before the PEM marker can be seen.
    EXPECT_TRUE(QByteArray::fromBase64(csr.toLatin1()).startsWith("-----BEGIN CERTIFICATE REQUEST-----"));
    EXPECT_EQ(find<QLabel>(&screen, "zatcaCsrText")->text().remove('\n'), csr);   // shown in lines
    click(&screen, "zatcaCopyCsr");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), csr);
    EXPECT_EQ(snackTexts(), QStringList{"Success / Copied"});
    click(&screen, "zatcaNext");
    EXPECT_EQ(screen.currentStep(), 2);

    // Step 3: nothing is sent without a one-time password.
    click(&screen, "zatcaNext");
    EXPECT_EQ(snackTexts(), QStringList{"Warning / Please obtain the CSID first before proceeding to the next step"});
    click(&screen, "zatcaGetCsid");
    EXPECT_EQ(snackTexts(), QStringList{"Warning / Please Enter OTP First"});
    // The missing password is noticed before any call is made, so the gateway has recorded nothing
    // at all up to here.
    EXPECT_TRUE(gateway.requests().empty());

    // For the connection test a 401 counts as success, as it shows that a gateway is there and
    // answering, while a 500 counts as a failed connection. Scripting a path again replaces its
    // earlier reply.
    gateway.reply(kSandbox + "/compliance", {401});
    act(screen, "zatcaTestConnection");
    EXPECT_EQ(snackTexts(), QStringList{"Success / Connection Successful"});
    gateway.reply(kSandbox + "/compliance", {500});
    act(screen, "zatcaTestConnection");
    EXPECT_EQ(snackTexts(), QStringList{"❌ Error / Connection Failed"});

    // Typing reaches record() at once; the stored otp is checked after the CSID has been obtained.
    find<QLineEdit>(&screen, "zatcaOtp")->setText("123456");
    EXPECT_EQ(screen.record().otp, QStringLiteral("123456"));
    // The gateway answers with a certificate for the station's key.
    const QByteArray token = zatca_authority::certificateFor(ZatcaStation(t.store()).privateKey()).toBase64();
    // This one answer supplies later values: requestID 77 returns in the activation request, the
    // token and COMP-SECRET form the credentials of the compliance calls, and expiryDate is shown
    // as it stands.
    gateway.reply(kSandbox + "/compliance",
                  {200, R"({"requestID":77,"binarySecurityToken":")" + token + R"(","secret":"COMP-SECRET","expiryDate":"2029-05-01"})"});
    act(screen, "zatcaGetCsid");
    EXPECT_EQ(snackTexts(), QStringList{"Success / CSID Obtained Successfully"});
    EXPECT_EQ(gateway.lastRequest().header("OTP"), "123456");
    EXPECT_EQ(store.getSettings()->csid, QString::fromLatin1(token));
    EXPECT_EQ(store.getSettings()->otp, QStringLiteral("123456"));
    // The test doesn't show the screen, so isVisible() would be false for every child.
    // isVisibleTo(&screen) tells whether the widget would be seen if the screen were shown.
    EXPECT_TRUE(find<QWidget>(&screen, "zatcaCertificateBox")->isVisibleTo(&screen));
    EXPECT_EQ(find<QLabel>(&screen, "zatcaExpiry")->text(), "2029-05-01");
    click(&screen, "zatcaNext");
    EXPECT_EQ(screen.currentStep(), 3);

    // Step 4: the switch offers the activation, which goes to production.
    auto *activate = find<QPushButton>(&screen, "zatcaActivate");
    EXPECT_FALSE(activate->isVisibleTo(&screen));
    // The switch changes isProduction in the screen's record, and the calls that follow go to the
    // core paths instead of the sandbox ones.
    find<QCheckBox>(&screen, "zatcaProductionSwitch")->setChecked(true);
    EXPECT_TRUE(screen.record().isProduction);
    EXPECT_TRUE(activate->isVisibleTo(&screen));
    // Scripted before the refusal on purpose: the count of 0 below then means that the certificate
    // was not asked for, and not that a call was made and went unanswered.
    gateway.reply(kCore + "/production/csids", {200, R"({"binarySecurityToken":"PROD-TOKEN","secret":"PROD-SECRET"})"});

    // A document refused by the compliance check stops the activation.
    gateway.reply(kCore + "/compliance/invoices", {400, R"({"validationResults":{"status":"ERROR"}})"});
    act(screen, "zatcaActivate");
    // Kept in a variable because snackTexts() empties the recorder; the size is asserted before
    // the first entry is read. Only the start is compared, as the gateway's reason follows it.
    const QStringList refused = snackTexts();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].startsWith("❌ Error / Activation Failed : ")) << refused[0].toStdString();
    EXPECT_EQ(requestsTo(kCore + "/production/csids"), 0);
    EXPECT_FALSE(store.getSettings()->isActive);

    // The six documents of the check pass, then the production certificate is asked for.
    gateway.clear();
    // clear() has dropped the recorded requests but not the replies: the production reply scripted
    // earlier still answers below. Just the refusing compliance reply needs replacing.
    gateway.reply(kCore + "/compliance/invoices", {200, R"({"validationResults":{"status":"PASS"}})"});
    act(screen, "zatcaActivate");
    // Basic credentials are the base64 of "token:secret", where the token is itself base64 text.
    // The production request carries them too, since the production pair arrives only in its
    // answer.
    const QByteArray compliance = "Basic " + (token + ":COMP-SECRET").toBase64();
    // Six check documents and one certificate request make 7. It is an ASSERT because the loop
    // reads entries 0 to 5 by index.
    ASSERT_EQ(gateway.requests().size(), 7u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(gateway.requests()[i].path, kCore + "/compliance/invoices") << i;
        EXPECT_EQ(gateway.requests()[i].header("Authorization"), compliance) << i;
    }
    EXPECT_EQ(gateway.lastRequest().path, kCore + "/production/csids");
    EXPECT_EQ(gateway.lastRequest().header("Authorization"), compliance);
    // The gateway sent requestID as the number 77; it goes back as the string "77".
    EXPECT_EQ(gateway.lastRequest().body, R"({"compliance_request_id":"77"})");
    // act has returned with the dialog still there, so although it is modal it doesn't block the
    // code that opened it, and the test can press its button.
    ASSERT_NE(screen.activationDialog(), nullptr);
    EXPECT_TRUE(screen.activationDialog()->isModal());
    click(screen.activationDialog(), "zatcaGreat");
    // Accepts either outcome of closing: the pointer has become null, or the dialog still exists
    // but is hidden.
    EXPECT_FALSE(screen.activationDialog() && screen.activationDialog()->isVisible());
    EXPECT_FALSE(activate->isVisibleTo(&screen));
    EXPECT_TRUE(find<QWidget>(&screen, "zatcaActiveCard")->isVisibleTo(&screen));
    // The clock has not moved since the activation, so lastSync equals now() and the age shown is
    // 0 minutes.
    EXPECT_EQ(find<QLabel>(&screen, "zatcaSyncText")->text(), "Last Sync : Since 0 Minutes");
    EXPECT_EQ(find<QLabel>(&screen, "zatcaStepCircle4")->text(), "✓");
    const auto stored = store.getSettings();
    EXPECT_TRUE(stored->isActive);
    EXPECT_TRUE(stored->isProduction);
    EXPECT_EQ(stored->csid, QStringLiteral("PROD-TOKEN"));
    EXPECT_EQ(stored->secret, QStringLiteral("PROD-SECRET"));
    EXPECT_EQ(stored->lastSync, clock.now());

    // No credential ever reached the log.
    for (const SqlRow &row : t.db().query("SELECT * FROM zatca_logs"))
        for (const char *secret : {token.constData(), "COMP-SECRET", "PROD-TOKEN", "PROD-SECRET", "123456"})
            EXPECT_FALSE(QString::fromStdString(row.dump()).contains(secret)) << secret;
}

// Starts with the link active in production and the last sync three days back. The base
// constructor has already run, so clock and store are ready here. The csid is plain text; the test
// that activates from this state first stores a certificate made for the station's key.
class ZatcaActivated : public ZatcaScreens {
protected:
    ZatcaActivated()
    {
        ZatcaSettings s = zatcaSellerSettings();
        s.otp = QStringLiteral("654321");
        s.csr = QStringLiteral("Q049SG9wZQ==");
        s.csid = QStringLiteral("PROD-TOKEN");
        s.secret = QStringLiteral("PROD-SECRET");
        s.isProduction = true;
        s.isActive = true;
        s.lastSync = clock.now().addDays(-3);
        store.saveSettings(s);
    }
};

TEST_F(ZatcaActivated, ReopeningPassesTheStepsWithoutTheGateway)
{
    ZatcaSettingsScreen screen;
    opened(screen);
    // Even an activated seller is shown the first step on opening; the steps then let him pass
    // because what they ask for is already stored.
    EXPECT_EQ(screen.currentStep(), 0);
    EXPECT_EQ(find<QLineEdit>(&screen, "zatcaField1")->text(), "Hope Store");
    EXPECT_EQ(find<QLineEdit>(&screen, "zatcaOtp")->text(), "654321");
    act(screen, "zatcaNext");   // the first step stores the seller's data
    // act has moved the screen from step 0 to 1. The two clicks for i = 1 and i = 2 take it to 2
    // and then 3; they are plain clicks because these steps just check that the data is there.
    for (int i = 1; i < 3; ++i)
        click(&screen, "zatcaNext");
    EXPECT_EQ(screen.currentStep(), 3);
    EXPECT_TRUE(gateway.requests().empty());
    EXPECT_EQ(snackTexts(), QStringList{"Success / Settings saved successfully"});
    EXPECT_TRUE(find<QWidget>(&screen, "zatcaActiveCard")->isVisibleTo(&screen));
    // The fixture put lastSync three days before the fixed clock, so the age is given in days and
    // not in minutes.
    EXPECT_EQ(find<QLabel>(&screen, "zatcaSyncText")->text(), "Last Sync : Since 3 Day");
    EXPECT_EQ(find<QLabel>(&screen, "zatcaStepCircle4")->text(), "✓");
    EXPECT_FALSE(find<QPushButton>(&screen, "zatcaNext")->isVisibleTo(&screen));
    click(&screen, "zatcaPrevious");
    EXPECT_EQ(screen.currentStep(), 2);
}

TEST_F(ZatcaActivated, ANewComplianceCertificateSwitchesTheLinkOff)
{
    ZatcaSettingsScreen screen;
    opened(screen);
    // The stored settings have isProduction set, so the compliance certificate is asked for under
    // the core path. The answer has no expiryDate, and certificateExpiry is accordingly expected
    // to be empty.
    gateway.reply(kCore + "/compliance", {200, R"({"binarySecurityToken":"COMP-2","secret":"SECRET-2"})"});
    act(screen, "zatcaGetCsid");
    // The extra parentheses keep the macro from splitting the braced list at its commas. The order
    // matters too: success first, then the warning about its consequence.
    EXPECT_EQ(snackTexts(), (QStringList{"Success / CSID Obtained Successfully",
                                         "Warning / The link was switched off: the new compliance certificate "
                                         "replaced the production one. Activate the system again in the final step"}));
    const auto stored = store.getSettings();
    EXPECT_FALSE(stored->isActive);
    EXPECT_FALSE(stored->lastSync.has_value());
    EXPECT_EQ(stored->csid, QStringLiteral("COMP-2"));
    EXPECT_FALSE(stored->certificateExpiry.has_value());
    act(screen, "zatcaNext");   // the first step stores the seller's data
    for (int i = 1; i < 3; ++i)
        click(&screen, "zatcaNext");
    EXPECT_TRUE(find<QPushButton>(&screen, "zatcaActivate")->isVisibleTo(&screen));
    EXPECT_FALSE(find<QWidget>(&screen, "zatcaActiveCard")->isVisibleTo(&screen));
    // The sales stop reporting until the link is activated again.
    const Json result = QCoro::waitFor(ZatcaInvoiceService().processInvoice("1", Json::array(), "Shop", 15, 115));
    EXPECT_EQ(result["success"], false);
}

// Activated, with or without a sale then; the link switched off by a new compliance
// certificate, two sales and a return meanwhile (each sale told that the link is off, the
// return told nothing); the link activated again two hours on, and the banner's resend an
// hour after: every sale and return since the first activation has its e-invoice, in one
// chain.
class ZatcaSwitchedOffAndOn : public ZatcaScreens, public ::testing::WithParamInterface<bool> {};

TEST_P(ZatcaSwitchedOffAndOn, SalesMadeWhileTheLinkWasOffAreSignedOnceItIsOnAgain)
{
    const bool soldBefore = GetParam();
    // makePrivateKey gives the station its key and the certificate is made for that same key. The
    // compliance and production replies below both carry it, so a document signed with the key
    // fits the stored certificate at each stage.
    const QByteArray token = zatca_authority::certificateFor(ZatcaStation(t.store()).makePrivateKey()).toBase64();
    ZatcaSettings s = zatcaSellerSettings();
    s.otp = QStringLiteral("654321");
    s.csr = QStringLiteral("Q049SG9wZQ==");
    s.csid = QString::fromLatin1(token);
    s.secret = QStringLiteral("COMP-SECRET");
    // isActive is not set here; the first activate() does that through the screen, as it would
    // happen in use.
    s.isProduction = true;
    store.saveSettings(s);
    gateway.reply(kCore + "/compliance", {200, R"({"binarySecurityToken":")" + token + R"(","secret":"COMP-2"})"});
    gateway.reply(kCore + "/compliance/invoices", {200, R"({"validationResults":{"status":"PASS"}})"});
    gateway.reply(kCore + "/production/csids", {200, R"({"binarySecurityToken":")" + token + R"(","secret":"PROD"})"});
    // Answers the paths without a reply of their own, which here are the reporting calls for real
    // invoices and credit notes.
    gateway.setDefaultReply({200, R"({"reportingStatus":"REPORTED"})"});
    const qint64 item = t.addItem(t.addCategory(), QStringLiteral("شاي"), QStringLiteral("Tea"));
    t.addStock(item, QStringLiteral("default"), 50);
    // Stores the sale first and then hands its new id to the e-invoice service as the document
    // number; the check at the end joins documents to sales by that id. The clock moves ten
    // minutes after each sale, so no two have the same time.
    const auto sell = [&] {
        const NewSalesInvoice sale = oneTeaSale(item);
        const QString number = QString::number(LocalSalesInvoiceData().createSalesInvoice(sale)["invoice_id"].get<qint64>());
        const Json answer = coro::wait(ZatcaInvoiceService().processInvoice(number, sale.items, "Hope Store", 3, 23));
        clock.advanceSecs(600);
        return std::make_pair(number, answer);
    };
    // Each time on the settings screen opened afresh, as a person does.
    const auto activate = [&] {
        ZatcaSettingsScreen screen;
        opened(screen);
        act(screen, "zatcaNext");
        for (int i = 1; i < 3; ++i)
            click(&screen, "zatcaNext");
        // Leaves the screen active in the store; the screen itself goes away with the lambda, so
        // the next call reads the settings afresh.
        act(screen, "zatcaActivate");
        ASSERT_TRUE(store.getSettings()->isActive);
    };
    activate();
    if (soldBefore)
        EXPECT_EQ(sell().second["success"], true);
    {
        ZatcaSettingsScreen screen;
        opened(screen);
        // Obtaining a compliance certificate replaces the production one, and that is what
        // switches the link off here.
        act(screen, "zatcaGetCsid");
        ASSERT_FALSE(store.getSettings()->isActive);
    }
    // The number is kept because the return below is made against this sale, one that has no
    // e-invoice yet at that point.
    const auto [firstOff, told] = sell();
    EXPECT_EQ(told["message"], "نظام الربط غير مفعل. يرجى تفعيله من الإعدادات");
    sell();
    qint64 back = 0;
    {
        // The return is written straight to its tables, header and line in one transaction, so
        // that neither is stored without the other. The amounts agree: 20 plus 15 percent tax (3)
        // gives 23, the same tax and total that processCreditNote is given.
        Transaction tx(t.db());
        back = tx.insert("INSERT INTO returns_sales_invoices (original_invoice_id, total_return_amount, "
                                      "tax_return_percent, final_return_amount, return_reason, refund_method, created_at) "
                                      "VALUES (?, 20, 15, 23, 'Damaged', 'cash', ?)",
                                      {firstOff.toLongLong(), nowLocalIso()});
        // back is the id of the header just inserted. Item id, product and unit are copied from
        // the sale's own line, so the return points at what was really sold; quantity 1 at 20
        // gives the 20 of the header.
        tx.execute("INSERT INTO returns_sales_invoice_details (return_invoice_id, original_item_id, product_id, product_name, "
                   "return_quantity, unit_price, return_amount, unit) SELECT ?, id, product_id, product_name, 1, 20, 20, unit "
                   "FROM sales_invoice_details WHERE invoice_id = ?",
                   {back, firstOff.toLongLong()});
        tx.commit();
    }
    {
        const Json note = coro::wait(ZatcaInvoiceService().processCreditNote(QString::number(back), firstOff, Json::array(),
                                                                             "Hope Store", 3, 23, "Damaged", 15, clock.now()));
        EXPECT_EQ(note["skipped"], true);
    }

    clock.advanceSecs(2 * 3600);
    activate();
    clock.advanceSecs(3600);
    ZatcaPendingInvoicesWidget banner;
    readBanner(banner);
    // value_or(0) makes a count that was never read fail in the same way as an empty queue.
    ASSERT_NE(banner.shownCount().value_or(0), 0);
    QSignalSpy resent(&banner, &ZatcaPendingInvoicesWidget::resent);
    banner.resendButton()->click();
    ASSERT_TRUE(resent.wait(10000));
    // An empty optional is not equal to 0, so this also requires that the banner has read its
    // count again.
    EXPECT_EQ(banner.shownCount(), 0);

    // Walks the sales and returns themselves and looks up the document of each. Starting from
    // zatca_documents would overlook a sale that never got one.
    for (const auto &[table, kind] : {std::pair{"sales_invoices", "invoice"}, std::pair{"returns_sales_invoices", "credit_note"}})
        for (const SqlRow &row : t.db().query(std::string("SELECT id FROM ") + table))
            EXPECT_EQ(sqlvalue::text(t.db().queryValue("SELECT status FROM zatca_documents WHERE kind = ? AND invoiceId = ?",
                                                       {QString::fromLatin1(kind), sqlvalue::text(row["id"])})),
                      QStringLiteral("reported"))
                << table << " " << row.dump();
    EXPECT_EQ(t.count("sales_invoices"), soldBefore ? 3 : 2);
    EXPECT_EQ(t.count("returns_sales_invoices"), 1);
    // One number per document, invoices and credit notes together: 3 sales and 1 return give 4, or
    // 2 and 1 give 3. A higher maximum would mean that the check documents of the two activations
    // had used up numbers of the chain.
    EXPECT_EQ(sqlvalue::integer(t.db().queryValue("SELECT MAX(icv) FROM zatca_documents")), soldBefore ? 4 : 3);
}

// Bool() runs the story with false and then true; the function replaces the index in the test's
// name with words. Such names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(ZatcaScreens, ZatcaSwitchedOffAndOn, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? "SoldBeforeSwitchingOff" : "NothingSoldBeforeSwitchingOff";
                         });

TEST_F(ZatcaActivated, RefusedGatewayCallsChangeNothingStored)
{
    ZatcaSettingsScreen screen;
    opened(screen);
    // The default reply serves whichever path is called, so the refusal doesn't depend on the path
    // chosen. Its body is repeated word for word in the error shown.
    gateway.setDefaultReply({401, R"({"message":"Invalid OTP"})"});
    act(screen, "zatcaGetCsid");
    EXPECT_EQ(snackTexts(),
              QStringList{QStringLiteral(R"(❌ Error / CSID Obtainment Failed : فشل الحصول على CSID: {"message":"Invalid OTP"})")});
    EXPECT_TRUE(store.getSettings()->isActive);
    EXPECT_EQ(store.getSettings()->csid, QStringLiteral("PROD-TOKEN"));

    // An activation answer without a certificate is a failure, not an activation.
    ZatcaSettings inactive = *store.getSettings();
    // Changes a copy of the stored settings: still in production, but inactive and with a
    // certificate that fits the station's key, because the activation has to get through the check
    // documents before it reaches the answer under test.
    inactive.isActive = false;
    inactive.csid = QString::fromLatin1(zatca_authority::certificateFor(ZatcaStation(t.store()).makePrivateKey()).toBase64());
    store.saveSettings(inactive);
    // A screen reads the settings when it is opened, so a second one is needed to see what was
    // just saved; the first still holds the earlier data.
    ZatcaSettingsScreen again;
    opened(again);
    act(again, "zatcaNext");
    for (int i = 1; i < 3; ++i)
        click(&again, "zatcaNext");
    // Throws away the message about saved settings, so that the comparison below sees the
    // activation's message alone.
    snackTexts();
    // A 200 with an empty object passes the compliance check, so the failure below comes from the
    // production answer, which has status 200 but no token.
    gateway.reply(kCore + "/compliance/invoices", {200, "{}"});
    gateway.reply(kCore + "/production/csids", {200, R"({"dispositionMessage":"ISSUED"})"});
    act(again, "zatcaActivate");
    EXPECT_EQ(snackTexts(), QStringList{QStringLiteral("❌ Error / Activation Failed : رد البوابة لا يحتوي على شهادة الإنتاج")});
    EXPECT_FALSE(store.getSettings()->isActive);
    EXPECT_FALSE(again.record().isActive);
    EXPECT_EQ(again.activationDialog(), nullptr);
}

TEST_F(ZatcaActivated, AClosedScreenShowsNothingWhenTheGatewayAnswersLate)
{
    auto screen = std::make_unique<ZatcaSettingsScreen>();
    opened(*screen);
    screen->setGatewayTimeouts(200ms, 200ms);
    // The third member makes the gateway hold its answer back, which keeps the call open until the
    // screen's own timeout ends it.
    gateway.setDefaultReply({200, "{}", true});
    click(screen.get(), "zatcaTestConnection");
    // Makes sure that the call is really under way when the screen is destroyed; otherwise the
    // test would prove nothing.
    EXPECT_TRUE(screen->isBusy());
    screen.reset();
    // 400 ms is twice the timeout of 200 ms, so the end of the abandoned call falls within this
    // wait and a snack from it would have been recorded.
    QTest::qWait(400);
    EXPECT_TRUE(dialogs.snacks.empty());
}

// The certificate asked of a gateway that never answers, or that is not there, ends and
// says why in the screen's language.
TEST_F(ZatcaScreens, ACertificateAskedOfASilentOrMissingGatewayEndsAndSaysWhyInTheScreensLanguage)
{
    // Both full texts are written out for each language. The 0.3 seconds come from the 300 ms
    // timeout set below.
    const struct {
        const char *language;
        QString silent, missing;
    } cases[] = {
        {"en", "❌ Error / CSID Obtainment Failed : The gateway did not answer within 0.3 seconds",
         "❌ Error / CSID Obtainment Failed : The authority's gateway could not be reached. "
         "Check the internet connection and the gateway's address"},
        {"ar", "❌ خطأ / فشل الحصول على CSID : لم ترد البوابة خلال 0.3 ثانية",
         "❌ خطأ / فشل الحصول على CSID : تعذر الوصول إلى بوابة الهيئة. تحقق من الاتصال بالإنترنت ومن "
         "عنوان البوابة"},
    };
    gateway.setDefaultReply({200, "{}", true});
    for (const auto &c : cases) {
        // Declared before the screen and therefore destroyed after it, so the screen lives
        // entirely in one language.
        ZatcaScopedTexts texts{QString::fromLatin1(c.language)};
        ZatcaSettingsScreen screen;
        opened(screen);
        screen.setGatewayTimeouts(300ms, 300ms);
        find<QLineEdit>(&screen, "zatcaOtp")->setText("123456");
        // The previous round ended with the closed host in the store, so the reachable one has to
        // be put back before the silent case is tried again.
        t.store().setString(ZatcaAPIService::kHostKey, gateway.host());
        act(screen, "zatcaGetCsid");
        EXPECT_EQ(snackTexts(), QStringList{c.silent}) << c.language;
        // The same open screen is used: the host is looked up for each call, so the second click
        // already goes to the closed address.
        t.store().setString(ZatcaAPIService::kHostKey, ZatcaFakeGateway::closedHost());
        act(screen, "zatcaGetCsid");
        EXPECT_EQ(snackTexts(), QStringList{c.missing}) << c.language;
        EXPECT_FALSE(screen.isBusy());
    }
}

TEST_F(ZatcaScreens, LogScreenCountsFiltersAndExpands)
{
    // Polls at most 500 times with 5 ms of event processing each, about 2.5 seconds at the least,
    // then fails if the screen is still loading.
    auto waitLoaded = [](ZatcaLogsScreen &screen) {
        for (int i = 0; i < 500 && screen.isLoading(); ++i)
            QTest::qWait(5);
        ASSERT_FALSE(screen.isLoading());
    };
    {
        ZatcaLogsScreen empty;
        waitLoaded(empty);
        for (const char *f : {"all", "success", "failed", "error"})
            EXPECT_EQ(empty.countOf(f), 0);
        // With no rows the stack shows page 1 in place of the list.
        EXPECT_EQ(empty.findChild<QStackedWidget *>()->currentIndex(), 1);
    }

    store.saveLog("CSID_REQUEST", "GET_COMPLIANCE_CSID", "SUCCESS", std::nullopt, R"({"csr":"x"})", R"({"secret":"***"})");
    clock.advanceSecs(60);
    store.saveLog("1710000000000", "REPORT_INVOICE", "FAILED", "refused", R"({"uuid":"1"})", "refused");
    // Saved at the same clock time as the FAILED row, so time alone can't order the two; the later
    // insertion has to come first, as checked below.
    store.saveLog("1710000000000", "REPORT_INVOICE", "ERROR", "Exception: boom");
    clock.advanceSecs(60);
    // Inserted directly so that action and status can be null. The row counts under "all" but
    // under none of the three statuses, which is why 4 stands against 1 + 1 + 1, and it is shown
    // as UNKNOWN.
    t.db().insertRow("zatca_logs", Json{{"invoiceId", "9"}, {"action", nullptr}, {"status", nullptr},
                                        {"createdAt", localIsoTimestamp(clock.now()).toStdString()}});

    ZatcaLogsScreen screen;
    waitLoaded(screen);
    EXPECT_EQ(screen.countOf("all"), 4);
    EXPECT_EQ(screen.countOf("success"), 1);
    EXPECT_EQ(screen.countOf("failed"), 1);
    EXPECT_EQ(screen.countOf("error"), 1);
    ASSERT_EQ(screen.filteredLogs().size(), 4u);
    EXPECT_EQ(ZatcaLogsScreen::shownStatus(screen.filteredLogs()[0]), "UNKNOWN");
    EXPECT_EQ(ZatcaLogsScreen::shownStatus(screen.filteredLogs()[1]), "ERROR");   // newest above FAILED
    EXPECT_EQ(ZatcaLogsScreen::shownStatus(screen.filteredLogs()[2]), "FAILED");

    click(&screen, "zatcaStat_failed");
    EXPECT_EQ(screen.filter(), "failed");
    ASSERT_EQ(screen.filteredLogs().size(), 1u);
    // The counters go by all loaded rows; the filter narrows the list and leaves them alone.
    EXPECT_EQ(screen.countOf("all"), 4);
    // Widgets of the earlier list that await deferred deletion are still children of the screen,
    // and findChildren would return them too. Delivering the deletions first makes the count of 1
    // reliable.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QAbstractButton *> headers = screen.findChildren<QAbstractButton *>("zatcaLogHeader");
    ASSERT_EQ(headers.size(), 1);
    // Only the present sections, once expanded.
    auto *details = headers[0]->parentWidget()->findChild<QWidget *>("zatcaLogDetails");
    EXPECT_FALSE(details->isVisibleTo(&screen));
    headers[0]->click();
    EXPECT_TRUE(details->isVisibleTo(&screen));
    EXPECT_NE(details->findChild<QLabel *>("zatcaSectionText_request"), nullptr);
    EXPECT_NE(details->findChild<QLabel *>("zatcaSectionText_errorMessage"), nullptr);
    details->findChild<QToolButton *>("zatcaCopy_errorMessage")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "refused");
    EXPECT_NE(screen.window()->findChild<QLabel *>("zatcaToast"), nullptr);

    // The ERROR row was saved without request and response, so its card must have neither of those
    // sections, whereas the FAILED row above had a request.
    click(&screen, "zatcaStat_error");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    headers = screen.findChildren<QAbstractButton *>("zatcaLogHeader");
    ASSERT_EQ(headers.size(), 1);
    auto *errorDetails = headers[0]->parentWidget()->findChild<QWidget *>("zatcaLogDetails");
    EXPECT_EQ(errorDetails->findChild<QLabel *>("zatcaSectionText_request"), nullptr);
    EXPECT_EQ(errorDetails->findChild<QLabel *>("zatcaSectionText_response"), nullptr);
    EXPECT_NE(errorDetails->findChild<QLabel *>("zatcaSectionText_errorMessage"), nullptr);

    // New rows show only after refresh; the filter stays.
    store.saveLog("1710000000001", "REPORT_INVOICE", "ERROR", "Exception: again");
    EXPECT_EQ(screen.countOf("error"), 1);
    screen.loadLogs();
    waitLoaded(screen);
    // One ERROR row from the start and the one just saved; the number changed with loadLogs() and
    // not with the saving.
    EXPECT_EQ(screen.countOf("error"), 2);
    EXPECT_EQ(screen.filter(), "error");
}

TEST_F(ZatcaScreens, PendingBannerResendsTheQueue)
{
    ZatcaSettings s;
    s.vatNumber = QStringLiteral("300000000000003");
    s.companyNameAr = QStringLiteral("متجر");
    // isProduction stays unset, so this test runs on the sandbox paths. The certificate fits the
    // station's key, because the invoices below are signed.
    s.csid = QString::fromLatin1(zatca_authority::certificateFor(ZatcaStation(t.store()).makePrivateKey()).toBase64());
    s.isActive = true;
    store.saveSettings(s);
    auto banner = std::make_unique<ZatcaPendingInvoicesWidget>();
    readBanner(*banner);
    EXPECT_TRUE(banner->isHidden());
    EXPECT_EQ(banner->shownCount(), 0);

    // A 503 on the compliance path makes the service treat the gateway as offline: both sales are
    // put in the queue and nothing goes to the reporting path.
    gateway.reply(kSandbox + "/compliance", {503});
    ZatcaInvoiceService sales;
    QCoro::waitFor(sales.processInvoice("1", Json::array(), "Shop", 15, 115));
    QCoro::waitFor(sales.processInvoice("2", Json::array(), "Shop", 1.5, 11.5));
    banner->refresh();
    readBanner(*banner);
    EXPECT_FALSE(banner->isHidden());
    EXPECT_EQ(banner->findChild<QLabel *>()->text(), "Pending Invoices : 2");
    EXPECT_EQ(banner->resendButton()->text(), "Submitting");

    // Still offline: the same rows stay.
    QSignalSpy resent(banner.get(), &ZatcaPendingInvoicesWidget::resent);
    banner->resendButton()->click();
    ASSERT_TRUE(resent.wait(5000));
    // The progress dialog is opened and closed once per resend, also when nothing could be sent.
    EXPECT_EQ(dialogs.progressShown, 1);
    EXPECT_EQ(dialogs.progressClosed, 1);
    EXPECT_EQ(banner->shownCount(), 2);
    EXPECT_FALSE(banner->isHidden());

    gateway.reply(kSandbox + "/compliance", {200});
    banner->resendButton()->click();
    // The same spy serves both resends, as wait() asks for a new emission and the first one
    // doesn't satisfy it.
    ASSERT_TRUE(resent.wait(5000));
    EXPECT_EQ(dialogs.progressClosed, 2);
    EXPECT_EQ(banner->shownCount(), 0);
    EXPECT_TRUE(banner->isHidden());
    // Two invoices and two requests: each was sent once, after the gateway was back, and the
    // failed resend sent neither.
    EXPECT_EQ(requestsTo(kSandbox + "/invoices/reporting/single"), 2);
}

} // namespace

namespace {

TEST_F(ZatcaScreens, PendingBannerShowsTheAuthoritysRefusalsInBothLanguages)
{
    ZatcaSettings s;
    s.vatNumber = QStringLiteral("300000000000003");
    s.companyNameAr = QStringLiteral("متجر");
    s.csid = QString::fromLatin1(zatca_authority::certificateFor(ZatcaStation(t.store()).makePrivateKey()).toBase64());
    s.isActive = true;
    store.saveSettings(s);
    // A 400 with validation errors is a final refusal and not an outage, so the document is not
    // queued: the pending count stays 0 while the banner is still shown.
    gateway.reply(kSandbox + "/invoices/reporting/single",
                  {400, R"({"validationResults":{"errorMessages":[{"code":"BR-KSA-37","message":"Building number"}]}})"});
    ZatcaInvoiceService sales;
    QCoro::waitFor(sales.processInvoice("3", Json::array(), "Shop", 15, 115));

    auto banner = std::make_unique<ZatcaPendingInvoicesWidget>();
    readBanner(*banner);
    EXPECT_FALSE(banner->isHidden());
    EXPECT_EQ(banner->shownCount(), 0);
    EXPECT_TRUE(banner->resendButton()->isHidden());   // nothing left to send
    // A credit note refused too: named as the note for its return, not as an invoice.
    QCoro::waitFor(sales.processCreditNote("3", "3", Json::array(), "Shop", 15, 115, "x", 15.0, std::nullopt));
    banner->refresh();
    readBanner(*banner);
    // Sale and return both have number 3. They stay two separate entries because a document is
    // known by its kind together with its number.
    EXPECT_EQ(banner->rejectedText()->text(),
              "Documents the authority rejected (not sent again): 2\nInvoice 3: BR-KSA-37: Building number\n"
              "The credit note for return 3: BR-KSA-37: Building number");
    {
        // The banner is not refreshed here: the label follows the change of language by itself,
        // and goes back to English when the scope ends.
        ZatcaScopedTexts arabic{QStringLiteral("ar")};
        EXPECT_EQ(banner->rejectedText()->text(),
                  QStringLiteral("مستندات رفضتها الهيئة ولن تُرسل مرة أخرى: 2\nالفاتورة 3: BR-KSA-37: Building number\n"
                                 "الإشعار الدائن للمرتجع 3: BR-KSA-37: Building number"));
    }
    // Rejections stay: the log screen shows them, and the banner keeps them.
    {
        ZatcaLogsScreen log;
        for (int i = 0; i < 500 && log.isLoading(); ++i)
            QTest::qWait(5);
    }
    banner->refresh();
    readBanner(*banner);
    EXPECT_TRUE(banner->rejectedText()->text().contains("The credit note for return 3"));
    // The inner query fixes the order before the actions are joined. Exactly two entries means
    // that each refusal was logged once and that the refreshes added none.
    EXPECT_EQ(t.db().queryValue("SELECT group_concat(action) FROM (SELECT action FROM zatca_logs WHERE action LIKE '%REJECTED' ORDER BY id)"),
              "INVOICE_REJECTED,CREDIT_NOTE_REJECTED");
}

} // namespace

namespace {

// Beside the rejections, the banner tells the documents the authority accepted with
// warnings and those that were not reported, each by its kind and number in the screen's
// language. A warning leaves once the log screen has shown it; what was not reported
// stays until it is.
TEST_F(ZatcaScreens, PendingBannerNamesEachDocumentAndKeepsWarningsUntilTheLogShowsThem)
{
    ZatcaSettings s = zatcaSellerSettings();
    s.csid = QString::fromLatin1(zatca_authority::certificateFor(ZatcaStation(t.store()).makePrivateKey()).toBase64());
    s.isActive = true;
    store.saveSettings(s);
    // A 202 with warningMessages is an acceptance: the document counts as reported, and the
    // warning is kept for the banner.
    gateway.reply(kSandbox + "/invoices/reporting/single",
                  {202, R"({"validationResults":{"warningMessages":[{"code":"BR-KSA-08","message":"Seller id"}]}})"});
    ZatcaInvoiceService sales;
    QCoro::waitFor(sales.processInvoice("4", Json::array(), "Shop", 15, 115));
    // Return 4 of sale 4: its credit note is accepted with the same warning.
    QCoro::waitFor(sales.processCreditNote("4", "4", Json::array(), "Shop", 15, 115, "x", 15.0, std::nullopt));
    // A return whose sale cannot be found, and a sale whose number was not read.
    QCoro::waitFor(sales.processCreditNote("5", "", Json::array(), "Shop", 15, 115, "x", 15.0, std::nullopt));
    QCoro::waitFor(sales.processInvoice("", Json::array(), "Shop", 15, 115));

    auto banner = std::make_unique<ZatcaPendingInvoicesWidget>();
    readBanner(*banner);
    EXPECT_FALSE(banner->isHidden());
    // None of the four documents waits to be sent: two were accepted with warnings, and the other
    // two could not be made into documents at all.
    EXPECT_EQ(banner->shownCount(), 0);
    auto *notices = banner->findChild<QLabel *>("zatcaNotices");
    ASSERT_NE(notices, nullptr);
    EXPECT_FALSE(notices->isHidden());
    const QString unreported =
        "Documents not reported to the authority: 2\n"
        "The sale of 115.00 (2024-03-12 09:00) is not reported to the authority: its number could not be read "
        "from the server's answer, and no document is signed without its number.\n"
        "Return 5 is not reported to the authority as a credit note: its invoice cannot be found, so what the note "
        "corrects is not known.";
    // The unreported part comes first, then the warnings, each headed by its own count. In both
    // parts here the document handled later stands first: the sale without a number before return
    // 5, credit note 4 before invoice 4.
    EXPECT_EQ(notices->text(),
              unreported + "\nDocuments the authority accepted with warnings (read them in the transaction history): 2\n"
                           "The credit note for return 4: BR-KSA-08: Seller id\nInvoice 4: BR-KSA-08: Seller id");
    {
        ZatcaScopedTexts arabic{QStringLiteral("ar")};
        EXPECT_EQ(notices->text(),
                  QStringLiteral("مستندات لم تُبلَّغ للهيئة: 2\n"
                                 "لم يُبلَّغ عن فاتورة المبيعات بمبلغ 115.00 (2024-03-12 09:00) للهيئة: لم يُقرأ رقمه "
                                 "من رد الخادم، ولا يُوقَّع مستند بلا رقمه.\n"
                                 "لم يُبلَّغ عن المرتجع 5 للهيئة كإشعار دائن: لم يُعثر على فاتورته، فلا يُعرف ما "
                                 "يصححه الإشعار.\n"
                                 "مستندات قبلتها الهيئة مع تحذيرات (تُقرأ في سجل العمليات): 2\n"
                                 "الإشعار الدائن للمرتجع 4: BR-KSA-08: Seller id\nالفاتورة 4: BR-KSA-08: Seller id"));
    }
    // Refreshing does not make them go.
    banner->refresh();
    readBanner(*banner);
    EXPECT_TRUE(notices->text().contains("Invoice 4: BR-KSA-08"));

    // Seen on the log screen, the warnings leave; the unreported stay.
    {
        ZatcaLogsScreen log;
        for (int i = 0; i < 500 && log.isLoading(); ++i)
            QTest::qWait(5);
        // The log must have finished loading before the banner is refreshed, since it is the
        // showing of the warnings there that lets them go.
        ASSERT_FALSE(log.isLoading());
    }
    banner->refresh();
    readBanner(*banner);
    // Comparing the whole text also proves that the heading of the warnings has gone along with
    // its two lines.
    EXPECT_EQ(notices->text(), unreported);
    // A later warning is new again.
    QCoro::waitFor(sales.processInvoice("6", Json::array(), "Shop", 15, 115));
    banner->refresh();
    readBanner(*banner);
    EXPECT_TRUE(notices->text().endsWith("Invoice 6: BR-KSA-08: Seller id")) << notices->text().toStdString();

    // Return 5 reported after all: settled, it leaves.
    QCoro::waitFor(sales.processCreditNote("5", "4", Json::array(), "Shop", 15, 115, "x", 15.0, std::nullopt));
    // This time the return was given sale 4 as its original, so a credit note could be made, and
    // the earlier entry for return 5 is settled.
    banner->refresh();
    readBanner(*banner);
    // The new note is accepted with the same warning, whose line says "return 5" in lower case.
    // contains() is case-sensitive, so the capital in "Return 5" finds just the unreported
    // sentence.
    EXPECT_FALSE(notices->text().contains("Return 5")) << notices->text().toStdString();
    // The count falls from 2 to 1 and the sale without a number remains. startsWith is used
    // because the lines of the warnings follow.
    EXPECT_TRUE(notices->text().startsWith("Documents not reported to the authority: 1\nThe sale of 115.00"));
}

} // namespace
