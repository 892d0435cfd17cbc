#pragma once

#include <QString>

// The state of a request or screen load. The order is part of the contract (0 to 7).
enum class StatusRequest {
    none,
    loading,
    success,
    serverFailure,
    serverException,
    offlineFailure,
    failure,
    empty,
};

// A read whose request failed, as the list, report and form screens tell it: offline stays
// offline; any other failure (an error status, no answer in time, a cut connection, a reply
// that is not JSON) is serverFailure, a failed read with Read again, never a list with none.
StatusRequest readFailure(StatusRequest failure);

// "StatusRequest." followed by the value's name, e.g. "StatusRequest.offlineFailure".
QString toString(StatusRequest status);

// A load that ended without its answer: what it would have shown is not known.
bool readFailed(StatusRequest status);
