#include "app/my_app.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QSignalSpy>

namespace {

TEST(AppStart, DirectionFollowsTheStoredLanguage)
{
    struct Case {
        QString lang;
        Qt::LayoutDirection direction;
        QString translatorLanguage;
    };
    for (const Case &c : {Case{"", Qt::RightToLeft, "ar"}, Case{"en", Qt::LeftToRight, "en"}, Case{"ar", Qt::RightToLeft, "ar"}}) {
        TestEnv env;
        if (!c.lang.isEmpty()) {
            env.store().setString("lang", c.lang);
            env.services().init();
        }
        {
            MyApp app;
            app.start();
            EXPECT_EQ(QApplication::layoutDirection(), c.direction) << c.lang;
            EXPECT_EQ(Translator::instance().language(), c.translatorLanguage);
            EXPECT_EQ(app.window()->windowTitle(), "admin");
            EXPECT_EQ(Router::instance().currentRoute(), "/splash");
            EXPECT_TRUE(Router::instance().hasPage("/chooseModePage"));
        }
        Router::instance().clearPages();
    }
}

TEST(AppStart, CloseButtonOnlyRaisesTheCloseEvent)
{
    TestEnv env;
    MainWindow window;
    window.setPreventClose(true);
    QSignalSpy spy(&window, &MainWindow::closeRequested);
    window.show();
    EXPECT_FALSE(window.close());
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(window.isVisible());
}

} // namespace
