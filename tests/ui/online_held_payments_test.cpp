// The Online money writes that may end with an answer that does not say whether they were
// stored: an employee's deduction, added or changed, on the salaries screen, and a
// customer's or a supplier's payment of an invoice in the payment dialog of their list.
// Each is held, through a restart too, until the list that would show it has been read
// without it: the deductions list, or the party's unpaid invoices.
#include "core/class/server_write.h"
#include "core/class/unknown_writes.h"
#include "core/constant/link_api.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "screen/local_screen/local_employees/local_salary_management_view.h"
#include "screen/online_screen/online_employees/online_employees_screens.h"
#include "screen/online_screen/online_parties/online_party_list_view.h"
#include "support/held_forms.h"
#include "support/online_replies.h"
#include "support/settle.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_table_view_screen.h"
#include "widget/general/overlay_layer.h"
#include "widget/parties/party_payment_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>

using namespace std::chrono_literals;

namespace {

using screen_test::waitUntil;

const QString kDeductions = QStringLiteral("/api/employee/deductions_management.php");

// An error page: no answer says whether the write was stored.
LoopbackServer::Reply errorPage(std::chrono::milliseconds delay = {})
{
    return {.status = 503, .body = "<html>Service Unavailable</html>", .contentType = "text/html", .delay = delay};
}

LoopbackServer::Reply failedRead()
{
    return {.status = 500, .body = "oops", .contentType = "text/html"};
}

QPushButton *buttonNamed(QWidget *root, const QString &name)
{
    for (QPushButton *b : root->findChildren<QPushButton *>())
        if (b->accessibleName() == name || b->text() == name)
            return b;
    return nullptr;
}

// A money write made on a screen: the same record typed in and sent each time, the list
// that shows whether it was stored, and how the server answers both.
struct MoneyWrite {
    const char *name;
    QString route;                 // the screen it is made on
    QString held;                  // how the questions name the record
    QByteArray before, stored;     // the list's rows before the write, and with it stored
    std::function<int()> sent;     // the writes that reached the server
    std::function<int()> reads;    // the reads of the list
    std::function<void(LoopbackServer::Reply)> answer;  // the server's answer to the write
    std::function<void(LoopbackServer::Reply)> list;    // the server's answer to the list read
    std::function<void()> type;     // on its screen: typed in and sent
    std::function<void()> readList; // on its screen: the list read and closed again
    std::function<void()> leave;    // its screen or dialog left while the write is on its way
    // Typing it in reads the list first (an edit, a payment dialog): a failed read leaves
    // nothing to type into.
    bool typingReadsTheList = false;
};

class OnlineHeldMoneyWrites : public HeldFormsScreens {
protected:
    OnlineHeldMoneyWrites() : HeldFormsScreens(QStringLiteral("online_held_money_")) {}

    bool ar() const { return QByteArray(GetParam()) == "ar"; }

    void SetUp() override
    {
        HeldFormsScreens::SetUp();
        server.reply("/api/employee/employee_view.php", online_test::ok(R"([
 {"id":"1","employee_code":"EMP100001","name_ar":"أحمد علي","name_en":"Ahmad Ali","employee_status":"active","branch_id":"2"}])"));
        server.reply("/api/customers/viewcustomers.php",
                     online_test::ok(R"([{"id":"44","name":"Huda Saleh","phone":"0501112233","balance":"250","branch_id":"2"}])"));
        server.reply("/api/supplier/viewsupplier.php",
                     online_test::ok(R"([{"id":"4","name":"Nile Traders","phone":"0502223344","balance":"75.5","branch_id":"2"}])"));
        // One address for the deduction types, the deductions list and every change of one.
        deductionReply("get_deduction_types",
                       online_test::ok(R"([{"id":"3","deduction_name_ar":"سلفة","deduction_name_en":"Advance","deduction_type":"fixed"}])"));
        server.respond(kDeductions, [this](const LoopbackServer::Request &r) {
            const QString action = actionOf(r);
            std::lock_guard lock(m_mutex);
            const auto it = m_deductionReplies.find(action);
            return it != m_deductionReplies.end() ? it->second : LoopbackServer::Reply{};
        });
    }

    static QString actionOf(const LoopbackServer::Request &r)
    {
        for (const auto &[key, value] : online_test::fieldsOf(r.body))
            if (key == QLatin1String("action"))
                return value;
        return {};
    }
    void deductionReply(const QString &action, LoopbackServer::Reply reply)
    {
        std::lock_guard lock(m_mutex);
        m_deductionReplies[action] = std::move(reply);
    }
    int deductionRequests(const QString &action) const
    {
        int n = 0;
        for (const auto &r : server.requests())
            n += r.path == kDeductions && actionOf(r) == action;
        return n;
    }

