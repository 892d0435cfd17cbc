#pragma once

#include "platform/json.h"

#include <QString>

class Database;

// The Local user check against table myadmin, and the setting of the first
// administrator's password on a station whose database has no user yet.
class LocalLoginData {
public:
    // Without a connection the shared one (SqliteService::db()) is used at each call.
    explicit LocalLoginData(Database *db = nullptr);

    // {"status": "success", "data": the user's row} when a row has exactly this user
    // name, is active and the password matches its salted hash; {"status": "failure"}
    // otherwise. Database errors are thrown to the caller.
    Json login(const QString &userName, const QString &password);

    // True when myadmin holds no user at all (a file created without the initial
    // administrator password).
    bool needsFirstAdministrator();

    // Creates the first administrator ("admin") with this password, only while the
    // table is still empty: {"status": "success", "data": {"user_name": "admin"}} or
    // {"status": "failure"} when a user exists already.
    Json createFirstAdministrator(const QString &password);

private:
    Database &db();
    Database *m_db;
};
