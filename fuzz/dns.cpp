/// A packet that anyone on the local network may send during discovery.

#include "vesko_play/services/cast/dns.h"

#include "fuzz_target.h"

#include "vesko_play/services/cast/device_directory.h"

#include <string>

// Feeds the records parsed from one input into a directory, then checks the devices it lists and
// the query built from its questions; a broken promise leaves as std::logic_error.
void vesko::fuzz::exercise(std::string_view input)
{
    // Local to the call, so records from an earlier input cannot add to what this one finds.
    cast::DeviceDirectory directory;
    for (const cast::dns::Record& record : cast::dns::parse_response(input)) {
        directory.add(record);
    }
    for (const cast::Device& device : directory.devices()) {
        require(!device.id.empty() && device.port != 0, "a listed receiver is known completely");
    }
    // Asked only after the records are in, so any questions they give rise to are encoded too.
    const std::string query = cast::dns::encode_query(directory.questions());
    require(cast::dns::parse_response(query).empty(), "our own query is not taken for an answer");
}
