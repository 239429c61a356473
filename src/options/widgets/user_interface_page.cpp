#include "options/widgets/user_interface_page.h"

#include "options/widgets/choice_group.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QVBoxLayout>

namespace numora::options {

UserInterfacePage::UserInterfacePage(const settings::DatabaseOptions &options, QWidget *parent)
    : QWidget(parent),
      menusAndSpeedBars_(new ChoiceGroup(QStringLiteral("Menus and Speed Bars"),
                                         {QStringLiteral("Menus and Speed Bars"), QStringLiteral("Only Menus"),
                                          QStringLiteral("Only Speed Bars")},
                                         this)),
      letterTabs_(new ChoiceGroup(QStringLiteral("Letter Tabs (A..Z)"),
                                  {QStringLiteral("Use Letter Tabs"), QStringLiteral("Don't Use Letter Tabs")}, this)),
      letterTabsLocation_(new ChoiceGroup(QStringLiteral("Letter Tabs Location"),
                                          {QStringLiteral("Center"), QStringLiteral("Right")}, this)),
      hintMessages_(new ChoiceGroup(QStringLiteral("Hint Messages"),
                                    {QStringLiteral("Show Hints"), QStringLiteral("Hide Hints")}, this)),
      speedBarLocation_(new ChoiceGroup(QStringLiteral("SpeedBar Location"),
                                        {QStringLiteral("Top"), QStringLiteral("Bottom")}, this)),
      recordDeleteMode_(new ChoiceGroup(QStringLiteral("Record Delete Mode"),
                                        {QStringLiteral("Ask User to Confirm"), QStringLiteral("Immediate Delete")},
                                        this)),
      displayTips_(new QCheckBox(QStringLiteral("Display Tips On Startup"), this)),
      autoFill_(new QCheckBox(QStringLiteral("Auto-Fill"), this)),
      hideReminders_(new QCheckBox(QStringLiteral("Don't Display Reminders"), this)),
      displayTrayIcon_(new QCheckBox(QStringLiteral("Display Tray Icon"), this))
{
    auto *grid = new QGridLayout;
    grid->addWidget(menusAndSpeedBars_, 0, 0);
    grid->addWidget(speedBarLocation_, 0, 1);
    grid->addWidget(letterTabs_, 1, 0);
    grid->addWidget(letterTabsLocation_, 1, 1);
    grid->addWidget(hintMessages_, 2, 0);
    grid->addWidget(recordDeleteMode_, 2, 1);
    auto *checks = new QGridLayout;
    checks->addWidget(displayTips_, 0, 0);
    checks->addWidget(autoFill_, 0, 1);
    checks->addWidget(hideReminders_, 1, 0);
    checks->addWidget(displayTrayIcon_, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(checks);
    layout->addStretch();

    menusAndSpeedBars_->choose(int(options.menusAndSpeedBars));
    letterTabs_->choose(int(options.letterTabs));
    letterTabsLocation_->choose(int(options.letterTabsLocation));
    hintMessages_->choose(int(options.hintMessages));
    speedBarLocation_->choose(int(options.speedBarLocation));
    recordDeleteMode_->choose(int(options.recordDeleteMode));
    displayTips_->setChecked(options.displayTips);
    autoFill_->setChecked(options.autoFill);
    hideReminders_->setChecked(!options.displayReminders);
    displayTrayIcon_->setChecked(options.displayTrayIcon);
}

void UserInterfacePage::store(settings::DatabaseOptions &options) const
{
    storeChoice(*menusAndSpeedBars_, options.menusAndSpeedBars);
    storeChoice(*letterTabs_, options.letterTabs);
    storeChoice(*letterTabsLocation_, options.letterTabsLocation);
    storeChoice(*hintMessages_, options.hintMessages);
    storeChoice(*speedBarLocation_, options.speedBarLocation);
    storeChoice(*recordDeleteMode_, options.recordDeleteMode);
    options.displayTips = displayTips_->isChecked();
    options.autoFill = autoFill_->isChecked();
    options.displayReminders = !hideReminders_->isChecked();
    options.displayTrayIcon = displayTrayIcon_->isChecked();
}

} // namespace numora::options
