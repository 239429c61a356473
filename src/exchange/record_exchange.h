#pragma once
// The export and import passes over the records: the record list to a delimited text
// file or to a dBASE table in the EXPIMP folder, and such files appended to the record
// table. The windows gather the options; everything here runs without them, telling the
// user through the Prompt and showing the pass through the Progress.
//
// Exports walk every record the list shows, in its order and filter scope, with the
// letter tab's range lifted for the pass (the hooks of ExchangeSide). Imports append
// through the record list's handle inside one bulk update, take record numbers from the
// master row in blocks, recount the letters once at the end, and count what went wrong:
// an import that stored less than it read ends in a warning saying how much and why.

#include "core/progress.h"
#include "core/prompt.h"
#include "database/record_changes.h"
#include "exchange/delimited_text.h"
#include "exchange/text_encoding.h"
#include "settings/date_formats.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace numora::database {
class DatabaseManager;
}

namespace numora::store {
class Table;
}

namespace numora::exchange {

// What the passes use of the open database and the window; all must outlive a pass.
struct ExchangeSide {
    database::DatabaseManager &database;
    Prompt &prompt;
    Progress &progress;
    // Lets the window system in; called about every 30 ms, never per record.
    std::function<void()> serveEvents = {};
    // Around an export: the letter tab's range lifted, then put back.
    std::function<void()> liftRange = {};
    std::function<void()> restoreRange = {};
};

// How numbers and dates are written and read: the system's separators, each date
// field's own date code. Nothing process-wide is changed.
struct ValueFormats {
    QLocale locale = QLocale::c();
    QChar dateSeparator = u'/';
    std::function<settings::DateFormat(int column)> dateFormatOf = {};
};

// Record table columns chosen in the options window, in file order (column = field + 1).
using ColumnList = QList<int>;

struct TextExportOptions {
    TextLayout layout;
    ColumnList columns;
    bool byteOrderMark = false;
    // The older form: a memo's text between two bytes 3, which old readers expect.
    bool memoMarkers = false;
};

// A lookup field: its record table column and its list table ("list1.dbf").
struct LookupField {
    int column = 0;
    QString source;
};

// "Add Imported Values To Lookup Lists": after the import, each lookup field's new
// non-blank values of the stored records are learned by its list.
struct LookupLearning {
    bool enabled = false;
    QString databaseFolder;
    QString programFolder;
    std::vector<LookupField> fields;
};

struct TextImportOptions {
    TextLayout layout;
    ColumnList columns;
    ImportEncoding encoding = ImportEncoding::Automatic;
    // The chosen fields' names, which the warnings name a field by.
    QStringList fieldNames;
    // Whether the first record is a header line, not imported. Unset: it is when
    // isHeaderLine() takes it for one, by the chosen names and the table's column names.
    std::optional<bool> firstLineIsHeader;
    LookupLearning learning;
};

// Where a value first went wrong: the file's line (1-based) and the field's name.
struct ValuePlace {
    int line = 0;
    QString field;
};

// What an import did. `read` counts the records found in the source; the others say
// where they went.
struct ImportReport {
    bool opened = false;  // false: nothing was read (the failure has been shown)
    int read = 0;
    int stored = 0;
    int refused = 0;      // records the table refused to store
    QString firstRefusal; // the store's reason for the first of them
    int shortRows = 0;
    int longRows = 0;
    int blankLines = 0;
    bool headerSkipped = false;
    int cutValues = 0;     // texts cut to their column's width
    int unreadValues = 0;  // numbers and dates that could not be read (left empty)
    std::optional<ValuePlace> firstCut;
    std::optional<ValuePlace> firstUnread;
    int learnedValues = 0; // items added to lookup lists
    bool indexBehind = false; // the records are kept; their index is rebuilt at the next open
    // Numbers from the master row (tests and benchmarks look at these).
    int counterPosts = 0;

    // Every record read was stored as read, and no row was malformed.
    bool clean() const;
};

// Warnings shown when an import stored less than it read; empty when clean.
QString importWarning(const ImportReport &report, bool fromText);

// The text export into `path` (through WholeFileWriter: an older file stays whole
// until the new one is complete). Nothing happens without a usable layout and a column. A file
// that cannot be written is said, with the system's reason. Returns whether it was
// written.
bool exportText(const ExchangeSide &side, const ValueFormats &formats,
                const TextExportOptions &options, const QString &path);

// The text import of `path`. An unreadable file is said. A clean import says nothing;
// one that stored less than it read, or met bad rows or values, ends in a warning.
ImportReport importText(const ExchangeSide &side, const ValueFormats &formats,
                        const TextImportOptions &options, const QString &path);

inline constexpr char kExchangeFolderName[] = "EXPIMP";
// The EXPIMP folder below the settings folder, made when missing (a failure is ignored:
// the file operation after it tells).
QString exchangeFolder(const QString &settingsFolder);

// A name the table export and import take: a plain file name, nothing to match, no
// folder. "*.*", "../x" and "/x" are not.
bool isPlainTableName(const QString &name);

// The table's file name of a name typed: cut at its first ".", upper-cased, ".DBF".
QString tableFileName(const QString &typed);

inline constexpr int kNumberBlockSize = 1000;

// The table export into EXPIMP: asks before replacing a table of that name, writes a
// copy of the record table's columns (no index file) under a temporary name and puts it
// in place only when it is whole. Says "Data Exported Successfully to: " and the path,
// or why it failed. Returns the path written, empty on failure.
QString exportTable(const ExchangeSide &side, const QString &settingsFolder, const QString &typedName);

// The table import from EXPIMP: the source's columns are checked first (those of the
// record table, same types and widths), then columns 2 on are copied by index.
ImportReport importTable(const ExchangeSide &side, const QString &settingsFolder,
                         const QString &typedName, const LookupLearning &learning);

// Appends every row of `source`, which has the record table's columns, to the record
// table as one import pass: the bulk update, numbers in blocks, one letter recount and
// the lookup learning of a table import. Nothing is said to the user but a pass that
// cannot even start (`started` false, nothing imported). `complete` (see
// RecordChanges::copyRecord) finishes each new row; `refused` hears each row the
// database or `complete` refused. `readFailure` says why the source could not be read to
// its end, empty when it was.
struct AppendedRows {
    bool started = false;
    ImportReport report;
    QString readFailure;
};
struct AppendHooks {
    database::RecordChanges::RowWriter complete = {};
    std::function<void(const database::ChangeResult &)> refused = {};
};
[[nodiscard]] AppendedRows appendRows(const ExchangeSide &side, store::Table &source,
                                      const LookupLearning &learning, const AppendHooks &hooks = {});

} // namespace numora::exchange
