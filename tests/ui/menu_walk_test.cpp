#include "core/localization/my_translation.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/page.h"
#include "platform/ui/router.h"
#include "routes/app_routes.h"
#include "support/temp_database.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/menu.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QFile>
#include <QStackedWidget>
#include <QTest>

namespace {

struct LanguageState {
    QHash<QString, Translator::Table> tables = Translator::instance().tables();
    QString language = Translator::instance().language();
    ~LanguageState()
    {
        Translator::instance().setTables(tables);
        Translator::instance().setLanguage(language);
    }
};

// What a screen reader does on every event: asks for the object's interface and its id.
int g_events = 0;
void readerHandler(QAccessibleEvent *event)
{
    ++g_events;
    if (QAccessibleInterface *iface = event->accessibleInterface())
        (void)QAccessible::uniqueId(iface);
}

// Reads the whole tree under an interface, as a screen reader walking the window.
int walk(QAccessibleInterface *iface, int depth = 0)
{
    if (!iface || !iface->isValid() || depth > 60)
        return 0;
    (void)iface->text(QAccessible::Name);
    (void)iface->role();
    (void)iface->state();
    int n = 1;
    for (int i = 0; i < iface->childCount(); ++i)
        n += walk(iface->child(i), depth + 1);
    return n;
}

class FocusReader : public QObject {
public:
    int announced = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // The focused object and every parent up to the window, as a reader reads them.
            for (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(watched); iface && iface->isValid();
                 iface = iface->parent()) {
                (void)QAccessible::uniqueId(iface);
                (void)iface->text(QAccessible::Name);
                if (iface->role() == QAccessible::Application)
                    break;
            }
            ++announced;
        }
        return false;
    }
};

long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

int livePages()
{
    int n = 0;
    for (QWidget *w : QApplication::allWidgets())
        if (qobject_cast<Page *>(w))
            ++n;
    return n;
}

class MenuWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.store().setString("id", "1");
        t.store().setString("userType", "admin");
        t.store().setString("mode", "local");
        Translator::instance().setTables(MyTranslation::keys());
        Router::instance().setHost(window.pages());
        registerAppRoutes(Router::instance());
        window.resize(1280, 800);
        window.show();
    }
    void TearDown() override
    {
        Router::instance().clearPages();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    // Chooses the entry that opens the route from the current page's top menu.
    bool chooseFromMenu(const QString &label)
    {
        for (auto *group : Router::instance().currentPage()->findChildren<MenuGroupButton *>())
            for (int i = 0; i < group->entries().size(); ++i)
                if (group->entries()[i].label == label) {
                    QTest::mouseClick(group, Qt::LeftButton);
                    if (!group->popup())
                        return false;
                    QTest::mouseClick(group->popup()->rows().at(i), Qt::LeftButton);
                    return true;
                }
        return false;
    }

    TempDatabase t;
    LanguageState saved;
    MainWindow window;
};

TEST_F(MenuWalk, TwoHundredMenuMovesKeepFewPagesAndAScreenReaderReadsEveryOne)
{
    // With a screen reader bus, Qt's own announcements go through the handler; without
    // one, the filter announces every focus change the way a reader would.
    QAccessible::installUpdateHandler(readerHandler);
    FocusReader reader;
    qApp->installEventFilter(&reader);
    ASSERT_TRUE(Router::instance().clearAllAndOpen("/localHome"));
    QApplication::processEvents();
    const QStringList labels{trKey("429"), trKey("10"), trKey("12"), trKey("425"), trKey("419"), trKey("48")};
    int mostPages = 0;
    long settled = 0;
    for (int move = 0; move < 200; ++move) {
        SCOPED_TRACE(move);
        ASSERT_TRUE(chooseFromMenu(labels[move % labels.size()]));
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_GT(walk(QAccessible::queryAccessibleInterface(&window)), 10);
        mostPages = qMax(mostPages, livePages());
        if (move == 19)
            settled = residentKb();
    }
    qApp->removeEventFilter(&reader);
    QAccessible::installUpdateHandler(nullptr);
    EXPECT_GT(reader.announced + g_events, 100);
    EXPECT_LE(mostPages, Router::kMenuDepth + 1);   // one more while a closed page awaits deletion
    EXPECT_LE(Router::instance().depth(), Router::kMenuDepth);
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed memory aside to catch late uses: the resident size then
    // says nothing of what the program holds.
    EXPECT_LT(residentKb() - settled, 8 * 1024) << "memory grew with the moves";
#else
    (void)settled;
#endif
}

} // namespace

namespace {

TEST_F(MenuWalk, TheTopMenuFitsAWindowOf1280InBothLanguages)
{
    // The first administrator, as the frame names the user after the first start.
    t.store().setString("name", QStringLiteral("مدير النظام"));
    // A list frame, the form frame (it names the user) and the counter.
    const char *routes[] = {"/localItemsView", "/localItemsAdd", "/localSalesInvoiceAdd"};
    for (const char *lang : {"en", "ar"})
        for (const char *route : routes) {
            SCOPED_TRACE(std::string(lang) + " " + route);
            Translator::instance().setLanguage(QString::fromLatin1(lang));
            QApplication::setLayoutDirection(QString::fromLatin1(lang) == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
            ASSERT_TRUE(Router::instance().clearAllAndOpen(QString::fromLatin1(route)));
            window.resize(1280, 800);
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            auto *bar = Router::instance().currentPage()->findChild<MainMenuBar *>();
            ASSERT_NE(bar, nullptr);
            const auto groups = bar->findChildren<MenuGroupButton *>();
            ASSERT_FALSE(groups.isEmpty());
            for (QScrollArea *row : bar->findChildren<QScrollArea *>())
                EXPECT_EQ(row->horizontalScrollBar()->maximum(), 0) << "the menu scrolls sideways";
            for (MenuGroupButton *group : groups) {
                EXPECT_TRUE(group->isVisible());
                EXPECT_GE(group->width(), group->sizeHint().width()) << group->text().toStdString();
            }
            if (const QString dir = qEnvironmentVariable("MORVITH_SHOTS"); !dir.isEmpty())
                window.grab().save(dir + QStringLiteral("/menu_1280_%1_%2.png").arg(QLatin1String(lang), QString::fromLatin1(route).mid(1)));
        }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

} // namespace
