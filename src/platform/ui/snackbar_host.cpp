/*
 * Shows queued messages one at a time as a rounded bar laid over the top of its window. The
 * enqueue methods fill the queue, showNext() moves its head into m_current and starts the timer,
 * and the timeout or dismissCurrent() hides the bar and calls showNext() again. m_current keeps
 * its last value after the bar hides, so m_showing tells whether it is on screen. A change of
 * language rewrites the texts, and a resize of the window lays the bar out again.
 */
#include "platform/ui/snackbar_host.h"

#include "platform/retold_text.h"
#include "platform/translator.h"
#include "platform/ui/platform_style.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

SnackbarHost::SnackbarHost(QWidget *window) : QWidget(window)
{
    // Clicks go through to the widgets the bar covers.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(2);
    m_title = new QLabel(this);
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    QFont tf = m_title->font();
    tf.setPointSize(16);
    tf.setBold(true);
    m_title->setFont(tf);
    QFont mf = m_message->font();
    mf.setPointSize(14);
    mf.setWeight(QFont::Light);
    m_message->setFont(mf);
    for (QLabel *l : {m_title, m_message})
        l->setTextFormat(Qt::PlainText);   // messages may carry a server's or a user's text
    for (QLabel *l : {m_title, m_message})
        l->setStyleSheet(platform_style::snackbarTextSheet());
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_showing = false;
        hide();
        showNext();
    });
    // The bar sets its own geometry, so it has to watch the window for resizes.
    window->installEventFilter(this);
    connect(&Translator::instance(), &Translator::languageChanged, this, &SnackbarHost::retell);
    hide();
}

void SnackbarHost::enqueue(const QColor &background, const QString &title, const QString &message)
{
    // A null field marks an ordinary message. The language is kept with the texts because retell()
    // needs to know what it translates from.
    m_queue.enqueue(Item{background, title, message, nullptr, Translator::instance().language()});
    if (!m_showing)
        showNext();
    else if (m_current.field)
        dismissCurrent();   // a refusal already told never holds back what follows
}

void SnackbarHost::enqueueRefusal(const QObject *field, const QColor &background, const QString &title,
                                  const QString &message)
{
    const Item item{background, title, message, field, Translator::instance().language()};
    // The same field refused again: the labels change in place and the time starts over, without a
    // turn in the queue.
    if (m_showing && m_current.field == field) {
        m_current = item;
        m_title->setText(title);
        m_message->setText(message);
        m_title->setVisible(!title.isEmpty());
        setAccessibleName(title + QLatin1Char(' ') + message);
        place();
        m_timer->start(kDurationMs);
        return;
    }
    // The new refusal takes the old one's position, so a field has at most one waiting.
    for (Item &waiting : m_queue)
        if (waiting.field == field) {
            waiting = item;
            return;
        }
    m_queue.enqueue(item);
    if (!m_showing)
        showNext();
    else if (m_current.field)
        dismissCurrent();
}

void SnackbarHost::withdraw(const QObject *field)
{
    // Ordinary messages carry a null field, so without this test a null argument would clear them
    // from the queue.
    if (!field)
        return;
    m_queue.removeIf([field](const Item &waiting) { return waiting.field == field; });
    if (m_showing && m_current.field == field)
        dismissCurrent();
}

void SnackbarHost::dismissCurrent()
{
    if (!m_showing)
        return;
    // With an empty queue nothing restarts the timer, and it would fire later with no message
    // shown.
    m_timer->stop();
    m_showing = false;
    hide();
    showNext();
}

QString SnackbarHost::currentTitle() const
{
    return m_showing ? m_current.title : QString();
}

QString SnackbarHost::currentMessage() const
{
    return m_showing ? m_current.message : QString();
}

void SnackbarHost::showNext()
{
    if (m_queue.isEmpty())
        return;
    m_current = m_queue.dequeue();
    m_showing = true;
    m_title->setText(m_current.title);
    m_message->setText(m_current.message);
    m_title->setVisible(!m_current.title.isEmpty());
    setAccessibleName(m_current.title + QLatin1Char(' ') + m_current.message);
    place();
    show();
    raise();
    m_timer->start(kDurationMs);
}

void SnackbarHost::retell()
{
    const QString now = Translator::instance().language();
    const auto told = [&now](Item &item) {
        item.title = retold_text::retold(item.title, item.language);
        item.message = retold_text::retold(item.message, item.language);
        item.language = now;
    };
    for (Item &waiting : m_queue)
        told(waiting);
    // A message already in the chosen language keeps its running time.
    if (!m_showing || m_current.language == now)
        return;
    told(m_current);
    m_title->setText(m_current.title);
    m_message->setText(m_current.message);
    setAccessibleName(m_current.title + QLatin1Char(' ') + m_current.message);
    place();
    m_timer->start(kDurationMs);
}

void SnackbarHost::place()
{
    QWidget *w = parentWidget();
    if (!w)
        return;
    const int margin = 12;
    const int width = w->width() - 2 * margin;
    // In a window 800 wide the bar is 776 and the message at least 736. This comes before the size
    // hint is read, so the height is reckoned with the text wrapped at about its final width.
    m_message->setMinimumWidth(qMax(0, width - 40));
    adjustSize();
    setGeometry(margin, margin, qMax(0, width), sizeHint().height());
}

bool SnackbarHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_showing)
        place();
    return QWidget::eventFilter(watched, event);
}

void SnackbarHost::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect(), 12, 12);
    p.fillPath(path, m_current.background);
}
