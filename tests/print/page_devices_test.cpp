/*
 * Exercises the surfaces a PageWriter can draw into. PageSpool keeps pages in a file that it
 * removes when it goes and can read any page back. PdfSurface writes a PDF file. paintPage paints
 * a RecordedPage with a QPainter at a given resolution. printSample draws the same mix of tab-stop
 * cells, a bold line, a ruled line, a picture and a shade on every page into any surface, so a run
 * on a RecordingSurface serves as the reference the spool is compared with. Further tests check
 * cleanup on cancel, the failure reasons for full disks and unwritable paths, and that painted ink
 * stays within measured widths and scales with resolution.
 */
#include "print/page_spool.h"
#include "print/page_writer.h"
#include "print/pdf_surface.h"
#include "print/recording_surface.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace numora::print;
using numora::test::TempFolder;
namespace test = numora::test;

namespace {

// A 120 × 60 ARGB image at 4 bytes a pixel, the size that pictureBytes below is based on; the
// transparent background leaves only the orange rectangle opaque.
QImage logo()
{
    QImage image(120, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(10, 10, 50, 30, QColor(200, 120, 0));
    return image;
}

// A few pages holding one of everything a page can hold; the same picture on each page.
PrintResult printSample(PrintSurface &surface, int pages,
                        Orientation orientation = Orientation::Portrait,
                        const std::function<void(PageWriter &)> &onPage = {})
{
    // Letter is a named paper, so the custom size is left empty.
    PageWriter writer(surface, PageSetup{PaperCode::Letter, QSizeF(), orientation, Margins{}});
    const QImage picture = logo();
    return writer.run(PageEvents{
        [&] {
            FontSpec font;
            font.pointSize = 11;
            writer.setFont(font);
        },
        [&] {
            // The header carries the page number, so each page's items differ slightly.
            writer.printHeaderLine(QStringLiteral("Page %1").arg(writer.pageNumber()), Side::Right);
        },
        {},
        [&] {
            writer.clearTabs();
            writer.addTab(TabStop{1.0, Justify::Left, 2, 4, Borders{true, true, true, true},
                                  QColor(230, 230, 230)});
            writer.addTab(TabStop{std::nullopt, Justify::Right, 1.2, 4, Borders{}, std::nullopt});
            // The combined e and accent make the text round trip cover non-ASCII and combining
            // characters.
            writer.printCellsLine(
                {QStringLiteral("Morgan dollar é\u0301"), QStringLiteral("1,234.50")});
            writer.setBold(true);
            writer.printLine(QStringLiteral("Buffalo nickel %1").arg(writer.pageNumber()));
            writer.setBold(false);
            writer.moveTo(QPointF(1, 3));
            writer.lineTo(QPointF(7.5, 3));
            writer.drawBitmap(picture, QRectF(1, 4, 2, 1));
            writer.shade(QRectF(5, 5, 1, 0.5), QColor(0, 0, 200, 80));
            if (onPage)
                onPage(writer);
            // Asking for more pages only while pageNumber is below pages yields exactly that many
            // pages.
            return writer.pageNumber() < pages;
        },
        {}});
}

void expectSameItem(const PageItem &read, const PageItem &written)
{
    // Both items must hold the same variant alternative; on a mismatch the ASSERT returns from
    // this helper before std::get can throw.
    ASSERT_EQ(read.index(), written.index());
    if (const auto *run = std::get_if<TextRun>(&written)) {
        const auto &back = std::get<TextRun>(read);
        EXPECT_EQ(back.text, run->text);
        EXPECT_EQ(back.font, run->font);
        EXPECT_EQ(back.colour, run->colour);
        EXPECT_EQ(back.baseline, run->baseline);
        EXPECT_EQ(back.clip, run->clip);
    } else if (const auto *line = std::get_if<LineItem>(&written)) {
        const auto &back = std::get<LineItem>(read);
        EXPECT_EQ(back.from, line->from);
        EXPECT_EQ(back.to, line->to);
        EXPECT_EQ(back.width, line->width);
    } else if (const auto *picture = std::get_if<PictureItem>(&written)) {
        const auto &back = std::get<PictureItem>(read);
        EXPECT_EQ(back.target, picture->target);
        EXPECT_EQ(back.image, picture->image);
    } else if (const auto *shade = std::get_if<ShadeItem>(&written)) {
        const auto &back = std::get<ShadeItem>(read);
        EXPECT_EQ(back.rect, shade->rect);
        EXPECT_EQ(back.colour, shade->colour);
    }
}

TEST(PageSpool, EachPageReadAloneIsThePageAsDrawn)
{
    RecordingSurface recording;
    ASSERT_EQ(printSample(recording, 4).outcome, PrintOutcome::Completed);
    PageSpool spool;
    ASSERT_EQ(printSample(spool, 4).outcome, PrintOutcome::Completed);
    ASSERT_EQ(spool.pageCount(), 4);
    // Reading the pages out of order shows that each page can be read on its own. Indexes 4 and -1
    // are out of range, so they yield nothing and leave an error text.
    for (int page : {2, 0, 3, 1}) {
        SCOPED_TRACE(page);
        const std::optional<RecordedPage> read = spool.page(page);
        ASSERT_TRUE(read);
        const RecordedPage &written = recording.pages()[size_t(page)];
        EXPECT_EQ(read->sheet, written.sheet);
        ASSERT_EQ(read->items.size(), written.items.size());
        for (size_t i = 0; i < read->items.size(); ++i)
            expectSameItem(read->items[i], written.items[i]);
    }
    EXPECT_FALSE(spool.page(4));
    EXPECT_FALSE(spool.page(-1));
    EXPECT_FALSE(spool.errorText().isEmpty());
}

TEST(PageSpool, APictureOnEveryPageIsStoredOnce)
{
    PageSpool spool;
    ASSERT_EQ(printSample(spool, 60).outcome, PrintOutcome::Completed);
    const qint64 pictureBytes = 120 * 60 * 4;
    // Sixty pages of raw pixels would need 60 × 28,800 = 1,728,000 bytes; the limit of 120,000 +
    // 57,600 = 177,600 bytes leaves room for the picture only about twice.
    EXPECT_LT(QFileInfo(spool.fileName()).size(), 60 * 2000 + 2 * pictureBytes);
}

TEST(PageSpool, TheFileIsRemovedWhenTheSpoolGoesOrTheJobIsCancelled)
{
    QString fileName;
    {
        PageSpool spool;
        ASSERT_EQ(printSample(spool, 2).outcome, PrintOutcome::Completed);
        fileName = spool.fileName();
        EXPECT_TRUE(QFile::exists(fileName));
        // The spool file must not be readable by group or others.
        EXPECT_EQ(QFile::permissions(fileName) & (QFile::ReadOther | QFile::ReadGroup),
                  QFile::Permissions());
    }
    EXPECT_FALSE(QFile::exists(fileName));

    PageSpool spool;
    const PrintResult cancelled =
        printSample(spool, 5, Orientation::Portrait, [&](PageWriter &writer) {
            if (writer.pageNumber() == 3) {
                fileName = spool.fileName();
                // Aborting on page 3 must report Cancelled, delete the file already begun and
                // leave the spool with no pages.
                writer.abort();
            }
        });
    EXPECT_EQ(cancelled.outcome, PrintOutcome::Cancelled);
    EXPECT_FALSE(QFile::exists(fileName));
    EXPECT_EQ(spool.pageCount(), 0);
}

// Returns only the tool's standard output; QProcess::waitForFinished gives up after its default 30
// seconds.
QString runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(PdfSurface, WritesEveryPageOnTheWholeSheet)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("report.pdf"));
    PdfSurface pdf(path);
    ASSERT_EQ(printSample(pdf, 3, Orientation::Landscape).outcome, PrintOutcome::Completed);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
    // The folder must hold only report.pdf, so no working file is left beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("report.pdf")});

    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    // The remaining checks need the poppler tools, so the test is skipped without them.
    if (pdfinfo.isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    const QString info = runTool(pdfinfo, {path});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))))
        << info.toStdString();
    // Landscape Letter is 11 × 72 = 792 points wide and 8.5 × 72 = 612 high.
    EXPECT_TRUE(info.contains(QStringLiteral("792 x 612 pts"))) << info.toStdString();
    const QString text = runTool(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                                 {path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Buffalo nickel 3"))) << text.toStdString();
    const QString fonts =
        runTool(QStandardPaths::findExecutable(QStringLiteral("pdffonts")), {path});
    // pdffonts must list Liberation Sans, the font used for the text.
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans"))) << fonts.toStdString();
}

TEST(PdfSurface, ACancelledJobLeavesNoFileAndTheOldOneUntouched)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("report.pdf"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("yesterday's report");
    }
    PdfSurface pdf(path);
    const PrintResult result = printSample(pdf, 5, Orientation::Portrait, [](PageWriter &writer) {
        if (writer.pageNumber() == 3)
            writer.abort();
    });
    EXPECT_EQ(result.outcome, PrintOutcome::Cancelled);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("report.pdf")});
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // A cancelled job must leave the existing file byte for byte as it was.
    EXPECT_EQ(old.readAll(), QByteArray("yesterday's report"));
}

