/*
 * Pieces cast devices together from single DNS records that may arrive in any order. Records are
 * filed under the instance or host they describe, and the gaps that remain decide which questions
 * to ask next. Instances and addresses are kept apart and joined by host name only on reading, so
 * an address may come before the service that names its host.
 */
#include "vesko_play/services/cast/device_directory.h"

#include "vesko_play/support/pattern.h"
#include "vesko_play/support/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace vesko::cast {
namespace {

constexpr std::array SERVICE_TYPE = {"_googlecast", "_tcp", "local"};

/// Anyone on the network can send records, so what is kept of them is bounded.
constexpr std::size_t MAX_INSTANCES = 64;
constexpr std::size_t MAX_ADDRESSES = 1024;

// A full name has four labels, the instance and then the three of the service type. The check for
// empty comes first because the comparison starts at the second label.
bool is_instance_name(const dns::Name& name)
{
    return !name.empty()
           && std::equal(name.begin() + 1, name.end(), SERVICE_TYPE.begin(), SERVICE_TYPE.end());
}

// A missing key and an empty value look the same to callers.
std::string value_of(const dns::Text& record, const std::string& key)
{
    const auto found = record.values.find(key);
    return found != record.values.end() ? found->second : std::string();
}

/// Empty when `id` is no UUID.
std::string hyphenated(std::string_view id)
{
    static const Pattern UUID("([0-9a-f]{8})-?([0-9a-f]{4})-?([0-9a-f]{4})-?([0-9a-f]{4})-?([0-9a-f]{12})");
    const std::string lower = text::ascii_lower(id);
    const auto match = UUID.full_match(lower);
    return match ? fmt::format("{}-{}-{}-{}-{}", (*match)[1], (*match)[2], (*match)[3], (*match)[4],
                               (*match)[5])
                 : "";
}

} // namespace

void DeviceDirectory::add(const dns::Record& record)
{
    const auto* const pointer = std::get_if<dns::Pointer>(&record.data);
    // A pointer record carries the service type as its name and the instance as its target; other
    // records are about the name they carry.
    const dns::Name& subject = pointer != nullptr ? pointer->target : record.name;

    // Handled before any lookup, which could create the very instance being withdrawn. Whatever
    // the kind of record, the whole instance of that name goes, while stored addresses remain.
    if (record.withdrawn) {
        std::erase_if(instances_, [&](const Instance& instance) { return instance.name == subject; });
    } else if (const auto* const address = std::get_if<dns::Address>(&record.data)) {
        if (addresses_.size() < MAX_ADDRESSES) {
            addresses_.emplace(subject, address->ipv4);
        }
    } else if (Instance* const instance = instance_named(subject)) {
        // A pointer matches neither case: the lookup has already created the instance, whose empty
        // service and text make `questions()` ask for both.
        if (const auto* const service = std::get_if<dns::Service>(&record.data)) {
            instance->service = *service;
        } else if (const auto* const text = std::get_if<dns::Text>(&record.data)) {
            instance->text = *text;
        }
    }
}

std::vector<dns::Question> DeviceDirectory::questions() const
{
    std::vector<dns::Question> questions{{{SERVICE_TYPE.begin(), SERVICE_TYPE.end()}, dns::Type::Pointer}};
    for (const Instance& instance : instances_) {
        if (instance.text.values.empty()) {
            questions.push_back({instance.name, dns::Type::Text});
        }
        // The host is known only from the service, so its address is asked for in a later round. A
        // new instance leads to text and service questions first.
        if (instance.service.host.empty()) {
            questions.push_back({instance.name, dns::Type::Service});
        } else if (!addresses_.contains(instance.service.host)) {
            questions.push_back({instance.service.host, dns::Type::Address});
        }
    }
    return questions;
}

std::vector<Device> DeviceDirectory::devices() const
{
    std::vector<Device> devices;
    for (const Instance& instance : instances_) {
        // One spelling for ids with and without hyphens, so that a device announced under two
        // instance names is listed once, as the first of them.
        const std::string id = hyphenated(value_of(instance.text, "id"));
        const auto address = addresses_.find(instance.service.host);
        // The name is not required: a device without "fn" is listed with an empty one.
        if (!id.empty() && address != addresses_.end() && instance.service.port != 0
            && std::ranges::find(devices, id, &Device::id) == devices.end()) {
            devices.push_back({id, value_of(instance.text, "fn"), address->second, instance.service.port});
        }
    }
    return devices;
}

DeviceDirectory::Instance* DeviceDirectory::instance_named(const dns::Name& name)
{
    // Known names are looked up before the limit is tested, so a full directory still takes
    // updates for its 64 instances and turns away only new ones.
    if (const auto found = std::ranges::find(instances_, name, &Instance::name); found != instances_.end()) {
        return &*found;
    }
    if (!is_instance_name(name) || instances_.size() >= MAX_INSTANCES) {
        return nullptr;
    }
    return &instances_.emplace_back(Instance{.name = name});
}

} // namespace vesko::cast
