#pragma once
// What the columns of an OpenNumismat coins table mean: which hold values and which hold
// ids of pictures, the captions the program shows in English when the file has not
// renamed them, and how a stored value becomes the text a reader hands on.

#include <QString>

namespace numora::collection {

class SqliteStatement;

// The columns that point into photos: the sides, the edge, photo1..photoN and whatever
// *img a later version adds (signatureimg...). `image` is the list thumbnail and apart.
bool isPhotoColumn(const QString &column);
inline bool isThumbnailColumn(const QString &column) { return column == QLatin1String("image"); }
QString pictureRole(const QString &column);  // "obverse", "reverse", "edge", "photo"...

QString englishCaption(const QString &column);
// The caption of a column the program is known to have; empty for any other.
QString knownCaption(const QString &column);

// A date column holds ISO dates, with 2000-01-01 standing for "not entered".
bool isDateColumn(const QString &column, const QString &declaredType);

// The value of one column of the current row as text, or an empty string for no value.
// Numbers keep the source's number: a negative year is a year BC ("-350" is 350 BC), and
// turning that into our year field is the import's mapping, not the reader's.
QString columnText(const SqliteStatement &row, int column, bool isDate);

}  // namespace numora::collection
