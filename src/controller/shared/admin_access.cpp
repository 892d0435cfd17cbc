/*
 * Decides whether the signed-in user may open a route or take an administrator's action, going by
 * a user record read through the lookup registered for the current mode. The answer is kept as one
 * verdict tagged with mode and id, so a change of either in the settings store makes it stop
 * matching. Route checks go through allows() and lookUp(), which park one waiting route until a
 * late answer arrives; action checks go through readVerdict(), which carries its own callback.
 * Both note a generation number before reading, and forget() raises it so that late answers are
 * dropped.
 */
#include "controller/shared/admin_access.h"

#include "core/class/crud.h"
#include "core/constant/link_api.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/request_failure_text.h"
#include "core/services/database_fault.h"
#include "core/services/sqlite_service.h"
#include "platform/translator.h"
#include "data/data_source/local/managers_data/local_managers_data.h"
#include "data/data_source/remote/managers_data/online_managers_data.h"
#include "core/shared/top_menu_table.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/settings_store.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPointer>
#include <QSet>

namespace {

// The union of both tables' administration routes, built on the first call and kept. A route in
// either table is restricted whichever mode the station is in.
const QSet<QString> &restrictedRoutes()
{
    static const QSet<QString> routes = [] {
        QSet<QString> out;
        for (top_menu::Table table : {&top_menu::localGroups, &top_menu::onlineGroups})
            for (const QString &r : top_menu::administrationRoutes(table))
                out.insert(r);
        return out;
    }();
    return routes;
}

bool isWarehouseRoute(const QString &route)
{
    return route == QLatin1String("/localWarehouseView") || route == QLatin1String("/onlineWarehouseView");
}

// The screens around signing in and out, which every user may reach.
bool isOpenToEveryone(const QString &route)
{
    static const QSet<QString> routes = {QStringLiteral("/splash"), QStringLiteral("/chooseModePage"),
                                         QStringLiteral("/localLogin"), QStringLiteral("/onlineLogin"),
                                         QStringLiteral("/aboutPage")};
    return routes.contains(route);
}

// Gives ids and flags one text form, so an id sent as 5 or as "5" compares equal to the stored id.
// Null, booleans, arrays and objects come out as empty text.
QString jsonText(const Json &v)
{
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    // Must come before the general number test, which integers pass too: as a double, 1234567
    // would be written "1.23457e+06" and match no id.
    if (v.is_number_integer())
        return QString::number(v.get<qint64>());
    if (v.is_number())
        return QString::number(v.get<double>());
    return {};
}

// A flag the server may send as true, 1, "1" or "true".
bool flagOf(const Json &v)
{
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_number())
        return v.get<double>() == 1;
    // Case and surrounding blanks don't matter, so " TRUE " counts as set; null and other types
    // become empty text and count as not set.
    return jsonText(v).trimmed() == QLatin1String("1") || jsonText(v).trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The first entry with the id decides. No result covers a malformed reply, a missing user, an
// inactive one and an empty type alike, and permits() turns each of them down.
std::optional<QString> typeInReply(const RequestResult &result, const QString &userId)
{
    const Json *reply = replyOf(result);
    // The object test has to come first, because value() throws on JSON that is not an object.
    if (!reply || !reply->is_object() || jsonText(reply->value("status", Json())) != QLatin1String("success"))
        return std::nullopt;
    const Json data = reply->value("data", Json());
    if (!data.is_array())
        return std::nullopt;
    for (const Json &user : data) {
        if (!user.is_object() || jsonText(user.value("id", Json())) != userId)
            continue;
        // An account the server marks inactive has no rights; one without the mark keeps them.
        if (user.contains("is_active") && !user["is_active"].is_null() && !flagOf(user["is_active"]))
            return std::nullopt;
        const QString type = jsonText(user.value("user_type", Json()));
        return type.isEmpty() ? std::nullopt : std::optional<QString>(type);
    }
    return std::nullopt;
}

// done(answer) on this thread once the database worker has read the record; an
// unreadable record's why comes as the key of the file's fault.
QCoro::Task<> answerWhenRead(QFuture<UserRecordAnswer> reading, std::function<void(UserRecordAnswer)> done)
{
    // The parameters are taken by value because they must live in the coroutine's frame across
    // this wait, after the caller has returned.
    UserRecordAnswer answer = co_await reading;
    if (!answer.why.isEmpty())
        answer.why = trKey(answer.why);
    done(answer);
}

} // namespace

