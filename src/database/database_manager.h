#pragma once
// Keeps the one open database: the master table, the copy buffer and the record table
// of a database folder. It opens or creates them, keeps the record table sorted by
// tags it makes on demand, applies the view range the filter state and letter tabs ask
// for, numbers new records, copies records to and from the copy buffer, and carries
// out reindex, pack, empty, repair, backup and restore.
//
// It runs on the user-interface thread; messages reach the user through the prompt,
// long passes report through the progress interface, and the main window learns of a
// new sort through a hook.

#include "core/progress.h"
#include "core/prompt.h"
#include "database/copy_buffer.h"
#include "database/database_location.h"
#include "database/list_transfer.h"
#include "database/memory_marks.h"
#include "database/open_retry.h"
#include "database/record_changes.h"
#include "database/sort_state.h"
#include "store/table.h"

#include <QChar>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace numora::database {

// The step of a repair, backup or restore that failed, so the user hears which: a
// missing backup must not read like a full disk, nor a full disk like a missing backup.
enum class CopyStep {
    None,       // nothing failed, or only records were damaged
    Missing,    // the table to copy from is not there
    Unfinished, // an earlier swap left a journal that could not be finished
    Source,     // the table to copy from could not be opened
    Lists,      // the lookup lists could not be copied beside their targets
    WorkTable,  // the work table could not be made or opened
    Copy,       // the copy could not be written
    Swap,       // the copy could not be put in place
};

// What a record-copying maintenance run reports.
struct [[nodiscard]] CopyResult {
    bool ok = false;
    int nextNumber = 1; // records posted + 1
    int damaged = 0;
    // Another user has the table open, so nothing was touched; the user has been told.
    bool refused = false;
    // The copy could not be written (a full disk, a refused permission), so it replaced
    // nothing: the table or the last backup is as it was.
    bool written = true;
    QString reason; // why it failed, when the store said
    CopyStep failed = CopyStep::None;
};

// What deleting the records of the filter's range did.
struct [[nodiscard]] RangeDeletion {
    int deleted = 0;
    int notDeleted = 0; // shown by another user, or left when a failure stopped the pass
    QString reason;     // the store's word on the first record left
};

// Where a damaged table was put (its data file's name), or why it could not be moved.
struct [[nodiscard]] SetAside {
    QString fileName;
    QString failure;
    explicit operator bool() const { return failure.isEmpty(); }
};

// The Progress window's caption while a new sort index is built.
inline const QString kSortingCaption = QStringLiteral("Sorting - Please Wait...");

// What the database manager needs from the windows above it; every hook is optional.
struct DatabaseHooks {
    std::function<bool()> letterTabsOn;         // database option "letter tabs"
    std::function<void(bool)> displayUpdates;   // false suspends, true resumes
    std::function<void(bool)> busy;             // hourglass on or off
    std::function<void(bool)> progressShown;    // the Progress window on or off, around a new sort index
    std::function<QString(int column, QDate)> formatDate; // a date field in its own format
};

// Holds an on-or-off hook (the hourglass, the Progress window) on for as long as it
// lives, so a pass that fails on a store error never leaves it behind.
class HookScope {
public:
    explicit HookScope(const std::function<void(bool)> &hook) : hook_(hook)
    {
        if (hook_)
            hook_(true);
    }
    ~HookScope()
    {
        if (hook_)
            hook_(false);
    }
    HookScope(const HookScope &) = delete;
    HookScope &operator=(const HookScope &) = delete;

private:
    const std::function<void(bool)> &hook_;
};

class DatabaseManager {
public:
    static constexpr int LetterCount = 26;

    DatabaseManager(Prompt &prompt, Progress &progress);

    DatabaseHooks hooks;

    // Where the database lives. Set before openDatabase().
    QString programFolder;
    DatabaseLocation location{QStringLiteral("data.dbf"), {}};
    // Set before openDatabase() when the user's rights make this database read-only (a
    // read-only account in the shared public folder). Everyone else starts from what is
    // in that folder, so nothing is made or rewritten there: no new sort tag, no .idx.
    // The user's own order lives for this run only.
    bool readOnlyForUser = false;

    store::Table &recordTable() { return record_; }
    store::Table &copyBuffer() { return copy_.table(); }
    store::Table &master() { return master_; }
    // Every change to a record goes through here.
    RecordChanges &changes() { return changes_; }
    SortState &index() { return index_; }

