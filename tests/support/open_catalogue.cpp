#include "support/open_catalogue.h"

#include <gtest/gtest.h>

namespace numora::test {

OpenCatalogue::OpenCatalogue(const QList<std::map<int, QString>> &records)
{
    collection.writeRecords(records);
    manager.programFolder = collection.programFolder();
    manager.location.folder = collection.databaseFolder();
    EXPECT_TRUE(manager.openDatabase());
}

QStringList OpenCatalogue::storedTexts(int column) const
{
    store::Table table;
    collection.open(table, "data.dbf");
    QStringList texts;
    for (table.first(); !table.eof(); table.next())
        texts << table.text(column);
    return texts;
}

} // namespace numora::test
