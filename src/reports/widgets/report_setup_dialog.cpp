#include "reports/widgets/report_setup_dialog.h"

#include "reports/widgets/destination_chooser.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace numora::reports {

ReportSetupDialog::ReportSetupDialog(PrintDestinations &destinations, Prompt &prompt, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Report Setup"));
    auto *where = new QGroupBox(QStringLiteral("Printer"));
    auto *whereLayout = new QVBoxLayout(where);
    whereLayout->addWidget(new DestinationChooser(destinations, prompt, where));

    auto *buttons = new QDialogButtonBox;
    QPushButton *print = buttons->addButton(QStringLiteral("&Print"), QDialogButtonBox::AcceptRole);
    QPushButton *preview = buttons->addButton(QStringLiteral("Pre&view"), QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    print->setDefault(true);
    connect(print, &QPushButton::clicked, this, [this] { choose(SetupChoice::Print); });
    connect(preview, &QPushButton::clicked, this, [this] { choose(SetupChoice::Preview); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(where);
    layout->addWidget(buttons);
}

void ReportSetupDialog::choose(SetupChoice choice)
{
    choice_ = choice;
    accept();
}

} // namespace numora::reports
