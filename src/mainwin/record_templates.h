#pragma once
// The record templates ("TRecordTemplates"): named sets of field values that prefill
// new records or overwrite the shown one. The names are records.tml
// (RecordTemplateNames); template k's values are row k + 1 of copy.dbf, counted among
// the live rows in stored order, so a row deleted but not yet packed away takes no place.
//
// Every change happens under the names' lock, with the names as another user may just
// have left them, and a row is deleted before its name goes: a name never points at a
// neighbour's row. Deleting a row moves every later template up one row, so the row and
// the name must go together: a note written before the row is deleted (records.tml.delete)
// lets the next use finish a delete whose names were never written (a killed process, a
// full disk). The main window and the "Save Record As Template" dialog use it; failures
// reach the user through the prompt.

#include "database/record_changes.h"
#include "settings/record_template_names.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace numora {
class Prompt;
}
namespace numora::database {
class DatabaseManager;
}

namespace numora::mainwin {

// A template's date field holding this date stands for the date the template is used.
// Stored as "18991231", the date column's form of the marker copy.dbf files from the
// older platform hold.
inline const QDate kTodayMarker{1899, 12, 31};

// The name of no template: new records start empty, Replace clears the form.
inline const QString kBlankTemplate = QStringLiteral("Blank");

class RecordTemplates {
public:
    // Both must outlive this.
    RecordTemplates(database::DatabaseManager &database, Prompt &prompt, const QString &listPath);

    // The names as records.tml holds them now, a delete cut short finished first.
    QStringList names() const;

    // Puts the copy buffer table on the template's row. False when the name is not a
    // template or its row is missing.
    [[nodiscard]] bool gotoTemplate(const QString &name);
    // The date columns of the template's row that hold the today marker; none for an
    // unknown name or a missing row.
    QList<int> todayColumns(const QString &name);

    // Stores the form as template `name`, appending the name when it is new and rows
    // until its own exists: `writeControls` fills the row, then the date columns of
    // `todayColumns` get the today marker. False, the user told, when it failed.
    [[nodiscard]] bool save(const QString &name,
                            const database::RecordChanges::RowWriter &writeControls,
                            const QList<int> &todayColumns);
    // Deletes the template's row, then its name, then packs copy.dbf. A row that cannot
    // be deleted keeps its name (the user is told); a refused pack is told but leaves
    // every template on its own row. False when the template is still there.
    [[nodiscard]] bool remove(const QString &name);

    // The note of a delete under way; it outlives the delete only when the delete was cut
    // short after its row went.
    QString deleteNotePath() const;

private:
    // Finishes a delete cut short between its row and its name, if a note says there was one.
    void finishInterruptedDelete() const;
    [[nodiscard]] bool writeDeleteNote(const QString &name) const;
    store::Table &rows() const;
    // Moves to live row `row`; false when there are fewer rows.
    bool gotoRow(int row);
    int rowCount() const;
    database::ChangeResult appendRowsUpTo(int row);
    // Tells the user of a failure; true when there was none.
    bool succeeded(const database::ChangeResult &rowChange,
                   const settings::NamesChangeFailure &namesChange, const QString &rowFailureText);

    database::DatabaseManager &database_;
    Prompt &prompt_;
    settings::RecordTemplateNames names_;
};

} // namespace numora::mainwin
