#include "backup/backup_einvoice_record.h"

#include "core/services/database.h"
#include "platform/clock.h"
#include "platform/translator.h"
#include "zatca_settings/zatca_settings.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace backup_einvoice {

namespace {

std::string quoted(const std::string &name)
{
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

// The columns of a table in one of the two files (none when it has no such table).
std::vector<std::string> columnsOf(Database &db, const char *schema, const char *table)
{
    std::vector<std::string> out;
    for (const SqlRow &c : db.query(std::string("PRAGMA ") + schema + ".table_info(" + quoted(table) + ")"))
        out.push_back(c["name"].get<std::string>());
    return out;
}

// The columns both files have, in the restored file's order: a column that only one of
// them knows (a later program's, or one the restored file's upgrade added) is left to
// its default.
struct Columns {
    std::vector<std::string> names;

    Columns(Database &db, const char *table)
    {
        const std::vector<std::string> theirs = columnsOf(db, "station", table);
        for (const std::string &c : columnsOf(db, "main", table))
            if (std::find(theirs.begin(), theirs.end(), c) != theirs.end())
                names.push_back(c);
    }
    bool has(const char *name) const { return std::find(names.begin(), names.end(), name) != names.end(); }
    // "a", "b" … each with `prefix`, without the id when told.
    std::string list(const char *prefix = "", bool withId = true) const
    {
        std::string out;
        for (const std::string &c : names) {
            if (!withId && c == "id")
                continue;
            if (!out.empty())
                out += ", ";
            out += prefix + quoted(c);
        }
        return out;
    }
};

qint64 integerOf(const Json &value)
{
    return sqlvalue::integer(value, 0);
}

// The number the next row of an AUTOINCREMENT table takes, less one.
qint64 lastNumber(Database &db, const char *table)
{
    const qint64 seq = integerOf(db.queryValue("SELECT seq FROM main.sqlite_sequence WHERE name = ?", {table}));
    const qint64 top = integerOf(db.queryValue(std::string("SELECT max(rowid) FROM main.") + quoted(table)));
    return std::max(seq, top);
}

// No row of the table is numbered `atLeast` or lower from now on.
void numberAfter(Database &db, const char *table, qint64 atLeast)
{
    if (atLeast <= lastNumber(db, table))
        return;
    if (db.update("UPDATE main.sqlite_sequence SET seq = ? WHERE name = ?", {atLeast, table}) == 0)
        db.execute("INSERT INTO main.sqlite_sequence (name, seq) VALUES (?, ?)", {table, atLeast});
}

// The documents of one kind are numbered by the rows of this table.
struct NumberedBy {
    const char *kind;
    const char *table;
};
constexpr NumberedBy kNumbering[] = {{"invoice", "sales_invoices"}, {"credit_note", "returns_sales_invoices"}};

// A number this shop gives: decimal digits only, short enough to be a row id.
bool isShopNumber(const QString &text)
{
    if (text.isEmpty() || text.size() > 15)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The records a document numbers, with what else names them by their number.
struct Reference {
    const char *table;
    const char *column;
    const char *where;   // more of the condition, or ""
};
struct Numbered {
    const char *kind;
    const char *table;
    const char *amount;       // the total the document states
    const char *queuedKind;   // the condition on a queue row's facts' kind
    std::vector<Reference> references;
};
const std::vector<Numbered> &numberedRecords()
{
    static const std::vector<Numbered> records = {
        {"invoice", "sales_invoices", "final_amount", "<> 381",
         {{"sales_invoice_details", "invoice_id", ""},
          {"customers_payments", "invoice_id", ""},
          {"returns_sales_invoices", "original_invoice_id", ""},
          {"cashier_closure_details", "invoice_id", " AND invoice_type = 'sale'"}}},
        {"credit_note", "returns_sales_invoices", "final_return_amount", "= 381",
         {{"returns_sales_invoice_details", "return_invoice_id", ""},
          {"cashier_closure_details", "invoice_id", " AND invoice_type = 'return'"}}},
    };
    return records;
}

// Whether a document or queue row of that total and moment is the record `row` (its
// created_at and amount): what cannot be read is taken to agree.
bool sameRecord(std::optional<double> total, std::optional<QDateTime> issued, const SqlRow &row)
{
    if (total && std::abs(*total - sqlvalue::number(row["amount"])) >= 0.005)
        return false;
    QString stamp = sqlvalue::text(row["created_at"]).left(19);
    stamp.replace(QLatin1Char(' '), QLatin1Char('T'));
    const QDateTime made = QDateTime::fromString(stamp, Qt::ISODate);
    return !issued || !made.isValid() || std::abs(issued->secsTo(made)) <= 1;
}

QString elementText(const QString &xml, const char *element)
{
    const QRegularExpression re(QStringLiteral("<cbc:%1(?:\\s[^>]*)?>([^<]*)</cbc:%1>").arg(QLatin1String(element)));
    const QRegularExpressionMatch m = re.match(xml);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// The invoice a credit note's document names: the column to select from its xml, and
// the number read from it.
constexpr const char *kNamedInvoice = "substr(xml, instr(xml, '<cac:BillingReference>'), 400)";
QString namedInvoice(const Json &selected)
{
    return elementText(sqlvalue::text(selected), "ID");
}
// A credit note's queue row not signed yet: the condition on its facts, and the
// invoice they name.
constexpr const char *kUnsignedCreditNote =
    "documentId IS NULL AND json_valid(facts) AND json_extract(facts, '$.kind') = 381";
constexpr const char *kQueuedInvoice = "json_extract(facts, '$.billingReference')";

// Each credit note of `schema`'s record (its number) with the invoice it names, signed
// or waiting to be: the authority has, or will have, the note against that number.
std::vector<std::pair<QString, QString>> creditNotesOf(Database &db, const char *schema)
{
    std::vector<std::pair<QString, QString>> out;
    const std::vector<std::string> documentColumns = columnsOf(db, schema, "zatca_documents");
    if (std::find(documentColumns.begin(), documentColumns.end(), "xml") != documentColumns.end())
        for (const SqlRow &row : db.query(std::string("SELECT invoiceId, ") + kNamedInvoice + " AS named FROM " + schema
                                          + ".zatca_documents WHERE kind = 'credit_note' AND instr(xml, "
                                            "'<cac:BillingReference>') > 0"))
            out.emplace_back(sqlvalue::text(row["invoiceId"]).trimmed(), namedInvoice(row["named"]));
    const std::vector<std::string> queueColumns = columnsOf(db, schema, "zatca_queue");
    const auto queueHas = [&](const char *c) { return std::find(queueColumns.begin(), queueColumns.end(), c) != queueColumns.end(); };
    if (queueHas("facts") && queueHas("documentId"))
        for (const SqlRow &row : db.query(std::string("SELECT invoiceId, ") + kQueuedInvoice + " AS named FROM " + schema
                                          + ".zatca_queue WHERE " + kUnsignedCreditNote))
            out.emplace_back(sqlvalue::text(row["invoiceId"]).trimmed(), sqlvalue::text(row["named"]).trimmed());
    return out;
}

// The records of the backup, with no document of their own, whose number a document or
// an unsigned queue row of the replaced file gives another record of the kind: the
// authority has, or will have, that number for the other one. Read before anything is
// carried.
std::set<qint64> recordsOfOtherNumbers(Database &db, const Numbered &n, bool documents, bool queue)
{
    const std::string ofTheNumber = std::string(" JOIN main.") + n.table + " i ON i.id = CAST(x.invoiceId AS INTEGER) "
        "WHERE length(x.invoiceId) BETWEEN 1 AND 15 AND x.invoiceId NOT GLOB '*[^0-9]*' AND NOT EXISTS (SELECT 1 FROM "
        "main.zatca_documents m WHERE m.kind = '" + n.kind + "' AND m.invoiceId = x.invoiceId)";
    const std::string record = std::string("i.id, i.created_at, i.") + n.amount + " AS amount";
    std::set<qint64> out;
    if (documents && Columns(db, "zatca_documents").has("xml")) {
        for (const SqlRow &row : db.query("SELECT x.xml, " + record + " FROM station.zatca_documents x" + ofTheNumber
                                          + " AND x.kind = '" + n.kind + "'")) {
            const QString xml = sqlvalue::text(row["xml"]);
            bool read = false;
            const double total = elementText(xml, "PayableAmount").toDouble(&read);
            const QDateTime issued = QDateTime::fromString(
                elementText(xml, "IssueDate") + QLatin1Char('T') + elementText(xml, "IssueTime"), Qt::ISODate);
            if (!sameRecord(read ? std::optional<double>(total) : std::nullopt,
                            issued.isValid() ? std::optional<QDateTime>(issued) : std::nullopt, row))
                out.insert(integerOf(row["id"]));
        }
    }
    const Columns q(db, "zatca_queue");
    if (queue && q.has("documentId") && q.has("facts") && q.has("totalAmount")) {
        for (const SqlRow &row : db.query("SELECT x.totalAmount, x.facts, " + record + " FROM station.zatca_queue x" + ofTheNumber
                                          + " AND x.documentId IS NULL AND COALESCE(json_extract(CASE WHEN "
                                            "json_valid(x.facts) THEN x.facts END, '$.kind'), 388) " + n.queuedKind)) {
            std::optional<QDateTime> issued;
            const QString facts = sqlvalue::text(row["facts"]);
            if (!facts.isEmpty()) {
                try {
                    const Json j = Json::parse(facts.toStdString());
                    if (j.is_object() && j.value("issued", Json()).is_string())
                        issued = ZatcaSettings::parseIso(QString::fromStdString(j["issued"].get<std::string>()));
                } catch (const std::exception &) {
                }
            }
            const Json total = row["totalAmount"];
            if (!sameRecord(total.is_number() ? std::optional<double>(total.get<double>()) : std::nullopt, issued, row))
                out.insert(integerOf(row["id"]));
        }
    }
    // A credit note of the replaced file naming the number, where that file's sale of the
    // number is another than the backup's: the authority has it for the sale returned.
    if (std::string(n.kind) == "invoice" && (documents || queue)
        && integerOf(db.queryValue("SELECT count(*) FROM station.sqlite_master WHERE type = 'table' AND name = 'sales_invoices'"))) {
        for (const auto &[note, named] : creditNotesOf(db, "station")) {
            if (!isShopNumber(named))
                continue;
            const SqlRow row = db.queryFirst(
                "SELECT i.id FROM main.sales_invoices i JOIN station.sales_invoices s ON s.id = i.id WHERE i.id = ? "
                "AND NOT EXISTS (SELECT 1 FROM main.zatca_documents m WHERE m.kind = 'invoice' AND m.invoiceId = ?) "
                "AND (abs(s.final_amount - i.final_amount) >= 0.005 OR s.created_at IS NOT i.created_at)",
                {named.toLongLong(), named});
            if (!row.is_null())
                out.insert(integerOf(row["id"]));
        }
    }
    return out;
}

// The record numbered `from` takes the number `to`, with everything that names it. A
// copy is added before the old row goes, so that each summary trigger finds the invoice
// of the lines it moves: the summaries end as they were.
void renumber(Database &db, const Numbered &n, qint64 from, qint64 to)
{
    std::string columns;
    for (const std::string &c : columnsOf(db, "main", n.table))
        if (c != "id")
            columns += ", " + quoted(c);
    db.execute(std::string("INSERT INTO main.") + n.table + " (id" + columns + ") SELECT ?" + columns + " FROM main." + n.table
                   + " WHERE id = ?",
               {to, from});
    for (const Reference &r : n.references)
        db.execute(std::string("UPDATE main.") + r.table + " SET " + r.column + " = ? WHERE " + r.column + " = ?" + r.where,
                   {to, from});
    db.execute(std::string("DELETE FROM main.") + n.table + " WHERE id = ?", {from});
}

// The credit notes of the returns of a sale renumbered `from` → `to` (its returns name
// it already): one not signed yet names the new number; a signed one keeps the old
// number, as the authority has it, and is told. A return that is itself to be numbered
// anew is another return's record.
void creditNotesFollow(Database &db, qint64 from, qint64 to, const std::set<qint64> &otherReturns, Carried &carried)
{
    const QString oldNumber = QString::number(from);
    for (const SqlRow &r : db.query("SELECT id FROM main.returns_sales_invoices WHERE original_invoice_id = ? ORDER BY id", {to})) {
        const qint64 id = integerOf(r["id"]);
        if (otherReturns.count(id))
            continue;
        const QString number = QString::number(id);
        db.execute(std::string("UPDATE main.zatca_queue SET facts = json_set(facts, '$.billingReference', ?) WHERE invoiceId = ? AND ")
                       + kUnsignedCreditNote + " AND " + kQueuedInvoice + " = ?",
                   {QString::number(to), number, oldNumber});
        for (const SqlRow &d : db.query(std::string("SELECT ") + kNamedInvoice
                                            + " AS named FROM main.zatca_documents WHERE kind = 'credit_note' AND invoiceId = ?",
                                        {number}))
            if (namedInvoice(d["named"]) == oldNumber) {
                carried.heldCreditNotes.push_back({id, from, to});
                break;
            }
    }
}

void carryDocuments(Database &db, Carried &carried)
{
    const Columns cols(db, "zatca_documents");
    if (!cols.has("id") || !cols.has("uuid") || !cols.has("kind") || !cols.has("invoiceId"))
        return;
    // By the (kind, number) index of both files, then the uuid.
    const std::string held = " EXISTS (SELECT 1 FROM main.zatca_documents m WHERE m.kind = s.kind AND m.invoiceId = "
                             "s.invoiceId AND m.uuid IS s.uuid)";
    const std::string missing = "SELECT %s FROM station.zatca_documents s WHERE NOT" + held;
    auto select = [&](const std::string &what) {
        std::string sql = missing;
        sql.replace(sql.find("%s"), 2, what);
        return sql;
    };
    carried.reportedNotInBackup =
        integerOf(db.queryValue(select("count(*)") + " AND s.status IN " + kReportedStatuses));

    // Those the backup holds: what the authority answered since, and any later copy.
    std::string set, differs;
    for (const std::string &c : cols.names) {
        if (c == "id")
            continue;
        set += (set.empty() ? "" : ", ") + quoted(c) + " = s." + quoted(c);
        differs += (differs.empty() ? "" : " OR ") + std::string("m.") + quoted(c) + " IS NOT s." + quoted(c);
    }
    db.execute("UPDATE main.zatca_documents AS m SET " + set
               + " FROM station.zatca_documents AS s WHERE m.kind = s.kind AND m.invoiceId = s.invoiceId AND m.uuid IS s.uuid AND ("
               + differs + ")");

    // Those it lacks come after its own, in their order: with their own ids when none
    // of the backup's is as high (the usual case: the backup is older), else numbered on.
    carried.documentsAdded = integerOf(db.queryValue(select("count(*)")));
    if (carried.documentsAdded == 0)
        return;
    const qint64 firstMissing = integerOf(db.queryValue(select("min(s.id)")));
    const qint64 lastHeld = integerOf(db.queryValue("SELECT max(id) FROM main.zatca_documents"));
    const bool ownIds = firstMissing > lastHeld;
    db.execute("INSERT INTO main.zatca_documents (" + cols.list("", ownIds) + ") " + select(cols.list("s.", ownIds))
               + " ORDER BY s.id");
}

void carryQueue(Database &db, const QueuedKind &queuedKind)
{
    const Columns cols(db, "zatca_queue");
    if (!cols.has("id"))
        return;
    // A row only the backup has was settled here since (its document is with the
    // authority, and the station dropped what it kept for it): sent again, it would be
    // signed anew under the same number. One the station still keeps is still waiting.
    for (const SqlRow &row : db.query("SELECT id FROM main.zatca_queue WHERE id NOT IN (SELECT id FROM station.zatca_queue)")) {
        const qint64 id = integerOf(row["id"]);
        if (!queuedKind || !queuedKind(id))
            db.execute("DELETE FROM main.zatca_queue WHERE id = ?", {id});
    }
    db.execute("DELETE FROM main.zatca_queue WHERE id IN (SELECT id FROM station.zatca_queue)");
    db.execute("INSERT INTO main.zatca_queue (" + cols.list() + ") SELECT " + cols.list("s.") + " FROM station.zatca_queue s ORDER BY s.id");
    // A row points at its signed document by id: where the carried documents were numbered
    // on, the station's rows follow their documents by uuid.
    if (cols.has("documentId"))
        db.execute("UPDATE main.zatca_queue SET documentId = (SELECT m.id FROM station.zatca_documents s "
                   "JOIN main.zatca_documents m ON m.uuid = s.uuid AND m.kind = s.kind AND m.invoiceId = s.invoiceId "
                   "WHERE s.id = main.zatca_queue.documentId ORDER BY m.id LIMIT 1) "
                   "WHERE documentId IS NOT NULL AND id IN (SELECT id FROM station.zatca_queue)");
}

void carryLogs(Database &db)
{
    const Columns cols(db, "zatca_logs");
    if (!cols.has("id"))
        return;
    db.execute("INSERT INTO main.zatca_logs (" + cols.list() + ") SELECT " + cols.list("s.")
               + " FROM station.zatca_logs s WHERE NOT EXISTS (SELECT 1 FROM main.zatca_logs m WHERE m.id = s.id) ORDER BY s.id");
}

void carrySettings(Database &db)
{
    const Columns cols(db, "zatca_settings");
    if (cols.names.empty() || integerOf(db.queryValue("SELECT count(*) FROM station.zatca_settings")) == 0)
        return;
    // The station's enrolment: its certificate goes with the key the settings store keeps.
    db.execute("DELETE FROM main.zatca_settings");
    db.execute("INSERT INTO main.zatca_settings (" + cols.list() + ") SELECT " + cols.list("s.") + " FROM station.zatca_settings s ORDER BY s.id");
}

bool stationHasTable(Database &db, const char *table)
{
    return integerOf(db.queryValue("SELECT count(*) FROM station.sqlite_master WHERE type = 'table' AND name = ?", {table})) > 0;
}

// Whether the replaced file took part in e-invoicing at all: a file that never did
// (a new station's) leaves the backup's record as it is.
bool stationHasRecord(Database &db)
{
    for (const char *table : {"zatca_documents", "zatca_queue", "zatca_settings"})
        if (stationHasTable(db, table)
            && integerOf(db.queryValue(std::string("SELECT count(*) FROM (SELECT 1 FROM station.") + table + " LIMIT 1)")) > 0)
            return true;
    return false;
}

// The numbers of `n`'s records that `rows` selects (their ids), in order.
std::vector<qint64> idsOf(const SqlRows &rows)
{
    std::vector<qint64> out;
    for (const SqlRow &row : rows)
        out.push_back(integerOf(row["id"]));
    return out;
}

// The sales and returns of the replaced file from its mark on (made since e-invoicing
// began) without a document or a queue row, that the backup does not hold as they were
// made: the restore removes them before the authority heard of them. Read before anything
// is carried.
void unreportedRemoved(Database &db, Carried &carried)
{
    if (!stationHasTable(db, "zatca_unreported") || !stationHasTable(db, "zatca_documents")
        || !stationHasTable(db, "zatca_queue") || !Columns(db, "zatca_queue").has("facts"))
        return;
    const SqlRow mark = db.queryFirst("SELECT salesFrom, returnsFrom FROM station.zatca_unreported WHERE id = 1");
    if (mark.is_null())
        return;
    for (const Numbered &n : numberedRecords()) {
        const bool sales = std::string(n.kind) == "invoice";
        if (!stationHasTable(db, n.table))
            continue;
        const std::string table = n.table;
        carried.removedUnreported.*(sales ? &Carried::Numbers::sales : &Carried::Numbers::returns) = idsOf(db.query(
            "SELECT s.id FROM station." + table + " s WHERE s.id >= ? AND NOT EXISTS (SELECT 1 FROM "
            "station.zatca_documents d WHERE d.kind = '" + n.kind + "' AND d.invoiceId = CAST(s.id AS TEXT)) "
            "AND NOT EXISTS (SELECT 1 FROM station.zatca_queue q WHERE q.invoiceId = CAST(s.id AS TEXT) AND "
            "COALESCE(json_extract(CASE WHEN json_valid(q.facts) THEN q.facts END, '$.kind'), 388) " + n.queuedKind
            + ") AND NOT EXISTS (SELECT 1 FROM main." + table + " m WHERE m.id = s.id AND m.created_at IS s.created_at "
            "AND abs(m." + n.amount + " - s." + n.amount + ") < 0.005) ORDER BY s.id",
            {mark[sales ? "salesFrom" : "returnsFrom"]}));
    }
}

// The documents of the record carried whose sale or return the restored books do not
// hold: sent, or waiting in the queue (signed or to be signed).
void documentsNotInBooks(Database &db, Carried &carried)
{
    const Columns q(db, "zatca_queue");
    if (!q.has("documentId") || !q.has("facts"))
        return;
    for (const Numbered &n : numberedRecords()) {
        const bool sales = std::string(n.kind) == "invoice";
        const std::string lacking = std::string("length(invoiceId) BETWEEN 1 AND 15 AND invoiceId NOT GLOB '*[^0-9]*' "
                                                "AND NOT EXISTS (SELECT 1 FROM main.") + n.table
                                    + " r WHERE r.id = CAST(invoiceId AS INTEGER))";
        const auto list = sales ? &Carried::Numbers::sales : &Carried::Numbers::returns;
        carried.sentNotInBooks.*list = idsOf(db.query(
            "SELECT DISTINCT CAST(invoiceId AS INTEGER) AS id FROM main.zatca_documents WHERE kind = '" + std::string(n.kind)
            + "' AND status IN " + kReportedStatuses + " AND " + lacking + " ORDER BY 1"));
        carried.queuedNotInBooks.*list = idsOf(db.query(
            "SELECT DISTINCT CAST(invoiceId AS INTEGER) AS id FROM main.zatca_queue x WHERE status <> 'rejected' AND "
            "(CASE WHEN documentId IS NOT NULL THEN (SELECT d.kind FROM main.zatca_documents d WHERE d.id = x.documentId) "
            "WHEN COALESCE(json_extract(CASE WHEN json_valid(facts) THEN facts END, '$.kind'), 388) = 381 THEN "
            "'credit_note' ELSE 'invoice' END) = '" + std::string(n.kind) + "' AND " + lacking + " ORDER BY 1"));
    }
}

// Records of the backup to be numbered anew, by kind (the order of numberedRecords).
using OtherNumbers = std::vector<std::set<qint64>>;

void carryRecord(Database &db, const QueuedKind &queuedKind, Carried &carried, OtherNumbers &others)
{
    for (const Numbered &n : numberedRecords())
        others.push_back(recordsOfOtherNumbers(db, n, stationHasTable(db, "zatca_documents"), stationHasTable(db, "zatca_queue")));
    if (stationHasTable(db, "zatca_documents"))
        carryDocuments(db, carried);
    if (stationHasTable(db, "zatca_queue"))
        carryQueue(db, queuedKind);
    if (stationHasTable(db, "zatca_logs"))
        carryLogs(db);
    if (stationHasTable(db, "zatca_settings"))
        carrySettings(db);
    // No id is given twice: the station keeps queue rows and log rows by their ids.
    for (const char *table : {"zatca_documents", "zatca_queue", "zatca_logs", "zatca_settings"}) {
        if (!stationHasTable(db, table))
            continue;
        const qint64 seq = integerOf(db.queryValue("SELECT seq FROM station.sqlite_sequence WHERE name = ?", {table}));
        const qint64 top = integerOf(db.queryValue(std::string("SELECT max(rowid) FROM station.") + quoted(table)));
        numberAfter(db, table, std::max(seq, top));
    }
}

bool hasColumn(Database &db, const char *table, const char *name)
{
    const std::vector<std::string> names = columnsOf(db, "main", table);
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The kind of document a queue row sends, as the file keeps it: its signed document's,
// or the kind it is to be signed as.
std::optional<QString> keptKind(Database &db, qint64 queueId)
{
    if (hasColumn(db, "zatca_queue", "documentId")) {
        const Json kind = db.queryValue("SELECT d.kind FROM main.zatca_queue q JOIN main.zatca_documents d "
                                        "ON d.id = q.documentId WHERE q.id = ?",
                                        {queueId});
        if (!kind.is_null())
            return sqlvalue::text(kind);
    }
    if (hasColumn(db, "zatca_queue", "facts")) {
        const QString facts = sqlvalue::text(db.queryValue("SELECT facts FROM main.zatca_queue WHERE id = ?", {queueId}));
        if (!facts.isEmpty()) {
            try {
                const Json j = Json::parse(facts.toStdString());
                if (j.is_object() && j.value("kind", Json()).is_number_integer())
                    return QString::fromLatin1(j["kind"].get<int>() == 381 ? "credit_note" : "invoice");
            } catch (const std::exception &) {
            }
        }
    }
    return std::nullopt;
}

void numberAfterTheRecord(Database &db, const QueuedKind &queuedKind, Carried &carried, const OtherNumbers &others)
{
    for (const NumberedBy &n : kNumbering) {
        // Over the (kind, number) index, in one pass.
        qint64 highest = integerOf(db.queryValue(
            "SELECT max(CAST(trim(invoiceId) AS INTEGER)) FROM main.zatca_documents WHERE kind = ? "
            "AND length(trim(invoiceId)) BETWEEN 1 AND 15 AND trim(invoiceId) NOT GLOB '*[^0-9]*'",
            {n.kind}));
        // A queued sale not signed yet will be, under its number.
        for (const SqlRow &row : db.query("SELECT id, invoiceId FROM main.zatca_queue")) {
            const QString number = sqlvalue::text(row["invoiceId"]).trimmed();
            if (!isShopNumber(number))
                continue;
            std::optional<QString> kind = queuedKind ? queuedKind(integerOf(row["id"])) : std::nullopt;
            if (!kind)
                kind = keptKind(db, integerOf(row["id"]));
            if (kind.value_or(QStringLiteral("invoice")) == QLatin1String(n.kind))
                highest = std::max(highest, number.toLongLong());
        }
        // An invoice a credit note names is the authority's, sent or not.
        if (std::string(n.kind) == "invoice")
            for (const auto &[note, named] : creditNotesOf(db, "main"))
                if (isShopNumber(named))
                    highest = std::max(highest, named.toLongLong());
        numberAfter(db, n.table, highest);
    }
    for (std::size_t k = 0; k < others.size(); ++k) {
        const Numbered &n = numberedRecords()[k];
        for (const qint64 from : others[k]) {
            const qint64 to = lastNumber(db, n.table) + 1;
            renumber(db, n, from, to);
            if (k == 0) {
                carried.renumbered.emplace_back(from, to);
                creditNotesFollow(db, from, to, others.size() > 1 ? others[1] : std::set<qint64>(), carried);
            } else {
                carried.renumberedReturns.emplace_back(from, to);
            }
        }
    }
    carried.nextInvoice = lastNumber(db, "sales_invoices") + 1;
    carried.nextReturn = lastNumber(db, "returns_sales_invoices") + 1;
    const SqlRow newest =
        db.queryFirst("SELECT icv, hash FROM main.zatca_documents WHERE icv IS NOT NULL ORDER BY icv DESC, id DESC LIMIT 1");
    if (!newest.is_null()) {
        carried.newestCounter = integerOf(newest["icv"]);
        carried.newestHash = sqlvalue::text(newest["hash"]);
    }
}

// Where the sales and returns that may lack their e-invoice begin is the station's: the
// first switching on happened whatever file is put back. Every sale made after the
// restore comes after it, and so does a record numbered anew, so the mark goes back to
// the first number the restored file gives; it never moves past the backup's own.
void carryMark(Database &db, const Carried &carried)
{
    if (!stationHasTable(db, "zatca_unreported"))
        return;
    const SqlRow mark = db.queryFirst("SELECT since, salesFrom, returnsFrom FROM station.zatca_unreported WHERE id = 1");
    if (mark.is_null())
        return;
    qint64 sales = std::min(integerOf(mark["salesFrom"]), carried.nextInvoice);
    for (const auto &renumbered : carried.renumbered)
        sales = std::min(sales, renumbered.second);
    qint64 returns = std::min(integerOf(mark["returnsFrom"]), carried.nextReturn);
    for (const auto &renumbered : carried.renumberedReturns)
        returns = std::min(returns, renumbered.second);
    db.execute("INSERT INTO main.zatca_unreported (id, since, salesFrom, returnsFrom) VALUES (1, ?, ?, ?) "
               "ON CONFLICT (id) DO UPDATE SET salesFrom = MIN(salesFrom, excluded.salesFrom), "
               "returnsFrom = MIN(returnsFrom, excluded.returnsFrom)",
               {mark["since"], sales, returns});
}

} // namespace

Carried carryInto(Database &restored, const QString &replacedFile, const QueuedKind &queuedKind)
{
    // Attached outside the transaction (SQLite allows no other way); the connection is
    // the restore's own and is closed after.
    const bool attached = !replacedFile.isEmpty();
    if (attached)
        restored.execute("ATTACH DATABASE ? AS station", {replacedFile});
    Carried carried;
    OtherNumbers others;
    Transaction tx(restored);
    const bool record = attached && stationHasRecord(restored);
    if (record) {
        unreportedRemoved(restored, carried);
        carryRecord(restored, queuedKind, carried, others);
    }
    numberAfterTheRecord(restored, queuedKind, carried, others);
    if (record)
        documentsNotInBooks(restored, carried);
    if (attached)
        carryMark(restored, carried);
    // Kept with the restored file, so that a restore killed before it was told is told at
    // the next start.
    carried.earlierNoticeLogId =
        integerOf(restored.queryValue("SELECT max(id) FROM main.zatca_logs WHERE action = ?", {kNoticeAction}));
    const QString arabic = notice(carried, QStringLiteral("ar"));
    if (!arabic.isEmpty())
        carried.noticeLogId = restored.insert(
            "INSERT INTO main.zatca_logs (invoiceId, action, status, errorMessage, createdAt) VALUES ('', ?, 'WARNING', ?, ?)",
            {kNoticeAction, arabic + QLatin1Char('\n') + notice(carried, QStringLiteral("en")),
             localIsoTimestamp(Clock::current().now())});
    tx.commit();
    return carried;
}

QString notice(const Carried &carried)
{
    return notice(carried, QString());
}

QString notice(const Carried &carried, const QString &language)
{
    const auto text = [&language](const char *key) {
        return language.isEmpty() ? trKey(key) : Translator::instance().text(language, QString::fromLatin1(key));
    };
    QStringList told;
    if (carried.reportedNotInBackup > 0)
        told << text("backup_restore_einvoice_kept")
                    .replace(QStringLiteral("{count}"), QString::number(carried.reportedNotInBackup))
                    .replace(QStringLiteral("{invoice}"), QString::number(carried.nextInvoice))
                    .replace(QStringLiteral("{return}"), QString::number(carried.nextReturn));
    if (!carried.renumbered.empty() || !carried.renumberedReturns.empty()) {
        QStringList records;
        for (const auto &[list, key] : {std::pair{&carried.renumbered, "backup_restore_einvoice_renumbered_sale"},
                                        std::pair{&carried.renumberedReturns, "backup_restore_einvoice_renumbered_return"}})
            for (const auto &[from, to] : *list)
                records << text(key)
                               .replace(QStringLiteral("{old}"), QString::number(from))
                               .replace(QStringLiteral("{new}"), QString::number(to));
        told << text("backup_restore_einvoice_renumbered").replace(QStringLiteral("{sales}"), records.join(QStringLiteral(", ")));
    }
    for (const Carried::HeldCreditNote &held : carried.heldCreditNotes)
        told << text("backup_restore_einvoice_renumbered_credit_note")
                    .replace(QStringLiteral("{return}"), QString::number(held.returnNumber))
                    .replace(QStringLiteral("{old}"), QString::number(held.oldInvoice))
                    .replace(QStringLiteral("{new}"), QString::number(held.newInvoice));
    // What the authority has or will have that the restored books lack, and what they
    // lose before it heard of it: each by its number.
    const auto named = [&text](const Carried::Numbers &numbers, const char *saleKey, const char *returnKey) {
        QStringList names;
        for (const auto &[list, key] : {std::pair{&numbers.sales, saleKey}, std::pair{&numbers.returns, returnKey}})
            for (const qint64 number : *list)
                names << text(key).replace(QStringLiteral("{number}"), QString::number(number));
        return names.join(QStringLiteral(", "));
    };
    for (const auto &[numbers, key] : {std::pair{&carried.sentNotInBooks, "backup_restore_einvoice_sent_lacking"},
                                       std::pair{&carried.queuedNotInBooks, "backup_restore_einvoice_queued_lacking"}})
        if (!numbers->empty())
            told << text(key).replace(QStringLiteral("{documents}"),
                                      named(*numbers, "backup_restore_einvoice_invoice", "backup_restore_einvoice_credit_note"));
    if (!carried.removedUnreported.empty())
        told << text("backup_restore_einvoice_removed")
                    .replace(QStringLiteral("{records}"),
                             named(carried.removedUnreported, "backup_restore_einvoice_sale", "backup_restore_einvoice_return"));
    return told.join(QLatin1Char(' '));
}

std::optional<Untold> untoldNotice(Database &db, qint64 toldThrough)
{
    const SqlRow row = db.queryFirst("SELECT id, errorMessage FROM zatca_logs WHERE action = ? AND id > ? ORDER BY id DESC LIMIT 1",
                                     {kNoticeAction, toldThrough});
    if (row.is_null())
        return std::nullopt;
    const QStringList lines = sqlvalue::text(row["errorMessage"]).split(QLatin1Char('\n'));
    const bool english = Translator::instance().language() == QLatin1String("en");
    return Untold{integerOf(row["id"]), lines.value(english ? 1 : 0)};
}

} // namespace backup_einvoice
