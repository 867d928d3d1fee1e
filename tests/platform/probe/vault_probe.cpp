/// One vault operation as a process of its own, so that each is a real restart:
/// vault_probe DATA_FOLDER read|remove|write [SECRET]

#include "vesko_play/platform/credential_vault.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using vesko::platform::VaultStatus;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto vault = vesko::platform::open_credential_vault(arguments.at(0));
    if (arguments.at(1) == "read") {
        const auto [status, secret] = vault->read("probe");
        std::cout << (status == VaultStatus::Found    ? secret
                      : status == VaultStatus::Absent ? "absent"
                                                      : "failed");
    } else {
        const bool done =
            arguments.at(1) == "write" ? vault->write("probe", arguments.at(2)) : vault->remove("probe");
        std::cout << (done ? "done" : "refused");
    }
    std::cout << '\n';
}
