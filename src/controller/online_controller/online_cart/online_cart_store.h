#pragma once

#include "core/class/crud.h"
#include "core/class/invoice_store_answer.h"
#include "core/class/server_write.h"
#include "platform/console.h"
#include "platform/json.h"

#include <QString>

#include <optional>

struct CartItemsModel;

// What the Online sales and purchase carts share when they post an invoice to the server.
namespace online_cart {

// The station's branch; nothing when none is set (an empty id is none).
std::optional<QString> stationBranch();
// A save goes only with the station's branch; without one the user is told.
bool branchReadyToStore();
// The server to post to; throws with the user's text when there is none.
Crud &serverOf(Crud *crud);
// The fields of one line of the "items" field that both invoices carry. Throws when the
// line has no name.
Json lineJson(const CartItemsModel &line);

// What became of a posted invoice. Stored whatever the number, so that the cart is
// cleared and never sent twice; no readable answer is unknown (it may be stored). `what`
// names the invoice on the console.
inline InvoiceStoreAnswer answerOf(const WriteResult &result, const char *what)
{
    using Answer = InvoiceStoreAnswer;
    Answer answer;
    switch (result.verdict) {
    case WriteVerdict::done: {
        const Json id = result.reply.value("invoice_id", Json());
        const QString number = id.is_string() || id.is_number_integer() ? json::formValue(id).trimmed() : QString();
        answer.kind = Answer::Kind::stored;
        answer.invoiceNumber = number;
        if (number.isEmpty())
            console::line(QStringLiteral("⚠️ The server stored the %1 without giving its number").arg(QLatin1String(what)));
        break;
    }
    case WriteVerdict::refused:
        answer.kind = Answer::Kind::refused;
        answer.message = result.serverMessage;
        break;
    case WriteVerdict::unknown:
        answer.kind = Answer::Kind::unknown;
        break;
    case WriteVerdict::notDone:
        answer.kind = Answer::Kind::refused;
        answer.message = result.userText();
        break;
    }
    return answer;
}

} // namespace online_cart
