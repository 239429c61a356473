// Export and import over an opened catalogue: text files in every layout and back,
// what an import reports, lookup learning, numbering in blocks, and the table export
// and import of the EXPIMP folder.
#include "exchange/record_exchange.h"

#include "database/record_schema.h"
#include "store/posix_io.h"
#include "store/store_error.h"
#include "support/full_disk.h"
#include "support/open_catalogue.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>

using namespace numora;
using namespace numora::exchange;
using numora::test::OpenCatalogue;

namespace {

namespace field {
// Field numbers as the catalogue counts them; column() maps each to its table column. namesOf
// labels column c as "Field c-1", and the report checks below ("Field 20" for Custom2, "Field 4"
// for Catalog) rely on that label matching the field number.
constexpr int Descr = 1, Country = 2, ShortNote = 3, Catalog = 4, Condition = 5, FaceValue = 7,
              Cost = 8, MarketValue = 9, SmallPicture = 10, Variety = 11, Weight = 16, Custom2 = 20,
              Custom5 = 23, Notes = 25, Picture = 26;
}

// constexpr, so the column constants below can be fixed at compile time from field numbers.
constexpr int column(int fieldNumber) { return database::record_column::fieldColumn(fieldNumber); }
// Custom2 is the column the tests use for dates; stored dates read back as yyyy-MM-dd whatever
// format the file used.
constexpr int kDateColumn = column(field::Custom2);
// The highest column the helpers walk; listValues and allTextColumns stop here.
constexpr int kLastColumn = column(field::Picture);

// Builds exactly 1000 characters by repeating a phrase that holds a comma, double quotes, a
// semicolon and a tab, then cutting it with left(1000). It serves as a long memo, and repeated 600
// times it makes the large export.
QString paragraph()
{
    QString text;
    while (text.size() < 1000)
        text += QStringLiteral("word, \"quoted\"; more\ttext ");
    return text.left(1000);
}

// Values that put every rule to the test: separators, delimiters, tabs, line breaks, a
// leading quote, non-ASCII text, a full column, blank and negative numbers, dates, memos.
QList<std::map<int, QString>> trickyRecords()
{
    // Four records, each a map from field number to text. The first holds every separator and
    // delimiter the layout cases use (tab, comma, semicolon, pipe, both quote marks). The others
    // add a blank number, a negative weight, a leap day and a 1000-character memo.
    return {
        {{field::Descr, "Alpha, \"the first\""},
         {field::Country, QStringLiteral("M\u00E9xico \u20AC")},
         {field::ShortNote, "tab\there;semi'apos"},
         {field::Catalog, "\"leading quote"},
         {field::Condition, "|pipe|"},
         {field::FaceValue, "1,5"},
         {field::Cost, "-12.50"},
         {field::MarketValue, "1234567.89"},
         {field::Variety, "two\r\nlines"},
         {field::Weight, "0.1234"},
         {field::Custom2, "1999-12-31"},
         {field::Custom5, QString(25, QChar(0x00E9))},
         {field::Notes, "line one\r\nline \"two\"\r\n\r\nline four"}},
        {{field::Descr, "Beta"}, {field::Cost, ""}, {field::Weight, "-3.5000"}, {field::Notes, ""}},
        {{field::Descr, "Gamma"}, {field::Custom2, "2024-02-29"}, {field::Notes, paragraph()}},
        {{field::Descr, QStringLiteral("\u00C9toile")}, {field::Country, "'"}, {field::Cost, "0.00"}},
    };
}

// Every column from the first field to the last except the two picture columns, which the table
// fixture fills with raw bytes.
ColumnList allTextColumns()
{
    // Column indices are collected in table order, so export and import see the same sequence.
    ColumnList columns;
    for (int c = database::record_column::FirstField; c <= kLastColumn; ++c)
        if (c != column(field::SmallPicture) && c != column(field::Picture))
            columns << c;
    return columns;
}

// Gives each column the label "Field c-1". For Descr and Country this yields "Field 1" and "Field
// 2", the header line the header test expects to be skipped.
QStringList namesOf(const ColumnList &columns)
{
    QStringList names;
    for (const int c : columns)
        names << QStringLiteral("Field %1").arg(c - 1);
    return names;
}

// Each record's values in list order, every column from the first field on.
QList<QList<QByteArray>> listValues(database::DatabaseManager &manager)
{
    // One entry per record, in the order the table walks from first() to eof().
    QList<QList<QByteArray>> rows;
    store::Table &table = manager.recordTable();
    for (table.first(); !table.eof(); table.next()) {
        QList<QByteArray> row;
        // Every column from the first field to kLastColumn, the pictures included, so comparisons
        // cover them too.
        for (int c = database::record_column::FirstField; c <= kLastColumn; ++c) {
            const store::FieldType type = table.fields()[size_t(c)].type;
            // Memo columns are taken as raw bytes, so binary pictures and memo line breaks are
            // compared byte for byte; other columns as text encoded to UTF-8.
            row << (store::isMemoType(type) ? table.bytes(c) : table.text(c).toUtf8());
        }
        rows << row;
    }
    return rows;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // EXPECT rather than ASSERT: a failed open is reported, an empty array comes back, and the
    // caller's comparison fails in its own place.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // An ASSERT in a void helper only leaves the helper; the calling test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

ExchangeSide sideOf(OpenCatalogue &catalogue)
{
    // serveEvents is left at its default so a test can set it afterwards to stop a pass part-way.
    return {.database = catalogue.manager, .prompt = catalogue.prompt, .progress = catalogue.progress};
}

ValueFormats formatsWith(settings::DateFormat format, QLocale locale = QLocale::c(), QChar separator = u'/')
{
    // dateFormatOf ignores the column number it is given, so every date column uses the same
    // format. By default numbers use the C locale and dates the '/' separator.
    return {.locale = locale,
            .dateSeparator = separator,
            .dateFormatOf = [format](int) { return format; }};
}

TextImportOptions importOptions(TextLayout layout, ColumnList columns)
{
    TextImportOptions options;
    options.layout = layout;
    options.columns = columns;
    // Names come from namesOf, which is what lets a header line of "Field 1,Field 2" be
    // recognised, and what the report uses to name fields.
    options.fieldNames = namesOf(columns);
    return options;
}

class RecordExchangeTest : public testing::Test {
protected:
    // Joins a file name onto the temporary folder the fixture owns.
    QString path(const QString &name) const { return QDir(files_.path()).filePath(name); }
    numora::test::TempFolder files_;
};

// --- Text files -------------------------------------------------------------------

struct LayoutCase {
    // The character between values.
    char separator;
    // The quote placed around values; 0 writes them bare, as the expected
    // "Coin\t-12,50\t31.12.1999\r\n" shows.
    char delimiter;
    // The date format for every column in this case.
    settings::DateFormat dates;
    // Locale for numbers; German turns the decimal point into a comma.
    QLocale locale;
};

TEST_F(RecordExchangeTest, EveryLayoutRoundTripsEveryFieldAndExportsTheSameBytesAgain)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    // Each of the three separators is paired with no delimiter, double quotes and one other quote
    // mark. The three date formats rotate through them, and German appears under every separator.
    const std::vector<LayoutCase> cases = {
        {'\t', 0, settings::DateFormat::MonthDayYear, QLocale::c()},
        {'\t', '"', settings::DateFormat::DayMonthYear, QLocale::c()},
        {'\t', '\'', settings::DateFormat::YearMonthDay, german},
        {',', 0, settings::DateFormat::MonthDayYear, german},
        {',', '"', settings::DateFormat::DayMonthYear, QLocale::c()},
        {',', '\'', settings::DateFormat::YearMonthDay, QLocale::c()},
        {';', 0, settings::DateFormat::YearMonthDay, german},
        {';', '"', settings::DateFormat::MonthDayYear, german},
        {';', '|', settings::DateFormat::DayMonthYear, QLocale::c()},
    };
    // The expected values are read back from the source table, so they hold whatever the catalogue
    // stored, not the raw map texts.
    OpenCatalogue source(trickyRecords());
    const QList<QList<QByteArray>> expected = listValues(source.manager);
    ASSERT_EQ(expected.size(), 4);
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "separator " << int(c.separator) << " delimiter "
                                        << int(c.delimiter) << " dates " << int(c.dates));
        const TextLayout layout{c.separator, c.delimiter};
        // YearMonthDay dates get '-' and the other formats '.', so each case also varies the date
        // separator.
        const ValueFormats formats = formatsWith(c.dates, c.locale, c.dates == settings::DateFormat::YearMonthDay ? u'-' : u'.');
        const TextExportOptions exportOptions{layout, allTextColumns()};
        ASSERT_TRUE(exportText(sideOf(source), formats, exportOptions, path("out.txt")));
        const QByteArray first = readAll(path("out.txt"));

