#include "collection/open_numismat_source.h"

#include "collection/open_numismat_columns.h"
#include "collection/open_numismat_pictures.h"
#include "collection/open_numismat_side_tables.h"
#include "collection/sqlite_reader.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace numora::collection {

namespace {

const QLatin1String kIdColumn("id");

std::optional<QString> setting(const SqliteReader &reader, const QString &title)
{
    return singleText(reader, "SELECT value FROM settings WHERE title = ?1", title);
}

QString md5Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Why the file is not one this reader takes, or empty when it is.
QString notReadable(SqliteReader &reader)
{
    const std::optional<QString> type = reader.hasTable(QStringLiteral("settings"))
                                            ? setting(reader, QStringLiteral("Type"))
                                            : std::nullopt;
    if (!type)
        return QStringLiteral("This SQLite file is not an OpenNumismat collection.");
    if (*type != QLatin1String("OpenNumismat"))
        return QStringLiteral("This SQLite file is not an OpenNumismat collection: it says it is of type \"%1\".")
            .arg(*type);
    const std::optional<QString> version = setting(reader, QStringLiteral("Version"));
    if (!version)
        return QStringLiteral("This OpenNumismat collection does not say its version; only versions 10 and 11 can be read.");
    if (version->trimmed() != QLatin1String("10") && version->trimmed() != QLatin1String("11"))
        return QStringLiteral("This OpenNumismat collection is version %1; only versions 10 and 11 can be read.")
            .arg(*version);
    if (!reader.hasTable(QStringLiteral("coins")))
        return QStringLiteral("This OpenNumismat collection has no table of coins.");
    return {};
}

// The file keeps the MD5 of its password; the MD5 of nothing means it has none.
OpenedSource refusedPassword(const SqliteReader &reader, const QString &password)
{
    const QString stored = setting(reader, QStringLiteral("Password")).value_or(QString()).trimmed().toLower();
    if (stored.isEmpty() || stored == md5Hex(QString()) || stored == md5Hex(password))
        return {};
    if (password.isEmpty())
        return {nullptr, QStringLiteral("This OpenNumismat collection is protected by a password."), true};
    return {nullptr, QStringLiteral("The password is not correct."), true};
}

// Titles the collector gave the columns in OpenNumismat. Each row of `fields` names a
// column of `coins` by its place in that table, the id column being 0; a file whose rows
// do not fit its columns keeps the English captions.
QHash<QString, QString> renamedTitles(SqliteReader &reader, const QStringList &columns)
{
    QHash<QString, QString> titles;
    const QStringList fieldColumns = reader.columns(QStringLiteral("fields"));
    if (!fieldColumns.contains(QLatin1String("id")) || !fieldColumns.contains(QLatin1String("title")))
        return titles;
    SqliteStatement rows(reader, "SELECT id, title FROM fields WHERE title IS NOT NULL AND title <> ''");
    while (rows.step()) {
        const qint64 place = rows.integer(0);
        if (place < 0 || place >= columns.size())
            return {};
        titles.insert(columns[place], rows.text(1));
    }
    return titles;
}

class OpenNumismatSource final : public CollectionSource {
public:
    OpenNumismatSource(std::unique_ptr<SqliteReader> reader, qint64 maxPictureBytes)
        : reader_(std::move(reader)),
          sideTables_(*reader_),
          pictures_(*reader_, maxPictureBytes),
          coins_(*reader_, reader_->columns(QStringLiteral("coins")).contains(QStringLiteral("id"))
                                ? "SELECT * FROM coins ORDER BY id, rowid" // the side tables' coin order
                                : "SELECT * FROM coins ORDER BY rowid")
    {
        describeColumns();
        const std::optional<QString> count = singleText(*reader_, "SELECT count(*) FROM coins");
        if (count)
            count_ = count->toLongLong();
    }

    QString formatName() const override { return QStringLiteral("OpenNumismat"); }
    QList<SourceField> fields() const override { return fields_; }
    std::optional<qint64> recordCount() const override { return count_; }
    QString error() const override { return error_; }

    ReadStatus next(SourceRecord &record) override
    {
        record = {};
        if (!error_.isEmpty())
            return ReadStatus::Failed;
        if (!coins_.step()) {
            if (!coins_.failed())
                return ReadStatus::End;
            return fail(coins_.error());
        }
        for (const ValueColumn &column : std::as_const(values_))
            addValue(record, column.name, columnText(coins_, column.index, column.isDate));
        QString sideError;
        if (idIndex_ >= 0 && !sideTables_.addTo(coins_.integer(idIndex_), record, sideError))
            return fail(sideError);
        addPictures(record);
        return ReadStatus::Record;
    }

private:
    struct ValueColumn {
        QString name;
        int index;
        bool isDate;
    };

