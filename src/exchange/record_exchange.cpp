#include "exchange/record_exchange.h"

#include "core/event_pacer.h"
#include "core/log_categories.h"
#include "core/whole_file.h"
#include "database/database_manager.h"
#include "database/lookup_list.h"
#include "database/record_schema.h"
#include "database/record_walk.h"
#include "exchange/header_line.h"
#include "exchange/text_values.h"
#include "store/folder_lookup.h"
#include "store/store_error.h"
#include "store/table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <map>

namespace numora::exchange {

namespace {

const QString kExporting = QStringLiteral("Exporting. Please Wait...");
const QString kImporting = QStringLiteral("Importing. Please Wait...");
const QString kCouldNotCreate = QStringLiteral("Could Not Create A File For Export!!!");
const QString kCouldNotOpen = QStringLiteral("File Could Not Be Open!!!");
const QString kOverwrite = QStringLiteral("File Already Exists!!! Do you want to Overwrite it?");
const QString kExportedTo = QStringLiteral("Data Exported Successfully to: \r");
const QString kImported = QStringLiteral("Data Imported Successfully!!!");
const QString kNothingImported = QStringLiteral("Nothing Could Be Imported!!!");
const QString kNotPlainName =
    QStringLiteral("Type a plain file name: no folder, and no \"*\" or \"?\".");
const QString kTempTable = QStringLiteral("exp$$$.dbf");
const QString kOldTable = QStringLiteral("old$$$.dbf");

// The export's written bytes go to the file in pieces of about this size.
constexpr qsizetype kWriteChunk = 1 << 20;

// Runs a function when the scope ends, on every path.
template <typename F>
class Finally {
public:
    explicit Finally(F f) : f_(std::move(f)) {}
    ~Finally() { f_(); }
    Finally(const Finally &) = delete;
    Finally &operator=(const Finally &) = delete;

private:
    F f_;
};

QString failureReason(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// One value of the current record as the text file writes it.
QString itemText(const store::Table &table, int column, const ValueFormats &formats)
{
    const store::FieldDescriptor &field = table.fields()[size_t(column)];
    switch (field.type) {
    case store::FieldType::Numeric:
        return numberText(table.currentRecord().decimal(column), field.decimals, formats.locale);
    case store::FieldType::Date:
        return dateText(table.date(column),
                        formats.dateFormatOf ? formats.dateFormatOf(column)
                                             : settings::DateFormat::MonthDayYear,
                        formats.dateSeparator);
    case store::FieldType::Binary:
        return {};
    default:
        return table.text(column);
    }
}

// Pictures are no text; columns outside the table are dropped.
ColumnList textColumns(const store::Table &table, const ColumnList &columns)
{
    ColumnList result;
    const int count = int(table.fields().size());
    for (const int column : columns)
        if (column >= database::record_column::FirstField && column < count
            && table.fields()[size_t(column)].type != store::FieldType::Binary)
            result << column;
    return result;
}

// Which of `columns` are memos: the only items the old byte-3 form belongs to.
QList<bool> memoColumnsOf(const store::Table &table, const ColumnList &columns)
{
    QList<bool> memo;
    for (const int column : columns)
        memo << (table.fields()[size_t(column)].type == store::FieldType::Memo);
    return memo;
}

QString countLine(const QString &what, int count)
{
    return QStringLiteral("%1: %2\r").arg(what).arg(count);
}

QString placeText(const std::optional<ValuePlace> &place, bool fromText)
{
    if (!place)
        return {};
    return QStringLiteral(" (first: %1 %2, field \"%3\")")
        .arg(fromText ? QStringLiteral("line") : QStringLiteral("record"))
        .arg(place->line)
        .arg(place->field);
}

// Collects each lookup field's values of the stored records, then hands them to the
// lists, one open per list.
class LookupCollector {
public:
    explicit LookupCollector(const LookupLearning &learning) : learning_(learning)
    {
        if (learning_.enabled)
            for (const LookupField &field : learning_.fields)
                if (!field.source.isEmpty())
                    values_.try_emplace(field.column);
    }

    void collect(const store::Table &table)
    {
        for (auto &[column, values] : values_) {
            const QString value = table.text(column);
            if (!value.trimmed().isEmpty())
                values.insert(value);
        }
    }

    int learn(Prompt &prompt) const
    {
        int learned = 0;
        for (const LookupField &field : learning_.fields) {
            const auto found = values_.find(field.column);
            if (found == values_.end() || found->second.isEmpty())
                continue;
            database::LookupList list(prompt);
            list.bind(learning_.databaseFolder, learning_.programFolder, field.source);
            QStringList values(found->second.begin(), found->second.end());
            values.sort();
            learned += list.learnAll(values);
        }
        return learned;
    }

private:
    const LookupLearning &learning_;
    std::map<int, QSet<QString>> values_;
};

// What every import does around its records: the bulk update on the list's handle,
// numbers in blocks, the counter, and afterwards one letter recount.
class ImportPass {
public:
    ImportPass(const ExchangeSide &side, ImportReport &report)
        : side_(side), report_(report), table_(side.database.recordTable()),
          pacer_([this] {
              side_.progress.showRecordCounter(report_.stored);
              if (side_.serveEvents)
                  side_.serveEvents();
          })
    {
        side_.progress.setCaption(kImporting);
        side_.progress.showRecordCounter(0);
    }

    store::Table &table() { return table_; }
    database::RecordChanges &changes() { return side_.database.changes(); }

    // A record the table refused: counted, the first reason kept.
    void refused(const database::ChangeResult &result)
    {
        ++report_.refused;
        if (report_.firstRefusal.isEmpty())
            report_.firstRefusal = result.reason();
    }

    void tick() { pacer_.tick(); }

    // The pass begins by marking the index as being changed; when even that cannot be
    // written (a full disk, a refused permission) nothing is imported, and the user
    // hears why instead of the failure escaping the command.
    [[nodiscard]] bool start(std::optional<store::BulkUpdate> &bulk)
    {
        try {
            bulk.emplace(table_);
            return true;
        } catch (const store::DatabaseError &error) {
            side_.prompt.inform(kNothingImported, MessageKind::Error, failureReason(error));
            return false;
        }
    }

    // The pass's end raises the record count and commits the index. When the count
    // cannot be written, none of the records appended since the start are kept.
    void end(store::BulkUpdate &bulk)
    {
        try {
            bulk.finish();
        } catch (const store::DatabaseError &error) {
            report_.firstRefusal = failureReason(error);
            if (error.kind() == store::DatabaseErrorKind::Index) {
                report_.indexBehind = true;
                return;
            }
            report_.refused += std::exchange(report_.stored, 0);
        }
    }

    void finish()
    {
        side_.progress.showRecordCounter(report_.stored);
        try {
            side_.database.view().countLetters();
        } catch (const store::DatabaseError &error) {
            // A pass whose writes failed (a full disk) leaves the index marked as behind
            // the records, which are whole: it is rebuilt at the next open, and the
            // user hears that with the import's outcome.
            if (error.kind() != store::DatabaseErrorKind::Index)
                throw;
            report_.indexBehind = true;
            if (report_.firstRefusal.isEmpty())
                report_.firstRefusal = failureReason(error);
        }
    }

private:
    const ExchangeSide &side_;
    ImportReport &report_;
    store::Table &table_;
    EventPacer pacer_;
};

// Drops the row a failed store left in insert state. Going back to the record before
// it fails too when the failure left the index behind (a full disk); the row is gone all
// the same, and the failure that got here is the one the user hears.
void dropNewRow(store::Table &table)
{
    if (!table.isEditing())
        return;
    try {
        table.cancel();
    } catch (const store::DatabaseError &error) {
        qCInfo(lcDatabase) << "after a failed import row:" << error.message();
    }
}

// Stores one text item into a column of the row in insert state. False when the value
// could not be read or was cut (`cut` says which).
enum class Stored { AsRead, Cut, Unread };

Stored storeItem(store::Table &table, int column, const QString &value, const ValueFormats &formats)
{
    const store::FieldDescriptor &field = table.fields()[size_t(column)];
    switch (field.type) {
    case store::FieldType::Character: {
        const bool cut = table.currentRecord().layout().codec.encode(value).size() > field.width;
        table.setText(column, value); // cut at a character boundary
        return cut ? Stored::Cut : Stored::AsRead;
    }
    case store::FieldType::Numeric: {
        const NumberItem number = readNumber(value, formats.locale, field.width, field.decimals);
        if (number.reading == ItemReading::Read)
            table.setText(column,
                          QString::fromLatin1(number.value.toFixed(field.width, field.decimals).trimmed()));
        else
            table.clear(column);
        return number.reading == ItemReading::Unreadable ? Stored::Unread : Stored::AsRead;
    }
    case store::FieldType::Date: {
        const DateItem date = readDate(value,
                                       formats.dateFormatOf ? formats.dateFormatOf(column)
                                                            : settings::DateFormat::MonthDayYear,
                                       formats.dateSeparator);
        if (date.reading == ItemReading::Read)
            table.setDate(column, date.value);
        else
            table.clear(column);
        return date.reading == ItemReading::Unreadable ? Stored::Unread : Stored::AsRead;
    }
    case store::FieldType::Binary:
        return Stored::AsRead;
    default:
        table.setText(column, value);
        return Stored::AsRead;
    }
}

// Whether the first record is a header line: the user's word, else the guess by the
// chosen fields' names and every column name.
bool isHeader(const TextRecord &items, const TextImportOptions &options, const store::Table &table,
              const store::TextCodec &codec)
{
    if (options.firstLineIsHeader)
        return *options.firstLineIsHeader;
    QStringList names = options.fieldNames;
    for (const store::FieldDescriptor &field : table.fields())
        names << field.name;
    QStringList texts;
    for (const QByteArray &item : items)
        texts << codec.decode(item);
    return isHeaderLine(texts, names);
}

void tellImport(Prompt &prompt, const ImportReport &report, bool fromText)
{
    const QString warning = importWarning(report, fromText);
    if (!warning.isEmpty())
        prompt.inform(warning, MessageKind::Warning, report.firstRefusal);
    else if (!fromText)
        prompt.inform(kImported, MessageKind::Information);
    else if (report.headerSkipped)
        prompt.inform(QStringLiteral("Import Complete: %1 Records.\rThe first line held the field "
                                     "names and was not imported.")
                          .arg(report.stored),
                      MessageKind::Information);
}

} // namespace

bool ImportReport::clean() const
{
    return refused == 0 && stored == read && shortRows == 0 && longRows == 0 && cutValues == 0
           && unreadValues == 0 && !indexBehind;
}

QString importWarning(const ImportReport &report, bool fromText)
{
    if (report.clean())
        return {};
    QString text = QStringLiteral("Not Everything Could Be Imported As Read!!!\r");
    text += countLine(QStringLiteral("Records read"), report.read);
    text += countLine(QStringLiteral("Records imported"), report.stored);
    if (report.refused > 0)
        text += countLine(QStringLiteral("Records the database refused"), report.refused);
    if (report.headerSkipped)
        text += QStringLiteral("The first line held the field names and was not imported.\r");
    if (report.indexBehind)
        text += QStringLiteral("The index could not be updated and is rebuilt when the database is next opened.\r");
    if (report.shortRows > 0)
        text += countLine(QStringLiteral("Lines with too few items (missing fields left empty)"),
                          report.shortRows);
    if (report.longRows > 0)
        text += countLine(QStringLiteral("Lines with too many items (extra items ignored)"),
                          report.longRows);
    if (report.blankLines > 0 && fromText)
        text += countLine(QStringLiteral("Blank lines skipped"), report.blankLines);
    if (report.cutValues > 0)
        text += QStringLiteral("Texts cut to the field's width: %1%2\r")
                    .arg(report.cutValues)
                    .arg(placeText(report.firstCut, fromText));
    if (report.unreadValues > 0)
        text += QStringLiteral("Numbers or dates that could not be read (left empty): %1%2\r")
                    .arg(report.unreadValues)
                    .arg(placeText(report.firstUnread, fromText));
    text.chop(1);
    return text;
}

bool exportText(const ExchangeSide &side, const ValueFormats &formats,
                const TextExportOptions &options, const QString &path)
{
    store::Table &table = side.database.recordTable();
    const ColumnList columns = table.isOpen() ? textColumns(table, options.columns) : ColumnList();
    if (!options.layout.usable() || columns.isEmpty())
        return false;
    WholeFileWriter file(path);
    if (!file.start()) {
        side.prompt.inform(kCouldNotCreate, MessageKind::Error, file.failure());
        return false;
    }
    side.progress.setCaption(kExporting);
    database::RecordWalk walk(table, false, side.liftRange, side.restoreRange);
    walk.setActivity(QStringLiteral("exported"));
    QString failure;
    try {
        const Finally restore([&] { walk.finish(); });
        walk.start();
        const store::ReadPass reading(table);
        const int total = int(table.recordCount());
        side.progress.setTotal(total);
        int position = 0;
        EventPacer pacer([&] {
            side.progress.setPosition(position);
            if (side.serveEvents)
                side.serveEvents();
        });
        QByteArray out = exportPreamble(options.byteOrderMark);
        TextRecord items(columns.size());
        const QList<bool> oldMemoForm = options.memoMarkers ? memoColumnsOf(table, columns) : QList<bool>();
        for (; !walk.atEnd(); walk.next()) {
            for (qsizetype i = 0; i < columns.size(); ++i)
                items[i] = itemText(table, columns[i], formats).toUtf8();
            out += writeTextRecord(items, options.layout, oldMemoForm);
            ++position;
            if (out.size() >= kWriteChunk) {
                if (file.write(out) != out.size())
                    break; // the writer keeps the failure for commit() to report
                out.clear();
            }
            pacer.tick();
            walk.resume();
        }
        if (file.failure().isEmpty())
            file.write(out);
        side.progress.setPosition(position);
    } catch (const store::DatabaseError &error) {
        failure = failureReason(error);
    } catch (const store::EngineError &error) {
        failure = failureReason(error);
    }
    if (failure.isEmpty() && !file.commit())
        failure = file.failure();
    if (!failure.isEmpty()) {
        side.prompt.inform(kCouldNotCreate, MessageKind::Error, failure);
        return false;
    }
    return true;
}

ImportReport importText(const ExchangeSide &side, const ValueFormats &formats,
                        const TextImportOptions &options, const QString &path)
{
    ImportReport report;
    store::Table &table = side.database.recordTable();
    const ColumnList columns = table.isOpen() ? textColumns(table, options.columns) : ColumnList();
    if (!options.layout.usable() || columns.isEmpty() || columns.size() != options.columns.size())
        return report;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        side.prompt.inform(kCouldNotOpen, MessageKind::Error,
                           QFileInfo(path).isDir() ? QStringLiteral("%1 is a folder.").arg(path)
                                                   : file.errorString());
        return report;
    }
    const ImportText text = importableText(file.readAll(), options.encoding);
    if (file.error() != QFileDevice::NoError) {
        side.prompt.inform(kCouldNotOpen, MessageKind::Error, file.errorString());
        return report;
    }
    file.close();
    report.opened = true;

