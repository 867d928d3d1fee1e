#pragma once
/// Digests, encodings, key derivation, authenticated encryption and random values.
///
/// Bytes travel in `std::string`. Every function may be called from any thread; a failure of the
/// cryptographic library itself is a `std::runtime_error`.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vesko::crypto {

using Sha1Digest = std::array<std::uint8_t, 20>;
using Sha256Digest = std::array<std::uint8_t, 32>;

Sha1Digest sha1(std::string_view bytes);
Sha256Digest sha256(std::string_view bytes);

/// Two lower-case hexadecimal digits a byte.
std::string hex(std::span<const std::uint8_t> bytes);
std::string sha256_hex(std::string_view bytes);

/// Standard Base64 with "=" padding and no line breaks.
std::string base64_encode(std::string_view bytes);
/// Strict: nothing for wrong padding or any character outside the alphabet, white space included.
std::optional<std::string> base64_decode(std::string_view text);

/// The 32 bytes of PBKDF2-HMAC-SHA256. `iterations` must be positive.
std::string pbkdf2_sha256(std::string_view password, std::string_view salt, int iterations);

inline constexpr std::size_t KEY_SIZE = 32;

/// AES-256-GCM under a fresh nonce; the result is nonce, cipher text and tag. `context` is
/// authenticated but not stored, which ties the result to the place it was made for.
std::string encrypt(std::string_view key, std::string_view plain, std::string_view context = {});
/// Nothing when the key or the context differs or any byte was changed.
std::optional<std::string> decrypt(std::string_view key, std::string_view sealed,
                                   std::string_view context = {});

/// From the system's cryptographically secure source.
std::string random_bytes(std::size_t count);
/// A random (version 4) UUID in canonical form: 36 lower-case characters with hyphens.
std::string random_uuid();
/// A random (version 4) UUID as 32 hexadecimal digits.
std::string random_uuid_hex();
bool is_canonical_uuid(std::string_view text);

/// Takes a time that depends on the lengths only.
bool constant_time_equal(std::string_view left, std::string_view right);

} // namespace vesko::crypto
