#pragma once

/// The little of DNS that service discovery needs. Every packet read is taken as hostile.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vesko::cast::dns {

/// The labels of a name, in lower case. A label may itself hold dots.
using Name = std::vector<std::string>;

enum class Type : std::uint16_t { Address = 1, Pointer = 12, Text = 16, Service = 33 };

struct Address {
    std::uint32_t ipv4 = 0;
};
struct Pointer {
    Name target;
};
struct Text {
    std::map<std::string, std::string> values; ///< by lower-case key
};
struct Service {
    std::uint16_t port = 0;
    Name host;
};

struct Record {
    Name name;
    bool withdrawn = false; ///< its lifetime is zero: the device is saying goodbye
    std::variant<Address, Pointer, Text, Service> data;
};

struct Question {
    Name name;
    Type type;
};

std::string encode_query(std::span<const Question> questions);

/// The records of the four types above, from every section. Nothing from a query or a malformed packet.
std::vector<Record> parse_response(std::string_view packet);

} // namespace vesko::cast::dns
