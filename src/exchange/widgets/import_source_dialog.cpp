#include "exchange/widgets/import_source_dialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace numora::exchange {

TImportSourceDlg::TImportSourceDlg(const QString &caption, const QString &radioCaption, QWidget *parent)
    : QDialog(parent), text_(new QRadioButton(QStringLiteral("Text File"))),
      table_(new QRadioButton(QStringLiteral("DBF File")))
{
    setWindowTitle(caption);
    setModal(true);
    auto *group = new QGroupBox(radioCaption);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(text_);
    groupLayout->addWidget(table_);
    text_->setChecked(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    text_->setFocus();
}

FileKind TImportSourceDlg::kind() const { return table_->isChecked() ? FileKind::Table : FileKind::Text; }

} // namespace numora::exchange
