#pragma once

#include <QString>

namespace delete_question {

// A delete question of its own wording ("… delete this employee?") with the record it
// deletes named on a line of its own, quoted as the lists' questions quote it. Nothing is
// added for a record without a name.
QString naming(const char *key, const QString &name);

} // namespace delete_question
