#pragma once
// Passes that put new files in place of an open table's, with exclusive use: pack,
// empty, regenerating the index, and replacing or deleting the table while this handle
// holds it. Each keeps the hold as far as the file system allows, so no other user opens
// the table between a check and a rename.

#include "store/swap_journal.h"

#include <vector>

namespace numora::store {

class IndexTags;
class OpenTable;
class RecordEditor;
class Table;
class TableNavigator;

class TableRewrites {
public:
    TableRewrites(Table &handle, OpenTable &table, RecordEditor &editor, TableNavigator &navigator, IndexTags &tags);

    Leftover pack();
    Leftover empty();
    void regenerateIndexes();
    Leftover replaceWhileHeld(const QString &replacementName, const QString &setAsideName, const std::vector<FileRename> &alongside);
    void deleteHeldTable();

private:
    void endEditing();
    Leftover replaceFilesWith(const QString &newDbf, const QString &newDbt);

    Table &handle_; // closed and opened again around the new files
    OpenTable &table_;
    RecordEditor &editor_;
    TableNavigator &navigator_;
    IndexTags &tags_;
};

} // namespace numora::store
