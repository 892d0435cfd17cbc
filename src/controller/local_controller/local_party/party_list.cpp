/*
 * Loads a party's unpaid invoices and passes the payment state to the screen through paymentReady,
 * only when there is something to pay.
 */
#include "controller/local_controller/local_party/party_list.h"

#include "controller/local_controller/local_party/party_payment_controller.h"

QCoro::Task<void> LocalPartyListController::openPayment(QString id, QString name)
{
    auto *payment = new PartyPaymentController(side(), id, name, this, paymentBackend());
    QPointer<PartyPaymentController> alive(payment);
    const bool read = co_await payment->load();
    // The payment may be destroyed during the read, so this test precedes any use of it.
    if (!alive)
        co_return;
    if (!read) {
        CustomDefaultDialogs::error(trKey("105"), trKey("8"));
        payment->deleteLater();
        co_return;
    }
    if (payment->invoices.empty()) {
        CustomDefaultDialogs::warning(trKey("123"), trKey(side().noUnpaidKey));
        payment->deleteLater();
        co_return;
    }
    Q_EMIT paymentReady(payment);
}
