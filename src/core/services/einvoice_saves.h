#pragma once

#include <QString>

#include <chrono>

// The sales and sales returns this program has stored and whose own e-invoice job has not
// kept or queued their document yet. The walk over the records without an e-invoice
// leaves these to that job (and signs every other one, whatever its stamp), so that no
// record is signed twice. Kept by the program, never the file: a save of a program that
// stopped is nobody's. Thread-safe.
namespace einvoice_saves {

enum class Kind { Sale, Return };

// The record is stored; its e-invoice job follows.
void started(Kind kind, qint64 number);
// Its job kept or queued the document, or found it is not to be made.
void ended(Kind kind, const QString &number);
// Whether the record's save is still under way here: started, not ended, and less than
// `limit` ago by the program's own running time (a job that never ended leaves it then).
bool underWay(Kind kind, qint64 number, std::chrono::seconds limit);
// The file they were stored in is closed: its numbers are no other file's.
void clear();
// Which opening of the file the records are stored in now: it moves on at every clear(),
// so a record's late e-invoice job can tell that its file was replaced (a restore).
quint64 file();

} // namespace einvoice_saves
