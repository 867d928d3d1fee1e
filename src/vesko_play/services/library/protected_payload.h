#pragma once

/// The form in which cached provider data rests on the disk: JSON, compressed, then protected for the current
/// user.
///
/// A failure of the protection is a `std::system_error`; content that cannot be read is an
/// `InvalidPayloadError`.

#include "vesko_play/platform/data_protection.h"
#include "vesko_play/support/error.h"
#include "vesko_play/support/value.h"

#include <functional>
#include <string>
#include <string_view>

namespace vesko {

class InvalidPayloadError : public Error {
public:
    using Error::Error;
};

/// Takes a text piece by piece.
using TextSink = std::function<void(std::string_view piece)>;

/// Protects the JSON text that `produce` writes to the sink that it is given.
[[nodiscard]] std::string encode_payload_text(platform::DataProtection& protection,
                                              const std::function<void(const TextSink&)>& produce);

/// Hands the JSON text to `consume`. True when it was in the legacy form, which has no compression.
bool decode_payload_text(platform::DataProtection& protection, std::string_view protected_data,
                         const TextSink& consume);

/// The same for a small JSON object.
[[nodiscard]] std::string encode_payload(platform::DataProtection& protection, const Json& payload);
[[nodiscard]] Json decode_payload(platform::DataProtection& protection, std::string_view protected_data);

} // namespace vesko
