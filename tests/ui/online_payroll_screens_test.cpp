// The employee register and the salary screen over the business server, in both
// languages: the branch filter and column of an administrator, the salary rows of the
// month, and the add form in the Online frame. With MORVITH_SHOTS set to a folder, the
// walk leaves pictures there.
#include "controller/online_controller/online_employees_controller/online_employees_view_controller.h"
#include "controller/online_controller/online_employees_controller/online_salary_controller.h"
#include "controller/local_controller/local_employees_controller/local_employees_form_controller.h"
#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "core/functions/translate_database.h"
#include "core/localization/locale_controller.h"
#include "core/localization/my_translation.h"
#include "widget/general/branch_filter_widget.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "screen/online_screen/online_employees/online_employees_screens.h"
#include "support/coro_wait.h"
#include "support/loopback_server.h"
#include "support/settle.h"
#include "support/online_connection.h"
#include "support/online_replies.h"
#include "support/routed_screens.h"
#include "support/test_env.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/overlay_layer.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QComboBox>
#include <QPainter>
#include <QDialog>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace std::chrono_literals;

namespace {

using screen_test::waitUntil;
using online_test::ok;

// How many light pixels of `line` the band of `seen` at `top` lacks, `line` placed at the
// best of a few nearby positions (the band's own line height and leading aside).
int inkMissing(const QImage &seen, int top, const QImage &line)
{
    // Starting at the largest int lets the first placement replace it. The loops try 13 vertical
    // by 9 horizontal shifts, 117 placements, and keep the lowest count, so a line drawn a few
    // pixels off still matches. A line without light pixels gives 0.
    int fewest = std::numeric_limits<int>::max();
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            int missing = 0;
            for (int y = 0; y < line.height(); ++y)
                for (int x = 0; x < line.width(); ++x) {
                    // Only the ink of `line` is asked for: its dark ground is skipped, and extra
                    // light pixels in `seen`, such as a neighbouring line's, cost nothing.
                    if (qGray(line.pixel(x, y)) <= 150)
                        continue;
                    const int sx = x + dx, sy = top + y + dy;
                    // The comparison adds 1 or 0. A pixel shifted outside `seen` counts as
                    // missing, and the bounds come first so that `seen.pixel` is never asked for a
                    // point outside the image.
                    missing += sx < 0 || sy < 0 || sx >= seen.width() || sy >= seen.height() || qGray(seen.pixel(sx, sy)) < 150;
                }
            fewest = std::min(fewest, missing);
        }
    return fewest;
}

// Each line of a white-on-colour label is drawn whole: the same line drawn alone in the
// label's font finds all its ink there.
void expectEveryLineDrawnWhole(QWidget *card, QLabel *label, const QString &text)
{
    const QRect area = label->contentsRect();
    // Grabbed as part of the card, over the card's own colour, with room for ink that
    // stands out of a glyph's box.
    const int room = 8;
    // The margin puts the label's contents at (8, 8) in the image. It is wider than the shifts of
    // 6 and 4 that inkMissing tries, so a shifted line does not run off the edge. The arithmetic
    // takes one image pixel for one widget unit.
    const QImage seen =
        card->grab(QRect(label->mapTo(card, area.topLeft()), area.size()).adjusted(-room, -room, room, room)).toImage();
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The lines share the height evenly, with the remainder left at the bottom: 100 pixels for 3
    // lines give bands of 33. The split keeps empty parts, so there is at least one line and no
    // division by zero. A text that wraps inside a line would break this sharing.
    const int band = area.height() / int(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        // As wide as the grab, margins included, so the same x means the same column in both
        // images.
        QImage alone(area.width() + 2 * room, band, QImage::Format_RGB32);
        alone.fill(Qt::black);
        QPainter painter(&alone);
        painter.setFont(label->font());
        painter.setPen(Qt::white);
        painter.setLayoutDirection(label->layoutDirection());
        // AlignAbsolute keeps the painter from mirroring left and right in a right-to-left layout,
        // so the side chosen here is the side drawn. The rectangle leaves out the margins, as the
        // label's contents do.
        painter.drawText(alone.rect().adjusted(room, 0, -room, 0), Qt::AlignVCenter | Qt::AlignAbsolute
                             | (label->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft),
                         lines[i].trimmed());
        painter.end();
        // Line i starts at room + i * band: with bands of 30, the second starts at row 38. Two
        // missing pixels are allowed for differences in glyph edges; a clipped line would lack
        // more.
        EXPECT_LE(inkMissing(seen, room + i * band, alone), 2) << "line " << i << ": " << lines[i].toStdString();
    }
}

