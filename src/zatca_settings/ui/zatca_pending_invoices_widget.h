#pragma once

#include "zatca_settings/zatca_invoice_service.h"

#include <QFrame>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class ZatcaDatabase;

// The pending-invoices banner of the sales screens: the number of queued e-invoices and
// a button that sends them again. Shows nothing while the queue is empty.
class ZatcaPendingInvoicesWidget : public QFrame {
    Q_OBJECT
public:
    explicit ZatcaPendingInvoicesWidget(QWidget *parent = nullptr);
    ~ZatcaPendingInvoicesWidget() override;

    // Reads the count again (when built, shown, after a resend, and by its owner).
    void refresh();
    // The last count read; nothing before the first read.
    std::optional<qint64> shownCount() const { return m_count; }
    QPushButton *resendButton() const { return m_button; }
    // The invoices the authority rejected and its messages; hidden when there are none.
    QLabel *rejectedText() const { return m_rejected; }
    // The documents accepted with the authority's warnings and the returns not reported
    // as credit notes, with why; hidden when there are none.
    QLabel *noticesText() const { return m_notices; }

Q_SIGNALS:
    // The resend has finished (whatever its outcome) and the count was read again.
    void resent();

private:
    void resend();
    void retranslate();

    std::shared_ptr<ZatcaDatabase> m_db;
    std::shared_ptr<ZatcaInvoiceService> m_service;
    std::optional<qint64> m_count;
    std::vector<ZatcaInvoiceService::Rejection> m_rejections;
    std::vector<ZatcaInvoiceService::Notice> m_noticeList;
    QLabel *m_rejected = nullptr;
    QLabel *m_notices = nullptr;
    QLabel *m_text = nullptr;
    QPushButton *m_button = nullptr;
};
