#include "reports/report_definition.h"

#include "core/log_categories.h"
#include "core/value_stream.h"
#include "core/stored_code.h"
#include "print/default_paper.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace numora::reports {

namespace {

// Each half of an entry is stored biased, so an entry's first byte is never the 0 that
// ends the list.
constexpr int kEntryBias = 20;
constexpr int kJoinedFlag = 100;
constexpr qint32 kDefaultFontSize = 10;

quint16 lowHalf(quint32 cell) { return quint16(cell & 0xFFFFu); }
quint16 highHalf(quint32 cell) { return quint16(cell >> 16); }
quint32 makeCell(quint16 low, quint16 high) { return quint32(low) | (quint32(high) << 16); }

int clampedWidth(int width) { return std::clamp(width, 0, kMaxEntryWidth); }

// The numbers of the margin and sheet defaults, as the general format with at most three
// significant digits writes them, with the user's separator.
QString defaultLength(double value, QChar decimalSeparator)
{
    return QString::number(value, 'g', 3).replace(QLatin1Char('.'), decimalSeparator);
}

qint32 optionOrDefault(qint32 option, qint32 last)
{
    return option >= 0 && option <= last ? option : 0;
}

quint16 unbiased(qint16 stored)
{
    const int value = int(quint16(stored)) - kEntryBias;
    return quint16(std::max(value, 0));
}

void writeEntries(ValueWriter &writer, const std::vector<quint32> &cells)
{
    writer.beginList();
    for (const quint32 cell : cells) {
        writer.writeRawInt16(qint16(quint16(lowHalf(cell) + kEntryBias)));
        writer.writeRawInt16(qint16(quint16(highHalf(cell) + kEntryBias)));
    }
    writer.endList();
}

} // namespace

QChar decimalSeparatorOf(const QLocale &locale)
{
    const QString separator = locale.decimalPoint();
    return separator.isEmpty() ? QLatin1Char('.') : separator.front();
}

ReportDefinition ReportDefinition::forLocale(const QLocale &locale)
{
    ReportDefinition definition(decimalSeparatorOf(locale));
    if (print::defaultPaperOf(locale) == print::PaperCode::A4)
        definition.paper = PaperChoice::A4;
    return definition;
}

ReportDefinition::ReportDefinition(QChar decimalSeparator)
    : leftMargin(defaultLength(1, decimalSeparator)),
      rightMargin(leftMargin),
      topMargin(leftMargin),
      bottomMargin(leftMargin),
      pageHeight(defaultLength(8.5, decimalSeparator)),
      pageWidth(defaultLength(11, decimalSeparator))
{
}

void ReportDefinition::addEntry(int fieldIndex, int width)
{
    entries_.push_back(makeCell(quint16(fieldIndex), quint16(clampedWidth(width))));
}

void ReportDefinition::setJoined(int position, bool joined)
{
    if (position < 0 || position >= entryCount())
        return;
    quint32 &cell = entries_[size_t(position)];
    const quint16 low = lowHalf(cell);
    if (joined && low < kJoinedFlag)
        cell = makeCell(quint16(low + kJoinedFlag), highHalf(cell));
    else if (!joined && low >= kJoinedFlag)
        cell = makeCell(quint16(low - kJoinedFlag), highHalf(cell));
}

bool ReportDefinition::isJoined(int position) const
{
    return position >= 0 && position < entryCount() && lowHalf(entries_[size_t(position)]) >= kJoinedFlag;
}

int ReportDefinition::fieldIndex(int position) const
{
    if (position < 0 || position >= entryCount())
        return 0;
    const int low = lowHalf(entries_[size_t(position)]);
    return isJoined(position) ? low - kJoinedFlag : low;
}

int ReportDefinition::width(int position) const
{
    if (position < 0 || position >= entryCount())
        return 0;
    return highHalf(entries_[size_t(position)]);
}

void ReportDefinition::setWidth(int position, int width)
{
    if (position < 0 || position >= entryCount())
        return;
    quint32 &cell = entries_[size_t(position)];
    cell = makeCell(lowHalf(cell), quint16(clampedWidth(width)));
}

void ReportDefinition::removeEntriesFrom(int position)
{
    if (position >= 0 && position < entryCount())
        entries_.erase(entries_.begin() + position, entries_.end());
}