// Runs the employee register and the salary screen in a real main window, fed by a loopback server
// with fixed replies. Each test gets a fresh fixture, so a test may replace a reply without
// touching the others.
class OnlinePayrollScreensUi : public RoutedScreensTest {
protected:
    OnlinePayrollScreensUi() : RoutedScreensTest(QStringLiteral("online_payroll_")) {}

    void SetUp() override
    {
        enterLanguage(&dialogs, &clock);
        connectToLoopback(server);
        // The stored id is that of the one manager in the reply below, an admin of branch 2. The
        // first test relies on this for the branch filter, and on the selected branch for the
        // branch_id that a payment posts.
        env.store().setString("id", "12");
        env.store().setString("selected_branch_id", "2");
        server.reply("/api/managers/viewmanagers.php", ok(R"([{"id":12,"name":"Amina","user_type":"admin","branch_id":2}])"));
        server.reply("/api/branches/viewbranches.php",
                     ok(R"([{"id":2,"name_ar":"الفرع الرئيسي","name_en":"Main branch"},{"id":3,"name_ar":"فرع الشمال","name_en":"North branch"}])"));
        // Two employees belong to branch 2 and only Sara to branch 3, so filtering by 3 must leave
        // one row. Only Ahmad names an image, so one photo request is expected. Omar's row has no
        // allowances key, while Sara's is an empty list.
        server.reply("/api/employee/employee_view.php", ok(R"([
 {"id":"1","branch_id":"2","employee_code":"EMP100001","name_ar":"أحمد علي","name_en":"Ahmad Ali","employee_status":"active","image":"ahmad.png",
  "department_name":"الشؤون المالية","basic_salary":"3000",
  "allowances":[{"allowance_id":"housing_allowance","allowance_amount":"500","allowance_type":"fixed","is_active":1}]},
 {"id":"2","branch_id":"3","employee_code":"EMP100002","name_ar":"سارة محمد","name_en":"Sara Mohammed","employee_status":"inactive",
  "department_name":"المبيعات والتسويق","basic_salary":"2500","allowances":[]},
 {"id":"3","branch_id":"2","employee_code":"EMP100003","name_ar":"عمر خالد","name_en":"Omar Khaled","employee_status":"active",
  "department_name":"الشؤون المالية","basic_salary":"2000"}])"));
        // The figures agree with one another: 3000 + 500 - 0 = 3500 with nothing paid, and 2000 +
        // 0 - 100 = 1900 with 900 paid and 1000 left. Both rows are for April 2025, the month of
        // the fixed clock.
        server.reply("/api/employee/employee_salaries_view.php", ok(R"([
 {"id":"41","employee_id":"1","name_ar":"أحمد علي","name_en":"Ahmad Ali","employee_code":"EMP100001","salary_month":"4","salary_year":"2025",
  "basic_salary":"3000","allowances":"500","deductions":"0","net_salary":"3500","paid_amount":"0","remaining_balance":"3500","payment_status":"pending"},
 {"id":"42","employee_id":"3","name_ar":"عمر خالد","name_en":"Omar Khaled","employee_code":"EMP100003","salary_month":"4","salary_year":"2025",
  "basic_salary":"2000","allowances":"0","deductions":"100","net_salary":"1900","paid_amount":"900","remaining_balance":"1000","payment_status":"partially_paid"}])"));
        // One flat colour makes the photo recognisable by its centre pixel even after scaling. PNG
        // is lossless, so the colour can be compared exactly.
        QImage face(64, 64, QImage::Format_RGB32);
        face.fill(QColor(0x2E, 0x7D, 0x32));
        QByteArray png;
        QBuffer buffer(&png);
        // The buffer has to be open for writing before the image is saved into it; the encoded
        // bytes land in `png`.
        buffer.open(QIODevice::WriteOnly);
        face.save(&buffer, "PNG");
        server.reply("/api/upload/imageEmployee/ahmad.png", {200, png, "image/png"});
        server.reply("/api/employee/salary_manual_processor.php", {200, R"({"status":"success","can_download":true})"});
        // The router is shared by the whole process, so what an earlier test registered is cleared
        // before this window becomes the host and the three routes are added.
        Router &router = Router::instance();
        router.clearPages();
        router.setAccessCheck({});   // an earlier test's administrator guard
        router.setHost(window.pages());
        router.addPage({QStringLiteral("/onlineEmployeesView"), [](const QVariantMap &) { return new OnlineEmployeesView; }, {}});
        router.addPage({QStringLiteral("/onlineEmployeesAdd"), &OnlineEmployeesForm::createAdd, {}});
        router.addPage({QStringLiteral("/onlineSalaryManagementView"), [](const QVariantMap &) { return new OnlineSalaryManagementView; }, {}});
        window.resize(1280, 860);
        window.show();
    }
    void TearDown() override
    {
        // The fixture's members still exist here, since gtest calls TearDown before the
        // destructor.
        leave(window);
    }