        // A fresh, empty catalogue for each case, so stored counts and lists come from this case's
        // import alone.
        OpenCatalogue target({});
        const ImportReport report =
            importText(sideOf(target), formats, importOptions(layout, allTextColumns()), path("out.txt"));
        // On failure the warning text the user would see is printed.
        EXPECT_TRUE(report.clean()) << importWarning(report, true).toStdString();
        EXPECT_EQ(report.stored, 4);
        // A clean import shows no message.
        EXPECT_TRUE(target.prompt.shown.empty()) << target.prompt.texts().join(" | ").toStdString();
        EXPECT_EQ(listValues(target.manager), expected);

        // Exporting the imported records must give the very same bytes as the first export, so
        // nothing was lost or changed on the way through.
        ASSERT_TRUE(exportText(sideOf(target), formats, exportOptions, path("again.txt")));
        EXPECT_EQ(readAll(path("again.txt")), first);
    }
}

TEST_F(RecordExchangeTest, PlainFilesKeepTheirBytesAndNumbersUseTheLocaleSeparator)
{
    // One record with a negative cost and a date, exported in three columns.
    OpenCatalogue source({{{field::Descr, "Coin"}, {field::Cost, "-12.50"}, {field::Custom2, "1999-12-31"}}});
    const QLocale german(QLocale::German, QLocale::Germany);
    const TextExportOptions options{{'\t', 0},
                                    {column(field::Descr), column(field::Cost), kDateColumn}};
    ASSERT_TRUE(exportText(sideOf(source), formatsWith(settings::DateFormat::DayMonthYear, german, u'.'),
                           options, path("plain.txt")));
    // German gives -12,50, DayMonthYear with '.' gives 31.12.1999, there is no delimiter and each
    // line ends in CRLF.
    EXPECT_EQ(readAll(path("plain.txt")), QByteArray("Coin\t-12,50\t31.12.1999\r\n"));

    TextExportOptions quoted = options;
    quoted.layout = {',', '"'};
    // The UTF-8 byte order mark, EF BB BF, is written before the first line.
    quoted.byteOrderMark = true;
    ASSERT_TRUE(exportText(sideOf(source), formatsWith(settings::DateFormat::MonthDayYear), quoted,
                           path("quoted.txt")));
    // With a double-quote delimiter every value is quoted, numbers and dates too; MonthDayYear
    // with the default '/' gives 12/31/1999, and the C locale keeps the decimal point.
    EXPECT_EQ(readAll(path("quoted.txt")), QByteArray("\xEF\xBB\xBF\"Coin\",\"-12.50\",\"12/31/1999\"\r\n"));
}

TEST_F(RecordExchangeTest, YearOnlyDatesReadAsTheFirstOfJanuary)
{
    OpenCatalogue source({{{field::Descr, "Coin"}, {field::Custom2, "1999-12-31"}}});
    const ValueFormats years = formatsWith(settings::DateFormat::Year);
    const TextExportOptions options{{',', 0}, {column(field::Descr), kDateColumn}};
    // The Year format writes only the year of 1999-12-31.
    ASSERT_TRUE(exportText(sideOf(source), years, options, path("years.txt")));
    EXPECT_EQ(readAll(path("years.txt")), QByteArray("Coin,1999\r\n"));
    OpenCatalogue target({});
    // The report is discarded on purpose; only the stored date is checked.
    static_cast<void>(importText(sideOf(target), years,
                                 importOptions({',', 0}, options.columns), path("years.txt")));
    // A bare year is stored as the first of January of that year.
    EXPECT_EQ(target.storedTexts(kDateColumn), QStringList{"1999-01-01"});
}

TEST_F(RecordExchangeTest, TheOlderMemoMarkersAreWrittenOnRequestAndRead)
{
    OpenCatalogue source({{{field::Descr, "Coin"}, {field::Notes, "one\r\ntwo"}}});
    TextExportOptions options{{',', '"'}, {column(field::Descr), column(field::Notes)}};
    // Each memo is wrapped in byte 0x03 inside its delimiters, and its line break is written as it
    // stands.
    options.memoMarkers = true;
    ASSERT_TRUE(exportText(sideOf(source), formatsWith(settings::DateFormat::MonthDayYear), options,
                           path("marked.txt")));
    EXPECT_EQ(readAll(path("marked.txt")), QByteArray("\"Coin\",\"\x03one\r\ntwo\x03\"\r\n"));

    // A file as the older program wrote it, its memo breaks inside the markers.
    writeAll(path("legacy.txt"), QByteArray("\"Old\",\"\x03" "first\r\nsecond\x03\"\r\n"
                                            "\"Older\",\"\x03\x03\"\r\n"));
    // The literal just before splits "\x03" "first" because in C++ a hex escape would otherwise
    // take the letter f into its value. "\x03\x03" is an empty memo between markers.
    OpenCatalogue target({});
    const ImportReport report = importText(sideOf(target), formatsWith(settings::DateFormat::MonthDayYear),
                                           importOptions({',', '"'}, options.columns), path("legacy.txt"));
    EXPECT_TRUE(report.clean());
    EXPECT_EQ(target.storedTexts(column(field::Descr)), (QStringList{"Old", "Older"}));
    // Markers are removed on import; the empty pair stores an empty memo.
    EXPECT_EQ(target.storedTexts(column(field::Notes)), (QStringList{"first\r\nsecond", ""}));
}

// --- What an import reports ----------------------------------------------------

