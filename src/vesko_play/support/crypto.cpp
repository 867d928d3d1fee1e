/*
 * Wraps OpenSSL for hashing, Base64, key derivation, authenticated encryption and random values,
 * and builds UUID text on top. Calls into the library pass through require, which turns a failure
 * into an exception, while input that merely fails to decode or authenticate gives an empty
 * optional. Encryption and decryption share run_cipher, which feeds the context and then the text;
 * finish_cipher must follow, and the tag is fetched after it when encrypting but supplied before
 * it when decrypting. Hash contexts are kept per thread, so hashing needs no lock of its own.
 */
#include "vesko_play/support/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>

namespace vesko::crypto {
namespace {

constexpr std::size_t NONCE_SIZE = 12;
constexpr std::size_t TAG_SIZE = 16;
constexpr std::size_t UUID_TEXT_SIZE = 36;
// Positions in the finished text, in ascending order. random_uuid relies on this: each position
// already counts the hyphens inserted before it.
constexpr std::array<std::size_t, 4> UUID_HYPHENS{8, 13, 18, 23};
constexpr std::string_view HEX_DIGITS = "0123456789abcdef";
constexpr std::string_view BASE64_ALPHABET =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void require(bool succeeded)
{
    if (!succeeded) {
        throw std::runtime_error("The cryptographic library failed");
    }
}

const unsigned char* input(std::string_view bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

unsigned char* output(std::string& bytes)
{
    return reinterpret_cast<unsigned char*>(bytes.data());
}

// OpenSSL takes these lengths as int, so a larger size throws instead of wrapping to a wrong or
// negative length.
int checked_length(std::size_t size)
{
    require(size <= static_cast<std::size_t>(std::numeric_limits<int>::max()));
    return static_cast<int>(size);
}

/// A digest context that keeps its algorithm between uses. Looking an algorithm up takes a
/// process-wide lock, which would serialise the threads that hash a catalogue's identifiers.
template <class Digest>
class Hasher {
public:
    explicit Hasher(const EVP_MD* algorithm)
    {
        require(context_ && EVP_DigestInit_ex2(context_.get(), algorithm, nullptr) == 1);
    }

    Digest digest(std::string_view bytes)
    {
        Digest result{};
        // A null algorithm restarts the context with the one given to the constructor, so nothing
        // of an earlier message, even one that failed midway, enters this digest.
        require(EVP_DigestInit_ex2(context_.get(), nullptr, nullptr) == 1
                && EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()) == 1
                && EVP_DigestFinal_ex(context_.get(), result.data(), nullptr) == 1);
        return result;
    }

private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context_{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
};

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The values are those EVP_CipherInit_ex2 takes for its direction argument.
enum class Direction : std::uint8_t { Decrypt = 0, Encrypt = 1 };

/// Runs `bytes` through AES-256-GCM into `target`, leaving the tag to the caller.
CipherContext run_cipher(Direction direction, std::string_view key, std::string_view nonce,
                         std::string_view context, std::string_view bytes, unsigned char* target)
{
    if (key.size() != KEY_SIZE) {
        throw std::invalid_argument("An encryption key has 32 bytes");
    }
    CipherContext cipher(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    require(cipher
            && EVP_CipherInit_ex2(cipher.get(), EVP_aes_256_gcm(), input(key), input(nonce),
                                  static_cast<int>(direction), nullptr)
                   == 1);
    // GCM yields as many bytes as it is given, so the count in `written` is not needed and
    // `target` must have room for the size of `bytes`.
    const auto feed = [&cipher](std::string_view part, unsigned char* destination) {
        int written = 0;
        require(
            part.empty()
            || EVP_CipherUpdate(cipher.get(), destination, &written, input(part), checked_length(part.size()))
                   == 1);
    };
    // A null destination makes GCM authenticate the bytes without producing output. This has to
    // come before the text itself.
    feed(context, nullptr);
    feed(bytes, target);
    return cipher;
}

bool finish_cipher(const CipherContext& cipher)
{
    // GCM has no bytes left to write at this point. The final call completes the tag when
    // encrypting and compares it when decrypting, so false can simply mean that the data does not
    // match.
    std::array<unsigned char, EVP_MAX_BLOCK_LENGTH> unused{};
    int written = 0;
    return EVP_CipherFinal_ex(cipher.get(), unused.data(), &written) == 1;
}

} // namespace

Sha1Digest sha1(std::string_view bytes)
{
    thread_local Hasher<Sha1Digest> hasher(EVP_sha1());
    return hasher.digest(bytes);
}

Sha256Digest sha256(std::string_view bytes)
{
    thread_local Hasher<Sha256Digest> hasher(EVP_sha256());
    return hasher.digest(bytes);
}

std::string hex(std::span<const std::uint8_t> bytes)
{
    std::string text(bytes.size() * 2, '\0');
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        // The high half of the byte comes first: 0xAF becomes "af".
        text[2 * index] = HEX_DIGITS[bytes[index] >> 4U];
        text[2 * index + 1] = HEX_DIGITS[bytes[index] & 0x0FU];
    }
    return text;
}

std::string sha256_hex(std::string_view bytes)
{
    return hex(sha256(bytes));
}

std::string base64_encode(std::string_view bytes)
{
    // Each started group of three bytes takes four characters: for 4 bytes, (4 + 2) / 3 is 2,
    // which gives 8 characters and one more for the terminator.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0'); // OpenSSL adds a terminator.
    EVP_EncodeBlock(output(text), input(bytes), checked_length(bytes.size()));
    text.pop_back();
    return text;
}

std::optional<std::string> base64_decode(std::string_view text)
{
    // When every character is in the alphabet the search gives npos, which min turns into the full
    // size, leaving the padding empty. For "TWE=" the data size is 3 and the padding "=".
    const std::size_t data_size = std::min(text.find_first_not_of(BASE64_ALPHABET), text.size());
    const std::string_view padding = text.substr(data_size);
    if (text.size() % 4 != 0 || !(padding.empty() || padding == "=" || padding == "==")) {
        return std::nullopt;
    }
    std::string bytes(text.size() / 4 * 3, '\0');
    require(EVP_DecodeBlock(output(bytes), input(text), checked_length(text.size())) >= 0);
    // EVP_DecodeBlock writes three bytes for every four characters and decodes padding as zero
    // bits, so one byte is dropped for each "=": "TQ==" yields 3 bytes, of which 1 is kept.
    bytes.resize(bytes.size() - padding.size());
    return bytes;
}

std::string pbkdf2_sha256(std::string_view password, std::string_view salt, int iterations)
{
    std::string derived(Sha256Digest().size(), '\0');
    require(PKCS5_PBKDF2_HMAC(password.data(), checked_length(password.size()), input(salt),
                              checked_length(salt.size()), iterations, EVP_sha256(),
                              checked_length(derived.size()), output(derived))
            == 1);
    return derived;
}

std::string encrypt(std::string_view key, std::string_view plain, std::string_view context)
{
    // A nonce must not repeat under the same key, or GCM loses both its secrecy and its
    // authentication, so each call draws a new one.
    const std::string nonce = random_bytes(NONCE_SIZE);
    std::string sealed = nonce;
    // For 5 bytes of plain text this makes 12 + 5 + 16 = 33 bytes. The size is settled before
    // `body` is taken, since a later resize could move the buffer.
    sealed.resize(NONCE_SIZE + plain.size() + TAG_SIZE);
    unsigned char* const body = output(sealed) + NONCE_SIZE;
    const CipherContext cipher = run_cipher(Direction::Encrypt, key, nonce, context, plain, body);
    // The tag exists only once the cipher is finished, so the order of these two calls matters.
    require(finish_cipher(cipher)
            && EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_AEAD_GET_TAG, TAG_SIZE, body + plain.size()) == 1);
    return sealed;
}

std::optional<std::string> decrypt(std::string_view key, std::string_view sealed, std::string_view context)
{
    // Exactly 28 bytes is valid: it is the sealed form of an empty text. Anything shorter would
    // make the subtraction below wrap.
    if (sealed.size() < NONCE_SIZE + TAG_SIZE) {
        return std::nullopt;
    }
    const std::string_view body = sealed.substr(NONCE_SIZE, sealed.size() - NONCE_SIZE - TAG_SIZE);
    std::string tag(sealed.substr(sealed.size() - TAG_SIZE));
    std::string plain(body.size(), '\0');
    const CipherContext cipher =
        run_cipher(Direction::Decrypt, key, sealed.substr(0, NONCE_SIZE), context, body, output(plain));
    // The expected tag has to be set before the final call, which checks it. Until then `plain`
    // holds unverified bytes, which is why a mismatch discards them.
    require(EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_AEAD_SET_TAG, TAG_SIZE, tag.data()) == 1);
    if (!finish_cipher(cipher)) {
        return std::nullopt;
    }
    return plain;
}