    // Members are destroyed in reverse order: the window goes first, while the dialogs, clock,
    // server and environment that its screens may use are still there.
    TestEnv env;
    LoopbackServer server;
    FixedClock clock{QDateTime(QDate(2025, 4, 20), QTime(10, 0))};
    RecordingDialogs dialogs;
    MainWindow window;
};

} // namespace

// One walk in a fixed order: register, branch filter, add form, salaries, search, payment. The
// later steps use the same window and the same server, whose request list keeps growing.
TEST_P(OnlinePayrollScreensUi, TheRegisterAndTheSalariesShowTheServersRowsWithBranches)
{
    auto *list = open<OnlineEmployeesView>("/onlineEmployeesView");
    ASSERT_TRUE(list);
    // The wait's result is not used, so the assertion after it is what fails the test when the
    // rows do not come. The other waits here follow the same pattern.
    waitUntil([&] { return list->table()->rowCount() == 3; });
    ASSERT_EQ(list->table()->rowCount(), 3);
    // An administrator sees the branch filter and the branch column.
    ASSERT_TRUE(list->branchFilter());
    waitUntil([&] { return list->branchFilter()->shows() == BranchFilterWidget::Shows::Choice; });
    EXPECT_EQ(list->branchFilter()->entryValues(), (QStringList{"all", "2", "3"}));
    EXPECT_EQ(list->table()->columnCount(), 6);
    // The photo comes from the server's upload folder, once.
    auto photoAsked = [&] {
        // Counts the requests the server has received for this path, so a second download would
        // show as 2.
        int n = 0;
        for (const auto &r : server.requests())
            n += r.path == "/api/upload/imageEmployee/ahmad.png";
        return n;
    };
    waitUntil([&] { return photoAsked() == 1; });
    // The rows are drawn: Ahmad's with his photo, his branch and his buttons; a redraw asks
    // for the photo no more.
    CustomDataTable *table = list->table();
    waitUntil([&] { return table->isDrawn(); });
    ASSERT_TRUE(table->isDrawn());
    // A forced repaint runs the cell drawing again, and the events are processed so that a request
    // started by it has a chance to go out before the count is read.
    table->repaint();
    QApplication::processEvents();
    EXPECT_EQ(photoAsked(), 1);
    // The row is found by its text, so the test does not depend on the sort order. -1 means not
    // found, and the assertion stops the test before it is used as an index.
    int ahmadRow = -1;
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->cellText(r, 1).contains("Ahmad Ali"))
            ahmadRow = r;
    ASSERT_GE(ahmadRow, 0);
    EXPECT_TRUE(table->cellText(ahmadRow, 1).contains("أحمد علي"));
    // Both names of branch 2 go through translateDatabase, so one expectation serves both
    // languages.
    EXPECT_EQ(table->cellText(ahmadRow, 3), translateDatabase("الفرع الرئيسي", "Main branch"));
    EXPECT_EQ(table->cellActions(ahmadRow, 1), QStringList{trKey("836")});
    EXPECT_EQ(table->cellActions(ahmadRow, 5), (QStringList{trKey("585"), trKey("32"), trKey("34")}));
    // The request having reached the server does not mean the picture is in the cell yet, so this
    // waits for the colour itself. A cell without parts gives a null picture, which is rejected
    // before its pixel is read.
    waitUntil([&] {
        const QPixmap photo = table->describedCell(ahmadRow, 1).parts.value(0).picture;
        return !photo.isNull() && photo.toImage().pixelColor(photo.width() / 2, photo.height() / 2) == QColor(0x2E, 0x7D, 0x32);
    });
    const QPixmap photo = table->describedCell(ahmadRow, 1).parts.value(0).picture;
    ASSERT_FALSE(photo.isNull());
    EXPECT_EQ(photo.toImage().pixelColor(photo.width() / 2, photo.height() / 2), QColor(0x2E, 0x7D, 0x32));
    shot(&window, "01_employees");

    // One branch chosen on screen narrows the table.
    auto *c = qobject_cast<OnlineEmployeesViewControllerImp *>(list->controller());
    ASSERT_TRUE(c);
    // Sara is the only employee of branch 3, so three rows become one.
    c->applyBranchFilter("3");
    QApplication::processEvents();
    EXPECT_EQ(list->table()->rowCount(), 1);

    Router::instance().push("/onlineEmployeesAdd");
    QApplication::processEvents();
    auto *form = qobject_cast<OnlineEmployeesForm *>(Router::instance().currentPage());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->controller()->employeeCodeController->text().startsWith("EMP"));
    shot(&window, "02_add");

    auto *salaries = open<OnlineSalaryManagementView>("/onlineSalaryManagementView");
    ASSERT_TRUE(salaries);
    waitUntil([&] { return salaries->table()->rowCount() == 2; });
    EXPECT_EQ(salaries->table()->rowCount(), 2);
    waitUntil([&] { return salaries->runButton()->isEnabled(); });
    EXPECT_TRUE(salaries->runButton()->isEnabled());
    shot(&window, "03_salaries");

    // A payment in cash from the full-payment dialog: the method chosen, the station's branch.
    auto *sc = qobject_cast<OnlineSalaryControllerImp *>(salaries->controller());
    ASSERT_TRUE(sc);
    // The cards sum every salary the server sent, whatever the search keeps: 3500 + 1900
    // net, 900 paid, 3500 + 1000 remaining, one pending.
    auto cards = [&] {
        // The values are compared as a list, so the order in which the cards are found matters
        // too: net, paid, remaining, pending. Omar's salary is partially paid and does not count
        // as pending, hence the 1.
        QStringList shown;
        for (QLabel *value : salaries->findChildren<QLabel *>(QStringLiteral("statValue")))
            shown << value->text();
        return shown;
    };
    const QStringList everySalary{"5400.00", "900.00", "4500.00", "1"};
    EXPECT_EQ(cards(), everySalary);
    // The search keeps only Omar's row while the cards must stay the same: totals taken from the
    // visible rows would read 1900.00 net instead of 5400.00.
    sc->searchController->setText("Omar");
    coro::wait(sc->filterSalaries());
    waitUntil([&] { return salaries->table()->rowCount() == 1; });
    EXPECT_EQ(salaries->table()->rowCount(), 1);
    EXPECT_EQ(cards(), everySalary);
    // Clearing the search brings Ahmad's row back; the payment below needs it.
    sc->searchController->setText("");
    coro::wait(sc->filterSalaries());
    waitUntil([&] { return salaries->table()->rowCount() == 2; });
    int ahmadSalary = -1;
    for (int r = 0; r < salaries->table()->rowCount(); ++r)
        if (salaries->table()->cellText(r, 0) == "EMP100001")
            ahmadSalary = r;
    ASSERT_GE(ahmadSalary, 0);
    ASSERT_TRUE(salaries->table()->pressAction(ahmadSalary, 10, trKey("870")));
    QDialog *pay = salaries->lastDialog();
    ASSERT_TRUE(pay);
    QComboBox *method = nullptr;
    for (QComboBox *box : pay->findChildren<QComboBox *>())
        if (box->accessibleName() == trKey("274"))
            method = box;
    ASSERT_TRUE(method);
    shot(pay, "04_payment");
    // Setting the index from code does not emit `activated`, which Qt keeps for a person's choice,
    // so the signal is sent by hand. The body checked below must then carry payment_method=cash.
    Q_EMIT method->activated(1);
    QPushButton *confirm = nullptr;
    for (QPushButton *b : pay->findChildren<QPushButton *>())
        if (b->accessibleName() == trKey("756"))
            confirm = b;
    ASSERT_TRUE(confirm);
    confirm->click();
    // Gives the body of the first payment request, or an empty array while none has arrived, which
    // is what the wait looks at.
    auto paid = [&] {
        for (const auto &r : server.requests())
            if (r.path == "/api/employee/salary_processing.php")
                return r.body;
        return QByteArray();
    };
    waitUntil([&] { return !paid().isEmpty(); });
    // The whole body is compared, order of fields included. 41 is Ahmad's salary and 3500.0 its
    // remaining balance; the salary rows carry no branch, and the 2 matches the selected branch
    // stored in SetUp.
    EXPECT_EQ(paid(), "action=pay_salary_full&salary_id=41&payment_amount=3500.0&payment_method=cash"
                      "&transaction_reference=&notes=&branch_id=2");
}

