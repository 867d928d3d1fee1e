#pragma once

/// The messages of the Cast protocol, and how they travel: a big-endian length, then a protobuf envelope.

#include "vesko_play/support/error.h"
#include "vesko_play/support/value.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesko::cast {

/// A receiver that is unreachable, silent, or breaks the protocol.
class CastError : public Error {
public:
    using Error::Error;
};

inline constexpr std::string_view CONNECTION_CHANNEL = "urn:x-cast:com.google.cast.tp.connection";
inline constexpr std::string_view HEARTBEAT_CHANNEL = "urn:x-cast:com.google.cast.tp.heartbeat";
inline constexpr std::string_view RECEIVER_CHANNEL = "urn:x-cast:com.google.cast.receiver";
inline constexpr std::string_view MEDIA_CHANNEL = "urn:x-cast:com.google.cast.media";

inline constexpr std::string_view SENDER_ID = "sender-0";
inline constexpr std::string_view PLATFORM_ID = "receiver-0";

struct Message {
    static Message to(std::string_view destination, std::string_view channel, Json payload);

    std::string type() const { return text_or(field(payload, "type")); }

    std::string source;
    std::string destination;
    std::string channel;
    Json payload; ///< null when the peer sent bytes, or text that is not JSON
};

std::string encode_frame(const Message& message);

/// Reassembles messages from however the bytes arrive.
class FrameReader {
public:
    void append(std::string_view bytes) { buffer_ += bytes; }

    /// Nothing until a whole message is there. Throws CastError for an oversized or malformed one, after
    /// which the stream cannot be trusted.
    std::optional<Message> next();

private:
    std::string buffer_;
};

} // namespace vesko::cast
