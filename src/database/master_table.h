#pragma once
// The master table of the open database's folder: the list of its record tables, and on
// the open database's row its name and the counter new records are numbered from.

#include "database/open_retry.h"
#include "database/table_opener.h"
#include "store/table.h"

#include <QString>

#include <optional>

namespace numora::database {

class MasterTable {
public:
    explicit MasterTable(TableOpener &opener) : opener_(opener) {}

    store::Table &table() { return master_; }

    // Opens the folder's master table on tag "IDX0", making it when it is missing.
    OpenResult open();
    // The record table's numbers are read again for the next row made.
    void forgetHighestNumber() { highestNumber_.reset(); }
    // Moves to the open database's row; false when it has none.
    [[nodiscard]] bool findRow();
    // A missing row is made, its counter at the highest number the records hold.
    void findOrAddRow();
    void setCounter(int value);
    void raiseCounter(int atLeast);
    // The open database's name as its row holds it.
    QString databaseName();
    // The lowest data_<n>.dbf (1..999) that neither a row lists nor a file of the
    // master table's folder uses, in any letter case. Empty when all are taken.
    QString freeRecordTableName();
    // Drops deleted rows. Every user of the folder keeps it open, so this often cannot
    // run; that costs only space and is not told.
    void pack();

private:
    void addRow(qint64 lastNumber);
    qint64 highestRecordNumber();

    TableOpener &opener_;
    store::Table master_;
    std::optional<qint64> highestNumber_; // of the record table's numbers, once read since the open
};

} // namespace numora::database