// The notice of a payment is in the tree a screen reader reads, whole: every line shown at
// its width, money as money, and the amount posted where the reply gives none.
TEST_P(OnlinePayrollScreensUi, APaymentsNoticeIsReadWholeWithMoneyAsMoney)
{
    // This reply has no payment_amount, and its amounts are strings with one decimal. The notice
    // must still show 3500.00.
    server.reply("/api/employee/salary_processing.php",
                 {200, R"({"status":"success","total_paid":"3500.0","remaining_balance":"0.0"})"});
    auto *salaries = open<OnlineSalaryManagementView>("/onlineSalaryManagementView");
    ASSERT_TRUE(salaries);
    waitUntil([&] { return salaries->table()->rowCount() == 2; });
    int ahmad = -1;
    for (int r = 0; r < salaries->table()->rowCount(); ++r)
        if (salaries->table()->cellText(r, 0) == "EMP100001")
            ahmad = r;
    ASSERT_GE(ahmad, 0);
    ASSERT_TRUE(salaries->table()->pressAction(ahmad, 10, trKey("870")));
    QDialog *pay = salaries->lastDialog();
    ASSERT_TRUE(pay);
    for (QPushButton *b : pay->findChildren<QPushButton *>())
        if (b->accessibleName() == trKey("756"))
            b->click();
    // The pointer turns null by itself if the notice is destroyed, so the assertion after the wait
    // does not look at a dead widget.
    QPointer<QWidget> notice;
    waitUntil([&] { return (notice = window.findChild<QWidget *>(QStringLiteral("payrollSuccess"))) != nullptr; });
    ASSERT_TRUE(notice);
    shot(&window, "05_paid_notice");
    const QString expected = trKey("734") + QStringLiteral("3500.00");
    // Found by walking the tree from the window, as a reader does.
    std::function<bool(QAccessibleInterface *, int)> holds = [&](QAccessibleInterface *iface, int depth) {
        // The depth limit ends the walk even if the tree should lead back into itself.
        if (!iface || !iface->isValid() || depth > 60)
            return false;
        // The match must be the notice itself, carrying the amount and not marked invisible. The
        // same text on another element does not count.
        if (iface->object() == notice && iface->text(QAccessible::Name).contains(expected)
            && !iface->state().invisible)
            return true;
        for (int i = 0; i < iface->childCount(); ++i)
            if (holds(iface->child(i), depth + 1))
                return true;
        return false;
    };
    EXPECT_TRUE(holds(QAccessible::queryAccessibleInterface(&window), 0));
    // The trailing space matters: "3500.00 " does not contain "3500.0 ", so only an amount left
    // with one decimal fails here.
    EXPECT_FALSE(notice->accessibleName().contains(QStringLiteral("3500.0 "))) << notice->accessibleName().toStdString();
    // No line cut off: as tall as its wrapped text needs.
    EXPECT_GE(notice->height(), notice->heightForWidth(notice->width()));
    // heightForWidth gives -1 for a label that does not wrap; such a label is measured by its size
    // hint instead.
    for (QLabel *label : notice->findChildren<QLabel *>())
        EXPECT_GE(label->height(), label->heightForWidth(label->width()) > 0 ? label->heightForWidth(label->width())
                                                                             : label->sizeHint().height())
            << label->text().toStdString();
}

