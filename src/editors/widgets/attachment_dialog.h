#pragma once
// The "Attachment" window the attachment field's button opens: the application to open
// the attached file with (from opt.mmf), the attached file, and Run, Close or Cancel.
// Run and Close keep the shown application first in opt.mmf and give the field the
// attached file; Run then starts the application with it. Cancel changes nothing.

#include "core/program_start.h"
#include "core/prompt.h"
#include "settings/attachment_applications.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace numora::editors {

class TAttachmentDlg : public QDialog {
    Q_OBJECT
public:
    TAttachmentDlg(const QString &settingsFolder, const QString &attachedFile, Prompt &prompt,
                   ProgramStarter starter, QWidget *parent = nullptr);

    // The path the field takes after Run or Close.
    QString attachedFile() const;

    QComboBox *applicationBox() const { return application_; }
    QLineEdit *fileBox() const { return file_; }
    QPushButton *runButton() const { return run_; }
    QPushButton *closeButton() const { return close_; }
    QPushButton *cancelButton() const { return cancel_; }
    QPushButton *deleteButton() const { return delete_; }

private:
    void addApplication();
    void deleteApplication();
    void selectFile();
    // Run and Close: the shown application first in opt.mmf, then the window closes.
    void keep();
    void run();

    settings::AttachmentApplications applications_;
    Prompt &prompt_;
    ProgramStarter starter_;
    QComboBox *application_;
    QLineEdit *file_;
    QPushButton *delete_, *run_, *close_, *cancel_;
};

} // namespace numora::editors
