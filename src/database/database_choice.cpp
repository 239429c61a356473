/*
 * Lets the user pick, create, rename, delete and load the record databases listed in master.dbf of
 * the public or private folder. chooseType() must run first: it picks the folder from the type and
 * the rights, opens master.dbf there through the DatabaseManager and copies its rows into
 * entries_, which the other calls index. Every change finds the master row again by file name
 * before touching it, since the shared master handle's current row moves between calls. finish(),
 * also run from the destructor, hands master.dbf back once.
 */
#include "database/database_choice.h"

#include "core/log_categories.h"
#include "database/database_manager.h"
#include "database/record_schema.h"
#include "store/folder_lookup.h"
#include "store/posix_io.h"
#include "store/store_error.h"
#include "store/table.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace numora::database {

namespace {

const QString kMasterError = QStringLiteral("Error openning master.dbf file!");
const QString kLimitReached = QStringLiteral("Cannot Create a new Table! You have reached the limit of 999 per user.");
const QString kInUse = QStringLiteral("Table in use - cannot be deleted at this time!");
const QString kNotDeleted = QStringLiteral("Table Could Not Be Deleted!");
const QString kDeleted = QStringLiteral("Table Deleted.");
const QString kNotCreated = QStringLiteral("Could not Create the new Database!");
const QString kNotSaved = QStringLiteral("Could not Save the Database Information!");
const QString kUnsafeName = QStringLiteral(
    "This database cannot be used: master.dbf names its file \"%1\", which is not a file name of this folder.");
const QString kMasterFile = QStringLiteral("master.dbf");
constexpr int kFirstCounterValue = 1;

// Looks for any file a table may have under the base name: for sales.dbf that is sales.dbf,
// sales.dbt or sales.mdx.
bool anyTableFile(const QString &folder, const QString &fileName)
{
    const QString base = QFileInfo(fileName).completeBaseName();
    for (const char *extension : {".dbf", ".dbt", ".mdx"})
        if (store::existsInFolder(folder, base + QLatin1String(extension)))
            return true;
    return false;
}

} // namespace

