#include "platform/real/pbkdf2_sha1.h"

// The block function is what makes it quick; OpenSSL 3 keeps it, marked as deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define LEXORAMA_SHA_EXTENSIONS 1
#endif

namespace {

constexpr int kBlock = SHA_CBLOCK;           // 64
constexpr int kDigest = SHA_DIGEST_LENGTH;   // 20
using Digest = std::array<unsigned char, kDigest>;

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

// U1 of a block: HMAC over the salt and the block's index.
Digest firstRound(const SHA_CTX& inner, const SHA_CTX& outer, const QByteArray& salt, quint32 index)
{
    const unsigned char counter[4] = {static_cast<unsigned char>(index >> 24), static_cast<unsigned char>(index >> 16),
                                      static_cast<unsigned char>(index >> 8), static_cast<unsigned char>(index)};
    Digest u;
    SHA_CTX ctx = inner;
    SHA1_Update(&ctx, salt.constData(), size_t(salt.size()));
    SHA1_Update(&ctx, counter, sizeof counter);
    SHA1_Final(u.data(), &ctx);
    ctx = outer;
    SHA1_Update(&ctx, u.data(), kDigest);
    SHA1_Final(u.data(), &ctx);
    return u;
}

// The rounds after the first, xored into u (which holds U1), two bare SHA-1 blocks each.
void laterRounds(const SHA_CTX& inner, const SHA_CTX& outer, int iterations, Digest& u)
{
    // A 20-byte message after a 64-byte pad, padded to one block: 0x80, zeros, 84 * 8 bits.
    std::array<unsigned char, kBlock> message{};
    std::memcpy(message.data(), u.data(), kDigest);
    message[kDigest] = 0x80;
    message[kBlock - 2] = ((kBlock + kDigest) * 8) >> 8;
    message[kBlock - 1] = ((kBlock + kDigest) * 8) & 0xff;
    for (int n = 1; n < iterations; ++n) {
        SHA_CTX ctx = inner;
        SHA1_Transform(&ctx, message.data());
        storeDigest(ctx, message.data());
        ctx = outer;
        SHA1_Transform(&ctx, message.data());
        storeDigest(ctx, message.data());
        for (int i = 0; i < kDigest; ++i)
            u[i] ^= message[i];
    }
}

#ifdef LEXORAMA_SHA_EXTENSIONS

bool cpuHasShaExtensions()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSSE3) || !(c & bit_SSE4_1))
        return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
}

// One SHA-1 state in the layout of the SHA instructions: a..d in one register (a in the
// top lane), e in the top lane of another.
struct ShaState {
    __m128i abcd;
    __m128i e;
};

// Four rounds of one block. `e` holds e for this group and the next, `m` the message words.
template <int Group>
__attribute__((target("sha,sse4.1,ssse3"), always_inline)) inline void fourRounds(__m128i& abcd, __m128i& e0, __m128i& e1,
                                                                                  __m128i (&m)[4])
{
    __m128i& e = Group % 2 == 0 ? e0 : e1;
    __m128i& nextE = Group % 2 == 0 ? e1 : e0;
    if constexpr (Group == 0)
        e = _mm_add_epi32(e, m[0]);
    else
        e = _mm_sha1nexte_epu32(e, m[Group % 4]);
    nextE = abcd;
    if constexpr (Group >= 3 && Group <= 18)
        m[(Group + 1) % 4] = _mm_sha1msg2_epu32(m[(Group + 1) % 4], m[Group % 4]);
    abcd = _mm_sha1rnds4_epu32(abcd, e, Group / 5);
    if constexpr (Group >= 1 && Group <= 16)
        m[(Group + 3) % 4] = _mm_sha1msg1_epu32(m[(Group + 3) % 4], m[Group % 4]);
    if constexpr (Group >= 2 && Group <= 17)
        m[(Group + 2) % 4] = _mm_xor_si128(m[(Group + 2) % 4], m[Group % 4]);
}

// Two independent blocks at once: each round instruction waits for the one before it,
// so a second chain fills the gaps.
template <int... Group>
__attribute__((target("sha,sse4.1,ssse3"), always_inline)) inline void eightyRoundsPair(
    __m128i (&abcd)[2], __m128i (&e)[2][2], __m128i (&m)[2][4], std::integer_sequence<int, Group...>)
{
    ((fourRounds<Group>(abcd[0], e[0][0], e[0][1], m[0]), fourRounds<Group>(abcd[1], e[1][0], e[1][1], m[1])), ...);
}

