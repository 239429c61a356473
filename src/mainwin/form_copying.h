#pragma once
// What moves whole sets of values into and out of the record form: Copy and Paste
// through the copy buffer (row 0 of copy.dbf), and loading a record template, for
// "Replace Record With Template" and for a new record. The main window calls it from its
// commands; nothing is stored in the shown record until the session saves it.

#include <QDate>
#include <QString>

namespace numora {
class Prompt;
}
namespace numora::database {
class DatabaseManager;
}

namespace numora::mainwin {

class RecordForm;
class RecordTemplates;

class FormCopying {
public:
    // All must outlive this.
    FormCopying(database::DatabaseManager &database, Prompt &prompt, RecordForm &form,
                RecordTemplates &templates);

    // Writes the controls into the copy buffer, also while another user holds the shown
    // record: the buffer is this user's own row. An empty form copies nothing.
    bool copy();
    // Loads the copy buffer into the controls; nothing before a copy in this run.
    bool paste();
    // Loads the template into the controls, "Blank" clearing them. A name that is no
    // template, or whose row is missing, is told and changes nothing.
    bool replaceWithTemplate(const QString &name, QDate today);
    // The template of the selector for a new record; "Blank" or a name that is no longer
    // a template leaves the new record empty.
    void prefillNewRecord(const QString &name, QDate today);

private:
    database::DatabaseManager &database_;
    Prompt &prompt_;
    RecordForm &form_;
    RecordTemplates &templates_;
};

} // namespace numora::mainwin