    const store::TextCodec codec(text.encoding);
    TextRecordReader reader(text.bytes, options.layout, int(columns.size()), memoColumnsOf(table, columns));
    std::optional<TextRecord> items = reader.next();
    if (items && isHeader(*items, options, table, codec)) {
        report.headerSkipped = true;
        items = reader.next();
    }

    ImportPass pass(side, report);
    LookupCollector lookups(options.learning);
    const auto fieldName = [&](qsizetype i) {
        return i < options.fieldNames.size() ? options.fieldNames[i]
                                             : table.fields()[size_t(columns[i])].name;
    };
    {
        std::optional<store::BulkUpdate> bulk;
        if (!pass.start(bulk))
            return report;
        const database::RecordChanges::NumberBlocks numbers(pass.changes(), table, kNumberBlockSize);
        const int postsBefore = pass.changes().counterPosts();
        for (; items; items = reader.next()) {
            ++report.read;
            const int line = reader.line();
            if (const database::ChangeResult appended = pass.changes().append(table); !appended) {
                pass.refused(appended);
                pass.tick();
                continue;
            }
            int cut = 0;
            int unread = 0;
            std::optional<ValuePlace> firstCut;
            std::optional<ValuePlace> firstUnread;
            try {
                for (qsizetype i = 0; i < columns.size(); ++i) {
                    const Stored stored = storeItem(table, columns[i], codec.decode((*items)[i]), formats);
                    if (stored == Stored::Cut && cut++ == 0)
                        firstCut = ValuePlace{line, fieldName(i)};
                    if (stored == Stored::Unread && unread++ == 0)
                        firstUnread = ValuePlace{line, fieldName(i)};
                }
            } catch (const store::DatabaseError &error) {
                dropNewRow(table);
                pass.refused(database::ChangeResult::from(error));
                pass.tick();
                continue;
            }
            if (const database::ChangeResult posted = pass.changes().post(table); !posted) {
                dropNewRow(table);
                pass.refused(posted);
                pass.tick();
                continue;
            }
            ++report.stored;
            report.cutValues += cut;
            report.unreadValues += unread;
            if (!report.firstCut)
                report.firstCut = firstCut;
            if (!report.firstUnread)
                report.firstUnread = firstUnread;
            lookups.collect(table);
            pass.tick();
        }
        report.counterPosts = pass.changes().counterPosts() - postsBefore;
        pass.end(*bulk);
    }
    report.shortRows = reader.counts().shortRows;
    report.longRows = reader.counts().longRows;
    report.blankLines = reader.counts().blankLines;
    pass.finish();
    report.learnedValues = lookups.learn(side.prompt);
    tellImport(side.prompt, report, true);
    return report;
}

QString exchangeFolder(const QString &settingsFolder)
{
    const QString folder = QDir(settingsFolder).filePath(QString::fromLatin1(kExchangeFolderName));
    QDir().mkpath(folder);
    return folder;
}

bool isPlainTableName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'.'))
        return false;
    for (const QChar c : trimmed)
        if (c == u'/' || c == u'\\' || c == u'*' || c == u'?' || c == u':' || c.unicode() < 32)
            return false;
    return !tableFileName(trimmed).startsWith(u'.');
}