// Spreadsheets save "Unicode text" as UTF-16 with a byte order mark, tab-separated.
TEST_F(RecordExchangeTest, UnicodeTextFromASpreadsheetImportsInEitherByteOrder)
{
    // The U+1F600 character lies outside the Basic Multilingual Plane, so iterating the QString
    // yields its two UTF-16 surrogate units. The bytes built below are therefore valid UTF-16 for
    // the whole text.
    const QString text = QStringLiteral("Ann\u00E9e \u20AC \U0001F600\t12.50\r\nM\u00E9xico\t-3\r\n");
    // Little-endian and big-endian byte order marks start each buffer.
    QByteArray littleEndian("\xFF\xFE");
    QByteArray bigEndian("\xFE\xFF");
    // Every code unit is written low byte first into one buffer and high byte first into the
    // other.
    for (const QChar c : text) {
        littleEndian += char(c.unicode() & 0xFF);
        littleEndian += char(c.unicode() >> 8);
        bigEndian += char(c.unicode() >> 8);
        bigEndian += char(c.unicode() & 0xFF);
    }
    // The third case asks for UTF-8 over a UTF-16 file, yet expects the same result, so the byte
    // order mark decides the encoding.
    const struct {
        const char *name;
        QByteArray bytes;
        ImportEncoding choice;
    } cases[] = {
        {"little endian", littleEndian, ImportEncoding::Automatic},
        {"big endian", bigEndian, ImportEncoding::Automatic},
        {"little endian, UTF-8 chosen", littleEndian, ImportEncoding::Utf8},
    };
    // Description and cost only; the cost column checks that numbers survive the re-encoding.
    const ColumnList columns{column(field::Descr), column(field::Cost)};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path("unicode.txt"), c.bytes);
        TextImportOptions options = importOptions({'\t', 0}, columns);
        options.encoding = c.choice;
        OpenCatalogue target({});
        const ImportReport report = importText(sideOf(target), formatsWith(settings::DateFormat::MonthDayYear), options,
                                               path("unicode.txt"));
        EXPECT_TRUE(report.clean()) << importWarning(report, true).toStdString();
        EXPECT_EQ(target.storedTexts(column(field::Descr)),
                  (QStringList{QStringLiteral("Ann\u00E9e \u20AC \U0001F600"), QStringLiteral("M\u00E9xico")}));
        // "-3" is stored as "-3.00": the cost column keeps two decimals.
        EXPECT_EQ(target.storedTexts(column(field::Cost)), (QStringList{"12.50", "-3.00"}));
    }
}

TEST_F(RecordExchangeTest, ACleanImportIsSilentAndAHeaderLineIsSkippedAndSaid)
{
    // Two columns, named "Field 1" and "Field 2" by importOptions.
    const ColumnList columns{column(field::Descr), column(field::Country)};
    // The first line equals the field names, so it is skipped and the one data line is stored.
    writeAll(path("header.txt"), "Field 1,Field 2\r\nCoin,France\r\n");
    OpenCatalogue target({});
    const ImportReport report = importText(sideOf(target), formatsWith(settings::DateFormat::MonthDayYear),
                                           importOptions({',', 0}, columns), path("header.txt"));
    EXPECT_TRUE(report.headerSkipped);
    EXPECT_EQ(report.stored, 1);
    ASSERT_EQ(target.prompt.shown.size(), 1u);
    EXPECT_EQ(target.prompt.shown[0].kind, MessageKind::Information);
    // The message parts are joined with '\r'.
    EXPECT_EQ(target.prompt.shown[0].text,
              "Import Complete: 1 Records.\rThe first line held the field names and was not imported.");

    // The last line has no line ending and must still be imported.
    writeAll(path("clean.txt"), "Coin,France\r\nMedal,Spain");
    OpenCatalogue silent({});
    EXPECT_TRUE(importText(sideOf(silent), formatsWith(settings::DateFormat::MonthDayYear),
                           importOptions({',', 0}, columns), path("clean.txt"))
                    .clean());
    EXPECT_TRUE(silent.prompt.shown.empty());
    EXPECT_EQ(silent.storedTexts(column(field::Descr)), (QStringList{"Coin", "Medal"}));
}

// Writes to the record table's data file, and the one of them to refuse (0: none).
int dataFileWrites = 0;
// Which counted write to refuse. With 0 none is refused, because the counter is already 1 when it
// is first compared.
int refusedDataFileWrite = 0;
store::posix::ChangeFault countDataFileWrites(store::posix::FileChange change, const QString &path)
{
    // Only writes to a file named data.dbf are counted; any other change gets the default, which
    // leaves it alone.
    if (change != store::posix::FileChange::Write || QFileInfo(path).fileName() != "data.dbf")
        return {};
    // When the count reaches the chosen write, that write fails with ENOSPC, the error a full disk
    // gives.
    if (++dataFileWrites == refusedDataFileWrite)
        return {store::posix::FaultAction::Fail, ENOSPC};
    return {};
}

// An import raises the record count once, at its end; when that write fails, the
// records appended before are not kept, and the import must not say they were.
TEST_F(RecordExchangeTest, AnImportWhoseRecordCountCannotBeWrittenKeepsNoneAndSaysSo)
{
    const ColumnList columns{column(field::Descr), column(field::Country)};
    writeAll(path("three.txt"), "Coin,France\r\nMedal,Spain\r\nToken,Peru\r\n");
    const auto importThree = [&](OpenCatalogue &target) {
        return importText(sideOf(target), formatsWith(settings::DateFormat::MonthDayYear), importOptions({',', 0}, columns),
                          path("three.txt"));
    };
    // The hook is installed before either catalogue opens; the counter is reset after each opening
    // so only the import's writes are counted.
    store::posix::setChangeHook(&countDataFileWrites);
    OpenCatalogue counted({});
    dataFileWrites = 0;
    ASSERT_TRUE(importThree(counted).clean());
    // How many data-file writes a clean import of three lines makes.
    const int writes = dataFileWrites;

    OpenCatalogue target({});
    dataFileWrites = 0;
    // Refusing that many writes into the second run hits its last write.
    refusedDataFileWrite = writes; // the count, the last write of the pass
    const ImportReport report = importThree(target);
    // The hook and the refused number are cleared right after the import so later tests meet no
    // failures.
    store::posix::setChangeHook(nullptr);
    refusedDataFileWrite = 0;
    EXPECT_EQ(report.stored, 0);
    // All three records are counted as refused once the count could not be written, and none as
    // stored.
    EXPECT_EQ(report.refused, 3);
    ASSERT_EQ(target.prompt.shown.size(), 1u);
    EXPECT_EQ(target.prompt.shown[0].kind, MessageKind::Warning);
    EXPECT_TRUE(target.prompt.shown[0].text.startsWith("Not Everything Could Be Imported As Read!!!")) << target.prompt.shown[0].text.toStdString();
    // The detail carries the system's text for ENOSPC.
    EXPECT_TRUE(target.prompt.shown[0].detail.contains("No space left")) << target.prompt.shown[0].detail.toStdString();
    EXPECT_EQ(target.storedTexts(column(field::Descr)), QStringList());
}

