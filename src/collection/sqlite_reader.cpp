#include "collection/sqlite_reader.h"

#include <QFile>
#include <QUrl>
#include <QtEndian>

#include <sqlite3.h>

namespace numora::collection {

namespace {

constexpr int kHeaderBytes = 100;

// The header's page count is trusted only while the change counter and the
// "version valid for" number agree; otherwise SQLite itself goes by the file's size.
std::optional<qint64> declaredBytes(const QByteArray &header)
{
    if (header.size() < kHeaderBytes || !header.startsWith("SQLite format 3"))
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const uchar *>(header.constData());
    const quint32 changeCounter = qFromBigEndian<quint32>(bytes + 24);
    const quint32 validFor = qFromBigEndian<quint32>(bytes + 92);
    const quint32 pages = qFromBigEndian<quint32>(bytes + 28);
    if (changeCounter != validFor || pages == 0)
        return std::nullopt;
    const quint16 storedPageSize = qFromBigEndian<quint16>(bytes + 16);
    const qint64 pageSize = storedPageSize == 1 ? 65536 : storedPageSize;
    return pageSize * pages;
}

}  // namespace

SqliteReader::~SqliteReader()
{
    sqlite3_close_v2(db_);
}

bool SqliteReader::open(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("The file could not be opened: %1").arg(file.errorString());
        return false;
    }
    const QByteArray header = file.read(kHeaderBytes).leftJustified(kHeaderBytes, '\0');
    const std::optional<qint64> expected = declaredBytes(header);
    if (expected && *expected > file.size()) {
        error_ = QStringLiteral("The file is shorter than its own header says (%1 of %2 bytes): it was cut off.")
                     .arg(file.size())
                     .arg(*expected);
        return false;
    }
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    // A file in write-ahead-log mode whose log is gone holds everything in itself; opened
    // normally, SQLite would leave a new log and shared-memory file beside it.
    if (header.startsWith("SQLite format 3") && header[18] == 2 && !QFile::exists(path + QLatin1String("-wal")))
        return tryOpen(uri + "?immutable=1");
    if (tryOpen(uri + "?mode=ro"))
        return true;
    const int code = db_ ? sqlite3_errcode(db_) : SQLITE_CANTOPEN;
    if (code != SQLITE_CANTOPEN && code != SQLITE_READONLY && code != SQLITE_BUSY)
        return false;
    // Immutable skips the locks and the log, which a read-only folder cannot give.
    return tryOpen(uri + "?immutable=1");
}

bool SqliteReader::tryOpen(const QByteArray &uri)
{
    sqlite3_close_v2(db_);
    db_ = nullptr;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(uri.constData(), &db_, flags, nullptr) != SQLITE_OK) {
        error_ = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : "out of memory");
        return false;
    }
    return readable();
}

bool SqliteReader::readable()
{
    // Opening reads nothing; the first query is what finds a file that is not a database.
    SqliteStatement probe(*this, "SELECT count(*) FROM sqlite_master");
    if (!probe.prepared() || !probe.step()) {
        error_ = QString::fromUtf8(sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

QString SqliteReader::damage() const
{
    switch (sqlite3_errcode(db_)) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
        return QString::fromUtf8(sqlite3_errmsg(db_));
    default:
        return {};
    }
}

bool SqliteReader::hasTable(const QString &table)
{
    return singleText(*this, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                      table)
        .has_value();
}

QStringList SqliteReader::columns(const QString &table)
{
    QStringList names;
    SqliteStatement info(*this, "SELECT name FROM pragma_table_info(?1)");
    info.bind(1, table);
    while (info.step())
        names << info.text(0);
    return names;
}

QStringList SqliteReader::declaredTypes(const QString &table)
{
    QStringList types;
    SqliteStatement info(*this, "SELECT lower(type) FROM pragma_table_info(?1)");
    info.bind(1, table);
    while (info.step())
        types << info.text(0);
    return types;
}

SqliteStatement::SqliteStatement(const SqliteReader &reader, const char *sql) : db_(reader.handle())
{
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        stmt_ = nullptr;
        failed_ = true;
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(stmt_);
}

void SqliteStatement::reset()
{
    if (stmt_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

void SqliteStatement::bind(int index, qint64 value)
{
    if (stmt_)
        sqlite3_bind_int64(stmt_, index, value);
}

void SqliteStatement::bind(int index, const QString &value)
{
    if (stmt_) {
        const QByteArray utf8 = value.toUtf8();
        sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
}

bool SqliteStatement::step()
{
    if (!stmt_)
        return false;
    const int result = sqlite3_step(stmt_);
    if (result == SQLITE_ROW)
        return true;
    failed_ = result != SQLITE_DONE;
    return false;
}

QString SqliteStatement::error() const
{
    return QString::fromUtf8(sqlite3_errmsg(db_));
}

int SqliteStatement::columnCount() const
{
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

bool SqliteStatement::isInteger(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_INTEGER;
}

bool SqliteStatement::isReal(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_FLOAT;
}

bool SqliteStatement::isBlob(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_BLOB;
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

double SqliteStatement::real(int column) const
{
    return sqlite3_column_double(stmt_, column);
}

QString SqliteStatement::text(int column) const
{
    const auto *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
    return QString::fromUtf8(utf8, sqlite3_column_bytes(stmt_, column));
}

QByteArray SqliteStatement::blob(int column) const
{
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(stmt_, column));
    return QByteArray(bytes, sqlite3_column_bytes(stmt_, column));
}

std::optional<QString> singleText(const SqliteReader &reader, const char *sql, const QString &parameter)
{
    SqliteStatement query(reader, sql);
    if (!parameter.isNull())
        query.bind(1, parameter);
    if (!query.step() || query.isNull(0))
        return std::nullopt;
    return query.text(0);
}

}  // namespace numora::collection