void LocalUserRecordLookup::activeUserType(const QString &userId, std::function<void(std::optional<QString>)> done)
{
    activeUserRecord(userId, [done](UserRecordAnswer answer) { done(answer.userType); });
}

void LocalUserRecordLookup::activeUserRecord(const QString &userId, std::function<void(UserRecordAnswer)> done)
{
    // Exceptions are caught inside the worker's function and turned into an unreadable answer, so
    // done still runs when the file fails. A user who is missing or inactive leaves userType empty
    // with unreadable false, which is a final answer rather than one to be read again.
    answerWhenRead(SqliteService::run([userId] {
                       UserRecordAnswer answer;
                       try {
                           for (const SqlRow &row : LocalManagersData().getData()) {
                               if (sqlvalue::text(row.value("id", Json())) != userId)
                                   continue;
                               if (sqlvalue::integer(row.value("is_active", Json()), 0) == 1)
                                   answer.userType = sqlvalue::text(row.value("user_type", Json()));
                               // Stops at the first row with the id, even an inactive one, so a
                               // later duplicate cannot grant a type.
                               break;
                           }
                       } catch (const std::exception &e) {
                           console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
                           answer.unreadable = true;
                           // The fault's key: told in the screen's language once back.
                           answer.why = database_fault::messageKey(database_fault::of(e));
                       }
                       return answer;
                   }),
                   std::move(done));
}

// For lookups that implement only activeUserType. A lookup whose activeUserType calls this method,
// as the two above and below do, must override this one as well, or the two would call each other
// without end.
void UserRecordLookup::activeUserRecord(const QString &userId, std::function<void(UserRecordAnswer)> done)
{
    activeUserType(userId, [done](std::optional<QString> type) { done(UserRecordAnswer{std::move(type)}); });
}

void OnlineUserRecordLookup::activeUserType(const QString &userId, std::function<void(std::optional<QString>)> done)
{
    activeUserRecord(userId, [done](UserRecordAnswer answer) { done(answer.userType); });
}

void OnlineUserRecordLookup::activeUserRecord(const QString &userId, std::function<void(UserRecordAnswer)> done)
{
    Crud *crud = Crud::find();
    if (!crud) {
        // Answered within the call and marked unreadable, so the verdict is not final and the next
        // restricted screen tries again.
        done(UserRecordAnswer{std::nullopt, true, request_failure::text({StatusRequest::serverException, false,
                                                                         RequestFailure::ConnectionFailed})});
        return;
    }
    // The request runs on; its answer arrives later on this thread. The user list's own
    // request, with why it failed.
    crud->submitData(AppLink::viewManagers(), Json::object()).then([userId, done](const RequestOutcome &outcome) {
        UserRecordAnswer answer;
        const Json *reply = replyOf(outcome.result);
        if (!reply) {
            answer.unreadable = true;
            answer.why = request_failure::text(outcome);
        } else if (!isSuccessReply(outcome.result)) {
            // A refusal of the list itself says nothing about the user: read again later.
            answer.unreadable = true;
            answer.why = reply->contains("message") ? json::toQString(reply->at("message")) : QString();
        } else {
            // Reached only with a success reply, so an empty type here means the user was not
            // found active, and that verdict is kept.
            answer.userType = typeInReply(outcome.result, userId);
        }
        done(answer);
    });
}

AdminRouteAccess::AdminRouteAccess(SettingsStore &store, std::function<void(const QString &)> retry)
    : m_store(store), m_retry(std::move(retry))
{
}

AdminRouteAccess::~AdminRouteAccess() = default;

void AdminRouteAccess::setLookup(const QString &mode, std::unique_ptr<UserRecordLookup> lookup)
{
    // Held as a shared pointer because a running read captures it too: replacing the lookup does
    // not destroy the one still answering, and forget() makes that answer be dropped.
    m_lookups.insert(mode, std::shared_ptr<UserRecordLookup>(std::move(lookup)));
    forget();
}

bool AdminRouteAccess::isRestricted(const QString &route)
{
    return restrictedRoutes().contains(route);
}

bool AdminRouteAccess::permits(const std::optional<QString> &userType, const QString &route)
{
    if (!userType)
        return false;
    if (*userType == QLatin1String("admin"))
        return true;
    // A warehouse user passes only for the two warehouse routes; other types, such as "cashier",
    // pass for no restricted route.
    return isWarehouseRoute(route) && *userType == QLatin1String("warehouse");
}

