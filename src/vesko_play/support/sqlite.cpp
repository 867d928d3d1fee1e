#include "vesko_play/support/sqlite.h"

#include "vesko_play/support/files.h"
#include "vesko_play/support/log.h"
#include "vesko_play/support/system_calls.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <array>
#include <ctime>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

namespace vesko::sqlite {
namespace detail {

/// An open handle, and what its failures have shown of the file.
struct Connection {
    Connection(const std::filesystem::path& database_file, bool replace_when_damaged);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { close(); }

    /// Throws the last failure, noting first whether it was the file's damage.
    [[noreturn]] void fail();

    /// True when the file was found damaged and is no longer at its path: moved aside now, or by another
    /// process before.
    bool close() noexcept;

    sqlite3* handle = nullptr;
    std::filesystem::path file;
    bool replace_damaged;
    bool damaged = false;
    /// Of the damaged file, when it was still the one at the path as the damage showed.
    std::optional<system_calls::FileIdentity> damaged_file;

private:
    /// Of the file that the handle reads, unless another file has taken its path since it was opened.
    std::optional<system_calls::FileIdentity> identity_at_path() const;
};

} // namespace detail

namespace {

constexpr Logger LOG("vesko_play.support.sqlite");

constexpr std::chrono::milliseconds JOURNAL_RETRY_PAUSE{2};

/// The files that SQLite keeps beside a database while it is used, which belong to that database alone.
constexpr std::array COMPANION_SUFFIXES{"-wal", "-shm", "-journal"};

/// Busy, locked, full or unreadable files are not damage: they heal, and their content is sound.
bool is_damage(int status)
{
    const int primary = status & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::filesystem::path with_suffix(std::filesystem::path file, std::string_view suffix)
{
    return file += files::path_from_utf8(suffix);
}

/// "NAME.damaged-TIME", with a number added when that is taken.
std::filesystem::path name_aside(const std::filesystem::path& file)
{
    const std::string stamp =
        fmt::format(".damaged-{:%Y%m%d-%H%M%S}",
                    fmt::gmtime(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now())));
    std::filesystem::path aside = with_suffix(file, stamp);
    std::error_code ignored;
    for (int number = 2; std::filesystem::exists(aside, ignored); ++number) {
        aside = with_suffix(file, fmt::format("{}-{}", stamp, number));
    }
    return aside;
}

/// The database files that this program has open. A damaged one is moved aside only when none of its
/// connections is left, so that no connection to it outlives the move and takes its replacement for it.
class OpenFiles {
public:
    /// Under the lock, so that a move never falls between SQLite's opening of the file and its count.
    void open(detail::Connection& connection, int flags)
    {
        const std::string key = key_of(connection.file);
        const std::scoped_lock lock(mutex_);
        const int status =
            sqlite3_open_v2(files::path_to_utf8(connection.file).c_str(), &connection.handle, flags, nullptr);
        if (status != SQLITE_OK) {
            const std::string message =
                connection.handle != nullptr ? sqlite3_errmsg(connection.handle) : sqlite3_errstr(status);
            sqlite3_close_v2(std::exchange(connection.handle, nullptr)); // a failed opening leaves a handle
            throw DatabaseError(message);
        }
        ++files_[key].connections;
    }

    /// After the connection's handle is closed. True when its file was damaged and has been moved aside.
    bool release(const detail::Connection& connection) noexcept
    {
        const std::string key = key_of(connection.file);
        const std::scoped_lock lock(mutex_);
        const auto found = files_.find(key);
        if (found == files_.end()) {
            return false;
        }
        File& file = found->second;
        if (connection.damaged && connection.replace_damaged) {
            file.damaged = true;
            if (connection.damaged_file) {
                file.damaged_file = connection.damaged_file;
            }
        }
        if (--file.connections > 0) {
            return false;
        }
        const File closed = file;
        files_.erase(found);
        return closed.damaged && move_aside(connection.file, closed.damaged_file);
    }

private:
    struct File {
        int connections = 0;
        bool damaged = false;
        std::optional<system_calls::FileIdentity> damaged_file;
    };

