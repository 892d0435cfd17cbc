#pragma once

#include "zatca_settings/zatca_invoice_service.h"

#include <QCoro/QCoroTask>
#include <QFrame>

#include <functional>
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

    // Reads the count again (when built, shown, after a resend, and by its owner), on the
    // database worker: a file held by another program never stalls the window.
    void refresh();
    // The last count read; nothing before the first read.
    std::optional<qint64> shownCount() const { return m_count; }
    QPushButton *resendButton() const { return m_button; }
    // A read is out on the database worker; what shows is the last one's.
    bool reading() const { return m_reading; }
    QLabel *countText() const { return m_text; }
    // Shown, with the failure in the count's place, when the last read failed.
    QPushButton *readAgainButton() const { return m_readAgain; }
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
    // announceResent: resent() follows once this read is shown.
    QCoro::Task<> read(bool announceResent);

    std::shared_ptr<ZatcaDatabase> m_db;
    std::shared_ptr<ZatcaInvoiceService> m_service;
    std::optional<qint64> m_count;
    bool m_reading = false;
    bool m_readFailed = false;
    quint64 m_reads = 0;   // a later read's answer replaces an earlier one's
    std::vector<ZatcaInvoiceService::Rejection> m_rejections;
    std::vector<ZatcaInvoiceService::Notice> m_noticeList;
    QLabel *m_rejected = nullptr;
    QLabel *m_notices = nullptr;
    QLabel *m_text = nullptr;
    QPushButton *m_button = nullptr;
    QPushButton *m_readAgain = nullptr;
};
