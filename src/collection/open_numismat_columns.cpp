#include "collection/open_numismat_columns.h"

#include "collection/sqlite_reader.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

namespace numora::collection {

namespace {

const QHash<QString, QString> &captions()
{
    static const QHash<QString, QString> table{
        {"title", "Name"},
        {"value", "Value"},
        {"unit", "Unit"},
        {"country", "Country"},
        {"year", "Year"},
        {"period", "Period"},
        {"ruler", "Ruler"},
        {"region", "Region"},
        {"mint", "Mint"},
        {"mintmark", "Mint mark"},
        {"issuedate", "Date of issue"},
        {"type", "Type"},
        {"series", "Series"},
        {"subjectshort", "Subject"},
        {"subject", "Subject description"},
        {"status", "Status"},
        {"material", "Material"},
        {"material2", "Material 2"},
        {"fineness", "Fineness"},
        {"shape", "Shape"},
        {"weight", "Weight"},
        {"diameter", "Diameter"},
        {"thickness", "Thickness"},
        {"grade", "Grade"},
        {"rarity", "Rarity"},
        {"mintage", "Mintage"},
        {"dateemis", "Emission period"},
        {"catalognum1", "Catalog #1"},
        {"catalognum2", "Catalog #2"},
        {"catalognum3", "Catalog #3"},
        {"catalognum4", "Catalog #4"},
        {"price1", "Price F"},
        {"price2", "Price VF"},
        {"price3", "Price XF"},
        {"price4", "Price UNC"},
        {"variety", "Variety"},
        {"varietydesc", "Variety description"},
        {"obversevar", "Obverse variety"},
        {"reversevar", "Reverse variety"},
        {"edgevar", "Edge variety"},
        {"paydate", "Date of purchase"},
        {"payprice", "Paid"},
        {"totalpayprice", "Total paid"},
        {"saller", "Seller"},
        {"payplace", "Place of purchase"},
        {"payinfo", "Purchase information"},
        {"saledate", "Date of sale"},
        {"saleprice", "Sale price"},
        {"totalsaleprice", "Total sale price"},
        {"buyer", "Buyer"},
        {"saleplace", "Place of sale"},
        {"saleinfo", "Sale information"},
        {"note", "Note"},
        {"obversedesign", "Obverse design"},
        {"obversedesigner", "Obverse designer"},
        {"obverseengraver", "Obverse engraver"},
        {"obversecolor", "Obverse color"},
        {"reversedesign", "Reverse design"},
        {"reversedesigner", "Reverse designer"},
        {"reverseengraver", "Reverse engraver"},
        {"reversecolor", "Reverse color"},
        {"edge", "Edge"},
        {"edgelabel", "Edge label"},
        {"signaturetype", "Signature type"},
        {"quantity", "Quantity"},
        {"url", "URL"},
        {"storage", "Storage"},
        {"features", "Features"},
        {"defect", "Defect"},
        {"barcode", "Barcode"},
        {"rating", "Rating"},
        {"createdat", "Created"},
        {"updatedat", "Updated"},
    };
    return table;
}

const QRegularExpression &photoNumber()
{
    static const QRegularExpression pattern(QStringLiteral("^photo\\d+$"));
    return pattern;
}

const QLatin1String kEmptyDate("2000-01-01");

}  // namespace

bool isPhotoColumn(const QString &column)
{
    return column.endsWith(QLatin1String("img")) || photoNumber().match(column).hasMatch();
}

QString pictureRole(const QString &column)
{
    if (photoNumber().match(column).hasMatch())
        return QStringLiteral("photo");
    if (isThumbnailColumn(column))
        return QStringLiteral("thumbnail");
    return column.chopped(3);
}

QString knownCaption(const QString &column)
{
    return captions().value(column);
}

QString englishCaption(const QString &column)
{
    const QString caption = knownCaption(column);
    if (!caption.isEmpty())
        return caption;
    // A column a later version added: its own name is what the collector will recognise.
    QString name = column;
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

bool isDateColumn(const QString &column, const QString &declaredType)
{
    return declaredType == QLatin1String("date") || column.endsWith(QLatin1String("date"));
}

QString columnText(const SqliteStatement &row, int column, bool isDate)
{
    if (row.isNull(column))
        return {};
    if (row.isInteger(column))
        return QString::number(row.integer(column));
    if (row.isReal(column))
        return QString::number(row.real(column), 'f', QLocale::FloatingPointShortest);
    const QString text = row.text(column);
    if (isDate && text == kEmptyDate)
        return {};
    return text;
}

}  // namespace numora::collection
