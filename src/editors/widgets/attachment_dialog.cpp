#include "editors/widgets/attachment_dialog.h"

#include "core/log_categories.h"
#include "editors/attachment_rules.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

namespace numora::editors {

namespace {

QPushButton *button(const QString &caption, const QString &hint, QWidget *parent)
{
    auto *result = new QPushButton(caption, parent);
    result->setToolTip(hint);
    result->setAutoDefault(false);
    return result;
}

// Shows folders and the files the user may run: what "Executable (*.EXE)" meant where
// programs were known by their extension.
class ExecutableFiles : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
        if (!files)
            return true;
        const QFileInfo file = files->fileInfo(files->index(row, 0, parent));
        return file.isDir() || file.isExecutable();
    }
};

} // namespace

TAttachmentDlg::TAttachmentDlg(const QString &settingsFolder, const QString &attachedFile,
                               Prompt &prompt, ProgramStarter starter, QWidget *parent)
    : QDialog(parent), applications_(settingsFolder), prompt_(prompt), starter_(std::move(starter)),
      application_(new QComboBox(this)), file_(new QLineEdit(attachedFile, this)),
      delete_(button(QStringLiteral("&Delete"), QStringLiteral("Delete Application"), this)),
      run_(button(QStringLiteral("&Run"), QStringLiteral("Run Application and Close This Window"), this)),
      close_(button(QStringLiteral("&Close"), QStringLiteral("Close This Window"), this)),
      cancel_(button(QStringLiteral("&Cancel"), QStringLiteral("Cancel Changes"), this))
{
    setWindowTitle(QStringLiteral("Attachment"));
    application_->setEditable(true);
    application_->setInsertPolicy(QComboBox::NoInsert);
    application_->addItems(applications_.read());
    application_->setCurrentIndex(application_->count() > 0 ? 0 : -1);
    application_->setMinimumWidth(320);
    QPushButton *add = button(QStringLiteral("&Add"), QStringLiteral("Add New Application"), this);
    QPushButton *select = button(QStringLiteral("&Select"), QStringLiteral("Select File"), this);
    run_->setDefault(true);

    auto *grid = new QGridLayout;
    auto *applicationLabel = new QLabel(QStringLiteral("Application:"), this);
    applicationLabel->setBuddy(application_);
    auto *fileLabel = new QLabel(QStringLiteral("Attached File:"), this);
    fileLabel->setBuddy(file_);
    grid->addWidget(applicationLabel, 0, 0);
    grid->addWidget(application_, 0, 1);
    grid->addWidget(add, 0, 2);
    grid->addWidget(delete_, 0, 3);
    grid->addWidget(fileLabel, 1, 0);
    grid->addWidget(file_, 1, 1);
    grid->addWidget(select, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {run_, close_, cancel_})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &TAttachmentDlg::addApplication);
    connect(delete_, &QPushButton::clicked, this, &TAttachmentDlg::deleteApplication);
    connect(select, &QPushButton::clicked, this, &TAttachmentDlg::selectFile);
    connect(run_, &QPushButton::clicked, this, &TAttachmentDlg::run);
    connect(close_, &QPushButton::clicked, this, &TAttachmentDlg::keep);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

QString TAttachmentDlg::attachedFile() const { return file_->text(); }

void TAttachmentDlg::addApplication()
{
    QFileDialog picker(this, QStringLiteral("Add New Application"));
    // Permissions, not names, tell a program here; only Qt's own dialog takes a filter
    // model.
    picker.setOption(QFileDialog::DontUseNativeDialog);
    picker.setFileMode(QFileDialog::ExistingFile);
    picker.setProxyModel(new ExecutableFiles(&picker));
    if (picker.exec() != QDialog::Accepted || picker.selectedFiles().isEmpty())
        return;
    const QString chosen = picker.selectedFiles().constFirst();
    if (application_->findText(chosen) < 0)
        application_->addItem(chosen);
    application_->setCurrentIndex(application_->findText(chosen));
}

void TAttachmentDlg::deleteApplication()
{
    const int shown = application_->findText(application_->currentText());
    if (shown >= 0)
        application_->removeItem(shown);
    application_->setCurrentIndex(-1);
    application_->clearEditText();
}

void TAttachmentDlg::selectFile()
{
    const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Select File"),
                                                        file_->text(), QStringLiteral("All (*)"));
    if (!chosen.isEmpty())
        file_->setText(chosen);
}

void TAttachmentDlg::keep()
{
    QStringList listed;
    for (int i = 0; i < application_->count(); ++i)
        listed << application_->itemText(i);
    const QStringList ordered =
        settings::AttachmentApplications::usedFirst(listed, application_->currentText());
    // The list only saves the user choosing again; the attachment itself is kept either
    // way, so a failed write must not hold the window open.
    if (!applications_.write(ordered))
        qCWarning(lcSettings) << "opt.mmf could not be written; the application list stays as it was";
    accept();
}

void TAttachmentDlg::run()
{
    keep();
    const QString application = application_->currentText();
    if (application.isEmpty() || attachedFile().isEmpty())
        return;
    const ProgramLaunch launch = attachmentLaunch(application, attachedFile());
    if (!starter_(launch.program, launch.arguments))
        prompt_.inform(QStringLiteral("Could not run the attachment!\r"
                                      "Check that the application exists and that you may run it."),
                       MessageKind::Error, application);
}

} // namespace numora::editors
