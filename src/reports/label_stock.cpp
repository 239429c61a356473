/*
 * Reads a stock label file into an ordered list of stock names and one key/value section per
 * stock, then turns a named section into a StockSheet whose lengths stay text. read checks the
 * size and the "[Index]" first line before parse walks the lines. sheet looks a stock up by its
 * lower-cased name. shownIn converts the six lengths into the dialog's unit through
 * convertedLength, and applyTo copies a sheet into a LabelDefinition. stockFilePath picks the file
 * from the label type through stockFileName.
 */
#include "reports/label_stock.h"

#include "core/log_categories.h"
#include "core/regular_file.h"
#include "reports/report_settings.h"
#include "store/folder_lookup.h"

namespace numora::reports {

namespace {

// A stock file is a few kilobytes; anything far larger is no stock file.
constexpr qint64 kMaxStockFileBytes = 1 << 20;
// With 15 significant digits, 'g' drops floating-point noise, so a product such as
// 0.99999999999999989 prints as 1.
constexpr int kSignificantDigits = 15;
constexpr double kCentimetresPerInch = 2.54;
const QString kIndexLine = QStringLiteral("[Index]");

// Both separators a file may use become the user's; for example "2.5" with ',' gives "2,5".
QString withSeparator(QString number, QChar decimalSeparator)
{
    for (QChar &c : number) {
        if (c == u'.' || c == u',')
            c = decimalSeparator;
    }
    return number;
}

} // namespace

QString convertedLength(const QString &text, MeasureUnit from, MeasureUnit to,
                        QChar decimalSeparator)
{
    // Equal units skip parsing, so text that is no number comes back trimmed rather than empty.
    if (from == to)
        return withSeparator(text.trimmed(), decimalSeparator);
    const std::optional<double> value = parseLength(text);
    if (!value)
        return {};
    // Equal units returned above, so the target unit alone picks the factor; for example 1.5
    // inches to centimetres gives 3.81.
    const double factor =
        to == MeasureUnit::Centimetres ? kCentimetresPerInch : 1 / kCentimetresPerInch;
    return withSeparator(QString::number(*value * factor, 'g', kSignificantDigits),
                         decimalSeparator);
}

StockSheet StockSheet::shownIn(MeasureUnit fileUnit, MeasureUnit unit, QChar decimalSeparator) const
{
    StockSheet shown = *this;
    // Steps over pointers to the six length members; labelsAcross and labelsDown keep the copied
    // text.
    for (QString StockSheet::*length :
         {&StockSheet::labelWidth, &StockSheet::labelHeight, &StockSheet::horizontalPitch,
          &StockSheet::verticalPitch, &StockSheet::leftPageMargin, &StockSheet::topPageMargin})
        shown.*length = convertedLength(this->*length, fileUnit, unit, decimalSeparator);
    return shown;
}

void StockSheet::applyTo(LabelDefinition &definition) const
{
    // Copies the text as it stands; nothing is converted or checked here.
    definition.shape = shape;
    definition.orientation = orientation;
    definition.labelWidth = labelWidth;
    definition.labelHeight = labelHeight;
    definition.horizontalPitch = horizontalPitch;
    definition.verticalPitch = verticalPitch;
    definition.leftPageMargin = leftPageMargin;
    definition.topPageMargin = topPageMargin;
    definition.labelsAcross = labelsAcross;
    definition.labelsDown = labelsDown;
}

QString stockFileName(LabelType type)
{
    switch (type) {
    case LabelType::AveryNorthAmerica:
        return QString::fromLatin1(kNorthAmericaStockFile);
    case LabelType::AveryEurope:
        return QString::fromLatin1(kEuropeStockFile);
    case LabelType::Custom:
        break;
    }
    // Custom has no stock file; the empty name makes stockFilePath return an empty path.
    return {};
}

MeasureUnit stockFileUnit(LabelType type)
{
    return type == LabelType::AveryEurope ? MeasureUnit::Centimetres : MeasureUnit::Inches;
}

QString stockFilePath(LabelType type, const QString &programFolder)
{
    const QString name = stockFileName(type);
    return name.isEmpty() ? QString() : store::resolveInFolder(programFolder, name);
}

std::optional<LabelStockFile> LabelStockFile::read(const QString &path)
{
    // Nothing comes back when readRegularFile does not deliver the file within kMaxStockFileBytes.
    const std::optional<QByteArray> bytes = readRegularFile(path, kMaxStockFileBytes);
    if (!bytes)
        return std::nullopt;
    QString text = QString::fromUtf8(*bytes);
    if (text.startsWith(QChar::ByteOrderMark)) // as some Windows editors save it
        text.remove(0, 1);
    // Only the first line is checked, with the '\r' of a CRLF ending chopped, so "[Index]\r\n"
    // passes but " [Index]" or "[index]" does not.
    QString firstLine = text.section(u'\n', 0, 0);
    if (firstLine.endsWith(u'\r'))
        firstLine.chop(1);
    if (firstLine != kIndexLine) {
        qCWarning(lcSettings) << path << "does not start with" << kIndexLine;
        return std::nullopt;
    }
    return parse(text);
}

LabelStockFile LabelStockFile::parse(const QString &text)
{
    LabelStockFile file;
    // Splits on '\n' only; the trimming below removes a CRLF's '\r'.
    const QStringList lines = text.split(u'\n');
    qsizetype at = 1; // after "[Index]"
    // Every name up to the end of the index, the file's very last line included.
    for (; at < lines.size(); ++at) {
        const QString name = lines[at].trimmed();
        if (name.isEmpty() || name.startsWith(u'['))
            break;
        file.names_ << name;
    }
    // Stays null until the first section header, so key lines before any header are dropped.
    Section *section = nullptr;
    for (; at < lines.size(); ++at) {
        const QString line = lines[at].trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // The name is trimmed and lower-cased, so "[ Avery 5160 ]" becomes "avery 5160".
            // operator[] creates the section, and a repeated header reuses it, so a later key
            // replaces the earlier value through insert.
            section = &file.sections_[line.mid(1, line.size() - 2).trimmed().toLower()];
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Skips lines without '=', lines whose key would be empty ("=5"), and comments starting
        // with ';'.
        if (!section || equals <= 0 || line.startsWith(u';'))
            continue;
        // Only the key is lower-cased; the value keeps its case, which matters for Shape and
        // PageOrientation.
        section->insert(line.left(equals).trimmed().toLower(), line.mid(equals + 1).trimmed());
    }
    return file;
}

std::optional<StockSheet> LabelStockFile::sheet(const QString &name) const
{
    // A header without keys counts as missing. The lookup is lower-cased, so "AVERY 5160" finds
    // "[Avery 5160]".
    const auto found = sections_.constFind(name.trimmed().toLower());
    if (found == sections_.cend() || found->isEmpty())
        return std::nullopt;
    const Section &values = *found;
    const auto value = [&values](const char *key) {
        return values.value(QString::fromLatin1(key).toLower());
    };
    StockSheet sheet;
    // The comparison is case-sensitive: "round", an unknown value or a missing key all give
    // RoundRect.
    const QString shape = value("Shape");
    sheet.shape = shape == QLatin1String("Round")       ? LabelShape::Round
                  : shape == QLatin1String("Rectangle") ? LabelShape::Rectangle
                                                        : LabelShape::RoundRect;
    // Only exactly "Landscape" gives landscape; anything else is portrait.
    sheet.orientation = value("PageOrientation") == QLatin1String("Landscape")
                            ? print::Orientation::Landscape
                            : print::Orientation::Portrait;
    // A missing key reads as an empty string, the default of QHash::value.
    sheet.labelWidth = value("Width");
    sheet.labelHeight = value("Height");
    sheet.horizontalPitch = value("SpacingWidth");
    sheet.verticalPitch = value("SpacingHeight");
    sheet.leftPageMargin = value("SpacingLeft");
    sheet.topPageMargin = value("SpacingTop");
    sheet.labelsAcross = value("Across");
    sheet.labelsDown = value("Down");
    return sheet;
}

} // namespace numora::reports
