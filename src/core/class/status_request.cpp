/*
 * Names a request state as text and sorts states into failed and not failed, keeping nothing
 * between calls.
 */
#include "core/class/status_request.h"

QString toString(StatusRequest status)
{
    // Stays for a number outside the enum: a cast of 9 gives "StatusRequest.none".
    const char *name = "none";
    switch (status) {
    case StatusRequest::none: name = "none"; break;
    case StatusRequest::loading: name = "loading"; break;
    case StatusRequest::success: name = "success"; break;
    case StatusRequest::serverFailure: name = "serverFailure"; break;
    case StatusRequest::serverException: name = "serverException"; break;
    case StatusRequest::offlineFailure: name = "offlineFailure"; break;
    case StatusRequest::failure: name = "failure"; break;
    case StatusRequest::empty: name = "empty"; break;
    }
    return QStringLiteral("StatusRequest.") + QLatin1String(name);
}

StatusRequest readFailure(StatusRequest failure)
{
    // success or none would also come out as serverFailure, so call this only for a read that
    // failed.
    return failure == StatusRequest::offlineFailure ? failure : StatusRequest::serverFailure;
}

bool readFailed(StatusRequest status)
{
    // empty is an answer too, so it does not count as failed.
    return status == StatusRequest::failure || status == StatusRequest::serverFailure
        || status == StatusRequest::serverException || status == StatusRequest::offlineFailure;
}