// The message of each block is the 20-byte digest in `in` with the fixed padding, as
// every round of the derivation hashes.
__attribute__((target("sha,sse4.1,ssse3"))) void compressDigestPair(const ShaState& from, ShaState (&in)[2])
{
    const __m128i pad = _mm_set_epi32(0, int(0x80000000u), 0, 0);
    const __m128i length = _mm_set_epi32(0, 0, 0, (kBlock + kDigest) * 8);
    __m128i abcd[2], e[2][2], m[2][4];
    for (int lane = 0; lane < 2; ++lane) {
        abcd[lane] = from.abcd;
        e[lane][0] = from.e;
        e[lane][1] = _mm_setzero_si128();
        // Words 0-3 are a..d of the digest, word 4 its e, then 0x80 and the bit length.
        m[lane][0] = in[lane].abcd;
        m[lane][1] = _mm_or_si128(in[lane].e, pad);
        m[lane][2] = _mm_setzero_si128();
        m[lane][3] = length;
    }
    eightyRoundsPair(abcd, e, m, std::make_integer_sequence<int, 20>());
    for (int lane = 0; lane < 2; ++lane) {
        in[lane].abcd = _mm_add_epi32(abcd[lane], from.abcd);
        in[lane].e = _mm_sha1nexte_epu32(e[lane][0], from.e);
    }
}

__attribute__((target("sha,sse4.1,ssse3"))) ShaState toShaState(const SHA_CTX& ctx)
{
    return {_mm_set_epi32(int(ctx.h0), int(ctx.h1), int(ctx.h2), int(ctx.h3)), _mm_set_epi32(int(ctx.h4), 0, 0, 0)};
}

__attribute__((target("sha,sse4.1,ssse3"))) ShaState toShaState(const Digest& u)
{
    const __m128i reverse = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    const __m128i abcd = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(u.data())), reverse);
    const int e = int(quint32(u[16]) << 24 | quint32(u[17]) << 16 | quint32(u[18]) << 8 | quint32(u[19]));
    return {abcd, _mm_set_epi32(e, 0, 0, 0)};
}

__attribute__((target("sha,sse4.1,ssse3"))) Digest toDigest(const ShaState& s)
{
    const __m128i reverse = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    Digest u;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(u.data()), _mm_shuffle_epi8(s.abcd, reverse));
    const quint32 e = quint32(_mm_extract_epi32(s.e, 3));
    for (int i = 0; i < 4; ++i)
        u[16 + i] = static_cast<unsigned char>(e >> (24 - 8 * i));
    return u;
}

// laterRounds for two blocks side by side.
__attribute__((target("sha,sse4.1,ssse3"))) void laterRoundsPair(const SHA_CTX& innerCtx, const SHA_CTX& outerCtx,
                                                                 int iterations, Digest& first, Digest& second)
{
    const ShaState inner = toShaState(innerCtx);
    const ShaState outer = toShaState(outerCtx);
    ShaState u[2] = {toShaState(first), toShaState(second)};
    ShaState sum[2] = {u[0], u[1]};
    for (int n = 1; n < iterations; ++n) {
        compressDigestPair(inner, u);
        compressDigestPair(outer, u);
        for (int lane = 0; lane < 2; ++lane) {
            sum[lane].abcd = _mm_xor_si128(sum[lane].abcd, u[lane].abcd);
            sum[lane].e = _mm_xor_si128(sum[lane].e, u[lane].e);
        }
    }
    first = toDigest(sum[0]);
    second = toDigest(sum[1]);
}

#endif

} // namespace

QByteArray pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, int iterations, int length,
                          Sha1Blocks blocks)
{
    std::array<unsigned char, kBlock> key{};
    if (password.size() > kBlock)
        SHA1(reinterpret_cast<const unsigned char*>(password.constData()), size_t(password.size()), key.data());
    else
        std::memcpy(key.data(), password.constData(), size_t(password.size()));
    const SHA_CTX inner = padState(key, 0x36);
    const SHA_CTX outer = padState(key, 0x5c);

    std::vector<Digest> u;
    for (quint32 index = 1; int(u.size()) * kDigest < length; ++index)
        u.push_back(firstRound(inner, outer, salt, index));
    std::size_t done = 0;
#ifdef LEXORAMA_SHA_EXTENSIONS
    static const bool accelerated = cpuHasShaExtensions();
    if (accelerated && blocks == Sha1Blocks::Fastest) {
        for (; done + 2 <= u.size(); done += 2)
            laterRoundsPair(inner, outer, iterations, u[done], u[done + 1]);
        if (done < u.size()) {
            Digest spare = u[done];
            laterRoundsPair(inner, outer, iterations, u[done], spare);
            ++done;
        }
    }
#endif
    for (; done < u.size(); ++done)
        laterRounds(inner, outer, iterations, u[done]);

    QByteArray result;
    for (const Digest& d : u)
        result.append(reinterpret_cast<const char*>(d.data()), std::min<qsizetype>(kDigest, length - result.size()));
    return result;
}
