// A GCstar coin collection: <collection type="GCcoins"> holding one <item> per coin, its
// values as attributes and longer ones as child elements (text, or <line><col/></line>
// rows). Pictures are file paths, relative to the collection's folder or absolute, as
// GCstar writes them. The file is read twice, streamed: a first pass learns which fields
// the items use (GCstar declares none in the file), counts them and checks the file whole.
#include "collection/collection_source.h"
#include "collection/collection_xml.h"
#include "collection/source_pictures.h"
#include "collection/zip_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace numora::collection {

namespace {

struct GcstarPictureField {
    QLatin1StringView key;
    const char *role;
    const char *caption;
};
const GcstarPictureField kPictureFields[] = {
    {QLatin1StringView("front"), "obverse", "Front"},
    {QLatin1StringView("back"), "reverse", "Back"},
    {QLatin1StringView("picture"), "picture", "Picture"},
};

// The item's number in GCstar's own list, of no meaning outside it.
const QLatin1StringView kItemId("id");

bool isPictureField(QStringView key)
{
    for (const GcstarPictureField &field : kPictureFields) {
        if (key == field.key)
            return true;
    }
    return false;
}

QString caption(const QString &key)
{
    static const QHash<QString, QString> known = {
        {QStringLiteral("name"), QStringLiteral("Name")},
        {QStringLiteral("country"), QStringLiteral("Country")},
        {QStringLiteral("year"), QStringLiteral("Year")},
        {QStringLiteral("value"), QStringLiteral("Value")},
        {QStringLiteral("currency"), QStringLiteral("Currency")},
        {QStringLiteral("condition"), QStringLiteral("Condition")},
        {QStringLiteral("comments"), QStringLiteral("Comments")},
    };
    if (known.contains(key))
        return known.value(key);
    QString words = key;
    words.replace(QLatin1Char('_'), QLatin1Char(' '));
    if (!words.isEmpty())
        words[0] = words[0].toUpper();
    return words;
}

QString collectionRefusal(const QString &type)
{
    static const QHash<QString, QString> kinds = {
        {QStringLiteral("GCfilms"), QStringLiteral("film")},
        {QStringLiteral("GCbooks"), QStringLiteral("book")},
        {QStringLiteral("GCmusics"), QStringLiteral("music")},
        {QStringLiteral("GCgames"), QStringLiteral("video game")},
        {QStringLiteral("GCboardgames"), QStringLiteral("board game")},
        {QStringLiteral("GCcomics"), QStringLiteral("comic")},
        {QStringLiteral("GCstamps"), QStringLiteral("stamp")},
        {QStringLiteral("GCwines"), QStringLiteral("wine")},
        {QStringLiteral("GCTVseries"), QStringLiteral("TV series")},
        {QStringLiteral("GCTVepisodes"), QStringLiteral("TV episode")},
        {QStringLiteral("GCminicars"), QStringLiteral("model car")},
        {QStringLiteral("GCperiodicals"), QStringLiteral("periodical")},
        {QStringLiteral("GCsoftware"), QStringLiteral("software")},
        {QStringLiteral("GCgadgets"), QStringLiteral("gadget")},
        {QStringLiteral("GCsmartcards"), QStringLiteral("smart card")},
        {QStringLiteral("GCbuildingtoys"), QStringLiteral("building toy")},
    };
    if (type == QLatin1String("GCcoins"))
        return {};
    if (kinds.contains(type))
        return QStringLiteral("This GCstar file holds a %1 collection, not coins.")
            .arg(kinds.value(type));
    return QStringLiteral("This GCstar file holds a collection of kind \"%1\", not coins.")
        .arg(type);
}

struct GcstarItem {
    QList<std::pair<QString, QString>> values;   // in the order of the keys
    QList<std::pair<QString, QString>> pictures; // field key -> path
};

// The fields the items use, in the order they first appear, found in constant time: a
// hostile file may use hundreds of thousands of them.
struct GcstarKeys {
    QStringList order;
    QHash<QString, qsizetype> position;
};

// Reads the current <item> to its end. Keys met first are added to `keys` when `learn` is
// set (the first pass over the file), else left out: the fields were announced already.
GcstarItem readItem(QXmlStreamReader &reader, GcstarKeys &keys, bool learn)
{
    GcstarItem item;
    auto keep = [&](const QString &key, const QString &value) {
        if (key == kItemId || value.trimmed().isEmpty())
            return;
        if (isPictureField(key)) {
            item.pictures += {key, value.trimmed()};
            return;
        }
        if (!keys.position.contains(key)) {
            if (!learn)
                return;
            keys.position.insert(key, keys.order.size());
            keys.order += key;
        }
        item.values += {key, value.trimmed()};
    };
    for (const QXmlStreamAttribute &attribute : reader.attributes())
        keep(attribute.name().toString(), attribute.value().toString());
    while (reader.readNextStartElement()) {
        // Two levels below the field: its <line> rows and their <col> columns.
        const XmlNode node = readNode(reader, 2);
        keep(node.name, node.children.isEmpty() ? node.text : rowsValue(node));
    }
    std::stable_sort(item.values.begin(), item.values.end(), [&keys](const auto &a, const auto &b) {
        return keys.position.value(a.first) < keys.position.value(b.first);
    });
    item.values = joinRepeatedKeys(std::move(item.values));
    return item;
}

class GcstarSource : public CollectionSource {
public:
    GcstarSource(QString path, GcstarKeys keys, qint64 count)
        : file_(path), folder_(QFileInfo(path).absolutePath()), keys_(std::move(keys)),
          count_(count)
    {}