    // Whatever dialog is still open over the window goes first.
    void closeDialogs()
    {
        for (OverlayLayer *layer : OverlayLayer::openLayers(&window))
            layer->dismiss();
        if (auto *screen = current<LocalSalaryManagementView>(); screen && screen->lastDialog()
                                                                  && screen->lastDialog()->isVisible())
            screen->lastDialog()->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    // The write's screen opened afresh, over the home screen: Back leaves it.
    void openScreen(const MoneyWrite &w)
    {
        closeDialogs();
        openByMenu(QStringLiteral("/onlineHome"));
        Router::instance().push(w.route);
        QApplication::processEvents();
        screen_test::settle(6);
    }

    // Sent once, and told that no answer said whether it was stored.
    void sendUnknown(const MoneyWrite &w)
    {
        const int before = w.sent();
        w.list(online_test::ok(w.before));
        w.answer(errorPage());
        openScreen(w);
        dialogs.snacks.clear();
        w.type();
        waitUntil([&] { return w.sent() == before + 1 && !dialogs.snacks.empty(); });
        ASSERT_EQ(w.sent(), before + 1);
        ASSERT_FALSE(dialogs.snacks.empty());
        EXPECT_EQ(dialogs.snacks.back().message, online_texts::outcomeUnknown());
        screen_test::settle(4);
    }
    // The same record typed again on the screen opened afresh: held, the user is asked
    // about it by its name and "no" sends nothing; let go, it goes at once.
    void typedAgain(const MoneyWrite &w, bool held)
    {
        const int asked = dialogs.askedAboutUnknown;
        const int before = w.sent();
        dialogs.notSaved = false;
        openScreen(w);
        w.type();
        if (held)
            waitUntil([&] { return dialogs.askedAboutUnknown > asked; });
        else
            waitUntil([&] { return w.sent() > before; });
        screen_test::settle(6);
        EXPECT_EQ(w.sent(), held ? before : before + 1);
        EXPECT_EQ(dialogs.askedAboutUnknown, held ? asked + 1 : asked);
        if (held && !dialogs.questions.empty()) {
            const QString question = dialogs.questions.back().message;
            EXPECT_TRUE(question.startsWith(unknown_writes::questionText()));
            EXPECT_TRUE(question.contains(w.held)) << question.toStdString();
        }
        screen_test::settle(4);
    }
    // The list read through the screen opened afresh.
    void openList(const MoneyWrite &w)
    {
        const int reads = w.reads();
        openScreen(w);
        w.readList();
        waitUntil([&] { return w.reads() > reads; });
        ASSERT_GT(w.reads(), reads);
        screen_test::settle(6);
    }
    // The list read as it was before the write says it was not stored: the same record
    // typed again goes at once.
    void letGoByTheListWithoutIt(const MoneyWrite &w)
    {
        w.list(online_test::ok(w.before));
        openList(w);
        w.answer(online_test::reply(R"({"status":"success"})"));
        typedAgain(w, false);
    }

    // ------------------------------------------------------------ the writes

    LocalSalaryManagementView *salaryScreen()
    {
        auto *screen = current<LocalSalaryManagementView>();
        EXPECT_TRUE(screen) << Router::instance().currentRoute().toStdString();
        if (screen)
            waitUntil([screen] { return screen->table()->rowCount() == 1 && !screen->controller()->deductionTypes.empty(); });
        return screen;
    }
    static QDialog *dialogTitled(LocalSalaryManagementView *screen, const char *key)
    {
        waitUntil([&] { return screen->lastDialog() && screen->lastDialog()->isVisible()
                               && screen->lastDialog()->windowTitle() == trKey(key); });
        QDialog *d = screen->lastDialog();
        return d && d->windowTitle() == trKey(key) ? d : nullptr;
    }
    static void typeAmount(QDialog *d, const QString &amount)
    {
        for (QLineEdit *field : d->findChildren<QLineEdit *>())
            if (field->accessibleName() == trKey("764")) {
                field->setText(amount);
                Q_EMIT field->textEdited(amount);
                return;
            }
        ADD_FAILURE() << "no amount field";
    }
    // The deductions list opened by its button, as it reads.
    static QDialog *openDeductionsList(LocalSalaryManagementView *screen)
    {
        QPushButton *manage = buttonNamed(screen, trKey("859"));
        EXPECT_TRUE(manage);
        if (!manage)
            return nullptr;
        manage->click();
        return dialogTitled(screen, "768");
    }

    MoneyWrite deductionBase(const char *name, const char *action)
    {
        MoneyWrite w;
        w.name = name;
        w.route = QStringLiteral("/onlineSalaryManagementView");
        const QString written = QString::fromLatin1(action);
        w.sent = [this, written] { return deductionRequests(written); };
        w.reads = [this] { return deductionRequests(QStringLiteral("get_employee_deductions")); };
        w.answer = [this, written](LoopbackServer::Reply r) { deductionReply(written, std::move(r)); };
        w.list = [this](LoopbackServer::Reply r) { deductionReply(QStringLiteral("get_employee_deductions"), std::move(r)); };
        w.readList = [this] {
            LocalSalaryManagementView *screen = salaryScreen();
            ASSERT_TRUE(screen);
            QDialog *list = openDeductionsList(screen);
            ASSERT_TRUE(list);
            list->reject();
        };
        w.leave = [] { pressBack(); };
        return w;
    }
    // 250 deducted from Ahmad Ali this month, by the screen's Add Deduction button.
    MoneyWrite addedDeduction()
    {
        MoneyWrite w = deductionBase("added deduction", "add_employee_deduction");
        w.held = ar() ? QStringLiteral("أحمد علي, 250.00") : QStringLiteral("Ahmad Ali, 250.00");
        w.before = "[]";
        // The server names the employee as it keeps him, in Arabic.
        w.stored = R"([{"id":"9","employee_id":"1","employee_name":"أحمد علي","deduction_type_id":"3",
  "deduction_name_ar":"سلفة","deduction_name_en":"Advance","deduction_amount":"250.00","deduction_reason":"April",
  "salary_month":"4","salary_year":"2025"}])";
        w.type = [this] {
            LocalSalaryManagementView *screen = salaryScreen();
            ASSERT_TRUE(screen);
            QPushButton *add = buttonNamed(screen, trKey("761"));
            ASSERT_TRUE(add);
            add->click();
            QDialog *d = dialogTitled(screen, "761");
            ASSERT_TRUE(d);
            QList<QComboBox *> combos = d->findChildren<QComboBox *>();
            ASSERT_EQ(combos.size(), 2);
            waitUntil([&] { return combos[0]->findData(QStringLiteral("1")) >= 0; });
            combos[0]->setCurrentIndex(combos[0]->findData(QStringLiteral("1")));
            combos[1]->setCurrentIndex(combos[1]->findData(QStringLiteral("3")));
            ASSERT_GE(combos[0]->currentIndex(), 0);
            ASSERT_GE(combos[1]->currentIndex(), 0);
            typeAmount(d, QStringLiteral("250"));
            d->findChild<QPlainTextEdit *>()->setPlainText(QStringLiteral("April"));
            QPushButton *confirm = buttonNamed(d, trKey("30"));
            ASSERT_TRUE(confirm);
            confirm->click();
        };
        return w;
    }
    // Ahmad Ali's deduction 5 changed from 250 to 300, from the deductions list.
    MoneyWrite changedDeduction()
    {
        MoneyWrite w = deductionBase("changed deduction", "update_employee_deduction");
        w.held = ar() ? QStringLiteral("أحمد علي, 300.00") : QStringLiteral("Ahmad Ali, 300.00");
        const QByteArray row = R"({"id":"5","employee_id":"1","employee_name":"أحمد علي","deduction_type_id":"3",
  "deduction_name_ar":"سلفة","deduction_name_en":"Advance","deduction_amount":"%1","deduction_reason":"April",
  "salary_month":"4","salary_year":"2025"})";
        w.before = "[" + QByteArray(row).replace("%1", "250.00") + "]";
        w.stored = "[" + QByteArray(row).replace("%1", "300.00") + "]";
        w.typingReadsTheList = true;
        w.type = [this] {
            LocalSalaryManagementView *screen = salaryScreen();
            ASSERT_TRUE(screen);
            QDialog *list = openDeductionsList(screen);
            ASSERT_TRUE(list);
            QToolButton *edit = nullptr;
            for (QToolButton *b : list->findChildren<QToolButton *>())
                if (b->accessibleName() == trKey("773"))
                    edit = b;
            ASSERT_TRUE(edit);
            edit->click();
            QDialog *d = dialogTitled(screen, "773");
            ASSERT_TRUE(d);
            typeAmount(d, QStringLiteral("300"));
            QPushButton *update = buttonNamed(d, trKey("775"));
            ASSERT_TRUE(update);
            update->click();
            list->reject();
        };
        return w;
    }

    PartyPaymentDialog *paymentDialog()
    {
        for (OverlayLayer *layer : OverlayLayer::openLayers(&window))
            if (auto *d = qobject_cast<PartyPaymentDialog *>(layer->card()))
                return d;
        return nullptr;
    }
    // The row's Payment button on the party list.
    void pressPayment()
    {
        auto *screen = current<LocalPartyListView>();
        ASSERT_TRUE(screen) << Router::instance().currentRoute().toStdString();
        CustomDataTable *table = screen->tableScreen()->table();
        waitUntil([table] { return table->rowCount() == 1; });
        ASSERT_EQ(table->rowCount(), 1);
        bool pressed = false;
        for (int column = 0; column < table->columnCount() && !pressed; ++column)
            pressed = table->cellActions(0, column).contains(trKey("312")) && table->pressAction(0, column, trKey("312"));
        ASSERT_TRUE(pressed);
    }
    // `paid` of invoice `invoice` (its remaining `owed`), through the list's payment dialog.
    MoneyWrite payment(const char *name, const QString &route, const QString &party, const char *invoice, const char *owed,
                       const char *paid, const char *left)
    {
        MoneyWrite w;
        w.name = name;
        w.route = route;
        const QString pay = QStringLiteral("/api/%1/add_payment.php").arg(party);
        const QString unpaid = QStringLiteral("/api/%1/get_unpaid_invoices.php").arg(party);
        const QString id = QString::fromLatin1(invoice);
        const QString shownLeft = QString::fromLatin1(left);
        w.held = ar() ? QStringLiteral("الفاتورة %1، المتبقي %2").arg(id, shownLeft)
                      : QStringLiteral("Invoice %1, %2 left").arg(id, shownLeft);
        const QByteArray row = QByteArray(R"([{"id":)") + invoice + R"(,"remaining":")";
        w.before = row + owed + R"("}])";
        w.stored = row + left + R"("}])";
        w.sent = [this, pay] { return posts(pay); };
        w.reads = [this, unpaid] { return posts(unpaid); };
        w.answer = [this, pay](LoopbackServer::Reply r) { server.reply(pay, std::move(r)); };
        w.list = [this, unpaid](LoopbackServer::Reply r) { server.reply(unpaid, std::move(r)); };
        w.typingReadsTheList = true;
        const QString amount = QString::fromLatin1(paid);
        w.type = [this, id, amount] {
            pressPayment();
            PartyPaymentDialog *d = nullptr;
            waitUntil([&] { return (d = paymentDialog()) != nullptr; });
            ASSERT_TRUE(d);
            const int at = d->invoiceChooser()->findData(id);
            ASSERT_GE(at, 0);
            d->invoiceChooser()->setCurrentIndex(at);
            Q_EMIT d->invoiceChooser()->activated(at);
            d->amountField()->clear();
            QTest::keyClicks(d->amountField(), amount);
            d->confirmButton()->click();
        };
        w.readList = [this] { pressPayment(); };
        w.leave = [this] {
            PartyPaymentDialog *d = paymentDialog();
            ASSERT_TRUE(d);
            d->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            EXPECT_FALSE(paymentDialog());
        };
        return w;
    }
    MoneyWrite customerPayment()
    {
        return payment("customer payment", QStringLiteral("/onlineCustomersView"), QStringLiteral("customers"), "12", "250",
                       "100", "150.00");
    }
    MoneyWrite supplierPayment()
    {
        return payment("supplier payment", QStringLiteral("/onlineSupplierView"), QStringLiteral("supplier"), "31", "75.5",
                       "25", "50.50");
    }
    std::vector<MoneyWrite> every() { return {addedDeduction(), changedDeduction(), customerPayment(), supplierPayment()}; }

    std::mutex m_mutex;
    std::map<QString, LoopbackServer::Reply> m_deductionReplies;
};

} // namespace

