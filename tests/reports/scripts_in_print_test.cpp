// Coin names in any script reach the paper: a record in Latin, Greek, Cyrillic, Arabic
// and Chinese and Japanese text printed to PDF as a report in both layouts and as labels,
// read back with pdftotext; and a character that no installed font has is told once,
// naming the record it is in, instead of vanishing from the page without a word.

#include "report_fixture.h"

#include "print/missing_glyphs.h"
#include "reports/label_run.h"
#include "reports/report_run.h"
#include "support/pdf_reading.h"
#include "support/temp_folder.h"
#include "support/writing_scripts.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace numora::reports {
namespace {

using test::ReportFixture;
namespace field = test::report_field;

using test::kScriptWords;
using test::uncoveredCharacter;

QString noticeFor(const QString &where)
{
    return QString::fromLatin1(print::kMissingGlyphsNotice).arg(where);
}

// Two labels across, five down, showing the description and the notes.
LabelDefinition twoAcross()
{
    LabelDefinition definition = LabelDefinition::forLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    definition.labelWidth = definition.horizontalPitch = QStringLiteral("4");
    definition.labelHeight = definition.verticalPitch = QStringLiteral("2");
    definition.leftPageMargin = definition.topPageMargin = QStringLiteral("0.25");
    definition.labelsAcross = QStringLiteral("2");
    definition.labelsDown = QStringLiteral("5");
    definition.bodyLeftMargin = definition.bodyTopMargin = QStringLiteral("0.1");
    definition.entries = {{field::Description, false}, {field::Notes, false}};
    return definition;
}

class ScriptsInPrintTest : public ::testing::Test {
protected:
    ScriptsInPrintTest()
    {
        fixture.definition.addEntry(field::Description, 300);
        fixture.definition.addEntry(field::Notes, 300);
    }

    ReportSources sources()
    {
        return {.table = fixture.table(),
                .fieldNames = fixture.fieldNames,
                .dateFormatOf = [](int) { return settings::DateFormat::MonthDayYear; },
                .today = QStringLiteral("12/13/2026"),
                .printStart = {},
                .printEnd = {}};
    }

    // The printouts a user makes of the table, each into a PDF file at `pdf`.
    struct Printout {
        const char *name;
        std::function<std::unique_ptr<SurfaceRun>(const QString &pdf)> start;
    };
    std::vector<Printout> printouts()
    {
        const auto report = [this](ReportLayout layout) {
            return [this, layout](const QString &pdf) -> std::unique_ptr<SurfaceRun> {
                ReportDefinition definition = fixture.definition;
                definition.layout = layout;
                return ReportRun::toPdf({.definition = definition}, sources(), pdf);
            };
        };
        return {{"report in rows", report(ReportLayout::Rows)},
                {"report in columns", report(ReportLayout::Columns)},
                {"labels", [this](const QString &pdf) -> std::unique_ptr<SurfaceRun> {
                     return LabelRun::toPdf({.definition = twoAcross()}, sources(), pdf);
                 }}};
    }

