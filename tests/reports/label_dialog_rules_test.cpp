#include "reports/label_dialog_rules.h"

#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace numora::reports {
namespace {

constexpr QChar kPoint = QLatin1Char('.');
constexpr QChar kComma = QLatin1Char(',');
constexpr MeasureUnit kInches = MeasureUnit::Inches;
constexpr MeasureUnit kCm = MeasureUnit::Centimetres;

TEST(LabelDialogRules, DecimalsAreShownWithTheUsersSeparator)
{
    struct Case {
        const char *text;
        QChar separator;
        const char *shown;
    };
    const Case cases[] = {
        {"1,5", kPoint, "1.5"}, {",5", kPoint, "0.5"},   {"1.2.3", kPoint, "12.3"}, {"abc", kPoint, ""},
        {"2.0", kComma, "2,0"}, {"0.5", kComma, "0,5"},  {"12", kPoint, "12"},      {"", kPoint, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(normalisedDecimal(QString::fromLatin1(c.text), c.separator), QString::fromLatin1(c.shown)) << c.text;
}

TEST(LabelDialogRules, OnlyNumbersInTheUsersFormAreLengths)
{
    EXPECT_EQ(lengthValue(QStringLiteral("2.5"), kPoint), 2.5);
    EXPECT_EQ(lengthValue(QStringLiteral("2,5"), kComma), 2.5);
    EXPECT_EQ(lengthValue(QStringLiteral(",5"), kComma), 0.5);
    for (const char *text : {"", "2,5", "1e3", "-1", "inf", "1.2.3", "."})
        EXPECT_FALSE(lengthValue(QString::fromLatin1(text), kPoint).has_value()) << text;
}

TEST(LabelDialogRules, ConversionsKeepFifteenSignificantDigitsAndComeBack)
{
    EXPECT_EQ(convertedLength(QStringLiteral("21"), kCm, kInches, kPoint), QStringLiteral("8.26771653543307"));
    EXPECT_EQ(convertedLength(QStringLiteral("8.26771653543307"), kInches, kCm, kPoint), QStringLiteral("21"));
    EXPECT_EQ(convertedLength(QStringLiteral("0,5"), kInches, kCm, kComma), QStringLiteral("1,27"));
    EXPECT_EQ(convertedLength(QStringLiteral("0.00001"), kCm, kInches, kPoint), QStringLiteral("0.00000393700787"))
        << "no exponent form in a field that refuses the letter e";
    for (const char *kept : {"", "abc", "1,5"}) // "1,5" is no number under "."
        EXPECT_EQ(convertedLength(QString::fromLatin1(kept), kInches, kCm, kPoint), QString::fromLatin1(kept));
    EXPECT_EQ(convertedLength(QStringLiteral("3.3"), kCm, kCm, kPoint), QStringLiteral("3.3"));
}

TEST(LabelDialogRules, PaperSizesAreExactInTheirOwnUnit)
{
    struct Case {
        LabelPaper paper;
        MeasureUnit unit;
        PageSizeText size;
    };
    const Case cases[] = {
        {LabelPaper::Letter, kInches, {"8.5", "11"}},
        {LabelPaper::Letter, kCm, {"21.59", "27.94"}},
        {LabelPaper::Legal, kInches, {"8.5", "14"}},
        {LabelPaper::Legal, kCm, {"21.59", "35.56"}},
        {LabelPaper::A4, kCm, {"21", "29.7"}},
        {LabelPaper::A4, kInches, {"8.26771653543307", "11.6929133858268"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(paperPageSize(c.paper, c.unit, kPoint), c.size) << int(c.paper) << int(c.unit);
    EXPECT_EQ(paperPageSize(LabelPaper::A4, kCm, kComma), (PageSizeText{"21", "29,7"}));
    EXPECT_FALSE(paperPageSize(LabelPaper::Custom, kInches, kPoint).has_value());
}

const SheetGeometryText kEuropeStock{"6.35", "3,81", "6.6", "3.81", "0.72", "1.51", "3", "7"};

TEST(LabelDialogRules, AStockSheetIsShownInTheDialogsUnit)
{
    EXPECT_EQ(stockGeometryShown(kEuropeStock, kCm, kInches, kPoint),
              (SheetGeometryText{"2.5", "1.5", "2.59842519685039", "1.5", "0.283464566929134",
                                 "0.594488188976378", "3", "7"}));
    EXPECT_EQ(stockGeometryShown(kEuropeStock, kCm, kCm, kComma),
              (SheetGeometryText{"6,35", "3,81", "6,6", "3,81", "0,72", "1,51", "3", "7"}))
        << "the same unit: only the separator changes";
    const SheetGeometryText northAmerica{"2.625", "1", "2.75", "1", "0.1875", "0.5", "3", "10"};
    EXPECT_EQ(stockGeometryShown(northAmerica, kInches, kCm, kPoint).labelWidth, QStringLiteral("6.6675"));
}

TEST(LabelDialogRules, TurningTheSheetSwapsEachPairAndTurningBackRestoresIt)
{
    const SheetGeometryText geometry{"1", "2", "3", "4", "5", "6", "7", "8"};
    EXPECT_EQ(swappedForOrientation(geometry), (SheetGeometryText{"2", "1", "4", "3", "6", "5", "8", "7"}));
    EXPECT_EQ(swappedForOrientation(swappedForOrientation(geometry)), geometry);
}

TEST(LabelDialogRules, TheCountsAreNoLengths)
{
    const SheetGeometryText geometry{"1", "2", "3", "4", "5", "6", "10", "20"};
    const SheetGeometryText converted = convertedGeometry(geometry, kInches, kCm, kPoint);
    EXPECT_EQ(converted, (SheetGeometryText{"2.54", "5.08", "7.62", "10.16", "12.7", "15.24", "10", "20"}));
    EXPECT_EQ(convertedGeometry(converted, kCm, kInches, kPoint), geometry);
}

TEST(LabelDialogRules, EachFieldTakesItsOwnCharacters)
{
    struct Case {
        TypedField field;
        QChar separator;
        const char *accepted;
        const char *refused;
    };
    const Case cases[] = {
        {TypedField::Length, kPoint, "0123456789.\b\t", ",-e a+"},
        {TypedField::Length, kComma, "09,\b\t", ".-"},
        {TypedField::Count, kPoint, "0123456789\b\t", ".,- "},
        {TypedField::Spinner, kPoint, "0123456789\b", ".,\t-+ "},
    };
    for (const Case &c : cases) {
        for (const char *key = c.accepted; *key; ++key)
            EXPECT_TRUE(acceptsTypedCharacter(c.field, QLatin1Char(*key), c.separator)) << int(c.field) << *key;
        for (const char *key = c.refused; *key; ++key)
            EXPECT_FALSE(acceptsTypedCharacter(c.field, QLatin1Char(*key), c.separator)) << int(c.field) << *key;
    }
    EXPECT_FALSE(acceptsTypedCharacter(TypedField::Count, QChar(0x0663), kPoint)) << "an Arabic-Indic three";
}

TEST(LabelDialogRules, ASpinnerLeftWithNoWholeNumberIsRepaired)
{
    struct Case {
        const char *text;
        int copies;
    };
    const Case cases[] = {
        {"3", 3},   {"", 1},      {"abc", 1}, {"1.5", 1}, {"-2", 1}, {"0", 1},
        {" 7 ", 7}, {"1000", 999}, {"99999999999999999999", 999},
    };
    for (const Case &c : cases)
        EXPECT_EQ(repairedSpinnerValue(QString::fromLatin1(c.text), kCopiesRange), c.copies) << c.text;
    EXPECT_EQ(repairedSpinnerValue(QStringLiteral("150"), kRecordsPerLabelRange), 99);
}

TEST(LabelDialogRules, TheLabelTypeAndThePaperDecideWhatIsEditable)
{
    struct Case {
        LabelType type;
        LabelPaper paper;
        int entries;
        LabelDialogControls controls;
    };
    const Case cases[] = {
        {LabelType::AveryNorthAmerica, LabelPaper::Letter, 0, {true, false, false, false}},
        {LabelType::AveryEurope, LabelPaper::Custom, 2, {true, false, true, true}},
        {LabelType::Custom, LabelPaper::A4, 1, {false, true, false, true}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(labelDialogControls(c.type, c.paper, c.entries), c.controls) << int(c.type);
    EXPECT_EQ(stockFileUnit(LabelType::AveryNorthAmerica), kInches);
    EXPECT_EQ(stockFileUnit(LabelType::AveryEurope), kCm);
    EXPECT_FALSE(stockFileUnit(LabelType::Custom).has_value());
}

TEST(LabelDialogRules, SheetsThatWouldNeverEndOrComeOutBlankAreRefused)
{
    struct Case {
        const char *across, *down, *width, *height, *printFrom;
        const char *problem; // nullptr: printable
    };
    const Case cases[] = {
        {"3", "10", "2.625", "1", "1", nullptr},
        {"3", "10", "2.625", "1", "30", nullptr},
        {"3", "10", "2.625", "1", "31", kPrintFromPastSheetMessage},
        {"", "10", "2.625", "1", "1", kNoLabelPositionsMessage},
        {"3", "0", "2.625", "1", "1", kNoLabelPositionsMessage},
        {"3", "2.5", "2.625", "1", "1", kNoLabelPositionsMessage},
        {"99999999999999999999", "3", "2.625", "1", "1", kNoLabelPositionsMessage},
        {"3", "10", "0", "1", "1", kNoLabelSizeMessage},
        {"3", "10", "2.625", "", "1", kNoLabelSizeMessage},
        {"3", "10", "abc", "1", "1", kNoLabelSizeMessage},
    };
    for (const Case &c : cases) {
        LabelDefinition definition;
        definition.labelsAcross = QString::fromLatin1(c.across);
        definition.labelsDown = QString::fromLatin1(c.down);
        definition.labelWidth = QString::fromLatin1(c.width);
        definition.labelHeight = QString::fromLatin1(c.height);
        definition.printFromLabel = QString::fromLatin1(c.printFrom);
        const std::optional<QString> problem = sheetProblem(definition, kPoint);
        if (c.problem)
            EXPECT_EQ(problem, QString::fromLatin1(c.problem)) << c.across << " " << c.down << " " << c.width;
        else
            EXPECT_FALSE(problem.has_value()) << problem->toStdString();
    }
}

TEST(LabelDialogRules, OnlyARegularFileIsALogo)
{
    const test::TempFolder temp;
    const QString folder = temp.path();
    const QString bitmap = temp.file(QStringLiteral("logo.BMP"));
    QFile file(bitmap);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString fifo = temp.file(QStringLiteral("pipe.bmp"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = temp.file(QStringLiteral("link.bmp"));
    ASSERT_TRUE(QFile::link(fifo, link));
    EXPECT_TRUE(isLogoFile(bitmap));
    for (const QString &refused : {fifo, link, folder, temp.file(QStringLiteral("missing.bmp")), QString()})
        EXPECT_FALSE(isLogoFile(refused)) << refused.toStdString();
}

TEST(LabelDialogRules, FontStylesAreNamedBitByBit)
{
    EXPECT_EQ(fontStyleText(0), QStringLiteral("Regular"));
    EXPECT_EQ(fontStyleText(1), QStringLiteral("Bold "));
    EXPECT_EQ(fontStyleText(1 | 2 | 4 | 8), QStringLiteral("Bold Italic Underline Strikeout"));
    EXPECT_EQ(fontStyleText(2 | 8), QStringLiteral("Italic Strikeout"));
}

} // namespace
} // namespace numora::reports