// Each money write of unknown outcome is held through a restart: the same record typed
// again asks first, and "no" sends nothing, until a read of its list without it.
TEST_P(OnlineHeldMoneyWrites, EachMoneyWriteOfUnknownOutcomeIsHeldThroughARestart)
{
    for (const MoneyWrite &w : every()) {
        SCOPED_TRACE(w.name);
        onTheStationsSettings();
        sendUnknown(w);
        w.list(online_test::ok(w.stored));
        typedAgain(w, true);
        restartHere();
        typedAgain(w, true);
        letGoByTheListWithoutIt(w);
    }
}

// A read of the list that shows the record says it was stored: it stays held. A read that
// shows the list as it was before says it was not: the same record goes at once.
TEST_P(OnlineHeldMoneyWrites, AListLetsGoOnlyTheMoneyWritesItDoesNotShow)
{
    for (const MoneyWrite &w : every()) {
        SCOPED_TRACE(w.name);
        sendUnknown(w);
        w.list(online_test::ok(w.stored));
        openList(w);
        typedAgain(w, true);
        letGoByTheListWithoutIt(w);
    }
}

// The payment dialog read the invoices before the payment: pressing Confirm again in it
// asks first.
TEST_P(OnlineHeldMoneyWrites, APaymentConfirmedAgainInItsDialogAsksFirst)
{
    for (const MoneyWrite &w : {customerPayment(), supplierPayment()}) {
        SCOPED_TRACE(w.name);
        sendUnknown(w);
        PartyPaymentDialog *d = paymentDialog();
        ASSERT_TRUE(d);
        const int asked = dialogs.askedAboutUnknown;
        dialogs.notSaved = false;
        d->confirmButton()->click();
        waitUntil([&] { return dialogs.askedAboutUnknown > asked; });
        screen_test::settle(6);
        EXPECT_EQ(dialogs.askedAboutUnknown, asked + 1);
        EXPECT_EQ(w.sent(), 1);
        // The dialog stays as typed, usable.
        ASSERT_EQ(paymentDialog(), d);
        EXPECT_TRUE(d->confirmButton()->isEnabled());
    }
}

