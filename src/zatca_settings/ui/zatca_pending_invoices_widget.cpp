#include "zatca_settings/ui/zatca_pending_invoices_widget.h"

#include "core/functions/custom_default_dialogs.h"
#include "platform/console.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "widget/general/kit_style_zatca.h"
#include "zatca_settings/zatca_api_service.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_invoice_service.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include <QCoro/QCoroTask>

#include <functional>

namespace {

// Runs the resend on the banner's own service; the service outlives a banner that goes
// while the resend is under way.
QCoro::Task<> runResend(std::shared_ptr<ZatcaInvoiceService> service, QPointer<ZatcaPendingInvoicesWidget> banner,
                        std::function<void()> closeProgress)
{
    QString failure;
    try {
        co_await service->processPendingInvoices();
    } catch (const std::exception &e) {
        failure = zatcaErrorText(e);
    }
    if (closeProgress)
        closeProgress();
    if (!failure.isEmpty()) {
        console::line(QStringLiteral("❌ تعذر إرسال الفواتير المعلقة: ") + failure);
        if (banner)
            CustomDefaultDialogs::error(trKey("105"), failure);
    }
    if (banner) {
        banner->refresh();
        Q_EMIT banner->resent();
    }
}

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
    row->addWidget(m_text, 1);
    row->addWidget(m_button);
    column->addLayout(row);
    // The invoices the authority refused: they are never sent again and need a person.
    // A hidden list of lines, shown once it has something to say.
    const auto listLabel = [this, column](const QString &name, const QString &colour) {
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
    retranslate();
    refresh();
}

ZatcaPendingInvoicesWidget::~ZatcaPendingInvoicesWidget() = default;

void ZatcaPendingInvoicesWidget::refresh()
{
    try {
        m_count = m_db->getPendingCount();
        m_rejections = m_service->rejections();
        m_noticeList = m_service->notices();
    } catch (const std::exception &e) {
        // The last count stays shown.
        console::line(QStringLiteral("❌ تعذر عد الفواتير المعلقة: ") + QString::fromUtf8(e.what()));
    }
    retranslate();
    setVisible(m_count.value_or(0) > 0 || !m_rejections.empty() || !m_noticeList.empty());
}

void ZatcaPendingInvoicesWidget::retranslate()
{
    m_text->setText(trKey("1643") + QStringLiteral(" : ") + QString::number(m_count.value_or(0)));
    m_button->setText(trKey("1644"));
    m_button->setAccessibleName(trKey("1644"));
    m_button->setVisible(m_count.value_or(0) > 0);
    const bool arabic = Translator::instance().language() == QLatin1String("ar");
    // Each document by its kind and number: a credit note is the one for its return.
    const auto named = [arabic](ZatcaInvoiceService::Kind kind, const QString &number, const QStringList &messages) {
        QString name = ZatcaInvoiceService::documentName(kind, number, arabic);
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
        if (!n.warning)
            unreported << (arabic ? n.arabic : n.english);
        else
            warned << named(n.kind, n.invoiceId, n.messages);
    }
    QStringList notices;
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
    std::function<void()> close = dialogs ? dialogs->showProgress() : std::function<void()>();
    runResend(m_service, QPointer<ZatcaPendingInvoicesWidget>(this), std::move(close));
}
