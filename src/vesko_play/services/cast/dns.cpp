/*
 * Writes DNS questions into a query packet and decodes the records of a response. Decoding walks
 * the packet with one Reader, whose offset moves on with each read; a record's data gets a Reader
 * of its own that ends where the data ends. A read that does not fit throws std::out_of_range,
 * which parse_response turns into an empty list, so its caller gets no half-read packet.
 */
#include "vesko_play/services/cast/dns.h"

#include "vesko_play/support/text.h"

#include <optional>
#include <stdexcept>

namespace vesko::cast::dns {
namespace {

constexpr std::uint16_t RESPONSE_FLAG = 0x8000;
constexpr std::uint16_t INTERNET_CLASS = 1;
constexpr std::uint32_t POINTER_MARK = 0xC0;
constexpr std::size_t MAX_LABEL_BYTES = 63;
constexpr std::size_t MAX_NAME_BYTES = 255;

/// Throws std::out_of_range for whatever does not fit the packet.
class Reader {
public:
    explicit Reader(std::string_view packet, std::size_t offset = 0) : packet_(packet), offset_(offset) {}

    bool at_end() const { return offset_ >= packet_.size(); }

    std::string_view bytes(std::size_t count)
    {
        // With an offset past the end, as a pointer's target may be, substr itself throws
        // std::out_of_range; a count that overruns the end only comes back short and is caught
        // below.
        const std::string_view taken = packet_.substr(offset_, count);
        if (taken.size() < count) {
            throw std::out_of_range("cut packet");
        }
        offset_ += count;
        return taken;
    }

    std::uint32_t number(std::size_t size)
    {
        // The most significant byte comes first: 0x14 then 0xE9 gives 0x14E9, or 5353. The cast
        // keeps bytes from 0x80 up from being sign-extended.
        std::uint32_t value = 0;
        for (const char byte : bytes(size)) {
            value = value << 8 | static_cast<unsigned char>(byte);
        }
        return value;
    }

    /// A reader of the next `count` bytes that can still follow pointers into what precedes them.
    Reader section(std::size_t count)
    {
        const std::size_t start = offset_;
        // Checks that the data fits and moves this reader past it, so the next record is found
        // however little of the data is read.
        bytes(count);
        return Reader(packet_.substr(0, offset_), start);
    }

    Name name()
    {
        Name labels;
        // Once set, the labels come from here, and the reader itself stays just behind the first
        // pointer, where the next field begins.
        std::optional<Reader> jumped;
        // Every label and every jump spends from one budget, so a loop of pointers runs out.
        for (std::size_t spent = 0; spent <= MAX_NAME_BYTES;) {
            Reader& reader = jumped ? *jumped : *this;
            const std::uint32_t size = reader.number(1);
            if (size == 0) {
                return labels;
            }
            if (size >= POINTER_MARK) {
                // 0xC0 0x0C gives 12, counted from the packet's start. This is worked out before
                // emplace, which destroys the Reader that `reader` may refer to.
                const std::size_t target = (size - POINTER_MARK) << 8 | reader.number(1);
                jumped.emplace(packet_, target);
                ++spent;
            } else if (size <= MAX_LABEL_BYTES) {
                labels.push_back(text::ascii_lower(reader.bytes(size)));
                spent += size + 1;
            } else {
                break;
            }
        }
        throw std::out_of_range("malformed name");
    }

private:
    std::string_view packet_;
    std::size_t offset_;
};

Text read_text(Reader& data)
{
    Text record;
    while (!data.at_end()) {
        const std::string_view entry = data.bytes(data.number(1));
        // Only the first '=' splits an entry, an entry without one is skipped, and emplace keeps
        // the first value of a repeated key.
        if (const auto equals = entry.find('='); equals != std::string_view::npos) {
            record.values.emplace(text::ascii_lower(entry.substr(0, equals)),
                                  text::mend_utf8(entry.substr(equals + 1)));
        }
    }
    return record;
}

std::optional<Record> read_record(Reader& reader)
{
    Record record{.name = reader.name()};
    const auto type = static_cast<Type>(reader.number(2));
    reader.bytes(2); // class
    record.withdrawn = reader.number(4) == 0;
    Reader data = reader.section(reader.number(2));

    switch (type) {
    case Type::Address:
        record.data = Address{data.number(4)};
        return record;
    case Type::Pointer:
        record.data = Pointer{data.name()};
        return record;
    case Type::Text:
        record.data = read_text(data);
        return record;
    case Type::Service:
        data.bytes(4); // priority and weight
        // Braced initialisers are evaluated left to right, so the port is read before the host
        // that follows it.
        record.data = Service{static_cast<std::uint16_t>(data.number(2)), data.name()};
        return record;
    }
    // Other types are dropped, but their data has been stepped over, so reading goes on at the
    // next record.
    return std::nullopt;
}

void append_short(std::string& out, std::size_t value)
{
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value);
}

} // namespace

std::string encode_query(std::span<const Question> questions)
{
    std::string packet(4, '\0'); // identifier and flags
    append_short(packet, questions.size());
    packet.append(6, '\0'); // no records
    for (const auto& [name, type] : questions) {
        for (const std::string& label : name) {
            packet.append(1, static_cast<char>(label.size())).append(label);
        }
        packet += '\0';
        append_short(packet, static_cast<std::size_t>(type));
        append_short(packet, INTERNET_CLASS);
    }
    return packet;
}

std::vector<Record> parse_response(std::string_view packet)
try {
    Reader reader(packet);
    reader.bytes(2);
    if ((reader.number(2) & RESPONSE_FLAG) == 0) {
        return {};
    }
    std::uint32_t questions = reader.number(2);
    // Three 16-bit counts add up to 196605 at most, which 32 bits hold.
    std::uint32_t count = 0;
    for (int section = 0; section < 3; ++section) {
        count += reader.number(2);
    }
    for (; questions > 0; --questions) {
        reader.name();
        reader.bytes(4);
    }
    std::vector<Record> records;
    for (; count > 0; --count) {
        if (auto record = read_record(reader)) {
            records.push_back(std::move(*record));
        }
    }
    return records;
} catch (const std::out_of_range&) {
    // The records decoded before the bad one are dropped as well.
    return {};
}

} // namespace vesko::cast::dns
