/*
 * Turns a Message into one length-prefixed frame, and cuts such frames out of a byte stream again.
 * Encoding keeps no state; reading keeps unconsumed bytes between calls, so one append may
 * complete several messages and next() is to be called until it returns nothing.
 */
#include "vesko_play/services/cast/message.h"

#include "vesko_play/support/json.h"

#include <QtEndian>

#include <cast_message.pb.h>

#include <cstdint>

namespace vesko::cast {
namespace {

constexpr std::size_t LENGTH_SIZE = sizeof(std::uint32_t);
constexpr std::size_t MAX_MESSAGE_BYTES = 64 << 10; // the protocol's own limit

} // namespace

Message Message::to(std::string_view destination, std::string_view channel, Json payload)
{
    return {std::string(SENDER_ID), std::string(destination), std::string(channel), std::move(payload)};
}

std::string encode_frame(const Message& message)
{
    wire::Envelope envelope;
    envelope.set_version(0);
    envelope.set_source(message.source);
    envelope.set_destination(message.destination);
    envelope.set_channel(message.channel);
    envelope.set_payload_kind(0);
    envelope.set_text(dump_json(message.payload));

    // The prefix is reserved first, so the envelope is serialised behind it in the same string. It
    // counts the envelope alone: 300 bytes of envelope give a frame of 304 that starts with 00 00
    // 01 2C.
    std::string frame(LENGTH_SIZE, '\0');
    envelope.AppendToString(&frame);
    qToBigEndian(static_cast<quint32>(frame.size() - LENGTH_SIZE), frame.data());
    return frame;
}

std::optional<Message> FrameReader::next()
{
    if (buffer_.size() < LENGTH_SIZE) {
        return std::nullopt;
    }
    const std::size_t size = qFromBigEndian<quint32>(buffer_.data());
    // Tested before the body has arrived, so an oversized announcement fails at once instead of
    // making the buffer grow towards it.
    if (size > MAX_MESSAGE_BYTES) {
        throw CastError("cast message too large");
    }
    if (buffer_.size() < LENGTH_SIZE + size) {
        return std::nullopt;
    }
    wire::Envelope envelope;
    if (!envelope.ParseFromArray(buffer_.data() + LENGTH_SIZE, static_cast<int>(size))) {
        throw CastError("malformed cast message");
    }
    // Reached only after a successful parse: a malformed frame stays at the front, and a further
    // call throws again.
    buffer_.erase(0, LENGTH_SIZE + size);
    return Message{envelope.source(), envelope.destination(), envelope.channel(),
                   parse_json(envelope.text()).value_or(Json())};
}

} // namespace vesko::cast
