// The record form's rules that need no widgets: numbers typed as text, label texts, the
// page order file and the colours of a found field.

#include "mainwin/field_label_rules.h"
#include "mainwin/found_field_colours.h"
#include "mainwin/number_text.h"
#include "mainwin/page_order.h"
#include "support/temp_folder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace numora::mainwin;

namespace {

TEST(NumberFromText, KeepsOnlyDigitsAndTheRightmostSeparator)
{
    struct Case {
        const char *text;
        char separator;
        double expected;
    };
    const Case cases[] = {
        {"1234.5", '.', 1234.5},
        {"1,234.50 $", '.', 1234.5},
        {"1.234,5", ',', 1234.5},
        {"1.2.3", '.', 12.3}, // only the rightmost separator counts
        {"-12", '.', 12},     // signs are dropped with everything else
        {"abc", '.', 0},
        {"", '.', 0},
        {".", '.', 0},
        {"7.", '.', 7},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(numberFromText(QString::fromLatin1(c.text), QChar(c.separator)), c.expected) << c.text;
}

TEST(FieldLabelRules, RefusesBlankAndTakenTexts)
{
    const QStringList labels = {"Coin Description:", "Country:", "Short Note:"};
    struct Case {
        QString text;
        LabelCheck expected;
    };
    const Case cases[] = {
        {"", LabelCheck::Empty},
        {"  \t", LabelCheck::Empty},
        {"country:", LabelCheck::Duplicate},   // another field's label in other letter case
        {"Short Note:", LabelCheck::Duplicate}, // its own current text
        {"Nation:", LabelCheck::Accepted},
        {" Country:", LabelCheck::Accepted},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checkLabelText(c.text, labels), c.expected) << c.text.toStdString();
    EXPECT_EQ(labelRefusalMessage(LabelCheck::Empty), "Empty Labels are not Allowed!");
    EXPECT_EQ(labelRefusalMessage(LabelCheck::Duplicate), "Duplicate Labels are not Allowed!");
}

// A field-name template written for another number of fields: its names go to the fields
// that exist, in order, and fields it has no line for keep theirs.
TEST(FieldLabelRules, TemplateNamesGoToExistingFieldsOnly)
{
    const QStringList current = {"Description", "Country", "Year"};
    struct Case {
        const char *name;
        QStringList loaded;
        QStringList expected;
    };
    const Case cases[] = {
        {"same length", {"Name", "Land", "Minted"}, {"Name", "Land", "Minted"}},
        {"longer", {"Name", "Land", "Minted", "Extra", "More"}, {"Name", "Land", "Minted"}},
        {"shorter", {"Name"}, {"Name", "Country", "Year"}},
        {"empty", {}, current},
    };
    for (const Case &c : cases)
        EXPECT_EQ(namesForFields(current, c.loaded), c.expected) << c.name;
}

const QStringList kPages = {"Part 1", "Part 2", "Part 3", "Part 4"};

TEST(PageOrder, LineRearrangesThePages)
{
    struct Case {
        const char *line;
        QStringList expected;
    };
    const Case cases[] = {
        {"2134", {"Part 2", "Part 1", "Part 3", "Part 4"}},
        {"4321", {"Part 4", "Part 3", "Part 2", "Part 1"}},
        {"", kPages},
        {"9x", kPages},                                       // names no page
        {"43", {"Part 4", "Part 3", "Part 1", "Part 2"}},     // a short line moves what it names
        {"123412", kPages},                                   // characters past the last page
    };
    for (const Case &c : cases)
        EXPECT_EQ(orderedPageCaptions(kPages, QString::fromLatin1(c.line)), c.expected) << c.line;
    EXPECT_EQ(pageOrderLine({"Part 3", "Part 1", "Part 4", "Part 2"}), "3142");
}

TEST(PageOrder, FileIsNamedAfterTheRecordTableAndRoundTrips)
{
    numora::test::TempFolder folder;
    EXPECT_EQ(pageOrderFileName("data.dbf"), "data.tab");
    EXPECT_EQ(pageOrderFileName("data_12.dbf"), "data_12.tab");
    EXPECT_FALSE(readPageOrder(folder.path(), "data.dbf"));

    ASSERT_TRUE(writePageOrder(folder.path(), "data_12.dbf", "2134"));
    EXPECT_TRUE(QFile::exists(folder.file("data_12.tab")));
    EXPECT_EQ(readPageOrder(folder.path(), "data_12.dbf"), "2134");
    EXPECT_FALSE(readPageOrder(folder.path(), "data.dbf"));
}

// Whatever colours a scheme or a colour template gives the fields (every one of them is a
// palette colour), the found field's text reads on its mark; a currency colour that reads
// on it stays, so positive and negative amounts still look different.
TEST(FoundFieldColours, TheMarkedTextReadsOnTheMarkWhateverTheFieldsColours)
{
    using numora::settings::FieldStyle;
    QList<QColor> fieldTexts;
    for (int index = 0; index < numora::settings::kPaletteSize; ++index)
        fieldTexts << numora::settings::qColorFromBgr(numora::settings::paletteColour(index).bgr());
    fieldTexts << QColor(Qt::blue) << QColor(Qt::red) << QColor(Qt::yellow) << QColor(Qt::gray);
    for (const FieldStyle style : {FieldStyle::OneLine, FieldStyle::MultiLine, FieldStyle::Currency}) {
        for (const QColor &positive : fieldTexts) {
            const QColor negative = fieldTexts.value(fieldTexts.indexOf(positive) + 1, Qt::red);
            SCOPED_TRACE(QStringLiteral("style %1, text %2").arg(int(style)).arg(positive.name()).toStdString());
            const FoundFieldColours marked = foundFieldColours(style, positive, negative);
            EXPECT_EQ(marked.background, QColor(Qt::red));
            EXPECT_GE(numora::settings::contrastRatio(marked.text, marked.background), 4.5);
            EXPECT_GE(numora::settings::contrastRatio(marked.negativeText, marked.background), 4.5);
        }
    }
    struct Case {
        const char *what;
        FieldStyle style;
        QColor positive, negative;
        QColor text, negativeText;
    };
    const Case cases[] = {
        {"default currency colours, blue and red, do not read on red", FieldStyle::Currency, Qt::blue, Qt::red,
         Qt::black, Qt::black},
        {"currency colours that read on red stay", FieldStyle::Currency, Qt::black, QColor(0, 0, 64), Qt::black,
         QColor(0, 0, 64)},
        {"a one-line field's yellow would not read on red", FieldStyle::OneLine, Qt::blue, Qt::blue, Qt::black,
         Qt::black},
        {"nor would a memo's", FieldStyle::MultiLine, Qt::white, Qt::white, Qt::black, Qt::black},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const FoundFieldColours marked = foundFieldColours(c.style, c.positive, c.negative);
        EXPECT_EQ(marked.text, c.text);
        EXPECT_EQ(marked.negativeText, c.negativeText);
    }
}

} // namespace
