/*
 * Keeps a banner in step with the e-invoice queue: how many documents wait, which were refused and
 * which carry a notice. read() first has the service queue the sales that lack an e-invoice, then
 * collects the figures on the database worker and leaves them in members, from which retranslate()
 * writes the labels. resend() starts a free coroutine that works through the queue and ends by
 * asking for a new read. Reads can overlap, so each takes a number from m_reads and drops its
 * result once a newer one has started.
 */
#include "zatca_settings/ui/zatca_pending_invoices_widget.h"

#include "core/functions/custom_default_dialogs.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "widget/general/kit_style_zatca.h"
#include "zatca_settings/zatca_api_service.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_invoice_service.h"
#include "zatca_settings/zatca_station.h"
#include "core/services/sqlite_service.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include <QCoro/QCoroTask>
#include <QCoroFuture>
#include <QFuture>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// Runs the resend on the banner's own service; the service outlives a banner that goes
// while the resend is under way. readAgain runs, while the banner lives, once it is over.
QCoro::Task<> runResend(std::shared_ptr<ZatcaInvoiceService> service, QPointer<ZatcaPendingInvoicesWidget> banner,
                        std::function<void()> closeProgress, std::function<void()> readAgain)
{
    // The error is kept as text so that the steps after the try run on both outcomes, in this
    // order: progress closed, error told, queue read again.
    QString failure;
    try {
        co_await service->processPendingInvoices();
    } catch (const std::exception &e) {
        failure = zatcaErrorText(e);
    }
    if (closeProgress)
        closeProgress();
    if (!failure.isEmpty()) {
        // The console gets the failure even when the banner is gone; the dialog needs a living
        // banner.
        console::line(QStringLiteral("❌ تعذر إرسال الفواتير المعلقة: ") + failure);
        if (banner)
            CustomDefaultDialogs::error(trKey("105"), failure);
    }
    if (banner)
        readAgain();
}

// What one read of the queue and the log found, on the database worker.
struct PendingRead {
    bool failed = false;
    QString error;
    qint64 count = 0;
    // Still raw rows here; read() turns them into Rejection values after the worker has answered.
    SqlRows rejected;
    std::vector<ZatcaInvoiceService::Notice> notices;
};

} // namespace

ZatcaPendingInvoicesWidget::ZatcaPendingInvoicesWidget(QWidget *parent)
    : QFrame(parent), m_db(std::make_shared<ZatcaDatabase>()), m_service(std::make_shared<ZatcaInvoiceService>())
{
    setObjectName(QStringLiteral("zatcaPendingInvoices"));
    setStyleSheet(kit_style::zatcaPendingSheet());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 6, 12, 6);
    auto *row = new QHBoxLayout;
    m_text = new QLabel(this);
    m_text->setStyleSheet(kit_style::weightedTextSheet(QStringLiteral("#E65100")));
    m_button = new QPushButton(this);
    m_button->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    connect(m_button, &QPushButton::clicked, this, &ZatcaPendingInvoicesWidget::resend);
    m_readAgain = new QPushButton(this);
    m_readAgain->setObjectName(QStringLiteral("readAgain"));
    m_readAgain->hide();
    connect(m_readAgain, &QPushButton::clicked, this, &ZatcaPendingInvoicesWidget::refresh);
    row->addWidget(m_text, 1);
    row->addWidget(m_button);
    row->addWidget(m_readAgain);
    column->addLayout(row);
    // The invoices the authority refused: they are never sent again and need a person.
    // A hidden list of lines, shown once it has something to say.
    const auto listLabel = [this, column](const QString &name, const QString &colour) {
        // The labels land in the column below the button row in the order of the calls, so refused
        // documents stand above the notices.
        auto *label = new QLabel(this);
        label->setObjectName(name);
        label->setStyleSheet(kit_style::tightColorSheet(colour));
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->hide();
        column->addWidget(label);
        return label;
    };
    m_rejected = listLabel(QStringLiteral("zatcaRejected"), QStringLiteral("#C62828"));
    m_notices = listLabel(QStringLiteral("zatcaNotices"), QStringLiteral("#E65100"));
    connect(&Translator::instance(), &Translator::languageChanged, this, [this] { retranslate(); });
    hide();
    // The labels get their texts before the first read is out. m_count is still empty then and
    // counts as 0, and the banner stays hidden until that read ends.
    retranslate();
    refresh();
}