// A full payment with the reply a real server gives, its rows read again slowly, as from a
// busy server: the success is a dialog over the window, white on green and without a
// button, still there once the paid row shows, and a click beside it closes it.
TEST_P(OnlinePayrollScreensUi, AFullPaymentsSuccessStaysOverTheWindowUntilAClickBesideIt)
{
    server.reply("/api/employee/salary_processing.php",
                 {200, R"({"status":"success","message":"تم دفع الراتب بالكامل بنجاح","payment_amount":3500,)"
                       R"("total_paid":3500,"remaining_balance":0,"payment_status":"paid"})"});
    auto *salaries = open<OnlineSalaryManagementView>("/onlineSalaryManagementView");
    ASSERT_TRUE(salaries);
    waitUntil([&] { return salaries->table()->rowCount() == 2; });
    ASSERT_EQ(salaries->table()->rowCount(), 2);
    LoopbackServer::Reply reloaded{200, R"({"status":"success","data":[
 {"id":"41","employee_id":"1","name_ar":"أحمد علي","name_en":"Ahmad Ali","employee_code":"EMP100001","salary_month":"4","salary_year":"2025",
  "basic_salary":"3000","allowances":"500","deductions":"0","net_salary":"3500","paid_amount":"3500","remaining_balance":"0","payment_status":"paid"},
 {"id":"42","employee_id":"3","name_ar":"عمر خالد","name_en":"Omar Khaled","employee_code":"EMP100003","salary_month":"4","salary_year":"2025",
  "basic_salary":"2000","allowances":"0","deductions":"100","net_salary":"1900","paid_amount":"900","remaining_balance":"1000","payment_status":"partially_paid"}]})"};
    // The delay keeps the second read of the salaries running well after the payment is answered,
    // so a success dialog that closed early or went with the reload would be gone by the checks
    // below.
    reloaded.delay = 4500ms;
    // The transfer timeout must outlast the 4.5 s delay, or the second read would be cut off
    // before its answer.
    Registry::instance().find<Crud>()->setTransferTimeout(15s);
    // Set only after the first rows are shown, so the first read stays fast and only the read
    // after the payment is slow.
    server.reply("/api/employee/employee_salaries_view.php", reloaded);
    CustomDataTable *table = salaries->table();
    // The row is looked up again on each use, because the reload may replace the rows. It gives -1
    // while the code is not in the table.
    const auto rowOf = [&](const QString &code) {
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->cellText(r, 0) == code)
                return r;
        return -1;
    };
    ASSERT_TRUE(table->pressAction(rowOf("EMP100001"), 10, trKey("870")));
    QDialog *pay = salaries->lastDialog();
    ASSERT_TRUE(pay);
    for (QPushButton *b : pay->findChildren<QPushButton *>())
        if (b->accessibleName() == trKey("756"))
            b->click();
    // The row is checked first, so cellText is not asked for row -1 during the reload. Both the
    // paid text and the finished read are needed, and 15 s leaves room for the 4.5 s delay.
    waitUntil([&] { return rowOf("EMP100001") >= 0 && table->cellText(rowOf("EMP100001"), 9) == trKey("288")
                           && salaries->controller()->statusRequest == StatusRequest::success; },
              15000);
    ASSERT_EQ(table->cellText(rowOf("EMP100001"), 9), trKey("288"));
    shot(&window, "06_paid_dialog");

    const QList<OverlayLayer *> layers = OverlayLayer::openLayers(&window);
    ASSERT_EQ(layers.size(), 1);
    QWidget *card = layers.first()->card();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isVisible());
    EXPECT_TRUE(card->findChildren<QAbstractButton *>().isEmpty());
    QStringList texts;
    for (QLabel *label : card->findChildren<QLabel *>()) {
        texts << label->text();
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white)) << label->text().toStdString();
    }
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first(), trKey("24"));
    // The message whole, as a reader hears it, and every line of it drawn whole.
    const QString message = trKey("733") + trKey("734") + QStringLiteral("3500.00 \n") + trKey("735")
                            + QStringLiteral("3500.00 \n") + trKey("298") + QStringLiteral("0.00 ");
    EXPECT_EQ(card->accessibleName(), trKey("24") + QLatin1Char(' ') + message);
    const QList<QLabel *> labels = card->findChildren<QLabel *>();
    // With exactly two labels, the first is the title checked above and the last is the message
    // measured next.
    ASSERT_EQ(labels.size(), 2);
    expectEveryLineDrawnWhole(card, labels.last(), message);
    // As the window shows it: green round the words.
    const QImage seen = window.grab().toImage();
    // A point 4 pixels in from the card's left edge at half its height, beside the text, so the
    // pixel read is the card's ground.
    const QPoint inside = card->mapTo(&window, QPoint(4, card->height() / 2));
    EXPECT_EQ(seen.pixelColor(inside), QColor(0x43, 0xA0, 0x47));

    // Modal: what lies beside it takes no click; the click closes it.
    const QPoint beside(8, window.height() - 8);
    // childAt gives the innermost widget at that point. It may be the layer or something inside
    // it, and isAncestorOf is false for the widget itself, so both cases are checked.
    QWidget *under = window.childAt(beside);
    ASSERT_TRUE(under);
    EXPECT_TRUE(layers.first() == under || layers.first()->isAncestorOf(under));
    QPointer<QDialog> before = salaries->lastDialog();
    // mouseClick takes a position in the widget's own coordinates, so the window's point is mapped
    // first.
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&window, beside));
    waitUntil([&] { return OverlayLayer::openLayers(&window).isEmpty(); });
    EXPECT_TRUE(OverlayLayer::openLayers(&window).isEmpty());
    // Had the click gone through to the page and opened another dialog, lastDialog would no longer
    // be the one noted before it.
    EXPECT_EQ(salaries->lastDialog(), before.data());
}

// Each of the three tests runs once per language, six runs in all. Expected texts go through trKey
// or translateDatabase so that they hold in both.
INSTANTIATE_TEST_SUITE_P(BothLanguages, OnlinePayrollScreensUi, ::testing::Values("en", "ar"));
