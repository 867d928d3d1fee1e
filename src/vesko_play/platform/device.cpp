#include "vesko_play/platform/device.h"

#include "vesko_play/support/crypto.h"
#include "vesko_play/support/files.h"

namespace vesko::platform {

std::string device_id(const std::filesystem::path& data_folder)
{
    const std::string machine = machine_id();
    return machine.empty() ? files::read_or_create(data_folder / "device-id", crypto::random_uuid())
                           : crypto::sha256_hex("vesko-play-device:" + machine);
}

} // namespace vesko::platform
