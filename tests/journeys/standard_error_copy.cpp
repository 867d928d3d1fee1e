/*
 * Puts a pipe to a tee process in the place of standard error, and on destruction puts the saved
 * descriptor back before it waits for tee.
 */
#include "journeys/standard_error_copy.h"

#include "testing/isolation.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace vesko::test {

StandardErrorCopy::StandardErrorCopy(const std::filesystem::path& file)
    : original_(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0))
{
    // The shell expands COPY itself, so a path with spaces or quotes needs no escaping. The
    // variable has to be set before popen, since tee gets its environment then.
    const ScopedVariable copy("COPY", file.string());
    copier_ = ::popen(R"(exec tee "$COPY" >&2)", "we");
    if (copier_ == nullptr) {
        throw std::runtime_error("tee could not be started.");
    }
    ::dup2(::fileno(copier_), STDERR_FILENO);
}

// Standard error must leave the pipe before pclose, which waits for tee: tee reads on until the
// last writer has closed its end.
StandardErrorCopy::~StandardErrorCopy()
{
    ::dup2(original_, STDERR_FILENO);
    ::close(original_);
    ::pclose(copier_);
}

} // namespace vesko::test
