/*
 * Writes and reads a whole report definition in one fixed order, and loads or saves the current
 * one as a settings file. saveCurrent writes the signature and then every member. loadCurrent
 * checks the signature before read takes the members back in the same order, so write and read
 * must change together.
 */
#include "html/html_definition.h"

#include "core/log_categories.h"
#include "core/stored_code.h"
#include "core/value_stream.h"

#include <QDir>

#include <algorithm>

namespace numora::html {

namespace {

constexpr char kSignature[] = "@x9*3^";
constexpr quint8 kVersion = 1;

// Any nonzero byte counts as set.
bool readFlag(ValueReader &reader) { return reader.readRawUInt8() != 0; }

bool isAsciiLetter(quint8 stored)
{
    // Only plain ASCII letters pass; digits, dots, separators and bytes above 127 do not.
    return (stored >= 'a' && stored <= 'z') || (stored >= 'A' && stored <= 'Z');
}

// Pairs the link fields with the targets read so far, also when reading the targets
// fails part way.
void readLinks(ValueReader &reader, std::vector<LinkPair> &links)
{
    links.clear();
    QStringList fields;
    reader.readStringList(fields, text_bound::Name);
    QStringList targets;
    const auto pairUp = [&] {
        // Pairs stop at the shorter list: 3 fields and 2 targets give 2 pairs, and the third field
        // is dropped.
        for (qsizetype position = 0; position < std::min(fields.size(), targets.size()); ++position)
            links.push_back({fields[position], targets[position]});
    };
    try {
        reader.readStringList(targets, text_bound::Path);
    } catch (const StreamError &) {
        pairUp();
        throw;
    }
    pairUp();
}

} // namespace

void HtmlFileSignature::write(ValueWriter &writer)
{
    writer.writeShortText(QLatin1String(kSignature));
    writer.writeRawUInt8(kVersion);
}

bool HtmlFileSignature::read(ValueReader &reader)
{
    // Returns false before the version byte when the text differs, leaving the rest unread.
    if (reader.readShortTextBytes() != QByteArray(kSignature))
        return false;
    reader.readRawUInt8();
    return true;
}

QString nameLetter(quint8 stored)
{
    return isAsciiLetter(stored) ? QString(QLatin1Char(char(stored))) : QString();
}

const PageDefinition &HtmlReportDefinition::page(int level) const
{
    // Any level other than 0 and 1, such as 2 or -1, gives the third-level pages.
    return level == 0 ? mainPage : level == 1 ? secondLevelPages : thirdLevelPages;
}

PageDefinition &HtmlReportDefinition::page(int level)
{
    return level == 0 ? mainPage : level == 1 ? secondLevelPages : thirdLevelPages;
}

bool HtmlReportDefinition::dropVanishedFields(const QStringList &fieldNames)
{
    const auto vanished = [&fieldNames](const QString &fieldName) { return !fieldNames.contains(fieldName); };
    const bool fieldsDropped = fields.removeIf(vanished);
    // A pair goes when either its field or its target is no longer a field name.
    const bool linksDropped = std::erase_if(links, [&vanished](const LinkPair &pair) {
                                  return vanished(pair.field) || vanished(pair.target);
                              }) > 0;
    if (!fieldsDropped && !linksDropped)
        return false;
    // Both group positions are reset together, even when only a link pair went.
    groupBy1 = 0;
    groupBy2 = 0;
    // Without a group field no page level can list groups.
    levels = ReportLevels::One;
    return true;
}

void HtmlReportDefinition::useDefaultFolderIfEmpty(const QString &settingsFolder)
{
    // Only an empty folder is replaced; a folder the user typed stays as it is, whether it exists
    // or not.
    if (reportFolder.isEmpty())
        reportFolder = QDir(settingsFolder).filePath(QLatin1String(kDefaultReportFolderName));
}

void HtmlReportDefinition::write(ValueWriter &writer) const
{
    writer.writeString(name);
    writer.writeString(reportFolder);
    // The order here is the order read uses below; a member moved in one must move in the other.
    writer.writeRawUInt8(quint8(imageFormat));
    writer.writeRawUInt8(generateImageFiles ? 0 : 1);
    writer.writeRawUInt8(imageLetter);
    writer.writeRawUInt8(quint8(levels));
    writer.writeRawUInt8(groupBy1);
    writer.writeRawUInt8(groupBy2);
    writer.writeRawUInt8(secondLevelLetter);
    writer.writeRawUInt8(thirdLevelLetter);
    body.write(writer);
    mainPage.write(writer);
    secondLevelPages.write(writer);
    thirdLevelPages.write(writer);
    fields.write(writer);
    QStringList linkFields;
    QStringList targets;
    for (const LinkPair &pair : links) {
        linkFields << pair.field;
        targets << pair.target;
    }
    writer.writeStringList(linkFields);
    writer.writeStringList(targets);
    writer.writeStringList(description);
}

void HtmlReportDefinition::read(ValueReader &reader)
{
    name = reader.readString(text_bound::Name);
    reportFolder = reader.readString(text_bound::Path);
    imageFormat = codeOrDefault(reader.readRawUInt8(), ImageFormat::Jpeg, ImageFormat::Gif);
    generateImageFiles = !readFlag(reader);
    imageLetter = reader.readRawUInt8();
    levels = codeOrDefault(reader.readRawUInt8(), ReportLevels::Three, ReportLevels::One);
    groupBy1 = reader.readRawUInt8();
    groupBy2 = reader.readRawUInt8();
    secondLevelLetter = reader.readRawUInt8();
    thirdLevelLetter = reader.readRawUInt8();
    body.read(reader);
    mainPage.read(reader);
    secondLevelPages.read(reader);
    thirdLevelPages.read(reader);
    fields.read(reader);
    readLinks(reader, links);
    // The old description lines are dropped before reading, so they never mix with the new ones.
    description.clear();
    reader.readStringList(description, text_bound::Line);
}

bool HtmlReportDefinition::loadCurrent(const QString &settingsFolder)
{
    const QString path = QDir(settingsFolder).filePath(QLatin1String(kCurrentHtmlFile));
    const std::optional<QByteArray> bytes = readSettingsFile(path);
    if (!bytes) {
        // Only logged; no member has changed, since nothing was read.
        qCInfo(lcSettings) << "no readable" << path << "- the HTML report definition keeps its defaults";
        return false;
    }
    ValueReader reader(*bytes);
    try {
        // A foreign file is turned away before any member changes.
        if (!HtmlFileSignature::read(reader)) {
            qCWarning(lcSettings) << path << "is not an HTML report definition; ignored";
            return false;
        }
        read(reader);
        return true;
    } catch (const StreamError &error) {
        // Members read before the damage keep their new values, the others their old ones.
        qCWarning(lcSettings) << path << "is damaged; the HTML report definition keeps what was read before:"
                              << error.what();
        return false;
    }
}

bool HtmlReportDefinition::saveCurrent(const QString &settingsFolder) const
{
    ValueWriter writer;
    // The signature goes first, so loadCurrent can tell this file from a foreign one.
    HtmlFileSignature::write(writer);
    write(writer);
    return writeSettingsFile(QDir(settingsFolder).filePath(QLatin1String(kCurrentHtmlFile)), writer.bytes());
}

} // namespace numora::html