ZatcaPendingInvoicesWidget::~ZatcaPendingInvoicesWidget() = default;

void ZatcaPendingInvoicesWidget::refresh()
{
    read(false);
}

QCoro::Task<> ZatcaPendingInvoicesWidget::read(bool announceResent)
{
    // The number marks this read as the newest. If read 4 starts while read 3 is waiting, read 3
    // finds m_reads at 4 and returns without touching the labels or m_reading.
    const quint64 readNumber = ++m_reads;
    m_reading = true;
    QPointer<ZatcaPendingInvoicesWidget> alive(this);
    std::optional<qint64> warningsSeen;
    try {
        // Taken before the first suspension, while the banner surely exists. A failure leaves the
        // value empty, which the worker step below turns into a failed read.
        warningsSeen = ZatcaStation::current().warningsSeen();
    } catch (const std::exception &) {
    }
    // A sale the last run left without its e-invoice is counted, and sent by the button.
    std::optional<QString> unqueued;
    try {
        co_await ZatcaInvoiceService::queueUnreportedOnWorker(m_service->settlingTime());
    } catch (const std::exception &e) {
        // Kept for the worker step, which reports it as a failed read: a count without these sales
        // would be too low.
        unqueued = QString::fromUtf8(e.what());
    }
    // alive has to be tested first: m_reads belongs to the banner and must not be read once that
    // is gone.
    if (!alive || readNumber != m_reads)
        co_return;
    // The lambda holds its own copies, including a share of the database object, so it can finish
    // on the worker after the banner is destroyed. Errors travel back inside the answer instead of
    // as exceptions.
    QFuture<std::shared_ptr<PendingRead>> reading = SqliteService::run([db = m_db, warningsSeen, unqueued] {
        auto answer = std::make_shared<PendingRead>();
        try {
            if (!warningsSeen)
                throw std::runtime_error("no settings store for the e-invoicing station");
            if (unqueued)
                throw std::runtime_error(unqueued->toStdString());
            answer->count = db->getPendingCount();
            answer->rejected = db->getRejected();
            answer->notices = ZatcaInvoiceService::noticesAfter(*warningsSeen);
        } catch (const std::exception &e) {
            answer->failed = true;
            answer->error = QString::fromUtf8(e.what());
        }
        return answer;
    });
    const std::shared_ptr<PendingRead> answer = co_await reading;
    if (!alive || readNumber != m_reads)
        co_return;
    m_reading = false;
    std::optional<std::vector<ZatcaInvoiceService::Rejection>> rejections;
    if (!answer->failed) {
        try {
            // Rows that cannot be turned into rejections leave the optional empty, so the whole
            // read counts as failed even though the worker succeeded.
            rejections = ZatcaInvoiceService::rejectionsOf(answer->rejected);
        } catch (const std::exception &e) {
            answer->error = QString::fromUtf8(e.what());
        }
    }
    // A count that could not be read is told as such, never as nothing waiting.
    m_readFailed = !rejections;
    if (m_readFailed) {
        console::line(QStringLiteral("❌ تعذر عد الفواتير المعلقة: ") + answer->error);
    } else {
        // Replaced only by a complete read. After a failed one the members keep their last values,
        // and retranslate() puts the failure text where the count was.
        m_count = answer->count;
        m_rejections = std::move(*rejections);
        m_noticeList = std::move(answer->notices);
    }
    retranslate();
    // Runs after retranslate(), so the banner appears with its new texts. It can show with a count
    // of 0, for example when one refused document is the only thing to tell.
    setVisible(m_readFailed || m_count.value_or(0) > 0 || !m_rejections.empty() || !m_noticeList.empty());
    if (announceResent)
        Q_EMIT resent();
}

