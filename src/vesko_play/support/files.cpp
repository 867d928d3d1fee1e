/*
 * Reads whole files into strings and replaces or creates files so that an unfinished one does not
 * appear under the target's name. New content goes into a Draft beside the target, is flushed, and
 * only then receives the final name: by rename where the old file is to be replaced, by hard link
 * where an existing one must win. The Draft's destructor clears up on every normal exit, and
 * write_atomically first removes old drafts that killed processes left.
 */
#include "vesko_play/support/files.h"

#include "vesko_play/support/crypto.h"
#include "vesko_play/support/system_calls.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <utility>

namespace vesko::files {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t READ_STEP = std::size_t{64} * 1024;
constexpr const char* DRAFT_SUFFIX = ".tmp";
// Only drafts older than this are removed, since a younger one may belong to a write still in
// progress.
constexpr std::chrono::minutes LONGEST_WRITE{10};

[[noreturn]] void throw_last_error(const char* action, const fs::path& path)
{
    // errno is captured first, before another call can overwrite it.
    const std::error_code code(errno, std::generic_category());
    throw fs::filesystem_error(action, path, code);
}

/// A process that is killed while it writes leaves its draft behind, and no later write has the same name.
void remove_abandoned_drafts(const fs::path& target)
{
    const std::string prefix = path_to_utf8(target.filename()) + '.';
    const auto cutoff = fs::file_time_type::clock::now() - LONGEST_WRITE;
    std::error_code error;
    // Making the path absolute gives a bare file name a parent folder to search. If the folder
    // cannot be opened, the iterator equals the end and the clean-up is skipped without an error.
    for (fs::directory_iterator entry(fs::absolute(target).parent_path(), error), end; entry != end;
         entry.increment(error)) {
        const std::string name = path_to_utf8(entry->path().filename());
        if (name.starts_with(prefix) && name.ends_with(DRAFT_SUFFIX)
            && entry->last_write_time(error) < cutoff) {
            fs::remove(entry->path(), error);
        }
    }
}

/// A uniquely named file beside its target, removed unless it was moved away.
class Draft {
public:
    explicit Draft(fs::path target) : path_(std::move(target))
    {
        // For "a.db" this gives "a.db.", 32 hexadecimal digits and ".tmp", the shape
        // remove_abandoned_drafts looks for. Staying in the target's folder allows a plain rename
        // or link.
        path_ += "." + crypto::random_uuid_hex() + DRAFT_SUFFIX;
    }
    Draft(const Draft&) = delete;
    Draft& operator=(const Draft&) = delete;
    ~Draft()
    {
        std::error_code ignored;
        // After a rename nothing is left under this name. After a hard link only the draft's name
        // goes, and the target keeps the content.
        fs::remove(path_, ignored);
    }

    void write(std::string_view bytes) const
    {
        if (path_.has_parent_path()) {
            fs::create_directories(path_.parent_path());
        }
        const auto file = system_calls::create_to_write(path_);
        if (!file) {
            throw_last_error("cannot create", path_);
        }
        // Access is narrowed while the file is still empty, and the rename or link carries these
        // permissions to the target.
        fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
        // fwrite returns 0 for an item of size zero, which would look like a failure, so empty
        // content skips it.
        const bool written = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file.get()) == 1;
        if (!written || !system_calls::flush_to_disk(file.get())) {
            throw_last_error("cannot write", path_);
        }
    }

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

} // namespace

std::string read(const fs::path& path, std::size_t limit)
{
    const auto file = system_calls::open_to_read(path);
    if (!file) {
        throw_last_error("cannot open", path);
    }
    std::error_code size_unknown;
    const std::size_t size = fs::file_size(path, size_unknown);
    // One byte beyond the size meets the end of the file in the first pass.
    std::size_t step = size_unknown ? READ_STEP : size + 1;
    std::string bytes;
    while (bytes.size() < limit && std::feof(file.get()) == 0) {
        const std::size_t start = bytes.size();
        // The loop condition keeps `start` below `limit`, so the subtraction cannot wrap. A
        // 100-byte file asks for 101 bytes, receives 100 and meets its end; one that has grown
        // meanwhile continues in larger steps.
        const std::size_t wanted = std::min(step, limit - start);
        bytes.resize(start + wanted);
        // Cuts the string back to what was actually read.
        bytes.resize(start + std::fread(bytes.data() + start, 1, wanted, file.get()));
        if (std::ferror(file.get()) != 0) {
            throw_last_error("cannot read", path);
        }
        step = READ_STEP;
    }
    return bytes;
}

std::optional<std::string> try_read(const fs::path& path)
{
    try {
        return read(path);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

std::optional<std::string> read_if_present(const fs::path& path)
{
    try {
        return read(path);
    } catch (const std::system_error& error) {
        // Only absence counts as "nothing"; a file that exists but cannot be read still throws, so
        // callers do not mistake it for a missing one.
        if (error.code() != std::errc::no_such_file_or_directory) {
            throw;
        }
        return std::nullopt;
    }
}

void write_atomically(const fs::path& path, std::string_view bytes)
{
    remove_abandoned_drafts(path);
    const Draft draft(path);
    draft.write(bytes);
    // If anything before this throws, the old file remains untouched.
    fs::rename(draft.path(), path);
}

std::string read_or_create(const fs::path& path, std::string_view initial)
{
    if (auto existing = read_if_present(path)) {
        return std::move(*existing);
    }
    const Draft draft(path);
    draft.write(initial);
    // Unlike a rename, a link fails when the name is taken.
    std::error_code error;
    fs::create_hard_link(draft.path(), path, error);
    // If the target exists despite the error, another writer came first and its content stands.
    if (error && !fs::exists(path)) {
        fs::rename(draft.path(), path); // A file system without links.
    }
    // Reads the file back instead of returning `initial`, because the content may be another
    // writer's.
    return read(path);
}

void create_private_folder(const fs::path& folder)
{
    fs::create_directories(folder);
    // A read-only disk refuses even a change that changes nothing.
    if (fs::status(folder).permissions() != fs::perms::owner_all) {
        fs::permissions(folder, fs::perms::owner_all);
    }
}

fs::path path_from_utf8(std::string_view text)
{
    // The char8_t string tells the path that the text is UTF-8; plain char would be taken in the
    // platform's native encoding.
    return {std::u8string(text.begin(), text.end())};
}

std::string path_to_utf8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

} // namespace vesko::files