    /// Keeps the damaged file and what SQLite keeps beside it under another name, where no connection will
    /// look. Another process may have done so already and begun a new file, which then stays where it is.
    /// True when the damaged file is no longer at the path.
    bool move_aside(const std::filesystem::path& file,
                    const std::optional<system_calls::FileIdentity>& damaged) noexcept
    {
        const std::string name = files::path_to_utf8(file.filename());
        if (!damaged || system_calls::identity_of(file) != damaged) {
            LOG.info("O banco de dados danificado {} já foi substituído por outro.", name);
            return true;
        }
        const std::filesystem::path aside = name_aside(file);
        std::error_code failure;
        std::filesystem::rename(file, aside, failure);
        if (failure) {
            // Tried again at each closing, which would otherwise fill the log.
            if (unmovable_.insert(*damaged).second) {
                LOG.error("O banco de dados danificado {} não pôde ser posto de lado: {}", name,
                          failure.message());
            }
            return false;
        }
        for (const std::string_view suffix : COMPANION_SUFFIXES) {
            std::error_code absent;
            std::filesystem::rename(with_suffix(file, suffix), with_suffix(aside, suffix), absent);
        }
        LOG.warning("O banco de dados {} estava danificado: foi guardado como {} e recomeça vazio.", name,
                    files::path_to_utf8(aside.filename()));
        return true;
    }

    static std::string key_of(const std::filesystem::path& file)
    {
        std::error_code ignored;
        return files::path_to_utf8(std::filesystem::absolute(file, ignored).lexically_normal());
    }

    std::mutex mutex_;
    std::unordered_map<std::string, File> files_;
    std::set<system_calls::FileIdentity> unmovable_; ///< damaged files whose move failed and was logged
};

OpenFiles& open_files()
{
    static OpenFiles files;
    return files;
}

void create_folder_of(const std::filesystem::path& file)
{
    std::error_code failure;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), failure);
    }
    if (failure) {
        throw DatabaseError("unable to create the database folder: " + failure.message());
    }
}

/// SQLite takes a null pointer, which an empty view may hold, for NULL.
const char* data_of(std::string_view bytes)
{
    return bytes.empty() ? "" : bytes.data();
}

} // namespace

namespace detail {

Connection::Connection(const std::filesystem::path& database_file, bool replace_when_damaged)
    : file(database_file), replace_damaged(replace_when_damaged)
{
    open_files().open(*this, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
}

void Connection::fail()
{
    const std::string message = sqlite3_errmsg(handle);
    if (!damaged && is_damage(sqlite3_errcode(handle))) {
        damaged = true;
        damaged_file = identity_at_path();
    }
    throw DatabaseError(message);
}

// Taken before SQLite compares the path with its file, so that a file put in its place meanwhile is not
// taken for the damaged one.
std::optional<system_calls::FileIdentity> Connection::identity_at_path() const
{
    const std::optional<system_calls::FileIdentity> identity = system_calls::identity_of(file);
    int moved = 0;
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) {
        moved = 0; // where the system cannot tell, an open database cannot be renamed either
    }
    return moved == 0 ? identity : std::nullopt;
}

bool Connection::close() noexcept
{
    if (handle == nullptr) {
        return false;
    }
    sqlite3_close_v2(std::exchange(handle, nullptr));
    return open_files().release(*this);
}

} // namespace detail

void Statement::Finalize::operator()(sqlite3_stmt* statement) const noexcept
{
    sqlite3_finalize(statement);
}

Statement::Statement(detail::Connection& connection, std::string_view sql) : connection_(&connection)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection.handle, sql.data(), static_cast<int>(sql.size()), &statement, nullptr)
        != SQLITE_OK) {
        connection.fail();
    }
    handle_.reset(statement);
}

void Statement::rewind()
{
    sqlite3_reset(handle_.get());
    sqlite3_clear_bindings(handle_.get());
    bound_ = 0;
}

void Statement::check(int status) const
{
    if (status != SQLITE_OK) {
        connection_->fail();
    }
}

void Statement::append_integer(std::int64_t value)
{
    check(sqlite3_bind_int64(handle_.get(), ++bound_, value));
}

void Statement::append(double value)
{
    check(sqlite3_bind_double(handle_.get(), ++bound_, value));
}