// An import meeting a full disk at any write or flush of the record table's files, in
// the pass (enough lines that held records are written before its end) or at its end,
// says so, keeps every record stored before it, and leaves an index that either lists
// the stored records in its order or says it must be rebuilt: never one that opens as
// sound and lists records that are not there, or misses some that are.
TEST_F(RecordExchangeTest, AnImportMeetingAFullDiskKeepsTheRecordsAndAnIndexThatIsSoundOrMarked)
{
    // 600 lines, so that records are written during the pass as well as at its end.
    QByteArray lines;
    for (int i = 0; i < 600; ++i)
        lines += "Coin " + QByteArray::number(i) + ",France\r\n";
    writeAll(path("many.txt"), lines);
    const ColumnList columns{column(field::Descr), column(field::Country)};
    // Two records exist before the import, and they must survive every run.
    OpenCatalogue target({{{field::Descr, "Thaler"}}, {{field::Descr, "Ducat"}}});
    const database::SortDescriptor byDescription{column(field::Descr), false, 0, false};
    // Sorting by description makes the import keep an index tag up to date.
    ASSERT_TRUE(target.manager.view().changeSort(byDescription));
    const QString tag = target.manager.recordTable().tagName();
    const QString folder = target.collection.databaseFolder();
    // The number of records before any import.
    const int before = 2;
    // Each run starts from the two records and a sound index, as the user's would.
    target.manager.closeAll();
    std::map<QString, QByteArray> tableFiles;
    // A snapshot of the data, memo and index files, restored before each run.
    for (const QString name : {"data.dbf", "data.dbt", "data.mdx"})
        tableFiles[name] = readAll(QDir(folder).filePath(name));
    // Runs the import once for each change to files under "data.", making a different one fail
    // each time. The first lambda restores the snapshot, reopens, sorts again and imports, and
    // returns whether every line was stored cleanly. The second holds the checks for a run that
    // met the full disk.
    test::failEachChange(QDir(folder).filePath("data."), [&] {
        // The tables are closed before the snapshot is written back, so no open table holds the
        // old files.
        target.manager.closeAll();
        for (const auto &[name, bytes] : tableFiles)
            writeAll(QDir(folder).filePath(name), bytes);
        EXPECT_TRUE(target.manager.openDatabase());
        EXPECT_TRUE(target.manager.view().changeSort(byDescription));
        target.prompt.shown.clear();
        const ImportReport report = importText(sideOf(target), formatsWith(settings::DateFormat::MonthDayYear),
                                               importOptions({',', 0}, columns), path("many.txt"));
        // Success means a clean report with all 600 lines stored.
        return report.clean() && report.stored == 600;
    }, [&] {
        ASSERT_EQ(target.prompt.shown.size(), 1u);
        EXPECT_TRUE(target.prompt.shown[0].detail.contains("No space left on device")) << target.prompt.shown[0].detail.toStdString();
        const QStringList stored = target.storedTexts(column(field::Descr));
        // Either the two old records alone or all 602: an import broken by a full disk keeps no
        // part of its own lines.
        EXPECT_EQ(stored.size() == before || stored.size() == before + 600, true) << stored.size();
        // The old records stay first, in their order.
        EXPECT_EQ(stored.mid(0, before), QStringList({"Thaler", "Ducat"}));
        store::Table sorted;
        try {
            // The table is opened on its own with the sort tag, as a later opening of the database
            // would do.
            sorted.open({.folder = folder, .fileName = "data.dbf", .tagName = tag});
        } catch (const store::DatabaseError &error) {
            // An index error means the index was marked as needing a rebuild, which the test
            // accepts.
            EXPECT_EQ(error.kind(), store::DatabaseErrorKind::Index) << error.message().toStdString();
            return; // marked: rebuilt when the database is next opened
        }
        QStringList listed;
        for (sorted.first(); !sorted.eof(); sorted.next())
            listed << sorted.text(column(field::Descr));
        // Otherwise the index must list exactly the stored records, no more and no fewer.
        EXPECT_EQ(listed.size(), stored.size());
        QStringList expected = stored;
        // Sorted without regard to case, as the test expects the description tag to order them.
        std::sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        EXPECT_EQ(listed, expected);
    }, test::FullDiskChanges::WritesAndFlushes);
}

TEST_F(RecordExchangeTest, BadRowsAndValuesAreCountedAndReportedWithTheirFirstPlace)
{
    // Description, cost, date and catalogue. A line with fewer items is short, and one with more
    // is long.
    const ColumnList columns{column(field::Descr), column(field::Cost), kDateColumn, column(field::Catalog)};
    writeAll(path("bad.txt"),
             "Short,1.00\r\n"                    // line 1: short
             "\r\n"                              // line 2: blank
             "Long,2.00,01/02/2003,C1,extra\r\n" // line 3: long
             "Grouped,\"1,234.50\",12/31/1999,C2\r\n"
             "Iso,3.00,2024-05-31,C3\r\n"
             "BadDate,4.00,31/12/1999,C4\r\n"    // line 6: day first where month first is due
             "BadNumber,12abc,,C5\r\n"
             "Wide,99999999999999999,,C6\r\n"
             "Cut,5.00,,ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n" // catalog is 20 wide
             "REFUSE,6.00,,C7\r\n");
    // A fresh catalogue, so stored lists hold this file's records only.
    OpenCatalogue target({});
    // A record whose description is REFUSE makes the change hook throw. The import counts it as
    // refused, and the error's message becomes the prompt's detail.
    target.manager.changes().markRecord = [](store::Table &row) {
        if (row.text(column(field::Descr)) == "REFUSE")
            throw store::DatabaseError("The record was refused.");
    };
    // The US English locale reads "1,234.50" as a grouped number, and MonthDayYear reads
    // 01/02/2003 as January 2.
    const ImportReport report =
        importText(sideOf(target),
                   formatsWith(settings::DateFormat::MonthDayYear, QLocale(QLocale::English, QLocale::UnitedStates)),
                   importOptions({',', 0}, columns), path("bad.txt"));
    // Ten lines less the blank one gives 9 read; 8 are stored and REFUSE is refused.
    EXPECT_EQ(report.read, 9);
    EXPECT_EQ(report.stored, 8);
    EXPECT_EQ(report.refused, 1);
    EXPECT_EQ(report.shortRows, 1);
    EXPECT_EQ(report.longRows, 1);
    EXPECT_EQ(report.blankLines, 1);
    EXPECT_EQ(report.cutValues, 1);
    // The three unread values are 31/12/1999 (no thirteenth month), 12abc, and 99999999999999999
    // (too many digits). Each is left empty.
    EXPECT_EQ(report.unreadValues, 3);
    ASSERT_TRUE(report.firstUnread);
    EXPECT_EQ(report.firstUnread->line, 6);
    EXPECT_EQ(report.firstUnread->field, "Field 20");
    ASSERT_TRUE(report.firstCut);
    EXPECT_EQ(report.firstCut->line, 9);
    // The short line keeps its cost, and the quoted grouped number becomes 1234.50. BadNumber and
    // Wide get empty costs.
    EXPECT_EQ(target.storedTexts(column(field::Cost)),
              (QStringList{"1.00", "2.00", "1234.50", "3.00", "4.00", "", "", "5.00"}));
    // The long line's date is read month first; an ISO date is accepted under the MonthDayYear
    // format too.
    EXPECT_EQ(target.storedTexts(kDateColumn).mid(1, 3),
              (QStringList{"2003-01-02", "1999-12-31", "2024-05-31"}));
    // Record 8 (index 7) is Cut, its catalogue kept to the first 20 letters.
    EXPECT_EQ(target.storedTexts(column(field::Catalog)).at(7), "ABCDEFGHIJKLMNOPQRST");

    ASSERT_EQ(target.prompt.shown.size(), 1u);
    const test::ShownMessage &shown = target.prompt.shown[0];
    EXPECT_EQ(shown.kind, MessageKind::Warning);
    EXPECT_EQ(shown.detail, "The record was refused.");
    // The warning lists each count on its own part, joined by '\r', and names the first place of
    // cuts and unread values.
    EXPECT_EQ(shown.text.split(u'\r'),
              (QStringList{"Not Everything Could Be Imported As Read!!!", "Records read: 9",
                           "Records imported: 8", "Records the database refused: 1",
                           "Lines with too few items (missing fields left empty): 1",
                           "Lines with too many items (extra items ignored): 1", "Blank lines skipped: 1",
                           "Texts cut to the field's width: 1 (first: line 9, field \"Field 4\")",
                           "Numbers or dates that could not be read (left empty): 3 (first: line 6, "
                           "field \"Field 20\")"}));
}

