/*
 * Creates a randomly named folder and deletes it again on destruction.
 */
#include "testing/temp_dir.h"

#include <random>
#include <string>

namespace vesko::test {

TempDir::TempDir()
{
    std::random_device random;
    // A name already taken makes create_directory return false, and another number is drawn.
    do {
        path_ = std::filesystem::temp_directory_path() / ("vesko-test-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_));
}

TempDir::~TempDir()
{
    // With an error code a failed removal does not throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace vesko::test
