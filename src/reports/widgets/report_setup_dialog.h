#pragma once
// "Report Setup": where a printout without a dialog of its own (the summary) goes, and
// whether it is printed or previewed. The destination is the run's, as in the report and
// label dialogs.

#include <QDialog>

namespace numora {
class Prompt;
}

namespace numora::reports {

class PrintDestinations;

enum class SetupChoice { Cancel, Print, Preview };

class ReportSetupDialog : public QDialog {
    Q_OBJECT
public:
    // Both must outlive the dialog.
    ReportSetupDialog(PrintDestinations &destinations, Prompt &prompt, QWidget *parent = nullptr);

    SetupChoice choice() const { return choice_; }

private:
    void choose(SetupChoice choice);

    SetupChoice choice_ = SetupChoice::Cancel;
};

} // namespace numora::reports
