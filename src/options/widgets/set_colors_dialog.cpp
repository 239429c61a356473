#include "options/widgets/set_colors_dialog.h"

#include "core/help_topics.h"
#include "options/widgets/color_grid.h"
#include "platform/help_window.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace numora::options {

TSetColorsDlg::TSetColorsDlg(settings::ColourScheme &scheme, settings::ColourGroup group,
                             const QString &databaseFolder, Prompt &prompt, QWidget *parent)
    : QDialog(parent), scheme_(scheme), group_(settings::colourGroupChoices(group)), found_(scheme),
      databaseFolder_(databaseFolder), prompt_(prompt), groupBox_(new QGroupBox(group_.caption, this)),
      grid_(new TColorGrid(scheme, this))
{
    setWindowTitle(QStringLiteral("Set Colors"));
    auto *choices = new QVBoxLayout(groupBox_);
    for (const settings::ColourChoice &choice : group_.choices) {
        auto *button = new QRadioButton(choice.caption, groupBox_);
        connect(button, &QRadioButton::toggled, this, [this, element = choice.element](bool on) {
            if (on)
                grid_->setElement(element);
        });
        choices->addWidget(button);
        choiceButtons_ << button;
    }
    choices->addStretch(1);
    choiceButtons_.front()->setChecked(true);

    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    QPushButton *help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { platform::showHelp(this, help::SetColors); });

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(groupBox_, 1);
    layout->addWidget(grid_);
    layout->addWidget(buttons);
}

void TSetColorsDlg::accept()
{
    groupChanged_ = found_.changed(group_);
    settings::saveSchemeFile(scheme_, databaseFolder_, prompt_);
    QDialog::accept();
}

void TSetColorsDlg::reject()
{
    found_.restore();
    QDialog::reject();
}

bool editColourGroup(settings::ColourScheme &scheme, settings::ColourGroup group, const QString &databaseFolder,
                     Prompt &prompt, QWidget *parent)
{
    TSetColorsDlg dialog(scheme, group, databaseFolder, prompt, parent);
    return dialog.exec() == QDialog::Accepted && dialog.groupChanged();
}

} // namespace numora::options
