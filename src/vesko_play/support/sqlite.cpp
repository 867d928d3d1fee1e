#include "vesko_play/support/sqlite.h"

#include "vesko_play/support/files.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <system_error>
#include <thread>

namespace vesko::sqlite {
namespace {

constexpr std::chrono::milliseconds JOURNAL_RETRY_PAUSE{2};

[[noreturn]] void fail(sqlite3* connection)
{
    throw DatabaseError(sqlite3_errmsg(connection));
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

void Statement::Finalize::operator()(sqlite3_stmt* statement) const noexcept
{
    sqlite3_finalize(statement);
}

Statement::Statement(sqlite3* connection, std::string_view sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, sql.data(), static_cast<int>(sql.size()), &statement, nullptr)
        != SQLITE_OK) {
        fail(connection);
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
        fail(sqlite3_db_handle(handle_.get()));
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
        fail(sqlite3_db_handle(handle_.get()));
    }
    return status == SQLITE_ROW;
}

int Statement::run()
{
    while (next()) {
    }
    return sqlite3_changes(sqlite3_db_handle(handle_.get()));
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

void Database::Close::operator()(sqlite3* connection) const noexcept
{
    sqlite3_close_v2(connection);
}

Database::Database(const std::filesystem::path& file, const Options& options)
{
    create_folder_of(file);

    sqlite3* connection = nullptr;
    const int status =
        sqlite3_open_v2(files::path_to_utf8(file).c_str(), &connection,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    handle_.reset(connection); // a failed opening also leaves a handle to close
    if (status != SQLITE_OK) {
        fail(connection);
    }

    sqlite3_busy_timeout(connection, static_cast<int>(options.busy_timeout.count()));
    if (options.journal != Journal::Rollback) {
        enable_write_ahead_log(options.busy_timeout);
    }
    if (options.journal == Journal::WriteAhead) {
        execute_script("PRAGMA synchronous=NORMAL");
    }
}

// Converting a new file upgrades a read lock, and SQLite refuses a contested upgrade at once instead of
// waiting.
void Database::enable_write_ahead_log(std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (sqlite3_exec(handle_.get(), "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (sqlite3_errcode(handle_.get()) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) {
            fail(handle_.get());
        }
        std::this_thread::sleep_for(JOURNAL_RETRY_PAUSE);
    }
}

void Database::execute_script(const char* sql)
{
    if (sqlite3_exec(handle_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(handle_.get());
    }
}

Statement Database::prepare(std::string_view sql)
{
    return {handle_.get(), sql};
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
        sqlite3_exec(database_.handle_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Transaction::commit()
{
    database_.execute_script("COMMIT");
    committed_ = true;
}

} // namespace vesko::sqlite