void Statement::append(std::string_view value)
{
    check(sqlite3_bind_text64(handle_.get(), ++bound_, data_of(value), value.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8));
}

void Statement::append(Blob value)
{
    check(sqlite3_bind_blob64(handle_.get(), ++bound_, data_of(value.bytes), value.bytes.size(),
                              SQLITE_TRANSIENT));
}

void Statement::append(std::nullopt_t)
{
    check(sqlite3_bind_null(handle_.get(), ++bound_));
}

bool Statement::next()
{
    const int status = sqlite3_step(handle_.get());
    if (status != SQLITE_ROW && status != SQLITE_DONE) {
        connection_->fail();
    }
    return status == SQLITE_ROW;
}

int Statement::run()
{
    while (next()) {
    }
    return sqlite3_changes(connection_->handle);
}

bool Statement::is_null(int column) const
{
    return sqlite3_column_type(handle_.get(), column) == SQLITE_NULL;
}

std::int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(handle_.get(), column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(handle_.get(), column);
}

std::string Statement::text(int column) const
{
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(handle_.get(), column));
    if (bytes == nullptr) {
        return {};
    }
    return {bytes, static_cast<std::size_t>(sqlite3_column_bytes(handle_.get(), column))};
}

std::optional<std::string> Statement::optional_text(int column) const
{
    if (is_null(column)) {
        return std::nullopt;
    }
    return text(column);
}

Database::Database(const std::filesystem::path& file, const Options& options)
{
    create_folder_of(file);
    try {
        open(file, options);
    } catch (const DatabaseError&) {
        // Moved aside only when no other connection of the program still reads the damaged file.
        if (!connection_ || !connection_->damaged || !connection_->close()) {
            throw;
        }
        open(file, options);
    }
}

Database::~Database() = default;
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;

void Database::open(const std::filesystem::path& file, const Options& options)
{
    connection_ = std::make_unique<detail::Connection>(file, options.replace_damaged);
    sqlite3_busy_timeout(connection_->handle, static_cast<int>(options.busy_timeout.count()));
    if (options.journal != Journal::Rollback) {
        enable_write_ahead_log(options.busy_timeout);
    }
    if (options.journal == Journal::WriteAhead) {
        execute_script("PRAGMA synchronous=NORMAL");
    }
    if (options.replace_damaged) {
        execute_script("SELECT count(*) FROM sqlite_schema"); // reads every page that names the tables
    }
}

// Converting a new file upgrades a read lock, and SQLite refuses a contested upgrade at once instead of
// waiting.
void Database::enable_write_ahead_log(std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (sqlite3_exec(connection_->handle, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)
           != SQLITE_OK) {
        if (sqlite3_errcode(connection_->handle) != SQLITE_BUSY
            || std::chrono::steady_clock::now() >= deadline) {
            connection_->fail();
        }
        std::this_thread::sleep_for(JOURNAL_RETRY_PAUSE);
    }
}

void Database::execute_script(const char* sql)
{
    if (sqlite3_exec(connection_->handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        connection_->fail();
    }
}

Statement Database::prepare(std::string_view sql)
{
    return {*connection_, sql};
}

std::string Database::file_token()
{
    execute_script("CREATE TABLE IF NOT EXISTS file_token AS SELECT hex(randomblob(16)) AS token");
    return query_text("SELECT token FROM file_token").value_or("");
}

void Database::add_missing_column(std::string_view table, std::string_view column,
                                  std::string_view definition)
{
    const auto is_present = [&] {
        return query("SELECT 1 FROM pragma_table_info(?) WHERE name=?", table, column).next();
    };
    if (is_present()) {
        return;
    }
    Transaction transaction(*this);
    if (!is_present()) { // another connection may have added it while this one waited for the lock
        execute(fmt::format("ALTER TABLE {} ADD COLUMN {} {}", table, column, definition));
    }
    transaction.commit();
}

Transaction::Transaction(Database& database) : database_(database)
{
    database_.execute_script("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (!committed_) {
        sqlite3_exec(database_.connection_->handle, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Transaction::commit()
{
    database_.execute_script("COMMIT");
    committed_ = true;
}

} // namespace vesko::sqlite
