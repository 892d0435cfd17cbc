#pragma once

#include <QString>
#include <QStringView>

// Console lines never show secrets. A name is secret when it contains "password",
// "passwd", "token", "secret" or "authorization" (any case), or when one of its words
// (split at "_", "-", ".", spaces and camel case) is "key", "apikey", "otp" or "csid".
bool isSecretName(QStringView name);

// The mask written in place of a secret value.
inline constexpr const char *kSecretMask = "***";

// The line with the value of every secret JSON member at any depth ("password": "x",
// "api_key": {...}, "tokens": [...]), query or form pair (token=x) and header
// ("Authorization: Basic x"), a secret pair in free text ("password: x", "[token] => x")
// and the user information of an address ("http://user:pass@host" → "http://***@host")
// replaced by the mask; the rest of the line is kept as it was.
QString maskSecrets(const QString &line);
