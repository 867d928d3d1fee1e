#include "vesko_play/support/sqlite.h"

#include "vesko_play/support/files.h"
#include "vesko_play/support/sqlite_files.h"
#include "vesko_play/support/system_calls.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <system_error>
#include <thread>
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
    /// Of the damaged file, when it could be told.
    std::optional<system_calls::FileIdentity> damaged_file;

private:
    void open();
    /// False when another file has taken the path since the handle opened its own, or the path cannot be
    /// read.
    bool at_path() const noexcept;
    /// Of the file that the handle reads, unless another file has taken its path since it was opened.
    std::optional<system_calls::FileIdentity> identity_at_path() const;

    /// The file that the handle opened, to tell it where the path cannot be read or leads elsewhere now.
    system_calls::HeldFile opened_;
};

} // namespace detail

namespace {

constexpr std::chrono::milliseconds JOURNAL_RETRY_PAUSE{2};

/// Busy, locked, full or unreadable files are not damage: they heal, and their content is sound.
bool is_damage(int status)
{
    const int primary = status & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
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
    open_files().open(file, [this] { open(); });
}

void Connection::open()
{
    const int status =
        sqlite3_open_v2(files::path_to_utf8(file).c_str(), &handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (status != SQLITE_OK) {
        const std::string message = handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(status);
        sqlite3_close_v2(std::exchange(handle, nullptr)); // a failed opening leaves a handle
        throw DatabaseError(message);
    }
    // Held after SQLite opened its own, and kept only when that is still the one at the path.
    opened_ = system_calls::HeldFile(file);
    if (!at_path()) {
        opened_ = {};
    }
}

void Connection::fail()
{
    const std::string message = sqlite3_errmsg(handle);
    if (!damaged && is_damage(sqlite3_errcode(handle))) {
        damaged = true;
        damaged_file = opened_.identity();
        if (!damaged_file) {
            damaged_file = identity_at_path();
        }
    }
    throw DatabaseError(message);
}

bool Connection::at_path() const noexcept
{
    int moved = 0;
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) {
        moved = 0; // where the system cannot tell, an open database cannot be renamed either
    }
    return moved == 0;
}

// Taken before SQLite compares the path with its file, so that a file put in its place meanwhile is not
// taken for the damaged one.
std::optional<system_calls::FileIdentity> Connection::identity_at_path() const
{
    const std::optional<system_calls::FileIdentity> identity = system_calls::identity_of(file);
    return at_path() ? identity : std::nullopt;
}

bool Connection::close() noexcept
{
    if (handle == nullptr) {
        return false;
    }
    const Closing closing{.damaged = damaged && replace_damaged,
                          .damaged_file = damaged_file,
                          .open_file = opened_.identity(),
                          .open_file_at_path = at_path()};
    sqlite3_close_v2(std::exchange(handle, nullptr));
    opened_ = {};
    return open_files().release(file, closing);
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
