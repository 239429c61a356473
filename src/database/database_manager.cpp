#include "database/database_manager.h"

#include "store/folder_lookup.h"
#include "core/log_categories.h"
#include "database/open_retry.h"
#include "database/record_schema.h"
#include "store/posix_io.h"
#include "store/record_order.h"
#include "store/store_error.h"
#include "store/text_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>

namespace numora::database {

namespace {

const QString kMasterFile = QStringLiteral("master.dbf");
const QString kCopyFile = QStringLiteral("copy.dbf");
const QString kDataTemplate = QStringLiteral("data.dbf");
const QString kMasterTag = QStringLiteral("IDX0");
const QString kWorkFile = QStringLiteral("temp$00.dbf"); // a repaired, restored or backed-up table while it is made
const QString kSetAsideFile = QStringLiteral("temp$$$.dbf");
const QString kBadFile = QStringLiteral("bad$$$"); // a damaged table set aside: bad$$$, then bad$$$1, bad$$$2 ...
constexpr int kMaxSetAsides = 999;
constexpr const char *kTableExtensions[] = {".dbf", ".dbt", ".mdx"};
const QString kBackupFolder = QStringLiteral("BACKUP");
const QString kCouldNotCopy = QStringLiteral("Could not Copy the record!");
const QString kNeedsExclusiveUse = QStringLiteral(
    "Function Failed!\rDatabase may be used by someone else - this function requires Exclusive Database Use.");

QString baseName(const QString &fileName) { return QFileInfo(fileName).completeBaseName(); }

// Whether any data, memo or index file named base.* is in the folder, in any letter case.
bool anyTableFile(const QString &folder, const QString &base)
{
    return std::any_of(std::begin(kTableExtensions), std::end(kTableExtensions),
                       [&](const char *extension) { return store::existsInFolder(folder, base + QLatin1String(extension)); });
}

int letterSlot(QChar letter) { return letter.unicode() - 'A'; }

// A failure the caller turns into its own result or message; its reason goes to the log.
void logFailure(const std::exception &error) { qCInfo(lcDatabase) << error.what(); }

// Runs a step whose failure the caller sums up itself (or that may fail without it
// mattering: files already closed, handle never opened); returns whether it went through.
template <typename Step>
bool completed(Step step)
{
    try {
        step();
        return true;
    } catch (const store::DatabaseError &error) {
        logFailure(error);
    } catch (const store::EngineError &error) {
        logFailure(error);
    }
    return false;
}

template <typename Step>
void ignoringErrors(Step step)
{
    completed(step);
}

CopyResult failedAt(CopyStep step, const QString &reason) { return CopyResult{.reason = reason, .failed = step}; }

// Removes a work table that never went in place, whatever step failed: a failed run
// must leave nothing beside the files it was to replace (a backup's folder is the one
// the user copies to other media). Declared before the handle on the work table, so
// that handle is closed first.
class WorkTableCleanup {
public:
    explicit WorkTableCleanup(QString folder) : folder_(std::move(folder)) {}
    ~WorkTableCleanup()
    {
        if (!inPlace_)
            ignoringErrors([&] { store::Table::deleteTable(folder_, kWorkFile); });
    }
    WorkTableCleanup(const WorkTableCleanup &) = delete;
    WorkTableCleanup &operator=(const WorkTableCleanup &) = delete;
    // The swap's journal has it now: renamed in place, or by the next open.
    void putInPlace() { inPlace_ = true; }

private:
    QString folder_;
    bool inPlace_ = false;
};

} // namespace

DatabaseManager::DatabaseManager(Prompt &prompt, Progress &progress)
    : prompt_(prompt), progress_(progress), changes_(master_, [this] { findOrAddMasterRow(); }, prompt)
{
    changes_.attach(record_);
}

QString DatabaseManager::databasePath(const QString &fileName) const { return store::resolveInFolder(location.folder, fileName); }

QString DatabaseManager::templatePath(const QString &fileName) const { return store::resolveInFolder(programFolder, fileName); }

QString DatabaseManager::sortFilePath() const { return databasePath(baseName(location.tableFileName) + QStringLiteral(".idx")); }

// ---------------------------------------------------------------------------
// Opening tables

store::TableBinding DatabaseManager::inDatabaseFolder(const QString &fileName, const QString &tag, bool exclusive) const
{
    return {.folder = location.folder, .fileName = fileName, .tagName = tag, .exclusive = exclusive, .readOnly = readOnly_};
}

// A folder the user may not change, or a record table whose data file they may not
// write, is opened for reading: the collection can still be browsed, and every change
// is refused before it begins instead of failing half-way.
bool DatabaseManager::folderIsReadOnly() const
{
    const QString records = databasePath(location.tableFileName);
    return !store::posix::mayWrite(location.folder) || (QFileInfo::exists(records) && !store::posix::mayWrite(records));
}

// Names what cannot be written: the folder, or only the record table in a folder that
// can, where the user would otherwise look for the fault in the wrong place.
void DatabaseManager::requireWritableFolder() const
{
    if (readOnlyForUser)
        throw store::DatabaseError(QStringLiteral("You have read-only access to %1, so nothing can be made in it.").arg(QDir::toNativeSeparators(location.folder)),
                                   store::DatabaseErrorKind::Permission);
    if (!readOnly_)
        return;
    const QString reason = store::posix::mayWrite(location.folder)
                               ? QStringLiteral("%1 cannot be written, so the database is open for reading only and nothing is made beside it.")
                                     .arg(QDir::toNativeSeparators(databasePath(location.tableFileName)))
                               : QStringLiteral("%1 cannot be written, so nothing can be made in it.").arg(QDir::toNativeSeparators(location.folder));
    throw store::DatabaseError(reason, store::DatabaseErrorKind::Permission);
}

OpenResult DatabaseManager::openNamed(store::Table &table, const store::TableBinding &binding)
{
    const QString &fileName = binding.fileName;
    table.close();
    table.bind(binding);
    if (!store::existsInFolder(location.folder, fileName))
        return OpenResult(store::DatabaseError(QStringLiteral("The table %1 does not exist.").arg(fileName)));
    QString unusableIndex;
    try {
        table.open();
        return {};
    } catch (const store::DatabaseError &error) {
        // Only an unusable index is replaced, from the templates. The data and memo
        // files are never touched here, and a table another user holds keeps its index,
        // since replacing it would break theirs.
        if (error.kind() == store::DatabaseErrorKind::Index && !readOnly_ && mendIndex(fileName))
            unusableIndex = error.message();
    }
    const OpenResult opened = openWithRetries([&] { table.open(); }, binding.exclusive, fileName, prompt_);
    if (opened && !unusableIndex.isEmpty())
        tellIndexRebuilt(fileName, unusableIndex);
    return opened;
}

// An index an older program wrote is rebuilt in place, keeping its tags, and not
// reported: nothing was damaged. Returns whether the index was damaged.
bool DatabaseManager::mendIndex(const QString &fileName)
{
    const bool olderKeysOnly = store::Table::indexHoldsOlderKeys(location.folder, fileName);
    if (!olderKeysOnly)
        rescueIndex(fileName);
    regenerateQuietly(fileName);
    return !olderKeysOnly;
}

void DatabaseManager::rescueIndex(const QString &fileName)
{
    const QString indexName = baseName(fileName) + QStringLiteral(".mdx");
    store::posix::removeLeftover(databasePath(indexName));
    const QString target = QDir(location.folder).filePath(baseName(store::resolveInFolder(location.folder, fileName)) + QStringLiteral(".mdx"));
    const QString lower = fileName.toLower();
    if (lower == kDataTemplate || lower == kMasterFile) {
        ignoringErrors([&] { store::posix::copyFile(templatePath(baseName(lower) + QStringLiteral(".mdx")), target); });
        return;
    }
    // Any other record table gets the data template's tags, made under its own name.
    const QString scratch = QDir(programFolder).filePath(fileName);
    ignoringErrors([&] {
        store::Table::copyTable(templatePath(kDataTemplate), scratch);
        store::posix::copyFile(store::resolveInFolder(programFolder, indexName), target);
    });
    ignoringErrors([&] { store::Table::deleteTable(programFolder, fileName); });
}

void DatabaseManager::tellIndexRebuilt(const QString &fileName, const QString &why)
{
    prompt_.inform(QStringLiteral("The index of %1 could not be used and was rebuilt.").arg(fileName), MessageKind::Warning, why);
}

// Rebuilding reads every record, seconds on a large collection, so the Progress window
// is up for it as it is while a new sort index is made.
void DatabaseManager::regenerateIndexes(const QString &fileName)
{
    const HookScope shown(hooks.progressShown);
    progress_.setCaption(kSortingCaption);
    progress_.setTotal(1);
    store::Table table;
    table.open(inDatabaseFolder(fileName, {}, true));
    table.regenerateIndexes();
    progress_.setPosition(1);
}

void DatabaseManager::regenerateQuietly(const QString &fileName)
{
    ignoringErrors([&] { regenerateIndexes(fileName); });
}

// Whatever a table is made for, it never replaces files someone else made: a name that
// is taken, even by a lone memo or index file, fails the creation.
void DatabaseManager::createFromTemplate(const QString &templateName, const QString &path)
{
    const QFileInfo target(path);
    for (const char *extension : kTableExtensions) {
        const QString file = target.completeBaseName() + QLatin1String(extension);
        if (store::existsInFolder(target.path(), file))
            throw store::DatabaseError(QStringLiteral("%1 exists already and is not replaced.").arg(store::resolveInFolder(target.path(), file)));
    }
    store::Table::copyTable(templatePath(templateName), path);
}

void DatabaseManager::createTable(const QString &path, bool keepTags)
{
    createFromTemplate(kDataTemplate, path);
    if (!keepTags)
        removeIndexOf(path);
}

void DatabaseManager::removeIndexOf(const QString &path)
{
    const QFileInfo info(path);
    const QString index = store::resolveInFolder(info.path(), info.completeBaseName() + QStringLiteral(".mdx"));
    store::posix::removeFile(index);
}

void DatabaseManager::createMaster() { createFromTemplate(kMasterFile, QDir(location.folder).filePath(kMasterFile)); }

// The work table is the program's own: one left behind was a copy a pass did not finish
// (a swap already begun is finished before this), so it is discarded.
void DatabaseManager::createWorkTable(const QString &folder, bool keepTags)
{
    store::Table::deleteTable(folder, kWorkFile);
    createTable(QDir(folder).filePath(kWorkFile), keepTags);
}

// The first of bad$$$, bad$$$1, bad$$$2 ... none of whose files exists, in any letter
// case, so a set-aside never replaces an earlier one.
QString DatabaseManager::freeSetAsideName() const
{
    for (int n = 0; n <= kMaxSetAsides; ++n) {
        const QString base = n == 0 ? kBadFile : kBadFile + QString::number(n);
        if (!anyTableFile(location.folder, base))
            return base + QStringLiteral(".dbf");
    }
    return {};
}

namespace {

// The free set-aside name as a target, or why there is none.
SetAside setAsideName(const QString &freeName)
{
    if (freeName.isEmpty())
        return {{}, QStringLiteral("Every name from %1.dbf to %1%2.dbf is taken.").arg(kBadFile).arg(kMaxSetAsides)};
    return {freeName, {}};
}

} // namespace

SetAside DatabaseManager::setAsideDamaged(const QString &fileName)
{
    const SetAside target = setAsideName(freeSetAsideName());
    if (!target)
        return target;
    try {
        store::Table::renameTable(location.folder, QFileInfo(databasePath(fileName)).fileName(), target.fileName);
        return target;
    } catch (const store::DatabaseError &error) {
        logFailure(error);
        return {{}, error.message()};
    }
}

// A memo or index file whose data file went missing is kept under the first free
// set-aside name, never deleted: it may be all that is left of the records, and a new
// table cannot be made beside it. `fileName` names what was kept, comma-separated.
SetAside DatabaseManager::setAsideLeftovers()
{
    try {
        requireWritableFolder();
    } catch (const store::DatabaseError &error) {
        return {{}, error.message()};
    }
    const SetAside target = setAsideName(freeSetAsideName());
    if (!target)
        return target;
    QStringList kept;
    for (const char *extension : {".dbt", ".mdx"}) {
        const QString leftover = baseName(location.tableFileName) + QLatin1String(extension);
        if (!store::existsInFolder(location.folder, leftover))
            continue;
        const QString keptName = baseName(target.fileName) + QLatin1String(extension);
        try {
            store::posix::renameFile(databasePath(leftover), QDir(location.folder).filePath(keptName));
        } catch (const store::DatabaseError &error) {
            logFailure(error);
            return {{}, error.message()};
        }
        kept << keptName;
    }
    return {kept.join(QStringLiteral(", ")), {}};
}

OpenResult DatabaseManager::openOrMake(store::Table &table, const store::TableBinding &binding, const std::function<void()> &make)
{
    if (store::existsInFolder(location.folder, binding.fileName)) {
        const OpenResult opened = openNamed(table, binding);
        if (opened || opened.kind() != store::DatabaseErrorKind::Damaged)
            return opened;
        const QString onDisk = QFileInfo(databasePath(binding.fileName)).fileName();
        const SetAside setAside = setAsideDamaged(binding.fileName);
        if (!setAside) // the user learns both: what is wrong with it, and why it stays
            return OpenResult(store::DatabaseError(opened.reason() + QStringLiteral("\r") + setAside.failure));
        prompt_.inform(QStringLiteral("%1 was damaged. It was renamed to %2 and a new %3 was made.").arg(onDisk, setAside.fileName, binding.fileName),
                       MessageKind::Warning, opened.reason());
    }
    try {
        requireWritableFolder();
        make();
        table.open(binding);
        return {};
    } catch (const store::DatabaseError &error) {
        logFailure(error);
        return OpenResult(error);
    }
}

// ---------------------------------------------------------------------------
// Open database

bool DatabaseManager::openDatabase()
{
    highestNumber_.reset();
    memoryMarks_.clear();
    readOnly_ = folderIsReadOnly();
    if (const OpenResult master = openMaster(); !master) {
        prompt_.inform(QStringLiteral("Could not Open the Master.dbf file!"), MessageKind::Error, master.reason());
        return false;
    }
    // The copy buffer serves Copy, Paste and the record templates only: without it the
    // collection is still shown, and those commands say why they cannot run.
    copyBufferFailure_.clear();
    if (const OpenResult copy = openCopyBuffer(); !copy) {
        copyBufferFailure_ = copy.reason();
        prompt_.inform(QStringLiteral("The Copy/Paste file (copy.dbf) could not be opened, so Copy, Paste and the record templates are not available."),
                       MessageKind::Warning, copy.reason());
    }
    record_.close();
    record_.bind(inDatabaseFolder(location.tableFileName));
    // A repair or restore killed while swapping tables may have left no data file for a
    // moment, which must not be mistaken for a missing database.
    if (const OpenResult finished = finishInterruptedMaintenance(); !finished) {
        prompt_.inform(QStringLiteral("Could not Open the database! A maintenance run that was cut short could not be finished."), MessageKind::Error,
                       finished.reason());
        return false;
    }
    if (!openOrCreateRecordTable())
        return false;
    recordDecimals();
    // From here on a sort that fails is reported, read-only or not: a read-only folder
    // refuses every new tag, and the user must hear why the order did not change.
    indexErrorSilence_ = false;
    if (readOnly_)
        return true;
    try {
        findOrAddMasterRow();
    } catch (const store::DatabaseError &error) {
        // Numbering makes the row again for the first new record; until a row exists no
        // record is numbered, so no other table's counter is used. The row's append has
        // been taken back where it failed.
        prompt_.inform(QStringLiteral("Could not add this database to the Master.dbf file! New records cannot be numbered until it is added."),
                       MessageKind::Warning, error.message());
    }
    return true;
}

// The master handle always uses tag "IDX0".
OpenResult DatabaseManager::openMaster()
{
    master_.close();
    return openOrMake(master_, inDatabaseFolder(kMasterFile, kMasterTag), [this] { createMaster(); });
}

// The copy buffer is never left empty: its first row is the buffer itself.
OpenResult DatabaseManager::openCopyBuffer()
{
    store::Table &copy = copy_.table();
    copy.close();
    copy_.enterFolder(location.folder);
    const OpenResult opened = openOrMake(copy, inDatabaseFolder(kCopyFile), [this] { createTable(QDir(location.folder).filePath(kCopyFile), false); });
    if (!opened || readOnly_)
        return opened;
    try {
        if (copy.isEmpty()) {
            copy.append();
            copy.post();
        }
        return {};
    } catch (const store::DatabaseError &error) {
        ignoringErrors([&] { copy.cancel(); });
        return OpenResult(error);
    }
}

// Only a missing or damaged record table is replaced by a new one; one that cannot be
// opened for any other reason (permission, another user) is left as it is and nothing
// opens. A folder holding none of the table's files is a first
// start, so the table is made without a word; a memo or index file left without its
// data file means a database went missing, which the user is told.
bool DatabaseManager::openOrCreateRecordTable()
{
    if (!anyTableFile(location.folder, baseName(location.tableFileName)))
        return createRecordTableAnew({}, {});
    if (!store::existsInFolder(location.folder, location.tableFileName)) {
        const SetAside setAside = setAsideLeftovers();
        if (!setAside) {
            prompt_.inform(QStringLiteral("Could not Open the database! %1 is missing, and what is left of it could not be renamed, so no new database was created.")
                               .arg(location.tableFileName),
                           MessageKind::Error, setAside.failure);
            return false;
        }
        return createRecordTableAnew(QStringLiteral("Could not Open the database! %1 is missing. A new database will be created. The files left of it were renamed to %2.")
                                         .arg(location.tableFileName, setAside.fileName),
                                     {});
    }
    const OpenResult opened = openRecordTable();
    if (opened)
        return true;
    if (opened.kind() != store::DatabaseErrorKind::Damaged) {
        prompt_.inform(QStringLiteral("Could not Open the database! Its files were left as they are."), MessageKind::Error, opened.reason());
        return false;
    }
    const SetAside setAside = setAsideDamaged(location.tableFileName);
    if (!setAside) {
        prompt_.inform(QStringLiteral("Could not Open the database! The damaged file could not be renamed, so no new database was created."),
                       MessageKind::Error, setAside.failure);
        return false;
    }
    return createRecordTableAnew(
        QStringLiteral("Could not Open the database! A new database will be created. The original file (if existed) was renamed to %1.").arg(setAside.fileName),
        opened.reason());
}

OpenResult DatabaseManager::openRecordTable()
{
    const OpenResult opened = openNamed(record_, inDatabaseFolder(location.tableFileName));
    if (!opened)
        return opened;
    tellOfDamage(record_.damage());
    deriveColumnSets();
    tellOfMissingMemoFile();
    index_.descriptor = SortState::load(sortFilePath());
    index_.keepForUndo();
    applySortOrEntryOrder();
    return {};
}

// A data file cut short opens with its whole records; the user learns once, at the
// open, what was lost and how to keep the rest.
void DatabaseManager::tellOfDamage(const QString &damage)
{
    if (!damage.isEmpty())
        prompt_.inform(damage + QStringLiteral("\rOnly the whole records are shown. Advanced/Maintenance/Repair Data File saves them into a sound file."),
                       MessageKind::Warning);
}

// The store opens a table whose memo file went missing with those columns empty; the
// user must know why their notes and pictures are gone, and how to store new ones.
void DatabaseManager::tellOfMissingMemoFile()
{
    const QString memoFile = baseName(location.tableFileName) + QStringLiteral(".dbt");
    if (memoColumns_.empty() && binaryColumns_.empty())
        return;
    if (store::existsInFolder(location.folder, memoFile))
        return;
    prompt_.inform(QStringLiteral("The memo file %1 is missing, so the notes and pictures of every record show empty and new ones cannot be stored.\r"
                                  "Advanced/Maintenance/Repair Data File makes a new memo file and keeps the records.")
                       .arg(memoFile),
                   MessageKind::Warning);
}

bool DatabaseManager::createRecordTableAnew(const QString &notice, const QString &reason)
{
    if (!notice.isEmpty())
        prompt_.inform(notice, MessageKind::Warning, reason);
    try {
        record_.close();
        requireWritableFolder();
        createTable(QDir(location.folder).filePath(location.tableFileName), true);
        index_.descriptor = {};
        index_.keepForUndo();
        record_.open(inDatabaseFolder(location.tableFileName));
        deriveColumnSets();
        applySortOrEntryOrder();
        return true;
    } catch (const store::DatabaseError &error) {
        logFailure(error);
        prompt_.inform(QStringLiteral("Could not Open the new database!"), MessageKind::Error, error.message());
        return false;
    }
}

void DatabaseManager::deriveColumnSets()
{
    textColumns_.clear();
    memoColumns_.clear();
    binaryColumns_.clear();
    const store::FieldList &fields = record_.fields();
    for (int column = record_column::FirstField; column < int(fields.size()); ++column) {
        switch (fields[size_t(column)].type) {
        case store::FieldType::Character:
            textColumns_.push_back(column);
            break;
        case store::FieldType::Memo:
            memoColumns_.push_back(column);
            break;
        case store::FieldType::Binary:
            binaryColumns_.push_back(column);
            break;
        default:
            break;
        }
    }
}

void DatabaseManager::recordDecimals()
{
    decimals_.clear();
    if (!record_.isOpen())
        return;
    const store::FieldList &fields = record_.fields();
    for (int column = 0; column < int(fields.size()); ++column)
        if (fields[size_t(column)].type == store::FieldType::Numeric)
            decimals_[column] = fields[size_t(column)].decimals;
}

int DatabaseManager::decimals(int column) const
{
    const auto found = decimals_.find(column);
    return found == decimals_.end() ? 0 : found->second;
}

bool DatabaseManager::findMasterRow()
{
    return master_.findKey(location.tableFileName) && master_.text(master_column::FileName).compare(location.tableFileName, Qt::CaseInsensitive) == 0;
}

// A new row's counter is the highest number the records hold, so a table that came
// without its master row (a copied catalogue, a generated collection) goes on numbering
// above its records. The records are read once per open: numbering may come back here
// in the middle of a pass that holds the table's write lock, when a second handle could
// not read them.
void DatabaseManager::findOrAddMasterRow()
{
    if (findMasterRow())
        return;
    if (!highestNumber_)
        highestNumber_ = highestRecordNumber();
    addMasterRow(*highestNumber_);
}

void DatabaseManager::addMasterRow(qint64 lastNumber)
{
    master_.append();
    try {
        master_.setText(master_column::FileName, location.tableFileName);
        master_.setText(master_column::DatabaseName, location.tableFileName);
        master_.setInteger(master_column::LastNumber, lastNumber);
        master_.post();
    } catch (const store::DatabaseError &) {
        ignoringErrors([&] { master_.cancel(); });
        throw;
    }
}

qint64 DatabaseManager::highestRecordNumber()
{
    store::Table records;
    records.open(inDatabaseFolder(location.tableFileName));
    qint64 highest = 0;
    for (records.first(); !records.eof() && records.recNo() != 0; records.next())
        highest = std::max(highest, records.integer(record_column::Number));
    return highest;
}

QString DatabaseManager::freeRecordTableName()
{
    constexpr int MaxRecordTables = 999;
    std::vector<bool> used(MaxRecordTables + 1, false);
    const store::Bookmark row = master_.bookmark();
    for (master_.first(); !master_.eof(); master_.next()) {
        const QString name = master_.text(0).toLower();
        static const QRegularExpression numbered(QStringLiteral("^data_(\\d{1,3})\\.dbf$"));
        const auto match = numbered.match(name);
        if (match.hasMatch())
            used[size_t(match.captured(1).toInt())] = true;
    }
    if (!master_.gotoBookmark(row))
        qCInfo(lcDatabase) << "the current master row went while free table names were sought";
    for (int n = 1; n <= MaxRecordTables; ++n)
        if (!used[size_t(n)] && !anyTableFile(master_.folder(), QStringLiteral("data_%1").arg(n)))
            return QStringLiteral("data_%1.dbf").arg(n);
    return {};
}

// The master table is opened the way openDatabase() opens it, with the folder's own
// write access; the open database's location and access are back afterwards, whatever
// happened.
OpenResult DatabaseManager::openMasterIn(const QString &folder)
{
    struct Restore {
        DatabaseManager &manager;
        DatabaseLocation location;
        bool readOnly;
        ~Restore()
        {
            manager.location = location;
            manager.readOnly_ = readOnly;
        }
    } restore{*this, location, readOnly_};
    location.folder = folder;
    readOnly_ = !store::posix::mayWrite(folder);
    return openMaster();
}

OpenResult DatabaseManager::returnMaster()
{
    const OpenResult opened = openMaster();
    if (!opened)
        return opened;
    try {
        if (!findMasterRow())
            qCInfo(lcDatabase) << "the open database has no master row yet";
    } catch (const store::DatabaseError &error) {
        return OpenResult(error);
    }
    return {};
}

void DatabaseManager::setMasterCounter(int value)
{
    if (!master_.isOpen())
        return;
    if (!findMasterRow()) {
        addMasterRow(value);
        return;
    }
    master_.edit();
    master_.setInteger(master_column::LastNumber, value);
    master_.post();
}

void DatabaseManager::raiseMasterCounter(int atLeast)
{
    if (master_.isOpen() && findMasterRow() && master_.integer(master_column::LastNumber) < atLeast)
        setMasterCounter(atLeast);
}

QString DatabaseManager::databaseName()
{
    if (master_.isOpen() && findMasterRow())
        return master_.text(master_column::DatabaseName);
    return location.tableFileName;
}

void DatabaseManager::closeAll()
{
    for (store::Table *table : {&record_, &copy_.table(), &master_})
        ignoringErrors([table] { table->close(); });
}

// ---------------------------------------------------------------------------
// Sorting

bool DatabaseManager::applySort()
{
    const QString rememberedTag = record_.tagName();
    QString reason;
    try {
        record_.open(inDatabaseFolder(location.tableFileName));
        const store::FieldList fields = record_.fields();
        const std::vector<store::TagDefinition> tags = record_.tags();
        record_.close();
        if (!index_.buildKeys(fields))
            throw store::DatabaseError(QStringLiteral("No index key for this sort."));
        const SortKey &wanted = index_.wantedKey();
        QString tagName;
        for (const store::TagDefinition &tag : tags) {
            if (tag.expression.compare(wanted.expression, Qt::CaseInsensitive) == 0 && tag.descending == wanted.descending) {
                tagName = tag.name;
                break;
            }
        }
        if (index_.marked && memoryMarks_.active()) {
            followMarksInMemory();
            return true;
        }
        if (tagName.isEmpty()) {
            tagName = index_.tagPrefix() + QString::number(tags.size());
            if (const OpenResult made = makeSortTag(tagName, wanted); !made) {
                const bool mayNotMake = made.kind() == store::DatabaseErrorKind::InUse || made.kind() == store::DatabaseErrorKind::Permission;
                if (!index_.marked || !mayNotMake)
                    throw store::DatabaseError(made.reason(), made.kind());
                qCInfo(lcDatabase) << "the filtered list is ordered in memory:" << made.reason();
                followMarksInMemory();
                return true;
            }
        }
        openSortTag(tagName);
        recordDecimals();
        return true;
    } catch (const store::DatabaseError &error) {
        reason = error.message();
    } catch (const store::EngineError &error) {
        reason = error.message();
    }
    ignoringErrors([&] { record_.close(); });
    record_.bind(inDatabaseFolder(location.tableFileName, rememberedTag));
    ignoringErrors([&] { record_.open(); });
    recordDecimals();
    index_.undo();
    if (!indexErrorSilence_)
        prompt_.inform(QStringLiteral("Unable to create Index!\rDatabase may be used by someone else - this function requires Exclusive Database Use."),
                       MessageKind::Error, reason);
    else
        qCInfo(lcDatabase) << "the sort could not be applied:" << reason;
    return false;
}

// Leaves the record table closed when the tag cannot be made.
OpenResult DatabaseManager::makeSortTag(const QString &tagName, const SortKey &key)
{
    try {
        // Said before the exclusive open, which a read-only folder refuses in terms of
        // locks that would not tell the user why.
        requireWritableFolder();
    } catch (const store::DatabaseError &error) {
        return OpenResult(error);
    }
    if (const OpenResult exclusive = openNamed(record_, inDatabaseFolder(location.tableFileName, {}, true)); !exclusive)
        return exclusive;
    buildSortTag(store::TagDefinition{tagName, key.expression, key.descending});
    return {};
}

// The records of the wanted mark in the sort's order, as the marked tag would list them,
// read in one pass and kept by the record handle. A second user sees the result of his
// search while the first has the table open, and a read-only user his own marks, without
// anything written.
void DatabaseManager::followMarksInMemory()
{
    record_.open(inDatabaseFolder(location.tableFileName));
    recordDecimals();
    const char wanted = filterState_ == FilterState::Reversed ? '0' : '2';
    const HookScope shown(hooks.progressShown);
    progress_.setCaption(kSortingCaption);
    auto order = std::make_shared<const store::RecordOrder>(store::RecordOrder::make(
        record_, index_.plainKey.expression, index_.plainKey.descending,
        [&](quint32 recno, const store::RecordBuffer &record) { return memoryMarks_.markOf(recno, record) == wanted; },
        [this](quint32 done, quint32 total) {
            if (done == 1)
                progress_.setTotal(int(total));
            progress_.setPosition(int(done));
        }));
    record_.followOrder(std::move(order));
}

// An open without a tag does not look at the index, so an index an older program wrote,
// or one a killed or failed save left out of date, is met only here. Both are rebuilt
// with their tags, or the list would show entry order under a sort bar naming another;
// the user hears of the second once, since something went wrong before. A folder the
// user may not change keeps its index, and the sort fails with the reason.
void DatabaseManager::openSortTag(const QString &tagName)
{
    const store::TableBinding binding = inDatabaseFolder(location.tableFileName, tagName);
    try {
        record_.open(binding);
        return;
    } catch (const store::DatabaseError &error) {
        if (error.kind() != store::DatabaseErrorKind::Index || readOnly_)
            throw;
        const bool olderKeysOnly = store::Table::indexHoldsOlderKeys(location.folder, location.tableFileName);
        record_.close();
        regenerateIndexes(location.tableFileName);
        record_.open(binding);
        // A data file cut short is why its index no longer fit, and that was told.
        if (!olderKeysOnly && record_.damage().isEmpty())
            tellIndexRebuilt(location.tableFileName, error.message());
    }
}

void DatabaseManager::applySortOrEntryOrder()
{
    if (!applySort())
        qCInfo(lcDatabase) << "the sort could not be applied; the table keeps its former order";
}

// A new order starts from all records. When it cannot be had, applySort() reopens the
// former tag, which is a marked one while a filter state is on; the state goes back
// with it, so the list shows the records it showed before in the order it had, and
// never a marked tag's records unrestricted.
// A new index reads every record, seconds on a large collection: the Progress window
// follows the reading, which is about three quarters of the build; sorting and writing
// the tag make the rest.
void DatabaseManager::buildSortTag(const store::TagDefinition &tag)
{
    const HookScope shown(hooks.progressShown);
    progress_.setCaption(kSortingCaption);
    const qint64 records = record_.recordCount();
    progress_.setTotal(int(records + records / 3));
    record_.addTag(tag, [this](quint32 done, quint32) { progress_.setPosition(int(done)); });
    progress_.setPosition(int(records + records / 3));
}

bool DatabaseManager::changeSort(const SortDescriptor &descriptor)
{
    const bool wasMarked = index_.marked;
    const FilterState wasState = filterState_;
    index_.keepForUndo();
    index_.descriptor = descriptor;
    index_.marked = false;
    filterState_ = FilterState::AllRecords;
    if (applySort())
        return true;
    index_.marked = wasMarked;
    filterState_ = wasState;
    return false;
}

bool DatabaseManager::setFilterState(FilterState state)
{
    const bool wasMarked = index_.marked;
    const FilterState was = filterState_;
    index_.keepForUndo();
    index_.marked = state != FilterState::AllRecords;
    filterState_ = state;
    if (applySort())
        return true;
    index_.marked = wasMarked;
    filterState_ = was;
    return false;
}

bool DatabaseManager::saveSort()
{
    if (readOnlyForUser)
        return true;
    return SortState::save(QDir(location.folder).filePath(baseName(location.tableFileName) + QStringLiteral(".idx")), index_.descriptor);
}

// ---------------------------------------------------------------------------
// Ranges and letters

bool DatabaseManager::letterTabsUsable() const
{
    if (!record_.isOpen() || record_.tagName().isEmpty())
        return false;
    const int primary = index_.descriptor.primary;
    const bool textPrimary = std::find(textColumns_.begin(), textColumns_.end(), primary) != textColumns_.end();
    return textPrimary && (!hooks.letterTabsOn || hooks.letterTabsOn());
}

bool DatabaseManager::viewRange(std::optional<QChar> letter)
{
    const QByteArray mark = filterState_ == FilterState::Normal     ? QByteArray("2")
                            : filterState_ == FilterState::Reversed ? QByteArray("0")
                                                                    : QByteArray();
    if (letter && letterTabsUsable()) {
        // Keys are compared as prefixes: the mark, then the letter. A's range starts
        // at byte 1 so digits and punctuation fall under it; Z's runs to byte 255.
        const char c = char(letter->unicode());
        const QByteArray start = mark + (c == 'A' ? QByteArray("\x01") : QByteArray(1, c));
        const QByteArray end = mark + (c == 'Z' ? QByteArray("\xFF") : QByteArray(1, c) + '\xFF');
        record_.setRangeKeys(start, end);
        return true;
    }
    if (filterState_ == FilterState::AllRecords) {
        if (record_.isOpen())
            record_.cancelRange();
    } else if (!record_.tagName().isEmpty()) {
        record_.setRangeKeys(mark, mark);
    }
    return false;
}

void DatabaseManager::countLetters()
{
    if (!letterTabsUsable())
        return;
    const HookScope busy(hooks.busy);
    for (int slot = LetterCount - 1; slot >= 0; --slot)
        recountLetter(QChar('A' + slot));
}

void DatabaseManager::recountLetter(QChar letter)
{
    const int slot = letterSlot(letter);
    if (slot < 0 || slot >= LetterCount)
        return;
    letterCounts_[size_t(slot)] = 0;
    if (viewRange(letter))
        letterCounts_[size_t(slot)] = record_.recordCount();
}

quint32 DatabaseManager::letterCount(QChar letter) const
{
    const int slot = letterSlot(letter);
    return slot >= 0 && slot < LetterCount ? letterCounts_[size_t(slot)] : 0;
}

bool DatabaseManager::gotoPosition(qint64 position)
{
    if (!record_.isOpen())
        return false;
    record_.first();
    if (position > 0)
        record_.moveBy(int(std::min<qint64>(position, std::numeric_limits<int>::max())));
    return true;
}

QChar DatabaseManager::recordLetter() const { return recordLetter(record_); }

QChar DatabaseManager::recordLetter(const store::Table &table) const
{
    const int primary = index_.descriptor.primary;
    if (!table.isOpen() || std::find(textColumns_.begin(), textColumns_.end(), primary) == textColumns_.end())
        return QChar();
    // Folded as the sort key is, so "Équateur" is counted and listed under E.
    const QString text = store::TextCodec::foldForOrder(table.text(primary));
    const QChar initial = text.isEmpty() ? QChar('A') : text.front();
    if (initial < QChar('A'))
        return QChar('A');
    if (initial > QChar('Z'))
        return QChar('Z');
    return initial;
}

quint32 DatabaseManager::recordCount() { return record_.isOpen() ? record_.recordCount() : 0; }

// ---------------------------------------------------------------------------
// Copy buffer

bool DatabaseManager::copyBufferMissing()
{
    if (copy_.table().isOpen())
        return false;
    prompt_.inform(kCouldNotCopy, MessageKind::Error, copyBufferFailure_);
    return true;
}

bool DatabaseManager::copyRecord(qint64 position)
{
    if (copyBufferMissing())
        return false;
    gotoPosition(position);
    if (record_.eof()) {
        prompt_.inform(QStringLiteral("Empty Record - Not Copied!"), MessageKind::Warning);
        return false;
    }
    if (const ChangeResult copied = copy_.copyFrom(record_, changes_); !copied) {
        changes_.report(copied, kCouldNotCopy, MessageKind::Error);
        return false;
    }
    return true;
}

bool DatabaseManager::copyForm(const RecordChanges::RowWriter &writeControls)
{
    if (copyBufferMissing())
        return false;
    if (const ChangeResult copied = copy_.copyFromForm(writeControls, changes_); !copied) {
        changes_.report(copied, kCouldNotCopy, MessageKind::Error);
        return false;
    }
    return true;
}

bool DatabaseManager::pasteRecord(qint64 position)
{
    if (!copy_.filled())
        return false;
    gotoPosition(position);
    const bool pastEnd = record_.eof();
    const QChar oldLetter = pastEnd ? QChar() : recordLetter();
    if (const ChangeResult pasted = copy_.pasteInto(record_, pastEnd, changes_); !pasted) {
        changes_.report(pasted, QStringLiteral("Could not Paste the record!"), MessageKind::Error);
        return false;
    }
    moveLetterCount(oldLetter, recordLetter());
    return true;
}

// Deleted rows of copy.dbf count for nothing (rows are counted among live ones), so a
// pack that another user prevents leaves every template on its row; it only wastes space.
bool DatabaseManager::packCopyBuffer()
{
    store::Table &copy = copy_.table();
    QString reason;
    try {
        copy.open(inDatabaseFolder(kCopyFile, {}, true));
        // Its rows are gone once the swap is promised; the rest is the next open's.
        if (const store::Leftover left = copy.pack(false); !left.none())
            qCInfo(lcDatabase) << left.reason;
    } catch (const store::DatabaseError &error) {
        reason = error.message();
    } catch (const store::EngineError &error) {
        reason = error.message();
    }
    ignoringErrors([&] { copy.open(inDatabaseFolder(kCopyFile)); });
    if (!reason.isEmpty())
        prompt_.inform(kNeedsExclusiveUse, MessageKind::Error, reason);
    return reason.isEmpty();
}

void DatabaseManager::moveLetterCount(QChar from, QChar to)
{
    if (const int slot = letterSlot(from); !from.isNull() && slot >= 0 && slot < LetterCount && letterCounts_[size_t(slot)] > 0)
        --letterCounts_[size_t(slot)];
    if (const int slot = letterSlot(to); !to.isNull() && slot >= 0 && slot < LetterCount)
        ++letterCounts_[size_t(slot)];
}

// ---------------------------------------------------------------------------
// Maintenance

bool DatabaseManager::reopenForMaintenance(const std::function<void(store::Table &)> &work, bool keepTag)
{
    untidied_.clear();
    if (hooks.displayUpdates)
        hooks.displayUpdates(false);
    const bool wasOpen = record_.isOpen();
    const QString tag = record_.tagName();
    record_.close();
    bool ok = false;
    QString reason;
    if (const OpenResult exclusive = openNamed(record_, inDatabaseFolder(location.tableFileName, {}, true)); !exclusive) {
        reason = exclusive.reason();
    } else {
        try {
            work(record_);
            ok = true;
        } catch (const store::DatabaseError &error) {
            reason = error.message();
        } catch (const store::EngineError &error) {
            reason = error.message();
        }
    }
    if (!ok)
        prompt_.inform(kNeedsExclusiveUse, MessageKind::Error, reason);
    ignoringErrors([&] { record_.close(); });
    record_.bind(inDatabaseFolder(location.tableFileName, keepTag ? tag : QString()));
    if (wasOpen)
        ignoringErrors([&] { record_.open(); });
    if (hooks.displayUpdates)
        hooks.displayUpdates(true);
    return ok;
}

bool DatabaseManager::reindex()
{
    return reopenForMaintenance([](store::Table &table) { table.regenerateIndexes(); }, true);
}

bool DatabaseManager::pack()
{
    return reopenForMaintenance([this](store::Table &table) { noteUntidied(table.pack(true).reason); }, true);
}

bool DatabaseManager::deleteIndexes()
{
    return reopenForMaintenance(
        [this](store::Table &table) {
            const std::vector<store::TagDefinition> tags = table.tags();
            for (auto tag = tags.rbegin(); tag != tags.rend(); ++tag) {
                if (tag->name.compare(QStringLiteral("IDX0"), Qt::CaseInsensitive) == 0
                    || tag->name.compare(QStringLiteral("IDX1"), Qt::CaseInsensitive) == 0)
                    continue;
                // A tag that will not go stays; the others still shrink the index.
                ignoringErrors([&] { table.deleteTag(tag->name); });
            }
            // A deleted tag's pages are only marked free inside the file; the file gets
            // smaller, as the command promises, only when the tags left are written anew.
            try {
                table.regenerateIndexes();
            } catch (const store::DatabaseError &error) {
                noteUntidied(QStringLiteral("The index file could not be made smaller: ") + error.message());
            }
        },
        false);
}

// Counted under the same exclusive open that empties the table, so the number is the
// one that went, whatever the filter's range.
std::optional<quint32> DatabaseManager::empty()
{
    std::optional<quint32> held;
    const bool emptied = reopenForMaintenance(
        [&](store::Table &table) {
            const quint32 count = table.recordCount();
            noteUntidied(table.emptyTable().reason);
            held = count;
        },
        false);
    return emptied ? held : std::nullopt;
}

void DatabaseManager::packMaster()
{
    ignoringErrors([&] {
        master_.open(inDatabaseFolder(kMasterFile, {}, true));
        if (const store::Leftover left = master_.pack(true); !left.none())
            qCInfo(lcDatabase) << left.reason;
    });
    ignoringErrors([&] { master_.open(inDatabaseFolder(kMasterFile, kMasterTag)); });
}

// The records are listed first and then deleted one by one: a record that cannot go is
// passed by instead of being found again at the front of the range for ever.
RangeDeletion DatabaseManager::deleteRangeRecords()
{
    RangeDeletion result;
    std::vector<store::Bookmark> marks;
    try {
        viewRange(std::nullopt);
        store::ReadPass pass(record_);
        for (record_.first(); !record_.eof(); record_.next())
            marks.push_back(record_.bookmark());
    } catch (const store::DatabaseError &error) {
        result.reason = error.message();
        return result;
    }
    // The deletions go through a handle in entry order: a tag's order cannot be walked
    // while the pass holds its index open for one commit at the end. In record order
    // the pass reads the data file front to back instead of a chunk per record.
    std::sort(marks.begin(), marks.end(), [](const store::Bookmark &a, const store::Bookmark &b) { return a.recno < b.recno; });
    store::Table rows;
    try {
        rows.open(inDatabaseFolder(location.tableFileName));
        store::BulkUpdate bulk(rows); // one index commit for the whole pass
        for (size_t i = 0; i < marks.size(); ++i) {
            if (!rows.gotoBookmark(marks[i]))
                continue; // another user deleted it meanwhile
            const ChangeResult removed = changes_.remove(rows);
            if (removed) {
                ++result.deleted;
                continue;
            }
            if (result.reason.isEmpty())
                result.reason = removed.reason();
            ++result.notDeleted;
            if (removed.failure() != ChangeFailure::InUse) {
                result.notDeleted += int(marks.size() - i - 1); // a full disk fails the rest too
                break;
            }
        }
        bulk.finish();
    } catch (const store::DatabaseError &error) {
        result.reason = error.message();
        result.notDeleted = int(marks.size()) - result.deleted;
    }
    return result;
}

// Copies the current source record into a new target record numbered `number`.
// Returns false when a column could not be read; a failed post is cancelled, so the
// target never keeps a half-written record, and thrown on: it is not damage of the
// source but a copy that cannot be finished.
bool DatabaseManager::copyOneRecord(store::Table &source, store::Table &target, int &number)
{
    bool whole = true;
    try {
        target.append();
        for (int column = 0; column < int(source.fields().size()); ++column) {
            try {
                target.copyColumnFrom(column, source, column);
            } catch (const store::EngineError &) {
                whole = false;
            }
        }
        target.setInteger(0, number);
        target.post();
        ++number;
    } catch (const store::DatabaseError &) {
        ignoringErrors([&] { target.cancel(); });
        throw;
    }
    return whole;
}

CopyResult DatabaseManager::copyRecords(store::Table &source, store::Table &target)
{
    CopyResult result;
    progress_.setTotal(int(source.recordCount()));
    try {
        store::BulkUpdate bulk(target); // one index commit for the whole copy
        for (source.first(); !source.eof() && source.recNo() != 0; source.next()) {
            if (!copyOneRecord(source, target, result.nextNumber))
                ++result.damaged;
            progress_.step();
        }
        bulk.finish();
        target.close();
    } catch (const store::DatabaseError &error) {
        // A full disk or a refused permission: the copy is not whole, so it must
        // replace nothing, and its records are not damaged ones.
        logFailure(error);
        ignoringErrors([&] { target.close(); });
        return CopyResult{.ok = false, .nextNumber = result.nextNumber, .written = false, .reason = error.message(), .failed = CopyStep::Copy};
    }
    result.ok = result.damaged == 0;
    return result;
}

bool DatabaseManager::recordTableOpens()
{
    if (record_.isOpen())
        return true;
    const QString tag = record_.tagName();
    try {
        record_.open(inDatabaseFolder(location.tableFileName, tag));
        return true;
    } catch (const store::DatabaseError &error) {
        if (error.kind() != store::DatabaseErrorKind::Index) {
            logFailure(error);
            return false;
        }
    }
    mendIndex(location.tableFileName);
    try {
        record_.open(inDatabaseFolder(location.tableFileName));
        return true;
    } catch (const store::DatabaseError &error) {
        logFailure(error);
        return false;
    }
}

OpenResult DatabaseManager::openSecondHandle(store::Table &handle, const store::TableBinding &binding)
{
    try {
        handle.open(binding);
        return {};
    } catch (const store::DatabaseError &error) {
        logFailure(error);
        return OpenResult(error);
    }
}

// A repair or restore killed while swapping tables is finished before anything looks
// at the record table's files or replaces the set-aside table, which until then may be
// the only whole copy.
OpenResult DatabaseManager::finishInterruptedMaintenance()
{
    return openWithRetries([&] { store::Table::finishInterruptedMaintenance(location.folder, location.tableFileName); }, false, location.tableFileName,
                           prompt_);
}

// The same for a backup cut short between its renames, before anything reads BACKUP or
// makes a work table there: until then its data file may be missing for the moment, and
// the work table may be what the journal still has to put in place. Returns why it
// could not be finished (another backup at work, a file in the folder's place).
QString DatabaseManager::finishInterruptedBackup(const QString &backupFolder) const
{
    if (!QFileInfo(backupFolder).isDir())
        return {};
    try {
        store::Table::finishInterruptedMaintenance(backupFolder, location.tableFileName);
        return {};
    } catch (const store::DatabaseError &error) {
        logFailure(error);
        return error.message();
    }
}

void DatabaseManager::noteUntidied(const QString &reason)
{
    if (reason.isEmpty())
        return;
    qCInfo(lcDatabase) << reason;
    untidied_ += (untidied_.isEmpty() ? QString() : QStringLiteral("\r")) + reason;
}

// Repair and restore fill the work table and put it in place of the record table,
// holding the record table exclusively from before the copy until the last rename:
// another process that opened it meanwhile would go on writing into the set-aside
// files, and its records would be lost. `source` is the table copied from; none: the
// record table itself. The counter is raised before the swap, so whichever table a
// crash leaves in place, none of its numbers is handed out again. The record table is
// left closed.
CopyResult DatabaseManager::rebuildRecordTable(const store::TableBinding *source, ListTransfer *lists)
{
    record_.close();
    store::Table held;
    if (const OpenResult exclusive = openNamed(held, inDatabaseFolder(location.tableFileName, {}, true)); !exclusive) {
        prompt_.inform(kNeedsExclusiveUse, MessageKind::Error, exclusive.reason());
        CopyResult refused;
        refused.refused = true;
        return refused;
    }
    store::Table backup;
    if (source) {
        if (const OpenResult opened = openSecondHandle(backup, *source); !opened)
            return failedAt(CopyStep::Source, opened.reason());
    }
    WorkTableCleanup cleanup(location.folder);
    try {
        createWorkTable(location.folder, true);
    } catch (const store::DatabaseError &error) {
        logFailure(error);
        return failedAt(CopyStep::WorkTable, error.message());
    }
    store::Table target;
    if (const OpenResult opened = openSecondHandle(target, inDatabaseFolder(kWorkFile, {}, true)); !opened)
        return failedAt(CopyStep::WorkTable, opened.reason());
    CopyResult result = copyRecords(source ? backup : held, target);
    backup.close();
    if (!result.written)
        return result;
    try {
        ignoringErrors([&] { raiseMasterCounter(result.nextNumber); });
        noteUntidied(held.replaceWhileHeld(kWorkFile, kSetAsideFile, lists ? lists->renames() : std::vector<store::FileRename>{}).reason);
        cleanup.putInPlace();
        if (lists)
            lists->swapped();
    } catch (const store::DatabaseError &error) {
        logFailure(error);
        return CopyResult{.ok = false, .nextNumber = result.nextNumber, .damaged = result.damaged, .reason = error.message(), .failed = CopyStep::Swap};
    }
    return result;
}

// The records were numbered anew from 1, so the master counter follows them down. It
// was raised before the swap, so one left higher only skips numbers: the table is
// replaced all the same, and the user hears what was left.
void DatabaseManager::counterFollows(const CopyResult &result)
{
    try {
        setMasterCounter(result.nextNumber);
    } catch (const store::DatabaseError &error) {
        noteUntidied(QStringLiteral("The record number counter could not be lowered to follow them: ") + error.message());
    }
}

CopyResult DatabaseManager::repair()
{
    untidied_.clear();
    if (const OpenResult finished = finishInterruptedMaintenance(); !finished)
        return failedAt(CopyStep::Unfinished, finished.reason());
    CopyResult result = rebuildRecordTable(nullptr, nullptr);
    if (result.ok || result.damaged > 0)
        counterFollows(result);
    applySortOrEntryOrder();
    return result;
}

CopyResult DatabaseManager::backup()
{
    untidied_.clear();
    if (!recordTableOpens())
        return {};
    store::Table source;
    if (const OpenResult opened = openSecondHandle(source, inDatabaseFolder(location.tableFileName)); !opened)
        return failedAt(CopyStep::Source, opened.reason());
    const QString backupFolder = QDir(location.folder).filePath(kBackupFolder);
    QDir().mkpath(backupFolder);
    if (const QString failure = finishInterruptedBackup(backupFolder); !failure.isEmpty())
        return failedAt(CopyStep::Unfinished, failure);
    // The new backup replaces the last one only once it is whole: a backup killed
    // half-way must not leave the user with half a backup.
    WorkTableCleanup cleanup(backupFolder);
    store::Table target;
    try {
        createWorkTable(backupFolder, false);
    } catch (const store::DatabaseError &error) {
        logFailure(error);
        return failedAt(CopyStep::WorkTable, error.message());
    }
    if (const OpenResult opened = openSecondHandle(target, {.folder = backupFolder, .fileName = kWorkFile, .exclusive = true}); !opened)
        return failedAt(CopyStep::WorkTable, opened.reason());
    CopyResult result = copyRecords(source, target);
    if (!result.written)
        return result;
    try {
        ListTransfer lists(location.folder, backupFolder);
        noteUntidied(store::Table::replaceTable(backupFolder, location.tableFileName, kWorkFile, kSetAsideFile, lists.renames()).reason);
        cleanup.putInPlace();
        lists.swapped();
    } catch (const store::DatabaseError &error) {
        logFailure(error);
        return CopyResult{.ok = false, .nextNumber = result.nextNumber, .damaged = result.damaged, .reason = error.message(), .failed = CopyStep::Swap};
    }
    ignoringErrors([&] { store::Table::deleteTable(backupFolder, kSetAsideFile); });
    return result;
}

CopyResult DatabaseManager::restore(bool lists)
{
    untidied_.clear();
    if (const OpenResult finished = finishInterruptedMaintenance(); !finished)
        return failedAt(CopyStep::Unfinished, finished.reason());
    const QString backupFolder = QDir(location.folder).filePath(kBackupFolder);
    if (const QString failure = finishInterruptedBackup(backupFolder); !failure.isEmpty())
        return failedAt(CopyStep::Unfinished, failure);
    if (!store::existsInFolder(backupFolder, location.tableFileName))
        return failedAt(CopyStep::Missing, {});
    // The backup's lists are copied beside the database's before anything is replaced,
    // and go in with the record table: a backup whose lists are not whole, or that has
    // none to give while the database has some, replaces nothing.
    std::optional<ListTransfer> transfer;
    if (lists) {
        try {
            if (!ListTransfer::anyListIn(backupFolder) && ListTransfer::anyListIn(location.folder))
                throw store::DatabaseError(QStringLiteral("%1 holds no lookup list.").arg(QDir::toNativeSeparators(backupFolder)));
            transfer.emplace(backupFolder, location.folder);
        } catch (const store::DatabaseError &error) {
            logFailure(error);
            return failedAt(CopyStep::Lists, error.message());
        }
    }
    // The backup is copied into the work table first, so the record table stays whole
    // until the restored one is complete.
    const store::TableBinding backup{.folder = backupFolder, .fileName = location.tableFileName};
    CopyResult result = rebuildRecordTable(&backup, transfer ? &*transfer : nullptr);
    if (result.ok || result.damaged > 0)
        counterFollows(result);
    applySortOrEntryOrder();
    return result;
}

} // namespace numora::database
