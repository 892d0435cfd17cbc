/*
 * Checks a user name and password against myadmin, and creates the first administrator while that
 * table is empty. Sign-in and creation both answer a status map. Each refused sign-in gives the
 * same bare failure, so a caller can't tell an unknown name from an inactive user or a wrong
 * password.
 */
#include "data/data_source/local/auth_data/local_login_data.h"

#include "core/functions/password_hash.h"
#include "core/services/database.h"
#include "core/services/sqlite_service.h"

namespace {
Json failure()
{
    return Json{{"status", "failure"}};
}
} // namespace

LocalLoginData::LocalLoginData(Database *db) : m_db(db) {}

Database &LocalLoginData::db()
{
    return m_db ? *m_db : SqliteService::db();
}

Json LocalLoginData::login(const QString &userName, const QString &password)
{
    const SqlRow row = db().queryFirst("SELECT * FROM myadmin WHERE user_name = ?", {userName});
    if (row.is_null())
        return failure();
    const auto active = row.find("is_active");
    // A null, the text "1" or any integer other than 1 counts as inactive.
    if (active == row.end() || !active->is_number_integer() || active->get<qint64>() != 1)
        return failure();
    const auto stored = row.find("password");
    if (stored == row.end() || !stored->is_string())
        return failure();
    if (!PasswordHash::verify(password, QString::fromStdString(stored->get<std::string>())))
        return failure();
    Json data = row;
    // The hash stays in the database: nothing above the data layer needs it.
    data.erase("password");
    return Json{{"status", "success"}, {"data", data}};
}

bool LocalLoginData::needsFirstAdministrator()
{
    return db().queryValue("SELECT COUNT(*) FROM myadmin").get<qint64>() == 0;
}

Json LocalLoginData::createFirstAdministrator(const QString &password)
{
    Database &database = db();
    Transaction tx(database);
    // Counted again inside the transaction, because an earlier needsFirstAdministrator answer may
    // be out of date by now. Returning here leaves without a commit.
    if (tx.queryValue("SELECT COUNT(*) FROM myadmin").get<qint64>() != 0)
        return failure();
    SqliteService::insertFirstAdministrator(database, password);
    tx.commit();
    return Json{{"status", "success"}, {"data", {{"user_name", "admin"}}}};
}
