#include "controller/online_controller/auth/online_login_controller.h"

OnlineLoginControllerImp::OnlineLoginControllerImp(Crud *crud) : m_data(crud) {}

QCoro::Task<RequestResult> OnlineLoginControllerImp::check(QString userName, QString password)
{
    QCoro::Task<RequestResult> posting = m_data.postData(userName, password);
    RequestResult result = co_await std::move(posting);
    co_return result;
}
