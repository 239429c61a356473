#pragma once
// "Edit Database Information", or "Create New Database" for a database not made yet:
// the name and description of one database and, read-only, the file it lives in.

#include "database/database_choice.h"

#include <QDialog>

class QDialogButtonBox;
class QLineEdit;
class QPlainTextEdit;

namespace numora::database {

class TDatabaseInfoDlg : public QDialog {
    Q_OBJECT
public:
    TDatabaseInfoDlg(const DatabaseInformation &information, InformationLimits limits, QWidget *parent = nullptr);

    DatabaseInformation information() const;
    QLineEdit *nameEdit() const { return name_; }
    QPlainTextEdit *descriptionEdit() const { return description_; }
    QLineEdit *fileNameEdit() const { return fileName_; }
    QDialogButtonBox *buttons() const { return buttons_; }

    // Shows the window modally: what was entered on OK, nothing on Cancel.
    static std::optional<DatabaseInformation> edit(const DatabaseInformation &information, InformationLimits limits,
                                                   QWidget *parent);

private:
    void limitDescription();
    void enableOk();

    QLineEdit *name_;
    QPlainTextEdit *description_;
    QLineEdit *fileName_;
    QDialogButtonBox *buttons_;
    int descriptionBytes_;
};

} // namespace numora::database
