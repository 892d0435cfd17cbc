#pragma once

#include "platform/json.h"

#include <QString>

#include <vector>

class Database;

// Small readers shared by the local data sources.
namespace local_fields {

// The key's value; null when it is missing or the map is not a map.
Json member(const Json &map, const char *key);
// The key's value; fallback when it is missing, null, or the map is not a map.
Json valueOr(const Json &map, const char *key, const Json &fallback);
// The signed-in user's "id" setting; empty before the services exist.
QString signedInUserId();
// A LIKE pattern that finds `text` literally anywhere ("%" and "_" match themselves);
// the query writes it as `col LIKE ? ESCAPE '\'`.
QString likeContains(const QString &text);

// Gives each of a sale's lines (rows of sales_invoice_details of that invoice) its
// "addons", in stored order, all read in one statement rather than one per line.
void attachSalesLineAddons(Database &db, const Json &invoiceId, std::vector<Json> &lines);

} // namespace local_fields
