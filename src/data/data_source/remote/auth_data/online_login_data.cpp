/*
 * Posts the sign-in form and hands back the server's answer. Both methods make the same request:
 * postData runs login and keeps just its result, dropping the reason for a failure.
 */
#include "data/data_source/remote/auth_data/online_login_data.h"

#include "core/constant/link_api.h"

OnlineLoginData::OnlineLoginData(Crud *crud) : m_crud(crud) {}

QCoro::Task<RequestResult> OnlineLoginData::postData(QString userName, QString password)
{
    QCoro::Task<RequestOutcome> posting = login(std::move(userName), std::move(password));
    RequestOutcome outcome = co_await std::move(posting);
    co_return std::move(outcome.result);
}

QCoro::Task<RequestOutcome> OnlineLoginData::login(QString userName, QString password)
{
    // With no Crud there is nothing to send with, so the caller gets a finished outcome that reads
    // as a failed connection.
    if (!m_crud)
        co_return RequestOutcome{StatusRequest::serverException, false, RequestFailure::ConnectionFailed};
    Json form = Json::object();
    form["username"] = userName.toStdString();
    form["password"] = password.toStdString();
    // Arguments are made before the co_await (GCC 12 destroys awaited-call temporaries
    // twice).
    QCoro::Task<RequestOutcome> posting = m_crud->submitData(AppLink::login(), form);
    RequestOutcome outcome = co_await std::move(posting);
    co_return outcome;
}
