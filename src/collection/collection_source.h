#pragma once
// A collection read from another catalogue program's own file, one record at a time, before
// anything is mapped onto our fields. Readers stream: a collection of 20,000 coins with
// pictures must never be held in memory whole.
#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace numora::collection {

// One field as the source program names and shows it.
struct SourceField {
    QString key;      // the source's own name, e.g. "country", "pur_price"
    QString caption;  // what the source program shows for it, e.g. "Purchase Price"
};

// One picture of a record, as encoded in the source (WebP, JPEG, PNG, GIF...).
struct SourcePicture {
    QString role;     // "obverse", "reverse", "edge", "photo", "picture"...
    QString caption;  // the source's title for it; may be empty
    QByteArray bytes; // empty when the picture could not be read; missingReason says why
    QString missingReason;
};

// Values are text in one form whatever the source: dates "yyyy-MM-dd" (empty when the
// source marks them empty), numbers with a '.' decimal point and no grouping, several
// values of one field joined with "; ". A key with no value is left out.
struct SourceRecord {
    QList<std::pair<QString, QString>> values;  // source key -> value, in source field order
    QList<SourcePicture> pictures;
    QString refusal;  // non-empty: this record cannot be imported, and why
};

enum class ReadStatus { Record, End, Failed };

class CollectionSource {
public:
    virtual ~CollectionSource() = default;
    virtual QString formatName() const = 0;  // "OpenNumismat", "Tellico", "GCstar"
    virtual QList<SourceField> fields() const = 0;
    virtual std::optional<qint64> recordCount() const = 0;  // for the progress bar, if known
    // Failed means the file itself went bad mid-way (truncated, unreadable); error() says why.
    [[nodiscard]] virtual ReadStatus next(SourceRecord &record) = 0;
    virtual QString error() const = 0;
};

// What opening a file gave: a source, or the reason there is none.
struct OpenedSource {
    std::unique_ptr<CollectionSource> source;
    QString error;                  // the message the user sees when source is null
    bool passwordRequired = false;  // the file is protected and the password given was wrong or empty
};

// A reader refuses any single picture larger than this, whatever the file claims.
inline constexpr qint64 kMaxSourcePictureBytes = 64 * 1024 * 1024;

[[nodiscard]] OpenedSource openOpenNumismat(const QString &path, const QString &password);
[[nodiscard]] OpenedSource openTellico(const QString &path);
[[nodiscard]] OpenedSource openGcstar(const QString &path);

}  // namespace numora::collection
