#pragma once
// "Set Colors": edits one group of the scheme's elements (the record buttons, one kind of
// field, the labels) with the colour grid. The grid changes the run's scheme as the user
// clicks; OK keeps it and writes color.lst, Cancel puts back what the window found.

#include "settings/colour_editing.h"

#include <QDialog>
#include <QList>

class QGroupBox;
class QRadioButton;

namespace numora {
class Prompt;
}

namespace numora::options {

class TColorGrid;

class TSetColorsDlg : public QDialog {
    Q_OBJECT
public:
    // `scheme` and `prompt` must outlive the window; color.lst goes to `databaseFolder`.
    TSetColorsDlg(settings::ColourScheme &scheme, settings::ColourGroup group, const QString &databaseFolder,
                  Prompt &prompt, QWidget *parent = nullptr);

    // After OK: whether an index of the group differs from the one found at opening.
    bool groupChanged() const { return groupChanged_; }

    QGroupBox *groupBox() const { return groupBox_; }
    const QList<QRadioButton *> &choiceButtons() const { return choiceButtons_; }
    TColorGrid *grid() const { return grid_; }

    void accept() override;
    void reject() override;

private:
    settings::ColourScheme &scheme_;
    const settings::ColourGroupChoices &group_;
    settings::SchemeSnapshot found_;
    QString databaseFolder_;
    Prompt &prompt_;
    QGroupBox *groupBox_;
    QList<QRadioButton *> choiceButtons_;
    TColorGrid *grid_;
    bool groupChanged_ = false;
};

// Runs the window; true when OK changed the group, so the caller applies the scheme again.
bool editColourGroup(settings::ColourScheme &scheme, settings::ColourGroup group, const QString &databaseFolder,
                     Prompt &prompt, QWidget *parent);

} // namespace numora::options
