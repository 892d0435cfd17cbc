// Every Online screen opened through its route in the Online frame, in English and in
// Arabic, against a loopback business server that answers each list with a few plausible
// rows: no text in the other script, no key left raw, no error class name, no raw number
// or stored time. With MORVITH_SHOTS set to a folder, every screen is left there as a
// picture.
#include "data/functions/online_company_info.h"
#include "core/localization/locale_controller.h"
#include "core/localization/my_translation.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "support/drawn_tables.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_replies.h"
#include "support/online_reports_fixture.h"
#include "support/settle.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <tuple>

namespace {

using online_test::ok;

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
    return key.match(s).hasMatch();
}

// A double's noise ("96.88749999999999"), a bare ".0" ("3000.0") or a stored time ("2026-12-18T14:20:29.927").
bool looksRaw(const QString &s)
{
    static const QRegularExpression raw(QStringLiteral("\\d\\.\\d{4,}|\\d\\.0(?![0-9%.])|\\d{4}-\\d\\d-\\d\\dT\\d\\d:"));
    return raw.match(s).hasMatch();
}

// A number sign after its number ("31#") or apart from it ("# 2"): a number reads "#31".
bool misplacedNumberSign(const QString &s)
{
    static const QRegularExpression sign(QStringLiteral("\\d#|#\\s+\\d"));
    return sign.match(s).hasMatch();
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
        if (auto *g = qobject_cast<QGroupBox *>(child))
            out << g->title();
        if (auto *c = qobject_cast<QComboBox *>(child))
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
        if (auto *t = qobject_cast<QTabBar *>(child))
            for (int i = 0; i < t->count(); ++i)
                out << t->tabText(i);
        if (auto *v = qobject_cast<QAbstractItemView *>(child); v && v->model() && !qobject_cast<QComboBox *>(child->parent())) {
            const QAbstractItemModel *m = v->model();
            for (int r = 0; r < qMin(m->rowCount(), 50); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    out << m->data(m->index(r, c)).toString();
            for (int c = 0; c < m->columnCount(); ++c)
                out << m->headerData(c, Qt::Horizontal).toString();
        }
        out << child->accessibleName() << child->toolTip();
    }
    out << drawn_tables::texts(w);
    out.removeAll(QString());
    return out;
}

QString plain(QString s)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    s.remove(tags);
    for (QChar mark : {QChar(0x200E), QChar(0x200F), QChar(0x2066), QChar(0x2067), QChar(0x2068), QChar(0x2069)})
        s.remove(mark);
    return s.simplified();
}

// The English texts of the table that Arabic has its own words for: one of them whole on an
// Arabic screen is a text the screen forgot to translate.
QSet<QString> englishTexts()
{
    const auto tables = MyTranslation::keys();
    const auto en = tables.value(QStringLiteral("en"));
    const auto ar = tables.value(QStringLiteral("ar"));
    QSet<QString> out;
    for (auto it = en.cbegin(); it != en.cend(); ++it) {
        const QString text = plain(it.value());
        if (text.size() > 2 && !hasArabic(text) && hasArabic(ar.value(it.key())))
            out.insert(text);
    }
    return out;
}

// The server's Arabic names: the lists show both names of a branch, category, item or
// employee, and a unit by the name it was given. Data, not the screen's texts.
const char *const kArabicData[] = {"الرئيسي", "الشمال", "مشروبات", "حلويات", "متجر الندى", "شاي أخضر", "كعكة",
                                   "أحمد علي", "سارة محمد", "كوب", "دقيق أبيض", "دقيق"};

QString withoutArabicData(QString text)
{
    for (const char *name : kArabicData)
        text.remove(QString::fromUtf8(name));
    return text;
}

// The one place the other script belongs: the button that switches to that language.
bool languageSwitch(const QString &s)
{
    return s == QStringLiteral("عربي") || s == QStringLiteral("العربية") || s == QStringLiteral("English");
}

QByteArray png()
{
    return QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");
}

