#include "exchange/widgets/select_file_dialog.h"

#include "exchange/widgets/dialog_buttons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace numora::exchange {

QStringList TSelectFileDlg::tableFiles(const QString &folder)
{
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.dbf")});
    dir.setFilter(QDir::Files); // name filters ignore letter case without QDir::CaseSensitive
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

TSelectFileDlg::TSelectFileDlg(const QString &caption, const QString &folder, QWidget *parent)
    : QDialog(parent), edit_(new QLineEdit(QStringLiteral("*.*"))), files_(new QListWidget),
      learn_(new QCheckBox(QStringLiteral("Add Imported Values To Lookup Lists")))
{
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Select File") : caption);
    setModal(true);
    QDir().mkpath(folder);
    files_->addItems(tableFiles(folder));
    auto *label = new QLabel(QStringLiteral("File &Name:"));
    label->setBuddy(edit_);
    files_->setAccessibleName(QStringLiteral("Files"));
    connect(files_, &QListWidget::currentTextChanged, edit_, &QLineEdit::setText);
    QDialogButtonBox *buttons = okCancelHelp(*this);
    connect(files_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edit_);
    layout->addWidget(files_);
    layout->addWidget(learn_);
    layout->addWidget(buttons);
    learn_->setVisible(!windowTitle().contains(QStringLiteral("Export")));
    edit_->selectAll();
    edit_->setFocus();
}

QString TSelectFileDlg::fileName() const { return edit_->text(); }

bool TSelectFileDlg::learnLookups() const { return learn_->isVisibleTo(this) && learn_->isChecked(); }

} // namespace numora::exchange
