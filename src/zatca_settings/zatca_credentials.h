#pragma once

#include <QString>

// The protected form of the gateway credentials (one-time password, certificate token,
// secret) in the database file: AES-256-GCM under a random key that lives in its own
// file beside the settings (mode 0600), never in the database. A protected value reads
// "zenc1:" followed by the Base64 of nonce, tag and cipher text.
namespace zatca_credentials {

inline constexpr const char *kPrefix = "zenc1:";

// Where the key is kept: paths::configDir()/zatca_credentials.key.
QString keyFilePath();

// The protected form of a value (a new nonce each time). Creates the key on first use.
// Throws std::runtime_error when the key cannot be read or written.
QString protect(const QString &plain);

// The plain value: a value without the prefix is answered unchanged (written before it
// was protected); a protected one is decrypted. Throws std::runtime_error when the key
// is missing or does not open the value.
QString restore(const QString &stored);

bool isProtected(const QString &stored);

} // namespace zatca_credentials
