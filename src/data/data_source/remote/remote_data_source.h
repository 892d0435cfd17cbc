#pragma once

#include "core/class/crud.h"
#include "platform/json.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <initializer_list>
#include <utility>

// A form the data source builds itself: text fields in the order given.
Json formOf(std::initializer_list<std::pair<const char *, QString>> fields);

// What every remote data source shares: the one Crud of the process and one request per
// operation. The endpoint's address is asked from AppLink at the moment of the call, so a
// new server address takes effect at once.
class RemoteDataSource {
public:
    using Endpoint = QString (*)();

protected:
    explicit RemoteDataSource(Crud &crud) : m_crud(crud) {}

    // One form POST of the fields; answers the failure status or the reply map unchanged.
    QCoro::Task<RequestResult> post(Endpoint endpoint, Json fields = Json::object());

    // One form POST of a create, edit or delete, answered with its outcome.
    QCoro::Task<RequestOutcome> submit(Endpoint endpoint, Json fields);

    // A create or edit: an upload of the file with the fields as its text fields when a
    // file is given, else a form POST of the same fields to the same address; answered
    // with its outcome.
    QCoro::Task<RequestOutcome> submitOrUpload(Endpoint endpoint, Json fields, QString filePath);

    // The reply map, or {"status": "failure"} in place of any failure status.
    static QCoro::Task<Json> replyOrFailure(QCoro::Task<RequestResult> request);

    Crud &m_crud;
};
