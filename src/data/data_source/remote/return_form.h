#pragma once

#include "core/class/crud.h"
#include "platform/json.h"

#include <QString>

// A return against an earlier invoice, as both sides of the returns post it. The three
// amounts come already written as texts by the caller.
struct ReturnForm {
    qint64 originalInvoiceId = 0;
    Json returnItems = Json::array();  // return-line maps ("product_name", "unit", "return_quantity", …)
    QString returnReason;
    QString notes;
    QString totalReturnAmount;
    QString taxReturnPercent;
    QString finalReturnAmount;
    QString refundMethod;
};

// The nine fields of a return in the server's order. Throws when a returned line cannot
// be written as JSON (text that is not UTF-8), so no half-written list reaches the server.
Json returnFields(const ReturnForm &form, const QString &userId);

// {"status": "error", "message": "خطأ في الاتصال: " + the error's text}
Json returnErrorMap(const QString &error);

// The answer as the console shows it, and its kind ("Map" or "StatusRequest").
QString answerText(const RequestResult &answer);
QString answerKind(const RequestResult &answer);
