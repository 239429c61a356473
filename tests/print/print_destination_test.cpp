// The run's print destination: what dialogs open on, as printers come and go.

#include "print/print_destination.h"

#include <gtest/gtest.h>

using namespace numora::print;

namespace {

const QStringList kTwoPrinters{QStringLiteral("Office"), QStringLiteral("Laser")};

TEST(PrintDestination, PdfFileIsAlwaysTheLastChoice)
{
    EXPECT_EQ(destinationChoices({}), QStringList{QStringLiteral("PDF File")});
    EXPECT_EQ(destinationChoices(kTwoPrinters),
              (QStringList{QStringLiteral("Office"), QStringLiteral("Laser"),
                           QStringLiteral("PDF File")}));
    EXPECT_EQ(destinationAt(1, kTwoPrinters), PrintDestination{QStringLiteral("Laser")});
    EXPECT_TRUE(destinationAt(2, kTwoPrinters).isPdfFile());
    EXPECT_EQ(choiceIndex(PrintDestination{QStringLiteral("Laser")}, kTwoPrinters), 1);
    EXPECT_EQ(choiceIndex(PrintDestination{QStringLiteral("Gone")}, kTwoPrinters), 2);
}

TEST(PrintDestination, OpensOnTheRunsChoiceThenTheDefaultPrinterThenPdf)
{
    struct Case {
        const char *what;
        std::optional<PrintDestination> chosen;
        QStringList printers;
        QString systemDefault;
        PrintDestination expected;
    };
    const PrintDestination laser{QStringLiteral("Laser")};
    const PrintDestination office{QStringLiteral("Office")};
    const Case cases[] = {
        {"no printers", std::nullopt, {}, {}, PrintDestination{}},
        {"the system's default", std::nullopt, kTwoPrinters, QStringLiteral("Laser"), laser},
        {"a default not installed", std::nullopt, kTwoPrinters, QStringLiteral("Gone"),
         PrintDestination{}},
        {"printers but no default", std::nullopt, kTwoPrinters, {}, PrintDestination{}},
        {"the run's printer", office, kTwoPrinters, QStringLiteral("Laser"), office},
        {"the run's PDF file over the default", PrintDestination{}, kTwoPrinters,
         QStringLiteral("Laser"), PrintDestination{}},
        {"the run's printer removed", PrintDestination{QStringLiteral("Gone")}, kTwoPrinters,
         QStringLiteral("Laser"), laser},
    };
    for (const Case &c : cases) {
        RunDestination run;
        if (c.chosen)
            run.choose(*c.chosen);
        EXPECT_EQ(run.current(c.printers, c.systemDefault), c.expected) << c.what;
    }
}

TEST(PrintDestination, RemembersTheFolderOfTheLastPdfFile)
{
    RunDestination run;
    EXPECT_TRUE(run.pdfFolder().isEmpty());
    run.rememberPdfFile(QStringLiteral("/tmp/reports/coins.pdf"));
    EXPECT_EQ(run.pdfFolder(), QStringLiteral("/tmp/reports"));
    run.rememberPdfFile({});
    EXPECT_EQ(run.pdfFolder(), QStringLiteral("/tmp/reports"));
}

} // namespace
