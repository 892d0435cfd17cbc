#pragma once

// Header only: it uses widgets, and test_support links the core library alone.

#include "core/localization/locale_controller.h"
#include "core/localization/my_translation.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/main_window.h"
#include "platform/ui/router.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// Screens opened through the router in a main window, once a language: the parameter is
// the language code. With MORVITH_SHOTS set to a folder, shot() leaves pictures there,
// named after shotPrefix.
class RoutedScreensTest : public ::testing::TestWithParam<const char *> {
protected:
    explicit RoutedScreensTest(QString prefix) : shotPrefix(std::move(prefix)) {}

    // The language as the application sets it on a change, with the test's dialogs and clock.
    void enterLanguage(Dialogs *dialogs, Clock *clock)
    {
        Dialogs::install(dialogs);
        MyTranslation::install();
        LocaleController::ensure().changLanguage(GetParam());
        QApplication::setLayoutDirection(QByteArray(GetParam()) == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
        Clock::install(clock);
    }
    void leave(MainWindow &window)
    {
        Router::instance().clearPages();
        window.hide();
        QApplication::processEvents();
        // While the settings service the language change writes to is still registered.
        Translator::instance().setLanguage("");
        Registry::instance().clear();
        Clock::install(nullptr);
        Dialogs::install(nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
    void shot(QWidget *w, const QString &name)
    {
        const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
        if (dir.isEmpty())
            return;
        QApplication::processEvents();
        QTest::qWait(30);
        w->grab().save(dir + "/" + shotPrefix + name + "_" + GetParam() + ".png");
    }
    template <class T>
    T *open(const QString &route)
    {
        Router::instance().clearAllAndOpen(route);
        QApplication::processEvents();
        return qobject_cast<T *>(Router::instance().currentPage());
    }

    QString shotPrefix;
};
