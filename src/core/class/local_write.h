#pragma once

#include "core/class/write_result.h"

#include <QString>

#include <exception>
#include <functional>
#include <type_traits>

// The verdict on a write to the shop's database, in the shape the server's writes are
// judged in, so that a controller reads both modes the same way.
namespace local_write {

// What the user is told when the database failed a write.
using NotDoneText = std::function<QString(const std::exception &)>;
// "Failed", which most forms show.
QString failed(const std::exception &);
// Why the database did not do it, in the screen's language (SQLite's words go to the log).
QString databaseWords(const std::exception &e);

// A status map: {"status":"success"} is done, {"status":"error","message":m} refused(m).
WriteResult ofAnswer(const Json &answer);
// A row id or a count of rows written: one or more is done (the reply {"id": n}), none is
// refused without a reason (the row is not there).
WriteResult ofCount(qint64 count);
// A thrown error: an OperationError is refused with its text, anything else (the database)
// not done with `told`'s text; the form stays usable.
WriteResult ofError(const std::exception &e, const NotDoneText &told = failed);

// Runs the call and judges what it answered or threw. The error is logged.
template <class Call>
WriteResult judge(Call &&call, const NotDoneText &told = failed)
{
    try {
        const auto answer = call();
        if constexpr (std::is_integral_v<std::decay_t<decltype(answer)>>)
            return ofCount(answer);
        else
            return ofAnswer(answer);
    } catch (const std::exception &e) {
        return ofError(e, told);
    }
}

} // namespace local_write
