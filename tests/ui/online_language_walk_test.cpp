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
#include "support/quiet.h"
#include "support/drawn_tables.h"
#include "support/shown_texts.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_replies.h"
#include "support/online_walk_replies.h"
#include "support/settle.h"
#include "support/test_env.h"
#include "widget/general/account_controls.h"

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

// The one place the other script belongs: the button that switches to that language.
bool languageSwitch(const QString &s)
{
    return s == QStringLiteral("عربي") || s == QStringLiteral("العربية") || s == QStringLiteral("English");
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
    virtual void answer() { online_walk::answerEveryList(server); }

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

// The screen open in `language`, by its route or by a switch of language over it.
void check(const QString &language, MainWindow &window, const RecordingDialogs &dialogs, const Screen &screen)
{
    const bool arabic = language == QLatin1String("ar");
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
            EXPECT_FALSE(hasArabic(online_walk::withoutArabicData(text))) << "Arabic on an English screen: " << text.toStdString();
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

void walk(const QString &language, MainWindow &window, const RecordingDialogs &dialogs, const Screen &screen)
{
    ASSERT_TRUE(Router::instance().clearAllAndOpen(QString::fromLatin1(screen.route), screen.arguments));
    // Let every list come back from the server and be drawn.
    ASSERT_TRUE(station_test::quiet());
    check(language, window, dialogs, screen);
}

TEST_P(OnlineLanguageWalk, ShowsOnlyTheScreensLanguageNoKeyNoErrorClassAndNoRawNumber)
{
    walk(language(), window, dialogs, screen());
}

// The screen opened in the other language, then Change Language pressed over it: every text
// it shows follows the switch, as when it is opened in the new language.
class OnlineLanguageSwitch : public OnlineLanguageWalk {};

TEST_P(OnlineLanguageSwitch, AfterChangeLanguageShowsOnlyTheNewLanguage)
{
    // As the application does, the direction turns before the screens hear of the switch.
    QObject::connect(&Translator::instance(), &Translator::languageChanged, &window, [] {
        QApplication::setLayoutDirection(Translator::instance().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    });
    LocaleController::ensure().changLanguage(arabic() ? QStringLiteral("en") : QStringLiteral("ar"));
    ASSERT_TRUE(Router::instance().clearAllAndOpen(QString::fromLatin1(screen().route), screen().arguments));
    ASSERT_TRUE(station_test::quiet());
    RightControls::toggleLanguage();
    ASSERT_EQ(Translator::instance().language(), language());
    ASSERT_TRUE(station_test::quiet());
    // A screen that draws its groups again in turns has them all within the bound.
    const auto otherScript = [this] {
        static const QSet<QString> english = englishTexts();
        for (const QString &shown : shownTexts(window.pages())) {
            const QString text = plain(shown);
            if (!languageSwitch(text) && (arabic() ? english.contains(text) : hasArabic(online_walk::withoutArabicData(text))))
                return true;
        }
        return false;
    };
    QTest::qWaitFor([&] { return !otherScript(); }, 3000);
    check(language(), window, dialogs, screen());
}

// A server that fails every request: what the screens say of it is theirs, in their language.
using online_test::ok;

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

INSTANTIATE_TEST_SUITE_P(BothLanguages, OnlineLanguageSwitch,
                         ::testing::Combine(::testing::Values("en", "ar"), ::testing::ValuesIn(kScreens)),
                         caseName);

INSTANTIATE_TEST_SUITE_P(BothLanguages, OnlineLanguageWalkOfAFailingServer,
                         ::testing::Combine(::testing::Values("en", "ar"), ::testing::ValuesIn(kScreens)),
                         caseName);

} // namespace