// A list that could not be read shows nothing of the records it would hold: they stay held
// until it is read.
TEST_P(OnlineHeldMoneyWrites, AListThatCouldNotBeReadLetsNoMoneyWriteGo)
{
    for (const MoneyWrite &w : {addedDeduction(), customerPayment(), supplierPayment()}) {
        SCOPED_TRACE(w.name);
        sendUnknown(w);
        w.list(failedRead());
        openList(w);
        // What a sign-out would warn of still names it.
        EXPECT_TRUE(unknown_writes::heldNotice().contains(w.held)) << unknown_writes::heldNotice().toStdString();
        if (!w.typingReadsTheList)
            typedAgain(w, true);
        letGoByTheListWithoutIt(w);
    }
}

// A list read with an element that cannot be read was not read whole: the record held may
// be that element, and stays held while the rows it could read still show.
TEST_P(OnlineHeldMoneyWrites, AListWithAnUnreadableRowLetsNoMoneyWriteGo)
{
    for (const MoneyWrite &w : every()) {
        SCOPED_TRACE(w.name);
        sendUnknown(w);
        QByteArray partly = w.before.trimmed();
        partly.chop(1);
        partly += partly.trimmed().endsWith('[') ? "42]" : ",42]";
        w.list(online_test::ok(partly));
        openList(w);
        typedAgain(w, true);
        letGoByTheListWithoutIt(w);
    }
}

