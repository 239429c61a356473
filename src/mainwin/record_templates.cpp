#include "mainwin/record_templates.h"

#include "core/prompt.h"
#include "database/database_manager.h"
#include "database/record_schema.h"
#include "settings/settings_messages.h"
#include "core/log_categories.h"
#include "core/value_stream.h"
#include "store/store_error.h"

#include <QFile>

namespace numora::mainwin {

namespace {

const QString kCouldNotSaveTemplate = QStringLiteral("Could not Save the Template!");
const QString kCouldNotDeleteTemplate =
    QStringLiteral("Could not Delete the Template!\rThe template is kept as it was.");

// Runs row work under the names' lock: the names are written when it answers true, and a
// store failure becomes its result instead of crossing the event loop.
settings::NamesChange storeRows(database::ChangeResult &result, const std::function<bool()> &work)
{
    try {
        return work() ? settings::NamesChange::Write : settings::NamesChange::Keep;
    } catch (const store::DatabaseError &error) {
        result = database::ChangeResult::from(error);
        return settings::NamesChange::Keep;
    }
}

} // namespace

RecordTemplates::RecordTemplates(database::DatabaseManager &database, Prompt &prompt,
                                 const QString &listPath)
    : database_(database), prompt_(prompt), names_(listPath)
{}

store::Table &RecordTemplates::rows() const { return database_.copyBuffer(); }

QStringList RecordTemplates::names() const
{
    finishInterruptedDelete();
    return names_.read();
}

bool RecordTemplates::gotoRow(int row)
{
    store::Table &table = rows();
    table.first();
    for (int i = 0; i < row && !table.eof(); ++i)
        table.next();
    return !table.eof();
}

int RecordTemplates::rowCount() const
{
    store::Table &table = rows();
    int count = 0;
    for (table.first(); !table.eof(); table.next())
        ++count;
    return count;
}

// Appends until `row` exists: with several rows missing, a single append would give an
// earlier template's row, not this one's.
database::ChangeResult RecordTemplates::appendRowsUpTo(int row)
{
    database::RecordChanges &changes = database_.changes();
    for (int count = rowCount(); count <= row; ++count) {
        database::ChangeResult result = changes.append(rows());
        if (result)
            result = changes.post(rows());
        if (!result) {
            if (rows().isEditing())
                rows().cancel();
            return result;
        }
    }
    return {};
}

bool RecordTemplates::gotoTemplate(const QString &name)
{
    const qsizetype index = names().indexOf(name);
    if (index < 0)
        return false;
    try {
        return gotoRow(int(index) + 1);
    } catch (const store::DatabaseError &error) {
        // The caller tells the user the template cannot be loaded; the reason is kept here.
        qCWarning(lcRecords).noquote() << "template" << name << "could not be read:" << error.message();
        return false;
    }
}

QList<int> RecordTemplates::todayColumns(const QString &name)
{
    QList<int> columns;
    if (!gotoTemplate(name))
        return columns;
    const store::FieldList &fields = rows().fields();
    for (int column = database::record_column::FirstField; column < int(fields.size()); ++column) {
        if (fields[size_t(column)].type == store::FieldType::Date
            && rows().date(column) == kTodayMarker)
            columns << column;
    }
    return columns;
}

bool RecordTemplates::save(const QString &name,
                           const database::RecordChanges::RowWriter &writeControls,
                           const QList<int> &todayColumns)
{
    finishInterruptedDelete();
    database::ChangeResult stored;
    const settings::NamesChangeFailure failure = names_.change([&](QStringList &names) {
        return storeRows(stored, [&] {
            const bool added = !names.contains(name);
            if (added)
                names << name;
            const int row = int(names.indexOf(name)) + 1;
            stored = appendRowsUpTo(row);
            if (stored && !gotoRow(row))
                stored = database::ChangeResult(database::ChangeFailure::Other,
                                                QStringLiteral("The template's row went missing."));
            if (stored) {
                stored = database_.changes().writeRow(rows(), [&](store::Table &table) {
                    if (!writeControls(table))
                        return false;
                    for (int column : todayColumns)
                        table.setDate(column, kTodayMarker);
                    return true;
                });
            }
            return stored && added;
        });
    });
    return succeeded(stored, failure, kCouldNotSaveTemplate);
}

// A row failure is the one the user hears of: the names were then left alone.
bool RecordTemplates::succeeded(const database::ChangeResult &rowChange,
                                const settings::NamesChangeFailure &namesChange,
                                const QString &rowFailureText)
{
    if (!rowChange) {
        database_.changes().report(rowChange, rowFailureText, MessageKind::Error);
        return false;
    }
    if (!namesChange) {
        prompt_.inform(settings::message::kCouldNotSaveTemplateList, MessageKind::Error,
                       namesChange.reason);
        return false;
    }
    return true;
}

bool RecordTemplates::remove(const QString &name)
{
    finishInterruptedDelete();
    database::ChangeResult deleted;
    bool removed = false;
    const settings::NamesChangeFailure failure = names_.change([&](QStringList &names) {
        return storeRows(deleted, [&] {
            const qsizetype index = names.indexOf(name);
            if (index < 0)
                return false; // another user deleted it already
            // A name whose row is missing has nothing to delete; its name goes all the same.
            if (int(index) + 1 < rowCount()) {
                if (!writeDeleteNote(name)) {
                    deleted = database::ChangeResult(database::ChangeFailure::Other,
                                                     QStringLiteral("The delete could not be noted in ") + deleteNotePath());
                    return false;
                }
                if (gotoRow(int(index) + 1))
                    deleted = database_.changes().remove(rows());
            }
            if (!deleted) {
                QFile::remove(deleteNotePath());
                return false;
            }
            names.removeAt(index);
            removed = true;
            return true;
        });
    });
    // The note goes once the names are written; a failed write leaves it for the next use.
    if (failure)
        QFile::remove(deleteNotePath());
    if (!succeeded(deleted, failure, kCouldNotDeleteTemplate))
        return false;
    // A refused pack has told the user; the deleted row takes no place among the live rows.
    if (removed)
        (void)database_.packCopyBuffer();
    return true;
}

QString RecordTemplates::deleteNotePath() const { return names_.listPath() + QStringLiteral(".delete"); }

// The name and the live rows before its row goes; the count tells afterwards whether it went.
bool RecordTemplates::writeDeleteNote(const QString &name) const
{
    const QByteArray note = name.toUtf8() + '\n' + QByteArray::number(rowCount()) + '\n';
    return writeSettingsFile(deleteNotePath(), note);
}

void RecordTemplates::finishInterruptedDelete() const
{
    if (!QFile::exists(deleteNotePath()))
        return;
    database::ChangeResult unused;
    const settings::NamesChangeFailure failure = names_.change([&](QStringList &names) {
        return storeRows(unused, [&] {
            QFile file(deleteNotePath());
            if (!file.open(QIODevice::ReadOnly))
                return false; // another user finished it meanwhile
            const QStringList note = QString::fromUtf8(file.readAll()).split(u'\n');
            bool counted = false;
            const int rowsBefore = note.value(1).toInt(&counted);
            const qsizetype index = names.indexOf(note.value(0));
            if (!counted || index < 0 || rowCount() != rowsBefore - 1)
                return false; // the row is still there: nothing was deleted
            names.removeAt(index);
            return true;
        });
    });
    if (failure && unused)
        QFile::remove(deleteNotePath());
    else
        qCWarning(lcSettings).noquote() << "a cut-short template delete could not be finished yet:"
                                        << failure.reason << unused.reason();
}

} // namespace numora::mainwin
