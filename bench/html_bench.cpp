// Measures HTML report generation. A collection of N / 10 records with a 160 x 120
// picture each goes into a three-level site (about 100 countries x 10 years, six fields
// with a total) as JPEG pictures, as GIF pictures and without writing picture files;
// then N records without pictures go into a one-level table. Each run prints its time,
// pages, picture files and the megabytes it wrote.
//
// Usage: html_bench [--records N] [--dir D]      (N is 100,000 unless given)

#include "bench_support.h"
#include "html/html_report.h"
#include "store/table.h"

#include <QBuffer>
#include <QDirIterator>
#include <QCoreApplication>
#include <QImage>
#include <QRandomGenerator>

#include <cstdio>
#include <ctime>

using namespace numora;
using bench::millisecondsOf;
using bench::require;

namespace {

constexpr int kCountries = 100;
constexpr int kYearsPerCountry = 10;
constexpr int kDistinctPictures = 16;

const QStringList kFieldNames{"Country", "Year", "Description", "Cost", "Weight", "Picture"};

store::FieldList benchFields()
{
    using store::FieldType;
    return {{"NUMBER", FieldType::Numeric, 9, 0},    {"MARK", FieldType::Character, 1, 0},
            {"COUNTRY", FieldType::Character, 20, 0}, {"YEAR", FieldType::Character, 4, 0},
            {"DESCR", FieldType::Character, 40, 0},   {"COST", FieldType::Numeric, 12, 2},
            {"WEIGHT", FieldType::Numeric, 10, 3},    {"PICTURE", FieldType::Binary, 10, 0}};
}

// Photograph-like pictures: smooth colour with noise, so GIF has to reduce colours.
std::vector<QByteArray> benchPictures()
{
    QRandomGenerator random(11);
    std::vector<QByteArray> pictures;
    for (int n = 0; n < kDistinctPictures; ++n) {
        QImage picture(160, 120, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb((x * 255 / 160 + n * 13 + random.bounded(24)) % 256,
                                            (y * 255 / 120 + random.bounded(24)) % 256, (n * 16 + random.bounded(32)) % 256));
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        require(picture.save(&buffer, "BMP"), "encoding a picture");
        pictures.push_back(bmp);
    }
    return pictures;
}

// Records sorted by country and year, as a grouped report needs them.
void writeTable(const QString &folder, const QString &name, quint32 records, bool withPictures)
{
    store::Table::createTable(QDir(folder).filePath(name), benchFields());
    store::Table table;
    table.open({.folder = folder, .fileName = name});
    const std::vector<QByteArray> pictures = withPictures ? benchPictures() : std::vector<QByteArray>{};
    const quint32 perGroup = std::max(1u, records / (kCountries * kYearsPerCountry));
    table.beginBulkUpdate();
    for (quint32 number = 0; number < records; ++number) {
        const quint32 group = number / perGroup;
        table.append();
        table.setInteger(0, number + 1);
        table.setText(2, QStringLiteral("Country %1").arg(group / kYearsPerCountry, 3, 10, QLatin1Char('0')));
        table.setText(3, QString::number(1900 + group % kYearsPerCountry));
        table.setText(4, QStringLiteral("Coin %1 & <more>").arg(number));
        table.setNumber(5, (number % 1000) * 1.25);
        table.setNumber(6, (number % 97) * 0.125);
        if (withPictures)
            table.setBytes(7, pictures[number % pictures.size()]);
        table.post();
    }
    table.endBulkUpdate();
}

html::HtmlReportDefinition definition(const QString &folder, html::ReportLevels levels, bool pictures)
{
    html::HtmlReportDefinition result;
    result.reportFolder = folder;
    result.levels = levels;
    if (levels == html::ReportLevels::Three) {
        result.groupBy1 = 1; // Country
        result.groupBy2 = 2; // Year
        result.mainPage.groupList.columns = 4;
    }
    for (const QString &name : kFieldNames)
        if (pictures || name != u"Picture")
            require(result.fields.add(name), "selecting a field");
    result.fields.at(3).total = true;
    return result;
}

// Answers the sort question Yes (the tables are in group order); anything else is
// reported and fails the run.
class SortedPrompt : public Prompt {
public:
    Button ask(const QString &text, MessageKind kind, Buttons buttons, int help, const QString &detail) override
    {
        if (text == QLatin1String(html::kMustBeSortedMessage))
            return Button::Yes;
        return reporting.ask(text, kind, buttons, help, detail);
    }
    bench::ReportingPrompt reporting;
};

struct Written {
    int files = 0;
    double megabytes = 0;
};

Written measureFolder(const QString &folder)
{
    Written written;
    for (QDirIterator it(folder, QDir::Files); it.hasNext();) {
        it.next();
        ++written.files;
        written.megabytes += double(it.fileInfo().size()) / (1024 * 1024);
    }
    return written;
}

void run(const char *what, store::Table &table, const html::HtmlReportDefinition &report, double limitMs)
{
    QDir(report.reportFolder).removeRecursively();
    SortedPrompt prompt;
    NoProgress progress;
    const html::HtmlReportJob job{.definition = report,
                                  .table = table,
                                  .fieldNames = kFieldNames,
                                  .dateFormatOf = {},
                                  .locale = QLocale::system(),
                                  .palette = {},
                                  .chooseMainPage = {},
                                  .liftRange = {},
                                  .restoreRange = {},
                                  .processEvents = [] { QCoreApplication::processEvents(); }};
    html::HtmlReportResult result;
    // Processor time beside the wall clock: on a busy machine the wall clock says more
    // about the neighbours than about the generator.
    const std::clock_t cpuStart = std::clock();
    const double ms = millisecondsOf([&] { result = html::generateHtmlReport(job, prompt, progress); });
    const double cpuMs = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
    require(result.generated && result.databaseErrors == 0 && prompt.reporting.messages == 0, what);
    const Written written = measureFolder(report.reportFolder);
    std::printf("%-31s %6d records %6.0f ms (limit %5.0f, cpu %6.0f ms) %4d pages %5d pictures %6.1f MB in %d files\n",
                what, result.records, ms, limitMs, cpuMs, result.pages, result.pictures, written.megabytes, written.files);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBench(app.arguments(), [](quint32 records, const QString &root) {
        const quint32 pictureRecords = std::max(1u, records / 10);
        std::printf("writing %u records with pictures and %u without...\n", pictureRecords, records);
        writeTable(root, "pictures.dbf", pictureRecords, true);
        writeTable(root, "plain.dbf", records, false);
        const QString site = QDir(root).filePath("site");
        store::Table pictures;
        pictures.open({.folder = root, .fileName = "pictures.dbf"});
        html::HtmlReportDefinition threeLevel = definition(site, html::ReportLevels::Three, true);
        threeLevel.imageFormat = html::ImageFormat::Jpeg;
        run("three levels, JPEG pictures", pictures, threeLevel, 4000);
        threeLevel.imageFormat = html::ImageFormat::Gif;
        run("three levels, GIF pictures", pictures, threeLevel, 10000);
        threeLevel.generateImageFiles = false;
        run("three levels, no picture files", pictures, threeLevel, 500);
        store::Table plain;
        plain.open({.folder = root, .fileName = "plain.dbf"});
        run("one level table, no pictures", plain, definition(site, html::ReportLevels::One, false), 2000);
        return 0;
    });
}
