#include "platform/real/pbkdf2_sha1.h"

// The block function is what makes it quick; OpenSSL 3 keeps it, marked as deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int kBlock = SHA_CBLOCK;           // 64
constexpr int kDigest = SHA_DIGEST_LENGTH;   // 20

// The state after hashing the key xored with the pad byte.
SHA_CTX padState(const std::array<unsigned char, kBlock>& key, unsigned char pad)
{
    std::array<unsigned char, kBlock> block;
    for (int i = 0; i < kBlock; ++i)
        block[i] = key[i] ^ pad;
    SHA_CTX ctx;
    SHA1_Init(&ctx);
    SHA1_Update(&ctx, block.data(), block.size());
    return ctx;
}

void storeDigest(const SHA_CTX& ctx, unsigned char* out)
{
    const unsigned int h[5] = {ctx.h0, ctx.h1, ctx.h2, ctx.h3, ctx.h4};
    for (int i = 0; i < 5; ++i) {
        out[4 * i] = static_cast<unsigned char>(h[i] >> 24);
        out[4 * i + 1] = static_cast<unsigned char>(h[i] >> 16);
        out[4 * i + 2] = static_cast<unsigned char>(h[i] >> 8);
        out[4 * i + 3] = static_cast<unsigned char>(h[i]);
    }
}

} // namespace

QByteArray pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    std::array<unsigned char, kBlock> key{};
    if (password.size() > kBlock)
        SHA1(reinterpret_cast<const unsigned char*>(password.constData()), size_t(password.size()), key.data());
    else
        std::memcpy(key.data(), password.constData(), size_t(password.size()));
    const SHA_CTX inner = padState(key, 0x36);
    const SHA_CTX outer = padState(key, 0x5c);

    // A 20-byte message after a 64-byte pad, padded to one block: 0x80, zeros, 84 * 8 bits.
    std::array<unsigned char, kBlock> message{};
    message[kDigest] = 0x80;
    message[kBlock - 2] = ((kBlock + kDigest) * 8) >> 8;
    message[kBlock - 1] = ((kBlock + kDigest) * 8) & 0xff;

    QByteArray result;
    for (quint32 index = 1; result.size() < length; ++index) {
        const unsigned char counter[4] = {static_cast<unsigned char>(index >> 24), static_cast<unsigned char>(index >> 16),
                                          static_cast<unsigned char>(index >> 8), static_cast<unsigned char>(index)};
        SHA_CTX ctx = inner;
        SHA1_Update(&ctx, salt.constData(), size_t(salt.size()));
        SHA1_Update(&ctx, counter, sizeof counter);
        SHA1_Final(message.data(), &ctx);
        ctx = outer;
        SHA1_Update(&ctx, message.data(), kDigest);
        SHA1_Final(message.data(), &ctx);  // leaves the padding after the digest alone
        std::array<unsigned char, kDigest> sum;
        std::memcpy(sum.data(), message.data(), kDigest);
        for (int n = 1; n < iterations; ++n) {
            ctx = inner;
            SHA1_Transform(&ctx, message.data());
            storeDigest(ctx, message.data());
            ctx = outer;
            SHA1_Transform(&ctx, message.data());
            storeDigest(ctx, message.data());
            for (int i = 0; i < kDigest; ++i)
                sum[i] ^= message[i];
        }
        result.append(reinterpret_cast<const char*>(sum.data()), std::min<qsizetype>(kDigest, length - result.size()));
    }
    return result;
}
