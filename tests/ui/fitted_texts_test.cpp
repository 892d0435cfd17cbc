// Texts that must be read whole: a question's lines at the size its window is shown at
// (there may be no window manager to enlarge it), measured against their font.
#include "backup/backup_einvoice_record.h"
#include "platform/translator.h"
#include "platform/ui/qt_dialogs.h"
#include "support/key_stream.h"
#include "support/zatca_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <functional>

namespace {

// Whether every line of the label is painted: the wrapped text's height at the label's
// width fits in it, and the label lies inside its window.
::testing::AssertionResult wholeText(const QLabel *label)
{
    if (!label->isVisible())
        return ::testing::AssertionFailure() << "hidden: " << label->text().toStdString();
    const QRect room = label->contentsRect();
    const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000),
                                                           int(label->alignment()) | Qt::TextWordWrap, label->text());
    const QRect inWindow(label->mapTo(label->window(), QPoint(0, 0)), label->size());
    // A pixel or two below the last line is its leading, not a line lost.
    const int leading = 2;
    if (needed.height() > room.height() + leading || needed.width() > room.width() || !label->window()->rect().contains(inWindow))
        return ::testing::AssertionFailure() << label->text().toStdString() << ": needs " << needed.width() << "x"
                                             << needed.height() << ", has " << room.width() << "x" << room.height()
                                             << " at " << inWindow.y() << " in a window " << label->window()->height() << " high";
    return ::testing::AssertionSuccess();
}

// Hands the modal dialog the code under test opens to `look`, once, from within the
// dialog's own loop.
struct WhenModalShows {
    bool seen = false;
    QTimer poll;

    explicit WhenModalShows(std::function<void(QWidget *)> look)
    {
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [this, look = std::move(look)] {
            QWidget *shown = QApplication::activeModalWidget();
            if (!shown || !shown->isVisible())
                return;
            poll.stop();
            seen = true;
            QCoreApplication::processEvents();
            look(shown);
        });
        poll.start();
    }
};

} // namespace

// The window's close question with a sale in the cart, in both languages: every line of
// it, and of the note a scan brings up, is on show.
TEST(FittedTexts, TheCloseQuestionWithASaleShowsEveryLine)
{
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        const ZatcaScopedTexts texts{QString::fromLatin1(language)};
        QApplication::setLayoutDirection(QString::fromLatin1(language) == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        QWidget window;
        window.resize(1280, 800);
        window.show();
        QtDialogs dialogs(&window, nullptr);
        WhenModalShows watch([&](QWidget *question) {
            QLabel *message = nullptr;
            for (QLabel *l : question->findChildren<QLabel *>())
                if (l->text() == trKey("sale_in_progress_close"))
                    message = l;
            ASSERT_TRUE(message);
            EXPECT_TRUE(wholeText(message));
            key_stream::KeyStream keys(question, key_stream::KeyStream::Delivery::ThroughWindow);
            keys.scan("6281000000011");
            QCoreApplication::processEvents();
            auto *note = question->findChild<QLabel *>("scanRefused");
            ASSERT_TRUE(note);
            EXPECT_TRUE(wholeText(note));
            EXPECT_TRUE(wholeText(message));
            question->close();
        });
        dialogs.confirm(trKey("14"), trKey("sale_in_progress_close"), trKey("sale_in_progress_leave"), trKey("sale_in_progress_back"));
        EXPECT_TRUE(watch.seen);
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}


// A restore's notice naming hundreds of documents and sales, in both languages, over a
// window lower than its text: the notice stays inside the window and its message
// scrolls to its last line; nothing of it is cut.
TEST(FittedTexts, ANoticeTallerThanItsWindowScrollsToItsLastLine)
{
    backup_einvoice::Carried carried;
    for (qint64 n = 3; n < 300; ++n)
        carried.sentNotInBooks.sales.push_back(n);
    for (qint64 n = 300; n < 600; ++n)
        carried.removedUnreported.sales.push_back(n);
    for (const char *language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        const ZatcaScopedTexts texts{QString::fromLatin1(language)};
        QApplication::setLayoutDirection(QString::fromLatin1(language) == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        const QString notice = backup_einvoice::notice(carried);
        QWidget window;
        window.resize(1024, 560);
        window.show();
        QtDialogs dialogs(&window, nullptr);
        WhenModalShows watch([&](QWidget *shown) {
            EXPECT_LE(shown->height(), window.height());
            QLabel *message = nullptr;
            for (QLabel *l : shown->findChildren<QLabel *>())
                if (l->text() == notice)
                    message = l;
            ASSERT_TRUE(message);
            auto *scroll = shown->findChild<QScrollArea *>();
            ASSERT_TRUE(scroll);
            // The whole text is laid out in the scrolled label, and its last line comes
            // into view at the end of the scroll.
            const QRect needed = message->fontMetrics().boundingRect(QRect(0, 0, message->contentsRect().width(), 1000000),
                                                                     int(message->alignment()) | Qt::TextWordWrap, notice);
            EXPECT_GE(message->contentsRect().height() + 2, needed.height());
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
            const QPoint end = message->mapTo(scroll->viewport(), message->rect().bottomLeft());
            EXPECT_LE(end.y(), scroll->viewport()->height());
            EXPECT_GE(end.y(), scroll->viewport()->height() - 2);
            shown->close();
        });
        dialogs.notice(Qt::darkYellow, trKey("123"), notice, trKey("1762"));
        EXPECT_TRUE(watch.seen);
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}
