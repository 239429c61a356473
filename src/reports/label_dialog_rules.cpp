#include "reports/label_dialog_rules.h"

#include "reports/label_stock.h"
#include "reports/report_settings.h"

#include <QFileInfo>

#include <algorithm>

#include <cmath>

namespace numora::reports {

namespace {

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
    const auto shown = [&](double length) {
        return convertedLength(QString::number(length), sheet.unit, unit, separator);
    };
    return PageSizeText{shown(sheet.width), shown(sheet.height)};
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

std::optional<QString> sheetProblem(const LabelDefinition &definition)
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
    // Read as the label job reads them.
    const auto positive = [](const QString &text) { return parseLength(text).value_or(0) > 0; };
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
