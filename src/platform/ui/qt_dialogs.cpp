#include "platform/ui/qt_dialogs.h"

#include "platform/ui/dialog_scan_guard.h"
#include "platform/ui/page_question.h"
#include "platform/ui/platform_style.h"
#include "platform/ui/question_language.h"
#include "platform/ui/router.h"
#include "platform/ui/snackbar_host.h"

#include <QApplication>
#include <QGuiApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

QtDialogs::QtDialogs(QWidget *window, SnackbarHost *snackbars) : m_window(window), m_snackbars(snackbars) {}

namespace {
// A dialog that Escape does not close unless it is a yes-or-no question, which Escape
// answers No; a progress dialog waits for its work.
class ModalQuestion : public QDialog {
public:
    using QDialog::QDialog;
    bool escapeAnswersNo = false;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Escape) {
            e->accept();
            if (escapeAnswersNo)
                reject();
            return;
        }
        QDialog::keyPressEvent(e);
    }
};

// Runs the dialog as a question of the page on top (it is answered No when that page
// leaves first), then hides it and lets it go once the event in hand is over: the
// answer may have come while a screen reader was being told about the dialog.
int runAndRetire(QDialog *dialog)
{
    QPointer<QDialog> alive(dialog);
    const int result = page_question::exec(dialog);
    if (alive) {
        alive->hide();
        alive->deleteLater();
    }
    return result;
}

// A window without a window manager keeps the size it is shown at, and a top-level
// window is shown at its size hint, which does not follow the height its wrapped texts
// need at the width they get: the first and last lines of a long question were cut. The
// question takes the height its texts need at its width, again when a line appears.
void fitToTexts(QWidget *question)
{
    QLayout *layout = question->layout();
    if (!layout)
        return;
    layout->invalidate();
    layout->activate();
    const int width = std::max(question->minimumWidth(), question->width() > 0 && question->testAttribute(Qt::WA_Resized)
                                                             ? question->width()
                                                             : question->sizeHint().width());
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    question->setMinimumHeight(height);
    question->resize(width, std::max(height, question->testAttribute(Qt::WA_Resized) ? question->height() : 0));
}

// Fits the question again when a line of it is shown or hidden.
class RefitOnShow : public QObject {
public:
    RefitOnShow(QWidget *question, QWidget *line) : QObject(line), m_question(question) { line->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) && m_question)
            fitToTexts(m_question);
        return false;
    }

private:
    QPointer<QWidget> m_question;
};