TEST_F(RecordExchangeTest, AFileThatCannotBeReadIsSaid)
{
    OpenCatalogue target({});
    // The file does not exist in the temporary folder.
    const ImportReport report = importText(sideOf(target), formatsWith(settings::DateFormat::MonthDayYear),
                                           importOptions({',', 0}, {column(field::Descr)}),
                                           path("missing.txt"));
    EXPECT_FALSE(report.opened);
    ASSERT_EQ(target.prompt.shown.size(), 1u);
    EXPECT_EQ(target.prompt.shown[0].text, "File Could Not Be Open!!!");
    EXPECT_EQ(target.prompt.shown[0].kind, MessageKind::Error);
    // The detail carries the reason the file could not be opened.
    EXPECT_FALSE(target.prompt.shown[0].detail.isEmpty());
}

TEST_F(RecordExchangeTest, AFileThatCannotBeWrittenIsSaidAndAFailedExportKeepsTheOldFile)
{
    OpenCatalogue source(trickyRecords());
    const TextExportOptions options{{',', '"'}, allTextColumns()};
    // The folder does not exist, so the file cannot be created.
    EXPECT_FALSE(exportText(sideOf(source), formatsWith(settings::DateFormat::MonthDayYear), options,
                            path("no-such-folder/out.txt")));
    ASSERT_EQ(source.prompt.shown.size(), 1u);
    EXPECT_EQ(source.prompt.shown[0].text, "Could Not Create A File For Export!!!");
    EXPECT_FALSE(source.prompt.shown[0].detail.isEmpty());

    // A pass that ends half-way (here: the window system's turn throws, as a killed
    // program would stop) leaves the older file as it was.
    writeAll(path("old.txt"), "older contents\r\n");
    // A copy of the side whose serveEvents throws, which ends the export during its pass.
    ExchangeSide side = sideOf(source);
    side.serveEvents = [] { throw std::runtime_error("stopped"); };
    // The exception leaves exportText unhandled.
    EXPECT_THROW(static_cast<void>(exportText(side, formatsWith(settings::DateFormat::MonthDayYear), options,
                                              path("old.txt"))),
                 std::runtime_error);
    // The older file keeps its contents.
    EXPECT_EQ(readAll(path("old.txt")), QByteArray("older contents\r\n"));
    // No partly written file is left beside it.
    EXPECT_EQ(QDir(files_.path()).entryList(QDir::Files), QStringList{"old.txt"});
}

// Large enough that the export writes more than one piece before its last.
TEST_F(RecordExchangeTest, AnExportMeetingAFullDiskAtAnyWriteSaysSoAndKeepsTheOldFile)
{
    // Each memo is 600,000 characters, so the export writes more than one piece before its last.
    const QString notes = paragraph().repeated(600);
    OpenCatalogue source({{{field::Descr, "Thaler"}, {field::Notes, notes}},
                          {{field::Descr, "Ducat"}, {field::Notes, notes}},
                          {{field::Descr, "Florin"}, {field::Notes, notes}}});
    const TextExportOptions options{{',', '"'}, {column(field::Descr), column(field::Notes)}};
    const QByteArray old = "older contents\r\n";
    // Returns how many changes it ran through. Each run rewrites the old file, clears the prompts
    // and exports; the second lambda checks a run that met the full disk.
    const int changes = test::failEachChange(path("old.txt"), [&] {
        writeAll(path("old.txt"), old);
        source.prompt.shown.clear();
        return exportText(sideOf(source), formatsWith(settings::DateFormat::MonthDayYear), options, path("old.txt"));
    }, [&] {
        EXPECT_EQ(readAll(path("old.txt")), old);
        EXPECT_EQ(QDir(files_.path()).entryList(QDir::Files), QStringList{"old.txt"});
        ASSERT_EQ(source.prompt.shown.size(), 1u);
        EXPECT_EQ(source.prompt.shown[0].text, "Could Not Create A File For Export!!!");
        EXPECT_TRUE(source.prompt.shown[0].detail.contains("No space left on device")) << source.prompt.shown[0].detail.toStdString();
    });
    // At least two piece writes, the flush and the rename are expected among the changes.
    EXPECT_GE(changes, 4) << "two pieces, the flush and the rename";
}

// --- Lookup learning -----------------------------------------------------------

TEST_F(RecordExchangeTest, LearningAddsTheNewStoredValuesOnlyAndOffLeavesTheListsAlone)
{
    const ColumnList columns{column(field::Descr), column(field::Country)};
    // A has France, already in the list; B and E both have Spain, new; C is empty and D only
    // spaces; REFUSE's record is refused.
    writeAll(path("lookups.txt"), "A,France\r\nB,Spain\r\nC,\r\nD,  \r\nE,Spain\r\nREFUSE,Junk\r\n");
    for (const bool learn : {false, true}) {
        OpenCatalogue target({});
        // The Country lookup list starts with France.
        target.collection.writeList("list2.dbf", {"France"});
        target.manager.changes().markRecord = [](store::Table &row) {
            if (row.text(column(field::Descr)) == "REFUSE")
                throw store::DatabaseError("refused");
        };
        TextImportOptions options = importOptions({',', 0}, columns);
        // The flag, the database and program folders, and which list file each column learns into.
        options.learning = {learn, target.collection.databaseFolder(), target.collection.programFolder(),
                            {{column(field::Country), "list2.dbf"}}};
        const ImportReport report = importText(sideOf(target), formatsWith(settings::DateFormat::MonthDayYear),
                                               options, path("lookups.txt"));
        // Five stored: every line but REFUSE.
        EXPECT_EQ(report.stored, 5);
        // With learning on only Spain is added, once. Empty and blank values, the value already
        // listed and the refused record's value are left out. With it off the list is unchanged.
        EXPECT_EQ(target.collection.storedItems("list2.dbf"),
                  learn ? (QStringList{"France", "Spain"}) : QStringList{"France"});
        EXPECT_EQ(report.learnedValues, learn ? 1 : 0);
    }
}

// --- Numbers --------------------------------------------------------------------

