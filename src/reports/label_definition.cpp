#include "reports/label_definition.h"

#include "core/log_categories.h"
#include "core/value_stream.h"
#include "core/stored_code.h"
#include "print/default_paper.h"

#include <algorithm>
#include <optional>

namespace numora::reports {

namespace {

// Each entry is stored biased, so that most entries' first byte is not the 0 that ends
// the list; storedLabelEntries() keeps the rest from it.
constexpr qint32 kEntryBias = 20;
constexpr qint32 kLineFactor = 100;
// 100 x line modulo 256 repeats every 64 lines.
constexpr qint32 kLineClasses = 64;
constexpr qint32 kDefaultBodyFontSize = 10;
constexpr qint32 kDefaultHeaderFontSize = 8;
// An empty text line's length byte would end the list of lines; a space prints the same.
constexpr char kEmptyLineStored[] = " ";

QString withSeparator(const char *number, QChar decimalSeparator)
{
    return QString::fromLatin1(number).replace(QLatin1Char('.'), decimalSeparator);
}

bool endsList(qint32 value) { return ((value + kEntryBias) & 0xFF) == 0; }

// Fields 29 to 36, read apart so an older definition that ends before them keeps the
// defaults.
struct LaterFields {
    qint32 orientation = 0;
    quint8 unit = 0;
    qint32 headerFontColour = 0;
    qint32 bodyFontColour = 0;
    QString pageWidth, pageHeight;
    qint32 paper = 0;
    qint32 recordsPerLabel = 1;

    static LaterFields read(ValueReader &reader)
    {
        LaterFields later;
        later.orientation = reader.readRawInt32();
        later.unit = reader.readRawUInt8();
        later.headerFontColour = reader.readRawInt32();
        later.bodyFontColour = reader.readRawInt32();
        later.pageWidth = reader.readShortText();
        later.pageHeight = reader.readShortText();
        later.paper = reader.readRawInt32();
        later.recordsPerLabel = reader.readRawInt32();
        return later;
    }

