#pragma once
// Where each field of another program's collection goes: one of our record fields or the
// Notes. Each format starts from a default that suits its own field names; a choice the
// user makes in the mapping window is remembered per format and offered the next time.

#include "collection/collection_source.h"
#include "core/prompt.h"

#include <QHash>
#include <QList>
#include <QString>

namespace numora::collection {

// A record field number (1..26), or kToNotes: the value becomes a "Caption: value" line
// of the Notes.
inline constexpr int kToNotes = 0;
inline constexpr int kNotesField = 25;

class FieldMapping {
public:
    // The record field a source key goes to; kToNotes for a key nobody chose.
    int targetOf(const QString &key) const { return targets_.value(key, kToNotes); }
    void setTarget(const QString &key, int field) { targets_.insert(key, field); }
    const QHash<QString, int> &targets() const { return targets_; }

    bool operator==(const FieldMapping &) const = default;

private:
    QHash<QString, int> targets_;
};

// The record fields a source field can go to, besides the Notes: every text, number and
// date field and the attachment; the pictures are placed by the import itself and the
// Notes field is what kToNotes means.
QList<int> mappableFields();

// What a format's own field names suggest, for the fields the source has.
FieldMapping defaultMapping(const QString &formatName, const QList<SourceField> &fields);

inline constexpr char kMappingFile[] = "collection import.dat";

// The remembered choices, one file in the settings folder for every format.
class RememberedMappings {
public:
    explicit RememberedMappings(QString settingsFolder) : folder_(std::move(settingsFolder)) {}

    // The default for the format, with what the user chose last time laid over it.
    FieldMapping mappingFor(const QString &formatName, const QList<SourceField> &fields) const;
    // Keeps `mapping` for the format, the other formats' choices untouched. False, and
    // the user told why, when the file could not be written.
    [[nodiscard]] bool remember(const QString &formatName, const FieldMapping &mapping, Prompt &prompt) const;

private:
    QString path() const;

    QString folder_;
};

}  // namespace numora::collection
