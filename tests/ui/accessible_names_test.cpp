#include "core/localization/my_translation.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "support/temp_database.h"
#include "zatca_settings/ui/zatca_logs_screen.h"
#include "zatca_settings/ui/zatca_settings_screen.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>
#include <QStackedWidget>

#include <functional>
#include <QAbstractItemView>

#include <memory>

namespace {

// Every control a person can press or type into, without a text or an accessible name.
// A name in English words only (no Arabic letter), shown while the language is Arabic.
bool englishOnly(const QString &name)
{
    int latin = 0;
    for (const QChar ch : name) {
        if (ch.script() == QChar::Script_Arabic)
            return false;
        if (ch.isLetter() && ch.unicode() < 128)
            ++latin;
    }
    return latin >= 3;
}

QStringList nameless(QWidget *root, bool arabic)
{
    QStringList out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        QString shown;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            shown = b->text();
        else if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w) && !qobject_cast<QAbstractSpinBox *>(w)
                 && !qobject_cast<QTextEdit *>(w))
            continue;
        // Parts that Qt builds inside a control (a spin box's line edit, a line edit's
        // clear button, a table's corner button) are named by the control.
        if (w->parentWidget() && (qobject_cast<QAbstractSpinBox *>(w->parentWidget())
                                  || qobject_cast<QAbstractItemView *>(w->parentWidget())
                                  || qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QLineEdit *>(w->parentWidget())))
            continue;
        const QString name = w->accessibleName().trimmed().isEmpty() ? shown.trimmed() : w->accessibleName().trimmed();
        if (name.isEmpty())
            out << QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
        else if (arabic && englishOnly(name))
            out << QStringLiteral("%1 %2 \"%3\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), name);
    }
    return out;
}

struct LanguageState {
    QHash<QString, Translator::Table> tables = Translator::instance().tables();
    QString language = Translator::instance().language();
    ~LanguageState()
    {
        Translator::instance().setTables(tables);
        Translator::instance().setLanguage(language);
    }
};

TEST(AccessibleNames, EInvoicingScreensNameEveryControlInBothLanguages)
{
    TempDatabase t;
    LanguageState saved;
    Translator::instance().setTables(MyTranslation::keys());
    const std::pair<const char *, std::function<QWidget *()>> screens[] = {
        {"settings", [] { return new ZatcaSettingsScreen; }},
        {"logs", [] { return new ZatcaLogsScreen; }},
    };
    for (const char *lang : {"ar", "en"}) {
        Translator::instance().setLanguage(QString::fromLatin1(lang));
        for (const auto &[name, make] : screens) {
            SCOPED_TRACE(std::string(lang) + " " + name);
            std::unique_ptr<QWidget> screen(make());
            screen->show();
            QApplication::processEvents();
            EXPECT_EQ(nameless(screen.get(), std::string(lang) == "ar"), QStringList());
        }
    }
}

TEST(AccessibleNames, EveryScreenNamesEveryControlInBothLanguages)
{
    TempDatabase t;
    LanguageState saved;
    t.store().setString("id", "1");
    t.store().setString("userType", "admin");
    Translator::instance().setTables(MyTranslation::keys());
    QStackedWidget host;
    Router::instance().setHost(&host);
    registerAppRoutes(Router::instance());
    host.show();
    QStringList routes;
    for (const RoutePage &p : localRoutes() + onlineRoutes())
        if (p.name != "/splash" && !routes.contains(p.name))
            routes << p.name;
    for (const char *lang : {"ar", "en"}) {
        Translator::instance().setLanguage(QString::fromLatin1(lang));
        for (const QString &route : routes) {
            SCOPED_TRACE(std::string(lang) + " " + route.toStdString());
            t.store().setString("mode", route.startsWith("/online") ? "online" : "local");
            ASSERT_TRUE(Router::instance().clearAllAndOpen(route));
            QApplication::processEvents();
            EXPECT_EQ(nameless(Router::instance().currentPage(), std::string(lang) == "ar"), QStringList());
        }
    }
    Router::instance().clearPages();
    QApplication::processEvents();
}

} // namespace
