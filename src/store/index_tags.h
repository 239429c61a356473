#pragma once
// The tags of a table's index, added, dropped and rebuilt with exclusive use. Building a
// tag reads every record once and holds every key in memory until it is written.

#include "store/index_file.h"
#include "store/table.h"

#include <vector>

namespace numora::store {

class OpenTable;
class RecordValues;
class TableNavigator;

class IndexTags {
public:
    IndexTags(OpenTable &table, RecordValues &values, TableNavigator &navigator);

    void add(const TagDefinition &definition, const Table::ReadProgress &readSoFar);
    void remove(const QString &name);
    // Writes a fresh index file beside the old one and puts it in place: an index left
    // dirty by a crash cannot be trusted even for its free pages.
    void rebuildAll();

private:
    std::vector<std::vector<IndexEntry>> entriesForAllTags(const std::vector<const KeyExpression *> &expressions,
                                                           const Table::ReadProgress &readSoFar = {}) const;

    OpenTable &table_;
    RecordValues &values_;
    TableNavigator &navigator_;
};

} // namespace numora::store