TEST(PdfSurface, AFullDiskFailsTheJobWithTheReasonAndKeepsTheOldFile)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("report.pdf"));
    const QByteArray old = "yesterday's report";
    QString error;
    // The first callback rewrites the old content, prints three pages and reports whether the job
    // completed. The second checks that the old bytes survived, that the error names the disk-full
    // reason and that no other file is left.
    test::failEachChange(path, [&] {
        test::writeFileBytes(path, old);
        PdfSurface pdf(path);
        const PrintResult result = printSample(pdf, 3);
        error = result.error;
        return result.outcome == PrintOutcome::Completed;
    }, [&] {
        EXPECT_EQ(test::fileBytes(path), old);
        EXPECT_TRUE(error.contains(QStringLiteral("No space left on device"))) << error.toStdString();
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.pdf")});
    });
}

TEST(PdfSurface, AnUnwritablePathFailsWithTheReason)
{
    TempFolder folder;
    PdfSurface pdf(folder.file(QStringLiteral("no such folder/report.pdf")));
    bool afterPrint = false;
    PageWriter writer(pdf, PageSetup{});
    const PrintResult result =
        writer.run(PageEvents{{}, {}, {}, [] { return false; }, [&] { afterPrint = true; }});
    EXPECT_EQ(result.outcome, PrintOutcome::Failed);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(afterPrint);
}

