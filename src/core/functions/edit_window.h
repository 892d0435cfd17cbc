#pragma once

#include <QString>

// Saved invoices may have their lines changed within 24 hours of the sale, in both modes.
namespace edit_window {

// The whole hours from the stored creation time to now reach 24. A time that cannot be
// read locks too: an invoice of unknown age is not opened for changes (the server judges
// again in Online mode). A time in the future does not lock.
bool isLocked(const QString &createdAt);

} // namespace edit_window