void ReportDefinition::write(ValueWriter &writer) const
{
    writer.writeShortText(name);
    writer.writeRawInt32(fieldNamesOption);
    writer.writeRawInt32(qint32(layout));
    writer.writeRawInt32(gridOption);
    writer.writeRawInt32(totalsOption);
    writer.writeShortText(reserved);
    writer.writeShortText(fontName);
    writer.writeRawUInt8(fontStyle);
    writer.writeRawInt32(fontSize);
    writer.writeShortText(leftMargin);
    writer.writeShortText(rightMargin);
    writer.writeShortText(topMargin);
    writer.writeShortText(bottomMargin);
    writer.writeShortText(pageHeight);
    writer.writeShortText(pageWidth);
    writer.writeRawInt32(qint32(paper));
    writer.writeRawInt32(orientation == print::Orientation::Landscape ? 1 : 0);
    writer.writeShortText(title);
    writer.writeRawInt32(qint32(titleOption));
    writer.writeRawInt32(qint32(pageNumberOption));
    writer.writeRawUInt8(quint8(unit));
    writer.writeRawInt32(fontColour);
    writeEntries(writer, entries_);
}

void ReportDefinition::read(ValueReader &reader)
{
    // Each field is set as soon as it is read, so damage further on keeps the fields
    // before it.
    name = reader.readShortText();
    fieldNamesOption = optionOrDefault(reader.readRawInt32(), 1);
    layout = codeOrDefault(reader.readRawInt32(), ReportLayout::Rows, ReportLayout::Columns);
    gridOption = optionOrDefault(reader.readRawInt32(), 1);
    totalsOption = optionOrDefault(reader.readRawInt32(), 1);
    reserved = reader.readShortText();
    fontName = reader.readShortText();
    fontStyle = reader.readRawUInt8();
    const qint32 size = reader.readRawInt32();
    // A size below 1 gives a line height of 0, which the layouts divide by.
    fontSize = size >= 1 ? size : kDefaultFontSize;
    leftMargin = reader.readShortText();
    rightMargin = reader.readShortText();
    topMargin = reader.readShortText();
    bottomMargin = reader.readShortText();
    pageHeight = reader.readShortText();
    pageWidth = reader.readShortText();
    paper = codeOrDefault(reader.readRawInt32(), PaperChoice::Custom, PaperChoice::Letter);
    orientation = reader.readRawInt32() == 1 ? print::Orientation::Landscape : print::Orientation::Portrait;
    title = reader.readShortText();
    titleOption = codeOrDefault(reader.readRawInt32(), TitleOption::AllPages, TitleOption::FirstPageOnly);
    pageNumberOption =
        codeOrDefault(reader.readRawInt32(), PageNumberOption::Bottom, PageNumberOption::Bottom);
    const quint8 storedUnit = reader.readRawUInt8();
    unit = storedUnit == quint8(MeasureUnit::Centimetres) ? MeasureUnit::Centimetres : MeasureUnit::Inches;
    fontColour = reader.readRawInt32();

    entries_.clear();
    reader.readListBegin();
    while (!reader.atListEnd()) {
        const quint16 low = unbiased(reader.readRawInt16());
        const quint16 high = unbiased(reader.readRawInt16());
        entries_.push_back(makeCell(low, high));
    }
    reader.readListEnd();
}

void ReportDefinition::loadCurrent(const QString &settingsFolder)
{
    entries_.clear();
    const QString path = QDir(settingsFolder).filePath(QLatin1String(kCurrentReportFile));
    const std::optional<QByteArray> bytes = readSettingsFile(path);
    if (!bytes) {
        qCInfo(lcSettings) << "no readable" << path << "- the report definition stays as it was";
        return;
    }
    ValueReader reader(*bytes);
    try {
        read(reader);
    } catch (const StreamError &error) {
        qCWarning(lcSettings) << path << "is damaged; the report definition keeps what was read before:"
                              << error.what();
    }
}

bool ReportDefinition::saveCurrent(const QString &settingsFolder) const
{
    ValueWriter writer;
    write(writer);
    return writeSettingsFile(QDir(settingsFolder).filePath(QLatin1String(kCurrentReportFile)), writer.bytes());
}

int convertedWidth(int width, MeasureUnit from, MeasureUnit to)
{
    if (from == to)
        return clampedWidth(width);
    const double factor = to == MeasureUnit::Centimetres ? 2.54 : 1 / 2.54;
    return clampedWidth(int(std::lround(width * factor)));
}

} // namespace numora::reports
