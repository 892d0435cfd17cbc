/*
 * Stores the e-invoicing link's settings, gateway log and signed documents in the local database,
 * and reads the send queue without writing to it. Settings travel as JSON: saveSettings turns
 * flags into 1 or 0 and credentials into protected text, and getSettings undoes both. A signed
 * document enters through keepDocument, gets its verdict by uuid through markDocument, and is
 * found again by kind and number for reprints. Errors pass to the caller, except an unreadable
 * credential and a failed QR lookup, which count as absent.
 */
#include "zatca_settings/zatca_database.h"

#include "core/services/local_schema.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "zatca_settings/zatca_credentials.h"

#include <stdexcept>

namespace {

// Shared by saveSettings and getSettings, so a column is protected on writing exactly when it is
// restored on reading.
constexpr const char *kCredentials[] = {"otp", "csid", "secret"};

// Absent becomes null while an empty text stays an empty text; the COALESCE in markDocument
// depends on that difference.
Json optionalText(const std::optional<QString> &value)
{
    return value ? Json(value->toStdString()) : Json(nullptr);
}

} // namespace

std::optional<ZatcaSettings> ZatcaDatabase::getSettings()
{
    SqlRow row = database().queryFirst("SELECT * FROM zatca_settings LIMIT 1");
    if (row.is_null())
        return std::nullopt;
    Json map = row;
    // The row id belongs to the table and is no part of the settings record.
    map.erase("id");
    for (const char *flag : {"isProduction", "isActive"}) {
        const Json &value = map[flag];
        // The number 1 reads as true; null, text or another number reads as false. A missing
        // column also ends as false, because operator[] adds it as null.
        map[flag] = value.is_number() && value.get<double>() == 1;
    }
    for (const char *name : kCredentials) {
        const Json &value = map[name];
        if (!value.is_string())
            continue;
        // The try stands inside the loop, so one credential that cannot be opened leaves the other
        // two and the rest of the row usable.
        try {
            map[name] = zatca_credentials::restore(QString::fromStdString(value.get<std::string>())).toStdString();
        } catch (const std::exception &e) {
            console::line(QStringLiteral("⚠️ تعذر فتح بيانات الاعتماد \"%1\" واعتُبرت غير موجودة: %2")
                              .arg(QLatin1String(name), QString::fromUtf8(e.what())));
            map[name] = nullptr;
        }
    }
    return ZatcaSettings::fromJson(map);
}

void ZatcaDatabase::saveSettings(const ZatcaSettings &settings)
{
    Json row = settings.toJson();
    // Written as numbers because getSettings accepts nothing but the number 1 as true.
    row["isProduction"] = settings.isProduction ? 1 : 0;
    row["isActive"] = settings.isActive ? 1 : 0;
    // Works on the JSON copy and runs before the transaction opens: if protecting fails, the
    // stored row has not been touched. A null credential is stored as null.
    for (const char *name : kCredentials) {
        const Json &value = row[name];
        if (value.is_string())
            row[name] = zatca_credentials::protect(QString::fromStdString(value.get<std::string>())).toStdString();
    }
    // One transaction: a failed insert keeps the previous row instead of leaving none.
    Transaction tx(database());
    tx.execute("DELETE FROM zatca_settings");
    tx.insertRow("zatca_settings", row);
    // The first switching on is where the e-invoices begin; a later one moves nothing.
    if (settings.isActive)
        local_schema::markEInvoicingStart(tx.db(), localIsoTimestamp(settings.lastSync.value_or(Clock::current().now())));
    // The start mark goes through the same transaction, so it is committed together with the row.
    tx.commit();
}

qint64 ZatcaDatabase::saveLog(const QString &invoiceId, const QString &action, const QString &status,
                              const std::optional<QString> &errorMessage, const std::optional<QString> &request,
                              const std::optional<QString> &response)
{
    Json row = Json::object();
    row["invoiceId"] = invoiceId.toStdString();
    row["action"] = action.toStdString();
    row["status"] = status.toStdString();
    row["request"] = optionalText(request);
    row["response"] = optionalText(response);
    row["errorMessage"] = optionalText(errorMessage);
    row["createdAt"] = nowLocalIso().toStdString();
    return database().insertRow("zatca_logs", row);
}

SqlRows ZatcaDatabase::getLogs()
{
    // Rows stamped with the same createdAt are ordered by id, the later insert first.
    return database().query("SELECT * FROM zatca_logs ORDER BY createdAt DESC, id DESC LIMIT 100");
}

qint64 ZatcaDatabase::getPendingCount()
{
    // Every document the gateway does not have yet, its first send included.
    const SqlRow row = database().queryFirst("SELECT COUNT(*) as count FROM zatca_queue WHERE status IN (?, ?, ?)",
                                             {QStringLiteral("pending"), QStringLiteral("signed"),
                                              QStringLiteral("sending")});
    if (row.is_null())
        return 0;
    return sqlvalue::integer(row.value("count", Json(nullptr)), 0);
}

SqlRows ZatcaDatabase::getRejected()
{
    return database().query("SELECT * FROM zatca_queue WHERE status = ? ORDER BY id", {QStringLiteral("rejected")});
}

// Inserts without looking for an earlier row of the same number; document() picks the newest by
// id.
qint64 ZatcaDatabase::keepDocument(const QString &kind, const QString &invoiceId, const QString &uuid,
                                 const QString &hash, qint64 icv, const QString &qrCode, const QString &xml)
{
    Json row = Json::object();
    row["invoiceId"] = invoiceId.toStdString();
    row["kind"] = kind.toStdString();
    row["uuid"] = uuid.toStdString();
    row["hash"] = hash.toStdString();
    row["icv"] = icv;
    row["qrCode"] = qrCode.toStdString();
    row["xml"] = xml.toStdString();
    row["status"] = "signed";
    row["createdAt"] = nowLocalIso().toStdString();
    return database().insertRow("zatca_documents", row);
}

void ZatcaDatabase::markDocument(const QString &uuid, const QString &status, const std::optional<QString> &clearedXml,
                                 const std::optional<QString> &clearedQrCode)
{
    // A verdict that brings no cleared copy keeps the one already stored. A uuid that matches no
    // row changes nothing and raises no error here.
    database().execute("UPDATE zatca_documents SET status = ?, clearedXml = COALESCE(?, clearedXml), "
                       "clearedQrCode = COALESCE(?, clearedQrCode) WHERE uuid = ?",
                       {status, optionalText(clearedXml), optionalText(clearedQrCode), uuid});
}

SqlRow ZatcaDatabase::document(const QString &kind, const QString &invoiceId)
{
    return database().queryFirst("SELECT * FROM zatca_documents WHERE kind = ? AND invoiceId = ? ORDER BY id DESC LIMIT 1",
                                 {kind, invoiceId});
}

std::optional<QString> ZatcaDatabase::printedQr(const QString &kind, const QString &invoiceId)
{
    try {
        const SqlRow row = document(kind, invoiceId);
        if (row.is_null())
            return std::nullopt;
        // The order is the preference: a null or empty clearedQrCode falls through to the QR made
        // at signing.
        for (const char *column : {"clearedQrCode", "qrCode"}) {
            const QString qr = sqlvalue::text(row.value(column, Json(nullptr)));
            if (!qr.isEmpty())
                return qr;
        }
    } catch (const std::exception &) {
    }
    return std::nullopt;
}
