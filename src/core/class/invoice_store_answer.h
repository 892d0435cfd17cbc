#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// What became of an invoice (a sale or a purchase) handed to the mode's store: the
// station's database or the business server.
struct InvoiceStoreAnswer {
    enum class Kind {
        stored,    // kept under invoiceNumber
        refused,   // not kept; message says why
        unknown,   // sent, no readable answer: it may be kept (never sent again on its own)
    } kind = Kind::refused;
    QString invoiceNumber;
    QDateTime storedAt;   // invalid: the moment of the answer stands in
    QString message;
    // The opening of the station's file it was stored in (Local): its e-invoice is made there only.
    std::optional<quint64> storedIn;
};
