// Texts that must be read whole: a question's lines at the size its window is shown at
// (there may be no window manager to enlarge it), measured against their font.
#include "platform/translator.h"
#include "platform/ui/qt_dialogs.h"
#include "support/key_stream.h"
#include "support/zatca_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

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
        bool seen = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *question = QApplication::activeModalWidget();
            if (!question || !question->isVisible())
                return;
            poll.stop();
            seen = true;
            QCoreApplication::processEvents();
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
        poll.start();
        dialogs.confirm(trKey("14"), trKey("sale_in_progress_close"), trKey("sale_in_progress_leave"), trKey("sale_in_progress_back"));
        EXPECT_TRUE(seen);
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

