#pragma once
// Opens, makes and sets aside the tables of the open database's folder. Every open goes
// through one retry path that mends an unusable index from the templates, telling the
// user, but never touches a table another user holds; a damaged table is set aside under
// a free name and made anew; nothing is made in a folder the user may not write.

#include "core/progress.h"
#include "core/prompt.h"
#include "database/database_hooks.h"
#include "database/database_location.h"
#include "database/open_retry.h"
#include "store/table.h"

#include <QString>

#include <functional>

namespace numora::database {

// Where a damaged table was put (its data file's name), or why it could not be moved.
struct [[nodiscard]] SetAside {
    QString fileName;
    QString failure;
    explicit operator bool() const { return failure.isEmpty(); }
};

class TableOpener {
public:
    // The place and the user's rights are the database manager's, read at each call.
    TableOpener(const QString &programFolder, const DatabaseLocation &location, const bool &readOnlyForUser, const DatabaseHooks &hooks,
                Prompt &prompt, Progress &progress);

    const DatabaseLocation &location() const { return location_; }
    bool readOnlyForUser() const { return readOnlyForUser_; }
    // Every table is opened for reading only, and nothing is made or changed.
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // A folder the user may not change, or a record table whose data file they may not
    // write.
    bool folderIsReadOnly() const;
    // Throws DatabaseError naming what cannot be written.
    void requireWritableFolder() const;

    store::TableBinding inDatabaseFolder(const QString &fileName, const QString &tag = {}, bool exclusive = false) const;
    store::TableBinding recordTable(const QString &tag = {}, bool exclusive = false) const
    {
        return inDatabaseFolder(location_.tableFileName, tag, exclusive);
    }
    QString databasePath(const QString &fileName) const;
    QString sortFilePath() const;

    OpenResult openNamed(store::Table &table, const store::TableBinding &binding);
    // Opens the table, making it with `make` when it does not exist and setting it aside
    // first when it is damaged.
    OpenResult openOrMake(store::Table &table, const store::TableBinding &binding, const std::function<void()> &make);
    // A second handle, whose failure the caller turns into its own result.
    static OpenResult openSecondHandle(store::Table &handle, const store::TableBinding &binding);
    // A repair or restore killed while swapping tables is finished first.
    OpenResult finishInterruptedMaintenance();

    // Returns whether the index was damaged (an older program's is only rebuilt).
    bool mendIndex(const QString &fileName);
    // Rebuilds every tag under the Progress window; throws on failure.
    void regenerateIndexes(const QString &fileName);
    void tellIndexRebuilt(const QString &fileName, const QString &why);

    // Tables from the templates of the program folder. DatabaseError when the table
    // cannot be made or one of its files exists already: nothing is replaced.
    void createTable(const QString &path, bool keepTags);
    void createMaster();
    void createWorkTable(const QString &folder, bool keepTags);

    SetAside setAsideDamaged(const QString &fileName);
    SetAside setAsideLeftovers();

private:
    QString templatePath(const QString &fileName) const;
    void rescueIndex(const QString &fileName);
    void regenerateQuietly(const QString &fileName);
    void createFromTemplate(const QString &templateName, const QString &path);
    void removeIndexOf(const QString &path);
    QString freeSetAsideName() const;

    const QString &programFolder_;
    const DatabaseLocation &location_;
    const bool &readOnlyForUser_;
    const DatabaseHooks &hooks_;
    Prompt &prompt_;
    Progress &progress_;
    bool readOnly_ = false;
};

} // namespace numora::database
