#pragma once
// The "Load Database" window without its widgets: which folder's databases the user
// sees (public or their own), the list read from that folder's master table, and
// creating, describing, deleting and choosing a database there. The window shows what
// this holds and forwards its buttons; the questions it needs (the information window,
// the type-YES confirmation, the password check) come in as callbacks.
//
// While it lives the database manager's master handle stands in the listed folder;
// finish() (or the destructor) puts it back on the open database's row.

#include "core/prompt.h"
#include "database/database_location.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace numora::database {

class DatabaseManager;

enum class DatabaseType { Private, Public };

// One row of the list: the name the user gave and the record table's file name.
struct DatabaseEntry {
    QString name;
    QString fileName;
};

// What the information window edits.
struct DatabaseInformation {
    QString name;
    QString description; // at most kMaxDescriptionLength characters
    QString fileName;    // empty for a database not made yet
};

inline constexpr int kMaxDescriptionLength = 250;

// How much the information window's boxes take, in the UTF-8 bytes of the master
// table's columns, so that nothing typed is cut when it is stored.
struct InformationLimits {
    int nameBytes = 0;
    int descriptionBytes = kMaxDescriptionLength;
};
inline constexpr int kMaxTableFileNameLength = 12;

// Who is choosing, as far as the list cares: the supervisor works in the public folder,
// a user without public access never sees it.
struct ChooserRights {
    bool supervisor = true;
    bool publicAccess = true;
};

struct ChoiceFolders {
    QString publicFolder;
    QString privateFolder;
};

// A record table file name from master.dbf is used as a path only when it is a plain
// name of this folder: "<name>.dbf", at most 12 characters, no separators, not hidden.
// A shared master table is written by every user of the folder, so a row naming
// "../x.dbf" must not reach a delete.
bool isPlainRecordTableName(const QString &fileName);

class DatabaseChoice {
public:
    // Shows the information window with these values; nothing when it was cancelled.
    using InformationEditor = std::function<std::optional<DatabaseInformation>(const DatabaseInformation &)>;
    using Question = std::function<bool()>;

    DatabaseChoice(DatabaseManager &database, Prompt &prompt, ChoiceFolders folders, ChooserRights rights);
    ~DatabaseChoice();
    DatabaseChoice(const DatabaseChoice &) = delete;
    DatabaseChoice &operator=(const DatabaseChoice &) = delete;

    // The type shown when the window opens, and whether the user may switch it.
    DatabaseType initialType() const;
    bool typeChangeable() const;

    // Lists the databases of the type's folder. False, with an empty list, when its
    // master table cannot be opened (the user has been told).
    bool chooseType(DatabaseType type);
    DatabaseType type() const { return type_; }
    const QString &folder() const { return folder_; }
    const std::vector<DatabaseEntry> &entries() const { return entries_; }

    // Whether New, and Edit and Delete, may be used in the listed folder.
    bool mayCreate() const;
    bool mayEditOrDelete() const { return mayCreate() && !entries_.empty(); }
    // How long a description may be: 250 characters, or less where the master table's
    // column is narrower (the window must not take what the file cannot keep).
    int descriptionLimit() const;
    InformationLimits limits() const;
    // The entry's data file as it is named on disk (the master table's letter case may
    // differ), so the user can find it.
    QString realFileName(int entry) const;

    // Each returns whether the list changed; `entry` is a position in entries().
    bool edit(int entry, const InformationEditor &editor);
    // The position of the new entry, or nothing.
    std::optional<int> create(const InformationEditor &editor);
    // The position to select afterwards, or nothing when nothing was deleted.
    std::optional<int> remove(int entry, const Question &confirm, const Question &securityCheck);
    // The database to open: nothing when it is the open one or cannot be used. A
    // database whose files are missing is made empty.
    std::optional<DatabaseLocation> load(int entry);

    // Puts the master handle back on the open database's row (on Load and Cancel alike).
    void finish();

private:
    bool openMaster();
    void readEntries();
    bool findRow(const QString &fileName);
    bool refuseUnsafe(const QString &fileName);
    bool refuseUnlessAllowed(const char *what) const;
    [[nodiscard]] bool writeInformation(const DatabaseInformation &information, bool asNewRow);
    [[nodiscard]] bool makeRecordTable(const QString &fileName);
    void deleteTableSettings(const QString &fileName);
    [[nodiscard]] bool deleteTableFiles(const QString &fileName);
    void dropMasterRow(const QString &fileName);
    void packMaster();

    DatabaseManager &database_;
    Prompt &prompt_;
    ChoiceFolders folders_;
    ChooserRights rights_;
    DatabaseType type_ = DatabaseType::Public;
    QString folder_;
    std::vector<DatabaseEntry> entries_;
    bool finished_ = false;
};

} // namespace numora::database