std::string random_bytes(std::size_t count)
{
    std::string bytes(count, '\0');
    require(RAND_bytes(output(bytes), checked_length(count)) == 1);
    return bytes;
}

std::string random_uuid_hex()
{
    std::array<std::uint8_t, 16> bytes{};
    require(RAND_bytes(bytes.data(), checked_length(bytes.size())) == 1);
    // The upper four bits become 4 and the lower four stay random: 0x3C turns into 0x4C.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0FU) | 0x40U); // version
    // The top two bits become binary 10 and the other six stay random: 0xFF turns into 0xBF.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3FU) | 0x80U); // variant
    return hex(bytes);
}

std::string random_uuid()
{
    std::string text = random_uuid_hex();
    for (const std::size_t position : UUID_HYPHENS) {
        text.insert(position, 1, '-');
    }
    return text;
}

bool is_canonical_uuid(std::string_view text)
{
    if (text.size() != UUID_TEXT_SIZE) {
        return false;
    }
    for (std::size_t index = 0; index < text.size(); ++index) {
        const bool hyphen_due = std::ranges::find(UUID_HYPHENS, index) != UUID_HYPHENS.end();
        // The position decides what may stand there. Upper-case digits are refused, while the
        // version and variant digits are not examined.
        const std::string_view allowed = hyphen_due ? std::string_view("-") : HEX_DIGITS;
        if (allowed.find(text[index]) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

bool constant_time_equal(std::string_view left, std::string_view right)
{
    // CRYPTO_memcmp reads the same count from both sides, so unequal lengths must be ruled out
    // first.
    return left.size() == right.size() && CRYPTO_memcmp(left.data(), right.data(), left.size()) == 0;
}

} // namespace vesko::crypto
