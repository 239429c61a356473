/*
 * Tests LabelStockFile, which reads a stock file's [Index] list of names and then the sheet values
 * from each named section. StockSheet holds those values as text. shownIn converts them from the
 * file's unit to the unit shown, and applyTo copies them into a LabelDefinition. The tests run
 * over the stock files in STOCK_FOLDER and over small texts that readText writes to a temporary
 * file.
 */
#include "reports/label_stock.h"

#include "reports/label_settings.h"
#include "reports/report_settings.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace numora::reports {
namespace {

using test::TempFolder;

// Writes the text to stock.ini in a fresh folder and reads it back, so parsing cases need no
// fixture files.
std::optional<LabelStockFile> readText(const QByteArray &text)
{
    TempFolder folder;
    test::writeFileBytes(folder.file("stock.ini"), text);
    return LabelStockFile::read(folder.file("stock.ini"));
}

// The shipped sheets must be usable as they are: every listed stock has its values, and
// its labels lie on its paper (Letter, or A4 for the European file).
TEST(LabelStockTest, ShippedSheetsAreCompleteAndFitTheirPaper)
{
    struct Shipped {
        LabelType type;
        QSizeF paper;
    };
    // Paper sizes are in each file's own unit: Letter is 8.5 × 11 inches and A4 is 21 × 29.7
    // centimetres.
    for (const Shipped &shipped : {Shipped{LabelType::AveryNorthAmerica, {8.5, 11}},
                                   Shipped{LabelType::AveryEurope, {21, 29.7}}}) {
        const QString path = stockFilePath(shipped.type, QStringLiteral(STOCK_FOLDER));
        SCOPED_TRACE(path.toStdString());
        const std::optional<LabelStockFile> file = LabelStockFile::read(path);
        ASSERT_TRUE(file);
        EXPECT_GE(file->names().size(), 10);
        for (const QString &name : file->names()) {
            SCOPED_TRACE(name.toStdString());
            const std::optional<StockSheet> sheet = file->sheet(name);
            ASSERT_TRUE(sheet);
            bool acrossOk = false, downOk = false;
            const int across = sheet->labelsAcross.toInt(&acrossOk);
            const int down = sheet->labelsDown.toInt(&downOk);
            ASSERT_TRUE(acrossOk && downOk && across > 0 && down > 0);
            // A value that fails to parse records a failure but counts as 0, so the remaining
            // checks still run for that sheet.
            const auto length = [](const QString &text) {
                const std::optional<double> value = parseLength(text);
                EXPECT_TRUE(value) << text.toStdString();
                return value.value_or(0);
            };
            EXPECT_GT(length(sheet->labelWidth), 0);
            EXPECT_GE(length(sheet->horizontalPitch), length(sheet->labelWidth));
            EXPECT_GE(length(sheet->verticalPitch), length(sheet->labelHeight));
            // The last label's right edge is the left margin, plus one pitch per column after the
            // first, plus one label width. For L7160 that is 0.72 + 2 × 6.604 + 6.35 = 20.278 cm,
            // inside A4's 21. The 1e-9 allows for floating-point rounding.
            const double right = length(sheet->leftPageMargin)
                                 + (across - 1) * length(sheet->horizontalPitch)
                                 + length(sheet->labelWidth);
            const double bottom = length(sheet->topPageMargin)
                                  + (down - 1) * length(sheet->verticalPitch)
                                  + length(sheet->labelHeight);
            EXPECT_LE(right, shipped.paper.width() + 1e-9);
            EXPECT_LE(bottom, shipped.paper.height() + 1e-9);
            // ... and the printout takes them so.
            LabelDefinition onItsPaper;
            // The definition takes the file's unit and paper so that the settings judge the sheet
            // as it would be printed; the test expects no refusal text.
            onItsPaper.unit = stockFileUnit(shipped.type);
            onItsPaper.paper = shipped.type == LabelType::AveryEurope ? LabelPaper::A4 : LabelPaper::Letter;
            sheet->applyTo(onItsPaper);
            EXPECT_EQ(LabelSettings::of(onItsPaper).refusal(), QString());
        }
    }
    const std::optional<LabelStockFile> northAmerica = LabelStockFile::read(
        stockFilePath(LabelType::AveryNorthAmerica, QStringLiteral(STOCK_FOLDER)));
    ASSERT_TRUE(northAmerica);
    // The North American file must also list kDefaultStockName.
    EXPECT_TRUE(northAmerica->names().contains(QString::fromLatin1(kDefaultStockName)));
}

TEST(LabelStockTest, IndexNamesRunToAnEmptyLineASectionOrTheFilesLastLine)
{
    struct Case {
        const char *name;
        QByteArray text;
        QStringList names;
    };
    // The list stops at the first empty line (so C is not a name), at the next section header, or
    // at the end of the file, with or without a final line break. CRLF endings are read too, and
    // an index with no names is still a readable file.
    const Case cases[] = {
        {"empty line", "[Index]\nA\nB\n\nC\n[A]\nWidth=1\n", {"A", "B"}},
        {"section", "[Index]\r\nA\r\n[A]\r\nWidth=1\r\n", {"A"}},
        {"last line without a line break", "[Index]\nA\nB", {"A", "B"}},
        {"last line with one", "[Index]\nA\nB\n", {"A", "B"}},
        {"nothing listed", "[Index]\n", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<LabelStockFile> file = readText(c.text);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->names(), c.names);
    }
}

TEST(LabelStockTest, FilesThatCannotBeReadGiveNothing)
{
    TempFolder folder;
    EXPECT_FALSE(LabelStockFile::read(folder.file("missing.ini")));
    // A line before [Index] makes a file unreadable, and so does the header in lower case, even
    // though section names elsewhere ignore case.
    EXPECT_FALSE(readText("; stock\n[Index]\nA\n"));
    EXPECT_FALSE(readText("[index]\nA\n"));
    // A folder path is not a readable file either.
    EXPECT_FALSE(LabelStockFile::read(folder.path()));
    // A FIFO is never opened for reading: that would wait for a writer for ever.
    const QString fifo = folder.file("fifo.ini");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(LabelStockFile::read(fifo));
    // Staying under a second shows that read returned without blocking on the FIFO.
    EXPECT_LT(timer.elapsed(), 1000);
}

TEST(LabelStockTest, SheetValuesFollowTheKeys)
{
    const std::optional<LabelStockFile> file =
        readText("[Index]\n"
                 "Round\nrounded\nWide\nBare\nNone\n"
                 "\n"
                 "[Round]\nShape=Round\nWidth=2,5\nAcross=3\n"
                 "[rounded]\nShape=round\nPageOrientation=landscape\n"
                 "[WIDE]\nshape=Rectangle\nPageOrientation=Landscape\n"
                 "SpacingLeft = 0.25 \nDown=10\n"
                 "[Bare]\n");
    ASSERT_TRUE(file);
    // Round has only three keys and still yields a sheet; only Bare, an empty section, and None,
    // with no section, give nothing.
    const std::optional<StockSheet> round = file->sheet(QStringLiteral("Round"));
    ASSERT_TRUE(round);
    EXPECT_EQ(round->shape, LabelShape::Round);
    EXPECT_EQ(round->labelWidth, QStringLiteral("2,5"));
    EXPECT_EQ(round->labelsAcross, QStringLiteral("3"));
    // Values compare exactly; section and key names ignore case, as INI files do.
    const std::optional<StockSheet> rounded = file->sheet(QStringLiteral("rounded"));
    ASSERT_TRUE(rounded);
    // Shape values match exactly: lower-case round is not Round and gives RoundRect, and
    // lower-case landscape leaves the orientation Portrait.
    EXPECT_EQ(rounded->shape, LabelShape::RoundRect);
    EXPECT_EQ(rounded->orientation, print::Orientation::Portrait);
    // The section is written [WIDE] and the key is lower-case shape, yet both are found; the
    // spaces around SpacingLeft's value are trimmed.
    const std::optional<StockSheet> wide = file->sheet(QStringLiteral("Wide"));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->shape, LabelShape::Rectangle);
    EXPECT_EQ(wide->orientation, print::Orientation::Landscape);
    EXPECT_EQ(wide->leftPageMargin, QStringLiteral("0.25"));
    EXPECT_EQ(wide->labelsDown, QStringLiteral("10"));
    // "Error! Could not read Label Parameters." for these two.
    EXPECT_FALSE(file->sheet(QStringLiteral("Bare")));
    EXPECT_FALSE(file->sheet(QStringLiteral("None")));
}

