#pragma once

#include <QByteArray>

// Which SHA-1 block function derives: the processor's SHA instructions where it has them,
// or the portable one everywhere (for tests, which compare both).
enum class Sha1Blocks { Fastest, Portable };

// PBKDF2 with HMAC-SHA1 (RFC 2898), as SQLCipher derives a database's key from its password.
// OpenSSL 3's own copies its digest contexts on every iteration and takes three times as long;
// here the HMAC pads are hashed once and every iteration is two bare SHA-1 blocks. With the
// SHA instructions, the blocks of the key are derived two at a time.
QByteArray pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, int iterations, int length,
                          Sha1Blocks blocks = Sha1Blocks::Fastest);