    void describeColumns()
    {
        const QStringList columns = reader_->columns(QStringLiteral("coins"));
        const QStringList types = reader_->declaredTypes(QStringLiteral("coins"));
        const QHash<QString, QString> titles = renamedTitles(*reader_, columns);
        QSet<QString> known;
        for (int index = 0; index < coins_.columnCount(); ++index) {
            const QString name = coins_.columnName(index);
            if (name == kIdColumn) {
                idIndex_ = index;
            } else if (isPhotoColumn(name)) {
                photos_.append({name, index, false});
            } else if (isThumbnailColumn(name)) {
                thumbnail_ = index;
            } else {
                values_.append({name, index, isDateColumn(name, types.value(columns.indexOf(name)))});
                fields_.append({name, titles.value(name, englishCaption(name))});
                known.insert(name);
            }
        }
        for (const SourceField &field : sideTables_.fields())
            if (!known.contains(field.key))
                fields_.append(field);
    }

    void addPictures(SourceRecord &record)
    {
        for (const ValueColumn &column : std::as_const(photos_))
            addPicture(record, OpenNumismatPictures::Table::Photos, column.index, pictureRole(column.name));
        const bool anyRead = std::any_of(record.pictures.cbegin(), record.pictures.cend(),
                                         [](const SourcePicture &picture) { return !picture.bytes.isEmpty(); });
        // The thumbnail is a small copy of a side; it stands in only for a coin with no other picture.
        if (!anyRead && thumbnail_ >= 0)
            addPicture(record, OpenNumismatPictures::Table::Thumbnails, thumbnail_, QStringLiteral("thumbnail"));
    }

    // An empty column or 0 is no picture: OpenNumismat's ids start at 1.
    void addPicture(SourceRecord &record, OpenNumismatPictures::Table table, int column, const QString &role)
    {
        if (coins_.isNull(column))
            return;
        bool isNumber = true;
        const qint64 id = coins_.isInteger(column) ? coins_.integer(column) : coins_.text(column).toLongLong(&isNumber);
        if (!isNumber) {
            record.pictures.append({role, {}, {},
                                    QStringLiteral("\"%1\" does not name a picture of the file.").arg(coins_.text(column))});
            return;
        }
        if (id != 0)
            record.pictures.append(pictures_.read(table, id, role));
    }

    ReadStatus fail(const QString &reason)
    {
        error_ = QStringLiteral("The OpenNumismat collection could not be read further: %1").arg(reason);
        return ReadStatus::Failed;
    }

    std::unique_ptr<SqliteReader> reader_;
    OpenNumismatSideTables sideTables_;
    OpenNumismatPictures pictures_;
    SqliteStatement coins_;
    QList<SourceField> fields_;
    QList<ValueColumn> values_;
    QList<ValueColumn> photos_;
    int idIndex_ = -1;
    int thumbnail_ = -1;
    std::optional<qint64> count_;
    QString error_;
};

OpenedSource cannotRead(const QString &reason)
{
    return {nullptr, QStringLiteral("This file cannot be read as an OpenNumismat collection: %1").arg(reason), false};
}

}  // namespace

OpenedSource openOpenNumismat(const QString &path, const QString &password, qint64 maxPictureBytes)
{
    auto reader = std::make_unique<SqliteReader>();
    if (!reader->open(path))
        return cannotRead(reader->error());
    const QString refusal = notReadable(*reader);
    // A damaged page where the settings are would otherwise pass for another program's file.
    const QString damage = reader->damage();
    if (!damage.isEmpty())
        return cannotRead(damage);
    if (!refusal.isEmpty())
        return {nullptr, refusal, false};
    OpenedSource protectedFile = refusedPassword(*reader, password);
    if (protectedFile.passwordRequired)
        return protectedFile;
    return {std::make_unique<OpenNumismatSource>(std::move(reader), maxPictureBytes), {}, false};
}

OpenedSource openOpenNumismat(const QString &path, const QString &password)
{
    return openOpenNumismat(path, password, kMaxSourcePictureBytes);
}

}  // namespace numora::collection
