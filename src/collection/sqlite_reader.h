#pragma once
// A read-only view of another program's SQLite file. The file belongs to the collector and
// to the program that made it: nothing here may write to it, create a journal beside it or
// take a lock that program would wait on, so it is opened with mode=ro and, where that
// cannot work (a read-only folder, a write-ahead log without its shared-memory file),
// again as immutable.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace numora::collection {

class SqliteStatement;

class SqliteReader {
public:
    SqliteReader() = default;
    ~SqliteReader();
    SqliteReader(const SqliteReader &) = delete;
    SqliteReader &operator=(const SqliteReader &) = delete;

    // False with error() set when the file is not an SQLite database SQLite can read.
    [[nodiscard]] bool open(const QString &path);
    QString error() const { return error_; }

    // SQLite's reason when the last query failed because the file is damaged or could not
    // be read, rather than because what it asked for is not there; empty otherwise.
    QString damage() const;

    bool hasTable(const QString &table);
    // The table's columns in the order the table was created with.
    QStringList columns(const QString &table);
    // Declared types by column, lower case ("integer", "text", "date"...).
    QStringList declaredTypes(const QString &table);

    sqlite3 *handle() const { return db_; }

private:
    bool tryOpen(const QByteArray &uri);
    bool readable();

    sqlite3 *db_ = nullptr;
    QString error_;
};

// One prepared statement; finalised with the object on every path.
class SqliteStatement {
public:
    SqliteStatement(const SqliteReader &reader, const char *sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool prepared() const { return stmt_ != nullptr; }
    void reset();
    void bind(int index, qint64 value);
    void bind(int index, const QString &value);
    // True while there is a row; false at the end or on failure (failed() tells which).
    [[nodiscard]] bool step();
    bool failed() const { return failed_; }
    QString error() const;

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    bool isInteger(int column) const;
    bool isReal(int column) const;
    bool isBlob(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;

private:
    sqlite3 *db_;
    sqlite3_stmt *stmt_ = nullptr;
    bool failed_ = false;
};

// The one value of a one-row query, if it gave one.
std::optional<QString> singleText(const SqliteReader &reader, const char *sql, const QString &parameter = {});

}  // namespace numora::collection
