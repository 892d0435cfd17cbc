#include "data/data_source/remote/auth_data/online_login_data.h"

#include "core/constant/link_api.h"

OnlineLoginData::OnlineLoginData(Crud *crud) : m_crud(crud) {}

QCoro::Task<RequestResult> OnlineLoginData::postData(QString userName, QString password)
{
    if (!m_crud)
        co_return StatusRequest::serverException;
    Json form = Json::object();
    form["username"] = userName.toStdString();
    form["password"] = password.toStdString();
    // Arguments are made before the co_await (GCC 12 destroys awaited-call temporaries
    // twice).
    QCoro::Task<RequestResult> posting = m_crud->postData(AppLink::login(), form);
    RequestResult result = co_await std::move(posting);
    co_return result;
}
