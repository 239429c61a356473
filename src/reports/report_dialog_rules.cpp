#include "reports/report_dialog_rules.h"

#include "core/prompt.h"
#include "print/default_paper.h"
#include "reports/report_settings.h"

#include <algorithm>
#include <cmath>

namespace numora::reports {

namespace {

constexpr double kCentimetresPerInch = 2.54;
// Lengths that differ by less are the same: 11 − 5 − 5 is one unit, not a hair less.
constexpr double kLengthTolerance = 1e-9;

double factorTo(MeasureUnit unit)
{
    return unit == MeasureUnit::Centimetres ? kCentimetresPerInch : 1;
}

// A length field converted from one unit to the other; text that is no number stays.
QString convertedLength(const QString &text, double factor, QChar decimalSeparator)
{
    const std::optional<double> value = parseLength(text);
    return value ? lengthText(*value * factor, decimalSeparator) : text;
}

double lengthOr0(const QString &text) { return parseLength(text).value_or(0); }

} // namespace

QString normalisedNumber(const QString &text, QChar decimalSeparator)
{
    QString digits;
    qsizetype separatorAt = -1;
    for (const QChar c : text) {
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
        else if (c == u'.' || c == u',')
            separatorAt = digits.size();
    }
    if (separatorAt < 0)
        return digits;
    digits.insert(separatorAt, decimalSeparator);
    return separatorAt == 0 ? QStringLiteral("0") + digits : digits;
}

QString lengthText(double value, QChar decimalSeparator)
{
    return QString::number(value, 'g', 15).replace(u'.', decimalSeparator);
}

bool acceptsLengthCharacter(QChar typed, QChar decimalSeparator)
{
    return (typed >= u'0' && typed <= u'9') || typed == decimalSeparator || typed == u'\b'
           || typed == u'\t';
}

QString cutToTwoDecimals(const QString &text, QChar decimalSeparator)
{
    const qsizetype separatorAt = text.indexOf(decimalSeparator);
    return separatorAt >= 0 && text.size() - separatorAt - 1 > 2 ? text.left(separatorAt + 3)
                                                                 : text;
}

int widthOfText(const QString &text, QChar decimalSeparator)
{
    QString plain = text;
    plain.replace(decimalSeparator, u'.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return 0;
    return int(std::min(std::lround(value * 100), long(kMaxEntryWidth)));
}

std::optional<QSizeF> paperSheet(PaperChoice paper, MeasureUnit unit)
{
    const double inches = factorTo(unit);
    switch (paper) {
    case PaperChoice::Letter:
        return QSizeF(8.5 * inches, 11 * inches);
    case PaperChoice::Legal:
        return QSizeF(8.5 * inches, 14 * inches);
    case PaperChoice::A4:
        return unit == MeasureUnit::Centimetres
                   ? QSizeF(21, 29.7)
                   : QSizeF(21 / kCentimetresPerInch, 29.7 / kCentimetresPerInch);
    case PaperChoice::Envelope10:
        // Portrait as the printer takes it (narrow side across), so the margins are checked
        // against the sides it prints on; a landscape report turns it.
        return QSizeF(4.125 * inches, 9.5 * inches);
    case PaperChoice::Custom:
        break;
    }
    return std::nullopt;
}

namespace {

void fillPageSize(ReportDefinition &definition, QChar decimalSeparator)
{
    if (const std::optional<QSizeF> sheet = paperSheet(definition.paper, definition.unit)) {
        definition.pageWidth = lengthText(sheet->width(), decimalSeparator);
        definition.pageHeight = lengthText(sheet->height(), decimalSeparator);
    }
}

} // namespace

void normaliseForDialog(ReportDefinition &definition, QChar decimalSeparator)
{
    for (QString *number :
         {&definition.leftMargin, &definition.rightMargin, &definition.topMargin,
          &definition.bottomMargin, &definition.pageWidth, &definition.pageHeight})
        *number = normalisedNumber(*number, decimalSeparator);
    fillPageSize(definition, decimalSeparator);
}

int widthInUnit(int width, MeasureUnit from, MeasureUnit to)
{
    return convertedWidth(width, from, to);
}

void changeUnit(ReportDefinition &definition, MeasureUnit to, QChar decimalSeparator)
{
    const MeasureUnit from = definition.unit;
    if (from == to)
        return;
    const double factor = factorTo(to) / factorTo(from);
    for (QString *length :
         {&definition.leftMargin, &definition.rightMargin, &definition.topMargin,
          &definition.bottomMargin, &definition.pageWidth, &definition.pageHeight})
        *length = convertedLength(*length, factor, decimalSeparator);
    for (int position = 0; position < definition.entryCount(); ++position)
        if (!definition.isJoined(position))
            definition.setWidth(position, widthInUnit(definition.width(position), from, to));
    definition.unit = to;
    fillPageSize(definition, decimalSeparator);
}

QString fontStyleText(quint8 style)
{
    QString text;
    if (style & 1)
        text += QStringLiteral("Bold ");
    if (style & 2)
        text += QStringLiteral("Italic ");
    if (style & 4)
        text += QStringLiteral("Underline ");
    if (style & 8)
        text += QStringLiteral("Strikeout");
    return text.isEmpty() ? QStringLiteral("Regular") : text;
}

bool totalsOffered(const std::vector<EntryKind> &fieldKinds)
{
    return std::find(fieldKinds.begin(), fieldKinds.end(), EntryKind::Number) != fieldKinds.end();
}

GridChoice gridFor(ReportLayout layout)
{
    return layout == ReportLayout::Rows ? GridChoice{.gridOption = 1, .enabled = false}
                                        : GridChoice{.gridOption = 0, .enabled = true};
}

bool widthShown(ReportLayout layout, const FieldListEditor &editor)
{
    const int entry = editor.currentEntry();
    return layout == ReportLayout::Columns && entry >= 0 && !editor.entries()[size_t(entry)].joined;
}

QSizeF shownSheet(const ReportDefinition &definition)
{
    return paperSheet(definition.paper, definition.unit)
        .value_or(QSizeF(lengthOr0(definition.pageWidth), lengthOr0(definition.pageHeight)));
}

QRectF sheetPictureRect(const QRectF &box, QSizeF sheet, print::Orientation orientation)
{
    if (!(sheet.width() > 0 && sheet.height() > 0) || box.isEmpty())
        return {};
    if (orientation == print::Orientation::Landscape)
        sheet.transpose();
    const QSizeF size = sheet.scaled(box.size(), Qt::KeepAspectRatio);
    QRectF rect(QPointF(), size);
    rect.moveCenter(box.center());
    return rect;
}

std::optional<QString> marginWarning(const ReportDefinition &definition)
{
    std::vector<const QString *> lengths{&definition.leftMargin, &definition.rightMargin, &definition.topMargin,
                                         &definition.bottomMargin};
    if (definition.paper == PaperChoice::Custom)
        lengths.insert(lengths.end(), {&definition.pageWidth, &definition.pageHeight});
    for (const QString *length : lengths)
        if (!length->trimmed().isEmpty() && !parseLength(*length))
            return QString::fromLatin1(kLengthNotANumberMessage);
    const QSizeF inches = shownSheet(definition) / factorTo(definition.unit);
    if (std::max(inches.width(), inches.height()) > print::kLargestSheetInches + kLengthTolerance)
        return QString::fromLatin1(kPageTooLargeMessage);
    QSizeF sheet = shownSheet(definition);
    if (definition.orientation == print::Orientation::Landscape)
        sheet.transpose();
    const auto tooSmall = [](double printable) { return printable < 1 - kLengthTolerance; };
    if (tooSmall(sheet.width() - lengthOr0(definition.leftMargin)
                 - lengthOr0(definition.rightMargin)))
        return QString::fromLatin1(kWidthMarginsMessage);
    if (tooSmall(sheet.height() - lengthOr0(definition.topMargin)
                 - lengthOr0(definition.bottomMargin)))
        return QString::fromLatin1(kHeightMarginsMessage);
    return std::nullopt;
}

} // namespace numora::reports
