#include "collection/collection_import.h"

#include "collection/picture_placement.h"
#include "collection/record_filling.h"
#include "core/event_pacer.h"
#include "core/log_categories.h"
#include "core/whole_file.h"
#include "database/database_manager.h"
#include "database/record_schema.h"
#include "store/store_error.h"
#include "store/table.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <map>

namespace numora::collection {

namespace {

const QString kReading = QStringLiteral("Reading The Collection. Please Wait...");
const QString kWorkTable = QStringLiteral("work.dbf");

constexpr int kSmallPictureColumn = database::record_column::fieldColumn(10);
constexpr int kNotesColumn = database::record_column::fieldColumn(kNotesField);
constexpr int kAttachmentColumn = database::record_column::fieldColumn(24);
constexpr int kLargePictureColumn = database::record_column::fieldColumn(26);

// A picture written while the source is read, waiting for its record's number.
struct PendingFile {
    QString path;
    QString extension;
    QString label;
};

// What the first reading keeps of a record for the second step.
struct StagedRecord {
    int position = 0;
    QList<PendingFile> files;
};

// The records built from the source, in a table of the record table's layout inside a
// folder beside the database that goes with the pass: a pass stopped half-way leaves
// nothing behind it. Its row's number column says which staged record it is.
class WorkTable {
public:
    WorkTable(const store::Table &records, const QString &databaseFolder)
        : folder_(QDir(databaseFolder).filePath(QStringLiteral(".collection-import-XXXXXX")))
    {
        if (!folder_.isValid())
            throw store::DatabaseError(QStringLiteral("A work folder could not be made in %1 (%2).")
                                           .arg(QDir::toNativeSeparators(databaseFolder), folder_.errorString()));
        store::Table::createTable(folder_.filePath(kWorkTable), records.fields(), records.textEncoding());
        table_.open({.folder = folder_.path(), .fileName = kWorkTable, .exclusive = true});
        if (!QDir().mkpath(picturesFolder()))
            throw store::DatabaseError(QStringLiteral("%1 could not be made.").arg(picturesFolder()));
    }
    ~WorkTable()
    {
        try {
            if (table_.isEditing())
                table_.cancel();
            table_.close();
        } catch (const store::DatabaseError &error) {
            // The folder goes with everything in it all the same.
            qCWarning(lcDatabase) << "the import's work table did not close:" << error.message();
        }
    }
    WorkTable(const WorkTable &) = delete;
    WorkTable &operator=(const WorkTable &) = delete;

