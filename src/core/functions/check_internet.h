#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

// Whether the server can be reached before a form request is sent. Looks up the server's
// own host, so a server on the shop's network works without internet access; an IP
// address counts as reachable without a lookup.
// Answers true, false (the name cannot be resolved: offline), or no answer (the lookup
// gave no address or did not finish within the time-out).
QCoro::Task<std::optional<bool>> checkInternet(QString host,
                                               std::chrono::milliseconds timeout = std::chrono::seconds(30));