TEST_F(RecordExchangeTest, NumbersComeFromTheMasterRowInBlocksAndTheUnusedAreGivenBack)
{
    // 2500 one-column lines.
    QByteArray bytes;
    for (int i = 0; i < 2500; ++i)
        bytes += "Coin " + QByteArray::number(i) + "\r\n";
    writeAll(path("many.txt"), bytes);
    // One record exists before, so the imported ones take the numbers after it.
    OpenCatalogue target({{{field::Descr, "Existing"}}});
    const ImportReport report = importText(sideOf(target), formatsWith(settings::DateFormat::MonthDayYear),
                                           importOptions({',', 0}, {column(field::Descr)}), path("many.txt"));
    EXPECT_EQ(report.stored, 2500);
    // Numbers are taken from the master row a block at a time, so posts stay few however many
    // records are stored.
    EXPECT_LE(report.counterPosts, 5); // three blocks and the numbers given back
    QStringList numbers = target.storedTexts(database::record_column::Number);
    // 2501 distinct numbers, one per record, with none given twice.
    numbers.removeDuplicates();
    EXPECT_EQ(numbers.size(), 2501);
    // The highest number is 2501 (the existing record plus 2500).
    EXPECT_EQ(numbers.last(), "2501");
    store::Table &master = target.manager.master();
    // The master table is positioned on its row before the number is read.
    master.first();
    // The master keeps the highest number used, not the end of the last block, so the unused
    // numbers were given back.
    EXPECT_EQ(master.integer(database::master_column::LastNumber), 2501);
    // The next record the form adds goes on from there.
    store::Table &records = target.manager.recordTable();
    ASSERT_TRUE(target.manager.changes().append(records));
    records.setText(column(field::Descr), "Next");
    ASSERT_TRUE(target.manager.changes().post(records));
    // A record added afterwards by the usual append and post takes the next number.
    EXPECT_EQ(records.integer(database::record_column::Number), 2502);
}

// --- Python's csv module --------------------------------------------------------

QString python() { return QStandardPaths::findExecutable(QStringLiteral("python3")); }

QByteArray runPython(const QString &script, const QStringList &arguments)
{
    // "-c" runs the script; the arguments after it become sys.argv[1] onward.
    QProcess process;
    process.start(python(), QStringList{QStringLiteral("-c"), script} + arguments);
    // Up to 30 seconds; on failure the exit code check prints Python's standard error.
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    return process.readAllStandardOutput();
}