    // Opens the master table, the copy buffer and the record table, making those that
    // are missing. A table that exists but cannot be opened is left as it is and the
    // open fails with the reason shown, unless it is damaged: then it is set aside under
    // the first free name of bad$$$.dbf, bad$$$1.dbf ... (never over an earlier one) and
    // a new, empty one is made.
    [[nodiscard]] bool openDatabase();
    void closeAll();
    // Since the last open: the folder or the record table cannot be written, so every
    // table is open for reading only and nothing is made or changed.
    bool readOnly() const { return readOnly_; }
    // Where the filter pass and the non-stop search of a user who may not change the
    // records keep their marks; dropped at every open.
    MemoryMarks &memoryMarks() { return memoryMarks_; }
    // The open database's name as its master table row holds it.
    QString databaseName();

    // Sorting and viewing.
    [[nodiscard]] bool applySort();
    // After opening or a maintenance pass: a sort that cannot be applied has told the
    // user and leaves the order as it was.
    void buildSortTag(const store::TagDefinition &tag);
    void applySortOrEntryOrder();
    // A new order shows all records: the filter state goes off. False, with the order
    // and the filter state as they were, when the table cannot take the new order.
    [[nodiscard]] bool changeSort(const SortDescriptor &descriptor);
    // False, with the former state kept, when the table cannot take the new one. A
    // filtered list whose marked tag this user cannot make (another user has the table
    // open, or he may not change it), or whose marks are in memoryMarks(), is shown in an
    // order kept in memory (store::RecordOrder) until the next sort, filter or open.
    [[nodiscard]] bool setFilterState(FilterState state);
    FilterState filterState() const { return filterState_; }
    // Writes the sort descriptor (<base>.idx); nothing, and true, while readOnlyForUser.
    [[nodiscard]] bool saveSort();
    // True when the range is the letter's; false when letter tabs cannot be used.
    bool viewRange(std::optional<QChar> letter);
    void countLetters();
    void recountLetter(QChar letter);
    quint32 letterCount(QChar letter) const;
    bool letterTabsUsable() const;

    bool gotoPosition(qint64 position); // false: no record table is open
    QChar recordLetter() const; // 0 when the primary sort column is not text
    QChar recordLetter(const store::Table &table) const; // of another handle's current record
    quint32 recordCount();

    // Copy buffer. A failure has been shown to the user when these return false.
    [[nodiscard]] bool copyRecord(qint64 position);
    [[nodiscard]] bool pasteRecord(qint64 position);
    // Writes the record form's controls into the copy buffer.
    [[nodiscard]] bool copyForm(const RecordChanges::RowWriter &writeControls);
    [[nodiscard]] bool copyBufferFilled() const { return copy_.filled(); }
    // False when copy.dbf could neither be opened nor made at the last open; Copy, Paste
    // and the record templates then have nothing to work on.
    bool copyBufferOpen() { return copy_.table().isOpen(); }
    // Drops deleted rows from copy.dbf (a template deleted); needs exclusive use, which
    // the user is told when another user has the table open.
    [[nodiscard]] bool packCopyBuffer();

    // Tables from the templates of the program folder. DatabaseError when the table
    // cannot be made or one of its files exists already: nothing is replaced.
    void createTable(const QString &path, bool keepTags);
    void createMaster();
    // The lowest data_<n>.dbf (1..999) that neither a row of the master table lists nor
    // a file of the master table's folder uses, in any letter case: a table someone left
    // there without its row is never taken over. Empty when all are taken.
    QString freeRecordTableName();

    // The database list of another folder: the master handle moves to that folder's
    // master table (made when missing) until returnMaster() puts it back on the open
    // database's row.
    [[nodiscard]] OpenResult openMasterIn(const QString &folder);
    [[nodiscard]] OpenResult returnMaster();

    // Maintenance of the record table. Those that need exclusive use tell the user when
    // another user has the table open, and then change nothing.
    [[nodiscard]] bool reindex();
    [[nodiscard]] bool pack();
    // Deletes every tag but IDX0 and IDX1; the table is reopened without a tag.
    [[nodiscard]] bool deleteIndexes();
    // The number of records the table held; nothing when it could not be emptied.
    [[nodiscard]] std::optional<quint32> empty();
    // Drops the master table's deleted rows. Every user of the folder keeps it open, so
    // this often cannot run; that costs only space and is not told.
    void packMaster();
    // Deletes every record of the filter state's range (letter ranges aside), each
    // through RecordChanges. A record another user shows is left and the pass goes on.
    RangeDeletion deleteRangeRecords();
    CopyResult repair();
    // Backup takes the lookup lists along, and restore brings the backup's back when
    // `lists`; each list comes in the same swap as the record table, or none does.
    CopyResult backup();
    CopyResult restore(bool lists);
    CopyResult copyRecords(store::Table &source, store::Table &target);
    // What the last maintenance step left undone once it was carried out (a rename or
    // flush the next open finishes, an index to rebuild, the counter to lower); the
    // caller reports the step as done with this beside it. Empty when nothing was left.
    const QString &untidied() const { return untidied_; }