// The stored type can only narrow access here: "warehouse" in the settings confines the user,
// while "admin" there grants nothing. Starts no read, so before a verdict exists only the stored
// type counts.
bool AdminRouteAccess::confinesToWarehouse() const
{
    const QString id = m_store.string(QStringLiteral("id"));
    if (id.isEmpty())
        return false;
    if (m_store.string(QStringLiteral("userType")) == QLatin1String("warehouse"))
        return true;
    // The user's own record, once read, holds even when the station's settings say otherwise.
    return m_verdict && m_verdict->id == id && m_verdict->mode == m_store.string(QStringLiteral("mode"))
        && m_verdict->userType == QStringLiteral("warehouse");
}

// The warehouse confinement is tested first because it also closes routes that are not restricted.
// A false answer may mean "not yet": when a read is still running the route is parked and no
// refusal is told.
bool AdminRouteAccess::allows(const QString &route)
{
    if (confinesToWarehouse() && !isWarehouseRoute(route) && !isOpenToEveryone(route)) {
        console::line(QStringLiteral("⚠️ Screen refused to a warehouse user: %1").arg(route));
        return false;
    }
    if (!isRestricted(route))
        return true;
    const QString id = m_store.string(QStringLiteral("id"));
    const QString mode = m_store.string(QStringLiteral("mode"));
    if (id.isEmpty())
        return false;
    // A record that could not be read is read again now that a screen needs it.
    auto known = [&] { return m_verdict && m_verdict->mode == mode && m_verdict->id == id && !m_verdict->unreadable; };
    if (!known()) {
        // Set before lookUp() so that a read already running, for example one begun by prefetch(),
        // picks it up when it ends. A second route asked for meanwhile replaces the first.
        m_waitingRoute = route;
        lookUp(mode, id);
        if (!known()) {
            // While a repeated read is running, m_verdict may still be the earlier unreadable one;
            // the m_reading test keeps that old failure from being told before the new answer is
            // in.
            if (m_verdict && m_verdict->mode == mode && m_verdict->id == id && !m_reading) {
                // Read at once and still unreadable.
                m_waitingRoute.clear();
                refuse(route, *m_verdict);
            }
            return false;   // read later; the retry opens the route if the record allows it
        }
        m_waitingRoute.clear();
    }
    const bool allowed = permits(m_verdict->userType, route);
    if (!allowed)
        refuse(route, *m_verdict);
    return allowed;
}

void AdminRouteAccess::tellRefusal(const Verdict &verdict, const char *unreadableKey, const char *refusedKey)
{
    if (verdict.unreadable) {
        const QString why = verdict.why.trimmed();
        CustomDefaultDialogs::error(trKey("8"), why.isEmpty() ? trKey(unreadableKey) : trKey(unreadableKey) + QLatin1Char('\n') + why);
    } else {
        CustomDefaultDialogs::warning(trKey("8"), trKey(refusedKey));
    }
}

// Takes the verdict by value, so a forget() while the user is being told does not pull it away.
void AdminRouteAccess::refuse(const QString &route, Verdict verdict)
{
    console::line(QStringLiteral("⚠️ Administration screen refused: %1").arg(route));
    tellRefusal(verdict, "admin_access_unreadable", "admin_access_refused");
    if (m_refused)
        m_refused(route);
}

// Only "admin" passes; the warehouse exception in permits() is for routes and does not apply to
// actions.
bool AdminRouteAccess::decideAction(const Verdict &verdict, const char *refusedKey)
{
    if (!verdict.unreadable && verdict.userType == QStringLiteral("admin"))
        return true;
    console::line(QStringLiteral("⚠️ Administrator's action refused"));
    tellRefusal(verdict, "admin_action_unreadable", refusedKey);
    return false;
}

void AdminRouteAccess::checkAdministrator(const char *refusedKey, std::function<void(bool)> done)
{
    // A null verdict short-circuits to done(false) without a message, since the user it concerned
    // is no longer the one signed in.
    readVerdict([done, refusedKey](const Verdict *verdict) { done(verdict && decideAction(*verdict, refusedKey)); });
}

void AdminRouteAccess::isAdministrator(std::function<void(bool)> done)
{
    readVerdict([done](const Verdict *verdict) {
        done(verdict && !verdict->unreadable && verdict->userType == QStringLiteral("admin"));
    });
}

