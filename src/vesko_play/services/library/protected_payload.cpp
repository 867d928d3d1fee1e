/*
 * Turns JSON text into a protected blob and back. Encoding deflates the pieces behind a header in
 * one buffer, which is protected whole; decoding unprotects it whole, then the header decides
 * between inflating piece by piece and passing the text on as it is. The Json variants wrap the
 * streaming ones and hold the full text in memory.
 */
#include "vesko_play/services/library/protected_payload.h"

#include "vesko_play/support/compression.h"
#include "vesko_play/support/json.h"

#include <future>
#include <system_error>
#include <utility>

namespace vesko {
namespace {

constexpr std::string_view COMPRESSED_SNAPSHOT_HEADER = "VKSZ1";
constexpr std::size_t PIECE_BYTES = std::size_t{2} * 1024 * 1024;

std::string crypt(const std::function<std::string()>& operation)
{
    try {
        return operation();
    } catch (const std::system_error& error) {
        // The code is kept for callers to test; only the message changes, and exceptions of other
        // types pass through.
        throw std::system_error(error.code(), "Não foi possível proteger o cache.");
    }
}

/// Inflating is the longest step of opening a snapshot, so the next piece is made while this one is consumed.
void inflate_to(std::string_view compressed, const TextSink& consume)
{
    Inflater inflater(compressed);
    std::string piece;
    std::string next;
    for (bool more = inflater.read(next, PIECE_BYTES); more;) {
        std::swap(piece, next);
        // The swap comes first, so the task fills `next` while `consume` reads `piece`. If
        // `consume` throws, the future's destructor waits for the task before the buffers go.
        auto reading = std::async(std::launch::async, [&] { return inflater.read(next, PIECE_BYTES); });
        consume(piece);
        more = reading.get();
    }
}

} // namespace

std::string encode_payload_text(platform::DataProtection& protection,
                                const std::function<void(const TextSink&)>& produce)
{
    std::string inner(COMPRESSED_SNAPSHOT_HEADER);
    Deflater deflater(inner);
    produce([&](std::string_view piece) { deflater.write(piece); });
    deflater.finish();
    return crypt([&] { return protection.protect(inner); });
}

bool decode_payload_text(platform::DataProtection& protection, std::string_view protected_data,
                         const TextSink& consume)
{
    const std::string inner = crypt([&] { return protection.unprotect(protected_data); });
    // JSON text cannot begin with V, so legacy text is never taken for compressed.
    if (!inner.starts_with(COMPRESSED_SNAPSHOT_HEADER)) {
        consume(inner);
        return true;
    }
    try {
        inflate_to(std::string_view(inner).substr(COMPRESSED_SNAPSHOT_HEADER.size()), consume);
    } catch (const CompressionError& error) {
        // Corruption may show only after earlier pieces were consumed, so the consumer must
        // discard what it took.
        throw InvalidPayloadError("Snapshot comprimido inválido.", error.what());
    }
    return false;
}

std::string encode_payload(platform::DataProtection& protection, const Json& payload)
{
    return encode_payload_text(protection, [&](const TextSink& write) { write(dump_json(payload)); });
}

Json decode_payload(platform::DataProtection& protection, std::string_view protected_data)
{
    std::string text;
    decode_payload_text(protection, protected_data, [&](std::string_view piece) { text += piece; });
    std::optional<Json> payload = parse_json(text);
    // Valid JSON that is no object, such as `[1]`, is refused too.
    if (!payload || !payload->is_object()) {
        throw InvalidPayloadError("Formato de cache protegido inválido.");
    }
    return std::move(*payload);
}

} // namespace vesko
