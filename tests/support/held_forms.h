#pragma once

// Header only: it uses widgets, and test_support links the core library alone.

// The Online forms whose save may end with an answer that does not say whether it was
// stored: each form's record typed in and sent through its screen, and the checks every
// such form passes (held through a restart, told and held when its screen was left, let go
// only by a read of its list that does not show it).

#include "core/class/server_write.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "support/settle.h"
#include "support/shown_texts.h"
#include "support/unknown_writes_screens.h"
#include "widget/general/main_layout_frame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

// A form: where its record goes, the list that would hold it (and that list's read), and
// how the same record is typed in and sent on its screen.
struct HeldForm {
    const char *name;
    QString path, addRoute, listRoute, listPath;
    std::function<void()> send;
    // Opens the form when a route alone does not (an edit form, given its record); pushed
    // over the screen on show, so Back leaves it.
    std::function<void()> open = {};
    // What a form that tells the outcome on itself, rather than in a message, says there;
    // empty while it says nothing.
    std::function<QString()> notice = {};
};

// The Back of the screen on show, as the user presses it: its frame's, else the one of its
// own title bar, found by its name as a reader finds it.
inline void pressBack()
{
    QWidget *page = Router::instance().currentPage();
    ASSERT_TRUE(page);
    QAbstractButton *back = nullptr;
    for (MainLayoutFrame *frame : page->findChildren<MainLayoutFrame *>())
        if (frame->backButton() && frame->backButton()->isVisible())
            back = frame->backButton();
    if (!back)
        for (QAbstractButton *b : page->findChildren<QAbstractButton *>())
            if (b->isVisible() && (b->accessibleName() == QStringLiteral("Back") || b->accessibleName() == QStringLiteral("رجوع")))
                back = b;
    ASSERT_TRUE(back);
    back->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

class HeldFormsScreens : public UnknownWritesScreens {
protected:
    explicit HeldFormsScreens(QString shotPrefix) : UnknownWritesScreens(std::move(shotPrefix)) {}

    // Requests of the path that reached the server or were hung up on.
    int sent(const QString &path) const { return posts(path) + front.hungUpCount(path); }
    void openForm(const HeldForm &f)
    {
        if (f.open) {
            f.open();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            screen_test::settle(6);
        } else {
            openByMenu(f.addRoute);
        }
    }
    // Sent once with the connection dropped after the request was read: told as unknown,
    // in a message or on the form.
    void sendUnknown(const HeldForm &f)
    {
        const int before = sent(f.path);
        front.hangUpOn(f.path);
        dialogs.snacks.clear();
        openForm(f);
        f.send();
        const auto told = [&] {
            if (f.notice)
                return f.notice();
            return dialogs.snacks.empty() ? QString() : dialogs.snacks.back().message;
        };
        screen_test::waitUntil([&] { return sent(f.path) == before + 1 && !told().isEmpty(); });
        ASSERT_EQ(sent(f.path), before + 1);
        ASSERT_FALSE(told().isEmpty());
        EXPECT_EQ(told(), online_texts::outcomeUnknown());
    }
    // The same record typed again through the menu: held, it asks and "no" sends nothing;
    // let go, it goes at once.
    void typedAgain(const HeldForm &f, bool held)
    {
        const int asked = dialogs.askedAboutUnknown;
        const int before = sent(f.path);
        dialogs.notSaved = false;
        openByMenu(QStringLiteral("/onlineHome"));
        openForm(f);
        f.send();
        if (held)
            screen_test::waitUntil([&] { return dialogs.askedAboutUnknown > asked; });
        else
            screen_test::waitUntil([&] { return sent(f.path) > before; });
        screen_test::settle(6);
        EXPECT_EQ(sent(f.path), held ? before : before + 1);
        EXPECT_EQ(dialogs.askedAboutUnknown, held ? asked + 1 : asked);
        screen_test::settle(6);
    }
    // The list opened through the menu, once its read was answered.
    void openList(const HeldForm &f)
    {
        const int reads = posts(f.listPath);
        openByMenu(f.listRoute);
        screen_test::waitUntil([&] { return posts(f.listPath) > reads; });
        ASSERT_GT(posts(f.listPath), reads);
        screen_test::settle(6);
    }

    // Each form's record of unknown outcome is held, before and after a restart, until its
    // list is read.
    void expectHeldThroughARestart(const std::vector<HeldForm> &forms)
    {
        onTheStationsSettings();
        for (const HeldForm &f : forms) {
            SCOPED_TRACE(f.name);
            sendUnknown(f);
            typedAgain(f, true);
        }
        restartHere();
        for (const HeldForm &f : forms) {
            SCOPED_TRACE(f.name);
            typedAgain(f, true);
            openList(f);
            typedAgain(f, false);
        }
    }
    // The form left by Back while its save is on its way: the drop is told where the user
    // is, and the record is held.
    void expectToldAndHeldWhenLeft(const HeldForm &f)
    {
        using namespace std::chrono_literals;
        SCOPED_TRACE(f.name);
        const int before = sent(f.path);
        front.hangUpOn(f.path, 1500ms);
        dialogs.snacks.clear();
        openByMenu(QStringLiteral("/onlineHome"));
        if (f.open)
            f.open();
        else
            Router::instance().push(f.addRoute);
        QApplication::processEvents();
        f.send();
        screen_test::waitUntil([&] { return sent(f.path) == before + 1; });
        ASSERT_EQ(sent(f.path), before + 1);
        const QString form = Router::instance().currentRoute();
        pressBack();
        EXPECT_NE(Router::instance().currentRoute(), form);
        screen_test::waitUntil([&] { return !dialogs.snacks.empty(); });
        ASSERT_FALSE(dialogs.snacks.empty());
        EXPECT_EQ(dialogs.snacks.back().title, trKey("483"));
        EXPECT_EQ(dialogs.snacks.back().message, online_texts::outcomeUnknown());
        typedAgain(f, true);
    }
    // A list read that shows the record held says it was stored: sending it again asks
    // first. A list read without it says it was not: the same record then goes at once.
    // `shown` is the list's rows, the record among them; `none` its rows without it.
    void expectLetGoOnlyWhenNotShown(const HeldForm &f, const char *shown, const char *none = "[]")
    {
        SCOPED_TRACE(f.name);
        sendUnknown(f);
        server.reply(f.listPath, online_test::ok(shown));
        openList(f);
        typedAgain(f, true);
        server.reply(f.listPath, online_test::ok(none));
        openList(f);
        typedAgain(f, false);
    }
    // A list that could not be read shows nothing of the records it would hold: they stay
    // held until it is read, and the list says its read failed. `failed` are the replies of
    // the reads that fail, one after another.
    void expectNothingLetGoByAFailedRead(const HeldForm &f,
                                         const std::vector<LoopbackServer::Reply> &failed = {{.status = 500, .body = "oops"}},
                                         const char *none = "[]")
    {
        SCOPED_TRACE(f.name);
        sendUnknown(f);
        for (const LoopbackServer::Reply &reply : failed) {
            SCOPED_TRACE(reply.body.toStdString());
            server.reply(f.listPath, reply);
            openList(f);
            QWidget *list = Router::instance().currentPage();
            ASSERT_TRUE(list);
            const QStringList shown = shownTexts(list);
            EXPECT_TRUE(shown.contains(trKey("read_failed"))) << shown.join(QLatin1Char('|')).toStdString();
            typedAgain(f, true);
        }
        server.reply(f.listPath, online_test::ok(none));
        openList(f);
        typedAgain(f, false);
    }

    // A list read with an element that cannot be read (a number where a record belongs)
    // beside `other`, a row of another record, was not read whole: the record stays held.
    // Read whole without it, it goes.
    void expectNothingLetGoByAReadShortOfARow(const HeldForm &f, const QByteArray &other)
    {
        SCOPED_TRACE(f.name);
        sendUnknown(f);
        server.reply(f.listPath, online_test::ok("[" + other + ",42]"));
        openList(f);
        typedAgain(f, true);
        server.reply(f.listPath, online_test::ok("[" + other + "]"));
        openList(f);
        typedAgain(f, false);
    }

    void SetUp() override
    {
        UnknownWritesScreens::SetUp();
        AppLink::setServer(front.url(QStringLiteral("/api")));
    }
    void onTheStationsSettings()
    {
        restart();
        signIn();
        stationSettings();
        AppLink::setServer(front.url(QStringLiteral("/api")));
    }
    void restartHere()
    {
        restart();
        AppLink::setServer(front.url(QStringLiteral("/api")));
    }

    HangUpFront front{server};
};
