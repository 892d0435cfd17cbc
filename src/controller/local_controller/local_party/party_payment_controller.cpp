#include "controller/local_controller/local_party/party_payment_controller.h"

#include "core/class/local_write.h"
#include "core/class/server_write.h"
#include "core/class/unknown_writes.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/outcome_unknown.h"
#include "core/functions/money.h"
#include "core/functions/translate_database.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/local_party_data.h"
#include "platform/console.h"
#include "platform/number_text.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QLocale>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

double cents(double value)
{
    return money_round::cents(value);
}

// An invoice by what is left of it, as the payment dialog shows it: a payment of unknown
// outcome is named after what its invoice shows once the payment is stored.
QString leftOf(const QString &invoiceId, double left, bool arabic)
{
    const QString amount = PartyPaymentController::amountText(left);
    return arabic ? QStringLiteral("الفاتورة %1، المتبقي %2").arg(invoiceId, amount)
                  : QStringLiteral("Invoice %1, %2 left").arg(invoiceId, amount);
}

class LocalPaymentBackend : public PartyPaymentBackend {
public:
    explicit LocalPaymentBackend(const PartySide &side) : m_side(side) {}

    QCoro::Task<std::optional<std::vector<PartyPaymentController::UnpaidInvoice>>> unpaidInvoices(
        QString partyId) override
    {
        const PartySide *side = &m_side;
        auto reading = SqliteService::runOrNothing([side, partyId]() -> SqlRows { return side->data()->getUnpaidInvoices(partyId); });
        const std::optional<SqlRows> rows = co_await reading;
        if (!rows)
            co_return std::nullopt;
        std::vector<PartyPaymentController::UnpaidInvoice> out;
        for (const SqlRow &row : *rows) {
            const double owed = std::abs(sqlvalue::number(row["remaining"]));
            out.push_back({sqlvalue::text(row["id"]), cents(owed), owed});
        }
        co_return out;
    }

    QCoro::Task<WriteResult> sendPayment(Json payment) override
    {
        const PartySide *side = &m_side;
        auto writing = SqliteService::run(
            [side, payment] { return local_write::judge([&] { return side->data()->sendPayment(payment); }); });
        co_return co_await writing;
    }

private:
    const PartySide &m_side;
};

} // namespace

std::shared_ptr<PartyPaymentBackend> PartyPaymentBackend::local(const PartySide &side)
{
    return std::make_shared<LocalPaymentBackend>(side);
}

PartyPaymentController::PartyPaymentController(const PartySide &side, QString partyId, QString partyName,
                                               QObject *parent, std::shared_ptr<PartyPaymentBackend> backend)
    : QObject(parent), m_side(side), m_backend(backend ? std::move(backend) : PartyPaymentBackend::local(side)),
      m_partyId(std::move(partyId)), m_partyName(std::move(partyName)), m_heldRead({heldKind()})
{
    amount = new TextController(this);
    notes = new TextController(this);
}

QCoro::Task<bool> PartyPaymentController::load()
{
    std::shared_ptr<PartyPaymentBackend> backend = m_backend;
    auto reading = backend->unpaidInvoices(m_partyId);
    QPointer<PartyPaymentController> self(this);
    auto rows = co_await reading;
    if (!self || !rows)
        co_return false;
    invoices = std::move(*rows);
    // The invoices as the dialog opens show whether a payment of unknown outcome was
    // stored: its invoice then shows what is left after it. An invoice left out of the
    // read may have been its invoice.
    if (backend->readWhole())
        m_heldRead.read(invoices, [](const UnpaidInvoice &invoice) {
            return QStringList{leftOf(invoice.id, invoice.remaining, true), leftOf(invoice.id, invoice.remaining, false)};
        });
    co_return true;
}

QString PartyPaymentController::heldKind() const
{
    return QString::fromLatin1(m_side.isCustomer() ? unknown_writes::kCustomerPayment : unknown_writes::kSupplierPayment);
}

void PartyPaymentController::choose(const QString &invoiceId)
{
    for (const UnpaidInvoice &invoice : invoices) {
        if (invoice.id != invoiceId)
            continue;
        chosenInvoice = invoice.id;
        remaining = invoice.remaining;
        owed = invoice.owed;
        amount->setText(amountText(remaining));
        amountError.clear();
        Q_EMIT changed();
        return;
    }
}

void PartyPaymentController::setPaymentMethod(const QString &method)
{
    paymentMethod = method == QLatin1String("bank") ? QStringLiteral("bank") : QStringLiteral("cash");
    Q_EMIT changed();
}

QCoro::Task<bool> PartyPaymentController::confirm()
{
    if (!chosenInvoice || saving)
        co_return false;
    double value = number_text::parseNumber(amount->text()).value_or(0);
    if (!(value > 0)) {
        amountError = trKey("301");
        Q_EMIT changed();
        co_return false;
    }
    if (value > remaining + 1e-9) {
        amountError = trKey("302");
        Q_EMIT changed();
        co_return false;
    }
    amountError.clear();
    // The whole remainder as shown settles the invoice: what is stored goes, so neither the
    // invoice nor the balance keeps a fraction of a cent the shop never sees.
    if (std::abs(value - remaining) < 1e-9 && owed > 0 && cents(owed) == remaining)
        value = owed;
    const Json payment{{m_side.partyKey, m_partyId.toStdString()},
                       {"invoice_id", chosenInvoice->toStdString()},
                       {"paid_amount", paidAmountText(value).toStdString()},
                       {"payment_method", paymentMethod.toStdString()},
                       {"notes", notes->text().trimmed().toStdString()}};
    const double left = std::max(0.0, cents(remaining - value));
    const QString name = translateDatabase(leftOf(*chosenInvoice, left, true), leftOf(*chosenInvoice, left, false));
    std::shared_ptr<PartyPaymentBackend> backend = m_backend;
    QPointer<PartyPaymentController> self(this);
    // A payment whose outcome was unknown is not paid twice: the same one asks first, and
    // is told wherever the user is when the dialog went meanwhile.
    auto writing = unknown_writes::send(this, heldKind(), payment, name, [&] {
        saving = true;
        Q_EMIT changed();
        return backend->sendPayment(payment);
    });
    const std::optional<WriteResult> written = co_await writing;
    if (!self)
        co_return false;
    if (!written) {
        Q_EMIT changed();
        co_return false;
    }
    const WriteResult &answer = *written;
    saving = false;
    if (answer.done()) {
        CustomDefaultDialogs::success(trKey("25"), trKey("303"));
        Q_EMIT changed();
        co_return true;
    }
    if (answer.serverMessage == trKey("302") || answer.serverMessage == trKey("301")) {
        amountError = answer.serverMessage;
    } else {
        // An unknown outcome is not sent again on its own: the server may have recorded it.
        WriteResult shown = answer;
        shown.told = trKey("304");
        outcome_unknown::tellNotDone(shown);
    }
    Q_EMIT changed();
    co_return false;
}

QString PartyPaymentController::amountText(double value)
{
    return money_round::text(value);
}

QString PartyPaymentController::paidAmountText(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}