// The screen (or the payment dialog) left while the write is on its way: the answer that
// did not say is told wherever the user is, and the record is held.
TEST_P(OnlineHeldMoneyWrites, AMoneyWriteLeftWhileOnItsWayIsToldAndHeld)
{
    for (const MoneyWrite &w : every()) {
        SCOPED_TRACE(w.name);
        const int before = w.sent();
        w.list(online_test::ok(w.before));
        w.answer(errorPage(1500ms));
        openScreen(w);
        dialogs.snacks.clear();
        w.type();
        waitUntil([&] { return w.sent() == before + 1; });
        ASSERT_EQ(w.sent(), before + 1);
        const QString screen = Router::instance().currentRoute();
        w.leave();
        waitUntil([&] { return !dialogs.snacks.empty(); });
        ASSERT_FALSE(dialogs.snacks.empty());
        EXPECT_EQ(dialogs.snacks.back().title, trKey("483"));
        EXPECT_EQ(dialogs.snacks.back().message, online_texts::outcomeUnknown());
        if (w.route == QLatin1String("/onlineSalaryManagementView"))
            EXPECT_NE(Router::instance().currentRoute(), screen);
        w.list(online_test::ok(w.stored));
        typedAgain(w, true);
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, OnlineHeldMoneyWrites, ::testing::Values("en", "ar"));