QString tableFileName(const QString &typed)
{
    QString base = typed.trimmed();
    const qsizetype dot = base.indexOf(u'.');
    if (dot >= 0)
        base.truncate(dot);
    return base.toUpper() + QStringLiteral(".DBF");
}

QString exportTable(const ExchangeSide &side, const QString &settingsFolder, const QString &typedName)
{
    if (!isPlainTableName(typedName)) {
        side.prompt.inform(kCouldNotCreate, MessageKind::Error, kNotPlainName);
        return {};
    }
    const QString folder = exchangeFolder(settingsFolder);
    const QString fileName = tableFileName(typedName);
    if (store::existsInFolder(folder, fileName)
        && side.prompt.ask(kOverwrite, MessageKind::Warning, Button::Yes | Button::No) != Button::Yes) {
        side.prompt.inform(kCouldNotCreate, MessageKind::Error);
        return {};
    }
    store::Table &records = side.database.recordTable();
    QString failure;
    bool created = false;
    {
        store::Table target;
        try {
            store::Table::deleteTable(folder, kTempTable);
            created = true; // from here on a failure removes what was made
            store::Table::createTable(QDir(folder).filePath(kTempTable), records.fields(),
                                      records.textEncoding());
            target.open({.folder = folder, .fileName = kTempTable, .exclusive = true});
        } catch (const store::DatabaseError &error) {
            failure = failureReason(error);
        }
        if (failure.isEmpty()) {
            side.progress.setCaption(kExporting);
            database::RecordWalk walk(records, false, side.liftRange, side.restoreRange);
            walk.setActivity(QStringLiteral("exported"));
            try {
                const Finally restore([&] { walk.finish(); });
                walk.start();
                const store::ReadPass reading(records);
                side.progress.setTotal(int(records.recordCount()));
                int position = 0;
                EventPacer pacer([&] {
                    side.progress.setPosition(position);
                    if (side.serveEvents)
                        side.serveEvents();
                });
                const int columns = int(records.fields().size());
                store::BulkUpdate bulk(target);
                for (; !walk.atEnd(); walk.next()) {
                    target.append();
                    for (int column = 0; column < columns; ++column)
                        target.copyColumnFrom(column, records, column);
                    target.post();
                    ++position;
                    pacer.tick();
                    walk.resume();
                }
                bulk.finish();
                side.progress.setPosition(position);
            } catch (const store::DatabaseError &error) {
                failure = failureReason(error);
            } catch (const store::EngineError &error) {
                failure = failureReason(error);
            }
            // The work table is dropped whatever a failure left it as (a record whose
            // held write failed is gone, so going back to it fails too): the user hears
            // the failure that stopped the pass, not one met while tidying after it.
            try {
                if (target.isEditing())
                    target.cancel();
                target.close();
            } catch (const store::DatabaseError &error) {
                if (failure.isEmpty())
                    failure = failureReason(error);
            }
        }
    }
    if (failure.isEmpty()) {
        try {
            // Exported once the swap is promised; the next open finishes what is left.
            if (const store::Leftover left = store::Table::replaceTable(folder, fileName, kTempTable, kOldTable); !left.none())
                qCInfo(lcDatabase) << left.reason;
            store::Table::deleteTable(folder, kOldTable);
        } catch (const store::DatabaseError &error) {
            failure = failureReason(error);
        }
    }
    if (!failure.isEmpty()) {
        if (created) {
            try {
                store::Table::deleteTable(folder, kTempTable);
            } catch (const store::DatabaseError &error) {
                // The next export removes it; the user hears the failure that stopped this one.
                qCInfo(lcDatabase) << "the temporary export table stays for now:" << error.message();
            }
        }
        side.prompt.inform(kCouldNotCreate, MessageKind::Error, failure);
        return {};
    }
    const QString written = store::resolveInFolder(folder, fileName);
    side.prompt.inform(kExportedTo + QDir::toNativeSeparators(written), MessageKind::Information);
    return written;
}

