/*
 * Asks with two radio buttons whether to print a standard report or labels. The report button is
 * checked and focused at the start, and printType reads the choice once the dialog has closed.
 */
#include "reports/widgets/print_type_dialog.h"

#include "core/help_topics.h"
#include "platform/help_key.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace numora::reports {

TPrtDlg::TPrtDlg(const QString &caption, QWidget *parent)
    : QDialog(parent), report_(new QRadioButton(QStringLiteral("Standard Report"))),
      labels_(new QRadioButton(QStringLiteral("Labels")))
{
    setWindowTitle(caption);
    platform::setHelpContext(*this, help::PrintReport);
    auto *type = new QGroupBox(QStringLiteral("Report Type"));
    auto *typeLayout = new QVBoxLayout(type);
    typeLayout->addWidget(report_);
    typeLayout->addWidget(labels_);
    report_->setChecked(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(type);
    layout->addWidget(buttons);
    report_->setFocus();
}

PrintType TPrtDlg::printType() const
{
    // Every state other than Labels checked reads as the standard report.
    return labels_->isChecked() ? PrintType::Labels : PrintType::StandardReport;
}

} // namespace numora::reports
