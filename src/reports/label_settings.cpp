#include "reports/label_settings.h"

#include "print/default_paper.h"
#include "reports/report_settings.h"

#include <algorithm>

namespace numora::reports {

namespace {

constexpr double kCentimetresPerInch = 2.54;
constexpr int kDefaultBodyFontSize = 10;
constexpr int kDefaultHeaderFontSize = 8;
// Lengths typed in centimetres come back a hair off in inches.
constexpr double kLengthTolerance = 1e-9;
// The page size gives inches to two places: A4's 11.6929 is 11.69.
constexpr double kPaperTolerance = 0.01;

print::PaperCode paperCodeOf(LabelPaper paper)
{
    switch (paper) {
    case LabelPaper::Letter:
        return print::PaperCode::Letter;
    case LabelPaper::Legal:
        return print::PaperCode::Legal;
    case LabelPaper::A4:
        return print::PaperCode::A4;
    case LabelPaper::Custom:
        return print::PaperCode::Custom;
    }
    return print::PaperCode::Letter;
}

print::LabelOutline outlineOf(LabelShape shape)
{
    switch (shape) {
    case LabelShape::RoundRect:
        return print::LabelOutline::RoundRect;
    case LabelShape::Rectangle:
        return print::LabelOutline::Rectangle;
    case LabelShape::Round:
        return print::LabelOutline::Ellipse;
    }
    return print::LabelOutline::RoundRect;
}

} // namespace

int labelCount(const QString &text)
{
    bool ok = false;
    const int count = text.trimmed().toInt(&ok);
    return ok ? count : 0;
}

qint64 printFromNumber(const QString &text)
{
    QString digits = text.trimmed();
    digits.removeIf([](QChar c) {
        return c == u',' || c == u'.' || c == u'\'' || c == u' ' || c == QChar(0x00A0)
               || c == QChar(0x202F);
    });
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok);
    return ok && number >= 1 ? number : 1;
}

LabelSettings LabelSettings::of(const LabelDefinition &definition)
{
    const double perUnit =
        definition.unit == MeasureUnit::Centimetres ? 1 / kCentimetresPerInch : 1;
    LabelSettings settings;
    const auto inches = [perUnit, &settings](const QString &text) {
        const std::optional<double> length = parseLength(text);
        if (!length && !text.trimmed().isEmpty())
            settings.lengthNotANumber = true;
        return length.value_or(0) * perUnit;
    };

    settings.page.paper = paperCodeOf(definition.paper);
    if (settings.page.paper == print::PaperCode::Custom)
        settings.page.customInches =
            QSizeF(inches(definition.pageWidth), inches(definition.pageHeight));
    settings.page.orientation = definition.orientation;
    settings.page.margins = {.left = 0, .top = 0, .right = 0, .bottom = 0};

    settings.sheet.labelSize =
        QSizeF(inches(definition.labelWidth), inches(definition.labelHeight));
    settings.sheet.pitch =
        QSizeF(inches(definition.horizontalPitch), inches(definition.verticalPitch));
    settings.sheet.firstLabel =
        QPointF(inches(definition.leftPageMargin), inches(definition.topPageMargin));
    settings.sheet.across = labelCount(definition.labelsAcross);
    settings.sheet.down = labelCount(definition.labelsDown);
    settings.sheet.outline = outlineOf(definition.shape);
    settings.firstPosition = printFromNumber(definition.printFromLabel) - 1;
    settings.recordsPerLabel = std::clamp(definition.recordsPerLabel, 1, kMaxRecordsPerLabel);

    settings.bodyFont = storedFont(definition.bodyFontName, definition.bodyFontSize,
                                   definition.bodyFontStyle, kDefaultBodyFontSize);
    settings.bodyColour = colourOfStoredValue(definition.bodyFontColour);
    settings.bodyMargin =
        QPointF(inches(definition.bodyLeftMargin), inches(definition.bodyTopMargin));
    settings.headerFont = storedFont(definition.headerFontName, definition.headerFontSize,
                                     definition.headerFontStyle, kDefaultHeaderFontSize);
    settings.headerColour = colourOfStoredValue(definition.headerFontColour);
    settings.headerMargin =
        QPointF(inches(definition.headerLeftMargin), inches(definition.headerTopMargin));
    settings.headerLines = definition.headerLines;
    settings.logoFile = definition.logoFile;
    settings.logoPlace = QPointF(inches(definition.logoLeft), inches(definition.logoTop));
    return settings;
}

QString LabelSettings::refusal() const
{
    if (!(sheet.labelSize.width() > 0 && sheet.labelSize.height() > 0))
        return QString::fromLatin1(kLabelSizeRefused);
    if (sheet.across < 1 || sheet.down < 1)
        return QString::fromLatin1(kLabelCountsRefused);
    if (lengthNotANumber)
        return QString::fromLatin1(kLabelLengthNotANumber);
    if (page.paper == print::PaperCode::Custom
        && std::max(page.customInches.width(), page.customInches.height()) > print::kLargestSheetInches)
        return QString::fromLatin1(kLabelPaperTooLarge);
    // A pitch matters only between two labels: one column may have any.
    if (sheet.across > 1 && sheet.pitch.width() < sheet.labelSize.width() - kLengthTolerance)
        return QString::fromLatin1(kLabelsOverlapAcross);
    if (sheet.down > 1 && sheet.pitch.height() < sheet.labelSize.height() - kLengthTolerance)
        return QString::fromLatin1(kLabelsOverlapDown);
    QSizeF paper = print::pageSizeOf(page.paper, page.customInches).size(QPageSize::Inch);
    if (page.orientation == print::Orientation::Landscape)
        paper.transpose();
    const QRectF lastLabel = sheet.labelRect(sheet.positions() - 1);
    if (lastLabel.right() > paper.width() + kPaperTolerance)
        return QString::fromLatin1(kLabelsWiderThanPaper);
    if (lastLabel.bottom() > paper.height() + kPaperTolerance)
        return QString::fromLatin1(kLabelsTallerThanPaper);
    if (firstPosition >= sheet.positions())
        return QString::fromLatin1(kPrintFromRefused).arg(sheet.positions());
    return {};
}

} // namespace numora::reports
