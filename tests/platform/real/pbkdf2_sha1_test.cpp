#include "platform/real/pbkdf2_sha1.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

// The published vectors (RFC 6070), with blocks cut short, a key longer than one digest,
// and zero bytes in password and salt.
TEST(Pbkdf2Sha1, GivesThePublishedKeys)
{
    const struct {
        QByteArray password, salt;
        int iterations;
        const char* hex;
    } cases[] = {
        {"password", "salt", 1, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
        {"password", "salt", 2, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
        {"password", "salt", 4096, "4b007901b765489abead49d926f721d065a429c1"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {QByteArray("pass\0word", 9), QByteArray("sa\0lt", 5), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Sha1Blocks blocks : {Sha1Blocks::Fastest, Sha1Blocks::Portable})
        for (const auto& c : cases)
            EXPECT_EQ(pbkdf2HmacSha1(c.password, c.salt, c.iterations, int(qstrlen(c.hex) / 2), blocks).toHex(), c.hex)
                << c.password.constData() << " " << c.iterations;
}

// A database key as SQLCipher derives it, a password longer than a SHA-1 block (hashed
// first), and keys of one, two and three blocks: the same bytes as OpenSSL's own derivation.
TEST(Pbkdf2Sha1, AgreesWithOpenSsl)
{
    const QByteArray salt = QByteArray::fromHex("01bc8fc2befa79f22a258b5e7854d0c7");
    const struct {
        QByteArray password;
        int iterations, length;
    } cases[] = {{"3t7mr2w9k", 64000, 32}, {QByteArray(100, 'p'), 64000, 32}, {{}, 64000, 32},
                 {"odd", 3, 20}, {"odd", 3, 41}, {"odd", 1000, 60}};
    for (const auto& c : cases) {
        QByteArray expected(c.length, 0);
        ASSERT_EQ(PKCS5_PBKDF2_HMAC_SHA1(c.password.constData(), int(c.password.size()),
                                         reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                                         c.iterations, c.length, reinterpret_cast<unsigned char*>(expected.data())),
                  1);
        for (const Sha1Blocks blocks : {Sha1Blocks::Fastest, Sha1Blocks::Portable})
            EXPECT_EQ(pbkdf2HmacSha1(c.password, salt, c.iterations, c.length, blocks).toHex(), expected.toHex())
                << c.password.size() << " " << c.length;
    }
}
