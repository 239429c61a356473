/*
 * Builds the record table behind the report layout tests and prints reports from it into a
 * recording surface. The constructor creates and opens records.dbf in a temporary folder, add and
 * addAll append records with running numbers, and orderByDescription reopens the table under an
 * index. print fills a ReportSources from the fixture's public settings, runs a ReportPrinter
 * through a PageWriter onto a RecordingSurface, and hands back the recorded pages. PrintedReport
 * then picks texts, lines and pictures out of those pages by item type. A page cap stops a job
 * that would never end.
 */
#include "report_fixture.h"

#include "editors/picture_files.h"
#include "print/page_writer.h"
#include "print/recording_surface.h"

#include <QImage>

#include <gtest/gtest.h>

namespace numora::test {

using store::FieldDescriptor;
using store::FieldType;

namespace {

// Table columns are the report field index plus two, because NUMBER and MARK come first in the
// table; e.g. Description 0 lands on column 2 (DESCR) and Weight 6 on column 8 (WEIGHT).
constexpr int DescrColumn = report_field::Description + 2;
constexpr int CostColumn = report_field::Cost + 2;
constexpr int CountColumn = report_field::Count + 2;
constexpr int BoughtColumn = report_field::Bought + 2;
constexpr int NotesColumn = report_field::Notes + 2;
constexpr int PictureColumn = report_field::Picture + 2;
constexpr int WeightColumn = report_field::Weight + 2;

// The order of these descriptors must match the column constants above and the fieldNames list set
// in the constructor.
store::FieldList reportFields()
{
    return {
        FieldDescriptor{"NUMBER", FieldType::Numeric, 9, 0, 0},
        FieldDescriptor{"MARK", FieldType::Character, 1, 0, 0},
        FieldDescriptor{"DESCR", FieldType::Character, 40, 0, 0},
        FieldDescriptor{"COST", FieldType::Numeric, 16, 2, 0},
        FieldDescriptor{"COUNT", FieldType::Numeric, 9, 0, 0},
        FieldDescriptor{"BOUGHT", FieldType::Date, 8, 0, 0},
        FieldDescriptor{"NOTES", FieldType::Memo, 10, 0, 0},
        FieldDescriptor{"PICTURE", FieldType::Binary, 10, 0, 0},
        FieldDescriptor{"WEIGHT", FieldType::Numeric, 10, 4, 0},
    };
}

// Keeps only the page items that hold the alternative Item, in the order they were recorded.
template <typename Item>
std::vector<Item> itemsOf(const print::RecordedPage &page)
{
    std::vector<Item> found;
    for (const print::PageItem &item : page.items) {
        if (const auto *wanted = std::get_if<Item>(&item))
            found.push_back(*wanted);
    }
    return found;
}

} // namespace

std::vector<print::TextRun> PrintedReport::runs(int page) const
{
    // pages.at throws std::out_of_range for a page index the job never produced.
    return itemsOf<print::TextRun>(pages.at(size_t(page)));
}

QStringList PrintedReport::texts(int page) const
{
    QStringList found;
    for (const print::TextRun &textRun : runs(page))
        found << textRun.text;
    return found;
}

QStringList PrintedReport::allTexts() const
{
    QStringList found;
    for (int page = 0; page < pageCount(); ++page)
        found << texts(page);
    return found;
}

std::vector<print::LineItem> PrintedReport::lines(int page) const
{
    return itemsOf<print::LineItem>(pages.at(size_t(page)));
}

std::vector<QRectF> PrintedReport::pictures(int page) const
{
    std::vector<QRectF> found;
    for (const print::PictureItem &picture : itemsOf<print::PictureItem>(pages.at(size_t(page))))
        found.push_back(picture.target);
    return found;
}

// Returns the first matching run; with none, ADD_FAILURE records a non-fatal failure and a default
// TextRun comes back, so the test goes on and reports any later checks too.
print::TextRun PrintedReport::run(int page, const QString &text) const
{
    for (const print::TextRun &textRun : runs(page)) {
        if (textRun.text == text)
            return textRun;
    }
    ADD_FAILURE() << "no \"" << text.toStdString() << "\" on page " << page + 1;
    return {};
}

// The table file must exist before open; fieldNames lines up with the report_field indexes, and
// page numbers are off unless a test sets pageNumberOption again.
ReportFixture::ReportFixture()
{
    const QString path = folder_.file("records.dbf");
    store::Table::createTable(path, reportFields());
    table_.open({.folder = folder_.path(), .fileName = "records.dbf"});
    fieldNames = {"Description", "Cost", "Count", "Bought", "Notes", "Picture", "Weight"};
    definition.pageNumberOption = reports::PageNumberOption::None;
}

void ReportFixture::add(const ReportRecord &record)
{
    // Column 0 takes the next running record number, starting at 1; cost, count and weight are
    // always written as text, while the date, notes and picture are written only when given, so
    // absent ones stay blank.
    table_.append();
    table_.setInteger(0, nextNumber_++);
    table_.setText(DescrColumn, record.description);
    table_.setText(CostColumn, record.cost);
    table_.setText(CountColumn, record.count);
    table_.setText(WeightColumn, record.weight);
    if (record.bought.isValid())
        table_.setDate(BoughtColumn, record.bought);
    if (!record.notes.isEmpty())
        table_.setText(NotesColumn, record.notes);
    if (!record.picture.isEmpty())
        table_.setBytes(PictureColumn, record.picture);
    table_.post();
}

void ReportFixture::addAll(const QList<ReportRecord> &records)
{
    for (const ReportRecord &record : records)
        add(record);
}

// The tag is added while the table is open exclusively, then the table is opened again with
// BYDESCR as its order, so later reads and prints walk by UPPER(DESCR).
void ReportFixture::orderByDescription()
{
    table_.close();
    table_.open({.folder = folder_.path(), .fileName = "records.dbf", .exclusive = true});
    table_.addTag({"BYDESCR", "UPPER(DESCR)"});
    table_.open({.folder = folder_.path(), .fileName = "records.dbf", .tagName = "BYDESCR"});
}

void ReportFixture::setCustomPage(double width, double height, double margins)
{
    definition.paper = reports::PaperChoice::Custom;
    // Precision 17 with 'g' writes a text that reads back as the same double.
    definition.pageWidth = QString::number(width, 'g', 17);
    definition.pageHeight = QString::number(height, 'g', 17);
    const QString margin = QString::number(margins, 'g', 17);
    definition.leftMargin = definition.rightMargin = definition.topMargin =
        definition.bottomMargin = margin;
}

PrintedReport ReportFixture::print(bool oneRecord, int pageCap)
{
    PrintedReport printed;
    reports::ReportSources sources{
        .table = table_,
        .fieldNames = fieldNames,
        .dateFormatOf = [this](int) { return dateFormat; },
        .dateSeparator = dateSeparator,
        .decimalSeparator = u'.',
        .thousandsSeparator = u',',
        .today = QStringLiteral("12/13/2026"),
        .printStart =
            [&] {
                ++printed.printStarts;
                if (onPrintStart)
                    onPrintStart();
            },
        .printEnd =
            [&] {
                ++printed.printEnds;
                if (onPrintEnd)
                    onPrintEnd();
            },
    };
    reports::ReportPrinter printer({.definition = definition, .oneRecord = oneRecord}, sources);
    print::RecordingSurface surface;
    print::PageWriter writer(surface, printer.pageSetup());
    // The page number is in the status text, which changes with every page.
    int pagesStarted = 0;
    print::RunControl control;
    control.statusChanged = [&](const QString &) {
        if (writer.pageNumber() > pagesStarted)
            pagesStarted = writer.pageNumber();
        // Once the count passes pageCap the writer is aborted, so a job that loops ends instead of
        // hanging the test; onPageStart runs on every status change.
        if (pagesStarted > pageCap)
            writer.abort();
        if (onPageStart)
            onPageStart();
    };
    printed.result = printer.print(writer, control);
    printed.pages = surface.pages();
    // Fails when more pages began than the cap allows, which is when the abort above was used.
    EXPECT_LE(pagesStarted, pageCap) << "the job did not come to an end";
    return printed;
}

// Fills a plain image and converts it with the editor's own stored-bitmap routine, so the picture
// bytes take the same form the records hold.
QByteArray storedPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return editors::toStoredBitmap(image);
}

} // namespace numora::test
