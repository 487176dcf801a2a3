#pragma once

#include <QByteArray>

// PBKDF2 with HMAC-SHA1 (RFC 2898), as SQLCipher derives a database's key from its password.
// OpenSSL 3's own copies its digest contexts on every iteration and takes three times as long;
// here the HMAC pads are hashed once and every iteration is two bare SHA-1 blocks.
QByteArray pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, int iterations, int length);
