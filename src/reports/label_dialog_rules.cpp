#include "reports/label_dialog_rules.h"

#include <QFileInfo>

#include <algorithm>

#include <cmath>

namespace numora::reports {

namespace {

constexpr double kCentimetresPerInch = 2.54;

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool isWholeNumber(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isDigit);
}

} // namespace

QString normalisedDecimal(const QString &text, QChar separator)
{
    QString digits;
    qsizetype separatorAt = -1;
    for (const QChar c : text) {
        if (isDigit(c))
            digits += c;
        else if (c == QLatin1Char('.') || c == QLatin1Char(','))
            separatorAt = digits.size();
    }
    if (separatorAt < 0)
        return digits;
    return (separatorAt == 0 ? QStringLiteral("0") : digits.left(separatorAt)) + separator + digits.mid(separatorAt);
}

std::optional<double> lengthValue(const QString &text, QChar separator)
{
    QString plain = text.trimmed();
    if (separator != QLatin1Char('.')) {
        if (plain.contains(QLatin1Char('.')))
            return std::nullopt;
        plain.replace(separator, QLatin1Char('.'));
    }
    // Only digits and one point: toDouble would also take exponents, signs and "inf".
    if (plain.isEmpty() || plain.count(QLatin1Char('.')) > 1 ||
        !std::all_of(plain.begin(), plain.end(), [](QChar c) { return isDigit(c) || c == QLatin1Char('.'); }) ||
        plain == QLatin1String("."))
        return std::nullopt;
    return plain.toDouble();
}

QString lengthText(double value, QChar separator)
{
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        // Tiny or huge values: fixed notation, then the digits past the fifteenth
        // significant one (or trailing zeros) dropped.
        const int integerDigits = value == 0 ? 1 : std::max(1, int(std::floor(std::log10(std::fabs(value)))) + 1);
        text = QString::number(value, 'f', std::max(0, 15 - integerDigits));
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
    }
    text.replace(QLatin1Char('.'), separator);
    return text;
}

double unitFactor(MeasureUnit from, MeasureUnit to)
{
    if (from == to)
        return 1;
    return to == MeasureUnit::Centimetres ? kCentimetresPerInch : 1 / kCentimetresPerInch;
}

QString convertedLength(const QString &text, MeasureUnit from, MeasureUnit to, QChar separator)
{
    const std::optional<double> value = lengthValue(text, separator);
    if (from == to || !value)
        return text;
    return lengthText(*value * unitFactor(from, to), separator);
}

std::optional<PageSizeText> paperPageSize(LabelPaper paper, MeasureUnit unit, QChar separator)
{
    struct Sheet {
        double width;
        double height;
        MeasureUnit unit;
    };
    Sheet sheet{};
    switch (paper) {
    case LabelPaper::Letter:
        sheet = {8.5, 11, MeasureUnit::Inches};
        break;
    case LabelPaper::Legal:
        sheet = {8.5, 14, MeasureUnit::Inches};
        break;
    case LabelPaper::A4:
        sheet = {21, 29.7, MeasureUnit::Centimetres};
        break;
    case LabelPaper::Custom:
        return std::nullopt;
    }
    const double factor = unitFactor(sheet.unit, unit);
    return PageSizeText{lengthText(sheet.width * factor, separator), lengthText(sheet.height * factor, separator)};
}

SheetGeometryText swappedForOrientation(const SheetGeometryText &geometry)
{
    return {geometry.labelHeight, geometry.labelWidth, geometry.verticalPitch, geometry.horizontalPitch,
            geometry.topMargin,   geometry.leftMargin, geometry.down,          geometry.across};
}

SheetGeometryText convertedGeometry(const SheetGeometryText &geometry, MeasureUnit from, MeasureUnit to,
                                    QChar separator)
{
    const auto convert = [&](const QString &text) { return convertedLength(text, from, to, separator); };
    return {convert(geometry.labelWidth),      convert(geometry.labelHeight), convert(geometry.horizontalPitch),
            convert(geometry.verticalPitch),   convert(geometry.leftMargin),  convert(geometry.topMargin),
            geometry.across,                   geometry.down};
}

SheetGeometryText stockGeometryShown(const SheetGeometryText &stock, MeasureUnit stockUnit, MeasureUnit shown,
                                     QChar separator)
{
    const auto normalise = [&](const QString &text) { return normalisedDecimal(text, separator); };
    const SheetGeometryText normalised{normalise(stock.labelWidth),      normalise(stock.labelHeight),
                                       normalise(stock.horizontalPitch), normalise(stock.verticalPitch),
                                       normalise(stock.leftMargin),      normalise(stock.topMargin),
                                       stock.across.trimmed(),           stock.down.trimmed()};
    return convertedGeometry(normalised, stockUnit, shown, separator);
}

bool acceptsTypedCharacter(TypedField field, QChar typed, QChar separator)
{
    if (isDigit(typed) || typed == QLatin1Char('\b'))
        return true;
    switch (field) {
    case TypedField::Length:
        return typed == separator || typed == QLatin1Char('\t');
    case TypedField::Count:
        return typed == QLatin1Char('\t');
    case TypedField::Spinner:
        return false;
    }
    return false;
}

int repairedSpinnerValue(const QString &text, SpinnerRange range)
{
    const QString trimmed = text.trimmed();
    if (!isWholeNumber(trimmed))
        return range.minimum;
    bool fits = false;
    const qlonglong value = trimmed.toLongLong(&fits);
    if (!fits || value > range.maximum) // too many digits for any number is past the top too
        return range.maximum;
    return std::max<int>(range.minimum, int(value));
}

LabelDialogControls labelDialogControls(LabelType type, LabelPaper paper, int entryCount)
{
    const bool custom = type == LabelType::Custom;
    return {!custom, custom, paper == LabelPaper::Custom, entryCount > 0};
}

std::optional<MeasureUnit> stockFileUnit(LabelType type)
{
    switch (type) {
    case LabelType::AveryNorthAmerica:
        return MeasureUnit::Inches;
    case LabelType::AveryEurope:
        return MeasureUnit::Centimetres;
    case LabelType::Custom:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> sheetProblem(const LabelDefinition &definition, QChar separator)
{
    const auto count = [](const QString &text) {
        const QString trimmed = text.trimmed();
        bool fits = false;
        const qlonglong value = isWholeNumber(trimmed) ? trimmed.toLongLong(&fits) : 0;
        // Capped so that across x down cannot overflow; no sheet comes near it.
        return fits ? std::min<qlonglong>(value, 1'000'000'000) : 0;
    };
    const qlonglong positions = count(definition.labelsAcross) * count(definition.labelsDown);
    if (positions < 1)
        return QString::fromLatin1(kNoLabelPositionsMessage);
    const auto positive = [separator](const QString &text) { return lengthValue(text, separator).value_or(0) > 0; };
    if (!positive(definition.labelWidth) || !positive(definition.labelHeight))
        return QString::fromLatin1(kNoLabelSizeMessage);
    if (count(definition.printFromLabel) > positions)
        return QString::fromLatin1(kPrintFromPastSheetMessage);
    return std::nullopt;
}

bool isLogoFile(const QString &path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

QString fontStyleText(quint8 style)
{
    static const char *const kNames[] = {"Bold ", "Italic ", "Underline ", "Strikeout"};
    QString text;
    for (int bit = 0; bit < 4; ++bit)
        if (style & (1 << bit))
            text += QLatin1String(kNames[bit]);
    return text.isEmpty() ? QStringLiteral("Regular") : text;
}

} // namespace numora::reports
