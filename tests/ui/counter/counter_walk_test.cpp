#include "app/my_app.h"
#include "controller/splash_controller.h"
#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"
#include "screen/local_screen/auth/local_login.h"
#include "screen/local_screen/items/local_items_add.h"
#include "screen/local_screen/items/local_items_view.h"
#include "support/temp_database.h"
#include "widget/auth/custom_text_form_auth.h"
#include "widget/general/custom_local_form_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

void waitUntil(const std::function<bool()> &done, int ms = 5000)
{
    for (int waited = 0; waited < ms && !done(); waited += 5)
        QTest::qWait(5);
}

class CounterWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.store().setString("lang", "en");
        db.store().setString("mode", "local");
        db.store().setString("local_step", "1");
        db.env().services().init();
        SplashController::setPause([](int, QObject *ctx, std::function<void()> then) {
            QTimer::singleShot(0, ctx, std::move(then));
        });
        app.start();
        app.window()->resize(1280, 800);
        waitUntil([] { return Router::instance().currentRoute() == "/localLogin"; }, 10000);
        auto *login = page<LocalLogin>();
        ASSERT_NE(login, nullptr);
        login->userNameField()->field()->setText("admin");
        login->passwordField()->field()->setText(TempDatabase::kAdminPassword);
        QTest::keyClick(login->passwordField()->field(), Qt::Key_Return);
        waitUntil([] { return Router::instance().currentRoute() == "/localHome"; });
        ASSERT_EQ(Router::instance().currentRoute(), "/localHome");
    }
    void TearDown() override
    {
        SplashController::resetPause();
        Router::instance().clearPages();
        QApplication::processEvents();
        Translator::instance().setLanguage("");
    }
    template <class T>
    T *page()
    {
        return qobject_cast<T *>(Router::instance().currentPage());
    }
    void home()
    {
        Router::instance().clearAllAndOpen("/localHome");
        QApplication::processEvents();
    }

    TempDatabase db;
    MyApp app;
};

TEST_F(CounterWalk, Repro)
{
    const qint64 cat = db.addCategory("مشروبات", "Drinks");
    (void)cat;
    Router::instance().push("/localItemsView");
    auto *list = page<LocalItemsView>();
    ASSERT_NE(list, nullptr);
    list->controller()->goToAddItem();
    auto *add = page<LocalItemsAdd>();
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->form()->statusCover(), nullptr);
    home();
    Router::instance().push("/localItemsAdd");
    add = page<LocalItemsAdd>();
    ASSERT_NE(add, nullptr);
    auto *box = add->findChild<QComboBox *>("CustomLocalAddItemsCategories");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 1);
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(add->form()->statusCover(), nullptr);
}

} // namespace
