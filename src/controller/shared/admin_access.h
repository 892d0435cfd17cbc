#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class SettingsStore;
class QObject;

// What a read of the signed-in user's record found.
struct UserRecordAnswer {
    std::optional<QString> userType;   // the active user's type; nothing: no such active user
    bool unreadable = false;           // the record could not be read (server down, bad reply)
    QString why;                       // for an unreadable record: why, for the user
};

// Reads the signed-in user's own record in the mode's store of users (the Local user
// table, the server's user list): the settings store is a file on the station, so it
// does not decide who is an administrator.
class UserRecordLookup {
public:
    virtual ~UserRecordLookup() = default;
    // Calls done with the type ("admin", "cashier", ...) of the active user with this
    // id, or nothing when there is no such active user or the record cannot be read.
    // done may run before the call returns.
    virtual void activeUserType(const QString &userId,
                                std::function<void(std::optional<QString>)> done) = 0;
    // The same read telling an unreadable record apart from a missing one; by default
    // every answer counts as read.
    virtual void activeUserRecord(const QString &userId, std::function<void(UserRecordAnswer)> done);
};

// The Local user table: the active row of "myadmin" with that id, read on the database
// worker (done runs later, on the calling thread); a file that cannot be read is an
// unreadable record, not a missing one.
class LocalUserRecordLookup : public UserRecordLookup {
public:
    void activeUserType(const QString &userId, std::function<void(std::optional<QString>)> done) override;
    void activeUserRecord(const QString &userId, std::function<void(UserRecordAnswer)> done) override;
};

// The server's user list ("/managers/viewmanagers.php"): the entry with that id, unless
// the server marks it inactive.
class OnlineUserRecordLookup : public UserRecordLookup {
public:
    void activeUserType(const QString &userId, std::function<void(std::optional<QString>)> done) override;
    void activeUserRecord(const QString &userId, std::function<void(UserRecordAnswer)> done) override;
};

// The router's access check for the administration screens (the routes the top menu
// shows to administrators only). They open only when the signed-in user's own record
// says "admin"; the warehouse screen also opens for a "warehouse" user, whose sign-in
// lands there. A record not yet read is read now; the check answers no meanwhile and,
// when the record then allows it, opens the route through the retry action. A record
// that could not be read is read again when a screen next needs it. A refusal is told to
// the user with its reason, and reported through the refused action.
class AdminRouteAccess : public QObject {
    Q_OBJECT
public:
    // retry(route) opens a route that was refused while its user's record was read.
    AdminRouteAccess(SettingsStore &store, std::function<void(const QString &route)> retry = {});
    ~AdminRouteAccess() override;

    // The lookup of a mode ("local" or "online"); without one, restricted routes stay closed.
    void setLookup(const QString &mode, std::unique_ptr<UserRecordLookup> lookup);
    void setRetry(std::function<void(const QString &route)> retry) { m_retry = std::move(retry); }
    // refused(route) runs when a route is refused because of the user's record.
    void setRefused(std::function<void(const QString &route)> refused) { m_refused = std::move(refused); }

    static bool isRestricted(const QString &route);

    // The access check: false refuses the route. A "warehouse" user reaches the warehouse
    // screen and the sign-in screens only.
    bool allows(const QString &route);
    bool confinesToWarehouse() const;
    // For an action only an administrator may take on a screen every user opens (restoring
    // a backup over the shop's data, deleting backups): done(true) when the signed-in
    // user's own record says "admin", read now when not known yet; otherwise the user is
    // told why (refusedKey, the text naming the action) and done(false). done may run
    // before the call returns.
    void checkAdministrator(const char *refusedKey, std::function<void(bool)> done);
    // The same question asked quietly, for an action every user may take whose part
    // only an administrator may (a backup's deleting of old ones): nobody is told.
    void isAdministrator(std::function<void(bool)> done);
    // Reads the signed-in user's record ahead of need, when it is not read yet.
    void prefetch();
    // Drops what was read (sign-out).
    void forget();

private:
    struct Verdict {
        QString mode;
        QString id;
        std::optional<QString> userType;
        bool unreadable = false;
        QString why;
    };
    static bool permits(const std::optional<QString> &userType, const QString &route);
    void lookUp(const QString &mode, const QString &id);
    void refuse(const QString &route, Verdict verdict);
    static bool decideAction(const Verdict &verdict, const char *refusedKey);
    // done(verdict) with the signed-in user's record, read now when not known yet;
    // done(nullptr) when the user signed out or switched mode meanwhile.
    void readVerdict(std::function<void(const Verdict *)> done);
    // Why the user is turned away: the record could not be read, or is not an administrator's.
    static void tellRefusal(const Verdict &verdict, const char *unreadableKey, const char *refusedKey);

    SettingsStore &m_store;
    std::function<void(const QString &)> m_retry;
    std::function<void(const QString &)> m_refused;
    QHash<QString, std::shared_ptr<UserRecordLookup>> m_lookups;
    std::optional<Verdict> m_verdict;
    bool m_reading = false;
    QString m_waitingRoute;
    quint64 m_generation = 0;
};

// Runs an administrator's action that does not wait once the signed-in user's record
// allows it, while its owner lives; anyone else is told why with refusedKey, the text
// naming the action, and refused() runs then.
void whenAdministrator(QObject *owner, const char *refusedKey, std::function<void()> action, std::function<void()> refused = {});
