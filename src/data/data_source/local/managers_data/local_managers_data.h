#pragma once

#include "core/services/database.h"

#include <QString>

// The local data source of the users who may sign in to Local mode (table myadmin).
// Passwords are stored only as salted hashes (core/functions/password_hash.h).
// Database errors reach the caller as DatabaseError (or the opening error).
class LocalManagersData {
public:
    // Every myadmin row (every column), in table order.
    SqlRows getData();
    // Inserts the user map (myadmin columns; "password" as typed) with the password's
    // salted hash; answers the new id, or -1 without writing when the user name exists.
    qint64 addData(const Json &user);
    // Updates the row with the map's "id" using the map's other columns; a "password"
    // is stored as its salted hash (a value already in the stored hash form is kept as
    // it is, so passing the row's own password back does not change it); an empty or
    // null "password" keeps the stored hash. Answers the number of rows changed.
    qint64 editData(const Json &user);
    // Rows deleted.
    qint64 deleteData(const SqlParam &userId);

    // The screens' writes, which keep one active administrator and unique user names.
    static constexpr qint64 kNameTaken = -1;
    static constexpr qint64 kLastAdministrator = -2;
    // editData, refused (nothing written) with kNameTaken when another user holds the
    // new user name, or kLastAdministrator when the change would leave no active
    // administrator.
    qint64 editChecked(const Json &user);
    // deleteData, refused with kLastAdministrator for the last active administrator.
    qint64 deleteChecked(const SqlParam &userId);

    // The sign-in check: the row whose user_name equals the name exactly, when it is
    // active (is_active 1) and the password matches its hash; null otherwise.
    Json findSignInUser(const QString &userName, const QString &password);

    // True while the file has no user at all (no first-administrator password was
    // configured when it was created): the Local sign-in then asks for one.
    bool needsFirstAdministrator();
    // Creates the first administrator ("admin", type admin, every permission) with the
    // given password, in one transaction; answers false, writing nothing, when a user
    // exists already or the password is empty.
    bool createFirstAdministrator(const QString &password);
};