// A notice taller than the window it is shown over (or the screen) would lose its first
// and last lines past the edge: its message then scrolls, in the room the window leaves
// it, and every line can be read.
void scrollWhenTaller(QDialog *dialog, QLabel *message, QWidget *window)
{
    int room = window ? window->window()->height() : 0;
    if (const QScreen *screen = window ? window->screen() : QGuiApplication::primaryScreen())
        room = room > 0 ? std::min(room, screen->availableGeometry().height()) : screen->availableGeometry().height();
    room -= room / 10;   // the window's frame and a margin round the notice
    if (room <= 0 || dialog->height() <= room)
        return;
    auto *layout = qobject_cast<QVBoxLayout *>(dialog->layout());
    const int at = layout ? layout->indexOf(message) : -1;
    if (at < 0)
        return;
    auto *scroll = new QScrollArea(dialog);
    scroll->setObjectName(QStringLiteral("noticeScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    layout->removeWidget(message);
    scroll->setWidget(message);
    // Drawn on the notice's own colour, as the message was.
    scroll->viewport()->setAutoFillBackground(false);
    message->setAutoFillBackground(false);
    scroll->setFixedHeight(0);
    layout->insertWidget(at, scroll);
    const int width = dialog->width();
    const auto laidOut = [&] {
        layout->invalidate();
        layout->activate();
        return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    };
    scroll->setFixedHeight(std::max(message->fontMetrics().height() * 3, room - laidOut()));
    const int height = laidOut();
    dialog->setMinimumHeight(height);
    dialog->resize(width, height);
}
} // namespace

bool QtDialogs::confirm(const QString &title, const QString &message, const QString &yesText,
                        const QString &noText)
{
    auto *dialog = new ModalQuestion(m_window);
    dialog->escapeAnswersNo = true;
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    auto *layout = new QVBoxLayout(dialog);
    auto *titleLabel = new QLabel(title, dialog);
    QFont f = titleLabel->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titleLabel->setFont(f);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setTextFormat(Qt::PlainText);
    auto *messageLabel = new QLabel(dialog);
    messageLabel->setTextFormat(Qt::PlainText);
    messageLabel->setText(message);
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    layout->addWidget(titleLabel);
    layout->addWidget(messageLabel);
    QLabel *scanRefused = DialogScanGuard::guardQuestion(dialog);
    new RefitOnShow(dialog, scanRefused);
    layout->addWidget(scanRefused);
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *yes = new QPushButton(yesText, dialog);
    auto *no = new QPushButton(noText, dialog);
    yes->setAccessibleName(yesText);
    no->setAccessibleName(noText);
    yes->setFlat(true);
    no->setFlat(true);
    row->addWidget(yes);
    row->addWidget(no);
    row->addStretch();
    layout->addLayout(row);
    QObject::connect(yes, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(no, &QPushButton::clicked, dialog, &QDialog::reject);
    // The answer that acts (deletes, logs out and loses a sale) is never the default: an
    // Enter pressed in passing keeps everything as it is.
    no->setDefault(true);
    no->setFocus();
    dialog->setMinimumWidth(320);
    question_language::followTheScreen(dialog);
    fitToTexts(dialog);
    return runAndRetire(dialog) == QDialog::Accepted;
}

void QtDialogs::notice(const QColor &background, const QString &title, const QString &message, const QString &okText)
{
    auto *dialog = new ModalQuestion(m_window);
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    dialog->setObjectName(QStringLiteral("notice"));
    dialog->setStyleSheet(platform_style::noticeSheet(background));
    auto *layout = new QVBoxLayout(dialog);
    auto *titleLabel = new QLabel(title, dialog);
    QFont f = titleLabel->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titleLabel->setFont(f);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setTextFormat(Qt::PlainText);
    auto *messageLabel = new QLabel(message, dialog);
    messageLabel->setTextFormat(Qt::PlainText);
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    auto *ok = new QPushButton(okText, dialog);
    ok->setAccessibleName(okText);
    ok->setDefault(true);
    layout->addWidget(titleLabel);
    layout->addWidget(messageLabel);
    QLabel *scanRefused = DialogScanGuard::guardQuestion(dialog);
    new RefitOnShow(dialog, scanRefused);
    layout->addWidget(scanRefused);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    ok->setFocus();
    dialog->setMinimumWidth(360);
    question_language::followTheScreen(dialog);
    fitToTexts(dialog);
    scrollWhenTaller(dialog, messageLabel, m_window);
    runAndRetire(dialog);
}

std::function<void()> QtDialogs::showProgress()
{
    auto *dialog = new ModalQuestion(m_window);
    dialog->setWindowFlag(Qt::FramelessWindowHint);
    dialog->setModal(true);
    auto *layout = new QVBoxLayout(dialog);
    auto *bar = new QProgressBar(dialog);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setAccessibleName(QStringLiteral("progress"));
    layout->addWidget(bar);
    dialog->show();
    QPointer<QDialog> guard(dialog);
    return [guard] {
        if (guard) {
            guard->close();
            guard->deleteLater();
        }
    };
}

void QtDialogs::showSnackbar(const QColor &background, const QString &title, const QString &message)
{
    if (m_snackbars)
        m_snackbars->enqueue(background, title, message);
}

void QtDialogs::showRefusal(const QObject *field, const QColor &background, const QString &title,
                            const QString &message)
{
    if (m_snackbars)
        m_snackbars->enqueueRefusal(field, background, title, message);
}

void QtDialogs::withdrawRefusal(const QObject *field)
{
    if (m_snackbars)
        m_snackbars->withdraw(field);
}

Dialogs::OnShow QtDialogs::onShow() const
{
    OnShow now;
    QWidget *page = Router::instance().currentPage();
    if (!page || !page->isVisible())
        return now;
    now.known = true;
    now.page = page;
    if (QWidget *modal = QApplication::activeModalWidget()) {
        now.cover = modal;
        return now;
    }
    // The cards of the screens are drawn on layers over the window; the last one shown
    // is on top.
    const QList<QWidget *> layers = page->window()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = layers.crbegin(); it != layers.crend(); ++it)
        if ((*it)->inherits("OverlayLayer") && (*it)->isVisible()) {
            now.cover = *it;
            break;
        }
    return now;
}
