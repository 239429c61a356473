#include "reports/label_dialog_rules.h"

#include "core/prompt.h"
#include "reports/label_stock.h"
#include "reports/report_dialog_rules.h"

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

std::optional<PageSizeText> paperPageSize(LabelPaper paper, MeasureUnit unit, QChar separator)
{
    // The label codes are the report's without its envelope.
    static constexpr PaperChoice kReportPaper[] = {PaperChoice::Letter, PaperChoice::Legal, PaperChoice::A4,
                                                   PaperChoice::Custom};
    const std::optional<QSizeF> sheet = paperSheet(kReportPaper[std::clamp(int(paper), 0, 3)], unit);
    if (!sheet)
        return std::nullopt;
    return PageSizeText{lengthText(sheet->width(), separator), lengthText(sheet->height(), separator)};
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
        return acceptsLengthCharacter(typed, separator);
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

bool isLogoFile(const QString &path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

} // namespace numora::reports