TEST(LabelStockTest, EuropeanStockIsShownInInches)
{
    const std::optional<LabelStockFile> file =
        LabelStockFile::read(stockFilePath(LabelType::AveryEurope, QStringLiteral(STOCK_FOLDER)));
    ASSERT_TRUE(file);
    const std::optional<StockSheet> sheet = file->sheet(QStringLiteral("L7160"));
    ASSERT_TRUE(sheet);
    const MeasureUnit fileUnit = stockFileUnit(LabelType::AveryEurope);
    // shownIn converts each length from the file's unit and writes it with the given separator;
    // counts such as labelsAcross are copied unchanged.
    const StockSheet inches = sheet->shownIn(fileUnit, MeasureUnit::Inches, u'.');
    EXPECT_EQ(inches.labelWidth, QStringLiteral("2.5"));  // 6,35 cm
    EXPECT_EQ(inches.labelHeight, QStringLiteral("1.5")); // 3,81 cm
    EXPECT_EQ(inches.horizontalPitch, QStringLiteral("2.6"));
    // 0.72 cm ÷ 2.54 gives 0.283464566929134 inches.
    EXPECT_EQ(inches.leftPageMargin, QStringLiteral("0.283464566929134"));
    EXPECT_EQ(inches.labelsAcross, QStringLiteral("3"));
    EXPECT_EQ(sheet->shownIn(fileUnit, MeasureUnit::Inches, u',').labelWidth,
              QStringLiteral("2,5"));
    // In its own unit only the separator changes.
    EXPECT_EQ(sheet->shownIn(fileUnit, MeasureUnit::Centimetres, u'.').labelWidth,
              QStringLiteral("6.35"));

    EXPECT_EQ(
        convertedLength(QStringLiteral("2.5"), MeasureUnit::Inches, MeasureUnit::Centimetres, u','),
        QStringLiteral("6,35"));
    // Text that is not a number converts to an empty string rather than to 0.
    EXPECT_EQ(
        convertedLength(QStringLiteral("abc"), MeasureUnit::Inches, MeasureUnit::Centimetres, u'.'),
        QString());

    LabelDefinition definition;
    inches.applyTo(definition);
    // applyTo copies the values as shown, in inches here, not the file's centimetres.
    EXPECT_EQ(definition.labelWidth, QStringLiteral("2.5"));
    EXPECT_EQ(definition.labelsDown, QStringLiteral("7"));
    EXPECT_EQ(definition.shape, LabelShape::RoundRect);
}

} // namespace
} // namespace numora::reports
