// Choosing a label type or a stock over real stock files in a program folder: the values
// shown in the dialog's unit, the stock kept or replaced by the first, and both failures
// of a stock file.

#include "reports/label_stock_choice.h"

#include "reports/label_stock.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace numora::reports {
namespace {

// Checks chooseStock against stock files written into a temporary folder. Each test writes a file
// with write, then calls choose, which passes that folder as the program folder. It then reads the
// returned StockChoice for its type, name list, chosen stock, sheet values and error. The European
// text lists three stocks but gives values for only one: L7999 has no section and L7001 has an
// empty one. L7160 mixes comma decimals with one point decimal (SpacingTop), so both forms must be
// read.
constexpr char kEurope[] = "[Index]\n"
                           "L7160\n"
                           "L7999\n"
                           "L7001\n"
                           "\n"
                           "[L7160]\n"
                           "Shape=Rectangle\n"
                           "PageOrientation=Landscape\n"
                           "Width=6,35\n"
                           "Height=3,81\n"
                           "SpacingWidth=6,604\n"
                           "SpacingHeight=3,81\n"
                           "SpacingLeft=0,72\n"
                           "SpacingTop=1.51\n"
                           "Across=3\n"
                           "Down=7\n"
                           "\n"
                           "[L7001]\n";

class LabelStockChoiceTest : public testing::Test {
protected:
    // ASSERT_TRUE in a void helper ends only this helper on failure. The file is flushed and
    // closed when the QFile goes out of scope.
    void write(const char *name, const QByteArray &text)
    {
        QFile file(folder.file(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // The separator defaults to a point; only the second call in the first test passes a comma.
    StockChoice choose(LabelType type, const char *wanted, MeasureUnit unit, QChar separator = u'.')
    {
        return chooseStock(type, QString::fromLatin1(wanted), folder.path(), unit, separator);
    }

    test::TempFolder folder;
};

TEST_F(LabelStockChoiceTest, AEuropeanStockIsShownInInches)
{
    write(kEuropeStockFile, kEurope);
    const StockChoice choice = choose(LabelType::AveryEurope, "AV 12_294", MeasureUnit::Inches);
    EXPECT_EQ(choice.type, LabelType::AveryEurope);
    EXPECT_TRUE(choice.error.isEmpty()) << choice.error.toStdString();
    EXPECT_EQ(choice.names, (QStringList{"L7160", "L7999", "L7001"}));
    EXPECT_EQ(choice.stockName, QStringLiteral("L7160")) << "a North American name is none of these: the first";
    ASSERT_TRUE(choice.sheet.has_value());
    // Each length is the centimetre figure divided by 2.54: 6,35 gives 2.5, 6,604 gives 2.6, 0,72
    // gives 0.283464566929134 and 1.51 gives 0.594488188976378. The counts 3 and 7 pass through
    // unchanged.
    EXPECT_EQ(choice.sheet->geometry, (SheetGeometryText{"2.5", "1.5", "2.6", "1.5", "0.283464566929134",
                                                         "0.594488188976378", "3", "7"}));
    EXPECT_EQ(choice.sheet->shape, LabelShape::Rectangle);
    EXPECT_EQ(choice.sheet->orientation, print::Orientation::Landscape);

    // Asking for the file's own unit with a comma keeps every value and swaps only the separator,
    // so 1.51 comes back as 1,51.
    const StockChoice same = choose(LabelType::AveryEurope, "L7160", MeasureUnit::Centimetres, u',');
    ASSERT_TRUE(same.sheet.has_value());
    EXPECT_EQ(same.sheet->geometry.labelWidth, QStringLiteral("6,35"));
    EXPECT_EQ(same.sheet->geometry.topMargin, QStringLiteral("1,51")) << "shown with the user's separator";
}

TEST_F(LabelStockChoiceTest, AFileThatCannotBeReadEmptiesTheListAndTurnsCustom)
{
    write(kNorthAmericaStockFile, "no index line\n");
    // The North American file exists but lacks its index line, while no European file was written.
    // Both reset the type to Custom and report the fixed message followed by the path of the file
    // tried.
    for (const LabelType type : {LabelType::AveryNorthAmerica, LabelType::AveryEurope}) { // bad, then missing
        const StockChoice choice = choose(type, "AV 12_294", MeasureUnit::Inches);
        EXPECT_EQ(choice.type, LabelType::Custom);
        EXPECT_TRUE(choice.names.isEmpty());
        EXPECT_FALSE(choice.sheet.has_value());
        EXPECT_EQ(choice.error, QString::fromLatin1(kCouldNotReadLabelFile) + stockFilePath(type, folder.path()));
    }
}

TEST_F(LabelStockChoiceTest, AStockWithoutParametersTurnsCustomAndKeepsTheList)
{
    write(kEuropeStockFile, kEurope);
    for (const char *stock : {"L7999", "L7001"}) { // no section, an empty one
        const StockChoice choice = choose(LabelType::AveryEurope, stock, MeasureUnit::Centimetres);
        EXPECT_EQ(choice.type, LabelType::Custom) << stock;
        // Unlike a failed file, a failed sheet keeps the full name list, and the stock that was
        // asked for stays selected.
        EXPECT_EQ(choice.names.size(), 3);
        EXPECT_EQ(choice.stockName, QString::fromLatin1(stock));
        EXPECT_FALSE(choice.sheet.has_value());
        EXPECT_EQ(choice.error, QString::fromLatin1(kCouldNotReadLabelParameters));
    }
}

} // namespace
} // namespace numora::reports