AppendedRows appendRows(const ExchangeSide &side, store::Table &source, const LookupLearning &learning,
                        const AppendHooks &hooks)
{
    AppendedRows result;
    ImportReport &report = result.report;
    report.opened = true;
    store::Table &records = side.database.recordTable();
    ImportPass pass(side, report);
    LookupCollector lookups(learning);
    {
        std::optional<store::BulkUpdate> bulk;
        if (!pass.start(bulk))
            return result;
        result.started = true;
        const database::RecordChanges::NumberBlocks numbers(pass.changes(), records, kNumberBlockSize);
        const int postsBefore = pass.changes().counterPosts();
        try {
            const store::ReadPass reading(source);
            for (source.first(); !source.eof(); source.next()) {
                ++report.read;
                if (const database::ChangeResult copied = pass.changes().copyRecord(
                        source, records, database::record_column::FirstField, true, hooks.complete);
                    !copied) {
                    pass.refused(copied);
                    if (hooks.refused)
                        hooks.refused(copied);
                } else {
                    ++report.stored;
                    lookups.collect(records);
                }
                pass.tick();
            }
        } catch (const store::DatabaseError &error) {
            result.readFailure = failureReason(error);
        }
        report.counterPosts = pass.changes().counterPosts() - postsBefore;
        pass.end(*bulk);
    }
    pass.finish();
    report.learnedValues = lookups.learn(side.prompt);
    return result;
}

