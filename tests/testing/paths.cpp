/*
 * Gives the source and build folders, fixed by macros at compile time.
 */
#include "testing/paths.h"

namespace vesko::test {

std::filesystem::path source_dir()
{
    return VESKO_SOURCE_DIR;
}

std::filesystem::path binary_dir()
{
    return VESKO_BINARY_DIR;
}

} // namespace vesko::test
