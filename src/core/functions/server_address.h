#pragma once

#include <QString>

// The server's address as typed or stored, trimmed and without trailing slashes: every
// endpoint path starts with one (an older settings file may hold "http://host/api/").
QString cleanServerAddress(const QString &address);
