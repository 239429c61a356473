#pragma once
// Version 11 of OpenNumismat keeps a coin's purchase, sale and auction prices in a table of
// their own, prices(coin_id, action, date, price, currency...), and its catalogue numbers
// and grade prices in catalogs(coin_id, catalog, number, price1..8...). Their rows are
// handed on as the fields version 10 had in the coin itself (paydate, payprice, saledate,
// saleprice, catalognum1..N with the catalogue's name, price1..N), so one mapping serves
// both versions; whatever those tables add beyond that becomes a field of its own.

#include "collection/collection_source.h"
#include "collection/sqlite_reader.h"

#include <QHash>

namespace numora::collection {

class OpenNumismatSideTables {
public:
    explicit OpenNumismatSideTables(SqliteReader &reader);

    // The fields the two tables give, in a stable order; empty for a version 10 file.
    const QList<SourceField> &fields() const { return fields_; }

    // Adds the coin's rows of both tables to its values; false with error set when the
    // file could not be read. Coins are asked for in rising id: the tables are read once in
    // coin order beside the coins, since a file need have no index that would find a coin's
    // rows without reading the whole table for each coin.
    [[nodiscard]] bool addTo(qint64 coinId, SourceRecord &record, QString &error);

private:
    struct Table {
        Table(SqliteReader &reader, const QString &name);
        QStringList columns;  // the row's columns, coin_id and id left out
        QList<bool> dates;
        SqliteStatement rows;  // coin_id, then the columns, in coin order
        bool started = false;
        bool hasRow = false;   // rows stands on a row not handed out yet

        // Passes the rows of coins before this one (coins the file no longer has); true
        // while rows stands on one of this coin's rows.
        bool atCoin(qint64 coinId);
        void advance();
    };
    void declarePriceFields(SqliteReader &reader);
    void declareCatalogFields(SqliteReader &reader);
    void declare(const QString &key, const QString &caption);
    [[nodiscard]] bool addPrices(qint64 coinId, SourceRecord &record, QString &error);
    [[nodiscard]] bool addCatalogs(qint64 coinId, SourceRecord &record, QString &error);

    Table prices_;
    Table catalogs_;
    QList<SourceField> fields_;
    QHash<QString, int> declared_;
};

// Adds a value under key, joined with "; " to one the record already has for it.
void addValue(SourceRecord &record, const QString &key, const QString &value);

}  // namespace numora::collection
