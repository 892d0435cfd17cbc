#pragma once

#include "controller/form_controls.h"
#include "controller/local_controller/local_party/party_side.h"
#include "core/class/unknown_writes.h"
#include "core/class/write_result.h"
#include "platform/json.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class PartyPaymentBackend;

// The state of one payment dialog against a party's open credit invoice, made afresh
// each time the dialog opens. Amounts are compared and shown in cents.
class PartyPaymentController : public QObject {
    Q_OBJECT
public:
    struct UnpaidInvoice {
        QString id;
        double remaining = 0;   // rounded to cents
        double owed = 0;        // as stored: what settles the invoice exactly
    };

    // Without a backend the party's invoices are read from the shop's own database.
    PartyPaymentController(const PartySide &side, QString partyId, QString partyName, QObject *parent = nullptr,
                           std::shared_ptr<PartyPaymentBackend> backend = nullptr);

    const PartySide &side() const { return m_side; }
    QString partyId() const { return m_partyId; }
    QString partyName() const { return m_partyName; }

    std::vector<UnpaidInvoice> invoices;
    std::optional<QString> chosenInvoice;
    double remaining = 0;
    double owed = 0;
    QString paymentMethod = QStringLiteral("cash");
    TextController *amount = nullptr;
    TextController *notes = nullptr;
    // The message under the amount field; empty while there is none.
    QString amountError;
    bool saving = false;

    // Reads the open invoices off the interface thread; false when the read failed.
    QCoro::Task<bool> load();
    // Chooses an invoice and proposes its whole remaining amount.
    void choose(const QString &invoiceId);
    void setPaymentMethod(const QString &method);
    // Checks the amount and records the payment; true once it is stored. A refused amount
    // sets amountError; a failed write shows "105" / "304" and keeps the dialog's state.
    QCoro::Task<bool> confirm();

    // "150.00".
    static QString amountText(double amount);
    // The amount as the payment row carries it: the shortest decimal form, ".0" after a
    // whole number.
    static QString paidAmountText(double amount);

Q_SIGNALS:
    void changed();

private:
    // The payments of this side held after an unknown outcome.
    QString heldKind() const;

    const PartySide &m_side;
    std::shared_ptr<PartyPaymentBackend> m_backend;
    QString m_partyId;
    QString m_partyName;
    // The invoices read as the dialog opened: the only read that lets a payment go.
    unknown_writes::ListRead m_heldRead;
};

// Where a payment dialog reads a party's open invoices and records a payment: the shop's
// own database, or the business server.
class PartyPaymentBackend {
public:
    virtual ~PartyPaymentBackend() = default;
    // The open invoices with their remaining amounts in cents; nothing when the read failed.
    virtual QCoro::Task<std::optional<std::vector<PartyPaymentController::UnpaidInvoice>>> unpaidInvoices(
        QString partyId) = 0;
    // Whether the last read of the invoices could read every one of them.
    virtual bool readWhole() const { return true; }
    // What became of the payment; a refusal's reason is its serverMessage.
    virtual QCoro::Task<WriteResult> sendPayment(Json payment) = 0;

    static std::shared_ptr<PartyPaymentBackend> local(const PartySide &side);
};
