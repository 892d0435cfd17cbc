#include "controller/local_controller/auth/local_login_controller.h"

#include "controller/home/home_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/my_services.h"
#include "core/functions/valid_input.h"
#include "core/services/database_fault.h"
#include "core/services/sqlite_service.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

#include <exception>
#include <stdexcept>
#include <utility>

namespace {
QString pick(const QString &arabic, const QString &english)
{
    return Translator::instance().language() == QLatin1String("ar") ? arabic : english;
}
} // namespace

LocalLoginControllerImp::LocalLoginControllerImp(Database *db) : m_data(db) {}

void LocalLoginControllerImp::onInit()
{
    readFirstAdministrator();
}

QCoro::Task<> LocalLoginControllerImp::readFirstAdministrator()
{
    // Opening the file and reading its users run on the database worker: another program
    // holding the file keeps the worker waiting, never the window.
    struct Outcome {
        std::optional<bool> needed;
        QString error;
        DatabaseFault fault = DatabaseFault::None;
    };
    auto work = SqliteService::run([data = m_data]() mutable -> Outcome {
        try {
            return {data.needsFirstAdministrator(), QString(), DatabaseFault::None};
        } catch (const std::exception &e) {
            return {std::nullopt, QString::fromUtf8(e.what()), database_fault::of(e)};
        }
    });
    QPointer<LocalLoginControllerImp> alive(this);
    const Outcome outcome = co_await work;
    if (!alive)
        co_return;
    if (outcome.needed) {
        m_needsFirstAdmin = *outcome.needed;
        update();
        co_return;
    }
    console::line(QStringLiteral("❌ Sign-in: database unavailable: ") + outcome.error);
    // A file held by another program, a read-only disk, a damaged file: the person at the
    // sign-in screen is told, not only the console.
    const QString reason = database_fault::messageKey(outcome.fault);
    if (!reason.isEmpty())
        CustomDefaultDialogs::error(trKey("8"), trKey(reason));
}

QCoro::Task<RequestResult> LocalLoginControllerImp::check(QString userName, QString password)
{
    // The password hash is slow on purpose: it runs on the database worker.
    // A copy: the worker may still run when this screen has gone. Errors come back as
    // text and the database fault behind them, so that both survive the thread hop.
    struct Outcome {
        Json reply;
        QString error;
        DatabaseFault fault = DatabaseFault::None;
    };
    auto work = SqliteService::run([data = m_data, userName, password]() mutable -> Outcome {
        try {
            return {data.login(userName, password), QString(), DatabaseFault::None};
        } catch (const std::exception &e) {
            return {Json(), QString::fromUtf8(e.what()), database_fault::of(e)};
        }
    });
    const Outcome outcome = co_await work;
    if (outcome.fault != DatabaseFault::None)
        throw DatabaseOpenError(outcome.fault, outcome.error.toStdString());
    if (!outcome.error.isEmpty())
        throw std::runtime_error(outcome.error.toStdString());
    co_return outcome.reply;
}

QCoro::Task<> LocalLoginControllerImp::createFirstAdministrator(QString password, QString repeated)
{
    m_firstAdminError = validInput(password, 5, 30, QStringLiteral("password"));
    m_repeatedError.reset();
    if (!m_firstAdminError && password != repeated)
        m_repeatedError = pick(QStringLiteral("كلمتا المرور غير متطابقتين"), QStringLiteral("The two passwords do not match"));
    if (const std::optional<QString> refused = m_firstAdminError ? m_firstAdminError : m_repeatedError) {
        // Under its field, and as a message of its own: nothing else tells that nothing was saved.
        CustomDefaultDialogs::error(trKey("8"), *refused);
        update();
        co_return;
    }
    setStatus(StatusRequest::loading);
    QPointer<LocalLoginControllerImp> alive(this);
    Json reply;
    try {
        auto work = SqliteService::run([data = m_data, password]() mutable {
            try {
                return data.createFirstAdministrator(password);
            } catch (const std::exception &e) {
                return Json{{"status", "error"}, {"message", e.what()}};
            }
        });
        reply = co_await work;
        if (reply.value("status", "") == "error")
            console::line(QStringLiteral("❌ First administrator not created: ")
                          + QString::fromStdString(reply.value("message", "")));
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ First administrator not created: ") + QString::fromUtf8(e.what()));
        reply = Json{{"status", "error"}};
    }
    if (!alive)
        co_return;
    m_needsFirstAdmin = false;
    if (reply.value("status", "") == "success") {
        setUserName(QStringLiteral("admin"));
        if (MyServices *services = MyServices::find())
            services->store().setBool(QString::fromLatin1(LocalHomeController::kFirstRunKey), true);
        CustomDefaultDialogs::success(pick(QStringLiteral("تم الحفظ"), QStringLiteral("Saved")),
                                      pick(QStringLiteral("تم حفظ كلمة مرور المدير، سجّل الدخول باسم admin"),
                                           QStringLiteral("Administrator password saved; sign in as admin")));
    } else {
        // Someone else set it meanwhile, or the database refused: back to signing in.
        readFirstAdministrator();
        CustomDefaultDialogs::error(trKey("8"), pick(QStringLiteral("تعذر حفظ كلمة مرور المدير"),
                                                     QStringLiteral("The administrator password could not be saved")));
    }
    setStatus(StatusRequest::none);
}