namespace {

// Why the source cannot be imported into `records`, or empty when it can: it must have
// the record table's columns, by position, with the same types and widths.
QString columnMismatch(const store::Table &source, const store::Table &records, const QString &name)
{
    const store::FieldList &want = records.fields();
    const store::FieldList &have = source.fields();
    if (have.size() < want.size())
        return QStringLiteral("%1 has %2 fields; this database has %3.")
            .arg(name)
            .arg(have.size())
            .arg(want.size());
    for (size_t c = database::record_column::FirstField; c < want.size(); ++c) {
        const store::FieldDescriptor &a = want[c];
        const store::FieldDescriptor &b = have[c];
        if (a.type != b.type || a.width != b.width || a.decimals != b.decimals)
            return QStringLiteral("Field %1 (%2) of %3 is not like this database's field %1 (%4).")
                .arg(c - 1)
                .arg(b.name, name, a.name);
    }
    return {};
}

} // namespace

ImportReport importTable(const ExchangeSide &side, const QString &settingsFolder,
                         const QString &typedName, const LookupLearning &learning)
{
    ImportReport report;
    if (!isPlainTableName(typedName)) {
        side.prompt.inform(kCouldNotOpen, MessageKind::Error, kNotPlainName);
        return report;
    }
    const QString folder = exchangeFolder(settingsFolder);
    const QString fileName = tableFileName(typedName);
    store::Table source;
    try {
        if (!store::existsInFolder(folder, fileName))
            throw store::DatabaseError(
                QStringLiteral("%1 does not exist.").arg(QDir::toNativeSeparators(QDir(folder).filePath(fileName))));
        source.open({.folder = folder, .fileName = fileName, .readOnly = true});
    } catch (const store::DatabaseError &error) {
        side.prompt.inform(kCouldNotOpen, MessageKind::Error, failureReason(error));
        return report;
    }
    store::Table &records = side.database.recordTable();
    if (const QString mismatch = columnMismatch(source, records, fileName); !mismatch.isEmpty()) {
        side.prompt.inform(QStringLiteral("File Could Not Be Imported: Its Fields Are Not Those Of "
                                          "This Database!!!"),
                           MessageKind::Error, mismatch);
        return report;
    }
    report.opened = true;
    AppendedRows appended = appendRows(side, source, learning);
    report = appended.report;
    QString readFailure = appended.readFailure;
    // A source cut short opens with its whole records only; the rest was never read, and
    // saying "successfully" would hide that.
    if (readFailure.isEmpty())
        readFailure = source.damage();
    source.close();
    if (!appended.started)
        return report;
    if (!readFailure.isEmpty()) {
        if (report.firstRefusal.isEmpty())
            report.firstRefusal = readFailure;
        side.prompt.inform(QStringLiteral("The File Could Not Be Read To Its End!!!\r%1 Records Were "
                                          "Imported.")
                               .arg(report.stored),
                           MessageKind::Warning, readFailure);
        return report;
    }
    tellImport(side.prompt, report, false);
    return report;
}

} // namespace numora::exchange