void ZatcaPendingInvoicesWidget::retranslate()
{
    // Rebuilds each text from the members, so the same method serves a finished read and a change
    // of language.
    m_text->setText(m_readFailed ? trKey("read_failed")
                                 : trKey("1643") + QStringLiteral(" : ") + QString::number(m_count.value_or(0)));
    m_button->setText(trKey("1644"));
    m_button->setAccessibleName(trKey("1644"));
    // Resending is offered only for a known, non-empty queue; a failed read shows the other button
    // in its place.
    m_button->setVisible(!m_readFailed && m_count.value_or(0) > 0);
    m_readAgain->setText(trKey("read_again"));
    m_readAgain->setAccessibleName(trKey("read_again"));
    m_readAgain->setVisible(m_readFailed);
    const bool arabic = Translator::instance().language() == QLatin1String("ar");
    // Each document by its kind and number: a credit note is the one for its return.
    const auto named = [arabic](ZatcaInvoiceService::Kind kind, const QString &number, const QStringList &messages) {
        QString name = ZatcaInvoiceService::documentName(kind, number, arabic);
        // Each name begins a line of its own, hence the capital; Arabic letters have no case and
        // stay as they are.
        name[0] = name[0].toUpper();
        return messages.isEmpty() ? name : name + QStringLiteral(": ") + messages.join(QStringLiteral("; "));
    };
    QStringList lines;
    if (!m_rejections.empty())
        lines << (arabic ? QStringLiteral("مستندات رفضتها الهيئة ولن تُرسل مرة أخرى: %1")
                         : QStringLiteral("Documents the authority rejected (not sent again): %1"))
                     .arg(m_rejections.size());
    for (const ZatcaInvoiceService::Rejection &r : m_rejections)
        lines << named(r.kind, r.invoiceId, r.messages);
    m_rejected->setText(lines.join(QLatin1Char('\n')));
    m_rejected->setAccessibleName(m_rejected->text());
    m_rejected->setVisible(!lines.isEmpty());

    QStringList unreported;
    QStringList warned;
    for (const ZatcaInvoiceService::Notice &n : m_noticeList) {
        // Notices without the warning flag bring a finished sentence in both languages; warnings
        // are put together from the document name and its messages.
        if (!n.warning)
            unreported << (arabic ? n.arabic : n.english);
        else
            warned << named(n.kind, n.invoiceId, n.messages);
    }
    QStringList notices;
    // The heading comes first and its documents follow one to a line: two unreported documents
    // give a line ending in 2 and then two lines.
    if (!unreported.isEmpty())
        notices << (arabic ? QStringLiteral("مستندات لم تُبلَّغ للهيئة: %1")
                           : QStringLiteral("Documents not reported to the authority: %1"))
                       .arg(unreported.size())
                << unreported;
    if (!warned.isEmpty())
        notices << (arabic ? QStringLiteral("مستندات قبلتها الهيئة مع تحذيرات (تُقرأ في سجل العمليات): %1")
                           : QStringLiteral("Documents the authority accepted with warnings (read them in the "
                                            "transaction history): %1"))
                       .arg(warned.size())
                << warned;
    m_notices->setText(notices.join(QLatin1Char('\n')));
    m_notices->setAccessibleName(m_notices->text());
    m_notices->setVisible(!notices.isEmpty());
}

void ZatcaPendingInvoicesWidget::resend()
{
    Dialogs *dialogs = Dialogs::current();
    // Without a current Dialogs the function stays empty, which runResend() tests before calling
    // it.
    std::function<void()> close = dialogs ? dialogs->showProgress() : std::function<void()>();
    QPointer<ZatcaPendingInvoicesWidget> self(this);
    runResend(m_service, self, std::move(close), [self] {
        if (self)
            self->read(true);
    });
}