    ReportFixture fixture;
    test::TempFolder folder;
};

TEST_F(ScriptsInPrintTest, EveryScriptOfARecordIsInThePdf)
{
    if (!test::popplerInstalled())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    if (const QString missing = test::missingScriptFont(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    // Latin, Greek and Cyrillic in the description; the rest in the notes, a line each.
    // pdftotext reorders a line that mixes right-to-left and other text.
    const auto wordOf = [](size_t script) { return kScriptWords[script].word; };
    fixture.add({.description = QStringLiteral("%1 %2 %3").arg(wordOf(0), wordOf(1), wordOf(2)),
                 .notes = QStringLiteral("%1\n%2\n%3").arg(wordOf(3), wordOf(4), wordOf(5))});

    for (const Printout &printout : printouts()) {
        SCOPED_TRACE(printout.name);
        const QString pdf = folder.file(QStringLiteral("%1.pdf").arg(QString::fromLatin1(printout.name)));
        const print::PrintResult result = printout.start(pdf)->run({});
        ASSERT_EQ(result.outcome, print::PrintOutcome::Completed) << result.error.toStdString();
        EXPECT_EQ(result.notice, QString()) << "every character has a font here";
        const QString printed = test::pdfTypedText(pdf);
        for (const test::ScriptWord &word : kScriptWords)
            EXPECT_TRUE(printed.contains(word.word)) << word.script << " is missing from:\n"
                                                    << printed.toStdString();
    }
}

TEST_F(ScriptsInPrintTest, ACharacterNoFontHasIsToldOnceNamingItsFirstRecord)
{
    if (const QString drawn = test::uncoveredCharacterDrawn(); !drawn.isEmpty())
        GTEST_SKIP() << drawn.toStdString();
    fixture.add({.description = QStringLiteral("Morgan dollar")});
    fixture.add({.description = QStringLiteral("Trade dollar ") + uncoveredCharacter()});
    fixture.add({.description = QStringLiteral("Peace dollar"), .notes = uncoveredCharacter()});
    for (const Printout &printout : printouts()) {
        SCOPED_TRACE(printout.name);
        const QString pdf = folder.file(QStringLiteral("coins.pdf"));
        const print::PrintResult result = printout.start(pdf)->run({});
        ASSERT_EQ(result.outcome, print::PrintOutcome::Completed) << result.error.toStdString();
        EXPECT_EQ(result.notice, noticeFor(QStringLiteral("record 2 (Trade dollar %1)").arg(uncoveredCharacter())));
        // Naming the record took nothing from the printout: every coin is there, once.
        if (test::popplerInstalled()) {
            const QString printed = test::pdfText(pdf);
            for (const QString &coin : {QStringLiteral("Morgan dollar"), QStringLiteral("Trade dollar"),
                                       QStringLiteral("Peace dollar")})
                EXPECT_EQ(printed.count(coin), 1) << coin.toStdString() << " in:\n" << printed.toStdString();
        }
    }
}

// Titles and field names are the printout's own: a record is named only when its own
// text lacks a glyph, and the printout is named when only its own text does.
TEST_F(ScriptsInPrintTest, TheReportsOwnTextIsToldWithoutBlamingARecord)
{
    if (const QString drawn = test::uncoveredCharacterDrawn(); !drawn.isEmpty())
        GTEST_SKIP() << drawn.toStdString();
    const QString thisPrintout = QString::fromLatin1(print::kThisPrintout);
    struct Case {
        const char *what;
        QString title;
        QString fieldName;
        QString secondDescription;
        QString notice;
    };
    const Case cases[] = {
        {"all drawn", QStringLiteral("Dollars"), QStringLiteral("Description"), QStringLiteral("Peace"), QString()},
        {"title", QStringLiteral("Dollars ") + uncoveredCharacter(), QStringLiteral("Description"),
         QStringLiteral("Peace"), noticeFor(thisPrintout)},
        {"field name", QStringLiteral("Dollars"), QStringLiteral("Description ") + uncoveredCharacter(),
         QStringLiteral("Peace"), noticeFor(thisPrintout)},
        {"field name and record", QStringLiteral("Dollars"), uncoveredCharacter(), uncoveredCharacter(),
         noticeFor(QStringLiteral("record 2 (%1)").arg(uncoveredCharacter()))},
    };
    for (const Case &given : cases) {
        ReportFixture coins;
        coins.add({.description = QStringLiteral("Morgan")});
        coins.add({.description = given.secondDescription});
        coins.fieldNames[field::Description] = given.fieldName;
        coins.definition.title = given.title;
        coins.definition.addEntry(field::Description, 300);
        for (const ReportLayout layout : {ReportLayout::Rows, ReportLayout::Columns}) {
            coins.definition.layout = layout;
            const test::PrintedReport printed = coins.print();
            EXPECT_EQ(printed.result.notice, given.notice)
                << given.what << ", " << (layout == ReportLayout::Rows ? "rows" : "columns");
        }
    }
}

} // namespace
} // namespace numora::reports