    // Every writer stores these codes from radio buttons and a list: values outside them
    // are the bytes of whatever follows an older definition (the next template's name),
    // not fields of this one.
    bool plausible() const
    {
        return (orientation == 0 || orientation == 1) && unit <= 1 && paper >= 0
               && paper <= qint32(LabelPaper::Custom);
    }
};

std::optional<LaterFields> readLaterFields(ValueReader &reader)
{
    // A copy reads ahead, so a definition without these fields leaves the reader where
    // the next template or the list's end begins.
    ValueReader ahead = reader;
    try {
        LaterFields later = LaterFields::read(ahead);
        if (!later.plausible())
            return std::nullopt;
        reader = ahead;
        return later;
    } catch (const StreamError &) {
        return std::nullopt;
    }
}

} // namespace

LabelDefinition LabelDefinition::forLocale(const QLocale &locale)
{
    LabelDefinition definition(decimalSeparatorOf(locale));
    if (print::defaultPaperOf(locale) == print::PaperCode::A4)
        definition.paper = LabelPaper::A4;
    return definition;
}

LabelDefinition::LabelDefinition(QChar decimalSeparator)
    : bodyLeftMargin(withSeparator("0.5", decimalSeparator)), bodyTopMargin(bodyLeftMargin),
      headerLeftMargin(withSeparator("0.2", decimalSeparator)), headerTopMargin(headerLeftMargin),
      logoLeft(withSeparator("2.0", decimalSeparator)), logoTop(headerLeftMargin)
{}

std::vector<qint32> storedLabelEntries(const std::vector<LabelEntry> &entries)
{
    std::vector<qint32> stored;
    stored.reserve(entries.size());
    qint32 line = 0;
    for (size_t first = 0; first < entries.size();) {
        size_t end = first + 1;
        while (end < entries.size() && entries[end].joined)
            ++end;
        const auto groupEndsList = [&](qint32 candidate) {
            return std::any_of(entries.begin() + qsizetype(first), entries.begin() + qsizetype(end),
                               [candidate](const LabelEntry &entry) {
                                   return endsList(candidate * kLineFactor + entry.fieldIndex);
                               });
        };
        ++line;
        // Only an index that is a multiple of 4 can give a 0 byte, on one of the 64
        // classes of lines: indexes below 100 rule out at most 25, so a free line is
        // always near. Indexes no field has could rule out all; then the first line
        // serves, as any other would.
        const qint32 free = line;
        for (qint32 tries = 0; tries < kLineClasses && groupEndsList(line); ++tries)
            ++line;
        if (groupEndsList(line))
            line = free;
        for (size_t i = first; i < end; ++i)
            stored.push_back(line * kLineFactor + entries[i].fieldIndex);
        first = end;
    }
    return stored;
}

void LabelDefinition::write(ValueWriter &writer) const
{
    writer.writeShortText(name);
    writer.beginList();
    for (const qint32 value : storedLabelEntries(entries))
        writer.writeRawInt32(value + kEntryBias);
    writer.endList();
    writer.writeRawInt32(qint32(labelType));
    writer.writeRawInt32(qint32(shape));
    writer.writeShortText(stockName);
    writer.writeShortText(labelWidth);
    writer.writeShortText(labelHeight);
    writer.writeShortText(horizontalPitch);
    writer.writeShortText(verticalPitch);
    writer.writeShortText(leftPageMargin);
    writer.writeShortText(topPageMargin);
    writer.writeShortText(labelsAcross);
    writer.writeShortText(labelsDown);
    writer.writeShortText(printFromLabel);
    writer.writeShortText(bodyLeftMargin);
    writer.writeShortText(bodyTopMargin);
    writer.writeShortText(bodyFontName);
    writer.writeRawUInt8(bodyFontStyle);
    writer.writeRawInt32(bodyFontSize);
    writer.beginList();
    for (const QString &line : headerLines)
        writer.writeShortText(line.isEmpty() ? QString::fromLatin1(kEmptyLineStored) : line);
    writer.endList();
    writer.writeShortText(headerLeftMargin);
    writer.writeShortText(headerTopMargin);
    writer.writeShortText(headerFontName);
    writer.writeRawUInt8(headerFontStyle);
    writer.writeRawInt32(headerFontSize);
    writer.writeShortText(logoFile);
    writer.writeShortText(logoLeft);
    writer.writeShortText(logoTop);
    writer.writeRawInt32(orientation == print::Orientation::Landscape ? 1 : 0);
    writer.writeRawUInt8(quint8(unit));
    writer.writeRawInt32(headerFontColour);
    writer.writeRawInt32(bodyFontColour);
    writer.writeShortText(pageWidth);
    writer.writeShortText(pageHeight);
    writer.writeRawInt32(qint32(paper));
    writer.writeRawInt32(recordsPerLabel);
}

void LabelDefinition::read(ValueReader &reader)
{
    // Each field is set as soon as it is read, so damage further on keeps the fields
    // before it.
    name = reader.readShortText();
    entries.clear();
    reader.readListBegin();
    // Only a line number equal to the one before marks a joined entry; gaps mean nothing.
    qint32 previousLine = 0;
    while (!reader.atListEnd()) {
        // Wraps rather than overflows on a damaged entry; the field number is checked where
        // it is used.
        const auto value = qint32(quint32(reader.readRawInt32()) - quint32(kEntryBias));
        const qint32 line = value / kLineFactor;
        entries.push_back({value % kLineFactor, !entries.empty() && line == previousLine});
        previousLine = line;
    }
    reader.readListEnd();
    labelType =
        codeOrDefault(reader.readRawInt32(), LabelType::Custom, LabelType::AveryNorthAmerica);
    shape = codeOrDefault(reader.readRawInt32(), LabelShape::Round, LabelShape::RoundRect);
    stockName = reader.readShortText();
    labelWidth = reader.readShortText();
    labelHeight = reader.readShortText();
    horizontalPitch = reader.readShortText();
    verticalPitch = reader.readShortText();
    leftPageMargin = reader.readShortText();
    topPageMargin = reader.readShortText();
    labelsAcross = reader.readShortText();
    labelsDown = reader.readShortText();
    printFromLabel = reader.readShortText();
    bodyLeftMargin = reader.readShortText();
    bodyTopMargin = reader.readShortText();
    bodyFontName = reader.readShortText();
    bodyFontStyle = reader.readRawUInt8();
    const qint32 bodySize = reader.readRawInt32();
    bodyFontSize = bodySize >= 1 ? bodySize : kDefaultBodyFontSize;
    headerLines.clear();
    reader.readListBegin();
    while (!reader.atListEnd())
        headerLines << reader.readShortText();
    reader.readListEnd();
    headerLeftMargin = reader.readShortText();
    headerTopMargin = reader.readShortText();
    headerFontName = reader.readShortText();
    headerFontStyle = reader.readRawUInt8();
    const qint32 headerSize = reader.readRawInt32();
    headerFontSize = headerSize >= 1 ? headerSize : kDefaultHeaderFontSize;
    logoFile = reader.readShortText();
    logoLeft = reader.readShortText();
    logoTop = reader.readShortText();

    const std::optional<LaterFields> later = readLaterFields(reader);
    if (!later) {
        qCInfo(lcSettings) << "label definition" << name
                           << "ends before the page and unit fields; they keep their defaults";
        return;
    }
    orientation =
        later->orientation == 1 ? print::Orientation::Landscape : print::Orientation::Portrait;
    unit = later->unit == 1 ? MeasureUnit::Centimetres : MeasureUnit::Inches;
    headerFontColour = later->headerFontColour;
    bodyFontColour = later->bodyFontColour;
    pageWidth = later->pageWidth;
    pageHeight = later->pageHeight;
    paper = LabelPaper(later->paper);
    recordsPerLabel = later->recordsPerLabel >= 1 && later->recordsPerLabel <= kMaxRecordsPerLabel
                          ? later->recordsPerLabel
                          : 1;
}

} // namespace numora::reports
