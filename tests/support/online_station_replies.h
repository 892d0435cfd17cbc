#pragma once

#include "support/loopback_server.h"

#include <QString>

// What the server answers an Online sales or purchase screen of user 7 at branch 3: the
// user and the branch, the screen's categories, a save as invoice 57, and the catalogue's
// categories. `invoice` is the screen's folder: "sales_invoice" or "purchases_invoice".
inline void replyAsBranchThreeServer(LoopbackServer &server, const QString &invoice)
{
    server.reply("/api/managers/viewmanagers.php",
                 {.body = R"({"status":"success","data":[{"id":"7","user_type":"user","branch_id":"3"}]})"});
    server.reply("/api/branches/viewbranches.php",
                 {.body = R"({"status":"success","data":[{"id":"3","name_ar":"الفرع","name_en":"Branch"}]})"});
    server.reply(QStringLiteral("/api/%1/viewinvoicecategories.php").arg(invoice),
                 {.body = R"({"status":"success","categories":{"data":[{"id":"4","name_ar":"مشروبات","name_en":"Drinks"}]}})"});
    server.reply(QStringLiteral("/api/%1/add_%1.php").arg(invoice), {.body = R"({"status":"success","invoice_id":"57"})"});
    server.reply("/api/categories/viewcategories.php",
                 {.body = R"({"status":"success","data":[{"id":"4","name_ar":"مشروبات","name_en":"Drinks"}]})"});
}