    // Column sets of the open record table.
    const std::vector<int> &textColumns() const { return textColumns_; }
    const std::vector<int> &memoColumns() const { return memoColumns_; }
    const std::vector<int> &binaryColumns() const { return binaryColumns_; }
    int decimals(int column) const;

    bool indexErrorSilence() const { return indexErrorSilence_; }

private:
    store::TableBinding inDatabaseFolder(const QString &fileName, const QString &tag = {}, bool exclusive = false) const;
    OpenResult openNamed(store::Table &table, const store::TableBinding &binding);
    // Opens the table, making it with `make` when it does not exist and setting it aside
    // first when it is damaged.
    OpenResult openOrMake(store::Table &table, const store::TableBinding &binding, const std::function<void()> &make);
    bool folderIsReadOnly() const;
    void requireWritableFolder() const;
    OpenResult openMaster();
    OpenResult openCopyBuffer();
    // Tells the user why nothing can be copied when the copy buffer did not open.
    bool copyBufferMissing();
    void createFromTemplate(const QString &templateName, const QString &path);
    void createWorkTable(const QString &folder, bool keepTags);
    QString freeSetAsideName() const;
    SetAside setAsideDamaged(const QString &fileName);
    SetAside setAsideLeftovers();
    bool mendIndex(const QString &fileName);
    void openSortTag(const QString &tagName);
    OpenResult makeSortTag(const QString &tagName, const SortKey &key);
    void followMarksInMemory();
    void rescueIndex(const QString &fileName);
    void removeIndexOf(const QString &path);
    void regenerateIndexes(const QString &fileName);
    void regenerateQuietly(const QString &fileName);
    void tellIndexRebuilt(const QString &fileName, const QString &why);
    [[nodiscard]] bool openOrCreateRecordTable();
    OpenResult openRecordTable();
    void tellOfDamage(const QString &damage);
    void tellOfMissingMemoFile();
    [[nodiscard]] bool createRecordTableAnew(const QString &notice, const QString &reason);
    void deriveColumnSets();
    void recordDecimals();
    [[nodiscard]] bool findMasterRow();
    void findOrAddMasterRow();
    void addMasterRow(qint64 lastNumber);
    qint64 highestRecordNumber();
    void setMasterCounter(int value);
    void moveLetterCount(QChar from, QChar to);
    void raiseMasterCounter(int atLeast);
    OpenResult finishInterruptedMaintenance();
    QString finishInterruptedBackup(const QString &backupFolder) const;
    void counterFollows(const CopyResult &result);
    void noteUntidied(const QString &reason);
    CopyResult rebuildRecordTable(const store::TableBinding *source, ListTransfer *lists);
    bool reopenForMaintenance(const std::function<void(store::Table &)> &work, bool keepTag);
    [[nodiscard]] bool copyOneRecord(store::Table &source, store::Table &target, int &number);
    OpenResult openSecondHandle(store::Table &handle, const store::TableBinding &binding);
    QString databasePath(const QString &fileName) const;
    QString templatePath(const QString &fileName) const;
    QString sortFilePath() const;
    void reportIndexFailure();
    [[nodiscard]] bool recordTableOpens();

    Prompt &prompt_;
    Progress &progress_;
    store::Table record_;
    store::Table master_;
    CopyBuffer copy_;
    RecordChanges changes_;
    SortState index_;
    FilterState filterState_ = FilterState::AllRecords;
    MemoryMarks memoryMarks_;
    bool indexErrorSilence_ = true;
    std::array<quint32, LetterCount> letterCounts_{};
    std::vector<int> textColumns_;
    std::vector<int> memoColumns_;
    std::vector<int> binaryColumns_;
    std::map<int, int> decimals_;
    bool readOnly_ = false;
    std::optional<qint64> highestNumber_; // of the record table's numbers, once read since the open
    QString untidied_;
    QString copyBufferFailure_; // why copy.dbf did not open, while it is closed
};

} // namespace numora::database
