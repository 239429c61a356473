#pragma once
// Brings a whole collection from another program's file into the open database in one
// import pass. Nothing of a pass that did not run to its end is kept: the records are
// first built in a work table beside the database, and only a source read to its end
// reaches the record table, through the same pass a table import uses (numbers in
// blocks, one letter recount, lookup learning).
//
// Pictures: the small picture field takes the obverse and the large one the reverse, each
// as the collection held it (see picture_placement.h). Every other picture (an edge, a
// photo) is written as it came into "imported pictures" beside the database and named in
// the Notes.

#include "collection/collection_source.h"
#include "collection/field_mapping.h"
#include "exchange/record_exchange.h"

#include <QList>
#include <QString>

#include <functional>

namespace numora::collection {

struct CollectionImportOptions {
    FieldMapping mapping;
    // The source fields' captions, for the Notes lines; a key without one uses the key.
    QList<SourceField> fields;
    QString databaseFolder;  // where "imported pictures" goes
    exchange::LookupLearning learning;
    // Asked between records while the source is read; true stops the pass, keeping none
    // of its records.
    std::function<bool()> cancelRequested = {};
    // Called once the source has been read whole, as the records go into the database:
    // from there on the pass runs to its end, so a Cancel offered must go.
    std::function<void()> cancelEnds = {};
};

// A record of the source that was not imported, and why.
struct RefusedRecord {
    int position = 0;  // 1-based, in the source's order
    QString title;     // its first mapped value, to find it in the other program
    QString reason;
};

struct CollectionImportReport {
    enum class Outcome { Imported, Cancelled, Failed };
    Outcome outcome = Outcome::Failed;
    QString failure;  // why a Failed pass stopped: nothing of it was kept
    int read = 0;
    int imported = 0;
    QList<RefusedRecord> refused;
    int unmappedToNotes = 0;  // values of fields that go to the Notes
    int movedToNotes = 0;     // values that did not fit their field, kept whole in the Notes
    int picturesStored = 0;   // pictures placed in the picture fields
    int pictureFiles = 0;     // pictures written into "imported pictures"
    qint64 milliseconds = 0;
    bool indexBehind = false;  // the records are kept; the index is rebuilt at the next open
    int learnedValues = 0;

    // The report as the window shows it and "Save..." writes it, one line each.
    QString text() const;
    // The activity log's line.
    QString logLine(const QString &fileName) const;
};

inline constexpr char kImportedPicturesFolder[] = "imported pictures";

// Runs the pass. The source is read to its end or until it fails; a record it refuses,
// or that the database refuses, is counted with its reason and the pass goes on.
[[nodiscard]] CollectionImportReport importCollection(const exchange::ExchangeSide &side, CollectionSource &source,
                                                      const CollectionImportOptions &options);

}  // namespace numora::collection
