#pragma once

#include "core/class/crud.h"
#include "support/loopback_server.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// One operation of a remote data source and the request it must send.
struct RemoteCall {
    std::string name;
    std::function<QCoro::Task<RequestResult>()> call;
    QString path;
    QByteArray body;  // the exact form body (a form POST)
    // An upload instead: its text fields in order, then the file part "files" named so.
    std::vector<std::pair<QByteArray, QByteArray>> uploadFields = {};
    QByteArray uploadFileName = {};

    bool isUpload() const { return !uploadFileName.isEmpty(); }
};

// How a data source answers a failed request: the status itself, or {"status": "failure"}.
enum class FailureAnswer { status, failureMap };

// A loopback server as the business server, AppLink pointed at it, and one Crud.
class RemoteDataTest : public ::testing::Test {
protected:
    RemoteDataTest();
    ~RemoteDataTest() override;

    // Runs every call against each kind of answer (success, empty, a refusal, HTTP 500, a
    // broken body, no internet) and checks the request sent (path and exact body or upload
    // parts) and the answer (the reply map unchanged, or the failure).
    void checkCalls(const std::vector<RemoteCall> &calls, FailureAnswer failures = FailureAnswer::status);

    // Runs one call; the request it sent, if any, is server.lastRequest().
    RequestResult run(const std::function<QCoro::Task<RequestResult>()> &call);

    // A small picture in the test folder, and its bytes.
    QString picturePath() const;
    static QByteArray pictureBytes();

    // Lets a map-answering operation sit in the same tables as the others.
    static QCoro::Task<RequestResult> asResult(QCoro::Task<Json> task);
    // A write's outcome as the result it carries.
    static QCoro::Task<RequestResult> asResult(QCoro::Task<RequestOutcome> task);

    TestEnv env;
    LoopbackServer server;
    Crud crud;
    bool online = true;
    QStringList consoleLines;
};
