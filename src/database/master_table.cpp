/*
 * Keeps the master table open in master_. Its rows are keyed by record-table file name, and each
 * holds a database name and the last number given. open opens or makes it through opener_, and
 * findRow positions on the current table's row, which the counter methods and databaseName rely
 * on. findOrAddRow adds a missing row with its counter taken from the records. pack reopens the
 * master exclusively without a tag, packs it, and then reopens it shared on its tag.
 */
#include "database/master_table.h"

#include "core/log_categories.h"
#include "database/database_files.h"
#include "database/quiet_steps.h"
#include "database/record_schema.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace numora::database {

OpenResult MasterTable::open()
{
    master_.close();
    return opener_.openOrMake(master_, opener_.inDatabaseFolder(kMasterFile, kMasterTag), [this] { opener_.createMaster(); });
}

bool MasterTable::findRow()
{
    const QString &fileName = opener_.location().tableFileName;
    // A key search can stop on a longer name that begins with fileName, such as data_10.dbf for
    // data_1.dbf; the case-insensitive whole-name comparison rejects it.
    return master_.findKey(fileName) && master_.text(master_column::FileName).compare(fileName, Qt::CaseInsensitive) == 0;
}

// A new row's counter is the highest number the records hold, so a table that came
// without its master row (a copied catalogue, a generated collection) goes on numbering
// above its records. The records are read once per open: numbering may come back here
// in the middle of a pass that holds the table's write lock, when a second handle could
// not read them.
void MasterTable::findOrAddRow()
{
    if (findRow())
        return;
    if (!highestNumber_)
        highestNumber_ = highestRecordNumber();
    addRow(*highestNumber_);
}

void MasterTable::addRow(qint64 lastNumber)
{
    master_.append();
    try {
        master_.setText(master_column::FileName, opener_.location().tableFileName);
        master_.setText(master_column::DatabaseName, opener_.location().tableFileName);
        master_.setInteger(master_column::LastNumber, lastNumber);
        master_.post();
    } catch (const store::DatabaseError &) {
        // A cancel error is swallowed, so the original error is the one rethrown.
        ignoringErrors([&] { master_.cancel(); });
        throw;
    }
}

qint64 MasterTable::highestRecordNumber()
{
    store::Table records;
    records.open(opener_.recordTable());
    qint64 highest = 0;
    // An empty record table gives 0.
    for (records.first(); !records.eof() && records.recNo() != 0; records.next())
        highest = std::max(highest, records.integer(record_column::Number));
    return highest;
}

QString MasterTable::freeRecordTableName()
{
    constexpr int MaxRecordTables = 999;
    // Slot 0 is never a valid name; the slots run from 1 to 999.
    std::vector<bool> used(MaxRecordTables + 1, false);
    // The scan moves the cursor, so the caller's row is restored afterwards.
    const store::Bookmark row = master_.bookmark();
    for (master_.first(); !master_.eof(); master_.next()) {
        // Lowercased so "DATA_7.DBF" counts; up to three digits always fit the vector, and
        // "data_007.dbf" marks slot 7.
        const QString name = master_.text(0).toLower();
        static const QRegularExpression numbered(QStringLiteral("^data_(\\d{1,3})\\.dbf$"));
        const auto match = numbered.match(name);
        if (match.hasMatch())
            used[size_t(match.captured(1).toInt())] = true;
    }
    if (!master_.gotoBookmark(row))
        qCInfo(lcDatabase) << "the current master row went while free table names were sought";
    // A number is free only when no master row names it and no file with that base name exists in
    // the folder; an empty name means all 999 are taken.
    for (int n = 1; n <= MaxRecordTables; ++n)
        if (!used[size_t(n)] && !anyTableFile(master_.folder(), QStringLiteral("data_%1").arg(n)))
            return QStringLiteral("data_%1.dbf").arg(n);
    return {};
}

void MasterTable::setCounter(int value)
{
    if (!master_.isOpen())
        return;
    if (!findRow()) {
        addRow(value);
        return;
    }
    master_.edit();
    master_.setInteger(master_column::LastNumber, value);
    master_.post();
}

void MasterTable::raiseCounter(int atLeast)
{
    // The counter is only ever raised: at 40, a call with 35 leaves it unchanged and a call with
    // 50 sets 50. A missing row is left missing.
    if (master_.isOpen() && findRow() && master_.integer(master_column::LastNumber) < atLeast)
        setCounter(atLeast);
}

QString MasterTable::databaseName()
{
    if (master_.isOpen() && findRow())
        return master_.text(master_column::DatabaseName);
    // Falls back to the table's file name when the master is closed or has no row for it.
    return opener_.location().tableFileName;
}

void MasterTable::pack()
{
    ignoringErrors([&] {
        master_.open(opener_.inDatabaseFolder(kMasterFile, {}, true));
        if (const store::Leftover left = master_.pack(true); !left.none())
            qCInfo(lcDatabase) << left.reason;
    });
    // Reopened shared on its tag whether or not the pack succeeded.
    ignoringErrors([&] { master_.open(opener_.inDatabaseFolder(kMasterFile, kMasterTag)); });
}

} // namespace numora::database
