#pragma once
// One Tellico <entry> as values: a field is written as <name>text</name>, a date as
// <name><year/><month/><day/></name>, a multi-valued field or a table as
// <names><name>text</name></names> or <names><name><column/>...</name></names>.
#include "collection/tellico_fields.h"

#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <utility>

namespace numora::collection {

struct TellicoEntry {
    QList<std::pair<QString, QString>> values;   // in field order
    QList<std::pair<qsizetype, QString>> images; // field index -> image id
};

// Reads the current <entry> to its end. An element naming no declared field becomes a new
// field when `learn` is set (the first pass over the file), so nothing an entry holds is
// dropped for want of a declaration.
TellicoEntry readTellicoEntry(QXmlStreamReader &reader, TellicoFields &fields, bool learn);

// A date from its parts: "yyyy-MM-dd" when whole; a part Tellico left out stays out
// ("1999", "1999-04") rather than being invented.
QString tellicoDate(const QString &year, const QString &month, const QString &day);

} // namespace numora::collection
