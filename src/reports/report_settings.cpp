/*
 * Turns a ReportDefinition into ReportSettings in inches and plain flags, and supplies the helpers
 * for lengths, fonts and colours. ReportSettings::of works out inchesPerUnit first, because every
 * length converts through it. It then reads paper, orientation, margins, font, colour, title and
 * options, putting a default in place of any value outside its range. inchesOf and sheetSideOf
 * differ only in whether zero is accepted.
 */
#include "reports/report_settings.h"

#include <cmath>

namespace numora::reports {

namespace {

constexpr double kCentimetresPerInch = 2.54;
constexpr int kDefaultFontSize = 10;
constexpr double kDefaultMargin = 1;       // in the definition's unit, as its default text
constexpr double kDefaultSheetWidth = 8.5; // inches: a Letter sheet stands in for a custom
constexpr double kDefaultSheetHeight = 11; // sheet whose sides are no number

print::PaperCode paperCodeOf(PaperChoice choice)
{
    switch (choice) {
    case PaperChoice::Letter:
        return print::PaperCode::Letter;
    case PaperChoice::Legal:
        return print::PaperCode::Legal;
    case PaperChoice::A4:
        return print::PaperCode::A4;
    case PaperChoice::Envelope10:
        return print::PaperCode::Envelope10;
    case PaperChoice::Custom:
        return print::PaperCode::Custom;
    }
    // Reached only for a value outside the enum, which a damaged file can hold; such a job prints
    // on Letter.
    return print::PaperCode::Letter;
}

// A positive length in inches, or `fallback` (in inches) for text that is no such number.
double inchesOf(const QString &text, double inchesPerUnit, double fallback)
{
    const std::optional<double> value = parseLength(text);
    // Zero is accepted, so a margin can be 0; negative text and text that is no number take the
    // fallback. Example in centimetres: "2,54" parses to 2.54 and times 1/2.54 gives 1 inch.
    return value && *value >= 0 ? *value * inchesPerUnit : fallback;
}

double sheetSideOf(const QString &text, double inchesPerUnit, double fallback)
{
    const std::optional<double> value = parseLength(text);
    // A side must be above zero; 0 falls back to the Letter side, as text that is no number does.
    return value && *value > 0 ? *value * inchesPerUnit : fallback;
}

} // namespace

std::optional<double> parseLength(const QString &text)
{
    QString plain = text.trimmed();
    plain.replace(u',', u'.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    // Infinity and NaN parse but are refused, so no length can be infinite or NaN.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

print::FontSpec storedFont(const QString &name, qint32 size, quint8 style, int defaultSize)
{
    print::FontSpec font;
    font.family = name.isEmpty() ? QStringLiteral("Arial") : name;
    // A size below 1 gives lines of no height, and lines left divides by that height.
    font.pointSize = size >= 1 ? size : defaultSize;
    // Example: style 5 sets bits 1 and 4, giving a bold, underlined font.
    font.bold = (style & 1) != 0;
    font.italic = (style & 2) != 0;
    font.underline = (style & 4) != 0;
    font.strikeOut = (style & 8) != 0;
    return font;
}

QColor colourOfStoredValue(qint32 value)
{
    // The low byte is red, then green, then blue; the top byte is ignored. Example: 0x000080FF
    // gives red 255, green 128, blue 0.
    const auto bits = quint32(value);
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

ReportSettings ReportSettings::of(const ReportDefinition &definition)
{
    ReportSettings settings;
    settings.inchesPerUnit =
        definition.unit == MeasureUnit::Centimetres ? 1 / kCentimetresPerInch : 1;
    const double perUnit = settings.inchesPerUnit;

    settings.page.paper = paperCodeOf(definition.paper);
    if (settings.page.paper == print::PaperCode::Custom)
        settings.page.customInches =
            QSizeF(sheetSideOf(definition.pageWidth, perUnit, kDefaultSheetWidth),
                   sheetSideOf(definition.pageHeight, perUnit, kDefaultSheetHeight));
    // Any stored orientation other than Landscape, including one out of range, prints portrait.
    settings.page.orientation = definition.orientation == print::Orientation::Landscape
                                    ? print::Orientation::Landscape
                                    : print::Orientation::Portrait;
    // The default is one unit: 1 inch, or 1 cm (about 0.39 inch).
    const double defaultMargin = kDefaultMargin * perUnit;
    settings.page.margins = {.left = inchesOf(definition.leftMargin, perUnit, defaultMargin),
                             .top = inchesOf(definition.topMargin, perUnit, defaultMargin),
                             .right = inchesOf(definition.rightMargin, perUnit, defaultMargin),
                             .bottom = inchesOf(definition.bottomMargin, perUnit, defaultMargin)};

    settings.bodyFont = storedFont(definition.fontName, definition.fontSize, definition.fontStyle,
                                   kDefaultFontSize);
    settings.bodyColour = colourOfStoredValue(definition.fontColour);

    // A longer title is cut to its first 31 characters.
    settings.title = definition.title.left(kMaxTitleLength);
    settings.titleOnAllPages = definition.titleOption == TitleOption::AllPages;
    // A value outside the three named options leaves the Bottom default in place.
    switch (definition.pageNumberOption) {
    case PageNumberOption::None:
    case PageNumberOption::Top:
    case PageNumberOption::Bottom:
        settings.pageNumber = definition.pageNumberOption;
        break;
    }
    // Any layout code other than Rows prints in columns.
    settings.layout =
        definition.layout == ReportLayout::Rows ? ReportLayout::Rows : ReportLayout::Columns;
    // Each option is "print" at 0, its default; only 1 switches it off.
    settings.printFieldNames = definition.fieldNamesOption != 1;
    settings.printGrid = definition.gridOption != 1;
    settings.printTotals = definition.totalsOption != 1;
    return settings;
}

} // namespace numora::reports
