#pragma once

#include <QString>

// Salted password hashes as stored in myadmin.password, one self-describing text:
//   "pbkdf2_sha256$<iterations>$<salt, base64>$<hash, base64>"
// PBKDF2-HMAC-SHA256 (OpenSSL), a random 16-byte salt per password, a 32-byte hash.
namespace PasswordHash {

inline constexpr int kDefaultIterations = 600000;

// Hashes the password (its UTF-8 bytes) with a fresh random salt. Throws
// std::runtime_error when the system cannot supply random bytes.
QString hash(const QString &password);

// True when the password hashed with the stored salt and iterations gives the stored
// hash (compared in constant time). A text in any other form answers false.
bool verify(const QString &password, const QString &stored);

// True when the text has the stored form (so it is not a typed password).
bool isHash(const QString &stored);

// Iterations used by hash() from now on; tests lower it to stay fast. Stored hashes
// carry their own count, so verify() is unaffected.
void setIterations(int iterations);
int iterations();

} // namespace PasswordHash
