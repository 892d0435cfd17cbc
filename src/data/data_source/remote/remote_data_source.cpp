/*
 * Sits between the data sources and Crud: it builds text forms, asks the endpoint function for its
 * address and hands both to Crud. Only replyOrFailure looks into a result; the other helpers pass
 * on what Crud answers.
 */
#include "data/data_source/remote/remote_data_source.h"

Json formOf(std::initializer_list<std::pair<const char *, QString>> fields)
{
    // Starts as an object, so an empty field list gives {} and not null.
    Json form = Json::object();
    // A name given twice keeps its last value.
    for (const auto &[name, value] : fields)
        form[name] = value.toStdString();
    return form;
}

QCoro::Task<RequestResult> RemoteDataSource::post(Endpoint endpoint, Json fields)
{
    return m_crud.postData(endpoint(), std::move(fields));
}

QCoro::Task<RequestOutcome> RemoteDataSource::submit(Endpoint endpoint, Json fields)
{
    return m_crud.submitData(endpoint(), std::move(fields));
}

QCoro::Task<RequestOutcome> RemoteDataSource::submitOrUpload(Endpoint endpoint, Json fields, QString filePath)
{
    if (filePath.isEmpty())
        return m_crud.submitData(endpoint(), std::move(fields));
    return m_crud.submitUpload(endpoint(), std::move(fields), std::move(filePath));
}

QCoro::Task<Json> RemoteDataSource::replyOrFailure(QCoro::Task<RequestResult> request)
{
    RequestResult result = co_await std::move(request);
    // Null when the result holds a failure status instead of a reply map.
    if (Json *reply = std::get_if<Json>(&result))
        co_return std::move(*reply);
    co_return Json{{"status", "failure"}};
}