TEST_F(RecordExchangeTest, PythonsCsvReadsOurExportsAndWritesFilesWeImport)
{
    if (python().isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    const ColumnList columns{column(field::Descr), column(field::Country), column(field::Cost),
                             column(field::Notes)};
    // The second record leaves Country unset and Cost and Notes empty; expected gives those as
    // empty strings.
    const QList<std::map<int, QString>> records = {
        {{field::Descr, "A, \"quoted\""}, {field::Country, QStringLiteral("C\u00F4te d'Ivoire")},
         {field::Cost, "-1.25"}, {field::Notes, "one\r\ntwo"}},
        {{field::Descr, "tab\there"}, {field::Cost, ""}, {field::Notes, ""}},
    };
    const QJsonArray expected = QJsonArray{
        QJsonArray{"A, \"quoted\"", QStringLiteral("C\u00F4te d'Ivoire"), "-1.25", "one\r\ntwo"},
        QJsonArray{"tab\there", "", "", ""}};
    OpenCatalogue source(records);
    // utf-8-sig drops a byte order mark if one is there. newline='' lets the csv module see the
    // CRLF inside quoted memos.
    const QString read = QStringLiteral(
        "import csv, json, sys\n"
        "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
        "    print(json.dumps(list(csv.reader(f, dialect=sys.argv[2]))))\n");
    // The comma layout without a delimiter is read with the same excel dialect as the quoted one.
    // The test thus expects the export to quote values that hold commas, quotes or line breaks
    // even then.
    for (const auto &[layout, dialect] :
         {std::pair{TextLayout{',', 0}, "excel"}, std::pair{TextLayout{',', '"'}, "excel"},
          std::pair{TextLayout{'\t', 0}, "excel-tab"}}) {
        TextExportOptions options{layout, columns};
        // Only the quoted layout gets a byte order mark; the reader copes with both.
        options.byteOrderMark = layout.delimiter != 0;
        ASSERT_TRUE(exportText(sideOf(source), formatsWith(settings::DateFormat::MonthDayYear), options,
                               path("ours.csv")));
        EXPECT_EQ(QJsonDocument::fromJson(runPython(read, {path("ours.csv"), dialect})).array(), expected)
            << dialect;
    }

    // Arguments: file path, rows as JSON, encoding, dialect and line terminator.
    const QString write = QStringLiteral(
        "import csv, json, sys\n"
        "rows = json.loads(sys.argv[2])\n"
        "with open(sys.argv[1], 'w', newline='', encoding=sys.argv[3]) as f:\n"
        "    csv.writer(f, dialect=sys.argv[4], lineterminator=sys.argv[5]).writerows(rows)\n");
    // Compact JSON keeps the rows in one command-line argument.
    const QByteArray rows = QJsonDocument(expected).toJson(QJsonDocument::Compact);
    // cp1252 writes the ô as one byte, so the import must also read a single-byte code page.
    // Twelve combinations are tried in all.
    for (const QString encoding : {"utf-8", "utf-8-sig", "cp1252"}) {
        for (const QString ending : {"\n", "\r\n"}) {
            for (const QString dialect : {"excel", "excel-tab"}) {
                SCOPED_TRACE((encoding + " " + dialect + " " + QString::number(ending.size())).toStdString());
                runPython(write, {path("theirs.csv"), QString::fromUtf8(rows), encoding, dialect, ending});
                OpenCatalogue target({});
                // excel writes commas and excel-tab tabs. Python quotes where needed, and the
                // import reads those quotes with delimiter 0.
                const TextLayout layout{dialect == "excel" ? ',' : '\t', 0};
                const ImportReport report = importText(sideOf(target), formatsWith(settings::DateFormat::MonthDayYear),
                                                       importOptions(layout, columns), path("theirs.csv"));
                EXPECT_TRUE(report.clean()) << importWarning(report, true).toStdString();
                // Compared with the source table, so the values stored are the same as the
                // exported records.
                EXPECT_EQ(listValues(target.manager), listValues(source.manager));
            }
        }
    }
}

// --- Tables ---------------------------------------------------------------------

class TableExchangeTest : public RecordExchangeTest {
protected:
    // Gives each of the four records a 3000-byte picture, with one more byte for its place so no
    // two match. Only even-placed records get a small picture.
    void SetUp() override
    {
        source_ = std::make_unique<OpenCatalogue>(trickyRecords());
        store::Table &records = source_->manager.recordTable();
        QByteArray picture;
        // char(i * 7) wraps around, so the picture holds every byte value, zero included.
        for (int i = 0; i < 3000; ++i)
            picture += char(i * 7);
        int n = 0;
        for (records.first(); !records.eof(); records.next(), ++n) {
            // writeRow changes the record through the catalogue's change path; the lambda returns
            // true to keep the change.
            ASSERT_TRUE(source_->manager.changes().writeRow(records, [&](store::Table &row) {
                row.setBytes(column(field::Picture), picture + char(n));
                if (n % 2 == 0)
                    row.setBytes(column(field::SmallPicture), QByteArray("\0\x01\x02small", 8));
                return true;
            }));
        }
    }
    // The source's database folder; exported tables go into its EXPIMP subfolder.
    QString settingsFolder() const { return source_->collection.databaseFolder(); }
    QString expimp(const QString &name) const { return QDir(settingsFolder()).filePath("EXPIMP/" + name); }

    std::unique_ptr<OpenCatalogue> source_;
};

TEST_F(TableExchangeTest, EveryColumnRoundTripsWithPicturesByteEqual)
{
    // The given name's extension gives way to .DBF and the name is set in capitals.
    const QString written = exportTable(sideOf(*source_), settingsFolder(), "coins.txt");
    EXPECT_EQ(written, expimp("COINS.DBF"));
    ASSERT_EQ(source_->prompt.shown.size(), 1u);
    EXPECT_EQ(source_->prompt.shown[0].text,
              "Data Exported Successfully to: \r" + QDir::toNativeSeparators(expimp("COINS.DBF")));
    EXPECT_EQ(source_->prompt.shown[0].kind, MessageKind::Information);
    // No index file is exported, and no work table is left behind.
    EXPECT_FALSE(QFile::exists(expimp("COINS.MDX")));
    EXPECT_FALSE(QFile::exists(expimp("exp$$$.dbf")));

    OpenCatalogue target({});
    // The table lives below the source's settings folder; the target imports from there.
    const ImportReport report = importTable(sideOf(target), settingsFolder(), "Coins", {});
    EXPECT_EQ(report.stored, 4);
    EXPECT_EQ(report.refused, 0);
    EXPECT_EQ(target.prompt.texts(), QStringList{"Data Imported Successfully!!!"});
    // listValues reads the picture memos as bytes, so pictures must match exactly.
    EXPECT_EQ(listValues(target.manager), listValues(source_->manager));
}

// python3-dbfread is a Debian package: the system's Python has it, another one on the
// path may not.
QString debianPython()
{
    // /usr/bin/python3 when present, otherwise the python3 on the path.
    return QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : python();
}

TEST_F(TableExchangeTest, DbfreadReadsTheExport)
{
    QProcess probe;
    probe.start(debianPython(), {"-c", "import dbfread"});
    // The test is skipped when no Python is found or the dbfread import fails.
    if (debianPython().isEmpty() || !probe.waitForFinished(30000) || probe.exitCode() != 0)
        GTEST_SKIP() << "python3-dbfread is not installed";
    ASSERT_FALSE(exportTable(sideOf(*source_), settingsFolder(), "reader").isEmpty());
    // dbfread hands back up to 8 bytes of a memo block's zero padding with the value.
    QProcess reader;
    // Reads the exported table with strict UTF-8 decoding and prints four fields of each record as
    // JSON, with the memo's trailing NULs stripped.
    reader.start(debianPython(),
                 {"-c",
                  "import dbfread, json, sys\n"
                  "t = dbfread.DBF(sys.argv[1], encoding='utf-8', char_decode_errors='strict')\n"
                  "print(json.dumps([[r['DESCR'], r['COUNTRY'], str(r['COST']), (r['NOTES'] or '').rstrip('\\0')]"
                  " for r in t]))\n",
                  expimp("READER.DBF")});
    ASSERT_TRUE(reader.waitForFinished(30000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().constData();
    const QByteArray json = reader.readAllStandardOutput();
    const QJsonArray rows = QJsonDocument::fromJson(json).array();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].toArray()[0].toString(), "Alpha, \"the first\"");
    EXPECT_EQ(rows[0].toArray()[1].toString(), QStringLiteral("M\u00E9xico \u20AC"));
    // The cost of -12.50 comes back as the number -12.5.
    EXPECT_EQ(rows[0].toArray()[2].toString(), "-12.5");
    // The 1000-character memo comes back whole.
    EXPECT_EQ(rows[2].toArray()[3].toString(), paragraph());
}

TEST_F(TableExchangeTest, OverwriteNoRefusesAndYesReplaces)
{
    ASSERT_FALSE(exportTable(sideOf(*source_), settingsFolder(), "same").isEmpty());
    const QByteArray before = readAll(expimp("SAME.DBF"));
    source_->prompt.shown.clear();
    // The next question is answered No.
    source_->prompt.answer(Button::No);
    // "same.dbf" maps to the same SAME.DBF as "same".
    EXPECT_TRUE(exportTable(sideOf(*source_), settingsFolder(), "same.dbf").isEmpty());
    // The overwrite question, then the export failure.
    ASSERT_EQ(source_->prompt.shown.size(), 2u);
    EXPECT_EQ(source_->prompt.shown[0].text, "File Already Exists!!! Do you want to Overwrite it?");
    EXPECT_EQ(source_->prompt.shown[0].kind, MessageKind::Warning);
    EXPECT_EQ(source_->prompt.shown[0].buttons, Button::Yes | Button::No);
    EXPECT_EQ(source_->prompt.shown[1].text, "Could Not Create A File For Export!!!");
    // Answering No leaves the table as it was.
    EXPECT_EQ(readAll(expimp("SAME.DBF")), before);

    source_->prompt.shown.clear();
    source_->prompt.answer(Button::Yes);
    EXPECT_EQ(exportTable(sideOf(*source_), settingsFolder(), "Same"), expimp("SAME.DBF"));
    // The question and the success message.
    EXPECT_EQ(source_->prompt.shown.size(), 2u);
}

TEST_F(TableExchangeTest, OnlyPlainNamesAreTaken)
{
    // Wildcards, paths, an absolute path, an empty name, a question mark, and a name that is only
    // an extension.
    for (const QString name : {"*.*", "../x", "/x", "", "a/b", "x?", ".dbf"}) {
        source_->prompt.shown.clear();
        EXPECT_TRUE(exportTable(sideOf(*source_), settingsFolder(), name).isEmpty()) << name.toStdString();
        EXPECT_EQ(source_->prompt.texts(), QStringList{"Could Not Create A File For Export!!!"});
        source_->prompt.shown.clear();
        // Importing under such a name must also fail.
        EXPECT_FALSE(importTable(sideOf(*source_), settingsFolder(), name, {}).opened);
        EXPECT_EQ(source_->prompt.texts(), QStringList{"File Could Not Be Open!!!"});
    }
    // "../x" must not have written a table beside EXPIMP, in either case.
    EXPECT_FALSE(QFile::exists(QDir(settingsFolder()).filePath("x.DBF")));
    EXPECT_FALSE(QFile::exists(QDir(settingsFolder()).filePath("X.DBF")));
    EXPECT_TRUE(isPlainTableName("coins.dbf"));
    // Everything from the first dot on is dropped and the rest set in capitals: "coins.2024.txt"
    // becomes COINS.DBF.
    EXPECT_EQ(tableFileName("coins.2024.txt"), "COINS.DBF");
}

TEST_F(TableExchangeTest, AMissingOrMismatchedSourceIsRefused)
{
    OpenCatalogue target({});
    // No table of that name exists in EXPIMP.
    EXPECT_FALSE(importTable(sideOf(target), settingsFolder(), "nothere", {}).opened);
    EXPECT_EQ(target.prompt.texts(), QStringList{"File Could Not Be Open!!!"});

    // Readies the EXPIMP folder under the settings folder, where the two mismatched tables are
    // then created.
    exchangeFolder(settingsFolder());
    store::FieldList fewer = database::recordTableFields();
    // Only the first ten fields.
    fewer.resize(10);
    store::Table::createTable(expimp("FEWER.DBF"), fewer);
    store::FieldList other = database::recordTableFields();
    // Every field present, but the cost is text instead of a number.
    other[size_t(column(field::Cost))].type = store::FieldType::Character;
    other[size_t(column(field::Cost))].decimals = 0;
    store::Table::createTable(expimp("OTHER.DBF"), other);
    for (const QString name : {"fewer", "other"}) {
        target.prompt.shown.clear();
        EXPECT_FALSE(importTable(sideOf(target), settingsFolder(), name, {}).opened);
        ASSERT_EQ(target.prompt.shown.size(), 1u);
        EXPECT_EQ(target.prompt.shown[0].text,
                  "File Could Not Be Imported: Its Fields Are Not Those Of This Database!!!");
        EXPECT_FALSE(target.prompt.shown[0].detail.isEmpty());
    }
    // Neither table added records.
    EXPECT_TRUE(target.storedTexts(column(field::Descr)).isEmpty());
}

TEST_F(TableExchangeTest, RefusedRecordsEndInAWarningInsteadOfSuccess)
{
    ASSERT_FALSE(exportTable(sideOf(*source_), settingsFolder(), "part").isEmpty());
    OpenCatalogue target({});
    // Beta, the second record, is refused by the change hook.
    target.manager.changes().markRecord = [](store::Table &row) {
        if (row.text(column(field::Descr)) == "Beta")
            throw store::DatabaseError("refused");
    };
    const ImportReport report = importTable(sideOf(target), settingsFolder(), "part", {});
    // All four records are read and the refused one is counted apart.
    EXPECT_EQ(report.read, 4);
    EXPECT_EQ(report.stored, 3);
    EXPECT_EQ(report.refused, 1);
    ASSERT_EQ(target.prompt.shown.size(), 1u);
    EXPECT_EQ(target.prompt.shown[0].kind, MessageKind::Warning);
    EXPECT_TRUE(target.prompt.shown[0].text.contains("Records the database refused: 1"));
}

TEST_F(TableExchangeTest, ASourceCutShortImportsItsWholeRecordsAndSaysTheRestIsMissing)
{
    ASSERT_FALSE(exportTable(sideOf(*source_), settingsFolder(), "cut").isEmpty());
    QFile data(expimp("CUT.DBF"));
    ASSERT_TRUE(data.open(QIODevice::ReadWrite));
    // Ten bytes off the end take the last record and the end marker.
    ASSERT_TRUE(data.resize(data.size() - 10)); // the last record and its end marker
    data.close();

    OpenCatalogue target({});
    const ImportReport report = importTable(sideOf(target), settingsFolder(), "cut", {});
    EXPECT_EQ(report.stored, 3);
    ASSERT_EQ(target.prompt.shown.size(), 1u);
    EXPECT_EQ(target.prompt.shown[0].kind, MessageKind::Warning);
    // The three whole records are stored, and the message says the file ended early.
    EXPECT_EQ(target.prompt.shown[0].text,
              "The File Could Not Be Read To Its End!!!\r3 Records Were Imported.");
    EXPECT_TRUE(target.prompt.shown[0].detail.contains("damaged"));
}

// Any write to a path containing "exp$$$", the export's work table, fails with ENOSPC; other
// writes get 0 and go through.
int failExportTemp(const QString &path) { return path.contains("exp$$$") ? ENOSPC : 0; }

TEST_F(TableExchangeTest, AFailedOrStoppedExportKeepsTheOldTable)
{
    ASSERT_FALSE(exportTable(sideOf(*source_), settingsFolder(), "kept").isEmpty());
    const QByteArray before = readAll(expimp("KEPT.DBF"));
    const QByteArray memoBefore = readAll(expimp("KEPT.DBT"));

    source_->prompt.shown.clear();
    // The next question, whether to overwrite KEPT, is answered Yes.
    source_->prompt.answer(Button::Yes);
    store::posix::setWriteFault(&failExportTemp);
    EXPECT_TRUE(exportTable(sideOf(*source_), settingsFolder(), "kept").isEmpty());
    // The fault is cleared at once so the stopped export below and later tests write normally.
    store::posix::setWriteFault(nullptr);
    ASSERT_EQ(source_->prompt.shown.size(), 2u);
    EXPECT_EQ(source_->prompt.shown[1].text, "Could Not Create A File For Export!!!");
    EXPECT_FALSE(source_->prompt.shown[1].detail.isEmpty());
    EXPECT_EQ(readAll(expimp("KEPT.DBF")), before);
    // The failed export leaves no work table.
    EXPECT_FALSE(QFile::exists(expimp("exp$$$.dbf")));

    // The question is asked again, so Yes is set again.
    source_->prompt.answer(Button::Yes);
    ExchangeSide side = sideOf(*source_);
    side.serveEvents = [] { throw std::runtime_error("stopped"); };
    // The pass is stopped by the throwing serveEvents; both files of the older table stay
    // unchanged.
    EXPECT_THROW(static_cast<void>(exportTable(side, settingsFolder(), "kept")), std::runtime_error);
    EXPECT_EQ(readAll(expimp("KEPT.DBF")), before);
    EXPECT_EQ(readAll(expimp("KEPT.DBT")), memoBefore);
}

// A full disk meets the export at whichever change of its work table it meets, in the
// pass (enough records that held ones are written before its end) or at its end: the
// user hears the disk is full (not that the half-written table is damaged), the older
// table is as it was and no work table is left in EXPIMP.
void exportToAFullDisk(OpenCatalogue &source)
{
    const QString folder = QDir(source.collection.databaseFolder()).filePath("EXPIMP");
    const auto file = [&](const QString &name) { return QDir(folder).filePath(name); };
    // A first export makes KEPT, the table each failing run then tries to replace.
    ASSERT_FALSE(exportTable(sideOf(source), source.collection.databaseFolder(), "kept").isEmpty());
    const QByteArray before = readAll(file("KEPT.DBF"));
    const QByteArray memoBefore = readAll(file("KEPT.DBT"));
    // The folder's files before any failing run, to check that none are left after.
    const QStringList filesBefore = QDir(folder).entryList(QDir::Files);
    // Each run makes a different change to the work table's files fail.
    test::failEachChange(file("exp$$$"), [&] {
        source.prompt.shown.clear();
        // KEPT exists on every run, so the overwrite question is answered Yes each time.
        source.prompt.answer(Button::Yes);
        // A run succeeds when the export returns a path.
        return !exportTable(sideOf(source), source.collection.databaseFolder(), "kept").isEmpty();
    }, [&] {
        ASSERT_EQ(source.prompt.shown.size(), 2u);
        EXPECT_EQ(source.prompt.shown[1].text, "Could Not Create A File For Export!!!");
        EXPECT_TRUE(source.prompt.shown[1].detail.contains("No space left on device")) << source.prompt.shown[1].detail.toStdString();
        EXPECT_EQ(readAll(file("KEPT.DBF")), before);
        EXPECT_EQ(readAll(file("KEPT.DBT")), memoBefore);
        // The folder holds the same files as before: no work table remains.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), filesBefore);
    }, test::FullDiskChanges::WritesAndFlushes);
}

TEST_F(TableExchangeTest, AnExportMeetingAFullDiskSaysSoAndLeavesNoWorkTable)
{
    // Four records with large pictures and memos.
    exportToAFullDisk(*source_);
}

TEST_F(RecordExchangeTest, ALongTableExportMeetingAFullDiskSaysSoAndLeavesNoWorkTable)
{
    // 600 small records, so the pass has many record writes before its end.
    QList<std::map<int, QString>> coins;
    for (int i = 0; i < 600; ++i)
        coins.push_back({{field::Descr, "Coin " + QString::number(i)}});
    OpenCatalogue source(coins);
    exportToAFullDisk(source);
}

} // namespace
