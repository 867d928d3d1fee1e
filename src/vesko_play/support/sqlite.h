#pragma once

/// SQLite behind values that clean up after themselves: a connection, its statements and its transactions.
///
/// A connection serves one thread. Stores open one per operation and let SQLite order the writers.
///
/// A file that turns out not to be a database, or to have damaged pages, is renamed "NAME.damaged-TIME" once
/// the last connection of the program to it closes, and a new file takes its place. Found while opening, that
/// happens at once; found by a later statement, that statement fails and the next opening finds a new file.
/// Only the damaged file itself is renamed: a new one that another program put in its place stays. Where the
/// system cannot tell one file from another, what is at the path is renamed, unless SQLite has told one of
/// the connections to it, as it closed, that its own file had left the path.

#include <chrono>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace vesko::sqlite {

/// Any failure of a database, from creating its folder to committing.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Journal {
    WriteAhead,        ///< a power cut may take back the last commits, but never damages the file
    DurableWriteAhead, ///< every commit is flushed to the disk
    Rollback,          ///< SQLite's own default
};

struct Options {
    Journal journal = Journal::WriteAhead;
    /// How long a statement waits for another connection's lock before it fails.
    std::chrono::milliseconds busy_timeout = std::chrono::seconds(5);
    /// False for a look at a file that must stay where it is, damaged or not.
    bool replace_damaged = true;
};

namespace detail {
struct Connection;
}

/// Marks a parameter as bytes rather than text.
struct Blob {
    std::string_view bytes;
};

/// A prepared statement and its current row. It must not outlive its database.
///
/// Parameters are copied, and may be integers, booleans, doubles, texts, `Blob`s and optionals of these.
class Statement {
public:
    /// Rewinds the statement and gives it new parameters, in order.
    template <typename... Values>
    Statement& bind(const Values&... values)
    {
        rewind();
        (append(values), ...);
        return *this;
    }

    /// Binds the next parameter, for lists whose length is only known at run time.
    void append(std::integral auto value) { append_integer(static_cast<std::int64_t>(value)); }
    void append(double value);
    void append(std::string_view value);
    void append(Blob value);
    void append(std::nullopt_t);
    template <typename Value>
    void append(const std::optional<Value>& value)
    {
        value ? append(*value) : append(std::nullopt);
    }

    /// Moves to the next row; false when there is none.
    [[nodiscard]] bool next();

    /// Runs a writing statement to its end and returns how many rows it changed.
    int run();

    /// Columns of the current row, counted from 0. NULL reads as 0 or as the empty text.
    [[nodiscard]] bool is_null(int column) const;
    [[nodiscard]] std::int64_t integer(int column) const;
    [[nodiscard]] double real(int column) const;
    [[nodiscard]] std::string text(int column) const; ///< also reads the bytes of a blob
    [[nodiscard]] std::optional<std::string> optional_text(int column) const;

private:
    friend class Database;

    struct Finalize {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };

    Statement(detail::Connection& connection, std::string_view sql);

    void rewind();
    void append_integer(std::int64_t value);
    void check(int status) const;

    detail::Connection* connection_;
    std::unique_ptr<sqlite3_stmt, Finalize> handle_;
    int bound_ = 0;
};

/// One connection. Outside a `Transaction`, every statement commits by itself.
class Database {
public:
    /// Opens `file`, creating it and its folder when they are missing.
    explicit Database(const std::filesystem::path& file, const Options& options = {});
    ~Database();
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;

    /// Runs statements without parameters, separated by ";".
    void execute_script(const char* sql);

    /// Runs one writing statement and returns how many rows it changed.
    template <typename... Values>
    int execute(std::string_view sql, const Values&... values)
    {
        return prepare(sql).bind(values...).run();
    }

    /// A statement that stands before its first row: `for (auto row = db.query(...); row.next();)`.
    template <typename... Values>
    [[nodiscard]] Statement query(std::string_view sql, const Values&... values)
    {
        Statement statement = prepare(sql);
        statement.bind(values...);
        return statement;
    }

    /// The first column of the first row; nothing when there is no row or the column is NULL.
    template <typename... Values>
    [[nodiscard]] std::optional<std::string> query_text(std::string_view sql, const Values&... values)
    {
        Statement row = query(sql, values...);
        return row.next() ? row.optional_text(0) : std::nullopt;
    }

    /// A statement to bind and run many times.
    [[nodiscard]] Statement prepare(std::string_view sql);

    /// A random text that the file is given when first asked, and that a file made in its place lacks.
    [[nodiscard]] std::string file_token();

    /// Upgrades a table of an older file. The arguments become SQL: pass literals only.
    void add_missing_column(std::string_view table, std::string_view column, std::string_view definition);

private:
    friend class Transaction;

    void open(const std::filesystem::path& file, const Options& options);
    void enable_write_ahead_log(std::chrono::milliseconds patience);

    /// Stays where it is when the database moves, so that its statements can still reach it.
    std::unique_ptr<detail::Connection> connection_;
};

/// Holds the write lock from its construction, so that what it reads is still true when it writes.
/// It is rolled back unless committed.
class [[nodiscard]] Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();

    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Database& database_;
    bool committed_ = false;
};

} // namespace vesko::sqlite
