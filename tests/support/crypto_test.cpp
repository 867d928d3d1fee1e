/*
 * Checks the hashes, Base64, encryption and UUIDs against known values, and above all against
 * input that has to be refused. Decoding and decryption answer such input with an empty optional,
 * so the tests keep "no result" apart from a result that is empty.
 */
#include "vesko_play/support/crypto.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>

namespace vesko::test {
namespace {

TEST(Crypto, DigestsMatchThePublishedVectorsOnAReusedContext)
{
    // The second round repeats the same inputs, so anything left over from the first would change
    // a digest.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(crypto::hex(crypto::sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
        EXPECT_EQ(crypto::hex(crypto::sha1({})), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
        EXPECT_EQ(crypto::sha256_hex("abc"),
                  "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    }
    EXPECT_EQ(crypto::base64_encode(crypto::pbkdf2_sha256("password", "salt", 4096)),
              "xeR41ZKIyEGqUw22hFxMjZYok6ABzk4RpJY4c6qYE0o=");
}

TEST(Crypto, Base64RoundTripsAndRefusesSloppyText)
{
    // The last case gives its length, as the two zero bytes would otherwise end the string. FB FF
    // 00 splits into the six-bit values 62, 63, 60 and 0, which are "+/8A", and the fourth byte
    // becomes "AA==".
    const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {std::string("\xFB\xFF\0\0", 4), "+/8AAA=="}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(crypto::base64_encode(bytes), text);
        EXPECT_EQ(crypto::base64_decode(text), bytes);
    }
    // In turn: missing or short padding, too much of it, a line break, a space, text after the
    // padding, the letters of the URL alphabet and a misplaced sign.
    for (const char* text : {"Zg", "Zg=", "Z===", "====", "Zm9v\n", " Zm9", "Zg==Zg==", "Zm-_", "Z=g="}) {
        EXPECT_EQ(crypto::base64_decode(text), std::nullopt) << text;
    }
}

TEST(Crypto, DecryptionRefusesAnyChangedByteKeyOrContext)
{
    const std::string key = crypto::random_bytes(crypto::KEY_SIZE);
    const std::string sealed = crypto::encrypt(key, "segredo", "here");

    EXPECT_EQ(crypto::decrypt(key, sealed, "here"), "segredo");
    // An empty text must come back as a value, not as a refusal. It is also sealed without a
    // context here.
    EXPECT_EQ(crypto::decrypt(key, crypto::encrypt(key, "")), "");
    // Sealing the same text twice must differ, or equal secrets could be recognised by their
    // sealed form.
    EXPECT_NE(crypto::encrypt(key, "segredo", "here"), sealed);
    EXPECT_FALSE(crypto::decrypt(key, sealed, "there"));
    EXPECT_FALSE(crypto::decrypt(crypto::random_bytes(crypto::KEY_SIZE), sealed, "here"));
    // Flips the lowest bit of each byte in turn and also cuts the text off at that place, so no
    // part of it may go unchecked, and every shorter length, down to zero, is refused.
    for (std::size_t index = 0; index < sealed.size(); ++index) {
        std::string changed = sealed;
        changed[index] ^= 1;
        EXPECT_FALSE(crypto::decrypt(key, changed, "here")) << index;
        EXPECT_FALSE(crypto::decrypt(key, sealed.substr(0, index), "here")) << index;
    }
}

TEST(Crypto, UuidsAreRandomVersionFourInCanonicalForm)
{
    const std::string uuid = crypto::random_uuid();
    EXPECT_THAT(uuid,
                testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
    EXPECT_NE(crypto::random_uuid(), uuid);
    EXPECT_TRUE(crypto::is_canonical_uuid(uuid));
    // A capital letter, a text of the right length without hyphens and the form without hyphens
    // are each refused.
    EXPECT_FALSE(crypto::is_canonical_uuid("A" + uuid.substr(1)));
    EXPECT_FALSE(crypto::is_canonical_uuid(std::string(36, 'a')));
    EXPECT_FALSE(crypto::is_canonical_uuid(crypto::random_uuid_hex()));
}

} // namespace
} // namespace vesko::test
