#include "collection/field_mapping.h"

#include "core/whole_file.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <utility>

namespace numora::collection {

namespace {

// Record fields by number, as the coin layout names them.
constexpr int kDescription = 1, kCountry = 2, kShortNote = 3, kCatalog = 4, kCondition = 5, kMinted = 6,
              kFaceValue = 7, kCost = 8, kMarketValue = 9, kVariety = 11, kCategory = 12, kType = 13, kMint = 14,
              kMetal = 15, kWeight = 16, kCustomDate = 20, kAttachment = 24;

using Defaults = QList<std::pair<const char *, int>>;

// Two fields that go to one text field share it ("1" and "Dollar" make "1 Dollar"), which
// is why a value and its unit both point at Face Value. What has no field of its own here
// (diameter, period, catalogue prices, storage...) keeps its caption in the Notes.
const Defaults &openNumismatDefaults()
{
    static const Defaults defaults = {
        {"title", kDescription},   {"country", kCountry},    {"subjectshort", kShortNote},
        {"catalognum1", kCatalog}, {"grade", kCondition},    {"year", kMinted},
        {"value", kFaceValue},     {"unit", kFaceValue},     {"payprice", kCost},
        {"variety", kVariety},     {"series", kCategory},    {"type", kType},
        {"mint", kMint},           {"mintmark", kMint},      {"material", kMetal},
        {"weight", kWeight},       {"paydate", kCustomDate}, {"url", kAttachment},
    };
    return defaults;
}

const Defaults &tellicoDefaults()
{
    static const Defaults defaults = {
        {"title", kDescription},  {"country", kCountry}, {"grade", kCondition}, {"year", kMinted},
        {"denomination", kFaceValue}, {"currency", kFaceValue}, {"pur_price", kCost},
        {"type", kType},       {"mintmark", kMint},   {"pur_date", kCustomDate},
    };
    return defaults;
}

const Defaults &gcstarDefaults()
{
    static const Defaults defaults = {
        {"name", kDescription},   {"country", kCountry},   {"condition", kCondition}, {"year", kMinted},
        {"value", kFaceValue},    {"currency", kFaceValue}, {"catalogue1", kCatalog}, {"estimate", kMarketValue},
        {"series", kCategory},    {"type", kType},          {"metal", kMetal},        {"weight", kWeight},
        {"website", kAttachment},
    };
    return defaults;
}

const Defaults *defaultsOf(const QString &formatName)
{
    if (formatName == u"OpenNumismat")
        return &openNumismatDefaults();
    if (formatName == u"Tellico")
        return &tellicoDefaults();
    if (formatName == u"GCstar")
        return &gcstarDefaults();
    return nullptr;
}

// One line per remembered choice: format, source key and field number, tab-separated.
QList<QStringList> readLines(const QString &path)
{
    QList<QStringList> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QStringList parts = QString::fromUtf8(line).split(u'\t');
        if (parts.size() == 3)
            lines << parts;
    }
    return lines;
}

}  // namespace

QList<int> mappableFields()
{
    QList<int> fields;
    for (int field = 1; field <= 24; ++field)
        if (field != 10)
            fields << field;
    return fields;
}

FieldMapping defaultMapping(const QString &formatName, const QList<SourceField> &fields)
{
    FieldMapping mapping;
    const Defaults *defaults = defaultsOf(formatName);
    for (const SourceField &field : fields) {
        int target = kToNotes;
        if (defaults)
            for (const auto &[key, number] : *defaults)
                if (field.key == QLatin1String(key))
                    target = number;
        mapping.setTarget(field.key, target);
    }
    return mapping;
}

QString RememberedMappings::path() const
{
    return QDir(folder_).filePath(QString::fromLatin1(kMappingFile));
}

FieldMapping RememberedMappings::mappingFor(const QString &formatName, const QList<SourceField> &fields) const
{
    FieldMapping mapping = defaultMapping(formatName, fields);
    const QList<int> allowed = mappableFields();
    for (const QStringList &line : readLines(path())) {
        bool number = false;
        const int target = line[2].toInt(&number);
        if (line[0] == formatName && number && (target == kToNotes || allowed.contains(target))
            && mapping.targets().contains(line[1]))
            mapping.setTarget(line[1], target);
    }
    return mapping;
}

bool RememberedMappings::remember(const QString &formatName, const FieldMapping &mapping, Prompt &prompt) const
{
    QByteArray bytes;
    for (const QStringList &line : readLines(path()))
        if (line[0] != formatName)
            bytes += line.join(u'\t').toUtf8() + '\n';
    QStringList keys = mapping.targets().keys();
    keys.sort();
    for (const QString &key : keys)
        bytes += QStringLiteral("%1\t%2\t%3\n").arg(formatName, key).arg(mapping.targetOf(key)).toUtf8();
    const FileWritten written = writeWholeFile(path(), bytes);
    if (!written)
        prompt.inform(QStringLiteral("Could Not Save The Field Choices!!!\rThey are used for this import only."),
                      MessageKind::Warning, written.failure);
    return bool(written);
}

}  // namespace numora::collection
