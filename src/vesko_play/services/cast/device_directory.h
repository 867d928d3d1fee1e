#pragma once

/// Pieces receivers together from DNS-SD records, which come in any order and over several packets.

#include "vesko_play/services/cast/dns.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vesko::cast {

struct Device {
    std::string id; ///< its UUID, hyphenated
    std::string name;
    std::uint32_t ipv4 = 0;
    std::uint16_t port = 0;
};

class DeviceDirectory {
public:
    void add(const dns::Record& record);

    /// The question for every receiver, then those for whatever is still unknown about the ones seen.
    std::vector<dns::Question> questions() const;

    /// The receivers known completely, each once, in the order they were first seen.
    std::vector<Device> devices() const;

private:
    struct Instance {
        dns::Name name;
        dns::Service service;
        dns::Text text;
    };

    Instance* instance_named(const dns::Name& name);

    std::vector<Instance> instances_;
    std::map<dns::Name, std::uint32_t> addresses_;
};

} // namespace vesko::cast
