#include "collection/open_numismat_side_tables.h"

#include "collection/open_numismat_columns.h"

namespace numora::collection {

namespace {

const QLatin1String kAction("action");
const QLatin1String kCatalogName("catalog");
const QLatin1String kCatalogNumber("number");

QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QByteArray rowsQuery(const QString &table, const QStringList &columns)
{
    QStringList selected;
    for (const QString &column : columns)
        selected << quoted(column);
    return QStringLiteral("SELECT coin_id, %1 FROM %2 ORDER BY coin_id, rowid")
        .arg(selected.join(QLatin1String(", ")), quoted(table))
        .toUtf8();
}

QStringList rowColumns(SqliteReader &reader, const QString &table)
{
    QStringList columns = reader.columns(table);
    columns.removeAll(QStringLiteral("id"));
    columns.removeAll(QStringLiteral("coin_id"));
    return columns;
}

// A buy is what version 10 called the purchase (pay...), a sale its sale (sale...).
QString priceKey(const QString &action, const QString &column)
{
    if (action == QLatin1String("buy"))
        return QStringLiteral("pay") + column;
    if (action == QLatin1String("sell"))
        return QStringLiteral("sale") + column;
    return action + column;
}

QString priceCaption(const QString &action, const QString &column)
{
    const QString known = knownCaption(priceKey(action, column));
    if (!known.isEmpty())
        return known;
    const QString what = action == QLatin1String("buy")    ? QStringLiteral("Purchase")
                         : action == QLatin1String("sell") ? QStringLiteral("Sale")
                                                           : englishCaption(action);
    return what + QLatin1Char(' ') + englishCaption(column).toLower();
}

// The first catalogue's grade prices are version 10's price1..4; a coin's n-th catalogue
// number is its catalognum<n>, with the catalogue's name before it ("KM 123") as a
// collector types it into version 10's field.
QString catalogKey(int row, const QString &column)
{
    if (column == kCatalogNumber)
        return QStringLiteral("catalognum%1").arg(row);
    if (row == 1 && column.startsWith(QLatin1String("price")))
        return column;
    return QStringLiteral("catalog%1%2").arg(row).arg(column);
}

QString catalogCaption(int row, const QString &column)
{
    const QString key = catalogKey(row, column);
    const QString known = knownCaption(key);
    if (!known.isEmpty())
        return known;
    if (column == kCatalogNumber)
        return QStringLiteral("Catalog #%1").arg(row);
    QString what = englishCaption(column);
    if (column.startsWith(QLatin1String("price")))
        what = QStringLiteral("Price ") + column.mid(5);
    return row == 1 && column.startsWith(QLatin1String("price")) ? what
                                                               : QStringLiteral("Catalog %1 %2").arg(row).arg(what.toLower());
}

}  // namespace

void addValue(SourceRecord &record, const QString &key, const QString &value)
{
    if (value.isEmpty())
        return;
    for (auto &[existingKey, existing] : record.values) {
        if (existingKey == key) {
            existing += QLatin1String("; ") + value;
            return;
        }
    }
    record.values.append({key, value});
}

OpenNumismatSideTables::Table::Table(SqliteReader &reader, const QString &name)
    : columns(rowColumns(reader, name)), rows(reader, rowsQuery(name, columns).constData())
{
    const QStringList all = reader.columns(name);
    const QStringList types = reader.declaredTypes(name);
    for (const QString &column : columns)
        dates << isDateColumn(column, types.value(all.indexOf(column)));
}

OpenNumismatSideTables::OpenNumismatSideTables(SqliteReader &reader)
    : prices_(reader, QStringLiteral("prices")), catalogs_(reader, QStringLiteral("catalogs"))
{
    if (prices_.columns.contains(kAction))
        declarePriceFields(reader);
    if (!catalogs_.columns.isEmpty())
        declareCatalogFields(reader);
}

void OpenNumismatSideTables::declare(const QString &key, const QString &caption)
{
    if (declared_.contains(key))
        return;
    declared_.insert(key, int(fields_.size()));
    fields_.append({key, caption});
}

void OpenNumismatSideTables::declarePriceFields(SqliteReader &reader)
{
    QStringList actions{QStringLiteral("buy"), QStringLiteral("sell"), QStringLiteral("auction")};
    SqliteStatement present(reader, "SELECT DISTINCT action FROM prices WHERE action IS NOT NULL ORDER BY action");
    QStringList found;
    while (present.step())
        found << present.text(0);
    for (const QString &action : std::as_const(found))
        if (!actions.contains(action))
            actions << action;
    for (const QString &action : std::as_const(actions)) {
        if (!found.contains(action))
            continue;
        for (const QString &column : std::as_const(prices_.columns))
            if (column != kAction)
                declare(priceKey(action, column), priceCaption(action, column));
    }
}

void OpenNumismatSideTables::declareCatalogFields(SqliteReader &reader)
{
    const std::optional<QString> most = singleText(
        reader, "SELECT max(rows) FROM (SELECT count(*) AS rows FROM catalogs GROUP BY coin_id)");
    const int rows = most ? most->toInt() : 0;
    for (int row = 1; row <= rows; ++row)
        for (const QString &column : std::as_const(catalogs_.columns))
            if (column != kCatalogName || !catalogs_.columns.contains(kCatalogNumber))
                declare(catalogKey(row, column), catalogCaption(row, column));
}

bool OpenNumismatSideTables::Table::atCoin(qint64 coinId)
{
    if (!started) {
        started = true;
        hasRow = rows.step();
    }
    while (hasRow && rows.integer(0) < coinId)
        hasRow = rows.step();
    return hasRow && rows.integer(0) == coinId;
}

void OpenNumismatSideTables::Table::advance()
{
    hasRow = rows.step();
}

bool OpenNumismatSideTables::addTo(qint64 coinId, SourceRecord &record, QString &error)
{
    return addPrices(coinId, record, error) && addCatalogs(coinId, record, error);
}

bool OpenNumismatSideTables::addPrices(qint64 coinId, SourceRecord &record, QString &error)
{
    if (!prices_.columns.contains(kAction))
        return true;
    const int actionColumn = int(prices_.columns.indexOf(kAction));
    for (; prices_.atCoin(coinId); prices_.advance()) {
        const QString action = prices_.rows.text(actionColumn + 1);
        for (int column = 0; column < prices_.columns.size(); ++column) {
            if (column == actionColumn)
                continue;
            const QString key = priceKey(action, prices_.columns[column]);
            // A row whose action appeared after the fields were declared has no field.
            if (!declared_.contains(key))
                continue;
            addValue(record, key, columnText(prices_.rows, column + 1, prices_.dates[column]));
        }
    }
    if (prices_.rows.failed())
        error = prices_.rows.error();
    return !prices_.rows.failed();
}

bool OpenNumismatSideTables::addCatalogs(qint64 coinId, SourceRecord &record, QString &error)
{
    if (catalogs_.columns.isEmpty())
        return true;
    const int name = int(catalogs_.columns.indexOf(kCatalogName));
    const int number = int(catalogs_.columns.indexOf(kCatalogNumber));
    for (int row = 1; catalogs_.atCoin(coinId); catalogs_.advance(), ++row) {
        for (int column = 0; column < catalogs_.columns.size(); ++column) {
            if (column == name && number >= 0)
                continue;
            QString value = columnText(catalogs_.rows, column + 1, catalogs_.dates[column]);
            if (column == number && name >= 0)
                value = QStringList{columnText(catalogs_.rows, name + 1, false), value}.join(u' ').trimmed();
            const QString key = catalogKey(row, catalogs_.columns[column]);
            if (declared_.contains(key))
                addValue(record, key, value);
        }
    }
    if (catalogs_.rows.failed())
        error = catalogs_.rows.error();
    return !catalogs_.rows.failed();
}

}  // namespace numora::collection
