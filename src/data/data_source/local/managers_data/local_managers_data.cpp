/*
 * Reads and writes the users in the myadmin table and checks their sign-in. Typed passwords pass
 * through hashPassword before addData or editData stores them. editChecked and deleteChecked wrap
 * the plain writes in a transaction with the rules on unique names and the last active
 * administrator, whereas editData and deleteData apply neither rule.
 */
#include "data/data_source/local/managers_data/local_managers_data.h"

#include "core/functions/password_hash.h"
#include "core/services/sqlite_service.h"

namespace {

// Replaces a typed password by its hash. What was typed is always hashed, even a text in
// the stored form: taken as given it would be a hash nobody knows the password of.
void hashPassword(Json &user)
{
    // A missing or null password is left alone, so nothing is hashed in its place.
    const auto it = user.find("password");
    if (it == user.end() || it->is_null())
        return;
    *it = PasswordHash::hash(sqlvalue::text(*it)).toStdString();
}

} // namespace

SqlRows LocalManagersData::getData()
{
    return SqliteService::db().query("SELECT * FROM myadmin ORDER BY id");
}

qint64 LocalManagersData::addData(const Json &user)
{
    Database &db = SqliteService::db();
    // A map without a name compares with null, which equals no row in SQL, so the duplicate test
    // finds nothing.
    const Json userName = user.contains("user_name") ? user["user_name"] : Json(nullptr);
    if (!db.queryFirst("SELECT id FROM myadmin WHERE user_name = ?", {userName}).is_null())
        return -1;
    Json row = user;
    // A caller's id is dropped so that the database assigns the new one.
    row.erase("id");
    hashPassword(row);
    return db.insertRow("myadmin", row);
}

// Works on a copy: the id moves to the condition and is never among the updated columns. Removing
// an empty password has to come before hashing, or the hash of an empty text would replace the
// stored one.
qint64 LocalManagersData::editData(const Json &user)
{
    Json values = user;
    const Json id = values.contains("id") ? values["id"] : Json(nullptr);
    values.erase("id");
    // The edit screen leaves the password field empty when the password stays.
    if (const auto it = values.find("password"); it != values.end() && sqlvalue::text(*it).isEmpty())
        values.erase(it);
    hashPassword(values);
    Database &db = SqliteService::db();
    // With only an id given there is nothing to set; the count still answers 1 for an existing row
    // and 0 for an unknown one.
    if (values.empty())
        return sqlvalue::integer(db.queryValue("SELECT COUNT(*) FROM myadmin WHERE id = ?", {id}));
    return db.updateRows("myadmin", values, "id = ?", {id});
}

qint64 LocalManagersData::deleteData(const SqlParam &userId)
{
    return SqliteService::db().remove("DELETE FROM myadmin WHERE id = ?", {userId});
}

namespace {

// Accepts the active flag as 1 or as the text true. The query in otherAdministrators has to
// recognise the same forms, or the two would disagree on who counts.
bool isActiveAdministrator(const Json &type, const Json &active)
{
    return sqlvalue::text(type) == QLatin1String("admin")
        && (sqlvalue::integer(active) == 1 || sqlvalue::text(active) == QLatin1String("true"));
}

// Other active administrators than the user.
qint64 otherAdministrators(Transaction &txn, const Json &id)
{
    return sqlvalue::integer(txn.queryValue("SELECT COUNT(*) FROM myadmin WHERE id <> ? AND user_type = 'admin' "
                                            "AND (is_active = 1 OR is_active = '1' OR is_active = 'true')",
                                            {id}));
}

} // namespace

// The checks and the write share one transaction, so the count of administrators still holds when
// the row changes. An unknown id answers 0.
qint64 LocalManagersData::editChecked(const Json &user)
{
    const Json id = user.contains("id") ? user["id"] : Json(nullptr);
    Transaction txn(SqliteService::db());
    const SqlRow row = txn.queryFirst("SELECT * FROM myadmin WHERE id = ?", {id});
    if (row.is_null())
        return 0;
    if (user.contains("user_name")
        && !txn.queryFirst("SELECT id FROM myadmin WHERE user_name = ? AND id <> ?", {user["user_name"], row["id"]})
                .is_null())
        return kNameTaken;
    // Columns absent from the map keep their stored value, so the test sees the user as the edit
    // would leave it. Demoting the only active administrator is refused; renaming that user is
    // not.
    const Json type = user.contains("user_type") ? user["user_type"] : row["user_type"];
    const Json active = user.contains("is_active") ? user["is_active"] : row["is_active"];
    if (isActiveAdministrator(row["user_type"], row["is_active"]) && !isActiveAdministrator(type, active)
        && otherAdministrators(txn, row["id"]) == 0)
        return kLastAdministrator;
    const qint64 changed = editData(user);
    txn.commit();
    return changed;
}

qint64 LocalManagersData::deleteChecked(const SqlParam &userId)
{
    Transaction txn(SqliteService::db());
    const SqlRow row = txn.queryFirst("SELECT * FROM myadmin WHERE id = ?", {userId});
    if (row.is_null())
        return 0;
    // An inactive administrator or an ordinary user can be deleted without this count, as neither
    // is the last active one.
    if (isActiveAdministrator(row["user_type"], row["is_active"]) && otherAdministrators(txn, row["id"]) == 0)
        return kLastAdministrator;
    const qint64 deleted = txn.remove("DELETE FROM myadmin WHERE id = ?", {row["id"]});
    txn.commit();
    return deleted;
}

// An unknown name, an inactive user and a wrong password all give the same null, so the caller
// cannot tell which one failed.
Json LocalManagersData::findSignInUser(const QString &userName, const QString &password)
{
    const SqlRow row = SqliteService::db().queryFirst("SELECT * FROM myadmin WHERE user_name = ?", {userName});
    if (row.is_null() || sqlvalue::integer(row["is_active"]) != 1)
        return nullptr;
    if (!PasswordHash::verify(password, sqlvalue::text(row["password"])))
        return nullptr;
    return row;
}

bool LocalManagersData::needsFirstAdministrator()
{
    return sqlvalue::integer(SqliteService::db().queryValue("SELECT COUNT(*) FROM myadmin")) == 0;
}

bool LocalManagersData::createFirstAdministrator(const QString &password)
{
    if (password.isEmpty())
        return false;
    Transaction txn(SqliteService::db());
    // Counted again inside the transaction, since a user may have been added after
    // needsFirstAdministrator answered.
    if (sqlvalue::integer(txn.queryValue("SELECT COUNT(*) FROM myadmin")) != 0)
        return false;
    SqliteService::insertFirstAdministrator(txn.db(), password);
    txn.commit();
    return true;
}
