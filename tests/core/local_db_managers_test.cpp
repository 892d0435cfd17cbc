/*
 * Checks how passwords are hashed and how the local managers data stores, finds and edits users
 * with them. PasswordHash is tested alone first; the user tests then read the stored column
 * directly, to show that it holds a hash that verifies and not the typed text. The last test
 * starts from a database with no administrator password and sets it once.
 */
#include "core/functions/password_hash.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/managers_data/local_managers_data.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

namespace {

Json cashier(const char *userName, const char *password)
{
    return Json{{"user_name", userName}, {"name", "كاشير"}, {"password", password}, {"user_type", "cashier"},
                {"can_update_stock", "0"}, {"can_add_items", "1"}, {"can_delete_items", "0"}, {"is_active", "1"}};
}

QString storedPassword(TempDatabase &t, qint64 id)
{
    return sqlvalue::text(t.db().queryValue("SELECT password FROM myadmin WHERE id = ?", {id}));
}

} // namespace

TEST(LocalDbPasswords, SaltedSelfDescribingHashes)
{
    // The iteration count is shared static state and is written into each hash, as the prefix
    // below shows. It is set back at the end so that later tests hash with the default.
    PasswordHash::setIterations(1000);
    const QString a = PasswordHash::hash("سر-12345");
    const QString b = PasswordHash::hash("سر-12345");
    EXPECT_NE(a, b);   // a fresh salt each time
    EXPECT_TRUE(a.startsWith("pbkdf2_sha256$1000$"));
    EXPECT_TRUE(PasswordHash::verify("سر-12345", a));
    EXPECT_TRUE(PasswordHash::verify("سر-12345", b));
    EXPECT_FALSE(PasswordHash::verify("سر-1234", a));
    EXPECT_FALSE(PasswordHash::verify("", a));
    // A stored value that cannot be parsed must answer false and not throw. The second entry is
    // the typed password itself: plain text in the column never matches.
    for (const char *bad : {"", "سر-12345", "pbkdf2_sha256$1000$$", "pbkdf2_sha256$0$YWJj$YWJj", "pbkdf2_sha256$99999999$YWJj$YWJj",
                            "md5$1000$YWJj$YWJj", "pbkdf2_sha256$1000$!!$YWJj"})
        EXPECT_FALSE(PasswordHash::verify("سر-12345", QString::fromUtf8(bad))) << bad;
    PasswordHash::setIterations(PasswordHash::kDefaultIterations);
}

TEST(LocalDbManagers, UsersAreAddedAndEditedWithHashedPasswords)
{
    TempDatabase t;
    LocalManagersData data;
    const qint64 id = data.addData(cashier("sara", "pass-123"));
    // Id 1 belongs to the administrator that the database starts with.
    ASSERT_GT(id, 1);
    // A taken name answers -1 when adding, while renaming a user to a taken name with editData
    // throws DatabaseError.
    EXPECT_EQ(data.addData(cashier("sara", "other-pass")), -1);
    EXPECT_EQ(t.count("myadmin"), 2);
    EXPECT_GT(data.addData(cashier("Sara", "pass-123")), id);   // letter case differs

    const QString stored = storedPassword(t, id);
    EXPECT_FALSE(stored.contains("pass-123"));
    EXPECT_TRUE(PasswordHash::verify("pass-123", stored));
    EXPECT_EQ(data.findSignInUser("sara", "pass-123")["id"], id);
    EXPECT_TRUE(data.findSignInUser("sara", "pass-12").is_null());
    // The name is compared as typed, without trimming the leading space.
    EXPECT_TRUE(data.findSignInUser(" sara", "pass-123").is_null());
    EXPECT_TRUE(data.findSignInUser("nobody", "pass-123").is_null());

    // Same values still touch the row; a new password is hashed, and so is a typed text in
    // the stored form: it is a password like any other.
    EXPECT_EQ(data.editData(Json{{"id", id}, {"name", "كاشير"}}), 1);
    // The id may also arrive as text.
    EXPECT_EQ(data.editData(Json{{"id", std::to_string(id)}, {"password", "new-pass"}}), 1);
    const QString renewed = storedPassword(t, id);
    EXPECT_TRUE(PasswordHash::verify("new-pass", renewed));
    EXPECT_EQ(data.editData(Json{{"id", id}, {"password", renewed.toStdString()}, {"is_active", "0"}}), 1);
    EXPECT_NE(storedPassword(t, id), renewed);
    EXPECT_TRUE(PasswordHash::verify(renewed, storedPassword(t, id)));
    EXPECT_TRUE(data.findSignInUser("sara", "new-pass").is_null());   // disabled
    EXPECT_EQ(data.editData(Json{{"id", 999}, {"name", "x"}}), 0);
    EXPECT_THROW(data.editData(Json{{"id", id}, {"user_name", "admin"}}), DatabaseError);

    const SqlRows all = data.getData();
    // The administrator, sara and Sara; the refused duplicate left no row.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]["user_name"], "admin");
}

TEST(LocalDbManagers, FirstAdministratorWhenNoPasswordWasConfigured)
{
    TempDatabase t(TempDatabase::Admin::NotConfigured);
    LocalManagersData data;
    EXPECT_TRUE(data.needsFirstAdministrator());
    // An empty password is refused and uses up nothing: the next call still succeeds. After that
    // success the call answers false and the first password stays in force.
    EXPECT_FALSE(data.createFirstAdministrator(""));
    EXPECT_TRUE(data.createFirstAdministrator("first-pass"));
    EXPECT_FALSE(data.createFirstAdministrator("second-pass"));
    EXPECT_FALSE(data.needsFirstAdministrator());
    const Json admin = data.findSignInUser("admin", "first-pass");
    ASSERT_FALSE(admin.is_null());
    EXPECT_EQ(admin["id"], 1);
    EXPECT_EQ(admin["user_type"], "admin");
    EXPECT_TRUE(data.findSignInUser("admin", "second-pass").is_null());
}