    [[nodiscard]] bool start(QString &error)
    {
        if (!file_.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("The file \"%1\" cannot be opened: %2.")
                        .arg(file_.fileName(), file_.errorString());
            return false;
        }
        reader_.setDevice(&file_);
        if (!enterRoot(reader_, error)) {
            error = xmlFailure(reader_, file_);
            return false;
        }
        return true;
    }

    QString formatName() const override { return QStringLiteral("GCstar"); }
    QList<SourceField> fields() const override
    {
        QList<SourceField> shown;
        for (const QString &key : keys_.order)
            shown += SourceField{key, caption(key)};
        return shown;
    }
    std::optional<qint64> recordCount() const override { return count_; }
    QString error() const override { return error_; }

    ReadStatus next(SourceRecord &record) override
    {
        if (!error_.isEmpty())
            return ReadStatus::Failed;
        if (nextChildNamed(reader_, QLatin1String("item"))) {
            GcstarItem item = readItem(reader_, keys_, false);
            if (!reader_.hasError()) {
                record = SourceRecord{std::move(item.values), {}, {}};
                for (const GcstarPictureField &field : kPictureFields) {
                    for (const auto &[key, path] : item.pictures) {
                        if (key == field.key)
                            record.pictures += picture(field, path);
                    }
                }
                return ReadStatus::Record;
            }
        }
        if (!reader_.hasError())
            return ReadStatus::End;
        error_ = xmlFailure(reader_, file_);
        return ReadStatus::Failed;
    }

private:
    SourcePicture picture(const GcstarPictureField &field, const QString &path) const
    {
        SourcePicture picture{QLatin1String(field.role), QLatin1String(field.caption), {}, {}};
        if (QDir::isAbsolutePath(path)) {
            readPictureFile(picture, path);
            return picture;
        }
        // A relative path stays within the collection's folder, whatever ".." it holds.
        const QString resolved = QDir::cleanPath(QDir(folder_).filePath(path));
        const QString canonical = QFileInfo(resolved).canonicalFilePath();
        const QString within = QFileInfo(folder_).canonicalFilePath() + QLatin1Char('/');
        if (!resolved.startsWith(QDir::cleanPath(folder_) + QLatin1Char('/'))
            || (!canonical.isEmpty() && !canonical.startsWith(within))) {
            picture.missingReason =
                QStringLiteral(
                    "The picture \"%1\" lies outside the collection's folder, so it was not read.")
                    .arg(path);
            return picture;
        }
        readPictureFile(picture, resolved);
        return picture;
    }

    QFile file_;
    QString folder_;
    GcstarKeys keys_;
    qint64 count_;
    QXmlStreamReader reader_;
    QString error_;
};

} // namespace

OpenedSource openGcstar(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {
            nullptr,
            QStringLiteral("The file \"%1\" cannot be opened: %2.").arg(path, file.errorString()),
            false};
    if (file.size() > kMaxCollectionXmlBytes) {
        return {nullptr,
                QStringLiteral("The file is %1, more than the %2 Numora reads as one collection.")
                    .arg(mebibytes(file.size()), mebibytes(kMaxCollectionXmlBytes)),
                false};
    }
    QXmlStreamReader reader(&file);
    QString error;
    if (!enterRoot(reader, error))
        return {nullptr, error.isEmpty() ? xmlFailure(reader, file) : error, false};
    if (reader.name() != QLatin1String("collection"))
        return {nullptr, QStringLiteral("The file is not a GCstar collection."), false};
    const QString refusal =
        collectionRefusal(reader.attributes().value(QLatin1String("type")).toString());
    if (!refusal.isEmpty())
        return {nullptr, refusal, false};

    GcstarKeys keys;
    qint64 count = 0;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("item")) {
            (void)readItem(reader, keys, true);
            ++count;
        } else {
            reader.skipCurrentElement();
        }
    }
    if (reader.hasError())
        return {nullptr, xmlFailure(reader, file), false};

    auto source = std::make_unique<GcstarSource>(path, std::move(keys), count);
    if (!source->start(error))
        return {nullptr, error, false};
    return {std::move(source), {}, false};
}

} // namespace numora::collection