// Files may grow only so far while it lives, as on a full disk: a write past the limit
// fails (and the signal that would end the process is ignored).
class FileSizeLimit {
public:
    // Only the soft limit is lowered, so the destructor can raise it back; the saved limit and
    // handler are restored in the destructor.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(PageDevices, AWriteThatFailsFailsTheJobWithTheReasonAndLeavesNoFile)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("report.pdf"));
    PdfSurface pdf(path);
    PageSpool spool;
    // Both surfaces face the same 64 KiB limit, and each must fail with a reason before reaching
    // 400 pages.
    for (PrintSurface *surface : std::initializer_list<PrintSurface *>{&pdf, &spool}) {
        PrintResult result;
        {
            // The limit ends with this block, before the checks run, so test output is not caught
            // by it.
            const FileSizeLimit limit(64 * 1024);
            result = printSample(*surface, 400, Orientation::Portrait, [&](PageWriter &writer) {
                for (int line = 0; line < 40; ++line)
                    writer.printLine(QStringLiteral("Half cent, draped bust, %1").arg(line));
            });
        }
        EXPECT_EQ(result.outcome, PrintOutcome::Failed);
        EXPECT_LT(result.pages, 400)
            << (surface == &pdf ? "pdf" : "spool") << " " << result.error.toStdString();
        EXPECT_FALSE(result.error.isEmpty());
    }
    // A failed job must leave nothing behind: no PDF, no spool file name and no pages.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(spool.fileName().isEmpty());
    EXPECT_EQ(spool.pageCount(), 0);
}

// The box of everything not white.
QRect inkOf(const QImage &image)
{
    // The box grows by union with each pixel darker than grey 160, which also counts dark
    // anti-aliased edges; a page with no ink gives an empty QRect.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(row[x]) < 160)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QImage painted(const RecordedPage &page, double dotsPerInch)
{
    // The sheet in inches times the resolution gives the image size; for example, a 5 × 1 inch
    // sheet at 144 dpi gives 720 × 144 pixels.
    QImage image((page.sheet * dotsPerInch).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, dotsPerInch);
    return image;
}

TEST(PaintPage, TextIsPaintedWithinItsMeasuredWidthAtEveryScale)
{
    FontSpec font;
    font.pointSize = 14;
    const QString text = QStringLiteral("HHHHHHHHHHHHHHHHHHHH");
    // The width is in inches, so the ink must begin at or after 0.5 inch, end by 0.5 inch plus the
    // width, and cover at least 90% of it at each resolution.
    const double width = TextMeasure().textWidth(font, text);
    const RecordedPage page{QSizeF(5, 1),
                            {TextRun{text, font, Qt::black, QPointF(0.5, 0.5), QRectF()}}};
    for (double dotsPerInch : {72.0, 144.0, 300.0, 600.0}) {
        SCOPED_TRACE(dotsPerInch);
        const QRect ink = inkOf(painted(page, dotsPerInch));
        EXPECT_GE(ink.left(), qFloor(0.5 * dotsPerInch));
        EXPECT_LE(ink.right(), qCeil((0.5 + width) * dotsPerInch));
        EXPECT_GT(ink.width(), 0.9 * width * dotsPerInch);
    }
}

TEST(PaintPage, TwiceTheResolutionDrawsTwiceAsLarge)
{
    FontSpec font;
    const RecordedPage page{
        QSizeF(4, 3),
        {TextRun{QStringLiteral("Indian Head cent"), font, Qt::black, QPointF(1, 1), QRectF()},
         LineItem{QPointF(0.5, 2), QPointF(3.5, 2.5), 0.02}}};
    const QRect small = inkOf(painted(page, 72));
    const QRect large = inkOf(painted(page, 144));
    ASSERT_FALSE(small.isEmpty());
    // Right and bottom get +1 because QRect's right() and bottom() are inclusive, so exclusive
    // ends are compared. Each edge at 144 dpi must lie within 2 pixels of double its place at 72
    // dpi.
    for (auto [one, two] : {std::pair{small.left(), large.left()},
                            {small.top(), large.top()},
                            {small.right() + 1, large.right() + 1},
                            {small.bottom() + 1, large.bottom() + 1}})
        EXPECT_NEAR(two, 2 * one, 2);

    const RecordedPage clipped{QSizeF(4, 3),
                               {TextRun{QStringLiteral("Indian Head cent"), font, Qt::black,
                                        QPointF(1, 1), QRectF(1, 0.5, 0.3, 1)}}};
    // The clip ends at 1.3 inches, so no ink may pass the pixel column at ceil(1.3 × 144) = 188.
    EXPECT_LE(inkOf(painted(clipped, 144)).right(), qCeil(1.3 * 144));
}

} // namespace