// The pointer handed to done is valid only during that call, as it points to a local copy. Leaves
// m_reading and the waiting route alone, so it can run beside lookUp().
void AdminRouteAccess::readVerdict(std::function<void(const Verdict *)> done)
{
    const QString id = m_store.string(QStringLiteral("id"));
    const QString mode = m_store.string(QStringLiteral("mode"));
    if (m_verdict && m_verdict->mode == mode && m_verdict->id == id && !m_verdict->unreadable) {
        // Copied so that done may call forget() without losing the verdict it is reading.
        const Verdict known = *m_verdict;
        done(&known);
        return;
    }
    const auto lookup = m_lookups.value(mode);
    if (id.isEmpty() || !lookup) {
        // Not stored, unlike in lookUp(): it answers this one question with an empty type, which
        // is a refusal.
        const Verdict none{mode, id, std::nullopt};
        done(&none);
        return;
    }
    QPointer<AdminRouteAccess> self(this);
    const quint64 generation = m_generation;
    lookup->activeUserRecord(id, [self, lookup, mode, id, generation, done](UserRecordAnswer answer) {
        // The user may have signed out or switched mode while the record was read.
        if (!self || self->m_generation != generation || self->m_store.string(QStringLiteral("id")) != id
            || self->m_store.string(QStringLiteral("mode")) != mode) {
            done(nullptr);
            return;
        }
        const Verdict verdict{mode, id, answer.userType, answer.unreadable, answer.why};
        // A read begun by lookUp() stores its own answer, so this one leaves m_verdict to it.
        if (!self->m_reading)
            self->m_verdict = verdict;
        done(&verdict);
    });
}

void AdminRouteAccess::prefetch()
{
    const QString id = m_store.string(QStringLiteral("id"));
    const QString mode = m_store.string(QStringLiteral("mode"));
    // An unreadable record waits until a screen needs it rather than being asked for
    // on every screen change.
    if (id.isEmpty() || (m_verdict && m_verdict->mode == mode && m_verdict->id == id))
        return;
    // Parks no route: the answer is just stored, unless allows() has set a waiting route by the
    // time it arrives.
    lookUp(mode, id);
}

// Clearing m_reading lets a new read start at once, while the old one may still answer. A read
// begun at generation 3 finds 4 here and returns before it touches the new read's state.
void AdminRouteAccess::forget()
{
    m_verdict.reset();
    m_reading = false;
    m_waitingRoute.clear();
    ++m_generation;
}

void AdminRouteAccess::lookUp(const QString &mode, const QString &id)
{
    if (m_reading)
        return;
    const auto lookup = m_lookups.value(mode);
    if (!lookup) {
        // Stored as a readable record without a type, so allows() finds it known and refuses the
        // route with a message.
        m_verdict = Verdict{mode, id, std::nullopt};
        return;
    }
    m_reading = true;
    // Tells an answer given inside the call from a later one. It is shared on the heap because the
    // callback can outlive this function.
    const auto inCall = std::make_shared<bool>(true);
    const quint64 generation = m_generation;
    QPointer<AdminRouteAccess> self(this);
    lookup->activeUserRecord(id, [self, lookup, mode, id, generation, inCall](UserRecordAnswer answer) {
        if (!self || self->m_generation != generation)
            return;
        self->m_reading = false;
        // Stored before the retry below, so a retry that asks allows() again finds the verdict
        // known and does not read once more.
        self->m_verdict = Verdict{mode, id, answer.userType, answer.unreadable, answer.why};
        if (*inCall)
            return;   // answered at once: allows() reads the verdict itself
        // Taken and cleared in one step, before any callback runs, so a route parked by the retry
        // itself is not wiped afterwards.
        const QString route = std::exchange(self->m_waitingRoute, QString());
        // The user may have signed out or switched mode while the record was read.
        if (route.isEmpty() || self->m_store.string(QStringLiteral("id")) != id
            || self->m_store.string(QStringLiteral("mode")) != mode)
            return;
        if (!answer.unreadable && permits(answer.userType, route)) {
            if (self->m_retry)
                self->m_retry(route);
        } else {
            const Verdict verdict = *self->m_verdict;
            self->refuse(route, verdict);
        }
    });
    *inCall = false;
}

void whenAdministrator(QObject *owner, const char *refusedKey, std::function<void()> action, std::function<void()> refused)
{
    AdminRouteAccess *access = Registry::instance().find<AdminRouteAccess>();
    if (!access) {
        CustomDefaultDialogs::warning(trKey("8"), trKey(refusedKey));
        if (refused)
            refused();
        return;
    }
    // The check may finish after the owner is destroyed; then neither action nor refused runs, as
    // both may use it. A null owner is treated the same way.
    QPointer<QObject> alive(owner);
    access->checkAdministrator(refusedKey, [alive, action = std::move(action), refused = std::move(refused)](bool allowed) {
        if (!alive)
            return;
        if (allowed)
            action();
        else if (refused)
            refused();
    });
}
