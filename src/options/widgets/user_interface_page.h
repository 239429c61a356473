#pragma once
// The Options window's "User Interface" page: how the main window shows itself and what
// it does on start-up, all kept in the database options.

#include "settings/database_options.h"

#include <QWidget>

class QCheckBox;

namespace numora::options {

class ChoiceGroup;

class UserInterfacePage : public QWidget {
    Q_OBJECT
public:
    explicit UserInterfacePage(const settings::DatabaseOptions &options, QWidget *parent = nullptr);

    void store(settings::DatabaseOptions &options) const;

private:
    ChoiceGroup *menusAndSpeedBars_;
    ChoiceGroup *letterTabs_;
    ChoiceGroup *letterTabsLocation_;
    ChoiceGroup *hintMessages_;
    ChoiceGroup *speedBarLocation_;
    ChoiceGroup *recordDeleteMode_;
    QCheckBox *displayTips_;
    QCheckBox *autoFill_;
    QCheckBox *hideReminders_;
    QCheckBox *displayTrayIcon_;
};

} // namespace numora::options
