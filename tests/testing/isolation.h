#pragma once

/// Keeps tests away from the developer's own data, keyring and network.

#include "testing/temp_dir.h"

#include <optional>
#include <string>

namespace vesko::test {

/// Sets (or, without a value, removes) an environment variable until the object goes away.
class ScopedVariable {
public:
    ScopedVariable(std::string name, const std::optional<std::string>& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> former_;
};

/// Points the user folders below `home`, hides the session bus, and makes every outside address a closed
/// loopback port. Child processes inherit all of it.
void isolate_process(const TempDir& home);

} // namespace vesko::test
