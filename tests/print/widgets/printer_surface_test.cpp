// The printer surface on Qt's own PDF printer: no real printer is needed to see that the
// sheet is printed whole, from its corner, page after page.

#include "print/page_writer.h"
#include "print/widgets/printer_surface.h"
#include "support/temp_folder.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace numora::print;

namespace {

// Finds the tool on the PATH and returns its standard output as UTF-8. If the tool cannot be found
// the process fails to start, and the result is empty.
QString runTool(const QString &name, const QStringList &arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(name), arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(PrinterSurface, PrintsEveryPageFromTheSheetsCorner)
{
    numora::test::TempFolder folder;
    const QString path = folder.file(QStringLiteral("printed.pdf"));
    // Printing to a PDF file lets the whole print path run with no printing device.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // With 20 mm printer margins applied, the word would move about 57 points away from the sheet
    // corner and fail the 72-point checks below.
    printer.setPageMargins(QMarginsF(20, 20, 20, 20),
                           QPageLayout::Millimeter); // must not shift anything

    // The surface wraps the printer; PageWriter lays out pages on it using its own page setup.
    PrinterSurface surface(printer);
    // A4 portrait with a margin of 1 on every side, read here as one inch (see the 72-point check
    // below). The empty QSizeF leaves the sheet size to the paper code.
    PageWriter writer(
        surface, PageSetup{PaperCode::A4, QSizeF(), Orientation::Portrait, Margins{1, 1, 1, 1}});
    // Only the fourth handler is set. It prints one line on each call, and its result is true only
    // while pageNumber() is below 2; the expected page count of two rests on that.
    const PrintResult result =
        writer.run(PageEvents{{},
                              {},
                              {},
                              [&] {
                                  writer.printLine(QStringLiteral("Sovereign"));
                                  return writer.pageNumber() < 2;
                              },
                              {}});
    // The error text is streamed only when the outcome is wrong.
    ASSERT_EQ(result.outcome, PrintOutcome::Completed) << result.error.toStdString();

    // The print itself has already been checked; only the checks of the file's contents need
    // poppler's tools.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    // Requires exactly two pages in pdfinfo's "Pages:" line.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))))
        << info.toStdString();
    // pdfinfo names a standard page size in brackets after its dimensions.
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    // The word's box starts one inch (72 points) from the sheet's left edge.
    const QRegularExpressionMatch word =
        QRegularExpression(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Sovereign<"))
            .match(runTool(QStringLiteral("pdftotext"),
                           {QStringLiteral("-bbox"), path, QStringLiteral("-")}));
    // pdftotext -bbox writes each word's box in points measured from the top-left corner, and "-"
    // sends that output to stdout.
    ASSERT_TRUE(word.hasMatch());
    // The left edge of the word should sit on the one-inch margin, within 1.5 points.
    EXPECT_NEAR(word.captured(1).toDouble(), 72, 1.5);
    // The vertical check is looser because the top of the word box comes from the font's glyph
    // metrics, not from the margin alone.
    EXPECT_NEAR(word.captured(2).toDouble(), 72, 4);
}

} // namespace