    store::Table &table() { return table_; }
    QString picturesFolder() const { return folder_.filePath(QStringLiteral("pictures")); }

private:
    QTemporaryDir folder_;
    store::Table table_;
};

QString reasonOf(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// The first step: every record of the source built in the work table, its extra pictures
// written beside it. Stops at the source's end, at a failure or when the user cancels.
class Reading {
public:
    Reading(const exchange::ExchangeSide &side, CollectionSource &source, const CollectionImportOptions &options,
            WorkTable &work, CollectionImportReport &report)
        : side_(side), source_(source), options_(options), work_(work), report_(report),
          filler_(options.mapping, options.fields), pacer_([this] {
              side_.progress.setPosition(report_.read);
              if (side_.serveEvents)
                  side_.serveEvents();
          })
    {
    }

    std::map<qint64, StagedRecord> &staged() { return staged_; }

    void run()
    {
        side_.progress.setCaption(kReading);
        side_.progress.setTotal(int(source_.recordCount().value_or(0)));
        store::BulkUpdate bulk(work_.table());
        for (;;) {
            if (options_.cancelRequested && options_.cancelRequested()) {
                report_.outcome = CollectionImportReport::Outcome::Cancelled;
                return;
            }
            SourceRecord record;
            const ReadStatus status = source_.next(record);
            if (status == ReadStatus::End)
                break;
            if (status == ReadStatus::Failed) {
                report_.failure = source_.error();
                return;
            }
            ++report_.read;
            if (!record.refusal.isEmpty())
                report_.refused << RefusedRecord{report_.read, filler_.titleOf(record), record.refusal};
            else
                stage(record);
            pacer_.tick();
        }
        bulk.finish();
        report_.outcome = CollectionImportReport::Outcome::Imported;
    }

private:
    void stage(const SourceRecord &record)
    {
        store::Table &row = work_.table();
        const qint64 key = qint64(staged_.size());
        StagedRecord &staged = staged_[key];
        staged.position = report_.read;
        row.append();
        row.setText(database::record_column::Number, QString::number(key));
        FilledRecord filled = filler_.fill(row, record);
        const PicturePlan plan = planPictures(record.pictures);
        row.setBytes(kSmallPictureColumn, plan.small);
        row.setBytes(kLargePictureColumn, plan.large);
        for (const int index : plan.asFiles) {
            const SourcePicture &picture = record.pictures[index];
            const QString extension = pictureExtension(picture.bytes);
            const QString path =
                QDir(work_.picturesFolder()).filePath(QStringLiteral("%1-%2.%3").arg(key).arg(staged.files.size()).arg(extension));
            if (const FileWritten written = writeWholeFile(path, picture.bytes); !written)
                throw store::DatabaseError(QStringLiteral("A picture of record %1 could not be written (%2).")
                                               .arg(report_.read)
                                               .arg(written.failure));
            staged.files << PendingFile{path, extension, pictureLabel(picture)};
        }
        filled.notes << plan.notes;
        row.setText(kNotesColumn, filled.notes.join(u'\n'));
        row.post();
        report_.unmappedToNotes += filled.unmapped;
        report_.movedToNotes += filled.moved;
        report_.picturesStored += plan.placed;
    }

    const exchange::ExchangeSide &side_;
    CollectionSource &source_;
    const CollectionImportOptions &options_;
    WorkTable &work_;
    CollectionImportReport &report_;
    RecordFiller filler_;
    EventPacer pacer_;
    std::map<qint64, StagedRecord> staged_;
};

// The second step's part in each new record: its waiting pictures take the record's
// number as their name in "imported pictures", and the Notes and the attachment name them.
class PictureFiling {
public:
    PictureFiling(const QString &databaseFolder, std::map<qint64, StagedRecord> &staged)
        : folder_(QDir(databaseFolder).filePath(QString::fromLatin1(kImportedPicturesFolder))), staged_(staged)
    {
    }

    const QString &failure() const { return failure_; }
    int filed() const { return int(filed_.size()); }

    bool file(const store::Table &work, store::Table &row)
    {
        inRow_.clear();
        failure_.clear();
        const auto found = staged_.find(work.text(database::record_column::Number).trimmed().toLongLong());
        if (found == staged_.end() || found->second.files.isEmpty())
            return true;
        if (!QDir().mkpath(folder_)) {
            failure_ = QStringLiteral("The folder %1 could not be made.").arg(QDir::toNativeSeparators(folder_));
            return false;
        }
        const QString number = row.text(database::record_column::Number).trimmed();
        QStringList lines;
        int n = 0;
        for (const PendingFile &pending : found->second.files) {
            QString name;
            do
                name = QStringLiteral("%1-%2.%3").arg(number).arg(++n).arg(pending.extension);
            while (QFileInfo::exists(QDir(folder_).filePath(name)));
            const QString target = QDir(folder_).filePath(name);
            if (!QFile::rename(pending.path, target)) {
                failure_ = QStringLiteral("The picture file %1 could not be put in place.").arg(QDir::toNativeSeparators(target));
                undoRow();
                return false;
            }
            inRow_ << target;
            lines << QStringLiteral("Picture file: %1/%2 (%3)").arg(QString::fromLatin1(kImportedPicturesFolder), name, pending.label);
        }
        const QString notes = row.text(kNotesColumn);
        row.setText(kNotesColumn, notes.isEmpty() ? lines.join(u'\n') : notes + u'\n' + lines.join(u'\n'));
        if (row.text(kAttachmentColumn).trimmed().isEmpty()) {
            const QString attachment = QDir::toNativeSeparators(inRow_.first());
            const int width = row.fields()[size_t(kAttachmentColumn)].width;
            if (row.currentRecord().layout().codec.encode(attachment).size() <= width)
                row.setText(kAttachmentColumn, attachment);
        }
        filed_ << inRow_;
        return true;
    }

    // The record the files were for was not kept: neither are they.
    void undoRow()
    {
        for (const QString &path : std::as_const(inRow_)) {
            QFile::remove(path);
            filed_.removeAll(path);
        }
        inRow_.clear();
    }

    void undoAll()
    {
        for (const QString &path : std::as_const(filed_))
            QFile::remove(path);
        filed_.clear();
    }

private:
    QString folder_;
    std::map<qint64, StagedRecord> &staged_;
    QStringList inRow_;
    QStringList filed_;
    QString failure_;
};

void appendStaged(const exchange::ExchangeSide &side, const CollectionImportOptions &options, WorkTable &work,
                  std::map<qint64, StagedRecord> &staged, CollectionImportReport &report)
{
    PictureFiling filing(options.databaseFolder, staged);
    store::Table &source = work.table();
    int rowRefusals = 0;
    exchange::AppendHooks hooks;
    hooks.complete = [&](store::Table &row) { return filing.file(source, row); };
    hooks.refused = [&](const database::ChangeResult &result) {
        filing.undoRow();
        ++rowRefusals;
        const auto found = staged.find(source.text(database::record_column::Number).trimmed().toLongLong());
        report.refused << RefusedRecord{found != staged.end() ? found->second.position : 0,
                                        source.text(database::record_column::fieldColumn(1)).trimmed(),
                                        result.reason().isEmpty() ? filing.failure() : result.reason()};
    };
    const exchange::AppendedRows appended = exchange::appendRows(side, source, options.learning, hooks);
    report.imported = appended.report.stored;
    report.indexBehind = appended.report.indexBehind;
    report.learnedValues = appended.report.learnedValues;
    if (!appended.started) {
        report.outcome = CollectionImportReport::Outcome::Failed;
        return;
    }
    // The pass's end could not keep what it appended: every record is gone, so are the files.
    if (appended.report.refused > rowRefusals) {
        filing.undoAll();
        report.outcome = CollectionImportReport::Outcome::Failed;
        report.failure = appended.report.firstRefusal;
        report.imported = 0;
        return;
    }
    if (!appended.readFailure.isEmpty()) {
        report.outcome = CollectionImportReport::Outcome::Failed;
        report.failure = appended.readFailure;
    }
    report.pictureFiles = filing.filed();
}

}  // namespace

CollectionImportReport importCollection(const exchange::ExchangeSide &side, CollectionSource &source,
                                        const CollectionImportOptions &options)
{
    CollectionImportReport report;
    QElapsedTimer timer;
    timer.start();
    try {
        WorkTable work(side.database.recordTable(), options.databaseFolder);
        Reading reading(side, source, options, work, report);
        try {
            reading.run();
        } catch (const store::DatabaseError &error) {
            report.outcome = CollectionImportReport::Outcome::Failed;
            report.failure = reasonOf(error);
        }
        if (report.outcome == CollectionImportReport::Outcome::Imported) {
            if (options.cancelEnds)
                options.cancelEnds();
            appendStaged(side, options, work, reading.staged(), report);
        }
    } catch (const store::DatabaseError &error) {
        report.outcome = CollectionImportReport::Outcome::Failed;
        report.failure = reasonOf(error);
    }
    if (report.outcome != CollectionImportReport::Outcome::Imported && report.imported == 0) {
        report.unmappedToNotes = report.movedToNotes = report.picturesStored = 0;
        report.pictureFiles = 0;
    }
    report.milliseconds = timer.elapsed();
    return report;
}

QString CollectionImportReport::text() const
{
    QStringList lines;
    switch (outcome) {
    case Outcome::Imported:
        break;
    case Outcome::Cancelled:
        lines << QStringLiteral("The import was cancelled: none of its records were kept.");
        break;
    case Outcome::Failed:
        lines << (imported == 0 ? QStringLiteral("The import stopped: none of its records were kept.")
                                : QStringLiteral("The import stopped before its end."));
        if (!failure.isEmpty())
            lines << QStringLiteral("Reason: %1").arg(failure);
        break;
    }
    lines << QStringLiteral("Records read: %1").arg(read);
    lines << QStringLiteral("Records imported: %1").arg(imported);
    lines << QStringLiteral("Records refused: %1").arg(refused.size());
    for (const RefusedRecord &record : refused)
        lines << QStringLiteral("    Record %1 \"%2\": %3").arg(record.position).arg(record.title, record.reason);
    lines << QStringLiteral("Values that did not fit their field, kept whole in the Notes: %1").arg(movedToNotes);
    lines << QStringLiteral("Values of fields without a place of their own, kept in the Notes: %1").arg(unmappedToNotes);
    lines << QStringLiteral("Pictures placed in the picture fields, as the collection held them: %1").arg(picturesStored);
    lines << QStringLiteral("Pictures kept as files in \"%1\": %2").arg(QString::fromLatin1(kImportedPicturesFolder)).arg(pictureFiles);
    if (indexBehind)
        lines << QStringLiteral("The index could not be updated and is rebuilt when the database is next opened.");
    lines << QStringLiteral("Time taken: %1 s").arg(double(milliseconds) / 1000.0, 0, 'f', 1);
    return lines.join(u'\n');
}

QString CollectionImportReport::logLine(const QString &fileName) const
{
    const QString what = outcome == Outcome::Imported ? QStringLiteral("%1 Records Imported").arg(imported)
                         : outcome == Outcome::Cancelled ? QStringLiteral("Import Cancelled")
                                                         : QStringLiteral("Import Failed");
    return QStringLiteral("Collection Import From %1: %2, %3 Refused").arg(fileName, what).arg(refused.size());
}

}  // namespace numora::collection
