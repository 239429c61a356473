#pragma once
// Where a table's data, memo and index files lie, and what is done to the three at once:
// create, copy, rename and delete them, and put one table's files in place of another's
// through the swap journal. Nothing here needs the table open; each operation that
// others' open handles would make unsafe asks the table's open region first.

#include "store/field.h"
#include "store/swap_journal.h"
#include "store/text_codec.h"

#include <QString>
#include <vector>

namespace numora::store {

// The three files of a table, as they exist in its folder (letter case ignored).
struct TablePaths {
    QString dbf;
    QString dbt;
    QString mdx;

    static TablePaths resolve(const QString &folder, const QString &fileName);
    std::vector<QString> all() const { return {dbf, dbt, mdx}; }
    std::vector<QString> dataFileLast() const { return {dbt, mdx, dbf}; }
};

// The name of a data file's companion with this extension, in the data file's letter case.
QString companionName(const QString &dataFileName, const char *lowerExtension);
// The name of the swap journal of the table whose data file is `dbfPath`.
QString journalNameFor(const QString &dbfPath);

// What pack, empty and an index rebuild write beside the table before they put it in
// place. Each of them holds the table exclusively, so a handle that has the table open
// knows that such a file is left by a pass that was killed.
inline QString packedPath(const QString &path) { return path + QStringLiteral(".pack"); }
inline QString emptiedPath(const QString &path) { return path + QStringLiteral(".empty"); }
inline QString freshIndexPath(const QString &mdxPath) { return mdxPath + QStringLiteral(".new"); }

// Removes what a killed pack, empty or index rebuild left beside the table.
void removePassLeftovers(const TablePaths &paths, const QString &folder, const QString &fileName);

class TableFiles {
public:
    static void create(const QString &path, const FieldList &fields, TextEncoding encoding);
    static void copy(const QString &sourcePath, const QString &destinationPath);
    static void rename(const QString &folder, const QString &fromName, const QString &toName);
    static void remove(const QString &folder, const QString &fileName);
    // `heldHere`: this process holds the table exclusively, which stands for the check
    // that nobody else has it open (a check of our own lock would fail on it).
    static Leftover replace(const QString &folder, const QString &fileName, const QString &replacementName,
                            const QString &setAsideName, bool heldHere, const std::vector<FileRename> &alongside);
    static bool finishInterruptedMaintenance(const QString &folder, const QString &fileName);
    static bool indexHoldsOlderKeys(const QString &folder, const QString &fileName);
};

} // namespace numora::store