bool isPlainRecordTableName(const QString &fileName)
{
    // Not hidden and no separator, quote or control character: a name, never a path.
    static const QRegularExpression plain(QStringLiteral("^[^./\\\\:\"*?<>|\\x00-\\x1f][^/\\\\:\"*?<>|\\x00-\\x1f]*\\.dbf$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return fileName.size() <= kMaxTableFileNameLength && plain.match(fileName).hasMatch();
}

DatabaseChoice::DatabaseChoice(DatabaseManager &database, Prompt &prompt, ChoiceFolders folders, ChooserRights rights)
    : database_(database), prompt_(prompt), folders_(std::move(folders)), rights_(rights)
{
}

DatabaseChoice::~DatabaseChoice() { finish(); }

DatabaseType DatabaseChoice::initialType() const
{
    // A supervisor always starts on the public folder and a user without public access on the
    // private one; anyone else starts where the open database lives.
    if (rights_.supervisor)
        return DatabaseType::Public;
    if (!rights_.publicAccess)
        return DatabaseType::Private;
    return store::isSameFolder(database_.location.folder, folders_.publicFolder) ? DatabaseType::Public : DatabaseType::Private;
}

bool DatabaseChoice::typeChangeable() const { return !rights_.supervisor && rights_.publicAccess; }

bool DatabaseChoice::chooseType(DatabaseType type)
{
    // Asking for public without the right gives private, so such a user's folder_ is never the
    // public folder.
    if (type == DatabaseType::Public && !rights_.supervisor && !rights_.publicAccess)
        type = DatabaseType::Private;
    type_ = type;
    folder_ = type == DatabaseType::Public ? folders_.publicFolder : folders_.privateFolder;
    entries_.clear();
    // Reset so that finish() returns the master opened here, even after an earlier finish().
    finished_ = false;
    // On failure entries_ stays empty and the error has already been shown.
    if (!openMaster())
        return false;
    readEntries();
    return true;
}

bool DatabaseChoice::openMaster()
{
    if (const OpenResult opened = database_.openMasterIn(folder_); !opened) {
        prompt_.inform(kMasterError, MessageKind::Error, opened.reason());
        return false;
    }
    return true;
}

void DatabaseChoice::readEntries()
{
    entries_.clear();
    store::Table &master = database_.master();
    try {
        // A read error keeps the entries read before it and shows the reason.
        for (master.first(); !master.eof() && master.recNo() != 0; master.next())
            entries_.push_back({master.text(master_column::DatabaseName), master.text(master_column::FileName)});
    } catch (const store::DatabaseError &error) {
        prompt_.inform(kMasterError, MessageKind::Error, error.message());
    }
}

bool DatabaseChoice::mayCreate() const
{
    // A supervisor may create in either folder, anyone else only in the private one, and never
    // before a folder is chosen.
    return !folder_.isEmpty() && (type_ == DatabaseType::Private || rights_.supervisor);
}

int DatabaseChoice::descriptionLimit() const
{
    const store::Table &master = database_.master();
    // With master closed or lacking the column the fixed maximum applies, else the smaller of it
    // and the column width: a width of 80 under a maximum of 255 gives 80.
    if (!master.isOpen() || int(master.fields().size()) <= master_column::Description)
        return kMaxDescriptionLength;
    return std::min(kMaxDescriptionLength, int(master.fields()[master_column::Description].width));
}

InformationLimits DatabaseChoice::limits() const
{
    const store::Table &master = database_.master();
    // 0 is given when master is closed or has no name column.
    const int nameBytes = master.isOpen() && int(master.fields().size()) > master_column::DatabaseName
                              ? int(master.fields()[master_column::DatabaseName].width)
                              : 0;
    return {nameBytes, descriptionLimit()};
}

QString DatabaseChoice::realFileName(int entry) const
{
    if (entry < 0 || entry >= int(entries_.size()))
        return {};
    return QDir::toNativeSeparators(store::resolveInFolder(folder_, entries_[size_t(entry)].fileName));
}

// The window disables the buttons; this is the same rule for any other caller, since a
// public database belongs to every user of the folder.
bool DatabaseChoice::refuseUnlessAllowed(const char *what) const
{
    if (mayCreate())
        return false;
    qCWarning(lcDatabase) << "refused to" << what << "a database in" << folder_ << "without the right to";
    return true;
}

bool DatabaseChoice::refuseUnsafe(const QString &fileName)
{
    if (isPlainRecordTableName(fileName))
        return false;
    prompt_.inform(kUnsafeName.arg(fileName), MessageKind::Error);
    return true;
}

bool DatabaseChoice::findRow(const QString &fileName)
{
    store::Table &master = database_.master();
    // The key search is followed by a case-insensitive comparison of the row's file name, so only
    // that exact name counts as found.
    return master.isOpen() && master.findKey(fileName)
           && master.text(master_column::FileName).compare(fileName, Qt::CaseInsensitive) == 0;
}

bool DatabaseChoice::writeInformation(const DatabaseInformation &information, bool asNewRow)
{
    store::Table &master = database_.master();
    try {
        if (asNewRow) {
            // A new row gets its file name and a counter starting at 1 only here; an edited row
            // keeps both.
            master.append();
            master.setText(master_column::FileName, information.fileName);
            master.setInteger(master_column::LastNumber, kFirstCounterValue);
        } else {
            master.edit();
        }
        master.setText(master_column::DatabaseName, information.name);
        master.setText(master_column::Description, information.description.left(descriptionLimit()));
        master.post();
        master.flush();
        return true;
    } catch (const store::DatabaseError &error) {
        // A failed write cancels the pending append or edit, so the shared master handle is not
        // left editing for the next call.
        if (master.isEditing())
            master.cancel();
        prompt_.inform(asNewRow ? kNotCreated : kNotSaved, MessageKind::Error, error.message());
        return false;
    }
}

bool DatabaseChoice::edit(int entry, const InformationEditor &editor)
{
    // Renaming needs the same right as creating; the refusal is logged.
    if (entry < 0 || entry >= int(entries_.size()) || refuseUnlessAllowed("rename"))
        return false;
    DatabaseEntry &shown = entries_[size_t(entry)];
    if (!findRow(shown.fileName)) {
        qCInfo(lcDatabase) << shown.fileName << "has no master row any more: nothing to edit";
        return false;
    }
    // The description comes from the master row just found, since entries_ holds only names and
    // file names.
    const DatabaseInformation before{shown.name, database_.master().text(master_column::Description), shown.fileName};
    const std::optional<DatabaseInformation> after = editor(before);
    // A cancelled editor or a blank name changes nothing.
    if (!after || after->name.trimmed().isEmpty())
        return false;
    // The row is sought again: the window may have been open for a while, and the
    // master handle's current row is whatever another read left.
    if (!findRow(shown.fileName) || !writeInformation(*after, false))
        return false;
    // Only the name is kept in entries_; the description lives in master.dbf alone.
    shown.name = after->name;
    return true;
}

std::optional<int> DatabaseChoice::create(const InformationEditor &editor)
{
    if (refuseUnlessAllowed("create"))
        return std::nullopt;
    std::optional<DatabaseInformation> information = editor({});
    if (!information || information->name.trimmed().isEmpty())
        return std::nullopt;
    information->fileName = database_.masterTable().freeRecordTableName();
    // An empty name means the master table has no free table name left.
    if (information->fileName.isEmpty()) {
        prompt_.inform(kLimitReached, MessageKind::Information);
        return std::nullopt;
    }
    // The master row is written first; if the table files cannot then be made, the row is taken
    // out again so no entry points at nothing.
    if (!writeInformation(*information, true))
        return std::nullopt;
    if (!makeRecordTable(information->fileName)) {
        dropMasterRow(information->fileName);
        return std::nullopt;
    }
    entries_.push_back({information->name, information->fileName});
    // The new entry goes last, and its index is returned for the window to select.
    return int(entries_.size()) - 1;
}

bool DatabaseChoice::makeRecordTable(const QString &fileName)
{
    try {
        database_.opener().createTable(QDir(folder_).filePath(fileName), true);
        return true;
    } catch (const store::DatabaseError &error) {
        prompt_.inform(kNotCreated, MessageKind::Error, error.message());
        return false;
    }
}

void DatabaseChoice::dropMasterRow(const QString &fileName)
{
    try {
        // A row that cannot be found or removed stays and is only logged, since the user has
        // already been told why the create failed.
        if (findRow(fileName))
            database_.master().remove();
    } catch (const store::DatabaseError &error) {
        qCWarning(lcDatabase) << "the master row of" << fileName << "stays:" << error.message();
    }
}

std::optional<int> DatabaseChoice::remove(int entry, const Question &confirm, const Question &securityCheck)
{
    if (entry < 0 || entry >= int(entries_.size()) || refuseUnlessAllowed("delete"))
        return std::nullopt;
    const QString fileName = entries_[size_t(entry)].fileName;
    // The file name comes from master.dbf, so it is checked before any file of that name is opened
    // or deleted.
    if (refuseUnsafe(fileName))
        return std::nullopt;
    // Asked before the questions, so nobody confirms a delete that cannot happen; the
    // delete itself checks again under its hold.
    if (store::existsInFolder(folder_, fileName)) {
        store::Table probe;
        try {
            // Only the exclusive open is tested here; probe goes out of scope before the questions
            // are asked.
            probe.open({.folder = folder_, .fileName = fileName, .exclusive = true});
        } catch (const store::DatabaseError &error) {
            if (error.kind() == store::DatabaseErrorKind::InUse)
                prompt_.inform(kInUse, MessageKind::Information);
            else
                prompt_.inform(kNotDeleted, MessageKind::Error, error.message());
            return std::nullopt;
        }
    }
    // A no to either question ends the delete with nothing changed.
    if (!confirm() || !securityCheck())
        return std::nullopt;
    // The row is sought after the questions, since another user may have deleted it while they
    // were open.
    if (!findRow(fileName)) {
        prompt_.inform(kNotDeleted, MessageKind::Error);
        return std::nullopt;
    }
    // The files go first: a row without files reopens as an empty database and can be
    // deleted again, while files without a row would stay behind unseen.
    if (!deleteTableFiles(fileName))
        return std::nullopt;
    // Setting files are removed after the table files, and their failures do not stop the delete.
    deleteTableSettings(fileName);
    try {
        // The row is sought once more right before remove(), since the master handle's current row
        // may have moved since the last find.
        if (!findRow(fileName))
            throw store::DatabaseError(QStringLiteral("The row of %1 went missing from master.dbf.").arg(fileName));
        database_.master().remove();
    } catch (const store::DatabaseError &error) {
        prompt_.inform(kNotDeleted, MessageKind::Error, error.message());
        return std::nullopt;
    }
    try {
        // The copy under the BACKUP folder goes last; failing to remove it is only logged.
        store::Table::deleteTable(store::resolveInFolder(folder_, QStringLiteral("BACKUP")), fileName);
    } catch (const store::DatabaseError &error) {
        qCInfo(lcDatabase) << "the backup of" << fileName << "stays:" << error.message();
    }
    packMaster();
    entries_.erase(entries_.begin() + entry);
    prompt_.inform(kDeleted, MessageKind::Information);
    // The entry now at the same index is the one to select, or the new last one: deleting entry 4
    // of 5 leaves four and gives 3; deleting the only entry gives -1.
    return std::min(entry, int(entries_.size()) - 1);
}

// Another process that opened the table a moment ago, or opens it now, either holds it
// (and the delete is refused) or finds it gone: never does it write into files that no
// longer have a name.
bool DatabaseChoice::deleteTableFiles(const QString &fileName)
{
    // No data file means nothing to hold or delete, which counts as done.
    if (!store::existsInFolder(folder_, fileName))
        return true;
    store::Table held;
    try {
        held.open({.folder = folder_, .fileName = fileName, .exclusive = true});
    } catch (const store::DatabaseError &error) {
        // An in-use table gets the in-use notice; any other error the general failure with its
        // reason.
        if (error.kind() == store::DatabaseErrorKind::InUse)
            prompt_.inform(kInUse, MessageKind::Information);
        else
            prompt_.inform(kNotDeleted, MessageKind::Error, error.message());
        return false;
    }
    try {
        held.deleteHeldTable();
        return true;
    } catch (const store::DatabaseError &error) {
        prompt_.inform(kNotDeleted, MessageKind::Error, error.message());
        return false;
    }
}

// The sort (<base>.idx) and page order (<base>.tab) kept beside the table belong to it:
// left behind, they would shape the next database made under the same name. One that
// cannot be removed costs only that, so the delete goes on and the reason is logged.
void DatabaseChoice::deleteTableSettings(const QString &fileName)
{
    // The setting files share the table's base name: sales.dbf has sales.idx and sales.tab.
    const QString base = QFileInfo(fileName).completeBaseName();
    for (const char *extension : {".idx", ".tab"}) {
        const QString settingsFile = base + QLatin1String(extension);
        if (!store::existsInFolder(folder_, settingsFile))
            continue;
        try {
            store::posix::removeFile(store::resolveInFolder(folder_, settingsFile));
        } catch (const store::DatabaseError &error) {
            qCWarning(lcDatabase) << settingsFile << "of the deleted database stays:" << error.message();
        }
    }
}

// Other users of the folder keep master.dbf open, so packing often cannot have it; the
// deleted row then stays until a pack can, hidden from every list meanwhile.
void DatabaseChoice::packMaster()
{
    store::Table &master = database_.master();
    // The binding is kept so master reopens as it was, only with exclusive set for the pack.
    const store::TableBinding shared = master.binding();
    try {
        master.open(shared.withExclusive(true));
        // A pack that leaves rows behind gives its reason, which is logged.
        if (const store::Leftover left = master.pack(true); !left.none())
            qCInfo(lcDatabase) << left.reason;
    } catch (const store::DatabaseError &error) {
        qCInfo(lcDatabase) << "master.dbf keeps its deleted rows for now:" << error.message();
    }
    // master is closed in either case and then reopened shared through openMaster().
    master.close();
    // When the reopen fails the list is emptied, since its rows can no longer be looked up.
    if (!openMaster())
        entries_.clear();
}

std::optional<DatabaseLocation> DatabaseChoice::load(int entry)
{
    if (entry < 0 || entry >= int(entries_.size()))
        return std::nullopt;
    const QString fileName = entries_[size_t(entry)].fileName;
    if (refuseUnsafe(fileName))
        return std::nullopt;
    const DatabaseLocation &open = database_.location;
    // Choosing the database already open in this folder loads nothing; the file name comparison
    // ignores case.
    if (store::isSameFolder(open.folder, folder_) && open.tableFileName.compare(fileName, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    if (!findRow(fileName)) {
        qCInfo(lcDatabase) << fileName << "has no master row any more: not loaded";
        return std::nullopt;
    }
    // Only a database with none of its files is made here; one whose data file alone is
    // missing is the open's to tell the user about.
    if (!anyTableFile(folder_, fileName) && !makeRecordTable(fileName))
        return std::nullopt;
    // Only the file and folder are returned; opening them is left to the caller.
    return DatabaseLocation{fileName, folder_};
}

void DatabaseChoice::finish()
{
    // Runs at most once per chooseType(), so the destructor after an explicit finish() does not
    // return the master twice.
    if (finished_)
        return;
    finished_ = true;
    if (const OpenResult returned = database_.returnMaster(); !returned)
        prompt_.inform(kMasterError, MessageKind::Error, returned.reason());
}

} // namespace numora::database
