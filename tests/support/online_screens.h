#pragma once

// Header only: it uses widgets, and test_support links the core library alone.

#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/settle.h"
#include "support/test_env.h"
#include "support/zatca_support.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

// Online screens against a loopback business server, always reachable, with the screens'
// texts and recorded dialogs. With MORVITH_SHOTS set to a folder, shot() leaves pictures.
class OnlineScreensTest : public ::testing::Test {
protected:
    // Registers the connection to the loopback server and installs the dialogs.
    Crud *connectServer()
    {
        Crud *crud = connectToLoopback(server);
        Dialogs::install(&dialogs);
        return crud;
    }
    void TearDown() override
    {
        Dialogs::install(nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
    void language(const QString &code)
    {
        env.services().setLang(code);
        Translator::instance().setLanguage(code);
        QApplication::setLayoutDirection(code == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
    }
    void shot(QWidget *w, const QString &name)
    {
        const QString dir = qEnvironmentVariable("MORVITH_SHOTS");
        if (dir.isEmpty())
            return;
        screen_test::settle(settleRounds);
        w->grab().save(dir + "/" + name + ".png");
    }

    TestEnv env;
    ZatcaScopedTexts texts{QStringLiteral("en")};
    LoopbackServer server;
    RecordingDialogs dialogs;
    int settleRounds = 8;
};
