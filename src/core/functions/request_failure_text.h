#pragma once

#include "core/class/crud.h"

#include <QString>
#include <QStringList>

// What the user is told when a server request failed, in the current language.
namespace request_failure {

// The message for a request's failure; empty when the outcome is not a failure.
QString text(const RequestOutcome &outcome);

// The translation keys of these messages.
QStringList textKeys();

} // namespace request_failure