// A few rows per list, names in both languages where the server keeps both; a person's
// name, a note or a supplier's name is the shop's data in the language it was typed.
void answerEveryList(LoopbackServer &server)
{
    server.setDefaultReply({.body = R"({"status":"success","data":[]})"});
    server.reply("/api/managers/viewmanagers.php", ok(R"([
 {"id":"1","name":"مدير النظام","user_name":"admin","user_type":"admin","branch_id":"3","branch_name_ar":"الرئيسي","branch_name_en":"Main",
  "can_view_all_branches":1,"is_active":1,"created_at":"2026-12-18T14:20:29.927"},
 {"id":"14","name":"Omar","user_name":"omar","user_type":"cashier","branch_id":"4","branch_name_ar":"الشمال","branch_name_en":"North",
  "can_update_stock":1,"is_active":1,"created_at":"2026-12-18 09:00:00"}])"));
    server.reply("/api/branches/viewbranches.php", ok(R"([
 {"id":"3","name_ar":"الرئيسي","name_en":"Main","address":"Riyadh","phone":"0110000000","created_at":"2026-12-18T14:20:29.927"},
 {"id":"4","name_ar":"الشمال","name_en":"North","address":"Hail","phone":"0110000001","created_at":"2026-12-18 09:00:00"}])"));
    server.reply("/api/company_info/viewcompanyinfo.php", ok(R"([{"id":"1","name_ar":"متجر الندى","name_en":"Nada Shop",
 "address":"Riyadh","phone":"0110000000","return_date":"7","tax_number":"300000000000003","email":"shop@nada.sa","logo":""}])"));
    server.reply("/api/categories/viewcategories.php", ok(R"([
 {"id":"5","name_ar":"مشروبات","name_en":"Drinks","enable_printing":1,"printer_type":"network","printer_name":"Kitchen","printer_ip":"10.0.0.9"},
 {"id":"6","name_ar":"حلويات","name_en":"Sweets"}])"));
    const QByteArray items = R"([
 {"items_id":"1","items_name_ar":"شاي أخضر","items_name_en":"Green tea","items_description_ar":"ساخن","items_description_en":"Hot",
  "items_image":"","categories_id":"5","items_categories_id":"5","categories_name_ar":"مشروبات","categories_name_en":"Drinks","branch_id":"3",
  "branches_name_ar":"الرئيسي","branches_name_en":"Main","items_barcode":"6221234567890","items_price":"3000.0",
  "units":[{"unit_name_ar":"كوب","unit_name_en":"Cup","unit_price":"59.8","quantity":"3000.0"}],
  "addons":[{"addons_name_ar":"نعناع","addons_name_en":"Mint","addons_price":"1.0"}]},
 {"items_id":"2","items_name_ar":"كعكة","items_name_en":"Cake","categories_id":"6","items_categories_id":"6","categories_name_ar":"حلويات",
  "categories_name_en":"Sweets","branch_id":"4","branches_name_ar":"الشمال","branches_name_en":"North","items_barcode":"0042","items_price":"12.5"}])";
    for (const char *path : {"/api/items/viewitems.php", "/api/sales_invoice/viewallinvoiceitems.php",
                             "/api/purchases_invoice/viewallinvoiceitems.php", "/api/sales_invoice/viewinvoiceitems.php",
                             "/api/purchases_invoice/viewinvoiceitems.php"})
        server.reply(path, ok(items));
    for (const char *path : {"/api/sales_invoice/viewinvoicecategories.php", "/api/purchases_invoice/viewinvoicecategories.php"})
        server.reply(path, {.body = R"({"status":"success","categories":{"data":[{"id":"5","name_ar":"مشروبات","name_en":"Drinks"}]}})"});
    server.reply("/api/customers/viewcustomers.php", ok(R"([
 {"id":"1","branch_id":"3","name":"Salem","phone":"0500000001","tax_number":"300000000000003","balance":"3000.0","address":"Riyadh"},
 {"id":"2","branch_id":"4","name":"Huda","phone":"0500000002","balance":-59.8}])"));
    server.reply("/api/supplier/viewsupplier.php", ok(R"([
 {"id":"9","branch_id":"3","name":"Nile Traders","phone":"0201","balance":"1200.0"},
 {"id":"10","branch_id":"4","name":"Water Co","phone":"0202","balance":"-250.5"}])"));
    server.reply("/api/sales_invoice/view_all_invoices.php", ok(R"([
 {"id":12,"branch_id":"3","customer_name":"Sara","delivery_number":"0551234567","created_at":"2026-12-18T14:20:29.927",
  "selected_payment_method":"deferred","selected_network_or_cash_payment":"cash_payment","final_amount":"3000.0","total_amount":"59.8"},
 {"id":11,"branch_id":"4","customer_name":null,"created_at":"2026-12-17 10:00:00","selected_payment_method":"cash",
  "selected_network_or_cash_payment":"network_payment","final_amount":"57.50"}])"));
    server.reply("/api/purchases_invoice/view_all_invoices.php", ok(R"([
 {"id":9,"branch_id":"3","supplier_name":"Nile Traders","created_at":"2026-12-18T14:20:29.927","selected_payment_method":"cash","final_amount":"3000.0"},
 {"id":8,"branch_id":"4","supplier_name":"Water Co","created_at":"2026-12-17 12:00:00","selected_payment_method":"deferred","final_amount":"59.8"}])"));
    const QByteArray returns = R"({"status":"success","data":[{"id":31,"created_at":"2026-12-18T14:20:29.927",
 "final_return_amount":"3000.0","total_return_amount":"59.8","tax_return_percent":"15.00","refund_method":"",
 "return_reason":"Damaged","original_invoice_number":7,"items_count":2,"customer_name":"Sara","supplier_name":"Nile Traders","branch_id":"3"}],
 "statistics":{"total_returns":1,"total_amount":"3000.0","today_returns":0}})";
    server.reply("/api/sales_invoice/returns_sales_invoice.php", {.body = returns});
    server.reply("/api/purchases_invoice/returns_purchases_invoice.php", {.body = returns});
    server.reply("/api/stock/viewstock.php", ok(R"([
 {"id":21,"branch_id":3,"items_id":1,"unit_name":"كوب","quantity":"3000.0","last_updated":"2026-12-18T14:20:29.927",
  "branch_name_ar":"الرئيسي","branch_name_en":"Main","item_name_ar":"شاي أخضر","item_name_en":"Green tea","unit_price":"59.8"},
 {"id":31,"branch_id":4,"items_id":2,"unit_name":"Piece","quantity":"0","last_updated":"2026-12-17 10:00:00",
  "branch_name_ar":"الشمال","branch_name_en":"North","item_name_ar":"كعكة","item_name_en":"Cake","unit_price":"12"}])"));
    server.reply("/api/expenses/viewexpenses.php", ok(R"([
 {"id":"1","branch_id":"3","expense_title":"Rent","expense_description":"December","expense_amount":"3000.0","expense_category":"إيجار",
  "expense_date":"2026-12-18T14:20:29.927","expense_invoice":""},
 {"id":"2","branch_id":"4","expense_title":"Power","expense_description":"Meter","expense_amount":"59.8","expense_category":"آخرى",
  "expense_date":"2026-12-17","expense_invoice":""}])"));
    server.reply("/api/warehouse/view_categories.php",
                 ok(R"([{"id":"4","branch_id":"3","name_ar":"دقيق","name_en":"Flour","prefix":"FLR","color":"#4CAF50","icon":"grain"}])"));
    server.reply("/api/warehouse/view_items.php", ok(R"([
 {"id":"8","branch_id":"3","code":"FLR-0001","name_ar":"دقيق أبيض","name_en":"White flour","category_id":"4","category_name_ar":"دقيق",
  "category_name_en":"Flour","current_stock":"3000.0","min_stock":"59.8","unit":"kg"}])"));
    server.reply("/api/warehouse/view_transactions.php", ok(R"([
 {"id":"30","type":"in","invoice_number":"IN-0007","date":"2026-12-18T14:20:29.927","branch_id":"3",
  "items":[{"item_id":"8","item_code":"FLR-0001","item_name_ar":"دقيق أبيض","item_name_en":"White flour","quantity":"3000.0"}]}])"));
    server.reply("/api/employee/employee_view.php", ok(R"([
 {"id":"1","branch_id":"3","employee_code":"EMP100001","name_ar":"أحمد علي","name_en":"Ahmad Ali","employee_status":"active","image":"",
  "department_name":"الشؤون المالية","position_name":"محاسب","basic_salary":"3000.0","employment_date":"2026-12-18T14:20:29.927",
  "allowances":[{"allowance_id":"housing_allowance","allowance_amount":"500.0","allowance_type":"fixed","is_active":1}]},
 {"id":"2","branch_id":"4","employee_code":"EMP100002","name_ar":"سارة محمد","name_en":"Sara Mohammed","employee_status":"inactive",
  "department_name":"المبيعات والتسويق","basic_salary":"59.8","allowances":[]}])"));
    server.reply("/api/employee/employee_salaries_view.php", ok(R"([
 {"id":"41","employee_id":"1","name_ar":"أحمد علي","name_en":"Ahmad Ali","employee_code":"EMP100001","salary_month":"12","salary_year":"2026",
  "basic_salary":"3000.0","allowances":"500","deductions":"0","net_salary":"3500.0","paid_amount":"0","remaining_balance":"3500","payment_status":"pending",
  "created_at":"2026-12-18T14:20:29.927"},
 {"id":"42","employee_id":"2","name_ar":"سارة محمد","name_en":"Sara Mohammed","employee_code":"EMP100002","salary_month":"11","salary_year":"2026",
  "basic_salary":"2000","allowances":"0","deductions":"100","net_salary":"1900","paid_amount":"900","remaining_balance":"1000","payment_status":"partially_paid"}])"));
    server.reply("/api/cashier_closure/get_cashier_summary_by_user.php", ok(R"({"cash_sales":{"total":"3000.0","count":4},
 "network_sales":{"total":59.8,"count":2},"deferred_sales":{"total":35,"count":1},"exchange_sales":{"total":20,"count":1},
 "cash_returns":{"total":20.5,"count":1},"exchange_returns":{"total":10,"count":1},"total_returns":{"total":30.5,"count":2},
 "last_closure_balance":100,"period_info":"2026-12-18 08:00 - 2026-12-18 18:00"})"));
    server.reply("/api/cashier_closure/get_closures_history.php", ok(R"([
 {"id":12,"branch_name_ar":"الرئيسي","branch_name_en":"Main","cashier_name":"Omar","shift_start_date":"2026-12-18T08:00:00.000",
  "shift_end_date":"2026-12-18T14:20:29.927","opening_balance":"3000.0","total_cash_sales":"59.8","total_network_sales":80,
  "total_deferred_sales":35,"total_returns":30.5,"expected_cash":"360.00","actual_cash":"355.00","cash_difference":"-5",
  "total_sales_count":8,"total_returns_count":3,"total_exchange_count":5,"notes":"Evening"}])"));
    using namespace online_reports_fixture;
    for (const auto &[key, file] : kReportFiles)
        server.reply(pathOf(file), {.body = success(kReplies.at(QString::fromLatin1(key)))});
    server.reply(pathOf("salaries"), {.body = success(R"({"total_salaries":50,"salary_payments_count":1})")});
    server.reply("/api/upload/items/tea.png", {200, png(), "image/png"});
}

struct Screen {
    const char *route;
    QVariantMap arguments;
};

// Every entry of the Online frame's menus and of its account controls, and the logs the
// stock screen opens.
const Screen kScreens[] = {
    {"/onlineHome", {}},
    {"/onlineSalesInvoiceView", {}},
    {"/onlineSalesInvoiceAdd", {}},
    {"/onlineReturnsSalesInvoiceView", {}},
    {"/onlineReturnsSalesInvoiceAdd", {}},
    {"/onlinePurchasesInvoiceView", {}},
    {"/onlinePurchasesInvoiceAdd", {}},
    {"/onlineReturnsPurchasesInvoiceView", {}},
    {"/onlineReturnsPurchasesInvoiceAdd", {}},
    {"/onlineCustomersView", {}},
    {"/onlineCustomersAdd", {}},
    {"/onlineSupplierView", {}},
    {"/onlineSupplierAdd", {}},
    {"/onlineCategoriesView", {}},
    {"/onlineCategoriesAdd", {}},
    {"/onlineItemsView", {}},
    {"/onlineItemsAdd", {}},
    {"/onlineStockView", {}},
    {"/online_stock_adjustments_history_view", {{"stock_id", "21"}, {"item_name", "Green tea"}}},
    {"/online_stock_transfers_history_view", {{"item_id", "1"}, {"item_name", "Green tea"}}},
    {"/onlineWarehouseView", {}},
    {"/onlineCashierClosure", {}},
    {"/onlineClosuresHistoryView", {}},
    {"/onlineBranchesView", {}},
    {"/onlineBranchesAdd", {}},
    {"/onlineViewManagers", {}},
    {"/onlineAddManagers", {}},
    {"/onlineEmployeesView", {}},
    {"/onlineEmployeesAdd", {}},
    {"/onlineSalaryManagementView", {}},
    {"/onlineExpensesView", {}},
    {"/onlineExpensesAdd", {}},
    {"/onlineCompanyInfoView", {}},
    {"/onlineFinancialReportsView", {}},
    {"/onlineSettings", {}},
    {"/onlineBackup", {}},
};

class OnlineLanguageWalk : public ::testing::TestWithParam<std::tuple<const char *, Screen>> {
protected:
    QString language() const { return QString::fromLatin1(std::get<0>(GetParam())); }
    const Screen &screen() const { return std::get<1>(GetParam()); }
    bool arabic() const { return language() == QLatin1String("ar"); }

    // The server's answers; a walk of a failing server answers otherwise.
    virtual void answer() { answerEveryList(server); }

    void SetUp() override
    {
        answer();
        connectToLoopback(server);
        online_company::forget();
        Dialogs::install(&dialogs);
        Clock::install(&clock);
        for (const auto &[k, v] : {std::pair{"mode", "online"}, {"online_step", "2"}, {"id", "1"}, {"userName", "admin"},
                                   {"userType", "admin"}, {"selected_branch_id", "3"}})
            env.store().setString(k, v);
        // The station's branch keeps the name it had in the language it was chosen in.
        env.store().setString("selected_branch_name", arabic() ? QStringLiteral("الرئيسي") : QStringLiteral("Main"));
        // The first administrator, as the server names it.
        env.store().setString("name", QStringLiteral("مدير النظام"));
        MyTranslation::install();
        LocaleController::ensure().changLanguage(language());
        QApplication::setLayoutDirection(arabic() ? Qt::RightToLeft : Qt::LeftToRight);
        Router::instance().clearPages();
        Router::instance().setAccessCheck({});
        Router::instance().setHost(window.pages());
        registerAppRoutes(Router::instance());
        window.resize(1280, 860);
        window.show();
    }
    void TearDown() override
    {
        Router::instance().clearPages();
        window.hide();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Translator::instance().setLanguage(QString());
        Registry::instance().clear();
        Clock::install(nullptr);
        Dialogs::install(nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    TestEnv env;
    LoopbackServer server;
    FixedClock clock{QDateTime(QDate(2026, 12, 19), QTime(10, 0))};
    RecordingDialogs dialogs;
    MainWindow window;
};

void walk(const QString &language, MainWindow &window, const RecordingDialogs &dialogs, const Screen &screen)
{
    const bool arabic = language == QLatin1String("ar");
    ASSERT_TRUE(Router::instance().clearAllAndOpen(QString::fromLatin1(screen.route), screen.arguments));
    // Let every list come back from the server and be drawn.
    for (int i = 0; i < 6; ++i) {
        QTest::qWait(120);
        QApplication::processEvents();
    }
    QStringList texts = shownTexts(window.pages());
    for (const auto &snack : dialogs.snacks)
        texts << snack.title << snack.message;
    static const QSet<QString> english = englishTexts();
    for (const QString &shown : texts) {
        const QString text = plain(shown);
        if (text.isEmpty() || languageSwitch(text))
            continue;
        if (arabic)
            EXPECT_FALSE(english.contains(text)) << "English on an Arabic screen: " << text.toStdString();
        else
            EXPECT_FALSE(hasArabic(withoutArabicData(text))) << "Arabic on an English screen: " << text.toStdString();
        EXPECT_FALSE(looksLikeKey(text)) << "a raw key: " << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Exception"))) << text.toStdString();
        EXPECT_FALSE(looksRaw(text)) << "a raw number or time: " << text.toStdString();
        EXPECT_FALSE(misplacedNumberSign(text)) << "a number sign out of place: " << text.toStdString();
    }
    // In Arabic a value typed into a form starts at the right edge, a Latin name as well.
    const QString route = QString::fromLatin1(screen.route);
    // Numbers and codes (amount, salary, account, IBAN, phone, years) keep their own alignment.
    QStringList numbers;
    for (const char *key : {"280", "807", "814", "817", "818", "821"})
        numbers << trKey(key);
    // The forms, and the search fields of Home and of the invoices lists.
    const bool typedInto = route.endsWith(QLatin1String("Add")) || route == QLatin1String("/onlineHome")
                           || route.endsWith(QLatin1String("InvoiceView"));
    if (arabic && typedInto)
        for (QLineEdit *edit : window.pages()->findChildren<QLineEdit *>()) {
            if (!edit->isVisibleTo(window.pages()) || edit->isReadOnly() || !edit->isEnabled() || edit->validator()
                || !edit->text().isEmpty() || qobject_cast<QComboBox *>(edit->parentWidget())
                || numbers.contains(edit->accessibleName()) || numbers.contains(edit->placeholderText()))
                continue;
            edit->setText(QStringLiteral("Ahmed"));
            edit->setCursorPosition(0);
            // The cursor before the first letter stands in the right half, or the field is set to
            // the right edge (a field further down the form may not be laid out yet).
            const bool atRight = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() > edit->width() / 2;
            const bool setRight = edit->alignment().testFlags(Qt::AlignRight | Qt::AlignAbsolute);
            EXPECT_TRUE(atRight || setRight) << "a value at the left: " << edit->accessibleName().toStdString();
            edit->clear();
        }
    if (const QString dir = qEnvironmentVariable("MORVITH_SHOTS"); !dir.isEmpty())
        window.grab().save(dir + QStringLiteral("/online_walk_%1_%2%3.png")
                                     .arg(language, QString::fromLatin1(screen.route).mid(1), dialogs.snacks.empty() ? "" : "_failed"));
}

TEST_P(OnlineLanguageWalk, ShowsOnlyTheScreensLanguageNoKeyNoErrorClassAndNoRawNumber)
{
    walk(language(), window, dialogs, screen());
}

// A server that fails every request: what the screens say of it is theirs, in their language.
class OnlineLanguageWalkOfAFailingServer : public OnlineLanguageWalk {
protected:
    void answer() override
    {
        server.setDefaultReply({500, "<html>Internal Server Error</html>", "text/html"});
        server.reply("/api/managers/viewmanagers.php", ok(R"([{"id":"1","name":"Amina","user_type":"admin","branch_id":"3"}])"));
        server.reply("/api/branches/viewbranches.php", ok(R"([{"id":"3","name_ar":"الرئيسي","name_en":"Main"}])"));
    }
};

TEST_P(OnlineLanguageWalkOfAFailingServer, SaysSoInTheScreensLanguageWithoutAnErrorClass)
{
    walk(language(), window, dialogs, screen());
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<const char *, Screen>> &info)
{
    QString route = QString::fromLatin1(std::get<1>(info.param).route).mid(1);
    route.remove(QLatin1Char('_'));
    return std::string(std::get<0>(info.param)) + "_" + route.toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, OnlineLanguageWalk,
                         ::testing::Combine(::testing::Values("en", "ar"), ::testing::ValuesIn(kScreens)),
                         caseName);

INSTANTIATE_TEST_SUITE_P(BothLanguages, OnlineLanguageWalkOfAFailingServer,
                         ::testing::Combine(::testing::Values("en", "ar"), ::testing::ValuesIn(kScreens)),
                         caseName);

} // namespace
